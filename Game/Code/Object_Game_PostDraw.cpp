// obj_Game's post-draw: the controller puts every frame on screen itself, drawing the finished
// room through sha_BW (colour curve, motion blur, vignette, tint, damage desaturation, bloom and
// the scope magnifier), and through sha_Shizo as well while a challenge glitches the screen.
#include "Game/Code/Game_Scripts.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// The application surface one pixel higher and three taller than its place in the window.
void DrawApplicationSurface(Scope& s, const Value& surface) {
    draw_surface_stretched(s, surface, s.self[v::xx], s.self[v::yy] - 1, s.self[v::ww], s.self[v::hh] + 3);
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_Game_Draw_77) {
    QVL_SCOPE(s);
    Instance global = Global();
    // 1.
    application_surface_draw_enable(s, false);
    // 2.
    s.self[v::var_resolution_x] = s.self[b::view_wview][0];
    s.self[v::var_resolution_y] = s.self[b::view_hview][0];
    s.self[v::var_mouse_pos_x] = s.self[b::mouse_x] - s.self[b::view_xview][0];
    s.self[v::var_mouse_pos_y] = s.self[b::mouse_y] - s.self[b::view_yview][0];
    // 3. Glitch timing: new shifts every third frame, none for a third of the cycle.
    if (s.self[v::update] < 2) {
        s.self[v::update] += 1;
    } else {
        s.self[v::update] = 0;
    }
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
    // 4. The scope: sniper rifle, right button held, nothing to throw.
    if (instance_exists(s, obj::obj_Player)) {
        if (global[g::SelWeapon] == 7 && mouse_check_button(s, 2) && ObjectVar(obj::obj_Player, v::Throw) == 0) {
            if (global[g::PostFX] == 1) With(s, obj::obj_Mouse, [](Scope& w) { w.self[b::visible] = 0; });
            s.self[v::var_scope] = 1;
        } else {
            With(s, obj::obj_Mouse, [](Scope& w) { w.self[b::visible] = 1; });
            s.self[v::var_scope] = 0;
        }
    } else {
        s.self[v::var_scope] = 0;
    }
    // 5. The colour curve of the night, or of the day.
    if (global[g::Time] <= 0.4) {
        s.self[v::curvealpha] = 0.6 + global[g::Time];
        texture_set_stage(s, s.self[v::color_curve], background_get_texture(s, bg_Curve2));
    } else {
        s.self[v::curvealpha] = s.self[b::room] == rm::rm_Game ? 1.4 - global[g::Time] : Value(0.5);
        texture_set_stage(s, s.self[v::color_curve], background_get_texture(s, bg_Curve1));
    }
    // 6.
    if (global[g::PostFX] == 0) {
        application_surface_enable(s, false);
    } else {
        shader_set(s, sha_BW);
    }
    // 7. The inputs of sha_BW; without the shader set they reach nothing.
    s.self[v::curvealpha2] = shader_get_uniform(s, sha_BW, "Alpha2");
    shader_set_uniform_f(s, s.self[v::curvealpha2], s.self[v::curvealpha]);
    shader_set_uniform_f(s, s.self[v::MotionBlur], s.self[v::SpeedBlur]);
    shader_set_uniform_f(s, s.self[v::uni_settings], 1.2, 1.9, 0, 0);
    shader_set_uniform_f(s, s.self[v::upos], 960 / s.self[b::view_wview][0], 540 / s.self[b::view_hview][0]);
    shader_set_uniform_f(s, s.self[v::bloomIntensity], s.self[v::bl1]);
    shader_set_uniform_f(s, s.self[v::bloomblurSize], s.self[v::bl2]);
    s.self[v::shapa] = shader_get_uniform(s, sha_BW, "Colo");
    shader_set_uniform_f(s, s.self[v::shapa], clamp(s, 1 - global[g::Time], 0, 1),
                         clamp(s, (1 - global[g::Time]) / 2.5, 0, 1), clamp(s, global[g::Time], 0, 1), 1);
    s.self[v::shader_params] = shader_get_uniform(s, sha_BW, "Alpha");
    shader_set_uniform_f(s, s.self[v::shader_params],
                         abs(s, min(s, global[g::MaxHealth], 100) - min(s, global[g::Health], 100)) * 0.01);
    shader_set_uniform_f(s, s.self[v::uni_scope], s.self[v::var_scope]);
    shader_set_uniform_f(s, s.self[v::uni_mouse_pos], s.self[v::var_mouse_pos_x], s.self[v::var_mouse_pos_y]);
    shader_set_uniform_f(s, s.self[v::uni_resolution], s.self[v::var_resolution_x], s.self[v::var_resolution_y]);
    shader_set_uniform_f(s, s.self[v::uni_circle_radius], s.self[v::var_circle_radius]);
    shader_set_uniform_f(s, s.self[v::uni_circle_zoom_min], s.self[v::var_circle_zoom_min]);
    shader_set_uniform_f(s, s.self[v::uni_circle_zoom_max], s.self[v::var_circle_zoom_max]);
    // 8. The frame reaches the window through the shaders.
    if (global[g::PostFX] == 1) {
        const Value position = application_get_position(s);
        s.self[v::xx] = position.At(0);
        s.self[v::yy] = position.At(1);
        s.self[v::ww] = position.At(2) - position.At(0);
        s.self[v::hh] = position.At(3) - position.At(1);
        draw_enable_alphablend(s, false);
        draw_set_alpha_test(s, false);
        if (s.self[v::glitch_on] == 1) {
            // The first glitch frame only makes the surface.
            if (!surface_exists(s, s.self[v::shizo_surf])) {
                s.self[v::shizo_surf] = surface_create(s, s.self[v::ww], s.self[v::hh]);
            } else {
                surface_set_target(s, s.self[v::shizo_surf]);
                DrawApplicationSurface(s, s.self[b::application_surface]);
                surface_reset_target(s);
            }
        } else {
            DrawApplicationSurface(s, s.self[b::application_surface]);
        }
        draw_enable_alphablend(s, true);
        draw_set_alpha_test(s, true);
        shader_reset(s);
        if (s.self[v::glitch_on] == 1 && surface_exists(s, s.self[v::shizo_surf])) {
            shader_set(s, sha_Shizo);
            shader_set_uniform_f(s, s.self[v::dis_u], s.self[v::dis]);
            shader_set_uniform_f(s, s.self[v::dis_u2], s.self[v::dis2]);
            draw_enable_alphablend(s, false);
            draw_set_alpha_test(s, false);
            DrawApplicationSurface(s, s.self[v::shizo_surf]);
            draw_enable_alphablend(s, true);
            draw_set_alpha_test(s, true);
            shader_reset(s);
        }
    }
    // 9. The black cover of a room's first frames, whatever PostFX holds.
    if (s.self[v::black] == 1) {
        draw_set_colour(s, c_black);
        draw_rectangle(s, -100, -100, 2100, 1200, false);
    }
    return result;
}

}  // namespace game
