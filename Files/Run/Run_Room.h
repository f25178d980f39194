// Game start and end, and room switching: building the running copy of a room with its instances
// and their creation events, carrying persistent instances from one room to the next, and keeping
// persistent rooms for a later visit.
#pragma once

#include <cstdint>

class CRoom;

// The sound module sits above the frame loop: it installs its per-frame step and the stop of
// every sound at the end of the game at start-up.
struct RunSoundHooks {
    void (*tick)() = nullptr;
    void (*stopAll)() = nullptr;
};
void Run_SetSoundHooks(const RunSoundHooks& hooks);
void Run_SoundTick();

// What the loop asks of the start-up above it: whether a relaunch waits (the loop then quits), and
// whether the runner runs headless for a unit test (the room's creation code then ends the
// process). The start-up installs them when the process starts; without them both are false.
struct RunRunnerHooks {
    bool (*relaunchPending)() = nullptr;
    bool (*unitTestMode)() = nullptr;
};
void Run_SetRunnerHooks(const RunRunnerHooks& hooks);
bool Run_RelaunchPending();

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
// The stored rooms as a saved game restores them: the slot count, a slot's room (the room in it
// destroyed first), and the index of the current room.
int32_t Run_StoredRoomCount();
void Run_ResizeStoredRooms(int32_t count);
void Run_DestroyStoredRoom(int32_t room);
void Run_SetStoredRoom(int32_t room, CRoom* stored);
void Run_SetCurrentRoomIndex(int32_t room);
