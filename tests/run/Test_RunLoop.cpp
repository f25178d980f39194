// The tick's wait, the C runtime generator start-up seeds, and the display-mode choice.
#include <gtest/gtest.h>

#include "Files/Base/Common.h"
#include "Files/Graphics/Graphics_DisplaySupport.h"
#include "Files/Run/Run_Loop.h"

namespace {

TEST(RunTick, TheWaitIsTheRestOfTheFrameBudget) {
    struct Case {
        int32_t rate;
        int64_t elapsed;
        int64_t wait;
    };
    const Case cases[] = {
        {30, 10000, 23333}, {60, 0, 16666}, {60, 20000, 0}, {1, 0, 1000000}, {0, 0, 1000000}, {60, -5000, 21666},
    };
    for (const Case& c : cases) EXPECT_EQ(Run_ComputeWait(c.rate, c.elapsed), c.wait) << c.rate << " " << c.elapsed;
}

TEST(CRandom, IsTheClassicGenerator) {
    CRandom_Seed(1);
    EXPECT_EQ(CRandom_Next(), 41);
    EXPECT_EQ(CRandom_Next(), 18467);
    EXPECT_EQ(CRandom_Next(), 6334);
    CRandom_Seed(2101988);
    const int32_t first = CRandom_Next();
    CRandom_Seed(2101988);
    EXPECT_EQ(CRandom_Next(), first);
}

TEST(DisplayModes, TheTallEnoughModeWithTheLeastExcessWins) {
    std::vector<DisplayModeEntry> modes = {
        {640, 480, 32, 60}, {1024, 768, 32, 60}, {1280, 720, 32, 60}, {1280, 1024, 32, 60}, {800, 600, 16, 60}};
    EXPECT_EQ(Display_ChooseMode(modes, 1000, 700), 2);
    EXPECT_EQ(Display_ChooseMode(modes, 640, 480), 0);
    // Nothing tall enough: the closest area; a 32-bit mode replaces an equal 16-bit one.
    std::vector<DisplayModeEntry> small = {{800, 600, 16, 60}, {800, 600, 32, 75}, {800, 600, 32, 60}};
    EXPECT_EQ(Display_ChooseMode(small, 1920, 1080), 2);
    EXPECT_EQ(Display_ChooseMode({}, 10, 10), -1);
}

}  // namespace

#include "Files/Base/Timer.h"
#include "Files/Code/Code_Pending.h"
#include "Files/Runner/Runner_StartUp.h"

namespace {

int64_t g_now = 0;
int64_t FakeClock() { return g_now += 1; }
void FakeSleep(int64_t milliseconds) { g_now += milliseconds * 1000; }

class TickTest : public ::testing::Test {
protected:
    void SetUp() override {
        Timer_SetClock(FakeClock, FakeSleep);
        Timer_Init();
        Run_SetRunning(true);
        Run_EnterMainLoop();
    }
    void TearDown() override { Timer_SetClock(nullptr, nullptr); }
};

TEST_F(TickTest, PendingCodesEndOrRestartTheGame) {
    Run_SetPendingRoom(kPendingRoomNone);
    EXPECT_EQ(Run_Tick(), 60);
    EXPECT_TRUE(Run_IsRunning());

    // A restart rebuilds the game inside the tick and seeds the C runtime's generator again; this
    // game has no room, so the new game asks to end.
    Run_SetPendingRoom(kPendingRoomRestart);
    CRandom_Seed(5);
    Run_Tick();
    EXPECT_TRUE(Run_IsRunning());
    EXPECT_EQ(Run_GetPendingRoom(), kPendingRoomEnd);
    const int32_t draw = CRandom_Next();
    CRandom_Seed(2101988);
    EXPECT_EQ(draw, CRandom_Next());

    EXPECT_EQ(Run_Tick(), 60);
    EXPECT_FALSE(Run_IsRunning());
}

TEST_F(TickTest, FramesAreCountedInWholeSeconds) {
    Run_SetPendingRoom(kPendingRoomNone);
    for (int i = 0; i < 70 && Run_GetFps() == 0; ++i) Run_Tick();
    // Each tick waits one sixtieth of a second: the first whole second holds about 60 frames.
    EXPECT_GE(Run_GetFps(), 58);
    EXPECT_LE(Run_GetFps(), 61);
}

// The request stays pending until the reset before the next test.
TEST_F(TickTest, ARelaunchRequestQuits) {
    Run_SetPendingRoom(kPendingRoomNone);
    Runner_RequestRelaunch("/games/next.win", "/saves/next/", "");
    Run_Tick();
    EXPECT_EQ(Run_GetPendingRoom(), kPendingRoomQuit);
    EXPECT_FALSE(Run_IsRunning());
}

}  // namespace
