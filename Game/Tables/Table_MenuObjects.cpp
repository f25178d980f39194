// The objects of the menus: the menu controller, the buttons, toggles, sliders and key bindings,
// the new-game dialog, the statistics, the loading screen, the credits and the fade-out.
#include "Files/Object/Object_Class.h"
#include "Game/Tables/Table_Code.h"
#include "Game/Tables/Table_MenuObjects.h"
#include "Game/Tables/Table_ObjectIds.h"

namespace game {

namespace {

// Ties the events of each menu object to code indices and gathers the objects into one table. Each
// array below pairs an event type and subtype with a code constant, and a row of kMenuObjects
// takes the address and length of its array through the EVENTS macro. The arrays are constexpr at
// namespace scope, so the pointers held by the rows stay valid for the whole run. A new object
// needs its array and a row that names it; both counts then follow from sizeof.
constexpr ObjectEvent kMenuEvents[] = {
    {kEventCreate, 0, code_obj_Menu_Create_0},
    {kEventDraw, 0, code_obj_Menu_Draw_0},
    {kEventDraw, 77, code_obj_Menu_Draw_77},
    {kEventKeyRelease, 27, code_obj_Menu_KeyRelease_27},
};
// The usual button set: creation, alarm 0, step, mouse subtype 7 and two draw subtypes, with 64
// listed before 0. Many of the arrays below repeat these six entries and differ only in their code
// constants, so a handler added to all such buttons has to be entered in each array.
constexpr ObjectEvent kBtnContinueEvents[] = {
    {kEventCreate, 0, code_obj_BtnContinue_Create_0},
    {kEventAlarm, 0, code_obj_BtnContinue_Alarm_0},
    {kEventStep, 0, code_obj_BtnContinue_Step_0},
    {kEventMouse, 7, code_obj_BtnContinue_Mouse_7},
    {kEventDraw, 64, code_obj_BtnContinue_Draw_64},
    {kEventDraw, 0, code_obj_BtnContinue_Draw_0},
};
// The same six slots as kBtnContinueEvents. A constant copied from another button would still
// compile and would run that button's code here.
constexpr ObjectEvent kBtnNewGameEvents[] = {
    {kEventCreate, 0, code_obj_BtnNewGame_Create_0},
    {kEventAlarm, 0, code_obj_BtnNewGame_Alarm_0},
    {kEventStep, 0, code_obj_BtnNewGame_Step_0},
    {kEventMouse, 7, code_obj_BtnNewGame_Mouse_7},
    {kEventDraw, 64, code_obj_BtnNewGame_Draw_64},
    {kEventDraw, 0, code_obj_BtnNewGame_Draw_0},
};
// Leads with creation like every array here, then follows the button set entry for entry.
constexpr ObjectEvent kBtnOptionsEvents[] = {
    {kEventCreate, 0, code_obj_BtnOptions_Create_0},
    {kEventAlarm, 0, code_obj_BtnOptions_Alarm_0},
    {kEventStep, 0, code_obj_BtnOptions_Step_0},
    {kEventMouse, 7, code_obj_BtnOptions_Mouse_7},
    {kEventDraw, 64, code_obj_BtnOptions_Draw_64},
    {kEventDraw, 0, code_obj_BtnOptions_Draw_0},
};
constexpr ObjectEvent kBtnStatsEvents[] = {
    {kEventCreate, 0, code_obj_BtnStats_Create_0},
    {kEventAlarm, 0, code_obj_BtnStats_Alarm_0},
    {kEventStep, 0, code_obj_BtnStats_Step_0},
    {kEventMouse, 7, code_obj_BtnStats_Mouse_7},
    {kEventDraw, 64, code_obj_BtnStats_Draw_64},
    {kEventDraw, 0, code_obj_BtnStats_Draw_0},
};
// One of four similar names, with kBtnQuitMenuEvents, kBtnExitGameEvents and
// kBtnQuitMissionEvents. Each belongs to a different object, so check the row in kMenuObjects
// before editing.
constexpr ObjectEvent kBtnQuitEvents[] = {
    {kEventCreate, 0, code_obj_BtnQuit_Create_0},
    {kEventAlarm, 0, code_obj_BtnQuit_Alarm_0},
    {kEventStep, 0, code_obj_BtnQuit_Step_0},
    {kEventMouse, 7, code_obj_BtnQuit_Mouse_7},
    {kEventDraw, 64, code_obj_BtnQuit_Draw_64},
    {kEventDraw, 0, code_obj_BtnQuit_Draw_0},
};
// The six-entry button set again, under constants that belong to obj_BtnUnpause.
constexpr ObjectEvent kBtnUnpauseEvents[] = {
    {kEventCreate, 0, code_obj_BtnUnpause_Create_0},
    {kEventAlarm, 0, code_obj_BtnUnpause_Alarm_0},
    {kEventStep, 0, code_obj_BtnUnpause_Step_0},
    {kEventMouse, 7, code_obj_BtnUnpause_Mouse_7},
    {kEventDraw, 64, code_obj_BtnUnpause_Draw_64},
    {kEventDraw, 0, code_obj_BtnUnpause_Draw_0},
};
// Separate from kBtnQuitEvents: obj_BtnQuit and obj_BtnQuitMenu share no code constant, so a
// change behind one leaves the other as it was.
constexpr ObjectEvent kBtnQuitMenuEvents[] = {
    {kEventCreate, 0, code_obj_BtnQuitMenu_Create_0},
    {kEventAlarm, 0, code_obj_BtnQuitMenu_Alarm_0},
    {kEventStep, 0, code_obj_BtnQuitMenu_Step_0},
    {kEventMouse, 7, code_obj_BtnQuitMenu_Mouse_7},
    {kEventDraw, 64, code_obj_BtnQuitMenu_Draw_64},
    {kEventDraw, 0, code_obj_BtnQuitMenu_Draw_0},
};
constexpr ObjectEvent kBtnExitGameEvents[] = {
    {kEventCreate, 0, code_obj_BtnExitGame_Create_0},
    {kEventAlarm, 0, code_obj_BtnExitGame_Alarm_0},
    {kEventStep, 0, code_obj_BtnExitGame_Step_0},
    {kEventMouse, 7, code_obj_BtnExitGame_Mouse_7},
    {kEventDraw, 64, code_obj_BtnExitGame_Draw_64},
    {kEventDraw, 0, code_obj_BtnExitGame_Draw_0},
};
// Shares its event types and subtypes with kBtnRetryPauseEvents below; only the constants tell the
// two apart.
constexpr ObjectEvent kBtnQuitMissionEvents[] = {
    {kEventCreate, 0, code_obj_BtnQuitMission_Create_0},
    {kEventAlarm, 0, code_obj_BtnQuitMission_Alarm_0},
    {kEventStep, 0, code_obj_BtnQuitMission_Step_0},
    {kEventMouse, 7, code_obj_BtnQuitMission_Mouse_7},
    {kEventDraw, 64, code_obj_BtnQuitMission_Draw_64},
    {kEventDraw, 0, code_obj_BtnQuitMission_Draw_0},
};
constexpr ObjectEvent kBtnRetryPauseEvents[] = {
    {kEventCreate, 0, code_obj_BtnRetryPause_Create_0},
    {kEventAlarm, 0, code_obj_BtnRetryPause_Alarm_0},
    {kEventStep, 0, code_obj_BtnRetryPause_Step_0},
    {kEventMouse, 7, code_obj_BtnRetryPause_Mouse_7},
    {kEventDraw, 64, code_obj_BtnRetryPause_Draw_64},
    {kEventDraw, 0, code_obj_BtnRetryPause_Draw_0},
};
// obj_BtnBack and obj_BtnBack2 are two objects with two arrays. Their entries match slot for slot,
// but a change to the handling of one has to be repeated for the other.
constexpr ObjectEvent kBtnBackEvents[] = {
    {kEventCreate, 0, code_obj_BtnBack_Create_0},
    {kEventAlarm, 0, code_obj_BtnBack_Alarm_0},
    {kEventStep, 0, code_obj_BtnBack_Step_0},
    {kEventMouse, 7, code_obj_BtnBack_Mouse_7},
    {kEventDraw, 64, code_obj_BtnBack_Draw_64},
    {kEventDraw, 0, code_obj_BtnBack_Draw_0},
};
constexpr ObjectEvent kBtnBack2Events[] = {
    {kEventCreate, 0, code_obj_BtnBack2_Create_0},
    {kEventAlarm, 0, code_obj_BtnBack2_Alarm_0},
    {kEventStep, 0, code_obj_BtnBack2_Step_0},
    {kEventMouse, 7, code_obj_BtnBack2_Mouse_7},
    {kEventDraw, 64, code_obj_BtnBack2_Draw_64},
    {kEventDraw, 0, code_obj_BtnBack2_Draw_0},
};
// For obj_BtnGame, not for the numbered obj_BtnGame1 to obj_BtnGame4, which have arrays of their
// own further down.
constexpr ObjectEvent kBtnGameEvents[] = {
    {kEventCreate, 0, code_obj_BtnGame_Create_0},
    {kEventAlarm, 0, code_obj_BtnGame_Alarm_0},
    {kEventStep, 0, code_obj_BtnGame_Step_0},
    {kEventMouse, 7, code_obj_BtnGame_Mouse_7},
    {kEventDraw, 64, code_obj_BtnGame_Draw_64},
    {kEventDraw, 0, code_obj_BtnGame_Draw_0},
};
// obj_BtnVideo and obj_BtnVideo1 are likewise separate objects with separate arrays.
constexpr ObjectEvent kBtnVideoEvents[] = {
    {kEventCreate, 0, code_obj_BtnVideo_Create_0},
    {kEventAlarm, 0, code_obj_BtnVideo_Alarm_0},
    {kEventStep, 0, code_obj_BtnVideo_Step_0},
    {kEventMouse, 7, code_obj_BtnVideo_Mouse_7},
    {kEventDraw, 64, code_obj_BtnVideo_Draw_64},
    {kEventDraw, 0, code_obj_BtnVideo_Draw_0},
};
// Holds a mouse entry, unlike kAudio1Events and kAudio2Events, whose names are close to this one.
constexpr ObjectEvent kBtnAudioEvents[] = {
    {kEventCreate, 0, code_obj_BtnAudio_Create_0},
    {kEventAlarm, 0, code_obj_BtnAudio_Alarm_0},
    {kEventStep, 0, code_obj_BtnAudio_Step_0},
    {kEventMouse, 7, code_obj_BtnAudio_Mouse_7},
    {kEventDraw, 64, code_obj_BtnAudio_Draw_64},
    {kEventDraw, 0, code_obj_BtnAudio_Draw_0},
};
// The unnumbered controls button. It has alarm 0 alone, while obj_BtnControls1 to obj_BtnControls8
// also use alarm 1.
constexpr ObjectEvent kBtnControlsEvents[] = {
    {kEventCreate, 0, code_obj_BtnControls_Create_0},
    {kEventAlarm, 0, code_obj_BtnControls_Alarm_0},
    {kEventStep, 0, code_obj_BtnControls_Step_0},
    {kEventMouse, 7, code_obj_BtnControls_Mouse_7},
    {kEventDraw, 64, code_obj_BtnControls_Draw_64},
    {kEventDraw, 0, code_obj_BtnControls_Draw_0},
};
// The first of four numbered arrays with equal slots. Each number is repeated in the object, the
// array and all six constants, and they have to agree.
constexpr ObjectEvent kBtnGame1Events[] = {
    {kEventCreate, 0, code_obj_BtnGame1_Create_0},
    {kEventAlarm, 0, code_obj_BtnGame1_Alarm_0},
    {kEventStep, 0, code_obj_BtnGame1_Step_0},
    {kEventMouse, 7, code_obj_BtnGame1_Mouse_7},
    {kEventDraw, 64, code_obj_BtnGame1_Draw_64},
    {kEventDraw, 0, code_obj_BtnGame1_Draw_0},
};
constexpr ObjectEvent kBtnGame2Events[] = {
    {kEventCreate, 0, code_obj_BtnGame2_Create_0},
    {kEventAlarm, 0, code_obj_BtnGame2_Alarm_0},
    {kEventStep, 0, code_obj_BtnGame2_Step_0},
    {kEventMouse, 7, code_obj_BtnGame2_Mouse_7},
    {kEventDraw, 64, code_obj_BtnGame2_Draw_64},
    {kEventDraw, 0, code_obj_BtnGame2_Draw_0},
};
constexpr ObjectEvent kBtnGame3Events[] = {
    {kEventCreate, 0, code_obj_BtnGame3_Create_0},
    {kEventAlarm, 0, code_obj_BtnGame3_Alarm_0},
    {kEventStep, 0, code_obj_BtnGame3_Step_0},
    {kEventMouse, 7, code_obj_BtnGame3_Mouse_7},
    {kEventDraw, 64, code_obj_BtnGame3_Draw_64},
    {kEventDraw, 0, code_obj_BtnGame3_Draw_0},
};
constexpr ObjectEvent kBtnGame4Events[] = {
    {kEventCreate, 0, code_obj_BtnGame4_Create_0},
    {kEventAlarm, 0, code_obj_BtnGame4_Alarm_0},
    {kEventStep, 0, code_obj_BtnGame4_Step_0},
    {kEventMouse, 7, code_obj_BtnGame4_Mouse_7},
    {kEventDraw, 64, code_obj_BtnGame4_Draw_64},
    {kEventDraw, 0, code_obj_BtnGame4_Draw_0},
};
// The only numbered video button in the table, with the plain six-entry set.
constexpr ObjectEvent kBtnVideo1Events[] = {
    {kEventCreate, 0, code_obj_BtnVideo1_Create_0},
    {kEventAlarm, 0, code_obj_BtnVideo1_Alarm_0},
    {kEventStep, 0, code_obj_BtnVideo1_Step_0},
    {kEventMouse, 7, code_obj_BtnVideo1_Mouse_7},
    {kEventDraw, 64, code_obj_BtnVideo1_Draw_64},
    {kEventDraw, 0, code_obj_BtnVideo1_Draw_0},
};
// Five entries, because there is no mouse event: a click on obj_Audio1 reaches no handler listed
// here, and its regular work hangs on the step and alarm entries.
constexpr ObjectEvent kAudio1Events[] = {
    {kEventCreate, 0, code_obj_Audio1_Create_0},
    {kEventAlarm, 0, code_obj_Audio1_Alarm_0},
    {kEventStep, 0, code_obj_Audio1_Step_0},
    {kEventDraw, 64, code_obj_Audio1_Draw_64},
    {kEventDraw, 0, code_obj_Audio1_Draw_0},
};
// Like kAudio1Events it has no mouse entry, so the two objects stay alike in what they can react
// to.
constexpr ObjectEvent kAudio2Events[] = {
    {kEventCreate, 0, code_obj_Audio2_Create_0},
    {kEventAlarm, 0, code_obj_Audio2_Alarm_0},
    {kEventStep, 0, code_obj_Audio2_Step_0},
    {kEventDraw, 64, code_obj_Audio2_Draw_64},
    {kEventDraw, 0, code_obj_Audio2_Draw_0},
};
// Uses mouse subtype 0 where the buttons use 7, and has no alarm. Swapping the subtype for the
// buttons' 7 would bind the same code to a different mouse event.
constexpr ObjectEvent kSlider1Events[] = {
    {kEventCreate, 0, code_obj_Slider1_Create_0},
    {kEventStep, 0, code_obj_Slider1_Step_0},
    {kEventMouse, 0, code_obj_Slider1_Mouse_0},
    {kEventDraw, 64, code_obj_Slider1_Draw_64},
    {kEventDraw, 0, code_obj_Slider1_Draw_0},
};
// Matches kSlider1Events slot for slot, including mouse subtype 0, with constants for obj_Slider2.
constexpr ObjectEvent kSlider2Events[] = {
    {kEventCreate, 0, code_obj_Slider2_Create_0},
    {kEventStep, 0, code_obj_Slider2_Step_0},
    {kEventMouse, 0, code_obj_Slider2_Mouse_0},
    {kEventDraw, 64, code_obj_Slider2_Draw_64},
    {kEventDraw, 0, code_obj_Slider2_Draw_0},
};
// Seven entries: the button set plus a second alarm. Alarm 0 and alarm 1 are told apart by the
// subtype alone and lead to different code constants, so the subtype and the end of the constant's
// name have to be changed together.
constexpr ObjectEvent kBtnControls1Events[] = {
    {kEventCreate, 0, code_obj_BtnControls1_Create_0},
    {kEventAlarm, 0, code_obj_BtnControls1_Alarm_0},
    {kEventAlarm, 1, code_obj_BtnControls1_Alarm_1},
    {kEventStep, 0, code_obj_BtnControls1_Step_0},
    {kEventMouse, 7, code_obj_BtnControls1_Mouse_7},
    {kEventDraw, 64, code_obj_BtnControls1_Draw_64},
    {kEventDraw, 0, code_obj_BtnControls1_Draw_0},
};
// The two-alarm set of kBtnControls1Events. It is repeated up to kBtnControls8Events, so a change
// of slots concerns eight arrays.
constexpr ObjectEvent kBtnControls2Events[] = {
    {kEventCreate, 0, code_obj_BtnControls2_Create_0},
    {kEventAlarm, 0, code_obj_BtnControls2_Alarm_0},
    {kEventAlarm, 1, code_obj_BtnControls2_Alarm_1},
    {kEventStep, 0, code_obj_BtnControls2_Step_0},
    {kEventMouse, 7, code_obj_BtnControls2_Mouse_7},
    {kEventDraw, 64, code_obj_BtnControls2_Draw_64},
    {kEventDraw, 0, code_obj_BtnControls2_Draw_0},
};
constexpr ObjectEvent kBtnControls3Events[] = {
    {kEventCreate, 0, code_obj_BtnControls3_Create_0},
    {kEventAlarm, 0, code_obj_BtnControls3_Alarm_0},
    {kEventAlarm, 1, code_obj_BtnControls3_Alarm_1},
    {kEventStep, 0, code_obj_BtnControls3_Step_0},
    {kEventMouse, 7, code_obj_BtnControls3_Mouse_7},
    {kEventDraw, 64, code_obj_BtnControls3_Draw_64},
    {kEventDraw, 0, code_obj_BtnControls3_Draw_0},
};
constexpr ObjectEvent kBtnControls4Events[] = {
    {kEventCreate, 0, code_obj_BtnControls4_Create_0},
    {kEventAlarm, 0, code_obj_BtnControls4_Alarm_0},
    {kEventAlarm, 1, code_obj_BtnControls4_Alarm_1},
    {kEventStep, 0, code_obj_BtnControls4_Step_0},
    {kEventMouse, 7, code_obj_BtnControls4_Mouse_7},
    {kEventDraw, 64, code_obj_BtnControls4_Draw_64},
    {kEventDraw, 0, code_obj_BtnControls4_Draw_0},
};
constexpr ObjectEvent kBtnControls5Events[] = {
    {kEventCreate, 0, code_obj_BtnControls5_Create_0},
    {kEventAlarm, 0, code_obj_BtnControls5_Alarm_0},
    {kEventAlarm, 1, code_obj_BtnControls5_Alarm_1},
    {kEventStep, 0, code_obj_BtnControls5_Step_0},
    {kEventMouse, 7, code_obj_BtnControls5_Mouse_7},
    {kEventDraw, 64, code_obj_BtnControls5_Draw_64},
    {kEventDraw, 0, code_obj_BtnControls5_Draw_0},
};
constexpr ObjectEvent kBtnControls6Events[] = {
    {kEventCreate, 0, code_obj_BtnControls6_Create_0},
    {kEventAlarm, 0, code_obj_BtnControls6_Alarm_0},
    {kEventAlarm, 1, code_obj_BtnControls6_Alarm_1},
    {kEventStep, 0, code_obj_BtnControls6_Step_0},
    {kEventMouse, 7, code_obj_BtnControls6_Mouse_7},
    {kEventDraw, 64, code_obj_BtnControls6_Draw_64},
    {kEventDraw, 0, code_obj_BtnControls6_Draw_0},
};
constexpr ObjectEvent kBtnControls7Events[] = {
    {kEventCreate, 0, code_obj_BtnControls7_Create_0},
    {kEventAlarm, 0, code_obj_BtnControls7_Alarm_0},
    {kEventAlarm, 1, code_obj_BtnControls7_Alarm_1},
    {kEventStep, 0, code_obj_BtnControls7_Step_0},
    {kEventMouse, 7, code_obj_BtnControls7_Mouse_7},
    {kEventDraw, 64, code_obj_BtnControls7_Draw_64},
    {kEventDraw, 0, code_obj_BtnControls7_Draw_0},
};
// The last of the numbered controls arrays to carry alarm 1.
constexpr ObjectEvent kBtnControls8Events[] = {
    {kEventCreate, 0, code_obj_BtnControls8_Create_0},
    {kEventAlarm, 0, code_obj_BtnControls8_Alarm_0},
    {kEventAlarm, 1, code_obj_BtnControls8_Alarm_1},
    {kEventStep, 0, code_obj_BtnControls8_Step_0},
    {kEventMouse, 7, code_obj_BtnControls8_Mouse_7},
    {kEventDraw, 64, code_obj_BtnControls8_Draw_64},
    {kEventDraw, 0, code_obj_BtnControls8_Draw_0},
};
// Back to six entries: obj_BtnControls9 has no alarm 1, so an alarm 1 set on it would find no
// handler in this list.
constexpr ObjectEvent kBtnControls9Events[] = {
    {kEventCreate, 0, code_obj_BtnControls9_Create_0},
    {kEventAlarm, 0, code_obj_BtnControls9_Alarm_0},
    {kEventStep, 0, code_obj_BtnControls9_Step_0},
    {kEventMouse, 7, code_obj_BtnControls9_Mouse_7},
    {kEventDraw, 64, code_obj_BtnControls9_Draw_64},
    {kEventDraw, 0, code_obj_BtnControls9_Draw_0},
};
// No mouse or alarm entry. Draw subtype 0 stands before 64 here, the reverse of the buttons'
// arrays.
constexpr ObjectEvent kShowStatsEvents[] = {
    {kEventCreate, 0, code_obj_ShowStats_Create_0},
    {kEventStep, 0, code_obj_ShowStats_Step_0},
    {kEventDraw, 0, code_obj_ShowStats_Draw_0},
    {kEventDraw, 64, code_obj_ShowStats_Draw_64},
};
// Creation and drawing only; the mouse entries for the answers sit with obj_DialogYes and
// obj_DialogNo.
constexpr ObjectEvent kDialogEvents[] = {
    {kEventCreate, 0, code_obj_Dialog_Create_0},
    {kEventDraw, 0, code_obj_Dialog_Draw_0},
    {kEventDraw, 64, code_obj_Dialog_Draw_64},
};
// Has an alarm and a mouse entry but no step, so nothing in this list runs for it on each step.
constexpr ObjectEvent kDialogYesEvents[] = {
    {kEventCreate, 0, code_obj_DialogYes_Create_0},
    {kEventAlarm, 0, code_obj_DialogYes_Alarm_0},
    {kEventMouse, 7, code_obj_DialogYes_Mouse_7},
    {kEventDraw, 0, code_obj_DialogYes_Draw_0},
    {kEventDraw, 64, code_obj_DialogYes_Draw_64},
};
// Mirrors kDialogYesEvents slot for slot; the two answers differ only in the code behind the
// constants.
constexpr ObjectEvent kDialogNoEvents[] = {
    {kEventCreate, 0, code_obj_DialogNo_Create_0},
    {kEventAlarm, 0, code_obj_DialogNo_Alarm_0},
    {kEventMouse, 7, code_obj_DialogNo_Mouse_7},
    {kEventDraw, 0, code_obj_DialogNo_Draw_0},
    {kEventDraw, 64, code_obj_DialogNo_Draw_64},
};
// Two alarms, as on the controls buttons, but draw subtype 64 alone: there is no entry for draw
// subtype 0.
constexpr ObjectEvent kLoadingEvents[] = {
    {kEventCreate, 0, code_obj_Loading_Create_0},
    {kEventAlarm, 0, code_obj_Loading_Alarm_0},
    {kEventAlarm, 1, code_obj_Loading_Alarm_1},
    {kEventStep, 0, code_obj_Loading_Step_0},
    {kEventDraw, 64, code_obj_Loading_Draw_64},
};
// The shortest array, with no draw entry at all, so the object lists no drawing code of its own.
constexpr ObjectEvent kCreditsEvents[] = {
    {kEventCreate, 0, code_obj_Credits_Create_0},
    {kEventStep, 0, code_obj_Credits_Step_0},
};
// Has step and both draw subtypes but no alarm, so any timing has to be done in the step code.
constexpr ObjectEvent kFadeOutEvents[] = {
    {kEventCreate, 0, code_obj_FadeOut_Create_0},
    {kEventStep, 0, code_obj_FadeOut_Step_0},
    {kEventDraw, 0, code_obj_FadeOut_Draw_0},
    {kEventDraw, 64, code_obj_FadeOut_Draw_64},
};

// Expands to two initializers, the array and its element count. EVENTS(kMenuEvents) gives the
// array and 4, since the array has four entries. The argument must be the array itself: given a
// pointer, sizeof would measure the pointer and the count would be wrong without an error. It is
// undefined after the table, its only user.
#define EVENTS(list) list, int32_t(sizeof list / sizeof list[0])
}  // namespace

// Every row names its object twice, as an identifier and as a string, and the two have to match.
// Most rows share depth -100002. The dialog stands at -999999 and its two answers at -1000000, one
// step away, so they move together if the dialog's depth changes. The second flag is true for
// obj_Loading and obj_FadeOut alone. An array from above that no row names has no effect.
const ObjectRecord kMenuObjects[] = {
    {obj::obj_Menu, "obj_Menu", sprite::spr_Controller, -999999, true, false, EVENTS(kMenuEvents)},
    {obj::obj_BtnContinue, "obj_BtnContinue", sprite::spr_MenuItem, -100002, true, false, EVENTS(kBtnContinueEvents)},
    {obj::obj_BtnNewGame, "obj_BtnNewGame", sprite::spr_MenuItem, -100002, true, false, EVENTS(kBtnNewGameEvents)},
    {obj::obj_BtnOptions, "obj_BtnOptions", sprite::spr_MenuItem, -100002, true, false, EVENTS(kBtnOptionsEvents)},
    {obj::obj_BtnStats, "obj_BtnStats", sprite::spr_MenuItem, -100002, true, false, EVENTS(kBtnStatsEvents)},
    {obj::obj_BtnQuit, "obj_BtnQuit", sprite::spr_MenuItem, -100002, true, false, EVENTS(kBtnQuitEvents)},
    {obj::obj_BtnUnpause, "obj_BtnUnpause", sprite::spr_MenuItem, -100002, true, false, EVENTS(kBtnUnpauseEvents)},
    {obj::obj_BtnQuitMenu, "obj_BtnQuitMenu", sprite::spr_MenuItem, -100002, true, false, EVENTS(kBtnQuitMenuEvents)},
    {obj::obj_BtnExitGame, "obj_BtnExitGame", sprite::spr_MenuItem, -100002, true, false, EVENTS(kBtnExitGameEvents)},
    {obj::obj_BtnQuitMission, "obj_BtnQuitMission", sprite::spr_MenuItem, -100002, true, false, EVENTS(kBtnQuitMissionEvents)},
    {obj::obj_BtnRetryPause, "obj_BtnRetryPause", sprite::spr_MenuItem, -100002, true, false, EVENTS(kBtnRetryPauseEvents)},
    {obj::obj_BtnBack, "obj_BtnBack", sprite::spr_MenuItem, -100002, true, false, EVENTS(kBtnBackEvents)},
    {obj::obj_BtnBack2, "obj_BtnBack2", sprite::spr_MenuItem, -100002, true, false, EVENTS(kBtnBack2Events)},
    {obj::obj_BtnGame, "obj_BtnGame", sprite::spr_MenuItem, -100002, true, false, EVENTS(kBtnGameEvents)},
    {obj::obj_BtnVideo, "obj_BtnVideo", sprite::spr_MenuItem, -100002, true, false, EVENTS(kBtnVideoEvents)},
    {obj::obj_BtnAudio, "obj_BtnAudio", sprite::spr_MenuItem, -100002, true, false, EVENTS(kBtnAudioEvents)},
    {obj::obj_BtnControls, "obj_BtnControls", sprite::spr_MenuItem, -100002, true, false, EVENTS(kBtnControlsEvents)},
    {obj::obj_BtnGame1, "obj_BtnGame1", sprite::spr_MenuItem, -100002, true, false, EVENTS(kBtnGame1Events)},
    {obj::obj_BtnGame2, "obj_BtnGame2", sprite::spr_MenuItem, -100002, true, false, EVENTS(kBtnGame2Events)},
    {obj::obj_BtnGame3, "obj_BtnGame3", sprite::spr_MenuItem, -100002, true, false, EVENTS(kBtnGame3Events)},
    {obj::obj_BtnGame4, "obj_BtnGame4", sprite::spr_MenuItem, -100002, true, false, EVENTS(kBtnGame4Events)},
    {obj::obj_BtnVideo1, "obj_BtnVideo1", sprite::spr_MenuItem, -100002, true, false, EVENTS(kBtnVideo1Events)},
    {obj::obj_Audio1, "obj_Audio1", sprite::spr_MenuItem, -100002, true, false, EVENTS(kAudio1Events)},
    {obj::obj_Audio2, "obj_Audio2", sprite::spr_MenuItem, -100002, true, false, EVENTS(kAudio2Events)},
    {obj::obj_Slider1, "obj_Slider1", sprite::spr_SliderBar, -100002, true, false, EVENTS(kSlider1Events)},
    {obj::obj_Slider2, "obj_Slider2", sprite::spr_SliderBar, -100002, true, false, EVENTS(kSlider2Events)},
    {obj::obj_BtnControls1, "obj_BtnControls1", sprite::spr_MenuItem, -100002, true, false, EVENTS(kBtnControls1Events)},
    {obj::obj_BtnControls2, "obj_BtnControls2", sprite::spr_MenuItem, -100002, true, false, EVENTS(kBtnControls2Events)},
    {obj::obj_BtnControls3, "obj_BtnControls3", sprite::spr_MenuItem, -100002, true, false, EVENTS(kBtnControls3Events)},
    {obj::obj_BtnControls4, "obj_BtnControls4", sprite::spr_MenuItem, -100002, true, false, EVENTS(kBtnControls4Events)},
    {obj::obj_BtnControls5, "obj_BtnControls5", sprite::spr_MenuItem, -100002, true, false, EVENTS(kBtnControls5Events)},
    {obj::obj_BtnControls6, "obj_BtnControls6", sprite::spr_MenuItem, -100002, true, false, EVENTS(kBtnControls6Events)},
    {obj::obj_BtnControls7, "obj_BtnControls7", sprite::spr_MenuItem, -100002, true, false, EVENTS(kBtnControls7Events)},
    {obj::obj_BtnControls8, "obj_BtnControls8", sprite::spr_MenuItem, -100002, true, false, EVENTS(kBtnControls8Events)},
    {obj::obj_BtnControls9, "obj_BtnControls9", sprite::spr_MenuItem, -100002, true, false, EVENTS(kBtnControls9Events)},
    {obj::obj_ShowStats, "obj_ShowStats", sprite::spr_Controller, -100002, true, false, EVENTS(kShowStatsEvents)},
    {obj::obj_Dialog, "obj_Dialog", sprite::spr_DialogBG, -999999, true, false, EVENTS(kDialogEvents)},
    {obj::obj_DialogYes, "obj_DialogYes", sprite::spr_DialogYes, -1000000, true, false, EVENTS(kDialogYesEvents)},
    {obj::obj_DialogNo, "obj_DialogNo", sprite::spr_DialogNo, -1000000, true, false, EVENTS(kDialogNoEvents)},
    {obj::obj_Loading, "obj_Loading", sprite::spr_LoadingBG, -9999999, true, true, EVENTS(kLoadingEvents)},
    {obj::obj_Credits, "obj_Credits", sprite::spr_Credits, -100, true, false, EVENTS(kCreditsEvents)},
    {obj::obj_FadeOut, "obj_FadeOut", sprite::spr_Controller, -9999999, true, true, EVENTS(kFadeOutEvents)},
};
#undef EVENTS
// Taken from the array, so it follows when rows are added or removed. It gives 42 for the rows
// above, and valid positions run from 0 to 41.
const int32_t kMenuObjectCount = int32_t(sizeof kMenuObjects / sizeof kMenuObjects[0]);

}  // namespace game
