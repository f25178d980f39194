/*
 * Loads, builds, copies and draws background images. An image comes either from a data-file
 * record, which lends a shared texture-page entry, or from run-time pixels, which are kept in a
 * bitmap, uploaded as a texture and wrapped in an entry the object owns. The building methods
 * follow one order: Reset, flags and size, bitmap, CreateTexture, then MakeOwnEntry, because the
 * own entry stores the texture id. Drawing goes through the entry when there is one and falls back
 * to the texture id otherwise.
 */
#include "Files/Background/Background_Class.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Files/Base/Common.h"
#include "Files/Base/Console.h"
#include "Files/Base/GameData.h"
#include "Files/Graphics/Graphics_Bitmap32.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_Textures.h"
#include "Files/Graphics_API/Image_PNG.h"
#include "Files/Graphics_API/JPEG_Main.h"
#include "Files/Support/LoadSave.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr uint32_t kTag = 0x444E4742u;  // "BGND"
constexpr uint32_t kOversizeColour = 0xFFFF0000u;
constexpr double kDegreesToRadians = 3.1415927 / 180.0;

// Script angles are in degrees while the drawing calls below are given radians: 90 becomes about
// 1.5708.
float Radians(float degrees) { return float(double(degrees) * kDegreesToRadians); }

// The length test comes first in these three checks, so short data is rejected before a byte past
// its end is read.
bool IsJpeg(const uint8_t* d, uint32_t n) { return n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF; }
bool IsGif(const uint8_t* d, uint32_t n) { return n >= 4 && memcmp(d, "GIF8", 4) == 0; }
bool IsPng(const uint8_t* d, uint32_t n) { return n >= 4 && d[0] == 0x89 && d[1] == 'P' && d[2] == 'N' && d[3] == 'G'; }

}  // namespace

void* CBackground::operator new(size_t size) { return MemoryManager_Alloc(uint32_t(size), __FILE__, __LINE__, true); }
void CBackground::operator delete(void* block) { MemoryManager_Free(block); }

CBackground::CBackground() = default;

CBackground::~CBackground() { Reset(); }

// A shared entry belongs to the data file and must not be freed here, so for it just the pointer
// is dropped.
void CBackground::FreeOwnEntry() {
    if (entryOwned) MemoryManager_Free(entry);
    entry = nullptr;
    entryOwned = false;
}

// Loaders and builders call this first so that nothing of the previous image leaks or lingers.
// Pointers and the texture id are cleared as they are released, which makes a second call
// harmless.
void CBackground::Reset() {
    delete bitmap;
    bitmap = nullptr;
    width = height = 0;
    transparent = smooth = preload = false;
    FreeOwnEntry();
    FreeTexture();
    tileWidth = tileHeight = hborder = vborder = columns = framesPerTile = tileCount = 0;
    frameTime = 0;
    animation = nullptr;
}

void CBackground::FreeTexture() {
    if (textureId != -1) Texture_Free(textureId);
    textureId = -1;
}

