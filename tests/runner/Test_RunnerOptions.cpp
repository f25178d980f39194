// options.ini's runner sections, the debug-symbol file and the run globals' start values.
#include <gtest/gtest.h>

#include "Files/Base/Timer.h"
#include "Files/Code/VM_Exec.h"
#include "Files/Debug/Debug_Mode.h"
#include "Files/Run/Run_Graphics.h"
#include "Files/Runner/Runner_Globals.h"
#include "Files/Runner/Runner_Load.h"
#include "Files/Runner/Runner_Options.h"
#include "Files/Support/IniFile.h"
#include "tools/writer/DataWriter.h"

namespace {

// The settings live in process-wide state, so the files are read one after another and each
// expectation builds on the reads before it.
TEST(RunnerOptions, TheWindowsSectionChangesOnlyWhatIsThere) {
    // Starts from 10 so that the 0 below has to come from the file: -4 is read, and the margin is
    // held at 0 instead of going negative.
    Timer_SetSleepMargin(10);
    IniFile ini;
    ini.SetText("[Windows]\nSleepMargin=-4\nAlternateSyncMethod=1\nVertexBufferMethod=7\n");
    RunnerOptions_ReadWindows(ini);
    EXPECT_EQ(Timer_GetSleepMargin(), 0);
    EXPECT_TRUE(RunnerGraphics_AlternateSync());

    IniFile empty;
    empty.SetText("[Windows]\nSleepMargin=\n");
    RunnerOptions_ReadWindows(empty);
    EXPECT_EQ(Timer_GetSleepMargin(), 0);

    // A fixed margin outranks the file: 12 is read, but 3 stays. The pin covers the margin alone,
    // so AlternateSyncMethod=0 from the same section still takes effect.
    Timer_FixSleepMargin(3);
    IniFile later;
    later.SetText("[Windows]\nSleepMargin=12\nAlternateSyncMethod=0\n");
    RunnerOptions_ReadWindows(later);
    EXPECT_EQ(Timer_GetSleepMargin(), 3);
    EXPECT_FALSE(RunnerGraphics_AlternateSync());
    RunnerGraphics_FixAlternateSync();  // "-manualvsync" wins over the file
    RunnerOptions_ReadWindows(later);
    EXPECT_TRUE(RunnerGraphics_AlternateSync());
    // Both pins would outlive this test and decide what later tests in the same process read, so
    // they are undone here.
    Timer_UnfixSleepMargin();
    RunnerGraphics_ResetSwitches();
}

TEST(RunnerOptions, TheDefaultSectionSetsDebugAndTrace) {
    IniFile ini;
    ini.SetText("[DEFAULT]\nDebug=1\nTrace=2\nOrientPortrait=False\n");
    Options_ReadDefaults(ini);
    EXPECT_TRUE(Debug_IsDebugMode());
    EXPECT_EQ(Debug_GetOutputFlags(), kDebugOutputDebug);
    EXPECT_TRUE(VM_TraceMode());
    IniFile off;
    off.SetText("[DEFAULT]\nDebug=0\n");
    Options_ReadDefaults(off);
    EXPECT_FALSE(Debug_IsDebugMode());
    EXPECT_TRUE(VM_TraceMode());  // a missing key leaves its setting
}

TEST(DebugSymbols, OnlyThreeChunksAreKept) {
    Writer::CGameDataWriter file;
    file.AddRawChunk("DBGI", {1, 0, 0, 0, 9, 9});
    file.AddRawChunk("JUNK", {7});
    file.AddRawChunk("INST", {3, 0, 0, 0, 5});
    file.AddRawChunk("SCPT", {});
    std::vector<uint8_t> bytes = file.Build();
    DebugSymbols_Load(bytes.data(), uint32_t(bytes.size()));
    ASSERT_NE(DebugSymbols_Chunk("DBGI"), nullptr);
    // The chunk pointer starts after a four-byte word: DBGI holds {1, 0, 0, 0, 9, 9} and index 0
    // is the first 9. In INST that word, low byte first, is the instance count 3.
    EXPECT_EQ(DebugSymbols_Chunk("DBGI")[0], 9);
    EXPECT_EQ(DebugSymbols_InstanceCount(), 3u);
    EXPECT_EQ(DebugSymbols_Chunk("INST")[0], 5);
    EXPECT_EQ(DebugSymbols_Chunk("SCPT"), nullptr);  // empty chunks store nothing

    bytes.push_back(0);  // a size that disagrees: nothing is read
    DebugSymbols_Load(bytes.data(), uint32_t(bytes.size()));
    // Null here means that a refused load also drops the chunks an earlier load kept.
    EXPECT_EQ(DebugSymbols_Chunk("DBGI"), nullptr);
}

TEST(RunGlobals, StartValues) {
    Runner_InitRunGlobals();
    EXPECT_EQ(Value_Kind(Run_CaptionScore()), VALUE_STRING);
    // The score caption is a string value with a null text pointer, so code that reads its text
    // must allow for null.
    EXPECT_EQ(Run_CaptionScore()->str, nullptr);
    EXPECT_STREQ(Value_StringText(Run_CaptionHealth()), "Health: ");
    EXPECT_EQ(Run_GetLives(), -1);
    EXPECT_EQ(Run_GetHealth(), 100);
    EXPECT_TRUE(Run_GetShowScore());
    EXPECT_FALSE(Run_GetShowLives());
    EXPECT_EQ(Run_GetCursorSprite(), -1);
    EXPECT_TRUE(Run_GetDrawEnabled());
    EXPECT_EQ(Run_ApplicationSurface().id, kApplicationSurfaceUnmade);
    EXPECT_EQ(Run_ApplicationSurface().width, -1);
    Runner_FreeGlobals();
    // Freeing turns the caption into undefined, so no string value is left holding freed text.
    EXPECT_EQ(Value_Kind(Run_CaptionHealth()), VALUE_UNDEFINED);
}

}  // namespace
