// obj_CutScene: one comic page between missions. It darkens the screen, loads the page's two
// images (built-in sprites in English, the language folder's files otherwise), reveals the
// panels one after another, alternates the two images and keeps the game paused while it lives.
// obj_CutSceneNext, which it makes, closes it.
#include "Game/Code/Game_Scripts.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace cutscene_page {

// The sprite to draw as the page: until alarm 0 first turns the page, CurImage still holds the
// page's id text, so the first image shows from the moment it is loaded. A page that could not be
// had (-1) shows nothing.
Value PageSprite(const Scope& s) {
    const Value page = s.self[v::CurImage].Get();
    return page.IsNumber() ? page : s.self[v::spr1].Get();
}

}  // namespace cutscene_page

QVL_FUNCTION(qvl_Object_obj_CutScene_Create_0) {
    QVL_SCOPE(s);
    // 1.
    s.self[v::Image] = "1-1";
    s.self[v::Sub] = 0;
    s.self[v::Image2] = "1-2";
    s.self[v::CurImage] = spr_Controller;
    s.self[v::Ready] = 0;
    s.self[v::mainfade] = 0;
    s.self[v::End] = 0;
    s.self[v::Loaded] = 0;
    Global()[g::Paused] = 1;
    for (s.self[v::i] = 0; s.self[v::i] < 10; s.self[v::i] += 1) s.self[v::fade][int32_t(s.self[v::i].Real())] = 0;
    s.self[v::_next] = instance_create(s, s.self[b::x], s.self[b::y], obj::obj_CutSceneNext);
    s.self[b::alarm][0] = 50;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_CutScene_Alarm_1) {
    QVL_SCOPE(s);
    Instance global = Global();
    // 2. A page file that is missing or cannot be read leaves its sprite at -1.
    if (global[g::Language] != "ENG") {
        s.self[v::spr1] = sprite_add(s, Value("Comics\\") + global[g::Language] + "\\scene-" + string(s, s.self[v::Image]) +
                                            ".dat",
                                     s.self[v::Sub], 0, 1, 0, 0);
        s.self[v::spr2] = sprite_add(s, Value("Comics\\") + global[g::Language] + "\\scene-" +
                                            string(s, s.self[v::Image2]) + ".dat",
                                     s.self[v::Sub], 0, 1, 0, 0);
    }
    if (global[g::Language] == "ENG") {
        s.self[v::spr1] = asset_get_index(s, Value("spr_scene_") + string_replace(s, string(s, s.self[v::Image]), "-", "_"));
        s.self[v::spr2] = asset_get_index(s, Value("spr_scene_") + string_replace(s, string(s, s.self[v::Image2]), "-", "_"));
    }
    s.self[v::Loaded] = 1;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_CutScene_Alarm_0) {
    QVL_SCOPE(s);
    // 3.
    if (s.self[v::CurImage] == s.self[v::spr1]) {
        s.self[v::CurImage] = s.self[v::spr2];
    } else {
        s.self[v::CurImage] = s.self[v::spr1];
    }
    s.self[b::alarm][0] = 50;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_CutScene_Step_0) {
    QVL_SCOPE(s);
    // 4.
    s.self[b::x] = s.self[b::view_xview][0];
    s.self[b::y] = s.self[b::view_yview][0];
    return result;
}

QVL_FUNCTION(qvl_Object_obj_CutScene_Draw_64) {
    QVL_SCOPE(s);
    // 5.1
    s.self[v::gx] = window_get_width(s);
    s.self[v::gy] = window_get_height(s);
    s.self[v::GUIScale] = clamp(s, s.self[v::gx] / 1920, 0.2, 5);
    s.self[v::GUIScaleY] = clamp(s, s.self[v::gy] / 1080, 0.2, 5);
    // 5.2
    if (s.self[v::mainfade] < 1) {
        s.self[v::mainfade] += 0.025;
    } else {
        s.self[v::Ready] = 1;
    }
    // 5.3
    draw_set_colour(s, 0);
    draw_set_alpha(s, s.self[v::mainfade]);
    draw_rectangle(s, -100, -100, 1920 * s.self[v::GUIScale] + 100, 1080 * s.self[v::GUIScaleY] + 100, 0);
    draw_set_alpha(s, 1);
    // 5.4
    if (s.self[v::Ready] == 1 && s.self[v::Loaded] == 1) {
        const Value page = cutscene_page::PageSprite(s);
        for (s.self[v::i] = 0; s.self[v::i] < s.self[v::Sub]; s.self[v::i] += 1) {
            if (page >= 0) {
                draw_sprite_ext(s, page, s.self[v::i], 0, 0, s.self[v::GUIScale], s.self[v::GUIScaleY], 0, c_white,
                                s.self[v::fade][int32_t(s.self[v::i].Real())]);
            }
        }
        if (s.self[v::fade][0] < 2.5) s.self[v::fade][0] += 0.02;
        for (s.self[v::i] = 1; s.self[v::i] < 10; s.self[v::i] += 1) {
            const int32_t k = int32_t(s.self[v::i].Real());
            if (s.self[v::fade][k] < 2.5 && s.self[v::fade][k - 1] >= 2.5) s.self[v::fade][k] += 0.02;
        }
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_CutScene_Destroy_0) {
    QVL_SCOPE(s);
    Instance global = Global();
    // 6. English pages are the game's own sprites and stay; a page closed before its files were
    // read has none to free.
    global[g::Paused] = 0;
    if (global[g::Language] != "ENG" && s.self[v::Loaded] == 1) {
        sprite_delete(s, s.self[v::spr1]);
        sprite_delete(s, s.self[v::spr2]);
    }
    With(s, obj::obj_Game, [](const Scope& w) {
        w.self[v::Appear] = 1;
        w.self[v::hintfadedr] = 0;
        w.self[v::hintfade] = 0;
    });
    return result;
}

// Empty: the page is drawn in the GUI pass.
QVL_FUNCTION(qvl_Object_obj_CutScene_Draw_0) { return result; }

}  // namespace game
