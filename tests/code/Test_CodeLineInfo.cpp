/*
 * Checks the lookups that lead from a place in the code to a source line: from a bytecode offset
 * to its table entry, and from a text position to a line number and the text of that line. Line
 * numbers start at 1, and a #line directive restarts the count for the lines after it. Positions
 * beyond the end count as the end, and missing text has a fixed answer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Files/Code/Code_LineInfo.h"
#include "Platform/MemoryManager.h"

TEST(CodeLineInfo, FindLineEntryTakesTheLastEntryNotBeyondTheOffset) {
    const CodeLineEntry table[] = {{0, 0}, {8, 14}, {20, 30}, {36, 51}};
    struct Case { int32_t offset; int index; };
    // Offset 19 still belongs to the entry at 8, since the next begins at 20. Offsets past the
    // last entry keep that entry, and one before the first has none.
    const Case cases[] = {{0, 0}, {7, 0}, {8, 1}, {19, 1}, {20, 2}, {100, 3}, {-1, -1}};
    for (const Case& c : cases) {
        const CodeLineEntry* e = Code_FindLineEntry(table, 4, c.offset);
        if (c.index < 0)
            EXPECT_EQ(e, nullptr) << c.offset;
        else
            EXPECT_EQ(e, &table[c.index]) << c.offset;
    }
    EXPECT_EQ(Code_FindLineEntry(nullptr, 0, 5), nullptr);
}

TEST(CodeLineInfo, LineNumberCountsBreaks) {
    const char* text = "a = 1;\nb = 2;\nc = 3;";
    EXPECT_EQ(Code_GetLineNumber(text, 0), 1);
    EXPECT_EQ(Code_GetLineNumber(text, 7), 2);
    EXPECT_EQ(Code_GetLineNumber(text, 15), 3);
    EXPECT_EQ(Code_GetLineNumber(text, 10000), 3);  // never past the end
    EXPECT_EQ(Code_GetLineNumber(nullptr, 3), -1);
}

TEST(CodeLineInfo, LineDirectiveRenumbers) {
    const std::string text = "x = 0;\n#line 100 scr_move\nfirst;\nsecond;\nthird;\n";
    const int32_t third = int32_t(text.find("third"));
    char* directive = nullptr;
    // The directive numbers the line after it: first is 100, second 101, third 102.
    EXPECT_EQ(Code_GetLineNumber(text.c_str(), third, &directive), 102);
    ASSERT_NE(directive, nullptr);
    EXPECT_STREQ(directive, "#line 100 scr_move");
    // The directive text is a block of its own that the caller has to free.
    MemoryManager_Free(directive);

    // Before the directive the plain count holds, and no directive is reported.
    EXPECT_EQ(Code_GetLineNumber(text.c_str(), 2, &directive), 1);
    // The pointer is set to null when no directive applies, so the freed one does not linger.
    EXPECT_EQ(directive, nullptr);
    // "#line" only counts at the start of a line.
    EXPECT_EQ(Code_GetLineNumber("a #line 50\nb", 11), 2);
}

TEST(CodeLineInfo, SourceLineIsTheWholeLineOfThePosition) {
    const char* text = "first line\r\nsecond \xE2\x82\xAC line\nthird";
    EXPECT_STREQ(Code_GetSourceLine(text, 3), "first line");
    // The first line takes 12 bytes with its \r\n, so 15 lies in the second. Neither break
    // character is part of the result.
    EXPECT_STREQ(Code_GetSourceLine(text, 15), "second \xE2\x82\xAC line");
    EXPECT_STREQ(Code_GetSourceLine(text, 1000), "third");
    EXPECT_STREQ(Code_GetSourceLine(nullptr, 0), "<unknown source line>");
    const std::string longLine(5000, 'w');
    // Longer lines are cut to 1023 characters.
    EXPECT_EQ(strlen(Code_GetSourceLine(longLine.c_str(), 10)), 1023u);
}
