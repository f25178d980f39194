// The built-in bodies of the interaction group, for its registration table.
#pragma once

#include "Files/Code/Code_Value.h"

// Declares the bodies that the interaction group's registration table points at. One macro spells
// the shared signature, so a body fits a table row as a plain function pointer, whichever source
// file defines it. A call hands over its arguments as args with their number in argc, and the body
// writes its answer through result instead of returning it. The same macro can open a definition,
// as the joystick bodies do, which then use the parameter names result and args from here. A new
// built-in needs a declaration here, a body and a row in the table.
#define INTERACTION_BUILTIN(name) \
    void name(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args)

INTERACTION_BUILTIN(F_HighscoreShow);
INTERACTION_BUILTIN(F_KeyboardGetNumlock);
INTERACTION_BUILTIN(F_KeyboardSetNumlock);
INTERACTION_BUILTIN(F_KeyboardKeyPress);
INTERACTION_BUILTIN(F_KeyboardKeyRelease);
INTERACTION_BUILTIN(F_KeyboardSetMap);
INTERACTION_BUILTIN(F_KeyboardGetMap);
INTERACTION_BUILTIN(F_KeyboardUnsetMap);
INTERACTION_BUILTIN(F_KeyboardCheck);
INTERACTION_BUILTIN(F_KeyboardCheckPressed);
INTERACTION_BUILTIN(F_KeyboardCheckReleased);
INTERACTION_BUILTIN(F_KeyboardCheckDirect);
INTERACTION_BUILTIN(F_MouseCheckButton);
INTERACTION_BUILTIN(F_MouseCheckButtonPressed);
INTERACTION_BUILTIN(F_MouseCheckButtonReleased);
INTERACTION_BUILTIN(F_MouseWheelUp);
INTERACTION_BUILTIN(F_MouseWheelDown);
INTERACTION_BUILTIN(F_KeyboardClear);
INTERACTION_BUILTIN(F_MouseClear);
INTERACTION_BUILTIN(F_IoClear);
INTERACTION_BUILTIN(F_IoHandle);
INTERACTION_BUILTIN(F_KeyboardWait);
INTERACTION_BUILTIN(F_MouseWait);
// Bound to two rows each, the plain one with 2 arguments and the _ext one with 4. The body tells
// them apart by argc >= 4.
INTERACTION_BUILTIN(F_GetOpenFilename);
INTERACTION_BUILTIN(F_GetSaveFilename);
INTERACTION_BUILTIN(F_ShowMessage);
INTERACTION_BUILTIN(F_ShowQuestion);
INTERACTION_BUILTIN(F_GetString);
INTERACTION_BUILTIN(F_GetInteger);
INTERACTION_BUILTIN(F_JoystickExists);
INTERACTION_BUILTIN(F_JoystickDirection);
INTERACTION_BUILTIN(F_JoystickName);
INTERACTION_BUILTIN(F_JoystickAxes);
INTERACTION_BUILTIN(F_JoystickButtons);
INTERACTION_BUILTIN(F_JoystickHasPov);
// Buttons count from 1 to 32; a number outside that range reads as not pressed.
INTERACTION_BUILTIN(F_JoystickCheckButton);
INTERACTION_BUILTIN(F_JoystickXpos);
INTERACTION_BUILTIN(F_JoystickYpos);
INTERACTION_BUILTIN(F_JoystickZpos);
INTERACTION_BUILTIN(F_JoystickRpos);
INTERACTION_BUILTIN(F_JoystickUpos);
INTERACTION_BUILTIN(F_JoystickVpos);
// Gives degrees, so a raw 9000 becomes 90, or -1 when there is no direction or no answer.
INTERACTION_BUILTIN(F_JoystickPov);

// The asynchronous dialogs (Function_DialogsAsync.cpp).
INTERACTION_BUILTIN(F_ShowMessageAsync);
INTERACTION_BUILTIN(F_ShowQuestionAsync);
// Serves both get_string_async and get_integer_async.
INTERACTION_BUILTIN(F_GetStringAsync);
INTERACTION_BUILTIN(F_GetLoginAsync);

// Stubs, show_error and the highscore table (Function_InteractionStubs.cpp).
INTERACTION_BUILTIN(F_NoEffect);
INTERACTION_BUILTIN(F_ClearsInput);
INTERACTION_BUILTIN(F_ShowError);
INTERACTION_BUILTIN(F_ShowInfo);
INTERACTION_BUILTIN(F_LoadInfo);
INTERACTION_BUILTIN(F_ShowMessageExt);
INTERACTION_BUILTIN(F_MessageBackground);
INTERACTION_BUILTIN(F_MessageButton);
INTERACTION_BUILTIN(F_MessageAlpha);
INTERACTION_BUILTIN(F_MessageTextFont);
INTERACTION_BUILTIN(F_MessageButtonFont);
INTERACTION_BUILTIN(F_MessageInputFont);
INTERACTION_BUILTIN(F_MessageMouseColor);
INTERACTION_BUILTIN(F_MessageInputColor);
INTERACTION_BUILTIN(F_MessagePosition);
INTERACTION_BUILTIN(F_MessageSize);
INTERACTION_BUILTIN(F_MessageCaption);
INTERACTION_BUILTIN(F_ShowMenu);
INTERACTION_BUILTIN(F_ShowMenuPos);
INTERACTION_BUILTIN(F_GetColor);
INTERACTION_BUILTIN(F_GetDirectory);
INTERACTION_BUILTIN(F_GetDirectoryAlt);
INTERACTION_BUILTIN(F_HighscoreSetStrings);
INTERACTION_BUILTIN(F_HighscoreClear);
INTERACTION_BUILTIN(F_HighscoreAdd);
INTERACTION_BUILTIN(F_HighscoreAddCurrent);
INTERACTION_BUILTIN(F_HighscoreValue);
INTERACTION_BUILTIN(F_HighscoreName);
INTERACTION_BUILTIN(F_DrawHighscore);
