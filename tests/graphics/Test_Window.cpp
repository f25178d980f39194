// The window procedure's rules, fed as messages and as SDL events.
#include <SDL2/SDL.h>

#include <cstdlib>

#include "Files/Base/Console.h"

#include "tests/graphics/FakeDevice.h"
#include "tests/support/TestIsolation.h"

namespace {

// What the handlers were told, in order of arrival. keysDown pairs a key with 1 for a repeat or 0
// for a first press, and keysUp pairs it with the modifier value passed along. consumeWheel works
// the other way: it is the answer the wheel handlers give back.
struct InputLog {
    std::vector<std::pair<int32_t, int32_t>> keysDown, keysUp;
    std::vector<int32_t> chars;
    std::vector<std::string> events;
    bool consumeWheel = false;
};

// The recording handlers capture nothing, so they reach the log through this one shared object. It
// outlives a test, which is why WindowProc::SetUp replaces it with an empty one.
InputLog& Input() {
    static InputLog log;
    return log;
}

// Button presses are logged with their position, but releases and wheel steps without it, so the
// expected texts differ in length. The wheel handlers return consumeWheel, which decides whether
// the procedure reports the message as handled.
WindowInputHandlers RecordingHandlers() {
    WindowInputHandlers h;
    h.keyDown = [](int32_t k, bool r) { Input().keysDown.push_back({k, r ? 1 : 0}); };
    h.keyUp = [](int32_t k, int32_t m) { Input().keysUp.push_back({k, m}); };
    h.character = [](int32_t c) { Input().chars.push_back(c); };
    h.buttonDown = [](int32_t b, int32_t x, int32_t y) { Input().events.push_back("down " + std::to_string(b) + " " + std::to_string(x) + " " + std::to_string(y)); };
    h.buttonUp = [](int32_t b, int32_t, int32_t) { Input().events.push_back("up " + std::to_string(b)); };
    h.wheelUp = [](int32_t m, int32_t, int32_t) { Input().events.push_back("wheel up " + std::to_string(m)); return Input().consumeWheel; };
    h.wheelDown = [](int32_t m, int32_t, int32_t) { Input().events.push_back("wheel down " + std::to_string(m)); return Input().consumeWheel; };
    h.clear = [] { Input().events.push_back("clear"); };
    h.deviceChange = [] { Input().events.push_back("devices"); };
    h.pause = [] { Input().events.push_back("pause"); };
    h.gameEnd = [] { Input().events.push_back("game end"); };
    return h;
}

// Calls the procedure directly, without the event queue, so the test sees its result. What a to d
// mean depends on the kind: width and height for Size; key, repeat, right side and Alt for
// KeyDown.
HostMessageResult Send(HostMessageKind kind, int32_t a = 0, int32_t b = 0, int32_t c = 0, int32_t d = 0) {
    return Window_Proc(HostMessage{kind, a, b, c, d});
}

class WindowProc : public FakeDeviceFixture {
protected:
    void SetUp() override {
        // The device and window are started before the recording handlers go in, so the log holds
        // nothing from the start. The Size message at the end uses up the one that is ignored
        // after creation; without it, a test's own first Size would have no effect.
        FakeDeviceFixture::SetUp();
        Input() = InputLog{};
        ASSERT_TRUE(Start());
        Window_SetInputHandlers(RecordingHandlers());
        Window_SetLaunchedGame(false);
        Host_ClearQuit();
        Send(HostMessageKind::Size, HOSTSIZE_RESTORED, 320, 240);  // the first one after creation
    }
    void TearDown() override {
        // Empty handlers go in before the base takes things down, so messages from closing the
        // window are not recorded.
        Window_SetInputHandlers(WindowInputHandlers{});
        FakeDeviceFixture::TearDown();
    }
};

}  // namespace

