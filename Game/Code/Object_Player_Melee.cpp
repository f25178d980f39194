// The step's side of attacks: the fist and bat swings with their hit objects, the attack delay,
// and choosing a weapon with the number keys and the next-weapon key.
#include "Game/Code/Player.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

// A swing lasts 15 steps and puts one hit object 50 pixels in front of the player in its eighth.
void Player_Swing(Scope& s) {
    struct Melee {
        int slot;
        int hit;
    };
    static constexpr Melee kMelee[] = {{1, obj::obj_PunchHit}, {2, obj::obj_BatHit}};
    for (const Melee& m : kMelee) {
        if (!(s.self[v::Punch] == 1 && Global()[g::SelWeapon] == m.slot)) continue;
        // 1.
        if (s.self[v::PunchAnim] == 7) {
            s.self[v::i] = instance_create(s, s.self[b::x] + lengthdir_x(s, 50, -s.self[v::dir]),
                                           s.self[b::y] + lengthdir_y(s, 50, -s.self[v::dir]), m.hit);
            SetOn(s.self[v::i], v::From, s.self[b::id]);
        }
        // 2.
        if (s.self[v::PunchAnim] < 14) {
            s.self[v::PunchAnim] += 1;
        } else {
            s.self[v::PunchAnim] = 0;
            s.self[v::Punch] = 0;
        }
    }
}

// Counts from the attack's 1 up to the weapon's delay, then frees the next attack.
void Player_AttackDelay(Scope& s) {
    Instance global = Global();
    if (s.self[v::FireRate] > 0 && s.self[v::FireRate] < global[g::WeaponFR][Index(global[g::SelWeapon])]) {
        s.self[v::FireRate] += 1;
    } else {
        s.self[v::FireRate] = 0;
    }
}

void Player_SelectWeapon(Scope& s) {
    Instance global = Global();
    // 1. The digit keys 1 to 8; the fists are always there, the rest only when owned.
    for (int n = 1; n <= 8; ++n) {
        if (!keyboard_check_pressed(s, 48 + n)) continue;
        if (n > 1 && !(global[g::Weapon][n] > 0)) continue;
        if (global[g::Clip] > 0) Player_MagazineReturn(s);
        global[g::SelWeapon] = n;
    }
    // 2. The next owned slot upward, wrapping from 8 to 1.
    if (keyboard_check_pressed(s, global[g::KeyQ])) {
        for (s.self[v::i] = 1; s.self[v::i] < 8; s.self[v::i] += 1) {
            // 2.1
            if (global[g::Clip] > 0) Player_MagazineReturn(s);
            // 2.2
            s.self[v::i2] = global[g::SelWeapon] + s.self[v::i];
            if (s.self[v::i2] > 8) s.self[v::i2] -= 8;
            // 2.3
            if (global[g::Weapon][Index(s.self[v::i2])] > 0) {
                global[g::SelWeapon] = s.self[v::i2];
                break;
            }
        }
    }
}

}  // namespace game
