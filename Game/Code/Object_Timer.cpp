// obj_Timer: the countdown of the timed activities. Its creator sets the seconds and watches for 0;
// the timer only counts down once a second (not while a comic page is shown), ticks in the last
// five seconds, and draws the seconds left at the bottom centre of the GUI, pulsing. Once a result
// screen exists it stops for good.
#include "Game/Code/Game_Scripts.h"
#include "Game/Code/ResultScreens.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

QVL_FUNCTION(qvl_Object_obj_Timer_Create_0) {
    QVL_SCOPE(s);
    s.self[v::Timer] = 60;
    s.self[b::image_single] = 0;
    s.self[b::alarm][0] = 60;
    s.self[v::col2] = 0;
    s.self[v::back] = 0;
    return result;
}

// The one-second tick.
QVL_FUNCTION(qvl_Object_obj_Timer_Alarm_0) {
    QVL_SCOPE(s);
    if (!instance_exists(s, obj::obj_MissionFailed) && !instance_exists(s, obj::obj_MissionComplete) &&
        !instance_exists(s, obj::obj_ChallengeComplete) && !instance_exists(s, obj::obj_ChallengeFailed)) {
        // 1. A comic page holds the count, not the tick.
        if (!instance_exists(s, obj::obj_CutScene) && s.self[v::Timer] > 0) s.self[v::Timer] -= 1;
        // 2.
        if (s.self[v::Timer] <= 5) CallScript(qvl_Script_audio_play_sound2, s, snd_Tick, 0, 0);
        // 3.
        s.self[b::alarm][0] = 60;
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Timer_Step_0) {
    QVL_SCOPE(s);
    // 1. and 2.
    result_screen::FollowAndPulse(s);
    return result;
}

// The seconds left over the timer's plate, laid out for a 1920-wide window.
QVL_FUNCTION(qvl_Object_obj_Timer_Draw_64) {
    QVL_SCOPE(s);
    With(s, s.other[b::id], [](const Scope& w) {
        // 1. and 2.
        w.self[v::gx] = window_get_width(w);
        w.self[v::GUIScale] = clamp(w, w.self[v::gx] / 1920, 0.2, 5);
        const Value scale = w.self[v::GUIScale];
        // 3. White towards grey while five or more are left, towards red below.
        if (w.self[v::Timer] >= 5) {
            w.self[v::col] = merge_colour(w, c_white, 5329233, w.self[v::col2]);
        } else {
            w.self[v::col] = merge_colour(w, c_white, 255, w.self[v::col2]);
        }
        // 4.
        draw_set_font(w, fnt_OpenBold);
        draw_set_halign(w, 1);
        // 5.
        draw_sprite_ext(w, w.self[b::sprite_index], w.self[b::image_single], 960 * scale, 934 * scale, scale, scale,
                        0, c_white, 1);
        // 6.
        CallScript(qvl_Script_draw_text_shadow, w, 960 * scale, 874 * scale, w.self[v::col], 0, 0.7 * scale,
                   w.self[v::Timer], 0);
    });
    return result;
}

// Empty: the timer shows on the GUI layer only.
QVL_FUNCTION(qvl_Object_obj_Timer_Draw_0) { return result; }

}  // namespace game
