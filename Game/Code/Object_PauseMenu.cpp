// The pause menu's ways out: CONTINUE, RETRY, QUIT MISSION (or QUIT CHALLENGE), MAIN MENU and
// EXIT GAME. Each runs as the pause controller and ends the pause in the step it is clicked.
#include "Game/Code/Menu.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;
using menu::Hover;

namespace {

// RETRY and QUIT MISSION act only on an activity that ran when the pause menu opened.
void ActivityIsActive(const Scope& s) {
    Instance global = Global();
    if (global[g::OnMission] == 1 || global[g::OnChallenge] == 1) {
        s.self[v::IsActive] = 1;
    } else {
        s.self[v::IsActive] = 0;
    }
}

// RETRY (2) and QUIT MISSION (4): the world back whole, the pause over, and the running
// activity told to start again or to give up.
void LeaveActivity(const Scope& s, double state) {
    // 1.
    instance_activate_all(s);
    // 2.
    With(s, obj::obj_Pause, [](const Scope& pause) { menu::ResumeFromPause(pause); });
    Instance global = Global();
    // 3.
    global[g::InCar] = 0;
    // 4.
    instance_activate_object(s, obj::obj_Mission);
    // 5.
    With(s, obj::obj_Mission, [state](const Scope& w) { w.self[v::MissionCreated] = state; });
    // 6.
    global[g::PlayerDead] = 0;
}

}  // namespace

MENU_BUTTON_CREATE(obj_BtnUnpause, "CONTINUE")
MENU_BUTTON_ALARM0(obj_BtnUnpause)
MENU_BUTTON_STEP(obj_BtnUnpause)
MENU_EMPTY_DRAW(obj_BtnUnpause)
MENU_BUTTON_DRAW_GUI(obj_BtnUnpause, Hover::Always)
MENU_EVENT(obj_BtnUnpause, Mouse_7) {
    QVL_SCOPE(s);
    if (s.self[v::Ready] == 1) With(s, obj::obj_Pause, [](const Scope& pause) { menu::ResumeFromPause(pause); });
    return result;
}

// The label and the usable flag are fixed as the pause menu opens.
MENU_EVENT(obj_BtnQuitMission, Create_0) {
    QVL_SCOPE(s);
    // 1. to 3.
    s.self[v::Text1] = menu::Translate(s, "QUIT MISSION");
    s.self[v::Text2] = menu::Translate(s, "QUIT CHALLENGE");
    if (Global()[g::OnChallenge] == 1) {
        s.self[v::Text] = s.self[v::Text2];
    } else {
        s.self[v::Text] = s.self[v::Text1];
    }
    // 4. and 5.
    s.self[v::Ready] = 0;
    s.self[b::alarm][0] = 5;
    // 6.
    ActivityIsActive(s);
    // 7. and 8.
    s.self[b::image_speed] = 0;
    s.self[b::image_single] = 0;
    // 9. The mission controller stays awake while the pause menu shows.
    instance_activate_object(s, obj::obj_Mission);
    return result;
}
MENU_BUTTON_ALARM0(obj_BtnQuitMission)
MENU_BUTTON_STEP(obj_BtnQuitMission)
MENU_EMPTY_DRAW(obj_BtnQuitMission)
MENU_EVENT(obj_BtnQuitMission, Draw_64) {
    QVL_SCOPE(s);
    menu::InactiveButtonDrawGUI(s, Hover::Always);
    return result;
}
MENU_EVENT(obj_BtnQuitMission, Mouse_7) {
    QVL_SCOPE(s);
    if (s.self[v::Ready] == 1 && s.self[v::IsActive] == 1) LeaveActivity(s, 4);
    return result;
}

MENU_EVENT(obj_BtnRetryPause, Create_0) {
    QVL_SCOPE(s);
    s.self[v::Text] = menu::Translate(s, "RETRY");
    s.self[v::Ready] = 0;
    s.self[b::alarm][0] = 5;
    ActivityIsActive(s);
    s.self[b::image_speed] = 0;
    s.self[b::image_single] = 0;
    return result;
}
MENU_BUTTON_ALARM0(obj_BtnRetryPause)
MENU_BUTTON_STEP(obj_BtnRetryPause)
MENU_EMPTY_DRAW(obj_BtnRetryPause)
MENU_EVENT(obj_BtnRetryPause, Draw_64) {
    QVL_SCOPE(s);
    menu::InactiveButtonDrawGUI(s, Hover::Always);
    return result;
}
MENU_EVENT(obj_BtnRetryPause, Mouse_7) {
    QVL_SCOPE(s);
    if (s.self[v::Ready] == 1 && s.self[v::IsActive] == 1) LeaveActivity(s, 2);
    return result;
}

MENU_BUTTON_CREATE(obj_BtnQuitMenu, "MAIN MENU")
MENU_BUTTON_ALARM0(obj_BtnQuitMenu)
MENU_BUTTON_STEP(obj_BtnQuitMenu)
MENU_EMPTY_DRAW(obj_BtnQuitMenu)
MENU_BUTTON_DRAW_GUI(obj_BtnQuitMenu, Hover::Always)
// MAIN MENU: silence first, the world back whole after the pause menu is gone, then the menu.
MENU_EVENT(obj_BtnQuitMenu, Mouse_7) {
    QVL_SCOPE(s);
    if (s.self[v::Ready] == 1) {
        With(s, obj::obj_Pause, [](const Scope& pause) {
            audio_stop_all(pause);
            sprite_delete(pause, pause.self[v::_screen]);
            instance_destroy(pause);
            CallScript(qvl_Script_update_options, pause);
            CallScript(qvl_Script_game_pause, pause);
            instance_activate_all(pause);
            room_goto(pause, rm::rm_Menu);
        });
    }
    return result;
}

MENU_BUTTON_CREATE(obj_BtnExitGame, "EXIT GAME")
MENU_BUTTON_ALARM0(obj_BtnExitGame)
MENU_BUTTON_STEP(obj_BtnExitGame)
MENU_EMPTY_DRAW(obj_BtnExitGame)
MENU_BUTTON_DRAW_GUI(obj_BtnExitGame, Hover::Always)
// EXIT GAME: the options stored and the game controller's particle systems and grid freed; the
// third particle system is left to the end of the game.
MENU_EVENT(obj_BtnExitGame, Mouse_7) {
    QVL_SCOPE(s);
    if (s.self[v::Ready] == 1) {
        With(s, obj::obj_Pause, [](const Scope& pause) {
            Instance global = Global();
            sprite_delete(pause, pause.self[v::_screen]);
            instance_destroy(pause);
            CallScript(qvl_Script_update_options, pause);
            CallScript(qvl_Script_game_pause, pause);
            part_system_destroy(pause, global[g::ParticleA]);
            part_system_destroy(pause, global[g::ParticleB]);
            application_surface_draw_enable(pause, 1);
            // The game controller makes the grid only outside the city.
            if (pause.self[b::room] != rm::rm_Game) mp_grid_destroy(pause, global[g::Grid]);
            game_end(pause);
        });
    }
    return result;
}

}  // namespace game
