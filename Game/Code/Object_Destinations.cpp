// The destinations that close story missions 9, 21, 25 and 37. Each glows while it is the
// controller's objective and opens the mission's closing comic when reached: the limo parked on
// mission 9's for 40 steps; the player (in the car or on foot) on mission 21's or 37's for 40
// steps; for mission 25's, the player's car within 100 pixels before the rival's, which otherwise
// raises the failure screen. The sprite is never drawn; only the glow shows where they are.
#include "Game/Code/Game_Scripts.h"
#include "Game/Code/Markers.h"
#include "Game/Code/Player.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace destination {

void Create(const Scope& s) {
    s.self[b::alarm][0] = 10;
    s.self[v::Ready] = 0;
    s.self[v::Interacting] = 0;
}

// Steps in a row that `who` has overlapped the destination, up to 40; any step apart starts again.
void Count(const Scope& s, const Value& who) {
    if (place_meeting(s, s.self[b::x], s.self[b::y], who) && s.self[v::Interacting] < 40) s.self[v::Interacting] += 1;
    if (!place_meeting(s, s.self[b::x], s.self[b::y], who)) s.self[v::Interacting] = 0;
}

// Mission 9: the limo's arrival; the comic waits until the player is on foot.
void LimoStep(const Scope& s) {
    // 1. and 2.
    trash::Objective(s, 9);
    // 3. and 4.
    Count(s, obj::obj_Limo);
    // 5.
    if (s.self[v::Interacting] == 40) {
        s.self[v::Interacting] = 41;
        trash::Burst(s);
        SetOn(obj::obj_Mission, v::Target, -4);
        if (instance_exists(s, obj::obj_Player)) {
            instance_destroy(s);
            CallScript(qvl_Script_show_cutscene, s, "10-1", "10-2", 1, 2);
        } else {
            // The player at the wheel is let out first.
            SetOn(obj::obj_Limo, v::Driving, 3);
        }
    }
    // 6. Also in the step of 5: the comic starts only once.
    if (s.self[v::Interacting] == 41) {
        if (instance_exists(s, obj::obj_Player)) {
            instance_destroy(s);
            CallScript(qvl_Script_show_cutscene, s, "10-1", "10-2", 1, 2);
        }
        SetOn(obj::obj_Mission, v::Target, -4);
    }
}

// Missions 21 and 37: the player stays on the spot for 40 steps, on foot or in the car.
void StayStep(const Scope& s, int32_t mission, const char* page1, const char* page2) {
    Instance global = Global();
    // 1.
    trash::Objective(s, mission);
    // 2.
    if (global[g::InCar] == 1) {
        Count(s, global[g::Car]);
    } else if (instance_exists(s, obj::obj_Player)) {
        Count(s, obj::obj_Player);
    }
    // 3.
    if (s.self[v::Interacting] == 40) {
        s.self[v::Interacting] = 41;
        trash::Burst(s);
        instance_destroy(s);
        if (instance_exists(s, obj::obj_Timer)) With(s, obj::obj_Timer, [](const Scope& w) { instance_destroy(w); });
        CallScript(qvl_Script_show_cutscene, s, page1, page2, 1, 2);
        if (global[g::InCar] == 1) SetOn(global[g::Car], v::Driving, 3);
        SetOn(obj::obj_Mission, v::Target, -4);
    }
}

// Mission 25: the race's finish; the rival there first fails the mission.
void RaceStep(const Scope& s) {
    Instance global = Global();
    // 1.
    trash::Objective(s, 25);
    // 2.
    if (distance_to_object(s, global[g::Car]) < 100 && s.self[v::Won] == 0 &&
        !instance_exists(s, obj::obj_MissionFailed)) {
        s.self[v::Won] = 1;
        CallScript(qvl_Script_show_cutscene, s, "26-1", "26-2", 2, 2);
        SetOn(obj::obj_Mission, v::Target, -4);
    }
    // 3.
    if (instance_exists(s, obj::obj_ThomasCar) && distance_to_object(s, obj::obj_ThomasCar) < 100 &&
        s.self[v::Won] == 0) {
        if (!instance_exists(s, obj::obj_MissionFailed) && ObjectVar(obj::obj_Mission, v::MissionCreated) == 1)
            instance_create(s, ObjectVar(obj::obj_Camera, b::x), ObjectVar(obj::obj_Camera, b::y),
                            obj::obj_MissionFailed);
    }
}

}  // namespace destination

#define DESTINATION(object, create, step)                 \
    QVL_FUNCTION(qvl_Object_##object##_Create_0) {        \
        QVL_SCOPE(s);                                     \
        create;                                           \
        return result;                                    \
    }                                                     \
    QVL_FUNCTION(qvl_Object_##object##_Alarm_0) {         \
        QVL_SCOPE(s);                                     \
        trash::Glow(s);                                   \
        return result;                                    \
    }                                                     \
    QVL_FUNCTION(qvl_Object_##object##_Step_0) {          \
        QVL_SCOPE(s);                                     \
        step;                                             \
        return result;                                    \
    }                                                     \
    QVL_FUNCTION(qvl_Object_##object##_Draw_0) { return result; }
DESTINATION(obj_M9Dest, destination::Create(s), destination::LimoStep(s))
DESTINATION(obj_M21Dest, destination::Create(s), destination::StayStep(s, 21, "22-1", "22-2"))
DESTINATION(obj_M37Dest, destination::Create(s), destination::StayStep(s, 37, "38-1", "38-2"))
DESTINATION(obj_M25Dest, (destination::Create(s), s.self[v::Won] = 0), destination::RaceStep(s))
#undef DESTINATION

}  // namespace game
