// The texture-page table and the TXTR, TPAG and EMBI chunk readers.
#include "Files/Graphics/Graphics_Texture.h"
#include "Platform/ModuleState.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Base/GameData.h"
#include "Files/Graphics/Graphics_Surfaces.h"
#include "Files/Graphics/Graphics_Textures.h"
#include "Files/Graphics_API/Graphics_Device.h"
#include "Platform/MemoryManager.h"

namespace {

// The allocation records name the texture-page module as the owner of the table.
constexpr const char* kTableOwner = "Files/Graphics/Graphics_Texture";
// Eleven 16-bit fields, the last of them the page number at byte 20.
constexpr uint32_t kEntryBytes = 22;

// An array of pointers to separately allocated records. Growing it moves only the pointers, so a
// TexturePage pointer stays valid until the whole table is freed, though its slot may be given to
// another page after Texture_Free.
struct PageTable {
    TexturePage** pages = nullptr;
    int32_t length = 0;
};

// The entries map owns the records; the known set and the tpag list only point at them.
struct ChunkData {
    // Entry records by file offset, and the TPAG chunk's list in order.
    // The records of one file, by offset; a record of another file at the same offset is another record.
    std::unordered_map<uint32_t, std::unique_ptr<TPageEntry>> entries;
    // The same records by address: a script hands entries back as numbers, and each use checks
    // the number names one of them.
    std::unordered_set<const TPageEntry*> known;
    // The buffer the records were read from. Together with its length it serves as the file's
    // identity and is only compared.
    const uint8_t* entriesFile = nullptr;
    uint32_t entriesLength = 0;
    std::vector<TPageEntry*> tpag;
    std::vector<int32_t> txtrPages;  // page index of each TXTR record
    std::vector<EmbeddedImagePair> embedded;
    char error[256] = "";
};

PageTable g_pages;
ChunkData g_chunks;

int16_t ReadI16(const uint8_t* p) { return int16_t(uint16_t(p[0] | p[1] << 8)); }

// Returns false so that a reader can record its message and fail in one statement. The format may
// use at most one unsigned value; a message without one ignores it.
bool Malformed(const char* format, uint32_t value = 0) {
    snprintf(g_chunks.error, sizeof g_chunks.error, format, value);
    return false;
}

// The payload as seen by a reader: reads that stay inside it.
struct Payload {
    uint8_t* file;
    uint32_t fileLength;
    uint32_t offset;
    uint32_t size;
    // Subtracting instead of adding avoids wraparound: offset 0xFFFFFFF0 plus size 0x20 would come
    // out as 0x10 and seem to fit.
    bool Valid() const { return offset <= fileLength && size <= fileLength - offset; }
    // The position counts from the payload's start, unlike the file offsets given to Holds. On
    // false the output is left untouched.
    bool U32(uint32_t pos, uint32_t* out) const {
        if (pos > size || size - pos < 4) return false;
        *out = Read_U32LE(file + offset + pos);
        return true;
    }
    // The product is taken in 64 bits, since a count of 0x40000000 times 4 would be 0 in 32 bits
    // and pass.
    bool HasWords(uint32_t pos, uint32_t count) const {
        return pos <= size && uint64_t(count) * 4 <= uint64_t(size - pos);
    }
    // A file offset that lies inside this payload with room for `bytes`.
    bool Holds(uint32_t fileOffset, uint32_t bytes) const {
        // With a payload of 50 bytes at 100, 4 bytes at 146 just fit and 4 bytes at 147 do not.
        return fileOffset >= offset && fileOffset - offset <= size && bytes <= size - (fileOffset - offset);
    }
};

TexturePage* NewRecord() {
    return static_cast<TexturePage*>(MemoryManager_Alloc(sizeof(TexturePage), kTableOwner, __LINE__, true));
}

// Fills a page: the reported size is the device texture's (an image stretched over it, or
// pixels in its top-left corner, have their coordinates counted in it).
void FillPage(int32_t index, GPUTexture* texture, int32_t width, int32_t height) {
    TexturePage* p = g_pages.pages[index];
    // A page counts as loaded even with a null texture, so its slot stays taken and its index
    // valid.
    p->loaded = true;
    p->width = int16_t(width);
    p->height = int16_t(height);
    p->texture = texture;
    if (texture && texture->width > 0 && texture->height > 0) {
        p->texelWidth = 1.0f / float(texture->width);
        p->texelHeight = 1.0f / float(texture->height);
    } else {
        p->texelWidth = p->texelHeight = 1.0f;
    }
}

// Releases the records and the pointer array only. Device textures are not touched, so a caller
// that wants them gone deletes them first, as Texture_FreeAll does.
void FreeTable() {
    for (int32_t i = 0; i < g_pages.length; ++i) MemoryManager_Free(g_pages.pages[i]);
    MemoryManager_Free(g_pages.pages);
    g_pages = PageTable{};
}

}  // namespace

// ---- the page table -------------------------------------------------------------------

int32_t Texture_AllocSlot() {
    // The lowest free slot is used first: with pages 0 to 2 and page 1 freed, the result is 1. The
    // slot is not reserved until FillPage marks it loaded, so a second call before that would
    // return the same index.
    for (int32_t i = 0; i < g_pages.length; ++i)
        if (!g_pages.pages[i]->loaded) return i;
    MemoryManager_ResizeBlock(g_pages.pages, uint32_t(g_pages.length + 1) * uint32_t(sizeof(TexturePage*)),
                              kTableOwner, __LINE__);
    g_pages.pages[g_pages.length] = NewRecord();
    return g_pages.length++;
}

// Gives back an index even when no texture could be made; the page then exists without one.
// Textures_LoadChunk depends on this to have a page for each record.
int32_t Texture_CreatePage(void* image, uint32_t size, uint32_t) {
    TextureInfo info{0, 0, 0, 0};
    GPUTexture* texture = Texture_CreateFromFileData(image, size, &info, kTextureFormatA8R8G8B8);
    const int32_t index = Texture_AllocSlot();
    FillPage(index, texture, texture ? texture->width : info.width, texture ? texture->height : info.height);
    // Image files are stretched over the whole device texture: their own size is what the
    // coordinates count in.
    if (texture && !texture->pixels && info.width > 0 && info.height > 0) {
        // An image 100 wide stretched over a 128-wide texture gets a texel width of 1/100, so
        // coordinate 100 maps to 1.0 and not to 100/128 = 0.78.
        TexturePage* p = g_pages.pages[index];
        p->width = int16_t(info.width);
        p->height = int16_t(info.height);
        p->texelWidth = 1.0f / float(info.width);
        p->texelHeight = 1.0f / float(info.height);
    }
    return index;
}

int32_t Texture_CreateFromMemory(int32_t width, int32_t height, void* data, uint32_t size) {
    GPUTexture* texture = nullptr;
    TextureInfo info{0, 0, 0, 0};
    // The byte count alone tells raw pixels from an image file: 16 x 16 is read as pixels only
    // with exactly 1024 bytes. The 64-bit product keeps large sides from wrapping into a match.
    if (width > 0 && height > 0 && uint64_t(size) == uint64_t(width) * uint64_t(height) * 4)
        texture = Texture_CreateFromPixels(static_cast<const uint32_t*>(data), width, height, &info);
    else
        texture = Texture_CreateFromFileData(data, size, &info, kTextureFormatA8R8G8B8);
    const int32_t index = Texture_AllocSlot();
    FillPage(index, texture, width, height);
    // Only the texel scale follows the decoded image here; the page keeps the width and height the
    // caller gave, unlike in Texture_CreatePage.
    if (texture && !texture->pixels && info.width > 0 && info.height > 0) {
        g_pages.pages[index]->texelWidth = 1.0f / float(info.width);
        g_pages.pages[index]->texelHeight = 1.0f / float(info.height);
    }
    return index;
}

int32_t Texture_CreateFromAlpha8(int32_t width, int32_t height, const uint8_t* alpha) {
    if (width < 1 || height < 1 || !alpha) return -1;
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    // Each pixel is white with the given alpha, so 0x80 becomes 0x80FFFFFF. Zero alpha stays white
    // as well, which keeps filtering from mixing dark colour into the edges.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = alpha[i] ? (uint32_t(alpha[i]) << 24) | 0xFFFFFFu : 0x00FFFFFFu;
    GPUTexture* texture = Texture_CreateGPU(width, height, 0, kTextureFormatA8R8G8B8);
    const int32_t index = Texture_AllocSlot();
    FillPage(index, texture, width, height);
    // The page is filled before the upload so that Texture_Free can give back both the texture and
    // the slot if it fails.
    if (!texture || !Texture_Upload(texture, 0, width, height, pixels.data())) {
        Texture_Free(index);
        return -1;
    }
    return index;
}

