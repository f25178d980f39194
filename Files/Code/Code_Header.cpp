#include "Files/Code/Code_Header.h"

namespace {
uint32_t g_infoFlags = 0;
}  // namespace

void Code_SetInfoFlags(uint32_t flags) { g_infoFlags = flags; }
uint32_t Code_GetInfoFlags() { return g_infoFlags; }
bool Code_UsesScriptObjects() { return (g_infoFlags & kInfoFlagScriptObjects) != 0; }
