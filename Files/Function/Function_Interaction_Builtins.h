// The built-in bodies of the interaction group, for its registration table.
#pragma once

#include "Files/Code/Code_Value.h"

#define INTERACTION_BUILTIN(name) \
    void name(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args)

INTERACTION_BUILTIN(F_HighscoreShow);
INTERACTION_BUILTIN(F_HighscoreSetStrings);
INTERACTION_BUILTIN(F_HighscoreClear);
INTERACTION_BUILTIN(F_HighscoreAdd);
INTERACTION_BUILTIN(F_HighscoreAddCurrent);
INTERACTION_BUILTIN(F_HighscoreValue);
INTERACTION_BUILTIN(F_HighscoreName);
INTERACTION_BUILTIN(F_DrawHighscore);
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
INTERACTION_BUILTIN(F_GetOpenFilename);
INTERACTION_BUILTIN(F_GetSaveFilename);
INTERACTION_BUILTIN(F_ShowMessage);
INTERACTION_BUILTIN(F_ShowQuestion);
INTERACTION_BUILTIN(F_GetString);
INTERACTION_BUILTIN(F_GetInteger);

// The body of the group's rows that the dialog, highscore, splash, joystick and GPIO services
// provide: their rows name it until those services are built, and the result stays undefined.
INTERACTION_BUILTIN(F_InteractionPending);
