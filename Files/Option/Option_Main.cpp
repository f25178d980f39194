#include "Files/Option/Option_Main.h"

namespace {
uint32_t g_optionFlags = 0;
}  // namespace

void Option_SetFlags(uint32_t flags) { g_optionFlags = flags; }
uint32_t Option_GetFlags() { return g_optionFlags; }
