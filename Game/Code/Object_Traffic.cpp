// The city's street traffic. The spawners make a car out of the camera's sight while the count is
// under the cap and point it at the first steering marker on its lane; a marker the car drives
// into turns it to the marker's heading (a choice marker only every other car, by the draw) and
// hands it the next marker ahead; the stop bars are solid while the light phase holds their road;
// the clean-up zones at the western edge take the traffic and the pedestrians that reach them.
#include "Game/Code/Vehicle.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// A heading's unit step in room axes (y grows downwards).
struct LaneHeading {
    double d, ux, uy;
};
constexpr LaneHeading kHeadRight{0, 1, 0}, kHeadDown{270, 0, 1}, kHeadLeft{180, -1, 0}, kHeadUp{90, 0, -1};

// ---- Spawners.

// The two orders of the car choice: one draw picks the argument at its index.
Value ChooseCarR(Scope& s) {
    return choose(s, obj::obj_Car14, obj::obj_Car12, obj::obj_Car11, obj::obj_Car1, obj::obj_Car3, obj::obj_Car4,
                  obj::obj_Car5, obj::obj_Car6, obj::obj_Car7, obj::obj_Car8, obj::obj_Car9, obj::obj_Police,
                  obj::obj_Car10, obj::obj_Car13);
}
Value ChooseCarDUL(Scope& s) {
    return choose(s, obj::obj_Car14, obj::obj_Car13, obj::obj_Car12, obj::obj_Car11, obj::obj_Car1, obj::obj_Car3,
                  obj::obj_Car4, obj::obj_Car5, obj::obj_Car6, obj::obj_Car7, obj::obj_Car8, obj::obj_Car9,
                  obj::obj_Car10, obj::obj_Police);
}

void SpawnerCreate(Scope& s) {
    // 1.
    s.self[b::alarm][0] = random(s, 150) + 50;
}

void SpawnerAlarm(Scope& s, const LaneHeading& h, Value (*chooseCar)(Scope&)) {
    Instance self = s.self;
    Instance global = Global();
    // 1. At the cap the alarm stays off; the Step restarts it.
    if (!(global[g::CarCount] < global[g::MaxCarCount])) return;
    // 2. Re-armed before the other tests.
    self[b::alarm][0] = random(s, 125) + 75;
    // 3.
    if (!(distance_to_object(s, obj::obj_Camera) > 1600)) return;
    // 4.
    if (!place_free(s, self[b::x], self[b::y])) return;
    // 5.
    self[v::i] = instance_create(s, self[b::x], self[b::y], chooseCar(s));
    // 6.
    const Value car = self[v::i];
    SetOn(car, b::direction, h.d);
    SetOn(car, b::phy_rotation, -GetOn(car, b::direction));
    SetOn(car, v::dir, GetOn(car, b::direction));
    SetOn(car, v::DirPath, h.d);
    SetOn(car, v::Driving, 4);
    SetOn(car, b::image_angle, GetOn(car, b::direction));
    SetOn(car, v::NPC, 1);
    // 7. Some marker on the lane ahead, from the spawner's own position.
    SetOn(car, v::Target,
          collision_line(s, self[b::x], self[b::y], self[b::x] + 5000 * h.ux, self[b::y] + 5000 * h.uy,
                         obj::obj_CPParent, false, true));
}

void SpawnerStep(Scope& s) {
    // 1. Off after a refusal at the cap: try again in 25 to 125 steps.
    if (s.self[b::alarm][0] == -1) s.self[b::alarm][0] = random(s, 100) + 25;
}

// ---- Steering markers.

void MarkerCreate(Scope& s) {
    // 1.
    if (Global()[g::Debug] == 2) s.self[b::visible] = true;
}

// A marker ahead along heading h, searched from the marker's edge to 5,000 px from its centre:
// the one nearest the edge (nearest true) or the first the engine's search meets.
Value MarkerAhead(Scope& s, const LaneHeading& h, bool nearest) {
    Instance self = s.self;
    const Value x1 = self[b::x] + h.ux * (self[b::sprite_width] / 2);
    const Value y1 = self[b::y] + h.uy * (self[b::sprite_height] / 2);
    const Value x2 = self[b::x] + 5000 * h.ux, y2 = self[b::y] + 5000 * h.uy;
    if (nearest) return CallScript(qvl_Script_collision_line_first, s, x1, y1, x2, y2, obj::obj_CPParent, false, true);
    return collision_line(s, x1, y1, x2, y2, obj::obj_CPParent, false, true);
}

void PlainMarkerCollision(Scope& s, const LaneHeading& h) {
    // The car is read and written through other: a car removed earlier in this step still has its
    // contact reported.
    Instance car = s.other;
    // 1.
    if (car[v::Driving] >= 6) return;
    // 2. A car that turns here is braked once, in its own frame.
    if (car[v::DirPath] != h.d) {
        With(s, car[b::id], [&](Scope& w) { physics_apply_local_force(w, -100, 0, -(100 + 5 * w.self[v::Acc]), 0); });
    }
    // 3.
    car[v::Target] = MarkerAhead(s, h, true);
    // 4.
    car[b::direction] = h.d;
    // 5.
    car[v::DirPath] = h.d;
    // 6.
    car[v::CollisionBreak] = 15;
}

