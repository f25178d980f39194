// The debug switches of the command line and the options file: the debug flag ("-debug",
// "Debug" of options.ini) and the debug-output flags word (2 with the debug flag, bit 0x10 for
// audio debug output with "-audiodebug").
#pragma once

#include <cstdint>

constexpr uint32_t kDebugOutputDebug = 0x2;
constexpr uint32_t kDebugOutputAudio = 0x10;

void Debug_SetDebugMode(bool on);
bool Debug_IsDebugMode();
void Debug_SetOutputFlags(uint32_t flags);
uint32_t Debug_GetOutputFlags();
