// The city's traffic: a spawner's attempt under the cap and the distance and free-place rules,
// the steering markers turning, braking and retargeting the cars that drive in, the stop bars
// following the light phase, the clean-up zones, and the whole network of the city room run for
// three light cycles.
#include <algorithm>
#include <chrono>
#include <map>
#include <set>

#include "tests/game/GameWalkerSupport.h"
#include "tools/game_data/GameLayout.h"

namespace game {
QVL_FUNCTION(qvl_Object_obj_CFPathRight_Collision_11);
QVL_FUNCTION(qvl_Object_obj_CFPathUp2_Collision_11);
}  // namespace game

namespace {

using namespace gamewalker;

class GameTraffic : public GameWalker {
protected:
    // Runs a marker's collision event with the car as other, as the physics contact does.
    static void Touch(CodeFunction event, CInstance* marker, CInstance* car) {
        ScriptValue result;
        Value_MakeReal(&result, 0);
        event(marker, car, &result, 0, nullptr);
        Value_Free(&result);
    }
    static CInstance* TrafficCar(double x, double y, double heading) {
        CInstance* car = Make(obj::obj_Car1, x, y, heading);
        SetVar(car, "DirPath", heading);
        SetVar(car, "Driving", 4);
        SetVar(car, "NPC", 1);
        return car;
    }
    static double Id(CInstance* i) { return Num(i, "id"); }
};

struct SpawnCase {
    const char* name;
    int32_t spawner;
    double dx;          // east of the camera
    double cap;         // MaxCarCount
    bool blocked;       // a parked car on the spot
    bool spawns;
    double heading;
    double ux, uy;      // the lane ahead
};

class GameTrafficSpawn : public GameTraffic, public ::testing::WithParamInterface<SpawnCase> {};

// One attempt: a car only out of sight, on a free spot, below the cap; headed down its lane at a
// marker on it, and the alarm re-armed for 75 to 200 steps, or off at the cap and restarted.
TEST_P(GameTrafficSpawn, OneAttempt) {
    const SpawnCase& c = GetParam();
    const double sx = 5000 + c.dx, sy = 5000;
    Place(c.spawner, int32_t(sx), int32_t(sy), rm::rm_Game);
    Place(obj::obj_CFPathLeft, int32_t(sx + 900 * c.ux), int32_t(sy + 900 * c.uy), rm::rm_Game);
    StartCity();
    SetGlobal("MaxCarCount", c.cap);
    CInstance* spawner = First(c.spawner);
    const double first = Var(spawner, "alarm", 0).Real();
    EXPECT_GE(first, 50);
    EXPECT_LE(first, 200);
    if (c.blocked) Make(obj::obj_Car2, sx, sy);
    const size_t before = c.blocked ? 1 : 0;
    SetAlarm(spawner, 0, 1);
    Frames(1);
    const double cars = Global("CarCount").Real();
    if (c.spawns) {
        ASSERT_EQ(cars, double(before + 1));
        CInstance* car = Instance_FindById(int32_t(Num(spawner, "i")));
        ASSERT_NE(car, nullptr);
        for (const char* name : {"direction", "image_angle", "dir", "DirPath"}) EXPECT_DOUBLE_EQ(Num(car, name), c.heading) << name;
        EXPECT_DOUBLE_EQ(Num(car, "phy_rotation"), -c.heading);
        EXPECT_TRUE(Var(car, "Driving") == 4);
        EXPECT_TRUE(Var(car, "NPC") == 1);
        EXPECT_DOUBLE_EQ(Num(car, "Target"), Id(First(obj::obj_CFPathLeft)));
    } else {
        EXPECT_EQ(cars, double(before));
    }
    const double next = Var(spawner, "alarm", 0).Real();
    if (c.cap > 0) {
        EXPECT_GE(next, 75 - 1);
        EXPECT_LE(next, 200);
    } else {
        // Off at the cap: left at 0, then restarted by the Step for 25 to 125 steps.
        EXPECT_DOUBLE_EQ(next, 0);
        Frames(1);
        EXPECT_GE(Var(spawner, "alarm", 0).Real(), 25);
        EXPECT_LE(Var(spawner, "alarm", 0).Real(), 125);
    }
    EXPECT_EQ(errors.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Spawners, GameTrafficSpawn,
    ::testing::Values(SpawnCase{"down", obj::obj_CarSpawnD, 2500, 12, false, true, 270, 0, 1},
                      SpawnCase{"right", obj::obj_CarSpawnR, 2500, 12, false, true, 0, 1, 0},
                      SpawnCase{"up", obj::obj_CarSpawnU, -2500, 12, false, true, 90, 0, -1},
                      SpawnCase{"left", obj::obj_CarSpawnL, -2500, 12, false, true, 180, -1, 0},
                      SpawnCase{"inSight", obj::obj_CarSpawnR, 1500, 12, false, false, 0, 1, 0},
                      SpawnCase{"capZero", obj::obj_CarSpawnR, 2500, 0, false, false, 0, 1, 0},
                      SpawnCase{"blocked", obj::obj_CarSpawnR, 2500, 12, true, false, 0, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The fourteen cars of the choice come about equally often; the truck and the ambulance never.
TEST_F(GameTraffic, SpawnersChooseAmongTheFourteenTrafficCars) {
    Place(obj::obj_CarSpawnD, 8000, 5000, rm::rm_Game);
    StartCity();
    SetGlobal("MaxCarCount", 1000);
    CInstance* spawner = First(obj::obj_CarSpawnD);
    std::map<int32_t, int> made;
    for (int k = 0; k < 280; ++k) {
        SetAlarm(spawner, 0, 1);
        Frames(1);
        CInstance* car = Instance_FindById(int32_t(Num(spawner, "i")));
        ASSERT_NE(car, nullptr);
        made[car->object_index] += 1;
        qvl::fn::instance_destroy(qvl::Scope(car, car));
    }
    EXPECT_EQ(made.size(), 14u);
    EXPECT_EQ(made.count(obj::obj_Car2) + made.count(obj::obj_Ambulance), 0u);
    for (const auto& [object, n] : made) EXPECT_GE(n, 6) << object;
}

struct PlainCase {
    const char* name;
    double driving, lane;
    bool handled, braked;
};

class GameTrafficPlain : public GameTraffic, public ::testing::WithParamInterface<PlainCase> {};

// A plain marker heading right: a car below 6 turns right with the nearest marker ahead as its
// target and its look-ahead resting 15 steps; only a car that turns here is braked (pushed back
// along its own heading in the next physics step).
TEST_P(GameTrafficPlain, TurnsBrakesAndRetargets) {
    const PlainCase& c = GetParam();
    StartCity();
    CInstance* marker = Create(obj::obj_CFPathRight, 5000, 5000);
    CInstance* near = Create(obj::obj_CFPathUp, 5900, 5000);
    Create(obj::obj_CFPathDown, 6500, 5000);
    CInstance* car = TrafficCar(5000, 4000, c.lane);
    SetVar(car, "Driving", c.driving);
    SetVar(car, "Target", -4);
    Touch(game::qvl_Object_obj_CFPathRight_Collision_11, marker, car);
    if (c.handled) {
        EXPECT_DOUBLE_EQ(Num(car, "Target"), Id(near));
        EXPECT_DOUBLE_EQ(Num(car, "direction"), 0);
        EXPECT_DOUBLE_EQ(Num(car, "DirPath"), 0);
        EXPECT_DOUBLE_EQ(Num(car, "CollisionBreak"), 15);
    } else {
        EXPECT_DOUBLE_EQ(Num(car, "Target"), -4);
        EXPECT_DOUBLE_EQ(Num(car, "DirPath"), c.lane);
    }
    // The car's own driving would push it too: it stands empty for the one step.
    SetVar(car, "Driving", 0);
    const double x0 = car->x, y0 = car->y;
    Frames(1);
    const double back = -((car->x - x0) * std::cos(c.lane * M_PI / 180) - (car->y - y0) * std::sin(c.lane * M_PI / 180));
    if (c.braked)
        EXPECT_GT(back, 0.01);
    else
        EXPECT_NEAR(back, 0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Markers, GameTrafficPlain,
                         ::testing::Values(PlainCase{"turningDown", 4, 270, true, true},
                                           PlainCase{"alreadyRight", 4, 0, true, false},
                                           PlainCase{"playerDriving", 1, 90, true, true},
                                           PlainCase{"routeCar", 6, 270, false, false},
                                           PlainCase{"stopping", 7, 270, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A choice marker heading up draws for every car: about half turn up towards a marker above, the
// rest go on along their lane towards a marker on it; a route car only makes the draw.
TEST_F(GameTraffic, AChoiceMarkerSendsAboutHalfTheCarsItsWay) {
    StartCity();
    CInstance* marker = Create(obj::obj_CFPathUp2, 5000, 5000);
    CInstance* above = Create(obj::obj_CFPathRight, 5000, 4000);
    CInstance* ahead = Create(obj::obj_CFPathDown, 6000, 5000);
    CInstance* car = TrafficCar(4800, 5000, 0);
    int turned = 0;
    for (int k = 0; k < 200; ++k) {
        SetVar(car, "direction", 0);
        SetVar(car, "DirPath", 0);
        SetVar(car, "Target", -4);
        Touch(game::qvl_Object_obj_CFPathUp2_Collision_11, marker, car);
        const double maybe = Num(marker, "Maybe");
        ASSERT_TRUE(maybe == 1 || maybe == 2);
        if (maybe == 1) {
            ++turned;
            EXPECT_DOUBLE_EQ(Num(car, "Target"), Id(above));
            EXPECT_DOUBLE_EQ(Num(car, "direction"), 90);
            EXPECT_DOUBLE_EQ(Num(car, "DirPath"), 90);
        } else {
            EXPECT_DOUBLE_EQ(Num(car, "Target"), Id(ahead));
            EXPECT_DOUBLE_EQ(Num(car, "direction"), 0);
            EXPECT_DOUBLE_EQ(Num(car, "DirPath"), 0);
        }
    }
    EXPECT_GT(turned, 70);
    EXPECT_LT(turned, 130);
    // A route car only makes the draw; a lane heading that is none of the four keeps the old
    // target on the straight branch.
    for (const double driving : {6.0, 4.0}) {
        SetVar(car, "Driving", driving);
        bool drew1 = false, drew2 = false;
        for (int k = 0; k < 20; ++k) {
            SetVar(car, "DirPath", driving == 6 ? 0 : 45);
            SetVar(car, "Target", -4);
            Touch(game::qvl_Object_obj_CFPathUp2_Collision_11, marker, car);
            const bool turn = Num(marker, "Maybe") == 1;
            (turn ? drew1 : drew2) = true;
            EXPECT_DOUBLE_EQ(Num(car, "Target"), turn && driving == 4 ? Id(above) : -4) << driving;
        }
        EXPECT_TRUE(drew1 && drew2);
    }
}

// The stop bars follow the controller's light cycle: 0 for 540 steps, 2 for 60, 1 for 540, 2 for
// 61; a bar across a road running left and right opens only in phase 1, one across a road running
// up and down only in phase 0.
TEST_F(GameTraffic, StopsFollowTheLightPhase) {
    StartCity();
    CInstance* v = Create(obj::obj_TrafficStopV, 5000, 5000);
    CInstance* h = Create(obj::obj_TrafficStopH, 6000, 5000);
    CInstance* game = First(obj::obj_Game);
    const struct {
        double counter, phase;
        bool vSolid, hSolid;
    } cases[] = {{0, 0, true, false}, {539, 0, true, false}, {540, 2, true, true}, {600, 1, false, true},
                 {1139, 1, false, true}, {1140, 2, true, true}, {1200, 2, true, true}, {1201, 0, true, false}};
    for (const auto& c : cases) {
        SetVar(game, "Traffic", c.counter - 1);
        Frames(1);
        EXPECT_DOUBLE_EQ(Global("Traffic").Real(), c.phase) << c.counter;
        EXPECT_EQ(Num(v, "solid") > 0.5, c.vSolid) << c.counter;
        EXPECT_EQ(Num(h, "solid") > 0.5, c.hSolid) << c.counter;
    }
}

TEST_F(GameTraffic, StopsShowOnlyInDeveloperModeTwo) {
    StartCity();
    for (double debug : {1.0, 2.0, 3.0}) {
        SetGlobal("Debug", debug);
        Create(obj::obj_TrafficStopH, 100, 100);
        CInstance* stop = Create(obj::obj_TrafficStopV, 0, 0);
        CInstance* marker = Create(obj::obj_CFPathLeft2, 0, 0);
        EXPECT_EQ(Num(stop, "visible") > 0.5, debug == 2) << debug;
        EXPECT_EQ(Num(marker, "visible") > 0.5, debug == 2) << debug;
    }
}

// A traffic car heading right halts before a bar that holds its road and drives through once the
// phase lets its road go.
TEST_F(GameTraffic, ACarWaitsAtAClosedStopAndGoesWhenItOpens) {
    StartCity();
    CInstance* game = First(obj::obj_Game);
    SetVar(game, "Traffic", 0);  // phase 0: bars across left-right roads are solid
    CInstance* stop = Create(obj::obj_TrafficStopV, 5800, 5000);
    CInstance* far = Create(obj::obj_CFPathRight, 7600, 5000);
    CInstance* car = TrafficCar(5000, 5000, 0);
    SetVar(car, "Target", Id(far));
    Frames(300);
    const double edge = stop->x - 76;
    EXPECT_LT(car->x, edge) << "held before the bar";
    EXPECT_GT(car->x, 5150) << "drove up to it";
    const double waiting = car->x;
    Frames(100);
    EXPECT_NEAR(car->x, waiting, 20);
    SetVar(game, "Traffic", 599);  // phase 1 from the next step
    const int passed = Until([&] { return car->x > stop->x + 200; }, 300);
    EXPECT_GE(passed, 0) << "through the open bar";
    EXPECT_EQ(errors.Take(), "");
}

struct ZoneCase {
    const char* name;
    int32_t object;
    double driving;  // -1: a pedestrian
    bool removed;
};

class GameTrafficZone : public GameTraffic, public ::testing::WithParamInterface<ZoneCase> {};

// A clean-up zone takes every traffic car and pedestrian that touches it and stops other cars.
TEST_P(GameTrafficZone, TakesTrafficAndPedestrians) {
    const ZoneCase& c = GetParam();
    StartCity();
    Create(obj::obj_Delete, 5000, 5000);
    CInstance* one = c.driving < 0 ? Walker(5000 + 74 + 20, 5000) : TrafficCar(5000 + 74 + 40, 5000, 180);
    if (c.driving >= 0) SetVar(one, "Driving", c.driving);
    const double id = Id(one);
    Frames(3);
    EXPECT_EQ(!Exists(id), c.removed);
    EXPECT_EQ(errors.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(Zones, GameTrafficZone,
                         ::testing::Values(ZoneCase{"traffic", obj::obj_Car1, 4, true},
                                           ZoneCase{"player", obj::obj_Car1, 1, false},
                                           ZoneCase{"empty", obj::obj_Car1, 0, false},
                                           ZoneCase{"pedestrian", obj::obj_NPC, -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The city's traffic network as the layout places it (spawners, steering markers, stop bars and
// clean-up zones, nothing else), the controller running the light cycle and the camera culling
// from a standstill near the western exit road, over 3,600 frames (three light cycles): the count stays
// under the cap, cars wait at closed bars and go on when they open, a zone takes traffic, and a
// car stands longer than a red and an amber phase only behind another car.
TEST_F(GameTraffic, TheCityNetworkOverThreeLightCycles) {
    RoomLayout city;
    std::string error;
    ASSERT_TRUE(GameLayout_Build("rm_Game", city, error)) << error;
    const std::set<int32_t> network = {obj::obj_CarSpawnR,  obj::obj_CarSpawnD,    obj::obj_CarSpawnU,
                                       obj::obj_CarSpawnL,  obj::obj_CFPathRight,  obj::obj_CFPathDown,
                                       obj::obj_CFPathLeft, obj::obj_CFPathUp,     obj::obj_CFPathRight2,
                                       obj::obj_CFPathDown2, obj::obj_CFPathLeft2, obj::obj_CFPathUp2,
                                       obj::obj_TrafficStopV, obj::obj_TrafficStopH, obj::obj_Delete};
    for (LayoutInstance i : city.instances) {
        if (!network.count(i.object)) continue;
        i.room = rm::rm_Game;
        GameData_AddInstance(file, i);
    }
    const double cx = 3200, cy = 4619;
    // The controller stands on the camera, as it does once it has followed it.
    Place(obj::obj_Game, int32_t(cx), int32_t(cy), rm::rm_Game);
    Passive(obj::obj_LightMap);
    Place(obj::obj_Camera, int32_t(cx), int32_t(cy), rm::rm_Game);
    beforeStart = [] {
        GameInit();
        SetGlobal("PostFX", 0);
    };
    file.Header().roomOrder = std::vector<int32_t>{rm::rm_Game};
    const auto start = std::chrono::steady_clock::now();
    Start(74);
    SetVar(First(obj::obj_Game), "visible", 0);
    // The camera culls from its first step (the shadow map that arms it is not drawn here).
    SetVar(First(obj::obj_Camera), "Ready", 1);
    const double cap = Global("MaxCarCount").Real();
    ASSERT_EQ(cap, 12);
    // Traffic made on the two lanes of the western exit road, heading for the ring road's choice
    // markers, beyond which the zone waits (the city's own spawners send few cars this way).
    for (const double lane : {4470.0, 4768.0}) {
        CInstance* car = TrafficCar(2600, lane, 180);
        SetVar(car, "Target", qvl::fn::collision_line(qvl::Scope(car, car), 2600, lane, -2400, lane, obj::obj_CPParent, false, true));
    }

    struct Track {
        double x, y, still = 0, longest = 0;
        bool heldAtBar = false, passedAfterHold = false;
        double heldX = 0, heldY = 0;
    };
    std::map<int32_t, Track> cars;
    double most = 0;
    int made = 0, zoned = 0, held = 0, wentOn = 0, blocked = 0, frames = 0;
    std::vector<CInstance*> zones = All(obj::obj_Delete);
    ASSERT_EQ(zones.size(), 2u);
    auto inZone = [&](double x, double y) {
        for (CInstance* z : zones)
            if (x > z->bbox_left - 200 && x < z->bbox_right + 200 && y > z->bbox_top - 200 && y < z->bbox_bottom + 200)
                return true;
        return false;
    };
    for (frames = 0; frames < 3600; ++frames) {
        Frames(1);
        std::map<int32_t, CInstance*> now;
        for (CInstance* i = Room_GetCurrent()->active.first; i; i = i->next)
            if (!i->marked && Var(i, "NPC").IsNumber() && Var(i, "Driving") == 4) now[i->id] = i;
        most = std::max(most, double(now.size()));
        for (auto it = cars.begin(); it != cars.end();) {
            if (now.count(it->first)) {
                ++it;
                continue;
            }
            if (inZone(it->second.x, it->second.y)) ++zoned;
            it = cars.erase(it);
        }
        for (const auto& [id, one] : now) {
            CInstance* car = one;
            auto [at, fresh] = cars.try_emplace(id, Track{car->x, car->y});
            Track& t = at->second;
            if (fresh) {
                ++made;
                continue;
            }
            const double moved = std::hypot(car->x - t.x, car->y - t.y);
            t.still = moved < 0.5 ? t.still + 1 : 0;
            t.longest = std::max(t.longest, t.still);
            t.x = car->x;
            t.y = car->y;
            // Standing with a solid bar where the look-ahead tests.
            // What the car's look-ahead meets: its box moved half its length ahead.
            auto ahead = [&](int32_t family) {
                const double heading = -Num(car, "phy_rotation") * M_PI / 180;
                const double dx = std::cos(heading) * Num(car, "sprite_width") / 2;
                const double dy = -std::sin(heading) * Num(car, "sprite_width") / 2;
                return fntest::CallAs(car, car, "collision_rectangle", car->bbox_left + dx, car->bbox_top + dy,
                                      car->bbox_right + dx, car->bbox_bottom + dy, family, false, true)
                           .real() >= 0;
            };
            if (t.still == 30 && !t.heldAtBar && (ahead(obj::obj_TrafficStopV) || ahead(obj::obj_TrafficStopH))) {
                t.heldAtBar = true;
                t.heldX = car->x;
                t.heldY = car->y;
                ++held;
            }
            // Longer than a red and an amber phase: only two cars that each fill the other's
            // look-ahead where lanes merge, which no rule of the traffic undoes while the camera
            // stays near.
            if (t.still == 700) {
                ++blocked;
                EXPECT_TRUE(ahead(obj::obj_ParentCar)) << "a car standing alone at " << car->x << ", " << car->y;
            }
            if (t.heldAtBar && !t.passedAfterHold && std::hypot(car->x - t.heldX, car->y - t.heldY) > 400) {
                t.passedAfterHold = true;
                ++wentOn;
            }
        }
    }
    double longest = 0;
    for (const auto& [id, t] : cars) longest = std::max(longest, t.longest);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("traffic: %d frames in %.1f s; %d cars made, most %g at once, %d held at bars, %d went on, "
                "%d taken by the zones, %d standing over 700 steps behind another, longest standstill %g steps\n",
                frames, seconds, made, most, held, wentOn, zoned, blocked, longest);
    // Spawners firing in one step at one below the cap could each add a car; in this seeded run
    // none do.
    EXPECT_LE(most, cap);
    EXPECT_GE(made, 30);
    EXPECT_GE(held, 1);
    EXPECT_GE(wentOn, 1);
    EXPECT_GE(zoned, 1);
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace
