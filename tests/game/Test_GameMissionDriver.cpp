// A new game played through the mission driver: from the main menu through the loading room into
// the city, the intro, the opening stage, the marker of mission 1 and its comic, the truck and the
// three trash cans, the closing comic and the completion banner, to stage 2 with the marker of the
// first shoot-out; the progress file read at each stage.
#include "tests/game/GameMissionDriver.h"

namespace {

using namespace gamemission;

class GameMissionDriver : public MissionDriver {};

TEST_F(GameMissionDriver, NewGamePlaysTheIntroStageZeroAndMissionOneToStageTwo) {
    StartAtMenu();
    Frames(6);
    Click(960, 494);
    ASSERT_GE(Until(80, [] { return Run_CurrentRoom() == rm::rm_Game; }), 0);
    Frames(1);
    // Stage 0 set up in the city's first step: the progress file has the stage and the intro on.
    ASSERT_NE(Controller(), nullptr);
    EXPECT_EQ(Mission(), 0);
    EXPECT_EQ(State(), 1);
    EXPECT_EQ(Progress()["mission"], 0);
    EXPECT_EQ(Progress()["intro"], 1);
    ASSERT_NE(Player(), nullptr);
    EXPECT_NEAR(Player()->x, 27939, 1);
    EXPECT_NEAR(Player()->y, 20684, 1);
    ASSERT_NE(First(obj::obj_Intro), nullptr);
    EXPECT_EQ(Global("Paused").Real(), 1);
    CInstance* marker = Actor(1);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->object_index, obj::obj_Mission1Start);
    EXPECT_TRUE(IsTarget(marker));
    EXPECT_EQ(Actor(2)->object_index, obj::obj_Homeless);

    // The intro walks the player up its path and ends at its end.
    const int32_t intro = Until(600, [] { return First(obj::obj_Intro) == nullptr; });
    ASSERT_GE(intro, 0);
    EXPECT_EQ(Global("Intro").Real(), 0);
    EXPECT_EQ(Global("Paused").Real(), 0);
    EXPECT_NEAR(Player()->y, 19756, 12);

    // To the marker: its comic opens, and 75 steps on the stage hands over to mission 1, which is
    // set up at once behind the comic and saved.
    ASSERT_GE(WalkTo(29204, 19817, 0, 900, [] { return First(obj::obj_CutScene) != nullptr; }), 0);
    EXPECT_EQ(std::string(Var(First(obj::obj_CutScene), "Image").Text()), "1-1");
    ASSERT_GE(Until(80, [] { return Mission() == 1; }), 0);
    EXPECT_EQ(State(), 1);
    EXPECT_EQ(Progress()["mission"], 1);
    EXPECT_EQ(Progress()["intro"], 0);
    EXPECT_EQ(Global("OnMission").Real(), 1);
    CInstance* truck = Actor(1);
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->object_index, obj::obj_Car2);
    EXPECT_TRUE(IsTarget(truck));
    ASSERT_GE(CloseComic(200), 0);
    EXPECT_NE(First(obj::obj_FadeOut), nullptr) << "a closed page fades back from black";

    // Into the truck: the objective moves to the first can.
    ASSERT_GE(WalkToDoor(truck, 600), 0);
    Tap(kEnter);
    ASSERT_GE(Until(60, [] { return Global("InCar").Real() == 1; }), 0);
    ASSERT_GE(Until(30, [] { return IsTarget(Actor(2)); }), 0);

    // Each can: drive to it, get out, press the interact key beside it and stay for the ring.
    for (int32_t can = 2; can <= 4; ++can) {
        CInstance* bin = Actor(can);
        ASSERT_NE(bin, nullptr);
        if (Global("InCar").Real() == 0) {
            ASSERT_GE(WalkToDoor(Actor(1), 900), 0) << can;
            Tap(kEnter);
            ASSERT_GE(Until(60, [] { return Global("InCar").Real() == 1; }), 0) << can;
        }
        // From the left, so that the truck stands square to the street and its door is free.
        ASSERT_GE(DriveTo(bin->x - 900, bin->y + 250, 150, 3000), 0) << "can " << can;
        ASSERT_GE(DriveTo(bin->x, bin->y + 250, 150, 3000), 0) << "can " << can;
        ASSERT_GE(GetOut(3), 0) << can;
        // Beside the can, as close as the can asks.
        ASSERT_GE(WalkAcross(bin->x, bin->y, 0, 600, [bin] { return Beside(bin, 20); }), 0) << can;
        Tap(kSpace);
        EXPECT_EQ(Var(bin, "Interacting").Real(), 2) << "can " << can;
        if (can < 4) {
            ASSERT_GE(Until(120, [can] { return IsTarget(Actor(can + 1)); }), 0) << can;
            if (can == 2) EXPECT_EQ(Global("Hint").Real(), 5);
        }
    }
    // The last can opens the closing comic; closing it shows the banner, which finishes the mission.
    ASSERT_GE(Until(120, [] { return First(obj::obj_CutScene) != nullptr; }), 0);
    EXPECT_EQ(std::string(Var(First(obj::obj_CutScene), "Image").Text()), "2-1");
    EXPECT_EQ(Num(Controller(), "Target"), -4);
    ASSERT_GE(CloseComic(200), 0);
    EXPECT_NE(First(obj::obj_MissionComplete), nullptr);
    EXPECT_EQ(Mission(), 2) << "finished in the banner's first step";
    EXPECT_EQ(State(), 0) << "stage 2 waits for the banner";
    EXPECT_EQ(Progress()["mission"], 1);
    // Once the banner has gone, stage 2 saves and places the marker of mission 3.
    ASSERT_GE(Until(160, [] { return First(obj::obj_MissionComplete) == nullptr; }), 0);
    Frames(1);
    EXPECT_EQ(State(), 1);
    EXPECT_EQ(Progress()["mission"], 2);
    EXPECT_EQ(Global("OnMission").Real(), 0);
    ASSERT_NE(Actor(1), nullptr);
    EXPECT_EQ(Actor(1)->object_index, obj::obj_Mission2Start);
    EXPECT_NEAR(Actor(1)->x, 29353, 1);
    EXPECT_NEAR(Actor(1)->y, 28310, 1);
    EXPECT_TRUE(IsTarget(Actor(1)));
    EXPECT_EQ(First(obj::obj_Car2), nullptr) << "the truck went with the mission";
    EXPECT_NE(Player(), nullptr) << "the player stays";
}

