// GPU textures and render targets off screen: a render target drawn into, read back and
// sampled, and copied again only after a write; the render-target stack; textures created on
// demand as options.ini says; image data and "RAW " blocks.
#include <cstdio>
#include <vector>

#include "Files/Graphics/Graphics_Surfaces.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "Files/Graphics_API/GL/GL_Device.h"
#include "Files/Run/Run_Graphics.h"
#include "Files/Runner/Runner_Options.h"
#include "Files/Support/IniFile.h"
#include "tests/code/Code_TestSupport.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/graphics/ImageFixtures.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kBlack = 0xFF000000u;

void Rect(float x0, float y0, float x1, float y1, uint32_t c) {
    auto* v = static_cast<BatchVertexColoured*>(batch_alloc(4, nullptr, 16, 6));
    v[0] = {x0, y0, 0, c}; v[1] = {x1, y0, 0, c}; v[2] = {x0, y1, 0, c};
    v[3] = {x1, y0, 0, c}; v[4] = {x1, y1, 0, c}; v[5] = {x0, y1, 0, c};
}

class GpuTextures : public FrameFixture {
protected:
    void AfterFrame() override { Texture_SetCreateOnDemand(false); }
    // Drawing into a target of the given size, as surfaces do: viewport and projection follow.
    void Target(int32_t w, int32_t h) {
        Graphics_SetViewport(0, 0, w, h);
        View_SetProjection(0, 0, float(w), float(h), 0);
    }
};

}  // namespace

TEST_F(GpuTextures, ARenderTargetIsDrawnIntoReadBackTopDownAndSampled) {
    const int32_t page = Texture_CreateRenderTarget(8, 4, true, true, 4);
    ASSERT_TRUE(Texture_Exists(page));
    GPUTexture* target = texture_get(page);
    EXPECT_EQ(target->width, 8);  // render targets keep their size
    EXPECT_EQ(target->height, 4);
    ASSERT_TRUE(RenderTarget_Push());
    ASSERT_TRUE(RenderTarget_Set(0, target));
    EXPECT_EQ(RenderTarget_GetBound(0), target);
    Target(8, 4);
    Graphics_Clear(0xFFFF0000u, 1.0f, 0, 3);  // blue (0xAABBGGRR), and depth
    Rect(0, 0, 8, 1, kRed);                   // the top row
    Rect(7, 3, 8, 4, kGreen);                 // the bottom-right pixel
    // Read back while it is the target: the first row is the top one.
    std::vector<uint32_t> rows = Read(0, 0, 8, 4);
    EXPECT_EQ(rows[0], kRed);
    EXPECT_EQ(rows[7], kRed);
    EXPECT_EQ(rows[8], kBlue);
    EXPECT_EQ(rows[31], kGreen);
    EXPECT_EQ(rows[24], kBlue);
    ASSERT_TRUE(RenderTarget_Pop());
    EXPECT_EQ(RenderTarget_StackDepth(), 0);
    EXPECT_EQ(RenderTarget_GetBound(0), nullptr);
    EXPECT_TRUE(target->flags & kTextureRendered);
    Target(kWidth, kHeight);

    // Sampled: the picture is copied into the texture at the first bind, the same way up.
    EXPECT_TRUE(Texture_Draw(page, 10, 10));
    EXPECT_TRUE(Texture_DrawExt(page, 0, 0, 30, 20, 2, 2, 0, 0xFFFFFF, 1));
    EXPECT_EQ(Pixel(10, 10), kRed);
    EXPECT_EQ(Pixel(17, 10), kRed);
    EXPECT_EQ(Pixel(10, 11), kBlue);
    EXPECT_EQ(Pixel(17, 13), kGreen);
    EXPECT_EQ(Pixel(9, 10), kBlack);
    EXPECT_EQ(Pixel(18, 13), kBlack);
    EXPECT_EQ(Pixel(30, 21), kRed);
    EXPECT_EQ(Pixel(45, 27), kGreen);
    EXPECT_FALSE(target->flags & kTextureRendered);
    Texture_Free(page);
}

