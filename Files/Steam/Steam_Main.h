// The storefront client and the achievement cache. The runner ships without a storefront
// library: the null implementation (Steam_Null.cpp) keeps the switch but never connects, so the
// per-frame callbacks, the cache and the shutdown have nothing to do.
#pragma once

void Steam_SetEnabled(bool enabled);  // "-steam", the header flag 0x1000, a child game
bool Steam_IsEnabled();
// The client's callbacks and any pending statistics upload, once a frame.
void Steam_Update();
void Steam_Shutdown();
void AchievementCache_Save();
