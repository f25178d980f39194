// Whole runs of the runner with "-record" and "-playback": a game that is played with keys, text
// and the mouse in the recorded run ends in exactly the same state when its recording is played
// back without any input, and a playback file cut short ends playback cleanly.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdio>
#include <string>

#include "Files/IO/IO_Main.h"
#include "Files/Object/Instance_Class.h"
#include "tests/io/Input_TestSupport.h"
#include "tests/runner/RunnerTestSupport.h"
#include "tools/writer/DataWriter.h"

namespace {

using runnertest::RunRunner;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

constexpr int kFrames = 40;
constexpr size_t kRecord = 3034;

// The game's state, kept by its event code (each run is a child process of its own).
struct GameState {
    int frame = 0;
    float x = 0;
    int presses = 0, releases = 0, clicks = 0, rawX = -1;
};
GameState g_state;
std::string g_statePath;  // set by the test before the run

#define CODE(name) ScriptValue* name(CInstance* self, CInstance*, ScriptValue* result, int32_t, ScriptValue**)
CODE(Nothing) { return result; }

// Every step the player's own input arrives (it only matters while recording: playback takes
// the recorded input instead); at the end the state goes to the file and the game ends.
CODE(Step) {
    const int n = ++g_state.frame;
    using namespace iotest;
    if (n == 3) PushKey(SDLK_d, true);
    if (n == 7) {
        PushKey(SDLK_a, true);
        PushText("hi");
    }
    if (n == 12) PushKey(SDLK_d, false);
    if (n == 15) {
        PushMotion(61, 17);
        PushButton(1, true, 61, 17);
    }
    if (n == 17) PushButton(1, false, 61, 17);
    if (n == 20) PushKey(SDLK_a, false);
    if (n == 22) {
        PushKey(SDLK_BACKSPACE, true);
        PushKey(SDLK_BACKSPACE, false);
        PushText("!");
    }
    if (n == kFrames) {
        if (FILE* f = fopen(g_statePath.c_str(), "w")) {
            fprintf(f, "x=%g presses=%d releases=%d clicks=%d raw=%d text=%s\n", double(self->x), g_state.presses,
                    g_state.releases, g_state.clicks, g_state.rawX, IO_GetKeyboardStringUtf8());
            fclose(f);
        }
        Run_SetPendingRoom(kPendingRoomEnd);
    }
    return result;
}
CODE(HoldD) {
    self->x += 2;
    return result;
}
CODE(HoldA) {
    self->x -= 1;
    return result;
}
CODE(AnyPress) {
    ++g_state.presses;
    return result;
}
CODE(ReleaseD) {
    ++g_state.releases;
    return result;
}
CODE(LeftReleased) {
    ++g_state.clicks;
    g_state.rawX = IO_GetRawMouseX();
    return result;
}
#undef CODE

const CodeEntry kTable[] = {
    {"qvl_GlobalScript_none", Nothing},        {"qvl_Object_player_Step_0", Step},
    {"qvl_Object_player_Keyboard_68", HoldD},  {"qvl_Object_player_Keyboard_65", HoldA},
    {"qvl_Object_player_KeyPress_1", AnyPress}, {"qvl_Object_player_KeyRelease_68", ReleaseD},
    {"qvl_Object_player_Mouse_56", LeftReleased},
};

VariableSlot* g_noVariables[] = {nullptr};
FunctionSlot* g_noFunctions[] = {nullptr};

void FillModule(CodeLinkRecord* record) {
    record->globalSlots = 2;
    record->instanceSlots = 2;
    record->codeCount = int32_t(sizeof kTable / sizeof kTable[0]);
    record->variables = g_noVariables;
    record->functions = g_noFunctions;
    record->codeTable = kTable;
    record->traceHead = TraceFrame_HeadSlot();
}

std::string WriteGame(const TempDir& dir) {
    Writer::CGameDataWriter file;
    file.Header().projectName = "input_run";
    file.Options();
    file.AddChunk("DAFL");
    file.AddChunk("CODE");
    file.AddChunk("VARI");
    file.AddChunk("FUNC");
    Writer::Object& player = file.Objects().Add("obj_player");
    player.AddEvent(3, 0, 1);
    player.AddEvent(5, 'D', 2);
    player.AddEvent(5, 'A', 3);
    player.AddEvent(9, 1, 4);
    player.AddEvent(10, 'D', 5);
    player.AddEvent(6, 56, 6);
    Writer::Room& room = file.Rooms().Add("rm_play");
    room.speed = 120;
    room.AddInstance(0, 100, 100).id = 100001;
    const std::string path = dir.File("input.win");
    EXPECT_TRUE(file.WriteFile(path));
    return path;
}

runnertest::RunResult RunGame(const TempDir& dir, const std::string& game, const std::string& switchName,
                          const std::string& recording, const std::string& stateFile) {
    g_statePath = dir.File(stateFile);
    return RunRunner(dir, {"-game", game, switchName, recording}, std::string(), false, FillModule);
}

TEST(InputPlaybackRun, ThePlayedBackRunEndsInTheRecordedState) {
    TempDir dir;
    const std::string game = WriteGame(dir);
    const std::string recording = dir.File("play.rec");

    auto recorded = RunGame(dir, game, "-record", recording, "recorded.txt");
    ASSERT_TRUE(recorded.child.Exited()) << "signal " << recorded.child.Signal();
    EXPECT_EQ(recorded.child.ExitCode(), 0) << recorded.output << recorded.debug;
    const std::string state = ReadFile(dir.File("recorded.txt"));
    // Input given in a step reaches the next frame: D held in frames 4..12 (+18), A in 8..20
    // (-13); D, A and backspace pressed; the click released in frame 18.
    EXPECT_EQ(state, "x=105 presses=3 releases=1 clicks=1 raw=61 text=h!\n");
    const std::string bytes = ReadFile(recording);
    EXPECT_EQ(bytes.size() % kRecord, 0u);
    EXPECT_GE(bytes.size() / kRecord, size_t(kFrames));

    auto played = RunGame(dir, game, "-playback", recording, "played.txt");
    ASSERT_TRUE(played.child.Exited()) << "signal " << played.child.Signal();
    EXPECT_EQ(played.child.ExitCode(), 0) << played.output << played.debug;
    EXPECT_EQ(ReadFile(dir.File("played.txt")), state);
    EXPECT_EQ(ReadFile(recording), bytes) << "playing back leaves the recording as it was";
}

TEST(InputPlaybackRun, APlaybackFileCutShortEndsPlaybackAndTheGameRunsOn) {
    TempDir dir;
    const std::string game = WriteGame(dir);
    const std::string recording = dir.File("play.rec");
    auto recorded = RunGame(dir, game, "-record", recording, "recorded.txt");
    ASSERT_TRUE(recorded.child.Exited());
    // Ten whole frames and part of the eleventh: D (from frame 4) and A (from frame 8) stay held
    // to the end, and the text typed so far stays.
    std::string bytes = ReadFile(recording);
    ASSERT_GE(bytes.size(), 11 * kRecord);
    bytes.resize(10 * kRecord + 100);
    WriteFile(recording, bytes);

    auto played = RunGame(dir, game, "-playback", recording, "played.txt");
    ASSERT_TRUE(played.child.Exited()) << "signal " << played.child.Signal();
    EXPECT_EQ(played.child.ExitCode(), 0);
    EXPECT_EQ(ReadFile(dir.File("played.txt")), "x=141 presses=2 releases=0 clicks=0 raw=-1 text=hi\n");

    // Garbage instead of a recording: the run still ends normally.
    WriteFile(recording, std::string(3 * kRecord + 5, '\x7f'));
    auto garbage = RunGame(dir, game, "-playback", recording, "garbage.txt");
    ASSERT_TRUE(garbage.child.Exited()) << "signal " << garbage.child.Signal();
    EXPECT_EQ(garbage.child.ExitCode(), 0);
    EXPECT_FALSE(ReadFile(dir.File("garbage.txt")).empty());
}

}  // namespace
