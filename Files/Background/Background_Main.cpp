/*
 * Keeps the table of backgrounds that scripts and rooms address by index, filled from the data
 * file and extended at run time. Two parallel arrays hold an object and a name per slot, and a
 * null object marks an empty slot. Functions that add a background go through Append, while those
 * that replace one go through SlotBackground, which refills empty slots. Web images take two
 * steps: a download is started for a slot, and Background_OnImageLoaded later decodes the data
 * into it.
 */
#include "Files/Background/Background_Main.h"
#include "Platform/ModuleState.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Files/Background/Background_Class.h"
#include "Files/Base/Console.h"
#include "Files/Base/GameData.h"
#include "Files/Room/Room_BackgroundLookup.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Support/LoadSave.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int32_t kImageLoadedEvent = 60;
constexpr int32_t kHttpOk = 200;

struct BackgroundTable {
    int32_t count = 0;
    CBackground** backgrounds = nullptr;
    char** names = nullptr;
};
BackgroundTable g_table;

// The copy includes the terminator and belongs to the table, which releases it with
// MemoryManager_Free.
char* CopyName(const char* text) {
    const size_t n = strlen(text);
    auto* block = static_cast<char*>(MemoryManager_Alloc(uint32_t(n + 1), __FILE__, __LINE__, false));
    memcpy(block, text, n + 1);
    return block;
}

// Slots gained by growing are not filled in here, so the caller must set both arrays before
// anything reads them.
void Resize(int32_t count) {
    const uint32_t bytes = uint32_t(count > 0 ? count : 0) * uint32_t(sizeof(void*));
    g_table.backgrounds =
        static_cast<CBackground**>(MemoryManager_Realloc(g_table.backgrounds, bytes, __FILE__, __LINE__));
    g_table.names = static_cast<char**>(MemoryManager_Realloc(g_table.names, bytes, __FILE__, __LINE__));
}

bool InTable(int32_t index) { return index >= 0 && index < g_table.count; }

// Adds one slot at the end and does not reuse emptied ones. With 5 slots, the new index is 5, the
// name "__newbackground5" and the count 6. The arrays may move, but the CBackground objects do
// not, so pointers to them stay valid.
int32_t Append() {
    const int32_t slot = g_table.count++;
    Resize(g_table.count);
    char text[256];
    snprintf(text, sizeof text, "__newbackground%d", slot);
    g_table.names[slot] = CopyName(text);
    g_table.backgrounds[slot] = new CBackground();
    return slot;
}

// The index must already have been checked with InTable.
CBackground* SlotBackground(int32_t index) {
    if (!g_table.backgrounds[index]) g_table.backgrounds[index] = new CBackground();
    return g_table.backgrounds[index];
}

bool IsWebAddress(const char* name) { return strncmp(name, "http://", 7) == 0 || strncmp(name, "https://", 8) == 0; }

bool FileIsThere(const char* name) { return LoadSave_SaveFileExists(name) || LoadSave_BundleFileExists(name); }

// If no starter is installed nothing is requested, and the slot keeps what it has.
void StartDownload(const char* url, int32_t slot, bool transparent, bool smooth, bool preload) {
    if (ImageDownloadStarter start = Sprite_GetDownloadStarter()) {
        // Background_OnImageLoaded unpacks these bits again, so both places must agree.
        // Transparent with preload, for example, gives 5.
        const uint32_t flags = (transparent ? 1u : 0u) | (smooth ? 2u : 0u) | (preload ? 4u : 0u);
        start(url, SpriteImageRequest{slot, 1, 0, 0, flags}, true);
    }
}

// On failure the two outputs are left unwritten.
bool SizeOf(int32_t index, int32_t* width, int32_t* height) {
    CBackground* b = Background_Get(index);
    if (!b) return false;
    *width = b->GetWidth();
    *height = b->GetHeight();
    return true;
}

}  // namespace

bool Background_SizeOf(int32_t index, int32_t* width, int32_t* height) { return SizeOf(index, width, height); }

