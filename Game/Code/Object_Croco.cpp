// obj_Croco: the crocodile the player rides like a car. Its own set-up, its fast mounting and
// dismounting, its riding forces, the pedestrians it frightens and its own drawing; the car
// family's crash damage, alarms and Enter key stay inherited, its Destroy does nothing.
#include "Game/Code/Vehicle.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

QVL_FUNCTION(qvl_Object_obj_Croco_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1. The centre of mass at the body's origin.
    physics_mass_properties(s, self[b::phy_mass], 0, 0, self[b::phy_inertia]);
    // 2. The car family's values, in order.
    self[b::image_speed] = 0;
    self[v::Spawn] = 0;
    Car_ClearState(s);
    self[v::AD] = self[b::phy_angular_damping];
    self[v::p1] = noone;
    self[v::p2] = noone;
    self[v::p3] = noone;
    self[v::p4] = noone;
    self[v::p5] = noone;
    self[v::Name] = "Croco";
    self[v::MaxSpeed] = 12;
    self[v::Acc] = 380;
    self[v::Turn] = 2820;
    self[v::MaxDamage] = 999999;
    Car_DoorOffset(s, 225, 122);
    Car_PlaceBody(s);
    self[v::Target] = noone;
    self[v::PrevTarget] = noone;
    self[v::DirPath] = self[b::direction];
    self[v::dir] = self[b::phy_rotation];
    self[v::NPC] = 0;
    self[v::NPC_Object] = obj::obj_NPC;
    mp_potential_settings(s, 360, 20, 5, 0);
    Car_LightOffsets(s);
    self[v::Horn] = 0;
    self[v::chk] = 0;
    self[v::placefree] = 1;
    self[v::DriveSound] = noone;
    self[v::saying] = 0;
    self[v::SpeedCheck] = 0;
    self[b::alarm][2] = 10;
    self[v::TurnAdd] = 0.25;
    self[v::Forward] = 1;
    self[v::CollisionBreak] = 0;
    self[v::MaxDamageExit] = self[v::MaxDamage] / 1.5;
    self[v::CarWait] = 0;
    self[v::KillCount] = 0;
    return result;
}

// Destroying a crocodile runs nothing, not even the car family's clean-up.
QVL_FUNCTION(qvl_Object_obj_Croco_Destroy_0) { return result; }

// The crocodile cannot be wrecked, and walks as fast as it moves.
QVL_FUNCTION(qvl_Object_obj_Croco_Step_1) {
    QVL_SCOPE(s);
    s.self[v::Damage] = 0;
    s.self[b::image_speed] = s.self[b::phy_speed] * 0.1;
    return result;
}

