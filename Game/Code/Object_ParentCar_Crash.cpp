// A car meeting the solid world (other cars included): the shake, the crash sound, the damage of
// the first fast contact of a series, a spark at each point, the dent on the side that was hit, the
// horn and the police alert; then the wreck's explosion and its second blast.
#include "Game/Code/Vehicle.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

QVL_FUNCTION(qvl_Object_obj_ParentCar_Collision_450) {
    QVL_SCOPE(s);
    Instance global = Global();
    Instance self = s.self;
    Instance other = s.other;
    // 1. The player's own car, hit hard.
    if (global[g::InCar] == 1 && global[g::Car] == self[b::id] && self[v::DamageReady] == 1 &&
        (other[b::phy_speed] - self[b::phy_speed] > 7 || self[b::phy_speed] > 7.8))
        CallScript(qvl_Script_camera_shake, s, 7, 35);
    // 2. One crash sound at a time of each kind, quieter far from the camera.
    if ((other[b::phy_speed] - self[b::phy_speed] > 7 || self[b::phy_speed] > 7) && self[v::DamageReady] == 1) {
        self[v::CrashSound] = choose(s, snd_CarCrash1, snd_CarCrash2, snd_CarCrash3);
        if (!audio_is_playing(s, self[v::CrashSound])) {
            self[v::snd] = CallScript(qvl_Script_audio_play_sound2, s, self[v::CrashSound], 0, 0);
            audio_sound_gain(s, self[v::snd],
                             clamp(s, 1 - (distance_to_object(s, obj::obj_Camera) + 1) / 2000, 0, global[g::SoundVolume]),
                             0);
        }
    }
    // 3. Only a fast car takes damage.
    if (self[b::phy_speed] <= 5) return result;
    // 4.
    self[v::pds] = clamp(s, round(s, (self[b::phy_speed] + 1) / 6), 1, 3);
    // 5. Every fast contact keeps the latch closed ten steps more.
    self[b::alarm][0] = 10;
    // 6.
    if (self[v::DamageReady] == 1)
        self[v::Damage] += (self[b::phy_speed] + 1) / 2 + (other[b::phy_speed] + 1) / 2;
    // 7.
    for (Value i = 0; i < self[b::phy_collision_points]; i += 1) {
        const int32_t n = Index(i);
        self[v::xx] = self[b::phy_collision_x][n];
        self[v::yy] = self[b::phy_collision_y][n];
        if (instance_exists(s, obj::obj_Game))
            part_particles_create(s, global[g::ParticleA], self[v::xx], self[v::yy], GetOn(obj::obj_Game, v::Spark), 1);
        self[v::cpd1] = point_direction(s, self[b::phy_position_x], self[b::phy_position_y], self[v::xx], self[v::yy]);
        self[v::cpd] = angle_difference(s, self[v::cpd1], self[b::image_angle]);
        if (self[v::DamageReady] == 1) {
            if (self[v::Driving] == 4) CallScript(qvl_Script_audio_play_sound2, s, self[v::Horn], 0, 0);
            // The quarter on the side of the contact.
            const Value cpd = self[v::cpd];
            GameVar quarter = v::p4d;
            if (cpd > 90 && cpd <= 180) quarter = v::p1d;
            else if (cpd > 0 && cpd <= 90) quarter = v::p2d;
            else if (cpd >= -180 && cpd < -90) quarter = v::p3d;
            if (self[quarter] < 3) {
                if (self[quarter] + self[v::pds] < 3)
                    self[quarter] = self[quarter] + self[v::pds];
                else
                    self[quarter] = 3;
            }
        }
        self[v::DamageReady] = 0;
    }
    // 8. A police car touched by the player's car gives chase.
    if (self[v::NPC_Object] == 127 && other[b::id] == global[g::Car] && self[v::Driving] == 4) {
        self[v::PoliceAlert] = 1;
        self[v::Driving] = 4.1;
    }
    return result;
}

namespace {

void CarBlast(Scope& s) {
    Instance global = Global();
    Instance self = s.self;
    part_particles_create(s, global[g::ParticleA], self[b::x], self[b::y], GetOn(obj::obj_Game, v::Explosion3), 4);
    part_particles_create(s, global[g::ParticleA], self[b::x], self[b::y], GetOn(obj::obj_Game, v::Explosion4), 4);
    part_particles_create(s, global[g::ParticleA], self[b::x], self[b::y], GetOn(obj::obj_Game, v::Explosion), 5);
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_ParentCar_Alarm_1) {
    QVL_SCOPE(s);
    Instance global = Global();
    Instance self = s.self;
    // 1.
    CarBlast(s);
    // 2.
    CallScript(qvl_Script_audio_play_sound2, s, choose(s, snd_Explosion1, snd_Explosion2, snd_Explosion3), 0, 0);
    // 3. Fire around the car, the y offset drawn first.
    for (int n = 0; n < 15; ++n) {
        const Value dy = random(s, 500);
        const Value dx = random(s, 500);
        instance_create(s, self[b::x] - 250 + dx, self[b::y] - 250 + dy, obj::obj_Explosion);
    }
    // 4.
    const Value x = self[b::x], y = self[b::y];
    instance_create(s, x - 200, y - 200, obj::obj_ExplosionLight);
    instance_create(s, x + 200, y + 200, obj::obj_ExplosionLight);
    instance_create(s, x - 200, y + 200, obj::obj_ExplosionLight);
    instance_create(s, x + 200, y - 200, obj::obj_ExplosionLight);
    // 5.
    instance_create(s, x, y, obj::obj_Explosion2);
    // 6.
    CallScript(qvl_Script_camera_shake, s, 30, 35);
    // 7. The player inside dies with the car.
    if (self[v::Driving] == 2) {
        global[g::InCar] = 0;
        self[v::Driving] = 0;
        global[g::Health] = 0;
        global[g::PlayerDead] = 1;
    }
    // 8, 9.
    self[b::alarm][3] = 20 + random(s, 10);
    self[v::Destroyed] = 2;
    // 10.
    if (global[g::steam_api] == 1) {
        steam_set_stat_int(s, "destroyed", steam_get_stat_int(s, "destroyed") + 1);
        if (steam_get_stat_int(s, "destroyed") >= 100 && !steam_get_achievement(s, "ach_Cleaning_The"))
            steam_set_achievement(s, "ach_Cleaning_The");
    }
    return result;
}

// The second blast; it does not re-arm.
QVL_FUNCTION(qvl_Object_obj_ParentCar_Alarm_3) {
    QVL_SCOPE(s);
    CarBlast(s);
    CallScript(qvl_Script_camera_shake, s, 30, 35);
    return result;
}

}  // namespace game
