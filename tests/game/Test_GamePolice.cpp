// The police on foot: an officer taking up an alert (the wanted level switched on, the alert spread,
// the hunt with pistol and fists), hit by cars, dying near and far from the camera; the riot
// officers at their posts and their count for the riot mission; the paramedics at a corpse; the
// stationary police car and its siren.
#include "tests/game/GameWalkerSupport.h"

namespace game {
QVL_FUNCTION(qvl_Object_obj_Cop_Collision_11);
}

namespace {

using namespace gamewalker;

class GamePolice : public GameWalker {
protected:
    // The city with a player standing at the camera who does nothing by itself.
    void StartWithPlayer() {
        Passive(obj::obj_Player);
        StartCity(5000, 5000, true);
    }
    CInstance* Officer(double x, double y, int32_t object = obj::obj_Cop) {
        CInstance* cop = Create(object, x, y);
        return cop;
    }
};

// Violence near the player reaches an officer as After 1: its Step takes it up, switches the wanted
// level on (its first alert only), draws the pistol and spreads the alert to the officers near the
// player. The wanted level then ends by itself 1400 steps later; the hunt goes on.
TEST_F(GamePolice, AnAlertedOfficerSwitchesTheWantedLevelOnAndSpreadsTheAlert) {
    StartWithPlayer();
    // None straight ahead of the player's back: a heading turned exactly round would never swing.
    CInstance* first = Officer(5300, 5100);
    CInstance* near = Officer(5050, 5350);
    CInstance* far = Officer(5100, 6000);
    SetVar(first, "After", 1);
    Frames(1);
    EXPECT_EQ(Count(obj::obj_Wanted), 1u);
    EXPECT_TRUE(Var(first, "FirstAlert") == 1);
    EXPECT_TRUE(Var(first, "After") == 2);
    EXPECT_TRUE(Var(first, "Weapon") == 3);
    EXPECT_TRUE(Var(near, "After") >= 1) << "within 500 px of the player";
    // The wanted level's own Step alerts every officer while it lasts.
    Frames(2);
    EXPECT_TRUE(Var(far, "After") == 2);
    EXPECT_TRUE(Var(first, "Walk") == 2.1);
    const double id = Num(First(obj::obj_Wanted), "id");
    // Made in the first frame's steps: its alarm counts from the second.
    Frames(1397);
    EXPECT_TRUE(Exists(id));
    Frames(1);
    EXPECT_FALSE(Exists(id)) << "1400 steps after it began";
    EXPECT_TRUE(Var(first, "After") == 2) << "ending it calms nobody";
    EXPECT_TRUE(Var(first, "FirstAlert") == 1);
    EXPECT_EQ(errors.Take(), "");
}

// With the player in sight the pistol officer stands, faces the player and fires every 15 steps.
TEST_F(GamePolice, AHuntingOfficerWithASightOfThePlayerShoots) {
    StartWithPlayer();
    CInstance* cop = Officer(5300, 5030);
    SetVar(cop, "phy_rotation", -180);
    SetVar(cop, "After", 1);
    std::vector<int> shots;
    size_t bullets = 0;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        if (Count(obj::obj_PistolBullet) > bullets) shots.push_back(i);
        bullets = Count(obj::obj_PistolBullet);
    }
    EXPECT_TRUE(Var(cop, "Alert") == 1);
    ASSERT_GE(shots.size(), 3u);
    for (size_t k = 1; k < shots.size(); ++k) EXPECT_GE(shots[k] - shots[k - 1], 15);
    CInstance* bullet = First(obj::obj_PistolBullet);
    ASSERT_NE(bullet, nullptr);
    EXPECT_DOUBLE_EQ(Num(bullet, "From"), Num(cop, "id"));
}

// Without a player and not driving, the hunt is given up: back to the node it passed.
TEST_F(GamePolice, WithoutAPlayerTheHuntIsGivenUp) {
    StartCity();
    CInstance* cop = Officer(5300, 5000);
    // Past its first alert: no wanted level to alert it again.
    SetVar(cop, "FirstAlert", 1);
    SetVar(cop, "After", 1);
    Frames(3);
    EXPECT_TRUE(Var(cop, "Walk") == 1);
    EXPECT_TRUE(Var(cop, "After") == 0);
    EXPECT_TRUE(Var(cop, "Weapon") == 1);
}

struct CopHitCase {
    double speed;
    bool knocked;
};

class GamePoliceCarHit : public GamePolice, public ::testing::WithParamInterface<CopHitCase> {};

