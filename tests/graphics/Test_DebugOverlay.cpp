// The debug overlay: timing bars against a fixed clock, the frame statistics, the click
// sequences and the bars and frame-rate line read back from the back buffer.
#include <cstdio>
#include <string>

#include "Files/Graphics/Graphics_DebugOverlay.h"
#include "Files/Graphics/Graphics_Display.h"
#include "tests/graphics/GraphicsFixture.h"

namespace {

uint64_t g_now = 0;
int64_t g_endTime = 0;
uint64_t FixedClock() { return g_now; }
int64_t FixedEndTime() { return g_endTime; }

bool g_released = false;
int32_t g_mouseX = 0, g_mouseY = 0;
bool Released() { return g_released; }
void Mouse(int32_t* x, int32_t* y) {
    *x = g_mouseX;
    *y = g_mouseY;
}

class OverlayTiming : public ::testing::Test {
protected:
    void SetUp() override {
        DebugOverlay_Reset();
        g_now = 1000;
        g_endTime = 0;
        DebugOverlay_SetClock(FixedClock);
        DebugOverlay_SetEndFrameSource(FixedEndTime);
    }
    void TearDown() override { DebugOverlay_Reset(); }
    // One frame of the given length, nothing drawn (flags clear).
    void Frame(uint64_t length, int64_t endTime = 0) {
        g_endTime = endTime;
        DebugOverlay_TimingReset();
        g_now += length;
        DebugOverlay_EndFrame();
    }
};

}  // namespace

TEST_F(OverlayTiming, BarsNestAndCloseInnermostFirst) {
    DebugOverlay_TimingReset();  // "Total" at 1000
    g_now = 1100;
    DebugOverlay_TimingBegin(0xFF0000FFu, "Update");
    g_now = 1200;
    DebugOverlay_TimingBegin(0xFFFFFFFFu, "Text");
    g_now = 1300;
    DebugOverlay_TimingEnd();  // Text
    g_now = 1500;
    DebugOverlay_TimingEnd();  // Update
    ASSERT_EQ(DebugOverlay_BarCount(), 3);
    EXPECT_EQ(DebugOverlay_OpenBarCount(), 1);
    EXPECT_STREQ(DebugOverlay_Bar(0)->label, "Total");
    EXPECT_EQ(DebugOverlay_Bar(0)->colour, 0xFF000080u);
    EXPECT_EQ(DebugOverlay_Bar(1)->start, 1100u);
    EXPECT_EQ(DebugOverlay_Bar(1)->end, 1500u);
    EXPECT_EQ(DebugOverlay_Bar(2)->start, 1200u);
    EXPECT_EQ(DebugOverlay_Bar(2)->end, 1300u);
    g_now = 2000;
    DebugOverlay_EndFrame();  // closes Total
    EXPECT_EQ(DebugOverlay_Bar(0)->end, 2000u);
    EXPECT_EQ(DebugOverlay_OpenBarCount(), 0);
}

TEST_F(OverlayTiming, ABarBeforeTheFirstResetResetsTheFrame) {
    DebugOverlay_TimingBegin(0xFF00FF00u, "IO&Tazu");
    ASSERT_EQ(DebugOverlay_BarCount(), 2);
    EXPECT_STREQ(DebugOverlay_Bar(0)->label, "Total");
    EXPECT_STREQ(DebugOverlay_Bar(1)->label, "IO&Tazu");
}

TEST_F(OverlayTiming, TheBarAfterTheLastIsNotRecordedYetItsEndStillPops) {
    DebugOverlay_TimingReset();
    for (int32_t i = 1; i < kOverlayMaxBars; ++i) {
        DebugOverlay_TimingBegin(0xFF808080u, "bar");
        DebugOverlay_TimingEnd();
    }
    ASSERT_EQ(DebugOverlay_BarCount(), kOverlayMaxBars);
    DebugOverlay_TimingBegin(0xFF808080u, "one too many");
    EXPECT_EQ(DebugOverlay_BarCount(), kOverlayMaxBars);
    EXPECT_EQ(DebugOverlay_OpenBarCount(), 1);  // only Total
    g_now = 5000;
    DebugOverlay_TimingEnd();  // pops Total
    EXPECT_EQ(DebugOverlay_OpenBarCount(), 0);
    EXPECT_EQ(DebugOverlay_Bar(0)->end, 5000u);
}

