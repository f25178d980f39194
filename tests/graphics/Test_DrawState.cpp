// The draw state without a device: draw colour and alpha, the colour built-ins and helpers,
// circle precision, drawing depth, the visible rectangle, matrix inversion and the registration
// of the drawing group.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_Graphics.h"
#include "Files/Graphics/Graphics_Colour.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Support.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/support/TestIsolation.h"

using fntest::Call;

namespace {

class DrawState : public ::testing::Test {
protected:
    DrawState() {
        // Calls by name go through the built-in table, which the registration test empties, so
        // each test asks for the full table before it runs.
        test::UseBuiltinTable();
    }
    test::ScriptErrorCapture errors;
};

}  // namespace

TEST_F(DrawState, TheGroupRegistersThreeHundredNamesInItsOrder) {
    // The group alone, in an empty table; the next fixture that needs the whole table registers
    // it again.
    Code_Function_Clear();
    // The order of these two calls decides the indexes checked below: the drawing group takes 0 to
    // 299 and the camera group continues at 300. A name added or moved in the first group shifts
    // those after it.
    Graphics_RegisterBuiltins();
    Camera_RegisterFunctions();
    EXPECT_EQ(Code_Function_Count(), 300 + 47);
    const char* name = nullptr;
    BuiltinFunctionPtr function = nullptr;
    int32_t argc = 0;
    uint8_t flag = 0;
    // The first, the first own row, the surfaces and the last.
    Code_Function_Get(0, &name, &function, &argc, &flag);
    EXPECT_STREQ(name, "display_get_width");
    Code_Function_Get(70, &name, &function, &argc, &flag);
    EXPECT_STREQ(name, "draw_set_color");
    Code_Function_Get(243, &name, &function, &argc, &flag);
    EXPECT_STREQ(name, "surface_create");
    EXPECT_EQ(argc, 2);
    Code_Function_Get(299, &name, &function, &argc, &flag);
    EXPECT_STREQ(name, "skeleton_get_bounds");
    Code_Function_Get(300, &name, &function, &argc, &flag);
    EXPECT_STREQ(name, "camera_create");
    EXPECT_EQ(flag, 1);
    // Aliases share one body.
    int32_t colour = -1, color = -1;
    // Both lookups have to succeed before the indexes are used, since they start at -1, which is
    // no table entry.
    ASSERT_TRUE(Code_Function_Find("draw_set_colour", &colour));
    ASSERT_TRUE(Code_Function_Find("draw_set_color", &color));
    BuiltinFunctionPtr a, b;
    Code_Function_Get(colour, &name, &a, &argc, &flag);
    Code_Function_Get(color, &name, &b, &argc, &flag);
    EXPECT_EQ(a, b);
}

TEST_F(DrawState, DrawColourAndAlphaKeepTheAlphaByteInTheColourWord) {
    Call("draw_set_alpha", 1);
    Call("draw_set_colour", 255);
    // Script colours hold red in the low byte, while the colour word holds it in bits 16 to 23
    // under the alpha byte. So 255 becomes 0xFFFF0000, and reading the colour back turns it round
    // again.
    EXPECT_EQ(Draw_GetColourARGB(), 0xFFFF0000u);
    EXPECT_EQ(Call("draw_get_colour").real(), 255);
    struct Case {
        double alpha;
        double read;
        uint32_t byte;
    };
    // Alpha is clamped to 0..1 and kept only as a byte, with NaN stored as 0. For 0.5 the product
    // 127.5 is cut to 127, so the script reads back 127/255, about 0.498, and not the value it
    // set.
    for (const Case& c : {Case{2, 1.0, 255}, Case{-1, 0.0, 0}, Case{0.5, 127.0 / 255.0, 127}, Case{NAN, 0.0, 0}}) {
        SCOPED_TRACE(c.alpha);
        Call("draw_set_alpha", c.alpha);
        EXPECT_FLOAT_EQ(float(Call("draw_get_alpha").real()), float(c.read));
        EXPECT_EQ(Draw_GetColourARGB() >> 24, c.byte);
        EXPECT_EQ(Draw_GetColourARGB() & 0xFFFFFFu, 0xFF0000u) << "the colour stays";
    }
    // Only the low 24 bits of a colour are kept, so -1, with every bit set, reads back as
    // 0xFFFFFF.
    Call("draw_set_colour", -1);
    EXPECT_EQ(Call("draw_get_colour").real(), 16777215);
    // Game end restores the default colour and full alpha.
    Draw_SetDefaultColour(0xFF00FF);
    // Colour and alpha are both moved away from the defaults first, so the reset has to restore
    // each of them.
    Call("draw_set_colour", 0);
    Call("draw_set_alpha", 0.25);
    Draw_ResetColourAndAlpha();
    EXPECT_EQ(Draw_GetColourARGB(), 0xFFFF00FFu);
}