void Background_Init() {
    for (int32_t i = 0; i < g_table.count; ++i) {
        delete g_table.backgrounds[i];
        MemoryManager_Free(g_table.names[i]);
    }
    MemoryManager_Free(g_table.backgrounds);
    MemoryManager_Free(g_table.names);
    // Clearing the pointers and the count lets a later Resize start from nothing instead of from
    // freed arrays.
    g_table = BackgroundTable{};
}

bool Background_Load(const GameChunk& chunk) {
    uint32_t count = 0;
    // The upper limit makes the conversion of count to a signed number lossless. If the list
    // cannot be read, the old table is still intact.
    if (!chunk.ListCount("background", uint32_t(INT32_MAX), &count)) return false;
    Background_Init();
    g_table.count = int32_t(count);
    Resize(g_table.count);
    // Every slot is cleared before the first record is read, because a failure below calls
    // Background_Init, which deletes whatever the slots hold.
    for (int32_t i = 0; i < g_table.count; ++i) {
        g_table.backgrounds[i] = nullptr;
        g_table.names[i] = nullptr;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t offset = chunk.ListEntry(i);
        // The slot stays empty rather than being closed up, so later backgrounds keep their
        // indices.
        if (offset == 0) continue;
        auto* background = new CBackground();
        uint32_t nameReference = 0;
        bool valid = GameData_U32(offset, &nameReference);
        const char* text = valid ? GameData_String(nameReference, &valid) : nullptr;
        if (!valid) GameData_Malformed(chunk.tag, "background %u: its name reference is not a text", i);
        if (!valid || !background->LoadFromData(offset, int32_t(i))) {
            // The object is not in the table yet, so Background_Init would miss it.
            delete background;
            Background_Init();
            return false;
        }
        MemoryManager_Free(g_table.names[i]);
        g_table.backgrounds[i] = background;
        g_table.names[i] = CopyName(text ? text : "");
    }
    return true;
}

void Background_InitTextures() {
    for (int32_t i = 0; i < g_table.count; ++i) {
        if (CBackground* b = g_table.backgrounds[i]) {
            // Backgrounds of the data file have no bitmap and keep their shared entry.
            if (b->bitmap) b->CreateTexture();
            // This comes after CreateTexture because an own entry copies the texture id.
            b->MakeOwnEntry();
        }
    }
}

void Background_Free() {
    for (int32_t i = 0; i < g_table.count; ++i) MemoryManager_Free(g_table.names[i]);
    // All textures are released before the first object is deleted. FreeTexture sets the id to -1,
    // so the destructors do not release them again.
    for (int32_t i = 0; i < g_table.count; ++i)
        if (g_table.backgrounds[i]) g_table.backgrounds[i]->FreeTexture();
    for (int32_t i = 0; i < g_table.count; ++i) delete g_table.backgrounds[i];
    MemoryManager_Free(g_table.backgrounds);
    MemoryManager_Free(g_table.names);
    g_table = BackgroundTable{};
}

namespace {
// The constant exists for its initialiser, which registers Background_Free as the reset of this
// level during static initialisation.
const bool kResetRegistered = Module_RegisterReset(kLevelBackground, Background_Free);
}  // namespace

int32_t Background_Count() { return g_table.count; }

CBackground* Background_Get(int32_t index) { return InTable(index) ? g_table.backgrounds[index] : nullptr; }

const char* Background_GetName(int32_t index) {
    if (!Background_Get(index) || !g_table.names[index]) return "<undefined>";
    return g_table.names[index];
}

// When several slots share a name, the lowest index wins. Empty slots are passed over.
int32_t Background_FindByName(const char* name) {
    if (!name) return -1;
    for (int32_t i = 0; i < g_table.count; ++i)
        if (g_table.backgrounds[i] && g_table.names[i] && strcmp(g_table.names[i], name) == 0) return i;
    return -1;
}

int32_t Background_AddNew() { return Append(); }

