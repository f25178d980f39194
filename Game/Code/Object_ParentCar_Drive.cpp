// The first section of a car's Step: the countdown freeze, the player getting in (the door cycle,
// the driver thrown out, a theft counted), the player's keys as forces and torques with their
// sounds and particles, the player getting out, and the wreck trigger.
#include "Game/Code/Vehicle.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

Value CarSound(Scope& s, const Value& sound) { return CallScript(qvl_Script_audio_play_sound2, s, sound, 0, 0); }

// Runs each step while Driving is 1, with Door as the clock. From Door 0 the 12th step is the
// first to see more than 5 (5.5) and swaps the people; the 18th raises Door to 9 and hands over to
// CarDrive.
void CarGetIn(Scope& s) {
    Instance global = Global();
    Instance self = s.self;
    // 1. A theft counts once, in the step that puts the driver out.
    if (self[v::NPC] == 1 && self[v::Door] > 5 && global[g::steam_api] == 1) {
        // This must come before NPC is cleared below, or the theft would never count. The stat is
        // read back after the write, so going from 99 to 100 unlocks the achievement in the same
        // step.
        steam_set_stat_int(s, "stolen", steam_get_stat_int(s, "stolen") + 1);
        if (steam_get_stat_int(s, "stolen") >= 100 && !steam_get_achievement(s, "ach_Sorry_All"))
            steam_set_achievement(s, "ach_Sorry_All");
    }
    // 2.
    self[v::TurnAdd] = 0.25;
    self[v::Forward] = 1;
    self[v::AudioEngine] = 0;
    // 3.
    if (self[v::Door] > 5) {
        // InCar is set only if a player instance exists to be removed. The steps that follow find
        // none, so the body does not run again.
        With(s, obj::obj_Player, [&](Scope& w) {
            global[g::InCar] = 1;
            instance_destroy(w);
        });
        // Clearing NPC keeps the remaining door steps from putting out a second driver.
        if (self[v::NPC] == 1) {
            self[v::_npc] = instance_create(s, self[v::EnterX], self[v::EnterY], self[v::NPC_Object]);
            SetOn(self[v::_npc], v::Walk, 3);
            self[v::NPC] = 0;
            if (self[v::NPC_Object] == 127) SetOn(self[v::_npc], v::After, 1);
        } else if (self[v::NPC] == 2) {
            self[v::_npc] = instance_create(s, self[v::EnterX], self[v::EnterY], self[v::NPC_Object]);
            SetOn(self[v::_npc], v::Walk, 1);
            self[v::NPC] = 0;
        }
    }
    // 4.
    if (self[v::Door] < 9) self[v::Door] += 0.5;
    // 5.
    if (self[v::Door] >= 9) {
        self[v::Driving] = 2;
        self[v::Door] = 0;
        CarSound(s, snd_CarDoor);
    }
}

// The accelerator and the brake key share the engine's start-up sound and drive loop.
void EngineRevs(Scope& s, double top) {
    // AudioEngine counts the steps a pedal is held, up to top. The start-up sound may begin only
    // below 15, and the drive loop waits until the count reaches top.
    Instance self = s.self;
    if (self[v::AudioEngine] < 15 && !audio_is_playing(s, snd_EngineStart)) CarSound(s, snd_EngineStart);
    if (self[v::AudioEngine] < top) self[v::AudioEngine] += 1;
    if (self[v::AudioEngine] >= top && !audio_is_playing(s, self[v::DriveSound])) CarSound(s, self[v::DriveSound]);
}

