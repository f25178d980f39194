/*
 * Checks the conversion of UTF-8 text to 16-bit code units and back, substring search and unit
 * access by index, and the digit routines for number bases. Expected units and bytes are written
 * out by hand, with cases at the encoding's length limits and for unpaired surrogates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Javascript/JS_UTF16.h"
#include "tests/code/Code_TestSupport.h"

using namespace test;

namespace {

std::string UnitsToUTF8(std::vector<uint16_t> units) {
    std::string text;
    // The units go straight into a record's own store.
    C_UTF16String s("");
    // The constructor's buffer is released before its pointer is overwritten, otherwise it would
    // leak.
    Mem_Free(s.units);
    // The size is in bytes: three units take (3 + 1) * 2 = 8, and the cleared extra unit stays
    // zero as terminator.
    s.units = static_cast<uint16_t*>(Code_AllocClear(uint32_t(units.size() + 1) * 2));
    for (size_t i = 0; i < units.size(); ++i) s.units[i] = units[i];
    s.count = int32_t(units.size());
    ScriptValue out = Undefined();
    s.ToUTF8(&out, 0, s.count);
    text = Text(out);
    Value_Free(&out);
    return text;
}

}  // namespace

TEST(ScriptUTF16, CodeUnitsOfUTF8Text) {
    C_UTF16String s("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    ASSERT_EQ(s.count, 5);
    // The four-byte character U+1F600 becomes a pair: less 0x10000 it is 0xF600, giving 0xD800 +
    // 0x3D and 0xDC00 + 0x200.
    const uint16_t expected[] = {0x61, 0xE9, 0x20AC, 0xD83D, 0xDE00};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s.units[i], expected[i]) << i;
    C_UTF16String cyrillic("\xD1\x8F");
    ASSERT_EQ(cyrillic.count, 1);
    EXPECT_EQ(cyrillic.units[0], 0x44F);
    // A sequence cut short by the terminator reads nothing past it.
    C_UTF16String cut("\xF0\x9F");
    EXPECT_EQ(cut.count, 1);
}

TEST(ScriptUTF16, BackToUTF8IncludingLoneSurrogates) {
    // A high surrogate before an ordinary unit is dropped, but at the end of the text it is
    // encoded as three bytes. Text after a zero unit is lost.
    const struct {
        std::vector<uint16_t> units;
        const char* text;
    } cases[] = {
        {{0x7F}, "\x7F"},
        {{0x7FF}, "\xDF\xBF"},
        {{0xFFFF}, "\xEF\xBF\xBF"},
        {{0xE000}, "\xEE\x80\x80"},
        {{0xDC00}, "\xED\xB0\x80"},
        {{0xD83D, 'A'}, "A"},
        {{0xD83D}, "\xED\xA0\xBD"},
        {{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
        {{'H', 0, 'I'}, "H"},
    };
    for (const auto& c : cases) EXPECT_EQ(UnitsToUTF8(c.units), c.text);
}

TEST(ScriptUTF16, IndexOfAndCodeUnitAt) {
    C_UTF16String hay("ab");
    C_UTF16String empty("");
    C_UTF16String longer("abc");
    C_UTF16String b("b");
    EXPECT_EQ(hay.IndexOf(&empty, 3), 2);
    EXPECT_EQ(hay.IndexOf(&empty, 1), 1);
    EXPECT_EQ(hay.IndexOf(&longer, 0), -1);
    EXPECT_EQ(hay.IndexOf(&b, 0), 1);
    EXPECT_EQ(hay.IndexOf(&b, 2), -1);

    ScriptValue text = String("a\xF0\x9F\x98\x80");
    EXPECT_EQ(JS_CodeUnitAt(&text, 0), 'a');
    EXPECT_EQ(JS_CodeUnitAt(&text, 1), 0xD83D);
    EXPECT_EQ(JS_CodeUnitAt(&text, 2), 0xDE00);
    // Three units exist, so index 3 is past the end and yields 0, as does a negative index.
    EXPECT_EQ(JS_CodeUnitAt(&text, 3), 0);
    EXPECT_EQ(JS_CodeUnitAt(&text, -1), 0);
    Value_Free(&text);
}

TEST(ScriptUTF16, DigitsAndRadixText) {
    EXPECT_EQ(JS_DigitValue('F', 16), 15);
    // 'g' stands for 16, which is not below the radix.
    EXPECT_EQ(JS_DigitValue('g', 16), -1);
    EXPECT_EQ(JS_DigitValue('z', 36), 35);
    // 1e300 needs 997 binary digits plus the terminator.
    char text[1300];
    const struct {
        double x;
        int radix;
        const char* digits;
    } integers[] = {{255, 16, "ff"}, {0, 2, "0"}, {35, 36, "z"}, {1e300, 2, nullptr}};
    for (const auto& c : integers) {
        JS_IntegerToRadixText(text, c.x, c.radix);
        if (c.digits) EXPECT_STREQ(text, c.digits);
        else EXPECT_EQ(strlen(text), 997u);
    }
    JS_FractionToRadixText(text, 0.5, 2, 1000);
    EXPECT_STREQ(text, "1");
    // 0.5 * 3 = 1.5 gives digit 1 and leaves 0.5 again.
    JS_FractionToRadixText(text, 0.5, 3, 50);  // never reaches zero: cut at the bound
    EXPECT_EQ(strlen(text), 50u);
}
