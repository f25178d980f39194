// A 3-D scene drawn off screen through the built-ins, as a script draws one: a perspective
// projection with hidden surfaces, a textured block, a lit sphere, a vertex buffer of a format
// with normals, fog and culling, read back at the pixels where the camera puts each thing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Files/Function/Function_D3D.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Matrices.h"
#include "Files/Graphics/Graphics_Primitive3D.h"
#include "Files/Graphics/Graphics_StateCache.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "Files/Graphics/Graphics_VertexBuffer.h"
#include "Files/Graphics/Graphics_VertexFormat.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/graphics/GraphicsFixture.h"

namespace {

using fntest::Call;

struct ScreenPoint {
    int32_t x, y;
};

class Scene3D : public FrameFixture {
protected:
    Scene3D() : FrameFixture(3) {}
    void SetUp() override {
        FrameFixture::SetUp();
        Draw_SetColour(0xFFFFFF);
        Draw_SetAlpha(1.0f);
        Call("d3d_start");
        // From 40 in front of the origin, looking along +z with +y up.
        Call("d3d_set_projection_ext", 0, 0, -40, 0, 0, 0, 0, 1, 0, 60, double(kWidth) / kHeight, 1, 1000);
    }
    void TearDown() override {
        Call("d3d_set_lighting", 0);
        Call("d3d_set_fog", 0, 0, 0, 0);
        Call("d3d_set_culling", 0);
        Call("d3d_end");
        Primitive3D_Reset();
        FrameFixture::TearDown();
    }
    // Where the current view and projection put a point, in pixels.
    static ScreenPoint Screen(float x, float y, float z) {
        float view[16], projection[16], m[16];
        get_transform(kMatrixView, view);
        get_transform(kMatrixProjection, projection);
        Graphics_MultiplyMatrices(m, view, projection);
        const float p[4] = {x, y, z, 1};
        float c[4];
        for (int k = 0; k < 4; ++k) c[k] = p[0] * m[k] + p[1] * m[4 + k] + p[2] * m[8 + k] + p[3] * m[12 + k];
        return ScreenPoint{int32_t(std::floor((c[0] / c[3] + 1) / 2 * kWidth)),
                           int32_t(std::floor((1 - c[1] / c[3]) / 2 * kHeight))};
    }
    uint32_t At(float x, float y, float z) {
        const ScreenPoint s = Screen(x, y, z);
        EXPECT_TRUE(s.x >= 0 && s.x < kWidth && s.y >= 0 && s.y < kHeight) << s.x << "," << s.y;
        return Pixel(std::clamp(s.x, 0, kWidth - 1), std::clamp(s.y, 0, kHeight - 1));
    }
    static int Channel(uint32_t argb, int shift) { return int((argb >> shift) & 0xFF); }
    // The draw colour reaches vertices with its lowest blue bit cleared: white is 0xFFFFFE.
    static bool White(uint32_t argb) { return (argb | 1u) == 0xFFFFFFFFu; }
    // A flat quad at depth z in one colour, corners in the order given.
    static void Quad(float x0, float y0, float x1, float y1, float z, uint32_t colour) {
        Call("d3d_primitive_begin", 6);
        Call("d3d_vertex_colour", x0, y0, z, double(colour), 1);
        Call("d3d_vertex_colour", x0, y1, z, double(colour), 1);
        Call("d3d_vertex_colour", x1, y1, z, double(colour), 1);
        Call("d3d_vertex_colour", x1, y0, z, double(colour), 1);
        Call("d3d_primitive_end");
    }
    fntest::ScopedBuiltins builtins{{"d3d_start", Graphics3D_RegisterBuiltins},
                                    {"vertex_format_begin", VertexFormat_RegisterBuiltins},
                                    {"vertex_create_buffer", VertexBuffer_RegisterBuiltins}};
    test::ScriptErrorCapture errors;
};

}  // namespace

