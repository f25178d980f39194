// Recording the live input set once a frame and playing it back in place of the real input.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Files/IO/IO_Main.h"
#include "Files/Runner/Runner_CommandLine.h"
#include "tests/io/Input_TestSupport.h"
#include "tests/support/TestProcess.h"

using namespace iotest;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// Drives the input module through scripted frames while it writes a recording, then runs it again
// from that file and compares what each frame shows. Messages go to the handlers first, IO_Start
// then makes the frame's live set, and a fingerprint string captures it. The input state is
// global, so switching between recording and playback takes a shutdown, new file names and an
// init, in that order. Other tests check the byte layout, damaged or absent files and the command
// line switches, and a small game checks that its events end in the same state.
constexpr size_t kRecord = 3034;

// What a frame's live set shows of keys, buttons, wheels and text.
std::string Fingerprint() {
    // Key flags use lower case letters and button flags upper case, so the two cannot be confused:
    // a fresh press of A adds "h65p65", one of the left button "H1P1". Mouse positions are not
    // part of the string; the recorded game below covers the raw x.
    std::string s = std::string(IO_GetKeyboardStringUtf8()) + "|" + std::to_string(IO_GetLastKey()) + "|" +
                    std::to_string(IO_GetCurrentKey()) + "|" + std::to_string(IO_GetLastChar()) + "|";
    for (int32_t k = 0; k < 256; ++k) {
        if (IO_KeyDown(k)) s += "h" + std::to_string(k);
        if (IO_KeyPressed(k)) s += "p" + std::to_string(k);
        if (IO_KeyReleased(k)) s += "r" + std::to_string(k);
    }
    for (int32_t b = 1; b <= 3; ++b) {
        if (IO_MouseButtonDown(b, 0)) s += "H" + std::to_string(b);
        if (IO_MouseButtonPressed(b, 0)) s += "P" + std::to_string(b);
        if (IO_MouseButtonReleased(b, 0)) s += "R" + std::to_string(b);
    }
    s += "|" + std::to_string(IO_GetMouseButton(0)) + std::to_string(IO_GetLastMouseButton(0)) +
         std::to_string(IO_MouseWheelUp(0)) + std::to_string(IO_MouseWheelDown(0));
    return s;
}

// The input of frame n of the scripted run, given to the handlers before that frame.
void FeedFrame(int n) {
    // Frame 0 gets nothing, because the first snapshot starts the pending set from the live one
    // and messages belong after it.
    switch (n) {
        case 1: IO_OnKeyDown('A', false); IO_OnChar('a'); break;
        case 2: IO_OnKeyDown('A', true); IO_OnMouseMove(30, 40); IO_OnMouseDown(1, 30, 40); break;
        case 3: IO_OnKeyUp('A'); IO_OnKeyDown(0xBA, false); IO_OnChar(';'); IO_OnWheelUp(); break;
        // Button 2 goes down and up between two snapshots, so the frame shows only its release.
        case 4: IO_OnMouseUp(1, 30, 40); IO_OnMouseDown(2, 31, 41); IO_OnMouseUp(2, 31, 41); break;
        // Character 8 is a backspace: it takes the semicolon off again and leaves "a".
        case 5: IO_OnKeyUp(0xBA); IO_OnChar(8); IO_OnWheelDown(); break;
        default: break;
    }
}

// An empty name becomes null, which turns that switch off. The shutdown comes first so that a
// recording just made is finished before the same path is opened for playback.
void StartInput(const std::string& record, const std::string& playback) {
    IO_Shutdown();
    IO_SetRecordFile(record.empty() ? nullptr : record.c_str());
    IO_SetPlaybackFile(playback.empty() ? nullptr : playback.c_str());
    IO_Init();
}