TEST_F(GpuTextures, ALockableTargetReadsBackTopDown) {
    IGrDevice* device = Graphics_GetDevice();
    Rect(0, 0, 4, 1, kRed);
    Rect(0, 2, 4, 3, kGreen);
    batch_flush();
    IGrSurface* back = nullptr;
    IGrSurface* copy = nullptr;
    ASSERT_EQ(device->GetRenderTarget(0, &back), GR_OK);
    ASSERT_EQ(device->CreateRenderTarget(8, 8, GRFMT_A8R8G8B8, 0, true, &copy), GR_OK);
    const GrRect source{0, 0, 4, 4};
    ASSERT_EQ(device->StretchRect(back, &source, copy, &source, GRTEXF_LINEAR), GR_OK);
    GrLockedRect locked{};
    ASSERT_EQ(copy->LockRect(&locked, nullptr, GRLOCK_READONLY), GR_OK);
    auto row = [&](int32_t y) { return reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch); };
    EXPECT_EQ(row(0)[0], kRed);
    EXPECT_EQ(row(1)[3], kBlack);
    EXPECT_EQ(row(2)[1], kGreen);
    EXPECT_EQ(copy->UnlockRect(), GR_OK);
    copy->Release();
    back->Release();
}

TEST_F(GpuTextures, TheStackHoldsEightLevelsAndRestoresTheTargets) {
    const int32_t a = Texture_CreateRenderTarget(4, 4, true, false, 4);
    for (int32_t i = 0; i < kRenderTargetStackLevels; ++i) ASSERT_TRUE(RenderTarget_Push()) << i;
    EXPECT_FALSE(RenderTarget_Push());
    EXPECT_EQ(RenderTarget_StackDepth(), 8);
    EXPECT_TRUE(RenderTarget_PopAll());
    EXPECT_EQ(RenderTarget_StackDepth(), 0);
    EXPECT_FALSE(RenderTarget_Pop());

    // Targets set inside a level come back when it is popped.
    ASSERT_TRUE(RenderTarget_Push());
    ASSERT_TRUE(RenderTarget_Set(0, texture_get(a)));
    ASSERT_TRUE(RenderTarget_Push());
    Graphics_Clear(0xFF00FF00u, 1.0f, 0, 1);  // still the back buffer's target? no: a
    ASSERT_TRUE(RenderTarget_Pop());
    EXPECT_EQ(RenderTarget_GetBound(0), texture_get(a));
    ASSERT_TRUE(RenderTarget_Pop());
    EXPECT_EQ(RenderTarget_GetBound(0), nullptr);
    EXPECT_EQ(Pixel(0, 0), kBlack);  // the clear went into the target, not the back buffer
    EXPECT_FALSE(RenderTarget_Set(4, texture_get(a)));
    Texture_Free(a);
}

TEST_F(GpuTextures, ATextureKeptOnTheStackIsNotFreed) {
    const int32_t page = Texture_CreateRenderTarget(4, 4, true, false, 4);
    GPUTexture* target = texture_get(page);
    ASSERT_TRUE(RenderTarget_Push());
    ASSERT_TRUE(RenderTarget_Set(0, target));
    ASSERT_TRUE(RenderTarget_Push());  // the level holds the target
    test::ScriptErrorCapture errors;
    Texture_Delete(target);
    EXPECT_EQ(errors.Take(), "Cannot free this surface - call surface_reset_target before calling surface_free\n");
    EXPECT_EQ(texture_get(page), target);
    bool listed = false;
    for (GPUTexture* t = Texture_First(); t; t = t->next) listed = listed || t == target;
    EXPECT_TRUE(listed);
    RenderTarget_PopAll();
    Texture_Free(page);
    EXPECT_FALSE(Texture_Exists(page));
}

TEST_F(GpuTextures, SizesAreRoundedUpToPowersOfTwoUnlessMadeOnDemand) {
    GPUTexture* plain = Texture_CreateGPU(100, 60, 0, kTextureFormatA8R8G8B8);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->width, 128);
    EXPECT_EQ(plain->height, 64);
    EXPECT_NE(plain->texture, nullptr);
    EXPECT_TRUE(plain->flags & kTextureManagedPool);
    Texture_Delete(plain);
    Texture_SetCreateOnDemand(true);
    GPUTexture* demand = Texture_CreateGPU(100, 60, 0, kTextureFormatA8R8G8B8);
    ASSERT_NE(demand, nullptr);
    EXPECT_EQ(demand->width, 100);
    EXPECT_EQ(demand->height, 60);
    EXPECT_EQ(demand->texture, nullptr);
    Texture_Delete(demand);
}

