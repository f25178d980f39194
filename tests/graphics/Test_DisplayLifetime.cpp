// Creating, resetting and pacing the device, on the recording back-end.
#include <algorithm>
#include <functional>

#include "Files/Base/Timer.h"
#include "Files/Graphics/Graphics_Display.h"
#include "tests/graphics/FakeDevice.h"

namespace {

// The tests start the graphics layer on a recording fake device and compare what it asked for with
// what it logged and now reports. A test sets the fake's fields first (scripted results, adapter
// description, sample limit), calls Start, drives frames or resets, and reads back the recorded
// create and reset parameters and call counts. Switches, wanted multisampling, manual sync and the
// timer are set through global functions, so many tests put them back before they end. The pacing
// tests replace the clock too, which makes each wait an exact number of microseconds.
std::string Capture(const std::function<void()>& f) {
    testing::internal::CaptureStdout();
    f();
    return testing::internal::GetCapturedStdout();
}

// Each line in order within the text.
void ExpectLinesInOrder(const std::string& text, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const std::string& line : lines) {
        // The appended newline ties the match to the end of a logged line, not to its start, so an
        // expected text may be just the tail of a longer line.
        size_t found = text.find(line + "\n", at);
        // ASSERT_NE returns from this helper alone; the calling test records the failure and
        // carries on.
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\nin:\n" << text;
        // The search resumes at the matched line's newline, so one logged line cannot satisfy two
        // expected entries.
        at = found + line.size();
    }
}

class Lifetime : public FakeDeviceFixture {};

class ExtendedLifetime : public FakeDeviceFixture {
protected:
    // The override selects the extended device for the whole fixture; tests on Lifetime keep the
    // base class's answer.
    bool Extended() const override { return true; }
};

// The timer on a fake clock: its sleeps advance the clock by their milliseconds and its spin
// (which pumps messages) by a microsecond a turn, so a wait of us microseconds moves the clock
// by exactly SleepAdvance(us).
int64_t g_now = 0;
int64_t FakeClock() { return g_now; }
void FakeSleep(int64_t ms) { g_now += ms * 1000; }
void FakePump() { ++g_now; }
// A wait of 2500 gives 2500: two sleeps' worth of milliseconds, then 500 turns of the spin. A wait
// of 2000 gives 2001, because the sleep lands exactly on the target and one more turn is counted.
// Zero or a negative wait leaves the clock alone.
int64_t SleepAdvance(int64_t us) { return us <= 0 ? 0 : std::max(us, (us / 1000) * 1000 + 1); }

// The fake clock is installed before Timer_Init, so that the timer starts from time zero on it.
// The clock then jumps to one second, so the tests begin at a time well away from the start.
void UseFakeTimer() {
    g_now = 0;
    Timer_SetClock(FakeClock, FakeSleep);
    Timer_Init();
    Timer_SetSleepMargin(0);
    Timer_SetMessagePump(FakePump);
    g_now = 1000000;
}

// Null pointers take the fake functions out again, and Timer_Init runs last so that the timer
// starts afresh without the fake clock. The tests that call UseFakeTimer call this near their end,
// since the timer's settings are global.
void RestoreTimer() {
    Timer_SetClock(nullptr, nullptr);
    Timer_SetMessagePump(nullptr);
    Timer_SetSleepMargin(10);
    Timer_Init();
}

}  // namespace

TEST_F(Lifetime, CreationLogsItsStepsAndAsksForTheSpecifiedBuffers) {
    // The ASSERT_TRUE sits in a lambda, so a failure leaves the lambda only and Capture still ends
    // its capture of stdout.
    std::string out = Capture([&] { ASSERT_TRUE(Start()); });
    ExpectLinesInOrder(out, {"Create D3D9 interface", "Enumerate Adapters", "Selected Resolution: 320x240",
                             "Prepare to create device",
                             "Creating D3D device - ARGB=32bit, D24S8, SwapEffect=Copy, Hardware vertex processing",
                             "Creating screen render target", "Get Device Caps", "Graphics initialisation end..."});
    // The size is asserted before element 0 is read, and it also shows that the first attempt
    // succeeded with no fallback.
    ASSERT_EQ(Fake().createParams.size(), 1u);
    const GrPresentParams& p = Fake().createParams[0];
    EXPECT_EQ(p.backBufferWidth, 320);
    EXPECT_EQ(p.backBufferHeight, 240);
    EXPECT_EQ(p.backBufferFormat, uint32_t(GRFMT_A8R8G8B8));
    EXPECT_EQ(p.backBufferCount, 1);
    EXPECT_EQ(p.swapEffect, uint32_t(GRSWAP_COPY));
    EXPECT_EQ(p.autoDepthStencilFormat, uint32_t(GRFMT_D24S8));
    EXPECT_TRUE(p.windowed);
    EXPECT_EQ(p.presentationInterval, GRPRESENT_INTERVAL_IMMEDIATE);
    // The value 0x42 goes with the "Hardware vertex processing" log line above; the tests that log
    // software processing expect 0x22. The bit 0x02 is common to both.
    EXPECT_EQ(Fake().createBehaviours[0], 0x42u);
    EXPECT_EQ(Graphics_GetMultisampleMask(), 2 | 4);
    EXPECT_EQ(Graphics_GetMaxRenderTargets(), 4);
    EXPECT_TRUE(D3D_GetShaderSupport());
    EXPECT_NE(Graphics_GetWhiteTexture(), nullptr);
    // Only modes of 16 and 32 bits are listed.
    const AdapterRecord* a = Graphics_GetAdapter(0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->modeCount, 2);
    EXPECT_EQ(a->modes[1].bitsPerPixel, 16);
    // The entry at index 1 carries mode number 2, so an index into modes must not be used as a
    // mode number.
    EXPECT_EQ(a->modes[1].modeNumber, 2);
    EXPECT_EQ(a->desktopWidth, 1024);
    EXPECT_STREQ(a->description, "Fake Adapter");
}

TEST_F(Lifetime, HeaderFlagsChooseSyncAndVertexProcessing) {
    std::string out = Capture([&] { ASSERT_TRUE(Start(kGameFlagVsync | kGameFlagSoftwareVertexProcessing)); });
    EXPECT_NE(out.find("SwapEffect=Copy, Software vertex processing\n"), std::string::npos);
    EXPECT_EQ(Fake().createBehaviours[0], 0x22u);
    // With the vertical sync flag the interval is the default one; a start without flags on the
    // same plain device asks for the immediate one.
    EXPECT_EQ(Fake().createParams[0].presentationInterval, GRPRESENT_INTERVAL_DEFAULT);
    EXPECT_TRUE(Graphics_GetVsync());
}

TEST_F(Lifetime, AFailedSystemIsReportedAndStartUpStops) {
    Fake().failSystem = true;
    // A missing system is an ordinary failure: Start returns false after one message box. With no
    // device, both frame calls then answer false.
    EXPECT_FALSE(Start());
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_EQ(RecordedBoxes()[0], "Failed to create Direct3D 9 device");
    EXPECT_EQ(Graphics_GetDevice(), nullptr);
    EXPECT_FALSE(Graphics_BeginFrame());
    EXPECT_FALSE(Graphics_EndFrame(true));
}

TEST_F(Lifetime, ASecondAttemptUsesSixteenBitDepthAndDiscard) {
    // The fake hands out these results in order. The first creation fails, the second has no
    // scripted result and succeeds, and createParams records both, so index 1 below is the
    // fallback attempt.
    Fake().createResults = {GR_E_NOTAVAILABLE};
    std::string out = Capture([&] { ASSERT_TRUE(Start()); });
    EXPECT_NE(out.find("Creating D3D device - ARGB=32bit, D16, SwapEffect=Discard, Software Vertex Processing\n"),
              std::string::npos);
    ASSERT_EQ(Fake().createParams.size(), 2u);
    EXPECT_EQ(Fake().createParams[1].autoDepthStencilFormat, uint32_t(GRFMT_D16));
    EXPECT_EQ(Fake().createParams[1].swapEffect, uint32_t(GRSWAP_DISCARD));
    EXPECT_EQ(Fake().createBehaviours[1], 0x22u);
    EXPECT_NE(Graphics_GetDevice(), nullptr);
}

TEST_F(Lifetime, ADeviceThatCannotBeMadeEndsTheProcess) {
    // In the threadsafe style, GoogleTest runs the binary again for the death test, so the child
    // goes through this test from its beginning.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    // Three failures leave the creation attempts without a success. Unlike a failed system, which
    // makes Start return false, this ends the process with exit code 255.
    Fake().createResults.assign(3, GR_E_NOTAVAILABLE);
    EXPECT_EXIT(Start(), testing::ExitedWithCode(255), "");
}

