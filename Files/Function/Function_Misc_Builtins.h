// The built-in bodies of the miscellaneous group, for its registration table.
#pragma once

#include "Files/Code/Code_Value.h"

#define MISC_BUILTIN(name) void name(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args)

MISC_BUILTIN(F_EventInherited);
MISC_BUILTIN(F_EventPerform);
MISC_BUILTIN(F_EventUser);
MISC_BUILTIN(F_EventPerformObject);
MISC_BUILTIN(F_ExternalCall);
MISC_BUILTIN(F_ShowDebugMessage);
MISC_BUILTIN(F_AlarmSet);
MISC_BUILTIN(F_AlarmGet);
MISC_BUILTIN(F_VariableGlobalExists);
MISC_BUILTIN(F_VariableInstanceGet);
MISC_BUILTIN(F_VariableInstanceSet);
MISC_BUILTIN(F_VariableInstanceGetNames);
MISC_BUILTIN(F_DateGetWeek);
MISC_BUILTIN(F_DateLeapYear);
MISC_BUILTIN(F_DateIsToday);
MISC_BUILTIN(F_DateSetTimezone);
MISC_BUILTIN(F_DateGetTimezone);
MISC_BUILTIN(F_GameSetSpeed);
MISC_BUILTIN(F_GameGetSpeed);

// The body of the group's built-ins that the event, external-library, debugger, global-variable,
// date, window, clipboard and process services provide: their rows name it until those services
// are built, and the result stays undefined.
// The window and process built-ins.
MISC_BUILTIN(F_ShowDebugOverlay);
MISC_BUILTIN(F_SetProgramPriority);
MISC_BUILTIN(F_SetApplicationTitle);
MISC_BUILTIN(F_ClipboardHasText);
MISC_BUILTIN(F_ClipboardGetText);
MISC_BUILTIN(F_ClipboardSetText);
MISC_BUILTIN(F_WindowHandle);
MISC_BUILTIN(F_WindowDevice);
MISC_BUILTIN(F_MiscPending);

#undef MISC_BUILTIN
