// Input events through whole frame steps: the input phases run after the alarms and before the
// step, and a room switch asked for in one of them ends the frame there.
#include <gtest/gtest.h>

#include "Files/Code/Code_Pending.h"
#include "Files/Run/Run_Room.h"
#include "Files/Run/Run_Step.h"
#include "tests/io/Input_TestSupport.h"

using namespace iotest;
using test::LoadedGame;

namespace {

class InputFrames : public InputGame {
protected:
    void Trace(int32_t code, const std::string& what) {
        LoadedGame::On(code, [this, what](CInstance*, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
            trace += (trace.empty() ? "" : " ") + what;
        });
    }
    // Pumps the queued events as the main loop does between ticks, then runs one frame step.
    std::string Step() {
        trace.clear();
        Host_PumpEvents();
        CopyPointerRecords();
        Run_Step();
        return trace;
    }
    std::string trace;
};

TEST_F(InputFrames, KeyboardAndMouseEventsRunBetweenTheAlarmsAndTheStep) {
    Writer::Object& o = file.Objects().Add("obj_a");
    o.AddEvent(3, 0, 0);     // step
    o.AddEvent(5, 'A', 1);   // keyboard A
    o.AddEvent(6, 50, 2);    // global left button
    o.AddEvent(3, 1, 3);     // begin step
    o.AddEvent(10, 'A', 4);  // key release A
    file.Rooms().Add("rm").AddInstance(0, 0, 0).id = 100001;
    Trace(0, "step");
    Trace(1, "key");
    Trace(2, "mouse");
    Trace(3, "begin");
    Trace(4, "release");
    game.LoadAndPrepare(file);
    Run_GameStart();

    EXPECT_EQ(Step(), "begin step");
    PushKey(SDLK_a, true);
    PushButton(1, true, 1, 1);
    EXPECT_EQ(Step(), "begin key mouse step");
    EXPECT_EQ(Step(), "begin key mouse step");
    PushKey(SDLK_a, false);
    PushButton(1, false, 1, 1);
    EXPECT_EQ(Step(), "begin release step");
}

TEST_F(InputFrames, ARoomSwitchAskedForInTheKeyboardPhaseEndsTheFrameThere) {
    Writer::Object& o = file.Objects().Add("obj_a");
    o.AddEvent(3, 0, 0);
    o.AddEvent(9, 'G', 1);
    o.AddEvent(6, 53, 2);
    file.Rooms().Add("rm_first").AddInstance(0, 0, 0).id = 100001;
    file.Rooms().Add("rm_second");
    Trace(0, "step");
    LoadedGame::On(1, [this](CInstance*, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
        trace += "goto";
        Run_SetPendingRoom(1);
    });
    Trace(2, "pressed");
    game.LoadAndPrepare(file);
    Run_GameStart();

    PushKey(SDLK_g, true);
    PushButton(1, true, 1, 1);
    EXPECT_EQ(Step(), "goto") << "neither the mouse phase nor the step ran";
    EXPECT_EQ(Run_GetPendingRoom(), 1);
}

}  // namespace
