// The two off-screen maps of a play room. obj_LightMap runs the day/night clock and paints the
// darkness with a soft hole under every light; obj_ShadowMap paints the world's shadows and
// washes them out under the lights. Each keeps a 1024 x 1024 surface for the 4096 x 4096 room
// pixels from 100 pixels left of and above view 0, repaints it in every third Draw and lays it
// over the room, four times enlarged, in every Draw.
#include "Game/Code/Game_Scripts.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

constexpr double bm_normal = 0, bm_add = 1, bm_subtract = 3, bm_src_alpha = 5;

// Cuts every visible light's sprite out of the target's alpha, at a quarter of the room scale
// around view 0's corner. The light map cuts frame 0 for a light whose AnimLight is 0 and its
// image_single for any other; the shadow map its image_single only for an AnimLight of 1.
void MapsCutLights(Scope& s, bool lightMap) {
    const Value vx = s.self[b::view_xview][0], vy = s.self[b::view_yview][0];
    With(s, obj::obj_ParentLight, [&](Scope& w) {
        Instance light = w.self;
        if (light[b::visible] == 1) {
            const Value frame = lightMap ? (light[v::AnimLight] == 0 ? Value(0) : light[b::image_single].Get())
                                         : (light[v::AnimLight] == 1 ? light[b::image_single].Get() : Value(0));
            const Value scale = light[v::Radius] * 1.5 * 0.25;
            draw_sprite_ext(w, light[b::sprite_index], frame, (light[b::x] - vx + 100) * 0.25,
                            (light[b::y] - vy + 100) * 0.25, scale, scale, light[b::image_angle], c_white, 1);
        }
    });
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_LightMap_Create_0) {
    QVL_SCOPE(s);
    Instance global = Global();
    // 1.
    if (global[g::ShadowQuality] > 0) global[g::LightMap] = surface_create(s, 1024, 1024);
    // 2.
    s.self[v::TimeRev] = 0;
    s.self[v::TimeI] = 0.0001;
    // 3.
    instance_create(s, 0, 0, obj::obj_Sun);
    // 4.
    s.self[v::r] = 0;
    return result;
}

