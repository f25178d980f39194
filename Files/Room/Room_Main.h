// The room table and the room order. The room order (from the header) and the id counters are
// read here; the ROOM reader and the rooms themselves are a stand-in until the room module is
// built, so the room table stays empty.
#pragma once

#include <cstdint>

struct GameChunk;

void Room_Init();  // empties the table, the names and the room order
void Room_InitCameras();  // the camera manager of new-format games
bool Room_Load(const GameChunk& chunk);
// The room order from the header chunk, at the place its data version gives.
bool Room_LoadOrder(const GameChunk& header);
void Room_SetLastInstanceId(int32_t id);
void Room_SetLastTileId(int32_t id);
int32_t Room_GetLastInstanceId();
int32_t Room_GetLastTileId();
bool Room_Prepare();
void Room_Free();

int32_t Room_Count();
bool Room_Exists(int32_t index);
int32_t Room_FindByName(const char* name);  // -1 when there is none
const char* Room_GetName(int32_t index);     // "<undefined>" when the room does not exist
int32_t Room_OrderCount();
int32_t Room_OrderEntry(int32_t position);  // -1 outside the order
int32_t Room_First();                       // -1 when the order is empty
// The current room's speed; false when there is no current room.
bool Room_GetCurrentSpeed(int32_t* speed);
