// The window and process built-ins of the miscellaneous group: the debug overlay switch, the
// process priority, the window title, the clipboard and the native handles.
#include "Files/Code/Code_Argument.h"
#include "Files/Function/Function_Misc_Builtins.h"
#include "Files/Debug/Debug_Overlay.h"

#define PLATFORM_BUILTIN(name) void name(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args)

PLATFORM_BUILTIN(F_ShowDebugOverlay) { DebugOverlay_SetFlag(kOverlayStats, Arg_Bool(args, 0)); }