// The five leading words are the name reference (read by Background_Load), three flags and the
// entry's offset. A failure part-way leaves the fields read so far in place, so the caller should
// discard the object.
bool CBackground::LoadFromData(uint32_t recordOffset, int32_t index) {
    Reset();
    uint32_t words[5];
    for (uint32_t k = 0; k < 5; ++k)
        if (!GameData_U32(recordOffset + k * 4, &words[k])) {
            GameData_Malformed(kTag, "background %d: the record at %u runs past the file", index, recordOffset);
            return false;
        }
    transparent = words[1] != 0;
    smooth = words[2] != 0;
    preload = words[3] != 0;
    // An offset of 0 means the record has no image: the entry stays null and the size 0. Otherwise
    // entryOwned remains false from Reset, which marks the entry as shared.
    if (words[4] != 0) {
        entry = TPageEntry_AtOffset(GameData_Base(), GameData_Length(), words[4]);
        if (!entry) {
            GameData_Malformed(kTag, "background %d: its entry at %u lies outside the file", index, words[4]);
            return false;
        }
        width = entry->boundingWidth;
        height = entry->boundingHeight;
    }
    if (!Game_IsNewFormat()) return true;
    uint32_t version = 0;
    if (!GameData_U32(recordOffset + 20, &version)) {
        GameData_Malformed(kTag, "background %d: the record at %u runs past the file", index, recordOffset);
        return false;
    }
    // A record without a tile set is still valid, and its tile fields keep the zeros from Reset.
    // The comparison is signed, so 0xFFFFFFFF counts as -1 and stops here too.
    if (int32_t(version) <= 1) return true;
    uint32_t tile[7];
    uint32_t timeLow = 0, timeHigh = 0;
    bool ok = GameData_U32(recordOffset + 56, &timeLow) && GameData_U32(recordOffset + 60, &timeHigh);
    // The seven words fill offsets 24 to 51. The word at 52 is skipped, as the frame time starts
    // at 56.
    for (uint32_t k = 0; k < 7 && ok; ++k) ok = GameData_U32(recordOffset + 24 + k * 4, &tile[k]);
    if (!ok) {
        GameData_Malformed(kTag, "background %d: the tile set at %u runs past the file", index, recordOffset);
        return false;
    }
    tileWidth = int32_t(tile[0]);
    tileHeight = int32_t(tile[1]);
    hborder = int32_t(tile[2]);
    vborder = int32_t(tile[3]);
    columns = int32_t(tile[4]);
    framesPerTile = int32_t(tile[5]);
    tileCount = int32_t(tile[6]);
    frameTime = uint64_t(timeHigh) << 32 | timeLow;
    // The product is taken in 64 bits so that two large counts cannot wrap, and the limit keeps
    // cells * 4 within 32 bits. For 10 tiles of 4 frames, cells is 40 and 160 bytes must lie in
    // the file from offset 64 of the record.
    const int64_t cells = int64_t(tileCount) * int64_t(framesPerTile);
    const bool fits = tileCount >= 0 && framesPerTile >= 0 && cells <= int64_t(UINT32_MAX / 4) &&
                      GameData_Range(recordOffset + 64, uint32_t(cells * 4));
    if (!fits) {
        GameData_Malformed(kTag, "background %d: %d tiles of %d frames do not fit in the file", index, tileCount,
                           framesPerTile);
        return false;
    }
    // This points into the loaded file rather than at a copy, so it is valid just as long as that
    // data stays in memory.
    animation = GameData_Base() + recordOffset + 64;
    return true;
}

// Needs the bitmap to be set. The id may change here, so an own entry built earlier goes stale
// until MakeOwnEntry runs again.
void CBackground::CreateTexture() {
    FreeTexture();
    textureId = Texture_CreateFromBitmap32(bitmap);
    if (preload && textureId != -1) Texture_Preload(textureId);
}

// Builds an entry that covers the whole image at its own size, from the current width, height and
// textureId. A shared entry is left alone; an own one is replaced, so pointers to the old entry
// become invalid.
void CBackground::MakeOwnEntry() {
    if (entry && !entryOwned) return;
    FreeOwnEntry();
    auto* e = static_cast<TPageEntry*>(MemoryManager_Alloc(sizeof(TPageEntry), __FILE__, __LINE__, true));
    // The entry's fields are 16 bits wide, so a side above 32767 would not survive the narrowing.
    const int16_t w = int16_t(width), h = int16_t(height);
    *e = TPageEntry{0, 0, w, h, 0, 0, w, h, w, h, int16_t(textureId)};
    entry = e;
    entryOwned = true;
}

void CBackground::CreateFromBitmap(const uint32_t* pixels, int32_t w, int32_t h, bool transparent_, bool smooth_,
                                   bool preload_, bool copy) {
    Reset();
    transparent = transparent_;
    smooth = smooth_;
    preload = preload_;
    width = w;
    height = h;
    const int32_t limit = Texture_MaxSize();
    if (w > limit || h > limit) {
        Console_Main().Output("Error creating background: image width or height exceeds maximum texture size of %d\n",
                              limit);
        // Each side is clamped by itself: with a limit of 4096, a 5000 x 300 image becomes a 4096
        // x 300 block of solid red. The given pixels are not read in this case.
        width = std::min(w, limit);
        height = std::min(h, limit);
        std::vector<uint32_t> fill(size_t(width) * size_t(height), kOversizeColour);
        bitmap = CBitmap32::CreateFromPixels(fill.data(), width, height, true, false, false);
    } else {
        // With copy set, colour removal and smoothing are both switched off for the bitmap,
        // although the object's own flags still record what the caller asked for.
        bitmap = CBitmap32::CreateFromPixels(pixels, w, h, copy, !copy && transparent_, !copy && smooth_);
    }
    CreateTexture();
    MakeOwnEntry();
}

