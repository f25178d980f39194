// Glyph lookup, TrueType fonts opened through FreeType, and the glyph cache: one texture cut
// into equal cells that glyphs are rasterised into on first use, recycled oldest first.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

#include "Files/Base/Console.h"
#include "Files/Font/Font_Class.h"
#include "Files/Font/Font_Internal.h"
#include "Files/Font/Font_Main.h"
#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_Textures.h"
#include "Platform/MemoryManager.h"

namespace {

// Looked up in place of a character the font lacks; when this one is absent too, FindGlyph returns
// null.
constexpr uint16_t kMissingGlyph = 0x25AF;
constexpr int32_t kCacheTextureKind = 4;

// 26.6 fixed point to whole pixels, rounding up.
int32_t Ceil26(FT_Pos value) { return int32_t((value + 63) >> 6); }

// The number stamped on cache cells, which tells Acquire whether a cell was looked up in the
// current frame.
int32_t FrameNow() { return int32_t(Batch_GetStats().frameCounter); }

// Gives Init the row length of the texture's pixel copy; a format not listed counts as one byte.
int32_t BytesPerPixel(int32_t format) {
    switch (format) {
        case kTextureFormatA8R8G8B8:
        case kTextureFormatD32:
        case kTextureFormatD24S8:
        case kTextureFormatR32F:
            return 4;
        case kTextureFormatR16F:
        case kTextureFormatA4R4G4B4:
            return 2;
        default:
            return 1;
    }
}

}  // namespace

// ---- lookup -----------------------------------------------------------------------------------

FontGlyph* CFontQV::FindGlyph(uint16_t character) {
    // The binary search needs glyphs sorted by character, which LoadTrueType sees to. With no
    // glyphs hi starts at -1, the loop is skipped and the result is null.
    int32_t lo = 0, hi = int32_t(glyphs.size()) - 1;
    FontGlyph* found = nullptr;
    int32_t at = -1;
    while (lo <= hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        const uint16_t probe = glyphs[size_t(mid)].character;
        if (probe == character) {
            found = &glyphs[size_t(mid)];
            at = mid;
            break;
        }
        if (character < probe) hi = mid - 1;
        else lo = mid + 1;
    }
    // The second call asks for kMissingGlyph itself, so the recursion goes one level deep at most.
    if (!found) return character == kMissingGlyph ? nullptr : FindGlyph(kMissingGlyph);
    // glyphSlots runs parallel to glyphs. When it is empty the font has no cache and its glyph
    // positions are used as they stand.
    if (!glyphSlots.empty()) {
        const int32_t frame = FrameNow();
        // -1, -1 means the glyph has no cell: it was not looked up before, or Acquire gave its
        // cell away. In the second case glyphSlots still holds the old slot, which is overwritten
        // here before it is used.
        if (found->x == -1 && found->y == -1) {
            FontGlyphCache::Slot* slot = cache.Acquire(found, frame);
            // A font whose cells do not fit in its texture has nowhere to put a glyph.
            if (!slot) return nullptr;
            glyphSlots[size_t(at)] = slot;
        }
        // A hit updates the frame but does not move the slot in the list, so recycling follows the
        // order in which cells were filled, not their last use.
        if (FontGlyphCache::Slot* slot = glyphSlots[size_t(at)]) slot->lastFrame = frame;
    }
    return found;
}

// Goes through FindGlyph, so just measuring a character of a cached font can rasterise it, take a
// cell from another glyph and flush the batch. A failed lookup counts as 0.
int32_t CFontQV::CharWidth(uint16_t character) {
    const FontGlyph* glyph = FindGlyph(character);
    return glyph ? glyph->advance : 0;
}

// Sums the advances of the UTF-16 units up to the terminator, without kerning; a newline is looked
// up like any other character.
int32_t CFontQV::TextWidth(const char16_t* text) {
    if (!text) return 0;
    int32_t width = 0;
    for (; *text; ++text) width += CharWidth(uint16_t(*text));
    return width;
}

