// The screens around every activity (challenges, side missions, the fight club): the black fade
// that switches the controller over to the activity, the success and failure banners that end it,
// the reward check that follows every win, and the spree's kill pop-up.
#include "Game/Code/Game_Scripts.h"
#include "Game/Code/Player.h"
#include "Game/Code/ResultScreens.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

using result_screen::FollowAndPulse;
using result_screen::GuiScale;

// The success banner: 110 steps on it hands the controller the success state, 10 steps later it
// fades out. The game runs on under it.
QVL_FUNCTION(qvl_Object_obj_ChallengeComplete_Create_0) {
    QVL_SCOPE(s);
    // 1.
    result_screen::Start(s);
    // 2. and 3.
    audio_group_stop_all(s, ag_music);
    With(s, obj::obj_Mission, [](const Scope& w) { audio_stop_sound(w, w.self[v::music]); });
    // 4.
    CallScript(qvl_Script_audio_play_sound2, s, snd_MissionComplete, 0, 0);
    // 5.
    s.self[b::alarm][1] = 110;
    // 6.
    instance_create(s, s.self[b::x], s.self[b::y], obj::obj_Achievements);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ChallengeComplete_Step_0) {
    QVL_SCOPE(s);
    if (s.self[v::sc] < 1) s.self[v::sc] += 0.1;
    if (s.self[v::fade] == 1) {
        if (s.self[v::fv] > 0) {
            s.self[v::fv] -= 0.05;
        } else {
            s.self[v::fade] = 2;
            instance_destroy(s);
        }
    }
    if (s.self[v::fade] == 0 && s.self[v::fv] < 1) s.self[v::fv] += 0.1;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ChallengeComplete_Alarm_1) {
    QVL_SCOPE(s);
    SetOn(obj::obj_Mission, v::MissionCreated, 3);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ChallengeComplete_Alarm_0) {
    QVL_SCOPE(s);
    s.self[v::fade] = 1;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ChallengeComplete_Destroy_0) {
    QVL_SCOPE(s);
    Global()[g::PlayerDead] = 0;
    return result;
}

// Empty: the banners draw in the GUI layer only.
QVL_FUNCTION(qvl_Object_obj_ChallengeComplete_Draw_0) { return result; }

QVL_FUNCTION(qvl_Object_obj_ChallengeComplete_Draw_64) {
    QVL_SCOPE(s);
    result_screen::DrawBanner(s);
    return result;
}

