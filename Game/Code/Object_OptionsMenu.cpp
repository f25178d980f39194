// The options' navigation: the hub's section buttons and BACK, and the sections' BACK, which
// stores the options. In the pause menu the same buttons open and close its sections instead of
// changing rooms.
#include "Game/Code/Menu.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;
using menu::Hover;

namespace {

// A section button: its section in the pause menu, its room elsewhere.
void OpenSection(const Scope& s, const char* section, int32_t room) {
    // 1.
    if (s.self[v::Ready] != 1) return;
    if (instance_exists(s, obj::obj_Pause)) {
        // 2.
        With(s, obj::obj_Pause, [section](const Scope& w) { w.self[v::Section] = section; });
    } else {
        // 3.
        room_goto(s, room);
    }
}

}  // namespace

MENU_BUTTON_CREATE(obj_BtnBack, "BACK")
MENU_BUTTON_ALARM0(obj_BtnBack)
MENU_BUTTON_STEP(obj_BtnBack)
MENU_EMPTY_DRAW(obj_BtnBack)
MENU_BUTTON_DRAW_GUI(obj_BtnBack, Hover::Always)
// The hub's and the statistics' BACK stores nothing.
MENU_EVENT(obj_BtnBack, Mouse_7) {
    QVL_SCOPE(s);
    if (s.self[v::Ready] == 1) room_goto(s, rm::rm_Menu);
    return result;
}

MENU_BUTTON_CREATE(obj_BtnBack2, "BACK")
MENU_BUTTON_ALARM0(obj_BtnBack2)
MENU_EMPTY_DRAW(obj_BtnBack2)
MENU_BUTTON_DRAW_GUI(obj_BtnBack2, Hover::Always)
// In the pause menu BACK shows only while a section is open; a Section that is no text counts as
// one.
MENU_EVENT(obj_BtnBack2, Step_0) {
    QVL_SCOPE(s);
    // 1.
    if (instance_exists(s, obj::obj_Pause)) {
        if (ObjectVar(obj::obj_Pause, v::Section) != Value("")) {
            s.self[b::visible] = 1;
        } else {
            s.self[b::visible] = 0;
        }
    }
    // 2.
    menu::ButtonStep(s);
    return result;
}
// Leaving a section stores the options first.
MENU_EVENT(obj_BtnBack2, Mouse_7) {
    QVL_SCOPE(s);
    // 1. A hidden BACK still gets the release; it does nothing.
    if (s.self[b::visible] != 1 || s.self[v::Ready] != 1) return result;
    // 2.
    CallScript(qvl_Script_update_options, s);
    if (instance_exists(s, obj::obj_Pause)) {
        // 3.
        With(s, obj::obj_Pause, [](const Scope& w) { w.self[v::Section] = ""; });
    } else {
        // 4.
        room_goto(s, rm::rm_Options);
    }
    return result;
}

MENU_BUTTON_CREATE(obj_BtnGame, "GAME")
MENU_BUTTON_ALARM0(obj_BtnGame)
MENU_BUTTON_STEP(obj_BtnGame)
MENU_EMPTY_DRAW(obj_BtnGame)
MENU_BUTTON_DRAW_GUI(obj_BtnGame, Hover::Always)
MENU_EVENT(obj_BtnGame, Mouse_7) {
    QVL_SCOPE(s);
    OpenSection(s, "GAME", rm::rm_OptionsGame);
    return result;
}

MENU_BUTTON_CREATE(obj_BtnVideo, "VIDEO")
MENU_BUTTON_ALARM0(obj_BtnVideo)
MENU_BUTTON_STEP(obj_BtnVideo)
MENU_EMPTY_DRAW(obj_BtnVideo)
MENU_BUTTON_DRAW_GUI(obj_BtnVideo, Hover::Always)
MENU_EVENT(obj_BtnVideo, Mouse_7) {
    QVL_SCOPE(s);
    OpenSection(s, "VIDEO", rm::rm_OptionsVideo);
    return result;
}

MENU_BUTTON_CREATE(obj_BtnAudio, "AUDIO")
MENU_BUTTON_ALARM0(obj_BtnAudio)
MENU_BUTTON_STEP(obj_BtnAudio)
MENU_EMPTY_DRAW(obj_BtnAudio)
MENU_BUTTON_DRAW_GUI(obj_BtnAudio, Hover::Always)
MENU_EVENT(obj_BtnAudio, Mouse_7) {
    QVL_SCOPE(s);
    OpenSection(s, "AUDIO", rm::rm_OptionsAudio);
    return result;
}

MENU_BUTTON_CREATE(obj_BtnControls, "CONTROLS")
MENU_BUTTON_ALARM0(obj_BtnControls)
MENU_BUTTON_STEP(obj_BtnControls)
MENU_EMPTY_DRAW(obj_BtnControls)
MENU_BUTTON_DRAW_GUI(obj_BtnControls, Hover::Always)
MENU_EVENT(obj_BtnControls, Mouse_7) {
    QVL_SCOPE(s);
    OpenSection(s, "CONTROLS", rm::rm_OptionsControls);
    return result;
}

}  // namespace game
