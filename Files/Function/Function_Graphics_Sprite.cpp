// The sprite, background and texture built-ins of the drawing group, and the inline forms that
// compiled game code calls directly.
#include <cmath>

#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Base/Common.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Main.h"
#include "Files/Code/Code_Result.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Font/Font_Class.h"
#include "Files/Font/Font_Main.h"
#include "Files/Function/Function_Graphics.h"
#include "Files/Function/Function_Graphics_Builtins.h"
#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Shader.h"
#include "Files/Graphics/Graphics_StateCache.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics_API/Image_PNG.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Room/Room_Class.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Platform/Double.h"

namespace {

// Error texts shared by the drawing and texture built-ins, so that the inline forms and the script
// forms report a missing sprite in the same words.
constexpr const char* kNoSprite = "Trying to draw non-existing sprite.";
constexpr const char* kNoBackground = "Trying to draw non-existing background.";
constexpr const char* kNoSpriteTexture = "Trying to get texture from non-existing sprite.";
constexpr const char* kNoBackgroundTexture = "Trying to get texture from non-existing background.";
constexpr const char* kNoFontTexture = "trying to get texture from non-existing font";
// White leaves the image's colours unchanged when multiplied in. The forms without a colour
// argument pass it.
constexpr uint32_t kWhite = 0xFFFFFF;
// Number of texture stages the Ext setters accept, so valid stage numbers run from 0 to 7.
constexpr int32_t kStages = 8;

// Hands a texture value to the script as a pointer. The value may be an entry's address or a small
// page number; Uvs tells them apart when the script passes it back.
void Pointer(ScriptValue* result, intptr_t value) {
    result->ptr = reinterpret_cast<void*>(value);
    result->flags = 0;
    result->kind = VALUE_PTR;
}

// Colours are read as signed integers and reinterpreted, so the bits are kept even when the top
// bit is set.
uint32_t Colour(ScriptValue* args, int n) { return uint32_t(Arg_Int32(args, n)); }


// Floors before converting, so 2.7 gives frame 2 and -0.5 gives -1. Without an instance the frame
// is 0.
int32_t FloorImage(const CInstance* self) { return self ? Double_ToInt32(std::floor(double(self->image_index))) : 0; }
// Has no floor, so the fraction is left to Double_ToInt32. The inline sprite forms that take a
// frame use this one, while the script forms use FloorImage; the two can differ when image_index
// is negative and fractional.
int32_t TruncImage(const CInstance* self) { return self ? Double_ToInt32(double(self->image_index)) : 0; }

// Argument 0 the sprite, argument 1 the sub-image (negative: the caller's image_index, floored).
CSprite* ReadSpriteArgs(CInstance* self, ScriptValue* args, int32_t* frame) {
    // The frame is written whether or not the sprite exists, so a caller's uninitialised variable
    // is set on both outcomes. A null return means the error has already been shown and the caller
    // just skips the draw.
    CSprite* sprite = sprite_get(Arg_Int32(args, 0));
    *frame = Arg_Int32(args, 1);
    // The result can still be negative when image_index itself is below zero.
    if (*frame < 0) *frame = FloorImage(self);
    if (!sprite) Error_ShowAction(kNoSprite, false);
    return sprite;
}

// Refuses vector and skeleton sprites with the built-in's own texts.
bool BitmapOnly(const CSprite* sprite, const char* name) {
    // Reads the sprite at once, so callers must have ruled out null before this call.
    if (sprite->kind == kSpriteBitmap) return true;
    char text[128];
    // The name is the script function's own, put in front of the text. Every kind other than
    // bitmap and vector gets the skeleton wording, and snprintf cuts the message to fit the
    // buffer.
    snprintf(text, sizeof text, sprite->kind == kSpriteVector ? "%s: not supported for vector sprites"
                                                               : "%s: not supported for skeleton based sprites",
             name);
    Error_ShowAction(text, false);
    return false;
}

// Gives 0 when no room is current. The tiled draws pass these two sizes as the extent of the area
// to fill.
float RoomWidth() { return Room_GetCurrent() ? float(Room_GetCurrent()->width) : 0.0f; }
float RoomHeight() { return Room_GetCurrent() ? float(Room_GetCurrent()->height) : 0.0f; }

// ---- texture values --------------------------------------------------------------------------

// A value that is -1 or not above the number of page slots names a page; anything else an entry.
bool IsPageIndex(intptr_t value) { return value == -1 || uint64_t(value) <= uint64_t(Texture_PageCount()); }

// The entry a texture value names, only when it is one the program made: a value a script made up
// is never read.
const TPageEntry* KnownEntry(intptr_t value) {
    // The cast reads nothing. Until a match is found, the pointer is only handed to
    // TPageEntry_IsKnown and compared with addresses the program holds.
    const auto* entry = reinterpret_cast<const TPageEntry*>(value);
    if (TPageEntry_IsKnown(entry)) return entry;
    // Next come the entries held by backgrounds. This and the sprite search below are linear, so
    // an unknown value costs a pass over both tables.
    for (int32_t i = 0; i < Background_Count(); ++i)
        if (const CBackground* b = Background_Get(i); b && b->entry == entry) return entry;
    for (int32_t i = 0; i < Sprite_Count(); ++i) {
        const CSprite* s = sprite_get(i);
        // Only sprites that own their entries are searched, because ownedEntryCount is the bound
        // for the loop below.
        if (!s || !s->entries || !s->ownsEntries) continue;
        for (int32_t f = 0; f < s->ownedEntryCount; ++f)
            if (s->entries[f] == entry) return entry;
    }
    return nullptr;
}

// The eight texture coordinates of a texture value; false for an entry the program does not know.
bool Uvs(intptr_t value, double out[8]) {
    // Layout of the eight values: left, top, right, bottom, x offset, y offset, then the width and
    // height shares. A whole page runs from 0 to 1 with no offset and full shares.
    static const double kWhole[8] = {0, 0, 1, 1, 0, 0, 1, 1};
    // Pages must be sorted out first, since a small page number would otherwise be treated as an
    // entry's address.
    if (IsPageIndex(value)) {
        std::copy(kWhole, kWhole + 8, out);
        return true;
    }
    const TPageEntry* e = KnownEntry(value);
    if (!e) return false;
    const TexturePage* page = Texture_GetPage(e->page);
    // The texel sizes turn pixels into 0 to 1 coordinates. On a page 1024 wide, where a texel is
    // 1/1024, an entry at x 64 with targetWidth 32 gives left 0.0625 and right 0.09375. If the
    // page is not found, all four coordinates become 0.
    const float iw = page ? page->texelWidth : 0.0f, ih = page ? page->texelHeight : 0.0f;
    out[0] = double(float(e->x) * iw);
    out[1] = double(float(e->y) * ih);
    out[2] = double(float(e->x + e->targetWidth) * iw);
    out[3] = double(float(e->y + e->targetHeight) * ih);
    // The offsets are passed on as stored in the entry, without scaling by the texel size.
    out[4] = e->xOffset;
    out[5] = e->yOffset;
    // The share of the bounding width that the entry covers: 24 of 32 gives 0.75. A bounding width
    // of 0 gives 0 and avoids a division by zero.
    out[6] = e->boundingWidth ? double(e->width) / double(e->boundingWidth) : 0.0;
    out[7] = e->boundingHeight ? double(e->height) / double(e->boundingHeight) : 0.0;
    return true;
}

// ---- backgrounds -----------------------------------------------------------------------------

// The background of argument 0, or (new-format data) the sprite it names; reports a missing one.
struct BackgroundTarget {
    // At most one of the two pointers is set, depending on the data format, so callers test each
    // in turn and exactly one draw runs. With neither set, the target converts to false.
    CBackground* background = nullptr;
    CSprite* sprite = nullptr;
    explicit operator bool() const { return background || sprite; }
};

BackgroundTarget ReadBackground(ScriptValue* args) {
    BackgroundTarget t;
    const int32_t index = Arg_Int32(args, 0);
    // In new-format data the index is looked up among the sprites, so the same script call draws a
    // sprite, with frame 0 in the code below.
    if (Game_IsNewFormat())
        t.sprite = sprite_get(index);
    else
        t.background = Background_Get(index);
    // The error is shown here, so callers need no message of their own and simply find both
    // pointers null.
    if (!t) Error_ShowAction(kNoBackground, false);
    return t;
}

}  // namespace

