// The five firearm bullets: one family whose events differ only in the numbers of their kind. A
// bullet is a small sensor that its shooter kicks to the physics world's speed limit; it flashes
// and sounds as it is made, alerts who hears it, and acts on whatever it touches in its collision
// events. Its Draw shows it as a fading tracer.
#include "Game/Code/Hits.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

struct BulletKind {
    double sound;
    double damage, spread;  // a body hit takes damage + random(spread), on the player too
    double headDamage;
    double playerForce, push;
    double carDamage;
    bool sniper;  // passes through one character: Hit counts down from 2
};

constexpr BulletKind kPistol{snd_Pistol, 55, 10, 100, 0.5, 1.5, 8, false};
constexpr BulletKind kShotgun{snd_Shotgun, 100, 10, 200, 1.5, 3.5, 16, false};
constexpr BulletKind kUzi{snd_Uzi, 35, 10, 100, 0.5, 2.5, 5, false};
constexpr BulletKind kRifle{snd_Rifle, 80, 30, 100, 0.5, 2.5, 25, false};
constexpr BulletKind kSniper{snd_Sniper, 120, 30, 200, 0.5, 2.5, 55, true};

void Bullet_Create(Scope& s, const BulletKind& k) {
    Instance self = s.self;
    // 1.
    self[v::From] = 0;
    // 2.
    instance_create(s, self[b::phy_position_x], self[b::phy_position_y], obj::obj_GunShot);
    // 3 to 5.
    Hit_Start(s);
    // 6.
    CallScript(qvl_Script_audio_play_sound2, s, k.sound, 1, 0);
    // 7, 8.
    Hit_AlertOnLaunch(s, true);
    // 9.
    if (k.sniper) self[v::Hit] = 2;
}

void Bullet_HitPlayer(Scope& s, const BulletKind& k) {
    Instance self = s.self;
    // 1. The shooter's own bullet flies on.
    if (self[v::From] == s.other[b::id]) return;
    // 2.1
    Global()[g::Health] -= k.damage + random(s, k.spread);
    // 2.2
    Hit_Direction(s);
    // 2.3
    With(s, s.other[b::id], [&](Scope& w) { Hit_Jolt(w, k.playerForce); });
    // 2.4
    instance_create(s, self[b::x], self[b::y], obj::obj_BloodFloor);
    // 2.5, 2.6
    Hit_Bleed(s, self[b::phy_position_x], self[b::phy_position_y], 40, 2);
    // 2.7
    instance_destroy(s);
}

// The counted hit on a character's health: a head shot when the shooter aimed at it.
void Bullet_Damage(Scope& s, const BulletKind& k) {
    Instance self = s.self;
    if (self[v::hs] == 0) {
        s.other[v::Health] -= k.damage + random(s, k.spread);
    } else {
        s.other[v::Health] -= k.headDamage;
        part_particles_create(s, Global()[g::ParticleA], self[b::phy_position_x], self[b::phy_position_y],
                              ObjectVar(obj::obj_Game, v::Headshot), 1);
    }
}

// A single-hit bullet ends at its first counted hit; the sniper bullet at its second.
void Bullet_End(Scope& s, const BulletKind& k) {
    if (!k.sniper || s.self[v::Hit] == 0) instance_destroy(s);
}

// With the character hit as self and the bullet as other: the twitch and push of a body still
// standing, blood, the stain, the splat along the shot and the spray after it.
void Bullet_Wound(Scope& w, const BulletKind& k) {
    Instance self = w.self;
    // 1.
    if (self[v::Walk] < 3) Hit_Jolt(w, k.push);
    // 2, 3.
    Hit_Bleed(w, self[b::phy_position_x], self[b::phy_position_y], 40, 2);
    // 4.
    instance_create(w, self[b::x], self[b::y], obj::obj_BloodFloor);
    // 5 to 7.
    Hit_Spray(w);
}

bool PlayerShot(Scope& s) {
    return instance_exists(s, obj::obj_Player) && s.self[v::From] == ObjectVar(obj::obj_Player, b::id);
}

// A kill made while the player vaults, whoever fired.
void Bullet_JustLike(Scope& s) {
    if (instance_exists(s, obj::obj_Player) && s.other[v::Health] <= 0 && ObjectVar(obj::obj_Player, v::Jump) == 1.1 &&
        Global()[g::steam_api] == 1)
        Hit_Unlock(s, "ach_Just_Like");
}

// The player's sniper bullet that made its second counted hit.
void Bullet_SavingBullets(Scope& s) {
    if (instance_exists(s, obj::obj_Player) && Global()[g::steam_api] == 1 &&
        s.self[v::From] == ObjectVar(obj::obj_Player, b::id) && s.self[v::Hit] == 0)
        Hit_Unlock(s, "ach_Saving_Bullets");
}

void Bullet_HitEnemy(Scope& s, const BulletKind& k) {
    Instance self = s.self;
    // 1. An enemy's own bullet passes it.
    if (self[v::From] != s.other[b::id]) {
        // 2.
        if (k.sniper) self[v::Hit] -= 1;
        // 3.
        With(s, s.other[b::id], [](Scope& w) {
            if (w.self[v::Walk] < 2) w.self[v::Walk] = 2;
        });
        // 4.
        Bullet_Damage(s, k);
        // 5.
        Bullet_End(s, k);
        // 6.
        Hit_Direction(s);
        // 7.
        With(s, s.other[b::id], [&](Scope& w) { Bullet_Wound(w, k); });
        // 9.
        if (!k.sniper) Bullet_JustLike(s);
    }
    if (k.sniper) {
        // 8, 9.
        Bullet_SavingBullets(s);
        Bullet_JustLike(s);
    }
}