int32_t Texture_CreateRenderTarget(int32_t width, int32_t height, bool renderTarget, bool depth, int32_t kind) {
    const uint32_t options = (renderTarget ? kTextureOptionRenderTarget : 0u) | (depth ? 8u : 0u);
    const int32_t format = kind == 1 ? 12 : kind == 2 ? 13 : kTextureFormatA8R8G8B8;
    GPUTexture* texture = Texture_CreateGPU(width, height, options, format);
    // No slot has been taken yet, so a failure leaves the table as it was.
    if (!texture) return -1;
    const int32_t index = Texture_AllocSlot();
    FillPage(index, texture, width, height);
    return index;
}

// The table takes the texture over: Texture_Free or Texture_FreeAll will delete it.
int32_t Texture_AddPage(GPUTexture* texture, int32_t width, int32_t height) {
    const int32_t index = Texture_AllocSlot();
    FillPage(index, texture, width, height);
    return index;
}

// The one check on page indices that the lookups below go through: out of range and freed slots
// both give null.
TexturePage* Texture_GetPage(int32_t index) {
    if (index < 0 || index >= g_pages.length || !g_pages.pages[index]->loaded) return nullptr;
    return g_pages.pages[index];
}

// True also for a page without a texture; texture_get returns null for that page and for a missing
// one alike.
bool Texture_Exists(int32_t index) { return Texture_GetPage(index) != nullptr; }

GPUTexture* texture_get(int32_t index) {
    TexturePage* p = Texture_GetPage(index);
    return p ? p->texture : nullptr;
}

// Counts freed slots too, so it is the upper bound for indices and not the number of live pages.
int32_t Texture_PageCount() { return g_pages.length; }

void Texture_Free(int32_t index) {
    TexturePage* p = Texture_GetPage(index);
    if (!p) return;
    Texture_Delete(p->texture);
    // Clearing the record resets its loaded mark, which opens the slot for reuse and makes a
    // second free of the same index do nothing.
    memset(p, 0, sizeof *p);
}

void Texture_Preload(int32_t index) {
    GPUTexture* t = texture_get(index);
    if (t && t->texture) t->texture->PreLoad();
}

uint32_t Texture_SetPriority(int32_t index, uint32_t priority) {
    GPUTexture* t = texture_get(index);
    return t && t->texture ? t->texture->SetPriority(priority) : 0;
}

// The share of the texture's width that the page covers: 100 pixels on a 128-wide texture give
// 0.78125, an image stretched over its texture gives 1. A missing page also counts as 1.
double Texture_GetUExtent(int32_t index) {
    TexturePage* p = Texture_GetPage(index);
    return p ? double(p->width) * double(p->texelWidth) : 1.0;
}

double Texture_GetVExtent(int32_t index) {
    TexturePage* p = Texture_GetPage(index);
    return p ? double(p->height) * double(p->texelHeight) : 1.0;
}

void Texture_FreeAll() {
    for (int32_t i = 0; i < g_pages.length; ++i)
        if (g_pages.pages[i]->loaded) Texture_Delete(g_pages.pages[i]->texture);
    FreeTable();
    // Surfaces refer to pages by index, so their records go together with the table; a kept one
    // could later name some other page.
    Surface_FreeAll();
}

void Texture_ClearTable() { FreeTable(); }

// ---- chunks ---------------------------------------------------------------------------

TPageEntry* TPageEntry_AtOffset(uint8_t* file, uint32_t fileLength, uint32_t offset) {
    // Offset 0 stands for no entry. The rest makes sure that all 22 bytes lie inside the file.
    if (!file || offset == 0 || offset > fileLength || fileLength - offset < kEntryBytes) return nullptr;
    if (file != g_chunks.entriesFile || fileLength != g_chunks.entriesLength) {
        // Records of an earlier file name places that this one may not have.
        g_chunks.entries.clear();
        g_chunks.known.clear();
        g_chunks.entriesFile = file;
        g_chunks.entriesLength = fileLength;
    }
    // One offset gives one record however often it is asked for, so a change to its page number is
    // seen by all holders.
    auto found = g_chunks.entries.find(offset);
    if (found != g_chunks.entries.end()) return found->second.get();
    const uint8_t* p = file + offset;
    auto entry = std::make_unique<TPageEntry>(TPageEntry{ReadI16(p), ReadI16(p + 2), ReadI16(p + 4), ReadI16(p + 6),
                                                         ReadI16(p + 8), ReadI16(p + 10), ReadI16(p + 12),
                                                         ReadI16(p + 14), ReadI16(p + 16), ReadI16(p + 18),
                                                         ReadI16(p + 20)});
    TPageEntry* record = entry.get();
    g_chunks.entries.emplace(offset, std::move(entry));
    g_chunks.known.insert(record);
    return record;
}

// Reads the entry list in file order. It has to run before Textures_LoadChunk, which re-points
// only records that have already been read. After a failure the list holds the entries that came
// before the bad one.
bool TPageEntry_LoadChunk(uint8_t* file, uint32_t fileLength, uint32_t payloadOffset, uint32_t payloadSize) {
    g_chunks.error[0] = '\0';
    const Payload chunk{file, fileLength, payloadOffset, payloadSize};
    g_chunks.tpag.clear();
    if (!file || !chunk.Valid()) return Malformed("the chunk lies outside the file");
    uint32_t count;
    if (!chunk.U32(0, &count) || !chunk.HasWords(4, count))
        return Malformed("%u entries do not fit the chunk", chunk.U32(0, &count) ? count : 0);
    g_chunks.tpag.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t offset = 0;
        chunk.U32(4 + i * 4, &offset);
        if (offset == 0) {
            // Empty slots are kept as null so that the indices after them do not shift.
            g_chunks.tpag.push_back(nullptr);
            continue;
        }
        TPageEntry* entry = TPageEntry_AtOffset(file, fileLength, offset);
        if (!entry) return Malformed("entry %u lies outside the file", i);
        g_chunks.tpag.push_back(entry);
    }
    return true;
}

TPageEntry* TPageEntry_Get(int32_t index) {
    return index >= 0 && size_t(index) < g_chunks.tpag.size() ? g_chunks.tpag[size_t(index)] : nullptr;
}

int32_t TPageEntry_Count() { return int32_t(g_chunks.tpag.size()); }

// Looks the address up without dereferencing it, so any number a script passes can be tested.
bool TPageEntry_IsKnown(const TPageEntry* entry) {
    return entry && g_chunks.known.count(entry) != 0;
}

bool Textures_LoadChunk(uint8_t* file, uint32_t fileLength, uint32_t payloadOffset, uint32_t payloadSize,
                        bool newFormat) {
    g_chunks.error[0] = '\0';
    const Payload chunk{file, fileLength, payloadOffset, payloadSize};
    if (!file || !chunk.Valid()) return Malformed("the chunk lies outside the file");
    uint32_t count;
    if (!chunk.U32(0, &count) || !chunk.HasWords(4, count))
        return Malformed("%u pages do not fit the chunk", chunk.U32(0, &count) ? count : 0);
    // The image offset is the last word in both layouts: at byte 4 of the 8-byte record and at
    // byte 8 of the 12-byte one, which has the level count in between.
    const uint32_t recordBytes = newFormat ? 12 : 8;
    // Every record is checked before any page is made.
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t offset = 0, image = 0;
        chunk.U32(4 + i * 4, &offset);
        if (offset == 0 || offset > fileLength || fileLength - offset < recordBytes)
            return Malformed("page record %u lies outside the file", i);
        image = Read_U32LE(file + offset + recordBytes - 4);
        if (image != 0 && !chunk.Holds(image, 4)) return Malformed("the image of page %u lies outside the chunk", i);
    }
    g_chunks.txtrPages.assign(count, -1);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t offset = 0;
        chunk.U32(4 + i * 4, &offset);
        const uint8_t* record = file + offset;
        const uint32_t flags = Read_U32LE(record);
        const uint32_t levels = newFormat ? Read_U32LE(record + 4) : 0;
        const uint32_t image = Read_U32LE(record + recordBytes - 4);
        // An image is read no further than its chunk's end; a record without one gives a page
        // without a texture.
        uint8_t* data = image ? file + image : nullptr;
        // For a chunk of 500 bytes at 1000, an image at 1200 gets 300. The check in the first pass
        // keeps this from going below 4.
        const uint32_t size = image ? payloadOffset + payloadSize - image : 0;
        const int32_t index = Texture_CreatePage(data, size, flags & 1);
        // The table index can differ from the record number: with three pages already loaded,
        // record 0 becomes page 3.
        g_chunks.txtrPages[i] = index;
        GPUTexture* texture = texture_get(index);
        if (newFormat && levels != 0 && texture) {
            texture->flags |= kTextureNewForm;
            texture->levels = int32_t(levels);
        }
    }
    // Only this file's records are re-pointed: its copy of each is patched in place.
    if (file != g_chunks.entriesFile || fileLength != g_chunks.entriesLength) return true;
    for (auto& [offset, entry] : g_chunks.entries) {
        if (entry->page < 0 || uint32_t(entry->page) >= count) {
            // The file keeps its number; the record names no page, so that it draws nothing
            // rather than whichever page happens to have that index.
            Console_Main().Output("what!!!!\n");
            entry->page = -1;
            continue;
        }
        // Turns the file's page number into a table index: with records 0 and 1 loaded as pages 3
        // and 4, an entry naming 1 now names 4. The old number is overwritten, so this must happen
        // once for each set of records.
        entry->page = int16_t(g_chunks.txtrPages[size_t(entry->page)]);
        // The file's copy follows, as the record is re-pointed in place.
        file[offset + 20] = uint8_t(uint16_t(entry->page));
        file[offset + 21] = uint8_t(uint16_t(entry->page) >> 8);
    }
    return true;
}

