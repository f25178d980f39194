// obj_Camera: the one view camera. Its Step trails the player (or stands ahead of the driven car),
// widens the view with speed, sways and shakes the view angle, and then culls the room: far
// instances are hidden, and the world far from the camera is deactivated until it comes near.
#include "Game/Code/Game_Scripts.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// The objects whose first instances the city map marks, in the order of InstanceID[1..20].
constexpr int32_t kCameraMapMarkers[] = {
    obj::obj_Challenge1,   obj::obj_Challenge2,   obj::obj_Challenge3,   obj::obj_Challenge4,  obj::obj_Challenge5,
    obj::obj_Challenge6,   obj::obj_Challenge7,   obj::obj_Challenge8,   obj::obj_Challenge9,  obj::obj_SideMission1,
    obj::obj_SideMission2, obj::obj_SideMission3, obj::obj_SideMission4, obj::obj_FightClub,   obj::obj_Cat2,
    obj::obj_Pedro1,       obj::obj_Pedro2,       obj::obj_Nabo,         obj::obj_Challenge10, obj::obj_Challenge11,
};

// One move toward the player with a look-ahead of `reach`(d) toward the pointer, d being the
// pointer's distance from the camera's box; x first, then y with d taken again.
template <class Reach>
void CameraMoveToPlayer(Scope& s, Reach reach) {
    Instance self = s.self;
    const Value px = ObjectVar(obj::obj_Player, b::x), py = ObjectVar(obj::obj_Player, b::y);
    Value d = distance_to_point(s, self[b::mouse_x], self[b::mouse_y]);
    Value dir = point_direction(s, px, py, self[b::mouse_x], self[b::mouse_y]);
    self[b::x] = lerp(s, self[b::xprevious],
                      round(s, ObjectVar(obj::obj_Player, b::phy_position_x)) + lengthdir_x(s, reach(d), dir), 0.2);
    d = distance_to_point(s, self[b::mouse_x], self[b::mouse_y]);
    dir = point_direction(s, px, py, self[b::mouse_x], self[b::mouse_y]);
    self[b::y] = lerp(s, self[b::yprevious],
                      round(s, ObjectVar(obj::obj_Player, b::phy_position_y)) + lengthdir_y(s, reach(d), dir), 0.2);
}

// CameraZoom moves one unit toward the followed body's speed times the factor.
void CameraZoomToward(Scope& s, const Value& target) {
    if (target > s.self[v::CameraZoom]) s.self[v::CameraZoom] += 1;
    if (target < s.self[v::CameraZoom]) s.self[v::CameraZoom] -= 1;
}

// Hides what lies farther than the margin from view 0 and shows again what comes near, by each
// instance's origin; lights keep the visibility their own code gives them.
void CameraVisibilityPass(Scope& s, const Value& m) {
    const Value left = s.self[b::view_xview][0], top = s.self[b::view_yview][0];
    const Value right = left + s.self[b::view_wview][0], bottom = top + s.self[b::view_hview][0];
    const Value lo_x = left - m, hi_x = right + m, lo_y = top - m, hi_y = bottom + m;
    const Value light = double(obj::obj_ParentLight);
    With(s, -3, [&](Scope& w) {
        const Value x = w.self[b::x], y = w.self[b::y];
        const Value object = w.self[b::object_index];
        if (lo_x <= x && x <= hi_x && lo_y <= y && y <= hi_y) {
            if (w.self[b::visible] <= 0.5 && object_get_visible(w, object) && object_get_parent(w, object) != light)
                w.self[b::visible] = 1;
        } else {
            if (object_get_parent(w, object) != light) w.self[b::visible] = 0;
        }
    });
}

// The persistent storefront object stands on the camera, so no deactivation leaves it out.
void CameraKeepSteam(Scope& s) {
    const Value cx = ObjectVar(obj::obj_Camera, b::x), cy = ObjectVar(obj::obj_Camera, b::y);
    With(s, obj::obj_Steam, [&](Scope& w) { w.self[b::x] = cx; });
    With(s, obj::obj_Steam, [&](Scope& w) { w.self[b::y] = cy; });
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_Camera_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    self[v::CameraZoom] = 0;
    self[v::ang] = 0;
    self[v::angd] = 0;
    self[v::Shake] = 0;
    self[v::Ready] = 0;
    self[v::Zoom2] = 1;
    // 2.
    if (instance_exists(s, obj::obj_Player)) {
        self[b::x] = round(s, ObjectVar(obj::obj_Player, b::phy_position_x));
        self[b::y] = round(s, ObjectVar(obj::obj_Player, b::phy_position_y));
    }
    // 3.
    self[b::alarm][0] = 3;
    self[v::r] = 0;
    self[v::r_restart] = 10;
    self[v::City] = self[b::room] == rm::rm_Game ? 1 : 0;
    // 4.
    self[v::Shake2] = 35;
    self[v::spd3] = 0;
    // 5. The city map's markers.
    if (self[b::room] == rm::rm_Game) {
        for (int32_t i = 1; i <= 20; ++i) self[v::InstanceID][i] = ObjectVar(kCameraMapMarkers[i - 1], b::id);
    }
    return result;
}

