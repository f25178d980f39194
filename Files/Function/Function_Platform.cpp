// The window and process built-ins of the miscellaneous group: the process priority, the window
// title, the clipboard and the native handles.
#include <sys/resource.h>

#include <string>

#include "Files/Code/Code_Argument.h"
#include "Platform/ModuleState.h"
#include "Files/Function/Function_Misc_Builtins.h"
#include "Files/Function/Function_Platform.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Platform/Host.h"

#define PLATFORM_BUILTIN(name) void name(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args)

namespace {

// Without a video subsystem that can hold it (no display, or a driver without one) the
// clipboard lives in the process, so copying and pasting inside the game still works.
std::string g_localClipboard;
bool g_localHasText = false;

bool SystemClipboard() { return Host_HasSystemClipboard(); }

void Pointer(ScriptValue* result, const void* value) {
    result->ptr = const_cast<void*>(value);
    result->flags = 0;
    result->kind = VALUE_PTR;
}

}  // namespace

int32_t Platform_PriorityNice(int32_t level) {
    // Nice values stand in for the priority classes; the real-time class is never asked for,
    // since a busy game loop at real-time priority can starve the whole desktop.
    switch (level) {
        case 3: return -10;
        case 2: return -5;
        case 1: return -2;
        case -1: return 2;
        case -2: return 5;
        case -3: return 19;
        default: return 0;
    }
}

bool Clipboard_HasText() { return SystemClipboard() ? Host_ClipboardHasText() : g_localHasText; }

std::string Clipboard_GetText() {
    if (!SystemClipboard()) return g_localHasText ? g_localClipboard : std::string();
    return Host_GetClipboardText();
}

void Clipboard_SetText(const char* text) {
    if (SystemClipboard() && Host_SetClipboardText(text)) return;
    g_localClipboard = text;
    g_localHasText = text[0] != 0;
}

void Clipboard_Reset() {
    g_localClipboard.clear();
    g_localHasText = false;
}

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelFunction, Clipboard_Reset);
}  // namespace

// The calling thread (the main thread) gets the level's nice value. Raising the priority needs a
// privilege the game rarely has; without it the thread keeps its priority.
PLATFORM_BUILTIN(F_SetProgramPriority) { setpriority(PRIO_PROCESS, 0, Platform_PriorityNice(Arg_Int32(args, 0))); }

PLATFORM_BUILTIN(F_SetApplicationTitle) {
    const char* text = Arg_String(args, 0);
    Host_SetWindowTitle(Window_GetHandle(), text ? text : "");
}

PLATFORM_BUILTIN(F_ClipboardHasText) { Value_MakeReal(result, Clipboard_HasText() ? 1.0 : 0.0); }
PLATFORM_BUILTIN(F_ClipboardGetText) { Value_MakeString(result, Clipboard_GetText().c_str()); }
PLATFORM_BUILTIN(F_ClipboardSetText) {
    if (Value_Kind(&args[0]) != VALUE_STRING) {
        Value_MakeReal(result, 0.0);
        return;
    }
    const char* text = Value_StringText(&args[0]);
    Clipboard_SetText(text ? text : "");
}

PLATFORM_BUILTIN(F_WindowHandle) { Pointer(result, Window_GetHandle()); }
PLATFORM_BUILTIN(F_WindowDevice) { Pointer(result, Graphics_GetDevice()); }
