// The story missions that are drives to a place, through the mission driver: the delivery of
// mission 9 (the limo unscratched onto its destination), the street race of mission 13 (the gates
// to the finish before the opponents), the timed runs of missions 21 and 37 (the destination before
// the countdown ends) and the race of mission 25 (the destination before the rival). Each is set up,
// lost, retried and then won, and the story moves on with the progress file saved by the next stage.
// The long drives across the city are brought near (a body jumped to the place, the camera with it):
// the arrival, the comic and the advance are the missions' own.
#include <cmath>

#include "tests/game/GameMissionDriver.h"

namespace {

using namespace gamemission;

class GameDriveMission : public MissionDriver {
protected:
    static CInstance* Failed() { return First(obj::obj_MissionFailed); }
    // The cars of every kind in the room (obj_ParentCar and the objects descending from it).
    static size_t Cars() {
        size_t n = 0;
        for (CInstance* i = Room_GetCurrent()->active.first; i; i = i->next)
            for (int32_t o = i->object_index; o >= 0 && !i->marked; o = game::kObjects[o].parent)
                if (o == obj::obj_ParentCar) {
                    ++n;
                    break;
                }
        return n;
    }
    static bool Near(CInstance* i, double x, double y) { return i && std::hypot(i->x - x, i->y - y) < 1; }

