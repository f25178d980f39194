// The chair the player can pick up: it shows a marker every 50 steps, and a player within 30 pixels
// holding the interact key takes it (the player then carries a chair and can throw it). A thrown
// chair leaves a dropped one behind, which lies flat under the props and cannot be taken again.
#include "Game/Code/Player.h"
#include "Game/Code/Props.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

QVL_FUNCTION(qvl_Object_obj_Chair4Pick_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1-3.
    PropCreate(s, 4);
    // 4, 5. Frame 0 held.
    self[b::image_speed] = 0;
    self[b::image_single] = 0;
    // 6.
    self[b::alarm][0] = 10;
    return result;
}

// The marker at the chair's body, which is static, so at its placement point.
QVL_FUNCTION(qvl_Object_obj_Chair4Pick_Alarm_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    self[b::alarm][0] = 50;
    part_particles_create(s, Global()[g::ParticleA], self[b::phy_position_x], self[b::phy_position_y],
                          ObjectVar(obj::obj_Game, v::Interact2), 1);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Chair4Pick_Step_0) {
    QVL_SCOPE(s);
    // 1.
    PropStep(s);
    // 2. Held, not only pressed: walking up with the key down takes the chair at the first step.
    if (instance_exists(s, obj::obj_Player)) {
        const Value gap = distance_to_object(s, obj::obj_Player);
        if (gap < Value(30) && keyboard_check(s, Global()[g::KeyInteract])) {
            instance_destroy(s);
            SetOn(obj::obj_Player, v::Throw, 1);
        }
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Chair4Drop_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    PropCreate(s, 4);
    // Frame 1, the chair lying down, held.
    self[b::image_speed] = 0;
    self[b::image_single] = 1;
    return result;
}

}  // namespace game
