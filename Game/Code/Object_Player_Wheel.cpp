// The mouse wheel steps through the owned weapons, up to higher slots or down to lower ones,
// wrapping around; the current firearm is unloaded into its reserve first.
#include "Game/Code/Player.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

void Wheel(Scope& s, int step) {
    Instance global = Global();
    // 1.
    if (global[g::Weapons] != 1) return;
    // 2, 3.
    for (s.self[v::i] = 1; s.self[v::i] < 8; s.self[v::i] += 1) {
        // 3.1 (only the first pass finds shots loaded)
        if (global[g::Clip] > 0) Player_MagazineReturn(s);
        // 3.2
        if (step < 0) {
            s.self[v::i2] = global[g::SelWeapon] - s.self[v::i];
            if (s.self[v::i2] < 1) s.self[v::i2] += 8;
        } else {
            s.self[v::i2] = global[g::SelWeapon] + s.self[v::i];
            if (s.self[v::i2] > 8) s.self[v::i2] -= 8;
        }
        // 3.3
        if (global[g::Weapon][Index(s.self[v::i2])] > 0) {
            global[g::SelWeapon] = s.self[v::i2];
            break;
        }
    }
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_Player_Mouse_61) {
    QVL_SCOPE(s);
    Wheel(s, -1);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Player_Mouse_60) {
    QVL_SCOPE(s);
    Wheel(s, 1);
    return result;
}

}  // namespace game