// ---- inline forms --------------------------------------------------------------------------

void Draw_Self(CInstance* self) {
    // Without an instance there is nothing to draw, and no error is shown.
    if (!self) return;
    CSprite* sprite = sprite_get(self->sprite_index);
    if (!sprite) {
        Error_ShowAction(kNoSprite, false);
        return;
    }
    // The current instance is set only after the early returns, so a failed call does not leave it
    // behind.
    Draw_SetCurrentInstance(self);
    // Uses the floored image_index directly. Position, scale, angle, blend and alpha are the
    // instance's own values.
    sprite->DrawExt(FloorImage(self), self->x, self->y, self->image_xscale, self->image_yscale, self->image_angle,
                    self->image_blend, self->image_alpha);
    // Cleared to null after the draw, not put back to an earlier value, so a caller that had set a
    // current instance must set it again.
    Draw_SetCurrentInstance(nullptr);
}

void Draw_Sprite(CInstance* self, int32_t index, int32_t frame, float x, float y) {
    CSprite* sprite = sprite_get(index);
    if (!sprite) {
        Error_ShowAction(kNoSprite, false);
        return;
    }
    // A negative frame stands for the caller's image_index. A null self is allowed and then gives
    // frame 0.
    sprite->Draw(frame < 0 ? TruncImage(self) : frame, x, y);
}