TEST_F(Scene3D, HiddenSurfacesKeepTheNearTexturedBlockInFrontOfAFarWallDrawnAfterIt) {
    std::vector<uint32_t> blue(4, 0xFF0000FFu);
    const int32_t page = Texture_CreateFromMemory(2, 2, blue.data(), 16);
    ASSERT_GE(page, 0);
    Call("d3d_draw_block", -18, -8, -5, -4, 8, 5, page, 1, 1);
    Quad(-30, -20, 30, 20, 20, 0x0000FF);
    // The block's texture (times the white draw colour), in front.
    ExpectNear(At(-11, 0, -5), 0xFF0000FFu, 1, "block");
    EXPECT_EQ(At(12, 0, 20), 0xFFFF0000u);   // the wall beside it
    // Without hidden surfaces the wall drawn last covers the block.
    Call("d3d_set_hidden", 0);
    Call("d3d_draw_block", -18, -8, -5, -4, 8, 5, page, 1, 1);
    Quad(-30, -20, 30, 20, 20, 0x0000FF);
    EXPECT_EQ(At(-11, 0, -5), 0xFFFF0000u);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(Scene3D, ASphereLitByADirectionalAndAPointLightIsBrightestFacingThem) {
    Call("d3d_light_define_ambient", 0);
    Call("d3d_light_define_direction", 0, 0, 0, 1, 0x808080);  // shining away from the camera
    Call("d3d_light_define_point", 1, 10, 0, -25, 30, 0x0000FF);  // red, in front of the sphere
    Call("d3d_light_enable", 0, 1);
    Call("d3d_light_enable", 1, 1);
    Call("d3d_set_lighting", 1);
    Call("d3d_draw_ellipsoid", 2, -8, -8, 18, 8, 8, -1, 1, 1, 24);
    // The front pole faces both lights: the grey light whole, the red one 17 away at 1 / (1 + 17 / 30).
    const uint32_t front = At(10, 0, -8);
    EXPECT_NEAR(Channel(front, 8), 128, 5);
    EXPECT_NEAR(Channel(front, 0), 128, 5);
    EXPECT_EQ(Channel(front, 16), 255);
    // Near the outline the surface turns away from the grey light.
    const uint32_t rim = At(17.2f, 0, -3);
    EXPECT_LT(Channel(rim, 8), 90);
    EXPECT_EQ(At(-10, 15, 0), 0xFF000000u);
    // Without lighting the sphere is its flat draw colour.
    Call("d3d_set_lighting", 0);
    Call("d3d_draw_ellipsoid", 2, -8, -8, 18, 8, 8, -1, 1, 1, 24);
    EXPECT_TRUE(White(At(17.2f, 0, -3)));
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(Scene3D, AVertexBufferOfAFormatWithNormalsIsLitByItsNormals) {
    Call("vertex_format_begin");
    Call("vertex_format_add_position_3d");
    Call("vertex_format_add_normal");
    Call("vertex_format_add_colour");
    const double format = Call("vertex_format_end").real();
    const double buffer = Call("vertex_create_buffer").real();
    Call("vertex_begin", buffer, format);
    // Two squares side by side: the left faces the camera, the right turned 60 degrees from it.
    const double turned[3] = {0, std::sqrt(3.0) / 2, -0.5};
    for (int side = 0; side < 2; ++side) {
        const double x0 = side == 0 ? -20 : 4, x1 = x0 + 16;
        const double* n = turned;
        const double facing[3] = {0, 0, -1};
        if (side == 0) n = facing;
        const double corners[6][2] = {{x0, -8}, {x0, 8}, {x1, 8}, {x1, 8}, {x1, -8}, {x0, -8}};
        for (const auto& c : corners) {
            Call("vertex_position_3d", buffer, c[0], c[1], 0);
            Call("vertex_normal", buffer, n[0], n[1], n[2]);
            Call("vertex_colour", buffer, 0x00FF00, 1);
        }
    }
    Call("vertex_end", buffer);
    Call("d3d_light_define_ambient", 0);
    Call("d3d_light_define_direction", 0, 0, 0, 1, 0xFFFFFF);
    Call("d3d_light_enable", 0, 1);
    Call("d3d_set_lighting", 1);
    Call("vertex_submit", buffer, 4, -1);
    EXPECT_NEAR(Channel(At(-12, 0, 0), 8), 255, 2);
    EXPECT_NEAR(Channel(At(12, 0, 0), 8), 128, 3);
    EXPECT_EQ(Channel(At(12, 0, 0), 16), 0);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(Scene3D, LinearFogBlendsTowardsItsColourWithDepth) {
    // From 10 to 110 away, blue.
    Call("d3d_set_fog", 1, 0xFF0000, 10.7, 110.2);
    // Start and end are taken as whole numbers.
    const uint32_t startBits = render_state_get(kRenderStateFogStart), endBits = render_state_get(kRenderStateFogEnd);
    float start = 0, end = 0;
    memcpy(&start, &startBits, 4);
    memcpy(&end, &endBits, 4);
    EXPECT_EQ(start, 10.0f);
    EXPECT_EQ(end, 110.0f);
    EXPECT_EQ(render_state_get(kRenderStateFogColour), 0xFF0000FFu);
    Quad(-20, -8, -4, 8, 0, 0xFFFFFF);  // 40 away: 70% of its own colour
    Quad(4, -8, 40, 8, 50, 0xFFFFFF);   // 90 away: 20%
    const uint32_t near = At(-12, 0, 0), far = At(16, 0, 50);
    EXPECT_NEAR(Channel(near, 16), 0.7 * 255, 5);
    EXPECT_EQ(Channel(near, 0), 255);
    EXPECT_NEAR(Channel(far, 16), 0.2 * 255, 5);
    EXPECT_EQ(Channel(far, 0), 255);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(Scene3D, CullingDropsTrianglesThatTurnAwayAndKeepsTheOutsideOfABlock) {
    // The same triangle twice: as given and with two corners swapped.
    auto triangle = [](float x, bool swapped) {
        Call("d3d_primitive_begin", 4);
        Call("d3d_vertex", x, -8, 0);
        if (swapped) {
            Call("d3d_vertex", x + 8, -8, 0);
            Call("d3d_vertex", x, 8, 0);
        } else {
            Call("d3d_vertex", x, 8, 0);
            Call("d3d_vertex", x + 8, -8, 0);
        }
        Call("d3d_primitive_end");
    };
    // Which of the two is clockwise on screen decides which culling keeps.
    const ScreenPoint a = Screen(-20, -8, 0), b = Screen(-20, 8, 0), c = Screen(-12, -8, 0);
    const bool givenIsClockwise = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y) > 0;
    Call("d3d_set_culling", 1);
    triangle(-20, false);
    triangle(4, true);
    const bool givenShown = White(At(-18, -6, 0));
    const bool swappedShown = White(At(6, -6, 0));
    EXPECT_EQ(givenShown, givenIsClockwise);
    EXPECT_EQ(swappedShown, !givenIsClockwise);
    Call("d3d_set_culling", 0);
    triangle(-20, false);
    triangle(4, true);
    EXPECT_TRUE(White(At(-18, -6, 0)));
    EXPECT_TRUE(White(At(6, -6, 0)));

    // A block lit from the camera shows its outside faces with culling on: the lit front.
    Graphics_Clear(0xFF000000u, 1.0f, 0, 3);
    Call("d3d_light_define_ambient", 0);
    Call("d3d_light_define_direction", 0, 0, 0, 1, 0xFFFFFF);
    Call("d3d_light_enable", 0, 1);
    Call("d3d_set_lighting", 1);
    Call("d3d_set_culling", 1);
    Call("d3d_draw_block", -8, -8, -8, 8, 8, 8, -1, 1, 1);
    EXPECT_TRUE(White(At(0, 0, -8)));
    EXPECT_EQ(errors.Take(), "");
}