TEST_F(GpuTextures, RawBlocksAreConvertedInPlace) {
    // 2 x 1 of 32 bits (R, G, B, A) and 2 x 1 of 16 bits (nibbles A, R, G, B from the low end).
    std::vector<uint8_t> raw32 = Writer::Image_MakeRaw(2, 1, 0, {0x11, 0x22, 0x33, 0xFF, 0x44, 0x55, 0x66, 0x80});
    TextureInfo info{};
    GPUTexture* t = Texture_CreateFromFileData(raw32.data(), uint32_t(raw32.size()), &info, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(info.bitsPerPixel, 32);
    EXPECT_EQ(info.format, kTextureFormatA8R8G8B8);
    EXPECT_EQ(raw32[16], 0x33);  // blue first now
    EXPECT_EQ(raw32[18], 0x11);
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(t->pixels)[1], 0x80445566u);
    Texture_Delete(t);

    std::vector<uint8_t> raw16 = Writer::Image_MakeRaw(1, 1, 1, {0x21, 0x43});  // A1 R2 G3 B4
    t = Texture_CreateFromFileData(raw16.data(), uint32_t(raw16.size()), &info, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(info.bitsPerPixel, 16);
    EXPECT_EQ(info.format, kTextureFormatA4R4G4B4);
    EXPECT_EQ(raw16[16] | raw16[17] << 8, 0x1234);  // A4R4G4B4: alpha on top
    Texture_Delete(t);

    std::vector<uint8_t> raw2 = Writer::Image_MakeRaw(1, 1, 0, {1, 2, 3, 4});
    raw2[12] = 2;
    EXPECT_EQ(Texture_CreateFromFileData(raw2.data(), uint32_t(raw2.size()), &info, 0), nullptr);
    // A block that claims more pixels than it holds.
    std::vector<uint8_t> shortBlock = Writer::Image_MakeRaw(4, 4, 0, std::vector<uint8_t>(64, 1));
    shortBlock.resize(40);
    EXPECT_EQ(Texture_CreateFromFileData(shortBlock.data(), uint32_t(shortBlock.size()), &info, 0), nullptr);
}

TEST_F(GpuTextures, ImageFilesAreStretchedOverAPowerOfTwoTexture) {
    std::vector<uint8_t> png = test::PngRgba(3, 2, test::CoordinatePixels(3, 2));
    TextureInfo info{};
    const int32_t page = Texture_CreatePage(png.data(), uint32_t(png.size()), 0);
    GPUTexture* t = texture_get(page);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->texture, nullptr);
    EXPECT_EQ(t->width, 3);
    EXPECT_EQ(t->texture->GetWidth(), 4);
    EXPECT_EQ(t->texture->GetHeight(), 2);
    EXPECT_FLOAT_EQ(Texture_GetPage(page)->texelWidth, 1.0f / 3.0f);
    EXPECT_TRUE(Texture_Draw(page, 0, 0));
    EXPECT_EQ(Pixel(0, 0), test::CoordinateWord(0, 0));
    EXPECT_EQ(Pixel(2, 1), test::CoordinateWord(2, 1));
    EXPECT_EQ(Pixel(3, 0), kBlack);
    (void)info;
}

// ---- creation on demand, as options.ini says ------------------------------------------

namespace {

// The "Windows" section as start-up reads it from options.ini.
bool OnDemandAfterReading(const std::string& ini) {
    IniFile options;
    options.SetText(ini.c_str());
    options.Parse();
    RunnerOptions_ReadWindows(options);
    return Texture_GetCreateOnDemand();
}

}  // namespace

TEST_F(GpuTextures, OptionsIniSwitchesCreationOnDemand) {
    EXPECT_TRUE(OnDemandAfterReading("[Windows]\nCreateTexturesOnDemand=1\n"));
    EXPECT_TRUE(OnDemandAfterReading("[Windows]\nVertexBufferMethod=0\n"));  // absent: unchanged
    EXPECT_FALSE(OnDemandAfterReading("[Windows]\nCreateTexturesOnDemand=0\n"));
    RunnerGraphics_ResetSwitches();
    EXPECT_FALSE(Texture_GetCreateOnDemand());
}