void Draw_SpriteExt(CInstance* self, int32_t index, int32_t frame, float x, float y, float xscale, float yscale,
                    float angle, uint32_t colour, float alpha) {
    CSprite* sprite = sprite_get(index);
    if (!sprite) {
        Error_ShowAction(kNoSprite, false);
        return;
    }
    // The same frame rule as in Draw_Sprite, with the remaining values passed through unchanged.
    sprite->DrawExt(frame < 0 ? TruncImage(self) : frame, x, y, xscale, yscale, angle, colour, alpha);
}

void Draw_SpritePart(CInstance* self, int32_t index, int32_t frame, float left, float top, float width, float height,
                     float x, float y) {
    CSprite* sprite = sprite_get(index);
    if (!sprite) {
        Error_ShowAction(kNoSprite, false);
        return;
    }
    // This comes after the null check because BitmapOnly reads the sprite's kind. The name it is
    // given is the script function's, so the message is the same as from the script form.
    if (!BitmapOnly(sprite, "draw_sprite_part")) return;
    // The plain form has no scale, colour or alpha of its own, so it passes scale 1, white and the
    // current drawing alpha.
    sprite->DrawPart(frame < 0 ? TruncImage(self) : frame, left, top, width, height, x, y, 1, 1, kWhite,
                     Draw_GetAlpha());
}

// ---- sprites -------------------------------------------------------------------------------

void F_DrawSelf(ScriptValue*, CInstance* self, CInstance*, int, ScriptValue*) { Draw_Self(self); }

void F_DrawSprite(ScriptValue*, CInstance* self, CInstance*, int, ScriptValue* args) {
    // Left uninitialised on purpose of the helper's contract: ReadSpriteArgs fills it before it
    // returns.
    int32_t frame;
    if (CSprite* s = ReadSpriteArgs(self, args, &frame)) s->Draw(frame, Arg_Float(args, 2), Arg_Float(args, 3));
}

void F_DrawSpriteExt(ScriptValue*, CInstance* self, CInstance*, int, ScriptValue* args) {
    int32_t frame;
    if (CSprite* s = ReadSpriteArgs(self, args, &frame))
        s->DrawExt(frame, Arg_Float(args, 2), Arg_Float(args, 3), Arg_Float(args, 4), Arg_Float(args, 5),
                   Arg_Float(args, 6), Colour(args, 7), Arg_Float(args, 8));
}

void F_DrawSpritePos(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // Does not go through ReadSpriteArgs, so the sub-image in argument 1 is passed on as given and
    // a negative one is not replaced by image_index.
    CSprite* s = sprite_get(Arg_Int32(args, 0));
    if (!s) {
        Error_ShowAction(kNoSprite, false);
        return;
    }
    if (!BitmapOnly(s, "draw_sprite_pos")) return;
    // Arguments 2 to 9 are the eight position values and argument 10 the alpha. The colour has all
    // 32 bits set, unlike kWhite, which sets the low 24.
    s->DrawPos(Arg_Int32(args, 1), Arg_Float(args, 2), Arg_Float(args, 3), Arg_Float(args, 4), Arg_Float(args, 5),
               Arg_Float(args, 6), Arg_Float(args, 7), Arg_Float(args, 8), Arg_Float(args, 9), 0xFFFFFFFFu,
               Arg_Float(args, 10));
}

void F_DrawSpriteStretched(ScriptValue*, CInstance* self, CInstance*, int, ScriptValue* args) {
    int32_t frame;
    // The plain form fills in white and the current drawing alpha, where the Ext form below reads
    // arguments 6 and 7.
    if (CSprite* s = ReadSpriteArgs(self, args, &frame))
        s->DrawStretched(frame, Arg_Float(args, 2), Arg_Float(args, 3), Arg_Float(args, 4), Arg_Float(args, 5), kWhite,
                         Draw_GetAlpha());
}

void F_DrawSpriteStretchedExt(ScriptValue*, CInstance* self, CInstance*, int, ScriptValue* args) {
    int32_t frame;
    if (CSprite* s = ReadSpriteArgs(self, args, &frame))
        s->DrawStretched(frame, Arg_Float(args, 2), Arg_Float(args, 3), Arg_Float(args, 4), Arg_Float(args, 5),
                         Colour(args, 6), Arg_Float(args, 7));
}

void F_DrawSpritePart(ScriptValue*, CInstance* self, CInstance*, int, ScriptValue* args) {
    int32_t frame;
    CSprite* s = ReadSpriteArgs(self, args, &frame);
    // The null test must stand first. It also means a missing sprite gives one error, not a second
    // one about its kind.
    if (s && BitmapOnly(s, "draw_sprite_part"))
        s->DrawPart(frame, Arg_Float(args, 2), Arg_Float(args, 3), Arg_Float(args, 4), Arg_Float(args, 5),
                    Arg_Float(args, 6), Arg_Float(args, 7), 1, 1, kWhite, Draw_GetAlpha());
}

void F_DrawSpritePartExt(ScriptValue*, CInstance* self, CInstance*, int, ScriptValue* args) {
    int32_t frame;
    CSprite* s = ReadSpriteArgs(self, args, &frame);
    // Arguments 8 and 9 take the places where the plain form passes scale 1, which moves the
    // colour to 10 and the alpha to 11.
    if (s && BitmapOnly(s, "draw_sprite_part_ext"))
        s->DrawPart(frame, Arg_Float(args, 2), Arg_Float(args, 3), Arg_Float(args, 4), Arg_Float(args, 5),
                    Arg_Float(args, 6), Arg_Float(args, 7), Arg_Float(args, 8), Arg_Float(args, 9), Colour(args, 10),
                    Arg_Float(args, 11));
}

void F_DrawSpriteGeneral(ScriptValue*, CInstance* self, CInstance*, int, ScriptValue* args) {
    int32_t frame;
    CSprite* s = ReadSpriteArgs(self, args, &frame);
    // Nine floats in arguments 2 to 10 are followed by four separate colours in 11 to 14 and the
    // alpha in 15.
    if (s && BitmapOnly(s, "draw_sprite_general"))
        s->DrawGeneral(frame, Arg_Float(args, 2), Arg_Float(args, 3), Arg_Float(args, 4), Arg_Float(args, 5),
                       Arg_Float(args, 6), Arg_Float(args, 7), Arg_Float(args, 8), Arg_Float(args, 9),
                       Arg_Float(args, 10), Colour(args, 11), Colour(args, 12), Colour(args, 13), Colour(args, 14),
                       Arg_Float(args, 15));
}

void F_DrawSpriteTiled(ScriptValue*, CInstance* self, CInstance*, int, ScriptValue* args) {
    int32_t frame;
    // Both tiling flags are on and the area runs from 0, 0 to the room's size. With no current
    // room that size is 0 by 0.
    if (CSprite* s = ReadSpriteArgs(self, args, &frame))
        s->DrawTiled(frame, Arg_Float(args, 2), Arg_Float(args, 3), 1, 1, true, true, 0, 0, RoomWidth(), RoomHeight(),
                     kWhite, Draw_GetAlpha());
}

void F_DrawSpriteTiledExt(ScriptValue*, CInstance* self, CInstance*, int, ScriptValue* args) {
    int32_t frame;
    // The scales come from arguments 4 and 5, the colour from 6 and the alpha from 7; the tiled
    // area is the same as in the plain form.
    if (CSprite* s = ReadSpriteArgs(self, args, &frame))
        s->DrawTiled(frame, Arg_Float(args, 2), Arg_Float(args, 3), Arg_Float(args, 4), Arg_Float(args, 5), true, true,
                     0, 0, RoomWidth(), RoomHeight(), Colour(args, 6), Arg_Float(args, 7));
}

// ---- backgrounds ---------------------------------------------------------------------------

void F_DrawBackground(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // The two tests below act as one choice, since ReadBackground sets at most one pointer. After
    // a failed lookup neither draw runs.
    const BackgroundTarget t = ReadBackground(args);
    if (t.background) t.background->Draw(Arg_Float(args, 1), Arg_Float(args, 2));
    if (t.sprite) t.sprite->Draw(0, Arg_Float(args, 1), Arg_Float(args, 2));
}

void F_DrawBackgroundExt(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // The arguments are read once, before the choice, so the background and the sprite branch draw
    // with identical values.
    const BackgroundTarget t = ReadBackground(args);
    const float x = Arg_Float(args, 1), y = Arg_Float(args, 2), xs = Arg_Float(args, 3), ys = Arg_Float(args, 4);
    const float angle = Arg_Float(args, 5), alpha = Arg_Float(args, 7);
    const uint32_t colour = Colour(args, 6);
    if (t.background) t.background->DrawExt(x, y, xs, ys, angle, colour, alpha);
    if (t.sprite) t.sprite->DrawExt(0, x, y, xs, ys, angle, colour, alpha);
}

namespace {

// Shared by the plain and Ext forms, which differ only in where colour and alpha come from.
// Arguments 1 to 4 mean the same in both.
void Stretched(ScriptValue* args, uint32_t colour, float alpha) {
    const BackgroundTarget t = ReadBackground(args);
    const float x = Arg_Float(args, 1), y = Arg_Float(args, 2), w = Arg_Float(args, 3), h = Arg_Float(args, 4);
    if (t.background) t.background->DrawStretched(x, y, w, h, colour, alpha);
    if (t.sprite) t.sprite->DrawStretched(0, x, y, w, h, colour, alpha);
}

// Reads arguments 1 to 6, common to both forms. Scale, colour and alpha are parameters because the
// plain form has no such arguments.
void Part(ScriptValue* args, float xs, float ys, uint32_t colour, float alpha) {
    const BackgroundTarget t = ReadBackground(args);
    const float l = Arg_Float(args, 1), tp = Arg_Float(args, 2), w = Arg_Float(args, 3), h = Arg_Float(args, 4);
    const float x = Arg_Float(args, 5), y = Arg_Float(args, 6);
    if (t.background) t.background->DrawPart(l, tp, w, h, x, y, xs, ys, colour, alpha);
    if (t.sprite) t.sprite->DrawPart(0, l, tp, w, h, x, y, xs, ys, colour, alpha);
}

// Reads only the position, arguments 1 and 2, and fills the room's area on both axes, as the tiled
// sprite forms do.
void Tiled(ScriptValue* args, float xs, float ys, uint32_t colour, float alpha) {
    const BackgroundTarget t = ReadBackground(args);
    const float x = Arg_Float(args, 1), y = Arg_Float(args, 2);
    if (t.background) t.background->DrawTiled(x, y, xs, ys, true, true, 0, 0, RoomWidth(), RoomHeight(), colour, alpha);
    if (t.sprite) t.sprite->DrawTiled(0, x, y, xs, ys, true, true, 0, 0, RoomWidth(), RoomHeight(), colour, alpha);
}

}  // namespace

void F_DrawBackgroundStretched(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Stretched(args, kWhite, Draw_GetAlpha());
}

void F_DrawBackgroundStretchedExt(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // Colour and alpha follow directly after the four values Stretched reads, at 5 and 6.
    Stretched(args, Colour(args, 5), Arg_Float(args, 6));
}

void F_DrawBackgroundPart(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Part(args, 1, 1, kWhite, Draw_GetAlpha());
}

void F_DrawBackgroundPartExt(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // Part reads up to argument 6, so the extra values start at 7: two scales, then colour and
    // alpha.
    Part(args, Arg_Float(args, 7), Arg_Float(args, 8), Colour(args, 9), Arg_Float(args, 10));
}

void F_DrawBackgroundGeneral(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const BackgroundTarget t = ReadBackground(args);
    float f[9];
    // Argument 0 is the background, so f[0] is argument 1 and f[8] is argument 9. The colours then
    // begin at argument 10.
    for (int i = 0; i < 9; ++i) f[i] = Arg_Float(args, 1 + i);
    const uint32_t c1 = Colour(args, 10), c2 = Colour(args, 11), c3 = Colour(args, 12), c4 = Colour(args, 13);
    const float alpha = Arg_Float(args, 14);
    if (t.background) t.background->DrawGeneral(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], c1, c2, c3, c4, alpha);
    if (t.sprite) t.sprite->DrawGeneral(0, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], c1, c2, c3, c4, alpha);
}

void F_DrawBackgroundTiled(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Tiled(args, 1, 1, kWhite, Draw_GetAlpha());
}

void F_DrawBackgroundTiledExt(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // Here the scales come right after the position, at arguments 3 and 4, ahead of the colour and
    // alpha.
    Tiled(args, Arg_Float(args, 3), Arg_Float(args, 4), Colour(args, 5), Arg_Float(args, 6));
}

// ---- textures ------------------------------------------------------------------------------

void F_SpriteGetTexture(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue* args) {
    CSprite* s = sprite_get(Arg_Int32(args, 0));
    if (!s) {
        Error_ShowAction(kNoSpriteTexture, false);
        return;
    }
    if (s->kind != kSpriteBitmap) {
        // Sprites that are not bitmaps give -1, stored before BitmapOnly shows its error.
        // IsPageIndex counts -1 as a page, so looking up that value gives the whole 0 to 1
        // rectangle.
        Value_SetReal(result, -1);
        BitmapOnly(s, "sprite_get_texture");
        return;
    }
    int32_t frame = Arg_Int32(args, 1);
    // The same rule as in ReadSpriteArgs: a negative sub-image means the caller's floored
    // image_index.
    if (frame < 0) frame = FloorImage(self);
    Pointer(result, s->GetTexture(frame));
}

void F_BackgroundGetTexture(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    CBackground* b = Background_Get(Arg_Int32(args, 0));
    if (!b) {
        Error_ShowAction(kNoBackgroundTexture, false);
        return;
    }
    Pointer(result, b->GetTextureEntry());
}

void F_SpriteGetUvs(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue* args) {
    CSprite* s = sprite_get(Arg_Int32(args, 0));
    if (!s) {
        Error_ShowAction(kNoSpriteTexture, false);
        return;
    }
    if (s->kind != kSpriteBitmap) {
        Error_ShowAction("sprite_get_uvs: not supported for vector sprites", false);
        return;
    }
    int32_t frame = Arg_Int32(args, 1);
    if (frame < 0) frame = FloorImage(self);
    double uvs[8];
    // The result becomes an array only when the texture value is recognised; otherwise it is left
    // as it was.
    if (Uvs(s->GetTexture(frame), uvs)) Builtin_MakeRealArray(result, uvs, 8);
}

void F_BackgroundGetUvs(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    CBackground* b = Background_Get(Arg_Int32(args, 0));
    if (!b) {
        Error_ShowAction(kNoBackgroundTexture, false);
        return;
    }
    double uvs[8];
    if (Uvs(b->GetTextureEntry(), uvs)) Builtin_MakeRealArray(result, uvs, 8);
}

void F_FontGetTexture(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const CFontQV* f = font_get(Arg_Int32(args, 0));
    if (!f) {
        Error_ShowAction(kNoFontTexture, false);
        return;
    }
    Pointer(result, f->GetTexture());
}

void F_FontGetUvs(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const CFontQV* f = font_get(Arg_Int32(args, 0));
    if (!f) {
        Error_ShowAction(kNoFontTexture, false);
        return;
    }
    double uvs[8];
    // Uvs writes eight values, so the buffer needs all eight places, but fonts return only the
    // first four, the rectangle. Offsets and shares are dropped.
    if (Uvs(f->GetTexture(), uvs)) Builtin_MakeRealArray(result, uvs, 4);
}

void F_TextureGetUvs(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    double uvs[8];
    // Reads the argument as a pointer, the same form in which Pointer hands texture values out, so
    // both page numbers and entries are accepted.
    if (Uvs(Arg_Ptr(args, 0), uvs)) Builtin_MakeRealArray(result, uvs, 8);
}

void F_TextureExists(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const intptr_t value = Arg_Ptr(args, 0);
    // The order matters. An entry's address fails the range test first and so is not narrowed to
    // 32 bits; the second test drops -1, which the range test lets through; then the page itself
    // must be found.
    Value_SetReal(result, IsPageIndex(value) && value >= 0 && Texture_GetPage(int32_t(value)) ? 1 : 0);
}

void F_TextureGetWidth(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, Texture_GetUExtent(Arg_Int32(args, 0)));
}

void F_TextureGetHeight(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, Texture_GetVExtent(Arg_Int32(args, 0)));
}

void F_TexturePreload(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t page = Arg_Int32(args, 0);
    // A page that does not exist is passed over without an error.
    if (Texture_GetPage(page)) Texture_Preload(page);
}

void F_TextureSetPriority(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t page = Arg_Int32(args, 0);
    if (Texture_GetPage(page)) Texture_SetPriority(page, uint32_t(Arg_Int32(args, 1)));
}

void F_TextureSetInterpolation(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Texture_SetInterpolation(Arg_Bool(args, 0));
}

void F_TextureSetInterpolationExt(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t stage = Arg_Int32(args, 0);
    // A stage outside 0 to 7 is ignored, so stage 8 changes nothing and shows no error.
    if (stage >= 0 && stage < kStages) Texture_SetInterpolationStage(stage, Arg_Bool(args, 1));
}

void F_TextureSetRepeat(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Texture_SetRepeat(Arg_Bool(args, 0));
}

void F_TextureSetRepeatExt(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t stage = Arg_Int32(args, 0);
    if (stage >= 0 && stage < kStages) Texture_SetRepeatStage(stage, Arg_Bool(args, 1));
}

void F_TextureSetBlending(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // Drawing still waiting in the batch belongs to the old blending state. It has to go out
    // before the switch, or it would be drawn with the new one.
    batch_flush();
    Texture_SetBlending(Arg_Bool(args, 0));
}

void F_TextureGlobalScale(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t scale = Arg_Int32(args, 0);
    // A power of two has a single bit set, so it shares no bit with the number below it: 8 and 7
    // give 0, while 6 and 5 give 4 and are refused. Zero would pass the bit test, which is why
    // values of 0 or less are refused first.
    if (scale <= 0 || (scale & (scale - 1)) != 0) {
        Script_Error("texture global scale needs to be a positive power of 2 integer (i.e. 1, 2, 4, 8....)");
        return;
    }
    Texture_SetGlobalScale(scale);
}

void F_ShaderEnableCornerId(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Shader_SetCornerIds(Arg_Bool(args, 0));
}

// Turns the result into an array of the first count numbers. The caller must supply at least that
// many; the font form passes 4 out of 8.
void Builtin_MakeRealArray(ScriptValue* result, const double* values, int32_t count) {
    // Whatever the result held is freed before the arr member is replaced, as that pointer could
    // not be reached afterwards.
    Value_Free(result);
    result->arr = ValueArray_Create(result);
    result->kind = VALUE_ARRAY;
    // Stores from the last index down, so the first store already names the highest index. A count
    // of 0 stores nothing.
    for (int32_t i = count - 1; i >= 0; --i) {
        ScriptValue v;
        Value_MakeReal(&v, values[i]);
        Array_StoreElement(result, &v, i);
    }
}
