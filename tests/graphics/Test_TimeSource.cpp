// Time in frames of a target speed.
#include <gtest/gtest.h>

#include "Files/Base/TimeSource.h"
#include "Files/Base/Timer.h"

namespace {

// Counted in microseconds; it moves only when a test changes it.
int64_t g_clock = 0;
int64_t Clock() { return g_clock; }

class TimeSource : public ::testing::Test {
protected:
    void SetUp() override {
        // The timer counts from its start: started at 0, it reads the fake clock as it is.
        g_clock = 0;
        Timer_SetClock(Clock, nullptr);
        Timer_Init();
        // Set after Timer_Init, so the timer reads 500000 and a start taken from the clock can be
        // told from one at 0.
        g_clock = 500000;
    }
    void TearDown() override {
        Timer_SetClock(nullptr, nullptr);
        Timer_Init();
    }
};

}  // namespace

TEST_F(TimeSource, ATargetSpeedAdvancesByAFixedTruncatedStep) {
    CTimeSource s;
    s.SetFPS(60);
    EXPECT_EQ(s.GetLast(), 500000);
    g_clock += 123456;  // the clock is not read
    s.Advance();
    // 1000000 / 60 truncated; the lost fraction is not carried over, so two steps make 33332, not
    // 33333.
    EXPECT_EQ(s.GetFrameTime(), 16666);
    s.Advance();
    EXPECT_EQ(s.GetElapsed(), 33332);
    EXPECT_EQ(s.GetLast(), 500000 + 33332);
    EXPECT_DOUBLE_EQ(game_speed_fps(&s), 60.0);
    s.SetFPS(7);
    s.Advance();
    EXPECT_EQ(s.GetFrameTime(), 142857);
}

TEST_F(TimeSource, WithoutATargetTheClockIsFollowed) {
    CTimeSource s;
    s.SetFPS(0);
    EXPECT_EQ(s.GetLast(), 0);
    // No frame has been measured yet, so this is the fallback speed.
    EXPECT_DOUBLE_EQ(game_speed_fps(&s), 30.0);
    s.Advance();  // from 0 to the clock
    g_clock += 20000;
    s.Advance();
    EXPECT_EQ(s.GetFrameTime(), 20000);
    EXPECT_DOUBLE_EQ(game_speed_fps(&s), 50.0);
    // The first step from 0 counts whole: 500000 + 20000.
    EXPECT_EQ(s.GetElapsed(), 520000);
}

TEST_F(TimeSource, APausedSourceKeepsItsElapsedTime) {
    CTimeSource s;
    s.SetFPS(50);
    s.Advance();
    s.SetPaused(true);
    s.Advance();
    s.Advance();
    EXPECT_EQ(s.GetElapsed(), 20000);
    EXPECT_EQ(s.GetFrameTime(), 20000);
    // All three steps of 20000 move the last time, though elapsed time took only the one before
    // the pause.
    EXPECT_EQ(s.GetLast(), 500000 + 60000);
    s.Reset();
    EXPECT_FALSE(s.IsPaused());
    EXPECT_EQ(s.GetElapsed(), 0);
    EXPECT_EQ(s.GetFrameTime(), 0);
    // Back from 560000 to the clock, which never moved here.
    EXPECT_EQ(s.GetLast(), 500000);
}
