// obj_Steam without a storefront client: the completion percentage every step, nothing asked of
// the storefront, and the first gamepad turned into the bound keys when the setting allows.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <vector>

#include "Game/Code/Game_Scripts.h"
#include "Game/Tables/Table_Code.h"
#include "tests/game/GameTestSupport.h"
#include "Files/Base/Console.h"
#include "Files/Code/Code_Header.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Steam/Steam_Main.h"
#include "Files/Support/Support_Paths.h"
#include "Platform/Host.h"
#include "tests/graphics/XvfbSupport.h"
#include "tests/io/Pad_TestSupport.h"
#include "tests/steam_fake/FakeSteamControl.h"

namespace {

using gametest::GameTest;
using qvl::Value;

class GameSteam : public GameTest {
protected:
    CInstance* StartUp() {
        Place(game::obj::obj_Steam, 0, 0, game::rm::rm_Options);
        file.Header().roomOrder = std::vector<int32_t>{game::rm::rm_Options};
        Start();
        // Every global at its start value, as at launch.
        ScriptValue result;
        Value_MakeReal(&result, 0);
        game::qvl_Script_game_init(Code_GlobalSelf(), Code_GlobalSelf(), &result, 0, nullptr);
        Value_Free(&result);
        return First(game::obj::obj_Steam);
    }
    static void SetGlobal(const char* name, double value, int32_t element = kArrayNoIndex) {
        Variable_GlobalSet(GlobalId(name), element, Value(value).Raw());
    }
    // The key state the system holds once its queued key events are delivered.
    static bool KeyHeld(double key) {
        Host_PumpEvents();
        return fntest::Call("keyboard_check_direct", key).real() > 0.5;
    }
};

TEST_F(GameSteam, WithoutAClientOnlyTheProgressIsKept) {
    CInstance* steam = StartUp();
    ASSERT_NE(steam, nullptr);
    SetGlobal("Language", 0);
    Frames(1);
    EXPECT_DOUBLE_EQ(Global("Progress").Real(), 100.0 / 72) << "a new game is not at 0";
    EXPECT_DOUBLE_EQ(Global("steam_api").Real(), 0);
    EXPECT_DOUBLE_EQ(Global("Language").Real(), 0) << "the settings' language stays";
    // Earned posters unlock nothing and latch nothing while the storefront is off.
    for (int n = 1; n <= 8; ++n) SetGlobal("Poster", 1, n);
    Frames(1);
    EXPECT_DOUBLE_EQ(Var(steam, "posters").Real(), 0);
    EXPECT_DOUBLE_EQ(Var(steam, "Check").Real(), 0);
    EXPECT_EQ(errors.Take(), "");
}

// The fake client library beside the program, started and with its statistics in.
class GameSteamClient : public GameSteam {
protected:
    GameSteamClient() {
        Win32_SetProgramPathForTest(folders.game + "/skarrow");
        const std::string path = folders.game + "/libsteam_api.so";
        EXPECT_EQ(symlink(SKARROW_FAKE_STEAM, path.c_str()), 0);
        m_library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(m_library, nullptr) << dlerror();
        auto control = reinterpret_cast<FakeSteam_Control_fn>(dlsym(m_library, "FakeSteam_Control"));
        fake = control();
        *fake = FakeSteam{};
        fake->language = "german";
        for (const char* name : {"ach_Who_Needs", "ach_Nothing_Stays", "ach_This_Is"}) fake->achievements[name] = false;
        Header_SetStorefrontAppId(480);
        Steam_Init();
        Steam_RunFrame();
    }
    ~GameSteamClient() override {
        Steam_Reset();
        if (m_library) dlclose(m_library);
        Win32_SetProgramPathForTest("");
        Header_SetStorefrontAppId(0);
    }
    FakeSteam* fake = nullptr;

private:
    void* m_library = nullptr;
};

TEST_F(GameSteamClient, TakesTheLanguageAndUnlocksWhatTheProgressEarned) {
    CInstance* steam = StartUp();
    ASSERT_TRUE(Steam_IsInitialised());
    SetGlobal("Language", 0);
    SetGlobal("Speed", 27.9);
    Frames(1);
    EXPECT_DOUBLE_EQ(Global("steam_api").Real(), 1);
    EXPECT_STREQ(Global("Language").Text(), "GER");
    EXPECT_STREQ(Var(steam, "steamlanguage").Text(), "GER");
    EXPECT_FALSE(fake->achievements["ach_Who_Needs"]) << "27.9 is not fast enough";
    SetGlobal("Speed", 28);
    for (int n = 1; n <= 8; ++n) SetGlobal("Poster", 1, n);
    Frames(1);
    EXPECT_TRUE(fake->achievements["ach_Who_Needs"]);
    EXPECT_TRUE(fake->achievements["ach_Nothing_Stays"]);
    EXPECT_DOUBLE_EQ(Var(steam, "posters").Real(), 1);
    EXPECT_FALSE(fake->achievements["ach_This_Is"]) << "no brass knuckles yet";
}

struct ProgressCase {
    double mission;
    bool sideMissions, brassKnuckles, posters, challenges;
    double progress;
    const char* name;
};

class GameSteamProgress : public GameSteam, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(GameSteamProgress, CountsEveryFlagOnceOutOf72) {
    const ProgressCase& c = GetParam();
    StartUp();
    SetGlobal("Mission", c.mission);
    // Side mission 5 does not exist: setting it must not count.
    for (int n = 1; n <= 12; ++n) SetGlobal("SideMissions", c.sideMissions ? 1 : 0, n);
    SetGlobal("BrassKnuckles", c.brassKnuckles ? 1 : 0);
    for (int n = 1; n <= 8; ++n) SetGlobal("Poster", c.posters ? 1 : 0, n);
    for (int n = 1; n <= 11; ++n) SetGlobal("Challenges", c.challenges ? 1 : 0, n);
    Frames(1);
    EXPECT_DOUBLE_EQ(Global("Progress").Real(), c.progress);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, GameSteamProgress,
    ::testing::Values(ProgressCase{0, false, false, false, false, 100.0 / 72, "NewGame"},
                      ProgressCase{40, true, true, true, true, 100, "Complete"},
                      ProgressCase{40, true, true, false, true, 64.0 / 72 * 100, "PostersMissing"},
                      ProgressCase{0, true, false, false, false, 12.0 / 72 * 100, "SideMissionFiveNotCounted"}),
    [](const auto& info) { return std::string(info.param.name); });

// A pad whose right stick is the Z and R axes: U and V rest at the bottom of their range.
class GameSteamPad : public GameSteam {
protected:
    // Synthesised keys come back through the messages of the program's window.
    GameSteamPad() {
        // Run again under Xvfb, a test has its window on the X screen.
        if (xvfbtest::InXvfbChild()) Console_SetHeadless(false);
        WindowGameSettings settings;
        settings.caption = "pad";
        Window_SetGameSettings(settings);
        Window_Create(320, 240);
        IO_Init();
        Host_PumpEvents();
        IO_Start();
        pad.Axis(4, -32768);
        pad.Axis(5, -32768);
    }
    ~GameSteamPad() override {
        IO_Shutdown();
        Window_Destroy(Window_GetHandle());
        Host_Shutdown();
        if (xvfbtest::InXvfbChild()) Console_SetHeadless(true);
    }
    static padtest::VirtualPad::Shape Stick() {
        padtest::VirtualPad::Shape s;
        s.type = SDL_JOYSTICK_TYPE_UNKNOWN;  // buttons numbered as the device numbers them
        s.buttons = 12;
        return s;
    }
    padtest::VirtualPad pad{Stick()};
};

TEST_F(GameSteamPad, TheLeftStickAndButtonsDriveTheBoundKeys) {
    CInstance* steam = StartUp();
    SetGlobal("GamepadEnable", 1);
    SetGlobal("KeyQ", 'X');  // rebound in the controls menu
    const double keyA = Global("KeyA").Real(), keyD = Global("KeyD").Real(), keyS = Global("KeyS").Real();
    const double keyW = Global("KeyW").Real(), keyInteract = Global("KeyInteract").Real();
    pad.Axis(0, -32768);  // full left
    pad.Axis(1, 32767);   // full down
    pad.Button(int32_t(Global("Gamepad", 5).Real()) - 1, true);  // interact
    pad.Button(int32_t(Global("Gamepad", 3).Real()) - 1, true);  // switch weapon
    Frames(1);
    EXPECT_DOUBLE_EQ(Var(steam, "Controller").Real(), 1);
    EXPECT_DOUBLE_EQ(Var(steam, "type").Real(), 1);
    EXPECT_TRUE(KeyHeld(keyA));
    EXPECT_TRUE(KeyHeld(keyS));
    EXPECT_FALSE(KeyHeld(keyD));
    EXPECT_FALSE(KeyHeld(keyW));
    EXPECT_TRUE(KeyHeld(keyInteract));
    EXPECT_TRUE(KeyHeld('X')) << "the key bound now";
    pad.Axis(0, 0);
    pad.Axis(1, 0);
    pad.Button(int32_t(Global("Gamepad", 5).Real()) - 1, false);
    Frames(1);
    EXPECT_FALSE(KeyHeld(keyA));
    EXPECT_FALSE(KeyHeld(keyS));
    EXPECT_FALSE(KeyHeld(keyInteract));
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GameSteamPad, SwitchedOffThePadSendsNothing) {
    CInstance* steam = StartUp();
    SetGlobal("GamepadEnable", 0);
    pad.Axis(0, -32768);
    pad.Button(int32_t(Global("Gamepad", 4).Real()) - 1, true);
    Frames(3);
    EXPECT_DOUBLE_EQ(Var(steam, "Controller").Real(), 0) << "not even recognised";
    EXPECT_FALSE(KeyHeld(Global("KeyA").Real()));
    EXPECT_FALSE(KeyHeld(Global("KeyShift").Real()));
}

}  // namespace

namespace {

using qvl::Value;

// The shoot button runs the player's held-left-button event in every step it is held, like the
// held mouse button. The player here is a stand-in whose event of that number is the in-game
// controller's frame-rate reset, which leaves a trace on it.
class GameSteamFire : public GameSteamPad {
protected:
    CInstance* StartWithPlayer() {
        Writer::Object& player = file.Objects()[game::obj::obj_Player];
        player.events = std::vector<std::vector<Writer::ObjectEvent>>(13);
        player.usesPhysics = 0;
        player.AddEvent(kEventMouse, 50, game::CodeIndex("qvl_Object_obj_Game_Alarm_0"));
        Place(game::obj::obj_Player, 500, 500, game::rm::rm_Options);
        return StartUp();
    }
    void Mark(CInstance* player) { SetVar(player, "minfps", 0); }
    static bool Fired(CInstance* player) { return Var(player, "minfps") == 9999; }
};

TEST_F(GameSteamFire, TheShootButtonFiresEveryStepItIsHeld) {
    StartWithPlayer();
    SetGlobal("GamepadEnable", 1);
    CInstance* player = First(game::obj::obj_Player);
    ASSERT_NE(player, nullptr);
    const int32_t shoot = int32_t(Global("Gamepad", 1).Real()) - 1;
    ASSERT_EQ(shoot, 5) << "button 6 by default";
    Mark(player);
    Frames(1);
    EXPECT_FALSE(Fired(player)) << "not before the button";
    pad.Button(shoot, true);
    for (int step = 0; step < 3; ++step) {
        Mark(player);
        Frames(1);
        EXPECT_TRUE(Fired(player)) << "step " << step;
    }
    pad.Button(shoot, false);
    Mark(player);
    Frames(1);
    EXPECT_FALSE(Fired(player));
    // Switched off: the held button does nothing.
    SetGlobal("GamepadEnable", 0);
    pad.Button(shoot, true);
    Mark(player);
    Frames(2);
    EXPECT_FALSE(Fired(player));
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace

namespace {

// The right stick moves the system cursor by up to 30 display pixels a step, the fraction
// dropped toward zero. The system cursor needs a real display: the test runs again under Xvfb,
// whose screen the cursor moves on.
class GameSteamCursorUnderX : public GameSteamPad {
protected:
    // The cursor where the test puts it, once the server has it there and the window has the
    // focus that the cursor built-ins ask for.
    static bool PutCursor(int32_t x, int32_t y) {
        // A server without a window manager gives no window the focus: the test gives it.
        SDL_Event focus{};
        focus.type = SDL_WINDOWEVENT;
        focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        SDL_PushEvent(&focus);
        for (int attempt = 0; attempt < 100; ++attempt) {
            Host_WarpMouse(x, y);
            Host_PumpEvents();
            int32_t gx = -1, gy = -1;
            if (Host_GetGlobalMouse(&gx, &gy) && gx == x && gy == y && Window_HasFocus()) return true;
            usleep(20000);
        }
        return false;
    }
    static int32_t CursorX() {
        int32_t x = -1, y = -1;
        Host_GetGlobalMouse(&x, &y);
        return x;
    }
    static int32_t CursorY() {
        int32_t x = -1, y = -1;
        Host_GetGlobalMouse(&x, &y);
        return y;
    }
};

TEST_F(GameSteamCursorUnderX, TheRightStickMovesTheCursor) {
    if (!xvfbtest::InXvfbChild()) return xvfbtest::PassUnderXvfb("GameSteamCursorUnderX.*", "800x600x24");
    StartUp();
    SetGlobal("GamepadEnable", 1);
    // The cursor starts on the window, which then has the focus.
    Window_SetPosition(0, 0);
    for (int n = 0; n < 10; ++n) Host_PumpEvents();
    int32_t left = 0, top = 0;
    ASSERT_TRUE(Host_GetClientOrigin(Window_GetHandle(), &left, &top));
    ASSERT_TRUE(PutCursor(left + 100, top + 100))
        << "no focus or no cursor on the X screen: focus " << Window_HasFocus() << ", cursor " << CursorX() << ", "
        << CursorY() << ", window at " << left << ", " << top;
    // Right stick at rest: its axes read just above 0, which moves nothing.
    Frames(1);
    EXPECT_EQ(CursorX(), left + 100);
    EXPECT_EQ(CursorY(), top + 100);
    // Full right (Z, x on screen): 30 pixels a step; R, y on screen, at rest.
    pad.Axis(2, 32767);
    for (int step = 1; step <= 3; ++step) {
        Frames(1);
        EXPECT_EQ(CursorX(), left + 100 + 30 * step) << step;
        EXPECT_EQ(CursorY(), top + 100) << step;
    }
    // Full up on R (a raw 0 reads -1): 30 pixels up a step.
    pad.Axis(2, 0);
    pad.Axis(3, -32768);
    Frames(2);
    EXPECT_EQ(CursorX(), left + 190);
    EXPECT_EQ(CursorY(), top + 40);
    // Off: the stick no longer moves it.
    SetGlobal("GamepadEnable", 0);
    Frames(2);
    EXPECT_EQ(CursorY(), top + 40);
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace
