// Vaulting over low furniture: touching one with the interact key held switches the obstacle's
// body off and pushes the player through; alarm 0 switches it back on once the player is clear.
#include "Game/Code/Player.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

QVL_FUNCTION(qvl_Object_obj_Player_Collision_451) {
    QVL_SCOPE(s);
    // 1. One obstacle at a time.
    if (keyboard_check(s, Global()[g::KeyInteract]) && s.self[v::Jump] == 1) {
        s.other[b::phy_active] = 0;
        s.self[v::jumpid] = s.other[b::id];
        physics_apply_local_force(s, 0, 0, s.self[v::MaxRunSpeed], 0);
        s.self[b::alarm][0] = 34;
        s.self[v::Jump] = 1.1;
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Player_Alarm_0) {
    QVL_SCOPE(s);
    if (physics_test_overlap(s, s.self[b::x], s.self[b::y], 0, s.self[v::jumpid])) {
        // 1. Still over the obstacle: look again later.
        s.self[b::alarm][0] = 35;
    } else {
        // 2.
        SetOn(s.self[v::jumpid], b::phy_active, 1);
        s.self[v::Jump] = 1;
    }
    return result;
}

}  // namespace game
