#include "Files/Steam/Steam_Main.h"

namespace {
bool g_enabled = false;
}

void Steam_SetEnabled(bool enabled) { g_enabled = enabled; }
bool Steam_IsEnabled() { return g_enabled; }
void Steam_Update() {}
void Steam_Shutdown() {}
void AchievementCache_Save() {}
