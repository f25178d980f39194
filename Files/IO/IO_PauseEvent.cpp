/*
 * Holds a pause request until the next frame update turns it into a flag, so several requests
 * before one update count once.
 */
#include "Files/IO/IO_PauseEvent.h"

#include "Files/Base/Console.h"

namespace {
bool g_requested = false;
bool g_pausedThisFrame = false;
}  // namespace

void OS_RequestPauseEvent() { g_requested = true; }

void OS_UpdatePauseEvent() {
    // Requests on consecutive frames keep the flag raised, with no unregistered message in
    // between.
    if (g_requested) {
        Console_Main().Output("Pause event has been registered for this frame\n");
        g_pausedThisFrame = true;
        g_requested = false;
    } else if (g_pausedThisFrame) {
        Console_Main().Output("Pause event has been unregistered\n");
        g_pausedThisFrame = false;
    }
}

bool OS_IsPaused() { return g_pausedThisFrame; }

void OS_ResetPauseEvent() {
    g_requested = false;
    g_pausedThisFrame = false;
}
