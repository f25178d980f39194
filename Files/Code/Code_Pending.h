// What the frame asks the loop to do once it is over: the pending-room code and the quit request.
// Code, error reports and events end, restart or switch the game here, beneath the frame loop that
// reads it (the names keep the frame loop's prefix: it is the one reader).
#pragma once

#include <cstdint>

constexpr int32_t kPendingRoomNone = -1;
constexpr int32_t kPendingRoomEnd = -100;
constexpr int32_t kPendingRoomRestart = -200;
constexpr int32_t kPendingRoomLoad = -300;
constexpr int32_t kPendingRoomQuit = -400;

// -1 none, 0 or more a room, or one of the codes above.
extern int32_t g_pendingRoom;  // read through the getter below
inline int32_t Run_GetPendingRoom() { return g_pendingRoom; }
void Run_SetPendingRoom(int32_t code);

// The main loop stops at the end of the tick once a quit was asked for.
void Run_RequestQuit();
bool Run_QuitRequested();
void Run_ClearQuitRequest();

// Back to the start: no room change and no quit pending.
void Run_ResetPending();
