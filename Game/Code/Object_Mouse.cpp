// obj_Mouse: the game's own pointer, a crosshair in play and an arrow over menus and overlays,
// drawn in the GUI pass at the raw mouse position; it keeps the system pointer inside the window
// when asked, stands on the camera, and tells the player's fire event through hs whether the
// crosshair rests on a character.
#include "Game/Code/Game_Scripts.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

QVL_FUNCTION(qvl_Object_obj_Mouse_Create_0) {
    QVL_SCOPE(s);
    s.self[v::hide] = 0;
    s.self[v::check] = 0;
    Global()[g::hs] = 0;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Mouse_Step_0) {
    QVL_SCOPE(s);
    Instance global = Global();
    // 1. Inside the window, never on its outer edge.
    if (global[g::LockMouse] == 1)
        window_mouse_set(s, clamp(s, window_mouse_get_x(s), 1, window_get_width(s) - 1),
                         clamp(s, window_mouse_get_y(s), 1, window_get_height(s) - 1));
    // 2. Inside the display's size.
    if (global[g::LockMouse] == 2)
        window_mouse_set(s, clamp(s, window_mouse_get_x(s), 1, display_get_width(s) - 1),
                         clamp(s, window_mouse_get_y(s), 1, display_get_height(s) - 1));
    // 3. On the camera.
    if (instance_exists(s, obj::obj_Camera)) {
        s.self[b::x] = ObjectVar(obj::obj_Camera, b::x);
        s.self[b::y] = ObjectVar(obj::obj_Camera, b::y);
    }
    // 4. The arrow over the menus and overlays, else the crosshair.
    if (s.self[b::room] == rm::rm_Init || s.self[b::room] == rm::rm_Loading || s.self[b::room] == rm::rm_Menu ||
        instance_exists(s, obj::obj_CutScene) || instance_exists(s, obj::obj_BtnRetry2) ||
        instance_exists(s, obj::obj_Menu) || instance_exists(s, obj::obj_Pause)) {
        s.self[b::sprite_index] = spr_Mouse2;
    } else {
        s.self[b::sprite_index] = spr_Mouse;
    }
    // 5. Every fourth step.
    if (s.self[v::check] == 0) {
        if (place_meeting(s, s.self[b::mouse_x], s.self[b::mouse_y], obj::obj_Enemy1)) {
            global[g::hs] = 1;
        } else if (place_meeting(s, s.self[b::mouse_x], s.self[b::mouse_y], obj::obj_NPC)) {
            global[g::hs] = 1;
        } else if (place_meeting(s, s.self[b::mouse_x], s.self[b::mouse_y], obj::obj_Cop)) {
            global[g::hs] = 1;
        } else {
            global[g::hs] = 0;
        }
    }
    // 6.
    if (s.self[v::check] < 3) {
        s.self[v::check] += 1;
    } else {
        s.self[v::check] = 0;
    }
    return result;
}

// Empty: keeps the engine from drawing the sprite in the room.
QVL_FUNCTION(qvl_Object_obj_Mouse_Draw_0) { return result; }

QVL_FUNCTION(qvl_Object_obj_Mouse_Draw_64) {
    QVL_SCOPE(s);
    Instance global = Global();
    // 1.
    s.self[v::gx] = window_get_width(s);
    s.self[v::gy] = window_get_height(s);
    // 2.
    s.self[v::GUIScale] = clamp(s, s.self[v::gx] / 1920, 0.2, 5);
    s.self[v::GUIScaleY] = clamp(s, s.self[v::gy] / 1080, 0.2, 5);
    // 3.
    s.self[v::raw_x] = device_mouse_raw_x(s, 0);
    s.self[v::raw_y] = device_mouse_raw_y(s, 0);
    // 4.
    if (s.self[v::hide] == 0) {
        if (global[g::Cursor] == 1) {
            Global()[b::cursor_sprite] = s.self[b::sprite_index];
        } else if (global[g::Cursor] == 2) {
            draw_sprite_ext(s, s.self[b::sprite_index], s.self[b::image_single], s.self[v::raw_x], s.self[v::raw_y],
                            s.self[v::GUIScale], s.self[v::GUIScaleY], 0, c_white, 1);
        } else if (global[g::Cursor] == 3) {
            draw_sprite_ext(s, s.self[b::sprite_index], s.self[b::image_single], s.self[v::raw_x] + global[g::CursorX],
                            s.self[v::raw_y] + global[g::CursorY], s.self[v::GUIScale], s.self[v::GUIScaleY], 0, c_white,
                            1);
        }
    }
    return result;
}

}  // namespace game
