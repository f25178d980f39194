// The window shows the back buffer stretched over it with the linear filter, rows turned the
// window's way up, whichever way the device draws that.
#include <cmath>
#include <vector>

#include "Files/Graphics_API/GL/GL_Device.h"
#include "tests/graphics/GraphicsFixture.h"

namespace {

// A column colour that changes in every channel from each column to the next, and a second row
// band in other colours, so that a wrong row or a wrong pair of columns shows.
uint32_t Column(int32_t x, bool lower) {
    const uint32_t r = uint32_t(x * 37 + (lower ? 90 : 0)) & 0xFF, g = uint32_t(255 - x * 23) & 0xFF,
                   b = uint32_t(x * x * 7 + (lower ? 30 : 0)) & 0xFF;
    return 0xFF000000u | r << 16 | g << 8 | b;
}

class PresentStretch : public GraphicsFixture {};

}  // namespace

TEST_F(PresentStretch, TheWindowShowsTheBackBufferStretchedAcrossWithTheLinearFilter) {
    struct Case {
        const char* what;
        int32_t backWidth;
    };
    // The window stays kWidth x kHeight.
    const Case cases[] = {{"narrowed", kWidth * 5 / 4}, {"widened", kWidth * 3 / 4}, {"not stretched", kWidth}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GrPresentParams params = Graphics_GetPresentParams();
        params.backBufferWidth = c.backWidth;
        IGrDevice* device = Graphics_GetDevice();
        ASSERT_EQ(device->Reset(params), GR_OK);
        const int32_t band = kHeight / 2;
        for (int32_t x = 0; x < c.backWidth; ++x)
            for (const bool lower : {false, true}) {
                const GrViewport v{x, lower ? band : 0, 1, lower ? kHeight - band : band, 0.0f, 1.0f};
                ASSERT_EQ(device->SetViewport(v), GR_OK);
                ASSERT_EQ(device->Clear(GRCLEAR_TARGET, Column(x, lower), 1.0f, 0), GR_OK);
            }
        GL_ClearErrors();
        ASSERT_EQ(device->Present(), GR_OK);
        EXPECT_EQ(gl.GetError(), GLenum(GL_NO_ERROR));
        std::vector<uint32_t> shown(size_t(kWidth) * kHeight, 0);
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        gl.ReadBuffer(GL_BACK);
        gl.ReadPixels(0, 0, kWidth, kHeight, GL_BGRA, GL_UNSIGNED_BYTE, shown.data());
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        const float scale = float(c.backWidth) / float(kWidth);
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                // The window's rows run bottom to top; each pixel's centre falls between two columns.
                const bool lower = kHeight - 1 - y >= band;
                const float at = (float(x) + 0.5f) * scale - 0.5f;
                const int32_t i = int32_t(std::floor(at));
                const float f = at - std::floor(at);
                const uint32_t a = Column(std::clamp(i, 0, c.backWidth - 1), lower);
                const uint32_t b = Column(std::clamp(i + 1, 0, c.backWidth - 1), lower);
                const uint32_t got = shown[size_t(y * kWidth + x)];
                for (int s = 0; s < 24; s += 8) {
                    const float want = float((a >> s) & 0xFF) * (1.0f - f) + float((b >> s) & 0xFF) * f;
                    // Within the filter's rounding.
                    ASSERT_NEAR(float((got >> s) & 0xFF), want, 1.0f) << "window pixel " << x << "," << y;
                }
            }
    }
}
