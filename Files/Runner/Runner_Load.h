// Finding and loading the game data file (or the copy embedded in the executable), the options
// file and the debug-symbol file beside it, and the walk that hands every chunk to its reader.
#pragma once

#include <cstdint>
#include <string>

class IniFile;

// Finds and reads the data of this launch cycle into a fresh writable buffer. No data ends the
// process with exit code 1 after "Unable to find game!!: %s" (in a child game, the game ends).
void RunnerLoadGame();
// "LoadGameData()" and the chunk walk of the loaded data.
bool LoadGameData();
// The walk; false for an unknown chunk, a container that does not hold together, or malformed
// data that a reader found.
bool GameData_ProcessChunks(uint8_t* data, uint32_t length);
void DebugSymbols_Load(uint8_t* bytes, uint32_t length);
// The "DEFAULT" section of options.ini.
void Options_ReadDefaults(IniFile& options);
// Empties every table a chunk reader fills, whichever chunks the game had.
void GameData_FreeChunkTables();
// Forgets the loaded data (the tables that point into it are freed first), the link record and
// the debug symbols.
void GameData_Free();
// Frees the data buffer of the cycle, once nothing points into it any more.
void GameData_ReleaseBuffer();

// The loaded data of this cycle (null and 0 before RunnerLoadGame or without a game).
uint8_t* GameData_LoadedData();
uint32_t GameData_LoadedLength();
// The debug-symbol file's chunks: the addresses 4 bytes into DBGI, SCPT and INST, INST's count.
const uint8_t* DebugSymbols_Chunk(const char* tag);
uint32_t DebugSymbols_InstanceCount();
