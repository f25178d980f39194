// The game's fonts, baked at build time with FreeType from the DejaVu faces the system carries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Where the DejaVu faces are installed (fonts-dejavu-core).
constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// A glyph's cell on the page: a whole line high, as wide as its image, drawn xOffset pixels from
// the pen, which then moves on by advance.
struct BakedGlyph {
    uint16_t character = 0;
    int32_t x = 0, y = 0, width = 0, height = 0;
    int32_t advance = 0, xOffset = 0;
};

// A page of white glyphs whose alpha is their coverage, and the glyphs first to last on it.
struct BakedFont {
    int32_t width = 0, height = 0, lineHeight = 0;
    std::vector<uint8_t> rgba;
    std::vector<BakedGlyph> glyphs;
};

// The face at path, at size points (96 dots per inch), characters first to last; baked once per
// process and kept. Null (and a line on stderr) when the face cannot be read or rendered.
const BakedFont* GameData_BakeFont(const std::string& path, int32_t size, uint16_t first, uint16_t last);