void Bullet_HitPedestrian(Scope& s, const BulletKind& k) {
    Instance self = s.self;
    // 1. An officer's own bullet passes it.
    if (self[v::From] != s.other[b::id]) {
        // 2.
        if (k.sniper) self[v::Hit] -= 1;
        // 3.
        s.other[v::After] = 1;
        // 4.
        Hit_AlarmPolice(s);
        // 5.
        With(s, s.other[b::id], [](Scope& w) {
            if (w.self[v::Walk] < 2) w.self[v::Walk] = 2.2;
        });
        // 6.
        Bullet_Damage(s, k);
        // 7.
        Bullet_End(s, k);
        // 8.
        Hit_Direction(s);
        // 9.
        With(s, s.other[b::id], [&](Scope& w) { Bullet_Wound(w, k); });
    }
    // 10.
    if (k.sniper) Bullet_SavingBullets(s);
}

}  // namespace

void Bullet_HitCar(Scope& s, double damage) {
    // 1.
    s.other[v::Damage] += damage;
    // 2. The player's shots put patrolling police cars near the bullet on a chase.
    if (PlayerShot(s)) {
        With(s, obj::obj_Police, [](Scope& w) {
            if (distance_to_object(w, w.other[b::id]) < 500 && w.self[v::NPC_Object] == obj::obj_Cop &&
                w.self[v::Driving] == 4) {
                w.self[v::PoliceAlert] = 1;
                w.self[v::Driving] = 4.1;
            }
        });
    }
    // 3.
    instance_destroy(s);
}

void Bullet_DrawTracer(Scope& s) {
    Instance self = s.self;
    // 1.
    draw_set_alpha(s, self[v::ab]);
    // 2.
    if (self[v::ab] > 0) self[v::ab] -= 0.1;
    // 3.
    draw_set_blend_mode(s, bm_add);
    // 4.
    const Value tx = lerp(s, self[v::xx], self[b::phy_position_x], 0.1);
    const Value ty = lerp(s, self[v::yy], self[b::phy_position_y], 0.1);
    const Value hx = self[b::phy_position_x], hy = self[b::phy_position_y];
    // 5. Pale yellow at the tail, orange at the head; three lines beside the first make it bold.
    constexpr double tail = 9629439, head = 4176383;
    draw_line_colour(s, tx, ty, hx, hy, tail, head);
    draw_line_colour(s, tx - 1, ty, hx - 1, hy, tail, head);
    draw_line_colour(s, tx + 1, ty, hx + 1, hy, tail, head);
    draw_line_colour(s, tx, ty - 1, hx, hy - 1, tail, head);
    // 6.
    draw_set_blend_mode(s, bm_normal);
    // 7.
    draw_set_alpha(s, 1);
}

#define BULLET_EVENTS(object, kind)                                                      \
    QVL_FUNCTION(qvl_Object_##object##_Create_0) {                                       \
        QVL_SCOPE(s);                                                                    \
        Bullet_Create(s, kind);                                                          \
        return result;                                                                   \
    }                                                                                    \
    QVL_FUNCTION(qvl_Object_##object##_Collision_454) {                                  \
        QVL_SCOPE(s);                                                                    \
        Bullet_HitPlayer(s, kind);                                                       \
        return result;                                                                   \
    }                                                                                    \
    QVL_FUNCTION(qvl_Object_##object##_Collision_452) {                                  \
        QVL_SCOPE(s);                                                                    \
        Hit_KnockProp(s);                                                                \
        return result;                                                                   \
    }                                                                                    \
    QVL_FUNCTION(qvl_Object_##object##_Collision_450) {                                  \
        QVL_SCOPE(s);                                                                    \
        instance_destroy(s);                                                             \
        return result;                                                                   \
    }                                                                                    \
    QVL_FUNCTION(qvl_Object_##object##_Collision_96) {                                   \
        QVL_SCOPE(s);                                                                    \
        Hit_BreakWindow(s);                                                              \
        return result;                                                                   \
    }                                                                                    \
    QVL_FUNCTION(qvl_Object_##object##_Collision_192) {                                  \
        QVL_SCOPE(s);                                                                    \
        Bullet_HitEnemy(s, kind);                                                        \
        return result;                                                                   \
    }                                                                                    \
    QVL_FUNCTION(qvl_Object_##object##_Collision_124) {                                  \
        QVL_SCOPE(s);                                                                    \
        Bullet_HitPedestrian(s, kind);                                                   \
        return result;                                                                   \
    }                                                                                    \
    QVL_FUNCTION(qvl_Object_##object##_Collision_11) {                                   \
        QVL_SCOPE(s);                                                                    \
        Bullet_HitCar(s, kind.carDamage);                                                \
        return result;                                                                   \
    }                                                                                    \
    QVL_FUNCTION(qvl_Object_##object##_Draw_0) {                                         \
        QVL_SCOPE(s);                                                                    \
        Bullet_DrawTracer(s);                                                            \
        return result;                                                                   \
    }
BULLET_EVENTS(obj_PistolBullet, kPistol)
BULLET_EVENTS(obj_ShotgunBullet, kShotgun)
BULLET_EVENTS(obj_UziBullet, kUzi)
BULLET_EVENTS(obj_RifleBullet, kRifle)
BULLET_EVENTS(obj_SniperBullet, kSniper)
#undef BULLET_EVENTS

}  // namespace game
