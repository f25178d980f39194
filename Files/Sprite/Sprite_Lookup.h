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

// What instances and their built-in variables read of a sprite: its size, origin and playback
// speed (type 1: frames per game frame; otherwise frames per second). The sprite table installs
// its lookup when it is loaded.
struct SpriteGeometry {
    int32_t width, height;
    int32_t xorigin, yorigin;
    float playbackSpeed;
    int32_t playbackSpeedType;
};
using SpriteGeometryLookup = bool (*)(int32_t index, SpriteGeometry* out);
void Sprite_SetGeometryLookup(SpriteGeometryLookup lookup);
// False (and the out record untouched) when there is no such sprite.
bool Sprite_GetGeometry(int32_t index, SpriteGeometry* out);
