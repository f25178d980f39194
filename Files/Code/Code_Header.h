// Switches of the game header that the engine reads while the game runs. The header reader
// stores them; everything else only reads them.
#pragma once

#include <cstdint>

// Information-flag bit: the game uses the script object runtime (script objects, variable lists
// of instances and the garbage collector).
constexpr uint32_t kInfoFlagScriptObjects = 0x8000;

void Code_SetInfoFlags(uint32_t flags);
uint32_t Code_GetInfoFlags();
bool Code_UsesScriptObjects();

// What the game header says about the record layouts and the running of the game.
uint8_t Header_DebugByte();     // 0 starts the profiler
int32_t Header_DataVersion();   // gates the record layouts of every chunk
int32_t Header_MajorVersion();  // above 1: the new room, layer and timing formats
float Header_GameSpeed();       // new format only; 0 when the file gives none
void Header_SetDebugByte(uint8_t value);
void Header_SetDataVersion(int32_t value);
void Header_SetMajorVersion(int32_t value);
void Header_SetGameSpeed(float speed);