// ---- TrueType -----------------------------------------------------------------------------------

void CFontQV::CloseFace() {
    // The test lets this run on a font whose face was not opened or is already closed.
    if (cache.face) FT_Done_Face(cache.face);
    cache.face = nullptr;
    cache.Clear();
}

void CFontQV::LoadTrueType() {
    uint32_t length = 0;
    const FontFileReader read = Font_GetFileReader();
    // Having no reader installed is treated like a missing file.
    uint8_t* data = read ? read(name.c_str(), &length) : nullptr;
    if (!data) {
        Console_Main().Output("FreeType :: unable to find font file %s\n", name.c_str());
        return;
    }
    // FreeType reads a memory face from the given buffer without copying it, so the bytes must
    // stay unchanged in fileData while the face is open. The reader's own buffer can then go.
    fileData.assign(data, data + length);
    MemoryManager_Free(data);

    FT_Library library = Font_FreeTypeLibrary();
    FT_Face face = nullptr;
    FT_Error error = library ? FT_New_Memory_Face(library, fileData.data(), FT_Long(fileData.size()), 0, &face)
                             : FT_Err_Invalid_Library_Handle;
    if (error) {
        Console_Main().Output("FreeType :: error = %08x(%d) :: Unable to open font file %s\n", unsigned(error), error,
                              name.c_str());
        return;
    }
    // Stored before the next steps so that CloseFace can release it when one of them fails.
    cache.face = face;
    // The size is in points at 96 dpi, passed in 1/64 units: size 12 becomes 768, which makes 12 *
    // 96 / 72 = 16 pixels per em.
    if ((error = FT_Set_Char_Size(face, 0, FT_F26Dot6(size) * 64, 96, 96))) {
        Console_Main().Output("FreeType :: error = %08x(%d) :: Unable to set font pixel size\n", unsigned(error), error);
        CloseFace();
        return;
    }
    if ((error = FT_Select_Charmap(face, FT_ENCODING_UNICODE))) {
        Console_Main().Output("FreeType :: error = %08x(%d) :: Unable to select unicode font character map\n",
                              unsigned(error), error);
        CloseFace();
        return;
    }

    std::vector<FT_ULong> mapped;
    FT_UInt glyphIndex = 0;
    // FreeType sets the glyph index to 0 after the last mapped character, which ends the loop.
    for (FT_ULong c = FT_Get_First_Char(face, &glyphIndex); glyphIndex != 0; c = FT_Get_Next_Char(face, c, &glyphIndex))
        mapped.push_back(c);

    const FT_Size_Metrics& metrics = face->size->metrics;
    // The extra entry 0 is a space, present even when the font maps none.
    glyphs.assign(mapped.size() + 1, FontGlyph{});
    FontGlyph& space = glyphs[0];
    space.character = 32;
    if (!FT_Load_Glyph(face, FT_Get_Char_Index(face, 32), FT_LOAD_DEFAULT))
        space.advance = int16_t(Ceil26(face->glyph->metrics.horiAdvance));
    for (size_t i = 0; i < mapped.size(); ++i) {
        FontGlyph& glyph = glyphs[i + 1];
        glyph.character = uint16_t(mapped[i]);
        // Just the metrics are read here; the picture is drawn when FindGlyph first asks for the
        // glyph.
        glyph.x = glyph.y = -1;
        if (FT_Load_Glyph(face, FT_Get_Char_Index(face, mapped[i]), FT_LOAD_DEFAULT)) continue;
        const FT_Glyph_Metrics& m = face->glyph->metrics;
        glyph.width = int16_t(Ceil26(m.width));
        // Measured from the top of the line to the bottom of the glyph: ascender 20, bearing 14
        // and height 18 pixels give 24.
        glyph.height = int16_t(Ceil26(metrics.ascender - m.horiBearingY + m.height));
        glyph.advance = int16_t(Ceil26(m.horiAdvance));
        glyph.xOffset = int16_t(Ceil26(m.horiBearingX));
    }
    // Must come before cells are handed out: slots keep pointers into glyphs, and glyphSlots
    // matches it by index.
    std::stable_sort(glyphs.begin(), glyphs.end(),
                     [](const FontGlyph& a, const FontGlyph& b) { return a.character < b.character; });
    lineHeight = Ceil26(metrics.height);

    const int32_t side = Font_GetTexturePageSize();
    cache.Init(side, side, face);
    glyphSlots.assign(glyphs.size(), nullptr);
    texture = cache.texture;
    texelInset = 0.0f;
}

