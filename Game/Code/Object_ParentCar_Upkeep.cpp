// The middle of a car's Step, whoever drives it: the door spot, the drawn angle, the damping, the
// depth by the camera, the head, rear and roof lights carried along and switched, and the pause
// between two looks at the way ahead.
#include "Game/Code/Vehicle.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// A light the car made, when it still exists; a light never made (the rear light at low graphics)
// names nothing.
bool CarLightExists(const Scope& s, const Value& light) { return light.IsNumber() && instance_exists(s, light); }

void RoofLight(Scope& s, bool ambulance) {
    Instance self = s.self;
    const Value light = self[v::PoliceLight];
    // 1.
    SetOn(light, b::x, self[b::phy_position_x]);
    SetOn(light, b::y, self[b::phy_position_y]);
    if (ambulance) SetOn(light, b::sprite_index, spr_AmbulanceLight);
    // 2.
    SetOn(light, b::image_angle, -self[b::phy_rotation]);
    // 3. A kept car's light switches itself.
    if (self[v::Spawn] == 0) {
        if (self[v::Driving] > 0) SetOn(light, b::visible, true);
        if (self[v::Destroyed] > 0 || self[v::Driving] <= 0) SetOn(light, b::visible, false);
    }
}

}  // namespace

void Car_Upkeep(Scope& s) {
    Instance global = Global();
    Instance self = s.self;
    // 1. The door spot, from the angle before this step's update.
    Car_DoorSpot(s);
    // 2.
    self[b::image_angle] = -self[b::phy_rotation];
    // 3. The faster, the harder to turn; the handbrake lets the car slide.
    if (self[v::Handbrake] == 0) {
        self[b::phy_angular_damping] = self[v::AD] + (self[b::phy_speed] + 1) / 10;
        self[b::phy_linear_damping] = 5;
    } else {
        self[b::phy_angular_damping] = self[v::AD] / 1.8 + (self[b::phy_speed] + 1) / 10;
        self[b::phy_linear_damping] = 3.8;
    }
    // 4. A room without a camera has no point of view to measure from: the depth stays.
    if (instance_exists(s, obj::obj_Camera))
        self[b::depth] = self[v::Depth] + distance_to_point(s, GetOn(obj::obj_Camera, b::x), GetOn(obj::obj_Camera, b::y));
    // 5. Headlights.
    const Value lights = self[v::CarLights];
    if (CarLightExists(s, lights)) {
        SetOn(lights, b::x, self[b::phy_position_x] + lengthdir_x(s, self[v::CLDIS], self[b::image_angle] + self[v::CLDIR]));
        SetOn(lights, b::y, self[b::phy_position_y] + lengthdir_y(s, self[v::CLDIS], self[b::image_angle] + self[v::CLDIR]));
        SetOn(lights, b::image_angle, -self[b::phy_rotation]);
        if (global[g::Time] > 0.5 && self[v::p2d] < 2 && self[v::p4d] < 2 && self[v::Driving] > 0)
            SetOn(lights, b::visible, true);
        if (global[g::Time] <= 0.5 || self[v::p2d] > 1 || self[v::p4d] > 1 || self[v::Destroyed] > 0 ||
            self[v::Driving] <= 0)
            SetOn(lights, b::visible, false);
    }
    // 6. Rear lights, at full graphics only.
    const Value rear = self[v::CarLights2];
    if (global[g::Gfx] == 1 && CarLightExists(s, rear)) {
        const double braking = global[g::Time] > 0.5 ? 0 : 2;
        // 1. The game's cars brake when they have slowed since the last sample.
        if (self[v::Driving] > 3) {
            if (self[v::SpeedCheck] - 0.1 > self[b::phy_speed])
                SetOn(rear, b::image_single, braking);
            else
                SetOn(rear, b::image_single, 1);
        }
        // 2. The player's car brakes on the brake key, and shows it in reverse.
        if (self[v::Driving] <= 3 && self[v::Driving] > 0) {
            if (self[v::Brake] == 1 || self[v::Forward] == -1)
                SetOn(rear, b::image_single, braking);
            else
                SetOn(rear, b::image_single, 1);
        }
        // 3, 4.
        SetOn(rear, b::x, self[b::phy_position_x] + lengthdir_x(s, self[v::CLDIS2], self[b::image_angle] + self[v::CLDIR2]));
        SetOn(rear, b::y, self[b::phy_position_y] + lengthdir_y(s, self[v::CLDIS2], self[b::image_angle] + self[v::CLDIR2]));
        SetOn(rear, b::image_angle, -self[b::phy_rotation]);
        // 5. Always lit at night; by day only as brake lights.
        if (self[v::p1d] < 2 && self[v::p3d] < 2 && self[v::Driving] > 0) {
            if (global[g::Time] > 0.5)
                SetOn(rear, b::visible, true);
            else
                SetOn(rear, b::visible, !(GetOn(rear, b::image_single) == 1));
        }
        // 6.
        if (self[v::p1d] > 1 || self[v::p3d] > 1 || self[v::Destroyed] > 0 || self[v::Driving] <= 0)
            SetOn(rear, b::visible, false);
    }
    // 7. The police car's roof light.
    if (self[v::NPC_Object] == 127 && CarLightExists(s, self[v::PoliceLight])) RoofLight(s, false);
    // 8. The ambulance's, in its own sprite.
    if (self[v::NPC_Object] == 128 && CarLightExists(s, self[v::PoliceLight])) RoofLight(s, true);
    // 9.
    if (self[v::CollisionBreak] > 0) self[v::CollisionBreak] -= 1;
}

}  // namespace game