    // The comic of the win shows with the page asked for, and closing it brings the completion
    // banner and the next stage; once the banner is gone that stage has saved and placed its marker.
    void Won(const char* page, double next, int32_t marker) {
        ASSERT_NE(First(obj::obj_CutScene), nullptr);
        EXPECT_EQ(std::string(Var(First(obj::obj_CutScene), "Image").Text()), page);
        EXPECT_EQ(Failed(), nullptr);
        ASSERT_GE(CloseComic(200), 0);
        ASSERT_NE(First(obj::obj_MissionComplete), nullptr);
        EXPECT_EQ(Mission(), next);
        EXPECT_EQ(All(obj::obj_CarGuide).size(), 0u);
        EXPECT_EQ(All(obj::obj_MCPath).size(), 0u);
        ASSERT_GE(Until(200, [] { return First(obj::obj_MissionComplete) == nullptr; }), 0);
        ASSERT_GE(Until(2, [] { return State() == 1; }), 0);
        EXPECT_EQ(Mission(), next);
        EXPECT_EQ(Progress()["mission"], next);
        ASSERT_NE(Actor(1), nullptr);
        EXPECT_EQ(Actor(1)->object_index, marker);
    }
    // At the wheel of the waiting car. A test shortcut: the car's door is beyond the reach of the
    // get-in key from where the set-up puts the player, so the player goes into the car as getting
    // in leaves it (the player gone, the car driven).
    void GetIn(CInstance* car) {
        ASSERT_NE(Player(), nullptr);
        Seat(car);
        Frames(1);
        EXPECT_EQ(Global("InCar").Real(), 1);
        EXPECT_EQ(Global("Car").Real(), car->id);
    }
};

TEST_F(GameDriveMission, DeliveryScratchedRetriedThenDelivered) {
    Activity delivery;
    delivery.mission = 9;
    Enter(rm::rm_Game, delivery);
    Frames(1);
    ASSERT_EQ(State(), 1);
    EXPECT_EQ(Progress()["mission"], 9);
    EXPECT_EQ(Global("OnMission").Real(), 1);
    EXPECT_EQ(Global("MaxCarCount").Real(), 15);
    EXPECT_TRUE(Near(Player(), 46100, 32300));
    CInstance* limo = Actor(1);
    ASSERT_NE(limo, nullptr);
    EXPECT_EQ(limo->object_index, obj::obj_Limo);
    EXPECT_TRUE(Near(limo, 45594, 32482));
    EXPECT_EQ(Num(limo, "dir"), 90);
    EXPECT_EQ(Num(limo, "image_angle"), 90);
    EXPECT_TRUE(IsTarget(limo));
    CInstance* dest = Actor(2);
    ASSERT_NE(dest, nullptr);
    EXPECT_EQ(dest->object_index, obj::obj_M9Dest);
    EXPECT_TRUE(Near(dest, 15496, 38591));
    EXPECT_EQ(Num(Controller(), "ii"), 2);

    // A damage of 10 is still a delivery; 11 fails it. Retry: a new limo and player.
    SetVar(limo, "Damage", 10);
    Frames(2);
    EXPECT_EQ(Failed(), nullptr);
    SetVar(limo, "Damage", 11);
    ASSERT_GE(Until(2, [] { return Failed() != nullptr; }), 0);
    ASSERT_GE(Retry(), 0);
    EXPECT_EQ(Mission(), 9);
    EXPECT_EQ(Progress()["mission"], 9);
    EXPECT_EQ(All(obj::obj_Limo).size(), 1u);
    EXPECT_TRUE(Near(Player(), 46100, 32300));

    // At the wheel the arrow turns to the destination; the limo brought onto it, the player is let
    // out and the comic opens.
    limo = Actor(1);
    ASSERT_NE(limo, nullptr);
    GetIn(limo);
    ASSERT_GE(Until(30, [] { return IsTarget(Actor(2)); }), 0);
    dest = Actor(2);
    Jump(limo, dest->x, dest->y);
    ASSERT_GE(Until(200, [] { return First(obj::obj_CutScene) != nullptr; }), 0);
    EXPECT_EQ(Global("InCar").Real(), 0);
    EXPECT_NE(Player(), nullptr);
    // Left beside it, the limo takes the arrow back; the advance removes it, and the arrow draws
    // nothing until stage 10 aims it anew.
    Won("10-1", 10, obj::obj_Mission11Start);
    EXPECT_EQ(All(obj::obj_Limo).size(), 0u);
    EXPECT_NE(Player(), nullptr) << "the player stays for stage 10";
}

TEST_F(GameDriveMission, StreetRaceLostToAnOpponentRetriedThenWon) {
    Activity race;
    race.mission = 13;
    Enter(rm::rm_Game, race);
    Frames(1);
    ASSERT_EQ(State(), 1);
    EXPECT_EQ(Progress()["mission"], 13);
    EXPECT_EQ(Global("Time").Real(), 1.2);
    EXPECT_EQ(Global("MaxCarCount").Real(), 5);
    EXPECT_EQ(Num(Controller(), "RaceFailed"), 0);
    // On the grid at the wheel, behind the countdown, with three opponents and their guides.
    CInstance* car = Actor(0);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->object_index, obj::obj_Car1);
    EXPECT_TRUE(Near(car, 9336, 27714));
    EXPECT_EQ(Num(car, "MaxDamage"), 250);
    EXPECT_EQ(Num(car, "Driving"), 2);
    EXPECT_EQ(Global("InCar").Real(), 1);
    EXPECT_EQ(Global("Car").Real(), car->id);
    EXPECT_EQ(Player(), nullptr);
    EXPECT_EQ(All(obj::obj_Countdown).size(), 1u);
    EXPECT_EQ(All(obj::obj_RaceTurn).size(), 1u);
    const int32_t opponents[] = {obj::obj_RaceCar2, obj::obj_RaceCar3, obj::obj_RaceCar1};
    for (int32_t n = 0; n < 3; ++n) {
        ASSERT_NE(Actor(1 + n), nullptr);
        EXPECT_EQ(Actor(1 + n)->object_index, opponents[n]);
        EXPECT_EQ(Num(Actor(1 + n), "DirPath"), 0);
    }
    EXPECT_EQ(All(obj::obj_CarGuide).size(), 3u);
    EXPECT_EQ(All(obj::obj_MCPath).size(), 29u);
    EXPECT_EQ(Num(Actor(32), "End"), 1);
    // The gates numbered in race order: the first as made, the finish last.
    EXPECT_EQ(All(obj::obj_Checkpoint).size(), 19u);
    EXPECT_EQ(Num(Controller(), "CheckpointN"), 19);
    struct GateCase {
        int32_t entry;
        double rotation, isLong, turn, end;
    };
    for (const GateCase& g : {GateCase{33, 0, 1, 3, 0}, GateCase{43, 90, 1, 3, 0}, GateCase{44, 0, 0, 2, 0},
                              GateCase{51, 180, 0, 0, 1}}) {
        CInstance* gate = Actor(g.entry);
        ASSERT_NE(gate, nullptr) << g.entry;
        EXPECT_EQ(Num(gate, "No"), g.entry - 33);
        EXPECT_EQ(Var(Controller(), "Checkpoint", g.entry - 33).Real(), gate->id);
        EXPECT_NEAR(Num(gate, "phy_rotation"), g.rotation, 1e-6) << g.entry;
        EXPECT_EQ(Num(gate, "Long"), g.isLong) << g.entry;
        EXPECT_EQ(Num(gate, "Turn"), g.turn) << g.entry;
        EXPECT_EQ(Num(gate, "End"), g.end) << g.entry;
    }
    EXPECT_TRUE(IsTarget(Actor(33)));
    EXPECT_EQ(Num(Controller(), "ii"), 52);

