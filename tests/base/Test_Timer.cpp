/*
 * Runs the timer on a fake clock, so that sleeps can be checked exactly and without waiting. Each
 * clock read moves time on by g_stepPerRead and each coarse sleep by its own length, which is what
 * lets the timer's closing spin finish. The sleeps and message pumps are recorded in globals for
 * the tests to inspect. The last test uses the real clock with loose bounds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Files/Base/Timer.h"
#include "Files/Support/Support_Various.h"

namespace {

int64_t g_fakeNow = 0;
int64_t g_stepPerRead = 0;
std::vector<int64_t> g_sleeps;
int g_pumps = 0;

int64_t FakeClock() {
    int64_t now = g_fakeNow;
    g_fakeNow += g_stepPerRead;
    return now;
}

void FakeSleep(int64_t milliseconds) {
    g_sleeps.push_back(milliseconds);
    // The clock counts microseconds, so a sleep of 40 ms moves it on by 40,000.
    g_fakeNow += milliseconds * 1000;
}

class FakeTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_fakeNow = 1000000000;
        g_stepPerRead = 50;
        g_sleeps.clear();
        g_pumps = 0;
        Timer_SetClock(FakeClock, FakeSleep);
        Timer_SetMessagePump([] { ++g_pumps; });
        Timer_SetSleepMargin(10);
        // Init has to follow SetClock, because it takes the start counter from the clock in use.
        Timer_Init();
    }
    void TearDown() override {
        Timer_SetClock(nullptr, nullptr);
        Timer_SetMessagePump(nullptr);
        Timer_SetSleepMargin(10);
        Timer_Init();
    }
};

}  // namespace

TEST_F(FakeTimerTest, CountsFromInit) {
    // With the clock standing still, reads can be compared exactly. A sleep would not work here,
    // as its spin would see no time pass.
    g_stepPerRead = 0;
    EXPECT_EQ(Timer_GetStartCounter(), 1000000000);
    EXPECT_EQ(Timer_GetMicroseconds(), g_fakeNow - 1000000000);
    const int64_t t0 = Timer_GetMicroseconds();
    g_fakeNow += 1234;
    EXPECT_EQ(Timer_GetMicroseconds() - t0, 1234);
}

TEST_F(FakeTimerTest, LongSleepsStopAtThreeSeconds) {
    const int64_t before = Timer_GetMicroseconds();
    // The request is cut to 3,000,000 microseconds. The coarse part is (3,000,000 - 10,000) / 1000
    // = 2990 ms, and the rest is spun in steps of 50 microseconds.
    Timer_SleepMicroseconds(5000000);
    const int64_t slept = Timer_GetMicroseconds() - before;
    ASSERT_EQ(g_sleeps.size(), 1u);
    EXPECT_EQ(g_sleeps[0], 2990);  // the coarse sleep stops one margin early
    EXPECT_GE(slept, 3000000);
    EXPECT_LT(slept, 3000000 + 200);
    EXPECT_GT(g_pumps, 0) << "messages are pumped while spinning";
}

TEST_F(FakeTimerTest, ShortSleepsOnlySpin) {
    Timer_SleepMicroseconds(10999);  // (10999 - 10000) / 1000 is 0 whole milliseconds
    EXPECT_TRUE(g_sleeps.empty());
    Timer_SleepMicroseconds(11000);
    ASSERT_EQ(g_sleeps.size(), 1u);
    EXPECT_EQ(g_sleeps[0], 1);
}

TEST_F(FakeTimerTest, MarginIsAdjustable) {
    Timer_SetSleepMargin(0);
    EXPECT_EQ(Timer_GetSleepMargin(), 0);
    Timer_SleepMicroseconds(16667);
    ASSERT_EQ(g_sleeps.size(), 1u);
    // Without a margin 16667 gives 16 whole milliseconds, leaving 667 microseconds to spin.
    EXPECT_EQ(g_sleeps[0], 16);
}

TEST_F(FakeTimerTest, NothingForZeroOrLess) {
    const int64_t before = g_fakeNow;
    Timer_SleepMicroseconds(0);
    Timer_SleepMicroseconds(-5);
    Timer_Wait(0);
    Timer_Wait(-100);
    // Even a single clock read would have added 50, so the clock is not looked at.
    EXPECT_EQ(g_fakeNow, before);
    EXPECT_EQ(g_pumps, 0);
}

TEST_F(FakeTimerTest, ClockGoingBackwardsEndsTheSpin) {
    // Each read now goes back by a millisecond, so a spin that waited for its target time would
    // not end.
    g_stepPerRead = -1000;
    Timer_SleepMicroseconds(5000);
    EXPECT_LE(g_pumps, 2);
}

TEST_F(FakeTimerTest, WaitSleepsThroughTheTimer) {
    Timer_Wait(50000);
    ASSERT_EQ(g_sleeps.size(), 1u);
    EXPECT_EQ(g_sleeps[0], 40);
}

TEST(Timer, RealClockSleepsAboutAsLongAsAsked) {
    Timer_Init();
    const int64_t before = Timer_GetMicroseconds();
    Timer_SleepMicroseconds(25000);
    const int64_t slept = Timer_GetMicroseconds() - before;
    EXPECT_GE(slept, 25000);
    // The upper bound is wide because a busy machine may wake the test late.
    EXPECT_LT(slept, 500000);
}
