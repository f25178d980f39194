// obj_Menu, the controller of every menu screen: the theme, the skyline's scrolling, the logo or
// the screen's title, the version, the glitch over the finished room image, and Escape.
#include "Game/Code/Menu.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

MENU_EVENT(obj_Menu, Create_0) {
    QVL_SCOPE(s);
    // 1. The theme carries on from one menu room to the next.
    if (!audio_is_playing(s, kSoundTheme)) CallScript(qvl_Script_audio_play_sound2, s, kSoundTheme, 0, 1);
    // 2.
    s.self[v::logosc] = 0.9;
    s.self[v::logosc_r] = 0;
    // 3. The haze drifts left, the two skylines right.
    s.self[b::background_hspeed][0] = -0.5;
    s.self[b::background_hspeed][1] = 0.5;
    s.self[b::background_hspeed][2] = 1;
    // 4.
    s.self[v::dis_u] = shader_get_uniform(s, sha_Glitch, "u_Distance");
    s.self[v::dis_u2] = shader_get_uniform(s, sha_Glitch, "u_Distance2");
    s.self[v::dis_u3] = shader_get_uniform(s, sha_Glitch, "u_Distance3");
    s.self[v::dis_u4] = shader_get_uniform(s, sha_Glitch, "u_Alpha");
    // 5.
    s.self[v::dis] = 1;
    s.self[v::dis2] = 1;
    s.self[v::glitch] = 0;
    s.self[v::update] = 0;
    s.self[v::update2] = 0;
    s.self[v::wind] = 0;
    return result;
}

MENU_EVENT(obj_Menu, Draw_0) {
    QVL_SCOPE(s);
    // 1. The logo breathes between 0.9 and 1.0; the four tests run in a row.
    if (s.self[v::logosc] < 1 && s.self[v::logosc_r] == 0) s.self[v::logosc] += 0.001;
    if (s.self[v::logosc] >= 1 && s.self[v::logosc_r] == 0) s.self[v::logosc_r] = 1;
    if (s.self[v::logosc] > 0.9 && s.self[v::logosc_r] == 1) s.self[v::logosc] -= 0.001;
    if (s.self[v::logosc] <= 0.9 && s.self[v::logosc_r] == 1) s.self[v::logosc_r] = 0;
    // 2.
    draw_set_font(s, fnt_Menu);
    draw_set_halign(s, fa_center);
    draw_set_colour(s, c_white);
    // 3.
    if (s.self[b::room] == rm::rm_Menu) {
        draw_sprite_ext(s, spr_SkarrowLogo, 0, 960, 185, s.self[v::logosc], s.self[v::logosc], 0, c_white, 1);
    } else {
        draw_sprite(s, spr_MenuSection, 0, 960, 0);
    }
    // 4. The screen's title on the plate.
    struct Title {
        int32_t room;
        const char* text;
    };
    static constexpr Title kTitles[] = {{rm::rm_Options, "OPTIONS"},    {rm::rm_Stats, "STATS"},
                                        {rm::rm_OptionsVideo, "VIDEO"}, {rm::rm_OptionsGame, "GAME"},
                                        {rm::rm_OptionsAudio, "AUDIO"}, {rm::rm_OptionsControls, "CONTROLS"}};
    for (const Title& title : kTitles)
        if (s.self[b::room] == title.room)
            draw_text_transformed(s, 960, 25, menu::Translate(s, title.text), 0.8, 0.8, 0);
    // 5. The version, centred on x 60; the alignment stays centred.
    draw_set_font(s, fnt_Menu);
    draw_set_colour(s, c_white);
    draw_text_transformed(s, 60, 1025, "v1.0.5.3", 0.31, 0.31, 0);
    return result;
}

// The post-draw takes the application surface over from the engine and, with post-processing
// on, draws it through the glitch shader; the buttons come after it, in the GUI pass.
MENU_EVENT(obj_Menu, Draw_77) {
    QVL_SCOPE(s);
    // 1.
    application_surface_draw_enable(s, false);
    // 2.
    const Value position = application_get_position(s);
    s.self[v::xx] = position.At(0);
    s.self[v::yy] = position.At(1);
    s.self[v::ww] = position.At(2) - position.At(0);
    s.self[v::hh] = position.At(3) - position.At(1);
    // 3.
    if (s.self[v::update] < 2) {
        s.self[v::update] += 1;
    } else {
        s.self[v::update] = 0;
    }
    // 4. Every third step the phase moves on; in phases 2 to 5 the offsets jump.
    if (s.self[v::update] == 0) {
        if (s.self[v::glitch] < 5) {
            s.self[v::glitch] += 1;
        } else {
            s.self[v::glitch] = 0;
        }
        if (s.self[v::glitch] > 1) {
            s.self[v::dis] = choose(s, random(s, 4), 0, s.self[v::dis]);
            s.self[v::dis2] = choose(s, random(s, 4), 0, s.self[v::dis]);
        } else {
            s.self[v::dis] = 0;
            s.self[v::dis2] = 0;
        }
    }
    // 5.
    if (s.self[v::update2] < 1) {
        s.self[v::update2] += 1;
    } else {
        s.self[v::update2] = 0;
    }
    // 6.
    if (s.self[v::update2] == 0) s.self[v::wind] = random(s, 800000);
    Instance global = Global();
    // 7.
    if (global[g::PostFX] == 1) shader_set(s, sha_Glitch);
    // 8. Set whether or not the shader is.
    shader_set_uniform_f(s, s.self[v::dis_u], s.self[v::dis]);
    shader_set_uniform_f(s, s.self[v::dis_u2], s.self[v::dis2]);
    shader_set_uniform_f(s, s.self[v::dis_u3], s.self[v::wind]);
    shader_set_uniform_f(s, s.self[v::dis_u4], 0.04);
    // 9.
    draw_enable_alphablend(s, false);
    draw_set_alpha_test(s, false);
    // 10. One pixel higher and three taller than its rectangle.
    if (global[g::PostFX] == 1) {
        application_surface_enable(s, true);
        if (surface_exists(s, s.self[b::application_surface]))
            draw_surface_stretched(s, s.self[b::application_surface], s.self[v::xx], s.self[v::yy] - 1,
                                   s.self[v::ww], s.self[v::hh] + 3);
    } else {
        application_surface_enable(s, false);
    }
    // 11.
    draw_enable_alphablend(s, true);
    draw_set_alpha_test(s, true);
    shader_reset(s);
    return result;
}

// Escape: back from a section to the hub (storing the options), from the hub to the main menu.
// The room changes at the end of the frame, so the second test still sees the old room.
MENU_EVENT(obj_Menu, KeyRelease_27) {
    QVL_SCOPE(s);
    // 1.
    if (s.self[b::room] == rm::rm_OptionsGame || s.self[b::room] == rm::rm_OptionsAudio ||
        s.self[b::room] == rm::rm_OptionsControls) {
        CallScript(qvl_Script_update_options, s);
        room_goto(s, rm::rm_Options);
    }
    // 2.
    if (s.self[b::room] == rm::rm_Options) room_goto(s, rm::rm_Menu);
    return result;
}

}  // namespace game
