// Objects (OBJT chunk) and the per-event object lists. Stand-in: the start-up calls with the
// least body until the object module is built.
#pragma once

#include <cstdint>

struct GameChunk;

void Object_InitTable();
bool Object_Load(const GameChunk& chunk);
bool Object_Prepare();
void Object_FreeAll();
int32_t Object_FindByName(const char* name);  // -1 when there is none
void ObjectLists_Build();
void ObjectLists_Free();  // every per-event list and the collision-pair list
