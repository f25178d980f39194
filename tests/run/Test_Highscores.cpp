// The highscore table: places kept in order with ten at most, its file in the save area byte for
// byte, damaged files, and the built-ins over it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Run/Run_Score.h"
#include "Files/Support/LoadSave.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/support/GameFolders.h"
#include "tests/support/TestProcess.h"

namespace {

// Checks the highscore table through its direct functions, its file and the script built-ins.
// Places count from 1 to kHighScoreCount, and Scores reads them from the top down. The table is
// shared by the whole process, so the fixture resets it around each test, while GameFolders
// supplies the save folder holding hiscore.dat. The expected file bytes are built by hand with
// U32: a magic, the total size, then for each entry a name length, the padded name and the score.
std::vector<int32_t> Scores() {
    std::vector<int32_t> scores;
    for (int32_t place = 1; place <= kHighScoreCount; ++place) scores.push_back(HighScore_GetValue(place));
    return scores;
}

class Highscores : public ::testing::Test {
protected:
    void SetUp() override { HighScore_Reset(); }
    void TearDown() override { HighScore_Reset(); }
    std::string FileBytes() { return testsupport::ReadFile(folders.save + "hiscore.dat"); }
    void WriteBytes(const std::string& bytes) {
        // The folder has to exist before the file can be written into it, and no save has run at
        // this point to create it.
        Directory_CreateForFile((folders.save + "hiscore.dat").c_str());
        testsupport::WriteFile(folders.save + "hiscore.dat", bytes);
    }
    testsupport::GameFolders folders;
};

std::string U32(uint32_t v) {
    // The lowest byte goes first, so 88 becomes 58 00 00 00 in hex. The braces build the string
    // from four characters, which keeps the zero bytes.
    return std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
}

}  // namespace

TEST_F(Highscores, EntriesGoBeforeTheFirstLowerScoreAndTheTenthDropsOut) {
    EXPECT_STREQ(HighScore_GetName(1), "<nobody>");
    const int32_t start[] = {1000, 500, 100, 90, 80, 70, 60, 50, 40, 30};
    for (int32_t place = 1; place <= 10; ++place) HighScore_SetEntry(place, "old", start[place - 1]);
    HighScore_Add("A", 500);
    EXPECT_STREQ(HighScore_GetName(3), "A") << "an equal score stays ahead";
    // The last place counts from 0, unlike the names and values, so 2 here is place 3 there.
    EXPECT_EQ(HighScore_LastPlace(), 2);
    EXPECT_EQ(Scores(), (std::vector<int32_t>{1000, 500, 500, 100, 90, 80, 70, 60, 50, 40}));
    EXPECT_TRUE(HighScore_Changed());

    HighScore_Add("low", 40);
    EXPECT_EQ(Scores().back(), 40);
    EXPECT_STRNE(HighScore_GetName(10), "low") << "no place has a lower score: nothing changes";
    HighScore_Add("top", 2000);
    EXPECT_STREQ(HighScore_GetName(1), "top");
    // The insertion at the top moves each score down by one and drops the 40, leaving 50 in tenth
    // place.
    EXPECT_EQ(Scores().back(), 50);
    // Places outside 1 to 10 give 0 or an empty name.
    EXPECT_EQ(HighScore_GetValue(0), 0);
    EXPECT_STREQ(HighScore_GetName(11), "");
}

