// The world transform, its stack and the culling rectangle, and the projections in 2-D and 3-D
// mode, drawn off screen and read back.
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "tests/graphics/GraphicsFixture.h"

namespace {

class Transforms : public FrameFixture {
protected:
    Transforms() : FrameFixture(7) {}
    void SetUp() override {
        FrameFixture::SetUp();
        if (HasFatalFailure()) return;
        Draw_SetAlpha(1.0f);
        Draw_SetColour(0xFFFFFF);
    }
    bool Lit(int32_t x, int32_t y) { return (Pixel(x, y) & 0xFFFFFFu) != 0; }
    float WorldTranslationX() {
        float m[16];
        get_transform(kMatrixWorld, m);
        return m[12];
    }
};

}  // namespace

TEST_F(Transforms, TheWorldTransformItsStackAndTheCullingRectangle) {
    // Moved by the world transform.
    Transform_SetTranslation(10, 5, 0);
    Draw_Rectangle(0, 0, 0, 0, false);
    EXPECT_TRUE(Lit(10, 5));
    EXPECT_FALSE(Lit(0, 0));
    float x, y, z;
    Transform_Vertex(1, 2, 3, &x, &y, &z);
    EXPECT_EQ(x, 11.0f);
    EXPECT_EQ(y, 7.0f);
    EXPECT_EQ(z, 3.0f);
    // The culling rectangle is the visible rectangle in the coordinates the world receives.
    View_SetVisibleBounds(0, 0, kWidth, kHeight);
    View_MarkCullDirty();
    View_UpdateCullRect();
    int32_t l, t, r, b;
    View_GetCullRect(&l, &t, &r, &b);
    EXPECT_EQ((std::array<int32_t, 4>{l, t, r, b}), (std::array<int32_t, 4>{-10, -5, kWidth - 10, kHeight - 5}));
    Transform_AddScaling(2, 2, 1);
    Transform_Vertex(1, 1, 0, &x, &y, &z);
    EXPECT_EQ(x, 22.0f) << "added transforms apply after the current one";
    EXPECT_EQ(y, 12.0f);

    // The stack: 51 slots, pops put the world back, top reads without popping.
    TransformStack_Clear();
    EXPECT_TRUE(TransformStack_Empty());
    for (int i = 0; i < kTransformStackSlots; ++i) {
        Transform_SetTranslation(float(i), 0, 0);
        ASSERT_TRUE(TransformStack_Push()) << i;
    }
    EXPECT_FALSE(TransformStack_Push());
    Transform_SetIdentity();
    EXPECT_TRUE(TransformStack_Pop());
    EXPECT_EQ(WorldTranslationX(), 50.0f);
    EXPECT_TRUE(TransformStack_Top());
    EXPECT_EQ(WorldTranslationX(), 49.0f) << "the slot below";
    EXPECT_TRUE(TransformStack_Discard());
    EXPECT_TRUE(TransformStack_Top());
    EXPECT_EQ(WorldTranslationX(), 48.0f);
    TransformStack_Clear();
    EXPECT_FALSE(TransformStack_Pop());
    EXPECT_FALSE(TransformStack_Top());
    EXPECT_FALSE(TransformStack_Discard());
    Transform_SetIdentity();
}

TEST_F(Transforms, ViewProjectionsFlipYInTwoDAndNotInThreeDButTheOrthographicOneAlwaysDoes) {
    // 2-D: y grows downward.
    View_SetProjection(0, 0, float(kWidth), float(kHeight), 0);
    Draw_Rectangle(2, 2, 4, 4, false);
    EXPECT_TRUE(Lit(3, 3));
    // A view at (100, 50) shows that point at the target's corner.
    View_SetProjection(100, 50, float(kWidth), float(kHeight), 0);
    Draw_Rectangle(110, 60, 110, 60, false);
    EXPECT_TRUE(Lit(10, 10));

    // 3-D without perspective: the classic set-up keeps y up, so the top row shows at the bottom.
    Graphics_Clear(0xFF000000u, 1.0f, 0, 7);
    Graphics_Set3DMode(true);
    Graphics_SetPerspective(false);
    View_SetProjection(0, 0, float(kWidth), float(kHeight), 0);
    Graphics_SetDepth(0);
    Draw_Rectangle(2, 2, 4, 4, false);
    EXPECT_TRUE(Lit(3, kHeight - 1 - 3));
    EXPECT_FALSE(Lit(3, 3));
    // The orthographic projection of d3d_set_projection_ortho flips even in 3-D mode.
    Graphics_SetProjectionOrtho(0, 0, float(kWidth), float(kHeight), 0);
    EXPECT_TRUE(Graphics_GetProjectionOrthoFlag());
    Draw_Rectangle(20, 2, 22, 4, false);
    EXPECT_TRUE(Lit(21, 3));
    bool orthographic;
    float zNear, zFar;
    Graphics_GetProjectionDepthRange(&orthographic, &zNear, &zFar);
    EXPECT_TRUE(orthographic);
    EXPECT_EQ(zFar, 32000.0f);
    Graphics_SetProjectionPerspective(0, 0, float(kWidth), float(kHeight), 0);
    EXPECT_FALSE(Graphics_GetProjectionOrthoFlag());
    Graphics_GetProjectionDepthRange(&orthographic, &zNear, &zFar);
    EXPECT_FALSE(orthographic);
    Graphics_Set3DMode(false);
}
