/*
 * Holds one pending room code and one quit flag; a later room code replaces an earlier one.
 */
#include "Files/Code/Code_Pending.h"
#include "Platform/ModuleState.h"

int32_t g_pendingRoom = kPendingRoomNone;

namespace {
bool g_quitRequested = false;
}  // namespace

void Run_SetPendingRoom(int32_t code) { g_pendingRoom = code; }

void Run_RequestQuit() { g_quitRequested = true; }
bool Run_QuitRequested() { return g_quitRequested; }
void Run_ClearQuitRequest() { g_quitRequested = false; }

void Run_ResetPending() {
    g_pendingRoom = kPendingRoomNone;
    g_quitRequested = false;
}

namespace {
// Initializing this constant registers the reset at program start, without an explicit call.
const bool kResetRegistered = Module_RegisterReset(kLevelCode, Run_ResetPending);
}  // namespace
