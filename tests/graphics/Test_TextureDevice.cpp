// What the GPU textures ask of the device, seen through the recording back-end: the largest
// texture size, the default pool's staging copies, the copy of a drawn multisampled render
// target at its next bind, and the stack's calls.
#include "tests/graphics/FakeDevice.h"

namespace {

class TextureDevice : public FakeDeviceFixture {
protected:
    void SetUp() override {
        FakeDeviceFixture::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_TRUE(Graphics_BeginFrame());
        Fake().calls.clear();
    }
    void TearDown() override {
        Graphics_EndFrame(false);
        FakeDeviceFixture::TearDown();
    }
};

class ExtendedTextureDevice : public TextureDevice {
protected:
    bool Extended() const override { return true; }
};

}  // namespace

TEST_F(TextureDevice, SidesStopAtTheLargestTextureTheDeviceMakes) {
    EXPECT_EQ(Texture_MaxSize(), 4096);
    GPUTexture* t = Texture_CreateGPU(5000, 10, 0, kTextureFormatA8R8G8B8);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width, 4096);
    EXPECT_EQ(t->height, 16);
    Texture_Delete(t);
}

TEST_F(ExtendedTextureDevice, TheDefaultPoolIsFilledThroughASystemMemoryCopy) {
    const uint32_t pixels[4] = {1, 2, 3, 4};
    GPUTexture* t = Texture_CreateFromPixels(pixels, 2, 2, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->flags & kTextureDefaultPool);
    EXPECT_EQ(Fake().Count("update"), 1);
    EXPECT_TRUE(Texture_UpdateRect(t, 0, 0, 1, 1));
    EXPECT_EQ(Fake().Count("update"), 2);
    EXPECT_TRUE(Texture_UpdateRect(t, 5, 5, 1, 1));  // nothing left after clipping
    EXPECT_EQ(Fake().Count("update"), 2);
    Texture_Delete(t);
}

// A render target is drawn straight into its texture; only a multisampled one has a surface of
// its own, copied into the texture at the next bind after it was drawn into, and then not again.
TEST_F(TextureDevice, OnlyAMultisampledTargetIsCopiedIntoItsTextureAtTheNextBind) {
    struct Case {
        int32_t samples;
        int32_t ownSurfaces, copies;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{4, 1, 1}}) {
        SCOPED_TRACE(c.samples);
        Graphics_EndFrame(false);
        Graphics_SetWantedMultisample(c.samples);
        ASSERT_TRUE(D3D_Reset());
        ASSERT_EQ(Graphics_GetPresentParams().multiSampleType, c.samples);
        ASSERT_TRUE(Graphics_BeginFrame());
        Fake().calls.clear();
        Texture_ResetSwapCount();
        GPUTexture* t = Texture_CreateGPU(16, 16, kTextureOptionRenderTarget, kTextureFormatA8R8G8B8);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(Fake().Count("creatert"), c.ownSurfaces);
        EXPECT_EQ(Fake().Count("createdepth"), 1);
        ASSERT_TRUE(RenderTarget_Push());
        ASSERT_TRUE(RenderTarget_Set(0, t));
        EXPECT_EQ(Fake().Count("setrt", 0, 1), 1);
        EXPECT_EQ(Fake().Count("setdepth", 1), 1);
        ASSERT_TRUE(RenderTarget_Pop());
        EXPECT_EQ(Fake().Count("setrt", 0, 0), 1);  // the back buffer again
        Texture_Bind(0, t);
        Texture_Bind(0, t);
        EXPECT_EQ(Fake().Count("stretch", GRTEXF_LINEAR), c.copies);
        EXPECT_EQ(Texture_GetSwapCount(), 1);
        Texture_Delete(t);
    }
    Graphics_SetWantedMultisample(0);
}

TEST_F(TextureDevice, StageZeroModulatesOrSelectsTheTexture) {
    Texture_SetStageModulate(false);
    EXPECT_EQ(Fake().Count("tss", 0, GRTSS_COLOROP), 1);
    EXPECT_EQ(Fake().calls.back().c, uint32_t(GRTOP_SELECTARG1));
    Texture_SetStageModulate(true);
    EXPECT_EQ(Fake().calls.back().c, uint32_t(GRTOP_MODULATE));
}
