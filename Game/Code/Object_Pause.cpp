// obj_Pause: the pause screen. It freezes the last frame into a sprite, pauses the world two
// steps later through game_pause, draws the frozen frame under a veil with the menu and
// statistics panels, and on Escape brings the world back, saves the options and goes.
#include "Game/Code/Game_Scripts.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {


}  // namespace

QVL_FUNCTION(qvl_Object_obj_Pause_Create_0) {
    QVL_SCOPE(s);
    // 1.
    draw_enable_drawevent(s, 1);
    // 2.
    s.self[v::Ready] = 0;
    s.self[b::alarm][0] = 2;
    s.self[v::MenuShown] = 0;
    // No options section of the pause menu is open.
    s.self[v::Section] = "";
    // 3. The last frame drawn, at a fixed 1920 x 1080 whatever the surface's size.
    s.self[v::_screen] =
        sprite_create_from_surface(s, s.self[b::application_surface], 0, 0, 1920, 1080, 0, 0, 0, 0);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Pause_Alarm_0) {
    QVL_SCOPE(s);
    s.self[v::Ready] = 1;
    CallScript(qvl_Script_game_pause, s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Pause_Draw_64) {
    QVL_SCOPE(s);
    Instance global = Global();
    // 1.
    s.self[v::gx] = window_get_width(s);
    s.self[v::GUIScale] = clamp(s, s.self[v::gx] / 1920, 0.2, 5);
    s.self[v::gy] = window_get_height(s);
    s.self[v::GUIScaleY] = clamp(s, s.self[v::gy] / 1080, 0.2, 5);
    s.self[v::GS3] = clamp(s, window_get_height(s) / 1080, 0.2, 5);
    s.self[v::GS4] = clamp(s, 1080 / global[g::RH], 0.2, 5);
    s.self[v::GUIScale2] = clamp(s, 1920 / global[g::RW], 0.2, 5);
    // 2.
    if (s.self[v::Ready] == 1) {
        // 3. The frozen frame.
        if (global[g::Resolution] != 0) {
            draw_sprite_ext(s, s.self[v::_screen], 0, -1, 0, s.self[v::GUIScale2] * s.self[v::GUIScale],
                            s.self[v::GS4] * s.self[v::GS3], 0, c_white, 1);
        } else {
            draw_sprite_ext(s, s.self[v::_screen], 0, -1, 0, s.self[v::GUIScale], s.self[v::GUIScaleY], 0, c_white, 1);
        }
        // 4. The veil.
        draw_set_colour(s, 0);
        draw_set_alpha(s, 0.6);
        draw_rectangle(s, 0, 0, 1920 * s.self[v::GUIScale], 1080 * s.self[v::GUIScaleY], 0);
        draw_set_alpha(s, 1);
        // 5. The menu panel, 6. the statistics panel.
        draw_sprite_ext(s, spr_PauseBG, 0, 50 * s.self[v::GUIScale], 0, s.self[v::GUIScale], s.self[v::GUIScaleY], 0,
                        c_white, 1);
        draw_sprite_ext(s, spr_StatsBG, 0, 1260 * s.self[v::GUIScale], 420 * s.self[v::GUIScaleY], s.self[v::GUIScale],
                        s.self[v::GUIScaleY], 0, c_white, 1);
        // 7. The statistics show on the main page and hide while a section is open.
        if (instance_exists(s, obj::obj_ShowStats)) {
            const bool mainPage = s.self[v::Section] == Value("");
            With(s, obj::obj_ShowStats, [mainPage](const Scope& w) { w.self[b::visible] = mainPage ? 1 : 0; });
        }
        // 8. The title, not translated; colour, font and alignment stay set.
        draw_set_font(s, fnt_Menu);
        draw_set_colour(s, 1183147);
        draw_set_halign(s, 1);
        draw_text_transformed(s, 365 * s.self[v::GUIScale], 45 * s.self[v::GUIScaleY], "PAUSED", 0.5, 0.5, 0);
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Pause_KeyRelease_27) {
    QVL_SCOPE(s);
    // Escape during the first two steps does nothing; the pause completes.
    if (s.self[v::Ready] == 1) {
        // 1.
        sprite_delete(s, s.self[v::_screen]);
        // 2. The city comes back around the pause controller; other rooms come back whole.
        if (s.self[b::room] == rm::rm_Game) {
            instance_activate_region(s, s.self[b::x] - 4000, s.self[b::y] - 4000, 8000, 8000, 1);
        } else {
            instance_activate_all(s);
        }
        // 3. The rest of the event still runs on the destroyed instance.
        instance_destroy(s);
        // 4.
        CallScript(qvl_Script_update_options, s);
        // 5.
        CallScript(qvl_Script_game_pause, s);
    }
    return result;
}

// Empty: all the drawing is in the GUI pass.
QVL_FUNCTION(qvl_Object_obj_Pause_Draw_0) { return result; }

}  // namespace game
