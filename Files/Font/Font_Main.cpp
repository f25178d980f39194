/*
 * Keeps the game's fonts in one table, g_fonts, which owns them and in which callers name a font
 * by its index. Font_Init comes first: it starts FreeType and empties the table. Font_Load then
 * fills it from the game data, the add functions append new fonts, and the replace and delete
 * functions change a slot without moving the others. A default font lives beside the table, built
 * when first asked for and freed separately. The page size and file reader held here are read back
 * when a TrueType font is loaded.
 */
#include "Files/Font/Font_Main.h"
#include "Platform/ModuleState.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Base/GameData.h"
#include "Files/Base/Utf8.h"
#include "Files/Font/Font_Class.h"
#include "Files/Font/Font_Internal.h"
#include "Files/Font/Font_Text.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_Textures.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"

namespace {

constexpr uint32_t kCharacterTableBytes = 512;
constexpr int32_t kGrowBy = 5;
constexpr uint16_t kUnknownCharacter = '?';

// fonts and names have the same length and share their indexes. Slots from count on are spare; a
// null font below count was deleted or had no record in the game data.
struct FontTable {
    std::vector<CFontQV*> fonts;  // size() is the capacity
    std::vector<std::string> names;
    int32_t count = 0;
    uint16_t codePoints[256] = {};
    bool haveCodePoints = false;
    FT_Library library = nullptr;
    // Set before the attempt, so a failed start of FreeType is not repeated.
    bool libraryTried = false;
    CFontQV* defaultFont = nullptr;
    int32_t defaultPage = -1;
    GPUTexture* defaultImage = nullptr;  // to tell the page from a later one at the same index
    int32_t texturePageSize = 1024;
    FontFileReader reader = nullptr;
};
FontTable g_fonts;

// The FreeType library, the default font, the page size and the file reader are kept, as they do
// not depend on the loaded fonts.
void EmptyTable() {
    for (CFontQV* f : g_fonts.fonts) delete f;
    g_fonts.fonts.clear();
    g_fonts.names.clear();
    g_fonts.count = 0;
    g_fonts.haveCodePoints = false;
}

// Appends a slot named "__newfont<index>" for the font.
int32_t Append(CFontQV* font) {
    // With 7 slots in use out of 7 the table grows to 12. Slots emptied by Font_Delete are not
    // reused, so a stale index does not come to mean a newly added font.
    if (g_fonts.count == int32_t(g_fonts.fonts.size())) {
        g_fonts.fonts.resize(size_t(g_fonts.count + kGrowBy), nullptr);
        g_fonts.names.resize(size_t(g_fonts.count + kGrowBy));
    }
    const int32_t index = g_fonts.count++;
    char text[64];
    snprintf(text, sizeof text, "__newfont%d", index);
    g_fonts.fonts[size_t(index)] = font;
    g_fonts.names[size_t(index)] = text;
    return index;
}

// The character that code gets from the table at the end of the FONT chunk; codes past the table
// (and every code when the game has no FONT chunk) stand for themselves up to 127 and "?" beyond.
uint16_t CodePoint(int32_t code) {
    // Without the table, 65 stays 65 and 200 becomes "?".
    if (code >= 0 && code < 256 && g_fonts.haveCodePoints) return g_fonts.codePoints[code];
    return code >= 0 && code < 128 ? uint16_t(code) : kUnknownCharacter;
}

// Utf8_Next moves text forward, which is what ends the loop; null gives an empty list.
std::vector<uint16_t> Decode(const char* text) {
    std::vector<uint16_t> out;
    if (!text) return out;
    while (*text) out.push_back(Utf8_Next(text));
    return out;
}

// The caller owns the new font and passes it to Append or Replace.
CFontQV* SpriteFont(int32_t sprite, const std::vector<uint16_t>& characters, bool proportional, int32_t separation) {
    auto* font = new CFontQV();
    font->MakeFromSprite(sprite, characters, proportional, separation);
    return font;
}

// Frame i gets first + i, so ten frames from 48 give 48 to 57. With throughTable each sum goes
// through CodePoint first. A missing sprite gives an empty list.
std::vector<uint16_t> CodesFrom(int32_t sprite, int32_t first, bool throughTable) {
    std::vector<uint16_t> characters;
    const CSprite* s = sprite_get(sprite);
    const int32_t frames = s ? s->frameCount : 0;
    for (int32_t i = 0; i < frames; ++i)
        characters.push_back(throughTable ? CodePoint(first + i) : uint16_t(first + i));
    return characters;
}

// Takes over font in both outcomes, deleting it when the index is bad. A slot emptied by
// Font_Delete is accepted, and the slot's name is left as it was.
bool Replace(int32_t index, CFontQV* font) {
    if (index < 0 || index >= g_fonts.count) {
        delete font;
        return false;
    }
    delete g_fonts.fonts[size_t(index)];
    g_fonts.fonts[size_t(index)] = font;
    return true;
}

}  // namespace

