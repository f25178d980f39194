// The missions played behind or at the wheel of a car, through the mission driver. Missions 5 and
// 33: the enemy car with its route, lost by a death or by falling too far behind, retried and given
// up; missions 5 and 33 followed to the end of their routes and won by the driver reaching his
// place. Mission 17: the story car lost from view fails the chase, the retry builds it anew, and
// the car rammed by the player's car to its limit opens the comic, behind which the story moves on
// to stage 18.
// Mission 29: the player starts at the wheel with two enemy cars and two alerted gunmen close by;
// getting out fails the mission and the retry builds it anew; leaving both enemy cars far enough
// behind for the camera to put them to sleep wins it, and the story moves on to stage 30 with the
// player's car left in the city.
#include <cmath>

#include "Files/Run/Run_Room.h"
#include "tests/game/GameMissionDriver.h"

namespace {

using namespace gamemission;

class GameCarMission : public MissionDriver {
protected:
    // The pursuit's set-up: the enemy car, the guide it made, the route markers with the last one
    // ending the route, and the arrow on the car.
    void ExpectPursuit(size_t markers) {
        CInstance* enemy = Actor(1);
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(enemy->object_index, obj::obj_EnemyCar1);
        EXPECT_TRUE(IsTarget(enemy));
        EXPECT_EQ(All(obj::obj_MCPath).size(), markers);
        EXPECT_EQ(All(obj::obj_EnemyCar1).size(), 1u);
        EXPECT_EQ(All(obj::obj_CarGuide).size(), 1u);
        CInstance* last = Actor(int32_t(markers) + 1);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(Num(last, "End"), 1);
        EXPECT_EQ(Num(Controller(), "ii"), double(markers) + 2);
        EXPECT_EQ(Global("MaxCarCount").Real(), 4);
    }
};

TEST_F(GameCarMission, PursuitOnFootLostByDeathRetriedAndGivenUp) {
    Activity pursuit;
    pursuit.mission = 5;
    Enter(rm::rm_Game, pursuit);
    Frames(1);
    ASSERT_EQ(State(), 1);
    EXPECT_EQ(Progress()["mission"], 5);
    ASSERT_NE(Player(), nullptr);
    EXPECT_NEAR(Player()->x, 27570, 1);
    EXPECT_NEAR(Player()->y, 29850, 1);
    ExpectPursuit(15);
    // Dead: the failure screen; Retry builds the pursuit anew around a new player.
    SetGlobal("Health", -1);
    ASSERT_GE(Until(300, [] { return First(obj::obj_MissionFailed) != nullptr; }), 0);
    ASSERT_GE(Retry(), 0);
    EXPECT_EQ(Progress()["mission"], 5);
    ASSERT_EQ(All(obj::obj_Player).size(), 1u);
    EXPECT_NEAR(Player()->x, 27570, 1);
    ExpectPursuit(15);
    // Dead again and Continue: back to stage 4, with nothing of the pursuit left.
    SetGlobal("Health", -1);
    ASSERT_GE(Until(300, [] { return First(obj::obj_MissionFailed) != nullptr; }), 0);
    ASSERT_GE(GiveUp(4), 0);
    EXPECT_EQ(Progress()["mission"], 4);
    EXPECT_EQ(All(obj::obj_EnemyCar1).size(), 0u);
    EXPECT_EQ(All(obj::obj_MCPath).size(), 0u);
    ASSERT_NE(Actor(1), nullptr);
    EXPECT_EQ(Actor(1)->object_index, obj::obj_Mission5Start);
}

// A pursuit won: with its route brought near (the markers close after the first, within the gap's
// band of the player, the driver's place a few steps off), the car drives it, stops at its end and
// lets the driver out; he walks to his place and opens the closing comic, and closing it moves the
// story on with the player left in the city. Where the route's last stretch turns away from the
// car's start, the near route is laid from the car along that stretch's heading, with the car and
// its guide turned to it, so that the car stops as it arrives at the real end: a car stopped
// facing up the map would have its driver, whose walk starts heading right, pressed against its
// side.
struct Pursuit {
    const char* name;
    double mission;
    int32_t markers;          // route markers after the first
    double stepX, stepY;      // the route brought near: each marker this far from the one before
    double carShift;          // the player's car moved up behind the enemy car (0: on foot)
    const char* page;
    int32_t nextMarker;
    double heading = -1;      // the last stretch's heading in degrees (-1: on from the first marker)
};

class GameCarPursuit : public GameCarMission, public ::testing::WithParamInterface<Pursuit> {
protected:
    // The car and its guide turned to the heading, and every marker laid along it from the car.
    static void LayRouteAlong(CInstance* car, int32_t markers, double heading, double step) {
        const double h = heading * M_PI / 180;
        const double cx = car->x, cy = car->y;
        SetVar(car, "phy_rotation", -heading);
        for (const char* name : {"direction", "dir", "DirPath"}) SetVar(car, name, heading);
        CInstance* guide = First(obj::obj_CarGuide);
        ASSERT_NE(guide, nullptr);
        SetVar(guide, "phy_position_x", cx + 300 * std::cos(h));
        SetVar(guide, "phy_position_y", cy - 300 * std::sin(h));
        for (int32_t n = 0; n <= markers; ++n) {
            CInstance* marker = Actor(2 + n);
            ASSERT_NE(marker, nullptr);
            SetVar(marker, "phy_position_x", cx + (350 + step * n) * std::cos(h));
            SetVar(marker, "phy_position_y", cy - (350 + step * n) * std::sin(h));
        }
    }
};

TEST_P(GameCarPursuit, FollowedToTheDriversPlace) {
    const Pursuit& c = GetParam();
    Activity pursuit;
    pursuit.mission = c.mission;
    Enter(rm::rm_Game, pursuit);
    Frames(1);
    ASSERT_EQ(State(), 1);
    if (c.heading >= 0) {
        LayRouteAlong(Actor(1), c.markers, c.heading, std::hypot(c.stepX, c.stepY));
        if (HasFatalFailure()) return;
    } else {
        CInstance* first = Actor(2);
        ASSERT_NE(first, nullptr);
        for (int32_t n = 1; n <= c.markers; ++n) {
            CInstance* marker = Actor(2 + n);
            ASSERT_NE(marker, nullptr);
            SetVar(marker, "phy_position_x", first->x + c.stepX * n);
            SetVar(marker, "phy_position_y", first->y + c.stepY * n);
        }
    }
    if (c.carShift != 0) SetVar(Actor(0), "phy_position_y", Num(Actor(0), "phy_position_y") - c.carShift);
    ASSERT_GE(Until(400, [] { return First(obj::obj_M5NPC) != nullptr; }), 0);
    EXPECT_EQ(First(obj::obj_MissionFailed), nullptr);
    EXPECT_EQ(Num(Actor(1), "visix"), 350) << "the gap no longer matters";
    // His place 200 pixels on from the car's door, away from the car.
    CInstance* driver = First(obj::obj_M5NPC);
    const double away = std::atan2(driver->y - Actor(1)->y, driver->x - Actor(1)->x);
    SetVar(driver, "TargetX", driver->x + 200 * std::cos(away));
    SetVar(driver, "TargetY", driver->y + 200 * std::sin(away));
    ASSERT_GE(Until(600, [] { return First(obj::obj_CutScene) != nullptr; }), 0);
    EXPECT_EQ(std::string(Var(First(obj::obj_CutScene), "Image").Text()), c.page);
    EXPECT_EQ(Num(Controller(), "Target"), -4);
    EXPECT_EQ(First(obj::obj_MissionFailed), nullptr);
    ASSERT_GE(CloseComic(200), 0);
    ASSERT_NE(First(obj::obj_MissionComplete), nullptr);
    EXPECT_EQ(Mission(), c.mission + 1);
    EXPECT_EQ(All(obj::obj_EnemyCar1).size(), 0u);
    EXPECT_EQ(All(obj::obj_MCPath).size(), 0u);
    EXPECT_EQ(All(obj::obj_CarGuide).size(), 0u);
    EXPECT_NE(Actor(0), nullptr) << "the player, or the player's car, stays";
    ASSERT_GE(Until(200, [] { return First(obj::obj_MissionComplete) == nullptr; }), 0);
    ASSERT_GE(Until(2, [] { return State() == 1; }), 0);
    EXPECT_EQ(Progress()["mission"], c.mission + 1);
    ASSERT_NE(Actor(1), nullptr);
    EXPECT_EQ(Actor(1)->object_index, c.nextMarker);
}

INSTANTIATE_TEST_SUITE_P(Missions, GameCarPursuit,
                         ::testing::Values(Pursuit{"Mission5", 5, 14, 10, 0, 0, "6-1", obj::obj_Mission7Start},
                                           // The last stretch, (41869, 9834) to (43210, 9238).
                                           Pursuit{"Mission33", 33, 33, 10, 0, 0, "34-1", obj::obj_Mission35Start, 24}),
                         [](const ::testing::TestParamInfo<Pursuit>& info) { return std::string(info.param.name); });

TEST_F(GameCarMission, TailingLostTooFarBehindRetriedAndGivenUp) {
    Activity tailing;
    tailing.mission = 33;
    Enter(rm::rm_Game, tailing);
    Frames(1);
    ASSERT_EQ(State(), 1);
    EXPECT_EQ(Progress()["mission"], 33);
    EXPECT_EQ(Player(), nullptr);
    CInstance* car = Actor(0);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->object_index, obj::obj_Car1);
    EXPECT_NEAR(car->x, 5960, 1);
    EXPECT_NEAR(car->y, 42465, 1);
    EXPECT_EQ(Global("InCar").Real(), 1);
    EXPECT_EQ(Global("Car").Real(), car->id);
    ExpectPursuit(34);
    // Fallen far behind: the meter leaves its band and the failure screen shows; Retry.
    SetVar(car, "phy_position_y", Num(car, "phy_position_y") + 2000);
    ASSERT_GE(Until(5, [] { return First(obj::obj_MissionFailed) != nullptr; }), 0);
    EXPECT_GE(Num(Actor(1), "visix"), 720);
    ASSERT_GE(Retry(), 0);
    EXPECT_EQ(Progress()["mission"], 33);
    EXPECT_EQ(All(obj::obj_Car1).size(), 1u);
    EXPECT_EQ(Player(), nullptr);
    ExpectPursuit(34);
    // Lost again and Continue: back to stage 32, with nothing of the tailing left.
    car = Actor(0);
    SetVar(car, "phy_position_y", Num(car, "phy_position_y") + 2000);
    ASSERT_GE(Until(5, [] { return First(obj::obj_MissionFailed) != nullptr; }), 0);
    ASSERT_GE(GiveUp(32), 0);
    EXPECT_EQ(Progress()["mission"], 32);
    EXPECT_EQ(All(obj::obj_EnemyCar1).size(), 0u);
    EXPECT_EQ(All(obj::obj_MCPath).size(), 0u);
    EXPECT_EQ(All(obj::obj_Car1).size(), 0u);
    ASSERT_NE(Actor(1), nullptr);
    EXPECT_EQ(Actor(1)->object_index, obj::obj_Mission33Start);
    // On foot again at the stage's start.
    EXPECT_EQ(Global("InCar").Real(), 0);
    ASSERT_NE(Player(), nullptr);
    EXPECT_NEAR(Player()->x, 7415, 1);
    EXPECT_NEAR(Player()->y, 42586, 1);
}

