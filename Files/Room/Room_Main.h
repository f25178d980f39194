// The room table: one template room per room index with its name, the room order taken from the
// header, the instance and tile id counters, and the rooms added at run time.
#pragma once

#include <cstdint>

class CRoom;
struct GameChunk;

// Empties the table, the names and the room order.
void Room_Init();
// The ROOM reader: a template room per record. False (the data reported) when the chunk or a
// record does not hold together.
bool Room_Load(const GameChunk& chunk);
// The room order from the header chunk, at the place its data version gives.
bool Room_LoadOrder(const GameChunk& header);
bool Room_Prepare();
// Clears the current room, the table, the order and every name.
void Room_Free();

// Instance and tile ids are unique over the whole game; new ones take the last plus one.
void Room_SetLastInstanceId(int32_t id);
void Room_SetLastTileId(int32_t id);
int32_t Room_GetLastInstanceId();
int32_t Room_GetLastTileId();
int32_t Room_NextTileId();

int32_t Room_Count();
// Null outside 0 to count-1 and for an empty slot.
CRoom* Room_Get(int32_t index);
bool Room_Exists(int32_t index);
// "<undefined>" when the room does not exist.
const char* Room_GetName(int32_t index);
// The first index whose room has exactly that name, or -1.
int32_t Room_FindByName(const char* name);

int32_t Room_OrderCount();
int32_t Room_OrderEntry(int32_t position);  // -1 outside the order
void Room_SetOrder(const int32_t* rooms, int32_t count);
int32_t Room_First();  // -1 when the order is empty
int32_t Room_Last();
// The current room's speed; false when there is no current room.
bool Room_GetCurrentSpeed(int32_t* speed);
// The entry before (after) the one equal to room; -1 with fewer than two entries or when the room
// is not in the order.
int32_t Room_Previous(int32_t room);
int32_t Room_Next(int32_t room);

// room_add: a new empty room named "__newroom<n>"; its index.
int32_t Room_Add();
// room_duplicate: a copy of a room's record (no instances made); its index, or -1.
int32_t Room_Duplicate(int32_t index);
// room_assign: the target becomes a copy of the source; false when either is missing.
bool Room_Assign(int32_t index, int32_t source);

// The room built-ins of the resource group.
void Room_RegisterFunctions();