// The sign is -1 for the left key and 1 for the right. TurnAdd climbs from 0.25 to 1 in about 30
// steps, so a tap turns gently. With Turn 6000, speed 5 and TurnAdd 0.5 the torque is 1500; at
// speed 0 it is zero, so a standing car cannot turn.
void Steer(Scope& s, double sign) {
    Instance self = s.self;
    // 1.
    if (self[v::TurnAdd] < 1) self[v::TurnAdd] += 0.025;
    // 2. Forwards with the ramp; in reverse the nose swings the other way, without it.
    const Value turn = self[v::Turn];
    const Value speed = self[b::phy_speed];
    if (self[v::Forward] == 1) {
        if (sign < 0)
            physics_apply_torque(s, clamp(s, -turn * speed / 10 * self[v::TurnAdd], -turn, 0));
        else
            physics_apply_torque(s, clamp(s, turn * speed / 10 * self[v::TurnAdd], 0, turn));
    } else {
        if (sign < 0)
            physics_apply_torque(s, clamp(s, turn * speed / 10, 0, turn));
        else
            physics_apply_torque(s, clamp(s, -turn * speed / 10, -turn, 0));
    }
    // 3. Tyre smoke behind the car in a fast turn.
    if (self[b::phy_speed] > 15)
        part_particles_create(s, Global()[g::ParticleB],
                              self[b::x] - lengthdir_x(s, 150, self[b::image_angle]),
                              self[b::y] - lengthdir_y(s, 150, self[b::image_angle]),
                              GetOn(obj::obj_Game, v::Smoke), 2);
}

void CarDrive(Scope& s) {
    Instance global = Global();
    Instance self = s.self;
    // 1. Accelerator.
    if (keyboard_check(s, global[g::KeyW]) && self[v::Damage] < self[v::MaxDamage]) {
        self[v::Forward] = 1;
        EngineRevs(s, 92);
        const Value speed = self[b::phy_speed];
        const Value top = self[v::MaxSpeed];
        const Value acc = self[v::Acc];
        // The push weakens by speed band and ends at MaxSpeed. With MaxSpeed 36 and Acc 600 it is
        // 500 below 12, about 445 below 18 and 400 below 36.
        if (speed < top / 3) physics_apply_local_force(s, -100, 0, acc - 100, 0);
        if (speed >= top / 3 && speed < top / 2) physics_apply_local_force(s, -100, 0, acc / 1.1 - 100, 0);
        if (speed >= top / 2 && speed < top) physics_apply_local_force(s, -100, 0, acc / 1.2 - 100, 0);
    }
    // 2. Brake and reverse.
    if (keyboard_check(s, global[g::KeyS]) && self[v::Damage] < self[v::MaxDamage]) {
        // Compares horizontal motion with horizontal facing: a car facing right with phy_speed_x
        // -3 gets x - 3 < x, so it counts as reversing. Forward then stays -1 until the
        // accelerator is pressed or someone gets in.
        if (self[b::x] + lengthdir_x(s, self[b::phy_speed_x], -self[b::phy_rotation]) < self[b::x])
            self[v::Forward] = -1;
        EngineRevs(s, 90);
        const Value acc = self[v::Acc];
        // With MaxSpeed 36 and Acc 600 the force is -820 below speed 12, but only -130 from there
        // up.
        if (self[b::phy_speed] < self[v::MaxSpeed] / 3)
            physics_apply_local_force(s, -100, 0, -100 - 1.2 * acc, 0);
        else
            physics_apply_local_force(s, -100, 0, -100 - acc / 20, 0);
        self[v::Brake] = 1;
    } else {
        self[v::Brake] = 0;
    }
    // 3. Handbrake.
    if (keyboard_check(s, global[g::KeyInteract]) && self[v::Damage] < self[v::MaxDamage]) {
        if (self[b::phy_speed] > 2) {
            // The flag needs more than 5, while the braking force already works above 2. At 2 or
            // less the flag keeps its last value while the key is held.
            self[v::Handbrake] = self[b::phy_speed] > 5 ? 1 : 0;
            if (self[b::phy_speed] > 10 && !audio_is_playing(s, snd_CarSkid) && !audio_is_playing(s, snd_CarSkid2))
                CarSound(s, choose(s, snd_CarSkid, snd_CarSkid2));
            const Value heading = -self[b::phy_rotation];
            // The orientation belongs to the shared particle type, so it has to be set before this
            // car's mark is created. Equal minimum and maximum leave no random angle.
            part_type_orientation(s, GetOn(obj::obj_Game, v::Handbrake), heading, heading, 0, 0, 1);
            physics_apply_local_force(s, -100, 0, -100 - 0.25 * self[v::Acc], 0);
            self[v::Brake] = 1;
            part_particles_create(s, global[g::ParticleB], self[b::phy_position_x], self[b::phy_position_y],
                                  GetOn(obj::obj_Game, v::Handbrake), 1);
        }
    } else {
        // The brake key may have set Brake just above, so it is cleared only when that key is up
        // too.
        if (!keyboard_check(s, global[g::KeyS])) self[v::Brake] = 0;
        self[v::Handbrake] = 0;
    }
    // 4, 5. Steering.
    if (keyboard_check(s, global[g::KeyA])) Steer(s, -1);
    if (keyboard_check(s, global[g::KeyD])) Steer(s, 1);
    // 6.
    if (!keyboard_check(s, global[g::KeyD]) && !keyboard_check(s, global[g::KeyA])) self[v::TurnAdd] = 0.25;
    // 7.
    global[g::Speed] = self[b::phy_speed];
    // 8. The speed-keeping force, less as the damage grows.
    if (self[b::phy_speed] > 2) {
        const Value speed = self[b::phy_speed];
        // With Damage 50 of 100 at speed 10 the push is 1350 - 101 / (100 / 90), about 1259;
        // braking cuts it to 700.
        if (self[v::Brake] == 0)
            physics_apply_local_force(s, 0, 0, 135 * speed - (2 * self[v::Damage] + 1) / (self[v::MaxDamage] / 90), 0);
        else
            physics_apply_local_force(s, 0, 0, 70 * speed, 0);
    }
    // 9. Idle engine.
    if (!keyboard_check(s, global[g::KeyW]) && !keyboard_check(s, global[g::KeyS]) &&
        self[v::Damage] < self[v::MaxDamage]) {
        if (audio_is_playing(s, snd_EngineStart)) audio_stop_sound(s, snd_EngineStart);
        // Zeroing the count makes the stop sound play once per release. After 15 steps or fewer
        // the count is kept, and the next press goes on from it.
        if (self[v::AudioEngine] > 15) {
            if (!audio_is_playing(s, snd_EngineStop)) CarSound(s, snd_EngineStop);
            self[v::AudioEngine] = 0;
        }
        if (!audio_is_playing(s, snd_Engine)) CarSound(s, snd_Engine);
        if (audio_is_playing(s, self[v::DriveSound])) audio_stop_sound(s, self[v::DriveSound]);
    }
}

