// The solid 3-D shapes: the last primitive each leaves, their normals and texture corners, the
// step clamps, texture repetition restored, and a block read back off screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Primitive3D.h"
#include "Files/Graphics/Graphics_StateCache.h"
#include "tests/graphics/GraphicsFixture.h"

namespace {

// Checks the solid shapes by the vertices they leave behind: each draw call fills the shared 3-D
// primitive buffer, and the tests read its count, normals and texture corners from there. The
// buffer and the texture repeat flag are global, so the fixture puts both back to a known state
// before and after each test. A second fixture draws a block into a real frame and reads pixels
// back instead.
class Shape3D : public ::testing::Test {
protected:
    void SetUp() override {
        Primitive3D_Reset();
        Texture_SetRepeat(false);
    }
    void TearDown() override {
        Primitive3D_Reset();
        Texture_SetRepeat(false);
    }
};

// The count tells which primitive came last. A side strip has two vertices per step and one more
// pair to close it, so 8 steps give 2 * (8 + 1) = 18. A cap has two more vertices than steps, so 8
// give 10. By the same sum 200 steps end at 130, which means 128 steps, and 1 step ends at 5,
// which means 3.
TEST_F(Shape3D, EachShapeEndsWithItsLastPrimitiveAndRestoresRepetition) {
    struct Case {
        const char* what;
        std::function<void()> draw;
        int32_t lastCount;  // vertices of the last primitive drawn
        float nz;           // normal z of its first vertex
    };
    const Case kCases[] = {
        {"block", [] { Shape3D_DrawBlock(0, 0, 0, 1, 1, 1, -1, 1, 1); }, 36, -1},
        {"open cylinder", [] { Shape3D_DrawCylinder(0, 0, 0, 2, 2, 1, -1, 1, 1, false, 8); }, 18, 0},
        {"closed cylinder", [] { Shape3D_DrawCylinder(0, 0, 0, 2, 2, 1, -1, 1, 1, true, 8); }, 10, -1},
        {"cylinder of 200 steps", [] { Shape3D_DrawCylinder(0, 0, 0, 2, 2, 1, -1, 1, 1, true, 200); }, 130, -1},
        {"cylinder of 1 step", [] { Shape3D_DrawCylinder(0, 0, 0, 2, 2, 1, -1, 1, 1, true, 1); }, 5, -1},
        {"open cone", [] { Shape3D_DrawCone(0, 0, 0, 2, 2, 1, -1, 1, 1, false, 6); }, 14, 1},
        {"closed cone", [] { Shape3D_DrawCone(0, 0, 0, 2, 2, 1, -1, 1, 1, true, 6); }, 8, -1},
        {"ellipsoid", [] { Shape3D_DrawEllipsoid(0, 0, 0, 2, 2, 2, -1, 1, 1, 4); }, 10, 0},
        {"wall", [] { Shape3D_DrawWall(0, 0, 0, 3, 4, 1, -1, 2, 1); }, 4, 0},
        {"floor", [] { Shape3D_DrawFloor(0, 0, 0, 3, 2, 4, -1, 2, 1); }, 4, 0.6f},
    };
    for (const Case& c : kCases) {
        // Without this, a shape that draws nothing could pass on the count left by the one before.
        Primitive3D_Reset();
        c.draw();
        EXPECT_FALSE(Texture_GetRepeat()) << c.what;
        // Stops the test on a wrong count, since the next line reads vertex 0.
        ASSERT_EQ(Primitive3D_Count(), c.lastCount) << c.what;
        EXPECT_NEAR(Primitive3D_Vertices()[0].nz, c.nz, 1e-6) << c.what;
    }
    // The loop ran with repetition off; starting with it on catches a shape that merely switches
    // it off at the end.
    Texture_SetRepeat(true);
    Shape3D_DrawBlock(0, 0, 0, 1, 1, 1, -1, 1, 1);
    EXPECT_TRUE(Texture_GetRepeat());
}

// Both ends share the same ground point, so there is no length to divide by and no perpendicular
// to face along.
TEST_F(Shape3D, AFlatWallOrFloorDrawsNothingAndLeavesRepetitionAlone) {
    Shape3D_DrawWall(5, 5, 0, 5, 5, 10, -1, 1, 1);
    EXPECT_EQ(Primitive3D_Count(), 0);
    Shape3D_DrawFloor(5, 0, 3, 5, 9, 3, -1, 1, 1);
    EXPECT_EQ(Primitive3D_Count(), 0);
    EXPECT_FALSE(Texture_GetRepeat());
}

TEST_F(Shape3D, AWallFacesAlongItsPerpendicularWithItsRepeatsAtTheCorners) {
    Shape3D_DrawWall(0, 0, 0, 3, 4, 1, -1, 2, 5);
    ASSERT_EQ(Primitive3D_Count(), 4);
    const BatchVertexNormal* v = Primitive3D_Vertices();
    // The wall runs 3 along x and 4 along y, length 5, and its normal is (dy, -dx) / length = (4 /
    // 5, -3 / 5).
    EXPECT_FLOAT_EQ(v[0].nx, 0.8f);
    EXPECT_FLOAT_EQ(v[0].ny, -0.6f);
    // Corners go round the wall: start and end at the bottom, then end and start at the top.
    const float uv[4][2] = {{0, 0}, {2, 0}, {2, 5}, {0, 5}};
    const float z[4] = {0, 0, 1, 1};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(v[k].u, uv[k][0]) << k;
        EXPECT_EQ(v[k].v, uv[k][1]) << k;
        EXPECT_EQ(v[k].z, z[k]) << k;
    }
}