TEST_F(OverlayTiming, RatesCountTheEndOfFrameTimeOnlyInTheDisplayedOne) {
    Frame(20000, 5000);  // 1,000,000 / 25,000 displayed; 1,000,000 / 20,000 real
    OverlayStats s = DebugOverlay_GetStats();
    EXPECT_EQ(s.displayed, 40);
    EXPECT_FLOAT_EQ(s.real, 50.0f);
    Frame(30000);
    s = DebugOverlay_GetStats();
    EXPECT_EQ(s.displayed, 33);  // truncated
    EXPECT_FLOAT_EQ(s.real, float(1000000.0 / 30000.0));
}

TEST_F(OverlayTiming, TheFirstHundredAndOneFramesDoNotCountInTheSummary) {
    for (int i = 0; i < 101; ++i) Frame(10000);  // 100 fps
    OverlayStats s = DebugOverlay_GetStats();
    EXPECT_EQ(s.frames, 101);
    EXPECT_EQ(s.minimum, 2147483647);
    EXPECT_EQ(s.maximum, -2147483647 - 1);
    EXPECT_EQ(s.average, 30);
    Frame(20000);  // 50
    Frame(40000);  // 25
    s = DebugOverlay_GetStats();
    EXPECT_EQ(s.minimum, 25);
    EXPECT_EQ(s.maximum, 50);
    EXPECT_EQ(s.average, ((30 + 50) / 2 + 25) / 2);
}

namespace {

class OverlayDrawing : public GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        DebugOverlay_Reset();
        g_now = 0;
        g_endTime = 0;
        g_released = false;
        DebugOverlay_SetClock(FixedClock);
        DebugOverlay_SetEndFrameSource(FixedEndTime);
        OverlayInputSource input;
        input.mouseReleased = Released;
        input.mousePosition = Mouse;
        DebugOverlay_SetInputSource(input);
    }
    void TearDown() override {
        DebugOverlay_Reset();
        GraphicsFixture::TearDown();
    }
    // A frame whose Total bar runs 0 to 33,333 us (half the window at four frames across) with
    // an "Update" bar from 8,333 to 16,667 us, drawn and read back before the scene ends.
    void DrawFrame() {
        ASSERT_TRUE(Graphics_BeginFrame());
        Graphics_Clear(0xFF000000u, 1.0f, 0, 1);
        g_now = 0;
        DebugOverlay_TimingReset();
        g_now = 8333;
        DebugOverlay_TimingBegin(0xFF00FF00u, "Update");  // green
        g_now = 16667;
        DebugOverlay_TimingEnd();
        g_now = 33333;
        DebugOverlay_EndFrame();
    }
    void Click(int32_t column, int32_t row) {
        g_mouseX = column * kWidth / 10 + 1;
        g_mouseY = row * kHeight / 10 + 1;
        g_released = true;
        DebugOverlay_TimingReset();
        DebugOverlay_EndFrame();
        g_released = false;
    }
};

}  // namespace

TEST_F(OverlayDrawing, BarsAndFigureShowOverTheFrame) {
    ASSERT_TRUE(m_started);
    DebugOverlay_SetFlag(kOverlayStats, true);
    DrawFrame();
    // Bars fill rows 10 to 19; column q = 16 and its multiples carry the white frame lines, the
    // figure's text lies above row 18.
    ExpectNear(Pixel(4, 19), 0xFF800000u, 2, "Total (engine colour 0xFF000080)");
    ExpectNear(Pixel(12, 19), 0xFF00FF00u, 2, "Update over Total");
    ExpectNear(Pixel(24, 19), 0xFF800000u, 2, "Total after Update");
    ExpectNear(Pixel(40, 19), 0xFF000000u, 2, "past the frame's end");
    // The one-frame line lies on the border of columns 15 and 16.
    const uint32_t line = (Pixel(15, 9) & 0xFFFFFF) > (Pixel(16, 9) & 0xFFFFFF) ? Pixel(15, 9) : Pixel(16, 9);
    ExpectNear(line, 0xFFFFFFFFu, 2, "the one-frame line above the bars");
    ExpectNear(Pixel(40, 22), 0xFF000000u, 2, "below the bars");
    // The frame-rate line: white text at the top left.
    int white = 0;
    for (uint32_t p : Read(0, 0, kWidth, 8))
        if ((p & 0x00FFFFFFu) == 0x00FFFFFFu) ++white;
    EXPECT_GT(white, 0) << "no figure drawn";
    EXPECT_EQ(DebugOverlay_GetStats().displayed, 30);
    Graphics_EndFrame(false);
}

