// Text drawn off screen in the block font and read back: every pair of alignments, wrapped
// lines, scaled and turned text, four-colour text and the default font.
#include <algorithm>
#include <cmath>

#include "Files/Code/Code_Array.h"
#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Shader.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "tests/code/Code_TestSupport.h"
#include "tests/font/Font_TestSupport.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/graphics/GraphicsFixture.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000u;

// Any colour channel well above black.
bool Lit(uint32_t pixel) {
    return std::max({(pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF}) > 0x60;
}

class TextDrawing : public GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        ASSERT_TRUE(m_started);
        fonttest::RegisterTextBuiltins();
        reset = std::make_unique<fonttest::FontReset>();
        reset->UsesTextures();
        Writer::CGameDataWriter file;
        fonttest::AddBlockFont(file);
        // A sprite of two 8 x 8 frames cut from the same page: each a 4-wide block and a gap.
        Writer::Sprite& s = file.Sprites().Add("spr_blocks");
        s.width = s.height = 8;
        s.bboxRight = s.bboxBottom = 7;
        s.frames = {file.AddEntry(0, 0, 0, 8, 8), file.AddEntry(0, 8, 0, 8, 8)};
        s.masks = {s.FullMask()};
        bytes = file.Build();
        testing::internal::CaptureStdout();
        ASSERT_TRUE(fonttest::LoadFonts(bytes, true));
        testing::internal::GetCapturedStdout();
        Text_SetFont(0);
        Draw_SetColour(0xFFFFFF);
        Draw_SetAlpha(1.0f);
        ASSERT_TRUE(Graphics_BeginFrame());
        Clear();
    }
    void TearDown() override {
        Graphics_EndFrame(false);
        Draw_ResetState();
        reset.reset();
        GraphicsFixture::TearDown();
    }
    void Clear() { Graphics_Clear(kBlack, 1.0f, 0, 1); }

    // The screen as lit or dark, from glyph blocks placed at the pen positions of each line.
    struct Expected {
        std::vector<bool> lit = std::vector<bool>(size_t(kWidth) * kHeight, false);
        void Block(int32_t x, int32_t y, int32_t w, int32_t h) {
            for (int32_t row = std::max(y, 0); row < std::min(y + h, kHeight); ++row)
                for (int32_t col = std::max(x, 0); col < std::min(x + w, kWidth); ++col)
                    lit[size_t(row) * kWidth + size_t(col)] = true;
        }
        // Blocks of a line starting at the pen (spaces leave a gap).
        void Line(int32_t x, int32_t y, const char* text, int32_t scale = 1) {
            for (const char* c = text; *c; ++c, x += fonttest::kAdvance * scale)
                if (*c != ' ') Block(x, y, fonttest::kGlyphWidth * scale, fonttest::kGlyphHeight * scale);
        }
        bool At(int32_t x, int32_t y) const {
            if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return false;
            return lit[size_t(y) * kWidth + size_t(x)];
        }
    };

    // Pixels whose whole neighbourhood agrees must match; edges may fall either way.
    void ExpectScreen(const Expected& expected, const std::string& what) {
        const std::vector<uint32_t> screen = Read(0, 0, kWidth, kHeight);
        int32_t wrong = 0;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                const bool want = expected.At(x, y);
                if (expected.At(x - 1, y) != want || expected.At(x + 1, y) != want || expected.At(x, y - 1) != want ||
                    expected.At(x, y + 1) != want)
                    continue;
                if (Lit(screen[size_t(y) * kWidth + size_t(x)]) != want && ++wrong <= 3)
                    ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") should be " << (want ? "lit" : "dark");
            }
        EXPECT_EQ(wrong, 0) << what;
    }

    std::unique_ptr<fonttest::FontReset> reset;
    fonttest::ConsoleRestore console;
    test::ScriptErrorCapture errors;
    std::vector<uint8_t> bytes;
};

}  // namespace

TEST_F(TextDrawing, EveryAlignmentPairPlacesTwoLines) {
    // "AB" is 12 wide, "C" 6; lines are 8 apart, the text 16 high.
    EXPECT_EQ(fntest::Call("string_width", "AB#C").real(), 12);
    EXPECT_EQ(fntest::Call("string_height", "AB#C").real(), 16);
    const int32_t widths[2] = {12, 6};
    for (int32_t halign = 0; halign < 3; ++halign)
        for (int32_t valign = 0; valign < 3; ++valign) {
            Clear();
            fntest::Call("draw_set_halign", halign);
            fntest::Call("draw_set_valign", valign);
            fntest::Call("draw_text", 30, 24, "AB#C");
            Expected expected;
            const int32_t top = 24 - (valign == 1 ? 8 : valign == 2 ? 16 : 0);
            const char* lines[2] = {"AB", "C"};
            for (int32_t k = 0; k < 2; ++k) {
                const int32_t shift = halign == 1 ? -(widths[k] / 2) : halign == 2 ? -widths[k] : 0;
                expected.Line(30 + shift, top + 8 * k, lines[k]);
            }
            ExpectScreen(expected, "halign " + std::to_string(halign) + " valign " + std::to_string(valign));
        }
}

