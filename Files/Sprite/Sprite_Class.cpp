// The sprite record: its lifecycle, the SPRT record reader, copies, bounding boxes and textures.
#include "Files/Sprite/Sprite_Class.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Files/Base/Common.h"
#include "Files/Base/GameData.h"
#include "Files/Graphics/Graphics_Bitmap32.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Sprite/Sprite_Skeleton.h"
#include "Files/Sprite/Sprite_Vector.h"
#include "Platform/Double.h"
#include "Platform/MemoryManager.h"

namespace {

// Turns a sprite record of the loaded game file into a live sprite, and serves its copies, bounds
// and texture lookups. Load reads a fixed run of words, then branches by kind into bitmap frames
// with packed masks, vector data or an embedded skeleton. Page entries may belong to the file or
// to the sprite, and ownsEntries says which; the pointer array itself is the sprite's in both
// cases. Clear releases what the sprite holds and restores the defaults, so Load and CopyFrom run
// it before filling anything in.
constexpr uint32_t kTag = 0x54525053u;  // "SPRT"
// Fifteen words are 60 bytes: the name at byte 0 up to the frame count at byte 56. What follows
// therefore starts at byte 60.
constexpr uint32_t kFixedWords = 15;     // name .. frame-count word
// Found in place of a frame count, this marks the longer record form that states the sprite's
// kind.
constexpr int32_t kVersionedForm = -1;
// From this vector version on, a counted list of page entries stands before the vector data.
constexpr int32_t kVectorEntriesVersion = 8;

// Reads of the loaded file by offset; the reader stops at the first one that would leave it.
struct FileReader {
    uint8_t* base;
    uint32_t length;

    // Subtracts instead of adding, so a huge size cannot wrap around; the first test must come
    // first to keep the subtraction from going below zero. With length 100, offset 98 and 4 bytes,
    // 98 passes but 4 exceeds the 2 left.
    bool Has(uint64_t offset, uint64_t bytes) const { return offset <= length && bytes <= length - offset; }
    bool U32(uint64_t offset, uint32_t* out) const {
        if (!Has(offset, 4)) return false;
        *out = Read_U32LE(base + offset);
        return true;
    }
    bool I32(uint64_t offset, int32_t* out) const {
        uint32_t v;
        if (!U32(offset, &v)) return false;
        *out = int32_t(v);
        return true;
    }
    bool F32(uint64_t offset, float* out) const {
        uint32_t v;
        if (!U32(offset, &v)) return false;
        // Copies the bits unchanged; a cast would convert the integer's value instead.
        memcpy(out, &v, sizeof v);
        return true;
    }
};

template <typename T>
T* AllocArray(int64_t count) {
    // An empty array is null, so code using the result must go by its count or test the pointer.
    if (count <= 0) return nullptr;
    return static_cast<T*>(MemoryManager_Alloc(uint32_t(count * int64_t(sizeof(T))), __FILE__, __LINE__, true));
}

// Reads count entry references from offset into entries; false when one names no entry record.
bool ReadEntries(const FileReader& file, uint64_t offset, int32_t count, TPageEntry** entries, int32_t index,
                 uint32_t recordOffset) {
    for (int32_t f = 0; f < count; ++f) {
        uint32_t reference = 0;
        // The result can be ignored because both calls in Load check the whole list against the
        // file first.
        file.U32(offset + uint64_t(f) * 4u, &reference);
        // A zero reference is a frame without an entry, not an error; its element stays as
        // allocated.
        if (reference == 0) continue;
        entries[f] = TPageEntry_AtOffset(file.base, file.length, reference);
        // The array already hangs on the sprite when this fails, so the next Clear frees it.
        if (!entries[f]) {
            GameData_Malformed(kTag, "sprite %d (record at %u): frame %d names the entry at %u outside the file", index,
                               recordOffset, f, reference);
            return false;
        }
    }
    return true;
}

}  // namespace