// Runs frames 0..count-1 of the scripted input and returns each frame's fingerprint.
std::vector<std::string> RunScript(int count, bool feed) {
    std::vector<std::string> prints;
    for (int n = 0; n < count; ++n) {
        // Feeding before IO_Start puts the input of frame n into fingerprint n and record n.
        if (feed) FeedFrame(n);
        IO_Start();
        prints.push_back(Fingerprint());
    }
    return prints;
}

// Reads four bytes, lowest first: BA 00 00 00 gives 186. The uint8_t casts keep bytes above 127
// from being sign-extended. The caller makes sure that at + 3 lies inside the data.
int32_t S32At(const std::string& data, size_t at) {
    return int32_t(uint32_t(uint8_t(data[at])) | uint32_t(uint8_t(data[at + 1])) << 8 |
                   uint32_t(uint8_t(data[at + 2])) << 16 | uint32_t(uint8_t(data[at + 3])) << 24);
}

class InputRecord : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so input is shut down while dir still
    // exists.
    void TearDown() override { IO_Shutdown(); }
    TempDir dir;
};

TEST_F(InputRecord, ARecordingHoldsOneRecordPerFrameWithTheFieldsInPlace) {
    const std::string path = dir.File("input.rec");
    StartInput(path, "");
    EXPECT_TRUE(IO_IsRecording());
    RunScript(4, true);
    IO_Shutdown();
    const std::string data = ReadFile(path);
    // An assertion that stops the test, since the checks below index into the data.
    ASSERT_EQ(data.size(), 4 * kRecord);
    // Frame 3 (the fourth record): A released, semicolon pressed, left button held, wheel up.
    const size_t at = 3 * kRecord;
    EXPECT_EQ(uint8_t(data[at + 0]), ';') << "last character";
    EXPECT_EQ(uint8_t(data[at + 2]), 'a') << "keyboard string";
    // Characters take two bytes each, so the second one of "a;" is at 2 + 2 = 4.
    EXPECT_EQ(uint8_t(data[at + 4]), ';');
    EXPECT_EQ(S32At(data, at + 2052), 0xBA) << "last key";
    EXPECT_EQ(S32At(data, at + 2056), 0xBA) << "current key";
    // The three key tables have one byte per key code: 2060 + 256 = 2316, and 2316 + 256 = 2572.
    EXPECT_EQ(data[at + 2060 + 0xBA], 1) << "held";
    EXPECT_EQ(data[at + 2316 + 'A'], 1) << "released";
    EXPECT_EQ(data[at + 2572 + 0xBA], 1) << "pressed";
    EXPECT_EQ(S32At(data, at + 2828), 1) << "last mouse button";
    EXPECT_EQ(S32At(data, at + 2868), 1) << "mouse button";
    EXPECT_EQ(data[at + 2908], 1) << "left button held";
    EXPECT_EQ(data[at + 2998], 1) << "wheel up";
    // The mouse last moved in frame 2; its position is carried into this record.
    EXPECT_EQ(S32At(data, at + 3026), 30) << "raw mouse x";
    // The last field: 3030 + 4 = 3034, the record size.
    EXPECT_EQ(S32At(data, at + 3030), 40) << "raw mouse y";
}

TEST_F(InputRecord, PlaybackReproducesEveryFrameAndIgnoresTheRealInput) {
    const std::string path = dir.File("input.rec");
    StartInput(path, "");
    // Seven frames include frame 6, which has no input and so shows that one-frame flags go out
    // again.
    const std::vector<std::string> recorded = RunScript(7, true);
    StartInput("", path);
    EXPECT_TRUE(IO_IsPlayingBack());
    EXPECT_FALSE(IO_IsRecording());
    std::vector<std::string> played;
    for (int n = 0; n < 7; ++n) {
        IO_OnKeyDown('Q', false);  // real input meanwhile never reaches the live set
        IO_OnMouseDown(3, 0, 0);
        IO_Start();
        played.push_back(Fingerprint());
    }
    EXPECT_EQ(played, recorded);
}

