// The mission flow's own objects in a small physics room: the activity timer (its count, its
// pulse, what holds it and what stops it, its place on the GUI layer), the mission rooms'
// checkpoints and their notice, the result banners and the failure screen's buttons, and the
// destinations that close missions 9, 21, 25 and 37.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/IO/IO_Main.h"
#include "Game/Code/Game_Scripts.h"
#include "tests/game/GameTestSupport.h"

namespace {

using gametest::GameTest;
using qvl::Value;
namespace obj = game::obj;
namespace rm = game::rm;

constexpr int32_t kCar = 400;  // a side-mission giver, made a bare stand-in for the player's car

class GameMissionObjects : public GameTest {
protected:
    // The room with a still camera, the in-game controller (its particle systems) and the mission
    // controller without its events; the hook's instances are placed before the room starts.
    void StartRoom(std::function<void()> place = nullptr, std::function<void()> hook = nullptr) {
        Passive(obj::obj_Camera);
        Passive(obj::obj_LightMap);
        Place(obj::obj_Camera, 960, 540, rm::rm_New1);
        Place(obj::obj_Game, 960, 540, rm::rm_New1);
        Place(obj::obj_Mission, 0, 0, rm::rm_New1);
        if (place) place();
        StartIn(rm::rm_New1, [hook] {
            SetGlobal("Language", "ENG");
            if (hook) hook();
        });
        controller = First(obj::obj_Mission);
        ASSERT_NE(controller, nullptr);
    }
    static void Move(CInstance* i, double x, double y) {
        SetVar(i, "x", x);
        SetVar(i, "y", y);
    }
    void TearDown() override { EXPECT_EQ(errors.Take(), ""); }
    CInstance* controller = nullptr;
};

// ---- the timer ----

// Set to 3 in its first step, as its creator does: each second takes one off, the last five tick
// (the tick's voice lands in the timer's `play`), and it stays at 0, ticking on.
TEST_F(GameMissionObjects, TimerCountsDownEverySixtyStepsAndStopsAtZero) {
    StartRoom([this] { Place(obj::obj_Timer, 100, 100, rm::rm_New1); });
    CInstance* timer = First(obj::obj_Timer);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(Num(timer, "image_single"), 0);
    SetVar(timer, "Timer", 3);
    SetVar(timer, "play", -100);
    for (double left : {2, 1, 0}) {
        int32_t n = 0;
        while (Num(timer, "Timer") != left && n < 70) {
            Frames(1);
            ++n;
        }
        EXPECT_EQ(n, 60) << left;
        EXPECT_NE(Num(timer, "play"), -100) << "a tick at " << left;
        SetVar(timer, "play", -100);
    }
    Frames(60);
    EXPECT_EQ(Num(timer, "Timer"), 0);
    EXPECT_NE(Num(timer, "play"), -100) << "it ticks on at 0";
    EXPECT_EQ(Num(timer, "alarm", 0), 60) << "re-armed";
}

// A count of more than five does not tick; the timer follows the camera.
TEST_F(GameMissionObjects, TimerIsSilentAboveFiveAndFollowsTheCamera) {
    StartRoom([this] { Place(obj::obj_Timer, 100, 100, rm::rm_New1); });
    CInstance* timer = First(obj::obj_Timer);
    SetVar(timer, "Timer", 7);
    SetVar(timer, "play", -100);
    Move(First(obj::obj_Camera), 1234, 567);
    Frames(60);
    EXPECT_EQ(Num(timer, "Timer"), 6);
    EXPECT_EQ(Num(timer, "play"), -100);
    EXPECT_EQ(timer->x, 1234);
    EXPECT_EQ(timer->y, 567);
}

// The pulse rises by 0.05 a step to 1, turns in that same step, and falls back to 0 where only
// its direction turns: a 39-step cycle.
TEST_F(GameMissionObjects, TimerPulsesInAThirtyNineStepCycle) {
    StartRoom([this] { Place(obj::obj_Timer, 100, 100, rm::rm_New1); });
    CInstance* timer = First(obj::obj_Timer);
    const struct {
        int32_t step;
        double col2, back;
    } rows[] = {{1, 0.05, 0}, {19, 0.95, 0}, {20, 0.95, 1}, {21, 0.90, 1}, {38, 0.05, 1}, {39, 0, 0}, {40, 0.05, 0}};
    int32_t at = 0;
    for (const auto& row : rows) {
        Frames(row.step - at);
        at = row.step;
        EXPECT_NEAR(Num(timer, "col2"), row.col2, 1e-9) << "step " << row.step;
        EXPECT_EQ(Num(timer, "back"), row.back) << "step " << row.step;
    }
}

// What exists at a tick: a comic page holds the count but not the tick or the alarm; a result
// screen stops the timer for good (no count, no tick, the alarm left run out).
struct Holder {
    int32_t object;
    bool ticks;
};
class GameTimerHeld : public GameMissionObjects, public ::testing::WithParamInterface<Holder> {};

TEST_P(GameTimerHeld, AtATick) {
    const Holder& row = GetParam();
    Passive(row.object);
    StartRoom([this, &row] {
        Place(obj::obj_Timer, 100, 100, rm::rm_New1);
        Place(row.object, 0, 0, rm::rm_New1);
    });
    CInstance* timer = First(obj::obj_Timer);
    SetVar(timer, "Timer", 4);
    SetVar(timer, "play", -100);
    Frames(60);
    EXPECT_EQ(Num(timer, "Timer"), 4);
    EXPECT_EQ(Num(timer, "play") != -100, row.ticks);
    EXPECT_EQ(Num(timer, "alarm", 0), row.ticks ? 60 : 0);
    SetVar(timer, "play", -100);
    Frames(60);
    EXPECT_EQ(Num(timer, "Timer"), 4);
    EXPECT_EQ(Num(timer, "play") != -100, row.ticks) << "the next second";
}

INSTANTIATE_TEST_SUITE_P(Objects, GameTimerHeld,
                         ::testing::Values(Holder{obj::obj_CutScene, true}, Holder{obj::obj_MissionFailed, false},
                                           Holder{obj::obj_MissionComplete, false},
                                           Holder{obj::obj_ChallengeComplete, false},
                                           Holder{obj::obj_ChallengeFailed, false}));

// ---- the checkpoints ----

// The player, without its events but with its body, so that touching a checkpoint's sensor is a
// contact of the physics world.
class GameCheckpoints : public GameMissionObjects {
protected:
    GameCheckpoints() {
        Passive(obj::obj_Player);
        file.Objects()[obj::obj_Player].parent = -100;
        Passive(obj::obj_ShowCheckpoint);
    }
    void StartWithCheckpoints(double reached) {
        StartRoom(
            [this] {
                Place(obj::obj_GameCheckpoint, 600, 500, rm::rm_New1);
                Place(obj::obj_GameCheckpoint2, 1400, 500, rm::rm_New1);
                Place(obj::obj_Player, 1000, 900, rm::rm_New1);
            },
            [reached] {
                SetGlobal("GameCheckpoint", reached);
                // The weapons the mission's set-up hands out: slot 2 only, slot 2 selected.
                for (int32_t k = 1; k <= 8; ++k) SetWeapon(k, k == 2 ? 1 : 0);
                SetGlobal("SelWeapon", 2);
            });
        player = First(obj::obj_Player);
        ASSERT_NE(player, nullptr);
    }
    static void SetWeapon(int32_t k, double value) {
        Value v(value);
        Variable_SetByIndex(Code_GlobalSelf(), GlobalId("Weapon"), k, v.Raw());
    }
    void Teleport(double x, double y) {
        SetVar(player, "phy_position_x", x);
        SetVar(player, "phy_position_y", y);
        Frames(2);
    }
    CInstance* player = nullptr;
};

// The first checkpoint touched records its number and slots 3 to 8 and the selection, and shows
// the notice there; the other, and the same one touched again, do nothing more.
TEST_F(GameCheckpoints, TheFirstTouchedRecordsTheWeaponsOnce) {
    StartWithCheckpoints(0);
    for (int32_t k = 3; k <= 8; ++k) SetWeapon(k, k * 10);
    SetGlobal("SelWeapon", 5);
    Teleport(1400, 500);
    EXPECT_EQ(Global("GameCheckpoint").Real(), 2);
    for (int32_t k = 3; k <= 8; ++k) EXPECT_EQ(Global("SaveWeapon", k).Real(), k * 10) << k;
    EXPECT_EQ(Global("SaveCurrentWeapon").Real(), 5);
    ASSERT_EQ(All(obj::obj_ShowCheckpoint).size(), 1u);
    EXPECT_EQ(First(obj::obj_ShowCheckpoint)->x, 1400);
    EXPECT_EQ(First(obj::obj_ShowCheckpoint)->y, 500);
    // Later weapons are not recorded: neither by the other checkpoint nor by touching again.
    SetWeapon(3, 1);
    SetGlobal("SelWeapon", 3);
    Teleport(600, 500);
    Teleport(1000, 900);
    Teleport(1400, 500);
    EXPECT_EQ(Global("GameCheckpoint").Real(), 2);
    EXPECT_EQ(Global("SaveWeapon", 3).Real(), 30);
    EXPECT_EQ(Global("SaveCurrentWeapon").Real(), 5);
    EXPECT_EQ(All(obj::obj_ShowCheckpoint).size(), 1u);
}

// A retry: in the room's second step the checkpoint of the recorded number gives the weapons
// back over the set-up's; the other checkpoint, and a fresh attempt, leave them alone.
struct Retry {
    double reached;
    double slot3, selected;
};
class GameCheckpointRetry : public GameCheckpoints, public ::testing::WithParamInterface<Retry> {};

TEST_P(GameCheckpointRetry, RestoresInTheSecondStep) {
    const Retry& row = GetParam();
    StartWithCheckpoints(row.reached);
    // Recorded in an earlier attempt; the room start has just handed out the set-up's weapons.
    for (int32_t k = 3; k <= 8; ++k) {
        Value v(k * 10.0);
        Variable_SetByIndex(Code_GlobalSelf(), GlobalId("SaveWeapon"), k, v.Raw());
    }
    SetGlobal("SaveCurrentWeapon", 6);
    Frames(1);
    EXPECT_EQ(Global("Weapon", 3).Real(), 0) << "not in the first step";
    Frames(1);
    EXPECT_EQ(Global("Weapon", 3).Real(), row.slot3);
    EXPECT_EQ(Global("Weapon", 8).Real(), row.slot3 == 0 ? 0 : 80);
    EXPECT_EQ(Global("Weapon", 2).Real(), 1) << "slot 2 is the set-up's";
    EXPECT_EQ(Global("SelWeapon").Real(), row.selected);
}

INSTANTIATE_TEST_SUITE_P(Numbers, GameCheckpointRetry,
                         ::testing::Values(Retry{0, 0, 2}, Retry{1, 30, 6}, Retry{2, 30, 6}));

// The notice: grows and fades in over 10 steps, fades out from its 80th and is gone in its 90th.
TEST_F(GameMissionObjects, CheckpointNoticeLivesNinetySteps) {
    StartRoom([this] { Place(obj::obj_ShowCheckpoint, 600, 500, rm::rm_New1); });
    CInstance* notice = First(obj::obj_ShowCheckpoint);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(Num(notice, "fv"), 0);
    Frames(10);
    EXPECT_NEAR(Num(notice, "sc"), 1, 1e-9);
    EXPECT_NEAR(Num(notice, "fv"), 1, 1e-9);
    Frames(69);
    EXPECT_EQ(Num(notice, "fade"), 0);
    Frames(1);
    EXPECT_EQ(Num(notice, "fade"), 1) << "the 80th step";
    Frames(9);
    ASSERT_NE(First(obj::obj_ShowCheckpoint), nullptr) << "the 89th step";
    EXPECT_NEAR(Num(notice, "fv"), 0, 1e-9);
    Frames(1);
    EXPECT_EQ(First(obj::obj_ShowCheckpoint), nullptr) << "gone in the 90th";
}

// ---- the GUI layer ----

// At a 960-wide window the GUI is at half scale: the timer's plate at (480, 467), its seconds
// above it in white to grey, below five in white to red; the notice's origin at (480, 250).
TEST_F(GameMissionObjects, TimerAndNoticeOnTheGuiLayerAtHalfScale) {
    UseDevice(960, 540);
    StartRoom([this] {
        Place(obj::obj_Timer, 100, 100, rm::rm_New1);
        Place(obj::obj_ShowCheckpoint, 100, 100, rm::rm_New1);
    });
    CInstance* timer = First(obj::obj_Timer);
    SetVar(timer, "Timer", 12);
    Frames(10);
    EXPECT_EQ(Num(timer, "GUIScale"), 0.5);
    // White towards the grey of 81s, by col2 (0.5 after 10 steps).
    const double grey = Num(timer, "col");
    EXPECT_EQ(int32_t(grey) & 0xFF, 168);
    EXPECT_EQ(int32_t(grey) >> 8 & 0xFF, 168);
    EXPECT_EQ(int32_t(grey) >> 16, 168);
    SetVar(timer, "Timer", 4);
    Frames(1);
    const int32_t red = int32_t(Num(timer, "col"));
    EXPECT_EQ(red & 0xFF, 255) << "red stays";
    EXPECT_LT(red >> 8 & 0xFF, 160) << "green and blue fade";
    EXPECT_EQ(red >> 8 & 0xFF, red >> 16);
    // The plate (solid in the test's art) is 32 pixels at half scale round (480, 467).
    EXPECT_EQ(Pixel(466, 453) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(Pixel(466, 481) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_NE(Pixel(460, 467) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_NE(Pixel(466, 487) & 0xFFFFFF, 0xFFFFFFu);
    // The notice, fully in: 785 x 222 at half scale, its origin (392, 164) at (480, 250).
    EXPECT_EQ(Pixel(480 - 190, 250 - 80) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(Pixel(480 + 190, 250 + 25) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_NE(Pixel(480, 250 + 40) & 0xFFFFFF, 0xFFFFFFu);
}

// ---- the result screens and their buttons ----

// The banners that end by themselves grow and fade in over 10 steps, hold until their alarm at
// 120, fade out by 0.05 a step and are gone in the 140th step. The completion banner clears the
// checkpoint and reports 3 as it comes; the death banner reports 2 only as it goes.
struct Banner {
    int32_t object;
    double coming, going;
};
class GameBanner : public GameMissionObjects, public ::testing::WithParamInterface<Banner> {};

TEST_P(GameBanner, LivesOneHundredAndFortySteps) {
    const Banner& row = GetParam();
    StartRoom(nullptr, [] { SetGlobal("GameCheckpoint", 2); });
    SetVar(controller, "MissionCreated", 1);
    // The music voice a controller's set-up starts, which the completion stops.
    for (CInstance* c : All(obj::obj_Mission)) SetVar(c, "music", -1);
    const double id = fntest::Call("instance_create", 100, 100, double(row.object)).real();
    CInstance* banner = First(row.object);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->id, int32_t(id));
    EXPECT_EQ(Num(controller, "MissionCreated"), row.coming);
    EXPECT_EQ(Global("GameCheckpoint").Real(), row.object == obj::obj_MissionComplete ? 0 : 2);
    EXPECT_EQ(Num(banner, "alarm", 0), 120);
    EXPECT_EQ(Num(banner, "sc"), 0);
    EXPECT_EQ(Num(banner, "fv"), 0);
    Frames(10);
    EXPECT_NEAR(Num(banner, "sc"), 1, 1e-9);
    EXPECT_NEAR(Num(banner, "fv"), 1, 1e-9);
    Frames(109);
    EXPECT_EQ(Num(banner, "fade"), 0) << "the 119th step";
    Frames(1);
    EXPECT_EQ(Num(banner, "fade"), 1) << "the 120th step";
    EXPECT_NEAR(Num(banner, "fv"), 0.95, 1e-9);
    Frames(19);
    ASSERT_NE(First(row.object), nullptr) << "the 139th step";
    EXPECT_NEAR(Num(banner, "fv"), 0, 1e-9);
    EXPECT_EQ(Num(controller, "MissionCreated"), row.coming);
    Frames(1);
    EXPECT_EQ(First(row.object), nullptr) << "gone in the 140th";
    EXPECT_EQ(Num(controller, "MissionCreated"), row.going);
    EXPECT_EQ(Global("PlayerDead").Real(), 0);
}

INSTANTIATE_TEST_SUITE_P(Banners, GameBanner,
                         ::testing::Values(Banner{obj::obj_MissionComplete, 3, 3}, Banner{obj::obj_MissionDead, 1, 2}));

// The banner that closes the last mission runs the credits once: the room changes, and the
// progress file keeps that they ran; with the credits already seen it ends as any other.
struct Closing {
    double credits;
    int32_t room;
};
class GameLastBanner : public GameMissionObjects, public ::testing::WithParamInterface<Closing> {};

TEST_P(GameLastBanner, RunsTheCreditsOnce) {
    const Closing& row = GetParam();
    StartRoom(nullptr, [&row] {
        SetGlobal("Mission", 40);
        SetGlobal("Credits", row.credits);
    });
    for (CInstance* c : All(obj::obj_Mission)) SetVar(c, "music", -1);
    fntest::Call("instance_create", 100, 100, double(obj::obj_MissionComplete));
    Frames(140);
    EXPECT_EQ(First(obj::obj_MissionComplete), nullptr);
    EXPECT_EQ(Run_CurrentRoom(), row.room);
    EXPECT_EQ(Global("Credits").Real(), 1);
    const std::string progress = testsupport::ReadFile(folders.save + "skarrow_data.dat");
    if (row.credits == 0) {
        EXPECT_NE(progress.find("credits=\"1.000000\""), std::string::npos) << progress;
    } else {
        EXPECT_EQ(progress, "") << "no save";
    }
}

INSTANTIATE_TEST_SUITE_P(Credits, GameLastBanner,
                         ::testing::Values(Closing{0, rm::rm_Credits}, Closing{1, rm::rm_New1}));

// The death banner and the failure screen made while the player is on foot or at the wheel: the
// car is let go either way; the failure screen takes a player on foot off the street and pauses
// the game; the corpse and the wanted display go.
struct Made {
    int32_t object;
    bool inCar;
    bool playerStays;
    double paused;
};
class GameResultScreen : public GameMissionObjects, public ::testing::WithParamInterface<Made> {};

TEST_P(GameResultScreen, LetsTheCarGoAndClearsTheStreet) {
    const Made& row = GetParam();
    StandIn(obj::obj_Player);
    StandIn(kCar);
    StandIn(obj::obj_PlayerDead);
    StandIn(obj::obj_Wanted);
    StartRoom([this] {
        Place(obj::obj_Player, 500, 500, rm::rm_New1);
        Place(kCar, 700, 500, rm::rm_New1);
        Place(obj::obj_PlayerDead, 500, 600, rm::rm_New1);
        Place(obj::obj_Wanted, 0, 0, rm::rm_New1);
    });
    CInstance* car = First(kCar);
    SetVar(car, "Driving", row.inCar ? 2 : 0);
    SetGlobal("InCar", row.inCar ? 1 : 0);
    SetGlobal("Car", car->id);
    fntest::Call("instance_create", 100, 100, double(row.object));
    EXPECT_EQ(First(obj::obj_Player) != nullptr, row.playerStays);
    EXPECT_EQ(Num(car, "Driving"), 0);
    EXPECT_EQ(Global("InCar").Real(), 0);
    EXPECT_EQ(Global("Paused").Real(), row.paused);
    EXPECT_EQ(First(obj::obj_PlayerDead), nullptr);
    EXPECT_EQ(First(obj::obj_Wanted), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Screens, GameResultScreen,
                         ::testing::Values(Made{obj::obj_MissionDead, true, true, 0},
                                           Made{obj::obj_MissionFailed, false, false, 1},
                                           Made{obj::obj_MissionFailed, true, true, 1}));

// The failure screen's buttons: CONTINUE and RETRY each sit, from their first step, under their
// place of the 1920 x 1080 layout stretched over view 0, and light up (frame 1, light grey on dark
// red) while the pointer is over them, plain (frame 0, grey on dark grey) otherwise.
TEST_F(GameMissionObjects, FailureButtonsLightUnderThePointer) {
    StartRoom();
    fntest::Call("instance_create", 100, 100, double(obj::obj_MissionFailed));
    CInstance* go = First(obj::obj_BtnContinue2);
    CInstance* again = First(obj::obj_BtnRetry2);
    ASSERT_NE(go, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(std::string(Var(go, "Text").Text()), "CONTINUE");
    EXPECT_EQ(std::string(Var(again, "Text").Text()), "RETRY");
    IO_OnMouseMove(5, 5);
    Frames(1);
    CInstance* camera = First(obj::obj_Camera);
    const double vx = Num(camera, "view_xview", 0), vy = Num(camera, "view_yview", 0);
    const double sx = Num(camera, "view_wview", 0) / 1920, sy = Num(camera, "view_hview", 0) / 1080;
    EXPECT_EQ(go->x, vx + sx * 678);
    EXPECT_EQ(again->x, vx + sx * 1238);
    EXPECT_EQ(go->y, vy + sy * 725);
    EXPECT_EQ(again->y, vy + sy * 725);
    struct Look {
        double frame, caption, shadow;
    };
    const Look plain{0, 10066329, 5789784}, lit{1, 14606046, 1183146};
    auto looks = [](CInstance* button, const Look& look) {
        return Num(button, "image_single") == look.frame && Num(button, "coln") == look.caption &&
               Num(button, "cols") == look.shadow;
    };
    EXPECT_TRUE(looks(go, plain));
    EXPECT_TRUE(looks(again, plain));
    IO_OnMouseMove(int32_t(1238 + 200), 725 - 60);
    Frames(1);
    EXPECT_TRUE(looks(again, lit)) << "the pointer inside the button's 458 x 142";
    EXPECT_TRUE(looks(go, plain));
    IO_OnMouseMove(1238 + 240, 725);
    Frames(1);
    EXPECT_TRUE(looks(again, plain)) << "just outside it, plain again in the next step";
    EXPECT_EQ(Global("Paused").Real(), 1);
}

// Pressed over one button and released over the other: the choice is the one under the pointer
// at the release, which removes the screen and both buttons and tells the controller.
struct Release {
    double pressX, releaseX;
    double state;
};
class GameFailureChoice : public GameMissionObjects, public ::testing::WithParamInterface<Release> {};

TEST_P(GameFailureChoice, IsTheButtonUnderTheRelease) {
    const Release& row = GetParam();
    StartRoom();
    SetVar(controller, "MissionCreated", 1);
    fntest::Call("instance_create", 100, 100, double(obj::obj_MissionFailed));
    Frames(1);
    IO_OnMouseMove(int32_t(row.pressX), 725);
    IO_OnMouseDown(1, int32_t(row.pressX), 725);
    Frames(1);
    IO_OnMouseMove(int32_t(row.releaseX), 725);
    Frames(1);
    ASSERT_NE(First(obj::obj_MissionFailed), nullptr) << "held";
    IO_OnMouseUp(1, int32_t(row.releaseX), 725);
    Frames(1);
    EXPECT_EQ(First(obj::obj_MissionFailed), nullptr);
    EXPECT_EQ(First(obj::obj_BtnContinue2), nullptr);
    EXPECT_EQ(First(obj::obj_BtnRetry2), nullptr);
    EXPECT_EQ(Global("Paused").Real(), 0);
    EXPECT_EQ(Num(controller, "MissionCreated"), row.state);
}

INSTANTIATE_TEST_SUITE_P(Buttons, GameFailureChoice,
                         ::testing::Values(Release{678, 1238, 2}, Release{1238, 678, 4}));

// ---- the destinations ----

// Missions 21 and 37: 39 steps on the spot and a step off count nothing; 40 in a row end the
// mission: the destination and the timer go, the comic opens, the arrow goes off, and a player in
// the car is let out.
struct Stay {
    int32_t object;
    double mission;
    const char* page;
    bool inCar;
};
class GameStayDestination : public GameMissionObjects, public ::testing::WithParamInterface<Stay> {};

TEST_P(GameStayDestination, FortyStepsInARowEndTheMission) {
    const Stay& row = GetParam();
    // The car a real body (the in-game controller reads its speed), without its events.
    StandIn(obj::obj_Player);
    Passive(obj::obj_Car2);
    file.Objects()[obj::obj_Car2].parent = -100;
    const int32_t carObject = obj::obj_Car2;
    Passive(obj::obj_CutScene);
    Passive(obj::obj_Timer);
    StartRoom(
        [this, &row] {
            Place(row.object, 1000, 500, rm::rm_New1);
            Place(obj::obj_Timer, 0, 0, rm::rm_New1);
            Place(row.inCar ? carObject : obj::obj_Player, 1500, 500, rm::rm_New1);
        },
        [&row] { SetGlobal("Mission", row.mission); });
    CInstance* dest = First(row.object);
    CInstance* who = First(row.inCar ? carObject : obj::obj_Player);
    ASSERT_NE(dest, nullptr);
    SetGlobal("InCar", row.inCar ? 1 : 0);
    SetGlobal("Car", row.inCar ? who->id : -4);
    SetVar(controller, "Target", dest->id);
    Frames(1);
    EXPECT_EQ(Num(dest, "Ready"), 1);
    // A body goes where its physics position is put in the physics phase, after the step
    // events: the destination sees the car a step later than the player on foot.
    auto put = [&row, who](double x) {
        SetVar(who, row.inCar ? "phy_position_x" : "x", x);
        SetVar(who, row.inCar ? "phy_position_y" : "y", 500);
    };
    const int32_t lag = row.inCar ? 1 : 0;
    put(1000);
    Frames(lag + 38);
    if (lag) put(1500);
    Frames(1);
    EXPECT_EQ(Num(dest, "Interacting"), 39);
    if (!lag) put(1500);
    Frames(1);
    EXPECT_EQ(Num(dest, "Interacting"), 0) << "a step off";
    put(1000);
    Frames(lag + 39);
    ASSERT_NE(First(row.object), nullptr);
    Frames(1);
    EXPECT_EQ(First(row.object), nullptr);
    EXPECT_EQ(First(obj::obj_Timer), nullptr);
    ASSERT_NE(First(obj::obj_CutScene), nullptr);
    EXPECT_EQ(std::string(Var(First(obj::obj_CutScene), "Image").Text()), row.page);
    EXPECT_EQ(Num(First(obj::obj_CutScene), "End"), 2);
    EXPECT_EQ(Num(controller, "Target"), -4);
    if (row.inCar) EXPECT_EQ(Num(who, "Driving"), 3);
}

INSTANTIATE_TEST_SUITE_P(Missions, GameStayDestination,
                         ::testing::Values(Stay{obj::obj_M21Dest, 21, "22-1", false},
                                           Stay{obj::obj_M37Dest, 37, "38-1", true}));

// Mission 9: the limo parked for 40 steps with the player at the wheel lets the player out; the
// comic starts in the first step with the player on foot, once.
TEST_F(GameMissionObjects, MissionNineWaitsForThePlayerOutOfTheLimo) {
    StandIn(obj::obj_Limo);
    StandIn(obj::obj_Player);
    Passive(obj::obj_CutScene);
    StartRoom([this] {
        Place(obj::obj_M9Dest, 1000, 500, rm::rm_New1);
        Place(obj::obj_Limo, 1000, 500, rm::rm_New1);
    },
              [] { SetGlobal("Mission", 9); });
    CInstance* dest = First(obj::obj_M9Dest);
    CInstance* limo = First(obj::obj_Limo);
    SetVar(controller, "Target", limo->id);
    Frames(1);
    EXPECT_EQ(Num(dest, "Ready"), 0) << "the limo holds the objective";
    Frames(38);
    EXPECT_EQ(Num(dest, "Interacting"), 39);
    SetVar(controller, "Target", dest->id);
    Frames(1);
    EXPECT_EQ(Num(dest, "Interacting"), 41);
    EXPECT_EQ(Num(limo, "Driving"), 3);
    EXPECT_EQ(Num(controller, "Target"), -4);
    EXPECT_EQ(First(obj::obj_CutScene), nullptr);
    Frames(5);
    EXPECT_EQ(Num(dest, "Interacting"), 41) << "waiting";
    // The player is out: the marker goes and the comic opens.
    SetVar(controller, "Target", limo->id);
    fntest::Call("instance_create", 1300, 500, double(obj::obj_Player));
    Frames(1);
    EXPECT_EQ(First(obj::obj_M9Dest), nullptr);
    ASSERT_EQ(All(obj::obj_CutScene).size(), 1u);
    EXPECT_EQ(std::string(Var(First(obj::obj_CutScene), "Image").Text()), "10-1");
    EXPECT_EQ(Num(controller, "Target"), -4);
}

// Mission 25: within 100 pixels, strictly (the boxes are whole pixels), the player's car wins and the rival's then changes
// nothing; the rival there first raises the failure screen while the controller watches.
struct Finish {
    double car, rival, watching;
    bool won, failed;
};
class GameRaceFinish : public GameMissionObjects, public ::testing::WithParamInterface<Finish> {};

TEST_P(GameRaceFinish, TheFirstCarWithinAHundredPixels) {
    const Finish& row = GetParam();
    StandIn(kCar);
    StandIn(obj::obj_ThomasCar);
    Passive(obj::obj_CutScene);
    Passive(obj::obj_MissionFailed);
    StartRoom([this] {
        Place(obj::obj_M25Dest, 1000, 500, rm::rm_New1);
        Place(kCar, 1800, 500, rm::rm_New1);
        Place(obj::obj_ThomasCar, 1000, 1000, rm::rm_New1);
    },
              [] { SetGlobal("Mission", 25); });
    CInstance* dest = First(obj::obj_M25Dest);
    CInstance* car = First(kCar);
    CInstance* rival = First(obj::obj_ThomasCar);
    SetGlobal("Car", car->id);
    SetVar(controller, "MissionCreated", row.watching);
    // Each car moved so that the gap, box to box as the game measures it, is the row's.
    auto gap = [dest](CInstance* i) { return qvl::fn::distance_to_object(qvl::Scope(dest, dest), i->id).Real(); };
    Move(car, car->x - (gap(car) - row.car), car->y);
    Move(rival, rival->x, rival->y - (gap(rival) - row.rival));
    ASSERT_NEAR(gap(car), row.car, 1e-6);
    ASSERT_NEAR(gap(rival), row.rival, 1e-6);
    Frames(2);
    EXPECT_EQ(Num(dest, "Won"), row.won ? 1 : 0);
    EXPECT_EQ(First(obj::obj_CutScene) != nullptr, row.won);
    if (row.won) EXPECT_EQ(Num(First(obj::obj_CutScene), "Sub"), 2);
    EXPECT_EQ(All(obj::obj_MissionFailed).size(), row.failed ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Gaps, GameRaceFinish,
                         ::testing::Values(Finish{99, 300, 1, true, false}, Finish{100, 300, 1, false, false},
                                           Finish{300, 100, 1, false, false}, Finish{300, 99, 1, false, true},
                                           Finish{300, 99, 0, false, false}, Finish{99, 99, 1, true, false}));

}  // namespace