TEST_F(Highscores, TheFileHoldsTenEntriesWithNamesPaddedToWords) {
    for (int32_t place = 1; place <= 10; ++place) HighScore_SetEntry(place, "", 0);
    HighScore_WriteFile("hiscore.dat");
    // With empty names the size is 8 bytes of header plus ten entries of 8, a length and a score
    // each: 88.
    std::string empty = "HISC" + U32(88);
    for (int k = 0; k < 10; ++k) empty += U32(0) + U32(0);
    EXPECT_EQ(FileBytes(), empty);

    HighScore_SetEntry(1, "Alice", 7);
    HighScore_SetEntry(2, "Fernando", -2);
    HighScore_WriteFile("hiscore.dat");
    const std::string bytes = FileBytes();
    // Names are filled with 0xF0 up to a multiple of four, but the length counts the real
    // characters: "Alice" stores 5 and takes 8 bytes. "Fernando" already has 8 and gets no filler.
    const std::string first = U32(5) + "Alice" + std::string(3, char(0xF0)) + U32(7);
    const std::string second = U32(8) + "Fernando" + U32(uint32_t(-2));
    ASSERT_EQ(bytes.size(), 88u + 8 + 8);
    EXPECT_EQ(bytes.substr(4, 4), U32(uint32_t(bytes.size())));
    EXPECT_EQ(bytes.substr(8, first.size() + second.size()), first + second);

    HighScore_Reset();
    HighScore_ReadFile("hiscore.dat");
    EXPECT_STREQ(HighScore_GetName(1), "Alice");
    EXPECT_EQ(HighScore_GetValue(2), -2);
    EXPECT_STREQ(HighScore_GetName(3), "");
}

TEST_F(Highscores, DamagedFilesLeaveTheTableAsItWasOrKeepTheEntriesBeforeTheDamage) {
    // One whole entry takes 4 + 4 + 4 = 12 bytes. In the last case below, the header, this entry
    // and a 5-byte fragment add up to the stated 25, so it is the entry that is damaged and not
    // the size.
    const std::string entry = U32(1) + "B" + std::string(3, char(0xF0)) + U32(9);
    struct Case {
        const char* what;
        std::string bytes;
        const char* firstName;
    };
    const Case cases[] = {
        {"another magic", "HISX" + U32(24) + entry + entry, "<nobody>"},
        {"a size beyond the file", "HISC" + U32(999) + entry, "<nobody>"},
        {"shorter than a header", "HIS", "<nobody>"},
        {"a name longer than 256", "HISC" + U32(16) + U32(300) + "xxxx", "<nobody>"},
        {"a name running past the end", "HISC" + U32(16) + U32(200) + "xxxx", "<nobody>"},
        {"an entry cut short after one whole entry", "HISC" + U32(25) + entry + U32(1) + "C", "B"},
    };
    for (const Case& c : cases) {
        // Starting afresh keeps an entry loaded by one case from showing up in the next.
        HighScore_Reset();
        WriteBytes(c.bytes);
        HighScore_Load();
        EXPECT_STREQ(HighScore_GetName(1), c.firstName) << c.what;
        EXPECT_STREQ(HighScore_GetName(2), "<nobody>") << c.what;
        EXPECT_FALSE(HighScore_Changed()) << c.what;
    }
}

TEST_F(Highscores, OnlyAChangedTableIsWrittenAtShutdown) {
    HighScore_Save();
    EXPECT_FALSE(LoadSave_FileExists((folders.save + "hiscore.dat").c_str()));
    // Adding an entry marks the table as changed; saving writes it and clears the mark.
    HighScore_Add("C", 5);
    HighScore_Save();
    EXPECT_TRUE(LoadSave_FileExists((folders.save + "hiscore.dat").c_str()));
    EXPECT_FALSE(HighScore_Changed());
}

TEST_F(Highscores, BuiltInsAddReadAndClearTheTable) {
    test::UseBuiltinTable();
    test::ScriptErrorCapture errors;
    fntest::Call("highscore_add", "Zed", 300);
    fntest::Call("highscore_add", "Amy", 400);
    EXPECT_EQ(fntest::Call("highscore_name", 1).text(), "Amy");
    EXPECT_EQ(fntest::Call("highscore_value", 2).real(), 300);
    // The second string is the name shown for empty places, which the clear below makes of all
    // ten.
    fntest::Call("highscore_set_strings", "caption", "nobody here", "escape");
    fntest::Call("highscore_clear");
    EXPECT_EQ(fntest::Call("highscore_name", 10).text(), "nobody here");
    EXPECT_EQ(fntest::Call("highscore_value", 1).real(), 0);
}
