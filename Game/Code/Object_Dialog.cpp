// The new-game dialog: a darkened screen, a box with the warning, and the NO and YES buttons.
// YES starts a fresh game over the saved progress; NO closes the dialog.
#include "Game/Code/Menu.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// The window's size and the two scales, as every GUI event of the dialog computes them.
void DialogScales(const Scope& s) {
    s.self[v::gx] = window_get_width(s);
    s.self[v::gy] = window_get_height(s);
    s.self[v::GUIScale] = clamp(s, s.self[v::gx] / 1920, 0.2, 5);
    s.self[v::GUIScaleY] = clamp(s, s.self[v::gy] / 1080, 0.2, 5);
}

// The two buttons: drawn at full opacity under the mouse, at half otherwise.
void DialogButtonDrawGUI(const Scope& s) {
    // 1.
    DialogScales(s);
    // 2.
    s.self[v::xx] = (s.self[b::x] - s.self[b::view_xview][0]) * s.self[v::GUIScale];
    s.self[v::yy] = (s.self[b::y] - s.self[b::view_yview][0]) * s.self[v::GUIScaleY];
    // 3.
    if (position_meeting(s, s.self[b::mouse_x], s.self[b::mouse_y], s.self[b::id])) {
        s.self[b::image_alpha] = 1;
    } else {
        s.self[b::image_alpha] = 0.5;
    }
    // 4.
    draw_sprite_ext(s, s.self[b::sprite_index], s.self[b::image_single], s.self[v::xx], s.self[v::yy],
                    s.self[v::GUIScale], s.self[v::GUIScaleY], 0, c_white, s.self[b::image_alpha]);
}

}  // namespace

MENU_EVENT(obj_Dialog, Create_0) {
    QVL_SCOPE(s);
    // 1. and 2.
    DialogScales(s);
    // 3.
    s.self[v::Text] = menu::Translate(s, "YOU WILL LOSE YOUR SAVE PROGRESS. ARE YOU SURE?");
    // 4. and 5. Room positions; the lift follows the window's height at this moment.
    instance_create(s, s.self[b::x] - 170, s.self[b::y] - 84 * s.self[v::GUIScaleY], obj::obj_DialogNo);
    instance_create(s, s.self[b::x] + 170, s.self[b::y] - 84 * s.self[v::GUIScaleY], obj::obj_DialogYes);
    return result;
}

MENU_EMPTY_DRAW(obj_Dialog)

MENU_EVENT(obj_Dialog, Draw_64) {
    QVL_SCOPE(s);
    // 1.
    DialogScales(s);
    // 2.
    s.self[v::xx] = (s.self[b::x] - s.self[b::view_xview][0]) * s.self[v::GUIScale];
    s.self[v::yy] = (s.self[b::y] - s.self[b::view_yview][0] - 200) * s.self[v::GUIScaleY];
    // 3. The darkening, in fixed GUI pixels.
    draw_set_colour(s, c_black);
    draw_set_alpha(s, 0.7);
    draw_rectangle(s, -1, -1, 2000, 1800, false);
    draw_set_alpha(s, 1);
    // 4.
    draw_sprite_ext(s, s.self[b::sprite_index], s.self[b::image_single], s.self[v::xx], s.self[v::yy] + 40,
                    s.self[v::GUIScale], s.self[v::GUIScaleY], 0, c_white, s.self[b::image_alpha]);
    // 5.
    draw_set_alpha(s, s.self[b::image_alpha]);
    draw_set_font(s, fnt_Menu);
    draw_set_halign(s, fa_center);
    draw_set_colour(s, c_black);
    // 6. The shadow; the offsets follow the horizontal scale.
    for (const double d : {33.0, 32.0, 31.0})
        draw_text_transformed(s, s.self[v::xx], s.self[v::yy] - d * s.self[v::GUIScale], s.self[v::Text],
                              0.5 * s.self[v::GUIScale], 0.5 * s.self[v::GUIScaleY], 0);
    // 7.
    draw_set_colour(s, c_white);
    draw_text_transformed(s, s.self[v::xx], s.self[v::yy] - 34 * s.self[v::GUIScale], s.self[v::Text],
                          0.5 * s.self[v::GUIScale], 0.5 * s.self[v::GUIScaleY], 0);
    // 8.
    draw_set_halign(s, fa_left);
    draw_set_alpha(s, 1);
    return result;
}

// Both buttons arm two steps after they appear, so the release that opened the dialog passes.
MENU_EVENT(obj_DialogYes, Create_0) {
    QVL_SCOPE(s);
    s.self[v::Ready] = 0;
    s.self[b::alarm][0] = 2;
    return result;
}
MENU_BUTTON_ALARM0(obj_DialogYes)
MENU_EMPTY_DRAW(obj_DialogYes)
MENU_EVENT(obj_DialogYes, Draw_64) {
    QVL_SCOPE(s);
    DialogButtonDrawGUI(s);
    return result;
}
// YES: the fresh progress is stored at once, then the fade to the loading room; the dialog ends
// with the room.
MENU_EVENT(obj_DialogYes, Mouse_7) {
    QVL_SCOPE(s);
    if (s.self[v::Ready] == 1) {
        menu::NewGameReset();
        CallScript(qvl_Script_save_game, s);
        CallScript(qvl_Script_room_fade, s, rm::rm_Loading);
    }
    return result;
}

MENU_EVENT(obj_DialogNo, Create_0) {
    QVL_SCOPE(s);
    s.self[v::Ready] = 0;
    s.self[b::alarm][0] = 2;
    return result;
}
MENU_BUTTON_ALARM0(obj_DialogNo)
MENU_EMPTY_DRAW(obj_DialogNo)
MENU_EVENT(obj_DialogNo, Draw_64) {
    QVL_SCOPE(s);
    DialogButtonDrawGUI(s);
    return result;
}
// NO: the box, YES and NO go; nothing is written.
MENU_EVENT(obj_DialogNo, Mouse_7) {
    QVL_SCOPE(s);
    if (s.self[v::Ready] == 1) {
        With(s, obj::obj_Dialog, [](const Scope& w) { instance_destroy(w); });
        With(s, obj::obj_DialogYes, [](const Scope& w) { instance_destroy(w); });
        instance_destroy(s);
    }
    return result;
}

}  // namespace game