FT_LibraryRec_* Font_FreeTypeLibrary() { return g_fonts.library; }

// ---- the table ------------------------------------------------------------------------------------

void Font_Init() {
    if (!g_fonts.libraryTried) {
        g_fonts.libraryTried = true;
        if (const FT_Error error = FT_Init_FreeType(&g_fonts.library)) {
            g_fonts.library = nullptr;
            Console_Main().Output("Error while initialising FreeType %d\n", error);
        }
    }
    EmptyTable();
}

// Both header checks come before EmptyTable, so a chunk that fails them leaves the present fonts
// in place.
bool Font_Load(const GameChunk& chunk) {
    uint32_t n = 0;
    if (!chunk.ListCount("font", 0x7FFFFFFF / 4, &n)) return false;
    // The first test keeps the subtraction from wrapping. Three fonts need at least 512 + 4 + 12 =
    // 528 bytes.
    if (chunk.size < kCharacterTableBytes || uint64_t(chunk.size) - kCharacterTableBytes < 4 + uint64_t(n) * 4) {
        GameData_Malformed(chunk.tag, "the character table does not fit after %u font references", n);
        return false;
    }
    EmptyTable();
    g_fonts.fonts.assign(n, nullptr);
    g_fonts.names.assign(n, std::string());
    g_fonts.count = int32_t(n);
    const uint8_t* table = chunk.payload + chunk.size - kCharacterTableBytes;
    // Two bytes per code, low byte first: 0x41 0x00 is 65.
    for (int i = 0; i < 256; ++i) g_fonts.codePoints[i] = uint16_t(table[i * 2] | (table[i * 2 + 1] << 8));
    g_fonts.haveCodePoints = true;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t reference = chunk.ListEntry(i);
        // A zero reference keeps its index as an empty slot, so the fonts after it hold their
        // numbers.
        if (reference == 0) continue;
        auto* font = new CFontQV();
        uint32_t nameReference = 0;
        if (!GameData_U32(reference, &nameReference) || !font->Load(chunk, reference, int32_t(i))) {
            if (!GameData_HasFailed())
                GameData_Malformed(chunk.tag, "font %u: the record at %u runs past the file", i, reference);
            // The font is not in the table yet, so EmptyTable would not reach it. Those stored
            // earlier stay until the table is next emptied.
            delete font;
            return false;
        }
        bool valid = false;
        const char* name = GameData_String(nameReference, &valid);
        if (!valid) {
            GameData_Malformed(chunk.tag, "font %u (record at %u): the name lies outside the file", i, reference);
            delete font;
            return false;
        }
        g_fonts.fonts[i] = font;
        g_fonts.names[i] = name ? name : "";
    }
    return true;
}

// Emptied slots are counted too, so an index below this may have no font.
int32_t Font_Count() { return g_fonts.count; }

CFontQV* font_get(int32_t index) {
    if (index < 0 || index >= g_fonts.count) return nullptr;
    return g_fonts.fonts[size_t(index)];
}

bool font_exists_index(int32_t index) { return font_get(index) != nullptr; }

// The pointer leads into the table and holds until the table grows or is emptied, or that font is
// deleted.
const char* Font_GetName(int32_t index) {
    if (!font_exists_index(index)) return "<undefined>";
    return g_fonts.names[size_t(index)].c_str();
}

// The comparison is exact, and among equal names the lowest index wins. Empty slots are skipped,
// or a search for "" would find them.
int32_t Font_Find(const char* name) {
    if (!name) return -1;
    for (int32_t i = 0; i < g_fonts.count; ++i)
        if (g_fonts.fonts[size_t(i)] && g_fonts.names[size_t(i)] == name) return i;
    return -1;
}

// ---- fonts added at run time ------------------------------------------------------------------------

int32_t Font_Add(const char* fileName, int32_t size, bool bold, bool italic, int32_t first, int32_t last) {
    // The font gets its slot whatever MakeTrueType achieved, so a returned index does not prove
    // that the file was opened.
    auto* font = new CFontQV();
    font->MakeTrueType(fileName, size, bold, italic, first, last);
    return Append(font);
}