TEST_F(GameCarMission, ChaseLostFromViewRetriedThenRammedToItsLimit) {
    Activity chase;
    chase.mission = 17;
    Enter(rm::rm_Game, chase);
    Frames(1);
    ASSERT_EQ(State(), 1);
    EXPECT_EQ(Progress()["mission"], 17);
    EXPECT_EQ(Global("OnMission").Real(), 1);
    EXPECT_EQ(Global("MaxCarCount").Real(), 5);
    CInstance* car = Actor(0);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->object_index, obj::obj_Car1);
    EXPECT_NEAR(car->x, 40230, 1);
    EXPECT_NEAR(car->y, 30992, 1);
    EXPECT_EQ(Num(car, "MaxDamage"), 200);
    EXPECT_EQ(Num(car, "Driving"), 2);
    EXPECT_EQ(Global("InCar").Real(), 1);
    EXPECT_EQ(Global("Car").Real(), car->id);
    EXPECT_EQ(Player(), nullptr);
    CInstance* dino = Actor(1);
    ASSERT_NE(dino, nullptr);
    EXPECT_EQ(dino->object_index, obj::obj_DinoCar);
    EXPECT_TRUE(IsTarget(dino));
    EXPECT_EQ(All(obj::obj_MCPath).size(), 27u);
    CInstance* last = Actor(28);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(Num(last, "End"), 2);
    EXPECT_EQ(Num(last, "RestartTarget"), Actor(2)->id);
    EXPECT_EQ(Num(last, "RestartNo"), 2);

    // The story car far from the view: the failure screen; Retry builds the chase anew.
    SetVar(dino, "phy_position_y", First(obj::obj_Camera)->y - 3700);
    ASSERT_GE(Until(3, [] { return First(obj::obj_MissionFailed) != nullptr; }), 0);
    ASSERT_GE(Retry(), 0);
    EXPECT_EQ(Mission(), 17);
    EXPECT_EQ(Progress()["mission"], 17);
    EXPECT_EQ(All(obj::obj_DinoCar).size(), 1u);
    EXPECT_EQ(All(obj::obj_Car1).size(), 1u);
    EXPECT_EQ(All(obj::obj_MCPath).size(), 27u);
    EXPECT_EQ(Player(), nullptr);

    // Rammed by the player's car (driven at it as the chase comes: the story car on its route,
    // braking near the view) to five sixths of its limit, the story car opens its comic; 75 steps
    // on the chase finishes behind the pages and stage 18 sets itself up with the player still at
    // the wheel.
    dino = Actor(1);
    ASSERT_NE(dino, nullptr);
    ASSERT_GE(Ram(dino, 1200), 0);
    EXPECT_GT(Num(dino, "Damage"), Num(dino, "MaxDamage") / 1.2) << "the rams' own damage";
    EXPECT_EQ(First(obj::obj_MissionFailed), nullptr);
    EXPECT_EQ(std::string(Var(First(obj::obj_CutScene), "Image").Text()), "18-1");
    ASSERT_GE(Until(90, [] { return Mission() == 18; }), 0);
    EXPECT_EQ(State(), 1);
    EXPECT_EQ(Progress()["mission"], 18);
    EXPECT_EQ(All(obj::obj_DinoCar).size(), 0u);
    EXPECT_EQ(All(obj::obj_MCPath).size(), 0u);
    EXPECT_EQ(All(obj::obj_Car1).size(), 1u) << "the player's car stays";
    ASSERT_NE(Actor(1), nullptr);
    EXPECT_EQ(Actor(1)->object_index, obj::obj_Mission19Start);
    ASSERT_GE(CloseComic(200), 0);
}

