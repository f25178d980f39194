// Shapes, colour, alpha and blend modes drawn off screen and read back.
#include <cstdlib>

#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_Graphics.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "Files/Path/Path_Class.h"
#include "Files/Path/Path_Main.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/support/TestIsolation.h"

using fntest::Call;

namespace {

constexpr uint32_t kBlack = 0xFF000000u;

class DrawShapes : public GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        ASSERT_TRUE(m_started);
        test::UseBuiltinTable();
        ASSERT_TRUE(Graphics_BeginFrame());
        Graphics_Clear(kBlack, 1.0f, 0, 7);
        Draw_SetAlpha(1.0f);
        Draw_SetColour(0xFFFFFF);
    }
    void TearDown() override {
        Graphics_EndFrame(false);
        GraphicsFixture::TearDown();
    }
    bool Lit(int32_t x, int32_t y) { return (Pixel(x, y) & 0xFFFFFFu) != 0; }
    // Red, green and blue of a pixel, each within one step of the expected value.
    void ExpectRgb(int32_t x, int32_t y, uint32_t expected) {
        const uint32_t got = Pixel(x, y);
        for (int shift = 0; shift <= 16; shift += 8)
            EXPECT_NEAR(int(got >> shift & 0xFF), int(expected >> shift & 0xFF), 1)
                << "at (" << x << ", " << y << ") got " << std::hex << got << " wanted " << expected;
    }
    test::ScriptErrorCapture errors;
};

}  // namespace

TEST_F(DrawShapes, RectanglesPointsLinesTrianglesAndCirclesLightThePixelsTheyName) {
    Call("draw_rectangle", 0, 0, 0, 0, false);  // exactly one pixel
    Call("draw_rectangle", 4, 4, 4, 4, true);   // its outline lights the same pixel
    Call("draw_rectangle", 20, 2, 10, 5, false);  // corners in any order, both ends inclusive
    Call("draw_rectangle", 30, 1, 40, 8, true);
    Call("draw_point", 50, 1);
    Call("draw_line", 44, 10, 60, 10);
    EXPECT_TRUE(Lit(0, 0));
    EXPECT_FALSE(Lit(1, 0));
    EXPECT_FALSE(Lit(0, 1));
    EXPECT_TRUE(Lit(4, 4));
    EXPECT_FALSE(Lit(5, 4));
    for (auto [x, y] : {std::pair{10, 2}, {20, 2}, {20, 5}, {10, 5}, {15, 3}}) EXPECT_TRUE(Lit(x, y)) << x << "," << y;
    for (auto [x, y] : {std::pair{9, 2}, {21, 2}, {20, 6}, {10, 1}}) EXPECT_FALSE(Lit(x, y)) << x << "," << y;
    // Outline: all four corners and the edges, nothing inside.
    for (auto [x, y] : {std::pair{30, 1}, {40, 1}, {40, 8}, {30, 8}, {35, 1}, {35, 8}, {30, 4}, {40, 4}})
        EXPECT_TRUE(Lit(x, y)) << x << "," << y;
    for (auto [x, y] : {std::pair{35, 4}, {31, 2}, {39, 7}, {41, 4}, {35, 9}}) EXPECT_FALSE(Lit(x, y)) << x << "," << y;
    EXPECT_TRUE(Lit(50, 1));
    EXPECT_FALSE(Lit(51, 1));
    EXPECT_TRUE(Lit(52, 10));
    EXPECT_TRUE(Lit(60, 10));
    EXPECT_FALSE(Lit(52, 9));
    EXPECT_FALSE(Lit(52, 11));

    // Triangles: filled covers the inside; an outline leaves it empty.
    Call("draw_triangle", 2, 14, 16, 14, 2, 28, 0);
    Call("draw_triangle", 20, 14, 34, 14, 20, 28, 0.5);
    EXPECT_TRUE(Lit(5, 17));
    EXPECT_FALSE(Lit(14, 26));
    EXPECT_FALSE(Lit(23, 17));
    EXPECT_TRUE(Lit(20, 20));
    EXPECT_TRUE(Lit(26, 14));

    // Circles: filled and outlined, and the precision shaping the polygon. With 4 points a
    // "circle" is a diamond, which leaves out a point near its corner that 64 points cover.
    Call("draw_circle", 44, 22, 5, false);
    EXPECT_TRUE(Lit(44, 22));
    EXPECT_FALSE(Lit(44 + 8, 22));
    Call("draw_circle", 44, 38, 5, true);
    EXPECT_FALSE(Lit(44, 38));
    EXPECT_TRUE(Lit(44 - 5, 38) || Lit(44 - 4, 38));
    Call("draw_set_circle_precision", 4);
    Call("draw_circle", 10, 38, 8, false);
    EXPECT_TRUE(Lit(10, 38));
    EXPECT_FALSE(Lit(10 + 5, 38 + 5));
    Call("draw_set_circle_precision", 64);
    Call("draw_circle", 26, 38, 8, false);
    EXPECT_TRUE(Lit(26 + 5, 38 + 5));
}

