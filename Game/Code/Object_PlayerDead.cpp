// obj_PlayerDead: the corpse that takes the dead player's place. It falls over a pool of blood,
// lies still, and 25 steps later tells the activity scripts through PlayerDead; the death screen
// that removes it lowers the flag again.
#include "Game/Code/Player.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

QVL_FUNCTION(qvl_Object_obj_PlayerDead_Create_0) {
    QVL_SCOPE(s);
    // 1.
    s.self[v::Depth] = s.self[b::depth];
    // 2. One frame every two steps.
    s.self[b::image_speed] = 0.5;
    // 3.
    instance_create(s, s.self[b::x], s.self[b::y], obj::obj_BloodFloor);
    // 4.
    s.self[v::Dead] = 0;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_PlayerDead_Step_0) {
    QVL_SCOPE(s);
    // 1.
    s.self[b::depth] = s.self[v::Depth] + 5000;
    // 2. The fall has reached its last frame: hold it and start the count to the signal.
    if (s.self[v::Dead] == 0 && s.self[b::image_index] == s.self[b::image_number] - 1) {
        s.self[b::image_speed] = 0;
        s.self[b::image_index] = s.self[b::image_number] - 1;
        s.self[b::alarm][0] = 25;
        s.self[v::Dead] = 1;
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_PlayerDead_Alarm_0) {
    QVL_SCOPE(s);
    Global()[g::PlayerDead] = 1;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_PlayerDead_Destroy_0) {
    QVL_SCOPE(s);
    Global()[g::PlayerDead] = 0;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_PlayerDead_Draw_0) {
    QVL_SCOPE(s);
    Instance global = Global();
    const Value sprite = s.self[b::sprite_index];
    const Value frame = s.self[b::image_single];
    const Value angle = s.self[b::image_angle];
    const Value x = s.self[b::x], y = s.self[b::y];
    // 1. The body's shadow.
    if (global[g::ShadowQuality] >= 3) {
        draw_sprite_ext(s, sprite, frame, x - 6, y - 6, 1, 1, angle, c_black, 0.26);
        draw_sprite_ext(s, sprite, frame, x - 3, y - 3, 1, 1, angle, c_black, 0.26);
    } else if (global[g::ShadowQuality] > -1 && global[g::ShadowQuality] < 3) {
        draw_sprite_ext(s, sprite, frame, x - 3, y - 3, 1, 1, angle, c_black, 0.4);
    }
    // 2. The pool of blood under it.
    draw_sprite_ext(s, spr_DeadBlood, frame, x, y, 1, 1, angle, c_white, 1);
    // 3.
    draw_self(s);
    return result;
}

}  // namespace game
