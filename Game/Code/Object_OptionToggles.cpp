// The option toggles: a button whose label shows an option's value and whose click switches it
// between 1 and 0, in memory only. Four game options, and post-processing on the video screen.
#include "Game/Code/Menu.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;
using menu::Hover;

namespace {

struct Toggle {
    GameVar option;
    const char* prefix;
    const char* on;   // the word while the value is not 0
    const char* off;  // the word while it is 0
    const char* section;
};
constexpr Toggle kAutoSwitch{g::AutoSwitch, "AUTO SWITCH WEAPONS: ", "ON", "OFF", "GAME"};
constexpr Toggle kShowArrows{g::ShowArrows, "SHOW OBJECTIVE ARROWS: ", "ON", "OFF", "GAME"};
constexpr Toggle kCameraRotate{g::CameraRotate, "CAMERA EFFECTS: ", "ON", "OFF", "GAME"};
constexpr Toggle kControlStyle{g::Controls, "CONTROL STYLE: ", "DEFAULT", "ALTERNATE", "GAME"};
constexpr Toggle kPostFX{g::PostFX, "POST FX: ", "ON", "OFF", "VIDEO"};

void ToggleCreate(const Scope& s, const Toggle& t) {
    // 1. to 4.
    s.self[v::Text] = menu::Translate(s, t.prefix);
    s.self[v::Text2] = s.self[v::Text];
    s.self[v::Text3] = "";
    s.self[v::State] = Global()[t.option];
    // 5.
    menu::ButtonCreate(s);
}

void ToggleStep(const Scope& s, const Toggle& t) {
    // 1.
    menu::ShowInSection(s, t.section);
    // 2.
    menu::ButtonStep(s);
    // 3. The word is translated every step; a State that is no number counts as on.
    if (s.self[v::State] != 0) {
        s.self[v::Text3] = menu::Translate(s, t.on);
    } else {
        s.self[v::Text3] = menu::Translate(s, t.off);
    }
    // 4.
    s.self[v::Text] = s.self[v::Text2] + s.self[v::Text3];
}

void ToggleClick(const Scope& s, const Toggle& t) {
    // 1.
    if (s.self[b::visible] != 1) return;
    // 2.
    if (s.self[v::Ready] == 1) {
        if (s.self[v::State] == 0) {
            s.self[v::State] = 1;
        } else {
            s.self[v::State] = 0;
        }
    }
    // 3. Armed or not, the copy goes back to the option.
    Global()[t.option] = s.self[v::State];
}

}  // namespace

#define OPTION_TOGGLE(object, toggle)           \
    MENU_EVENT(object, Create_0) {              \
        QVL_SCOPE(s);                           \
        ToggleCreate(s, toggle);                \
        return result;                          \
    }                                           \
    MENU_BUTTON_ALARM0(object)                  \
    MENU_EVENT(object, Step_0) {                \
        QVL_SCOPE(s);                           \
        ToggleStep(s, toggle);                  \
        return result;                          \
    }                                           \
    MENU_EVENT(object, Mouse_7) {               \
        QVL_SCOPE(s);                           \
        ToggleClick(s, toggle);                 \
        return result;                          \
    }                                           \
    MENU_BUTTON_DRAW_GUI(object, Hover::Always) \
    MENU_EMPTY_DRAW(object)

OPTION_TOGGLE(obj_BtnGame1, kAutoSwitch)
OPTION_TOGGLE(obj_BtnGame2, kShowArrows)
OPTION_TOGGLE(obj_BtnGame3, kCameraRotate)
OPTION_TOGGLE(obj_BtnGame4, kControlStyle)
OPTION_TOGGLE(obj_BtnVideo1, kPostFX)

#undef OPTION_TOGGLE

}  // namespace game
