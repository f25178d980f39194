// The cars the game drives: the steering step and heading test, target driving toward a marker,
// the police pursuit, guided driving behind a route guide, the drivers getting out, the ambulance
// run and the removal of far cars.
#include "tests/game/GameVehicleSupport.h"

namespace {

using namespace gamevehicle;

TEST_F(GameVehicle, OneSteeringStepTurnsByTheSineOfTheGap) {
    StartCity();
    CInstance* car = Make(obj::obj_Car1, 5000, 5400);
    SetVar(car, "dir", 0);
    SetVar(car, "phy_rotation", 0);
    SetVar(car, "direction", 90);
    qvl::Scope s(car, car);
    game::Car_Steer(s, 5, 0.05, 500, 85);
    EXPECT_NEAR(Num(car, "dir"), 5, 1e-9);
    EXPECT_NEAR(Num(car, "phy_rotation"), -0.25, 1e-5);
    EXPECT_DOUBLE_EQ(Num(car, "tdir"), 90);
    // Exactly opposite: no turn at all.
    SetVar(car, "dir", 0);
    SetVar(car, "direction", 180);
    game::Car_Steer(s, 5, 0.05, 500, 85);
    EXPECT_DOUBLE_EQ(Num(car, "dir"), 0);
}

TEST_F(GameVehicle, TheHeadingTestIsSigned) {
    StartCity();
    CInstance* car = Make(obj::obj_Car1, 5000, 5400);
    qvl::Scope s(car, car);
    const struct {
        double heading, lane;
        bool passes;
    } cases[] = {{-30, 0, true}, {30, 0, false}, {9, 0, true}, {10, 0, false}, {-179, 0, true}, {90, 90, true}};
    for (const auto& c : cases) {
        SetVar(car, "phy_rotation", -c.heading);
        SetVar(car, "DirPath", c.lane);
        EXPECT_EQ(game::Car_HeadingPasses(s), c.passes) << c.heading << " against " << c.lane;
    }
}

// Traffic: target driving heads for its marker, re-aiming every seventh step.
TEST_F(GameVehicle, TargetDrivingHeadsForTheMarker) {
    StartCity(5000, 5000);
    CInstance* marker = Create(obj::obj_MCPath, 6500, 5400);
    CInstance* car = Make(obj::obj_Car1, 5000, 5400);
    SetVar(car, "Driving", 4);
    SetVar(car, "NPC", 1);
    SetVar(car, "Target", Num(marker, "id"));
    Frames(1);
    EXPECT_DOUBLE_EQ(Num(car, "chk"), 6);
    EXPECT_NEAR(Num(car, "direction"), 0, 1e-4);
    Frames(120);
    EXPECT_GT(Num(car, "x"), 5300);
    EXPECT_NEAR(Num(car, "y"), 5400, 20);
    // Damaged past two thirds: the driver gets out.
    SetVar(car, "Damage", 93.4);
    Frames(1);
    EXPECT_TRUE(Var(car, "Driving") == 5);
}

TEST_F(GameVehicle, TrafficWithoutATargetKeepsItsHeading) {
    StartCity(5000, 5000);
    CInstance* car = Make(obj::obj_Car1, 5000, 5400, 270);
    SetVar(car, "Driving", 4);
    SetVar(car, "NPC", 1);
    Frames(60);
    EXPECT_GT(Num(car, "y"), 5500) << "down the screen";
    EXPECT_EQ(errors.Take(), "");
}

// The pursuit: the police car aims at the player's car and pushes harder the farther it is.
TEST_F(GameVehicle, PursuitChasesThePlayersCarAndHandsOverWhenItStops) {
    StartCity(5000, 5000);
    CInstance* mine = Make(obj::obj_Car1, 6200, 5400);
    CInstance* police = Make(obj::obj_Police, 5000, 5400);
    SetGlobal("InCar", 1);
    SetGlobal("Car", Num(mine, "id"));
    SetGlobal("Speed", 0);
    SetVar(police, "Driving", 4.1);
    SetVar(police, "NPC", 1);
    Frames(1);
    EXPECT_DOUBLE_EQ(Num(police, "Target"), Num(mine, "id"));
    EXPECT_NEAR(Num(police, "chasespd"), 30, 1e-9) << "749 px or more away";
    for (int i = 0; i < 300 && Var(police, "Driving") == 4.1; ++i) Frames(1);
    EXPECT_TRUE(Var(police, "Driving") == 5 || Var(police, "Driving") == 0) << "within 125 px of a car standing";
    EXPECT_GT(Num(police, "x"), 5400);
}

TEST_F(GameVehicle, PursuitOfThePlayerOnFootHandsOverAtOnce) {
    StartCity(5000, 5000, true);
    CInstance* police = Make(obj::obj_Police, 5000, 5800);
    SetVar(police, "Driving", 4.1);
    SetVar(police, "NPC", 1);
    SetVar(police, "CarWait", 1);
    Frames(1);
    EXPECT_DOUBLE_EQ(Num(police, "Target"), obj::obj_Player);
    EXPECT_TRUE(Var(police, "Driving") == 4.1) << "CarWait keeps it chasing";
    EXPECT_DOUBLE_EQ(Num(police, "chasespd"), 5);
    SetVar(police, "CarWait", 0);
    Frames(1);
    EXPECT_TRUE(Var(police, "Driving") == 5);
}

struct DriverCase {
    const char* name;
    int32_t car;
    double npc;
    int32_t driver;
    size_t drivers;
    double walk, after;  // after -1: not set
};

class GameVehicleDrivers : public GameVehicle, public ::testing::WithParamInterface<DriverCase> {};

// The game's driver gets out on the 12th step of the door cycle; the car is empty on the 18th.
TEST_P(GameVehicleDrivers, GetOutAtTheDoor) {
    const DriverCase& c = GetParam();
    // The ambulance crew runs none of its own code here: it stands where it gets out. (A pedestrian
    // driver's own Create gives it After 0.)
    if (c.driver == obj::obj_04) StandIn(c.driver);
    StartCity();
    CInstance* car = Make(c.car, 5000, 5400);
    SetVar(car, "Driving", 5);
    SetVar(car, "NPC", c.npc);
    Frames(11);
    EXPECT_EQ(Count(c.driver), 0u);
    Frames(1);
    const std::vector<CInstance*> out = All(c.driver);
    ASSERT_EQ(out.size(), c.drivers);
    for (CInstance* d : out) {
        EXPECT_TRUE(Var(d, "Walk") == c.walk);
        if (c.after >= 0) EXPECT_TRUE(Var(d, "After") == c.after);
        else EXPECT_FALSE(Var(d, "After").IsNumber());
    }
    if (c.drivers == 2) {
        EXPECT_NEAR(out[1]->x - out[0]->x, 20, 0.01);
        EXPECT_NEAR(out[1]->y - out[0]->y, 20, 0.01);
    }
    Frames(5);
    EXPECT_TRUE(Var(car, "Driving") == 5);
    Frames(1);
    EXPECT_TRUE(Var(car, "Driving") == 0);
    EXPECT_TRUE(Var(car, "Door") == 0);
    EXPECT_TRUE(Var(car, "NPC") == 0 || c.npc != 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameVehicleDrivers,
    ::testing::Values(DriverCase{"Traffic", obj::obj_Car1, 1, obj::obj_NPC, 1, 2.2, 0},
                      DriverCase{"Police", obj::obj_Police, 1, obj::obj_Cop, 1, 2, 1},
                      DriverCase{"AmbulanceCrew", obj::obj_Ambulance, 1, obj::obj_04, 2, 1, 1},
                      DriverCase{"StoryDriverStaysIn", obj::obj_Car1, 2, obj::obj_NPC, 0, 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Guided driving: the car follows its guide, sets its pace, and ends at a finished route.
TEST_F(GameVehicle, AGuidedCarReachesItsGuide) {
    // The driver who gets out keeps the Walk it was given: without pavement nodes its own Step
    // would stop it.
    Passive(obj::obj_NPC);
    StartCity(5000, 5000);
    CInstance* guide = Create(obj::obj_CarGuide, 6200, 5400);
    CInstance* marker = Create(obj::obj_MCPath, 6400, 5400);
    CInstance* car = Make(obj::obj_Car1, 5000, 5400);
    SetVar(car, "Driving", 6);
    SetVar(car, "NPC", 2);
    SetVar(car, "NPC_Object", obj::obj_NPC);
    SetVar(car, "Target", Num(marker, "id"));
    SetVar(car, "Guide", Num(guide, "id"));
    SetVar(car, "PathCollisionCheck", 0);
    SetVar(car, "CarSpd", 20);
    SetVar(car, "add_spd", 0);
    Frames(1);
    EXPECT_NEAR(Num(guide, "spd"), 0.01, 1e-6) << "the pace of a standing car";
    SetVar(guide, "End", 1);
    for (int i = 0; i < 400 && Var(car, "Driving") == 6; ++i) Frames(1);
    EXPECT_TRUE(Var(car, "Driving") == 7) << "within 15 px of a finished guide";
    EXPECT_GT(Num(car, "x"), 5600);
    EXPECT_TRUE(Var(car, "pfwaiting") == 0);
    Frames(18);
    EXPECT_TRUE(Var(car, "Driving") == 0);
    CInstance* driver = First(obj::obj_NPC);
    ASSERT_NE(driver, nullptr) << "the story driver got out";
    EXPECT_TRUE(Var(driver, "Walk") == 1);
}

// Blocked ahead, a guided car with collision checks runs its escape phases by the steps waited.
TEST_F(GameVehicle, ABlockedGuidedCarCountsItsWait) {
    StartCity(5000, 5000);
    CInstance* guide = Create(obj::obj_CarGuide, 6200, 5400);
    CInstance* car = Make(obj::obj_Car1, 5000, 5400);
    Make(obj::obj_Car4, 5330, 5400);  // nose to nose
    SetVar(car, "Driving", 6);
    SetVar(car, "NPC", 1);
    SetVar(car, "Target", Num(guide, "id"));
    SetVar(car, "Guide", Num(guide, "id"));
    SetVar(car, "PathCollisionCheck", 1);
    SetVar(car, "CarSpd", 20);
    SetVar(car, "pfwaiting", 0);
    Frames(30);
    EXPECT_GE(Num(car, "pfwaiting"), 20);
    SetVar(car, "Damage", 100);  // past the exit damage: the driver gives up
    Frames(1);
    EXPECT_TRUE(Var(car, "Driving") == 7);
}

TEST_F(GameVehicle, TheAmbulanceDrivesToTheNearestCorpse) {
    StartCity(5000, 5000);
    CInstance* corpse = Create(obj::obj_NPCDead, 5000, 6500);
    CInstance* ambulance = Make(obj::obj_Ambulance, 5000, 5400);
    SetVar(ambulance, "Driving", 4.2);
    SetVar(ambulance, "NPC", 1);
    SetVar(ambulance, "PoliceAlert", 1);
    Frames(1);
    EXPECT_DOUBLE_EQ(Num(ambulance, "Target2"), Num(corpse, "id"));
    // Turned to face it at once (-270), then the steering step follows its old heading by 0.05.
    EXPECT_NEAR(Num(ambulance, "phy_rotation"), -270 * 0.95, 0.5);
    for (int i = 0; i < 400 && Var(ambulance, "Driving") == 4.2; ++i) Frames(1);
    EXPECT_TRUE(Var(ambulance, "Driving") == 5) << "within 360 px";
    Frames(12);
    EXPECT_EQ(Count(obj::obj_04), 2u);
}

TEST_F(GameVehicle, FarCarsAreRemovedUnlessKept) {
    StartCity(5000, 5000);
    CInstance* far = Make(obj::obj_Car1, 9000, 5000);
    CInstance* kept = Make(obj::obj_Car2, 9000, 8000);
    CInstance* near = Make(obj::obj_Car1, 7000, 5000);
    const double farId = Num(far, "id"), keptId = Num(kept, "id"), nearId = Num(near, "id");
    Frames(1);
    EXPECT_FALSE(Exists(farId));
    EXPECT_TRUE(Exists(keptId)) << "Spawn 1";
    EXPECT_TRUE(Exists(nearId));
    EXPECT_EQ(Count(obj::obj_CarLight), 2u) << "the lights went with the car";
}

}  // namespace