// ---- the cache ----------------------------------------------------------------------------------

int32_t FontGlyphCache::Init(int32_t width, int32_t height, FT_FaceRec_* ftFace) {
    // The face must have its size set already, as the cells are measured from its metrics, and the
    // slot list must be empty, as new slots are appended to it.
    face = ftFace;
    textureWidth = width;
    textureHeight = height;
    texture = width > 0 && height > 0 ? Texture_CreateRenderTarget(width, height, false, false, kCacheTextureKind) : -1;
    image = texture >= 0 ? texture_get(texture) : nullptr;
    if (image && image->pixels) {
        const size_t rowBytes = size_t(image->width) * size_t(BytesPerPixel(image->format));
        // White with zero alpha: glyph pixels differ from the background in alpha alone, so
        // filtering at their edges mixes in no dark colour.
        for (int32_t y = 0; y < image->height; ++y) {
            uint8_t* row = image->pixels + size_t(y) * rowBytes;
            for (size_t i = 0; i + 3 < rowBytes; i += 4) row[i] = row[i + 1] = row[i + 2] = 255, row[i + 3] = 0;
        }
    }
    gapX = gapY = 2;
    const FT_Size_Metrics& metrics = face->size->metrics;
    cellWidth = std::max(Ceil26(metrics.max_advance), 1);
    cellHeight = std::max(Ceil26(metrics.height), 1);
    ascender = metrics.ascender;
    // Without a texture with a copy of its pixels there is nowhere to rasterise into.
    slotCount = image && image->pixels ? ((width - 4) / (cellWidth + 2)) * ((height - 4) / (cellHeight + 2)) : 0;
    if (slotCount < 0) slotCount = 0;
    // A 256 x 256 texture with 19 x 26 cells has 252 / 21 = 12 columns and 252 / 28 = 9 rows, 108
    // slots. x runs from 2 to 233; the next value, 254, is above 256 - 19 = 237 and starts a new
    // row.
    int32_t x = 2, y = 2;
    for (int32_t i = 0; i < slotCount; ++i) {
        Slot* slot = new Slot();
        slot->x = x;
        slot->y = y;
        slot->previous = tail;
        (tail ? tail->next : head) = slot;
        tail = slot;
        x += cellWidth + 2;
        if (x > width - cellWidth) {
            x = 2;
            y += cellHeight + 2;
        }
    }
    return texture;
}

// Takes the slot at the tail and moves it to the head. Unused slots thus stay nearer the tail than
// filled ones, and no glyph loses its cell while a free one is left.
FontGlyphCache::Slot* FontGlyphCache::Acquire(FontGlyph* glyph, int32_t frame) {
    Slot* slot = tail;
    if (!slot) return nullptr;
    // A lone slot is both head and tail and has no previous slot to become the new tail.
    if (slot != head) {
        tail = slot->previous;
        tail->next = nullptr;
        slot->previous = nullptr;
        slot->next = head;
        head->previous = slot;
        head = slot;
    }
    if (slot->glyph) {
        // Quads of this frame still sample the cell: draw them before it changes.
        if (slot->lastFrame == frame) batch_flush();
        // Sends the former owner back through Acquire at its next lookup; otherwise it would be
        // drawn with the new glyph's picture.
        slot->glyph->x = slot->glyph->y = -1;
    }
    slot->glyph = glyph;
    glyph->x = int16_t(slot->x);
    glyph->y = int16_t(slot->y);
    // A glyph never shows more than its own cell.
    glyph->width = int16_t(std::min<int32_t>(glyph->width, cellWidth));
    glyph->height = int16_t(std::min<int32_t>(glyph->height, cellHeight));
    // Render writes just the pixels of the bitmap, so the former glyph has to be wiped first. The
    // upload comes last and covers the whole cell.
    ClearCell(slot->x, slot->y);
    Render(glyph, slot->x, slot->y);
    Texture_UpdateRect(image, slot->x, slot->y, cellWidth, cellHeight);
    return slot;
}

