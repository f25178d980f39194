// Game start and end, and room switching: building the running copy of a room with its instances
// and their creation events, carrying persistent instances from one room to the next, and keeping
// persistent rooms for a later visit.
#pragma once

#include <cstdint>

class CRoom;

void Run_GameStart();
void Run_GameEnd();
// Makes room n current (building its running copy unless it was kept) and runs its start.
void Run_RoomStart(int32_t room, bool gameStart);
void Run_RoomEnd(bool gameEnd);
void SwitchRoom(int32_t room);
// Deletes every carried copy and frees the list (shutdown).
void Run_FreeCarried();
// The current room index, -1 when there is none.
int32_t Run_CurrentRoom();
// The running copy kept for a room index (the current room's too), null when none.
CRoom* Run_StoredRoom(int32_t room);
// Persistent instances waiting for the next room.
int32_t Run_CarriedCount();

// SEAM: what room switching needs of start-up, input, extensions and the run globals, until the
// start-up work is merged and these become direct calls. Any of them may be null.
struct RunRoomServices {
    bool (*unitTestMode)();        // "-headless": the process ends after a new room's code
    void (*clearInput)();          // at game start
    void (*resetRunGlobals)();     // score, lives, cursor sprite, transition, step counter
    bool (*initExtensions)();      // false stops the game start
    bool (*finishExtensions)();    // false stops the game end
    bool (*waitForDebugger)();     // true: the first room waits for the debugger
    void (*setTransitionKind)(int32_t kind);
};
void Run_SetRoomServices(const RunRoomServices& services);
const RunRoomServices& Run_GetRoomServices();
