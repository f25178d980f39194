// Sprites made at run time: frames decoded from image files or downloaded data, cut from a strip,
// each kept as a 32-bit bitmap with a texture and a texture-page entry of its own.
#include <algorithm>
#include <strings.h>

#include <cstring>

#include "Files/Base/Console.h"
#include "Files/Graphics/Graphics_Bitmap32.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_Textures.h"
#include "Files/Graphics_API/Image_PNG.h"
#include "Files/Graphics_API/JPEG_Main.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Skeleton.h"
#include "Files/Support/LoadSave.h"
#include "Platform/MemoryManager.h"

namespace {

// The length is tested first, so a buffer of one or two bytes fails before d[2] is read.
bool IsJpeg(const uint8_t* d, uint32_t n) { return n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF; }
// Four bytes are enough because GIF87a and GIF89a, the two signatures of the format, share them.
bool IsGif(const uint8_t* d, uint32_t n) { return n >= 4 && memcmp(d, "GIF8", 4) == 0; }

}  // namespace

// Works out where the bytes come from and leaves the decoding to LoadFromData. The save area is
// read before the bundle, so a saved file hides a bundled one of the same name.
bool CSprite::LoadFromFile(const char* path, int32_t frames, bool precise_, bool transparent_, bool smooth_, bool,
                           int32_t x, int32_t y, bool keepAlpha) {
    if (!path) return false;
    // A skeleton description first; one that does not load is tried as an image.
    const size_t n = strlen(path);
    if (n > 4 && strcasecmp(path + n - 5, ".json") == 0) {
        // The candidate is built apart from this sprite, so a description that turns out invalid
        // costs nothing: Clear runs only once IsValid has agreed, and from then on the sprite
        // holds the candidate.
        auto* candidate = new CSkeletonSprite(path);
        if (candidate->IsValid()) {
            Clear();
            skeleton = candidate;
            frameCount = kSkeletonFrameCount;
            kind = kSpriteSkeleton;
            return true;
        }
        delete candidate;
    }
    uint32_t size = 0;
    uint8_t* data = LoadSave_ReadSaveFile(path, &size);
    if (!data) data = LoadSave_ReadBundleFile(path, &size);
    if (!data) return false;
    const bool result = LoadFromData(data, size, frames, precise_, transparent_, smooth_, x, y, keepAlpha);
    MemoryManager_Free(data);
    return result;
}

// Returns false before LoadStrip has cleared anything when no decoder accepts the data, so the
// sprite keeps its former image. The decoded block belongs to this method and is freed once the
// frames are cut from it.
bool CSprite::LoadFromData(const uint8_t* data, uint32_t size, int32_t frames, bool precise_, bool transparent_,
                           bool smooth_, int32_t x, int32_t y, bool keepAlpha) {
    if (!data || size == 0) return false;
    // A decoder that fails leaves the next kinds to try; PNG is the last word.
    int32_t w = 0, h = 0;
    uint8_t* pixels = nullptr;
    if (IsJpeg(data, size)) pixels = JPEG_Decode(data, size, &w, &h);
    if (!pixels && IsGif(data, size)) pixels = GIF_Decode(data, size, &w, &h);
    if (!pixels) pixels = PNG_DecodeToBlock(data, size, &w, &h);
    if (!pixels) return false;
    const bool result = LoadFromPixels(reinterpret_cast<const uint32_t*>(pixels), w, h, frames, precise_, transparent_,
                                       smooth_, x, y, keepAlpha);
    MemoryManager_Free(pixels);
    return result;
}

bool CSprite::LoadFromPixels(const uint32_t* pixels, int32_t w, int32_t h, int32_t frames, bool precise_,
                             bool transparent_, bool smooth_, int32_t x, int32_t y, bool keepAlpha) {
    LoadStrip(pixels, w, h, transparent_, smooth_, frames, keepAlpha);
    xorigin = x;
    yorigin = y;
    bboxMode = 0;
    preload = true;
    precise = precise_;
    // The order matters: CreateFrameEntries copies the texture numbers into its entries, so the
    // textures must exist first.
    CreateTextures();
    CreateFrameEntries();
    ComputeBoundingBox();
    BuildMasksFromImages();
    return true;
}

