/*
 * Passes questions about sprites on to functions installed from outside, so nothing here depends
 * on the sprite table. A setter replaces what was installed before, and queries use whatever is
 * installed when they are called. With nothing installed a sprite counts as missing: its frame
 * count is 0, and the geometry and collision queries return false.
 */
#include "Files/Object/Object_SpriteLookup.h"
#include "Platform/ModuleState.h"

namespace {
SpriteFrameCountLookup g_lookup = nullptr;
SpriteGeometryLookup g_geometry = nullptr;
SpriteCollisionSource g_collision;

int32_t Lookup(int32_t index) { return g_lookup ? g_lookup(index) : -1; }
}  // namespace

void Sprite_SetFrameCountLookup(SpriteFrameCountLookup lookup) { g_lookup = lookup; }

bool Sprite_Exists(int32_t index) { return Lookup(index) >= 0; }

int32_t Sprite_GetFrameCount(int32_t index) {
    int32_t n = Lookup(index);
    // A sprite with no frames gives 0 as well; Sprite_Exists tells the two apart.
    return n < 0 ? 0 : n;
}

void Sprite_SetGeometryLookup(SpriteGeometryLookup lookup) { g_geometry = lookup; }

bool Sprite_GetGeometry(int32_t index, SpriteGeometry* out) { return g_geometry && out && g_geometry(index, out); }

void Sprite_SetCollisionSource(const SpriteCollisionSource& source) { g_collision = source; }

namespace {
const bool kSpriteSetFrameCountLookupListed = Module_RegisterHook("Sprite_SetFrameCountLookup",
    [] { return g_lookup != nullptr; });
const bool kSpriteSetGeometryLookupListed = Module_RegisterHook("Sprite_SetGeometryLookup",
    [] { return g_geometry != nullptr; });
// Listed as installed once info and collide are set; the other tests are optional.
const bool kSpriteSetCollisionSourceListed = Module_RegisterHook("Sprite_SetCollisionSource",
    [] { return g_collision.info && g_collision.collide; });
}  // namespace

const SpriteCollisionSource& Sprite_GetCollisionSource() { return g_collision; }

bool Sprite_GetCollisionInfo(int32_t index, SpriteCollisionInfo* out) {
    return g_collision.info && g_collision.info(index, out);
}
