#include "Files/Steam/Steam_Main.h"

#include "Files/Code/Code_Load.h"

namespace {
bool g_enabled = false;
// A game data header asking for the storefront turns it on while it is read.
const bool g_switchInstalled = [] {
    Code_SetStorefrontSwitch(Steam_SetEnabled);
    return true;
}();
}  // namespace

void Steam_SetEnabled(bool enabled) { g_enabled = enabled; }
bool Steam_IsEnabled() { return g_enabled; }
void Steam_Update() {}
void Steam_Shutdown() {}
void AchievementCache_Save() {}
