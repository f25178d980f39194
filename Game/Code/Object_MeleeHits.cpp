// The punch and the bat swing: an invisible sensor 50 pixels in front of whoever strikes, living
// 10 steps, that hurts the first character it meets (never the striker), knocks props over on
// its way and, for the bat, breaks windows. Walls do not stop a strike.
#include "Game/Code/Hits.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// The hit mark above the struck body.
void Melee_Mark(Scope& s, const Value& x, const Value& y, GameVar mark) {
    part_particles_create(s, Global()[g::ParticleA], x, y - 50, ObjectVar(obj::obj_Game, mark), 1);
}

// The punch's character hit, steps 1 to 8: the knock state for enemies and pedestrians, the turn
// for pedestrians only.
void Punch_Hit(Scope& s, bool knock, bool turn) {
    Instance self = s.self;
    // 3.
    CallScript(qvl_Script_audio_play_sound2, s, snd_Punch, 0, 0);
    // 4.
    if (knock) {
        With(s, s.other[b::id], [](Scope& w) {
            if (w.self[v::Walk] < 3) w.self[v::Walk] = choose(w, 2, 3);
        });
    }
    // 5.
    s.other[v::Health] -= self[v::dmg];
    // 6.
    instance_destroy(s);
    // 7.
    Hit_Direction(s);
    // 8.
    With(s, s.other[b::id], [&](Scope& w) {
        Instance body = w.self;
        if (body[v::Walk] < 3) {
            if (turn) body[b::phy_rotation] += choose(w, 0, 5, -5, 180);
            Hit_Push(w, 0.5);
        }
        part_particles_create(w, Global()[g::ParticleB], body[b::phy_position_x], body[b::phy_position_y],
                              ObjectVar(obj::obj_Game, v::Blood), 2 + random(w, 10));
        Melee_Mark(w, body[b::phy_position_x], body[b::phy_position_y], v::Hit);
    });
}

// The pedestrians' alarm: the one hit marks itself, officers near the player turn on it.
void Melee_Alarm(Scope& s) {
    s.other[v::After] = 1;
    Hit_AlarmPolice(s);
}

// The bat's character hit, steps 3 to 8.
void Bat_Hit(Scope& s) {
    // 3.
    CallScript(qvl_Script_audio_play_sound2, s, snd_Bat, 0, 0);
    // 4.
    With(s, s.other[b::id], [](Scope& w) {
        if (w.self[v::Walk] < 3) w.self[v::Walk] = 3;
    });
    // 5.
    s.other[v::Health] -= 50 + random(s, 10);
    // 6.
    instance_destroy(s);
    // 7.
    With(s, s.other[b::id], [](Scope& w) {
        Instance body = w.self;
        Hit_Bleed(w, body[b::phy_position_x], body[b::phy_position_y], 40, 2);
        Melee_Mark(w, body[b::phy_position_x], body[b::phy_position_y], v::Hit2);
        instance_create(w, body[b::x], body[b::y], obj::obj_BloodFloor);
    });
    // 8.
    if (s.other[v::Health] <= 0 && Global()[g::steam_api] == 1) {
        if (Hit_CountStat(s, "baseball") >= 50) Hit_Unlock(s, "ach_Smash_Smash");
    }
}

// Create steps shared by the two: the life of 10 steps, no striker yet, a fast body.
void Melee_Create(Scope& s) {
    s.self[b::alarm][0] = 10;
    s.self[v::From] = 0;
    s.self[b::phy_bullet] = 1;
}

bool Melee_Own(Scope& s) { return s.self[v::From] == s.other[b::id]; }

}  // namespace

QVL_FUNCTION(qvl_Object_obj_PunchHit_Create_0) {
    QVL_SCOPE(s);
    // 1 to 3.
    Melee_Create(s);
    // 4.
    s.self[v::dmg] = 10 + random(s, 10);
    // 5. Brass knuckles make every punch a heavy one, whoever throws it.
    if (Global()[g::BrassKnuckles] == 1) s.self[v::dmg] = 100;
    return result;
}

// A strike that met no one.
QVL_FUNCTION(qvl_Object_obj_PunchHit_Alarm_0) {
    QVL_SCOPE(s);
    instance_destroy(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_PunchHit_Collision_454) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    if (Melee_Own(s)) return result;
    // 2.
    CallScript(qvl_Script_audio_play_sound2, s, snd_Punch, 0, 0);
    // 3. The player always takes a plain punch.
    Global()[g::Health] -= 10 + random(s, 10);
    // 4.
    instance_destroy(s);
    // 5.
    part_particles_create(s, Global()[g::ParticleB], self[b::phy_position_x], self[b::phy_position_y],
                          ObjectVar(obj::obj_Game, v::Blood), 2 + random(s, 10));
    // 6.
    Melee_Mark(s, self[b::phy_position_x], self[b::phy_position_y], v::Hit);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_PunchHit_Collision_452) {
    QVL_SCOPE(s);
    Hit_KnockProp(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_PunchHit_Collision_441) {
    QVL_SCOPE(s);
    // 1.
    if (Melee_Own(s)) return result;
    // 3 to 8.
    Punch_Hit(s, false, false);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_PunchHit_Collision_192) {
    QVL_SCOPE(s);
    // 1.
    if (Melee_Own(s)) return result;
    // 3 to 8.
    Punch_Hit(s, true, false);
    // 9. An armed enemy beaten down with fists.
    if (s.other[v::Health] <= 0 && s.other[v::Weapon] >= 3 && Global()[g::steam_api] == 1) Hit_Unlock(s, "ach_GG_EZ");
    return result;
}

QVL_FUNCTION(qvl_Object_obj_PunchHit_Collision_124) {
    QVL_SCOPE(s);
    // 1.
    if (Melee_Own(s)) return result;
    // 2.
    Melee_Alarm(s);
    // 3 to 8.
    Punch_Hit(s, true, true);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_BatHit_Create_0) {
    QVL_SCOPE(s);
    Melee_Create(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_BatHit_Alarm_0) {
    QVL_SCOPE(s);
    instance_destroy(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_BatHit_Collision_454) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    if (Melee_Own(s)) return result;
    // 2.
    CallScript(qvl_Script_audio_play_sound2, s, snd_Bat, 0, 0);
    // 3.
    Global()[g::Health] -= 50 + random(s, 10);
    // 4.
    instance_destroy(s);
    // 5. Where the bat struck, not under the player.
    Hit_Bleed(s, self[b::phy_position_x], self[b::phy_position_y], 40, 2);
    Melee_Mark(s, self[b::phy_position_x], self[b::phy_position_y], v::Hit2);
    // 6.
    instance_create(s, self[b::x], self[b::y], obj::obj_BloodFloor);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_BatHit_Collision_452) {
    QVL_SCOPE(s);
    Hit_KnockProp(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_BatHit_Collision_192) {
    QVL_SCOPE(s);
    // 1.
    if (Melee_Own(s)) return result;
    // 3 to 8.
    Bat_Hit(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_BatHit_Collision_124) {
    QVL_SCOPE(s);
    // 1.
    if (Melee_Own(s)) return result;
    // 2.
    Melee_Alarm(s);
    // 3 to 8.
    Bat_Hit(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_BatHit_Collision_96) {
    QVL_SCOPE(s);
    Hit_BreakWindow(s);
    return result;
}

}  // namespace game
