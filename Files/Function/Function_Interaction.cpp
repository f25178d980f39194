// The keyboard and mouse built-ins of the interaction group. They read and change the live input
// set through the input layer's accessors; synthesised keys reach this program only, through the
// host's key messages.
#include "Files/Function/Function_Interaction.h"

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Value.h"
#include "Files/Function/Function_Interaction_Builtins.h"
#include "Files/IO/IO_Main.h"
#include "Files/Run/Run_MessagePump.h"
#include "Platform/Host.h"

namespace {

// Key and button queries go through CheckKey and CheckButton, which interpret the special codes
// and call the state function they are given, so held, pressed and released follow the same rules.
// The direct key check bypasses them and asks the host. Handlers that clear input pump the waiting
// messages first, then wipe the state. The script's mouse handlers use device 0.
constexpr int32_t kVkNumLock = 0x90;

void Result(ScriptValue* result, bool b) { Value_MakeReal(result, b ? 1.0 : 0.0); }

// -1 any button of 1..3, 0 none of them, 1..3 that button, anything else false.
bool CheckButton(int32_t button, int32_t device, bool (*state)(int32_t, int32_t)) {
    // With only button 2 held, -1 and 2 give true, while 0, 1 and 3 give false.
    if (button == -1) return state(1, device) || state(2, device) || state(3, device);
    if (button == 0) return !state(1, device) && !state(2, device) && !state(3, device);
    if (button >= 1 && button <= 3) return state(button, device);
    return false;
}

// 0 no key, 1 any key, 2..255 that key, anything else false.
bool CheckKey(int32_t key, bool (*state)(int32_t)) {
    if (key == 0 || key == 1) {
        bool any = false;
        // The scan stops at the first active key. If only key 65 is down, it ends there, and code
        // 1 answers true and code 0 false.
        for (int32_t k = 0; k < 256 && !any; ++k) any = state(k);
        return key == 0 ? !any : any;
    }
    // The range is tested first, so the state function never sees a code outside 2 to 255 from
    // here.
    return key >= 2 && key <= 255 && state(key);
}

bool NumLockOn() { return Host_GetKeyState(kVkNumLock) > 0; }

}  // namespace

bool Mouse_CheckButton(int32_t button, int32_t device) { return CheckButton(button, device, IO_MouseButtonDown); }
bool Mouse_CheckButtonPressed(int32_t button, int32_t device) {
    return CheckButton(button, device, IO_MouseButtonPressed);
}
bool Mouse_CheckButtonReleased(int32_t button, int32_t device) {
    return CheckButton(button, device, IO_MouseButtonReleased);
}

INTERACTION_BUILTIN(F_KeyboardGetNumlock) { Result(result, NumLockOn()); }

INTERACTION_BUILTIN(F_KeyboardSetNumlock) {
    // A key press flips the lock, so one is sent only when the wanted state differs; otherwise
    // asking for "on" twice would turn it off.
    if (Arg_Bool(args, 0) == NumLockOn()) return;
    Host_SynthesiseKey(kVkNumLock, true);
    Host_SynthesiseKey(kVkNumLock, false);
}

INTERACTION_BUILTIN(F_KeyboardKeyPress) { Host_SynthesiseKey(Arg_Int32(args, 0), true); }
INTERACTION_BUILTIN(F_KeyboardKeyRelease) { Host_SynthesiseKey(Arg_Int32(args, 0), false); }

INTERACTION_BUILTIN(F_KeyboardSetMap) { IO_SetKeyMap(Arg_Int32(args, 0), Arg_Int32(args, 1)); }
INTERACTION_BUILTIN(F_KeyboardGetMap) { Value_MakeReal(result, IO_GetKeyMap(Arg_Int32(args, 0))); }
INTERACTION_BUILTIN(F_KeyboardUnsetMap) { IO_ResetKeyMap(); }

INTERACTION_BUILTIN(F_KeyboardCheck) { Result(result, CheckKey(Arg_Int32(args, 0), IO_KeyDown)); }
INTERACTION_BUILTIN(F_KeyboardCheckPressed) { Result(result, CheckKey(Arg_Int32(args, 0), IO_KeyPressed)); }
INTERACTION_BUILTIN(F_KeyboardCheckReleased) { Result(result, CheckKey(Arg_Int32(args, 0), IO_KeyReleased)); }
// The code goes to the host unchanged, so 0 and 1 do not have the meanings CheckKey gives them.
INTERACTION_BUILTIN(F_KeyboardCheckDirect) { Result(result, Host_IsKeyDown(Arg_Int32(args, 0))); }

INTERACTION_BUILTIN(F_MouseCheckButton) { Result(result, Mouse_CheckButton(Arg_Int32(args, 0), 0)); }
INTERACTION_BUILTIN(F_MouseCheckButtonPressed) { Result(result, Mouse_CheckButtonPressed(Arg_Int32(args, 0), 0)); }
INTERACTION_BUILTIN(F_MouseCheckButtonReleased) {
    Result(result, Mouse_CheckButtonReleased(Arg_Int32(args, 0), 0));
}

INTERACTION_BUILTIN(F_MouseWheelUp) { Result(result, IO_MouseWheelUp(0)); }
INTERACTION_BUILTIN(F_MouseWheelDown) { Result(result, IO_MouseWheelDown(0)); }

INTERACTION_BUILTIN(F_KeyboardClear) {
    const int32_t key = Arg_Int32(args, 0);
    // Pumping must come before clearing: a key message still waiting would otherwise be handled
    // later and set the key again.
    Message_Pump();
    IO_ClearKey(key);
}

INTERACTION_BUILTIN(F_MouseClear) {
    const int32_t button = Arg_Int32(args, 0);
    Message_Pump();
    // Only -1 spreads to buttons 1 to 3; other values, 0 included, are passed on as they are.
    if (button == -1) {
        for (int32_t b = 1; b <= 3; ++b) IO_ClearMouseButton(b, 0);
    } else {
        IO_ClearMouseButton(button, 0);
    }
}

INTERACTION_BUILTIN(F_IoClear) {
    Message_Pump();
    IO_Clear();
}

// Takes in waiting messages without clearing anything, so a script that loops on a key check can
// see new input.
INTERACTION_BUILTIN(F_IoHandle) { Message_Pump(); }

INTERACTION_BUILTIN(F_KeyboardWait) { IO_WaitForKey(); }
INTERACTION_BUILTIN(F_MouseWait) { IO_WaitForMouseButton(); }
