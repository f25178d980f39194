// The game's fonts, baked at build time with FreeType from the faces the system carries: Open Sans
// where the game names it, DejaVu elsewhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Where the DejaVu faces are installed (fonts-dejavu-core).
constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// And the Open Sans faces (fonts-open-sans).
constexpr const char* kOpenSans = "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf";
constexpr const char* kOpenSansBold = "/usr/share/fonts/truetype/open-sans/OpenSans-Bold.ttf";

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

// The face at path, at size points (96 dots per inch), with the given characters (in rising
// order) that the face has; baked once per process and kept. Null (and a line on stderr) when
// the face cannot be read or rendered.
const BakedFont* GameData_BakeFont(const std::string& path, int32_t size, const std::vector<uint16_t>& characters);
// Every character first to last.
const BakedFont* GameData_BakeFont(const std::string& path, int32_t size, uint16_t first, uint16_t last);
// The characters of first to last that the game's texts may show: printable ASCII, Latin-1,
// Cyrillic, and the dashes, quotation marks and ellipsis of typeset text.
std::vector<uint16_t> GameData_TextCharacters(uint16_t first, uint16_t last);