TEST_F(FakeDeviceFixture, TheFirstSizeMessageAfterCreationIsIgnored) {
    ASSERT_TRUE(Start());
    // This test uses the base fixture because WindowProc::SetUp has already spent the ignored
    // message. Neither the countdown nor the resized flag may react to it.
    Send(HostMessageKind::Size, HOSTSIZE_RESTORED, 500, 400);
    EXPECT_EQ(Graphics_GetResetCountdown(), 0);
    EXPECT_FALSE(Window_GetUserResized());
    Send(HostMessageKind::Size, HOSTSIZE_MAXIMIZED, 500, 400);
    EXPECT_EQ(Graphics_GetResetCountdown(), 10);
    EXPECT_TRUE(Window_GetUserResized());
    EXPECT_EQ(Window_GetPendingSize().width, 500);
}

TEST_F(WindowProc, SizeMessagesSetThePendingSizeAndTheCountdown) {
    // A size with a zero side starts the countdown but is not taken as the pending size, which
    // stays at -1, meaning none.
    Send(HostMessageKind::Size, HOSTSIZE_RESTORED, 0, 300);
    EXPECT_EQ(Window_GetPendingSize().width, -1);
    EXPECT_EQ(Graphics_GetResetCountdown(), 10);
    // The countdown is cleared first, as it was already 10 and a minimise that wrongly restarted
    // it would go unnoticed.
    Graphics_SetResetCountdown(0);
    Send(HostMessageKind::Size, HOSTSIZE_MINIMIZED, 0, 0);
    EXPECT_EQ(Graphics_GetResetCountdown(), 0);
}

TEST_F(WindowProc, ADragResizeSetsThePendingSizeOnlyWhenItEnds) {
    // From Sizing until ExitSizeMove the Size messages are held back, so a drag leads to one reset
    // at its end and not one at every step.
    EXPECT_EQ(Send(HostMessageKind::Sizing), HostMessageResult::Handled);
    Send(HostMessageKind::Size, HOSTSIZE_RESTORED, 500, 400);
    Send(HostMessageKind::Size, HOSTSIZE_RESTORED, 510, 410);
    EXPECT_EQ(Graphics_GetResetCountdown(), 0);
    EXPECT_EQ(Window_GetPendingSize().width, -1);
    Send(HostMessageKind::ExitSizeMove);
    EXPECT_EQ(Graphics_GetResetCountdown(), 10);
    // The size is read from the window itself when the drag ends. The messages above claimed 500
    // and 510, but the window was not really resized, so it is still 320.
    EXPECT_EQ(Window_GetPendingSize().width, 320);  // the client size now
    EXPECT_TRUE(Window_GetUserResized());
    EXPECT_FALSE(Window_IsSizing());
}

TEST_F(WindowProc, SizeMessagesInFullScreenAreIgnored) {
    Window_SetFullscreen(true);
    // Asking for full screen takes effect when the countdown runs out. Driving it here makes the
    // change and leaves the countdown at 0, so a restart by the Size message would be seen.
    Graphics_DriveResetCountdown();
    ASSERT_TRUE(Graphics_IsFullscreen());
    Send(HostMessageKind::Size, HOSTSIZE_RESTORED, 500, 400);
    EXPECT_EQ(Graphics_GetResetCountdown(), 0);
}

TEST_F(WindowProc, CloseAndDestroyPostAQuit) {
    EXPECT_EQ(Send(HostMessageKind::Close), HostMessageResult::Handled);
    EXPECT_TRUE(Host_QuitPosted());
    // The quit from Close is cleared first, so the one checked after Destroy must be its own.
    // Close by itself posts the quit and leaves the window alive.
    Host_ClearQuit();
    EXPECT_TRUE(Window_IsAlive());
    EXPECT_EQ(Send(HostMessageKind::Destroy), HostMessageResult::Default);
    EXPECT_FALSE(Window_IsAlive());
    EXPECT_TRUE(Host_QuitPosted());
    EXPECT_FALSE(Host_PumpEvents());
}

