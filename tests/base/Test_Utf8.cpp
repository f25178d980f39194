/*
 * Pins down the UTF-8 helpers that decode, encode, step over, measure, compare and search text by
 * characters. Codes are cut to 16 bits, so an encoded character takes at most three bytes. Tables
 * of cases also check that the helpers agree with one another, for instance that Utf8_Next reads
 * back what Utf8_Put wrote. The last test covers two float functions.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Files/Base/Utf8.h"

TEST(Utf8, DecodesByLeadByte) {
    struct Case { const char* text; uint16_t code; int bytes; };
    // For F0 9F 98 the second byte gives 0x1F << 6 = 0x7C0 and the third adds 0x18, which makes
    // 0x7D8; the lead byte adds nothing to the low 16 bits.
    const Case cases[] = {
        {"A", 'A', 1},
        {"\xC3\xA9", 0xE9, 2},                    // é
        {"\xE2\x82\xAC", 0x20AC, 3},              // €
        {"\xF0\x9F\x98\x80", 0x07D8, 3},          // a 4-byte sequence reads as 3 bytes, low 16 bits
        {"\xC3", 0xC3, 1},                        // cut short by the terminator: the lead byte alone
        {"\xE2\x82", 0xE2, 1},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8_Decode(c.text), c.code) << c.text;
        EXPECT_EQ(Utf8_CharLength(c.text), c.bytes) << c.text;
        const char* p = c.text;
        EXPECT_EQ(Utf8_Next(p), c.code);
        // Utf8_Next steps over the terminator too, so a loop that stops on the code 0 finds its
        // pointer one past the end of the text.
        EXPECT_EQ(p - c.text, c.bytes == 0 ? 1 : c.bytes) << "a NUL moves the pointer by one";
    }
}

TEST(Utf8, PutWritesOneToThreeBytes) {
    struct Case { uint32_t code; const char* bytes; };
    const Case cases[] = {
        {0x41, "A"}, {0x7F, "\x7F"}, {0x80, "\xC2\x80"}, {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"}, {0x20AC, "\xE2\x82\xAC"}, {0xFFFF, "\xEF\xBF\xBF"},
        {0x120AC, "\xE2\x82\xAC"},  // only the low 16 bits count
    };
    for (const Case& c : cases) {
        // The zeros end the text after whatever Utf8_Put writes, which the string comparison below
        // relies on.
        char out[8] = {};
        char* p = out;
        Utf8_Put(p, c.code);
        EXPECT_EQ(size_t(p - out), strlen(c.bytes)) << std::hex << c.code;
        EXPECT_STREQ(out, c.bytes);
        EXPECT_EQ(Utf8_EncodedLength(c.code), int(strlen(c.bytes)));
        const char* q = out;
        EXPECT_EQ(Utf8_Next(q), c.code & 0xFFFF);
    }
}

TEST(Utf8, LengthCountsCharacters) {
    EXPECT_EQ(Utf8_Length("\xC3\xA9\xE2\x82\xAC"), 2);  // one two-byte and one three-byte character
    EXPECT_EQ(Utf8_Length(""), 0);
    EXPECT_EQ(Utf8_Length(nullptr), 0);
    EXPECT_EQ(Utf8_Length("abc"), 3);
    // A lead byte right before the terminator never reaches past it.
    const char cut[] = {'a', char(0xE2), 0, 'x', 'y', 0};
    // The letter and the cut lead byte count as one each. Trusting the lead byte to be three bytes
    // long would jump over the terminator.
    EXPECT_EQ(Utf8_Length(cut), 2);
}

TEST(Utf8, CompareIgnoresAsciiCaseOnly) {
    EXPECT_EQ(Utf8_Compare("Hello", "hELLO"), 0);
    EXPECT_EQ(Utf8_Compare("", ""), 0);
    EXPECT_NE(Utf8_Compare("\xC3\xA9", "\xC3\x89"), 0);  // é and É
    EXPECT_EQ(Utf8_Compare("abc", "abd"), 'c' - 'd');
    // The end of the shorter text takes part as code 0, so a prefix sorts before the longer text.
    EXPECT_EQ(Utf8_Compare("ab", "abc"), 0 - 'c');
    // The difference is of the code points as they stand, not lowered.
    EXPECT_EQ(Utf8_Compare("A", "b"), 'A' - 'b');
}

TEST(Utf8, CompareNStopsAfterNCharacters) {
    EXPECT_EQ(Utf8_CompareN("abcX", "abcY", 3), 0);
    EXPECT_EQ(Utf8_CompareN("abcX", "abcY", 4), 'X' - 'Y');
    EXPECT_EQ(Utf8_CompareN("Abc", "abc", 3), 'A' - 'a');  // exact
    EXPECT_EQ(Utf8_CompareN("ab", "ab", 10), 0);
    // The limit counts characters, not bytes: one euro sign is three bytes. The literals are split
    // so that the digit is not read as part of the hex escape.
    EXPECT_EQ(Utf8_CompareN("\xE2\x82\xAC" "1", "\xE2\x82\xAC" "2", 1), 0);
    EXPECT_EQ(Utf8_CompareN("x", "y", 0), 0);
}

TEST(Utf8, FindStepsByCharacters) {
    const char* text = "h\xC3\xA9llo world";
    EXPECT_EQ(Utf8_Find(text, "h\xC3\xA9"), text);  // at the start: the text itself
    // The result is a byte position: 1 for h, 2 for é, 3 for llo and 1 for the space make 7.
    EXPECT_EQ(Utf8_Find(text, "world"), text + 7);
    EXPECT_EQ(Utf8_Find(text, "planet"), nullptr);
    EXPECT_EQ(Utf8_Find(text, ""), text);
    EXPECT_EQ(Utf8_Find("", "a"), nullptr);
    EXPECT_EQ(Utf8_Find("abc", "abcd"), nullptr);
}

TEST(MathF, FloorAndFmod) {
    EXPECT_EQ(Math_FloorF(-1.5f), -2.0f);
    EXPECT_EQ(Math_FloorF(2.75f), 2.0f);
    EXPECT_EQ(Math_FmodF(7.5f, 2.0f), 1.5f);
    // The remainder takes the sign of the dividend: -7.5 is -3 * 2.0 - 1.5.
    EXPECT_EQ(Math_FmodF(-7.5f, 2.0f), -1.5f);
}
