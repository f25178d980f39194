// The interaction built-ins that show nothing on this platform (splash screens, message-box
// styling, menus, colour and folder pickers, GPIO), show_error, and the highscore built-ins over
// the table of ten places (Files/Run/Run_Score). The stubs take their arguments and answer their fixed result; the display stubs clear
// the input, so that keys held while they would have been shown do not reach the game.
#include <cstdio>
#include <string>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_BuiltinVariable.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Result.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Debug/Debug_EventTags.h"
#include "Files/Font/Font_Text.h"
#include "Files/Function/Function_Interaction.h"
#include "Files/Function/Function_Interaction_Builtins.h"
#include "Files/IO/IO_Main.h"
#include "Files/Run/Run_Score.h"

namespace {

// Calls for dialogs, pickers and styling print a console line through Say or do nothing visible,
// and those that return something give a fixed answer. The score handlers use the table behind the
// HighScore_ functions and check a place before reading its name or value for the script. Text
// replaces a result that may already hold a value, so it frees the old one before storing the new
// string.
void Text(ScriptValue* result, const char* text) {
    Value_Free(result);
    Value_MakeString(result, text);
}

// Places 1 to 10 have a value; others none.
bool IsPlace(int32_t place) { return place >= 1 && place <= kHighScoreCount; }

// The score is read through the getter of the built-in variable "score", found by name and called
// without an instance, so the result follows whatever that getter reports.
int32_t CurrentScore() {
    const int32_t variable = Variable_FindBuiltin("score");
    const BuiltinVariable* record = variable >= 0 ? Variable_GetBuiltin(variable) : nullptr;
    ScriptValue value;
    // The value starts at 0, which is the answer when the variable or its getter is not found. It
    // also gives the getter an initialised value to write to.
    Value_MakeReal(&value, 0);
    if (record && record->getter) record->getter(nullptr, kArrayNoIndex, &value);
    const int32_t score = Value_ToInt32(&value);
    // Freed only after the conversion, in case the getter stored something that holds memory.
    Value_Free(&value);
    return score;
}

// The line is passed as an argument, not as the format, so a percent sign in it would be printed
// as it stands.
void Say(const char* line) { Console_Main().Output("%s", line); }

}  // namespace

// The result is left as the caller set it.
INTERACTION_BUILTIN(F_NoEffect) {}

INTERACTION_BUILTIN(F_ClearsInput) { IO_Clear(); }

INTERACTION_BUILTIN(F_ShowError) {
    const char* text = Arg_String(args, 0);
    // A missing text is shown as an empty one, so the error call does not receive null.
    Error_ShowAction(text ? text : "", Arg_Bool(args, 1));
    if (Debug_TagsWanted()) Debug_AddEventTag(kDebugTagDialog, "Show error");
}

INTERACTION_BUILTIN(F_ShowInfo) {
    Say("show_info(str) not supported\n");
    IO_Clear();
}

INTERACTION_BUILTIN(F_LoadInfo) {
    Say("load_info(str) not supported\n");
    // Answers 0 and, unlike F_ShowInfo, leaves the input alone.
    Value_SetReal(result, 0);
}

INTERACTION_BUILTIN(F_ShowMessageExt) {
    Say("show_message_ext(str,but1,but2,but3) not impleneted\n");
    // The fixed answer is 1 here, not the 0 of the menus, so a script that branches on the result
    // takes its path for 1.
    Value_SetReal(result, 1);
    IO_Clear();
}

// The message-box styling built-ins: a console line each, word for word.
#define MESSAGE_STUB(fn, line) \
    INTERACTION_BUILTIN(fn) { Say(line); }
// These set no result and do not clear the input, which is what separates them from the pickers
// below.
MESSAGE_STUB(F_MessageBackground, "message_background(back) not impleneted\n")
MESSAGE_STUB(F_MessageButton, "message_button(spr) not impleneted\n")
MESSAGE_STUB(F_MessageAlpha, "message_alpha(alpha) not impleneted\n")
MESSAGE_STUB(F_MessageTextFont, "message_text_font(name,size,color,style) not impleneted\n")
MESSAGE_STUB(F_MessageButtonFont, "message_button_font(name,size,color,style) not impleneted\n")
MESSAGE_STUB(F_MessageInputFont, "message_input_font(name,size,color,style) not impleneted\n")
MESSAGE_STUB(F_MessageMouseColor, "message_mouse_color(col) not impleneted\n")
MESSAGE_STUB(F_MessageInputColor, "message_input_color(col) not impleneted\n")
MESSAGE_STUB(F_MessagePosition, "message_position(x,y) not impleneted\n")
MESSAGE_STUB(F_MessageSize, "message_size(w,h)not impleneted\n")
MESSAGE_STUB(F_MessageCaption, "message_caption(show,str) not impleneted\n")
#undef MESSAGE_STUB

// Pickers and menus: a console line, their fixed answer, and the input cleared.
#define PICKER_STUB(fn, line, answer) \
    INTERACTION_BUILTIN(fn) {         \
        Say(line);                    \
        answer;                       \
        IO_Clear();                   \
    }
PICKER_STUB(F_ShowMenu, "show_menu(str,default) not implemented.\n", Value_SetReal(result, 0))
PICKER_STUB(F_ShowMenuPos, "show_menu_pos(X,Y,str,default) not implemented.\n", Value_SetReal(result, 0))
PICKER_STUB(F_GetColor, "get_color(def) is not implemented\n", Value_SetReal(result, 0))
PICKER_STUB(F_GetDirectory, "get_directory(dname) not implemented.\n", Text(result, ""))
PICKER_STUB(F_GetDirectoryAlt, "get_directory_alt(capt,root) not implemented.\n", Text(result, ""))
#undef PICKER_STUB

INTERACTION_BUILTIN(F_HighscoreSetStrings) { HighScore_SetNobody(Arg_String(args, 1)); }

INTERACTION_BUILTIN(F_HighscoreClear) { HighScore_Clear(); }

INTERACTION_BUILTIN(F_HighscoreAdd) {
    const char* name = Arg_String(args, 0);
    HighScore_Add(name, Arg_Int32(args, 1));
}

INTERACTION_BUILTIN(F_HighscoreAddCurrent) {
    // The entry goes in under the fixed name "DEFAULT", since the script passes no name with this
    // call.
    HighScore_Add("DEFAULT", CurrentScore());
    IO_Clear();
}

INTERACTION_BUILTIN(F_HighscoreValue) {
    const int32_t place = Arg_Int32(args, 0);
    // For a place such as 0 or 11 the table is not asked and the result stays as the caller set
    // it.
    if (IsPlace(place)) Value_SetReal(result, HighScore_GetValue(place));
}

INTERACTION_BUILTIN(F_HighscoreName) {
    const int32_t place = Arg_Int32(args, 0);
    // The same range rule applies; within it, Text releases the old result before the name is
    // stored.
    if (IsPlace(place)) Text(result, HighScore_GetName(place));
}

INTERACTION_BUILTIN(F_DrawHighscore) {
    const float x1 = Arg_Float(args, 0);
    const int32_t y1 = Arg_Int32(args, 1);
    const float x2 = Arg_Float(args, 2);
    const int32_t y2 = Arg_Int32(args, 3);
    // The division drops the remainder: y1 = 100 and y2 = 250 give a step of 15 and rows from 100
    // to 235. A height under ten gives 0, and all rows land on y1.
    const int32_t step = (y2 - y1) / kHighScoreCount;
    int32_t y = y1;
    for (int32_t place = 1; place <= kHighScoreCount; ++place) {
        // Sixteen bytes are enough for the longest 32-bit number, -2147483648, which needs 11
        // characters and the closing zero.
        char score[16];
        snprintf(score, sizeof score, "%d", HighScore_GetValue(place));
        Text_Draw(x1, float(y), HighScore_GetName(place), -1, -1);
        // The score is aligned to the right edge: with x2 = 300 and a text 40 wide, it starts at
        // 260.
        Text_Draw(x2 - float(Text_Width(score, -1, -1)), float(y), score, -1, -1);
        y += step;
    }
}