int32_t Font_AddSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation) {
    return Append(SpriteFont(sprite, CodesFrom(sprite, first, true), proportional, separation));
}

int32_t Font_AddSpriteExt(int32_t sprite, const char* characters, bool proportional, int32_t separation) {
    return Append(SpriteFont(sprite, Decode(characters), proportional, separation));
}

// Codes are first + i as they stand, not passed through the character table as in Font_AddSprite.
// The range is tested here to avoid building a font that Replace would throw away.
bool Font_ReplaceSprite(int32_t font, int32_t sprite, int32_t first, bool proportional, int32_t separation) {
    if (font < 0 || font >= g_fonts.count) return false;
    return Replace(font, SpriteFont(sprite, CodesFrom(sprite, first, false), proportional, separation));
}

bool Font_ReplaceSpriteExt(int32_t font, int32_t sprite, const char* characters, bool proportional,
                           int32_t separation) {
    if (font < 0 || font >= g_fonts.count) return false;
    return Replace(font, SpriteFont(sprite, Decode(characters), proportional, separation));
}

// The slot stays so that other indexes keep their meaning: after deleting 2 of 5 fonts by index,
// count is still 5 and the next font added gets 5.
bool Font_Delete(int32_t index) {
    if (!font_exists_index(index)) return false;
    delete g_fonts.fonts[size_t(index)];
    g_fonts.fonts[size_t(index)] = nullptr;
    g_fonts.names[size_t(index)].clear();
    return true;
}

// ---- textures and lifetime ------------------------------------------------------------------------

void Font_InitTextures() {
    for (int32_t i = 0; i < g_fonts.count; ++i)
        if (CFontQV* f = g_fonts.fonts[size_t(i)]) f->PrepareTexture();
}

void Font_FreeTextures() {
    for (int32_t i = 0; i < g_fonts.count; ++i)
        if (CFontQV* f = g_fonts.fonts[size_t(i)]) f->FreeTexture();
}

// Textures go first, because Font_Init deletes the fonts through which they are reached.
void Font_FreeAll() {
    Font_FreeTextures();
    Font_Init();
}

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelFont, [] {
    Font_FreeDefault();
    Font_FreeAll();
});
}  // namespace

// Does nothing while a default font exists. When the image cannot be created the font is still
// made, with page -1.
void Font_CreateDefault() {
    if (g_fonts.defaultFont) return;
    std::vector<uint32_t> pixels(size_t(kDefaultFontImageWidth) * kDefaultFontImageHeight);
    DefaultFont_DrawImage(pixels.data());
    TextureInfo info{};
    GPUTexture* image = Texture_CreateFromPixels(pixels.data(), kDefaultFontImageWidth, kDefaultFontImageHeight, &info);
    g_fonts.defaultPage = image ? Texture_AddPage(image, kDefaultFontImageWidth, kDefaultFontImageHeight) : -1;
    g_fonts.defaultImage = image;
    TPageEntry entry{};
    entry.page = int16_t(g_fonts.defaultPage);
    g_fonts.defaultFont = new CFontQV();
    g_fonts.defaultFont->MakeDefault(DefaultFont_GlyphTable(), kDefaultFontFirst, kDefaultFontLast, &entry);
}

CFontQV* Font_GetDefault() {
    Font_CreateDefault();
    return g_fonts.defaultFont;
}

// The page is freed only while it still holds the image made for it; the index may have passed to
// another texture, which must survive.
void Font_FreeDefault() {
    delete g_fonts.defaultFont;
    g_fonts.defaultFont = nullptr;
    if (g_fonts.defaultPage >= 0 && g_fonts.defaultImage && texture_get(g_fonts.defaultPage) == g_fonts.defaultImage)
        Texture_Free(g_fonts.defaultPage);
    g_fonts.defaultPage = -1;
    g_fonts.defaultImage = nullptr;
    Draw_ResetState();
}

int32_t Font_GetTexturePageSize() { return g_fonts.texturePageSize; }
// LoadTrueType reads this once per font as both sides of the cache texture.
void Font_SetTexturePageSize(int32_t size) { g_fonts.texturePageSize = size; }

// The reader must return memory that MemoryManager_Free can release, since LoadTrueType frees it
// that way.
void Font_SetFileReader(FontFileReader reader) { g_fonts.reader = reader; }

namespace {
// Lists the hook by name, with a test that tells whether a reader has been set.
const bool kFontSetFileReaderListed = Module_RegisterHook("Font_SetFileReader",
    [] { return g_fonts.reader != nullptr; });
}  // namespace
FontFileReader Font_GetFileReader() { return g_fonts.reader; }
