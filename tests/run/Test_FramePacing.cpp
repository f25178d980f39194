// The tick's pacing and its actions on the pending-room code, with an injected clock: the clock
// moves only when the frame sleeps, when the wait spins (one microsecond a turn) and when a step
// event says its work took time.
#include <gtest/gtest.h>

#include <vector>

#include "Files/Base/Common.h"
#include "Files/Base/Timer.h"
#include "Files/Run/Run_Command.h"
#include "Files/Run/Run_Loop.h"
#include "tests/graphics/FakeDevice.h"
#include "Platform/MemoryManager.h"
#include "tests/object/Game_TestSupport.h"

using namespace test;

namespace {

int64_t g_now = 0;
std::vector<int64_t> g_sleeps;  // milliseconds of every coarse sleep

int64_t Clock() { return g_now; }
void Sleep(int64_t milliseconds) {
    g_sleeps.push_back(milliseconds);
    g_now += milliseconds * 1000;
}
void Spin() { g_now += 1; }

class FramePacing : public ::testing::Test {
protected:
    ScriptErrorCapture errors;
    LoadedGame game;
    Writer::CGameDataWriter file;
    std::vector<int64_t> stepStarts, stepEnds;
    int creates = 0;

    void SetUp() override {
        g_now = 1000000;
        g_sleeps.clear();
        Timer_SetClock(Clock, Sleep);
        Timer_SetMessagePump(Spin);
        Timer_Init();
    }
    void TearDown() override {
        Timer_SetMessagePump(nullptr);
        Timer_SetClock(nullptr, nullptr);
    }

    // One room of the speed with one instance whose step event takes stepWork microseconds and
    // then runs then(frame).
    void Start(int32_t speed, int64_t stepWork, std::function<void(int)> then = nullptr) {
        Writer::Object& o = file.Objects().Add("obj_clock");
        o.AddEvent(kEventCreate, 0, 1);
        o.AddEvent(kEventStep, 0, 2);
        Writer::Room& room = file.Rooms().Add("rm");
        room.speed = speed;
        room.AddInstance(0, 0, 0);
        LoadedGame::On(1, [this](CInstance*, CInstance*, ScriptValue*, int32_t, ScriptValue**) { ++creates; });
        LoadedGame::On(2, [this, stepWork, then](CInstance*, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
            stepStarts.push_back(g_now);
            g_now += stepWork;
            stepEnds.push_back(g_now);
            if (then) then(int(stepStarts.size()));
        });
        game.LoadAndPrepare(file);
        Run_SetRunning(true);
        Run_GameStart();
        Run_EnterMainLoop();
    }
};

TEST_F(FramePacing, SpeedThirtyWithATenMillisecondStepWaitsTheRestOfTheBudget) {
    Start(30, 10000);
    const uint32_t frames = MemoryManager_FrameCount();
    EXPECT_EQ(Run_Tick(), 30);
    EXPECT_EQ(Run_Tick(), 30);
    EXPECT_EQ(Run_Tick(), 30);
    ASSERT_EQ(stepStarts.size(), 3u);
    EXPECT_EQ(MemoryManager_FrameCount() - frames, 3u) << "every tick moves the allocator's frame counter on";
    // The first tick had used no time: it waits the whole 33,333 us; later ones wait
    // 1,000,000 / 30 - 10,000 = 23,333 us, sleeping 13 ms of it and spinning the margin.
    EXPECT_EQ(stepStarts[1] - stepEnds[0], 23333);
    EXPECT_EQ(stepStarts[2] - stepEnds[1], 23333);
    EXPECT_EQ(g_sleeps, (std::vector<int64_t>{23, 13, 13}));
    EXPECT_EQ(Run_GetStepTime(), 33333) << "delta_time: between the starts of the last two steps";
}

TEST_F(FramePacing, AStepLongerThanTheBudgetStartsTheNextFrameAtOnce) {
    Start(60, 40000);
    Run_Tick();
    Run_Tick();
    EXPECT_EQ(stepStarts[1] - stepEnds[0], 0);
}

TEST_F(FramePacing, SpeedZeroCountsAsOneAndIsRaisedInTheRoom) {
    Start(0, 10000);
    EXPECT_EQ(Run_Tick(), 1);
    EXPECT_EQ(Room_GetCurrent()->speed, 1);
    Run_Tick();
    EXPECT_EQ(stepStarts[1] - stepEnds[0], 990000);
    EXPECT_EQ(g_sleeps[1], 980);
}

TEST_F(FramePacing, RestartRebuildsTheGameInsideTheTickAndSeedsTheCGeneratorAgain) {
    Start(30, 0, [](int frame) {
        if (frame == 1) {
            CRandom_Seed(5);
            CRandom_Next();
            Command_GameRestart();
        }
    });
    EXPECT_EQ(creates, 1);
    Run_Tick();
    EXPECT_TRUE(Run_IsRunning());
    EXPECT_EQ(creates, 2) << "the first room was built again";
    EXPECT_EQ(Run_GetPendingRoom(), kPendingRoomNone);
    const int32_t draw = CRandom_Next();
    CRandom_Seed(2101988);
    EXPECT_EQ(draw, CRandom_Next());
    EXPECT_EQ(Run_Tick(), 30);
    EXPECT_TRUE(Run_IsRunning());
    EXPECT_EQ(stepStarts.size(), 2u);
}

// A frame that asks for the end is still presented; one that switches rooms is not.
class FrameEnd : public FakeDeviceFixture {
protected:
    ScriptErrorCapture errors;
    LoadedGame game;
    Writer::CGameDataWriter file;
};

TEST_F(FrameEnd, GameEndEndsTheLoopAfterThePresent) {
    ASSERT_TRUE(Start());
    Writer::Object& o = file.Objects().Add("obj_a");
    o.AddEvent(kEventStep, 0, 1);
    for (const char* name : {"rm_a", "rm_b"}) {
        Writer::Room& room = file.Rooms().Add(name);
        room.speed = 1000;
        room.AddInstance(0, 0, 0);
    }
    int frame = 0;
    LoadedGame::On(1, [&](CInstance*, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
        ++frame;
        if (frame == 2) Command_RoomGoto(1);
        if (frame == 4) Command_GameEnd();
    });
    game.LoadAndPrepare(file);
    Run_SetRunning(true);
    Run_GameStart();
    Run_EnterMainLoop();
    std::vector<int> presents;
    while (Run_IsRunning() && frame < 10) {
        Run_Tick();
        presents.push_back(Fake().Count("present"));
    }
    EXPECT_EQ(frame, 4);
    EXPECT_FALSE(Run_IsRunning());
    // Frame 1 is presented, frame 2 (room switch) is not, frames 3 and 4 (the end) are.
    EXPECT_EQ(presents, (std::vector<int>{1, 1, 2, 3}));
    Run_GameEnd();
}

}  // namespace