TEST_F(GpuTextures, OnDemandTexturesAreMadeAtTheirFirstBindAndAgainAfterAFlush) {
    ASSERT_TRUE(OnDemandAfterReading("[Windows]\nCreateTexturesOnDemand=1\n"));
    std::vector<uint8_t> png = test::PngRgba(4, 4, test::CoordinatePixels(4, 4));
    // The texture owns the data it keeps (it lies neither in the data file nor in the table).
    auto* owned = static_cast<uint8_t*>(MemoryManager_Alloc_Here(uint32_t(png.size()), false));
    memcpy(owned, png.data(), png.size());
    const int32_t page = Texture_CreatePage(owned, uint32_t(png.size()), 0);
    GPUTexture* t = texture_get(page);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->texture, nullptr);
    EXPECT_EQ(t->source, owned);
    EXPECT_EQ(t->width, 4);
    EXPECT_TRUE(Texture_Draw(page, 0, 0));
    batch_flush();
    EXPECT_NE(t->texture, nullptr);
    EXPECT_EQ(Pixel(3, 2), test::CoordinateWord(3, 2));

    Texture_Flush(t);
    EXPECT_EQ(t->texture, nullptr);
    Graphics_Clear(0xFF000000u, 1.0f, 0, 1);
    EXPECT_TRUE(Texture_Draw(page, 8, 0));
    batch_flush();
    EXPECT_NE(t->texture, nullptr);
    EXPECT_EQ(Pixel(9, 1), test::CoordinateWord(1, 1));
    Texture_FlushAll();
    EXPECT_EQ(t->texture, nullptr);

    // Pixels kept in the CPU copy come back the same way; so do render targets.
    const uint32_t pixels[4] = {kRed, kGreen, kBlue, kBlack};
    const int32_t made = Texture_CreateFromMemory(2, 2, const_cast<uint32_t*>(pixels), sizeof pixels);
    EXPECT_EQ(texture_get(made)->width, 2);
    const int32_t target = Texture_CreateRenderTarget(4, 4, true, true, 4);
    EXPECT_EQ(texture_get(target)->texture, nullptr);
    EXPECT_EQ(texture_get(target)->pixels, nullptr);
    ASSERT_TRUE(RenderTarget_Push());
    ASSERT_TRUE(RenderTarget_Set(0, texture_get(target)));
    EXPECT_NE(texture_get(target)->texture, nullptr);
    ASSERT_TRUE(RenderTarget_Pop());
    Texture_Draw(made, 20, 20);
    EXPECT_EQ(Pixel(21, 20), kGreen);
    Texture_Free(target);
    Texture_Free(made);
    Texture_Free(page);  // frees the kept data too: the memory manager's checks would see a leak
}

TEST_F(GpuTextures, WithoutOnDemandEverythingIsMadeAtOnce) {
    ASSERT_FALSE(OnDemandAfterReading("[Windows]\nCreateTexturesOnDemand=0\n"));
    std::vector<uint8_t> png = test::PngRgba(4, 4, test::CoordinatePixels(4, 4));
    const int32_t page = Texture_CreatePage(png.data(), uint32_t(png.size()), 0);
    EXPECT_NE(texture_get(page)->texture, nullptr);
    EXPECT_EQ(texture_get(page)->source, nullptr);
    Texture_Flush(texture_get(page));  // only on demand
    EXPECT_NE(texture_get(page)->texture, nullptr);
    const int32_t target = Texture_CreateRenderTarget(4, 4, true, true, 4);
    EXPECT_NE(texture_get(target)->texture, nullptr);
    EXPECT_NE(texture_get(target)->surface, nullptr);
    EXPECT_NE(texture_get(target)->depth, nullptr);
}

