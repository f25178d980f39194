// obj_Init, the first object of the game: start-up, the window, three splash images and the fade
// to the main menu. It draws the whole frame itself, through the glitch shader from the third
// image on.
#include "Game/Code/Game_Scripts.h"
#include "Game/Tables/Table_Code.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

QVL_FUNCTION(qvl_Object_obj_Init_Create_0) {
    QVL_SCOPE(s);
    // 1.
    CallScript(qvl_Script_game_init, s);
    // 2. The storefront glue outlives this room.
    instance_create(s, 0, 0, obj::obj_Steam);
    // 3.
    s.self[b::alarm][0] = 2;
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
    s.self[v::wind] = 0;
    s.self[v::Splash] = 0;
    s.self[v::fade] = 0;
    s.self[v::scale] = 1;
    s.self[v::dr] = 0;
    s.self[v::Ready] = 0;
    s.self[v::anim] = 0;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Init_Alarm_0) {
    QVL_SCOPE(s);
    CallScript(qvl_Script_scr_Resolution, s);
    s.self[b::alarm][1] = 20;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Init_Alarm_1) {
    QVL_SCOPE(s);
    s.self[v::Ready] = 1;
    return result;
}

namespace {

// The skip keys: from the 22nd step on, straight to the main menu.
void Skip(Scope& s) {
    if (s.self[v::Ready] == 1) CallScript(qvl_Script_room_fade, s, rm::rm_Menu);
}

// The fade in and out of one splash image; `next` is the stage the fade-out ends in.
void FadeIn(Scope& s) {
    if (s.self[v::dr] == 0) {
        if (s.self[v::fade] < 2) {
            s.self[v::fade] += 0.025;
        } else {
            s.self[v::dr] = 1;
        }
    }
}

void FadeOut(Scope& s, int next, bool resetScale) {
    if (s.self[v::dr] == 1) {
        if (s.self[v::fade] > -0.5) {
            s.self[v::fade] -= 0.025;
        } else {
            s.self[v::Splash] = next;
            s.self[v::dr] = 0;
            if (resetScale) s.self[v::scale] = 1;
        }
    }
}

void Shrink(Scope& s) {
    if (s.self[v::scale] > 0.8 && s.self[v::dr] == 0) s.self[v::scale] -= 0.01;
}

void DrawSplash(Scope& s, double sprite, const Value& image) {
    draw_sprite_ext(s, sprite, image, s.self[b::room_width] / 2, s.self[b::room_height] / 2, s.self[v::scale],
                    s.self[v::scale], 0, c_white, s.self[v::fade]);
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_Init_Keyboard_32) {
    QVL_SCOPE(s);
    Skip(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Init_KeyPress_27) {
    QVL_SCOPE(s);
    Skip(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Init_KeyPress_13) {
    QVL_SCOPE(s);
    Skip(s);
    return result;
}

// Each stage block tests the current Splash, so the next stage's block already runs in the step
// in which a stage ends.
QVL_FUNCTION(qvl_Object_obj_Init_Draw_0) {
    QVL_SCOPE(s);
    // 1. Stage 0.
    if (s.self[v::Splash] == 0) {
        FadeIn(s);
        FadeOut(s, 1, true);
        Shrink(s);
        DrawSplash(s, spr_Splash1, 0);
    }
    // 2. Stage 1.
    if (s.self[v::Splash] == 1) {
        FadeIn(s);
        FadeOut(s, 2, true);
        Shrink(s);
        if (s.self[v::fade] <= 0 && s.self[v::dr] == 0) {
            s.self[v::anim] = 0;
            s.self[v::scale] = 1;
        }
        DrawSplash(s, spr_Splash3, 0);
    }
    // 3. Stage 2: the animated image with the intro sound.
    if (s.self[v::Splash] == 2) {
        FadeIn(s);
        if (s.self[v::fade] == 0 && s.self[v::dr] == 0 && !(audio_is_playing(s, snd_Intro1) > 0.5))
            CallScript(qvl_Script_audio_play_sound2, s, snd_Intro1, 1, 0);
        if (s.self[v::fade] <= 0 && s.self[v::dr] == 0) {
            s.self[v::anim] = 0;
            s.self[v::scale] = 1;
        }
        FadeOut(s, 3, false);
        Shrink(s);
        if (s.self[v::anim] < 5) s.self[v::anim] += 0.05;
        DrawSplash(s, spr_Splash2, s.self[v::anim]);
    }
    // 4. Stage 3.
    if (s.self[v::Splash] == 3) CallScript(qvl_Script_room_fade, s, rm::rm_Menu);
    return result;
}

// The post-draw takes the application surface over from the engine and draws it itself, through
// the glitch shader from the third image on.
QVL_FUNCTION(qvl_Object_obj_Init_Draw_77) {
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
    // 4. Every third step.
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
    if (s.self[v::Splash] >= 2) {
        // 5.
        shader_set(s, sha_Glitch);
        shader_set_uniform_f(s, s.self[v::dis_u], s.self[v::dis]);
        shader_set_uniform_f(s, s.self[v::dis_u2], s.self[v::dis2]);
        shader_set_uniform_f(s, s.self[v::dis_u3], s.self[v::wind]);
        shader_set_uniform_f(s, s.self[v::dis_u4], 0.04);
        draw_enable_alphablend(s, false);
        draw_set_alpha_test(s, false);
        draw_surface_stretched(s, s.self[b::application_surface], s.self[v::xx], s.self[v::yy] - 1, s.self[v::ww],
                               s.self[v::hh] + 3);
        draw_enable_alphablend(s, true);
        draw_set_alpha_test(s, true);
        shader_reset(s);
    } else {
        // 6.
        draw_enable_alphablend(s, false);
        draw_set_alpha_test(s, false);
        draw_surface_stretched(s, s.self[b::application_surface], s.self[v::xx], s.self[v::yy] - 1, s.self[v::ww],
                               s.self[v::hh] + 3);
        draw_enable_alphablend(s, true);
        draw_set_alpha_test(s, true);
    }
    return result;
}

}  // namespace game
