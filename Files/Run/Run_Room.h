// Game start and end, and room switching. The game-level steps are here; the rooms themselves
// (building a running room, its instances and their events) come with the room module, so until
// then a game whose room order names no existing room has nothing to run and ends at its first
// tick.
#pragma once

#include <cstdint>

void Run_GameStart();
void Run_GameEnd();
void Run_RoomStart(int32_t room, bool gameStart);
void Run_RoomEnd(bool gameEnd);
void SwitchRoom(int32_t room);
void Run_FreeCarried();
// The current room index, -1 when there is none.
int32_t Run_CurrentRoom();
