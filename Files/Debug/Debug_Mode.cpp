/*
 * Holds the debug flag and the output flags word; setting one does not change the other.
 */
#include "Files/Debug/Debug_Mode.h"

namespace {
bool g_debugMode = false;
uint32_t g_outputFlags = 0;
}  // namespace

void Debug_SetDebugMode(bool on) { g_debugMode = on; }
bool Debug_IsDebugMode() { return g_debugMode; }
void Debug_SetOutputFlags(uint32_t flags) { g_outputFlags = flags; }
uint32_t Debug_GetOutputFlags() { return g_outputFlags; }
