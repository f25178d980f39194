// The game's fonts as the data file carries them: DejaVu Sans baked at each font's size, measured
// and drawn by the runner's text built-ins.
#include <gtest/gtest.h>

#include "tests/game/GameTestSupport.h"
#include "tools/game_data/GameFonts.h"

namespace {

using gametest::GameTest;

class GameFonts : public GameTest {};

// Advances follow DejaVu Sans's design widths (2048 units to the em; at 96 dots per inch a size
// of s points is 4s/3 pixels to the em), each rounded to whole pixels: at 16 points "H" 1541
// units is 16 pixels, "e" 1260 is 13, "l" 569 is 6, "o" 1253 is 13, the space 651 is 7.
struct Width {
    int32_t font;
    const char* text;
    double width;
};

TEST_F(GameFonts, StringWidthsFollowTheFacesAdvances) {
    Start();
    const Width widths[] = {
        {2, "Hello", 16 + 13 + 6 + 6 + 13},  // fnt_Debug, 16 points
        {2, "Hello Hello", 2 * 54 + 7},
        {2, "", 0},
        {2, "Hello#Hel", 54},   // "#" breaks the line: the wider line's width
        {3, "ll", 2 * 12},      // fnt_Hint, 32 points: 569 units is 11.9 pixels
        {1, "Hello", 3 * 54},   // fnt_Ammo, 48 points: three times fnt_Debug
    };
    for (const Width& w : widths) {
        fntest::Call("draw_set_font", w.font);
        EXPECT_EQ(fntest::Call("string_width", w.text).real(), w.width) << w.font << " \"" << w.text << "\"";
    }
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GameFonts, LinesAreAWholeLineOfTheFaceHigh) {
    Start();
    // DejaVu Sans: ascender 1901 and descender -483 units, 2384 to a line.
    const std::pair<int32_t, double> heights[] = {{2, 2384 / 2048.0 * 16 * 4 / 3}, {3, 2384 / 2048.0 * 32 * 4 / 3}};
    for (const auto& [font, height] : heights) {
        fntest::Call("draw_set_font", font);
        EXPECT_NEAR(fntest::Call("string_height", "Hg").real(), height, 1.5) << font;
        EXPECT_NEAR(fntest::Call("string_height", "Hg#Hg").real(), 2 * height, 3) << font;
    }
}

// Drawn on a device: the white glyphs land where their advances put them, and a letter's counter
// stays clear.
TEST_F(GameFonts, GlyphsDrawAtTheirPlaces) {
    UseDevice(160, 64);
    Start();
    // Drawn on a surface of its own, read back pixel by pixel.
    const double surface = fntest::Call("surface_create", 160, 64).real();
    fntest::Call("surface_set_target", surface);
    fntest::Call("draw_clear", 0);
    fntest::Call("draw_set_font", 3);  // fnt_Hint, 32 points: 42.7 pixels to the em
    fntest::Call("draw_set_colour", 0xFFFFFF);
    fntest::Call("draw_text", 10, 0, "IO");
    fntest::Call("surface_reset_target");
    auto white = [&](int32_t x, int32_t y) {
        return (uint32_t(fntest::Call("surface_getpixel", surface, x, y).real()) & 0xFFFFFF) == 0xFFFFFFu;
    };
    // "I" is a stem 1.2 em from its left bearing; "O" begins one advance of "I" (0.46 em) on.
    const BakedFont* baked = GameData_BakeFont(kDejaVuSans, 32, 32, 126);
    ASSERT_NE(baked, nullptr);
    const BakedGlyph& i = baked->glyphs['I' - 32];
    const BakedGlyph& o = baked->glyphs['O' - 32];
    const int32_t middle = i.height / 2 + 2;
    EXPECT_TRUE(white(10 + i.xOffset + i.width / 2, middle));
    EXPECT_FALSE(white(10 + i.xOffset - 2, middle));
    const int32_t oLeft = 10 + i.advance + o.xOffset;
    EXPECT_TRUE(white(oLeft + 1, middle)) << "the O's left side";
    EXPECT_FALSE(white(oLeft + o.width / 2, middle)) << "inside the O";
    fntest::Call("surface_free", surface);
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace
