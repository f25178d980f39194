// The per-variable flag table of the global variables: one byte per game variable id 100000 to
// 109999, set for the variables declared global. The saved game carries it.
#pragma once

#include <cstdint>

constexpr int32_t kGlobalFlagCount = 10000;
bool Variable_GlobalFlag(int32_t id);
void Variable_SetGlobalFlag(int32_t id, bool global);
void Variable_ResetGlobalFlags();
void Variable_FreeGlobalFlags();
int32_t Variable_GlobalFlagCount();
// A table of that many cleared flags (none for 0 or less).
void Variable_ResizeGlobalFlags(int32_t length);
