/*
 * Checks small text, environment and Base64 helpers against literal inputs, comparing returned
 * text, lengths, counts and buffer capacities. The format switch used by the hash conversion is
 * global, so both tests that depend on it set it themselves first. Results of the narrowing,
 * line-splitting and environment helpers are freed by the test, whereas the message helper hands
 * out one buffer that its next call overwrites.
 */
#include <gtest/gtest.h>

#include <optional>

#include <cstdlib>
#include <cstring>
#include <string>

#include "Files/Base/Common.h"
#include "Files/Support/Support_Base64.h"
#include "Files/Support/Support_Various.h"
#include "Platform/MemoryManager.h"
#include "tests/support/TestIsolation.h"

TEST(TextBuffer, AppendGrowsByHalfAgain) {
    CTextBuffer b;
    b.Append(nullptr);
    EXPECT_EQ(b.capacity, 0);
    b.Append("hello");  // needs 6: 3/2 of 6
    EXPECT_EQ(b.capacity, 9);
    EXPECT_EQ(b.length, 5);
    EXPECT_STREQ(b.text, "hello");
    b.Append(" world");  // 2 free, 7 wanted: max(9 * 3/2, (5 + 7) * 3/2) = 18
    EXPECT_EQ(b.capacity, 18);
    EXPECT_STREQ(b.text, "hello world");
    // An empty text is a legal append and leaves the length at 11, the size of "hello world".
    b.Append("");
    EXPECT_EQ(b.length, 11);
    b.Free();
    EXPECT_EQ(b.text, nullptr);
    EXPECT_EQ(b.capacity, 0);
    EXPECT_EQ(b.length, 0);
}

TEST(TextBuffer, PrintfAppendsFormattedText) {
    CTextBuffer b;
    b.Printf("%d-%s", 42, "x");
    EXPECT_STREQ(b.text, "42-x");
    EXPECT_EQ(b.length, 4);
    EXPECT_EQ(b.capacity, 24);  // 16 reserved first: 3/2 of 16
    // 1000 characters plus two brackets make 1002, far more than the 24 bytes reserved so far, so
    // this print has to grow the buffer and still keep the earlier "42-x".
    const std::string big(1000, 'b');
    b.Printf("[%s]", big.c_str());
    EXPECT_EQ(b.length, 4 + 1002);
    EXPECT_EQ(std::string(b.text), "42-x[" + big + "]");
    EXPECT_GT(b.capacity, b.length);
    b.Printf("%c", 'z');
    EXPECT_EQ(b.text[b.length - 1], 'z');
    EXPECT_EQ(b.text[b.length], 0);
}

TEST(TextBuffer, ManySmallPrintfsStayInsideTheBuffer) {
    CTextBuffer b;
    std::string expected;
    for (int i = 0; i < 500; ++i) {
        b.Printf("%d,", i);
        expected += std::to_string(i) + ",";
        // The length must stay strictly below the capacity, because the terminating zero needs a
        // byte too. The fatal check stops the loop at the first step that breaks this.
        ASSERT_LT(b.length, b.capacity);
    }
    EXPECT_EQ(std::string(b.text), expected);
}

TEST(HashToNewline, OldFormatTurnsHashesIntoLineBreaks) {
    // The count is in characters after the conversion, not bytes: the sixth row has six bytes but
    // counts 3. A backslash directly before a hash is dropped and the hash stays, so two
    // backslashes and a hash become one backslash and a hash.
    struct Case { const char* in; const char* out; int32_t count; };
    const Case cases[] = {
        {"a#b", "a\rb", 3},
        {"a\\#b", "a#b", 3},
        {"##", "\r\r", 2},
        {"\\\\#", "\\#", 2},
        {"\\##", "#\r", 2},
        {"\xC3\xA9#\xE2\x82\xAC", "\xC3\xA9\r\xE2\x82\xAC", 3},
        {"", "", 0},
        {"no hashes", "no hashes", 9},
        {"\xE2#", "\xE2\r", 2},  // a cut sequence is one character and is kept as it was
        {"\xC1\x9C#x", "#x", 2},  // a two-byte backslash is replaced whole
    };
    Game_SetNewFormat(false);
    for (const Case& c : cases) {
        // The conversion rewrites its argument in place, so the literal is first copied to
        // writable memory.
        char text[64];
        strcpy(text, c.in);
        EXPECT_EQ(String_HashToNewline(text), c.count) << c.in;
        EXPECT_STREQ(text, c.out) << c.in;
    }
    EXPECT_EQ(String_HashToNewline(nullptr), 0);
}