TEST_F(DrawShapes, DrawColourAlphaAndTheBlendModesMixWithTheTarget) {
    Call("draw_set_colour", 255);  // pure red
    Call("draw_rectangle", 0, 0, 9, 9, false);
    ExpectRgb(5, 5, 0xFF0000);

    // Half alpha over black, then over red.
    Call("draw_set_alpha", 0.5);
    Call("draw_set_colour", 0xFF0000);  // blue
    Call("draw_rectangle", 10, 0, 19, 9, false);
    Call("draw_rectangle", 0, 0, 4, 9, false);
    ExpectRgb(15, 5, 0x00007F);
    ExpectRgb(2, 5, 0x800000 + 0x7F);  // red x 0.5 + blue x 0.5

    // Additive: red plus green is yellow.
    Call("draw_set_alpha", 1);
    Call("draw_set_blend_mode", 1);
    Call("draw_set_colour", 0x00FF00);
    Call("draw_rectangle", 5, 0, 9, 9, false);
    ExpectRgb(7, 5, 0xFFFF00);
    // Subtract: the target times one minus the source.
    Call("draw_set_blend_mode", 3);
    Call("draw_set_colour", 0x00FF00);
    Call("draw_rectangle", 5, 0, 9, 4, false);
    ExpectRgb(7, 2, 0xFF0000);
    // Max: source alpha and inverse source colour.
    Call("draw_set_blend_mode", 2);
    Call("draw_set_colour", 0x808080);
    Call("draw_rectangle", 20, 0, 29, 9, false);
    ExpectRgb(25, 5, 0x808080);
    // Any other mode is the normal one; the explicit factors (one, zero) replace the target.
    Call("draw_set_blend_mode", 7);
    Call("draw_set_alpha", 0.5);
    Call("draw_set_colour", 0xFFFFFF);
    Call("draw_rectangle", 30, 0, 39, 9, false);
    ExpectRgb(35, 5, 0x7F7F7F);
    Call("draw_set_blend_mode_ext", 2, 1);
    Call("draw_rectangle", 40, 0, 49, 9, false);
    ExpectRgb(45, 5, 0xFFFFFF);
    Call("draw_set_blend_mode", 0);
    Call("draw_set_alpha", 1);

    // The colour write mask keeps red out.
    Call("draw_set_colour_write_enable", false, true, true, true);
    Call("draw_rectangle", 50, 0, 59, 9, false);
    ExpectRgb(55, 5, 0x00FFFF);
    Call("draw_set_colour_write_enable", true, true, true, true);

    // Alpha test state, and clears with and without alpha.
    Call("draw_set_alpha_test", true);
    Call("draw_set_alpha_test_ref_value", 40);
    EXPECT_EQ(Call("draw_get_alpha_test").real(), 1);
    EXPECT_EQ(Call("draw_get_alpha_test_ref_value").real(), 40);
    Call("draw_set_alpha_test", false);
    Call("draw_clear_alpha", 0x00FF00, 0.25);
    EXPECT_EQ(Pixel(1, 1), 0x3F00FF00u);
    Call("draw_clear", int(0x12345678));
    EXPECT_EQ(Pixel(1, 1), 0xFF785634u);
}

