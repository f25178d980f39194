// obj_Loading: the short loading screen between the menu and the city. It shows its picture and
// an indicator, goes on to the city 25 steps after it starts and ends there a step later.
#include <cmath>

#include "Game/Code/Menu.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

MENU_EVENT(obj_Loading, Create_0) {
    QVL_SCOPE(s);
    s.self[b::alarm][0] = 26;
    s.self[b::alarm][1] = 25;
    s.self[b::image_speed] = 0.5;
    s.self[v::sp] = 0;
    return result;
}

// The first step in the city: the screen is persistent and ends itself there.
MENU_EVENT(obj_Loading, Alarm_0) {
    QVL_SCOPE(s);
    instance_destroy(s);
    return result;
}

MENU_EVENT(obj_Loading, Alarm_1) {
    QVL_SCOPE(s);
    room_goto(s, rm::rm_Game);
    return result;
}

// Ten steps of 0.2 stop just short of 2, so the indicator shows its first two frames only.
MENU_EVENT(obj_Loading, Step_0) {
    QVL_SCOPE(s);
    if (s.self[v::sp] < 2) {
        s.self[v::sp] += 0.2;
    } else {
        s.self[v::sp] = 0;
    }
    return result;
}

MENU_EVENT(obj_Loading, Draw_64) {
    QVL_SCOPE(s);
    // 1. and 2. The width's scale serves both axes.
    s.self[v::gx] = window_get_width(s);
    s.self[v::GUIScale] = clamp(s, s.self[v::gx] / 1920, 0.2, 5);
    const Value scale = s.self[v::GUIScale];
    // 3.
    draw_sprite_ext(s, s.self[b::sprite_index], s.self[b::image_single], 0 * scale, 0 * scale, scale, scale, 0,
                    c_white, 1);
    // 4.
    draw_sprite_ext(s, spr_Loading, std::trunc(s.self[v::sp].Real()), 960 * scale, 638 * scale, scale, scale,
                    0, c_white, 1);
    return result;
}

// obj_Credits: the credits image scrolls up over the theme and then the game goes to the city.
MENU_EVENT(obj_Credits, Create_0) {
    QVL_SCOPE(s);
    s.self[b::vspeed] = -2;
    audio_play_sound(s, kSoundTheme, 0, true);
    return result;
}

MENU_EVENT(obj_Credits, Step_0) {
    QVL_SCOPE(s);
    if (s.self[b::y] < -2464) {
        audio_stop_all(s);
        room_goto(s, rm::rm_Game);
    }
    return result;
}

}  // namespace game
