// Backgrounds (BGND chunk). Stand-in: the start-up calls with the least body until the
// background module is built.
#pragma once

#include <cstdint>

struct GameChunk;

void Background_Init();  // empties the table before loading
bool Background_Load(const GameChunk& chunk);
void Background_InitTextures();
void Background_Free();
int32_t Background_FindByName(const char* name);  // -1 when there is none
