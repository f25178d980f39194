// The routes of the mission and race cars: the activity keeps the route markers in driving order
// in the mission controller's m; each car owns a guide that runs ahead of it from marker to marker
// and pushes itself on only while its car is near. The marker the guide reaches sends it to the
// next entry of m, stops it for good (End 1) or sends it back to the restart marker (End 2).
#include "Game/Code/Vehicle.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// obj_Mission.m[n], read from the controller's first instance.
Value MissionRouteEntry(const Value& n) {
    Value out;
    Variable_GetOn(obj::obj_Mission, v::m.slot, Index(n), out.Raw());
    return out;
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_MCPath_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1. The script sets them afterwards on the last marker.
    self[v::End] = 0;
    self[v::RestartTarget] = noone;
    self[v::RestartNo] = 0;
    // 2.
    if (Global()[g::Debug] == 2) self[b::visible] = true;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_MCPath_Step_0) {
    QVL_SCOPE(s);
    return result;
}

// The guide touches this marker: only the marker it heads for moves it on.
QVL_FUNCTION(qvl_Object_obj_MCPath_Collision_146) {
    QVL_SCOPE(s);
    Instance self = s.self;
    Instance guide = s.other;
    // 1.
    if (guide[v::Target] != self[b::id]) return result;
    if (self[v::End] == 1) {
        // 2. The end of the route.
        guide[v::Target] = noone;
        guide[v::End] = self[v::End];
    } else if (self[v::End] == 2) {
        // 3. Round again from the restart marker; the passed markers stay as they were.
        guide[v::TargetNo] = self[v::RestartNo];
        guide[v::Target] = self[v::RestartTarget];
    } else {
        // 4.
        guide[v::PrevTarget3] = guide[v::PrevTarget2];
        guide[v::PrevTarget2] = guide[v::PrevTarget];
        guide[v::PrevTarget] = self[b::id];
        guide[v::TargetNo] += 1;
        guide[v::Target] = MissionRouteEntry(guide[v::TargetNo]);
    }
    return result;
}

// Seen only in developer mode: the marker with its id, y and x above it.
QVL_FUNCTION(qvl_Object_obj_MCPath_Draw_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    draw_self(s);
    // 2.
    draw_text(s, self[b::x] - 100, self[b::y] - 100, self[b::id]);
    draw_text(s, self[b::x] - 100, self[b::y] - 200, self[b::y]);
    draw_text(s, self[b::x] - 100, self[b::y] - 300, self[b::x]);
    return result;
}

// Runs inside the car's instance_create, before the car sets TargetNo, Maker and Distance.
QVL_FUNCTION(qvl_Object_obj_CarGuide_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    self[v::Target] = instance_nearest(s, self[b::x], self[b::y], obj::obj_MCPath);
    self[v::PrevTarget] = noone;
    self[v::PrevTarget2] = noone;
    self[v::PrevTarget3] = noone;
    self[v::TargetNo] = 0;
    self[v::Distance] = 400;
    self[v::Maker] = noone;
    self[v::spd] = 0;
    self[b::speed] = 0;
    self[v::End] = 0;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_CarGuide_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1. Held while a race countdown, a cut-scene or a challenge's start screen is up.
    if (instance_exists(s, obj::obj_Countdown) || instance_exists(s, obj::obj_CutScene) ||
        instance_exists(s, obj::obj_ChallengeStart))
        return result;
    // 2.
    if (self[v::Target] == noone || self[v::End] == 1) return result;
    // 3. The body's x axis at the marker.
    const Value target = self[v::Target];
    self[b::phy_rotation] =
        -point_direction(s, self[b::x], self[b::y], GetOn(target, b::x), GetOn(target, b::y));
    // 4. On only while the car keeps up; 5. otherwise the damping brings it to rest.
    if (distance_to_object(s, self[v::Maker]) < self[v::Distance]) {
        physics_apply_local_force(s, -100, 0, max(s, 41 * self[v::spd], 100) - 100, 0);
        physics_apply_local_force(s, 0, 0, 2 * self[b::phy_speed], 0);
    }
    return result;
}

}  // namespace game
