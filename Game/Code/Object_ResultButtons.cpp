// The two buttons of a failure screen: Continue gives the activity up, Retry starts it again. A
// button lights up under the pointer; releasing the left button over it removes the failure screen
// and both buttons and hands the choice to the controller's MissionCreated.
#include "Game/Code/Game_Scripts.h"
#include "Game/Code/Player.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace result_button {

// Caption colours: light grey on dark red while lit, grey on dark grey while plain.
constexpr double kLit = 14606046, kLitShadow = 1183146, kPlain = 10066329, kPlainShadow = 5789784;

void Create(const Scope& s, const char* caption, double xx) {
    s.self[v::Text] = CallScript(qvl_Script_translate, s, caption);
    s.self[b::image_speed] = 0;
    s.self[b::image_single] = 0;
    s.self[v::xx] = xx;
    s.self[v::yy] = 725;
    s.self[v::col1] = kLit;
    s.self[v::col1s] = kLitShadow;
    s.self[v::col2] = kPlain;
    s.self[v::col2s] = kPlainShadow;
    s.self[v::coln] = s.self[v::col1];
    s.self[v::cols] = s.self[v::col1s];
}

void Step(const Scope& s) {
    // 1.
    if (position_meeting(s, s.self[b::mouse_x], s.self[b::mouse_y], s.self[b::id])) {
        s.self[b::image_single] = 1;
        s.self[v::coln] = s.self[v::col1];
        s.self[v::cols] = s.self[v::col1s];
    } else {
        s.self[b::image_single] = 0;
        s.self[v::coln] = s.self[v::col2];
        s.self[v::cols] = s.self[v::col2s];
    }
    // 2. The room point under the button's place in the layout stretched over view 0, so that the
    // pointer meets it where it is drawn.
    s.self[b::x] = s.self[b::view_xview][0] + s.self[b::view_wview][0] / 1920 * s.self[v::xx];
    s.self[b::y] = s.self[b::view_yview][0] + s.self[b::view_hview][0] / 1080 * s.self[v::yy];
}

// Removes the objects in order (each Destroy event runs at once), then the button itself, then
// tells the controller.
void Choose(const Scope& s, std::initializer_list<int32_t> objects, double state) {
    for (int32_t object : objects) With(s, object, [](const Scope& w) { instance_destroy(w); });
    instance_destroy(s);
    SetOn(obj::obj_Mission, v::MissionCreated, state);
}

void DrawGui(const Scope& s) {
    // 1.
    s.self[v::gx] = window_get_width(s);
    s.self[v::GUIScale] = clamp(s, s.self[v::gx] / 1920, 0.2, 5);
    const Value scale = s.self[v::GUIScale];
    const Value xx = s.self[v::xx], yy = s.self[v::yy];
    // 2.
    draw_sprite_ext(s, s.self[b::sprite_index], s.self[b::image_single], xx * scale, yy * scale, scale, scale, 0,
                    c_white, 1);
    // 3.
    draw_set_font(s, fnt_Menu);
    draw_set_halign(s, fa_center);
    // 4. The caption three times as its shadow, then 5. once on top.
    draw_set_colour(s, s.self[v::cols]);
    for (double d : {39.0, 38.0, 37.0})
        draw_text_transformed(s, xx * scale, (yy - d) * scale, s.self[v::Text], scale, scale, 0);
    draw_set_colour(s, s.self[v::coln]);
    draw_text_transformed(s, xx * scale, (yy - 40) * scale, s.self[v::Text], scale, scale, 0);
    // 6.
    draw_set_halign(s, fa_left);
}

}  // namespace result_button

QVL_FUNCTION(qvl_Object_obj_BtnContinue2_Create_0) {
    QVL_SCOPE(s);
    result_button::Create(s, "CONTINUE", 678);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_BtnContinue2_Step_0) {
    QVL_SCOPE(s);
    result_button::Step(s);
    return result;
}
// Gives the activity up.
QVL_FUNCTION(qvl_Object_obj_BtnContinue2_Mouse_7) {
    QVL_SCOPE(s);
    result_button::Choose(s, {obj::obj_MissionFailed, obj::obj_ChallengeFailed, obj::obj_BtnRetry2}, 4);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_BtnContinue2_Draw_64) {
    QVL_SCOPE(s);
    result_button::DrawGui(s);
    return result;
}
// Empty: drawn in the GUI layer only.
QVL_FUNCTION(qvl_Object_obj_BtnContinue2_Draw_0) { return result; }

QVL_FUNCTION(qvl_Object_obj_BtnRetry2_Create_0) {
    QVL_SCOPE(s);
    result_button::Create(s, "RETRY", 1238);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_BtnRetry2_Step_0) {
    QVL_SCOPE(s);
    result_button::Step(s);
    return result;
}
// Starts the activity again.
QVL_FUNCTION(qvl_Object_obj_BtnRetry2_Mouse_7) {
    QVL_SCOPE(s);
    result_button::Choose(s, {obj::obj_MissionFailed, obj::obj_BtnContinue2, obj::obj_ChallengeFailed}, 2);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_BtnRetry2_Draw_64) {
    QVL_SCOPE(s);
    result_button::DrawGui(s);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_BtnRetry2_Draw_0) { return result; }

}  // namespace game
