// obj_RoomFade: darkens the screen, switches to its target room at full black, survives the
// switch, brightens the new room and ends itself. obj_FadeOut only brightens a black screen.
#include "Game/Code/Game_Scripts.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

QVL_FUNCTION(qvl_Object_obj_RoomFade_Create_0) {
    QVL_SCOPE(s);
    s.self[v::aa] = 0;
    s.self[v::aa_r] = 0;
    s.self[v::changeroom] = s.self[b::room];
    s.self[v::xx] = 0;
    s.self[v::yy] = 0;
    return result;
}

// Keeps the instance at the top left of view 0, so it stays inside the view.
QVL_FUNCTION(qvl_Object_obj_RoomFade_Step_0) {
    QVL_SCOPE(s);
    s.self[v::gx] = window_get_width(s);
    s.self[b::x] = s.self[b::view_xview][0] + s.self[v::xx] * s.self[b::view_wview][0] / 1920;
    s.self[b::y] = s.self[b::view_yview][0] + s.self[v::yy] * s.self[b::view_hview][0] / 1080;
    return result;
}

// Empty: keeps the engine from drawing the sprite.
QVL_FUNCTION(qvl_Object_obj_RoomFade_Draw_0) { return result; }

QVL_FUNCTION(qvl_Object_obj_RoomFade_Draw_64) {
    QVL_SCOPE(s);
    // 1.
    s.self[v::gx] = window_get_width(s);
    s.self[v::GUIScale] = clamp(s, s.self[v::gx] / 1920, 0.2, 5);
    // 2.
    if (s.self[v::aa] < 1.05 && s.self[v::aa_r] == 0) s.self[v::aa] += 0.05;
    // 3.
    if (s.self[v::aa] >= 1.05 && s.self[v::aa_r] == 0) {
        s.self[v::aa_r] = 1;
        room_goto(s, s.self[v::changeroom]);
    }
    // 4.
    if (s.self[v::aa] > 0 && s.self[v::aa_r] == 1) s.self[v::aa] -= 0.05;
    // 5. The event still finishes its drawing.
    if (s.self[v::aa] <= 0 && s.self[v::aa_r] == 1) instance_destroy(s);
    // 6.
    draw_set_colour(s, c_black);
    draw_set_alpha(s, s.self[v::aa]);
    draw_rectangle(s, s.self[v::xx] * s.self[v::GUIScale] - 100, s.self[v::yy] * s.self[v::GUIScale] - 100,
                   1920 * s.self[v::GUIScale], 1080 * s.self[v::GUIScale], false);
    // 7.
    draw_set_alpha(s, 1);
    return result;
}

}  // namespace game

namespace game {

using namespace qvl;
using namespace qvl::fn;

// obj_FadeOut: clears a black screen without a room change, and ends itself.
QVL_FUNCTION(qvl_Object_obj_FadeOut_Create_0) {
    QVL_SCOPE(s);
    s.self[v::aa] = 1;
    s.self[v::xx] = 0;
    s.self[v::yy] = 0;
    return result;
}

// As the room fade's: at the top left of view 0.
QVL_FUNCTION(qvl_Object_obj_FadeOut_Step_0) {
    QVL_SCOPE(s);
    s.self[v::gx] = window_get_width(s);
    s.self[b::x] = s.self[b::view_xview][0] + s.self[v::xx] * s.self[b::view_wview][0] / 1920;
    s.self[b::y] = s.self[b::view_yview][0] + s.self[v::yy] * s.self[b::view_hview][0] / 1080;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_FadeOut_Draw_0) { return result; }

QVL_FUNCTION(qvl_Object_obj_FadeOut_Draw_64) {
    QVL_SCOPE(s);
    // 1.
    s.self[v::gx] = window_get_width(s);
    s.self[v::GUIScale] = clamp(s, s.self[v::gx] / 1920, 0.2, 5);
    // 2.
    if (s.self[v::aa] > 0) {
        s.self[v::aa] -= 0.05;
    } else {
        instance_destroy(s);
    }
    // 3.
    draw_set_colour(s, c_black);
    draw_set_alpha(s, s.self[v::aa]);
    draw_rectangle(s, s.self[v::xx] * s.self[v::GUIScale], s.self[v::yy] * s.self[v::GUIScale],
                   1920 * s.self[v::GUIScale], 1080 * s.self[v::GUIScale], false);
    // 4.
    draw_set_alpha(s, 1);
    return result;
}

}  // namespace game