    // The finish brought near the grid; an opponent on it first: the race is lost.
    auto finishNear = [this] {
        CInstance* finish = Actor(51);
        Put(finish, 9336, 26200);
        Frames(1);
        return finish;
    };
    CInstance* finish = finishNear();
    Put(Actor(1), finish->x, finish->y);
    ASSERT_GE(Until(5, [] { return Failed() != nullptr; }), 0);
    EXPECT_EQ(Num(Controller(), "RaceFailed"), 1);
    // Retry: a new grid, the gates numbered from 0 again, the countdown anew.
    ASSERT_GE(Retry(), 0);
    EXPECT_EQ(Mission(), 13);
    EXPECT_EQ(Progress()["mission"], 13);
    EXPECT_EQ(Num(Controller(), "RaceFailed"), 0);
    EXPECT_EQ(Num(Controller(), "CheckpointN"), 19);
    EXPECT_EQ(Var(Controller(), "Checkpoint", 0).Real(), Actor(33)->id);
    EXPECT_EQ(All(obj::obj_Checkpoint).size(), 19u);
    EXPECT_EQ(All(obj::obj_MCPath).size(), 29u);
    EXPECT_EQ(All(obj::obj_Car1).size(), 1u);
    EXPECT_EQ(All(obj::obj_Countdown).size(), 1u);
    EXPECT_EQ(All(obj::obj_RaceTurn).size(), 1u);
    EXPECT_EQ(All(obj::obj_CarGuide).size(), 3u);

    // The player's car through the finish first: the comic, and stage 14 with the car kept. The
    // arrow still names a gate when the advance removes them all, and draws nothing until stage 14
    // aims it anew.
    finish = finishNear();
    Jump(Actor(0), finish->x - 250, finish->y);
    ASSERT_GE(Until(5, [] { return First(obj::obj_CutScene) != nullptr; }), 0);
    Won("14-1", 14, obj::obj_Mission15Start);
    EXPECT_EQ(All(obj::obj_Checkpoint).size(), 0u);
    EXPECT_EQ(All(obj::obj_RaceCar1).size() + All(obj::obj_RaceCar2).size() + All(obj::obj_RaceCar3).size(), 0u);
    EXPECT_EQ(All(obj::obj_Countdown).size(), 0u);
    EXPECT_EQ(All(obj::obj_RaceTurn).size(), 0u);
    EXPECT_EQ(All(obj::obj_Car1).size(), 1u) << "the player's car stays";
    EXPECT_EQ(Global("InCar").Real(), 1);
}

// A timed run: the waiting cars, the police scene and the countdown; out of time, retried, then the
// destination reached at the wheel of the first waiting car, which stays in the city.
struct TimedRun {
    const char* name;
    double mission;
    double playerX, playerY;
    int32_t destination;
    double seconds;
    size_t cars;
    const char* page;
    int32_t nextMarker;
};

class GameTimedRun : public GameDriveMission, public ::testing::WithParamInterface<TimedRun> {};

TEST_P(GameTimedRun, OutOfTimeRetriedThenArrived) {
    const TimedRun& c = GetParam();
    Activity run;
    run.mission = c.mission;
    Enter(rm::rm_Game, run);
    Frames(1);
    ASSERT_EQ(State(), 1);
    EXPECT_EQ(Progress()["mission"], c.mission);
    EXPECT_EQ(Global("MaxCarCount").Real(), 15);
    EXPECT_TRUE(Near(Player(), c.playerX, c.playerY));
    ASSERT_NE(Actor(1), nullptr);
    EXPECT_EQ(Actor(1)->object_index, c.destination);
    EXPECT_TRUE(IsTarget(Actor(1)));
    ASSERT_NE(First(obj::obj_Timer), nullptr);
    EXPECT_EQ(Num(First(obj::obj_Timer), "Timer"), c.seconds);
    EXPECT_EQ(All(obj::obj_PoliceFixed).size(), 1u);
    EXPECT_EQ(All(obj::obj_RoadBlock).size(), 3u);
    EXPECT_EQ(All(obj::obj_NPCDeadFixed).size(), 1u);
    EXPECT_EQ(Num(Actor(7), "image_angle"), -30);
    ASSERT_NE(Actor(8), nullptr);
    EXPECT_EQ(Actor(8)->object_index, obj::obj_Car1);
    EXPECT_EQ(Num(Actor(8), "image_angle"), 140);
    EXPECT_EQ(Num(Controller(), "ii"), 8 + double(c.cars));
    EXPECT_EQ(Cars(), c.cars + 1) << "the waiting cars and the police car alone";

    // Out of time: the failure screen; Retry sets the run up anew with the full countdown.
    SetVar(First(obj::obj_Timer), "Timer", 0);
    ASSERT_GE(Until(2, [] { return Failed() != nullptr; }), 0);
    ASSERT_GE(Retry(), 0);
    EXPECT_EQ(Mission(), c.mission);
    EXPECT_EQ(Progress()["mission"], c.mission);
    EXPECT_TRUE(Near(Player(), c.playerX, c.playerY));
    ASSERT_EQ(All(obj::obj_Timer).size(), 1u);
    EXPECT_EQ(Num(First(obj::obj_Timer), "Timer"), c.seconds);
    EXPECT_EQ(All(obj::obj_PoliceFixed).size(), 1u);
    EXPECT_EQ(Cars(), c.cars + 1);

    // At the wheel of the first waiting car, brought to the destination: 40 steps there open the
    // comic and stop the countdown.
    CInstance* car = Actor(8);
    ASSERT_NE(car, nullptr);
    const int32_t carId = car->id;
    GetIn(car);
    Jump(car, Actor(1)->x, Actor(1)->y);
    ASSERT_GE(Until(200, [] { return First(obj::obj_CutScene) != nullptr; }), 0);
    EXPECT_EQ(All(obj::obj_Timer).size(), 0u);
    EXPECT_EQ(Num(Controller(), "Target"), -4);
    Won(c.page, c.mission + 1, c.nextMarker);
    EXPECT_EQ(All(obj::obj_PoliceFixed).size(), 0u);
    EXPECT_EQ(All(obj::obj_RoadBlock).size(), 0u);
    EXPECT_EQ(All(obj::obj_NPCDeadFixed).size(), 0u);
    EXPECT_EQ(All(obj::obj_Car6).size(), 0u);
    CInstance* kept = Instance_FindById(carId);
    EXPECT_TRUE(kept && !kept->marked) << "the car arrived in stays";
}

