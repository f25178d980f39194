// The cars the game drives: the steering step, target driving and the police pursuit, then the
// drivers getting out, guided driving behind a route guide with its escape phases, the removal of
// far cars, the player's request to get out and the ambulance run.
#include "Game/Code/Vehicle.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

void Car_Steer(Scope& s, const Value& g, const Value& l, const Value& p, const Value& k, bool follow) {
    Instance self = s.self;
    // 1.
    self[v::tdir] = self[b::direction];
    // 2. The sine needs no wrapping and turns fastest at a right angle.
    self[v::dir] += g * sin(s, degtorad(s, self[v::tdir] - self[v::dir]));
    if (follow) {
        // 3.
        self[b::phy_rotation] = lerp(s, self[b::phy_rotation], -self[v::dir], l);
        // 4.
        physics_apply_local_force(s, -100, 0, p, 0);
    }
    // 5.
    physics_apply_local_force(s, 0, 0, self[b::phy_speed] * k, 0);
}

bool Car_HeadingPasses(Scope& s) {
    return angle_difference(s, -s.self[b::phy_rotation], s.self[v::DirPath]) < 10;
}

namespace {

// The point half the sprite ahead of the body, as the probes of the way ahead take it.
Value AheadX(Scope& s) {
    return s.self[b::phy_position_x] + lengthdir_x(s, s.self[b::sprite_width] / 2, -s.self[b::phy_rotation]);
}
Value AheadY(Scope& s) {
    return s.self[b::phy_position_y] + lengthdir_y(s, s.self[b::sprite_height] / 2, -s.self[b::phy_rotation]);
}

void TargetDriving(Scope& s) {
    Instance self = s.self;
    // 1. Re-aim every 7 steps.
    if (self[v::chk] == 0) {
        self[v::chk] = 7;
        if (self[v::Target] != noone)
            self[b::direction] = point_direction(s, self[b::x], self[b::y], GetOn(self[v::Target], b::x),
                                                 GetOn(self[v::Target], b::y));
    }
    // 2.
    if (self[v::chk] > 0) self[v::chk] -= 1;
    if (Car_HeadingPasses(s)) {
        // 3.1. A look at the way ahead at the end of a cycle.
        if (self[v::chk] == 0 && self[v::CollisionBreak] == 0) {
            self[v::CollisionBreak] = 10;
            self[v::placefree] = place_free(s, AheadX(s), AheadY(s)) ? 1 : 0;
        }
        // 3.2. A blocked way: no turn and no push.
        if (self[v::placefree] == 1) Car_Steer(s, 5, 0.05, 500, 85);
    } else {
        // 4.
        Car_Steer(s, 5, 0.05, 500, 40);
    }
    // 5.
    if (self[v::Damage] > self[v::MaxDamage] / 1.5) self[v::Driving] = 5;
}

void Pursuit(Scope& s) {
    Instance global = Global();
    Instance self = s.self;
    // 1. The further the player's car, the harder the push.
    if (global[g::InCar] == 1)
        self[v::chasespd] = clamp(s, (distance_to_object(s, global[g::Car]) + 1) / 25, 0, 30);
    else
        self[v::chasespd] = 5;
    // 2.
    if (global[g::InCar] == 1) {
        self[v::Target] = global[g::Car];
    } else if (instance_exists(s, obj::obj_Player)) {
        self[v::Target] = obj::obj_Player;
        if (self[v::CarWait] == 0) self[v::Driving] = 5;
    }
    // 3. Re-aim every second step; only the heading the planner leaves matters.
    if (self[v::Target] != noone && self[v::chk] == 0) {
        self[v::chk] = 2;
        if (instance_exists(s, self[v::Target]))
            mp_linear_step(s, GetOn(self[v::Target], b::x), GetOn(self[v::Target], b::y), self[b::phy_speed] * 10, false);
    }
    // 4.
    if (self[v::chk] > 0) self[v::chk] -= 1;
    // 5.
    if (distance_to_object(s, self[v::Target]) > 125) {
        const Value push = self[b::object_index] == obj::obj_Police ? Value(550) : self[v::Acc] - 100;
        if (Car_HeadingPasses(s))
            Car_Steer(s, 5, 0.05, push, 150 + self[v::chasespd]);
        else
            Car_Steer(s, 5, 0.05, push, 110 + self[v::chasespd]);
    } else if (global[g::InCar] == 1 && global[g::Speed] <= 2 && self[v::CarWait] == 0) {
        self[v::Driving] = 5;
    }
    // 6.
    if (self[v::Damage] > self[v::MaxDamage] / 1.5) self[v::Driving] = 5;
}

// The game's driver (or the ambulance's crew of two) gets out at the door spot.
void DriverGetsOut(Scope& s) {
    Instance self = s.self;
    if (self[v::NPC_Object] == 128) {
        // 1.1.
        if (self[v::Door] > 5 && self[v::NPC] == 1) {
            self[v::_npc] = instance_create(s, self[v::EnterX], self[v::EnterY], self[v::NPC_Object]);
            SetOn(self[v::_npc], v::Walk, 1);
            SetOn(self[v::_npc], v::After, 1);
            self[v::NPC] = 0;
            self[v::_npc] = instance_create(s, self[v::EnterX] + 20, self[v::EnterY] + 20, self[v::NPC_Object]);
            SetOn(self[v::_npc], v::Walk, 1);
            SetOn(self[v::_npc], v::After, 1);
            self[v::NPC] = 0;
        }
    } else if (self[v::Door] > 5 && self[v::NPC] == 1) {
        // 1.2.
        self[v::_npc] = instance_create(s, self[v::EnterX], self[v::EnterY], self[v::NPC_Object]);
        if (self[v::NPC_Object] == 127) {
            SetOn(self[v::_npc], v::Walk, 2);
            SetOn(self[v::_npc], v::After, 1);
        } else {
            SetOn(self[v::_npc], v::Walk, 2.2);
        }
        self[v::NPC] = 0;
    }
    // 1.3, 1.4.
    if (self[v::Door] < 9) self[v::Door] += 0.5;
    if (self[v::Door] >= 9) {
        self[v::Driving] = 0;
        self[v::Door] = 0;
    }
}

void GuidedDriving(Scope& s) {
    Instance self = s.self;
    if (self[v::Target] != noone) {
        const Value guide = self[v::Guide];
        // 1. The guide has finished its route and the car has caught up.
        if (distance_to_object(s, guide) < 15 && GetOn(obj::obj_CarGuide, v::End) == 1) self[v::Driving] = 7;
        // 2. The guide keeps the car's pace.
        SetOn(guide, v::spd, abs(s, self[b::phy_speed]) + 0.01);
        // 3.
        const Value avoid = self[v::PathCollisionCheck] == 1 ? obj::obj_ParentBlock : obj::obj_ParentCar;
        mp_potential_step_object(s, GetOn(guide, b::x), GetOn(guide, b::y), self[b::phy_speed] * 10, avoid);
        // 4.
        const Value acc = self[v::Acc], spd = self[v::CarSpd], speed = self[b::phy_speed];
        if (self[v::PathCollisionCheck] == 1) {
            if (place_meeting(s, AheadX(s), AheadY(s), obj::obj_ParentBlock)) {
                // The escape phases, by the steps spent blocked.
                if (self[v::pfwaiting] < 40) {
                    Car_Steer(s, 10, 0.035, (-100 + acc / 2) + spd * speed / 2, 70);
                    self[v::pfwaiting] += 1;
                } else if (self[v::pfwaiting] >= 40 && self[v::pfwaiting] < 60) {
                    Car_Steer(s, 10, 0.005, (-100 + acc / 2) + spd * speed / 4, -70);
                    self[v::pfwaiting] += 1;
                } else if (self[v::pfwaiting] >= 60 && self[v::pfwaiting] < 240) {
                    Car_Steer(s, 10, 0, 0, -70, false);
                    self[v::pfwaiting] += 1;
                } else {
                    Car_Steer(s, 10, 0.005, (-100 - acc / 2) - spd * speed / 4, -70);
                }
            } else {
                Car_Steer(s, 10, 0.05, (-100 + acc) + spd * speed, 70);
                self[v::pfwaiting] = 0;
            }
        } else {
            Car_Steer(s, 18, 0.1, (-100 + acc) + (spd + self[v::add_spd]) * speed, 70);
            self[v::pfwaiting] = 0;
        }
    }
    // Whatever the target, a car damaged too much gives up.
    if (self[v::Damage] > self[v::MaxDamageExit]) self[v::Driving] = 7;
}

void StoryDriverGetsOut(Scope& s) {
    Instance self = s.self;
    if (self[v::Door] > 5 && self[v::NPC] == 2) {
        self[v::_npc] = instance_create(s, self[v::EnterX], self[v::EnterY], self[v::NPC_Object]);
        SetOn(self[v::_npc], v::Walk, 1);
        self[v::NPC] = 0;
    }
    if (self[v::Door] < 9) self[v::Door] += 0.5;
    if (self[v::Door] >= 9) {
        self[v::Driving] = 0;
        self[v::Door] = 0;
    }
}

void AmbulanceRun(Scope& s) {
    Instance self = s.self;
    // 1.
    self[v::chasespd] = 5;
    // 2. The corpse is chosen once, and the body turned to it at once.
    if (self[v::Target2] == noone && instance_exists(s, obj::obj_NPCDead)) {
        self[v::Target2] = instance_nearest(s, self[b::x], self[b::y], obj::obj_NPCDead);
        self[b::phy_rotation] =
            -point_direction(s, self[b::x], self[b::y], GetOn(self[v::Target2], b::x), GetOn(self[v::Target2], b::y));
    }
    // 3.
    if (self[v::Target2] != noone && self[v::chk] == 0) {
        self[v::chk] = 2;
        if (instance_exists(s, self[v::Target2]))
            mp_potential_step(s, GetOn(self[v::Target2], b::x), GetOn(self[v::Target2], b::y), 14, false);
    }
    // 4.
    if (self[v::chk] > 0) self[v::chk] -= 1;
    // 5.
    if (distance_to_object(s, self[v::Target2]) > 360) {
        const Value push = -100 + self[v::Acc];
        if (Car_HeadingPasses(s))
            Car_Steer(s, 5, 0.05, push, 120 + self[v::chasespd]);
        else
            Car_Steer(s, 5, 0.05, push, 110 + self[v::chasespd]);
    } else {
        self[v::Driving] = 5;
    }
    // 6.
    if (self[v::Damage] > self[v::MaxDamage] / 1.5) self[v::Driving] = 5;
}

}  // namespace

