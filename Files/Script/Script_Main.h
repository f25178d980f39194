// Scripts and the game's global initialisation code. The GLOB list and its run at preparation
// are here; the script table (SCPT) is a stand-in until the script module is built.
#pragma once

#include <cstdint>

struct GameChunk;

void Script_Clear();
bool Script_Load(const GameChunk& chunk);
// GLOB: the code indices of the global initialisation code, checked against the code table.
bool Script_LoadGlobalCode(const GameChunk& chunk);
int32_t Script_GlobalCodeCount();
// Compiles the scripts, then runs every global initialisation code once with the
// global-variables object as self and other.
bool Script_Prepare();
void Script_FreeAll();
int32_t Script_Count();
int32_t Script_Find(const char* name);  // -1 when there is none
