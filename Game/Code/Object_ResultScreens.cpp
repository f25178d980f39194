// The banners that close a step of the story: mission complete (moves the story on), dead (the
// free-roam stage respawns the player) and mission failed (stays until one of its two buttons is
// picked). Each grows and fades in; the first two fade out on their own and report to the
// controller through its MissionCreated.
#include "Game/Code/Game_Scripts.h"
#include "Game/Code/Player.h"
#include "Game/Code/ResultScreens.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace result_screen {

namespace {

void DestroyAll(const Scope& s, int32_t object) {
    if (instance_exists(s, object)) With(s, object, [](const Scope& w) { instance_destroy(w); });
}

// The player's car no longer has a driver, and the player is no longer at a wheel.
void ReleaseCar(const Scope& s) {
    Instance global = Global();
    if (global[g::InCar] == 1) {
        SetOn(global[g::Car], v::Driving, 0);
        global[g::InCar] = 0;
    }
}

}  // namespace

void FollowAndPulse(const Scope& s) {
    s.self[b::x] = ObjectVar(obj::obj_Camera, b::x);
    s.self[b::y] = ObjectVar(obj::obj_Camera, b::y);
    if (s.self[v::col2] < 1 && s.self[v::back] == 0) s.self[v::col2] += 0.05;
    if (s.self[v::col2] >= 1 && s.self[v::back] == 0) s.self[v::back] = 1;
    if (s.self[v::col2] > 0 && s.self[v::back] == 1) s.self[v::col2] -= 0.05;
    if (s.self[v::col2] <= 0 && s.self[v::back] == 1) s.self[v::back] = 0;
}

void GuiScale(const Scope& s) {
    s.self[v::gx] = window_get_width(s);
    s.self[v::GUIScale] = clamp(s, s.self[v::gx] / 1920, 0.2, 5);
}

// The banner at (960, 500) of the 1920-wide layout, at its grown size and alpha.
void DrawBanner(const Scope& s) {
    GuiScale(s);
    const Value scale = s.self[v::GUIScale];
    draw_sprite_ext(s, s.self[b::sprite_index], s.self[b::image_single], 960 * scale, 500 * scale,
                    s.self[v::sc] * scale, s.self[v::sc] * scale, 0, c_white, s.self[v::fv]);
}

// Grows over 10 steps and fades in; once fading out, loses `fadeOut` of its alpha a step and
// returns true on the step its alpha has reached 0 (the caller ends the screen).
bool Animate(const Scope& s, double fadeOut) {
    bool ended = false;
    if (s.self[v::sc] < 1) s.self[v::sc] += 0.1;
    if (s.self[v::fade] == 1) {
        if (s.self[v::fv] <= 0) {
            ended = true;
        } else {
            s.self[v::fv] -= fadeOut;
        }
    }
    if (s.self[v::fade] == 0 && s.self[v::fv] < 1) s.self[v::fv] += 0.1;
    return ended;
}

void Start(const Scope& s) {
    s.self[v::sc] = 0;
    s.self[b::alarm][0] = 120;
    s.self[v::fade] = 0;
    s.self[v::fv] = 0;
}

void Fail(const Scope& s) {
    // 1.
    s.self[v::sc] = 0;
    s.self[v::fade] = 0;
    s.self[v::fv] = 0;
    // 2. The buttons place themselves from their first step on.
    instance_create(s, s.self[b::view_xview][0] + 708, s.self[b::view_yview][0] + 725, obj::obj_BtnContinue2);
    instance_create(s, s.self[b::view_xview][0] + 1238, s.self[b::view_yview][0] + 725, obj::obj_BtnRetry2);
    // 3.
    DestroyAll(s, obj::obj_PlayerDead);
    // 4. A player on foot is removed, one at the wheel is not.
    Instance global = Global();
    if (instance_exists(s, obj::obj_Player) && global[g::InCar] == 0)
        With(s, obj::obj_Player, [](const Scope& w) { instance_destroy(w); });
    // 5.
    ReleaseCar(s);
    // 6.
    global[g::Paused] = 1;
    // 7.
    DestroyAll(s, obj::obj_Wanted);
}

void FailEnd(const Scope& s) {
    (void)s;
    Instance global = Global();
    global[g::Paused] = 0;
    global[g::PlayerDead] = 0;
}