// The distance from the origin to the farthest corner, rounded up so that the circle covers it. A
// 32 x 32 sprite with its origin at 16, 16 has 512 as the sum of squares for each corner; the root
// is about 22.6, giving 23.
int32_t Sprite_BoundingRadius(int32_t width, int32_t height, int32_t xorigin, int32_t yorigin) {
    // Widened before subtracting, since a large size minus a negative origin can pass 32 bits.
    const int64_t dx[2] = {xorigin, int64_t(width) - xorigin}, dy[2] = {yorigin, int64_t(height) - yorigin};
    int32_t best = 0;
    for (int64_t a : dx)
        for (int64_t b : dy) {
            // In double: a file's sizes and origins can make squares past 64-bit integers.
            const float squares = float(double(a) * double(a) + double(b) * double(b));
            best = std::max(best, Double_ToInt32(std::ceil(std::sqrt(double(squares)))));
        }
    return best;
}

void* CSprite::operator new(size_t size) { return MemoryManager_Alloc(uint32_t(size), __FILE__, __LINE__, true); }
void CSprite::operator delete(void* block) { MemoryManager_Free(block); }

// Clear frees through the pointer members before resetting them, so they need their null initial
// values before this body runs.
CSprite::CSprite() { Clear(); }

CSprite::~CSprite() { Clear(); }

void CSprite::DropFrameEntries() {
    // Entries that lie in the data file must not reach the memory manager; only those made for
    // this sprite are freed one by one.
    if (ownsEntries && entries)
        for (int32_t i = 0; i < ownedEntryCount; ++i) MemoryManager_Free(entries[i]);
    // The array is this sprite's even when the entries it points at belong to the data file.
    MemoryManager_Free(entries);
    entries = nullptr;
    ownsEntries = false;
    ownedEntryCount = 0;
}

void CSprite::FreeBitmaps() {
    for (int32_t i = 0; i < bitmapCount; ++i) delete bitmaps[i];
    MemoryManager_Free(bitmaps);
    bitmaps = nullptr;
    bitmapCount = 0;
}

// Also runs from the destructor, so it has to work on a half-loaded sprite. Pointers are nulled
// and counts zeroed as their blocks go, which makes a second call harmless.
void CSprite::Clear() {
    FreeVectorData();
    vectorEntryCount = 0;
    vectorVersion = 0;
    vectorFromData = false;
    delete skeleton;
    skeleton = nullptr;
    DropFrameEntries();
    FreeBitmaps();
    // The textures go before the array that holds their handles.
    FreeTextures();
    MemoryManager_Free(textures);
    textures = nullptr;
    textureCount = 0;
    frameCount = 0;
    bbox[0] = bbox[1] = bbox[2] = bbox[3] = 0;
    width = height = 1;
    transparent = true;
    smooth = false;
    preload = true;
    bboxMode = 0;
    precise = true;
    xorigin = yorigin = 0;
    FreeMasks();
    name = nullptr;
    index = 0;
    kind = kSpriteBitmap;
}

int32_t CSprite::WrapFrame(int32_t frame) const {
    if (frameCount <= 0) return 0;
    // The remainder keeps the sign of the frame: with 4 frames, 5 gives 1, while -1 gives -1 and
    // needs the 4 added to become 3.
    int32_t f = frame % frameCount;
    if (f < 0) f += frameCount;
    return f;
}

