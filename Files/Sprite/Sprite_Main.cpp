/*
 * Keeps the table that turns a sprite index or a name into a CSprite. The pointer arrays, the
 * count and the name map sit in one shared g_table and have to change together: Grow appends a
 * slot, a loader fills its sprite, SetIdentity writes the slot's number and name into it, and
 * Shrink undoes the addition when a load fails. Web images take a longer path, in which the slot
 * exists at once and Sprite_OnImageLoaded fills it when the data arrives. Collision and geometry
 * queries come in through small adapters that look the sprite up by index on each call.
 */
#include "Files/Sprite/Sprite_Main.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "Files/Base/Console.h"
#include "Files/Base/GameData.h"
#include "Files/Code/Code_NameMap.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Object/Object_SpriteLookup.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Skeleton.h"
#include "Files/Support/LoadSave.h"
#include "Platform/MemoryManager.h"
#include "Platform/ModuleState.h"

namespace {

constexpr int32_t kNameMapStart = 128;
constexpr int32_t kImageLoadedEvent = 60;
constexpr int32_t kHttpOk = 200;

// The sprites and names arrays run in parallel, one element per slot, and a null sprite marks an
// empty slot. count is the number of slots in use, while namesLength is the length the arrays were
// last sized to, which stays one ahead after a Shrink.
struct SpriteTable {
    int32_t count = 0;
    CSprite** sprites = nullptr;
    char** names = nullptr;
    int32_t namesLength = 0;
    NameMap map{};
    ImageDownloadStarter downloads = nullptr;
};
SpriteTable g_table;

char* CopyName(const char* text) {
    const size_t n = strlen(text);
    auto* block = static_cast<char*>(MemoryManager_Alloc(uint32_t(n + 1), __FILE__, __LINE__, false));
    memcpy(block, text, n + 1);
    return block;
}

// Sets the map up on first use, so a sprite can be added before any chunk is loaded.
NameMap& Map() {
    if (!g_table.map.entries) NameMap_Init(&g_table.map, kNameMapStart);
    return g_table.map;
}

// Leaves count alone and gives new elements no value, so callers must fill them before anything
// walks the table.
void ResizeArrays(int32_t count) {
    const uint32_t bytes = uint32_t(count > 0 ? count : 0) * uint32_t(sizeof(void*));
    g_table.sprites = static_cast<CSprite**>(MemoryManager_Realloc(g_table.sprites, bytes, __FILE__, __LINE__));
    g_table.names = static_cast<char**>(MemoryManager_Realloc(g_table.names, bytes, __FILE__, __LINE__));
    g_table.namesLength = count;
}

// Needed after each step that puts a sprite in a slot or loads one anew, so that the sprite agrees
// with the table about its number and name.
void SetIdentity(int32_t slot) {
    CSprite* s = g_table.sprites[slot];
    if (!s) return;
    s->index = slot;
    s->name = g_table.names[slot];
}

// Appends a slot named "__newsprite<n>" holding a new, empty sprite; the name goes into the
// name map at once unless the caller inserts it when its work is done.
int32_t Grow(bool insertName) {
    const int32_t slot = g_table.count++;
    ResizeArrays(g_table.count);
    // Cleared at once, because the resized array holds no defined pointer here until the new
    // sprite is stored at the end.
    g_table.sprites[slot] = nullptr;
    char text[256];
    snprintf(text, sizeof text, "__newsprite%d", slot);
    g_table.names[slot] = CopyName(text);
    if (insertName) NameMap_Insert(&Map(), g_table.names[slot], slot);
    g_table.sprites[slot] = new CSprite();
    return slot;
}

// Takes back the slot the last Grow made (its load failed).
void Shrink(int32_t slot) {
    // Only the last slot can be taken back; removing one from the middle would shift the indexes
    // that callers hold. With 11 slots, Shrink(10) sets count to 10, and the next Grow hands out
    // 10 again.
    if (slot != g_table.count - 1) return;
    NameMap_Remove(&Map(), g_table.names[slot]);
    delete g_table.sprites[slot];
    MemoryManager_Free(g_table.names[slot]);
    g_table.sprites[slot] = nullptr;
    g_table.names[slot] = nullptr;
    g_table.count = slot;
}

// The match is case-sensitive and needs the full prefix; other names are treated as files.
bool IsWebAddress(const char* name) { return strncmp(name, "http://", 7) == 0 || strncmp(name, "https://", 8) == 0; }

// The full path of a file found in the save area, else in the program's folder; "" in neither.
std::string ResolveFile(const char* name) {
    if (LoadSave_SaveFileExists(name)) return save_path_resolve(name);
    if (LoadSave_BundleFileExists(name)) return bundle_path_resolve(name);
    return std::string();
}

bool IsVectorFile(const char* path) { return strcasecmp(File_ExtractExt(path).c_str(), ".tzs") == 0; }

// Packs the options into the bits that SpriteImageRequest documents: precise and smooth alone give
// 1 | 4 = 5.
uint32_t RequestFlags(bool precise, bool transparent, bool smooth, bool preload) {
    return (precise ? 1u : 0u) | (transparent ? 2u : 0u) | (smooth ? 4u : 0u) | (preload ? 8u : 0u);
}

// False without an installed starter. The last argument marks the request as one for a sprite, not
// a background.
bool StartDownload(const char* url, int32_t slot, int32_t frames, int32_t xorigin, int32_t yorigin, uint32_t flags) {
    if (!g_table.downloads) return false;
    return g_table.downloads(url, SpriteImageRequest{slot, frames, xorigin, yorigin, flags}, false);
}

// The slot's sprite, made when the slot is empty; the slot gets a name when it has none.
CSprite* SlotSprite(int32_t slot) {
    if (!g_table.names[slot]) {
        char text[256];
        snprintf(text, sizeof text, "__newsprite%d", slot);
        g_table.names[slot] = CopyName(text);
    }
    if (!g_table.sprites[slot]) g_table.sprites[slot] = new CSprite();
    return g_table.sprites[slot];
}

// ---- the instance lookups -------------------------------------------------------------------

int32_t FrameCountOf(int32_t index) {
    CSprite* s = sprite_get(index);
    return s ? s->frameCount : -1;
}

bool GeometryOf(int32_t index, SpriteGeometry* out) {
    CSprite* s = sprite_get(index);
    if (!s) return false;
    *out = SpriteGeometry{s->width, s->height, s->xorigin, s->yorigin, s->playbackSpeed, s->speedType};
    return true;
}

// Copies the fields out, so the caller holds no pointer into the sprite and a later deletion does
// not affect the record.
bool CollisionInfoOf(int32_t index, SpriteCollisionInfo* out) {
    CSprite* s = sprite_get(index);
    if (!s) return false;
    out->left = s->bbox[0];
    out->top = s->bbox[1];
    out->right = s->bbox[2];
    out->bottom = s->bbox[3];
    out->xorigin = s->xorigin;
    out->yorigin = s->yorigin;
    out->width = s->width;
    out->height = s->height;
    out->frameCount = s->frameCount;
    out->precise = s->precise;
    return true;
}

// Leaves out the sprite index, which the callers have already used to find the sprite.
SpritePlacement PlacementOf(const SpriteMaskPlacement& m) {
    return SpritePlacement{m.frame, {m.left, m.top, m.right, m.bottom}, m.x, m.y, m.xscale, m.yscale, m.angle};
}

// A missing sprite has no mask to refuse the point, so the answer is true. The rectangle, ellipse
// and line tests do the same.
bool MaskPoint(const SpriteMaskPlacement& m, int32_t px, int32_t py) {
    CSprite* s = sprite_get(m.sprite);
    return !s || s->CollisionPoint(PlacementOf(m), px, py);
}

bool MaskRectangle(const SpriteMaskPlacement& m, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    CSprite* s = sprite_get(m.sprite);
    const int32_t rect[4] = {x1, y1, x2, y2};
    return !s || s->CollisionRectangle(PlacementOf(m), rect);
}

bool MaskEllipse(const SpriteMaskPlacement& m, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    CSprite* s = sprite_get(m.sprite);
    const int32_t rect[4] = {x1, y1, x2, y2};
    return !s || s->CollisionEllipse(PlacementOf(m), rect);
}

// Converting a float outside the int32_t range is undefined in C++, so such values give INT32_MIN
// instead. The test is written as a negated range so that NaN, which fails both comparisons, takes
// that path too. In range, 12.9 becomes 12 and -3.7 becomes -3.
int32_t LineEnd(float v) {
    // The clipped ends reach the test as integers, truncated.
    if (!(v > -2147483649.0f && v < 2147483648.0f)) return INT32_MIN;
    return int32_t(v);
}

bool MaskLine(const SpriteMaskPlacement& m, float x1, float y1, float x2, float y2) {
    CSprite* s = sprite_get(m.sprite);
    return !s || s->CollisionLine(PlacementOf(m), LineEnd(x1), LineEnd(y1), LineEnd(x2), LineEnd(y2));
}

// Unlike the single-sprite tests, a missing sprite on either side means no collision.
bool MaskCollide(const SpriteMaskPlacement& a, const SpriteMaskPlacement& b) {
    CSprite* sa = sprite_get(a.sprite);
    CSprite* sb = sprite_get(b.sprite);
    if (!sa || !sb) return false;
    return sa->CollideSprite(PlacementOf(a), sb, PlacementOf(b));
}

}  // namespace