TEST_F(Lifetime, AnIntelAdapterSwitchesToManualClears) {
    // The name has "Intel" in the middle, so the check has to find it anywhere in the description
    // and not just at the start.
    Fake().description = "Mesa Intel(R) UHD Graphics 620";
    std::string out = Capture([&] { ASSERT_TRUE(Start()); });
    EXPECT_NE(out.find("Switching to manual clears\n"), std::string::npos);
    EXPECT_TRUE(Graphics_GetManualClear());
    EXPECT_TRUE(Batch_GetIntelMode());
    // Manual clears and the batch's Intel mode are global and would carry over into later tests.
    Graphics_SetManualClear(false);
    Batch_SetIntelMode(false);
}

TEST_F(Lifetime, VanillaGraphicsSkipsTheIntelCheck) {
    Fake().description = "Intel";
    // The third switch is the one that skips the adapter check. The description would otherwise
    // match, so the absent log line and the unset manual clear are due to the switch.
    Graphics_SetSwitches(GraphicsSwitches{false, false, true, false});
    std::string out = Capture([&] { ASSERT_TRUE(Start()); });
    EXPECT_EQ(out.find("Switching to manual clears"), std::string::npos);
    EXPECT_FALSE(Graphics_GetManualClear());
    Graphics_SetSwitches(GraphicsSwitches{});
}

TEST_F(Lifetime, ThePlainDeviceHasNoAlternateSync) {
    // The fourth switch asks for the alternate sync at start-up. The plain device does not take it
    // up: manual sync stays off and the swap effect remains copy.
    Graphics_SetSwitches(GraphicsSwitches{false, false, false, true});
    ASSERT_TRUE(Start(kGameFlagVsync));
    EXPECT_FALSE(Graphics_GetManualVsync());
    EXPECT_EQ(Fake().createParams[0].swapEffect, uint32_t(GRSWAP_COPY));
    std::string out = Capture([] { EXPECT_FALSE(Graphics_SetManualVsync(true)); });
    EXPECT_EQ(out, "Alternate Vsync not supported on Windows XP\n");
    EXPECT_FALSE(Graphics_GetManualVsync());
    // A refused request must not schedule a reset, so the countdown stays at zero.
    EXPECT_EQ(Graphics_GetResetCountdown(), 0);
    Graphics_SetSwitches(GraphicsSwitches{});
}

TEST_F(ExtendedLifetime, TheExtendedDeviceFlipsWithTwoBuffersForTheAlternateSync) {
    Graphics_SetSwitches(GraphicsSwitches{false, false, false, true});
    std::string out = Capture([&] { ASSERT_TRUE(Start()); });
    ExpectLinesInOrder(out, {"Enable DwmEnableMMCSS", "Create D3D9Ex interface"});
    const GrPresentParams& p = Fake().createParams[0];
    // The alternate sync changes two parameters together: the flip swap effect and a second back
    // buffer. The failed-reset test below sees the count return to 1 once the sync is given up.
    EXPECT_EQ(p.swapEffect, uint32_t(GRSWAP_FLIPEX));
    EXPECT_EQ(p.backBufferCount, 2);
    // Manual sync without vertical sync still asks for the default interval.
    EXPECT_EQ(p.presentationInterval, GRPRESENT_INTERVAL_DEFAULT);
    EXPECT_TRUE(Graphics_GetManualVsync());
    Graphics_SetSwitches(GraphicsSwitches{});
    Graphics_SetManualVsync(false);
}

TEST_F(ExtendedLifetime, ALostDeviceIsResetAtTheNextFrame) {
    ASSERT_TRUE(Start());
    // The extended device is reset on "device lost" itself. The plain device, in the next test,
    // waits until the level becomes "not reset".
    Fake().cooperativeLevel = GR_E_DEVICELOST;
    Graphics_BeginFrame();
    Graphics_EndFrame(true);
    EXPECT_EQ(Fake().Count("reset"), 1);
}

TEST_F(Lifetime, OnlyANotResetDeviceIsResetOnThePlainDevice) {
    ASSERT_TRUE(Start());
    Fake().cooperativeLevel = GR_E_DEVICELOST;
    Graphics_BeginFrame();
    Graphics_EndFrame(true);
    EXPECT_EQ(Fake().Count("reset"), 0);
    Fake().cooperativeLevel = GR_E_DEVICENOTRESET;
    Graphics_BeginFrame();
    Graphics_EndFrame(true);
    EXPECT_EQ(Fake().Count("reset"), 1);
    // Both frames presented, including the one during which the device was lost and no reset was
    // made.
    EXPECT_EQ(Fake().Count("present"), 2);
}

