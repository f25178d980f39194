// Copies between device surfaces: an unscaled copy keeps every pixel exactly, wherever it is
// placed, and a stretched one is still filtered.
#include <vector>

#include "tests/graphics/GraphicsFixture.h"

namespace {

constexpr int32_t kSide = 16;

// A pixel colour that differs from each of its neighbours in every channel.
uint32_t Pattern(int32_t x, int32_t y) {
    return 0xFF000000u | uint32_t((x * 15) & 0xFF) << 16 | uint32_t((y * 15) & 0xFF) << 8 | uint32_t((x * 7 + y * 11) & 0xFF);
}

class SurfaceCopies : public FrameFixture {
protected:
    // The back buffer's top-left square filled with the pattern, one point a pixel.
    void DrawPattern() {
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x) {
                auto* v = static_cast<BatchVertexColoured*>(batch_alloc(4, nullptr, 16, 6));
                const float l = float(x), t = float(y), r = l + 1, b = t + 1;
                const uint32_t c = Pattern(x, y);
                v[0] = {l, t, 0, c}; v[1] = {r, t, 0, c}; v[2] = {l, b, 0, c};
                v[3] = {r, t, 0, c}; v[4] = {r, b, 0, c}; v[5] = {l, b, 0, c};
            }
        batch_flush();
    }
    // The locked pixels of a surface as ARGB words, rows top to bottom.
    static std::vector<uint32_t> Lock(IGrSurface* s, int32_t w, int32_t h) {
        std::vector<uint32_t> out;
        GrLockedRect locked{};
        EXPECT_EQ(s->LockRect(&locked, nullptr, GRLOCK_READONLY), GR_OK);
        for (int32_t y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch);
            out.insert(out.end(), row, row + w);
        }
        EXPECT_EQ(s->UnlockRect(), GR_OK);
        return out;
    }
};

}  // namespace

TEST_F(SurfaceCopies, UnscaledCopiesWithTheLinearFilterKeepEveryPixel) {
    DrawPattern();
    IGrDevice* device = Graphics_GetDevice();
    IGrSurface* back = nullptr;
    ASSERT_EQ(device->GetRenderTarget(0, &back), GR_OK);
    struct Case {
        const char* what;
        int32_t toX, toY;
    };
    const Case cases[] = {{"in place", 0, 0}, {"moved right and down", 5, 3}};
    for (const Case& c : cases) {
        IGrSurface* copy = nullptr;
        ASSERT_EQ(device->CreateRenderTarget(32, 32, GRFMT_A8R8G8B8, 0, true, &copy), GR_OK);
        const GrRect from{0, 0, kSide, kSide};
        const GrRect to{c.toX, c.toY, c.toX + kSide, c.toY + kSide};
        ASSERT_EQ(device->StretchRect(back, &from, copy, &to, GRTEXF_LINEAR), GR_OK) << c.what;
        const std::vector<uint32_t> pixels = Lock(copy, 32, 32);
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x)
                ASSERT_EQ(pixels[size_t((y + c.toY) * 32 + x + c.toX)], Pattern(x, y)) << c.what << " " << x << "," << y;
        copy->Release();
    }
    back->Release();
}

TEST_F(SurfaceCopies, AStretchedCopyIsStillFiltered) {
    DrawPattern();
    IGrDevice* device = Graphics_GetDevice();
    IGrSurface* back = nullptr;
    IGrSurface* copy = nullptr;
    ASSERT_EQ(device->GetRenderTarget(0, &back), GR_OK);
    ASSERT_EQ(device->CreateRenderTarget(32, 32, GRFMT_A8R8G8B8, 0, true, &copy), GR_OK);
    const GrRect from{0, 0, kSide, kSide}, to{0, 0, 2 * kSide, 2 * kSide};
    ASSERT_EQ(device->StretchRect(back, &from, copy, &to, GRTEXF_LINEAR), GR_OK);
    const std::vector<uint32_t> pixels = Lock(copy, 32, 32);
    // Doubled: an inner pixel lies between two source pixels and takes some of each, which
    // the nearest filter would not give.
    const uint32_t mixed = pixels[size_t(8 * 32 + 9)];
    EXPECT_NE(mixed, Pattern(4, 4));
    EXPECT_NE(mixed, Pattern(5, 4));
    const uint32_t red = (mixed >> 16) & 0xFF;
    EXPECT_GT(red, (Pattern(4, 4) >> 16) & 0xFF);
    EXPECT_LT(red, (Pattern(5, 4) >> 16) & 0xFF);
    copy->Release();
    back->Release();
}
