// The platform's identity: the operating-system code this runner reports (the platform families'
// constants are registered with the others, in Files/Code/Code_PlatformConstants.cpp).
#pragma once

#include <cstdint>

// The os_* codes; this runner is os_linux.
constexpr int32_t kOsUnknown = -1;
constexpr int32_t kOsWindows = 0;
constexpr int32_t kOsLinux = 6;

int32_t OS_GetType();  // os_linux