TEST_F(InputRecord, APlaybackFileCutShortEndsWithTheLastWholeFrame) {
    const std::string path = dir.File("input.rec");
    StartInput(path, "");
    const std::vector<std::string> recorded = RunScript(4, true);
    IO_Shutdown();
    std::string data = ReadFile(path);
    // Leaves records 0 to 2 whole and half of record 3.
    data.resize(3 * kRecord + kRecord / 2);
    WriteFile(path, data);

    StartInput("", path);
    RunScript(3, false);
    EXPECT_EQ(Fingerprint(), recorded[2]);
    // Past the end: the held states of the last whole frame, and no one-frame flags.
    for (int n = 0; n < 3; ++n) {
        // The first pass meets the half record, the later ones the end of the file. The left
        // button was newly pressed in frame 2, so its pressed flag has to be dropped here while
        // its held state stays.
        IO_Start();
        EXPECT_TRUE(IO_KeyDown('A'));
        EXPECT_FALSE(IO_KeyPressed('A'));
        EXPECT_TRUE(IO_MouseButtonDown(1, 0));
        EXPECT_FALSE(IO_MouseButtonPressed(1, 0));
        EXPECT_FALSE(IO_MouseWheelUp(0));
    }
}

TEST_F(InputRecord, AGarbageFileIsReadWithinItsBounds) {
    const std::string path = dir.File("garbage.rec");
    // Two whole records and 17 bytes over, all bits set.
    WriteFile(path, std::string(2 * kRecord + 17, '\xff'));
    RegisterInputBuiltins();
    StartInput("", path);
    IO_Start();
    // Each character reads as U+FFFF, three bytes in UTF-8, and the text stops at 1,024
    // characters.
    EXPECT_EQ(std::string(IO_GetKeyboardStringUtf8()).size(), 1024u * 3) << "the text ends inside its buffer";
    EXPECT_TRUE(IO_KeyDown(255));
    // Four FF bytes are -1 as a signed number; the value is passed on as it was read.
    EXPECT_EQ(IO_GetLastKey(), -1);
    EXPECT_TRUE(fntest::Call("keyboard_check", 300).real() == 0.0);
    // The second record, then the 17 odd bytes, then the end of the file.
    IO_Start();
    IO_Start();
    IO_Start();
    EXPECT_FALSE(IO_KeyPressed(255));
    EXPECT_TRUE(IO_KeyDown(255));
}

TEST_F(InputRecord, TheSameFileForBothSwitchesIsPlayedBackAndKeptUnchanged) {
    const std::string path = dir.File("both.rec");
    StartInput(path, "");
    const std::vector<std::string> recorded = RunScript(4, true);
    IO_Shutdown();
    const std::string before = ReadFile(path);

    Runner_ParseCommandLine({"skarrow", "-record", path, "-playback", path});
    // The choice is already made by parsing, before IO_Init.
    EXPECT_TRUE(IO_IsPlayingBack());
    EXPECT_FALSE(IO_IsRecording());
    IO_Init();
    EXPECT_EQ(RunScript(4, false), recorded);
    IO_Shutdown();
    EXPECT_EQ(ReadFile(path), before);

    // Either order: playback wins.
    Runner_ParseCommandLine({"skarrow", "-playback", path, "-record", path});
    EXPECT_TRUE(IO_IsPlayingBack());
    EXPECT_FALSE(IO_IsRecording());
    // Parsing without switches resets both, so nothing remains from the previous command line.
    Runner_ParseCommandLine({"skarrow"});
    EXPECT_FALSE(IO_IsPlayingBack());
    EXPECT_FALSE(IO_IsRecording());
}

TEST_F(InputRecord, AFileThatCannotBeOpenedGivesNoRecordingAndNoPlaybackInput) {
    StartInput(dir.File("missing/folder/input.rec"), "");
    IO_Start();
    IO_OnKeyDown('R', false);
    IO_Start();
    EXPECT_TRUE(IO_KeyDown('R')) << "recording without a file leaves the input working";
    StartInput("", dir.File("absent.rec"));
    IO_OnKeyDown('P', false);
    IO_Start();
    EXPECT_FALSE(IO_KeyDown('P')) << "playback without a file takes no input at all";
}