// On false the problem has been reported and the fields read so far stay set until the next Clear.
bool CSprite::Load(const GameChunk&, uint32_t recordOffset, int32_t slot) {
    Clear();
    const FileReader file{GameData_Base(), GameData_Length()};
    const uint64_t r = recordOffset;
    // This single check covers the unchecked reads made through word below.
    if (!file.Has(r, kFixedWords * 4)) {
        GameData_Malformed(kTag, "sprite %d: the record at %u runs past the file", slot, recordOffset);
        return false;
    }
    auto word = [&](uint32_t at) { return int32_t(Read_U32LE(file.base + r + at)); };
    width = word(4);
    height = word(8);
    // The record holds left, right, bottom, top, while bbox is left, top, right, bottom; hence the
    // index order 0, 2, 3, 1.
    bbox[0] = word(12);
    bbox[2] = word(16);
    bbox[3] = word(20);
    bbox[1] = word(24);
    transparent = word(28) != 0;
    smooth = word(32) != 0;
    preload = word(36) != 0;
    bboxMode = word(40);
    precise = word(44) != 0;
    xorigin = word(48);
    yorigin = word(52);
    int32_t frames = word(56);
    // Must come before the mask size is worked out, where both sizes are cast to unsigned.
    if (width < 0 || height < 0) {
        GameData_Malformed(kTag, "sprite %d (record at %u) is %d x %d pixels", slot, recordOffset, width, height);
        return false;
    }
    if (frames < kVersionedForm) {
        GameData_Malformed(kTag, "sprite %d (record at %u) has %d frames", slot, recordOffset, frames);
        return false;
    }

    uint64_t at = r + 60;
    kind = kSpriteBitmap;
    const bool newFormat = Game_IsNewFormat();
    // In this form the kind is at byte 64 and its data starts at byte 68, or at 76 in the new
    // format, which puts the playback speed and its type in between.
    if (frames == kVersionedForm) {
        if (!file.I32(r + 64, &kind)) {
            GameData_Malformed(kTag, "sprite %d: the record at %u runs past the file", slot, recordOffset);
            return false;
        }
        if (kind < kSpriteBitmap || kind > kSpriteSkeleton) {
            GameData_Malformed(kTag, "sprite %d (record at %u) is of the unknown kind %d", slot, recordOffset, kind);
            return false;
        }
        at = r + 68;
        if (newFormat) {
            if (!file.F32(r + 68, &playbackSpeed) || !file.I32(r + 72, &speedType)) {
                GameData_Malformed(kTag, "sprite %d: the record at %u runs past the file", slot, recordOffset);
                return false;
            }
            at = r + 76;
        }
        // Replaces the -1 marker, so a bitmap in this form outside the new format ends up with
        // zero frames.
        frames = 0;
        if (kind == kSpriteBitmap && newFormat) {
            if (!file.I32(at, &frames) || frames < 0) {
                GameData_Malformed(kTag, "sprite %d (record at %u): no frame count", slot, recordOffset);
                return false;
            }
            at += 4;
        }
    }

    if (kind == kSpriteBitmap) {
        // The extra 4 bytes are the mask count after the list, so three frames need 16 bytes and
        // the reads below cannot fail.
        if (!file.Has(at, uint64_t(frames) * 4u + 4u)) {
            GameData_Malformed(kTag, "sprite %d (record at %u): %d frames do not fit in the file", slot, recordOffset,
                               frames);
            return false;
        }
        frameCount = frames;
        entries = AllocArray<TPageEntry*>(frames);
        if (!ReadEntries(file, at, frames, entries, slot, recordOffset)) return false;
        at += uint64_t(frames) * 4u;
        int32_t maskWords = 0;
        file.I32(at, &maskWords);
        at += 4;
        // One bit per pixel, with rows padded to whole bytes: 10 pixels take (10 + 7) / 8 = 2
        // bytes, so 20 rows take 40.
        const uint64_t packedSize = uint64_t(height) * ((uint64_t(width) + 7u) / 8u);
        // The sign is tested before the cast to unsigned. The area limit keeps a mask's pixel
        // count within a signed 32-bit integer.
        if (maskWords < 0 || !file.Has(at, uint64_t(maskWords) * packedSize) ||
            (maskWords > 0 && int64_t(width) * int64_t(height) > INT32_MAX)) {
            GameData_Malformed(kTag, "sprite %d (record at %u): %d masks of %d x %d pixels do not fit in the file",
                               slot, recordOffset, maskWords, width, height);
            return false;
        }
        packedMaskCount = maskWords;
        // Points into the loaded file without copying, so the file must stay in memory while the
        // masks are used.
        packedMasks = maskWords > 0 ? file.base + at : nullptr;
        radius = Sprite_BoundingRadius(width, height, xorigin, yorigin);
        return true;
    }

    if (kind == kSpriteVector) {
        if (!file.I32(at, &vectorVersion)) {
            GameData_Malformed(kTag, "sprite %d (record at %u): no vector data", slot, recordOffset);
            return false;
        }
        at += 4;
        if (vectorVersion >= kVectorEntriesVersion) {
            int32_t n = 0;
            if (!file.I32(at, &n) || n < 0 || !file.Has(at + 4, uint64_t(n) * 4u)) {
                GameData_Malformed(kTag, "sprite %d (record at %u): the vector fill pages do not fit in the file", slot,
                                   recordOffset);
                return false;
            }
            entries = AllocArray<TPageEntry*>(n);
            // Counted apart from frameCount, because these entries are fill pages and not frames.
            vectorEntryCount = n;
            if (!ReadEntries(file, at + 4, n, entries, slot, recordOffset)) return false;
            at += 4 + uint64_t(n) * 4u;
        }
        // The vector data runs on from here; it says itself where it ends.
        vectorFromData = true;
        std::string error;
        // The length passed is all that remains of the file, an upper bound and not the data's own
        // size.
        if (!LoadVectorData(file.base + at, uint32_t(file.length - at), xorigin, yorigin, &error)) {
            GameData_Malformed(kTag, "sprite %d (record at %u): the vector data is damaged: %s", slot, recordOffset,
                               error.c_str());
            return false;
        }
        return true;
    }

    // Skeleton: one word that is not read, then the lengths of the description, the atlas and the
    // page image, and the page's size.
    int32_t w[5];
    for (int k = 0; k < 5; ++k)
        if (!file.I32(at + 4 + uint64_t(k) * 4u, &w[k])) {
            GameData_Malformed(kTag, "sprite %d (record at %u): the skeleton header runs past the file", slot,
                               recordOffset);
            return false;
        }
    // Steps over the unread word and the five just read, six words in all.
    at += 24;
    // Negative lengths are refused before the casts, and the sum is taken in 64 bits so that three
    // large lengths cannot wrap.
    if (w[0] < 0 || w[1] < 0 || w[2] < 0 || !file.Has(at, uint64_t(w[0]) + uint64_t(w[1]) + uint64_t(w[2]))) {
        GameData_Malformed(kTag, "sprite %d (record at %u): the skeleton data does not fit in the file", slot,
                           recordOffset);
        return false;
    }
    // Kept even when it does not load: such a sprite draws nothing.
    skeleton = new CSkeletonSprite(file.base + at, w[0], w[1], w[2], w[3], w[4]);
    frameCount = kSkeletonFrameCount;
    return true;
}

