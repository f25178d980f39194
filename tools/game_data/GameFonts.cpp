/*
 * Turns a face file, a point size and a list of characters into one page of white glyphs with a
 * table of their cells. GameData_BakeFont checks its arguments and looks in a cache before it runs
 * Bake, which works in two passes: it renders the glyphs and gives them places in rows, then
 * paints the page once its height is known. GameData_TextCharacters yields a list already in the
 * rising order that the bake demands, and the overload with first and last builds such a list
 * itself.
 */
#include "tools/game_data/GameFonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

namespace {

// Glyphs are packed in rows on a page this wide, one pixel apart so that filtering never
// bleeds one glyph into the next.
constexpr int32_t kPageWidth = 1024;
constexpr int32_t kGap = 1;

// FreeType's 26.6 fixed-point values count 64ths of a pixel. Plain division would round negative
// values towards zero, so they are rounded down by hand: -65 gives -((65 + 63) / 64) = -2.
int32_t Floor26(FT_Pos v) { return int32_t(v >= 0 ? v / 64 : -((-v + 63) / 64)); }
int32_t Ceil26(FT_Pos v) { return Floor26(v + 63); }

bool Bake(const std::string& path, int32_t size, const std::vector<uint16_t>& characters, BakedFont* out) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library)) return false;
    FT_Face face = nullptr;
    // Sizes are points at 96 dots per inch, as the runner sizes the TrueType fonts it adds.
    bool ok = !FT_New_Face(library, path.c_str(), 0, &face) && !FT_Set_Char_Size(face, 0, FT_F26Dot6(size) * 64, 96, 96);
    if (ok) {
        // Every glyph's cell is a whole line high, so that the baselines of a line meet.
        const int32_t ascender = Ceil26(face->size->metrics.ascender);
        // The descender is negative below the baseline, so subtracting it adds to the height: an
        // ascender of 15 and a descender of -4 give lines of 19 pixels.
        const int32_t lineHeight = ascender - Floor26(face->size->metrics.descender);
        out->lineHeight = lineHeight;
        struct Placed {
            std::vector<uint8_t> coverage;
            int32_t width, top;
        };
        std::vector<Placed> bitmaps;
        int32_t x = 0, y = 0;
        for (uint16_t c : characters) {
            // A character the face lacks gets no glyph: the runner shows its stand-in for it.
            if (c != 32 && FT_Get_Char_Index(face, c) == 0) continue;
            ok = !FT_Load_Char(face, c, FT_LOAD_RENDER);
            if (!ok) break;
            const FT_GlyphSlot slot = face->glyph;
            const FT_Bitmap& bitmap = slot->bitmap;
            // The top is the distance from the cell's upper edge to the image's first row; it is
            // negative for a mark that rises above the ascender.
            Placed placed{{}, int32_t(bitmap.width), ascender - slot->bitmap_top};
            // The coverage is copied out because the face has one glyph slot, which the next
            // FT_Load_Char overwrites. Rows are read by pitch, which can differ from the width.
            placed.coverage.resize(size_t(bitmap.width) * bitmap.rows);
            for (uint32_t row = 0; row < bitmap.rows; ++row)
                for (uint32_t col = 0; col < bitmap.width; ++col)
                    placed.coverage[row * bitmap.width + col] = bitmap.buffer[long(row) * bitmap.pitch + long(col)];
            // A space has an empty image, yet its cell keeps a width of one pixel.
            const int32_t cellWidth = std::max(placed.width, 1);
            if (x + cellWidth > kPageWidth) {
                x = 0;
                y += lineHeight + kGap;
            }
            BakedGlyph glyph;
            glyph.character = uint16_t(c);
            glyph.x = x;
            glyph.y = y;
            glyph.width = cellWidth;
            glyph.height = lineHeight;
            // Adding 32 rounds to the nearest pixel: 600 / 64 is 9.375 and gives 9.
            glyph.advance = int32_t((slot->advance.x + 32) >> 6);
            glyph.xOffset = slot->bitmap_left;
            // Glyphs and bitmaps grow together, one of each per character kept, because the
            // painting pass pairs them by index.
            out->glyphs.push_back(glyph);
            bitmaps.push_back(std::move(placed));
            x += cellWidth + kGap;
        }
        if (ok) {
            out->width = kPageWidth;
            out->height = y + lineHeight;
            out->rgba.assign(size_t(out->width) * size_t(out->height) * 4, 0);
            for (size_t i = 0; i < bitmaps.size(); ++i) {
                const BakedGlyph& g = out->glyphs[i];
                const Placed& p = bitmaps[i];
                const int32_t rows = p.width ? int32_t(p.coverage.size()) / p.width : 0;
                for (int32_t row = 0; row < rows; ++row) {
                    const int32_t ty = g.y + p.top + row;
                    if (ty < g.y || ty >= g.y + g.height) continue;  // a mark above or below the line
                    for (int32_t col = 0; col < p.width; ++col) {
                        uint8_t* px = &out->rgba[(size_t(ty) * size_t(out->width) + size_t(g.x + col)) * 4];
                        px[0] = px[1] = px[2] = 255;
                        px[3] = p.coverage[size_t(row) * size_t(p.width) + size_t(col)];
                    }
                }
            }
        }
    }
    // The face goes before the library that owns it; it is still null when the file could not be
    // opened.
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ok;
}

}  // namespace

const BakedFont* GameData_BakeFont(const std::string& path, int32_t size, const std::vector<uint16_t>& characters) {
    // Game tests build the game's fonts for every test: each is baked once per process.
    static std::map<std::tuple<std::string, int32_t, std::vector<uint16_t>>, BakedFont> baked;
    // The whole character list is part of the key, so the same face and size with another range is
    // baked separately.
    auto key = std::make_tuple(path, size, characters);
    auto found = baked.find(key);
    if (found != baked.end()) return &found->second;
    BakedFont font;
    if (size <= 0 || characters.empty() || !std::is_sorted(characters.begin(), characters.end()) ||
        !Bake(path, size, characters, &font)) {
        fprintf(stderr, "cannot bake the font %s at size %d\n", path.c_str(), size);
        return nullptr;
    }
    // Map nodes do not move, so pointers handed out earlier stay valid as more fonts come in. A
    // failed bake is not stored and is tried again at the next call.
    return &baked.emplace(std::move(key), std::move(font)).first->second;
}

const BakedFont* GameData_BakeFont(const std::string& path, int32_t size, uint16_t first, uint16_t last) {
    std::vector<uint16_t> characters;
    // The counter is wider than uint16_t so that the loop ends when last is 65535.
    for (uint32_t c = first; c <= last; ++c) characters.push_back(uint16_t(c));
    return GameData_BakeFont(path, size, characters);
}

std::vector<uint16_t> GameData_TextCharacters(uint16_t first, uint16_t last) {
    static const uint16_t kRanges[][2] = {{32, 126},     {160, 255},     {0x400, 0x45F}, {0x2013, 0x2014},
                                          {0x2018, 0x2019}, {0x201C, 0x201D}, {0x2026, 0x2026}};
    std::vector<uint16_t> characters;
    // Each range is cut to first..last, and one outside it gives an empty loop: 32 to 200 yields
    // 32-126 and 160-200. The ranges must stay in rising order, as GameData_BakeFont refuses an
    // unsorted list.
    for (const auto& range : kRanges)
        for (uint32_t c = std::max(range[0], first); c <= std::min(range[1], last); ++c) characters.push_back(uint16_t(c));
    return characters;
}
