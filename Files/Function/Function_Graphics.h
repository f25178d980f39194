// The drawing group of built-ins: drawing, textures, text, surfaces, skeleton sprites and tiles.
#pragma once

#include <cstdint>

class CInstance;
struct ScriptValue;

// Registers the group's 300 names in their fixed order.
void Graphics_RegisterBuiltins();

// The inline forms compiled game code calls with plain parameters: an instance drawing itself,
// and draw_sprite, draw_sprite_ext and draw_sprite_part (a negative sub-image is the instance's
// image_index truncated).
void Draw_Self(CInstance* self);
void Draw_Sprite(CInstance* self, int32_t sprite, int32_t frame, float x, float y);
void Draw_SpriteExt(CInstance* self, int32_t sprite, int32_t frame, float x, float y, float xscale, float yscale,
                    float angle, uint32_t colour, float alpha);
void Draw_SpritePart(CInstance* self, int32_t sprite, int32_t frame, float left, float top, float width, float height,
                     float x, float y);
// draw_set_font, draw_set_halign and draw_set_valign with plain integers.
void Draw_SetFont(int32_t font);

// The text form of a value (Value_ToText) in a memory-manager block first made startSize bytes
// and cut to the text's length; the caller frees it.
char* Value_ToTextBuffer(ScriptValue* value, int32_t startSize);