void FailStep(const Scope& s) {
    if (s.self[v::sc] < 1) s.self[v::sc] += 0.1;
    if (s.self[v::fade] == 0 && s.self[v::fv] < 1) s.self[v::fv] += 0.1;
}

void DrawFailed(const Scope& s) {
    GuiScale(s);
    const Value scale = s.self[v::GUIScale];
    // The shading band behind the buttons, then the banner.
    draw_sprite_ext(s, spr_BGShade, 0, 0, 572 * scale, scale, scale, 0, c_white, 1);
    draw_sprite_ext(s, s.self[b::sprite_index], s.self[b::image_single], 960 * scale, 380 * scale,
                    s.self[v::sc] * scale, s.self[v::sc] * scale, 0, c_white, s.self[v::fv]);
}

}  // namespace result_screen

QVL_FUNCTION(qvl_Object_obj_MissionComplete_Create_0) {
    QVL_SCOPE(s);
    // 1. The next mission starts without a checkpoint.
    Global()[g::GameCheckpoint] = 0;
    // 2.
    result_screen::Start(s);
    // 3. and 4.
    audio_group_stop_all(s, ag_music);
    With(s, obj::obj_Mission, [](const Scope& w) { audio_stop_sound(w, w.self[v::music]); });
    // 5.
    CallScript(qvl_Script_audio_play_sound2, s, snd_MissionComplete, 0, 0);
    // 6.
    SetOn(obj::obj_Mission, v::MissionCreated, 3);
    return result;
}

// After the last mission the credits run once, and the progress file keeps that they did.
QVL_FUNCTION(qvl_Object_obj_MissionComplete_Destroy_0) {
    QVL_SCOPE(s);
    Instance global = Global();
    global[g::PlayerDead] = 0;
    if (global[g::Mission] == 40 && global[g::Credits] == 0) {
        room_goto(s, rm::rm_Credits);
        global[g::Credits] = 1;
        CallScript(qvl_Script_save_game, s);
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_MissionComplete_Alarm_0) {
    QVL_SCOPE(s);
    s.self[v::fade] = 1;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_MissionComplete_Step_0) {
    QVL_SCOPE(s);
    if (result_screen::Animate(s, 0.05)) instance_destroy(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_MissionComplete_Draw_64) {
    QVL_SCOPE(s);
    result_screen::DrawBanner(s);
    return result;
}

// Empty: the banners draw in the GUI layer only.
QVL_FUNCTION(qvl_Object_obj_MissionComplete_Draw_0) { return result; }

QVL_FUNCTION(qvl_Object_obj_MissionDead_Create_0) {
    QVL_SCOPE(s);
    // 1.
    result_screen::Start(s);
    // 2. The corpse goes.
    result_screen::DestroyAll(s, obj::obj_PlayerDead);
    // 3.
    result_screen::ReleaseCar(s);
    // 4.
    result_screen::DestroyAll(s, obj::obj_Wanted);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_MissionDead_Destroy_0) {
    QVL_SCOPE(s);
    Global()[g::PlayerDead] = 0;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_MissionDead_Alarm_0) {
    QVL_SCOPE(s);
    s.self[v::fade] = 1;
    return result;
}

// Once faded out, the stage respawns the player.
QVL_FUNCTION(qvl_Object_obj_MissionDead_Step_0) {
    QVL_SCOPE(s);
    if (result_screen::Animate(s, 0.05)) {
        SetOn(obj::obj_Mission, v::MissionCreated, 2);
        instance_destroy(s);
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_MissionDead_Draw_64) {
    QVL_SCOPE(s);
    result_screen::DrawBanner(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_MissionDead_Draw_0) { return result; }

QVL_FUNCTION(qvl_Object_obj_MissionFailed_Create_0) {
    QVL_SCOPE(s);
    result_screen::Fail(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_MissionFailed_Destroy_0) {
    QVL_SCOPE(s);
    result_screen::FailEnd(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_MissionFailed_Step_0) {
    QVL_SCOPE(s);
    result_screen::FailStep(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_MissionFailed_Draw_64) {
    QVL_SCOPE(s);
    result_screen::DrawFailed(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_MissionFailed_Draw_0) { return result; }

}  // namespace game
