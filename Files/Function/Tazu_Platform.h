// The platform's identity: the operating-system code this runner reports and the constants of
// the platform families that start-up registers after the built-in constants.
#pragma once

#include <cstdint>

// The os_* codes; this runner is os_linux.
constexpr int32_t kOsUnknown = -1;
constexpr int32_t kOsWindows = 0;
constexpr int32_t kOsLinux = 6;

int32_t OS_GetType();  // os_linux
// The operating-system, device, browser, asset-kind and ds-type constants (Constant_AddReal).
void Platform_RegisterConstants();