int32_t Sprite_FrameCountOf(int32_t index) { return FrameCountOf(index); }
bool Sprite_GeometryOf(int32_t index, SpriteGeometry* out) { return GeometryOf(index, out); }

SpriteCollisionSource Sprite_CollisionSource() {
    SpriteCollisionSource source;
    source.info = CollisionInfoOf;
    source.point = MaskPoint;
    source.rectangle = MaskRectangle;
    source.ellipse = MaskEllipse;
    source.line = MaskLine;
    source.collide = MaskCollide;
    source.skeleton = Skeleton_CollideInstance;
    return source;
}

int32_t Sprite_Count() { return g_table.count; }

bool sprite_exists_index(int32_t index) { return sprite_get(index) != nullptr; }

// The one bounds check that most lookups here rely on. Callers must still test for null, because
// an index in range may name an empty slot.
CSprite* sprite_get(int32_t index) {
    if (index < 0 || index >= g_table.count || !g_table.sprites) return nullptr;
    return g_table.sprites[index];
}

// sprite_get goes first because it also checks the range; only then may names be indexed.
const char* Sprite_GetName(int32_t index) {
    if (!sprite_get(index) || !g_table.names[index]) return "<undefined>";
    return g_table.names[index];
}

int32_t Sprite_Find(const char* name) { return name && g_table.map.entries ? NameMap_Find(&g_table.map, name) : -1; }