void CSprite::CopyFrom(const CSprite& source) {
    // Vector and skeleton sources leave this sprite untouched. Copying from itself must stop here
    // too, or Clear would wipe the source.
    if (source.kind != kSpriteBitmap || &source == this) return;
    Clear();
    width = source.width;
    height = source.height;
    std::copy(source.bbox, source.bbox + 4, bbox);
    transparent = source.transparent;
    smooth = source.smooth;
    preload = source.preload;
    bboxMode = source.bboxMode;
    precise = source.precise;
    xorigin = source.xorigin;
    yorigin = source.yorigin;
    frameCount = source.frameCount;
    radius = source.radius;
    if (source.entries && !source.ownsEntries) {
        // The data file's entries are shared; the array of pointers is this sprite's own.
        entries = AllocArray<TPageEntry*>(frameCount);
        if (entries) std::copy(source.entries, source.entries + frameCount, entries);
    }
    bitmapCount = source.bitmapCount;
    bitmaps = AllocArray<CBitmap32*>(bitmapCount);
    // Each bitmap is duplicated, as both sprites delete their own; empty places stay empty.
    for (int32_t i = 0; i < bitmapCount; ++i) bitmaps[i] = source.bitmaps[i] ? new CBitmap32(*source.bitmaps[i]) : nullptr;
    CreateTextures();
    // Entries the source owns are freed with it, so they are made anew here and not shared.
    if (!source.entries || source.ownsEntries) CreateFrameEntries();
    BuildMasksFromImages();
}