TEST_F(DrawShapes, ScriptPrimitivesAndTheCompositeShapes) {
    // A coloured triangle list.
    Call("draw_primitive_begin", 4);
    Call("draw_vertex_colour", 0, 0, 0x0000FF, 1);
    Call("draw_vertex_colour", 10, 0, 0x0000FF, 1);
    Call("draw_vertex_colour", 0, 10, 0x0000FF, 1);
    Call("draw_primitive_end");
    EXPECT_EQ(Pixel(2, 2), 0xFFFF0000u);
    EXPECT_FALSE(Lit(9, 9));
    // At most 1001 vertices are kept; all of them go to the batch in one request.
    Call("draw_primitive_begin", 1);
    for (int i = 0; i < 1500; ++i) Call("draw_vertex", i % 10, 20);
    EXPECT_EQ(Draw_PrimitiveVertexCount(), kPrimitiveMaxVertices);
    Call("draw_primitive_end");
    // Points are not moved by the shape offset: the row of y = 20 or its neighbour, no other.
    EXPECT_TRUE(Lit(5, 19) || Lit(5, 20));
    EXPECT_FALSE(Lit(5, 17));
    EXPECT_FALSE(Lit(5, 22));
    // A texture page index is used directly; other small numbers are illegal.
    Draw_PrimitiveBegin(5, Graphics_GetWhitePage());
    Call("draw_vertex_texture", 20, 0, 0, 0);
    Call("draw_vertex_texture", 30, 0, 1, 0);
    Call("draw_vertex_texture", 20, 10, 0, 1);
    Call("draw_vertex_texture", 30, 10, 1, 1);
    Call("draw_primitive_end");
    EXPECT_EQ(errors.Take(), "");
    EXPECT_TRUE(Lit(25, 5));
    Draw_PrimitiveBegin(4, 1234);
    EXPECT_NE(errors.Take().find("Illegal texture supplied."), std::string::npos);
    Draw_PrimitiveBegin(4, 0x12345678);
    EXPECT_NE(errors.Take().find("Illegal texture supplied."), std::string::npos) << "not an entry address";

    // A wide line, an arrow, a health bar and a button.
    Call("draw_set_colour", 0xFFFFFF);
    Call("draw_line_width", 34, 4, 60, 4, 5);
    EXPECT_TRUE(Lit(45, 3));
    EXPECT_TRUE(Lit(45, 6));
    EXPECT_FALSE(Lit(45, 9));
    Call("draw_line_width", 34, 12, 34, 12, 5);  // no length: nothing
    EXPECT_FALSE(Lit(34, 12));
    Call("draw_healthbar", 0, 30, 19, 34, 50, 0, 255, 16711680, 0, true, false);
    ExpectRgb(5, 32, 0x800080);  // half way: the middle colour between red and blue
    ExpectRgb(15, 32, 0x000000);  // the back colour beyond the bar
    Call("draw_healthbar", 0, 38, 19, 42, 100, 0, 255, 16711680, 1, false, false);
    ExpectRgb(10, 40, 0x0000FF);
    Call("draw_set_colour", 0x00FF00);
    Call("draw_button", 30, 30, 50, 46, true);
    ExpectRgb(31, 31, 0xFFFFFF);
    ExpectRgb(49, 45, 0x808080);
    ExpectRgb(40, 38, 0x00FF00);
    Call("draw_arrow", 52, 40, 62, 40, 6);
    EXPECT_TRUE(Lit(60, 40));

    // Paths: where their points lie, or moved to start at (x, y).
    const int path = Path_Add();
    Path_Get(path)->SetClosed(false);
    Path_Get(path)->AddPoint(100, 46, 100);
    Path_Get(path)->AddPoint(120, 46, 100);
    Call("draw_path", path, 2, 46, false);
    EXPECT_TRUE(Lit(12, 45) || Lit(12, 46));
    EXPECT_FALSE(Lit(24, 46));
    Call("draw_set_colour", 0xFFFFFF);
    Path_Get(path)->Shift(-98, -34);
    Call("draw_path", path, 50, 50, true);
    EXPECT_TRUE(Lit(12, 11) || Lit(12, 12));
    Call("draw_path", path + 1, 0, 0, true);
    EXPECT_EQ(errors.Take(), "Trying to drawn non-existing path.");
    Path_Free();
}
