// The batch drawing through the OpenGL device, read back, in each vertex-buffer method.
#include "tests/graphics/GraphicsFixture.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kWhite = 0xFFFFFFFFu;
// The tests clear to this opaque black, so reading it back means that nothing was drawn on the
// pixel.
constexpr uint32_t kBlack = 0xFF000000u;

// Writes straight into the batch's memory and leaves the request pending. Type 5 makes a strip of
// four vertices; any other value gives a list of six, whatever the number.
void QuadColoured(float x0, float y0, float x1, float y1, uint32_t c, int32_t type = 4) {
    if (type == 5) {
        auto* v = static_cast<BatchVertexColoured*>(batch_alloc(5, nullptr, 16, 4));
        v[0] = {x0, y0, 0, c}; v[1] = {x1, y0, 0, c}; v[2] = {x0, y1, 0, c}; v[3] = {x1, y1, 0, c};
        return;
    }
    auto* v = static_cast<BatchVertexColoured*>(batch_alloc(4, nullptr, 16, 6));
    // The triangles are top left, top right, bottom left and then top right, bottom right, bottom
    // left. Both turn the same way, so culling treats the two halves alike.
    v[0] = {x0, y0, 0, c}; v[1] = {x1, y0, 0, c}; v[2] = {x0, y1, 0, c};
    v[3] = {x1, y0, 0, c}; v[4] = {x1, y1, 0, c}; v[5] = {x0, y1, 0, c};
}

void QuadTextured(GPUTexture* t, float x0, float y0, float x1, float y1, uint32_t c) {
    auto* v = static_cast<BatchVertex*>(batch_alloc(4, t, 24, 6));
    // Texture coordinates run from 0 to 1 across the quad, so each texel of a 2 x 2 texture covers
    // one quarter of it.
    v[0] = {x0, y0, 0, c, 0, 0}; v[1] = {x1, y0, 0, c, 1, 0}; v[2] = {x0, y1, 0, c, 0, 1};
    v[3] = {x1, y0, 0, c, 1, 0}; v[4] = {x1, y1, 0, c, 1, 1}; v[5] = {x0, y1, 0, c, 0, 1};
}

void QuadNormal(GPUTexture* t, float x0, float y0, float x1, float y1, uint32_t c) {
    auto* v = static_cast<BatchVertexNormal*>(batch_alloc(4, t, 36, 6));
    const float n[3] = {0, 0, -1};
    // The normal lies between position and colour: 12 + 12 + 4 + 8 = 36 bytes, the stride asked
    // for. Here w is the vertical texture coordinate, as v already names the vertices.
    auto put = [&](int i, float x, float y, float u, float w) { v[i] = {x, y, 0, n[0], n[1], n[2], c, u, w}; };
    put(0, x0, y0, 0, 0); put(1, x1, y0, 1, 0); put(2, x0, y1, 0, 1);
    put(3, x1, y0, 1, 0); put(4, x1, y1, 1, 1); put(5, x0, y1, 0, 1);
}

// A 2 x 2 texture: red, green over blue, white.
GPUTexture* FourColours() {
    const uint32_t pixels[4] = {kRed, kGreen, kBlue, kWhite};
    // The caller owns the texture and ends with Texture_Delete.
    return Texture_CreateFromPixels(pixels, 2, 2, nullptr);
}

// The parameter is the vertex-buffer method, so the same pixels and draw counts are expected
// whichever way the vertices reach the device.
class BatchDraw : public GraphicsFixture, public testing::WithParamInterface<int32_t> {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        // A fatal failure here skips the test body, but googletest still runs TearDown.
        ASSERT_TRUE(m_started);
        Batch_SetMethod(GetParam());
        ASSERT_TRUE(Graphics_BeginFrame());
        Graphics_Clear(0xFF000000u, 1.0f, 0, 1);
    }
    void TearDown() override {
        Graphics_EndFrame(false);
        GraphicsFixture::TearDown();
    }
    // The colours inside a rectangle that a quad from (x0, y0) to (x1, y1) covers.
    void ExpectRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) {
        // The right and bottom edges are excluded: (2, 3, 6, 5) reads 4 x 2 pixels. Several tests
        // come here without a batch_flush, so they rely on reading back to send what is pending.
        auto px = Read(x0, y0, x1 - x0, y1 - y0);
        for (uint32_t p : px) EXPECT_EQ(p, colour) << std::hex << "rect " << x0 << "," << y0;
    }
};

}  // namespace

TEST_P(BatchDraw, ClearsToAColour) {
    struct Case { uint32_t abgr, argb; };
    // Clearing takes alpha, blue, green, red, while pixels read back as alpha, red, green, blue:
    // 0x80402010 returns as 0x80102040, with its alpha kept.
    const Case cases[] = {{0xFF0000FFu, kRed}, {0xFF00FF00u, kGreen}, {0xFFFF0000u, kBlue}, {0x80402010u, 0x80102040u}};
    for (const Case& c : cases) {
        Graphics_Clear(c.abgr, 1.0f, 0, 1);
        ExpectRect(0, 0, kWidth, kHeight, c.argb);
    }
}

TEST_P(BatchDraw, DrawsColouredTrianglesOfSixteenByteVertices) {
    QuadColoured(2, 3, 6, 5, kGreen);
    auto* v = static_cast<BatchVertexColoured*>(batch_alloc(4, nullptr, 16, 3));  // one triangle
    // The slanted side is where the distances from (20, 20) add up to 10. The centre of pixel (21,
    // 27) gives 1.5 + 7.5 = 9 and is inside; that of (29, 29) gives 19 and is outside.
    v[0] = {20, 20, 0, kRed}; v[1] = {30, 20, 0, kRed}; v[2] = {20, 30, 0, kRed};
    ExpectRect(2, 3, 6, 5, kGreen);
    // The next four pixels lie one step beyond the left, right, top and bottom edges.
    EXPECT_EQ(Pixel(1, 3), kBlack);
    EXPECT_EQ(Pixel(6, 3), kBlack);
    EXPECT_EQ(Pixel(2, 2), kBlack);
    EXPECT_EQ(Pixel(2, 5), kBlack);
    EXPECT_EQ(Pixel(20, 20), kRed);
    EXPECT_EQ(Pixel(21, 27), kRed);
    EXPECT_EQ(Pixel(29, 29), kBlack);  // beyond the diagonal
}

TEST_P(BatchDraw, DrawsTexturedTrianglesOfTwentyFourByteVertices) {
    GPUTexture* t = FourColours();
    ASSERT_NE(t, nullptr);
    // Eight pixels over two texels give blocks of 4 x 4. The exact colours up to each seam also
    // need sampling without smoothing.
    QuadTextured(t, 8, 8, 16, 16, kWhite);
    ExpectRect(8, 8, 12, 12, kRed);
    ExpectRect(12, 8, 16, 12, kGreen);
    ExpectRect(8, 12, 12, 16, kBlue);
    ExpectRect(12, 12, 16, 16, kWhite);
    // The vertex colour modulates the texture.
    QuadTextured(t, 20, 8, 28, 16, 0xFF00FF00u);
    EXPECT_EQ(Pixel(21, 9), kBlack);
    EXPECT_EQ(Pixel(26, 9), kGreen);
    EXPECT_EQ(Pixel(26, 14), kGreen);
    Texture_Delete(t);
}

TEST_P(BatchDraw, DrawsTexturedTrianglesOfThirtySixByteVertices) {
    GPUTexture* t = FourColours();
    QuadNormal(t, 32, 8, 40, 16, kWhite);
    ExpectRect(32, 8, 36, 12, kRed);
    ExpectRect(36, 8, 40, 12, kGreen);
    ExpectRect(32, 12, 36, 16, kBlue);
    ExpectRect(36, 12, 40, 16, kWhite);
    // Red times red stays red and red times green is black, which also shows that the colour is
    // read from behind the normal.
    QuadNormal(t, 44, 8, 52, 16, 0xFFFF0000u);
    EXPECT_EQ(Pixel(45, 9), kRed);
    EXPECT_EQ(Pixel(50, 9), kBlack);
    Texture_Delete(t);
}

TEST_P(BatchDraw, TextureBlendingOffShowsTheTextureAlone) {
    GPUTexture* t = FourColours();
    Texture_SetBlending(false);
    // Black vertices would turn every texel black if they were still multiplied in.
    QuadTextured(t, 8, 8, 16, 16, 0xFF000000u);
    EXPECT_EQ(Pixel(9, 9), kRed);
    EXPECT_EQ(Pixel(14, 14), kWhite);
    Texture_SetBlending(true);
    Texture_Delete(t);
}

TEST_P(BatchDraw, OneDrawForRequestsThatShareEverything) {
    // A draw is counted when it is sent, so each count is reset first and read after a flush.
    Batch_ResetDrawCalls();
    QuadColoured(0, 0, 4, 4, kRed);
    QuadColoured(8, 0, 12, 4, kRed);
    batch_flush();
    EXPECT_EQ(Batch_GetDrawCalls(), 1);
    ExpectRect(0, 0, 4, 4, kRed);
    ExpectRect(8, 0, 12, 4, kRed);
}

TEST_P(BatchDraw, EveryChangeFlushesThePendingDraw) {
    // Two textures with equal pixels still separate the draws, because the batch compares the
    // textures and not their contents.
    GPUTexture* a = FourColours();
    GPUTexture* b = FourColours();
    struct Case {
        const char* name;
        void (*between)();
    };
    // Each pair of requests differs in one thing; every pair makes two draws.
    Batch_ResetDrawCalls();
    QuadTextured(a, 0, 0, 2, 2, kWhite);
    QuadTextured(b, 2, 0, 4, 2, kWhite);  // texture
    batch_flush();
    EXPECT_EQ(Batch_GetDrawCalls(), 2);

    Batch_ResetDrawCalls();
    QuadColoured(0, 0, 2, 2, kRed);
    QuadTextured(a, 2, 0, 4, 2, kWhite);  // texture and layout
    QuadNormal(a, 4, 0, 6, 2, kWhite);    // layout
    batch_flush();
    EXPECT_EQ(Batch_GetDrawCalls(), 3);

    Batch_ResetDrawCalls();
    QuadColoured(0, 0, 2, 2, kRed);
    Graphics_SetBlendMode(kBlendModeAdd);  // state
    QuadColoured(2, 0, 4, 2, kRed);
    // Going back to normal sends the second quad while it is still additive; the flush after it
    // finds nothing left, so the total is 2.
    Graphics_SetBlendMode(kBlendModeNormal);
    batch_flush();
    EXPECT_EQ(Batch_GetDrawCalls(), 2);

    Batch_ResetDrawCalls();
    // Two strips run together would gain triangles between the end of one and the start of the
    // next, so even equal ones can't share a draw.
    QuadColoured(0, 0, 2, 2, kRed, 5);  // strips always draw alone
    QuadColoured(2, 0, 4, 2, kRed, 5);
    QuadColoured(4, 0, 6, 2, kRed);     // primitive type
    batch_flush();
    EXPECT_EQ(Batch_GetDrawCalls(), 3);
    ExpectRect(0, 0, 6, 2, kRed);
    Texture_Delete(a);
    Texture_Delete(b);
}

TEST_P(BatchDraw, AStateChangeAppliesToLaterRequestsOnly) {
    QuadColoured(0, 0, 4, 4, kRed);
    // The red quad is still pending here and the green one is when the mask opens again. A state
    // applied too early would lose the red, one applied too late would show the green.
    Graphics_SetColourWriteEnable(false, false, false, false);
    QuadColoured(8, 0, 12, 4, kGreen);  // flushes the red quad under the old mask
    Graphics_SetColourWriteEnable(true, true, true, true);
    QuadColoured(16, 0, 20, 4, kBlue);
    ExpectRect(0, 0, 4, 4, kRed);
    ExpectRect(8, 0, 12, 4, kBlack);
    ExpectRect(16, 0, 20, 4, kBlue);
}

TEST_P(BatchDraw, NothingIsDrawnTwice) {
    // Additive blending shows a second draw of the same vertices.
    Graphics_SetBlendMode(kBlendModeAdd);
    // One draw over black leaves 0x40 in each channel, a second would leave 0x80. Repeated
    // flushes, state changes and a new frame are the moments when old vertices could be sent
    // again.
    QuadColoured(0, 0, 4, 4, 0xFF404040u);
    batch_flush();
    batch_flush();
    Graphics_SetCulling(true);
    QuadColoured(8, 0, 12, 4, 0xFF404040u);
    batch_flush();
    Graphics_SetCulling(false);
    Graphics_SetBlendMode(kBlendModeNormal);
    Graphics_EndFrame(false);
    ASSERT_TRUE(Graphics_BeginFrame());
    batch_flush();
    EXPECT_EQ(Pixel(1, 1), 0xFF404040u);
    EXPECT_EQ(Pixel(9, 1), 0xFF404040u);
}

TEST_P(BatchDraw, ListsOfTooFewVerticesDrawNothing) {
    Batch_ResetDrawCalls();
    // Two vertices make 2 / 3 = 0 triangles in a list and 2 - 2 = 0 in a strip, so no draw is sent
    // or counted.
    auto* v = static_cast<BatchVertexColoured*>(batch_alloc(4, nullptr, 16, 2));
    v[0] = {0, 0, 0, kRed}; v[1] = {10, 0, 0, kRed};
    batch_flush();
    v = static_cast<BatchVertexColoured*>(batch_alloc(5, nullptr, 16, 2));
    v[0] = {0, 0, 0, kRed}; v[1] = {10, 0, 0, kRed};
    batch_flush();
    EXPECT_EQ(Batch_GetDrawCalls(), 0);
}

TEST_P(BatchDraw, FramesReuseTheirBuffersWithoutLosingVertices) {
    // 6,000 vertices a frame fill the first growing buffer in two frames, so it restarts at
    // its beginning; pooled buffers come back after four frames.
    for (int frame = 0; frame < 12; ++frame) {
        Graphics_Clear(0xFF000000u, 1.0f, 0, 1);
        // Red rises by 20 a frame, up to 220, so vertices left over from another frame would show
        // as the wrong colour.
        uint32_t colour = 0xFF000000u | uint32_t(frame * 20) << 16 | 0x80;
        auto* v = static_cast<BatchVertex*>(batch_alloc(4, nullptr, 24, 6000));
        // Vertices that all lie at one point cover no pixel. The visible quad takes the last six
        // places, so it appears only if the whole request reaches the device.
        for (int i = 0; i < 6000; ++i) v[i] = BatchVertex{0, 0, 0, 0, 0, 0};
        float x0 = float(frame * 4), x1 = x0 + 4;
        BatchVertex q[6] = {{x0, 0, 0, colour, 0, 0}, {x1, 0, 0, colour, 0, 0}, {x0, 4, 0, colour, 0, 0},
                            {x1, 0, 0, colour, 0, 0}, {x1, 4, 0, colour, 0, 0}, {x0, 4, 0, colour, 0, 0}};
        for (int i = 0; i < 6; ++i) v[5994 + i] = q[i];
        EXPECT_EQ(Pixel(frame * 4 + 1, 1), colour) << "frame " << frame;
        // The next column belongs to the following frame and must still hold the clear colour.
        EXPECT_EQ(Pixel(frame * 4 + 5, 1), kBlack) << "frame " << frame;
        Graphics_EndFrame(true);
        ASSERT_TRUE(Graphics_BeginFrame());
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, BatchDraw, testing::Values(kBatchMethodGrowing, kBatchMethodPool, kBatchMethodMemory),
                         [](const testing::TestParamInfo<int32_t>& info) {
                             // The name becomes part of the test's name, so googletest needs it to
                             // be unique and made of letters, digits or underscores.
                             return std::string(info.param == 0 ? "Growing" : info.param == 1 ? "Pool" : "Memory");
                         });