INSTANTIATE_TEST_SUITE_P(
    Missions, GameTimedRun,
    ::testing::Values(TimedRun{"Mission21", 21, 39485, 3570, obj::obj_M21Dest, 55, 2, "22-1", obj::obj_Mission23Start},
                      TimedRun{"Mission37", 37, 8057, 14456, obj::obj_M37Dest, 42, 1, "38-1", obj::obj_Mission39Start}),
    [](const ::testing::TestParamInfo<TimedRun>& info) { return std::string(info.param.name); });

TEST_F(GameDriveMission, RaceAgainstTheRivalLostRetriedThenWon) {
    Activity race;
    race.mission = 25;
    Enter(rm::rm_Game, race);
    Frames(1);
    ASSERT_EQ(State(), 1);
    EXPECT_EQ(Progress()["mission"], 25);
    EXPECT_EQ(Global("MaxCarCount").Real(), 5);
    CInstance* car = Actor(0);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->object_index, obj::obj_Car1);
    EXPECT_TRUE(Near(car, 21307, 37295));
    EXPECT_EQ(Num(car, "Driving"), 2);
    EXPECT_EQ(Global("InCar").Real(), 1);
    EXPECT_EQ(Global("Car").Real(), car->id);
    EXPECT_EQ(Player(), nullptr);
    CInstance* rival = Actor(1);
    ASSERT_NE(rival, nullptr);
    EXPECT_EQ(rival->object_index, obj::obj_ThomasCar);
    EXPECT_EQ(Num(rival, "DirPath"), 90);
    EXPECT_EQ(All(obj::obj_MCPath).size(), 18u);
    EXPECT_EQ(Num(Actor(19), "End"), 1);
    CInstance* dest = Actor(20);
    ASSERT_NE(dest, nullptr);
    EXPECT_EQ(dest->object_index, obj::obj_M25Dest);
    EXPECT_TRUE(IsTarget(dest));
    // The watch of the set-up's call measured the new car.
    EXPECT_NEAR(Num(Controller(), "VarCheck1"), std::hypot(21307 - 33116, 37295 - 19153), 50);

    // The rival out of sight ahead, nearer the destination: lost. Retry builds the race anew.
    Put(rival, First(obj::obj_Camera)->x, First(obj::obj_Camera)->y - 3700);
    ASSERT_GE(Until(2, [] { return Failed() != nullptr; }), 0);
    EXPECT_LT(Num(Controller(), "VarCheck2"), Num(Controller(), "VarCheck1"));
    ASSERT_GE(Retry(), 0);
    EXPECT_EQ(Mission(), 25);
    EXPECT_EQ(Progress()["mission"], 25);
    EXPECT_EQ(All(obj::obj_ThomasCar).size(), 1u);
    EXPECT_EQ(All(obj::obj_Car1).size(), 1u);
    EXPECT_EQ(All(obj::obj_MCPath).size(), 18u);
    EXPECT_EQ(All(obj::obj_M25Dest).size(), 1u);
    EXPECT_EQ(Player(), nullptr);

    // The player's car at the destination first: the comic, and stage 26 with the car kept.
    car = Actor(0);
    dest = Actor(20);
    Jump(car, dest->x + 250, dest->y);
    ASSERT_GE(Until(30, [] { return First(obj::obj_CutScene) != nullptr; }), 0);
    EXPECT_EQ(Num(Controller(), "Target"), -4);
    Won("26-1", 26, obj::obj_Mission27Start);
    EXPECT_EQ(All(obj::obj_ThomasCar).size(), 0u);
    EXPECT_EQ(All(obj::obj_M25Dest).size(), 0u);
    EXPECT_EQ(All(obj::obj_Car1).size(), 1u) << "the starting car stays";
}

}  // namespace