// The failure banner is the story missions' own: it pauses the game until RETRY or CONTINUE.
QVL_FUNCTION(qvl_Object_obj_ChallengeFailed_Create_0) {
    QVL_SCOPE(s);
    result_screen::Fail(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ChallengeFailed_Step_0) {
    QVL_SCOPE(s);
    result_screen::FailStep(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ChallengeFailed_Destroy_0) {
    QVL_SCOPE(s);
    result_screen::FailEnd(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ChallengeFailed_Draw_0) { return result; }

QVL_FUNCTION(qvl_Object_obj_ChallengeFailed_Draw_64) {
    QVL_SCOPE(s);
    result_screen::DrawFailed(s);
    return result;
}

// The start fade: it covers the screen, switches the controller over to the activity while all is
// black (so its set-up, a room change included, is not seen), holds the black ten frames and
// uncovers. It is persistent, so it finishes in the activity's room.
QVL_FUNCTION(qvl_Object_obj_ChallengeStart_Create_0) {
    QVL_SCOPE(s);
    s.self[v::Ready] = 0;
    s.self[v::mainfade] = 0;
    s.self[v::wait] = 10;
    Global()[g::Paused] = 1;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ChallengeStart_Step_0) {
    QVL_SCOPE(s);
    s.self[b::x] = ObjectVar(obj::obj_Camera, b::x);
    s.self[b::y] = ObjectVar(obj::obj_Camera, b::y);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ChallengeStart_Draw_0) { return result; }

// The phases advance with the frames drawn.
QVL_FUNCTION(qvl_Object_obj_ChallengeStart_Draw_64) {
    QVL_SCOPE(s);
    // 1.
    GuiScale(s);
    // 2.
    if (s.self[v::Ready] == 0) {
        if (s.self[v::mainfade] < 1) {
            s.self[v::mainfade] += 0.05;
        } else {
            s.self[v::Ready] = 1;
            Global()[g::OnChallenge] = 1;
            SetOn(obj::obj_Mission, v::MissionCreated, 0);
        }
    }
    // 3. The cover overlaps the GUI area on every side.
    draw_set_colour(s, c_black);
    draw_set_alpha(s, s.self[v::mainfade]);
    draw_rectangle(s, -100, -100, 1920 * s.self[v::GUIScale] + 100, 1080 * s.self[v::GUIScale] + 100, 0);
    draw_set_alpha(s, 1);
    // 4.
    if (s.self[v::Ready] == 1) {
        if (s.self[v::wait] > 0) {
            s.self[v::wait] -= 1;
        } else if (s.self[v::mainfade] > 0) {
            s.self[v::mainfade] -= 0.05;
        } else {
            instance_destroy(s);
        }
    }
    return result;
}

// The in-game controller shows its objective banner anew, with the hint the set-up chose.
QVL_FUNCTION(qvl_Object_obj_ChallengeStart_Destroy_0) {
    QVL_SCOPE(s);
    Global()[g::Paused] = 0;
    With(s, obj::obj_Game, [](const Scope& w) {
        w.self[v::Appear] = 1;
        w.self[v::hintfadedr] = 0;
        w.self[v::hintfade] = 0;
    });
    return result;
}

// The reward check after every win: the first time challenges 1 to 10 are all marked, the maximum
// health rises to 160. The win that made this check is marked only later (in the success state),
// so it never counts itself. The progress is saved in any case.
QVL_FUNCTION(qvl_Object_obj_Achievements_Create_0) {
    QVL_SCOPE(s);
    Instance global = Global();
    // 1.
    s.self[v::count] = 0;
    // 2.
    for (s.self[v::i] = 1; s.self[v::i] <= 10; s.self[v::i] += 1)
        s.self[v::count] += global[g::Challenges][Index(s.self[v::i])].Get();
    // 3.
    if (s.self[v::count] == 10 && global[g::MaxHealth] != 160) {
        global[g::Hint] = 300;
        global[g::MaxHealth] = 160;
        global[g::Health] = 160;
    }
    // 4.
    CallScript(qvl_Script_save_game, s);
    // 5.
    s.self[b::alarm][0] = 240;
    return result;
}

// Clears whatever hint shows by then.
QVL_FUNCTION(qvl_Object_obj_Achievements_Alarm_0) {
    QVL_SCOPE(s);
    instance_destroy(s);
    Global()[g::Hint] = 0;
    return result;
}

// The spree's kill pop-up: the count at its creation, shown a second in shaking digits that grow,
// fade and pulse between magenta and blue-violet.
QVL_FUNCTION(qvl_Object_obj_ShizoCount_Create_0) {
    QVL_SCOPE(s);
    s.self[v::Number] = ObjectVar(obj::obj_Mission, v::Kills);
    s.self[b::image_single] = 0;
    s.self[b::alarm][0] = 60;
    s.self[v::col2] = 0;
    s.self[v::back] = 0;
    s.self[v::sz] = 0.5;
    s.self[v::aa] = 1;
    s.self[v::ang] = 0;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ShizoCount_Alarm_0) {
    QVL_SCOPE(s);
    instance_destroy(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ShizoCount_Step_0) {
    QVL_SCOPE(s);
    // 1. and 2.
    FollowAndPulse(s);
    return result;
}

// Size and alpha move per frame drawn.
QVL_FUNCTION(qvl_Object_obj_ShizoCount_Draw_64) {
    QVL_SCOPE(s);
    // 1. and 2.
    GuiScale(s);
    const Value scale = s.self[v::GUIScale];
    // 3.
    s.self[v::col] = merge_colour(s, 16711935, 15269954, s.self[v::col2]);
    // 4.
    draw_set_font(s, fnt_OpenBold);
    draw_set_halign(s, fa_center);
    draw_set_valign(s, fa_middle);
    // 5. and 6.
    if (s.self[v::sz] < 1.2) s.self[v::sz] += 0.05;
    if (s.self[v::aa] > 0) s.self[v::aa] -= 0.05;
    // 7.
    draw_set_alpha(s, s.self[v::aa]);
    // 8.
    s.self[v::ang] = random(s, 7) - 7;
    // 9.
    CallScript(qvl_Script_draw_text_shadow, s, 960 * scale, 450 * scale, s.self[v::col], 0,
               s.self[v::sz] * 1.29 * scale, s.self[v::Number], s.self[v::ang]);
    // 10.
    draw_set_alpha(s, 1);
    draw_set_valign(s, fa_top);
    draw_set_halign(s, fa_left);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ShizoCount_Draw_0) { return result; }

}  // namespace game
