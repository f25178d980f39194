// The menus' shared pieces: the body that every menu button repeats (creation, arming, the step,
// the GUI drawing with its hover look) and the helpers its members share.
#pragma once

#include "Game/Code/Game_Scripts.h"
#include "Game/Tables/Table_MenuObjects.h"

namespace game::menu {

// Colours of the buttons' two looks.
constexpr double kLabelRest = 0xDEDEDE;
constexpr double kShadowLit = 0x120DAB;

// Whether a hovered button takes its highlighted look while the new-game dialog is open.
enum class Hover { Guarded, Always };

qvl::Value Translate(const qvl::Scope& s, const char* english);
// Create after the label: disarmed, the arming alarm, the plate's frame held at rest.
void ButtonCreate(const qvl::Scope& s);
// Step: the window width and the horizontal scale, kept at most 1.
void ButtonStep(const qvl::Scope& s);
// Draw GUI, steps 1 to 3: the window's size, the two scales and the place on the GUI layer.
void ButtonPlace(const qvl::Scope& s);
// Draw GUI, step 4: the look follows the mouse over the button's own rectangle.
void ButtonHover(const qvl::Scope& s, Hover hover);
void ButtonRest(const qvl::Scope& s);
// Draw GUI, step 5: the plate; steps 6 to 9: the label, its shadow three deep under the face.
void ButtonPlate(const qvl::Scope& s);
void ButtonLabel(const qvl::Scope& s);
// The whole Draw GUI of the shared body, and of its inactive variant (IsActive not 1: at rest,
// the label at half opacity).
void ButtonDrawGUI(const qvl::Scope& s, Hover hover);
void InactiveButtonDrawGUI(const qvl::Scope& s, Hover hover);
// In the pause menu, a widget shows itself only while its section is open; elsewhere its
// visibility stays as the object record has it.
void ShowInSection(const qvl::Scope& s, const char* section);
// The progress of a fresh game, as NEW GAME and the dialog's YES set it.
void NewGameReset();
// The way out of the pause that CONTINUE, RETRY and QUIT MISSION share, run as the pause
// controller: its frozen frame freed, the world back, the controller gone, the options stored
// and the pause menu taken down.
void ResumeFromPause(const qvl::Scope& pause);

}  // namespace game::menu

// One event of a menu object, under its compiled name.
#define MENU_EVENT(object, event) QVL_FUNCTION(qvl_Object_##object##_##event)

// The shared body's events that its members repeat unchanged.
#define MENU_BUTTON_CREATE(object, label)            \
    MENU_EVENT(object, Create_0) {                   \
        QVL_SCOPE(s);                                \
        s.self[v::Text] = menu::Translate(s, label); \
        menu::ButtonCreate(s);                       \
        return result;                               \
    }
#define MENU_BUTTON_ALARM0(object) \
    MENU_EVENT(object, Alarm_0) {  \
        QVL_SCOPE(s);              \
        s.self[v::Ready] = 1;      \
        return result;             \
    }
#define MENU_BUTTON_STEP(object) \
    MENU_EVENT(object, Step_0) { \
        QVL_SCOPE(s);            \
        menu::ButtonStep(s);     \
        return result;           \
    }
#define MENU_BUTTON_DRAW_GUI(object, hover) \
    MENU_EVENT(object, Draw_64) {           \
        QVL_SCOPE(s);                       \
        menu::ButtonDrawGUI(s, hover);      \
        return result;                      \
    }
// Empty: keeps the engine from drawing the sprite in the room; the GUI pass draws it.
#define MENU_EMPTY_DRAW(object) \
    MENU_EVENT(object, Draw_0) { return result; }