// Leaves an empty but usable table, with a fresh name map. The download starter is kept, since it
// belongs to the HTTP layer and not to the loaded data.
void Sprite_FreeAll() {
    if (g_table.sprites) {
        for (int32_t i = 0; i < g_table.count; ++i) {
            delete g_table.sprites[i];
            MemoryManager_Free(g_table.names[i]);
        }
        MemoryManager_Free(g_table.sprites);
        MemoryManager_Free(g_table.names);
        g_table.sprites = nullptr;
        g_table.names = nullptr;
    }
    g_table.count = 0;
    g_table.namesLength = 0;
    NameMap_Free(&g_table.map);
    NameMap_Init(&g_table.map, kNameMapStart);
}

void Sprite_Init() { Sprite_FreeAll(); }

bool Sprite_Load(const GameChunk& chunk) {
    uint32_t count = 0;
    // Checked before anything is freed, so a bad list leaves the present table as it was. The
    // limit keeps the count within int32_t.
    if (!chunk.ListCount("sprite", uint32_t(INT32_MAX), &count)) return false;
    Sprite_FreeAll();
    g_table.count = int32_t(count);
    ResizeArrays(g_table.count);
    // All slots are cleared before the first record is read, because a failure halfway calls
    // Sprite_FreeAll, which deletes whatever each slot holds.
    for (int32_t i = 0; i < g_table.count; ++i) {
        g_table.sprites[i] = nullptr;
        g_table.names[i] = nullptr;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t offset = chunk.ListEntry(i);
        // A zero offset is a gap in the list: the slot stays empty and later sprites keep their
        // indexes.
        if (offset == 0) continue;
        auto* sprite = new CSprite();
        if (!sprite->Load(chunk, offset, int32_t(i))) {
            // The sprite is not in the table yet, so Sprite_FreeAll would not reach it and it must
            // be deleted here.
            delete sprite;
            Sprite_FreeAll();
            return false;
        }
        uint32_t nameReference = 0;
        // The record begins with the reference to its name.
        GameData_U32(offset, &nameReference);
        bool valid = false;
        const char* text = GameData_String(nameReference, &valid);
        if (!valid) {
            GameData_Malformed(chunk.tag, "sprite %u: its name reference %u is not a text", i, nameReference);
            delete sprite;
            Sprite_FreeAll();
            return false;
        }
        char* copy = CopyName(text ? text : "");
        NameMap_Insert(&Map(), copy, int32_t(i));
        MemoryManager_Free(g_table.names[i]);
        g_table.sprites[i] = sprite;
        g_table.names[i] = copy;
        // Runs last, as it reads both the sprite and the name from the slot.
        SetIdentity(int32_t(i));
    }
    return true;
}

