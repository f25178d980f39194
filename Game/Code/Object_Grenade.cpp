// The grenade and its blast. The grenade flies straight at the world's speed limit toward the
// point clicked, trailing smoke, and bursts within 50 pixels of it or on the first body it
// touches (never its shooter); it hurts nobody itself. Its burst makes obj_Explode, a circle of
// 170 pixels that for 25 steps hurts everyone whose body enters it, the shooter included, throws
// cars about and counts a crowd for the store.
#include "Game/Code/Hits.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// With the character hit as self: blood of a blast and three stains about the body.
void Blast_Bleed(Scope& w) {
    Instance self = w.self;
    Hit_Bleed(w, self[b::phy_position_x], self[b::phy_position_y], 60, 10);
    instance_create(w, self[b::x], self[b::y], obj::obj_BloodFloor);
    for (int n = 0; n < 2; ++n) {
        const Value x = self[b::x] - 30 + random(w, 60);
        instance_create(w, x, self[b::y] - 30 + random(w, 60), obj::obj_BloodFloor);
    }
}

// With the character or car as self: a throw to the right and down, each axis drawn on its own,
// x first.
void Blast_Throw(Scope& w) {
    const Value ix = 500 + random(w, 500) * choose(w, -1, 1);
    const Value iy = 500 + random(w, 500) * choose(w, -1, 1);
    physics_apply_impulse(w, w.self[b::phy_position_x], w.self[b::phy_position_y], ix, iy);
}

// The grenade's hit on a character as self: the jolt toward it and the blood.
void Grenade_Wound(Scope& w) {
    // 1.
    if (w.self[v::Walk] < 3) Hit_Jolt(w, 2.5);
    // 2 to 5.
    Blast_Bleed(w);
}

// The blast's hit on a character as self, the explosion as other.
void Explode_Wound(Scope& w) {
    Instance self = w.self;
    // 1.
    Blast_Throw(w);
    // 2.
    if (self[v::Walk] < 3) Hit_Jolt(w, 2.5);
    // 3 to 5.
    Blast_Bleed(w);
    // 6 to 8.
    Hit_Spray(w);
}

void Blast_Alert(Scope& s) {
    With(s, s.other[b::id], [](Scope& w) {
        if (w.self[v::Walk] < 2) w.self[v::Walk] = 2;
    });
}

void Blast_Flee(Scope& s) {
    With(s, s.other[b::id], [](Scope& w) {
        if (w.self[v::Walk] < 2) w.self[v::Walk] = 2.2;
    });
}

// The pedestrians' alarm of a blast or a grenade: the one hit, then officers near the player.
void Blast_Alarm(Scope& s) {
    s.other[v::After] = 1;
    Hit_AlarmPolice(s);
}

// The player's jolt toward the grenade or blast, and the blood where it was.
void Blast_HitPlayer(Scope& s) {
    Instance self = s.self;
    Hit_Direction(s);
    With(s, s.other[b::id], [](Scope& w) { Hit_Jolt(w, 0.5); });
    instance_create(s, self[b::x], self[b::y], obj::obj_BloodFloor);
    Hit_Bleed(s, self[b::phy_position_x], self[b::phy_position_y], 40, 2);
}

void Smoke(Scope& s, double n, double spread) {
    part_particles_create(s, Global()[g::ParticleA], s.self[b::phy_position_x], s.self[b::phy_position_y],
                          ObjectVar(obj::obj_Game, v::Smoke2), n + random(s, spread));
}

// Those among the object's instances whose masks meet the blast's square.
void Explode_Count(Scope& s, int object) {
    if (!instance_exists(s, object)) return;
    With(s, object, [](Scope& w) {
        if (place_meeting(w, w.self[b::x], w.self[b::y], w.other[b::id])) w.other[v::colcount] += 1;
    });
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_Grenade_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    self[v::From] = 0;
    // 2.
    Smoke(s, 50, 10);
    // 3.
    instance_create(s, self[b::phy_position_x], self[b::phy_position_y], obj::obj_GunShot);
    // 4.
    Hit_Start(s);
    // 5. The launcher replaces the target point.
    self[v::PointX] = self[b::x];
    self[v::PointY] = self[b::y];
    // 6.
    CallScript(qvl_Script_audio_play_sound2, s, snd_GrenadeLauncher, 1, 0);
    // 7, 8.
    Hit_AlertOnLaunch(s, true);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Grenade_Destroy_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    Instance global = Global();
    // 1.
    instance_create(s, self[b::phy_position_x], self[b::phy_position_y], obj::obj_Explode);
    // 2.
    CallScript(qvl_Script_audio_play_sound2, s, snd_Explode, 0, 0);
    // 3.
    for (const GameVar type : {v::Explosion3, v::Explosion4, v::Explosion})
        part_particles_create(s, global[g::ParticleA], self[b::x], self[b::y], ObjectVar(obj::obj_Game, type), 1);
    // 4.
    for (int n = 0; n < 15; ++n) {
        const Value x = self[b::x] - 50 + random(s, 100);
        instance_create(s, x, self[b::y] - 50 + random(s, 100), obj::obj_Explosion);
    }
    // 5.
    const Value x = self[b::x], y = self[b::y];
    instance_create(s, x - 100, y - 100, obj::obj_ExplosionLight);
    instance_create(s, x + 100, y + 100, obj::obj_ExplosionLight);
    instance_create(s, x - 100, y + 100, obj::obj_ExplosionLight);
    instance_create(s, x + 100, y - 100, obj::obj_ExplosionLight);
    // 6.
    instance_create(s, x, y, obj::obj_Explosion2);
    // 7.
    CallScript(qvl_Script_camera_shake, s, 30, 35);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Grenade_Step_0) {
    QVL_SCOPE(s);
    // 1.
    Smoke(s, 2, 5);
    // 2.
    if (distance_to_point(s, s.self[v::PointX], s.self[v::PointY]) < 50) instance_destroy(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Grenade_Collision_454) {
    QVL_SCOPE(s);
    if (s.self[v::From] == s.other[b::id]) return result;
    // 1 to 5.
    Blast_HitPlayer(s);
    // 6.
    instance_destroy(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Grenade_Collision_452) {
    QVL_SCOPE(s);
    Hit_KnockProp(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Grenade_Collision_450) {
    QVL_SCOPE(s);
    instance_destroy(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Grenade_Collision_192) {
    QVL_SCOPE(s);
    if (s.self[v::From] == s.other[b::id]) return result;
    // 1.
    Blast_Alert(s);
    // 2. The burst happens here; the enemy's loss is the blast's.
    instance_destroy(s);
    // 3.
    Hit_Direction(s);
    // 4.
    With(s, s.other[b::id], Grenade_Wound);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Grenade_Collision_124) {
    QVL_SCOPE(s);
    if (s.self[v::From] == s.other[b::id]) return result;
    // 1, 2.
    Blast_Alarm(s);
    // 3.
    Blast_Flee(s);
    // 4.
    instance_destroy(s);
    // 5.
    Hit_Direction(s);
    // 6.
    With(s, s.other[b::id], Grenade_Wound);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Grenade_Collision_96) {
    QVL_SCOPE(s);
    Hit_BreakWindow(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Grenade_Collision_11) {
    QVL_SCOPE(s);
    Bullet_HitCar(s, 55);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Grenade_Draw_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    draw_sprite_ext(s, spr_Grenade, 0, self[b::phy_position_x], self[b::phy_position_y], 1, 1,
                    -self[b::phy_rotation].Get(), c_white, 1);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Explode_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    self[v::From] = 0;
    // 2.
    Smoke(s, 50, 10);
    // 3.
    Hit_Start(s);
    // 4.
    CallScript(qvl_Script_audio_play_sound2, s, snd_Explode, 0, 0);
    // 5, 6.
    Hit_AlertOnLaunch(s, true);
    // 7.
    self[b::alarm][0] = 25;
    // 8 to 10. A crowd at the moment of the blast, by masks (the square, not the circle).
    self[v::colcount] = 0;
    Explode_Count(s, obj::obj_NPC);
    Explode_Count(s, obj::obj_Enemy1);
    // 11.
    if (self[v::colcount] >= 4 && Global()[g::steam_api] == 1) Hit_Unlock(s, "ach_Boooom");
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Explode_Alarm_0) {
    QVL_SCOPE(s);
    instance_destroy(s);
    return result;
}

// The shooter too: a blast spares no one.
QVL_FUNCTION(qvl_Object_obj_Explode_Collision_454) {
    QVL_SCOPE(s);
    // 1.
    Global()[g::Health] -= 200;
    // 2 to 6.
    Blast_HitPlayer(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Explode_Collision_452) {
    QVL_SCOPE(s);
    Hit_KnockProp(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Explode_Collision_192) {
    QVL_SCOPE(s);
    // 1.
    Blast_Alert(s);
    // 2.
    s.other[v::Health] -= 200;
    // 3.
    Hit_Direction(s);
    // 4.
    With(s, s.other[b::id], Explode_Wound);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Explode_Collision_124) {
    QVL_SCOPE(s);
    // 1, 2.
    Blast_Alarm(s);
    // 3.
    Blast_Flee(s);
    // 4.
    s.other[v::Health] -= 200;
    // 5.
    Hit_Direction(s);
    // 6.
    With(s, s.other[b::id], Explode_Wound);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Explode_Collision_96) {
    QVL_SCOPE(s);
    Hit_BreakWindow(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Explode_Collision_11) {
    QVL_SCOPE(s);
    // 1.
    With(s, s.other[b::id], Blast_Throw);
    // 2.
    s.other[v::Damage] += 100;
    return result;
}

}  // namespace game
