// The sprite and background rows of the resource group that work on images: new sprites and
// backgrounds from a rectangle of the screen or of a surface, PNG files of frames, strips and
// backgrounds, and textures made on the GPU ahead of use or released.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Base/Console.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Result.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Graphics/Graphics_Bitmap32.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_Textures.h"
#include "Files/Graphics/Graphics_TBitmap.h"
#include "Files/Graphics_API/Image_PNG.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_FunctionsImages.h"
#include "Files/Sprite/Sprite_Main.h"

namespace {

// The length of row 0 of an array value; -1 when it has no row.
int32_t RowLength(const ScriptValue* value) {
    const ValueArray* array = value->arr;
    return array && array->rowCount > 0 && array->rows ? array->rows[0].length : -1;
}

// The pixels of a copied rectangle, alpha as read; empty when there is no bitmap.
std::vector<uint32_t> PixelsOf(IBitmap* bitmap, int32_t* width, int32_t* height) {
    std::vector<uint32_t> pixels;
    if (!bitmap) return pixels;
    CBitmap32* image = CBitmap32::CreateFromIBitmap(bitmap, false, false);
    if (image && image->IsValid()) {
        *width = image->GetWidth();
        *height = image->GetHeight();
        pixels.assign(image->GetPixels(), image->GetPixels() + size_t(*width) * size_t(*height));
    }
    delete image;
    return pixels;
}

// The rectangle of arguments (surface,) x, y, w, h copied from a surface or the screen.
std::vector<uint32_t> CopyRectangle(ScriptValue* args, bool surface, int32_t* width, int32_t* height) {
    IBitmap* copy = surface ? Surface_CopyToBitmap(Arg_Int32(args, 0), Arg_Int32(args, 1), Arg_Int32(args, 2),
                                                   Arg_Int32(args, 3), Arg_Int32(args, 4))
                            : Screen_CopyToBitmap(Arg_Int32(args, 0), Arg_Int32(args, 1), Arg_Int32(args, 2),
                                                  Arg_Int32(args, 3));
    std::vector<uint32_t> pixels = PixelsOf(copy, width, height);
    delete copy;
    return pixels;
}

// PNG files take bytes red, green, blue, alpha; images hold ARGB words (bytes blue, green, red,
// alpha).
bool WritePng(const char* file, const uint32_t* pixels, int32_t width, int32_t height) {
    std::vector<uint8_t> bytes(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
        const uint32_t p = pixels[i];
        bytes[i * 4 + 0] = uint8_t(p >> 16);
        bytes[i * 4 + 1] = uint8_t(p >> 8);
        bytes[i * 4 + 2] = uint8_t(p);
        bytes[i * 4 + 3] = uint8_t(p >> 24);
    }
    return write_png_file(file, bytes.data(), width, height);
}

// The image of a frame: the sprite's own bitmap, else one read back from its texture page.
// The caller deletes it when owned is set.
CBitmap32* FrameImage(const CSprite& s, int32_t frame, bool* owned) {
    *owned = false;
    const int32_t f = s.WrapFrame(frame);
    if (f >= 0 && f < s.bitmapCount && s.bitmaps[f]) return s.bitmaps[f];
    if (!s.entries || f < 0 || f >= s.frameCount || !s.entries[f]) return nullptr;
    *owned = true;
    return Bitmap32_FromPageEntry(s.entries[f]);
}

// A texture value: -1, a page index (not above the page count), else a page entry whose page
// field names the page. Null for none or an empty slot.
GPUTexture* PageTexture(intptr_t value) {
    if (value == -1) return nullptr;
    if (uintptr_t(value) <= uintptr_t(Texture_PageCount())) return texture_get(int32_t(value));
    return texture_get(reinterpret_cast<const TPageEntry*>(value)->page);
}

// The frames' textures made now (prefetch) or released (flush); false for a vector sprite.
enum class TextureAction { kPrefetch, kFlush };
bool ApplyToSprite(const CSprite& s, TextureAction action) {
    if (s.kind == kSpriteVector) return false;
    for (int32_t f = 0; f < s.frameCount; ++f) {
        GPUTexture* texture = PageTexture(s.GetTexture(f));
        if (!texture) continue;
        if (action == TextureAction::kPrefetch)
            Texture_EnsureCreated(texture);
        else
            Texture_Flush(texture);
    }
    return true;
}

void SpriteTextures(ScriptValue* result, ScriptValue* args, TextureAction action, const char* name) {
    Value_SetReal(result, -1);
    const int32_t index = Arg_Int32(args, 0);
    const CSprite* s = sprite_exists_index(index) ? sprite_get(index) : nullptr;
    if (!s) {
        Console_Main().Output("%s: Sprite id %d not found\n", name, index);
        return;
    }
    if (!ApplyToSprite(*s, action)) {
        Console_Main().Output("%s: not supported for vector sprites (sprite id %d)\n", name, index);
        return;
    }
    Value_SetReal(result, 0);
}

// Row 0 of the array argument, each element a sprite index; 0 when the row was walked to its end.
void SpriteTexturesMulti(ScriptValue* result, ScriptValue* args, TextureAction action, const char* name) {
    Value_SetReal(result, -1);
    if (Value_Kind(&args[0]) != VALUE_ARRAY) {
        Console_Main().Output("%s: parameter should be array of sprite indices\n", name);
        return;
    }
    const int32_t count = RowLength(&args[0]);
    if (count < 0) {
        Console_Main().Output("%s: array parameter invalid\n", name);
        return;
    }
    for (int32_t k = 0; k < count; ++k) {
        ScriptValue item;
        if (!Array_GetElement(&item, &args[0], k) || !Value_IsNumeric(&item)) {
            Console_Main().Output("%s: array entry %d has wrong type\n", name, k);
            continue;
        }
        const int32_t index = Value_ToInt32(&item);
        const CSprite* s = sprite_exists_index(index) ? sprite_get(index) : nullptr;
        if (!s) {
            Console_Main().Output("%s: Sprite id %d not found\n", name, index);
            continue;
        }
        if (!ApplyToSprite(*s, action)) {
            Console_Main().Output("%s: not supported for vector sprites (sprite id %d)\n", name, index);
            return;
        }
    }
    Value_SetReal(result, 0);
}

void PrefetchBackground(const CBackground& b) {
    if (GPUTexture* texture = PageTexture(b.GetTextureEntry())) Texture_EnsureCreated(texture);
}

}  // namespace

void F_SpritePrefetch(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    SpriteTextures(result, args, TextureAction::kPrefetch, "sprite_prefetch");
}
void F_SpriteFlush(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    SpriteTextures(result, args, TextureAction::kFlush, "sprite_flush");
}
void F_SpritePrefetchMulti(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    SpriteTexturesMulti(result, args, TextureAction::kPrefetch, "sprite_prefetch_multi");
}
void F_SpriteFlushMulti(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    SpriteTexturesMulti(result, args, TextureAction::kFlush, "sprite_flush_multi");
}

// background_prefetch and background_flush alike make the texture now.
void F_BackgroundPrefetch(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, -1);
    const int32_t index = Arg_Int32(args, 0);
    const CBackground* b = Background_Get(index);
    if (!b) {
        Console_Main().Output("background_prefetch: Background id %d not found\n", index);
        return;
    }
    PrefetchBackground(*b);
    Value_SetReal(result, 0);
}

void F_BackgroundPrefetchMulti(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, -1);
    if (Value_Kind(&args[0]) != VALUE_ARRAY) {
        Console_Main().Output("background_prefetch_multi: parameter should be array of sprite indices\n");
        return;
    }
    const int32_t count = RowLength(&args[0]);
    if (count < 0) {
        Console_Main().Output("background_prefetch_multi: array parameter invalid\n");
        return;
    }
    for (int32_t k = 0; k < count; ++k) {
        ScriptValue item;
        if (!Array_GetElement(&item, &args[0], k) || !Value_IsNumeric(&item)) {
            Console_Main().Output("background_prefetch_multi: array entry %d has wrong type\n", k);
            continue;
        }
        const int32_t index = Value_ToInt32(&item);
        if (const CBackground* b = Background_Get(index))
            PrefetchBackground(*b);
        else
            Console_Main().Output("background_prefetch_multi: Background id %d not found\n", index);
    }
    Value_SetReal(result, 0);
}

void F_SpriteSave(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t index = Arg_Int32(args, 0);
    const CSprite* s = sprite_exists_index(index) ? sprite_get(index) : nullptr;
    if (!s) return;
    if (s->kind == kSpriteVector) {
        Error_ShowAction("sprite_save: not supported for vector sprites", false);
        return;
    }
    const char* file = Arg_String(args, 2);
    bool owned = false;
    CBitmap32* image = FrameImage(*s, Arg_Int32(args, 1), &owned);
    if (!image || !image->IsValid() || !file) {
        Console_Main().Output("sprite_save() failed - no bitmap data available\n");
    } else {
        WritePng(file, image->GetPixels(), s->width, s->height);
    }
    if (owned) delete image;
}

void F_SpriteSaveStrip(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t index = Arg_Int32(args, 0);
    const CSprite* s = sprite_exists_index(index) ? sprite_get(index) : nullptr;
    const char* file = Arg_String(args, 1);
    if (!s || !file || s->frameCount <= 0) return;
    if (s->kind == kSpriteVector) {
        Error_ShowAction("sprite_save_strip: not supported for vector sprites", false);
        return;
    }
    const int32_t w = s->width, h = s->height, n = s->frameCount;
    std::vector<uint32_t> strip(size_t(w) * size_t(n) * size_t(h), 0xFF000000u);
    for (int32_t f = 0; f < n; ++f) {
        bool owned = false;
        CBitmap32* image = FrameImage(*s, f, &owned);
        if (!image || !image->IsValid()) {
            Console_Main().Output("sprite_save_strip() failed - Missing bitmap data\n");
            return;
        }
        // Only what lies inside both the frame's image and its place in the strip is copied.
        const int32_t cw = std::min(w, image->GetWidth()), ch = std::min(h, image->GetHeight());
        for (int32_t row = 0; row < ch; ++row)
            for (int32_t col = 0; col < cw; ++col)
                strip[size_t(row) * size_t(w) * size_t(n) + size_t(f) * size_t(w) + size_t(col)] =
                    image->GetPixels()[size_t(row) * size_t(image->GetWidth()) + size_t(col)];
        if (owned) delete image;
    }
    WritePng(file, strip.data(), w * n, h);
}

void F_BackgroundSave(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    CBackground* b = Background_Get(Arg_Int32(args, 0));
    const char* file = Arg_String(args, 1);
    if (!b || !file) {
        Error_ShowAction("Trying to save non-existing background bitmap.", false);
        return;
    }
    b->TakePixels();
    if (b->bitmap && b->bitmap->IsValid())
        WritePng(file, b->bitmap->GetPixels(), b->bitmap->GetWidth(), b->bitmap->GetHeight());
    else
        Console_Main().Output("background_save() failed - no bitmap data available\n");
}

// sprite_create_from_screen(x, y, w, h, removeback, smooth, xorig, yorig) and
// sprite_create_from_surface(surface, x, y, w, h, removeback, smooth, xorig, yorig); the older
// header's forms read precise, transparent, smooth and preload flags in place of the two. The new
// sprite's index is the result even when nothing could be copied into it.
void CreateSpriteFrom(ScriptValue* result, int argc, ScriptValue* args, bool surface) {
    const int32_t index = Sprite_New();
    Value_SetReal(result, index);
    if (argc < (surface ? 9 : 8)) return;  // too few to read: the sprite stays empty
    const int32_t at = surface ? 1 : 0;
    int32_t width = 0, height = 0;
    const std::vector<uint32_t> pixels = CopyRectangle(args, surface, &width, &height);
    CSprite* s = sprite_get(index);
    if (!s || pixels.empty()) return;
    const bool old = argc >= (surface ? 11 : 10);
    bool precise = true, transparent, smooth, preload = !surface, keepAlpha;
    int32_t xorig, yorig;
    if (old) {
        precise = Arg_Real(args, at + 4) > 0;
        transparent = Arg_Real(args, at + 5) > 0;
        smooth = Arg_Real(args, at + 6) > 0;
        preload = Arg_Real(args, at + 7) > 0;
        keepAlpha = surface;
        xorig = Arg_Int32(args, at + 8);
        yorig = Arg_Int32(args, at + 9);
    } else {
        transparent = Arg_Real(args, at + 4) > 0;
        smooth = Arg_Real(args, at + 5) > 0;
        keepAlpha = !transparent;
        xorig = Arg_Int32(args, at + 6);
        yorig = Arg_Int32(args, at + 7);
    }
    s->LoadFromPixels(pixels.data(), width, height, 1, precise, transparent, smooth, xorig, yorig, keepAlpha);
    s->preload = preload;
}

void F_SpriteCreateFromScreen(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    CreateSpriteFrom(result, argc, args, false);
}
void F_SpriteCreateFromSurface(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    CreateSpriteFrom(result, argc, args, true);
}

// background_create_from_screen(x, y, w, h, removeback, smooth) and
// background_create_from_surface(surface, x, y, w, h, removeback, smooth), with a preload flag
// after them in the older header's forms.
void CreateBackgroundFrom(ScriptValue* result, int argc, ScriptValue* args, bool surface) {
    const int32_t index = Background_AddNew();
    Value_SetReal(result, index);
    if (argc < (surface ? 7 : 6)) return;  // too few to read: the background stays empty
    const int32_t at = surface ? 1 : 0;
    int32_t width = 0, height = 0;
    const std::vector<uint32_t> pixels = CopyRectangle(args, surface, &width, &height);
    CBackground* b = Background_Get(index);
    if (!b || pixels.empty()) return;
    const bool old = argc >= (surface ? 8 : 7);
    const bool removeBack = Arg_Real(args, at + 4) > 0, smooth = Arg_Real(args, at + 5) > 0;
    const bool preload = old ? Arg_Real(args, at + 6) > 0 : surface;
    const bool keepAlpha = old ? false : !removeBack;
    b->CreateFromBitmap(pixels.data(), width, height, removeBack, smooth, preload, keepAlpha);
}

void F_BackgroundCreateFromScreen(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    CreateBackgroundFrom(result, argc, args, false);
}
void F_BackgroundCreateFromSurface(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    CreateBackgroundFrom(result, argc, args, true);
}

// sprite_add_from_screen(index, x, y, w, h, removeback, smooth) and
// sprite_add_from_surface(index, surface, x, y, w, h, removeback, smooth): one more frame.
// The older header's forms stop at the rectangle: no background removal, no smoothing.
void AddFrameFrom(int argc, ScriptValue* args, bool surface) {
    CSprite* s = sprite_exists_index(Arg_Int32(args, 0)) ? sprite_get(Arg_Int32(args, 0)) : nullptr;
    if (!s || argc < (surface ? 6 : 5)) return;
    if (s->kind == kSpriteVector) {
        Error_ShowAction(surface ? "sprite_add_from_surface: not supported with vector sprites"
                                 : "sprite_add_from_screen: not supported with vector sprites",
                         false);
        return;
    }
    int32_t width = 0, height = 0;
    const std::vector<uint32_t> pixels = CopyRectangle(args + 1, surface, &width, &height);
    if (pixels.empty()) return;
    const int32_t at = surface ? 6 : 5;
    const bool removeBack = argc > at + 1 && Arg_Real(args, at) > 0;
    const bool smooth = argc > at + 1 && Arg_Real(args, at + 1) > 0;
    CBitmap32* image = CBitmap32::CreateFromPixels(pixels.data(), width, height, !removeBack, removeBack, smooth);
    s->AppendFrames(&image, 1);
}

void F_SpriteAddFromScreen(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    AddFrameFrom(argc, args, false);
}
void F_SpriteAddFromSurface(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    AddFrameFrom(argc, args, true);
}

namespace {

// The checks shared by sprite_assign and sprite_merge, first match reported; the two sprites when
// they pass.
bool BothUsable(const char* verb, int32_t destination, int32_t source, CSprite** d, CSprite** s) {
    char text[160];
    *d = sprite_exists_index(destination) ? sprite_get(destination) : nullptr;
    *s = sprite_exists_index(source) ? sprite_get(source) : nullptr;
    if (!*d || !*s) {
        snprintf(text, sizeof text, "Cannot %s to or from non-existing sprite", verb);
    } else if ((*d)->kind == kSpriteVector || (*s)->kind == kSpriteVector) {
        snprintf(text, sizeof text, "sprite_%s: not supported for vector sprites - %s sprite is a vector sprite", verb,
                 (*d)->kind == kSpriteVector ? "destination" : "source");
    } else if ((*d)->kind == kSpriteSkeleton || (*s)->kind == kSpriteSkeleton) {
        snprintf(text, sizeof text,
                 "sprite_%s: not supported for skeleton based sprites - %s sprite is a skeleton sprite", verb,
                 (*d)->kind == kSpriteSkeleton ? "destination" : "source");
    } else {
        return true;
    }
    Error_ShowAction(text, false);
    return false;
}

}  // namespace

void F_SpriteMerge(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    CSprite *d = nullptr, *s = nullptr;
    if (!BothUsable("merge", Arg_Int32(args, 0), Arg_Int32(args, 1), &d, &s)) return;
    // Only images held at run time are merged: the pages of the data file are not read back here
    // (sprite_duplicate does that).
    if (d->bitmapCount <= 0) {
        Error_ShowAction("sprite_merge() requires the destination sprite to have been duplicated", false);
        return;
    }
    if (s->bitmapCount <= 0) {
        Error_ShowAction("sprite_merge() requires the source sprite to have been duplicated", false);
        return;
    }
    std::vector<CBitmap32*> images;
    for (int32_t f = 0; f < std::min(s->frameCount, s->bitmapCount); ++f)
        if (s->bitmaps[f]) images.push_back(new CBitmap32(*s->bitmaps[f]));
    d->AppendFrames(images.data(), int32_t(images.size()));
}

void F_SpriteSetAlphaFromSprite(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    CSprite* d = sprite_exists_index(Arg_Int32(args, 0)) ? sprite_get(Arg_Int32(args, 0)) : nullptr;
    CSprite* s = sprite_exists_index(Arg_Int32(args, 1)) ? sprite_get(Arg_Int32(args, 1)) : nullptr;
    if (!d || !s) return;
    if (d->kind == kSpriteVector) {
        Error_ShowAction("sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to change is a "
                         "vector sprite",
                         false);
        return;
    }
    if (s->kind == kSpriteVector) {
        Error_ShowAction("sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to derive "
                         "transparency from is a vector sprite",
                         false);
        return;
    }
    if (s->frameCount <= 0) return;
    if (d->UsesDataFileFrames()) {
        Error_ShowAction("sprite_set_alpha_from_sprite() requires the destination sprite to have been duplicated",
                         false);
        return;
    }
    if (s->UsesDataFileFrames()) {
        Error_ShowAction("sprite_set_alpha_from_sprite() requires the source sprite to have been duplicated", false);
        return;
    }
    // The source's frames repeat over a longer destination.
    for (int32_t f = 0; f < d->bitmapCount; ++f) {
        const int32_t from = f % s->frameCount;
        if (d->bitmaps[f] && from < s->bitmapCount && s->bitmaps[from]) d->bitmaps[f]->SetAlphaFrom(s->bitmaps[from]);
    }
    // The masks and the bounding box stay those of the images before: collisions do not change.
    d->CreateTextures();
    d->CreateFrameEntries();
}

// The playback speed and its type (data files of the new format).
void F_SpriteSetSpeed(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t index = Arg_Int32(args, 0);
    CSprite* s = sprite_exists_index(index) ? sprite_get(index) : nullptr;
    if (!s) {
        Console_Main().Output("Sprite id %d not found\n", index);
        return;
    }
    s->playbackSpeed = Arg_Float(args, 1);
    s->speedType = Arg_Int32(args, 2);
}

void F_SpriteGetSpeed(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t index = Arg_Int32(args, 0);
    const CSprite* s = sprite_exists_index(index) ? sprite_get(index) : nullptr;
    if (!s) Console_Main().Output("Sprite id %d not found\n", index);
    Value_SetReal(result, s ? double(s->playbackSpeed) : -1.0);
}

void F_SpriteGetSpeedType(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t index = Arg_Int32(args, 0);
    const CSprite* s = sprite_exists_index(index) ? sprite_get(index) : nullptr;
    if (!s) Console_Main().Output("Sprite id %d not found\n", index);
    Value_SetReal(result, s ? double(s->speedType) : -1.0);
}
