// The interaction group's registration table. The order of the rows fixes the built-in indices
// that compiled code is bound to.
#include <cstddef>

#include "Files/Base/Common.h"
#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_Interaction.h"
#include "Files/Function/Function_Interaction_Builtins.h"

namespace {

// Lists the interaction built-ins as rows of script name, body and argument count, and hands them
// to the function registry in a fixed order. The rows are split into three tables because the
// joystick ones in the middle are left out for data files of the new format, which get the gesture
// functions at the end instead. Several names share one body, such as F_NoEffect for calls that do
// nothing and F_ClearsInput for the splash and picture calls. A row added, removed or moved shifts
// the index of each row behind it, so a name without a working body keeps its place.
constexpr BuiltinRow kRowsBeforeJoysticks[] = {
    {"splash_set_caption", F_NoEffect, 1},
    {"splash_set_fullscreen", F_NoEffect, 1},
    {"splash_set_border", F_NoEffect, 1},
    {"splash_set_size", F_NoEffect, 2},
    {"splash_set_adapt", F_NoEffect, 1},
    {"splash_set_top", F_NoEffect, 1},
    {"splash_set_color", F_NoEffect, 1},
    {"splash_set_main", F_NoEffect, 1},
    {"splash_set_scale", F_NoEffect, 1},
    {"splash_set_cursor", F_NoEffect, 1},
    {"splash_set_interrupt", F_NoEffect, 1},
    {"splash_set_stop_key", F_NoEffect, 1},
    {"splash_set_stop_mouse", F_NoEffect, 1},
    {"splash_show_video", F_ClearsInput, 2},
    {"splash_show_image", F_ClearsInput, 2},
    {"splash_show_text", F_ClearsInput, 2},
    {"show_image", F_ClearsInput, 3},
    {"show_video", F_ClearsInput, 3},
    {"show_text", F_ClearsInput, 4},
    {"show_message", F_ShowMessage, 1},
    {"show_question", F_ShowQuestion, 1},
    {"show_message_async", F_ShowMessageAsync, 1},
    {"show_question_async", F_ShowQuestionAsync, 1},
    {"show_error", F_ShowError, 2},
    {"show_info", F_ShowInfo, 0},
    {"load_info", F_LoadInfo, 1},
    {"highscore_show", F_ClearsInput, 1},
    {"highscore_set_background", F_NoEffect, 1},
    {"highscore_set_border", F_NoEffect, 1},
    {"highscore_set_font", F_NoEffect, 3},
    {"highscore_set_strings", F_HighscoreSetStrings, 3},
    {"highscore_set_colors", F_NoEffect, 3},
    {"highscore_show_ext", F_ClearsInput, 7},
    {"highscore_clear", F_HighscoreClear, 0},
    {"highscore_add", F_HighscoreAdd, 2},
    {"highscore_add_current", F_HighscoreAddCurrent, 0},
    {"highscore_value", F_HighscoreValue, 1},
    {"highscore_name", F_HighscoreName, 1},
    {"draw_highscore", F_DrawHighscore, 4},
    {"show_message_ext", F_ShowMessageExt, 4},
    {"message_background", F_MessageBackground, 1},
    {"message_button", F_MessageButton, 1},
    {"message_alpha", F_MessageAlpha, 1},
    {"message_text_font", F_MessageTextFont, 4},
    {"message_button_font", F_MessageButtonFont, 4},
    {"message_input_font", F_MessageInputFont, 4},
    {"message_mouse_color", F_MessageMouseColor, 1},
    {"message_input_color", F_MessageInputColor, 1},
    {"message_position", F_MessagePosition, 2},
    {"message_size", F_MessageSize, 2},
    {"message_caption", F_MessageCaption, 2},
    {"show_menu", F_ShowMenu, 2},
    {"show_menu_pos", F_ShowMenuPos, 4},
    {"get_integer", F_GetInteger, 2},
    {"get_integer_async", F_GetStringAsync, 2},
    {"get_string", F_GetString, 2},
    {"get_string_async", F_GetStringAsync, 2},
    {"get_login_async", F_GetLoginAsync, 2},
    {"get_color", F_GetColor, 1},
    {"get_open_filename", F_GetOpenFilename, 2},
    {"get_save_filename", F_GetSaveFilename, 2},
    {"get_open_filename_ext", F_GetOpenFilename, 4},
    {"get_save_filename_ext", F_GetSaveFilename, 4},
    {"get_directory", F_GetDirectory, 1},
    {"get_directory_alt", F_GetDirectoryAlt, 2},
    {"keyboard_get_numlock", F_KeyboardGetNumlock, 0},
    {"keyboard_set_numlock", F_KeyboardSetNumlock, 1},
    {"keyboard_key_press", F_KeyboardKeyPress, 1},
    {"keyboard_key_release", F_KeyboardKeyRelease, 1},
    {"keyboard_set_map", F_KeyboardSetMap, 2},
    {"keyboard_get_map", F_KeyboardGetMap, 1},
    {"keyboard_unset_map", F_KeyboardUnsetMap, 0},
    {"keyboard_check", F_KeyboardCheck, 1},
    {"keyboard_check_pressed", F_KeyboardCheckPressed, 1},
    {"keyboard_check_released", F_KeyboardCheckReleased, 1},
    {"keyboard_check_direct", F_KeyboardCheckDirect, 1},
    {"mouse_check_button", F_MouseCheckButton, 1},
    {"mouse_check_button_pressed", F_MouseCheckButtonPressed, 1},
    {"mouse_check_button_released", F_MouseCheckButtonReleased, 1},
    {"mouse_wheel_up", F_MouseWheelUp, 0},
    {"mouse_wheel_down", F_MouseWheelDown, 0},
};

// Registered only for data files of the old format.
constexpr BuiltinRow kJoystickRows[] = {
    {"joystick_exists", F_JoystickExists, 1},
    {"joystick_direction", F_JoystickDirection, 1},
    {"joystick_name", F_JoystickName, 1},
    {"joystick_axes", F_JoystickAxes, 1},
    {"joystick_buttons", F_JoystickButtons, 1},
    {"joystick_has_pov", F_JoystickHasPov, 1},
    {"joystick_check_button", F_JoystickCheckButton, 2},
    {"joystick_xpos", F_JoystickXpos, 1},
    {"joystick_ypos", F_JoystickYpos, 1},
    {"joystick_zpos", F_JoystickZpos, 1},
    {"joystick_rpos", F_JoystickRpos, 1},
    {"joystick_upos", F_JoystickUpos, 1},
    {"joystick_vpos", F_JoystickVpos, 1},
    {"joystick_pov", F_JoystickPov, 1},
};

// These rows have two possible positions. Counted from 0 at the group's first row, keyboard_clear
// stands at 81 in the new format, right after the 81 rows of the first table, and at 95 in the old
// one, after 14 joystick rows more.
constexpr BuiltinRow kRowsAfterJoysticks[] = {
    {"keyboard_clear", F_KeyboardClear, 1},
    {"mouse_clear", F_MouseClear, 1},
    {"io_clear", F_IoClear, 0},
    {"io_handle", F_IoHandle, 0},
    {"device_mouse_dbclick_enable", F_NoEffect, 0},
    {"keyboard_wait", F_KeyboardWait, 0},
    {"mouse_wait", F_MouseWait, 0},
    {"browser_input_capture", F_NoEffect, 1},
    {"gpio_set", F_NoEffect, 2},
    {"gpio_clear", F_NoEffect, 1},
    {"gpio_get", F_NoEffect, 1},
    {"gpio_set_mode", F_NoEffect, 2},
    {"F_GPIO_Set_Function", F_NoEffect, 2},
};

}  // namespace

// Must run once the format of the data file is known, since Game_IsNewFormat decides here which
// rows exist. The four steps must keep their order, as it sets the indices.
void InteractionFunctions_Register() {
    // These rows come first in both formats, so their positions do not depend on the format.
    Code_Function_RegisterRows(kRowsBeforeJoysticks, 0);
    // Skipped as a whole table for the new format: no empty places are left behind, and the next
    // table moves up by 14.
    if (!Game_IsNewFormat()) Code_Function_RegisterRows(kJoystickRows, 0);
    // Has to follow the joystick rows; registered earlier, it would take their indices in old
    // files.
    Code_Function_RegisterRows(kRowsAfterJoysticks, 0);
    // Gestures come last, so they extend the group in the new format without moving a row above
    // them. There they begin 94 places after the group's first row: 81 and then 13.
    if (Game_IsNewFormat()) Gesture_Register();
}
