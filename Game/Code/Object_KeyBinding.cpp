// Key rebinding: eight buttons, one per action, each naming its key; a click makes the button
// wait for a key, and the next accepted release binds the last key pressed. DEFAULT puts the
// eight keys back.
#include "Game/Code/Menu.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;
using menu::Hover;

namespace {

constexpr double vk_anykey = 1;
// Keys that are never bound: Escape, Tab, R and Enter, tested in this order.
constexpr double kRefusedKeys[] = {27, 9, 82, 13};

void KeyCreate(const Scope& s, const char* prefix, GameVar key) {
    // 1. to 3.
    s.self[v::Text] = menu::Translate(s, prefix);
    s.self[v::Text2] = s.self[v::Text];
    s.self[v::Text3] = string_upper(s, CallScript(qvl_Script_scr_KeyString, s, Global()[key]));
    // 4. A wait left over by a destroyed button ends here.
    Global()[g::Active] = 0;
    // 5. to 8.
    s.self[v::IsActive] = 0;
    menu::ButtonCreate(s);
    s.self[v::Blink] = 1;
    s.self[b::alarm][1] = 30;
}

// The blink timer: a waiting button's label shows half a second and hides half a second.
void KeyBlink(const Scope& s) {
    // 1.
    s.self[b::alarm][1] = 30;
    if (s.self[v::IsActive] == 1) {
        // 2.
        if (s.self[v::Blink] == 1) {
            s.self[v::Blink] = 0;
        } else {
            s.self[v::Blink] = 1;
        }
    } else {
        // 3.
        s.self[v::Blink] = 1;
    }
}

void KeyStep(const Scope& s, GameVar key) {
    Instance global = Global();
    // 1.
    menu::ShowInSection(s, "CONTROLS");
    // 2. The label takes a new key's name from the next step on.
    s.self[v::Text3] = string_upper(s, CallScript(qvl_Script_scr_KeyString, s, global[key]));
    // 3. The capture: the key moves here from whichever action held it.
    if (s.self[v::IsActive] == 1 && keyboard_check_released(s, vk_anykey)) {
        const Value last = s.self[b::keyboard_lastkey];
        bool refused = false;
        for (const double code : kRefusedKeys) refused = refused || last == code;
        if (!refused) {
            global[key] = CallScript(qvl_Script_scr_KeyMap, s, last);
            s.self[v::IsActive] = 0;
            global[g::Active] = 0;
        }
    }
    // 4. On the button itself.
    With(s, s.other[b::id], [](const Scope& w) {
        menu::ButtonStep(w);
        w.self[v::Text] = w.self[v::Text2] + w.self[v::Text3];
    });
}

// One button waits at a time; a click while any waits is ignored.
void KeyClick(const Scope& s) {
    // 1.
    if (s.self[b::visible] != 1) return;
    // 2.
    Instance global = Global();
    if (s.self[v::Ready] == 1 && global[g::Active] == 0) {
        global[g::Active] = 1;
        s.self[v::IsActive] = 1;
    }
}

// A waiting button keeps its look; only its label blinks.
void KeyDrawGUI(const Scope& s) {
    menu::ButtonPlace(s);
    if (s.self[v::IsActive] == 0) menu::ButtonHover(s, Hover::Always);
    menu::ButtonPlate(s);
    if (s.self[v::Blink] == 1) menu::ButtonLabel(s);
}

}  // namespace

#define KEY_BUTTON(object, prefix, key) \
    MENU_EVENT(object, Create_0) {      \
        QVL_SCOPE(s);                   \
        KeyCreate(s, prefix, key);      \
        return result;                  \
    }                                   \
    MENU_BUTTON_ALARM0(object)          \
    MENU_EVENT(object, Alarm_1) {       \
        QVL_SCOPE(s);                   \
        KeyBlink(s);                    \
        return result;                  \
    }                                   \
    MENU_EVENT(object, Step_0) {        \
        QVL_SCOPE(s);                   \
        KeyStep(s, key);                \
        return result;                  \
    }                                   \
    MENU_EVENT(object, Mouse_7) {       \
        QVL_SCOPE(s);                   \
        KeyClick(s);                    \
        return result;                  \
    }                                   \
    MENU_EVENT(object, Draw_64) {       \
        QVL_SCOPE(s);                   \
        KeyDrawGUI(s);                  \
        return result;                  \
    }                                   \
    MENU_EMPTY_DRAW(object)

KEY_BUTTON(obj_BtnControls1, "UP: ", g::KeyW)
KEY_BUTTON(obj_BtnControls2, "LEFT: ", g::KeyA)
KEY_BUTTON(obj_BtnControls3, "DOWN: ", g::KeyS)
KEY_BUTTON(obj_BtnControls4, "RIGHT: ", g::KeyD)
KEY_BUTTON(obj_BtnControls5, "INTERACT: ", g::KeyInteract)
KEY_BUTTON(obj_BtnControls6, "RUN: ", g::KeyShift)
KEY_BUTTON(obj_BtnControls7, "SWITCH WEAPON: ", g::KeyQ)
KEY_BUTTON(obj_BtnControls8, "ENTER CAR: ", g::KeyEnter)

#undef KEY_BUTTON

// DEFAULT: the start-up's eight keys; a waiting button goes on waiting.
MENU_BUTTON_CREATE(obj_BtnControls9, "DEFAULT")
MENU_BUTTON_ALARM0(obj_BtnControls9)
MENU_EVENT(obj_BtnControls9, Step_0) {
    QVL_SCOPE(s);
    menu::ShowInSection(s, "CONTROLS");
    menu::ButtonStep(s);
    return result;
}
MENU_EVENT(obj_BtnControls9, Mouse_7) {
    QVL_SCOPE(s);
    // 1.
    if (s.self[b::visible] != 1) return result;
    // 2.
    if (s.self[v::Ready] == 1) {
        Instance global = Global();
        global[g::KeyInteract] = 32;
        global[g::KeyEnter] = 69;
        global[g::KeyW] = 87;
        global[g::KeyA] = 65;
        global[g::KeyD] = 68;
        global[g::KeyS] = 83;
        global[g::KeyQ] = 81;
        global[g::KeyShift] = 16;
    }
    return result;
}
MENU_BUTTON_DRAW_GUI(obj_BtnControls9, Hover::Always)
MENU_EMPTY_DRAW(obj_BtnControls9)

}  // namespace game