// A game whose events move an instance, count presses and keep the typed text: the played-back
// run ends in the recorded run's state.
class RecordedGame : public InputGame {
protected:
    // The handlers refer to the local counters and are valid only during this call. Each call
    // registers its own for codes 0 to 3 before it runs a frame, so no events may run between
    // calls.
    std::string RunAndDescribe(CRoom* room, bool feed, int frames) {
        CInstance* player = room->CreateInstance(100, 100, 0);
        int presses = 0, clicks = 0;
        test::LoadedGame::On(0, [&](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) { self->x += 2; });
        test::LoadedGame::On(1, [&](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) { self->x -= 1; });
        test::LoadedGame::On(2, [&](CInstance*, CInstance*, ScriptValue*, int32_t, ScriptValue**) { ++presses; });
        test::LoadedGame::On(3, [&](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
            ++clicks;
            self->y = float(IO_GetRawMouseX());
        });
        for (int n = 0; n < frames; ++n) {
            if (feed) {
                // D is held in frames 2 to 7 (+12) and A in 6 to 11 (-6), which takes x from 100
                // to 106.
                if (n == 2) PushKey(SDLK_d, true);
                if (n == 6) PushKey(SDLK_a, true);
                if (n == 8) PushKey(SDLK_d, false);
                if (n == 9) PushText("go");
                if (n == 10) {
                    // Press and release fall into one frame; the click handler runs once and
                    // stores the raw x, 77, in y.
                    PushMotion(77, 5);
                    PushButton(1, true, 77, 5);
                    PushButton(1, false, 77, 5);
                }
                if (n == 12) PushKey(SDLK_a, false);
            }
            PumpAndFrame();
        }
        char text[256];
        snprintf(text, sizeof text, "x=%g y=%g presses=%d clicks=%d text=%s\n", double(player->x),
                 double(player->y), presses, clicks, IO_GetKeyboardStringUtf8());
        // Both runs share the room. If this instance still took events, each press in the second
        // run would be counted twice.
        player->marked = 1;  // out of the next run's way
        return text;
    }

    TempDir dir;

    // Has to run before Start. The last argument of each event is the code number that
    // RunAndDescribe hooks.
    void Declare() {
        Writer::Object& player = file.Objects().Add("obj_player");
        player.AddEvent(5, 'D', 0);
        player.AddEvent(5, 'A', 1);
        player.AddEvent(9, 1, 2);
        player.AddEvent(6, 56, 3);
    }
};

TEST_F(RecordedGame, PlayingBackTheRecordingEndsInTheRecordedState) {
    const std::string path = dir.File("game.rec");
    Declare();
    CRoom* room = Start();
    IO_Shutdown();
    IO_SetRecordFile(path.c_str());
    IO_Init();
    // Playback makes the same extra IO_Start call, which keeps its frames in line with the
    // records.
    IO_Start();  // the first frame of the run
    const std::string recorded = RunAndDescribe(room, true, 16);
    WriteFile(dir.File("recorded.txt"), recorded);
    EXPECT_EQ(recorded, "x=106 y=77 presses=2 clicks=1 text=go\n");

    IO_Shutdown();
    // Clears the record name so that the second session only plays back.
    IO_SetRecordFile(nullptr);
    IO_SetPlaybackFile(path.c_str());
    IO_Init();
    IO_Start();
    PushKey(SDLK_a, true);  // ignored while playing back
    const std::string played = RunAndDescribe(room, false, 16);
    WriteFile(dir.File("played.txt"), played);
    EXPECT_EQ(ReadFile(dir.File("played.txt")), ReadFile(dir.File("recorded.txt")));
}

}  // namespace