TEST_F(WindowProc, FocusAndActivation) {
    EXPECT_TRUE(Window_HasFocus());
    EXPECT_EQ(Send(HostMessageKind::KillFocus), HostMessageResult::Handled);
    EXPECT_FALSE(Window_HasFocus());
    // Focus follows several messages: KillFocus took it away, NcActivate with 1 gives it back, and
    // ActivateApp with 0 takes it away again.
    Send(HostMessageKind::NcActivate, 1);
    EXPECT_TRUE(Window_HasFocus());
    Send(HostMessageKind::ActivateApp, 0);
    EXPECT_FALSE(Window_HasFocus());
    Send(HostMessageKind::Activate, 0, 1);  // to another window of the program
    Send(HostMessageKind::Activate, 0, 0);  // to another program
    Send(HostMessageKind::DeviceChange);
    // The whole log for every message above: one clear, one pause and one device change, in this
    // order. An extra clear from any of the focus messages would fail here.
    EXPECT_EQ(Input().events, (std::vector<std::string>{"clear", "pause", "devices"}));
}

TEST_F(WindowProc, ModifierKeysAreReportedAsThemselvesAndThenBySide) {
    // right tells which side's key was pressed, and second is the sided key that must be reported
    // after the general one.
    struct Case { int32_t key; int32_t right; int32_t second; };
    const Case cases[] = {{kVkMenu, 1, kVkRMenu}, {kVkMenu, 0, kVkLMenu}, {kVkControl, 1, kVkRControl},
                          {kVkControl, 0, kVkLControl}, {kVkShift, 1, kVkRShift}, {kVkShift, 0, kVkLShift}};
    for (const Case& c : cases) {
        Input().keysDown.clear();
        Input().keysUp.clear();
        EXPECT_EQ(Send(HostMessageKind::KeyDown, c.key, 1, c.right, 0), HostMessageResult::Handled);
        ASSERT_EQ(Input().keysDown.size(), 2u);
        EXPECT_EQ(Input().keysDown[0], std::make_pair(c.key, 1));
        EXPECT_EQ(Input().keysDown[1], std::make_pair(c.second, 1));
        Send(HostMessageKind::KeyUp, c.key, 0, c.right, 0);
        ASSERT_EQ(Input().keysUp.size(), 2u);
        EXPECT_EQ(Input().keysUp[1].first, c.second);
    }
    Input().keysDown.clear();
    // A key without sides is reported once.
    Send(HostMessageKind::KeyDown, 'A', 0, 0, 0);
    EXPECT_EQ(Input().keysDown, (std::vector<std::pair<int32_t, int32_t>>{{'A', 0}}));
}

TEST_F(WindowProc, AltF4ClosesTheWindowUnlessTheGameWasLaunched) {
    // The last argument says Alt is held. Default leaves the closing to the system's own handling,
    // and the game does not hear of the key.
    EXPECT_EQ(Send(HostMessageKind::KeyDown, kVkF4, 0, 0, 1), HostMessageResult::Default);
    EXPECT_TRUE(Input().keysDown.empty());
    Window_SetLaunchedGame(true);
    // For a launched game the same keys ask the game to end instead of closing the window, and F4
    // is also reported as an ordinary key press.
    EXPECT_EQ(Send(HostMessageKind::KeyDown, kVkF4, 0, 0, 1), HostMessageResult::Handled);
    EXPECT_EQ(Input().events, std::vector<std::string>{"game end"});
    EXPECT_EQ(Input().keysDown.size(), 1u);
    Window_SetLaunchedGame(false);
}

