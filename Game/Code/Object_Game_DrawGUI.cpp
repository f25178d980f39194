// obj_Game's GUI drawing: the weapon picture with its ammunition, the low-health overlay, the hint
// banner and the scope sight, laid out for 1920 x 1080 and scaled to the window; in debug mode
// the frame rates and the game's main counters, unscaled.
#include "Game/Code/Game_Scripts.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// A sprite of the layout at design coordinates, scaled to the window.
void DrawScaled(Scope& s, double sprite, const Value& image, double x, double y, const Value& alpha) {
    // Position and size are both multiplied by the axis scales, so the caller must have set
    // GUIScale and GUIScaleY first. In a 1280 x 720 window both are about 0.667, and the design
    // point (30, 822) lands at (20, 548).
    draw_sprite_ext(s, sprite, image, Value(x) * s.self[v::GUIScale], Value(y) * s.self[v::GUIScaleY],
                    s.self[v::GUIScale], s.self[v::GUIScaleY], 0, c_white, alpha);
}

}  // namespace

// The weapon image is chosen on every call, even when the layout is skipped. Inside the layout the
// two scales are computed before anything is drawn, since every later step there reads them.
QVL_FUNCTION(qvl_Object_obj_Game_Draw_64) {
    QVL_SCOPE(s);
    Instance global = Global();
    // 1.
    if (global[g::BrassKnuckles] == 1 && global[g::SelWeapon] == 1) {
        s.self[v::wpimg] = 8;
    } else {
        // Weapon numbers start at 1 and sprite images at 0, so weapon 3 shows image 2. Image 8 is
        // reached by weapon 1 when BrassKnuckles is 1.
        s.self[v::wpimg] = global[g::SelWeapon] - 1;
    }
    // 2.
    if (global[g::Intro] != 1 && !instance_exists(s, obj::obj_IntroOther)) {
        // 3.
        s.self[v::gx] = window_get_width(s);
        s.self[v::gy] = window_get_height(s);
        // The axes scale independently, so a window that is not 16:9 stretches the layout. The
        // clamp holds the scale at 0.2 for widths under 384 pixels and at 5 above 9600.
        s.self[v::GUIScale] = clamp(s, s.self[v::gx] / 1920, 0.2, 5);
        s.self[v::GUIScaleY] = clamp(s, s.self[v::gy] / 1080, 0.2, 5);
        // 4. Weapon and ammunition, not in the fight club.
        if (s.self[b::room] != rm::rm_FightClub) {
            // The existence test comes first so that Throw is read only while a player is there. A
            // nonzero Throw replaces both the weapon picture and the ammunition text.
            if (instance_exists(s, obj::obj_Player) && ObjectVar(obj::obj_Player, v::Throw) != 0) {
                DrawScaled(s, spr_Weapons2, 0, 30, 822, 1);
            } else {
                DrawScaled(s, spr_Weapons, s.self[v::wpimg], 30, 822, 1);
                draw_set_font(s, fnt_Ammo);
                if (global[g::SelWeapon] > 2) {
                    // The weapon's entry is shown less one: a Clip of 12 and an entry of 31 read
                    // "12/30".
                    const Value text = string(s, global[g::Clip]) + Value("/") +
                                       string(s, global[g::Weapon][int32_t(global[g::SelWeapon].Real())] - 1);
                    CallScript(qvl_Script_draw_text_shadow, s, 295 * s.self[v::GUIScale],
                               940 * s.self[v::GUIScaleY], c_white, c_black, 0.64 * s.self[v::GUIScale],
                               text, 15);
                }
            }
        }
        // 5.
        DrawScaled(s, spr_Dying, 0, 960, 540,
                   abs(s, min(s, global[g::MaxHealth], 100) - min(s, global[g::Health], 100)) * 0.01);
        // 6. The hint banner fades in over 200 frames and out over 200.
        if (s.self[v::Appear] > 0) {
            // hintfade doubles as opacity and timer. It passes full opacity at 1 after about ten
            // draws, and the rest of the climb to 20 and back just holds the banner on screen.
            if (s.self[v::hintfade] < 20 && s.self[v::hintfadedr] == 0) s.self[v::hintfade] += 0.1;
            if (s.self[v::hintfade] >= 20 && s.self[v::hintfadedr] == 0) s.self[v::hintfadedr] = 1;
            // The direction runs from 0 (rising) to 1 (falling) to 2 (finished). The draw that
            // reaches 20 already takes the first step down. In state 2 nothing here moves the
            // fade, so another showing needs hintfadedr back at 0.
            if (s.self[v::hintfade] > 0 && s.self[v::hintfadedr] == 1) s.self[v::hintfade] -= 0.1;
            if (s.self[v::hintfade] <= 0 && s.self[v::hintfadedr] == 1) s.self[v::hintfadedr] = 2;
            DrawScaled(s, spr_Hint, 0, 960, 100, s.self[v::hintfade]);
            draw_set_font(s, fnt_Hint);
            draw_set_halign(s, 1);
            draw_set_colour(s, 13684944);
            draw_set_alpha(s, s.self[v::hintfade]);
            draw_text_transformed(s, 960 * s.self[v::GUIScale], 70 * s.self[v::GUIScaleY],
                                  s.self[v::Hint][int32_t(global[g::Hint].Real())], s.self[v::GUIScale],
                                  s.self[v::GUIScaleY], 0);
            // Alignment and alpha persist between draw calls, so they are restored for whatever is
            // drawn next.
            draw_set_halign(s, 0);
            draw_set_alpha(s, 1);
        }
        // 7.
        if (s.self[v::var_scope] == 1)
            draw_sprite_ext(s, spr_Scope, 0, window_mouse_get_x(s), window_mouse_get_y(s), s.self[v::GUIScale],
                            s.self[v::GUIScaleY], 0, c_white, 1);
    }
    // 8. The developer's counters, unscaled, whatever Intro holds.
    if (global[g::Debug] > 0 && global[g::Debug] < 3) {
        draw_set_font(s, fnt_Debug);
        draw_set_colour(s, c_white);
        // Each # in the string begins a new line when drawn.
        draw_text(s, 25, 25,
                  Value("Debug:#FPS Real: ") + string(s, s.self[b::fps_real]) + Value("#FPS: ") +
                      string(s, s.self[b::fps]) + Value("#Health: ") + string(s, global[g::Health]) +
                      Value("#Speed: ") + string(s, global[g::Speed]) + Value("#NPC Count: ") +
                      string(s, global[g::NPCCount]) + Value("#Car Count: ") + string(s, global[g::CarCount]) +
                      Value("#Time: ") + string(s, global[g::Time]) + Value("#Mission: ") +
                      string(s, global[g::Mission]) + Value("#100%: ") + string(s, global[g::Progress]));
    }
    // 9. Frame rates only.
    if (global[g::Debug] == 3) {
        // The extremes start at 0 and 9999, so an ordinary first reading replaces both. They are
        // updated only while Debug is 3.
        if (s.self[b::fps_real] > s.self[v::maxfps]) s.self[v::maxfps] = s.self[b::fps_real];
        if (s.self[b::fps_real] < s.self[v::minfps]) s.self[v::minfps] = s.self[b::fps_real];
        draw_set_font(s, fnt_Debug);
        draw_set_colour(s, c_white);
        draw_text(s, 25, 25,
                  Value("FPS: ") + string(s, s.self[b::fps_real]) + Value("/") + string(s, s.self[b::fps]) +
                      Value("#Max FPS: ") + string(s, s.self[v::maxfps]) + Value("#Min FPS: ") +
                      string(s, s.self[v::minfps]));
    }
    return result;
}

}  // namespace game
