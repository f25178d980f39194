// The font record: its lifecycle, the FONT record reader, the default and sprite fonts, and the
// font's own texture.
#include "Files/Font/Font_Class.h"

#include <algorithm>
#include <cstring>

#include "Files/Base/GameData.h"
#include "Files/Graphics/Graphics_Bitmap32.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"

namespace {

constexpr uint32_t kTag = 0x544E4F46u;  // "FONT"
constexpr uint32_t kFixedBytes = 44;    // name .. glyph count
constexpr uint32_t kGlyphBytes = 16;
constexpr uint16_t kSpace = 32;

// Testing offset first keeps length - offset from wrapping, and no sum is formed that could
// overflow. For a length of 100 and offset 96, 4 bytes fit and 5 do not.
bool Has(uint64_t offset, uint64_t bytes) {
    const uint64_t length = GameData_Length();
    return offset <= length && bytes <= length - offset;
}
// These readers do no range check; each caller must have passed the bytes through Has first.
uint32_t U32At(uint64_t offset) { return Read_U32LE(GameData_Base() + offset); }
uint16_t U16At(uint64_t offset) {
    const uint8_t* p = GameData_Base() + offset;
    return uint16_t(p[0] | (p[1] << 8));
}
// The cast brings back the sign of offsets and kerning values: 0xFFFE becomes -2.
int16_t I16At(uint64_t offset) { return int16_t(U16At(offset)); }

}  // namespace

CFontQV::CFontQV() { Clear(); }

CFontQV::~CFontQV() {
    // Clear has to come before the cache is emptied, because FreeTexture compares against
    // cache.image to decide whether the texture is still this font's.
    Clear();
    cache.Clear();
}

void CFontQV::Clear() {
    name.clear();
    scaleX = scaleY = 1.0f;
    size = 12;
    bold = italic = false;
    first = 32;
    last = 128;
    texelInset = 0.0f;
    sprite = -1;
    // The face is closed before fileData is released: a FreeType face opened from memory goes on
    // using that memory until it is closed.
    CloseFace();
    fileData.clear();
    fileData.shrink_to_fit();
    glyphs.clear();
    glyphSlots.clear();
    FreeTexture();
    alphaImage.clear();
    lineHeight = 0;
    texture = -1;
    // Only a page built by MakeDefault is owned. One that Load got from TPageEntry_AtOffset
    // belongs to the game data and must not be deleted.
    if (ownsPage) delete page;
    page = nullptr;
    ownsPage = false;
}