void Car_TargetDriving(Scope& s) {
    Instance self = s.self;
    if (self[v::Driving] == 4 && self[v::Damage] < self[v::MaxDamage] && self[v::NPC] == 1) TargetDriving(s);
    if (self[v::Driving] == 4.1 && self[v::Damage] < self[v::MaxDamage] && self[v::NPC] == 1) Pursuit(s);
}

void Car_Drivers(Scope& s) {
    Instance global = Global();
    Instance self = s.self;
    // 1.
    if (self[v::Driving] == 5) DriverGetsOut(s);
    // 2.
    if (self[v::Driving] == 6 && self[v::Damage] < self[v::MaxDamage] && (self[v::NPC] == 2 || self[v::NPC] == 1))
        GuidedDriving(s);
    // 3.
    if (self[v::Driving] == 7) StoryDriverGetsOut(s);
    // 4. Far from the camera; the blocks below still run this step.
    if (distance_to_object(s, obj::obj_Camera) > 3500 && self[v::Spawn] == 0) instance_destroy(s);
    // 5. The player asks to get out.
    if (keyboard_check_pressed(s, global[g::KeyEnter]) || keyboard_check_pressed(s, 13)) {
        if (self[v::Driving] == 2 && self[b::phy_speed] < 4 &&
            !position_meeting(s, self[v::EnterX], self[v::EnterY], obj::obj_ParentBlock) && self[v::Destroyed] != 2)
            self[v::Driving] = 3;
    }
    // 6.
    if (self[v::Driving] == 4.2 && self[v::Damage] < self[v::MaxDamage] && self[v::NPC] == 1) AmbulanceRun(s);
}

}  // namespace game