// Textures come before entries for each sprite, because the entries record the texture numbers.
void Sprite_InitTextures() {
    for (int32_t i = 0; i < g_table.count; ++i) {
        if (CSprite* s = g_table.sprites[i]) {
            s->CreateTextures();
            s->CreateFrameEntries();
        }
    }
}

void Sprite_FreeNames() {
    // Walks namesLength and not count, as the names array can be longer than the slots in use;
    // Shrink leaves null in the slot it gives up.
    for (int32_t i = 0; i < g_table.namesLength; ++i) MemoryManager_Free(g_table.names[i]);
    MemoryManager_Free(g_table.names);
    g_table.names = nullptr;
    // All textures are released in a pass of their own, before the first sprite is deleted.
    for (int32_t i = 0; i < g_table.count; ++i)
        if (g_table.sprites[i]) g_table.sprites[i]->FreeTextures();
    for (int32_t i = 0; i < g_table.count; ++i) delete g_table.sprites[i];
    MemoryManager_Free(g_table.sprites);
    g_table.sprites = nullptr;
    g_table.count = 0;
    g_table.namesLength = 0;
    NameMap_Free(&g_table.map);
}

int32_t Sprite_New() {
    const int32_t slot = Grow(true);
    SetIdentity(slot);
    return slot;
}

// The slot is made before the file is looked for, and its name enters the map only when the work
// is done. A file that is missing or does not load gives the slot back through Shrink, so a failed
// call uses up no index.
int32_t Sprite_Add(const char* file, int32_t frames, bool precise, bool transparent, bool smooth, bool preload,
                   int32_t xorigin, int32_t yorigin) {
    if (!file) return -1;
    const int32_t slot = Grow(false);
    if (IsWebAddress(file)) {
        // The result is not looked at: the index is returned whether or not a download began, and
        // the sprite stays empty until Sprite_OnImageLoaded fills it.
        StartDownload(file, slot, frames, xorigin, yorigin, RequestFlags(precise, transparent, smooth, preload));
        NameMap_Insert(&Map(), g_table.names[slot], slot);
        SetIdentity(slot);
        return slot;
    }
    const std::string path = ResolveFile(file);
    if (path.empty()) {
        Shrink(slot);
        return -1;
    }
    CSprite* s = g_table.sprites[slot];
    // Vector files have a loader of their own. For the others the last argument keeps the file's
    // alpha exactly when transparent was not asked for.
    const bool loaded = IsVectorFile(path.c_str())
                            ? s->LoadVectorFile(path.c_str(), xorigin, yorigin)
                            : s->LoadFromFile(path.c_str(), frames, precise, transparent, smooth, preload, xorigin,
                                              yorigin, !transparent);
    if (!loaded) {
        Shrink(slot);
        return -1;
    }
    SetIdentity(slot);
    NameMap_Insert(&Map(), g_table.names[slot], slot);
    return slot;
}