// Mode 2 keeps the box set by hand, mode 1 or an opaque sprite takes the full image, and mode 0
// fits the box to the bitmaps. The radius depends on size and origin alone, so it is refreshed
// even in mode 2.
void CSprite::ComputeBoundingBox() {
    radius = Sprite_BoundingRadius(width, height, xorigin, yorigin);
    if (bboxMode == 2) return;
    if (!transparent || bboxMode == 1) {
        bbox[0] = 0;
        bbox[1] = 0;
        // Right and bottom are inclusive: a width of 32 gives 0 to 31.
        bbox[2] = width - 1;
        bbox[3] = height - 1;
    }
    if (!HasFrames()) {
        bbox[0] = bbox[1] = bbox[2] = bbox[3] = 0;
        return;
    }
    // A vector sprite takes its box from its frame table.
    if (kind == kSpriteVector) {
        if (vector) {
            // The vector bounds run left, right, top, bottom, so the middle two change places.
            // They also replace the full-image box set above.
            bbox[0] = Double_ToInt32(vector->bounds[0]);
            bbox[2] = Double_ToInt32(vector->bounds[1]);
            bbox[1] = Double_ToInt32(vector->bounds[2]);
            bbox[3] = Double_ToInt32(vector->bounds[3]);
        }
        return;
    }
    if (kind == kSpriteBitmap && transparent && bboxMode == 0) {
        // Starts inside out, at 31, 31, 0, 0 for a 32 x 32 sprite, so that the bitmaps' boxes can
        // only widen it.
        int32_t box[4] = {width - 1, height - 1, 0, 0};
        for (int32_t i = 0; i < bitmapCount; ++i) {
            if (!bitmaps[i]) continue;
            int32_t b[4];
            bitmaps[i]->GetBoundingBox(b);
            box[0] = std::min(box[0], b[0]);
            box[1] = std::min(box[1], b[1]);
            box[2] = std::max(box[2], b[2]);
            box[3] = std::max(box[3], b[3]);
        }
        std::copy(box, box + 4, bbox);
    }
}

void CSprite::SetBoundingBox(const int32_t box[4]) {
    // In the other modes the box is computed, so a box given by hand is ignored.
    if (bboxMode != 2) return;
    std::copy(box, box + 4, bbox);
}

void CSprite::SetBoundingBoxMode(int32_t mode) {
    if (mode < 0 || mode > 2 || mode == bboxMode) return;
    bboxMode = mode;
    // On a change to mode 2 this leaves the present box in place, ready for SetBoundingBox.
    ComputeBoundingBox();
}

void CSprite::SetPrecise(bool flag) {
    if (flag == precise) return;
    precise = flag;
    // Other kinds just store the flag.
    if (kind == kSpriteBitmap) BuildMasksFromImages();
}

// The result is one of two things: the address of a page entry in the data file, or a texture
// handle of the sprite's own. It is -1 when there is neither.
intptr_t CSprite::GetTexture(int32_t frame) const {
    if (kind == kSpriteVector || !HasFrames() || (!entries && !textures)) return -1;
    const int32_t f = WrapFrame(frame);
    if (entries && !ownsEntries) return reinterpret_cast<intptr_t>(entries[f]);
    if (!textures || f >= textureCount) return -1;
    return textures[f];
}

void CSprite::GetFrameBoundingBox(int32_t frame, int32_t box[4]) const {
    box[0] = box[1] = box[2] = box[3] = 0;
    // Unlike GetTexture, this does not wrap the frame; one out of range gets the zero box.
    if (frame < 0 || frame >= frameCount) return;
    // A vector sprite's entries are its fills' pages, not its frames.
    if (kind == kSpriteVector) {
        if (vector && size_t(frame) < vector->frames.size()) {
            const float* b = vector->frames[size_t(frame)].bounds;
            box[0] = Double_ToInt32(b[0]);
            box[1] = Double_ToInt32(b[2]);
            box[2] = Double_ToInt32(b[1]);
            box[3] = Double_ToInt32(b[3]);
        }
        return;
    }
    if (entries) {
        if (const TPageEntry* e = entries[frame]) {
            box[0] = e->xOffset;
            box[1] = e->yOffset;
            // The right edge is offset plus width: an entry at 4 that is 10 wide gives 14.
            box[2] = e->xOffset + e->width;
            box[3] = e->yOffset + e->height;
        }
        return;
    }
    // Reached only without entries; bitmapCount is checked separately because it can differ from
    // frameCount.
    if (frame < bitmapCount && bitmaps[frame]) bitmaps[frame]->GetBoundingBox(box);
}