TEST_F(Shape3D, ABlockHasSixFacesInOrderEachTexturedOverItsRepeats) {
    Shape3D_DrawBlock(0, 0, 0, 1, 1, 1, -1, 3, 2);
    ASSERT_EQ(Primitive3D_Count(), 36);
    // Faces come as -z, +z, +y, +x, -y, -x, six vertices each, so face f starts at vertex f * 6.
    const float normals[6][3] = {{0, 0, -1}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, -1, 0}, {-1, 0, 0}};
    for (int f = 0; f < 6; ++f) {
        float maxU = 0, maxV = 0;
        for (int k = 0; k < 6; ++k) {
            const BatchVertexNormal& v = Primitive3D_Vertices()[f * 6 + k];
            EXPECT_EQ(v.nx, normals[f][0]) << f;
            EXPECT_EQ(v.ny, normals[f][1]) << f;
            EXPECT_EQ(v.nz, normals[f][2]) << f;
            maxU = std::max(maxU, v.u);
            maxV = std::max(maxV, v.v);
        }
        EXPECT_EQ(maxU, 3.0f) << f;
        EXPECT_EQ(maxV, 2.0f) << f;
    }
    // Each face's triangles are (c1, c2, c3) and (c3, c4, c1).
    const BatchVertexNormal* v = Primitive3D_Vertices();
    // Whole vertices are compared, so position, normal and texture corner must all agree where the
    // two triangles share a corner.
    EXPECT_EQ(memcmp(&v[2], &v[3], sizeof *v), 0);
    EXPECT_EQ(memcmp(&v[0], &v[5], sizeof *v), 0);
}

class Shape3DDrawing : public FrameFixture {};

TEST_F(Shape3DDrawing, ABlockIsDrawnInTheDrawColour) {
    Draw_SetColour(0x00FFFF);  // yellow
    Draw_SetAlpha(1.0f);
    // Both z values are 0, so the block is flat and covers the square from 8 to 24; (40, 40) lies
    // outside it.
    Shape3D_DrawBlock(8, 8, 0, 24, 24, 0, -1, 1, 1);
    ExpectNear(Pixel(16, 16), 0xFFFFFF00u, 2, "inside");
    EXPECT_EQ(Pixel(40, 40), 0xFF000000u);
    // This fixture is not Shape3D, so the test empties the shared buffer itself.
    Primitive3D_Reset();
}

}  // namespace
