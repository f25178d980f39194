#include "Files/Run/Run_MessagePump.h"

#include "Files/Code/Code_Pending.h"
#include "Files/IO/IO_Main.h"
#include "Files/Run/Run_Loop.h"
#include "Platform/Host.h"

void Message_Pump() {
    // A quit ends the pump at once (the rest of the queue stays) and is used up by it.
    const bool open = Host_PumpEvents();
    if (!open || Run_QuitRequested()) {
        Host_ClearQuit();
        Run_ClearQuitRequest();
        Run_SetRunning(false);
    }
}

namespace {
// The input waits (keyboard_wait, mouse_wait) pump the messages and end with the game.
const bool g_waitHooksInstalled = [] {
    IO_SetWaitHooks(IOWaitHooks{Run_IsRunning, Message_Pump});
    return true;
}();
}  // namespace
