// obj_Game's per-frame work: the shared counters and flags, the traffic-light phase, hints,
// frame skipping, storefront screenshots and typed words; its alarms; the clean-up at room end;
// Escape opening the pause screen.
#include "Game/Code/Game_Scripts.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// The five typed words, each compared with the whole of what was typed.
void TypedWords(Scope& s) {
    Instance global = Global();
    const Value cheat = s.self[v::cheat];
    if (cheat == "pendarzel") {
        if (!instance_exists(s, obj::obj_Wanted) && s.self[b::room] == rm::rm_Game)
            instance_create(s, s.self[b::x], s.self[b::y], obj::obj_Wanted);
    } else if (cheat == "trazub") {
        global[g::Weapon][2] = 1;
        for (int32_t n = 3; n <= 8; ++n) global[g::Weapon][n] = 999;
    } else if (cheat == "brup") {
        With(s, obj::obj_NPC, [&](Scope& w) { w.self[v::Walk] = 2.1; });
    } else if (cheat == "kilmar") {
        // A 64-bit integer, as the literal is stored.
        Value damage;
        damage.Raw()->v64 = 999999999999;
        damage.Raw()->kind = VALUE_INT64;
        With(s, global[g::Car], [&](Scope& w) { w.self[v::MaxDamage] = damage; });
    } else if (cheat == "mildovek") {
        if (!instance_exists(s, obj::obj_Croco)) instance_create(s, s.self[b::x], s.self[b::y], obj::obj_Croco);
    }
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_Game_Step_0) {
    QVL_SCOPE(s);
    Instance global = Global();
    // 1. The city map.
    if (global[g::Paused] == 0 && keyboard_check_pressed(s, 9) && s.self[b::room] == rm::rm_Game &&
        global[g::PlayerDead] == 0 && !instance_exists(s, obj::obj_MissionFailed) &&
        !instance_exists(s, obj::obj_ChallengeFailed) && !instance_exists(s, obj::obj_Pause)) {
        if (!instance_exists(s, obj::obj_CityMap)) instance_create(s, s.self[b::x], s.self[b::y], obj::obj_CityMap);
    }
    // 2.
    global[g::PlayerExists] = instance_exists(s, obj::obj_Player) ? 1 : 0;
    global[g::CarExists] = instance_exists(s, global[g::Car]) ? 1 : 0;
    // 3. The controller follows the camera.
    if (instance_exists(s, obj::obj_Camera)) {
        s.self[b::x] = ObjectVar(obj::obj_Camera, b::x);
        s.self[b::y] = ObjectVar(obj::obj_Camera, b::y);
    }
    // 4. Traffic lights: a cycle of 1201 steps.
    s.self[v::Traffic] += 1;
    if (s.self[v::Traffic] > 1200) s.self[v::Traffic] = 0;
    const Value t = s.self[v::Traffic];
    if (t >= 0 && t < 540) global[g::Traffic] = 0;
    if (t >= 540 && t < 600) global[g::Traffic] = 2;
    if (t >= 600 && t < 1140) global[g::Traffic] = 1;
    if (t >= 1140 && t < 1200) global[g::Traffic] = 2;
    // 5.
    global[g::NPCCount] = instance_number(s, obj::obj_NPC);
    global[g::CarCount] = instance_number(s, obj::obj_ParentCar);
    // 6.
    CallScript(qvl_Script_console_check, s);
    // 7. Hints, from the sixth step on.
    if (s.self[v::hintsready] == 5) {
        if (!instance_exists(s, obj::obj_CutScene)) CallScript(qvl_Script_scr_Hints, s);
    } else {
        s.self[v::hintsready] += 1;
    }
    // 8. The radial blur follows the driven car's speed.
    if (global[g::InCar] == 1) {
        if (instance_exists(s, global[g::Car])) {
            const Value speed = ObjectVar(int32_t(global[g::Car].Real()), b::phy_speed);
            s.self[v::SpeedBlur] = Value(0.1) - speed / 1000;
        }
    } else {
        s.self[v::SpeedBlur] = 0.1;
    }
    // 9. Frame skip: the draw events run on every second step.
    if (global[g::FrameSkip] == 1) {
        if (instance_exists(s, obj::obj_Pause) || instance_exists(s, obj::obj_CutScene)) {
            draw_enable_drawevent(s, true);
        } else {
            if (s.self[v::frameskip] < 1) {
                s.self[v::frameskip] += 1;
            } else {
                s.self[v::frameskip] = 0;
            }
            draw_enable_drawevent(s, s.self[v::frameskip] == 1);
        }
    }
    // 10. A screenshot the storefront asked for, into the save area.
    if (steam_is_screenshot_requested(s) > 0.5) {
        const Value n = random(s, round(s, 9999999));
        const Value name = Value("Skarrow_") + string(s, n) + Value(".png");
        screen_save(s, name);
        steam_send_screenshot(s, name, window_get_width(s), window_get_height(s));
    }
    // 11. Each typed key once.
    if (s.self[b::keyboard_lastkey] != -1) {
        s.self[v::cheat] += s.self[b::keyboard_lastchar];
        s.self[b::keyboard_lastkey] = -1;
    }
    // 12.
    TypedWords(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Game_Alarm_0) {
    QVL_SCOPE(s);
    s.self[v::maxfps] = 0;
    s.self[v::minfps] = 9999;
    return result;
}

// A crow now and then, from just outside the view, over the city only.
QVL_FUNCTION(qvl_Object_obj_Game_Alarm_1) {
    QVL_SCOPE(s);
    if (s.self[b::room] == rm::rm_Game) {
        const Value k = choose(s, 1, 2);
        // The draws in the order the arguments are written: x first, then y.
        if (k == 1) {
            const Value x = s.self[b::view_xview][0] + random(s, 1920);
            const Value y = s.self[b::view_yview][0] + choose(s, -800, 1800);
            instance_create(s, x, y, obj::obj_Crow);
        } else {
            const Value x = s.self[b::view_xview][0] + choose(s, -800, 2900);
            const Value y = s.self[b::view_yview][0] + random(s, 1080);
            instance_create(s, x, y, obj::obj_Crow);
        }
        s.self[b::alarm][1] = 2000 + random(s, 1000);
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Game_Alarm_2) {
    QVL_SCOPE(s);
    s.self[v::black] = 0;
    return result;
}

// A word must be typed within one window, unless a key is held across the alarm.
QVL_FUNCTION(qvl_Object_obj_Game_Alarm_3) {
    QVL_SCOPE(s);
    if (keyboard_check(s, 0)) s.self[v::cheat] = "";
    s.self[b::alarm][3] = 40;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Game_Other_5) {
    QVL_SCOPE(s);
    Instance global = Global();
    // 1.
    part_system_destroy(s, global[g::ParticleA]);
    part_system_destroy(s, global[g::ParticleB]);
    part_system_destroy(s, global[g::ParticleC]);
    Game_FreeParticleTypes(s);
    // 2.
    application_surface_draw_enable(s, true);
    // 3. Only the rooms outside the city made a grid.
    if (s.self[b::room] != rm::rm_Game) mp_grid_destroy(s, global[g::Grid]);
    // 4.
    draw_enable_drawevent(s, true);
    // 5.
    if (surface_exists(s, s.self[v::shizo_surf])) surface_free(s, s.self[v::shizo_surf]);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Game_KeyRelease_27) {
    QVL_SCOPE(s);
    if (!instance_exists(s, obj::obj_CutScene) && !instance_exists(s, obj::obj_Pause) && Global()[g::Intro] == 0 &&
        !instance_exists(s, obj::obj_ShowPoster) && !instance_exists(s, obj::obj_MissionFailed) &&
        !instance_exists(s, obj::obj_ChallengeFailed) && !instance_exists(s, obj::obj_IntroOther) &&
        !instance_exists(s, obj::obj_MissionComplete) && !instance_exists(s, obj::obj_ChallengeComplete)) {
        draw_enable_drawevent(s, true);
        instance_create(s, s.self[b::x], s.self[b::y], obj::obj_Pause);
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Game_Keyboard_45) {
    QVL_SCOPE(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Game_Draw_0) {
    QVL_SCOPE(s);
    return result;
}

}  // namespace game