// nearestOnTurn: the turning car is given the nearest marker ahead (Right2, Down2) rather than
// some marker ahead (Left2, Up2).
void ChoiceMarkerCollision(Scope& s, const LaneHeading& h, bool nearestOnTurn) {
    Instance self = s.self;
    Instance car = s.other;
    // 1. Drawn for every car, before any test.
    self[v::Maybe] = choose(s, 1, 2);
    if (self[v::Maybe] == 1) {
        // 2.1.
        if (car[v::Driving] >= 6) return;
        // 2.2.
        car[v::Target] = MarkerAhead(s, h, nearestOnTurn);
        // 2.3, 2.4.
        car[b::direction] = h.d;
        car[v::DirPath] = h.d;
    } else {
        // 3.1.
        if (car[v::Driving] >= 6) return;
        // 3.2. Straight on along the car's own lane heading.
        const Value path = car[v::DirPath];
        if (path == 0) {
            car[v::Target] = MarkerAhead(s, kHeadRight, false);
        } else if (path == 270) {
            car[v::Target] = MarkerAhead(s, kHeadDown, false);
        } else if (path == 180) {
            car[v::Target] = MarkerAhead(s, kHeadLeft, false);
        } else if (path == 90) {
            car[v::Target] = MarkerAhead(s, kHeadUp, false);
        }
    }
}

// ---- Stops.

void StopCreate(Scope& s) {
    // 1.
    const Value debug = Global()[g::Debug];
    if (debug > 1 && debug < 3) s.self[b::visible] = true;
}

}  // namespace

#define CAR_SPAWNER_EVENTS(spawner, heading, chooser)        \
    QVL_FUNCTION(qvl_Object_##spawner##_Create_0) {         \
        QVL_SCOPE(s);                                       \
        SpawnerCreate(s);                                   \
        return result;                                      \
    }                                                       \
    QVL_FUNCTION(qvl_Object_##spawner##_Alarm_0) {          \
        QVL_SCOPE(s);                                       \
        SpawnerAlarm(s, heading, chooser);                  \
        return result;                                      \
    }                                                       \
    QVL_FUNCTION(qvl_Object_##spawner##_Step_0) {           \
        QVL_SCOPE(s);                                       \
        SpawnerStep(s);                                     \
        return result;                                      \
    }

CAR_SPAWNER_EVENTS(obj_CarSpawnR, kHeadRight, ChooseCarR)
CAR_SPAWNER_EVENTS(obj_CarSpawnD, kHeadDown, ChooseCarDUL)
CAR_SPAWNER_EVENTS(obj_CarSpawnU, kHeadUp, ChooseCarDUL)
CAR_SPAWNER_EVENTS(obj_CarSpawnL, kHeadLeft, ChooseCarDUL)

#define PLAIN_MARKER_EVENTS(marker, heading)                \
    QVL_FUNCTION(qvl_Object_##marker##_Create_0) {          \
        QVL_SCOPE(s);                                       \
        MarkerCreate(s);                                    \
        return result;                                      \
    }                                                       \
    QVL_FUNCTION(qvl_Object_##marker##_Step_0) {            \
        QVL_SCOPE(s);                                       \
        return result;                                      \
    }                                                       \
    QVL_FUNCTION(qvl_Object_##marker##_Collision_11) {      \
        QVL_SCOPE(s);                                       \
        PlainMarkerCollision(s, heading);                   \
        return result;                                      \
    }

PLAIN_MARKER_EVENTS(obj_CFPathRight, kHeadRight)
PLAIN_MARKER_EVENTS(obj_CFPathDown, kHeadDown)
PLAIN_MARKER_EVENTS(obj_CFPathLeft, kHeadLeft)
PLAIN_MARKER_EVENTS(obj_CFPathUp, kHeadUp)

#define CHOICE_MARKER_EVENTS(marker, heading, nearestOnTurn)     \
    QVL_FUNCTION(qvl_Object_##marker##_Create_0) {               \
        QVL_SCOPE(s);                                            \
        MarkerCreate(s);                                         \
        return result;                                           \
    }                                                            \
    QVL_FUNCTION(qvl_Object_##marker##_Collision_11) {           \
        QVL_SCOPE(s);                                            \
        ChoiceMarkerCollision(s, heading, nearestOnTurn);        \
        return result;                                           \
    }

CHOICE_MARKER_EVENTS(obj_CFPathRight2, kHeadRight, true)
CHOICE_MARKER_EVENTS(obj_CFPathDown2, kHeadDown, true)
CHOICE_MARKER_EVENTS(obj_CFPathLeft2, kHeadLeft, false)
CHOICE_MARKER_EVENTS(obj_CFPathUp2, kHeadUp, false)

QVL_FUNCTION(qvl_Object_obj_TrafficStopV_Create_0) {
    QVL_SCOPE(s);
    StopCreate(s);
    return result;
}

// Open only in phase 1, when the roads running left and right go.
QVL_FUNCTION(qvl_Object_obj_TrafficStopV_Step_0) {
    QVL_SCOPE(s);
    // 1.
    s.self[b::solid] = !(Global()[g::Traffic] == 1);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_TrafficStopH_Create_0) {
    QVL_SCOPE(s);
    StopCreate(s);
    return result;
}

// Open only in phase 0, when the roads running up and down go.
QVL_FUNCTION(qvl_Object_obj_TrafficStopH_Step_0) {
    QVL_SCOPE(s);
    // 1.
    s.self[b::solid] = !(Global()[g::Traffic] == 0);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Delete_Collision_124) {
    QVL_SCOPE(s);
    // 1.
    With(s, s.other[b::id], [](Scope& w) { instance_destroy(w); });
    return result;
}

// Only the traffic goes; any other car meets the zone as a wall.
QVL_FUNCTION(qvl_Object_obj_Delete_Collision_11) {
    QVL_SCOPE(s);
    // 1.
    if (s.other[v::Driving] == 4) With(s, s.other[b::id], [](Scope& w) { instance_destroy(w); });
    return result;
}

}  // namespace game
