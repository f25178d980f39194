// States set through the cache change what the OpenGL device draws as the original device's
// states would; read back.
#include "tests/graphics/GraphicsFixture.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

void Triangle(float x0, float y0, uint32_t c0, float x1, float y1, uint32_t c1, float x2, float y2, uint32_t c2) {
    auto* v = static_cast<BatchVertexColoured*>(batch_alloc(4, nullptr, 16, 3));
    v[0] = {x0, y0, 0, c0};
    v[1] = {x1, y1, 0, c1};
    v[2] = {x2, y2, 0, c2};
}

void Quad(float x0, float y0, float x1, float y1, uint32_t c) {
    Triangle(x0, y0, c, x1, y0, c, x0, y1, c);
    Triangle(x1, y0, c, x1, y1, c, x0, y1, c);
}

void TexturedQuad(GPUTexture* t, float x0, float y0, float x1, float y1, float uv) {
    auto* v = static_cast<BatchVertex*>(batch_alloc(4, t, 24, 6));
    const uint32_t c = kWhite;
    v[0] = {x0, y0, 0, c, 0, 0}; v[1] = {x1, y0, 0, c, uv, 0}; v[2] = {x0, y1, 0, c, 0, uv};
    v[3] = {x1, y0, 0, c, uv, 0}; v[4] = {x1, y1, 0, c, uv, uv}; v[5] = {x0, y1, 0, c, 0, uv};
}

class DeviceStates : public FrameFixture {};

}  // namespace

// Culling removes the triangles that turn counter-clockwise on screen.
TEST_F(DeviceStates, CullingRemovesCounterClockwiseTriangles) {
    Graphics_SetCulling(true);
    Triangle(0, 0, kRed, 10, 0, kRed, 0, 10, kRed);      // clockwise on screen (y down)
    Triangle(20, 0, kGreen, 20, 10, kGreen, 30, 0, kGreen);  // counter-clockwise
    Graphics_SetCulling(false);
    Triangle(40, 0, kBlue, 40, 10, kBlue, 50, 0, kBlue);  // counter-clockwise, culling off
    EXPECT_EQ(Pixel(2, 2), kRed);
    EXPECT_EQ(Pixel(22, 2), kBlack);
    EXPECT_EQ(Pixel(42, 2), kBlue);
}

TEST_F(DeviceStates, TheAlphaTestComparesWithTheReference) {
    Graphics_SetAlphaTestEnable(true);
    Graphics_SetAlphaTestRef(128);
    render_state_set(kRenderStateAlphaFunc, 5);  // greater
    Graphics_SetBlendMode(kBlendModeAdd);
    Quad(0, 0, 4, 4, 0x80FF0000u);
    Quad(8, 0, 12, 4, 0x81FF0000u);
    Graphics_SetAlphaTestEnable(false);
    Graphics_SetBlendMode(kBlendModeNormal);
    EXPECT_EQ(Pixel(1, 1), kBlack);
    EXPECT_EQ(Pixel(9, 1), 0xFF810000u);  // additive: red scaled by its alpha
}

TEST_F(DeviceStates, FlatShadingTakesTheFirstVertexColour) {
    Graphics_SetShading(false);
    Triangle(0, 0, kRed, 30, 0, kGreen, 0, 30, kBlue);
    Graphics_SetShading(true);
    Triangle(32, 0, kRed, 62, 0, kGreen, 32, 30, kBlue);
    EXPECT_EQ(Pixel(20, 2), kRed);
    EXPECT_EQ(Pixel(2, 20), kRed);
    uint32_t smooth = Pixel(50, 2);
    EXPECT_NE(smooth, kRed);
    EXPECT_NE(smooth & 0x0000FF00u, 0u);  // some green towards the second vertex
}

TEST_F(DeviceStates, BlendFactorsCombineSourceAndDestination) {
    struct Case {
        int32_t mode;
        uint32_t source, destination, result;
    };
    const Case cases[] = {
        {kBlendModeNormal, 0x80FFFFFFu, 0xFF000000u, 0xFF808080u},
        {kBlendModeAdd, 0xFF400000u, 0xFF404040u, 0xFF804040u},
        {kBlendModeSubtract, 0xFF00FF00u, 0xFFFFFFFFu, 0xFFFF00FFu},  // destination x (1 - source)
        {kBlendModeMax, 0xFF808080u, 0xFF000000u, 0xFF808080u},
    };
    float x = 0;
    for (const Case& c : cases) {
        Quad(x, 0, x + 4, 4, c.destination);
        Graphics_SetBlendMode(c.mode);
        Quad(x, 0, x + 4, 4, c.source);
        Graphics_SetBlendMode(kBlendModeNormal);
        uint32_t p = Pixel(int32_t(x) + 1, 1);
        for (int shift = 0; shift < 24; shift += 8)
            EXPECT_NEAR(int((p >> shift) & 0xFF), int((c.result >> shift) & 0xFF), 1) << "mode " << c.mode;
        x += 8;
    }
}

