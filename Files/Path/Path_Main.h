// The path table (PATH chunk): paths by index with their names. Slots of deleted paths stay
// empty, so the indices of the others never change.
#pragma once

#include <cstdint>

class CPath;
struct GameChunk;

// Forgets the table before loading (any paths held are freed).
void Path_Init();
// The PATH reader: false (the data reported as malformed) when the chunk does not hold together.
bool Path_Load(const GameChunk& chunk);
// Frees every path and name (shutdown).
void Path_Free();

int32_t Path_Count();
// Null outside 0 to count - 1 and for an empty slot.
CPath* Path_Get(int32_t index);
bool Path_Exists(int32_t index);
// "<undefined>" when the path does not exist.
const char* Path_GetName(int32_t index);
int32_t Path_FindByName(const char* name);  // -1 when there is none
// A new empty path named "__newpath<index>"; its index.
int32_t Path_Add();
// A copy of the path in a new slot; -1 when the source does not exist.
int32_t Path_Duplicate(int32_t index);
// Copies source into target (an empty target slot gets a path); false when either is unusable.
bool Path_Assign(int32_t target, int32_t source);
bool Path_Delete(int32_t index);

// The path built-ins of the resource group.
void Path_RegisterFunctions();