bool CFontQV::Load(const GameChunk&, uint32_t recordOffset, int32_t index) {
    Clear();
    // Offsets are widened to 64 bits so that adding field positions to a 32-bit file offset cannot
    // wrap past the range checks.
    const uint64_t r = recordOffset;
    if (!Has(r, kFixedBytes)) {
        GameData_Malformed(kTag, "font %d: the record at %u runs past the file", index, recordOffset);
        return false;
    }
    const uint32_t entryRef = U32At(r + 28);
    // A zero reference is allowed: the font then has no page and its image size becomes 0 by 0.
    if (entryRef != 0) {
        page = TPageEntry_AtOffset(GameData_Base(), GameData_Length(), entryRef);
        if (!page) {
            GameData_Malformed(kTag, "font %d (record at %u) names the entry at %u outside the file", index,
                               recordOffset, entryRef);
            return false;
        }
    }
    size = int32_t(U32At(r + 8));
    bold = U32At(r + 12) != 0;
    italic = U32At(r + 16) != 0;
    // One word packs three values: the first character in the low 16 bits, the charset in the next
    // 8, and antialias plus one in the top 8. 0x02010020 gives first 32, charset 1 and antialias
    // 1; a zero charset or antialias byte leaves that field as it was.
    const uint32_t range = U32At(r + 20);
    first = int32_t(range & 0xFFFF);
    if ((range >> 16) & 0xFF) charset = int32_t((range >> 16) & 0xFF);
    if (range >> 24) antialias = int32_t(range >> 24) - 1;
    last = int32_t(U32At(r + 24));
    imageWidth = page ? page->width : 0;
    imageHeight = page ? page->height : 0;
    const uint32_t sx = U32At(r + 32), sy = U32At(r + 36);
    // The words hold the bit patterns of floats, so they are copied and not converted.
    memcpy(&scaleX, &sx, 4);
    memcpy(&scaleY, &sy, 4);

    const uint32_t count = U32At(r + 40);
    // Checked before the resize, so a corrupt count cannot ask for a huge allocation.
    if (!Has(r + kFixedBytes, uint64_t(count) * 4)) {
        GameData_Malformed(kTag, "font %d (record at %u): the glyph count %u does not fit in the file", index,
                           recordOffset, count);
        return false;
    }
    glyphs.resize(count);
    for (uint32_t g = 0; g < count; ++g) {
        const uint64_t at = U32At(r + kFixedBytes + uint64_t(g) * 4);
        // The tests run left to right: the kerning count at byte 14 may be read only once the 16
        // fixed bytes are known to be in range. A glyph with 3 pairs needs 16 + 12 = 28 bytes.
        if (at == 0 || !Has(at, kGlyphBytes) || !Has(at + kGlyphBytes, uint64_t(U16At(at + 14)) * 4)) {
            GameData_Malformed(kTag, "font %d (record at %u): glyph %u at %u lies outside the file", index,
                               recordOffset, g, uint32_t(at));
            glyphs.clear();
            return false;
        }
        FontGlyph& glyph = glyphs[g];
        glyph.character = U16At(at);
        glyph.x = I16At(at + 2);
        glyph.y = I16At(at + 4);
        glyph.width = I16At(at + 6);
        glyph.height = I16At(at + 8);
        glyph.advance = I16At(at + 10);
        glyph.xOffset = I16At(at + 12);
        const uint16_t pairs = U16At(at + 14);
        glyph.kerning.resize(pairs);
        for (uint16_t k = 0; k < pairs; ++k)
            glyph.kerning[k] = {U16At(at + kGlyphBytes + k * 4u), I16At(at + kGlyphBytes + k * 4u + 2)};
        lineHeight = std::max<int32_t>(lineHeight, glyph.height);
    }
    bool valid = false;
    const char* face = GameData_String(U32At(r + 4), &valid);
    if (!valid) {
        GameData_Malformed(kTag, "font %d (record at %u): the face name lies outside the file", index, recordOffset);
        glyphs.clear();
        return false;
    }
    name = face ? face : "";
    return true;
}

// Expects a new or cleared font, since it takes over page and only ever raises lineHeight. The
// table must hold one row for every character from firstChar to lastChar, both included: 32 to 127
// makes 96 glyphs.
void CFontQV::MakeDefault(const uint8_t (*table)[4], int32_t firstChar, int32_t lastChar, TPageEntry* entry) {
    name = "debug";
    size = 10;
    scaleX = scaleY = 1.0f;
    texelInset = 0.5f;
    charset = 0;
    antialias = 3;
    first = firstChar;
    last = lastChar;
    glyphs.resize(size_t(lastChar - firstChar + 1));
    for (int32_t c = firstChar; c <= lastChar; ++c) {
        const uint8_t* e = table[c - firstChar];
        FontGlyph& glyph = glyphs[size_t(c - firstChar)];
        glyph.character = uint16_t(c);
        glyph.x = e[0];
        glyph.y = e[1];
        glyph.width = e[2];
        glyph.height = e[3];
        glyph.advance = e[2];
        glyph.xOffset = 0;
        lineHeight = std::max<int32_t>(lineHeight, e[3]);
    }
    // The new entry spans the whole 256 by 128 image from its origin, so table coordinates serve
    // directly as glyph positions. Only the page number is taken from the given entry, or -1
    // without one.
    page = new TPageEntry{0, 0, 256, 128, 0, 0, 256, 128, 256, 128, entry ? entry->page : int16_t(-1)};
    ownsPage = true;
    imageWidth = 256;
    imageHeight = 128;
}