TEST_F(DeviceStates, TheStencilKeepsDrawingInsideWhatWasMarked) {
    render_state_set(kRenderStateStencilEnable, 1);
    render_state_set(kRenderStateStencilFunc, 8);  // always
    render_state_set(kRenderStateStencilPass, 3);  // replace
    render_state_set(kRenderStateStencilRef, 1);
    Graphics_SetColourWriteEnable(false, false, false, false);
    Quad(4, 4, 8, 8, kWhite);
    Graphics_SetColourWriteEnable(true, true, true, true);
    render_state_set(kRenderStateStencilFunc, 3);  // equal
    render_state_set(kRenderStateStencilPass, 1);  // keep
    Quad(0, 0, 16, 16, kGreen);
    render_state_set(kRenderStateStencilEnable, 0);
    EXPECT_EQ(Pixel(5, 5), kGreen);
    EXPECT_EQ(Pixel(2, 2), kBlack);
    EXPECT_EQ(Pixel(10, 10), kBlack);
}

TEST_F(DeviceStates, WireframeDrawsTheEdgesOnly) {
    render_state_set(kRenderStateFillMode, 2);
    Quad(2, 2, 20, 20, kWhite);
    render_state_set(kRenderStateFillMode, 3);
    EXPECT_EQ(Pixel(10, 10), kBlack);
    // The top edge runs between two rows of pixel centres; one of them lights.
    EXPECT_TRUE(Pixel(10, 1) == kWhite || Pixel(10, 2) == kWhite);
}

TEST_F(DeviceStates, TableFogCoversWhatLiesBeyondItsEnd) {
    // The 2-D view puts depth 0 halfway between the planes at 1 and 32000.
    Graphics_SetFog(true, 0xFF0000, 0, 1);  // blue, ends in front of everything
    Quad(0, 0, 4, 4, kRed);
    Graphics_SetFog(true, 0xFF0000, 20000, 30000);  // starts behind everything
    Quad(8, 0, 12, 4, kRed);
    Graphics_SetFog(false, 0, 0, 0);
    EXPECT_EQ(Pixel(1, 1), kBlue);
    EXPECT_EQ(Pixel(9, 1), kRed);
}

TEST_F(DeviceStates, SamplersRepeatOrClampAndFilter) {
    const uint32_t pixels[4] = {kRed, kGreen, kBlue, kWhite};
    GPUTexture* t = Texture_CreateFromPixels(pixels, 2, 2, nullptr);
    Texture_SetRepeat(true);
    TexturedQuad(t, 0, 0, 8, 8, 2.0f);  // two tiles each way
    Texture_SetRepeat(false);
    TexturedQuad(t, 16, 0, 24, 8, 2.0f);  // the last texel fills the rest
    EXPECT_EQ(Pixel(0, 0), kRed);
    EXPECT_EQ(Pixel(4, 0), kRed);
    EXPECT_EQ(Pixel(6, 6), kWhite);
    EXPECT_EQ(Pixel(16, 0), kRed);
    EXPECT_EQ(Pixel(20, 0), kGreen);
    EXPECT_EQ(Pixel(23, 7), kWhite);
    Texture_SetInterpolation(true);
    TexturedQuad(t, 32, 0, 40, 8, 1.0f);
    Texture_SetInterpolation(false);
    uint32_t mixed = Pixel(35, 3);
    for (uint32_t c : pixels) EXPECT_NE(mixed, c);
    Texture_Delete(t);
}

// Drawing with and without a texture, fogged or not, uses different programs; a state changed
// while one program draws must reach the others too.
TEST_F(DeviceStates, StatesReachEveryProgramWhateverDrewInBetween) {
    const uint32_t white[4] = {kWhite, kWhite, kWhite, kWhite};
    GPUTexture* t = Texture_CreateFromPixels(white, 2, 2, nullptr);
    struct Step {
        const char* what;
        bool textured;
        bool fog;
        uint32_t fogColour;  // blue, green, red bytes
        uint32_t expected;
    };
    const Step steps[] = {
        {"plain", false, false, 0, kRed},
        {"textured", true, false, 0, kWhite},
        {"plain in blue fog", false, true, 0xFF0000, kBlue},
        {"textured in blue fog", true, true, 0xFF0000, kBlue},
        {"textured in green fog", true, true, 0x00FF00, kGreen},
        {"plain, the fog turned green meanwhile", false, true, 0x00FF00, kGreen},
        {"textured again without fog", true, false, 0, kWhite},
        {"plain again without fog", false, false, 0, kRed},
    };
    float x = 0;
    for (const Step& s : steps) {
        Graphics_SetFog(s.fog, s.fogColour, 0, 1);  // ends in front of everything
        if (s.textured) TexturedQuad(t, x, 0, x + 4, 4, 1.0f);
        else Quad(x, 0, x + 4, 4, kRed);
        EXPECT_EQ(Pixel(int32_t(x) + 1, 1), s.expected) << s.what;
        x += 6;
    }
    Graphics_SetFog(false, 0, 0, 0);
    Texture_Delete(t);
}
