// The storefront client and the achievement cache. Stand-in: the switches and the shutdown
// calls with the least body until the storefront module is built.
#pragma once

void Steam_SetEnabled(bool enabled);  // "-steam", the header flag 0x1000, a child game
bool Steam_IsEnabled();
void Steam_Shutdown();
void AchievementCache_Save();