// The door cycle again, one step longer: Door reaches 9 in the 18th step and the 19th frees the
// car.
void CarGetOut(Scope& s) {
    Instance self = s.self;
    // 1.
    audio_stop_sound(s, snd_Engine);
    // 2.
    if (self[v::Door] > 5 && !instance_exists(s, obj::obj_Player)) {
        // The check for an existing player keeps the later door steps from creating another.
        Global()[g::InCar] = 0;
        instance_create(s, self[v::EnterX], self[v::EnterY], obj::obj_Player);
    }
    // 3.
    if (self[v::Door] < 9) {
        self[v::Door] += 0.5;
    } else {
        self[v::Driving] = 0;
        self[v::Door] = 0;
        CarSound(s, snd_CarDoor);
    }
}

}  // namespace

// Returns false to make the caller skip the rest of the Step. The order matters: CarGetIn may set
// Driving to 2, and CarDrive then runs in the same step. Driving becomes 3 later, in Car_Drivers,
// so getting out starts one step after the request.
bool Car_PlayerDriving(Scope& s) {
    Instance self = s.self;
    // 1. The race countdown freezes every car.
    if (Global()[g::Countdown] == 1) return false;
    // 2.
    if (self[v::Driving] == 1) CarGetIn(s);
    // 3.
    if (self[v::Driving] == 2) CarDrive(s);
    // 4.
    if (self[v::Driving] == 3) CarGetOut(s);
    // 5. The wreck, whoever drives.
    Car_WreckTrigger(s);
    return true;
}

}  // namespace game