TEST_P(GamePoliceCarHit, HurtsAboveEightPixelsAStep) {
    StartCity();
    CInstance* cop = Officer(6000, 6000);
    CInstance* car = Make(obj::obj_Car1, 5000, 5600);
    SetVar(car, "phy_speed_x", GetParam().speed);
    const double v = Num(car, "phy_speed");
    ScriptValue result;
    Value_MakeReal(&result, 0);
    game::qvl_Object_obj_Cop_Collision_11(cop, car, &result, 0, nullptr);
    EXPECT_EQ(Var(cop, "Walk") == 3, GetParam().knocked);
    EXPECT_EQ(Var(cop, "After") == 1, GetParam().knocked);
    const double lost = 100 - Num(cop, "Health");
    if (GetParam().knocked) {
        EXPECT_GE(lost, 10 + 2 * v);
        EXPECT_LT(lost, 20 + 2 * v);
    } else {
        EXPECT_DOUBLE_EQ(lost, 0);
        EXPECT_NEAR(Num(cop, "phy_linear_damping"), 30 - 3 * v, 1e-4);
    }
    EXPECT_NEAR(Num(cop, "phy_angular_damping"), 1 + v, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Speeds, GamePoliceCarHit,
                         ::testing::Values(CopHitCase{5, false}, CopHitCase{8, false}, CopHitCase{20, true}));

// Dying in view leaves a pistol; removed beyond 3,500 px, nothing.
TEST_F(GamePolice, AnOfficerKilledInViewDropsAPistol) {
    StartCity();
    CInstance* dying = Officer(5300, 5000);
    CInstance* gone = Officer(5000, 8700);
    const double goneId = Num(gone, "id");
    SetVar(dying, "Health", 0);
    Frames(1);
    EXPECT_FALSE(Exists(goneId));
    EXPECT_EQ(Count(obj::obj_Pistol), 0u);
    Frames(9);
    EXPECT_EQ(Count(obj::obj_Cop), 0u);
    EXPECT_EQ(Count(obj::obj_NPCDead), 1u);
    EXPECT_EQ(Count(obj::obj_Pistol), 1u);
    EXPECT_DOUBLE_EQ(Num(First(obj::obj_NPCDead), "sprite_index"), game::spr_Man9Fall);
}

class GameRiot : public GamePolice {
protected:
    // The riot mission's scene: its controller, and a riot officer at its post.
    CInstance* StartRiot() {
        Passive(obj::obj_Mission);
        Place(obj::obj_Mission, 0, 0, rm::rm_Game);
        StartWithPlayer();
        mission = First(obj::obj_Mission);
        SetVar(mission, "Dead", 0);
        SetVar(mission, "MissionCreated", 1);
        CInstance* riot = Officer(5400, 5000, obj::obj_CopRiot);
        SetVar(mission, "Target", Num(riot, "id"));
        SetVar(riot, "phy_rotation", -180);
        SetVar(riot, "Walk", -1);
        return riot;
    }
    CInstance* mission = nullptr;
};

TEST_F(GameRiot, ARiotOfficerHoldsItsPostAndShoutsWarnings) {
    CInstance* riot = StartRiot();
    EXPECT_DOUBLE_EQ(Num(riot, "AlertDistance"), 1500);
    SetAlarm(riot, 1, 1);
    Frames(120);
    EXPECT_TRUE(Var(riot, "Walk") == -1);
    EXPECT_LT(std::abs(riot->x - 5400), 1);
    EXPECT_NEAR(Num(riot, "phy_rotation"), -180, 1e-6);
    CInstance* bubble = Instance_FindById(int32_t(Num(riot, "say_i")));
    ASSERT_NE(bubble, nullptr);
    const std::string line = Var(bubble, "say_message").Text();
    EXPECT_TRUE(line == "NU GRIALEB!" || line == "Nobody needs to die!" ||
                line == "One more step and we will open fire!" || line == "You all need to leave now!")
        << line;
}

TEST_F(GameRiot, ARiotOfficerAlertedSwitchesNoWantedLevelOn) {
    CInstance* riot = StartRiot();
    SetVar(riot, "After", 1);
    Frames(2);
    EXPECT_TRUE(Var(riot, "After") == 2);
    EXPECT_TRUE(Var(riot, "FirstAlert") == 1);
    EXPECT_EQ(Count(obj::obj_Wanted), 0u);
}

struct RiotDeathCase {
    double missionState;
    double deadAfter;
};

class GameRiotDeath : public GameRiot, public ::testing::WithParamInterface<RiotDeathCase> {};

// Each death counts for the mission and clears its arrow, unless the mission is clearing its scene.
TEST_P(GameRiotDeath, CountsForTheMission) {
    CInstance* riot = StartRiot();
    SetVar(mission, "MissionCreated", GetParam().missionState);
    qvl::fn::instance_destroy(qvl::Scope(riot, riot));
    Frames(1);
    EXPECT_DOUBLE_EQ(Num(mission, "Dead"), GetParam().deadAfter);
    EXPECT_EQ(Var(mission, "Target") == -4, GetParam().deadAfter == 1);
    EXPECT_EQ(Count(obj::obj_Pistol), GetParam().deadAfter == 1 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(States, GameRiotDeath,
                         ::testing::Values(RiotDeathCase{1, 1}, RiotDeathCase{2, 0}, RiotDeathCase{4, 0}));

// A paramedic let out at the scene runs to a corpse and kneels there treating it.
TEST_F(GamePolice, AParamedicRunsToACorpseAndTreatsIt) {
    StartCity();
    CInstance* corpse = Create(obj::obj_NPCDead, 5400, 5050);
    SetVar(corpse, "Ambulance", 2);
    CInstance* medic = Create(obj::obj_04, 5000, 5000);
    SetVar(medic, "Walk", 1);
    SetVar(medic, "After", 1);
    Frames(1);
    EXPECT_DOUBLE_EQ(Num(medic, "Target"), Num(corpse, "id"));
    EXPECT_GE(Until([&] { return Var(medic, "Walk") == 1.9; }, 600), 0);
    const double anim = Num(medic, "Anim");
    Frames(4);
    EXPECT_TRUE(Var(medic, "Walk") == 1.9);
    EXPECT_NEAR(Num(medic, "Anim"), anim + 2, 1e-9);
    // Within 5 px of the corpse's point from the edge of its own box (30 px about its centre).
    EXPECT_LT(std::hypot(medic->x - 5400, medic->y - 5050), 30 + 9);
}

TEST_F(GamePolice, WithoutACorpseAParamedicStandsWhereItSteppedOut) {
    StartCity();
    CInstance* medic = Create(obj::obj_04, 5000, 5000);
    Frames(30);
    EXPECT_TRUE(Var(medic, "Walk") == 0);
    EXPECT_DOUBLE_EQ(Num(medic, "Target"), -4);
}

// The corpse's call brings the ambulance, which lets out its two paramedics at the scene.
TEST_F(GamePolice, AnAmbulanceArrivesAndItsParamedicsTreatTheCorpse) {
    StartCity();
    CInstance* corpse = Create(obj::obj_NPCDead, 5200, 5000);
    SetVar(corpse, "Ambulance", 1);
    EXPECT_GE(Until([&] { return Count(obj::obj_04) == 2; }, 3000), 0);
    ASSERT_EQ(Count(obj::obj_Ambulance), 1u);
    EXPECT_TRUE(Var(First(obj::obj_Ambulance), "NPC") == 0);
    // Both make for the one corpse (the ambulance itself stands by it, so how close they get is
    // the physics world's matter).
    Frames(2);
    for (CInstance* medic : All(obj::obj_04)) {
        EXPECT_DOUBLE_EQ(Num(medic, "Target"), Num(corpse, "id"));
        EXPECT_TRUE(Var(medic, "Walk") == 1 || Var(medic, "Walk") == 1.9);
    }
}

struct FixedCase {
    double dy;         // the car's distance below the camera
    double destroyed;  // its wreck state
    bool siren;
};

class GamePoliceFixed : public GamePolice, public ::testing::WithParamInterface<FixedCase> {};

// Standing with its light on; its siren only near the camera and only while it is not a wreck.
TEST_P(GamePoliceFixed, StandsWithItsLightAndSoundsItsSirenNearTheCamera) {
    StartCity();
    CInstance* car = Create(obj::obj_PoliceFixed, 5000, 5000 + GetParam().dy);
    EXPECT_TRUE(Var(car, "PoliceAlert") == 1);
    EXPECT_TRUE(Var(car, "Spawn") == 1);
    EXPECT_STREQ(Var(car, "Name").Text(), "Parent");
    EXPECT_DOUBLE_EQ(Num(car, "MaxSpeed"), 29);
    CInstance* light = Instance_FindById(int32_t(Num(car, "PoliceLight")));
    ASSERT_NE(light, nullptr);
    EXPECT_TRUE(Var(light, "Fixed") == 1);
    SetVar(car, "Destroyed", GetParam().destroyed);
    Frames(2);
    EXPECT_EQ(Var(car, "play").IsNumber(), GetParam().siren);
    EXPECT_TRUE(Exists(Num(car, "id")));
}

INSTANTIATE_TEST_SUITE_P(Places, GamePoliceFixed,
                         ::testing::Values(FixedCase{800, 0, true}, FixedCase{2000, 0, false},
                                           FixedCase{800, 2, false}));

}  // namespace