// Keeps the file's alpha in all cases and has no branch for web addresses or vector files. The
// path is resolved before Grow, so a missing file never makes a slot.
int32_t Sprite_AddAlpha(const char* file, int32_t frames, bool precise, bool preload, int32_t xorigin,
                        int32_t yorigin) {
    if (!file) return -1;
    const std::string path = ResolveFile(file);
    if (path.empty()) return -1;
    const int32_t slot = Grow(true);
    if (!g_table.sprites[slot]->LoadFromFile(path.c_str(), frames, precise, true, false, preload, xorigin, yorigin,
                                             true)) {
        Shrink(slot);
        return -1;
    }
    SetIdentity(slot);
    return slot;
}

// Loads into an existing slot, which may be empty. A failure does not remove the slot, because
// other code may hold its index.
bool Sprite_Replace(int32_t index, const char* file, int32_t frames, bool precise, bool transparent, bool smooth,
                    bool preload, int32_t xorigin, int32_t yorigin) {
    if (index < 0 || index >= g_table.count || !file) return false;
    if (IsWebAddress(file)) {
        SlotSprite(index);
        SetIdentity(index);
        StartDownload(file, index, frames, xorigin, yorigin, RequestFlags(precise, transparent, smooth, preload));
        // Nothing has been loaded yet, so the answer is false even when the download has started.
        return false;
    }
    const std::string path = ResolveFile(file);
    // Returns before SlotSprite, so a missing file does not put a new sprite into an empty slot.
    if (path.empty()) return false;
    CSprite* s = SlotSprite(index);
    const bool result = IsVectorFile(path.c_str())
                            ? s->LoadVectorFile(path.c_str(), xorigin, yorigin)
                            : s->LoadFromFile(path.c_str(), frames, precise, transparent, smooth, preload, xorigin,
                                              yorigin, !transparent);
    SetIdentity(index);
    NameMap_Insert(&Map(), g_table.names[index], index);
    return result;
}

bool Sprite_ReplaceAlpha(int32_t index, const char* file, int32_t frames, bool precise, bool preload,
                         int32_t xorigin, int32_t yorigin) {
    if (index < 0 || index >= g_table.count || !file) return false;
    const std::string path = ResolveFile(file);
    if (path.empty()) return false;
    CSprite* s = SlotSprite(index);
    const bool result = s->LoadFromFile(path.c_str(), frames, precise, true, false, preload, xorigin, yorigin, true);
    SetIdentity(index);
    return result;
}

