// The OPTN reader: both layouts, the special constants and the kept constants.
#include <gtest/gtest.h>

#include "Files/Base/Timer.h"
#include "Files/Code/Code_Header.h"
#include "Files/Language/Language_Manager.h"
#include "Files/Option/Option_Main.h"
#include "tests/support/ChunkFixture.h"

namespace {

using testsupport::LoadedGameFile;

// The texts are copies, so they stay valid after the game file they were read from is gone.
struct Loaded {
    bool result;
    std::vector<std::string> names;
    std::vector<std::string> values;
};

// Runs one load from start to end: writes the file, resets the options, reads the OPTN chunk and
// copies the kept constants while the loaded file is still in scope. Option_Init does not reset
// everything, as the drawing colour carries over from one load to the next.
Loaded LoadOptions(Writer::CGameDataWriter& file) {
    LoadedGameFile loaded(file);
    Option_Init();
    Loaded out{Option_Load(loaded.Chunk("OPTN")), {}, {}};
    for (int32_t i = 0; i < Option_ConstantCount(); ++i) {
        // A std::string cannot be built from a null pointer, so a missing text is recorded as
        // "(null)".
        out.names.push_back(Option_ConstantName(i) ? Option_ConstantName(i) : "(null)");
        out.values.push_back(Option_ConstantValue(i) ? Option_ConstantValue(i) : "(null)");
    }
    EXPECT_FALSE(GameData_HasFailed());
    return out;
}

TEST(Options, ThisGamesFlagsSetTheCollisionTreeAndTheUnsetMarker) {
    Writer::CGameDataWriter file;
    file.Options();  // flags 0x04CC7A17
    ASSERT_TRUE(LoadOptions(file).result);
    EXPECT_TRUE(Option_Is(kOptionCollisionTree));
    EXPECT_TRUE(Option_Is(kOptionUnsetVariableMarker));
    EXPECT_FALSE(Option_Is(kOptionBoxRounding));
    EXPECT_TRUE(Option_Is(kOptionNewAudio));
    EXPECT_TRUE(Option_Is(kOptionFullScreen));
    EXPECT_FALSE(Option_Is(kOptionAllErrorsFatal));
    // The file does set this bit: the second C of 0x04CC7A17 is 1100 and covers bits 19 to 16. The
    // loaded flags must come out without it.
    EXPECT_EQ(Option_Flags() & 0x80000u, 0u);  // bit 19 is not read
    EXPECT_EQ(Option_KeptSwitchD(), 0);
}

TEST(Options, InAWindowClearsFullScreen) {
    // This has to be set before the load, since the full-screen option is decided while the chunk
    // is read.
    Header_SetInAWindow(true);
    Writer::CGameDataWriter file;
    file.Options().flags = 0x1;
    LoadOptions(file);
    EXPECT_FALSE(Option_Is(kOptionFullScreen));
    // The setting is global; left on, it would spoil tests that expect full screen from their
    // file.
    Header_SetInAWindow(false);
}

TEST(Options, OldLayoutIsReadFromItsWords) {
    Writer::CGameDataWriter file;
    Writer::GameOptions& o = file.Options();
    o.oldLayout = true;
    o.flags = kOptionShowCursor | kOptionFreezeWhenInactive | kOptionAllErrorsFatal;
    o.keptNumberA = 77;
    o.windowColour = 0x123456;
    o.keptSwitchD = 9;
    o.constants = {{"A", "1"}};
    ASSERT_TRUE(LoadOptions(file).result);
    EXPECT_TRUE(Option_Is(kOptionShowCursor));
    EXPECT_TRUE(Option_Is(kOptionFreezeWhenInactive));
    EXPECT_TRUE(Option_Is(kOptionAllErrorsFatal));
    EXPECT_FALSE(Option_Is(kOptionFullScreen));
    EXPECT_EQ(Option_KeptNumberA(), 77);
    EXPECT_EQ(Option_WindowColour(), 0x123456u);
    // The 9 in the file comes back as 1, so the word is reduced to on or off, unlike keptNumberA,
    // which keeps its 77.
    EXPECT_EQ(Option_KeptSwitchD(), 1);
    EXPECT_EQ(Option_ConstantCount(), 1);
}

TEST(Options, ANewLayoutOfAnotherVersionIsNotRead) {
    Writer::CGameDataWriter file;
    file.Options().layoutVersion = 3;
    file.Options().keptNumberA = 5;
    file.Options().constants = {{"A", "1"}};
    EXPECT_FALSE(LoadOptions(file).result);
    // The 5 in the file is not taken over. A refused layout leaves the value at 100 and the list
    // of constants empty.
    EXPECT_EQ(Option_KeptNumberA(), 100);
    EXPECT_EQ(Option_ConstantCount(), 0);
}

TEST(Options, SpecialConstantsAreAppliedAndTheOthersKeptInOrder) {
    struct Case {
        std::vector<std::pair<Writer::Text, Writer::Text>> pairs;
        int32_t sleepMargin;
        uint32_t drawColour;
        std::vector<std::string> kept;
    };
    // The cases depend on their order, because a drawing colour outlives its case: the second
    // expects the colour set by the first, the last the 8 of the fourth. They also fix how numbers
    // are read: "0xFF" is hexadecimal and gives 255, "010" is octal and gives 8, "x" gives 0, and
    // 4294967295 fills 32 bits without a sign. Of two equal names the later wins, so 7 and then 8
    // leaves 8.
    const Case cases[] = {
        {{{"@@SleepMargin", "15"}, {"@@DrawColour", "4294967295"}}, 15, 0xFFFFFFFFu, {}},
        {{{"FIRST", "1"}, {"@@SleepMargin", "3"}, {"LAST", "two"}}, 3, 0xFFFFFFFFu, {"FIRST", "LAST"}},
        {{{"@@DrawColour", "0xFF"}, {"@@SleepMargin", "x"}}, 0, 255u, {}},
        {{{"@@SleepMargin", "7"}, {"@@SleepMargin", "8"}, {"@@DrawColour", "010"}}, 8, 8u, {}},
        // The drawing colour is kept until a file sets it again.
        {{{"VersionMajor", "2"}, {"VersionMinor", "14"}}, 10, 8u, {"VersionMajor", "VersionMinor"}},
    };
    for (const Case& c : cases) {
        // Without this reset a margin would leak into the next case; the last case sets none and
        // expects the 10.
        Timer_SetSleepMargin(10);
        Writer::CGameDataWriter file;
        file.Options().constants = c.pairs;
        Loaded loaded = LoadOptions(file);
        EXPECT_EQ(Timer_GetSleepMargin(), c.sleepMargin);
        EXPECT_EQ(Option_DrawColour(), c.drawColour);
        EXPECT_EQ(loaded.names, c.kept);
    }
    // The version constants are both kept in the list and parsed into numbers.
    EXPECT_EQ(Option_GameVersionMajor(), 2);
    EXPECT_EQ(Option_GameVersionMinor(), 14);
}

TEST(Options, TheCommandLinesSleepMarginIsKept) {
    // A fixed margin wins over the 15 in the file. It is global, so it is released again at the
    // end.
    Timer_FixSleepMargin(2);
    Writer::CGameDataWriter file;
    file.Options().constants = {{"@@SleepMargin", "15"}};
    LoadOptions(file);
    EXPECT_EQ(Timer_GetSleepMargin(), 2);
    Timer_UnfixSleepMargin();
}

TEST(Options, TheColoursGoThroughTheInstalledHooksAsTheyAreRead) {
    // The hooks are lambdas without captures, so they can reach this vector only because it is
    // static. It therefore survives a repeated run and is emptied first.
    static std::vector<std::pair<char, uint32_t>> seen;
    seen.clear();
    Option_SetColourHooks(OptionColourHooks{[](uint32_t c) { seen.push_back({'d', c}); },
                                            [](uint32_t c) { seen.push_back({'w', c}); }});
    Writer::CGameDataWriter file;
    file.Options().oldLayout = true;
    file.Options().windowColour = 0x123456;
    file.Options().constants = {{"@@DrawColour", "0xFF"}};
    LoadOptions(file);
    Option_SetColourHooks(OptionColourHooks{});
    // The window colour comes first because it is reported when its word is read, before the
    // constants that follow.
    EXPECT_EQ(seen, (std::vector<std::pair<char, uint32_t>>{{'w', 0x123456u}, {'d', 0xFFu}}));
    // Without hooks the colours are only kept.
    seen.clear();
    LoadOptions(file);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(Option_DrawColour(), 0xFFu);
}

TEST(Options, ANullNameOrValueIsKeptAsNull) {
    Writer::CGameDataWriter file;
    file.Options().constants = {{std::nullopt, "1"}, {"B", std::nullopt}};
    Loaded loaded = LoadOptions(file);
    EXPECT_EQ(loaded.names, (std::vector<std::string>{"(null)", "B"}));
    EXPECT_EQ(loaded.values, (std::vector<std::string>{"1", "(null)"}));
}

TEST(Languages, CountsOfZeroGiveNoLanguages) {
    Writer::CGameDataWriter file;
    Writer::LanguageTable& table = file.Languages();
    table.languages = {Writer::Language{}, Writer::Language{}};  // two languages, no entries
    LoadedGameFile loaded(file);
    Language_Load(loaded.Chunk("LANG"));
    // The table names two languages, yet without entries neither counts, and the current language
    // is -1, meaning none.
    EXPECT_EQ(Language_Count(), 0);
    EXPECT_EQ(Language_EntryCount(), 0);
    EXPECT_EQ(Language_Current(), -1);
}

TEST(Languages, EntriesAndTextsPointIntoTheFile) {
    Writer::CGameDataWriter file;
    Writer::LanguageTable& table = file.Languages();
    table.entryNames = {"hello", std::nullopt};
    Writer::Language german;
    german.name = "Deutsch";
    german.region = "DE";
    // Texts run parallel to the entry names: "Welt" belongs to entry 1, whose name is null.
    german.texts = {"Hallo", "Welt"};
    table.languages = {german};
    LoadedGameFile loaded(file);
    Language_Load(loaded.Chunk("LANG"));
    ASSERT_EQ(Language_Count(), 1);
    ASSERT_EQ(Language_EntryCount(), 2);
    EXPECT_EQ(Language_Current(), 0);
    EXPECT_STREQ(Language_EntryName(0), "hello");
    EXPECT_EQ(Language_EntryName(1), nullptr);
    const LanguageRecord* record = Language_Get(0);
    EXPECT_STREQ(record->name, "Deutsch");
    EXPECT_STREQ(record->region, "DE");
    EXPECT_STREQ(record->texts[1], "Welt");
    // The record points into the loaded file and holds no copy, so it is usable only as long as
    // loaded lives.
    EXPECT_TRUE(GameFile_Contains(record->texts[1]));
    Language_Free();
}

}  // namespace
