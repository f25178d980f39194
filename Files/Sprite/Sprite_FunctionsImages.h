// The image rows of the sprite and background built-ins, for their registration.
#pragma once

#include "Files/Code/Code_Value.h"

// Writing the parameter list once keeps the declarations below on one signature: nothing is
// returned, the answer has the result pointer, and argc stands beside args as their count. A
// change here must be matched by the definitions of these functions and by their registration. The
// macro is undefined after the last row, so files that include this header do not inherit it.
#define SPRITE_IMAGE_BUILTIN(name) void name(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args)
SPRITE_IMAGE_BUILTIN(F_SpritePrefetch);
SPRITE_IMAGE_BUILTIN(F_SpriteFlush);
SPRITE_IMAGE_BUILTIN(F_SpritePrefetchMulti);
SPRITE_IMAGE_BUILTIN(F_SpriteFlushMulti);
SPRITE_IMAGE_BUILTIN(F_BackgroundPrefetch);
SPRITE_IMAGE_BUILTIN(F_BackgroundPrefetchMulti);
SPRITE_IMAGE_BUILTIN(F_SpriteSave);
SPRITE_IMAGE_BUILTIN(F_SpriteSaveStrip);
SPRITE_IMAGE_BUILTIN(F_BackgroundSave);
SPRITE_IMAGE_BUILTIN(F_SpriteCreateFromScreen);
SPRITE_IMAGE_BUILTIN(F_SpriteCreateFromSurface);
SPRITE_IMAGE_BUILTIN(F_BackgroundCreateFromScreen);
SPRITE_IMAGE_BUILTIN(F_BackgroundCreateFromSurface);
SPRITE_IMAGE_BUILTIN(F_SpriteAddFromScreen);
SPRITE_IMAGE_BUILTIN(F_SpriteAddFromSurface);
SPRITE_IMAGE_BUILTIN(F_SpriteMerge);
SPRITE_IMAGE_BUILTIN(F_SpriteSetAlphaFromSprite);
SPRITE_IMAGE_BUILTIN(F_SpriteSetSpeed);
SPRITE_IMAGE_BUILTIN(F_SpriteGetSpeed);
SPRITE_IMAGE_BUILTIN(F_SpriteGetSpeedType);
#undef SPRITE_IMAGE_BUILTIN