void CFontQV::MakeTrueType(const char* fileName, int32_t pointSize, bool isBold, bool isItalic, int32_t firstChar,
                           int32_t lastChar) {
    name = fileName ? fileName : "";
    size = pointSize;
    bold = isBold;
    italic = isItalic;
    first = std::max(firstChar, 0);
    last = std::min(lastChar, 255);
    charset = 0;
    antialias = 3;
    LoadTrueType();
    // Reached without a texture only when LoadTrueType set none; PrepareTexture then makes one
    // only if alphaImage holds pixels.
    if (texture == -1) PrepareTexture();
}

void CFontQV::MakeFromSprite(int32_t spriteIndex, const std::vector<uint16_t>& characters, bool proportional,
                             int32_t separation) {
    CSprite* s = sprite_exists_index(spriteIndex) ? sprite_get(spriteIndex) : nullptr;
    if (!s) return;
    sprite = spriteIndex;
    const bool hasSpace = std::find(characters.begin(), characters.end(), kSpace) != characters.end();
    // Characters beyond the number of subimages are dropped: five characters on a sprite of three
    // frames keep the first three. A space is then added if the caller listed none.
    std::vector<uint16_t> kept(characters.begin(),
                               characters.begin() + std::min<ptrdiff_t>(ptrdiff_t(characters.size()), s->frameCount));
    if (!hasSpace) kept.push_back(kSpace);

    int32_t widest = 0;
    bool appendedSpace = !hasSpace;
    glyphs.resize(kept.size());
    for (size_t j = 0; j < kept.size(); ++j) {
        int32_t left = 0, right = s->width;
        const int32_t frame = int32_t(j);
        // Proportional glyphs are measured from the frame's trimmed area, or from its bounding box
        // when the sprite has no entries. Otherwise the full sprite width stands.
        if (proportional && frame < s->frameCount) {
            const TPageEntry* e = s->entries ? s->entries[frame] : nullptr;
            if (e) {
                left = e->xOffset;
                right = e->xOffset + e->targetWidth;
            } else if (!s->entries) {
                int32_t box[4];
                s->GetFrameBoundingBox(frame, box);
                left = box[0];
                right = box[2];
            }
        }
        FontGlyph& glyph = glyphs[j];
        glyph.character = kept[j];
        glyph.width = int16_t(frame);
        glyph.height = int16_t(s->height);
        // With separation 2 and a visible part from 3 to 11, the advance is 10 and the offset -3,
        // which puts the visible part right at the pen.
        glyph.advance = int16_t(separation + right - left);
        glyph.xOffset = int16_t(-left);
        const bool isAppended = appendedSpace && j + 1 == kept.size();
        if (kept[j] != kSpace) widest = std::max<int32_t>(widest, glyph.advance);
        // The appended space is the last one in the loop, so widest already covers every other
        // glyph and the space becomes as wide as the widest of them.
        if (isAppended) glyph.advance = int16_t(widest);
    }
    lineHeight = s->height;
    // Sorting is possible only because width already holds the subimage number; a glyph's position
    // no longer says which frame it draws. Repeated characters keep the order in which they were
    // given.
    std::stable_sort(glyphs.begin(), glyphs.end(),
                     [](const FontGlyph& a, const FontGlyph& b) { return a.character < b.character; });
    first = glyphs.empty() ? 0 : glyphs.front().character;
    // This is first plus the glyph count, not the highest character: a space and ten digits give
    // first 32 and last 43.
    last = first + int32_t(glyphs.size());
}

void CFontQV::PrepareTexture() {
    FreeTexture();
    if (sprite < 0 && !name.empty() && !alphaImage.empty())
        texture = Texture_CreateFromAlpha8(imageWidth, imageHeight, alphaImage.data());
}

void CFontQV::FreeTexture() {
    // A cache texture that went with all the others (the device or the game's data going away)
    // may have left its index to a newer page, which is not ours to free.
    if (texture >= 0 && (!cache.image || texture_get(texture) == cache.image)) Texture_Free(texture);
    texture = -1;
    cache.image = nullptr;
}

intptr_t CFontQV::GetTexture() const {
    if (page) return reinterpret_cast<intptr_t>(page);
    return texture;
}
