// What the font module's own files share: the FreeType library handle and the built-in font.
#pragma once

#include <cstdint>

struct FT_LibraryRec_;

// The process's FreeType library (null when it failed to start).
FT_LibraryRec_* Font_FreeTypeLibrary();

// The built-in font: a 256 x 128 image of white glyphs (ARGB words, alpha = coverage) and one
// {x, y, width, height} entry per character from kDefaultFontFirst to kDefaultFontLast.
constexpr int32_t kDefaultFontFirst = 32;
constexpr int32_t kDefaultFontLast = 136;
constexpr int32_t kDefaultFontImageWidth = 256;
constexpr int32_t kDefaultFontImageHeight = 128;
void DefaultFont_DrawImage(uint32_t* pixels);
const uint8_t (*DefaultFont_GlyphTable())[4];
