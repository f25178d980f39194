// The thrown chair: a visible sensor that slides along the player's facing for at most 35 steps,
// hurts the first enemy or passer-by it meets, breaks windows on its way and breaks itself on
// anything solid, leaving a broken chair where it ends. Every throw and every chair on an enemy
// counts in the store.
#include "Game/Code/Hits.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// The chair's blow, steps 3 to 6 of the enemy hit (2 to 5 of the pedestrian's); count is the
// enemies' store count, made between the damage and the break.
template <class Count>
void Chair_Hit(Scope& s, Count count) {
    With(s, s.other[b::id], [](Scope& w) {
        if (w.self[v::Walk] < 3) w.self[v::Walk] = 3;
    });
    s.other[v::Health] -= 100 + random(s, 10);
    count();
    instance_destroy(s);
    With(s, s.other[b::id], [](Scope& w) {
        part_particles_create(w, Global()[g::ParticleB], w.self[b::phy_position_x], w.self[b::phy_position_y],
                              ObjectVar(obj::obj_Game, v::Blood), 2 + random(w, 10));
    });
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_ThrowHit_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    self[b::alarm][0] = 35;
    // 2.
    self[v::From] = 0;
    // 3.
    self[b::phy_bullet] = 1;
    // 4, 5. The standing chair's picture, held.
    self[b::image_speed] = 0;
    self[b::image_single] = 0;
    // 6.
    if (Global()[g::steam_api] == 1) Hit_CountStat(s, "totalchairs");
    return result;
}

// However the chair ends, it breaks with a crash and stays on the floor.
QVL_FUNCTION(qvl_Object_obj_ThrowHit_Destroy_0) {
    QVL_SCOPE(s);
    // 1.
    CallScript(qvl_Script_audio_play_sound2, s, snd_Chair, 0, 0);
    // 2.
    instance_create(s, s.self[b::x], s.self[b::y], obj::obj_Chair4Drop);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ThrowHit_Alarm_0) {
    QVL_SCOPE(s);
    instance_destroy(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ThrowHit_Collision_452) {
    QVL_SCOPE(s);
    Hit_KnockProp(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ThrowHit_Collision_450) {
    QVL_SCOPE(s);
    instance_destroy(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ThrowHit_Collision_192) {
    QVL_SCOPE(s);
    // 1.
    if (s.self[v::From] == s.other[b::id]) return result;
    // 2 to 6.
    Chair_Hit(s, [&s] {
        // 4.
        if (Global()[g::steam_api] == 1 && Hit_CountStat(s, "chairs") >= 10) Hit_Unlock(s, "ach_Chair_Master");
    });
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ThrowHit_Collision_124) {
    QVL_SCOPE(s);
    // 1.
    if (s.self[v::From] == s.other[b::id]) return result;
    // 2. Officers within a fixed 500 pixels of the player.
    s.other[v::After] = 1;
    Hit_AlarmPolice(s, 500);
    // 3 to 6.
    Chair_Hit(s, [] {});
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ThrowHit_Collision_96) {
    QVL_SCOPE(s);
    if (s.other[v::Broken] == 0) {
        // 1.
        s.other[v::Broken] = 1;
        // 2.
        if (Global()[g::steam_api] == 1) Hit_Unlock(s, "ach_No_Idea");
    }
    return result;
}

}  // namespace game