TEST_F(GpuTextures, TheSplashFillsItsRectangleWithTheImage) {
    // 2 x 2: red, green over blue, white.
    const std::vector<uint8_t> png = test::PngRgba(
        2, 2, {0xFF, 0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    ASSERT_TRUE(RunnerGraphics_DrawSplash(png.data(), uint32_t(png.size()), 8, 0, 56, 48));
    EXPECT_EQ(Pixel(7, 10), kBlack);
    EXPECT_EQ(Pixel(8, 0), kRed);
    EXPECT_EQ(Pixel(55, 0), kGreen);
    EXPECT_EQ(Pixel(8, 47), kBlue);
    EXPECT_EQ(Pixel(55, 47), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(56, 10), kBlack);
    RunnerGraphics_ReleaseSplash();
    EXPECT_FALSE(RunnerGraphics_DrawSplash(nullptr, 0, 0, 0, 1, 1));
}

TEST_F(GpuTextures, MultisampledTargetsAreResolvedForReadingAndSampling) {
    if (!(Graphics_GetMultisampleMask() & 4)) GTEST_SKIP() << "no 4-sample support";
    Graphics_EndFrame(false);
    Graphics_SetWantedMultisample(4);
    ASSERT_TRUE(D3D_Reset());
    ASSERT_EQ(Graphics_GetPresentParams().multiSampleType, 4);
    ASSERT_TRUE(Graphics_BeginFrame());
    Target(kWidth, kHeight);
    Graphics_Clear(0xFF000000u, 1.0f, 0, 1);
    const int32_t page = Texture_CreateRenderTarget(8, 8, true, true, 4);
    ASSERT_TRUE(Texture_Exists(page));
    ASSERT_TRUE(RenderTarget_Push());
    ASSERT_TRUE(RenderTarget_Set(0, texture_get(page)));
    Target(8, 8);
    Graphics_Clear(0xFF00FF00u, 1.0f, 0, 3);  // green, and depth
    Rect(0, 0, 8, 2, kRed);
    EXPECT_EQ(Pixel(3, 0), kRed);
    EXPECT_EQ(Pixel(3, 7), kGreen);
    ASSERT_TRUE(RenderTarget_Pop());
    Target(kWidth, kHeight);
    EXPECT_TRUE(Texture_DrawExt(page, 0, 0, 10, 10, 2, 2, 0, 0xFFFFFF, 1));
    EXPECT_EQ(Pixel(12, 11), kRed);
    EXPECT_EQ(Pixel(20, 20), kGreen);
    Texture_Free(page);
    Graphics_SetWantedMultisample(0);
}

// What a target samples after a write: the texture itself is overwritten with blue between two
// samplings, and only what was written into the target since then shows over the blue. (A
// multisampled target, copied into its texture, is copied again only after a write.) The cases
// share one start.
struct TargetWriteCase {
    const char* name;
    void (*write)(GPUTexture* target, GPUTexture* green);  // while the target is set
    uint32_t sampled;
};

TEST_F(GpuTextures, OnlyAWriteSinceTheLastCopyIsCopiedAgain) {
    static const TargetWriteCase kCases[] = {
        {"nothing", [](GPUTexture*, GPUTexture*) {}, kBlue},
        {"clear", [](GPUTexture*, GPUTexture*) { Graphics_Clear(0xFF00FF00u, 1.0f, 0, 1); }, kGreen},
        {"draw", [](GPUTexture*, GPUTexture*) { Rect(0, 0, 8, 4, kGreen); batch_flush(); }, kGreen},
        {"draw left in the batch", [](GPUTexture*, GPUTexture*) { Rect(0, 0, 8, 4, kGreen); }, kGreen},
        {"copy into it", [](GPUTexture* t, GPUTexture* g) { Texture_CopyRect(t, 0, 0, g, 0, 0, 8, 4); }, kGreen},
        {"pixels written",
         [](GPUTexture* t, GPUTexture*) {
             std::vector<uint32_t> block(32, 0xFF00FF00u);  // green, as BGRA or RGBA
             Texture_WritePixels(reinterpret_cast<const uint8_t*>(block.data()), t, 0, 0, 8, 4);
         },
         kGreen},
    };
    const int32_t greenPage = Texture_CreateRenderTarget(8, 4, true, true, 4);
    const int32_t bluePage = Texture_CreateRenderTarget(8, 4, true, true, 4);
    ASSERT_TRUE(Texture_Exists(greenPage) && Texture_Exists(bluePage));
    GPUTexture *green = texture_get(greenPage), *blue = texture_get(bluePage);
    auto fill = [&](GPUTexture* t, uint32_t abgr) {
        ASSERT_TRUE(RenderTarget_Push());
        ASSERT_TRUE(RenderTarget_Set(0, t));
        Target(8, 4);
        Graphics_Clear(abgr, 1.0f, 0, 3);
        ASSERT_TRUE(RenderTarget_Pop());
    };
    fill(green, 0xFF00FF00u);
    fill(blue, 0xFFFF0000u);
    for (const TargetWriteCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const int32_t page = Texture_CreateRenderTarget(8, 4, true, true, 4);
        ASSERT_TRUE(Texture_Exists(page));
        GPUTexture* target = texture_get(page);
        fill(target, 0xFF0000FFu);  // red
        Target(kWidth, kHeight);
        EXPECT_TRUE(Texture_Draw(page, 10, 10));
        EXPECT_EQ(Pixel(12, 11), kRed) << "the first sampling copies";
        // The texture overwritten behind the target's back.
        IGrSurface* level = nullptr;
        ASSERT_FALSE(Gr_Failed(target->texture->GetSurfaceLevel(0, &level)));
        ASSERT_FALSE(
            Gr_Failed(Graphics_GetDevice()->StretchRect(blue->surface, nullptr, level, nullptr, GRTEXF_POINT)));
        level->Release();
        ASSERT_TRUE(RenderTarget_Push());
        ASSERT_TRUE(RenderTarget_Set(0, target));
        Target(8, 4);
        c.write(target, green);
        ASSERT_TRUE(RenderTarget_Pop());
        Target(kWidth, kHeight);
        EXPECT_TRUE(Texture_Draw(page, 20, 20));
        EXPECT_EQ(Pixel(22, 21), c.sampled);
        Texture_Free(page);
    }
    Texture_Free(bluePage);
    Texture_Free(greenPage);
}

// Without multisampling a render target is drawn straight into its texture: its surface is the
// texture's own level, so sampling it copies nothing.
TEST_F(GpuTextures, ARenderTargetIsDrawnIntoItsOwnTexture) {
    const int32_t page = Texture_CreateRenderTarget(8, 4, true, true, 4);
    ASSERT_TRUE(Texture_Exists(page));
    GPUTexture* target = texture_get(page);
    ASSERT_TRUE(target->surface && target->texture);
    EXPECT_FALSE(target->ownSurface);
    EXPECT_EQ(static_cast<CGLSurface*>(target->surface)->TextureName(),
              static_cast<CGLTexture*>(target->texture)->Name());
    ASSERT_TRUE(RenderTarget_Push());
    ASSERT_TRUE(RenderTarget_Set(0, target));
    Target(8, 4);
    Graphics_Clear(0xFF00FF00u, 1.0f, 0, 3);
    ASSERT_TRUE(RenderTarget_Pop());
    Target(kWidth, kHeight);
    EXPECT_TRUE(Texture_Draw(page, 10, 10));
    EXPECT_EQ(Pixel(12, 11), kGreen);
    EXPECT_EQ(target->snapshot, nullptr) << "sampled where it was drawn";
    Texture_Free(page);
}

// A target drawn into itself samples what it held at the first sampling since it was set, as a
// copy made then would give, and never the pixels the same draws are writing.
TEST_F(GpuTextures, ATargetSampledWhileDrawnIntoReadsWhatItHeldAtTheFirstSampling) {
    const int32_t page = Texture_CreateRenderTarget(8, 4, true, true, 4);
    ASSERT_TRUE(Texture_Exists(page));
    GPUTexture* target = texture_get(page);
    ASSERT_TRUE(RenderTarget_Push());
    ASSERT_TRUE(RenderTarget_Set(0, target));
    Target(8, 4);
    Graphics_Clear(0xFF00FF00u, 1.0f, 0, 3);  // green
    Rect(0, 0, 4, 4, kRed);                   // the left half red
    // Its left half drawn over its right half: red everywhere.
    EXPECT_TRUE(Texture_Draw(page, 4, 0));
    batch_flush();
    EXPECT_EQ(Pixel(1, 1), kRed);
    EXPECT_EQ(Pixel(6, 1), kRed);
    // Its right half drawn over its left: the copy still holds green there.
    EXPECT_TRUE(Texture_Draw(page, -4, 0));
    batch_flush();
    EXPECT_EQ(Pixel(1, 1), kGreen);
    EXPECT_EQ(Pixel(6, 1), kRed);
    ASSERT_TRUE(RenderTarget_Pop());
    // Set again, it is copied afresh; once no longer the target it is sampled where it is drawn.
    ASSERT_TRUE(RenderTarget_Push());
    ASSERT_TRUE(RenderTarget_Set(0, target));
    Target(8, 4);
    Rect(0, 0, 2, 4, kBlue);  // green red -> blue green red
    EXPECT_TRUE(Texture_Draw(page, 4, 0));
    batch_flush();
    EXPECT_EQ(Pixel(4, 1), kBlue);
    EXPECT_EQ(Pixel(6, 1), kGreen);
    ASSERT_TRUE(RenderTarget_Pop());
    Target(kWidth, kHeight);
    EXPECT_TRUE(Texture_Draw(page, 10, 10));
    for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(Pixel(10 + x, 11), (x & 2) ? kGreen : kBlue) << x;
    Texture_Free(page);
}
