// The weapons lying in the world and the muzzle flash. A pick-up turns on the spot, glows every
// 50 steps and, from 25 steps after it appears, hands the player its weapon or rounds for it when
// the player walks onto it, selecting a weapon new to the player when the option says so. The
// flash swells and shrinks over six drawn frames where a shot left the muzzle.
#include "Game/Code/Hits.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

void Pickup_Create(Scope& s) {
    Instance self = s.self;
    // 1 to 3.
    self[v::Shadow] = 0;
    self[v::Height] = 10;
    self[v::Depth] = self[b::depth];
    // 4.
    self[b::alarm][0] = 25;
    // 5.
    self[v::Ready] = 0;
}

namespace {

struct Pickup {
    int slot;
    double rounds;  // added to the slot's Weapon; 0: the bat, which is simply owned
};

constexpr Pickup kPistol{3, 7};
constexpr Pickup kShotgun{4, 6};
constexpr Pickup kUzi{5, 30};
constexpr Pickup kRifle{6, 30};
constexpr Pickup kSniper{7, 3};
constexpr Pickup kGrenadeLauncher{8, 3};
constexpr Pickup kBat{2, 0};

void Pickup_Alarm(Scope& s) {
    Instance self = s.self;
    // 1.
    self[b::alarm][0] = 50;
    // 2.
    self[v::Ready] = 1;
    // 3.
    part_particles_create(s, Global()[g::ParticleA], self[b::x], self[b::y], ObjectVar(obj::obj_Game, v::BlueGlow), 1);
}

void Pickup_Step(Scope& s, const Pickup& p) {
    Instance self = s.self;
    Instance global = Global();
    // 1.
    self[b::depth] = self[v::Depth] +
                     distance_to_point(s, ObjectVar(obj::obj_Camera, b::x), ObjectVar(obj::obj_Camera, b::y));
    // 2.
    self[b::phy_rotation] += 1;
    // 3.
    if (place_meeting(s, self[b::x], self[b::y], obj::obj_Player) && self[v::Ready] == 1) {
        // 3.1
        CallScript(qvl_Script_audio_play_sound2, s, snd_Pickup, 0, 0);
        // 3.2
        self[v::t] = global[g::Weapon][p.slot];
        // 3.3 A firearm's value less one is its reserve of rounds.
        if (p.rounds > 0) {
            global[g::Weapon][p.slot] += p.rounds;
        } else {
            global[g::Weapon][p.slot] = 1;
        }
        // 3.4 A weapon new to the player.
        if (global[g::AutoSwitch] == 1 && self[v::t] < 1) {
            // 3.4.1 The loaded magazine goes back to the weapon that was selected.
            if (global[g::Clip] > 0) {
                global[g::Weapon][Index(global[g::SelWeapon])] += global[g::Clip];
                global[g::Clip] = 0;
                SetOn(obj::obj_Player, v::Reload, 0);
            }
            // 3.4.2
            global[g::SelWeapon] = p.slot;
        }
        // 3.5
        instance_destroy(s);
    }
}

}  // namespace

#define PICKUP_EVENTS(object, pickup)          \
    QVL_FUNCTION(qvl_Object_##object##_Create_0) { \
        QVL_SCOPE(s);                          \
        Pickup_Create(s);                      \
        return result;                         \
    }                                          \
    QVL_FUNCTION(qvl_Object_##object##_Alarm_0) {  \
        QVL_SCOPE(s);                          \
        Pickup_Alarm(s);                       \
        return result;                         \
    }                                          \
    QVL_FUNCTION(qvl_Object_##object##_Step_0) {   \
        QVL_SCOPE(s);                          \
        Pickup_Step(s, pickup);                \
        return result;                         \
    }
PICKUP_EVENTS(obj_Pistol, kPistol)
PICKUP_EVENTS(obj_Shotgun, kShotgun)
PICKUP_EVENTS(obj_Uzi, kUzi)
PICKUP_EVENTS(obj_Rifle, kRifle)
PICKUP_EVENTS(obj_Sniper, kSniper)
PICKUP_EVENTS(obj_GrenadeLauncher, kGrenadeLauncher)
PICKUP_EVENTS(obj_Bat, kBat)
#undef PICKUP_EVENTS

QVL_FUNCTION(qvl_Object_obj_GunShot_Create_0) {
    QVL_SCOPE(s);
    s.self[v::sc] = 0;
    s.self[v::r] = 0;
    return result;
}

// Three steps growing, the fourth turns at full size and drops back, gone in the seventh.
QVL_FUNCTION(qvl_Object_obj_GunShot_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    if (self[v::sc] < 1 && self[v::r] == 0) self[v::sc] += 0.25;
    // 2.
    if (self[v::sc] == 1 && self[v::r] == 0) self[v::r] = 1;
    // 3.
    if (self[v::sc] > 0 && self[v::r] == 1) self[v::sc] -= 0.25;
    // 4.
    if (self[v::sc] == 0 && self[v::r] == 1) instance_destroy(s);
    // 5, 6.
    self[b::image_xscale] = self[v::sc];
    self[b::image_yscale] = self[v::sc];
    return result;
}

// The sprite's light added three times over.
QVL_FUNCTION(qvl_Object_obj_GunShot_Draw_0) {
    QVL_SCOPE(s);
    draw_set_blend_mode(s, bm_add);
    for (int n = 0; n < 3; ++n) draw_self(s);
    draw_set_blend_mode(s, bm_normal);
    return result;
}

}  // namespace game