TEST_F(DrawState, ColourBuiltinsFollowTheChannelAndHsvRules) {
    struct Case {
        const char* what;
        double got, expected;
    };
    // Channels are added without clamping: a red of 300 stays 300 and spills into green. Hue wraps
    // at 256, so 341 acts as 85, a third of the circle, which is green. Merging rounds halves to
    // even, 127.5 to 128 but 126.5 to 126, and does not limit the amount: from 10 to 0 by 2 gives
    // -10, whose low byte is 246.
    const Case cases[] = {
        {"make_colour(300, 0, 0)", Call("make_colour", 300, 0, 0).real(), 300},
        {"make_color_rgb(1, 2, 3)", Call("make_color_rgb", 1, 2, 3).real(), 1 + 2 * 256 + 3 * 65536},
        {"make_colour_hsv(0, 0, 255)", Call("make_colour_hsv", 0, 0, 255).real(), 16777215},
        {"make_colour_hsv(255, 255, 255)", Call("make_colour_hsv", 255, 255, 255).real(), 255},
        {"make_colour_hsv(256 + 85, 255, 255)", Call("make_colour_hsv", 256 + 85, 255, 255).real(), 0x00FF00},
        {"colour_get_hue(blue)", Call("colour_get_hue", 16711680).real(), 170},
        {"colour_get_hue(grey)", Call("colour_get_hue", 0x808080).real(), 0},
        {"colour_get_saturation(grey)", Call("colour_get_saturation", 0x808080).real(), 0},
        {"colour_get_value(grey)", Call("colour_get_value", 0x808080).real(), 128},
        {"colour_get_saturation(red)", Call("color_get_saturation", 255).real(), 255},
        {"colour_get_red", Call("colour_get_red", 0x123456).real(), 0x56},
        {"colour_get_green", Call("colour_get_green", 0x123456).real(), 0x34},
        {"colour_get_blue", Call("colour_get_blue", int(0xFF123456u)).real(), 0x12},
        {"merge_colour(0, white, 0.5)", Call("merge_colour", 0, 16777215, 0.5).real(), 8421504},
        {"merge_colour(0, 253, 0.5)", Call("merge_colour", 0, 253, 0.5).real(), 126},
        {"merge_colour(0, 10, 2)", Call("merge_colour", 0, 10, 2).real(), 20},
        {"merge_colour(10, 0, 2)", Call("merge_colour", 10, 0, 2).real(), 246},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
    // The health bar's middle colour between red and blue.
    EXPECT_EQ(Colour_Merge(255, 16711680, 0.5f), 8388736u);
    EXPECT_EQ(colour_from_unit(1.5), 255u);
    EXPECT_EQ(colour_from_unit(-0.5), 0u);
    // Here 127.5 is cut to 127, unlike merge_colour, which gives 128 for the same half.
    EXPECT_EQ(colour_from_unit(0.5), 127u);
    EXPECT_EQ(Colour_BGRToARGB(0x0000FF, 0x80), 0x80FF0000u);
}

TEST_F(DrawState, CirclePrecisionDepthAndVisibleRectangles) {
    // The precision is limited to 4..64 and then rounded down to a multiple of four, so 63 becomes
    // 60 and 30 becomes 28.
    for (auto [asked, kept] : {std::pair{30, 28}, {2, 4}, {100, 64}, {24, 24}, {-5, 4}, {63, 60}}) {
        Call("draw_set_circle_precision", asked);
        EXPECT_EQ(Draw_GetCirclePrecision(), kept) << asked;
    }
    // Classic rooms in 2-D draw every vertex at depth 0; 3-D mode clamps.
    Graphics_SetDepth(500.0f);
    EXPECT_EQ(Graphics_GetDepth(), 0.0f);
    Graphics_Set3DMode(true);
    Graphics_SetDepth(20000.0f);
    EXPECT_EQ(Graphics_GetDepth(), 16000.0f);
    Graphics_SetDepth(-123.0f);
    EXPECT_EQ(Graphics_GetDepth(), -123.0f);
    // The mode is kept between calls, so it is switched off again for whatever runs next.
    Graphics_Set3DMode(false);

    struct Case {
        float x, y, w, h, angle;
        int32_t left, top, right, bottom;
    };
    // Without an angle, fractional edges widen the rectangle: 10.5 + 100 gives a right edge of
    // 111. A turned view gets the box around its rotated corners, with the centre fixed: at 30
    // degrees half of 100 grows to 50 x (0.866 + 0.5) = 68.3, so the edges are -18 and 118.
    const Case cases[] = {
        {0, 0, 640, 480, 0, 0, 0, 640, 480},
        {0, 0, 640, 480, 0.0005f, 0, 0, 640, 480},
        {10.5f, -3.2f, 100, 50, 0, 9, -4, 111, 47},
        {0, 0, 100, 100, 90, 0, 0, 100, 100},
        {0, 0, 100, 100, 30, -18, -18, 118, 118},
        {0, 0, 100, 100, 45, -20, -20, 120, 120},
    };
    for (const Case& c : cases) {
        View_SetVisibleRect(c.x, c.y, c.w, c.h, c.angle);
        int32_t l, t, r, b;
        View_GetVisibleRect(&l, &t, &r, &b);
        // The extra parentheses keep the macro from splitting its arguments at the commas inside
        // the braces.
        EXPECT_EQ((std::array<int32_t, 4>{l, t, r, b}), (std::array<int32_t, 4>{c.left, c.top, c.right, c.bottom}))
            << c.x << "," << c.y << " " << c.w << "x" << c.h << " at " << c.angle;
    }
}

TEST_F(DrawState, MatricesInvertInDoublePrecisionAndSingularOnesStayAsTheyAre) {
    // Scale 2 and 4 with the translation in the last row. The inverse has to undo the scale on the
    // translation too: -10 / 2 = -5 and -20 / 4 = -5.
    float m[16] = {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1};
    ASSERT_TRUE(Matrix_Invert(m));
    const float expected[16] = {0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 1, 0, -5, -5, -30, 1};
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m[i], expected[i]) << i;
    // The second row is twice the first, so the determinant is zero.
    float singular[16] = {1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1};
    float copy[16];
    // The inversion works in place, so the input is copied first. The byte comparison then shows
    // even a partly written result.
    memcpy(copy, singular, sizeof copy);
    EXPECT_FALSE(Matrix_Invert(singular));
    EXPECT_EQ(memcmp(copy, singular, sizeof copy), 0);
}