int32_t Sprite_Duplicate(int32_t index) {
    CSprite* source = sprite_get(index);
    if (!source) return -1;
    // Grow may move the array of pointers but not the sprites themselves, so source stays valid
    // across the call.
    const int32_t slot = Grow(true);
    CSprite* copy = g_table.sprites[slot];
    copy->CopyFrom(*source);
    // Entered only when the copy has no bitmaps but its frames could be read back from the texture
    // pages.
    if (copy->bitmapCount == 0 && copy->LoadFramesFromTextures()) {
        // The copy gets images, textures and entries of its own, drawn at the source's size even
        // when the page holds the image reduced.
        const int32_t frames = copy->frameCount;
        TPageEntry* saved = frames > 0 ? static_cast<TPageEntry*>(MemoryManager_Alloc(
                                             uint32_t(frames) * uint32_t(sizeof(TPageEntry)), __FILE__, __LINE__, true))
                                       : nullptr;
        for (int32_t f = 0; f < frames && copy->entries; ++f)
            if (copy->entries[f]) saved[f] = *copy->entries[f];
        // The old entries were saved by value above. Borrowed ones must go now, or CreateTextures
        // and CreateFrameEntries would return without making anything.
        if (!copy->ownsEntries) copy->DropFrameEntries();
        copy->CreateTextures();
        copy->CreateFrameEntries();
        for (int32_t f = 0; f < frames && saved && copy->entries && f < copy->ownedEntryCount; ++f) {
            TPageEntry* e = copy->entries[f];
            // A saved width of 0 gives no scale and would divide by zero.
            if (!e || saved[f].width == 0) continue;
            // The whole-number scale at which the source was drawn: a saved width of 32 with a
            // targetWidth of 64 gives r = 2, so a new entry of 32 by 16 is drawn at 64 by 32. The
            // width's scale serves for the height too.
            const int32_t r = saved[f].targetWidth / saved[f].width;
            e->targetWidth = e->boundingWidth = int16_t(e->width * r);
            e->targetHeight = e->boundingHeight = int16_t(e->height * r);
        }
        MemoryManager_Free(saved);
    }
    SetIdentity(slot);
    return slot;
}

// The destination may be an empty slot, which SlotSprite fills, but it must lie within the table;
// assigning does not append.
bool Sprite_Assign(int32_t destination, int32_t source) {
    CSprite* from = sprite_get(source);
    if (!from || destination < 0 || destination >= g_table.count) return false;
    CSprite* to = SlotSprite(destination);
    // Assigning a sprite to itself succeeds without a copy, so CopyFrom never has its own sprite
    // as the source.
    if (to == from) return true;
    to->CopyFrom(*from);
    SetIdentity(destination);
    return true;
}

// Empties the slot and leaves count alone, so the other indexes keep their meaning. An index that
// is already empty gives false.
bool Sprite_Delete(int32_t index) {
    CSprite* s = sprite_get(index);
    if (!s) return false;
    s->Clear();
    delete s;
    g_table.sprites[index] = nullptr;
    // The map entry is looked up by the name's text, so it must be removed before that text is
    // freed.
    if (g_table.names[index]) NameMap_Remove(&Map(), g_table.names[index]);
    MemoryManager_Free(g_table.names[index]);
    g_table.names[index] = nullptr;
    return true;
}

namespace {
// Initialising this constant is what performs the registration, before the hook is needed. The
// callback reads the table when it is called, so it reports whether a starter is installed at that
// moment.
const bool kSpriteSetDownloadStarterListed =
    Module_RegisterHook("Sprite_SetDownloadStarter", [] { return g_table.downloads != nullptr; });
}  // namespace
void Sprite_SetDownloadStarter(ImageDownloadStarter starter) { g_table.downloads = starter; }
ImageDownloadStarter Sprite_GetDownloadStarter() { return g_table.downloads; }

// Returns the same event number on success and on failure, so the caller cannot tell from it
// whether the image was decoded.
int32_t Sprite_OnImageLoaded(const char* url, int32_t httpStatus, const uint8_t* data, uint32_t size,
                             const SpriteImageRequest& request) {
    // Looked up again by index because the sprite may have been deleted while the download ran;
    // the data is then ignored.
    CSprite* s = sprite_get(request.slot);
    if (httpStatus == kHttpOk && data && size > 0 && s) {
        // Undoes RequestFlags: flags of 5 mean precise and smooth but not transparent, so the
        // image's own alpha is kept.
        const bool transparent = (request.flags & 2u) != 0;
        if (!s->LoadFromData(data, size, request.frames, (request.flags & 1u) != 0, transparent,
                             (request.flags & 4u) != 0, request.xorigin, request.yorigin, !transparent))
            Console_Main().Output("Failed to decode data in Sprite_Add %s\n", url ? url : "");
        SetIdentity(request.slot);
    }
    return kImageLoadedEvent;
}
