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