TEST_F(GameCarMission, OutOfTheCarRetriedThenGotAway) {
    Activity getaway;
    getaway.mission = 29;
    Enter(rm::rm_Game, getaway);
    Frames(1);
    ASSERT_EQ(State(), 1);
    EXPECT_EQ(Progress()["mission"], 29);
    EXPECT_EQ(Global("OnMission").Real(), 1);
    EXPECT_EQ(Global("MaxCarCount").Real(), 5);
    EXPECT_EQ(Num(Controller(), "Target"), -4);
    EXPECT_EQ(Num(Controller(), "Won"), 0);
    // Seated in the car in its first colour, facing left.
    CInstance* car = Actor(0);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->object_index, obj::obj_Car9);
    EXPECT_NEAR(car->x, 32631, 1);
    EXPECT_NEAR(car->y, 18327, 1);
    EXPECT_EQ(Num(car, "p1"), game::spr_Car16_1);
    EXPECT_EQ(Num(car, "Driving"), 2);
    EXPECT_EQ(Global("InCar").Real(), 1);
    EXPECT_EQ(Global("Car").Real(), car->id);
    EXPECT_EQ(Player(), nullptr);
    EXPECT_EQ(All(obj::obj_EnemyCar).size(), 2u);
    ASSERT_EQ(All(obj::obj_EnemyNPCCar).size(), 2u);
    for (CInstance* gunman : All(obj::obj_EnemyNPCCar)) {
        EXPECT_EQ(Num(gunman, "Weapon"), 3);
        EXPECT_EQ(Num(gunman, "Walk"), 2);
    }

    // Out of the car: the failure screen; Retry builds the getaway anew and saves again.
    ASSERT_GE(GetOut(2), 0);
    ASSERT_GE(Until(2, [] { return First(obj::obj_MissionFailed) != nullptr; }), 0);
    ASSERT_GE(Retry(), 0);
    EXPECT_EQ(Mission(), 29);
    EXPECT_EQ(Progress()["mission"], 29);
    EXPECT_EQ(Player(), nullptr) << "seated again";
    EXPECT_EQ(Global("InCar").Real(), 1);
    EXPECT_EQ(All(obj::obj_EnemyCar).size(), 2u);
    EXPECT_EQ(All(obj::obj_EnemyNPCCar).size(), 2u);
    EXPECT_EQ(All(obj::obj_Car9).size(), 1u);
    EXPECT_EQ(Num(Controller(), "Won"), 0);

    // The long drive west brought near: the car moved 6000 pixels away in legs the view and the
    // controller follow, the camera puts both enemy cars to sleep, and the comic page "30" shows.
    car = Actor(0);
    ASSERT_NE(car, nullptr);
    for (int32_t leg = 0; leg < 6; ++leg) {
        SetVar(car, "phy_position_x", Num(car, "phy_position_x") - 1000);
        Frames(2);
    }
    ASSERT_GE(Until(300, [] { return First(obj::obj_CutScene) != nullptr; }), 0);
    EXPECT_EQ(std::string(Var(First(obj::obj_CutScene), "Image").Text()), "30");
    EXPECT_EQ(Num(Controller(), "Won"), 1);
    ASSERT_GE(CloseComic(200), 0);
    ASSERT_NE(First(obj::obj_MissionComplete), nullptr);
    EXPECT_EQ(Mission(), 30);
    EXPECT_EQ(All(obj::obj_EnemyCar).size(), 0u);
    EXPECT_EQ(All(obj::obj_EnemyNPCCar).size(), 0u);
    EXPECT_NE(Actor(0), nullptr) << "the player's car stays";
    // Stage 30 once the banner has gone: the player still at the wheel, the next marker placed.
    ASSERT_GE(Until(200, [] { return First(obj::obj_MissionComplete) == nullptr; }), 0);
    ASSERT_GE(Until(2, [] { return State() == 1; }), 0);
    EXPECT_EQ(Progress()["mission"], 30);
    EXPECT_EQ(Global("OnMission").Real(), 0);
    EXPECT_EQ(Global("InCar").Real(), 1);
    ASSERT_NE(Actor(1), nullptr);
    EXPECT_EQ(Actor(1)->object_index, obj::obj_Mission31Start);
    EXPECT_TRUE(IsTarget(Actor(1)));
}

}  // namespace
