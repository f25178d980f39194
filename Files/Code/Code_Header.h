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
