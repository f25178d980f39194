// Paths (PATH chunk). Stand-in: the start-up calls with the least body until the path module is
// built.
#pragma once

#include <cstdint>

struct GameChunk;

void Path_Init();  // the path table reset
bool Path_Load(const GameChunk& chunk);
void Path_Free();
int32_t Path_FindByName(const char* name);  // -1 when there is none