bool CBackground::LoadFromData(const uint8_t* data, uint32_t size, bool transparent_, bool smooth_, bool preload_,
                               bool copy) {
    if (!data || size == 0) return false;
    int32_t w = 0, h = 0;
    uint8_t* pixels = nullptr;
    // Decoding finishes before CreateFromBitmap resets anything, so data that cannot be decoded
    // leaves the present image untouched.
    if (IsJpeg(data, size)) pixels = JPEG_Decode(data, size, &w, &h);
    if (!pixels && IsGif(data, size)) pixels = GIF_Decode(data, size, &w, &h);
    if (!pixels && IsPng(data, size)) pixels = PNG_DecodeToBlock(data, size, &w, &h);
    if (!pixels) return false;
    CreateFromBitmap(reinterpret_cast<const uint32_t*>(pixels), w, h, transparent_, smooth_, preload_, copy);
    MemoryManager_Free(pixels);
    return true;
}

bool CBackground::LoadFromFile(const char* name, bool transparent_, bool smooth_, bool preload_, bool copy) {
    FreeTexture();
    if (!name) return true;
    uint32_t size = 0;
    // The save area is asked first, so a file there takes precedence over a bundled one of the
    // same name.
    uint8_t* data = LoadSave_ReadSaveFile(name, &size);
    if (!data) data = LoadSave_ReadBundleFile(name, &size);
    if (!data) return true;
    if (!LoadFromData(data, size, transparent_, smooth_, preload_, copy))
        Console_Main().Output("Failed to decode background data in %s\n", name);
    MemoryManager_Free(data);
    return true;
}

void CBackground::CreateColour(int32_t w, int32_t h, uint32_t colour, bool preload_) {
    Reset();
    preload = preload_;
    bitmap = CBitmap32::CreateFilled(w, h, colour);
    // The size is read back from the bitmap so that the fields match what was really created.
    width = bitmap->GetWidth();
    height = bitmap->GetHeight();
    CreateTexture();
    MakeOwnEntry();
}

void CBackground::CreateGradient(int32_t w, int32_t h, uint32_t colour1, uint32_t colour2, int32_t kind,
                                 bool preload_) {
    Reset();
    preload = preload_;
    bitmap = CBitmap32::CreateGradient(w, h, colour1, colour2, kind);
    width = bitmap->GetWidth();
    height = bitmap->GetHeight();
    CreateTexture();
    MakeOwnEntry();
}

void CBackground::SetAlphaFromBackground(const CBackground* other) {
    if (!bitmap || !other || !other->bitmap) {
        Console_Main().Output("Both bitmaps need to be duplicated first\n");
        return;
    }
    bitmap->SetAlphaFrom(other->bitmap);
    // The texture was made from the old pixels, so it is rebuilt, and then the entry, which holds
    // its id.
    CreateTexture();
    MakeOwnEntry();
}

void CBackground::Assign(const CBackground& other) {
    // Without this test Reset would destroy the source before it is copied.
    if (&other == this) return;
    Reset();
    width = other.width;
    height = other.height;
    transparent = other.transparent;
    smooth = other.smooth;
    preload = other.preload;
    // A data-file entry can be shared by several backgrounds, but an own entry cannot: two objects
    // would free it. The last step below builds a separate one around this object's texture
    // instead.
    if (other.entry && !other.entryOwned) entry = other.entry;
    if (other.bitmap) bitmap = new CBitmap32(*other.bitmap);
    if (bitmap) CreateTexture();
    if (!other.entry || other.entryOwned) MakeOwnEntry();
}