class GameMissionFlow : public MissionDriver {};

// Death in free roam: the death banner, its fade-out asks for the reset, and the stage puts a new
// player at its start point with the marker placed anew.
TEST_F(GameMissionFlow, DeathInFreeRoamRespawnsAtTheStagesStart) {
    Activity stage2;
    stage2.mission = 2;
    Enter(rm::rm_Game, stage2);
    Frames(1);
    ASSERT_EQ(State(), 1);
    ASSERT_NE(Player(), nullptr);
    EXPECT_NEAR(Player()->x, 28757, 1);
    SetGlobal("Health", -1);
    ASSERT_GE(Until(300, [] { return First(obj::obj_MissionDead) != nullptr; }), 0);
    Frames(1);
    EXPECT_EQ(All(obj::obj_MissionDead).size(), 1u) << "one death, one banner";
    const int32_t gone = Until(200, [] { return First(obj::obj_MissionDead) == nullptr; });
    EXPECT_GE(gone, 138);
    EXPECT_LE(gone, 140);
    EXPECT_EQ(Global("PlayerDead").Real(), 0);
    // The reset in the controller's next step, the set-up in the one after.
    EXPECT_EQ(Until(3, [] { return State() == 1; }), 2) << "reset and set up again";
    ASSERT_NE(Player(), nullptr);
    EXPECT_NEAR(Player()->x, 28757, 1);
    EXPECT_NEAR(Player()->y, 23989, 1);
    ASSERT_NE(Actor(1), nullptr);
    EXPECT_EQ(Actor(1)->object_index, obj::obj_Mission2Start);
}

// Mission 1 lost: the failure screen with its two buttons; Retry sets the mission up again,
// Continue goes back to stage 0.
struct Choice {
    int32_t button;
    CodeFunction released;
    double mission;
    int32_t actor;
};
class GameMissionFailed : public MissionDriver, public ::testing::WithParamInterface<Choice> {};

TEST_P(GameMissionFailed, TheButtonsRetryOrGoBackAStage) {
    const Choice& row = GetParam();
    Activity mission1;
    mission1.mission = 1;
    Enter(rm::rm_Game, mission1);
    Frames(1);
    ASSERT_EQ(State(), 1);
    SetGlobal("Health", -1);
    ASSERT_GE(Until(300, [] { return First(obj::obj_MissionFailed) != nullptr; }), 0);
    EXPECT_EQ(Global("Paused").Real(), 1);
    ASSERT_NE(First(obj::obj_BtnRetry2), nullptr);
    ASSERT_NE(First(obj::obj_BtnContinue2), nullptr);
    CallAs(First(row.button), row.released);
    EXPECT_EQ(First(obj::obj_MissionFailed), nullptr);
    EXPECT_EQ(First(obj::obj_BtnRetry2), nullptr);
    EXPECT_EQ(First(obj::obj_BtnContinue2), nullptr);
    EXPECT_EQ(Global("Paused").Real(), 0);
    EXPECT_EQ(Global("PlayerDead").Real(), 0);
    Frames(2);
    EXPECT_EQ(Mission(), row.mission);
    EXPECT_EQ(State(), 1);
    ASSERT_NE(Actor(1), nullptr);
    EXPECT_EQ(Actor(1)->object_index, row.actor);
    EXPECT_NE(Player(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Buttons, GameMissionFailed,
                         ::testing::Values(Choice{obj::obj_BtnRetry2, game::qvl_Object_obj_BtnRetry2_Mouse_7, 1,
                                                  obj::obj_Car2},
                                           Choice{obj::obj_BtnContinue2, game::qvl_Object_obj_BtnContinue2_Mouse_7, 0,
                                                  obj::obj_Mission1Start}));

}  // namespace