TEST_F(WindowProc, AltEnterTogglesFullScreenOnlyWhenTheGameAllowsIt) {
    // Without the game's option the message changes nothing. With it, the countdown is set to 1
    // and not to the 10 used for size changes.
    Send(HostMessageKind::KeyMenuEnter);
    EXPECT_FALSE(Window_GetFullscreen());
    EXPECT_EQ(Graphics_GetResetCountdown(), 0);
    WindowGameSettings settings;
    settings.caption = "Fake";
    settings.altEnterOption = true;
    Window_SetGameSettings(settings);
    Send(HostMessageKind::KeyMenuEnter);
    EXPECT_TRUE(Window_GetFullscreen());
    EXPECT_EQ(Graphics_GetResetCountdown(), 1);
}

TEST_F(WindowProc, MouseButtonsCaptureAndWheelsReportConsumption) {
    Send(HostMessageKind::MouseMove, 12, -3);
    EXPECT_EQ(Window_GetDeviceX(0), 12);
    EXPECT_EQ(Window_GetDeviceY(0), -3);
    Send(HostMessageKind::ButtonDown, 1, 5, 6);
    Send(HostMessageKind::ButtonDown, 2, 5, 6);
    Send(HostMessageKind::ButtonUp, 1, 5, 6);
    Send(HostMessageKind::ButtonUp, 2, 5, 6);
    // The third release has no press to match it. It is still reported, and the count of held
    // buttons must cope with it.
    Send(HostMessageKind::ButtonUp, 3, 5, 6);  // more ups than downs
    // The sign of the first value gives the direction, and the last value is passed on unchanged:
    // 1 | 8 arrives as 9. The handler does not consume this step, so the result is Default.
    EXPECT_EQ(Send(HostMessageKind::MouseWheel, 1, 0, 0, 1 | 8), HostMessageResult::Default);
    Input().consumeWheel = true;
    EXPECT_EQ(Send(HostMessageKind::MouseWheel, -1, 0, 0, 4), HostMessageResult::Handled);
    // A step of zero has no direction and calls neither handler, so it leaves no entry in the log.
    Send(HostMessageKind::MouseWheel, 0, 0, 0, 0);
    EXPECT_EQ(Input().events, (std::vector<std::string>{"down 1 5 6", "down 2 5 6", "up 1", "up 2", "up 3",
                                                        "wheel up 9", "wheel down 4"}));
    EXPECT_EQ(Send(HostMessageKind::Char, 0x263A), HostMessageResult::Handled);
    EXPECT_EQ(Input().chars, std::vector<int32_t>{0x263A});
}

TEST_F(WindowProc, CursorKindsPickTheirSystemCursor) {
    struct Case { int32_t kind; int32_t entry; };
    // Kinds without a picture of their own share one: 0 and -2 both give the arrow, -12 and -21
    // the hand, and -1 and -5 hide the cursor.
    const Case cases[] = {{0, HOSTCURSOR_ARROW},     {-2, HOSTCURSOR_ARROW}, {-1, HOSTCURSOR_NONE},
                          {-5, HOSTCURSOR_NONE},     {-3, HOSTCURSOR_CROSS}, {-4, HOSTCURSOR_IBEAM},
                          {-6, HOSTCURSOR_SIZENESW}, {-7, HOSTCURSOR_SIZENS}, {-8, HOSTCURSOR_SIZENWSE},
                          {-9, HOSTCURSOR_SIZEWE},   {-10, HOSTCURSOR_UPARROW}, {-11, HOSTCURSOR_WAIT},
                          {-12, HOSTCURSOR_HAND},    {-21, HOSTCURSOR_HAND}, {-13, HOSTCURSOR_NO},
                          {-15, HOSTCURSOR_NO},      {-18, HOSTCURSOR_NO},   {-19, HOSTCURSOR_APPSTARTING},
                          {-20, HOSTCURSOR_HELP},    {-22, HOSTCURSOR_SIZEALL}};
    for (const Case& c : cases) {
        Window_SetCursor(c.kind);
        EXPECT_EQ(Window_GetCursor(), c.kind);
        EXPECT_EQ(Window_GetCurrentCursor(), c.entry) << c.kind;
        EXPECT_EQ(Host_GetCursor(), c.entry) << c.kind;
    }
    // Sets a cursor that is easy to recognise first. The kinds 1 and -23 have no entry: they are
    // remembered as the script's kind, but the cursor on screen stays as it was.
    Window_SetCursor(-20);
    for (int32_t kind : {1, -23}) {
        Window_SetCursor(kind);
        EXPECT_EQ(Window_GetCursor(), kind);
        EXPECT_EQ(Window_GetCurrentCursor(), HOSTCURSOR_HELP);
    }
    // Over the client area the current cursor shows.
    Host_SetCursor(HOSTCURSOR_ARROW);
    EXPECT_EQ(Send(HostMessageKind::SetCursor, 1), HostMessageResult::Handled);
    EXPECT_EQ(Host_GetCursor(), HOSTCURSOR_HELP);
}