TEST_F(OverlayDrawing, WithAllFlagsClearNothingIsDrawnButTheFrameIsMeasured) {
    ASSERT_TRUE(m_started);
    DrawFrame();
    for (uint32_t p : Read(0, 0, kWidth, 24)) ASSERT_EQ(p & 0x00FFFFFFu, 0u);
    EXPECT_EQ(DebugOverlay_GetStats().frames, 1);
    EXPECT_EQ(DebugOverlay_GetStats().displayed, 30);
    Graphics_EndFrame(false);
}

TEST_F(OverlayDrawing, SevenClicksShowThePanelAndEightMoreOpenItsMenu) {
    ASSERT_TRUE(m_started);
    ASSERT_TRUE(Graphics_BeginFrame());
    const int32_t panel[7][2] = {{0, 0}, {9, 0}, {9, 9}, {0, 9}, {0, 0}, {9, 0}, {0, 0}};
    for (int i = 0; i < 6; ++i) Click(panel[i][0], panel[i][1]);
    EXPECT_FALSE(DebugOverlay_GetFlags() & kOverlayPanel);
    Click(5, 5);  // a wrong cell starts the sequence again
    for (int i = 0; i < 7; ++i) Click(panel[i][0], panel[i][1]);
    EXPECT_TRUE(DebugOverlay_GetFlags() & kOverlayPanel);
    const int32_t menu[8][2] = {{0, 0}, {0, 9}, {9, 9}, {9, 0}, {0, 0}, {0, 9}, {5, 5}, {4, 6}};
    for (const auto& c : menu) Click(c[0], c[1]);
    EXPECT_TRUE(DebugOverlay_GetFlags() & kOverlayMenu);
    // FPS : ON/OFF toggles the frame statistics.
    g_mouseX = 20;
    g_mouseY = 15;
    g_released = true;
    DebugOverlay_TimingReset();
    DebugOverlay_EndFrame();
    EXPECT_TRUE(DebugOverlay_GetFlags() & kOverlayStats);
    Graphics_EndFrame(false);
}

TEST_F(OverlayDrawing, AudioDisplaysDrawInsideTheOverlayWhileTheirBitsAreSet) {
    ASSERT_TRUE(m_started);
    // Stand-ins for the audio subsystem's displays: a blue block for the voice table, a red one
    // for the sync group (device colours, blue in the low byte).
    DebugOverlay_SetAudioDisplays({[] { DebugOverlay_FillRect(4, 30, 8, 8, 0xFF0000FFu); },
                                   [] { DebugOverlay_FillRect(20, 30, 8, 8, 0xFFFF0000u); }});
    struct Case {
        uint32_t flags;
        bool voices, sync;
    };
    for (const Case& c : {Case{0, false, false}, Case{kOverlayAudioVoices, true, false},
                          Case{kOverlayAudioSync, false, true}, Case{kOverlayAudioVoices | kOverlayAudioSync, true, true}}) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags);
        DebugOverlay_SetFlags(c.flags);
        DrawFrame();
        ExpectNear(Pixel(8, 34), c.voices ? 0xFF0000FFu : 0xFF000000u, 2, "voice table");
        ExpectNear(Pixel(24, 34), c.sync ? 0xFFFF0000u : 0xFF000000u, 2, "sync group");
        for (uint32_t p : Read(0, 0, kWidth, 24)) ASSERT_EQ(p & 0x00FFFFFFu, 0u) << "no statistics without their bit";
        Graphics_EndFrame(false);
    }
}
