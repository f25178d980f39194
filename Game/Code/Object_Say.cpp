// obj_Say: a speaker's speech bubble. say_show hands it the text, offset, lifetime and speaker; it
// follows the speaker, fades in, counts its lifetime down in each drawn frame, fades out near the
// end and goes when the count runs out or the speaker is gone.
#include "Game/Code/Game_Scripts.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

QVL_FUNCTION(qvl_Object_obj_Say_Create_0) {
    QVL_SCOPE(s);
    Value_MakeReal(result, 0);
    // 1.
    s.self[v::say] = 100;
    // 2.
    s.self[v::say_message] = "";
    // 3.
    s.self[v::say_x] = 0;
    s.self[v::say_y] = 0;
    // 4.
    s.self[v::fade] = 0;
    s.self[v::fadeup] = 1;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Say_Step_0) {
    QVL_SCOPE(s);
    Value_MakeReal(result, 0);
    // 1. Keep to the speaker, or go with it.
    if (instance_exists(s, s.self[v::parent])) {
        const int32_t speaker = int32_t(s.self[v::parent].Real());
        s.self[b::x] = ObjectVar(speaker, b::phy_position_x);
        s.self[b::y] = ObjectVar(speaker, b::phy_position_y);
    } else {
        instance_destroy(s);
    }
    // 2.
    if (s.self[v::fade] < 1 && s.self[v::fadeup] == 1) s.self[v::fade] += 0.1;
    // 3.
    if (s.self[v::fade] > 0 && s.self[v::fadeup] == 0) s.self[v::fade] -= 0.1;
    // 4.
    if (s.self[v::say] < 15) s.self[v::fadeup] = 0;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Say_Draw_0) {
    QVL_SCOPE(s);
    Value_MakeReal(result, 0);
    if (s.self[v::say] > 0) {
        const Value x = s.self[b::x] + s.self[v::say_x];
        const Value y = s.self[b::y] + s.self[v::say_y];
        // 1.1 to 1.3
        draw_set_alpha(s, s.self[v::fade]);
        draw_set_font(s, fnt_Hint);
        draw_set_halign(s, fa_center);
        // 1.4 The box grows with the text.
        const Value scale = Value(0.045) + string_width(s, s.self[v::say_message]) * Value(0.000425);
        // 1.5 The pointer, under the box.
        draw_sprite_ext(s, spr_TalkBox2, 0, x, y + Value(36), 0.8, 0.8, 0, c_white, s.self[v::fade]);
        // 1.6 The box.
        draw_sprite_ext(s, spr_TalkBox, 0, x, y, scale, 0.8, 0, c_white, s.self[v::fade]);
        // 1.7 and 1.8 The text.
        draw_set_colour(s, c_white);
        draw_text_transformed(s, x, y - Value(18), s.self[v::say_message], 0.6, 0.6, 0);
        // 1.9 to 1.11
        draw_set_halign(s, fa_left);
        s.self[v::say] -= 1;
        draw_set_alpha(s, 1);
    } else {
        // 2.
        instance_destroy(s);
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Say_Destroy_0) {
    QVL_SCOPE(s);
    Value_MakeReal(result, 0);
    // 1.
    if (instance_exists(s, s.self[v::parent])) With(s, s.self[v::parent], [&](Scope& w) { w.self[v::saying] = 0; });
    return result;
}

}  // namespace game