// The clock runs in the city only, up to full night and back to full day; elsewhere it is night.
QVL_FUNCTION(qvl_Object_obj_LightMap_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    VarRef time = Global()[g::Time];
    // 1.
    self[b::x] = ObjectVar(obj::obj_Camera, b::x);
    self[b::y] = ObjectVar(obj::obj_Camera, b::y);
    if (self[b::room] == rm::rm_Game) {
        // 2.
        if (time < 1.2 && self[v::TimeRev] == 0) time += self[v::TimeI];
        if (time >= 1.2 && self[v::TimeRev] == 0) self[v::TimeRev] = 1;
        if (time > -0.4 && self[v::TimeRev] == 1) time -= self[v::TimeI];
        if (time <= -0.4 && self[v::TimeRev] == 1) self[v::TimeRev] = 0;
    } else {
        // 3.
        time = 1.2;
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_LightMap_Other_5) {
    QVL_SCOPE(s);
    Instance global = Global();
    if (global[g::ShadowQuality] > 0 && surface_exists(s, global[g::LightMap]) > 0.5) surface_free(s, global[g::LightMap]);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_LightMap_Draw_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    Instance global = Global();
    // 1. The corner follows the view in every Draw.
    self[v::vx] = round(s, self[b::view_xview][0] - 100);
    self[v::vy] = round(s, self[b::view_yview][0] - 100);
    // 2. Dusk, twilight and night.
    self[v::color1] = 7790079;
    self[v::color2] = 9927017;
    self[v::color3] = 2362642;
    // 3.
    if (global[g::ShadowQuality] > 0) {
        if (surface_exists(s, global[g::LightMap]) > 0.5) {
            surface_set_target(s, global[g::LightMap]);
            if (self[v::r] == 0) {
                const Value time = global[g::Time];
                draw_clear_alpha(s, 0, 0);
                if (time >= 0.5) {
                    draw_set_colour(s, merge_color(s, self[v::color2], self[v::color3], min(s, time, 1)));
                } else {
                    draw_set_colour(s, merge_color(s, self[v::color1], self[v::color2], min(s, time * 2, 1)));
                }
                draw_set_alpha(s, min(s, time + self[v::TimeI], 0.9));
                draw_set_blend_mode_ext(s, bm_src_alpha, bm_src_alpha);
                draw_rectangle(s, 0, 0, 1280, 1280, false);
                draw_set_blend_mode(s, bm_subtract);
                draw_set_alpha(s, 1);
                draw_set_colour_write_enable(s, false, false, false, true);
                MapsCutLights(s, true);
                draw_set_blend_mode(s, bm_normal);
                draw_set_colour_write_enable(s, true, true, true, true);
                self[v::r] = 3;
            }
            surface_reset_target(s);
            draw_surface_ext(s, global[g::LightMap], self[v::vx], self[v::vy], 4, 4, 0, c_white, 1);
        } else {
            global[g::LightMap] = surface_create(s, 1024, 1024);
        }
    }
    // 4.
    if (self[v::r] > 0) self[v::r] -= 1;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ShadowMap_Create_0) {
    QVL_SCOPE(s);
    Instance global = Global();
    // 1.
    if (global[g::ShadowQuality] > 0) global[g::ShadowMap] = surface_create(s, 1024, 1024);
    // 2. The city's clouds drift slower than the room gives them.
    if (s.self[b::room] == rm::rm_Game) {
        s.self[b::background_hspeed][0] = 0.5;
        s.self[b::background_vspeed][0] = 1;
    }
    // 3.
    s.self[v::r] = 0;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ShadowMap_Step_0) {
    QVL_SCOPE(s);
    s.self[b::x] = ObjectVar(obj::obj_Camera, b::x);
    s.self[b::y] = ObjectVar(obj::obj_Camera, b::y);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ShadowMap_Other_5) {
    QVL_SCOPE(s);
    Instance global = Global();
    if (global[g::ShadowQuality] > 0 && surface_exists(s, global[g::ShadowMap]) > 0.5)
        surface_free(s, global[g::ShadowMap]);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ShadowMap_Draw_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    Instance global = Global();
    // 1.
    if (global[g::ShadowQuality] > 0) {
        if (surface_exists(s, global[g::ShadowMap]) > 0.5) {
            surface_set_target(s, global[g::ShadowMap]);
            if (self[v::r] == 0) {
                // The corner moves only with a painting: between two the shadows stay on the room.
                self[v::vx] = self[b::view_xview][0] - 100;
                self[v::vy] = self[b::view_yview][0] - 100;
                draw_clear_alpha(s, 0, 0);
                draw_set_colour(s, 0);
                draw_set_alpha(s, 1);
                draw_set_blend_mode(s, bm_add);
                With(s, obj::obj_ParentBlock, [&](Scope& w) { CallScript(qvl_Script_draw_shadow, w); });
                With(s, obj::obj_Shadow, [&](Scope& w) { CallScript(qvl_Script_draw_shadow, w); });
                draw_set_blend_mode(s, bm_subtract);
                draw_set_colour_write_enable(s, false, false, false, true);
                MapsCutLights(s, false);
                draw_set_blend_mode(s, bm_normal);
                draw_set_colour_write_enable(s, true, true, true, true);
                self[v::r] = 3;
            }
            surface_reset_target(s);
            draw_surface_ext(s, global[g::ShadowMap], self[v::vx], self[v::vy], 4, 4, 0, 919303,
                             clamp(s, global[g::Time], 0.2, 0.9));
        } else {
            global[g::ShadowMap] = surface_create(s, 1024, 1024);
        }
    }
    // 2.
    if (self[v::r] > 0) self[v::r] -= 1;
    return result;
}

}  // namespace game
