// The first pass over the game data file (header, strings, code and variables, and the
// registration of the built-ins), the second reading of the header, and the readers of the
// CODE, VARI and FUNC chunks that bind bytecode to variables and functions.
#pragma once

#include <cstdint>
#include <string>

#include "Files/Base/GameData.h"

// Checks the container: the "FORM" tag, a FORM size equal to the length less 8, and every chunk
// inside the file. Empty when it is sound, else the reason.
std::string GameData_CheckContainer(const uint8_t* data, uint32_t length);
// The same for the one chunk whose header is at `at`: empty when the header and the payload it
// announces lie inside the file.
std::string GameData_CheckChunk(const uint8_t* data, uint32_t length, uint32_t at);

// The first pass. Does nothing more than remember the data when the container is not sound.
// registerBuiltins is run when the header is met (the runner's InitQVLFunctions).
void Code_Load(uint8_t* data, uint32_t length, void (*registerBuiltins)());

// The second reading of the header, from the chunk walk (GEN8, or GEN7 and GENL).
void Code_HeaderLoad(const GameChunk& chunk);
// A header asking for the storefront (or a child game) turns it on through this switch, which the
// storefront installs when the process starts.
void Code_SetStorefrontSwitch(void (*enable)(bool enabled));
// What the second reading keeps for the room table: the last instance and tile ids, and where
// the room order stands in the payload (count word, then the indices).
int32_t Header_LastInstanceId();
int32_t Header_LastTileId();
uint32_t Header_RoomOrderOffset(int32_t dataVersion);

void Code_VariablesLoad(const GameChunk& chunk);
void Code_FunctionsLoad(const GameChunk& chunk);
void Code_CodeChunkLoad(const GameChunk& chunk);

// The CODE chunk's entries (bytecode) and the STRG chunk's string table, as the first pass
// found them.
int32_t Code_ChunkEntryCount();
bool Code_ChunkEntryOffset(int32_t index, uint32_t* offset);
int32_t Code_StringCount();
bool Code_StringReference(int32_t index, uint32_t* reference);
// Forgets what the first pass kept (GameData_Free).
void Code_LoadReset();
