// The main menu's five buttons: CONTINUE and NEW GAME fade into the loading room, STATS and
// OPTIONS open their screens, EXIT GAME ends the program. While the new-game dialog is open none
// of them acts.
#include "Game/Code/Menu.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;
using menu::Hover;

// CONTINUE: usable only with a saved game, as it was when the menu appeared.
MENU_EVENT(obj_BtnContinue, Create_0) {
    QVL_SCOPE(s);
    s.self[v::Text] = menu::Translate(s, "CONTINUE");
    s.self[v::IsActive] = Global()[g::Save];
    menu::ButtonCreate(s);
    return result;
}
MENU_BUTTON_ALARM0(obj_BtnContinue)
MENU_BUTTON_STEP(obj_BtnContinue)
MENU_EMPTY_DRAW(obj_BtnContinue)
MENU_EVENT(obj_BtnContinue, Draw_64) {
    QVL_SCOPE(s);
    menu::InactiveButtonDrawGUI(s, Hover::Guarded);
    return result;
}
// The saved progress stays as the start-up read it; only the state of play starts afresh.
MENU_EVENT(obj_BtnContinue, Mouse_7) {
    QVL_SCOPE(s);
    // 1.
    if (instance_exists(s, obj::obj_Dialog)) return result;
    // 2.
    if (s.self[v::IsActive] == 1 && s.self[v::Ready] == 1) {
        Instance global = Global();
        global[g::Hint] = 0;
        global[g::HintCheck] = 0;
        global[g::PrevHint] = -1;
        global[g::PlayerDead] = 0;
        global[g::InCar] = 0;
        global[g::Car] = 0;
        global[g::Paused] = 0;
        global[g::Weapons] = 1;
        global[g::OnMission] = 0;
        global[g::Challenge] = 0;
        global[g::OnChallenge] = 0;
        global[g::SideMission] = 0;
        CallScript(qvl_Script_room_fade, s, rm::rm_Loading);
    }
    return result;
}

MENU_BUTTON_CREATE(obj_BtnNewGame, "NEW GAME")
MENU_BUTTON_ALARM0(obj_BtnNewGame)
MENU_BUTTON_STEP(obj_BtnNewGame)
MENU_EMPTY_DRAW(obj_BtnNewGame)
MENU_BUTTON_DRAW_GUI(obj_BtnNewGame, Hover::Guarded)
// NEW GAME: straight into a fresh game before the intro was ever shown, else the dialog asks
// first (that path does not wait for the button to be armed).
MENU_EVENT(obj_BtnNewGame, Mouse_7) {
    QVL_SCOPE(s);
    // 1.
    if (instance_exists(s, obj::obj_Dialog)) return result;
    if (Global()[g::Intro] == 1) {
        // 2.
        if (s.self[v::Ready] != 1) return result;
        menu::NewGameReset();
        CallScript(qvl_Script_save_game, s);
        CallScript(qvl_Script_room_fade, s, rm::rm_Loading);
    } else if (!instance_exists(s, obj::obj_Dialog)) {
        // 3.
        instance_create(s, 960, 540, obj::obj_Dialog);
    }
    return result;
}

MENU_BUTTON_CREATE(obj_BtnStats, "STATS")
MENU_BUTTON_ALARM0(obj_BtnStats)
MENU_BUTTON_STEP(obj_BtnStats)
MENU_EMPTY_DRAW(obj_BtnStats)
MENU_BUTTON_DRAW_GUI(obj_BtnStats, Hover::Guarded)
MENU_EVENT(obj_BtnStats, Mouse_7) {
    QVL_SCOPE(s);
    if (!instance_exists(s, obj::obj_Dialog) && s.self[v::Ready] == 1) room_goto(s, rm::rm_Stats);
    return result;
}

MENU_BUTTON_CREATE(obj_BtnOptions, "OPTIONS")
MENU_BUTTON_ALARM0(obj_BtnOptions)
MENU_BUTTON_STEP(obj_BtnOptions)
MENU_EMPTY_DRAW(obj_BtnOptions)
MENU_BUTTON_DRAW_GUI(obj_BtnOptions, Hover::Guarded)
MENU_EVENT(obj_BtnOptions, Mouse_7) {
    QVL_SCOPE(s);
    if (!instance_exists(s, obj::obj_Dialog) && s.self[v::Ready] == 1) room_goto(s, rm::rm_Options);
    return result;
}

MENU_BUTTON_CREATE(obj_BtnQuit, "EXIT GAME")
MENU_BUTTON_ALARM0(obj_BtnQuit)
MENU_BUTTON_STEP(obj_BtnQuit)
MENU_EMPTY_DRAW(obj_BtnQuit)
MENU_BUTTON_DRAW_GUI(obj_BtnQuit, Hover::Guarded)
MENU_EVENT(obj_BtnQuit, Mouse_7) {
    QVL_SCOPE(s);
    if (!instance_exists(s, obj::obj_Dialog) && s.self[v::Ready] == 1) game_end(s);
    return result;
}

}  // namespace game