TEST_F(WindowProc, TheCursorStartsHiddenUnlessTheHeaderShowsIt) {
    EXPECT_EQ(Window_GetCursor(), -1);  // started without the show-cursor flag
    // The show-cursor flag is read when the window is created, so the window has to be made again
    // after the settings change.
    Window_Destroy(Window_GetHandle());
    WindowGameSettings settings;
    settings.flags = kGameFlagShowCursor;
    Window_SetGameSettings(settings);
    Window_Create(100, 100);
    EXPECT_EQ(Window_GetCursor(), 0);
    EXPECT_EQ(Window_GetCurrentCursor(), HOSTCURSOR_ARROW);
}

TEST_F(WindowProc, CaptionAndColour) {
    EXPECT_STREQ(Window_GetCaption(), "Fake");
    Window_SetCaption("Héllo");
    EXPECT_STREQ(Window_GetCaption(), "Héllo");
    // A null caption is stored as an empty one, so the getter still returns a valid string.
    Window_SetCaption(nullptr);
    EXPECT_STREQ(Window_GetCaption(), "");
    // Just the low 24 bits are kept, so the 0x12 is dropped. The ARGB form puts 0xFF in its place,
    // giving an opaque colour.
    Window_SetColour(0x12345678u);
    EXPECT_EQ(Window_GetColour(), 0x345678u);
    EXPECT_EQ(Window_GetColourARGB(), 0xFF345678u);
}

TEST_F(WindowProc, ScriptSizesGoThroughThePendingSize) {
    Window_SetSize(0, 100);
    EXPECT_EQ(Window_GetPendingSize().width, -1);
    Window_SetSize(320, 240);  // the size it has: no reset
    EXPECT_EQ(Graphics_GetResetCountdown(), 0);
    Window_SetSize(400, 300);
    EXPECT_EQ(Graphics_GetResetCountdown(), 10);
    // With a reset one step away, a new size must not push the countdown back up to 10, or a
    // script that sets the size at every step would put the reset off for ever.
    Graphics_SetResetCountdown(1);
    Window_SetSize(410, 300);
    EXPECT_EQ(Graphics_GetResetCountdown(), 1);  // a pending reset stays
    Graphics_SetResetCountdown(0);
    Window_SetRectangle(10, 20, 420, 310);
    EXPECT_TRUE(Window_GetUserResized());
    // The first two arguments are the position; the size starts with the third.
    EXPECT_EQ(Window_GetPendingSize().width, 420);
}

// SDL events become the same messages.
TEST_F(WindowProc, PlatformEventsReachTheProcedure) {
    // Each event is cleared before it is filled, so no field is left from the one before. The
    // events wait in SDL's queue until Host_PumpEvents handles them all in the order they were
    // pushed.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_RCTRL;
    e.key.keysym.scancode = SDL_SCANCODE_RCTRL;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_a;
    e.key.repeat = 1;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_KEYUP;
    e.key.keysym.sym = SDLK_a;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_TEXTINPUT;
    // The text holds one character that fits in 16 bits and one that does not. Characters are
    // delivered as UTF-16 units: U+00E9 is one call, and U+1F600 is split into 0xD83D and 0xDE00.
    snprintf(e.text.text, sizeof e.text.text, "é😀");
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 7;
    e.button.y = 9;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -1;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 333;
    e.window.data2 = 222;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_WINDOWEVENT;
    // The close request comes last. It posts the quit that makes Host_PumpEvents return false,
    // after the earlier events have been delivered.
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
    EXPECT_FALSE(Host_PumpEvents());
    // Right control is reported as control and then by side, just as for a direct message. SDL's
    // lower-case key a becomes the virtual key 'A', and its repeat mark is kept.
    EXPECT_EQ(Input().keysDown, (std::vector<std::pair<int32_t, int32_t>>{{kVkControl, 0}, {kVkRControl, 0}, {'A', 1}}));
    ASSERT_EQ(Input().keysUp.size(), 1u);
    EXPECT_EQ(Input().keysUp[0], std::make_pair(int32_t('A'), 4));  // control still held
    EXPECT_EQ(Input().chars, (std::vector<int32_t>{0xE9, 0xD83D, 0xDE00}));
    // SDL numbers the right button 3, while the handlers get 2.
    EXPECT_EQ(Input().events, (std::vector<std::string>{"down 2 7 9", "wheel down 20"}));
    EXPECT_EQ(Window_GetPendingSize().width, 333);
    EXPECT_EQ(Graphics_GetResetCountdown(), 10);
    EXPECT_TRUE(Host_QuitPosted());
}

TEST(HostKeys, PlatformKeysBecomeVirtualKeys) {
    struct Case { int32_t key, scancode, vk; };
    // The last two rows share a key code that has no mapping of its own. With the scancode of Q
    // the answer falls back on that and gives 0x51; with no scancode it is 0, for no key.
    const Case cases[] = {{SDLK_a, SDL_SCANCODE_A, 0x41}, {SDLK_z, 0, 0x5A},        {SDLK_0, 0, 0x30},
                          {SDLK_F4, 0, 0x73},             {SDLK_LEFT, 0, 0x25},     {SDLK_SPACE, 0, 0x20},
                          {SDLK_RETURN, 0, 0x0D},         {SDLK_KP_5, 0, 0x65},     {SDLK_LSHIFT, 0, 0x10},
                          {SDLK_RALT, 0, 0x12},           {SDLK_ESCAPE, 0, 0x1B},   {SDLK_SEMICOLON, 0, 0xBA},
                          {0x40000000 | 0x1FF, SDL_SCANCODE_Q, 0x51}, {0x40000000 | 0x1FF, 0, 0}};
    for (const Case& c : cases) EXPECT_EQ(Host_KeyToVirtualKey(c.key, c.scancode), c.vk) << c.key;
}

TEST(HostStartUp, AHeadlessRunDrawsOffScreen) {
    // The environment asks for another driver, so the check below shows that a headless run picks
    // the off-screen one regardless. The headless flag must be set before Host_Init, which makes
    // the choice.
    test::ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    Console_SetHeadless(true);
    ASSERT_TRUE(Host_Init());
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
    EXPECT_FALSE(Host_HasVisibleDisplay());
    // The flag and the driver hint belong to the whole process, so both are put back; otherwise
    // later tests would start with the off-screen driver.
    Host_Shutdown();
    Console_SetHeadless(false);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

TEST(HostStartUp, MessageBoxesGoToTheScriptedHandler) {
    // The record is shared by the whole program and may hold boxes from an earlier test.
    RecordedBoxes().clear();
    Host_SetMessageBoxHandler(RecordBox);
    Host_ShowMessageBox("caption", "text");
    // With the handler removed, the second box must neither reach the record nor wait for an
    // answer, as no display is there to show it.
    Host_SetMessageBoxHandler(nullptr);
    Host_ShowMessageBox("caption", "not shown without a display");
    EXPECT_EQ(RecordedBoxes(), std::vector<std::string>{"text"});
}
