// What the platform reports about the machine, for the built-ins and other modules.
#pragma once

#include <cstdint>
#include <string>

// The user's language as the primary-language table names it, "--" when it holds none.
std::string OS_GetLanguageCode();
// The country of the user's locale (two letters), "" when the locale names none.
std::string OS_GetRegionCode();
// The kernel's major * 65536 + minor, -1 when unknown.
double OS_GetVersion();
// True when an interface other than loopback is up and running.
bool OS_IsNetworkConnected();
// Pixels per inch of the first display, 96 when unknown.
float Display_GetDpiX();
float Display_GetDpiY();
// os_type ... browser_height, after the game-level built-in variables.
void Platform_RegisterVariables();
