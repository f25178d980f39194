// The arrival markers of the driving side missions. A marker counts the steps in a row in which the
// right car, driven by the player, stands on it; at 40 it bursts, removes itself and reports: a
// final marker with the completion banner (and the player out of the car), the first marker of
// the friend's visit by moving the mission to its second stage. The marker itself is never drawn:
// a glow every 50 steps and the mission arrow show it.
#include "Game/Code/Game_Scripts.h"
#include "Game/Code/Player.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace side_destination {

namespace {

constexpr double kWonSecondStage = 1.1;

void Create(const Scope& s) {
    s.self[b::alarm][0] = 10;
    s.self[v::Ready] = 0;
    s.self[v::Interacting] = 0;
}

// The second stage's markers glow only while the mission is in that stage.
void Glow(const Scope& s, bool secondStageOnly) {
    s.self[b::alarm][0] = 50;
    if (s.self[v::Ready] == 1 && (!secondStageOnly || ObjectVar(obj::obj_Mission, v::Won) == kWonSecondStage))
        part_particles_create(s, Global()[g::ParticleC], s.self[b::phy_position_x], s.self[b::phy_position_y],
                              ObjectVar(obj::obj_Game, v::Interact2), 1);
}

Value MissionCar() { return ObjectVar(obj::obj_Mission, v::m).At(1); }

// Which car counts.
enum class CarTest { PoliceCar, Taxi, MissionCar, MissionCarSecondStage };

bool Gate(const Scope& s, CarTest test) {
    if (Global()[g::InCar] != 1) return false;
    if (test == CarTest::PoliceCar || test == CarTest::Taxi) return true;
    return bool(instance_exists(s, MissionCar()));
}

bool CarCounts(CarTest test) {
    Instance global = Global();
    switch (test) {
        case CarTest::PoliceCar:
            return GetOn(global[g::Car], v::Name) == Value("Police Car");
        case CarTest::Taxi:
            return GetOn(global[g::Car], v::Name) == Value("Taxi");
        case CarTest::MissionCar:
            return global[g::Car] == MissionCar();
        case CarTest::MissionCarSecondStage:
            return global[g::Car] == MissionCar() && ObjectVar(obj::obj_Mission, v::Won) == kWonSecondStage;
    }
    return false;
}

// Pedro's friend hands the thing over the first time the mission car touches the meeting point.
void Greeting(const Scope& s) {
    if (ObjectVar(obj::obj_PedrosFriend, v::LineSaid) == 0) {
        With(s, obj::obj_PedrosFriend, [](const Scope& w) {
            CallScript(qvl_Script_say_show, w, 150, 0, -100,
                       CallScript(qvl_Script_translate, w, "Pedro called me, you must be Zuda.. Here take this."));
        });
        SetOn(obj::obj_PedrosFriend, v::LineSaid, 1);
    }
}

// Steps 1 to 5 of the counter; true when the count has reached 40.
bool Count(const Scope& s, CarTest test, bool greets) {
    // 1.
    s.self[v::Ready] = 1;
    // 2.
    if (test == CarTest::MissionCarSecondStage)
        s.self[b::visible] = ObjectVar(obj::obj_Mission, v::Won) == kWonSecondStage ? 1 : 0;
    // 3, 4. With no counted target the count holds.
    if (Gate(s, test)) {
        Value target;
        bool byCar = false;
        if (CarCounts(test)) {
            target = Global()[g::Car].Get();
            byCar = true;
        } else if (instance_exists(s, obj::obj_Player)) {
            target = Value(double(obj::obj_Player));
        }
        // 5.
        if (target.IsNumber()) {
            if (place_meeting(s, s.self[b::x], s.self[b::y], target) && s.self[v::Interacting] < 40) {
                if (greets && byCar) Greeting(s);
                s.self[v::Interacting] += 1;
            }
            if (!place_meeting(s, s.self[b::x], s.self[b::y], target)) s.self[v::Interacting] = 0;
        }
    }
    // 6.
    return s.self[v::Interacting] == 40;
}

// The burst where the body is, and the marker gone; the rest of the step still runs.
void Burst(const Scope& s) {
    s.self[v::Interacting] = 41;
    part_particles_create(s, Global()[g::ParticleA], s.self[b::phy_position_x], s.self[b::phy_position_y],
                          ObjectVar(obj::obj_Game, v::Check), 1);
    instance_destroy(s);
}

// A final marker: the banner at the marker, the player out of the car.
void Arrive(const Scope& s) {
    Burst(s);
    instance_create(s, s.self[b::x], s.self[b::y], obj::obj_ChallengeComplete);
    if (Global()[g::InCar] == 1) SetOn(Global()[g::Car], v::Driving, 3);
}

}  // namespace

}  // namespace side_destination

using side_destination::CarTest;

#define SIDE_DESTINATION_COMMON(object, secondStageGlow)   \
    QVL_FUNCTION(qvl_Object_##object##_Create_0) {          \
        QVL_SCOPE(s);                                       \
        side_destination::Create(s);                        \
        return result;                                      \
    }                                                       \
    QVL_FUNCTION(qvl_Object_##object##_Alarm_0) {           \
        QVL_SCOPE(s);                                       \
        side_destination::Glow(s, secondStageGlow);         \
        return result;                                      \
    }                                                       \
    QVL_FUNCTION(qvl_Object_##object##_Draw_0) { return result; }
SIDE_DESTINATION_COMMON(obj_SideMission1Dest, false)
SIDE_DESTINATION_COMMON(obj_SideMission7Dest, false)
SIDE_DESTINATION_COMMON(obj_SideMission9Dest1, false)
SIDE_DESTINATION_COMMON(obj_SideMission9Dest2, true)
SIDE_DESTINATION_COMMON(obj_SideMission12Dest, true)
#undef SIDE_DESTINATION_COMMON

QVL_FUNCTION(qvl_Object_obj_SideMission1Dest_Step_0) {
    QVL_SCOPE(s);
    if (side_destination::Count(s, CarTest::PoliceCar, false)) {
        side_destination::Arrive(s);
        SetOn(obj::obj_Mission, v::Target, noone);
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_SideMission7Dest_Step_0) {
    QVL_SCOPE(s);
    if (side_destination::Count(s, CarTest::Taxi, false)) {
        side_destination::Arrive(s);
        SetOn(obj::obj_Mission, v::Target, noone);
    }
    return result;
}

// The meeting point: no banner, the player stays at the wheel and the script turns the arrow to
// the drop-off point.
QVL_FUNCTION(qvl_Object_obj_SideMission9Dest1_Step_0) {
    QVL_SCOPE(s);
    if (side_destination::Count(s, CarTest::MissionCar, true)) {
        side_destination::Burst(s);
        SetOn(obj::obj_Mission, v::Won, side_destination::kWonSecondStage);
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_SideMission9Dest2_Step_0) {
    QVL_SCOPE(s);
    if (side_destination::Count(s, CarTest::MissionCarSecondStage, false)) {
        side_destination::Arrive(s);
        SetOn(obj::obj_Mission, v::Target, noone);
    }
    return result;
}

// Here the arrow is cleared before the burst.
QVL_FUNCTION(qvl_Object_obj_SideMission12Dest_Step_0) {
    QVL_SCOPE(s);
    if (side_destination::Count(s, CarTest::MissionCar, false)) {
        SetOn(obj::obj_Mission, v::Target, noone);
        side_destination::Arrive(s);
    }
    return result;
}

}  // namespace game