bool CBackground::TakePixels() {
    if (bitmap || !entry) return false;
    const TPageEntry source = *entry;
    CBitmap32* pixels = Bitmap32_FromPageEntry(&source);
    if (!pixels) return false;
    // The page may hold the image reduced: the bitmap has the stored size and the new entry
    // draws it at the full size again.
    int32_t r = source.width > 0 ? source.targetWidth / source.width : 1;
    // The ratio is a whole number taken from the widths and used for both directions. An image
    // stored 256 wide and drawn 512 wide gives 2; a smaller target gives 0, which is raised to 1.
    if (r < 1) r = 1;
    // The shared entry has to be dropped first, or MakeOwnEntry would return early and keep it.
    FreeOwnEntry();
    bitmap = pixels;
    // The stored size is needed while MakeOwnEntry runs, so that the entry's source area matches
    // the bitmap. The full size replaces it at the end.
    width = bitmap->GetWidth();
    height = bitmap->GetHeight();
    CreateTexture();
    MakeOwnEntry();
    entry->targetWidth = int16_t(entry->targetWidth * r);
    entry->targetHeight = int16_t(entry->targetHeight * r);
    entry->boundingWidth = int16_t(entry->boundingWidth * r);
    entry->boundingHeight = int16_t(entry->boundingHeight * r);
    width = entry->boundingWidth;
    height = entry->boundingHeight;
    return true;
}

intptr_t CBackground::GetTextureEntry() const {
    return entry ? reinterpret_cast<intptr_t>(entry) : intptr_t(textureId);
}

void CBackground::Draw(float x, float y) {
    if (entry) TPageEntry_Draw(entry, x, y);
    else Texture_Draw(textureId, x, y);
}

void CBackground::DrawExt(float x, float y, float xscale, float yscale, float angle, uint32_t colour, float alpha) {
    const float a = Radians(angle);
    if (entry) TPageEntry_DrawExt(entry, 0, 0, x, y, xscale, yscale, a, colour, alpha);
    else Texture_DrawExt(textureId, 0, 0, x, y, xscale, yscale, a, colour, alpha);
}

void CBackground::DrawStretched(float x, float y, float w, float h, uint32_t colour, float alpha) {
    // Besides skipping empty targets, this keeps the divisions below from dividing by zero when no
    // image is loaded.
    if (w <= 0 || h <= 0 || width <= 0 || height <= 0) return;
    // A 64-pixel-wide background stretched to 320 gets an xscale of 5.
    const float xscale = float(double(w) / width), yscale = float(double(h) / height);
    if (entry) TPageEntry_DrawExt(entry, 0, 0, x, y, xscale, yscale, 0, colour, alpha);
    else Texture_DrawExt(textureId, 0, 0, x, y, xscale, yscale, 0, colour, alpha);
}

void CBackground::DrawPart(float left, float top, float w, float h, float x, float y, float xscale, float yscale,
                           uint32_t colour, float alpha) {
    if (entry) TPageEntry_DrawPart(entry, left, top, w, h, x, y, xscale, yscale, 0, colour, alpha);
    else Texture_DrawPart(textureId, left, top, w, h, x, y, xscale, yscale, 0, colour, alpha);
}

void CBackground::DrawGeneral(float left, float top, float w, float h, float x, float y, float xscale, float yscale,
                              float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha) {
    const float a = Radians(angle);
    if (entry) TPageEntry_DrawGeneral(entry, left, top, w, h, x, y, xscale, yscale, a, c1, c2, c3, c4, alpha);
    else Texture_DrawGeneral(textureId, left, top, w, h, x, y, xscale, yscale, a, c1, c2, c3, c4, alpha);
}

void CBackground::DrawTiled(float x, float y, float xscale, float yscale, bool hTiled, bool vTiled, float left,
                            float top, float w, float h, uint32_t colour, float alpha) {
    if (entry) TPageEntry_DrawTiled(entry, 0, 0, x, y, xscale, yscale, hTiled, vTiled, left, top, w, h, colour, alpha);
    else Texture_DrawTiled(textureId, 0, 0, x, y, xscale, yscale, hTiled, vTiled, left, top, w, h, colour, alpha);
}
