// obj_ParentCar: the car every vehicle is. Its own set-up, the empty Enter key, and the order in
// which its Step runs the sections kept in the Object_ParentCar_* files.
#include "Game/Code/Vehicle.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

void Car_ClearState(Scope& s) {
    Instance self = s.self;
    self[v::Damage] = 0;
    self[v::DamageReady] = 1;
    self[v::Door] = 0;
    self[v::Driving] = 0;
    self[v::Brake] = 0;
    self[v::Handbrake] = 0;
}

void Car_DoorOffset(Scope& s, double x, double y) {
    Instance self = s.self;
    self[v::PDISE] = point_distance(s, self[b::sprite_xoffset], self[b::sprite_yoffset], x, y);
    self[v::PDIRE] = point_direction(s, self[b::sprite_xoffset], self[b::sprite_yoffset], x, y);
}

// The body faces the way the instance was placed (clockwise body angle, counter-clockwise drawing).
void Car_PlaceBody(Scope& s) {
    Instance self = s.self;
    self[v::Destroyed] = 0;
    self[b::direction] = self[b::image_angle];
    self[b::phy_rotation] = -self[b::direction];
    self[v::p1d] = 0;
    self[v::p2d] = 0;
    self[v::p3d] = 0;
    self[v::p4d] = 0;
    self[v::Depth] = self[b::depth];
    self[v::Height] = 20;
    self[v::Shadow] = 3;
    self[v::ShadowOffset] = -15;
}

// The light positions at the front and rear edges of the sprite's box, at the origin's height.
void Car_LightOffsets(Scope& s) {
    Instance self = s.self;
    const Value xo = self[b::sprite_xoffset], yo = self[b::sprite_yoffset];
    self[v::CLDIS] = point_distance(s, xo, yo, sprite_get_bbox_right(s, self[b::sprite_index]), yo);
    self[v::CLDIR] = point_direction(s, xo, yo, sprite_get_bbox_right(s, self[b::sprite_index]), yo);
    self[v::CLDIS2] = point_distance(s, xo, yo, sprite_get_bbox_left(s, self[b::sprite_index]), yo);
    self[v::CLDIR2] = point_direction(s, xo, yo, sprite_get_bbox_left(s, self[b::sprite_index]), yo);
}

// The headlight, and the rear light only at full graphics.
void Car_MakeLights(Scope& s) {
    Instance self = s.self;
    self[v::CarLights] = instance_create(s, self[b::x], self[b::y], obj::obj_CarLight);
    SetOn(self[v::CarLights], v::Parent2, self[b::id]);
    if (Global()[g::Gfx] == 1) {
        self[v::CarLights2] = instance_create(s, self[b::x], self[b::y], obj::obj_CarLight2);
        SetOn(self[v::CarLights2], v::Parent2, self[b::id]);
    }
}

void Car_DoorSpot(Scope& s) {
    Instance self = s.self;
    self[v::EnterX] = self[b::phy_position_x] + lengthdir_x(s, self[v::PDISE], self[b::image_angle] + self[v::PDIRE]);
    self[v::EnterY] = self[b::phy_position_y] + lengthdir_y(s, self[v::PDISE], self[b::image_angle] + self[v::PDIRE]);
}

// The explosion follows 50 steps later.
void Car_WreckTrigger(Scope& s) {
    Instance self = s.self;
    if (self[v::Damage] > self[v::MaxDamage] && self[v::Destroyed] == 0) {
        self[b::alarm][1] = 50;
        self[v::Destroyed] = 1;
    }
}

QVL_FUNCTION(qvl_Object_obj_ParentCar_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1. The centre of mass 30 px towards the front.
    physics_mass_properties(s, self[b::phy_mass], 30, 0, self[b::phy_inertia]);
    // 2.
    self[v::p1] = 0;
    self[v::p2] = 1;
    self[v::p3] = 2;
    self[v::p4] = 3;
    self[v::p5] = 4;
    // 3.
    Car_ClearState(s);
    // 4.
    self[v::AD] = self[b::phy_angular_damping];
    // 5.
    self[v::Name] = "Parent";
    // 6.
    self[v::MaxSpeed] = 36;
    self[v::Acc] = 600;
    self[v::Turn] = 6000;
    self[v::MaxDamage] = 100;
    // 7, 8. The door spot.
    Car_DoorOffset(s, 225, 122);
    // 9 to 13.
    Car_PlaceBody(s);
    // 14.
    self[v::Spawn] = 0;
    self[v::Target] = noone;
    self[v::DirPath] = self[b::direction];
    self[v::NPC] = 0;
    // 15. Engine-wide: the last Create to set them wins.
    mp_potential_settings(s, 90, 20, 5, 0);
    // 16.
    self[v::dir] = self[b::phy_rotation];
    // 17.
    Car_LightOffsets(s);
    // 18, 19.
    Car_MakeLights(s);
    // 20.
    self[v::Horn] = 0;
    self[v::chk] = 0;
    self[v::placefree] = 1;
    self[v::pfwaiting] = 0;
    self[v::DriveSound] = 55;
    self[v::saying] = 0;
    // 21. The speed sampling starts 10 steps later.
    self[v::SpeedCheck] = 0;
    self[b::alarm][2] = 10;
    // 22.
    self[v::TurnAdd] = 0.25;
    self[v::Forward] = 1;
    self[v::CollisionBreak] = 0;
    // 23.
    self[v::MaxDamageExit] = self[v::MaxDamage] / 1.5;
    // 24.
    self[v::CarWait] = 0;
    self[v::KillCount] = 0;
    return result;
}

// Every car inherits this: Enter does nothing to a car.
QVL_FUNCTION(qvl_Object_obj_ParentCar_KeyPress_13) { return result; }

QVL_FUNCTION(qvl_Object_obj_ParentCar_Step_0) {
    QVL_SCOPE(s);
    if (!Car_PlayerDriving(s)) return result;
    Car_Upkeep(s);
    Car_TargetDriving(s);
    Car_Drivers(s);
    return result;
}

// Alarm 0: the quiet spell after a crash is over.
QVL_FUNCTION(qvl_Object_obj_ParentCar_Alarm_0) {
    QVL_SCOPE(s);
    s.self[v::DamageReady] = 1;
    return result;
}

// Alarm 2: the speed sample the brake lights of the game's cars compare with.
QVL_FUNCTION(qvl_Object_obj_ParentCar_Alarm_2) {
    QVL_SCOPE(s);
    s.self[v::SpeedCheck] = s.self[b::phy_speed];
    s.self[b::alarm][2] = 10;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ParentCar_Destroy_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1. The rear light goes with the headlight, and only with it.
    if (instance_exists(s, self[v::CarLights])) {
        With(s, self[v::CarLights], [](Scope& w) { instance_destroy(w); });
        const Value rear = self[v::CarLights2];
        if (rear.IsNumber()) With(s, rear, [](Scope& w) { instance_destroy(w); });
    }
    // 2.
    self[v::obj_name] = object_get_name(s, self[b::object_index]);
    // 3. Only the cars that carry a roof light look for it.
    const Value name = self[v::obj_name];
    if ((name == "obj_Police" || name == "obj_PoliceFixed" || name == "obj_Ambulance") &&
        instance_exists(s, self[v::PoliceLight]))
        With(s, self[v::PoliceLight], [](Scope& w) { instance_destroy(w); });
    return result;
}

}  // namespace game