TEST_F(Lifetime, AResetThatFailsInEveryFormReportsAndTheFramesGoOn) {
    ASSERT_TRUE(Start());
    // Both attempts are scripted to fail. The first asks for 4 samples with the discard effect,
    // the second drops the samples to 0 and keeps discard, and then the call returns false.
    Fake().resetResults = {GR_E_OUTOFVIDEOMEMORY, GR_E_OUTOFVIDEOMEMORY};
    Graphics_SetWantedMultisample(4);
    std::string out = Capture([] { EXPECT_FALSE(Graphics_ResetDevice()); });
    ExpectLinesInOrder(out, {"Reset() Failed: 8876017C", "Change SWAP+Multisample type effect, try Reset() again"});
    ASSERT_EQ(Fake().resetParams.size(), 2u);
    EXPECT_EQ(Fake().resetParams[0].multiSampleType, 4);
    EXPECT_EQ(Fake().resetParams[0].swapEffect, uint32_t(GRSWAP_DISCARD));
    EXPECT_EQ(Fake().resetParams[1].multiSampleType, 0);
    EXPECT_EQ(Graphics_GetPresentParams().swapEffect, uint32_t(GRSWAP_DISCARD));
    // A failed reset does not block drawing: the frame calls still succeed and the caller need not
    // stop its loop.
    EXPECT_TRUE(Graphics_BeginFrame());
    EXPECT_TRUE(Graphics_EndFrame(true));
    Graphics_SetWantedMultisample(0);
}

TEST_F(ExtendedLifetime, AFailedResetGivesUpTheAlternateSyncFirst) {
    Graphics_SetSwitches(GraphicsSwitches{false, false, false, true});
    ASSERT_TRUE(Start(kGameFlagVsync));
    // Three attempts are made here, against two on the plain device, because there is one more
    // thing to give up. The first is as configured, the second drops the alternate sync and goes
    // back to one back buffer, and the third uses the discard effect.
    Fake().resetResults = {GR_E_OUTOFVIDEOMEMORY, GR_E_OUTOFVIDEOMEMORY, GR_E_OUTOFVIDEOMEMORY};
    EXPECT_FALSE(D3D_Reset());
    ASSERT_EQ(Fake().resetParams.size(), 3u);
    EXPECT_EQ(Fake().resetParams[1].backBufferCount, 1);
    EXPECT_FALSE(Graphics_GetManualVsync());
    EXPECT_EQ(Fake().resetParams[2].swapEffect, uint32_t(GRSWAP_DISCARD));
    Graphics_SetSwitches(GraphicsSwitches{});
}

TEST_F(Lifetime, AMultisampleLevelTheAdapterRefusesIsDropped) {
    Fake().maxSamples = 2;
    ASSERT_TRUE(Start());
    // A refused level falls to no multisampling and is not lowered to the nearest allowed one: 8
    // with a limit of 2 gives 0 samples and the copy effect. Asking for 2 afterwards is accepted
    // and brings the discard effect with it.
    Graphics_SetWantedMultisample(8);
    ASSERT_TRUE(D3D_Reset());
    EXPECT_EQ(Fake().resetParams.back().multiSampleType, 0);
    EXPECT_EQ(Fake().resetParams.back().swapEffect, uint32_t(GRSWAP_COPY));
    Graphics_SetWantedMultisample(2);
    ASSERT_TRUE(D3D_Reset());
    EXPECT_EQ(Fake().resetParams.back().multiSampleType, 2);
    EXPECT_EQ(Fake().resetParams.back().swapEffect, uint32_t(GRSWAP_DISCARD));
    Graphics_SetWantedMultisample(3);
}

TEST_F(Lifetime, AResizeAppliesTheSizeForNineFramesAndResetsOnTheTenth) {
    ASSERT_TRUE(Start());
    Window_SetSize(400, 300);
    EXPECT_EQ(Graphics_GetResetCountdown(), 10);
    // Each call lowers the countdown by one, from 10 to 1 over these nine calls, and the tenth
    // call takes it to 0 and resets. A dragged window therefore need not reset the device at each
    // size.
    for (int frame = 0; frame < 9; ++frame) {
        Graphics_DriveResetCountdown();
        EXPECT_EQ(Fake().Count("reset"), 0);
    }
    EXPECT_EQ(Graphics_GetResetCountdown(), 1);
    Graphics_DriveResetCountdown();
    EXPECT_EQ(Graphics_GetResetCountdown(), 0);
    ASSERT_EQ(Fake().Count("reset"), 1);
    EXPECT_EQ(Fake().resetParams[0].backBufferWidth, 400);
    EXPECT_EQ(Fake().resetParams[0].backBufferHeight, 300);
    int32_t w, h;
    Graphics_GetBackBufferSize(&w, &h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 300);
    EXPECT_EQ(Window_GetWidth(), 400);
    // A width of -1 means that no size is pending; the reset has used up the request.
    EXPECT_EQ(Window_GetPendingSize().width, -1);
}

