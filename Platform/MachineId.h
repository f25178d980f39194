// The identity text of this machine: the system's machine id, or "NOT SUPPORTED" when it cannot
// be read.
#pragma once

#include <string>

std::string Platform_GetMachineId();
// Tests stand in another machine's identity; null goes back to the real one.
void Platform_SetMachineIdOverride(const char* id);
