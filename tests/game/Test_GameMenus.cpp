// The menus: the controller of the menu rooms, the buttons' arming and hover look, the main menu
// with its new-game dialog, the options screens with their toggles, sliders and key bindings,
// the statistics, the pause menu's ways out, the loading screen, the fade-out and the credits.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Game/Code/Game_Scripts.h"
#include "Game/Tables/Table_MenuObjects.h"
#include "tests/game/GameTestSupport.h"
#include "tests/sound/AudioTestSupport.h"
#include "tests/support/TestProcess.h"

namespace {

using gametest::GameTest;
using qvl::Value;
namespace obj = game::obj;
namespace rm = game::rm;

constexpr int32_t kLeft = 1;

class GameMenus : public GameTest {
protected:
    // The room as the game lays it out (or with only what the test placed), started with every
    // global at its start value (then as the test's hook sets them), in a 960 x 540 window: the
    // design space at half size.
    void StartIn(int32_t room, std::function<void()> hook = nullptr, bool layout = true) {
        UseDevice(960, 540);
        // The menu rooms, the loading room and the credits as the game lays them out.
        for (int32_t i = 0; layout && i < game::kRoomInstanceCount; ++i) {
            const game::RoomInstanceRecord& r = game::kRoomInstances[i];
            if ((r.room >= rm::rm_Menu && r.room <= rm::rm_Loading) || r.room == rm::rm_Credits)
                Place(r.object, r.x, r.y, r.room);
        }
        beforeStart = [hook] {
            ScriptValue result;
            Value_MakeReal(&result, 0);
            game::qvl_Script_game_init(Code_GlobalSelf(), Code_GlobalSelf(), &result, 0, nullptr);
            Value_Free(&result);
            // The window size that the start-up's resolution script would have worked out.
            SetGlobal("RW", 1920);
            SetGlobal("RH", 1080);
            // The storefront glue, not in these rooms, keeps the completion figure.
            SetGlobal("Progress", 0);
            if (hook) hook();
        };
        file.Header().roomOrder = std::vector<int32_t>{room};
        Start();
    }
    static int32_t Room() { return Run_CurrentRoom(); }
    // The pointer over a point of the room (the runner maps it through view 0's port, which
    // spans the game's 1920 x 1080).
    static void MoveTo(int32_t x, int32_t y) { IO_OnMouseMove(x, y); }
    static void Press(int32_t x, int32_t y) { IO_OnMouseDown(kLeft, x, y); }
    static void Release(int32_t x, int32_t y) { IO_OnMouseUp(kLeft, x, y); }
    // The left button pressed and released over a point of the room.
    void Click(int32_t x, int32_t y) {
        MoveTo(x, y);
        Press(x, y);
        Frames(1);
        Release(x, y);
        Frames(1);
    }
    void TearDown() override { EXPECT_EQ(errors.Take(), ""); }
    void TapKey(int32_t vk) {
        KeyDown(vk);
        Frames(1);
        KeyUp(vk);
        Frames(1);
    }
    static void SetGlobalAt(const char* name, int32_t element, double value) {
        Variable_SetByIndex(Code_GlobalSelf(), GlobalId(name), element, Value(value).Raw());
    }
    std::string ReadSave(const std::string& name) { return testsupport::ReadFile(folders.save + name); }
    static std::string Text(CInstance* i, const char* name) {
        const Value v = Var(i, name);
        return v.IsString() ? v.Text() : "<not a text>";
    }
};

// --- The menu controller -----------------------------------------------------------------------

TEST_F(GameMenus, ControllerScrollsTheSkylineAndTheLogoBreathesInSteps) {
    StartIn(rm::rm_Menu);
    CInstance* menu = First(obj::obj_Menu);
    ASSERT_NE(menu, nullptr);
    const double speeds[] = {-0.5, 0.5, 1, 0};
    for (int32_t n = 0; n < 4; ++n) EXPECT_DOUBLE_EQ(Var(menu, "background_hspeed", n).Real(), speeds[n]) << n;
    // Up by 0.001 a frame; the frame that touches 1.0 turns back at once.
    Frames(99);
    EXPECT_NEAR(Var(menu, "logosc").Real(), 0.999, 1e-9);
    EXPECT_EQ(Var(menu, "logosc_r").Real(), 0);
    Frames(1);
    EXPECT_NEAR(Var(menu, "logosc").Real(), 0.999, 1e-9);
    EXPECT_EQ(Var(menu, "logosc_r").Real(), 1);
    Frames(1);
    EXPECT_NEAR(Var(menu, "logosc").Real(), 0.998, 1e-9);
}

struct EscapeCase {
    int32_t room, then;
    bool stores;
};
class GameMenusEscape : public GameMenus, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(GameMenusEscape, GoesBackOneLevelStoringTheOptionsFromASection) {
    StartIn(GetParam().room);
    Frames(2);
    TapKey(27);
    Frames(1);
    EXPECT_EQ(Room(), GetParam().then);
    EXPECT_EQ(!ReadSave("game.ini").empty(), GetParam().stores);
}
INSTANTIATE_TEST_SUITE_P(Rooms, GameMenusEscape,
                         ::testing::Values(EscapeCase{rm::rm_Options, rm::rm_Menu, false},
                                           EscapeCase{rm::rm_OptionsAudio, rm::rm_Options, true},
                                           EscapeCase{rm::rm_OptionsVideo, rm::rm_OptionsVideo, false},
                                           EscapeCase{rm::rm_Stats, rm::rm_Stats, false}));

TEST_F(GameMenus, TheRoomImageGoesThroughTheGlitchOnlyWithPostProcessing) {
    StartIn(rm::rm_Menu, [] { SetGlobal("PostFX", 0); });
    Frames(3);
    // The views draw straight into the window: the crimson of the room shows where nothing lies.
    EXPECT_EQ(Pixel(950, 10) & 0xFFFFFF, 0xAB0D12u);
}

// The video toggle applies at once: the next frames show the room image without the glitch's
// grain, where with it a few of the same pixels were off the room's crimson.
TEST_F(GameMenus, PostFxSwitchedOffShowsThePlainRoomImageAtOnce) {
    StartIn(rm::rm_OptionsVideo, [] { SetGlobal("PostFX", 1); });
    Frames(6);
    const int32_t spots[][2] = {{950, 10}, {900, 60}, {20, 100}, {940, 150}, {30, 20}};
    auto plain = [&] {
        int32_t n = 0;
        for (const auto& p : spots) n += (Pixel(p[0], p[1]) & 0xFFFFFF) == 0xAB0D12u;
        return n;
    };
    EXPECT_LT(plain(), 5) << "the grain lies over the room";
    Click(960, 340);
    EXPECT_EQ(Global("PostFX").Real(), 0);
    Frames(1);
    EXPECT_EQ(plain(), 5);
}

// --- Buttons and the main menu -----------------------------------------------------------------

TEST_F(GameMenus, AButtonArmsAfterFiveFramesAndHighlightsUnderTheMouse) {
    StartIn(rm::rm_Menu);
    CInstance* options = First(obj::obj_BtnOptions);
    // A release in the first frames does nothing, and nothing is remembered.
    Click(960, 696);
    EXPECT_EQ(Room(), rm::rm_Menu);
    EXPECT_EQ(Var(options, "image_single").Real(), 1);
    EXPECT_EQ(Var(options, "color1").Real(), 0);
    EXPECT_EQ(Var(options, "color2").Real(), 0x120DAB);
    EXPECT_EQ(Text(options, "Text"), "OPTIONS");
    MoveTo(100, 100);
    Frames(3);
    EXPECT_EQ(Var(options, "image_single").Real(), 0);
    EXPECT_EQ(Var(options, "color1").Real(), 0xDEDEDE);
    // The hit area is the plate's 516 x 88 rectangle around the centre.
    Click(960 + 256, 696 + 42);
    EXPECT_EQ(Room(), rm::rm_Options);
}

TEST_F(GameMenus, ContinueWithoutASavedGameStaysAtRestAndIgnoresClicks) {
    StartIn(rm::rm_Menu, [] { SetGlobal("Save", 0); });
    Frames(6);
    CInstance* cont = First(obj::obj_BtnContinue);
    Click(960, 392);
    Frames(30);
    EXPECT_EQ(Room(), rm::rm_Menu);
    EXPECT_EQ(Var(cont, "image_single").Real(), 0);
    EXPECT_EQ(First(obj::obj_RoomFade), nullptr);
}

TEST_F(GameMenus, ContinueFadesIntoTheLoadingRoomKeepingTheProgress) {
    StartIn(rm::rm_Menu, [] {
        SetGlobal("Save", 1);
        SetGlobal("Mission", 7);
        SetGlobal("OnMission", 1);
        SetGlobal("PrevHint", 3);
    });
    Frames(6);
    Click(960, 392);
    EXPECT_EQ(Global("OnMission").Real(), 0);
    EXPECT_EQ(Global("PrevHint").Real(), -1);
    EXPECT_EQ(Global("Mission").Real(), 7);
    // The fade switches in its 21st frame.
    Frames(18);
    EXPECT_EQ(Room(), rm::rm_Menu);
    Frames(2);
    EXPECT_EQ(Room(), rm::rm_Loading);
}

TEST_F(GameMenus, NewGameBeforeTheIntroResetsSavesAndFadesWithoutAsking) {
    StartIn(rm::rm_Menu, [] {
        SetGlobal("Intro", 1);
        SetGlobal("Mission", 12);
        SetGlobal("Health", 20);
    });
    Frames(6);
    Click(960, 494);
    EXPECT_EQ(First(obj::obj_Dialog), nullptr);
    EXPECT_EQ(Global("Mission").Real(), 0);
    EXPECT_EQ(Global("Health").Real(), 100);
    EXPECT_NE(ReadSave("skarrow_data.dat").find("mission=\"0"), std::string::npos) << ReadSave("skarrow_data.dat");
    EXPECT_NE(First(obj::obj_RoomFade), nullptr);
}

TEST_F(GameMenus, NewGameAfterTheIntroAsksAndYesResetsEveryProgressGlobal) {
    StartIn(rm::rm_Menu, [] {
        SetGlobal("Intro", 0);
        SetGlobal("Save", 1);
        SetGlobal("Mission", 12);
        SetGlobal("MaxHealth", 250);
        SetGlobal("Credits", 1);
        for (int32_t n = 1; n <= 11; ++n) SetGlobalAt("Challenges", n, 1);
        for (int32_t n = 1; n <= 12; ++n) SetGlobalAt("SideMissions", n, 1);
        for (int32_t n = 1; n <= 8; ++n) SetGlobalAt("Weapon", n, 1);
    });
    // Before the button is armed the dialog still opens.
    Click(960, 494);
    CInstance* dialog = First(obj::obj_Dialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Var(First(obj::obj_DialogNo), "x").Real(), 790);
    // Lifted by 84 design pixels at the window's vertical scale, 0.5 here.
    EXPECT_EQ(Var(First(obj::obj_DialogNo), "y").Real(), 498);
    EXPECT_EQ(Var(First(obj::obj_DialogYes), "x").Real(), 1130);
    // While it is open the menu buttons neither highlight nor act.
    Frames(6);
    Click(960, 696);
    EXPECT_EQ(Room(), rm::rm_Menu);
    EXPECT_EQ(Var(First(obj::obj_BtnOptions), "image_single").Real(), 0);
    EXPECT_EQ(Var(First(obj::obj_DialogYes), "image_alpha").Real(), 0.5);
    Click(1130, 498);
    EXPECT_EQ(Var(First(obj::obj_DialogYes), "image_alpha").Real(), 1);
    EXPECT_EQ(Global("Mission").Real(), 0);
    EXPECT_EQ(Global("MaxHealth").Real(), 100);
    EXPECT_EQ(Global("Credits").Real(), 0);
    EXPECT_EQ(Global("PrevHint").Real(), -1);
    EXPECT_EQ(Global("Weapon", 1).Real(), 1);
    for (int32_t n = 2; n <= 8; ++n) EXPECT_EQ(Global("Weapon", n).Real(), 0) << n;
    for (int32_t n = 1; n <= 11; ++n) EXPECT_EQ(Global("Challenges", n).Real(), 0) << n;
    for (int32_t n = 1; n <= 12; ++n) EXPECT_EQ(Global("SideMissions", n).Real(), 0) << n;
    EXPECT_EQ(Global("SideMissions", 0).Real(), 1) << "element 0 is not touched";
    EXPECT_NE(ReadSave("skarrow_data.dat").find("mission=\"0"), std::string::npos);
    // Through the fade and the loading room into the city: the fade's 21st frame switches.
    Frames(19);
    EXPECT_EQ(Room(), rm::rm_Menu);
    Frames(1);
    EXPECT_EQ(Room(), rm::rm_Loading);
    int32_t steps = 0;
    for (; steps < 40 && Room() == rm::rm_Loading; ++steps) Frames(1);
    EXPECT_EQ(steps, 25);
    EXPECT_EQ(Room(), rm::rm_Game);
}

TEST_F(GameMenus, NoClosesTheDialogAndChangesNothing) {
    StartIn(rm::rm_Menu, [] {
        SetGlobal("Intro", 0);
        SetGlobal("Mission", 12);
    });
    Frames(6);
    Click(960, 494);
    Frames(3);
    Click(790, 498);
    Frames(1);
    EXPECT_EQ(First(obj::obj_Dialog), nullptr);
    EXPECT_EQ(First(obj::obj_DialogYes), nullptr);
    EXPECT_EQ(First(obj::obj_DialogNo), nullptr);
    EXPECT_EQ(Global("Mission").Real(), 12);
    EXPECT_TRUE(ReadSave("skarrow_data.dat").empty());
}

// --- The options -------------------------------------------------------------------------------

struct NavCase {
    int32_t room, x, y, then;
    bool stores;
};
class GameMenusNavigation : public GameMenus, public ::testing::WithParamInterface<NavCase> {};

TEST_P(GameMenusNavigation, ButtonsChangeTheRoomAndSectionsStoreOnTheWayBack) {
    StartIn(GetParam().room);
    Frames(6);
    Click(GetParam().x, GetParam().y);
    Frames(1);
    EXPECT_EQ(Room(), GetParam().then);
    EXPECT_EQ(!ReadSave("game.ini").empty(), GetParam().stores);
}
INSTANTIATE_TEST_SUITE_P(Screens, GameMenusNavigation,
                         ::testing::Values(NavCase{rm::rm_Menu, 960, 596, rm::rm_Stats, false},
                                           NavCase{rm::rm_Options, 960, 340, rm::rm_OptionsVideo, false},
                                           NavCase{rm::rm_Options, 960, 544, rm::rm_OptionsControls, false},
                                           NavCase{rm::rm_Options, 960, 748, rm::rm_Menu, false},
                                           NavCase{rm::rm_Stats, 960, 748, rm::rm_Menu, false},
                                           NavCase{rm::rm_OptionsVideo, 960, 748, rm::rm_Options, true}));

TEST_F(GameMenus, ExitGameEndsTheProgram) {
    StartIn(rm::rm_Menu);
    Frames(6);
    Click(960, 798);
    EXPECT_EQ(Run_GetPendingRoom(), -100);
}

struct ToggleCase {
    int32_t object, room, x, y;
    const char* option;
    const char* on;
    const char* off;
};
class GameMenusToggle : public GameMenus, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(GameMenusToggle, AClickSwitchesTheOptionAndTheLabelFollows) {
    const ToggleCase& c = GetParam();
    // A value other than 0 and 1 counts as on, and one click turns it off.
    StartIn(c.room, [&c] { SetGlobal(c.option, 2); });
    CInstance* toggle = First(c.object);
    Frames(6);
    EXPECT_EQ(Text(toggle, "Text"), std::string(Text(toggle, "Text2")) + c.on);
    Click(c.x, c.y);
    EXPECT_EQ(Global(c.option).Real(), 0);
    EXPECT_EQ(Text(toggle, "Text"), std::string(Text(toggle, "Text2")) + c.off);
    Click(c.x, c.y);
    EXPECT_EQ(Global(c.option).Real(), 1);
}
INSTANTIATE_TEST_SUITE_P(
    Options, GameMenusToggle,
    ::testing::Values(ToggleCase{obj::obj_BtnGame1, rm::rm_OptionsGame, 960, 544, "AutoSwitch", "ON", "OFF"},
                      ToggleCase{obj::obj_BtnGame2, rm::rm_OptionsGame, 960, 442, "ShowArrows", "ON", "OFF"},
                      ToggleCase{obj::obj_BtnGame3, rm::rm_OptionsGame, 960, 340, "CameraRotate", "ON", "OFF"},
                      ToggleCase{obj::obj_BtnGame4, rm::rm_OptionsGame, 960, 238, "Controls", "DEFAULT", "ALTERNATE"},
                      ToggleCase{obj::obj_BtnVideo1, rm::rm_OptionsVideo, 960, 340, "PostFX", "ON", "OFF"}));

TEST_F(GameMenus, ToggleLabelsAndTheStoredGameOptions) {
    StartIn(rm::rm_OptionsGame);
    Frames(6);
    EXPECT_EQ(Text(First(obj::obj_BtnGame1), "Text"), "AUTO SWITCH WEAPONS: ON");
    Click(960, 340);
    EXPECT_EQ(Global("CameraRotate").Real(), 0);
    Click(960, 748);
    EXPECT_NE(ReadSave("game.ini").find("camerarotate=\"0"), std::string::npos) << ReadSave("game.ini");
    EXPECT_EQ(ReadSave("game.ini").find("post_fx"), std::string::npos);
}

struct SliderCase {
    int32_t distance;
    double volume;
};
class GameMenusSlider : public GameMenus, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(GameMenusSlider, HoldingOverTheBarSetsTheVolumeInTenths) {
    StartIn(rm::rm_OptionsAudio);
    Frames(1);
    // The bars run from x 987 to 1445; the button is held there.
    for (const int32_t y : {340, 442}) {
        const int32_t x = 987 + GetParam().distance;
        MoveTo(x, y);
        Press(x, y);
        Frames(2);
        Release(x, y);
        Frames(1);
    }
    EXPECT_DOUBLE_EQ(Global("SoundVolume").Real(), GetParam().volume);
    EXPECT_DOUBLE_EQ(Global("Music").Real(), GetParam().volume);
    EXPECT_EQ(Var(First(obj::obj_Slider1), "Pos").Real(), 987 + std::min(GetParam().distance, 458));
}
INSTANTIATE_TEST_SUITE_P(Distances, GameMenusSlider,
                         ::testing::Values(SliderCase{22, 0}, SliderCase{23, 0.1}, SliderCase{251, 0.5},
                                           SliderCase{252, 0.6}, SliderCase{436, 1}));

// The menus heard on the loopback device, with the default game's sounds and its music group
// loaded as the start-up loads them.
class GameMenusHeard : public GameMenus {
protected:
    void SetUp() override {
        Audio_Reset();
        ASSERT_TRUE(AudioDevice_OpenLoopback(audiotest::kRate));
        Audio_Init(true);
    }
    void TearDown() override {
        GameMenus::TearDown();
        Audio_Reset();
        AudioDevice_Close();
    }
    // Call from the start hook: the test's own file is loaded by then, and the room's first
    // instance starts the theme.
    void LoadSounds() {
        const std::string text = testsupport::ReadFile(SKARROW_DEFAULT_GAME);
        ASSERT_FALSE(text.empty());
        sounds.assign(text.begin(), text.end());
        GameData_Set(sounds.data(), uint32_t(sounds.size()));
        for (uint32_t at = 8; at + 8 <= sounds.size();) {
            const uint32_t size = Read_U32LE(&sounds[at + 4]);
            const GameChunk chunk{Read_U32LE(&sounds[at]), &sounds[at + 8], size, at + 8};
            if (memcmp(&sounds[at], "SOND", 4) == 0) ASSERT_TRUE(Audio_Load(chunk));
            if (memcmp(&sounds[at], "AGRP", 4) == 0) ASSERT_TRUE(AudioGroup_Load(chunk));
            if (memcmp(&sounds[at], "AUDO", 4) == 0) ASSERT_TRUE(Audio_WAVs(chunk));
            at += 8 + size;
        }
        Audio_PrepareSounds();
        GameData_Set(game.bytes.data(), uint32_t(game.bytes.size()));
        const std::string program = std::string(SKARROW_BINARY).substr(0, std::string(SKARROW_BINARY).rfind('/'));
        testsupport::WriteFile(folders.game + "/audiogroup2.dat", testsupport::ReadFile(program + "/audiogroup2.dat"));
        ASSERT_TRUE(AudioGroupLoad(2));
        for (int i = 0; i < 5000 && !AudioGroupIsLoaded(2); ++i) {
            Audio_Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(AudioGroupIsLoaded(2));
    }
    // The level of the mix over a quarter second, once a tenth of a second has let a new gain
    // settle.
    static double Level() {
        const audiotest::Stereo out = audiotest::Render(audiotest::kRate / 10 + audiotest::kRate / 4);
        return audiotest::Rms(out.left, audiotest::kRate / 10, out.Frames());
    }
    std::vector<uint8_t> sounds;
};

// The music slider sets the music group's gain as it moves: the theme, playing since the room
// began, is heard at half its level with the knob at the middle of the bar, and not at all at its
// left end.
TEST_F(GameMenusHeard, TheMusicSliderSetsTheThemesLevel) {
    StartIn(rm::rm_OptionsAudio, [this] { LoadSounds(); });
    Frames(6);
    const double full = Level();
    EXPECT_GT(full, 0.02) << "the theme plays";
    const struct {
        int32_t distance;
        double ratio;
    } table[] = {{251, 0.5}, {0, 0}, {436, 1}};
    for (const auto& c : table) {
        const int32_t x = 987 + c.distance;
        MoveTo(x, 442);
        Press(x, 442);
        Frames(2);
        Release(x, 442);
        Frames(1);
        EXPECT_NEAR(Level() / full, c.ratio, 0.05) << c.distance;
    }
}

TEST_F(GameMenus, TheKnobStartsWhereTheStoredVolumePutsItAndLabelsDoNothing) {
    StartIn(rm::rm_OptionsAudio, [] {
        SetGlobal("SoundVolume", 0.55);
        SetGlobal("Music", 2);
    });
    Frames(1);
    EXPECT_NEAR(Var(First(obj::obj_Slider1), "Pos").Real(), 987 + 0.55 * 458, 1e-9);
    EXPECT_NEAR(Var(First(obj::obj_Slider2), "Pos").Real(), 987 + 2 * 458, 1e-9);
    EXPECT_EQ(Var(First(obj::obj_Slider1), "Min").Real(), 987);
    EXPECT_EQ(Var(First(obj::obj_Slider1), "Max").Real(), 1445);
    Frames(6);
    Click(640, 340);
    EXPECT_EQ(Room(), rm::rm_OptionsAudio);
    EXPECT_EQ(Var(First(obj::obj_Audio1), "image_single").Real(), 1) << "a label lights up like a button";
    EXPECT_DOUBLE_EQ(Global("SoundVolume").Real(), 0.55);
}

TEST_F(GameMenus, RebindingTakesTheKeyFromTheActionThatHadIt) {
    StartIn(rm::rm_OptionsControls);
    Frames(6);
    CInstance* up = First(obj::obj_BtnControls1);
    CInstance* right = First(obj::obj_BtnControls4);
    EXPECT_EQ(Text(up, "Text"), "UP: W");
    Click(640, 578);
    EXPECT_EQ(Global("Active").Real(), 1);
    EXPECT_EQ(Var(right, "IsActive").Real(), 1);
    // A second wait cannot start while one runs.
    Click(640, 272);
    EXPECT_EQ(Var(up, "IsActive").Real(), 0);
    // Refused keys bind nothing; the button goes on waiting.
    for (const int32_t refused : {9, 82, 13}) {
        TapKey(refused);
        EXPECT_EQ(Global("KeyD").Real(), 68) << refused;
        EXPECT_EQ(Var(right, "IsActive").Real(), 1) << refused;
    }
    TapKey('W');
    EXPECT_EQ(Global("KeyD").Real(), 87);
    EXPECT_EQ(Global("KeyW").Real(), 7);
    EXPECT_EQ(Global("Active").Real(), 0);
    Frames(1);
    EXPECT_EQ(Text(right, "Text"), "RIGHT: W");
    EXPECT_EQ(Text(up, "Text"), "UP: ");
    // BACK stores the bindings.
    Click(960, 748);
    EXPECT_NE(ReadSave("game.ini").find("keyd=\"87"), std::string::npos) << ReadSave("game.ini");
    EXPECT_NE(ReadSave("game.ini").find("keyw=\"7"), std::string::npos);
}

// What the option screens store on the way out is what the next start reads, and the hints the
// play rooms build from then on name the key just bound.
TEST_F(GameMenus, TheNextStartReadsWhatTheScreensStoredAndHintsNameTheNewKey) {
    Place(obj::obj_Game, 960, 540, rm::rm_Mission7);
    StartIn(rm::rm_OptionsGame);
    Frames(6);
    Click(960, 340);  // camera effects off
    Click(960, 748);
    Frames(1);
    ASSERT_EQ(Room(), rm::rm_Options);
    Frames(6);
    Click(960, 442);
    Frames(7);
    ASSERT_EQ(Room(), rm::rm_OptionsAudio);
    MoveTo(987 + 251, 442);  // music at a half
    Press(987 + 251, 442);
    Frames(2);
    Release(987 + 251, 442);
    Frames(1);
    Click(960, 748);
    Frames(7);
    Click(960, 544);
    Frames(7);
    ASSERT_EQ(Room(), rm::rm_OptionsControls);
    Click(640, 272);
    TapKey('I');
    Click(960, 748);
    Frames(1);
    ASSERT_EQ(Room(), rm::rm_Options);

    // A new start: every global at its start value, then the files.
    GameInit();
    EXPECT_EQ(Global("CameraRotate").Real(), 0);
    EXPECT_DOUBLE_EQ(Global("Music").Real(), 0.5);
    EXPECT_EQ(Global("KeyW").Real(), 73);
    EXPECT_EQ(Global("KeyA").Real(), 65);
    fntest::Call("room_goto", rm::rm_Mission7);
    Frames(2);
    CInstance* game = First(obj::obj_Game);
    ASSERT_NE(game, nullptr);
    const Value hint = Var(game, "Hint", 0);
    EXPECT_EQ(hint.IsString() ? std::string(hint.Text()) : "<not a text>", "Move around with I,A,S,D keys and mouse.");
}

TEST_F(GameMenus, DefaultRestoresTheEightKeysAndAWaitGoesOn) {
    StartIn(rm::rm_OptionsControls, [] {
        SetGlobal("KeyW", 7);
        SetGlobal("KeyShift", 90);
    });
    Frames(6);
    Click(1280, 272);
    Click(960, 850);
    const char* keys[] = {"KeyW", "KeyA", "KeyS", "KeyD", "KeyInteract", "KeyShift", "KeyQ", "KeyEnter"};
    const double values[] = {87, 65, 83, 68, 32, 16, 81, 69};
    for (int32_t n = 0; n < 8; ++n) EXPECT_EQ(Global(keys[n]).Real(), values[n]) << keys[n];
    EXPECT_EQ(Global("Active").Real(), 1);
    EXPECT_EQ(Var(First(obj::obj_BtnControls5), "IsActive").Real(), 1);
}

TEST_F(GameMenus, AWaitingLabelBlinksEveryThirtySteps) {
    StartIn(rm::rm_OptionsControls);
    Frames(6);
    CInstance* up = First(obj::obj_BtnControls1);
    Click(640, 272);
    // The timer started with the button; its ticks fall on steps 30, 60, 90 after creation, and
    // the wait began at step 8: hidden from step 30 to 59.
    std::vector<double> seen;
    for (int32_t n = 0; n < 60; ++n) {
        Frames(1);
        seen.push_back(Var(up, "Blink").Real());
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 0.0), 30);
}

TEST_F(GameMenus, StatisticsShowCompletionAndPostersWithoutTheStorefront) {
    StartIn(rm::rm_Stats, [] {
        SetGlobal("steam_api", 0);
        SetGlobal("Progress", 37.4);
        for (int32_t n = 1; n <= 8; ++n) SetGlobalAt("Poster", n, n <= 3 ? 1 : 0);
    });
    CInstance* stats = First(obj::obj_ShowStats);
    EXPECT_EQ(Text(stats, "progress"), "game complete: 37%");
    EXPECT_EQ(Text(stats, "posters"), "posters found: 3/8");
    for (const char* row : {"stolen", "cops", "chair", "bat", "destroyed"}) EXPECT_EQ(Text(stats, row), "") << row;
    Frames(1);
    EXPECT_EQ(Var(stats, "color2").Real(), 0xDEDEDE);
}

// --- The pause menu ----------------------------------------------------------------------------

// A side-mission giver made a bare stand-in: an instance with no events of its own, which only the
// pause can stop.
constexpr int32_t kStill = 400;

class GameMenusPause : public GameMenus {
protected:
    GameMenusPause() { StandIn(kStill); }
    // A mission room with its mission controller, paused; the menu is up three steps later.
    void Pause(std::function<void()> hook = nullptr) {
        Place(obj::obj_Mission, 100, 100, rm::rm_Mission3);
        Place(kStill, 300, 300, rm::rm_Mission3);
        StartIn(rm::rm_Mission3, hook, false);
        Frames(1);
        fntest::Call("instance_create", 0, 0, obj::obj_Pause);
        Frames(3);
        ASSERT_NE(First(obj::obj_BtnUnpause), nullptr);
        Frames(6);
    }
    static Value Section() { return Var(First(obj::obj_Pause), "Section"); }
};

TEST_F(GameMenusPause, SectionsOpenAndCloseInsideThePauseMenu) {
    Pause();
    EXPECT_EQ(Section().IsString() ? std::string(Section().Text()) : "?", "");
    EXPECT_EQ(Var(First(obj::obj_BtnBack2), "visible").Real(), 0);
    EXPECT_EQ(Var(First(obj::obj_ShowStats), "visible").Real(), 1);
    EXPECT_EQ(Var(First(obj::obj_BtnGame1), "visible").Real(), 0);
    Click(364, 630);
    Frames(1);
    EXPECT_EQ(std::string(Section().Text()), "GAME");
    EXPECT_EQ(Var(First(obj::obj_BtnGame1), "visible").Real(), 1);
    EXPECT_EQ(Var(First(obj::obj_BtnBack2), "visible").Real(), 1);
    EXPECT_EQ(Var(First(obj::obj_ShowStats), "visible").Real(), 0);
    EXPECT_EQ(Var(First(obj::obj_Slider1), "visible").Real(), 0);
    // AUDIO opens straight from GAME and stores nothing.
    Click(364, 732);
    EXPECT_EQ(std::string(Section().Text()), "AUDIO");
    EXPECT_TRUE(ReadSave("game.ini").empty());
    // BACK stores the options and returns to the main page; the room stays.
    Click(1344, 748);
    Frames(1);
    EXPECT_EQ(std::string(Section().Text()), "");
    EXPECT_FALSE(ReadSave("game.ini").empty());
    EXPECT_EQ(Room(), rm::rm_Mission3);
    EXPECT_EQ(Var(First(obj::obj_ShowStats), "visible").Real(), 1);
}

TEST_F(GameMenusPause, ContinueBringsTheWorldBackAsItWas) {
    Pause();
    CInstance* car = nullptr;
    for (CInstance* i = Room_GetCurrent()->active.first; i; i = i->next)
        if (i->object_index == kStill) car = i;
    EXPECT_EQ(car, nullptr) << "frozen while paused";
    Click(364, 222);
    EXPECT_EQ(First(obj::obj_Pause), nullptr);
    EXPECT_EQ(First(obj::obj_BtnUnpause), nullptr);
    EXPECT_EQ(First(obj::obj_ShowStats), nullptr);
    ASSERT_NE(First(kStill), nullptr);
    EXPECT_EQ(Var(First(kStill), "x").Real(), 300);
    EXPECT_FALSE(ReadSave("game.ini").empty());
}

TEST_F(GameMenusPause, RetryAndQuitActOnlyOnARunningActivity) {
    Pause([] {
        SetGlobal("OnChallenge", 1);
        SetGlobal("InCar", 1);
    });
    EXPECT_EQ(Text(First(obj::obj_BtnQuitMission), "Text"), "QUIT CHALLENGE");
    Click(364, 324);
    EXPECT_EQ(First(obj::obj_Pause), nullptr);
    EXPECT_EQ(Var(First(obj::obj_Mission), "MissionCreated").Real(), 2);
    EXPECT_EQ(Global("InCar").Real(), 0);
}

TEST_F(GameMenusPause, WithoutAnActivityRetryAndQuitAreInactive) {
    Pause();
    CInstance* quit = First(obj::obj_BtnQuitMission);
    EXPECT_EQ(Text(quit, "Text"), "QUIT MISSION");
    Click(364, 426);
    EXPECT_NE(First(obj::obj_Pause), nullptr);
    EXPECT_EQ(Var(quit, "image_single").Real(), 0);
}

TEST_F(GameMenusPause, MainMenuLeavesForTheMenuRoom) {
    Pause();
    Click(364, 834);
    Frames(1);
    EXPECT_EQ(Room(), rm::rm_Menu);
}

// Over the city: Escape at the controller pauses, an options section opens and stores on its
// way out, and CONTINUE gives the world back as it was when the pause took hold: the same
// instances where they were, and the controller's traffic counter going on from where it
// stopped. (Without bodies or events of their own the two instances stand still in the city's
// physics world; the counter tells time.)
TEST_F(GameMenusPause, TheCityComesBackAsItWasAfterOptionsInThePause) {
    Place(obj::obj_Game, 960, 540, rm::rm_Game);
    Place(kStill, 1500, 700, rm::rm_Game);
    Place(kStill, 400, 900, rm::rm_Game);
    StartIn(rm::rm_Game, [] { SetGlobal("Intro", 0); }, false);
    CInstance* controller = First(obj::obj_Game);
    const std::vector<CInstance*> world = All(kStill);
    ASSERT_EQ(world.size(), 2u);
    Frames(3);
    TapKey(27);
    ASSERT_NE(First(obj::obj_Pause), nullptr);
    // The pause takes hold two steps after it came.
    for (int32_t n = 0; n < 3 && !All(kStill).empty(); ++n) Frames(1);
    ASSERT_TRUE(All(kStill).empty()) << "frozen";
    struct State {
        double x, y;
        bool operator==(const State&) const = default;
    };
    auto state = [](CInstance* i) { return State{Var(i, "x").Real(), Var(i, "y").Real()}; };
    const std::vector<State> before = {state(world[0]), state(world[1])};
    const double traffic = Var(controller, "Traffic").Real();
    EXPECT_EQ(traffic, 6) << "three steps, the two of the key, one more until the pause holds";
    Frames(6);
    Click(364, 630);        // GAME
    Click(960 + 384, 442);  // camera effects off
    Click(1344, 748);       // BACK stores
    EXPECT_EQ(Global("CameraRotate").Real(), 0);
    EXPECT_NE(ReadSave("game.ini").find("camerarotate=\"0"), std::string::npos);
    Frames(30);
    EXPECT_EQ(state(world[0]), before[0]) << "still while paused";
    EXPECT_EQ(Var(controller, "Traffic").Real(), traffic);
    Click(364, 222);  // CONTINUE
    EXPECT_EQ(First(obj::obj_Pause), nullptr);
    EXPECT_EQ(All(kStill), world) << "the same instances, in the same order";
    for (size_t n = 0; n < world.size(); ++n) EXPECT_EQ(state(world[n]), before[n]) << n;
    EXPECT_EQ(Var(controller, "Traffic").Real(), traffic + 1) << "one step on";
}

// --- Loading, fades and credits ----------------------------------------------------------------

TEST_F(GameMenus, TheLoadingIndicatorShowsItsFirstTwoFramesOnly) {
    StartIn(rm::rm_Loading);
    CInstance* loading = First(obj::obj_Loading);
    std::vector<int32_t> frames;
    for (int32_t n = 0; n < 24; ++n) {
        Frames(1);
        frames.push_back(int32_t(Var(loading, "sp").Real()));
    }
    const std::vector<int32_t> expected = {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0,
                                           1, 1, 1, 1, 1, 1, 0, 0, 0};
    EXPECT_EQ(frames, expected);
    // The 25th step goes on to the city; the screen comes along for one step and ends there.
    EXPECT_EQ(Room(), rm::rm_Loading);
    Frames(1);
    EXPECT_EQ(Room(), rm::rm_Game);
    EXPECT_NE(First(obj::obj_Loading), nullptr);
    Frames(1);
    EXPECT_EQ(First(obj::obj_Loading), nullptr);
}

TEST_F(GameMenus, FadeOutClearsABlackScreenInTwentyOneFrames) {
    StartIn(rm::rm_Options);
    fntest::Call("instance_create", 0, 0, obj::obj_FadeOut);
    Frames(20);
    ASSERT_NE(First(obj::obj_FadeOut), nullptr);
    EXPECT_NEAR(Var(First(obj::obj_FadeOut), "aa").Real(), 0, 1e-9);
    Frames(1);
    EXPECT_EQ(First(obj::obj_FadeOut), nullptr);
}

TEST_F(GameMenus, CreditsScrollUpAndLeaveForTheCityOnceOffScreen) {
    StartIn(rm::rm_Credits);
    CInstance* credits = First(obj::obj_Credits);
    Frames(2);
    EXPECT_EQ(Var(credits, "y").Real(), 860);
    // With y exactly at the limit the step waits one more frame.
    SetVar(credits, "y", -2464);
    Frames(1);
    EXPECT_EQ(Room(), rm::rm_Credits);
    Frames(1);
    EXPECT_EQ(Room(), rm::rm_Game);
}

// --- Tables ------------------------------------------------------------------------------------

TEST(GameMenuTables, EveryInstanceVariableHasASlotAndANameOfItsOwn) {
    std::vector<int32_t> slots;
    std::vector<std::string> names;
    for (int32_t i = 0; i < game::kInstanceVariableCount; ++i) {
        slots.push_back(game::kInstanceVariables[i].slot);
        names.push_back(game::kInstanceVariables[i].name);
    }
    std::sort(slots.begin(), slots.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(slots.begin(), slots.end()), slots.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

}  // namespace