// Cuts one wide image into n frames lying side by side. Clear has run before the input is checked,
// so bad pixels or sizes leave an empty sprite with a frameCount of 0.
void CSprite::LoadStrip(const uint32_t* pixels, int32_t w, int32_t h, bool transparent_, bool smooth_, int32_t n,
                        bool keepAlpha) {
    Clear();
    transparent = transparent_;
    smooth = smooth_;
    frameCount = n;
    if (!pixels || w < 1 || h < 1) {
        Console_Main().Output("CSprite::LoadStrip :: Unable to load sprite data\n");
        frameCount = 0;
        return;
    }
    // A frame count below one means the whole image is a single frame.
    if (n < 1) n = 1;
    frameCount = n;
    // Integer division: an image 100 wide with n = 3 gives frames 33 wide, starting at columns 0,
    // 33 and 66, and column 99 belongs to no frame.
    width = w / n;
    height = h;
    // With keepAlpha the transparent and smooth options are not handed to the bitmap, though the
    // sprite's own fields still record them.
    CBitmap32* whole = keepAlpha ? CBitmap32::CreateFromPixels(pixels, w, h, true, false, false)
                                 : CBitmap32::CreateFromPixels(pixels, w, h, false, transparent_, smooth_);
    bitmapCount = n;
    bitmaps = static_cast<CBitmap32**>(
        MemoryManager_Alloc(uint32_t(n) * uint32_t(sizeof(CBitmap32*)), __FILE__, __LINE__, true));
    for (int32_t i = 0; i < n; ++i) bitmaps[i] = CBitmap32::CreateFromRect(*whole, i * width, 0, width, height);
    delete whole;
}

// Each freed number becomes -1, so a second call frees nothing twice. The array itself stays;
// CreateTextures replaces it.
void CSprite::FreeTextures() {
    for (int32_t i = 0; i < textureCount && textures; ++i) {
        if (textures[i] != -1) Texture_Free(textures[i]);
        textures[i] = -1;
    }
}

void CSprite::CreateTextures() {
    FreeTextures();
    // Borrowed entries already say where the images lie, so no textures are made for them. Code
    // that wants textures of its own must drop such entries first, as RebuildFromFrames does.
    if (entries && !ownsEntries) return;
    if (frameCount <= 0 && textureCount == 0) return;
    MemoryManager_Free(textures);
    textureCount = std::max(frameCount, 0);
    textures = textureCount > 0 ? static_cast<int32_t*>(MemoryManager_Alloc(
                                      uint32_t(textureCount) * uint32_t(sizeof(int32_t)), __FILE__, __LINE__, true))
                                : nullptr;
    for (int32_t i = 0; i < textureCount; ++i) {
        // A frame beyond the last bitmap gets -1, the mark for no texture, which the preload step
        // and FreeTextures both skip.
        textures[i] = i < bitmapCount ? Texture_CreateFromBitmap32(bitmaps[i]) : -1;
        if (preload && textures[i] != -1) Texture_Preload(textures[i]);
    }
}

void CSprite::CreateFrameEntries() {
    if (entries && !ownsEntries) return;
    // With neither entries of its own nor bitmaps there is nothing to replace. Owned entries
    // without bitmaps do go on, so that the stale ones are dropped.
    if (!ownsEntries && bitmapCount == 0) return;
    DropFrameEntries();
    // One slot per frame, so that a frame without an image draws nothing rather than reading past.
    const int32_t slots = std::max(frameCount, bitmapCount);
    if (slots <= 0) return;
    entries = static_cast<TPageEntry**>(
        MemoryManager_Alloc(uint32_t(slots) * uint32_t(sizeof(TPageEntry*)), __FILE__, __LINE__, true));
    for (int32_t i = 0; i < bitmapCount; ++i) {
        auto* e = static_cast<TPageEntry*>(MemoryManager_Alloc(sizeof(TPageEntry), __FILE__, __LINE__, true));
        const int16_t w = int16_t(bitmaps[i] ? bitmaps[i]->GetWidth() : 0);
        const int16_t h = int16_t(bitmaps[i] ? bitmaps[i]->GetHeight() : 0);
        // The entry spans the whole bitmap from 0,0 because each frame has a texture to itself;
        // without one the page is -1.
        const int32_t page = i < textureCount && textures ? textures[i] : -1;
        *e = TPageEntry{0, 0, w, h, 0, 0, w, h, w, h, int16_t(page)};
        entries[i] = e;
    }
    ownsEntries = true;
    // Counts the entries made, not the slots: a frameCount of 4 with 3 bitmaps gives 4 slots and 3
    // owned entries.
    ownedEntryCount = bitmapCount;
}

// Reads each frame back through its page entry, so the entries must still be in place when this
// runs.
bool CSprite::LoadFramesFromTextures() {
    if (kind != kSpriteBitmap) return false;
    FreeBitmaps();
    if (frameCount <= 0) return true;
    bitmaps = static_cast<CBitmap32**>(
        MemoryManager_Alloc(uint32_t(frameCount) * uint32_t(sizeof(CBitmap32*)), __FILE__, __LINE__, true));
    for (int32_t f = 0; f < frameCount; ++f) {
        CBitmap32* frame = Bitmap32_FromPageEntry(entries ? entries[f] : nullptr);
        if (!frame) return false;
        bitmaps[f] = frame;
        // Raised one frame at a time, so that after a failure the count covers only slots that
        // hold an image.
        bitmapCount = f + 1;
    }
    return true;
}

// Turns a sprite that draws from borrowed page entries into one with editable bitmaps. It does
// nothing when bitmaps exist already or there are no frames.
bool CSprite::TakeOwnFrames() {
    if (kind != kSpriteBitmap) return false;
    if (bitmapCount > 0 || frameCount <= 0) return true;
    if (!LoadFramesFromTextures()) return false;
    // Dropped only now, because LoadFramesFromTextures has just read the images through these
    // entries.
    if (!ownsEntries) DropFrameEntries();
    return true;
}

// Makes everything derived from the bitmaps anew. Borrowed entries go first, since CreateTextures
// and CreateFrameEntries would both return early on seeing them.
void CSprite::RebuildFromFrames() {
    if (entries && !ownsEntries) DropFrameEntries();
    CreateTextures();
    CreateFrameEntries();
    ComputeBoundingBox();
    BuildMasksFromImages();
}

// Takes over the images in every case: they join the sprite or, when it cannot take frames, are
// deleted here. The caller keeps only the array that held the pointers.
bool CSprite::AppendFrames(CBitmap32* const* images, int32_t count) {
    if (!TakeOwnFrames()) {
        for (int32_t i = 0; i < count; ++i) delete images[i];
        return false;
    }
    if (count <= 0) return true;
    // A sprite without frames takes its size from the first new image; otherwise the new images
    // are resized to the sprite.
    if (frameCount <= 0 && images[0]) {
        width = images[0]->GetWidth();
        height = images[0]->GetHeight();
    }
    auto** grown = static_cast<CBitmap32**>(MemoryManager_Alloc(
        uint32_t(bitmapCount + count) * uint32_t(sizeof(CBitmap32*)), __FILE__, __LINE__, true));
    for (int32_t i = 0; i < bitmapCount; ++i) grown[i] = bitmaps[i];
    for (int32_t i = 0; i < count; ++i) {
        CBitmap32* image = images[i];
        if (image && (image->GetWidth() != width || image->GetHeight() != height)) image->Resize(width, height);
        grown[bitmapCount + i] = image;
    }
    // Only the old pointer array is freed; the bitmaps it named now belong to the grown one.
    MemoryManager_Free(bitmaps);
    bitmaps = grown;
    bitmapCount += count;
    frameCount = bitmapCount;
    RebuildFromFrames();
    return true;
}