TEST_F(TextDrawing, ExtendedTextsWrapAtTheWidth) {
    struct Case {
        const char* text;
        std::vector<const char*> lines;
    };
    // Width 18 holds three letters; lines 10 apart.
    const Case cases[] = {
        {"ABC DEF", {"ABC", "DEF"}},
        {"ABCDEFGH", {"ABC", "DEF", "GH"}},
        {"ABC  DEF", {"ABC", " DEF"}},
        {"AB#", {"AB"}},
        {"#AB", {"", "AB"}},
    };
    for (const Case& c : cases) {
        Clear();
        fntest::Call("draw_text_ext", 4, 2, c.text, 10, 18);
        Expected expected;
        for (size_t k = 0; k < c.lines.size(); ++k) expected.Line(4, 2 + 10 * int32_t(k), c.lines[k]);
        ExpectScreen(expected, c.text);
    }
    // Right alignment measures each wrapped line.
    Clear();
    Text_SetHAlign(2);
    fntest::Call("draw_text_ext", 40, 2, "ABC DE", -1, 18);
    Expected right;
    right.Line(40 - 18, 2, "ABC");
    right.Line(40 - 12, 10, "DE");
    ExpectScreen(right, "right-aligned wrapped lines");
}

TEST_F(TextDrawing, TransformedTextScalesAndTurns) {
    fntest::Call("draw_text_transformed", 10, 4, "AB", 2, 3, 0);
    Expected scaled;
    scaled.Block(10, 4, 8, 24);
    scaled.Block(22, 4, 8, 24);
    ExpectScreen(scaled, "scaled 2 x 3");

    // A tiny angle draws as if unturned.
    Clear();
    fntest::Call("draw_text_transformed", 10, 4, "AB", 2, 3, 0.0005);
    ExpectScreen(scaled, "turned by 0.0005 degrees");

    // A quarter turn counter-clockwise: the glyphs stand 8 wide to the right of the pen and
    // the pen climbs 6 a glyph.
    Clear();
    fntest::Call("draw_text_transformed", 30, 40, "ABC", 1, 1, 90);
    Expected turned;
    for (int32_t k = 0; k < 3; ++k) turned.Block(30, 40 - 6 * k - 4, 8, 4);
    ExpectScreen(turned, "turned 90 degrees");

    // Centred about the pen along the turned line.
    Clear();
    Text_SetHAlign(1);
    fntest::Call("draw_text_ext_transformed", 30, 40, "AB", -1, -1, 1, 1, 90);
    Expected centred;
    for (int32_t k = 0; k < 2; ++k) centred.Block(30, 40 + 6 - 6 * k - 4, 8, 4);
    ExpectScreen(centred, "turned and centred");
}

TEST_F(TextDrawing, ColouredTextShadesAcrossTheLine) {
    // Red on the left of the line, blue on the right, half transparent over black.
    fntest::Call("draw_text_colour", 10, 10, "AB", 0x0000FF, 0xFF0000, 0xFF0000, 0x0000FF, 0.5);
    const uint32_t left = Pixel(10, 14), right = Pixel(19, 14);
    EXPECT_NEAR(int((left >> 16) & 0xFF), 118, 12) << std::hex << left;
    EXPECT_LT(int(left & 0xFF), 30) << std::hex << left;
    EXPECT_NEAR(int(right & 0xFF), 118, 12) << std::hex << right;
    EXPECT_LT(int((right >> 16) & 0xFF), 40) << std::hex << right;
    EXPECT_EQ(Pixel(14, 14), kBlack) << "the gap between the glyphs";

    // The same, doubled and opaque, from the transformed four-colour form.
    Clear();
    fntest::Call("draw_text_transformed_colour", 10, 10, "AB", 2, 2, 0, 0x0000FF, 0xFF0000, 0xFF0000, 0x0000FF, 1);
    Expected doubled;
    doubled.Line(10, 10, "AB", 2);
    ExpectScreen(doubled, "doubled four-colour text");
    const uint32_t farLeft = Pixel(10, 20), farRight = Pixel(29, 20);
    EXPECT_GT(int((farLeft >> 16) & 0xFF), 220) << std::hex << farLeft;
    EXPECT_GT(int(farRight & 0xFF), 200) << std::hex << farRight;
}

TEST_F(TextDrawing, TheDefaultFontDrawsItsBuiltInLetters) {
    fntest::Call("draw_set_font", -1);
    fntest::Call("draw_text", 8, 8, "I");
    // "I" is a bar two pixels wide in the middle of its 12 x 15 cell, with serifs.
    EXPECT_TRUE(Lit(Pixel(13, 16)));
    EXPECT_TRUE(Lit(Pixel(14, 16)));
    EXPECT_FALSE(Lit(Pixel(10, 16)));
    EXPECT_FALSE(Lit(Pixel(17, 16)));
    EXPECT_TRUE(Lit(Pixel(11, 9)));
    EXPECT_FALSE(Lit(Pixel(13, 23)));
    // The glyph quad reaches half a texel past the letter, and the "4" above "I" in the image
    // has its foot there: nothing of it shows.
    for (int32_t x = 7; x < 21; ++x) EXPECT_FALSE(Lit(Pixel(x, 7))) << x;
}