TEST(HashToNewline, NewFormatKeepsTheText) {
    // In the new format the hash stays, but the characters are still counted: five bytes give 4,
    // since the last two form one character. The switch goes back to the old format at the end so
    // that later tests don't inherit it.
    Game_SetNewFormat(true);
    char text[] = "a#b\xC3\xA9";
    EXPECT_EQ(String_HashToNewline(text), 4);
    EXPECT_STREQ(text, "a#b\xC3\xA9");
    Game_SetNewFormat(false);
}

TEST(TextHelpers, WideToNarrowKeepsLowBytes) {
    // Units above 0xFF lose their high byte instead of being encoded: 0x20AC becomes 0xAC.
    const char16_t wide[] = {u'H', u'i', 0x20AC, 0x00E9, 0};
    char* narrow = String_WideToNarrow(wide);
    ASSERT_NE(narrow, nullptr);
    EXPECT_EQ(std::string(narrow), std::string("Hi\xAC\xE9"));
    MemoryManager_Free(narrow);
    EXPECT_EQ(String_WideToNarrow(nullptr), nullptr);
}

TEST(TextHelpers, MessageWithNumberOverwritesItsBuffer) {
    const char* first = String_MessageWithNumber("Unexisting room number: ", 12);
    EXPECT_STREQ(first, "Unexisting room number: 12");
    const char* second = String_MessageWithNumber("Creating instance for non-existing object: ", -3);
    // The same address comes back, so the first text has to be used before the second call.
    EXPECT_EQ(first, second);
    EXPECT_STREQ(second, "Creating instance for non-existing object: -3");
    const std::string huge(5000, 'm');
    EXPECT_LT(strlen(String_MessageWithNumber(huge.c_str(), 1)), 1024u);
}

TEST(TextHelpers, CountLines) {
    // Line breaks are counted, not lines, so "abc" gives 0. A carriage return followed by a
    // newline is one break, but the reverse order is two.
    struct Case { const char* text; int32_t lines; };
    const Case cases[] = {{"", 0}, {"abc", 0}, {"a\nb", 1}, {"a\r\nb\r\n", 2}, {"a\n\rb", 2},
                          {"\n\n", 2}, {"\r\r\n", 2}, {"\n", 1}};
    for (const Case& c : cases) EXPECT_EQ(String_CountLines(c.text), c.lines) << c.text;
    EXPECT_EQ(String_CountLines(nullptr), 0);
}

TEST(TextHelpers, SplitLinesInPlace) {
    char text[] = "a,b\r\nc,d\n\nlast\ntrailing";
    const int32_t n = String_CountLines(text);
    ASSERT_EQ(n, 4);
    // The count has to come from String_CountLines on the untouched text. The text after the last
    // break, "trailing", is not counted and gets no entry. Only the pointer array is freed.
    char** lines = String_SplitLines(text, n);
    ASSERT_NE(lines, nullptr);
    EXPECT_STREQ(lines[0], "a,b");
    EXPECT_STREQ(lines[1], "c,d");
    EXPECT_EQ(lines[2], nullptr);  // an empty line
    EXPECT_STREQ(lines[3], "last");
    MemoryManager_Free(lines);

    char crlf[] = "x\r\ny\r\n";
    lines = String_SplitLines(crlf, String_CountLines(crlf));
    EXPECT_STREQ(lines[0], "x");
    EXPECT_STREQ(lines[1], "y");
    MemoryManager_Free(lines);
}

TEST(TextHelpers, EnvironmentVariable) {
    // The optional lets the test end the variable's scope halfway, so that the second read finds
    // it gone.
    std::optional<test::ScopedEnv> value(std::in_place, "SKARROW_TEST_VALUE", "caf\xC3\xA9");
    char* read = Environment_GetVariable("SKARROW_TEST_VALUE");
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read, "caf\xC3\xA9");
    MemoryManager_Free(read);
    value.reset();
    EXPECT_EQ(Environment_GetVariable("SKARROW_TEST_VALUE"), nullptr);
    EXPECT_FALSE(Stub_ReturnFalse());
}

TEST(Base64, EncodesWithPadding) {
    // The bytes are a std::string built with an explicit length where they contain a zero, which a
    // plain literal would cut short.
    struct Case { std::string bytes; const char* text; };
    const Case cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string("\xFF\xFE\x00", 3), "//4A"},
    };
    for (const Case& c : cases) {
        char out[32];
        memset(out, '#', sizeof out);
        Base64_Encode(c.bytes.data(), int32_t(c.bytes.size()), out);
        EXPECT_STREQ(out, c.text) << c.bytes;
        // Three bytes, or a started group of three, become four characters: 4 bytes give 4 * (6 /
        // 3) = 8.
        EXPECT_EQ(strlen(out), 4 * ((c.bytes.size() + 2) / 3));
    }
}

TEST(Base64, DecodesWhatItEncodes) {
    uint8_t bytes[256];
    // 7 is odd, so i * 7 + 3 modulo 256 runs through each byte value once, and the longest round
    // trip covers them all.
    for (int i = 0; i < 256; ++i) bytes[i] = uint8_t(i * 7 + 3);
    for (int length : {0, 1, 2, 3, 4, 5, 100, 256}) {
        char text[400];
        Base64_Encode(bytes, length, text);
        uint8_t back[300];
        // The non-zero fill proves that the zero after the data was written by the decoder.
        memset(back, 0xEE, sizeof back);
        EXPECT_EQ(Base64_Decode(text, int32_t(sizeof back), back, true), length);
        EXPECT_EQ(memcmp(back, bytes, size_t(length)), 0) << length;
        EXPECT_EQ(back[length], 0) << "terminated";
    }
}

TEST(Base64, DecodeStopsAtItsCapacity) {
    uint8_t out[8];
    memset(out, 0xEE, sizeof out);
    EXPECT_EQ(Base64_Decode("Zm9v", 3, out, true), 2);  // capacity - 1 bytes, then the 0
    EXPECT_EQ(out[0], 'f');
    EXPECT_EQ(out[1], 'o');
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[3], 0xEE);

    memset(out, 0xEE, sizeof out);
    // Without termination the limit is still capacity - 1, so two bytes are stored and the third
    // keeps its fill.
    EXPECT_EQ(Base64_Decode("Zm9v", 3, out, false), 2);
    EXPECT_EQ(out[2], 0xEE);

    memset(out, 0xEE, sizeof out);
    // With no capacity there is no room even for the terminator, so nothing is written.
    EXPECT_EQ(Base64_Decode("Zm9v", 0, out, true), 0);
    EXPECT_EQ(out[0], 0xEE);
}

TEST(Base64, DecodeStopsAtTheFirstCharacterOutsideTheAlphabet) {
    uint8_t out[8] = {};
    EXPECT_EQ(Base64_Decode("Zm 9v", 8, out, true), 1);  // two characters, then a blank
    EXPECT_EQ(out[0], 'f');
    EXPECT_EQ(Base64_Decode("Zg==Zm9v", 8, out, true), 1);  // the first "=" ends the text
    EXPECT_EQ(Base64_Decode("Z", 8, out, true), 0);
    EXPECT_EQ(Base64_Decode("", 8, out, true), 0);
    // "+" is 62 and "/" is 63, so the 24 bits 111110 111111 111110 111111 regroup into FB FF BF.
    EXPECT_EQ(Base64_Decode("+/+/", 8, out, false), 3);
    EXPECT_EQ(out[0], 0xFB);
    EXPECT_EQ(out[1], 0xFF);
    EXPECT_EQ(out[2], 0xBF);
}