// The stored names and images point into the file buffer, which must therefore stay in place until
// the list is cleared.
bool Texture_LoadEMBI(uint8_t* file, uint32_t fileLength, uint32_t payloadOffset, uint32_t payloadSize) {
    g_chunks.error[0] = '\0';
    const Payload chunk{file, fileLength, payloadOffset, payloadSize};
    g_chunks.embedded.clear();
    if (!file || !chunk.Valid()) return Malformed("the chunk lies outside the file");
    uint32_t version, count;
    // Another version fails without a message, so TextureChunk_LastError stays empty.
    if (!chunk.U32(0, &version) || version != 1) return false;
    if (!chunk.U32(4, &count) || uint64_t(count) * 8 > uint64_t(payloadSize - 8))
        return Malformed("%u images do not fit the chunk", chunk.U32(4, &count) ? count : 0);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t nameOffset = 0, image = 0;
        chunk.U32(8 + i * 8, &nameOffset);
        chunk.U32(12 + i * 8, &image);
        if (nameOffset == 0 && image == 0) continue;  // an empty slot
        // A name is a string of the file: its length word before it and a NUL at its end.
        if (nameOffset < 4 || nameOffset > fileLength) return Malformed("the name of image %u lies outside the file", i);
        const uint32_t length = Read_U32LE(file + nameOffset - 4);
        // The length must be smaller than the space left, so that the terminating byte is inside
        // the file before it is read.
        if (length >= fileLength - nameOffset || file[nameOffset + length] != 0)
            return Malformed("the name of image %u lies outside the file", i);
        if (image != 0 && !chunk.Holds(image, 1)) return Malformed("image %u lies outside the chunk", i);
        g_chunks.embedded.push_back(EmbeddedImagePair{reinterpret_cast<const char*>(file + nameOffset),
                                                      image ? file + image : nullptr,
                                                      image ? payloadOffset + payloadSize - image : 0});
    }
    return true;
}

const char* TextureChunk_LastError() { return g_chunks.error; }

// Returns the first match in chunk order; a partial search looks for the given text anywhere in a
// stored name. The pointer holds until the list is next loaded or cleared.
const EmbeddedImagePair* EmbeddedImage_Find(const char* name, bool partial) {
    if (!name) return nullptr;
    for (const EmbeddedImagePair& pair : g_chunks.embedded) {
        if (partial ? strstr(pair.name, name) != nullptr : strcmp(pair.name, name) == 0) return &pair;
    }
    return nullptr;
}

// Needed before a file buffer is reused: another file of equal length at the same address would
// otherwise be given the records of the old one. Pages in the table are not affected.
void TexturePages_ForgetData() {
    g_chunks.entries.clear();
    g_chunks.known.clear();
    g_chunks.entriesFile = nullptr;
    g_chunks.entriesLength = 0;
    g_chunks.tpag.clear();
    g_chunks.txtrPages.clear();
    g_chunks.embedded.clear();
    g_chunks.error[0] = '\0';
}

namespace {
// Initialising this constant performs the registration at program start. The reset drops the page
// records without deleting device textures.
const bool kResetRegistered = Module_RegisterReset(kLevelGraphics, [] {
    Texture_ClearTable();
    TexturePages_ForgetData();
}, ResetTurn::AfterArea);
}  // namespace