void FontGlyphCache::ClearCell(int32_t x, int32_t y) {
    const int32_t right = std::min(x + cellWidth, image->width), bottom = std::min(y + cellHeight, image->height);
    for (int32_t row = y; row < bottom; ++row)
        for (int32_t col = x; col < right; ++col) {
            uint8_t* p = image->pixels + (size_t(row) * size_t(image->width) + size_t(col)) * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = 0;
        }
}

// On failure the cell stays transparent but still belongs to the glyph, so rasterising is not
// tried again until the cell has been recycled.
void FontGlyphCache::Render(FontGlyph* glyph, int32_t x, int32_t y) {
    if (!face || FT_Load_Glyph(face, FT_Get_Char_Index(face, glyph->character), FT_LOAD_DEFAULT) ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL))
        return;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    // Puts the baseline at the same height in each cell: ascender 1280 less bearing 960, in 1/64
    // pixels, is 320, so the bitmap starts at row 5. The horizontal bearing is left to xOffset.
    const int32_t firstRow = Ceil26(ascender - face->glyph->metrics.horiBearingY);
    // Rows and columns that fall outside the cell are cut off.
    for (int32_t r = 0; r < int32_t(bitmap.rows); ++r) {
        const int32_t row = firstRow + r;
        if (row < 0 || row >= cellHeight || y + row >= image->height) continue;
        const uint8_t* source = bitmap.buffer + int64_t(r) * bitmap.pitch;
        for (int32_t i = 0; i < int32_t(bitmap.width) && i < cellWidth && x + i < image->width; ++i) {
            uint8_t alpha = 0;
            switch (bitmap.pixel_mode) {
                case FT_PIXEL_MODE_MONO:
                    // Eight pixels to a byte, leftmost in the high bit: pixel 10 is bit 0x20 of
                    // byte 1.
                    alpha = (source[i >> 3] & (0x80 >> (i & 7))) ? 255 : 0;
                    break;
                case FT_PIXEL_MODE_GRAY:
                case FT_PIXEL_MODE_LCD:
                case FT_PIXEL_MODE_LCD_V:
                    alpha = source[i];
                    break;
                case FT_PIXEL_MODE_GRAY2:
                    // Four pixels to a byte; 85 stretches 0..3 to 0..255, so a value of 2 becomes
                    // 170.
                    alpha = uint8_t(((source[i >> 2] >> (6 - 2 * (i & 3))) & 3) * 85);
                    break;
                case FT_PIXEL_MODE_GRAY4:
                    // Two pixels to a byte, the left one in the high half; 17 stretches 0..15 to
                    // 0..255.
                    alpha = uint8_t(((source[i >> 1] >> (4 - 4 * (i & 1))) & 15) * 17);
                    break;
                default:
                    return;
            }
            uint8_t* p = image->pixels + (size_t(y + row) * size_t(image->width) + size_t(x + i)) * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = alpha;
        }
    }
}

// Glyph positions and the font's glyphSlots are not reset, so the cache must be built again before
// another lookup uses it. The texture index is forgotten here, not freed.
void FontGlyphCache::Clear() {
    for (Slot* slot = head; slot;) {
        Slot* next = slot->next;
        delete slot;
        slot = next;
    }
    head = tail = nullptr;
    slotCount = 0;
    texture = -1;
}