TEST_F(TextDrawing, MiddleAlignmentMovesUpByHalfTheLinesTruncated) {
    // Three lines 15 apart move up by 45 / 2 = 22.
    Text_SetVAlign(1);
    fntest::Call("draw_text_ext", 4, 30, "A#B#C", 15, -1);
    Expected expected;
    expected.Line(4, 8, "A");
    expected.Line(4, 23, "B");
    expected.Line(4, 38, "C");
    ExpectScreen(expected, "three lines, middle");
}

TEST_F(TextDrawing, SpriteFontsDrawSubimagesAndStepOverSpaces) {
    // Not proportional: each glyph moves the pen by the separation and the sprite's width.
    const int32_t font = int32_t(fntest::Call("font_add_sprite_ext", 0, "AB", 0, 2).real());
    fntest::Call("draw_set_font", font);
    EXPECT_EQ(fntest::Call("string_width", "A B").real(), 30);
    fntest::Call("draw_text", 10, 10, "A B");
    Expected plain;
    plain.Block(10, 10, 4, 8);
    plain.Block(30, 10, 4, 8);
    ExpectScreen(plain, "sprite font");

    Clear();
    fntest::Call("draw_text_transformed", 10, 10, "AB", 2, 2, 0);
    Expected doubled;
    doubled.Block(10, 10, 8, 16);
    doubled.Block(30, 10, 8, 16);
    ExpectScreen(doubled, "sprite font doubled");

    Clear();
    fntest::Call("draw_text_colour", 10, 10, "AB", 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1);
    Expected coloured;
    coloured.Block(10, 10, 4, 8);
    coloured.Block(20, 10, 4, 8);
    ExpectScreen(coloured, "sprite font in four colours");

    // Proportional glyphs span their entry's image (here the whole 8 pixels).
    const int32_t proportional = int32_t(fntest::Call("font_add_sprite_ext", 0, "AB", 1, 0).real());
    fntest::Call("draw_set_font", proportional);
    EXPECT_EQ(fntest::Call("string_width", "AB").real(), 16);
}

TEST_F(TextDrawing, FontTexturesAreTheirEntriesOrTheirOwnPages) {
    const CFontQV* block = font_get(0);
    fntest::Val texture = fntest::Call("font_get_texture", 0);
    EXPECT_EQ(Value_Kind(&texture.v), VALUE_PTR);
    EXPECT_EQ(texture.v.ptr, static_cast<void*>(block->page));
    fntest::Val uvs = fntest::Call("font_get_uvs", 0, 0);
    ScriptValue v;
    std::vector<double> numbers;
    for (int32_t k = 0; Array_GetElement(&v, &uvs.v, k); ++k) numbers.push_back(v.real);
    const TexturePage* page = Texture_GetPage(block->page->page);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(numbers, (std::vector<double>{0, 0, double(64 * page->texelWidth), double(8 * page->texelHeight)}));

    fntest::Call("font_get_texture", 3);
    EXPECT_EQ(errors.Take(), "trying to get texture from non-existing font");
    fntest::Call("font_get_uvs", 3, 0);
    EXPECT_EQ(errors.Take(), "trying to get texture from non-existing font");
}

TEST_F(TextDrawing, GlyphQuadsCarryTheirCornersAndTexels) {
    const int32_t method = Batch_GetMethod();
    Batch_SetMethod(2);  // the memory block: the vertices stay readable until the flush
    Shader_SetCornerIds(true);
    fntest::Call("draw_text", 10, 20, "B");
    const BatchVertex* v = static_cast<const BatchVertex*>(Batch_GetWriteBase());
    ASSERT_NE(v, nullptr);
    // Top-left, top-right, bottom-right, bottom-right, bottom-left, top-left; the corner in the
    // lowest bits of blue and red.
    const uint32_t colours[6] = {0xFFFEFFFEu, 0xFFFEFFFFu, 0xFFFFFFFEu, 0xFFFFFFFEu, 0xFFFFFFFFu, 0xFFFEFFFEu};
    const float xs[6] = {10, 14, 14, 14, 10, 10}, ys[6] = {20, 20, 28, 28, 28, 20};
    const TexturePage* page = Texture_GetPage(font_get(0)->page->page);
    ASSERT_NE(page, nullptr);
    const float us[6] = {8, 12, 12, 12, 8, 8}, vs[6] = {0, 0, 8, 8, 8, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(v[i].colour, colours[i]) << i;
        EXPECT_EQ(v[i].x, xs[i]) << i;
        EXPECT_EQ(v[i].y, ys[i]) << i;
        EXPECT_EQ(v[i].z, Graphics_GetDepth()) << i;
        EXPECT_FLOAT_EQ(v[i].u, us[i] * page->texelWidth) << i;
        EXPECT_FLOAT_EQ(v[i].v, vs[i] * page->texelHeight) << i;
    }
    Shader_SetCornerIds(false);
    batch_flush();
    Batch_SetMethod(method);
}
