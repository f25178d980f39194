// obj_CutSceneNext: the companion of a comic page. It takes the page's ending code, becomes ready
// 75 steps after the page starts, moves a mission stage on for code 1, shows a pulsing prompt
// while the page is ready, and closes the page on Space or Escape once both are ready; a closed
// page fades back from black and, for code 2, shows the mission-complete banner.
#include "Game/Code/Game_Scripts.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace cutscene_next {

// Space pressed or Escape released: a page that is still darkening, or a companion not yet ready,
// ignores the key.
void Close(const Scope& s) {
    if (ObjectVar(obj::obj_CutScene, v::Ready) == 1 && s.self[v::Ready] == 1) {
        instance_destroy(s);
        With(s, obj::obj_CutScene, [](const Scope& w) { instance_destroy(w); });
    }
}

}  // namespace cutscene_next

QVL_FUNCTION(qvl_Object_obj_CutSceneNext_Create_0) {
    QVL_SCOPE(s);
    // 1. The page's creator sets its code after this runs; alarm 0 reads it again.
    s.self[v::End] = ObjectVar(obj::obj_CutScene, v::End);
    // 2.
    s.self[v::Ready] = 0;
    // 3.
    s.self[b::alarm][0] = 5;
    s.self[b::alarm][1] = 75;
    // 4.
    s.self[v::xx] = 960;
    s.self[v::yy] = 985;
    // 5.
    s.self[v::aa] = 0;
    s.self[v::aa_r] = 0;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_CutSceneNext_Alarm_0) {
    QVL_SCOPE(s);
    s.self[v::End] = ObjectVar(obj::obj_CutScene, v::End);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_CutSceneNext_Alarm_1) {
    QVL_SCOPE(s);
    // 1.
    s.self[v::Ready] = 1;
    // 2. The running stage moves on while the page is still shown.
    if (s.self[v::End] == 1) With(s, obj::obj_Mission, [](const Scope& w) { w.self[v::MissionCreated] = 3; });
    return result;
}

// The page is closed: the game (or the banner) comes back out of black.
QVL_FUNCTION(qvl_Object_obj_CutSceneNext_Destroy_0) {
    QVL_SCOPE(s);
    // 1.
    instance_create(s, s.self[b::x], s.self[b::y], obj::obj_FadeOut);
    // 2.
    if (s.self[v::End] == 2) instance_create(s, s.self[b::x], s.self[b::y], obj::obj_MissionComplete);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_CutSceneNext_Step_0) {
    QVL_SCOPE(s);
    // 1. An invisible instance draws nothing, so the prompt and its pulse wait for the page.
    s.self[b::visible] = ObjectVar(obj::obj_CutScene, v::Ready) == 1 ? 1 : 0;
    // 2. The room point under the prompt: where a closed page's fade and banner are made.
    s.self[b::x] = s.self[b::view_xview][0] + s.self[b::view_wview][0] / 1920 * s.self[v::xx];
    s.self[b::y] = s.self[b::view_yview][0] + s.self[b::view_hview][0] / 1080 * s.self[v::yy];
    return result;
}

QVL_FUNCTION(qvl_Object_obj_CutSceneNext_Draw_64) {
    QVL_SCOPE(s);
    // 1.
    s.self[v::gx] = window_get_width(s);
    s.self[v::gy] = window_get_height(s);
    s.self[v::GUIScale] = clamp(s, s.self[v::gx] / 1920, 0.2, 5);
    s.self[v::GUIScaleY] = clamp(s, s.self[v::gy] / 1080, 0.2, 5);
    // 2. The pulse turns in the draw that reaches the top.
    if (s.self[v::aa] < 1.25 && s.self[v::aa_r] == 0) s.self[v::aa] += 0.025;
    if (s.self[v::aa] >= 1.25 && s.self[v::aa_r] == 0) s.self[v::aa_r] = 1;
    if (s.self[v::aa] > 0 && s.self[v::aa_r] == 1) s.self[v::aa] -= 0.025;
    if (s.self[v::aa] <= 0 && s.self[v::aa_r] == 1) s.self[v::aa_r] = 0;
    // 3.
    draw_set_alpha(s, s.self[v::aa]);
    // 4.
    draw_set_font(s, fnt_Hint);
    draw_set_colour(s, c_white);
    draw_set_halign(s, fa_center);
    // 5. The same words in every language.
    draw_text_transformed(s, s.self[v::xx] * s.self[v::GUIScale], s.self[v::yy] * s.self[v::GUIScaleY],
                          "Press SPACE to continue", s.self[v::GUIScale] * 0.9, s.self[v::GUIScale] * 0.9, 0);
    // 6.
    draw_set_halign(s, fa_left);
    draw_set_alpha(s, 1);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_CutSceneNext_KeyPress_32) {
    QVL_SCOPE(s);
    cutscene_next::Close(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_CutSceneNext_KeyRelease_27) {
    QVL_SCOPE(s);
    cutscene_next::Close(s);
    return result;
}

// Empty: never drawn.
QVL_FUNCTION(qvl_Object_obj_CutSceneNext_Draw_0) { return result; }

}  // namespace game