TEST_F(Lifetime, FullScreenIsEnteredAndLeftByAReset) {
    ASSERT_TRUE(Start());
    Window_SetFullscreen(true);
    // A change of mode waits for one call only, not the ten of a resize.
    EXPECT_EQ(Graphics_GetResetCountdown(), 1);
    Graphics_DriveResetCountdown();
    ASSERT_EQ(Fake().resetParams.size(), 1u);
    EXPECT_FALSE(Fake().resetParams[0].windowed);
    EXPECT_EQ(Fake().resetParams[0].backBufferWidth, 1024);
    EXPECT_TRUE(Graphics_IsFullscreen());
    // The windowed size is kept while full screen uses the 1024-wide desktop. Leaving takes 320 x
    // 240 from here and sets the saved width back to -1.
    EXPECT_EQ(Window_GetSavedFullscreenSize().width, 320);
    Window_SetFullscreen(false);
    Graphics_DriveResetCountdown();
    ASSERT_EQ(Fake().resetParams.size(), 2u);
    EXPECT_TRUE(Fake().resetParams[1].windowed);
    EXPECT_EQ(Fake().resetParams[1].backBufferWidth, 320);
    EXPECT_EQ(Fake().resetParams[1].backBufferHeight, 240);
    EXPECT_FALSE(Graphics_IsFullscreen());
    EXPECT_EQ(Window_GetSavedFullscreenSize().width, -1);
}

TEST_F(Lifetime, ToggledOnAndOffBeforeTheNextFrameResetsOnceWindowed) {
    ASSERT_TRUE(Start());
    // Both requests come before the countdown is driven, so they fold into one reset with the
    // final state. The second drive call shows that no further reset is left over.
    Window_SetFullscreen(true);
    Window_SetFullscreen(false);
    Graphics_DriveResetCountdown();
    Graphics_DriveResetCountdown();
    ASSERT_EQ(Fake().resetParams.size(), 1u);
    EXPECT_TRUE(Fake().resetParams[0].windowed);
    EXPECT_EQ(Fake().resetParams[0].backBufferWidth, 320);
}

TEST_F(Lifetime, LeavingFullScreenForADialogClosesAndReopensTheFrame) {
    ASSERT_TRUE(Start(kGameFlagFullscreen));
    EXPECT_FALSE(Fake().createParams[0].windowed);
    EXPECT_EQ(Fake().createParams[0].backBufferWidth, 1024);
    Graphics_BeginFrame();
    // Clearing the record after BeginFrame makes the counts below cover the exit alone.
    Fake().calls.clear();
    // The exit resets at once, without the countdown, although a scene is open. It ends the scene,
    // resets, and begins a new one without presenting, so the nesting is still 1 and the caller's
    // own EndFrame has a scene to close.
    Graphics_ExitFullscreen();
    EXPECT_EQ(Fake().Count("present"), 0);
    EXPECT_EQ(Fake().Count("end"), 1);
    EXPECT_EQ(Fake().Count("reset"), 1);
    EXPECT_EQ(Fake().Count("begin"), 1);
    EXPECT_EQ(Graphics_GetSceneNesting(), 1);
    EXPECT_TRUE(Fake().resetParams[0].windowed);
    EXPECT_EQ(Fake().resetParams[0].backBufferWidth, 320);
    Graphics_EndFrame(false);
}

TEST_F(Lifetime, ScenesOpenAndCloseOnceAndPresentOnlyWhenAsked) {
    ASSERT_TRUE(Start());
    // Unmatched calls are refused and never reach the device: a close without an open scene and a
    // second open both return false. The counts at the end are therefore 2 and 2.
    EXPECT_FALSE(D3D_EndScene());
    EXPECT_TRUE(D3D_BeginScene());
    EXPECT_FALSE(D3D_BeginScene());
    EXPECT_EQ(Graphics_GetSceneNesting(), 1);
    Graphics_EndFrame(false);
    EXPECT_EQ(Graphics_GetSceneNesting(), 0);
    Graphics_BeginFrame();
    Graphics_EndFrame(true);
    EXPECT_EQ(Fake().Count("begin"), 2);
    EXPECT_EQ(Fake().Count("end"), 2);
    EXPECT_EQ(Fake().Count("present"), 1);
}

