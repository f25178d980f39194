// What instances ask of the sprite table. The sprite table installs its lookup when it is loaded;
// until then no sprite exists.
#pragma once

#include <cstdint>

// The frame count of a sprite, or -1 when there is no such sprite.
using SpriteFrameCountLookup = int32_t (*)(int32_t index);
void Sprite_SetFrameCountLookup(SpriteFrameCountLookup lookup);

bool Sprite_Exists(int32_t index);
// 0 when there is no such sprite.
int32_t Sprite_GetFrameCount(int32_t index);