// Culling starts once the shadow map exists.
QVL_FUNCTION(qvl_Object_obj_Camera_Alarm_0) {
    QVL_SCOPE(s);
    if (instance_exists(s, obj::obj_ShadowMap)) {
        s.self[v::Ready] = 1;
    } else {
        s.self[b::alarm][0] = 1;
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Camera_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    Instance global = Global();
    // 1. The driven car's speed, smoothed.
    self[v::spd3] = lerp(s, self[v::spd3], global[g::Speed], 0.25);
    // 2. Sway, or the shake that camera_shake asked for.
    if (global[g::CameraRotate] == 1) {
        if (self[v::Shake] <= 0) {
            if (self[v::ang] < 1 && self[v::angd] == 0) self[v::ang] += 0.005;
            if (self[v::ang] >= 1 && self[v::angd] == 0) self[v::angd] = 1;
            if (self[v::ang] > -1 && self[v::angd] == 1) self[v::ang] -= 0.005;
            if (self[v::ang] <= -1 && self[v::angd] == 1) self[v::angd] = 0;
            self[b::view_angle][0] = lerp(s, self[b::view_angle][0], self[v::ang], 0.1);
        } else if (self[v::Shake] > 2) {
            self[v::Shake] -= 1;
            self[v::ang] = random(s, self[v::Shake2]) - random(s, self[v::Shake2]);
            self[b::view_angle][0] = lerp(s, self[b::view_angle][0], self[v::ang], 0.1);
        } else {
            self[v::ang] = 0;
            self[v::Shake] -= 1;
        }
    }
    // 3. Following.
    if (instance_exists(s, obj::obj_Player)) {
        if (mouse_check_button(s, 2) > 0.5) {
            if (global[g::Paused] == 0)
                CameraMoveToPlayer(s, [&](const Value& d) { return min(s, (d + 1) / 4, 2000); });
        } else {
            CameraMoveToPlayer(s, [&](const Value& d) { return min(s, (d + 1) / 50, 400); });
        }
        CameraZoomToward(s, ObjectVar(obj::obj_Player, b::phy_speed) * 5);
        self[v::Zoom2] = 200;
    } else if (global[g::InCar] == 1) {
        if (instance_exists(s, global[g::Car])) {
            const int32_t car = int32_t(global[g::Car].Real());
            const Value ahead = self[v::spd3] * 20;
            const Value heading = -ObjectVar(car, b::phy_rotation);
            self[b::x] = round(s, ObjectVar(car, b::phy_position_x)) + lengthdir_x(s, ahead, heading);
            self[b::y] = round(s, ObjectVar(car, b::phy_position_y)) + lengthdir_y(s, ahead, heading);
            CameraZoomToward(s, ObjectVar(car, b::phy_speed) * 5.5);
            self[v::Zoom2] = 192;
        }
    } else if (global[g::InCar] == 0) {
        self[v::Zoom2] = 200;
    }
    // 4. The view widens with the zoom, to 2.2 times at most.
    const Value f = min(s, 2.2, Value(1) + (self[v::CameraZoom] + 1) / self[v::Zoom2]);
    self[b::view_wview][0] = round(s, Value(1920) * f);
    self[b::view_hview][0] = round(s, Value(1080) * f);

    // Culling. 1.
    const Value m = 1500;
    // 2.
    if (self[v::Ready] == 1) {
        if (self[v::r] == 0 || self[v::r_restart] > 0) {
            self[v::r] = 20;
            const Value x = self[b::x], y = self[b::y];
            if (self[v::City] == 1) {
                CameraKeepSteam(s);
                CameraVisibilityPass(s, m);
                instance_deactivate_region(s, x - 4000, y - 4000, 8000, 8000, false, true);
                instance_activate_region(s, x - 4000, y - 4000, 8000, 8000, true);
            } else {
                CameraVisibilityPass(s, m);
                CameraKeepSteam(s);
                instance_deactivate_object(s, obj::obj_ParentBlock);
                instance_activate_region(s, x - 2000, y - 2000, 4000, 4000, true);
            }
        }
        if (self[v::r] > 0) self[v::r] -= 1;
    }
    // 3. The restart window: every step until 100 steps after the activity is set up.
    if (ObjectVar(obj::obj_Mission, v::MissionCreated) == 1) {
        if (self[v::r_restart] > 0) self[v::r_restart] -= 1;
    } else {
        self[v::r_restart] = 100;
    }
    return result;
}

}  // namespace game
