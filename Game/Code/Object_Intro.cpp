// The scene mode: black bars at the top and bottom, the cursor hidden, the game paused and the
// player's idle remarks put off. obj_Intro is a new game's opening (two lines and the walk up the
// intro path; the player's own Step ends it at the path's end); obj_IntroOther frames the
// side-mission conversations, whose lines come from their givers.
#include "Game/Code/Game_Scripts.h"
#include "Game/Code/Player.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace intro {

void Say(const Scope& s, const char* line) {
    CallScript(qvl_Script_say_show, s, 150, 0, -100, CallScript(qvl_Script_translate, s, line));
}

// The player's idle remarks are put off by `least` to `least` + 700 steps.
void PutOffRemarks(const Scope& s, double least) {
    if (instance_exists(s, obj::obj_Player))
        With(s, obj::obj_Player, [least](const Scope& w) { w.self[b::alarm][1] = least + random(w, 700); });
}

void SitOnCamera(const Scope& s) {
    s.self[b::x] = ObjectVar(obj::obj_Camera, b::x);
    s.self[b::y] = ObjectVar(obj::obj_Camera, b::y);
}

void Bars(const Scope& s, const Value& scaleX, const Value& scaleY) {
    draw_set_colour(s, 0);
    draw_rectangle(s, -4 * scaleX, 0 * scaleY, 1920 * scaleX, 150 * scaleY, 0);
    draw_rectangle(s, -4 * scaleX, 930 * scaleY, 1920 * scaleX, 1080 * scaleY, 0);
}

}  // namespace intro

QVL_FUNCTION(qvl_Object_obj_Intro_Create_0) {
    QVL_SCOPE(s);
    Instance global = Global();
    // 1.
    global[g::Intro] = 1;
    global[g::Paused] = 1;
    // 2.
    s.self[b::alarm][1] = 115;
    // 3.
    SetOn(obj::obj_Mouse, v::hide, 1);
    // 4.
    s.self[b::alarm][0] = 15;
    // 5. The player faces up the path.
    With(s, obj::obj_Player, [](const Scope& w) {
        w.self[b::direction] = 90;
        w.self[b::phy_rotation] = -90;
    });
    // 6.
    intro::PutOffRemarks(s, 3700);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Intro_Destroy_0) {
    QVL_SCOPE(s);
    Instance global = Global();
    global[g::Intro] = 0;
    global[g::Paused] = 0;
    SetOn(obj::obj_Mouse, v::hide, 0);
    global[g::Hint] = 0;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Intro_Alarm_0) {
    QVL_SCOPE(s);
    With(s, obj::obj_Player, [](const Scope& w) { intro::Say(w, "Dizezidi city, the city of nightmares..."); });
    return result;
}

// The walk: 928 pixels up from where the player stands, at 12 times the player's top speed.
QVL_FUNCTION(qvl_Object_obj_Intro_Alarm_1) {
    QVL_SCOPE(s);
    With(s, obj::obj_Player, [](const Scope& w) {
        path_start(w, pa_Intro, w.self[v::MaxSpeed] * 12, 0, 0);
        intro::Say(w, "Even the air smells of corruption.");
    });
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Intro_Step_0) {
    QVL_SCOPE(s);
    intro::SitOnCamera(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Intro_Draw_64) {
    QVL_SCOPE(s);
    // 1. and 2.
    s.self[v::gx] = window_get_width(s);
    s.self[v::gy] = window_get_height(s);
    s.self[v::GUIScale] = clamp(s, s.self[v::gx] / 1920, 0.2, 5);
    s.self[v::GUIScaleY] = clamp(s, s.self[v::gy] / 1080, 0.2, 5);
    // 3. to 5.
    intro::Bars(s, s.self[v::GUIScale], s.self[v::GUIScaleY]);
    return result;
}

// Empty: the bars are drawn in the GUI layer.
QVL_FUNCTION(qvl_Object_obj_Intro_Draw_0) { return result; }

QVL_FUNCTION(qvl_Object_obj_IntroOther_Create_0) {
    QVL_SCOPE(s);
    Global()[g::Paused] = 1;
    SetOn(obj::obj_Mouse, v::hide, 1);
    intro::PutOffRemarks(s, 1700);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_IntroOther_Destroy_0) {
    QVL_SCOPE(s);
    Global()[g::Paused] = 0;
    SetOn(obj::obj_Mouse, v::hide, 0);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_IntroOther_Step_0) {
    QVL_SCOPE(s);
    intro::SitOnCamera(s);
    return result;
}

// The same bars, both directions scaled by the width's factor.
QVL_FUNCTION(qvl_Object_obj_IntroOther_Draw_64) {
    QVL_SCOPE(s);
    s.self[v::gx] = window_get_width(s);
    s.self[v::GUIScale] = clamp(s, s.self[v::gx] / 1920, 0.2, 5);
    intro::Bars(s, s.self[v::GUIScale], s.self[v::GUIScale]);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_IntroOther_Draw_0) { return result; }

}  // namespace game
