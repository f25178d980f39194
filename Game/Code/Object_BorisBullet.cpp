// The companion's bullet: a pistol bullet with fewer events. It passes through the player, stops at
// windows as at walls, always does a body hit's damage, and leaves less blood.
#include "Game/Code/Hits.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// With the character hit as self and the bullet as other.
void BorisBullet_Wound(Scope& w) {
    Instance self = w.self;
    // 1.
    if (self[v::Walk] < 3) Hit_Jolt(w, 1.5);
    // 2, 3.
    Hit_Bleed(w, self[b::phy_position_x], self[b::phy_position_y], 40, 2);
    // 4.
    instance_create(w, self[b::x], self[b::y], obj::obj_BloodFloor);
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_BorisBullet_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    self[v::From] = 0;
    // 2.
    instance_create(s, self[b::phy_position_x], self[b::phy_position_y], obj::obj_GunShot);
    // 3.
    self[v::xx] = self[b::phy_position_x];
    self[v::yy] = self[b::phy_position_y];
    // 4.
    self[v::ab] = 1;
    // 5.
    CallScript(qvl_Script_audio_play_sound2, s, snd_Pistol, 1, 0);
    // 6. Enemies hear it; passers-by do not.
    Hit_AlertOnLaunch(s, false);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_BorisBullet_Collision_452) {
    QVL_SCOPE(s);
    Hit_KnockProp(s);
    return result;
}

// Window blocks too: the companion's shots do not break glass.
QVL_FUNCTION(qvl_Object_obj_BorisBullet_Collision_450) {
    QVL_SCOPE(s);
    instance_destroy(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_BorisBullet_Collision_192) {
    QVL_SCOPE(s);
    // 1.
    if (s.self[v::From] == s.other[b::id]) return result;
    // 2.1
    With(s, s.other[b::id], [](Scope& w) {
        if (w.self[v::Walk] < 2) w.self[v::Walk] = 2;
    });
    // 2.2
    s.other[v::Health] -= 55 + random(s, 10);
    // 2.3
    instance_destroy(s);
    // 2.4
    Hit_Direction(s);
    // 2.5
    With(s, s.other[b::id], BorisBullet_Wound);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_BorisBullet_Collision_124) {
    QVL_SCOPE(s);
    // 1.
    if (s.self[v::From] == s.other[b::id]) return result;
    // 2.1
    s.other[v::After] = 1;
    // 2.2 Officers near the player, however far the shot.
    Hit_AlarmPolice(s, 500);
    // 2.3
    With(s, s.other[b::id], [](Scope& w) {
        if (w.self[v::Walk] < 2) w.self[v::Walk] = 2.2;
    });
    // 2.4
    s.other[v::Health] -= 55 + random(s, 10);
    // 2.5
    instance_destroy(s);
    // 2.6
    Hit_Direction(s);
    // 2.7
    With(s, s.other[b::id], BorisBullet_Wound);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_BorisBullet_Collision_11) {
    QVL_SCOPE(s);
    Bullet_HitCar(s, 8);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_BorisBullet_Draw_0) {
    QVL_SCOPE(s);
    Bullet_DrawTracer(s);
    return result;
}

}  // namespace game