int32_t Background_AddFromFile(const char* name, bool transparent, bool smooth, bool preload) {
    if (!name) return -1;
    if (IsWebAddress(name)) {
        // The index is returned at once, while the background is still empty; its image arrives
        // with the download.
        const int32_t slot = Append();
        StartDownload(name, slot, transparent, smooth, preload);
        return slot;
    }
    // Checked before Append, so a missing file does not use up a slot. A file that exists but
    // cannot be decoded still does.
    if (!FileIsThere(name)) return -1;
    const int32_t slot = Append();
    // The last argument is copy: an opaque background keeps the alpha of its file, while a
    // transparent one has it worked out from the background colour.
    g_table.backgrounds[slot]->LoadFromFile(name, transparent, smooth, preload, !transparent);
    return slot;
}

int32_t Background_AddAlpha(const char* name, bool preload) {
    if (!name || !FileIsThere(name)) return -1;
    const int32_t slot = Append();
    // Passing copy as true keeps the file's own alpha, so the transparent flag is recorded without
    // any colour being removed.
    g_table.backgrounds[slot]->LoadFromFile(name, true, false, preload, true);
    return slot;
}

bool Background_Replace(int32_t index, const char* name, bool transparent, bool smooth, bool preload) {
    if (!InTable(index) || !name) return false;
    if (IsWebAddress(name)) {
        // The slot must hold an object before the download ends, since Background_OnImageLoaded
        // drops data for an empty slot.
        SlotBackground(index);
        StartDownload(name, index, transparent, smooth, preload);
        // False here means that the image is not replaced yet, even when a download has started.
        return false;
    }
    if (!FileIsThere(name)) return false;
    // LoadFromFile returns true even if decoding fails, so true tells the caller that the file was
    // found, not that it was readable.
    return SlotBackground(index)->LoadFromFile(name, transparent, smooth, preload, !transparent);
}

bool Background_ReplaceAlpha(int32_t index, const char* name, bool preload) {
    if (!InTable(index) || !name || !FileIsThere(name)) return false;
    return SlotBackground(index)->LoadFromFile(name, true, false, preload, true);
}

// The table does not shrink. The emptied slot can be filled again by Background_Replace or
// Background_Assign.
bool Background_Delete(int32_t index) {
    if (!Background_Get(index)) return false;
    delete g_table.backgrounds[index];
    g_table.backgrounds[index] = nullptr;
    MemoryManager_Free(g_table.names[index]);
    g_table.names[index] = nullptr;
    return true;
}

int32_t Background_Duplicate(int32_t index) {
    CBackground* source = Background_Get(index);
    if (!source) return -1;
    const int32_t slot = Append();
    g_table.backgrounds[slot]->Assign(*source);
    // Assign leaves a copy of a data-file background on the shared entry, so this gives it pixels
    // of its own. If the source had a bitmap, Assign has copied it already and this call does
    // nothing.
    g_table.backgrounds[slot]->TakePixels();
    return slot;
}

bool Background_Assign(int32_t target, int32_t source) {
    // Both ends must name slots of the table: a target past its end is refused, not written.
    CBackground* from = Background_Get(source);
    if (!from || !InTable(target)) return false;
    SlotBackground(target)->Assign(*from);
    return true;
}

int32_t Background_OnImageLoaded(const char* url, int32_t httpStatus, const uint8_t* data, uint32_t size,
                                 const SpriteImageRequest& request) {
    // The background may have been deleted during the download; the data is then ignored, but the
    // event number is still returned.
    CBackground* b = Background_Get(request.slot);
    if (httpStatus == kHttpOk && data && size > 0 && b) {
        const bool transparent = (request.flags & 1u) != 0;
        if (!b->LoadFromData(data, size, transparent, (request.flags & 2u) != 0, (request.flags & 4u) != 0,
                             !transparent))
            Console_Main().Output("Failed to decode data in Sprite_Add %s\n", url ? url : "");
    }
    return kImageLoadedEvent;
}
