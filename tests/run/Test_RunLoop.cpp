// The tick's wait, the C runtime generator start-up seeds, and the display-mode choice.
#include <gtest/gtest.h>

#include "Files/Base/Common.h"
#include "Files/Run/Run_Loop.h"
#include "Files/Support/Win32/Support_Display.h"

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

TEST(DisplayRequests, SamplesAndSwapEffect) {
    Display_RequestReset(4);
    EXPECT_EQ(Display_RequestedSamples(), 4);
    EXPECT_TRUE(Display_RequestedDiscard());
    Display_RequestReset(3);
    EXPECT_EQ(Display_RequestedSamples(), 0);
    EXPECT_FALSE(Display_RequestedDiscard());
}

}  // namespace