TEST_F(Lifetime, ShutdownReleasesTheDevice) {
    ASSERT_TRUE(Start());
    // A saved size is planted so that the -1 below can be put down to the shutdown.
    Window_SetSavedFullscreenSize(100, 100);
    Graphics_Shutdown();
    m_started = false;
    EXPECT_EQ(Graphics_GetDevice(), nullptr);
    EXPECT_EQ(Window_GetSavedFullscreenSize().width, -1);
    EXPECT_FALSE(Graphics_BeginFrame());
}

TEST_F(ExtendedLifetime, AlternateSyncPacesFramesToTheRoomSpeed) {
    UseFakeTimer();
    Graphics_SetSwitches(GraphicsSwitches{false, false, false, true});
    ASSERT_TRUE(Start(kGameFlagVsync));
    Graphics_SetSwitches(GraphicsSwitches{});
    // The period stays at a sixtieth of a second, about 16667 microseconds, even for the frames
    // that run at room speed 30.
    const double period = 1000000.0 / 60;
    // Frame lengths (before the wait) and room speeds: fast, slow, and a speed change.
    struct Frame { int64_t work; int32_t speed; };
    const Frame frames[] = {{0, 60},     {2000, 60},  {0, 60},     {40000, 60}, {40000, 60}, {40000, 60},
                            {40000, 60}, {1000, 60},  {1000, 30},  {1000, 30},  {0, 60},     {100000, 60}};
    for (const Frame& f : frames) {
        Graphics_SetFrameSpeed(f.speed);
        g_now += f.work;
        FramePacing before = Graphics_GetFramePacing();
        // A negative lastFrameEnd means that no frame has been paced yet, so the first frame
        // counts as having started now.
        int64_t last = before.lastFrameEnd < 0 ? g_now : before.lastFrameEnd;
        int64_t budget = int64_t(1000000.0 / f.speed);
        // Drift is subtracted, so a negative drift makes the frame seem longer and shortens the
        // wait.
        int64_t elapsed = g_now - last - before.drift;
        const int64_t start = g_now;
        D3D_WaitFrame();
        if (elapsed < budget) {
            // The wait stops 0.9 of a period short of the budget. Without drift, a frame with no
            // work at speed 60 waits about 16666 - 15000 = 1666 microseconds; with 2000 of work
            // the result is negative and is clamped to 0; at speed 30 with 1000 of work it is
            // about 17333.
            double sleep = double(budget) - 0.9 * period - double(elapsed);
            EXPECT_EQ(g_now - start, SleepAdvance(int64_t(std::clamp(sleep, 0.0, 1000000.0))));
        } else {
            // A frame that has used up its budget, such as one of 40000 at speed 60, must not wait
            // at all.
            EXPECT_EQ(g_now, start);
        }
        FramePacing after = Graphics_GetFramePacing();
        EXPECT_EQ(after.lastFrameEnd, g_now);
        // The drift is held within one period either way, so a single frame of 100000 cannot
        // distort the following waits without limit.
        EXPECT_LE(std::abs(after.drift), int64_t(period));
    }
    // Fast frames build up a drift that shortens the next wait.
    EXPECT_NE(Graphics_GetFramePacing().drift, 0);
    Graphics_SetFrameSpeed(60);
    RestoreTimer();
    Graphics_SetManualVsync(false);
}

TEST_F(ExtendedLifetime, AlternateSyncWithoutVerticalSyncDoesNotPace) {
    UseFakeTimer();
    Graphics_SetSwitches(GraphicsSwitches{false, false, false, true});
    ASSERT_TRUE(Start());
    Graphics_SetSwitches(GraphicsSwitches{});
    const int64_t start = g_now;
    D3D_WaitFrame();
    D3D_WaitFrame();
    EXPECT_EQ(g_now, start);
    // The pacing state keeps its "no frame yet" value, which shows that the wait returned before
    // recording anything.
    EXPECT_EQ(Graphics_GetFramePacing().lastFrameEnd, -1);
    RestoreTimer();
    Graphics_SetManualVsync(false);
}
