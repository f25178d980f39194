// obj_Steam: the link to the storefront client. Every step it takes the storefront's language
// once the client is ready, unlocks the achievements the progress has earned, recomputes the
// completion percentage and turns the first gamepad into the keys and cursor the game reads.
// Without a client the storefront built-ins answer "not ready", so only the percentage and the
// gamepad work.
#include <string>

#include "Game/Code/Game_Scripts.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {


// The achievements whose unlocking earns the last one, in the order they are asked.
constexpr const char* kAllAchievements[] = {
    "ach_Saving_Bullets", "ach_No_Reason",    "ach_Boooom",       "ach_Who_Needs",     "ach_Shizo_Man",
    "ach_Always_On",      "ach_Street_Racer", "ach_I_Can",        "ach_Making_Red",    "ach_Another_Hitman",
    "ach_Right_Hand",     "ach_The_End",      "ach_Perfectionist", "ach_I_Found",      "ach_Nothing_Stays",
    "ach_This_Is",        "ach_Babu",         "ach_Cleaning_The", "ach_No_Idea",       "ach_Chair_Master",
    "ach_GG_EZ",          "ach_Smash_Smash",  "ach_First_Time",   "ach_Sorry_All",     "ach_Just_Like",
    "ach_Prank",
};
static_assert(sizeof kAllAchievements / sizeof kAllAchievements[0] == 26);

void Unlock(const Scope& s, const char* name) {
    if (!(steam_get_achievement(s, name) > 0.5)) steam_set_achievement(s, name);
}

// True when every listed element of the array equals 1.
template <size_t N>
bool AllOne(const VarRef& array, const int (&elements)[N]) {
    for (int n : elements)
        if (!(array[n] == 1)) return false;
    return true;
}

// The storefront's language name as the game's three-letter code.
const char* LanguageCode(const std::string& name) {
    if (name == "english") return "ENG";
    if (name == "russian") return "RUS";
    if (name == "schinese") return "CHI";
    if (name == "french") return "FRE";
    if (name == "german") return "GER";
    return "ENG";
}

// The language pick-up once the storefront is ready: its language is the game's from then on.
void TakeLanguage(const Scope& s) {
    Instance global = Global();
    global[g::steam_api] = 1;
    s.self[v::steamlanguage] = steam_current_game_language(s);
    const char* name = s.self[v::steamlanguage].Get().Text();
    s.self[v::steamlanguage] = LanguageCode(name ? name : "");
    global[g::Language] = s.self[v::steamlanguage];
}

// A button held presses its key, a free one releases it, anew every step.
void Mirror(const Scope& s, const Value& button, const Value& key) {
    if (joystick_check_button(s, 0, button)) {
        keyboard_key_press(s, key);
    } else {
        keyboard_key_release(s, key);
    }
}

