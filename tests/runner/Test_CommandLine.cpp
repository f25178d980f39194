// The command-line reader and the switches.
#include <gtest/gtest.h>

#include "Files/Base/Console.h"
#include "Files/Base/Timer.h"
#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Record.h"
#include "Files/Debug/Debug_Mode.h"
#include "Files/Extension/Extension_Main.h"
#include "Files/Runner/Runner_CommandLine.h"
#include "Files/Sound/Sound_Main.h"
#include "Files/Support/Support_Paths.h"

namespace {

using Tokens = std::vector<std::string>;

// The table runs from empty text to an unfinished quote, and the length limit is checked apart
// from it because its input is built at run time.
TEST(CommandLine, TheReaderSplitsAtBlanksAndKeepsQuotedBlanks) {
    struct Case {
        const char* text;
        Tokens tokens;
    };
    // A quote mark only switches whether blanks split, and is itself dropped: a"b c"d e joins a, b
    // c and d into "ab cd", then splits at the bare blank before e. An empty pair of quotes still
    // makes a token, a control character such as \x01 splits like a blank, and an unclosed quote
    // runs to the end of the text.
    const Case cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"skarrow -game a.win", {"skarrow", "-game", "a.win"}},
        {"skarrow -game \"C:\\My Games\\a b.win\" -exit", {"skarrow", "-game", "C:\\My Games\\a b.win", "-exit"}},
        {"a\"b c\"d e", {"ab cd", "e"}},
        {"\"\" x", {"", "x"}},
        {"x\x01y", {"x", "y"}},
        {"\"unclosed quote", {"unclosed quote"}},
    };
    for (const Case& c : cases) EXPECT_EQ(CommandLine_Tokenize(c.text), c.tokens) << c.text;
    // A token is cut at 4095 characters, so 5000 letters give a shorter first token.
    EXPECT_EQ(CommandLine_Tokenize(std::string(5000, 'a').c_str())[0].size(), 4095u);
}

TEST(CommandLine, GameTwiceKeepsTheSecondAndOverridesDataWin) {
    Runner_SetDataFilePath("/games/data.win");
    Runner_ParseCommandLine({"skarrow", "-game", "first.win", "-game", "second.win"});
    EXPECT_EQ(Runner_GetDataFilePath(), "second.win");
}

TEST(CommandLine, ValuesAtTheEndAreEmpty) {
    Runner_ParseCommandLine({"skarrow", "-exit"});
    EXPECT_TRUE(Runner_HasExitGame());
    EXPECT_EQ(Runner_GetExitGame(), "");
    // A switch with no value still counts as given, so the data file path becomes empty whatever
    // an earlier line left there.
    Runner_ParseCommandLine({"skarrow", "-game"});
    EXPECT_EQ(Runner_GetDataFilePath(), "");
}

TEST(CommandLine, ThePlayerLinkGivesItsArguments) {
    struct Case {
        const char* token;
        const char* args;
    };
    // One slash at most is taken off the end: level=3// keeps one of its two. Without the two
    // slashes after the colon, all that follows the colon is the argument.
    const Case cases[] = {
        {"vizezozo://level=3/", "level=3"},
        {"vizezozo://level=3//", "level=3/"},
        {"vizezozo:abc", "abc"},
        {"vizezozo:", ""},
    };
    for (const Case& c : cases) {
        Runner_ParseCommandLine({"skarrow", c.token});
        EXPECT_EQ(Runner_GetLaunchArgs(), c.args) << c.token;
    }
}

TEST(CommandLine, DebugOnlyWithoutAKnownDataFile) {
    // The path has to be set before parsing, because -debug is judged against the path known at
    // that moment.
    Runner_SetDataFilePath("");
    Runner_ParseCommandLine({"skarrow", "-debug"});
    EXPECT_TRUE(Debug_IsDebugMode());
    EXPECT_EQ(Debug_GetOutputFlags(), kDebugOutputDebug);
    Runner_SetDataFilePath("/games/data.win");
    Runner_ParseCommandLine({"skarrow", "-debug", "-audiodebug"});
    EXPECT_FALSE(Debug_IsDebugMode());
    EXPECT_EQ(Debug_GetOutputFlags(), kDebugOutputAudio);
}

TEST(CommandLine, SwitchesReachTheirModulesAndAreResetByTheNextLine) {
    // The 3 and somewhere are taken as values of the switches before them, unknown is passed over,
    // and -output stands last without a value.
    Runner_ParseCommandLine({"skarrow", "-oldexec", "-noaudio", "-inawindow", "-ext", "-sleepmargin", "3", "-dir",
                             "somewhere", "unknown", "-output"});
    EXPECT_EQ(Code_GetExecutionSelector(), 0);
    EXPECT_TRUE(Audio_IsOff());
    EXPECT_TRUE(Header_InAWindow());
    EXPECT_TRUE(Extension_CallsDisabled());
    EXPECT_EQ(Timer_GetSleepMargin(), 3);
    EXPECT_TRUE(Timer_SleepMarginFixed());
    EXPECT_EQ(Runner_GetDirSwitch(), "somewhere");
    Runner_ParseCommandLine({"skarrow"});
    EXPECT_EQ(Code_GetExecutionSelector(), 1);
    EXPECT_FALSE(Audio_IsOff());
    EXPECT_FALSE(Header_InAWindow());
    EXPECT_FALSE(Extension_CallsDisabled());
}

TEST(CommandLine, HeadlessSilencesTheStandardOutput) {
    // This needs the mode to be still off, so no earlier test in the same process may leave it on.
    EXPECT_FALSE(Runner_IsUnitTestMode());
    Runner_ParseCommandLine({"skarrow", "-headless"});
    EXPECT_TRUE(Runner_IsUnitTestMode());
    EXPECT_TRUE(Console_IsHeadless());
}

TEST(CommandLine, TheParameterListHoldsEveryTokenUpTo100) {
    Tokens tokens = {"skarrow", "-game", "a b.win", "extra"};
    Runner_ParseCommandLine(tokens);
    ASSERT_EQ(Runner_ParameterCount(), 4);
    EXPECT_STREQ(Runner_Parameter(2), "a b.win");
    // The program's own name counts as parameter 0, so with four tokens index 4 is the first one
    // past the end.
    EXPECT_EQ(Runner_Parameter(4), nullptr);
    Tokens many(150, "x");
    Runner_ParseCommandLine(many);
    EXPECT_EQ(Runner_ParameterCount(), 100);
    // An empty line only resets; the list stays.
    Runner_ParseCommandLine({});
    EXPECT_EQ(Runner_ParameterCount(), 100);
}

TEST(CommandLine, JoinQuotesWhatNeedsIt) {
    // The program name is left out and switches stay bare, while other tokens are quoted even
    // without a blank, as d.win shows.
    EXPECT_EQ(CommandLine_Join({"skarrow", "-game", "/a b/c.win", "-exit", "d.win"}),
              "-game \"/a b/c.win\" -exit \"d.win\"");
    EXPECT_EQ(CommandLine_Tokenize(CommandLine_Join({"p", "-game", "/a b/c.win"}).c_str()),
              (Tokens{"-game", "/a b/c.win"}));
}

}  // namespace