namespace {

void CrocoRide(Scope& s) {
    Instance global = Global();
    Instance self = s.self;
    const Value top = self[v::MaxSpeed], acc = self[v::Acc], turn = self[v::Turn];
    // 1. Forward.
    if (keyboard_check(s, global[g::KeyW]) && self[v::Damage] < self[v::MaxDamage]) {
        self[v::Forward] = 1;
        if (self[b::phy_speed] < top / 3) physics_apply_local_force(s, -100, 0, -100 + acc, 0);
        if (self[b::phy_speed] >= top / 3 && self[b::phy_speed] < top / 2)
            physics_apply_local_force(s, -100, 0, -100 + acc / 1.1, 0);
        if (self[b::phy_speed] >= top / 2 && self[b::phy_speed] < top)
            physics_apply_local_force(s, -100, 0, -100 + acc / 1.2, 0);
    }
    // 2. Reverse.
    if (keyboard_check(s, global[g::KeyS]) && self[v::Damage] < self[v::MaxDamage]) {
        if (self[b::x] + lengthdir_x(s, self[b::phy_speed_x], -self[b::phy_rotation]) < self[b::x])
            self[v::Forward] = -1;
        if (self[b::phy_speed] < top / 3)
            physics_apply_local_force(s, -100, 0, -100 - acc * 1.2, 0);
        else
            physics_apply_local_force(s, -100, 0, -100 - acc / 20, 0);
        self[v::Brake] = 1;
    } else {
        self[v::Brake] = 0;
    }
    // 3. Left.
    if (keyboard_check(s, global[g::KeyA])) {
        if (self[v::TurnAdd] < 1) self[v::TurnAdd] += 0.025;
        const Value speed = self[b::phy_speed];
        if (self[v::Forward] == 1)
            physics_apply_torque(s, clamp(s, -turn * speed / 10 * self[v::TurnAdd], -turn, 0));
        else
            physics_apply_torque(s, clamp(s, turn * speed / 10, 0, turn));
    }
    // 4. Right.
    if (keyboard_check(s, global[g::KeyD])) {
        if (self[v::TurnAdd] < 1) self[v::TurnAdd] += 0.025;
        const Value speed = self[b::phy_speed];
        if (self[v::Forward] == 1)
            physics_apply_torque(s, clamp(s, turn * speed / 10 * self[v::TurnAdd], 0, turn));
        else
            physics_apply_torque(s, clamp(s, -turn * speed / 10, -turn, 0));
    }
    // 5.
    if (!keyboard_check(s, global[g::KeyD]) && !keyboard_check(s, global[g::KeyA])) self[v::TurnAdd] = 0.25;
    // 6.
    global[g::Speed] = self[b::phy_speed];
    // 7. The push that keeps it going, whichever way it moves.
    if (self[b::phy_speed] > 2) {
        const Value speed = self[b::phy_speed];
        if (self[v::Brake] == 0)
            physics_apply_local_force(s, 0, 0, speed * 105 - (self[v::Damage] * 2 + 1) / 0.555555555555556, 0);
        else
            physics_apply_local_force(s, 0, 0, speed * 70, 0);
    }
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_Croco_Step_0) {
    QVL_SCOPE(s);
    Instance global = Global();
    Instance self = s.self;
    if (global[g::Countdown] == 1) return result;
    // A. Mounting.
    if (self[v::Driving] == 1) {
        self[v::TurnAdd] = 0.25;
        self[v::Forward] = 1;
        self[v::AudioEngine] = 0;
        if (self[v::Door] > 5)
            With(s, obj::obj_Player, [&](Scope& w) {
                global[g::InCar] = 1;
                instance_destroy(w);
            });
        if (self[v::Door] < 9) self[v::Door] += 2;
        if (self[v::Door] >= 9) {
            self[v::Driving] = 2;
            self[v::Door] = 0;
        }
    }
    // B. Riding.
    if (self[v::Driving] == 2) CrocoRide(s);
    // C. Dismounting.
    if (self[v::Driving] == 3) {
        audio_stop_sound(s, snd_Engine);
        if (self[v::Door] > 5 && !instance_exists(s, obj::obj_Player)) {
            global[g::InCar] = 0;
            instance_create(s, self[v::EnterX], self[v::EnterY], obj::obj_Player);
        }
        if (self[v::Door] < 9) {
            self[v::Door] += 2;
        } else {
            self[v::Driving] = 0;
            self[v::Door] = 0;
        }
    }
    // D. The wreck check of the car family.
    Car_WreckTrigger(s);
    // E. The mounting point and heading.
    Car_DoorSpot(s);
    self[b::image_angle] = -self[b::phy_rotation];
    self[b::phy_angular_damping] = self[v::AD] + (self[b::phy_speed] + 1) / 10;
    self[b::phy_linear_damping] = 5;
    // F. Without a camera the depth stays.
    if (instance_exists(s, obj::obj_Camera))
        self[b::depth] = self[v::Depth] + distance_to_point(s, GetOn(obj::obj_Camera, b::x), GetOn(obj::obj_Camera, b::y));
    // G. Far from the camera; the rest still runs.
    if (distance_to_object(s, obj::obj_Camera) > 3500 && self[v::Spawn] == 0) instance_destroy(s);
    // H. Getting off, and the pedestrians it frightens.
    if (keyboard_check_pressed(s, global[g::KeyEnter]) || keyboard_check_pressed(s, 13)) {
        if (self[v::Driving] == 2 && self[b::phy_speed] < 4 &&
            !position_meeting(s, self[v::EnterX], self[v::EnterY], obj::obj_ParentBlock) && self[v::Destroyed] != 2)
            self[v::Driving] = 3;
    }
    With(s, obj::obj_NPC, [](Scope& w) {
        if (distance_to_object(w, w.other[b::id]) < 300 && w.self[v::Walk] == 1 &&
            w.self[b::object_index] != obj::obj_Cop)
            w.self[v::Walk] = 2.2;
    });
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Croco_Draw_0) {
    QVL_SCOPE(s);
    Instance global = Global();
    Instance self = s.self;
    auto part = [&](double sprite) {
        draw_sprite_ext(s, sprite, self[b::image_index], self[b::x], self[b::y], 1, 1, -self[b::phy_rotation],
                        c_white, 1);
    };
    // 1. The rider on top while the player is on it.
    if (global[g::Car] == self[b::id] && global[g::InCar] == 1) {
        part(spr_CrocoLegs);
        part(spr_CrocoBody);
        part(spr_CrocoPlayer);
    }
    // 2.
    if (global[g::Car] != self[b::id]) {
        part(spr_CrocoLegs);
        part(spr_CrocoBody);
    }
    // 3.
    if (global[g::InCar] == 0 && global[g::Car] == self[b::id]) {
        part(spr_CrocoLegs);
        part(spr_CrocoBody);
    }
    return result;
}

}  // namespace game