void MapGamepad(const Scope& s) {
    Instance global = Global();
    // 1.
    if (!(global[g::GamepadEnable] == 1 && joystick_exists(s, 0))) return;
    // 2. Which pair of axes the right stick is: the unused pair reads exactly -1.
    if (s.self[v::Controller] == 0) {
        if (joystick_vpos(s, 0) == -1 && joystick_upos(s, 0) == -1 && joystick_rpos(s, 0) != -1 &&
            joystick_zpos(s, 0) != -1) {
            s.self[v::type] = 1;
            s.self[v::Controller] = 1;
        }
        if (joystick_rpos(s, 0) == -1 && joystick_zpos(s, 0) == -1 && joystick_vpos(s, 0) != -1 &&
            joystick_upos(s, 0) != -1) {
            s.self[v::type] = 2;
            s.self[v::Controller] = 1;
        }
    }
    // 3.
    if (!(s.self[v::Controller] == 1)) return;
    // 4.
    s.self[v::mx] = display_mouse_get_x(s);
    s.self[v::my] = display_mouse_get_y(s);
    const double deadZone = 0.2;
    // 5. The left stick on the movement keys.
    auto inside = [&](const Value& a) { return a >= -deadZone && a <= deadZone; };
    if (inside(joystick_xpos(s, 0))) {
        keyboard_key_release(s, global[g::KeyD]);
        keyboard_key_release(s, global[g::KeyA]);
    }
    if (inside(joystick_ypos(s, 0))) {
        keyboard_key_release(s, global[g::KeyW]);
        keyboard_key_release(s, global[g::KeyS]);
    }
    if (inside(joystick_xpos(s, 0)) && inside(joystick_ypos(s, 0))) {
        keyboard_key_release(s, global[g::KeyW]);
        keyboard_key_release(s, global[g::KeyA]);
        keyboard_key_release(s, global[g::KeyS]);
        keyboard_key_release(s, global[g::KeyD]);
    } else {
        const Value jx = joystick_xpos(s, 0);
        const Value jy = joystick_ypos(s, 0);
        if (jx < -deadZone) {
            keyboard_key_press(s, global[g::KeyA]);
            keyboard_key_release(s, global[g::KeyD]);
        }
        if (jx > deadZone) {
            keyboard_key_press(s, global[g::KeyD]);
            keyboard_key_release(s, global[g::KeyA]);
        }
        if (jy > deadZone) {
            keyboard_key_press(s, global[g::KeyS]);
            keyboard_key_release(s, global[g::KeyW]);
        }
        if (jy < -deadZone) {
            keyboard_key_press(s, global[g::KeyW]);
            keyboard_key_release(s, global[g::KeyS]);
        }
    }
    // 6. The right stick moves the cursor up to 30 pixels a step.
    Value a, b;
    if (s.self[v::type] == 1) {
        a = joystick_rpos(s, 0);
        b = joystick_zpos(s, 0);
    } else {
        a = joystick_vpos(s, 0);
        b = joystick_upos(s, 0);
    }
    display_mouse_set(s, s.self[v::mx] + 30 * b, s.self[v::my] + 30 * a);
    // 7. The buttons; shoot runs the player's held-left-button event.
    Mirror(s, global[g::Gamepad][5], global[g::KeyInteract]);
    Mirror(s, global[g::Gamepad][4], global[g::KeyShift]);
    if (joystick_check_button(s, 0, global[g::Gamepad][1]) && instance_exists(s, obj::obj_Player))
        With(s, obj::obj_Player, [](const Scope& w) { event_perform(w, 6, 50); });
    Mirror(s, global[g::Gamepad][3], global[g::KeyQ]);
    Mirror(s, global[g::Gamepad][2], global[g::KeyEnter]);
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_Steam_Create_0) {
    QVL_SCOPE(s);
    s.self[v::Check] = 0;
    s.self[v::Controller] = 0;
    s.self[v::type] = 1;
    // Create asks only the storefront.
    if (steam_initialised(s) && steam_stats_ready(s)) TakeLanguage(s);
    s.self[v::chal1] = 0;
    s.self[v::chal2] = 0;
    s.self[v::chal3] = 0;
    s.self[v::after] = 0;
    s.self[v::side] = 0;
    s.self[v::posters] = 0;
    if (instance_exists(s, obj::obj_Camera)) {
        s.self[b::x] = ObjectVar(obj::obj_Camera, b::x);
        s.self[b::y] = ObjectVar(obj::obj_Camera, b::y);
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Steam_Step_0) {
    QVL_SCOPE(s);
    Instance global = Global();
    // 2.
    if (instance_exists(s, obj::obj_Camera)) {
        s.self[b::x] = ObjectVar(obj::obj_Camera, b::x);
        s.self[b::y] = ObjectVar(obj::obj_Camera, b::y);
    }
    // 3.
    if (global[g::steam_api] == 0 && steam_initialised(s) && steam_stats_ready(s) && global[g::steam_api] == 0)
        TakeLanguage(s);
    // 4.
    if (global[g::steam_api] == 1) {
        const VarRef challenges = global[g::Challenges];
        if (global[g::Speed] >= 28) Unlock(s, "ach_Who_Needs");
        if (AllOne(challenges, {1, 2, 3, 10})) {
            s.self[v::chal1] = 1;
            Unlock(s, "ach_Shizo_Man");
        }
        if (AllOne(challenges, {4, 5, 6, 11})) {
            s.self[v::chal2] = 1;
            Unlock(s, "ach_Always_On");
        }
        if (AllOne(challenges, {7, 8, 9})) {
            s.self[v::chal3] = 1;
            Unlock(s, "ach_Street_Racer");
        }
        if (s.self[v::chal1] == 1 && s.self[v::chal2] == 1 && s.self[v::chal3] == 1) Unlock(s, "ach_I_Can");
        if (AllOne(global[g::Poster], {1, 2, 3, 4, 5, 6, 7, 8})) {
            s.self[v::posters] = 1;
            Unlock(s, "ach_Nothing_Stays");
        }
        if (AllOne(global[g::SideMissions], {4, 8, 10, 12})) {
            s.self[v::side] = 1;
            Unlock(s, "ach_Babu");
        }
        if (global[g::Mission] == 40 && s.self[v::side] == 1 && s.self[v::chal1] == 1 && s.self[v::chal2] == 1 &&
            s.self[v::chal3] == 1 && global[g::BrassKnuckles] == 1)
            Unlock(s, "ach_Perfectionist");
        bool all = true;
        for (const char* name : kAllAchievements)
            if (!(steam_get_achievement(s, name) > 0.5)) {
                all = false;
                break;
            }
        if (all) steam_set_achievement(s, "ach_Woah");
        if (s.self[v::Check] == 0) {
            // 5. The pedestrian count.
            s.self[v::after] = 0;
            if (instance_exists(s, obj::obj_NPC)) {
                CInstance* counter = s.self.Get();
                With(s, obj::obj_NPC, [counter](const Scope& w) {
                    if (w.self[v::Walk] == 2.1) Instance(counter)[v::after] += 1;
                });
            }
            if (s.self[v::after] >= 3 && global[g::InCar] == 0) Unlock(s, "ach_Prank");
            s.self[v::Check] = 20;
        }
        if (s.self[v::Check] > 0) s.self[v::Check] = s.self[v::Check] - 1;
        if (global[g::BrassKnuckles] == 1) Unlock(s, "ach_This_Is");
    }
    // The completed game that the hidden pictures and the crocodile's picture wait for: the last
    // stage with every tally of the store and the brass knuckles.
    s.self[v::Complete_100] = global[g::Mission] == 40 && s.self[v::side] == 1 && s.self[v::chal1] == 1 &&
                                      s.self[v::chal2] == 1 && s.self[v::chal3] == 1 && s.self[v::posters] == 1 &&
                                      global[g::BrassKnuckles] == 1
                                  ? 1
                                  : 0;
    // 6. The completion percentage; side mission 5 does not exist, brass knuckles count instead.
    Value sum = 1 + global[g::Mission];
    for (int n = 1; n <= 4; ++n) sum += global[g::SideMissions][n];
    sum += global[g::BrassKnuckles];
    for (int n = 6; n <= 12; ++n) sum += global[g::SideMissions][n];
    for (int n = 1; n <= 8; ++n) sum += global[g::Poster][n];
    for (int n = 1; n <= 11; ++n) sum += global[g::Challenges][n];
    global[g::Progress] = sum / 72 * 100;
    // 7.
    MapGamepad(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Steam_Draw_64) {
    QVL_SCOPE(s);
    draw_set_colour(s, c_white);
    draw_set_font(s, fnt_Menu);
    draw_text_transformed(s, 55, 65, Value("steamapi") + string(s, Global()[g::steam_api]), 0.2, 0.2, 0);
    return result;
}

// Empty: the controller is never drawn in the room.
QVL_FUNCTION(qvl_Object_obj_Steam_Draw_0) { return result; }

}  // namespace game
