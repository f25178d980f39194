// The shoot-out missions through the mission driver, one row per fight: the hand-over from the
// city into the fight's room, a death and the retry that brings every enemy back, the win (the foe
// object gone) with its closing comic and banner, and the hand-over to the next free-roam stage in
// the city with its marker; the last fight leads to the credits and to the stage after it.

#include "Files/Run/Run_Room.h"
#include "tests/game/GameMissionDriver.h"

namespace {

using namespace gamemission;

struct Fight {
    const char* room;
    int32_t roomIndex;
    double mission;
    int32_t foe;            // the object whose last instance ends the fight
    const char* page;       // the closing comic's first page
    double playerX, playerY;  // where the next stage puts the player in the city
    int32_t marker;         // the next stage's marker (-1: none)
    double markerX, markerY;
};

class GameShootOut : public MissionDriver, public ::testing::WithParamInterface<Fight> {
protected:
    static double Weapon(int32_t slot) { return Global("Weapon", slot).Real(); }
    static void SetWeapon(int32_t slot, double owned) {
        const Value v(owned);
        Variable_SetByIndex(Code_GlobalSelf(), GlobalId("Weapon"), slot, const_cast<ScriptValue*>(v.Raw()));
    }
};

TEST_P(GameShootOut, EnteredLostRetriedAndWon) {
    const Fight& c = GetParam();
    laidOut = {c.room};
    Activity fight;
    fight.mission = c.mission;
    Enter(rm::rm_Game, fight);
    // In the city the set-up saves and asks for the fight's room; the room's own controller sets
    // the fight up in its first step.
    Frames(1);
    ASSERT_EQ(Run_CurrentRoom(), c.roomIndex);
    EXPECT_EQ(Progress()["mission"], c.mission);
    Frames(1);
    ASSERT_NE(Controller(), nullptr);
    EXPECT_EQ(State(), 1);
    EXPECT_EQ(Global("OnMission").Real(), 1);
    EXPECT_EQ(Num(Controller(), "Target"), -4) << "no arrow in a fight";
    EXPECT_EQ(Num(Controller(), "Won"), 0);
    EXPECT_EQ(Num(Controller(), "Level"), c.roomIndex);
    // The first fight is fought with the fists; the later ones with the bat.
    const bool first = c.mission == 3;
    EXPECT_EQ(Global("SelWeapon").Real(), first ? 1 : 2);
    EXPECT_EQ(Weapon(2), first ? 0 : 1);
    for (int32_t slot = 3; slot <= 8; ++slot) EXPECT_EQ(Weapon(slot), 0) << slot;
    const size_t placed = Enemies().size();
    ASSERT_GT(placed, 0u);

    // One enemy down, then the player dies: the failure screen; Retry restarts the room, whose
    // set-up saves again, and every enemy is back.
    Kill(Enemies().front());
    ASSERT_GE(Until(60, [placed] { return Enemies().size() == placed - 1; }), 0);
    SetGlobal("Health", -1);
    ASSERT_GE(Until(300, [] { return First(obj::obj_MissionFailed) != nullptr; }), 0);
    EXPECT_EQ(State(), 1);
    ASSERT_GE(Retry(), 0);
    EXPECT_EQ(Run_CurrentRoom(), c.roomIndex);
    EXPECT_EQ(Mission(), c.mission);
    EXPECT_EQ(Progress()["mission"], c.mission);
    EXPECT_EQ(Enemies().size(), placed);
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(Global("PlayerDead").Real(), 0);

    // The foe gone, the closing comic starts, once. A boss fight is won with enemies left.
    for (CInstance* e : Enemies())
        if (c.foe == obj::obj_Enemy1 || e->object_index == c.foe) Kill(e);
    ASSERT_GE(Until(60, [] { return First(obj::obj_CutScene) != nullptr; }), 0);
    EXPECT_EQ(std::string(Var(First(obj::obj_CutScene), "Image").Text()), c.page);
    EXPECT_EQ(Num(Controller(), "Won"), 1);
    if (c.foe != obj::obj_Enemy1) {
        EXPECT_FALSE(Enemies().empty()) << "the boss alone ends the fight";
        for (CInstance* e : Enemies()) Kill(e);
    }
    ASSERT_GE(CloseComic(200), 0);
    EXPECT_EQ(All(obj::obj_CutScene).size(), 0u);
    ASSERT_NE(First(obj::obj_MissionComplete), nullptr);
    EXPECT_EQ(Mission(), c.mission + 1) << "moved on in the banner's first step";
    EXPECT_EQ(State(), 0) << "the next stage waits for the banner";
    EXPECT_EQ(Progress()["mission"], c.mission);

    // Once the banner has gone, the next stage saves and goes back to the city.
    ASSERT_GE(Until(200, [] { return First(obj::obj_MissionComplete) == nullptr; }), 0);
    if (c.marker < 0) {
        // After the last fight the credits run first, and the progress file keeps that they did.
        ASSERT_GE(Until(2, [] { return Run_CurrentRoom() == rm::rm_Credits; }), 0);
        EXPECT_EQ(Global("Credits").Real(), 1);
        EXPECT_EQ(Progress()["mission"], 40);
        EXPECT_EQ(Progress()["credits"], 1);
        // The credits' end brought near.
        ASSERT_NE(First(obj::obj_Credits), nullptr);
        First(obj::obj_Credits)->y = -2400;
    }
    ASSERT_GE(Until(120, [] { return Run_CurrentRoom() == rm::rm_Game && State() == 1; }), 0);
    EXPECT_EQ(Mission(), c.mission + 1);
    EXPECT_EQ(Progress()["mission"], c.mission + 1);
    EXPECT_EQ(Global("OnMission").Real(), 0);
    ASSERT_NE(Player(), nullptr);
    EXPECT_NEAR(Player()->x, c.playerX, 1);
    EXPECT_NEAR(Player()->y, c.playerY, 1);
    if (c.marker < 0) {
        EXPECT_EQ(Num(Controller(), "ii"), 1);
        EXPECT_EQ(Num(Controller(), "Target"), -4) << "no marker, no arrow: the story ends here";
        Frames(1);
        EXPECT_EQ(Mission(), 40);
        EXPECT_EQ(State(), 1);
    } else {
        CInstance* marker = Actor(1);
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->object_index, c.marker);
        EXPECT_NEAR(marker->x, c.markerX, 1);
        EXPECT_NEAR(marker->y, c.markerY, 1);
        EXPECT_TRUE(IsTarget(marker));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fights, GameShootOut,
    ::testing::Values(
        Fight{"rm_Mission3", rm::rm_Mission3, 3, obj::obj_Enemy1, "4-1", 29353, 28310, obj::obj_Mission5Start, 27570,
              29850},
        Fight{"rm_Mission7", rm::rm_Mission7, 7, obj::obj_Enemy1, "8-1", 46240, 32628, obj::obj_Mission9Start, 46100,
              32300},
        Fight{"rm_Mission11", rm::rm_Mission11, 11, obj::obj_Kubo, "12-1", 16034, 38158, obj::obj_Mission13Start, 8806,
              26184},
        Fight{"rm_Mission15", rm::rm_Mission15, 15, obj::obj_Enemy1, "16-1", 40785, 32035, obj::obj_Mission17Start,
              40785, 31135},
        Fight{"rm_Mission19", rm::rm_Mission19, 19, obj::obj_Enemy1, "20", 40380, 3680, obj::obj_Mission21Start, 39485,
              3570},
        Fight{"rm_Mission23", rm::rm_Mission23, 23, obj::obj_Enemy1, "24-1", 22949, 38247, obj::obj_Mission25Start,
              21905, 38284},
        Fight{"rm_Mission27", rm::rm_Mission27, 27, obj::obj_Thomas, "28-1", 33341, 17576, obj::obj_Mission29Start,
              32773, 17905},
        Fight{"rm_Mission31", rm::rm_Mission31, 31, obj::obj_Enemy1, "32", 7415, 42586, obj::obj_Mission33Start, 6299,
              42291},
        Fight{"rm_Mission35", rm::rm_Mission35, 35, obj::obj_Shuba, "36-1", 42925, 8931, obj::obj_Mission37Start, 8057,
              14456},
        Fight{"rm_Mission39", rm::rm_Mission39, 39, obj::obj_Enemy1, "40-1", 26745, 44849, -1, 0, 0}),
    [](const ::testing::TestParamInfo<Fight>& info) { return std::string(info.param.room); });

// Giving up after a death: Continue takes the story back to the stage before the fight, which
// saves and places the fight's marker again in the city.
TEST_F(GameShootOut, ContinueAfterADeathGoesBackToTheStageBefore) {
    laidOut = {"rm_Mission3"};
    Activity fight;
    fight.mission = 3;
    Enter(rm::rm_Mission3, fight);
    Frames(1);
    ASSERT_EQ(State(), 1);
    SetGlobal("Health", -1);
    ASSERT_GE(Until(300, [] { return First(obj::obj_MissionFailed) != nullptr; }), 0);
    ASSERT_GE(GiveUp(2), 0);
    EXPECT_EQ(Run_CurrentRoom(), rm::rm_Game);
    EXPECT_EQ(Progress()["mission"], 2);
    EXPECT_EQ(Global("OnMission").Real(), 0);
    ASSERT_NE(Actor(1), nullptr);
    EXPECT_EQ(Actor(1)->object_index, obj::obj_Mission2Start);
    EXPECT_NEAR(Player()->x, 28757, 1);
}

// A checkpoint reached, then a death: the retry starts the room again at the checkpoint, without
// the enemy killed before it, and gives back the weapons carried there in the room's second step
// (after the fight's own set-up has handed out the bat); those picked up later are lost.
TEST_F(GameShootOut, RetryAfterACheckpointResumesThere) {
    laidOut = {"rm_Mission11"};
    Activity fight;
    fight.mission = 11;
    Enter(rm::rm_Mission11, fight);
    Frames(1);
    ASSERT_EQ(State(), 1);
    EXPECT_EQ(Global("GameCheckpoint").Real(), 0);
    const size_t placed = Enemies().size();
    ASSERT_GT(placed, 1u);
    Kill(Enemies().front());
    ASSERT_GE(Until(60, [placed] { return Enemies().size() == placed - 1; }), 0);
    // Carrying the pistol, onto the checkpoint: recorded once, with its notice.
    SetWeapon(3, 1);
    SetGlobal("SelWeapon", 3);
    CInstance* checkpoint = First(obj::obj_GameCheckpoint);
    ASSERT_NE(checkpoint, nullptr);
    SetVar(Player(), "phy_position_x", checkpoint->x);
    SetVar(Player(), "phy_position_y", checkpoint->y);
    ASSERT_GE(Until(3, [] { return Global("GameCheckpoint").Real() == 1; }), 0);
    EXPECT_NE(First(obj::obj_ShowCheckpoint), nullptr);
    // A weapon picked up after it, then the death.
    SetWeapon(4, 1);
    SetGlobal("SelWeapon", 4);
    SetGlobal("Health", -1);
    ASSERT_GE(Until(300, [] { return First(obj::obj_MissionFailed) != nullptr; }), 0);
    ASSERT_GE(Retry(), 0);
    EXPECT_EQ(Run_CurrentRoom(), rm::rm_Mission11);
    EXPECT_EQ(Mission(), 11);
    EXPECT_EQ(Progress()["mission"], 11);
    EXPECT_EQ(Global("GameCheckpoint").Real(), 1);
    EXPECT_EQ(Enemies().size(), placed - 1) << "the enemy killed before the checkpoint stays dead";
    ASSERT_NE(Player(), nullptr);
    checkpoint = First(obj::obj_GameCheckpoint);
    ASSERT_NE(checkpoint, nullptr);
    EXPECT_NEAR(Player()->x, checkpoint->x, 40);
    EXPECT_NEAR(Player()->y, checkpoint->y, 40);
    ASSERT_GE(Until(2, [] { return Global("SelWeapon").Real() == 3; }), 0);
    EXPECT_EQ(Weapon(2), 1);
    EXPECT_EQ(Weapon(3), 1);
    EXPECT_EQ(Weapon(4), 0) << "picked up after the checkpoint";
    EXPECT_EQ(All(obj::obj_ShowCheckpoint).size(), 0u) << "one notice per attempt";
}

}  // namespace
