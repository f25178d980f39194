// obj_Player in the city room: its creation and end, walking, running and facing under scripted
// keys and mouse.
#include <algorithm>
#include <cmath>

#include "tests/game/GamePlayerSupport.h"

namespace {

using namespace gameplayer;

constexpr double kPi = 3.14159265358979323846;

TEST_F(GamePlayer, CreationGivesEveryVariableItsStartValue) {
    beforeStart = [] { SetGlobal("PlayerDead", 1); };
    StartPlayer(1000, 800);
    struct Start {
        const char* name;
        double value;
    } const starts[] = {
        {"dir", 0},         {"MaxSpeed", 0.42},   {"MaxRunSpeed", 0.68}, {"Running", 0},    {"Anim", 0},
        {"AnimSpeed", 0.5}, {"AnimFrames", 20},   {"Body", 931},         {"PunchSprite", 932}, {"Punch", 0},
        {"PunchAnim", 0},   {"FireRate", 0},      {"Reload", 0},         {"ReloadT", 0},    {"Throw", 0},
        {"GetIn", 0},       {"GetInTimer", 0},    {"Jump", 1},           {"saying", 0},     {"Height", 50},
        {"Shadow", 2},      {"ShadowSprite", 752}, {"Depth", -450},      {"image_speed", 0},
    };
    for (const Start& s : starts) EXPECT_TRUE(Var(player, s.name) == s.value) << s.name;
    EXPECT_FLOAT_EQ(float(Num(player, "prevx")), 1000.0f);
    EXPECT_FLOAT_EQ(float(Num(player, "prevy")), 800.0f);
    EXPECT_DOUBLE_EQ(Var(player, "alarm", 1).Real(), 300);
    EXPECT_FALSE(Var(player, "tdir").IsNumber()) << "set by the first step";
    EXPECT_TRUE(Global("PlayerDead") == 0);
    EXPECT_EQ(errors.Take(), "");
}

// The magazine goes back to the reserve when the player is destroyed, and only then if loaded.
struct DestroyCase {
    const char* name;
    double clip, weaponAfter, reloadAfter;
};

class GamePlayerDestroy : public GamePlayer, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(GamePlayerDestroy, ReturnsALoadedMagazine) {
    const DestroyCase& c = GetParam();
    StartPlayer();
    Arm({{1, 1}, {3, 10}}, 3, c.clip);
    SetVar(player, "Reload", 2);
    fntest::CallAs(player, player, "instance_destroy");
    EXPECT_DOUBLE_EQ(Weapon(3), c.weaponAfter);
    EXPECT_TRUE(Global("Clip") == 0);
    EXPECT_TRUE(Var(player, "Reload") == c.reloadAfter);
}

INSTANTIATE_TEST_SUITE_P(Magazines, GamePlayerDestroy,
                         ::testing::Values(DestroyCase{"FiveShots", 5, 15, 0}, DestroyCase{"Empty", 0, 10, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RoomEndCase {
    const char* name;
    int selected;
    double clip, weaponAfter, clipAfter;
};

class GamePlayerRoomEnd : public GamePlayer, public ::testing::WithParamInterface<RoomEndCase> {};

// With a firearm the magazine goes back whatever it holds; with fists or bat nothing changes.
TEST_P(GamePlayerRoomEnd, ReturnsTheMagazineOfAFirearm) {
    const RoomEndCase& c = GetParam();
    StartPlayer();
    Arm({{1, 1}, {2, 1}, {3, 10}}, c.selected, c.clip);
    SetVar(player, "Reload", 1);
    fntest::Call("room_goto", rm::rm_Init);
    Frames(1);
    EXPECT_EQ(First(obj::obj_Player), nullptr) << "the room has ended";
    EXPECT_DOUBLE_EQ(Weapon(3), c.weaponAfter);
    EXPECT_DOUBLE_EQ(Global("Clip").Real(), c.clipAfter);
}

INSTANTIATE_TEST_SUITE_P(Weapons, GamePlayerRoomEnd,
                         ::testing::Values(RoomEndCase{"Fists", 1, 5, 10, 5}, RoomEndCase{"Bat", 2, 5, 10, 5},
                                           RoomEndCase{"PistolLoaded", 3, 4, 14, 0},
                                           RoomEndCase{"PistolEmpty", 3, 0, 10, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The drawing depth grows with the distance from the player's box to the camera.
class GamePlayerDepth : public GamePlayer, public ::testing::WithParamInterface<std::pair<double, double>> {};

TEST_P(GamePlayerDepth, FollowsTheDistanceToTheCamera) {
    const auto [cameraDx, depth] = GetParam();
    StartPlayer(1000, 1000, rm::rm_Game, cameraDx);
    Frames(1);
    EXPECT_NEAR(Num(player, "depth"), depth, 1e-3);
}

// 300 px outside the box (its right edge is 49 px right of the origin), and inside it.
INSTANTIATE_TEST_SUITE_P(Camera, GamePlayerDepth, ::testing::Values(std::pair{349.0, -150.0}, std::pair{20.0, -450.0}));

// Movement: one step from standstill, measured on the body. The push is the force along the
// heading for one step of 1/60 s on a circle of radius 35 px and density 0.0008, then damped.
struct MoveCase {
    const char* name;
    int controls;
    std::vector<int32_t> keys;
    int32_t pointerDx;       // the pointer this far right of the player
    double rotation;         // phy_rotation after the step
    double heading;          // direction of the velocity, clockwise degrees (NAN: no motion)
    double factor;           // the push in MaxSpeed
};

class GamePlayerMove : public GamePlayer, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(GamePlayerMove, OneStepPushesAlongTheHeading) {
    const MoveCase& c = GetParam();
    beforeStart = [&] { SetGlobal("Controls", c.controls); };
    StartPlayer();
    MouseAt(1000 + c.pointerDx, 1000);
    Frames(1);
    for (int32_t key : c.keys) KeyDown(key);
    Frames(1);
    const double vx = Num(player, "phy_speed_x"), vy = Num(player, "phy_speed_y");
    const double metres = 35 * 0.025;
    const double mass = 0.0008 * kPi * metres * metres;
    const double unit = 0.42 / mass / 60 / (1 + 20.0 / 60) / 0.025 / 60;  // px a step
    if (std::isnan(c.heading)) {
        EXPECT_NEAR(std::hypot(vx, vy), 0, 1e-9);
    } else {
        EXPECT_NEAR(std::hypot(vx, vy) / unit, c.factor, 1e-3);
        EXPECT_NEAR(std::atan2(vy, vx) * 180 / kPi, c.heading, 1e-3);
    }
    EXPECT_NEAR(std::remainder(Num(player, "phy_rotation") - c.rotation, 360), 0, 1e-3);
    EXPECT_TRUE(Var(player, "Running") == 0) << "standing start: not yet above speed 5";
    EXPECT_EQ(errors.Take(), "");
}

constexpr int32_t W = 87, A = 65, S = 83, D = 68, Shift = 16;

INSTANTIATE_TEST_SUITE_P(
    Keys, GamePlayerMove,
    ::testing::Values(MoveCase{"Style0Forward", 0, {W}, 300, 0, 0, 1},
                      MoveCase{"Style0Backward", 0, {S}, 300, 0, 180, 0.5},
                      MoveCase{"Style0StrafeLeft", 0, {A}, 300, -90, -90, 1 / 1.5},
                      MoveCase{"Style0StrafeRight", 0, {D}, 300, 90, 90, 1 / 1.5},
                      MoveCase{"Style0RunFromStandstill", 0, {W, Shift}, 300, 0, 0, 0.68 / 0.42},
                      // 30 pixels outside the box (its right edge is 49 px right of the origin).
                      MoveCase{"Style0PointerNear", 0, {W}, 79, 0, NAN, 0},
                      MoveCase{"Style1Up", 1, {W}, 79, -90, -90, 1},
                      MoveCase{"Style1Down", 1, {S}, 79, -270, 90, 1},
                      MoveCase{"Style1Left", 1, {A}, 79, -180, 180, 1},
                      MoveCase{"Style1Right", 1, {D}, 79, 0, 0, 1},
                      MoveCase{"Style1UpAndRight", 1, {W, D}, 300, 0, -45, std::sqrt(2.0)},
                      MoveCase{"Style1Run", 1, {D, Shift}, 300, 0, 0, 0.68 / 0.42}),
    [](const auto& info) { return std::string(info.param.name); });

// Running needs the run key and a speed above 5; letting go of the keys ends it.
TEST_F(GamePlayer, RunningOnlyAboveSpeedFive) {
    StartPlayer();
    MouseAt(1300, 1000);
    Frames(1);
    KeyDown(D);
    KeyDown(Shift);
    int steps = 0;
    while (!(Var(player, "phy_speed") > 5) && steps < 200) {
        EXPECT_TRUE(Var(player, "Running") == 0) << "step " << steps;
        Frames(1);
        ++steps;
    }
    ASSERT_LT(steps, 200);
    Frames(1);
    EXPECT_TRUE(Var(player, "Running") == 1);
    KeyUp(D);
    Frames(1);
    EXPECT_TRUE(Var(player, "Running") == 0) << "no movement key held";
}

// The facing turns by sin(difference) x 15 a step toward the pointer; straight behind, not at all.
struct FacingCase {
    int32_t dx, dy;
    double dir;
};

class GamePlayerFacing : public GamePlayer, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(GamePlayerFacing, TurnsTowardThePointer) {
    const FacingCase& c = GetParam();
    StartPlayer();
    MouseAt(1000 + c.dx, 1000 + c.dy);
    Frames(1);
    EXPECT_NEAR(Num(player, "dir"), c.dir, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Pointer, GamePlayerFacing,
                         ::testing::Values(FacingCase{0, -300, -15}, FacingCase{0, 300, 15}, FacingCase{-300, 0, 0},
                                           FacingCase{300, -300, -15 * std::sin(kPi / 4)}));

// The walk cycle: each step adds min(AnimSpeed x 2, speed / 15) below speed 6 and
// min(AnimSpeed x 2, speed / 13) from 6, with the speed the body had when the step began; past
// AnimFrames it starts again at 0, and standing still it rests at 0.
TEST_F(GamePlayer, WalkCycleAdvancesWithSpeedAndWraps) {
    StartPlayer();
    SetVar(player, "Anim", 7);
    Frames(1);
    EXPECT_TRUE(Var(player, "Anim") == 0) << "standing still";
    KeyDown(D);
    KeyDown(Shift);
    bool wrapped = false, fast = false;
    for (int step = 0; step < 80; ++step) {
        const double speed = Num(player, "phy_speed"), before = Num(player, "Anim");
        Frames(1);
        double expected = before;
        if (speed >= 6) expected += std::min(1.0, speed / 13), fast = true;
        else if (speed > 1) expected += std::min(1.0, speed / 15);
        else if (speed < 1) expected = 0;
        if (expected > 20) expected = 0, wrapped = true;
        EXPECT_NEAR(Num(player, "Anim"), expected, 1e-9) << "step " << step << " speed " << speed;
    }
    EXPECT_TRUE(wrapped);
    EXPECT_TRUE(fast);
}

}  // namespace

namespace {

// The intro walk: the path gives the heading and the body is pushed along it; at the path's end
// the intro controller goes, even while the game is paused.
TEST_F(GamePlayer, IntroWalkFollowsThePathAndEndsTheIntro) {
    Writer::Path& path = file.Paths().Add("pa_Intro");
    path.closed = 0;
    path.points = {{1000, 1000, 100}, {1000, 800, 100}};
    Place(obj::obj_Intro, 0, 0, rm::rm_Game);
    beforeStart = [this] {
        SetGlobal("Intro", 1);
        for (uint32_t at = 8; at + 8 <= game.bytes.size();) {
            const uint32_t size = Read_U32LE(&game.bytes[at + 4]);
            if (memcmp(&game.bytes[at], "PATH", 4) == 0)
                ASSERT_TRUE(Path_Load(GameChunk{Read_U32LE(&game.bytes[at]), &game.bytes[at + 8], size, at + 8}));
            at += 8 + size;
        }
    };
    StartPlayer();
    Frames(1);
    // As the intro objects do: the player faces up the street, then starts along the path.
    SetVar(player, "direction", 90);
    SetVar(player, "phy_rotation", -90);
    fntest::CallAs(player, player, "path_start", 0, 4, 0, 1);
    SetGlobal("Paused", 1);
    Frames(1);
    EXPECT_NEAR(Num(player, "direction"), 90, 1e-3) << "up the path";
    EXPECT_NEAR(Num(player, "dir"), 90, 1e-3);
    EXPECT_NEAR(Num(player, "phy_rotation"), -90, 1e-3);
    int steps = 0;
    while (!(Var(player, "path_position") > 0.99) && steps < 200) Frames(1), ++steps;
    ASSERT_LT(steps, 200);
    EXPECT_NE(First(obj::obj_Intro), nullptr) << "removed by the step after";
    Frames(1);
    EXPECT_EQ(First(obj::obj_Intro), nullptr);
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace
