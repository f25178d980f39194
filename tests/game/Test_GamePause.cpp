// The pause switch and the pause screen: the world frozen under the pause menu and brought back
// as it was, Escape's timing, and the menu's build and tear-down.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Game/Code/Game_Scripts.h"
#include "tests/game/GameTestSupport.h"

namespace {

using gametest::GameTest;
using qvl::Value;

constexpr int32_t kMover = 400;  // a side-mission giver, made a bare stand-in
constexpr int32_t kEscape = 27;

// The state of an instance that a pause must not touch.
struct Snapshot {
    double x, y, hspeed, vspeed, alarm0;
    bool operator==(const Snapshot&) const = default;
};

class GamePause : public GameTest {
protected:
    void StartIn(int32_t room) {
        StandIn(kMover);
        file.Header().roomOrder = std::vector<int32_t>{room};
        Start();
        // Every global at its start value, as at launch.
        ScriptValue result;
        Value_MakeReal(&result, 0);
        game::qvl_Script_game_init(Code_GlobalSelf(), Code_GlobalSelf(), &result, 0, nullptr);
        Value_Free(&result);
        SetGlobal("RW", 1920);
        SetGlobal("RH", 1080);
        // The storefront glue, not in these rooms, keeps the completion figure the statistics show.
        SetGlobal("Progress", 0);
    }
    static void SetGlobal(const char* name, double value) {
        Variable_GlobalSet(GlobalId(name), kArrayNoIndex, Value(value).Raw());
    }
    CInstance* Create(int32_t object, double x, double y) {
        const double id = fntest::Call("instance_create", x, y, object).real();
        return Instance_FindById(int32_t(id));
    }
    Snapshot Take(CInstance* i) {
        return {Var(i, "x").Real(), Var(i, "y").Real(), Var(i, "hspeed").Real(), Var(i, "vspeed").Real(),
                Var(i, "alarm", 0).Real()};
    }
    void Set(CInstance* i, const char* name, double value, int32_t element = kArrayNoIndex) {
        const int32_t builtin = Variable_FindBuiltin(name);
        const int32_t id = builtin >= 0 ? builtin : kVariableIdGameBase + Code_Variable_FindInstance(name);
        Variable_SetByIndex(i, id, element, Value(value).Raw());
    }
    void TapEscape() {
        KeyDown(kEscape);
        Frames(1);
        KeyUp(kEscape);
        Frames(1);
    }
    // Active instances of the current room by object.
    static int Count(int32_t object) {
        int n = 0;
        for (CInstance* i = Room_GetCurrent()->active.first; i; i = i->next)
            if (i->object_index == object && !i->marked) ++n;
        return n;
    }
    static int CountAll() {
        int n = 0;
        for (CInstance* i = Room_GetCurrent()->active.first; i; i = i->next)
            if (!i->marked) ++n;
        return n;
    }
};

TEST_F(GamePause, FreezesTheWorldUnderTheMenuAndBringsItBackAsItWas) {
    Place(game::obj::obj_Mouse, 0, 0, game::rm::rm_Options);
    Place(game::obj::obj_Steam, 0, 0, game::rm::rm_Options);
    Place(kMover, 100, 200, game::rm::rm_Options);
    StartIn(game::rm::rm_Options);
    CInstance* mover = First(kMover);
    ASSERT_NE(mover, nullptr);
    Set(mover, "hspeed", 3);
    Set(mover, "vspeed", -2);
    Set(mover, "alarm", 40, 0);
    Frames(1);
    CInstance* pause = Create(game::obj::obj_Pause, 500, 400);
    ASSERT_NE(pause, nullptr);
    EXPECT_DOUBLE_EQ(Var(pause, "Ready").Real(), 0);
    EXPECT_DOUBLE_EQ(Var(pause, "MenuShown").Real(), 0);
    EXPECT_DOUBLE_EQ(Var(pause, "alarm", 0).Real(), 2);
    Frames(1);
    EXPECT_DOUBLE_EQ(Var(pause, "Ready").Real(), 0) << "one step in, the world still runs";
    EXPECT_EQ(Count(kMover), 1);
    Frames(1);
    EXPECT_DOUBLE_EQ(Var(pause, "Ready").Real(), 1);
    EXPECT_DOUBLE_EQ(Var(pause, "MenuShown").Real(), 1);
    // Only the controller, the cursor, the storefront glue and the 27 menu objects run.
    EXPECT_EQ(Count(kMover), 0);
    EXPECT_EQ(Count(game::obj::obj_Pause), 1);
    EXPECT_EQ(Count(game::obj::obj_Mouse), 1);
    EXPECT_EQ(Count(game::obj::obj_Steam), 1);
    EXPECT_EQ(CountAll(), 30);
    EXPECT_DOUBLE_EQ(Var(mover, "view_wview", 0).Real(), 1920);
    EXPECT_DOUBLE_EQ(Var(mover, "view_hview", 0).Real(), 1080);

    const Snapshot frozen = Take(mover);
    Frames(30);
    EXPECT_EQ(Take(mover), frozen) << "nothing moves while paused";

    TapEscape();
    EXPECT_EQ(Count(game::obj::obj_Pause), 0);
    EXPECT_EQ(Count(kMover), 1);
    EXPECT_EQ(CountAll(), 3) << "the menu is gone";
    // The world comes back in the release frame's key pass, so it moves once in that frame's
    // motion pass, from exactly where it stopped.
    EXPECT_EQ(Take(mover), (Snapshot{frozen.x + 3, frozen.y - 2, 3, -2, frozen.alarm0}));
    EXPECT_DOUBLE_EQ(frozen.x, 106) << "two steps of play after the pause controller came";
    EXPECT_FALSE(testsupport::ReadFile(folders.save + "game.ini").empty()) << "the options are written";
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GamePause, EscapeBeforeThePauseTookHoldIsIgnored) {
    Place(kMover, 100, 200, game::rm::rm_Options);
    StartIn(game::rm::rm_Options);
    KeyDown(kEscape);
    Frames(1);
    CInstance* pause = Create(game::obj::obj_Pause, 0, 0);
    KeyUp(kEscape);
    Frames(1);
    EXPECT_EQ(Count(game::obj::obj_Pause), 1) << "Ready was still 0";
    Frames(1);
    EXPECT_DOUBLE_EQ(Var(pause, "Ready").Real(), 1);
    EXPECT_EQ(Count(kMover), 0) << "the pause completes";
    TapEscape();
    EXPECT_EQ(Count(game::obj::obj_Pause), 0) << "a later release ends it";
    EXPECT_EQ(Count(kMover), 1);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GamePause, InTheCityOnlyTheSquareAroundThePauseComesBack) {
    Place(kMover, 13999, 10000, game::rm::rm_Game);
    Place(kMover, 10000, 6001, game::rm::rm_Game);
    Place(kMover, 14500, 10000, game::rm::rm_Game);
    Place(kMover, 10000, 5000, game::rm::rm_Game);
    StartIn(game::rm::rm_Game);
    Create(game::obj::obj_Pause, 10000, 10000);
    Frames(2);
    ASSERT_EQ(Count(kMover), 0);
    TapEscape();
    EXPECT_EQ(Count(game::obj::obj_Pause), 0);
    std::vector<double> back;
    for (CInstance* i = Room_GetCurrent()->active.first; i; i = i->next)
        if (i->object_index == kMover) back.push_back(Var(i, "x").Real() + Var(i, "y").Real());
    std::sort(back.begin(), back.end());
    EXPECT_EQ(back, (std::vector<double>{16001, 23999})) << "the two within 4000 pixels";
}

// In a 960 x 540 window with Resolution 0: the frame frozen when the pause came, drawn at half
// size from the window's corner under a 0.6 black veil, beside the menu panel. The room is blue
// from the moment the pause comes, so only the frozen frame can show its red.
TEST_F(GamePause, DrawsTheFrozenFrameUnderTheVeil) {
    UseDevice(960, 540);
    file.Rooms()[game::rm::rm_Options].colour = 255;
    Place(kMover, 100, 200, game::rm::rm_Options);
    StartIn(game::rm::rm_Options);
    SetGlobal("Resolution", 0);
    // The surface at the 1920 x 1080 of the game's layout, which the pause copies whole.
    fntest::Call("surface_resize", Var(First(kMover), "application_surface").Real(), 1920, 1080);
    Frames(2);
    CInstance* pause = Create(game::obj::obj_Pause, 0, 0);
    Set(pause, "background_colour", 0xFF0000);
    Frames(1);
    EXPECT_EQ(Pixel(400, 100) & 0xFFFFFF, 0x0000FFu) << "not yet paused: the room, drawn blue, and no veil";
    Frames(2);
    ASSERT_DOUBLE_EQ(Var(pause, "Ready").Real(), 1);
    EXPECT_DOUBLE_EQ(Var(pause, "GUIScale").Real(), 0.5);
    EXPECT_DOUBLE_EQ(Var(pause, "GUIScaleY").Real(), 0.5);
    // Red under the veil: 255 x 0.4.
    const uint32_t frozen = Pixel(400, 100);
    EXPECT_NEAR(int((frozen >> 16) & 0xFF), 102, 3) << std::hex << frozen;
    EXPECT_LE(int((frozen >> 8) & 0xFF), 3) << std::hex << frozen;
    EXPECT_LE(int(frozen & 0xFF), 3) << std::hex << frozen;
    // The menu panel, 640 wide from x 50 of the layout, solid white in these tests: 25 to 345.
    EXPECT_EQ(Pixel(200, 300) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_NE(Pixel(350, 300) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(errors.Take(), "");
}

// The pause menu as game_pause builds it, with view 0 at (100, 50).
struct MenuRow {
    int32_t object;
    double x, y;
};
constexpr MenuRow kMenu[27] = {
    {game::obj::obj_BtnUnpause, 364, 222},     {game::obj::obj_BtnRetryPause, 364, 324},
    {game::obj::obj_BtnQuitMission, 364, 426}, {game::obj::obj_BtnControls1, 1024, 238},
    {game::obj::obj_BtnControls2, 1024, 340},  {game::obj::obj_BtnControls3, 1024, 442},
    {game::obj::obj_BtnControls4, 1024, 544},  {game::obj::obj_BtnControls5, 1600, 238},
    {game::obj::obj_BtnControls6, 1600, 340},  {game::obj::obj_BtnControls7, 1600, 442},
    {game::obj::obj_BtnControls8, 1600, 544},  {game::obj::obj_BtnBack2, 1344, 748},
    {game::obj::obj_BtnControls9, 1344, 850},  {game::obj::obj_BtnControls, 364, 528},
    {game::obj::obj_BtnGame1, 1344, 238},      {game::obj::obj_BtnGame2, 1344, 340},
    {game::obj::obj_BtnGame3, 1344, 442},      {game::obj::obj_BtnGame4, 1344, 544},
    {game::obj::obj_BtnGame, 364, 630},        {game::obj::obj_Audio1, 1024, 238},
    {game::obj::obj_Slider1, 1536, 238},       {game::obj::obj_Audio2, 1024, 340},
    {game::obj::obj_Slider2, 1536, 340},       {game::obj::obj_BtnQuitMenu, 364, 834},
    {game::obj::obj_BtnAudio, 364, 732},       {game::obj::obj_BtnExitGame, 364, 956},
    {game::obj::obj_ShowStats, 1260, 540},
};

class GamePauseSwitch : public GamePause {
protected:
    void SetUp() override {
        StartIn(game::rm::rm_Options);
        pause = Create(game::obj::obj_Pause, 0, 0);
        ASSERT_NE(pause, nullptr);
        SetView(100, 50);
    }
    void SetView(double x, double y) {
        Set(pause, "view_xview", x, 0);
        Set(pause, "view_yview", y, 0);
    }
    void Switch() {
        ScriptValue result;
        Value_MakeReal(&result, 7);
        game::qvl_Script_game_pause(pause, pause, &result, 0, nullptr);
        EXPECT_DOUBLE_EQ(result.real, 0);
        Value_Free(&result);
    }
    CInstance* pause = nullptr;
};

TEST_F(GamePauseSwitch, BuildsTheMenuInOrderAtTheViewCorner) {
    Switch();
    EXPECT_DOUBLE_EQ(Var(pause, "MenuShown").Real(), 1);
    EXPECT_DOUBLE_EQ(Var(pause, "xv").Real(), 100);
    EXPECT_DOUBLE_EQ(Var(pause, "yv").Real(), 50);
    for (int32_t n = 0; n < 27; ++n) {
        CInstance* button = Instance_FindById(int32_t(Var(pause, "btn", n).Real()));
        ASSERT_NE(button, nullptr) << n;
        EXPECT_EQ(button->object_index, kMenu[n].object) << n;
        EXPECT_DOUBLE_EQ(Var(button, "x").Real(), 100 + kMenu[n].x) << n;
        EXPECT_DOUBLE_EQ(Var(button, "y").Real(), 50 + kMenu[n].y) << n;
    }
    EXPECT_EQ(CountAll(), 28);
}

TEST_F(GamePauseSwitch, TearDownSkipsButtonsAlreadyGoneAndRepeatsHarmlessly) {
    Switch();
    CInstance* gone = Instance_FindById(int32_t(Var(pause, "btn", 5).Real()));
    fntest::CallAs(gone, gone, "instance_destroy");
    SetView(300, 200);
    Switch();
    EXPECT_EQ(CountAll(), 1) << "every other button destroyed";
    EXPECT_DOUBLE_EQ(Var(pause, "MenuShown").Real(), 1);
    EXPECT_DOUBLE_EQ(Var(pause, "xv").Real(), 300) << "taken again on tear-down";
    EXPECT_DOUBLE_EQ(Var(pause, "yv").Real(), 200);
    Create(kMover, 0, 0);
    Switch();
    EXPECT_EQ(CountAll(), 2) << "a further call changes nothing";
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GamePauseSwitch, AnyOtherStateOnlyTakesTheViewCorner) {
    Set(pause, "MenuShown", 2);
    Switch();
    EXPECT_EQ(CountAll(), 1);
    EXPECT_DOUBLE_EQ(Var(pause, "xv").Real(), 100);
}

}  // namespace
