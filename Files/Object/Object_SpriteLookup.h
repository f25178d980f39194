// What instances ask of the sprite table. The sprite table installs its lookups when it is loaded;
// until then no sprite exists.
#pragma once

#include <cstdint>

class CInstance;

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

// What the bounding boxes and collision tests need of the sprite that serves as an instance's
// mask: the box of its mask (inclusive pixels of the frame), its origin and size, its frame count
// and whether its masks are tested per pixel.
struct SpriteCollisionInfo {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t xorigin = 0, yorigin = 0;
    int32_t width = 0, height = 0;
    int32_t frameCount = 0;
    bool precise = false;
};

// Where a precise test places a sprite's mask: the frame (the integer part of image_index), the
// instance's bounding box, its position as integers, its scales and angle in degrees.
struct SpriteMaskPlacement {
    int32_t sprite;
    int32_t frame;
    int32_t left, top, right, bottom;
    int32_t x, y;
    float xscale, yscale, angle;
};

// A collision test put to an instance that shows a skeleton sprite: kind 0 a point (x1, y1),
// 1 a rectangle, 2 an ellipse in a rectangle, 3 a line, 4 another instance.
struct SkeletonCollisionQuery {
    int32_t kind;
    float x1, y1, x2, y2;
    CInstance* other;
};

// The sprite table's answers. info gives false for an index that names no sprite. The mask tests
// answer for a precise sprite after the bounding-box test passed; a missing test counts the whole
// box as solid (true). Rectangles are inclusive integer corners, minimum first.
struct SpriteCollisionSource {
    bool (*info)(int32_t sprite, SpriteCollisionInfo* out) = nullptr;
    bool (*point)(const SpriteMaskPlacement& mask, int32_t px, int32_t py) = nullptr;
    bool (*rectangle)(const SpriteMaskPlacement& mask, int32_t x1, int32_t y1, int32_t x2, int32_t y2) = nullptr;
    bool (*ellipse)(const SpriteMaskPlacement& mask, int32_t x1, int32_t y1, int32_t x2, int32_t y2) = nullptr;
    bool (*line)(const SpriteMaskPlacement& mask, float x1, float y1, float x2, float y2) = nullptr;
    bool (*collide)(const SpriteMaskPlacement& a, const SpriteMaskPlacement& b) = nullptr;
    // Instances showing a skeleton sprite answer from its posed bounding polygons instead of
    // their box and mask: false when the instance shows none, else the answer in *hit.
    bool (*skeleton)(CInstance* instance, const SkeletonCollisionQuery& query, bool* hit) = nullptr;
};
void Sprite_SetCollisionSource(const SpriteCollisionSource& source);
const SpriteCollisionSource& Sprite_GetCollisionSource();
// False (and out untouched) when the index names no sprite.
bool Sprite_GetCollisionInfo(int32_t index, SpriteCollisionInfo* out);
