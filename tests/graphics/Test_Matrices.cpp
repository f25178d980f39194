// World, view and projection matrices, the half-pixel rule and clearing, read back.
#include <cstring>

#include "Files/Graphics/Graphics_Transform.h"
#include "tests/graphics/GraphicsFixture.h"

namespace {

// Colours as they are read back: alpha, red, green, blue from the top byte down. Map and Pixel
// comparisons use the whole word, so alpha has to match too, and kBlack is the colour SetUp clears
// to.
constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kBlack = 0xFF000000u;

// Sixteen floats row by row, the layout passed to set_transform and got back from get_transform.
// Points are row vectors, so a translation sits in m[12] to m[14].
struct Matrix {
    float m[16];
};

Matrix Identity() { return Matrix{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; }

Matrix Translation(float x, float y, float z = 0) {
    Matrix r = Identity();
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

// Scales x and y and leaves z alone, so a scaled quad keeps the depth it was given.
Matrix Scaling(float s) {
    Matrix r = Identity();
    r.m[0] = r.m[5] = s;
    return r;
}

// Pixels to clip space, y down, z unchanged: the row-vector form of a 2-D pixel projection.
Matrix PixelProjection(float w, float h) { return Matrix{{2 / w, 0, 0, 0, 0, -2 / h, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1}}; }

// With row vectors, a is applied first and b second. Product(Scaling(2), Translation(7, -3)) takes
// x = 1 to 2 * 1 + 7 = 9; the other order would give (1 + 7) * 2 = 16.
Matrix Product(const Matrix& a, const Matrix& b) {
    // The sums are added up in place, so the result has to start from zeros.
    Matrix r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k) r.m[i * 4 + j] += a.m[i * 4 + k] * b.m[k * 4 + j];
    return r;
}

// Queues a rectangle as two triangles with the same winding. The last argument of batch_alloc has
// to match the six vertices written here. The vertices go into the batch, so code that goes
// straight to the device must flush first.
void Quad(float x0, float y0, float x1, float y1, uint32_t c, float z = 0) {
    auto* v = static_cast<BatchVertexColoured*>(batch_alloc(4, nullptr, 16, 6));
    v[0] = {x0, y0, z, c}; v[1] = {x1, y0, z, c}; v[2] = {x0, y1, z, c};
    v[3] = {x1, y0, z, c}; v[4] = {x1, y1, z, c}; v[5] = {x0, y1, z, c};
}

class MatrixTest : public GraphicsFixture {
protected:
    static constexpr int32_t kW = 640, kH = 480;
    void SetUp() override {
        Start(kW, kH, 0);
        // When this fails, the rest of SetUp and the test body are skipped, but TearDown still
        // runs.
        ASSERT_TRUE(m_started);
        ASSERT_TRUE(Graphics_BeginFrame());
        // The last argument holds the clear flags: 1 is colour, 2 is depth. The clear has to
        // follow Graphics_BeginFrame, because without an open scene it does nothing.
        Graphics_Clear(0xFF000000u, 1.0f, 0, 1);
        set_transform(kMatrixWorld, Identity().m);
        set_transform(kMatrixView, Identity().m);
        set_transform(kMatrixProjection, PixelProjection(kW, kH).m);
    }
    void TearDown() override {
        Graphics_EndFrame(false);
        GraphicsFixture::TearDown();
    }
    // Which pixels of a small area hold the colour, as rows of '#' and '.'.
    std::string Map(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
        // The area comes back row by row, so pixel (c, r) of it is at r * w + c. A '.' means any
        // other colour, not just the background.
        auto px = Read(x, y, w, h);
        std::string s;
        for (int32_t r = 0; r < h; ++r) {
            for (int32_t c = 0; c < w; ++c) s += px[size_t(r * w + c)] == colour ? '#' : '.';
            s += '\n';
        }
        return s;
    }
};

}  // namespace

TEST_F(MatrixTest, TheProjectionIsStoredHalfAPixelAway) {
    // With the identity, what shows up in the last row is just the nudge. A pixel is 2 / 640 wide
    // in clip space, so half of one is 1 / 640 = 0.0015625 to the left; clip y points up, so half
    // a pixel up is +1 / 480.
    set_transform(kMatrixProjection, Identity().m);
    float p[16];
    get_transform(kMatrixProjection, p);
    EXPECT_FLOAT_EQ(p[12], -0.0015625f);
    EXPECT_FLOAT_EQ(p[13], 0.0020833333f);
    EXPECT_FLOAT_EQ(p[14], 0.0f);
    EXPECT_FLOAT_EQ(p[15], 1.0f);
    // View and world are stored as given.
    Matrix t = Translation(3, 4, 5);
    set_transform(kMatrixView, t.m);
    float v[16];
    get_transform(kMatrixView, v);
    // Compared bit for bit, so even a tiny nudge in the view would show.
    EXPECT_EQ(memcmp(v, t.m, sizeof v), 0);
}

TEST_F(MatrixTest, ProductsFollowEveryChange) {
    // Scaling comes first, so the move stays (7, -3). After the view the last row holds 7 - 20 =
    // -13 and -3 + 10 = 7.
    Matrix world = Product(Scaling(2), Translation(7, -3));
    Matrix view = Translation(-20, 10);
    set_transform(kMatrixWorld, world.m);
    set_transform(kMatrixView, view.m);
    float projection[16], wv[16], wvp[16];
    // The projection is read back instead of built again, because the stored one carries the
    // half-pixel nudge and the full product is made from that one.
    get_transform(kMatrixProjection, projection);
    get_transform(kMatrixWorldView, wv);
    get_transform(kMatrixWorldViewProjection, wvp);
    Matrix expectedWv = Product(world, view);
    Matrix p;
    memcpy(p.m, projection, sizeof p.m);
    Matrix expectedWvp = Product(expectedWv, p);
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(wv[i], expectedWv.m[i]) << i;
        EXPECT_FLOAT_EQ(wvp[i], expectedWvp.m[i]) << i;
    }
}

TEST_F(MatrixTest, WorldViewAndProjectionMoveWhatIsDrawn) {
    set_transform(kMatrixWorld, Translation(10, 5).m);
    Quad(0, 0, 4, 4, kRed);
    // The window starts one pixel outside the expected square, at (9, 4), so its ring of dots
    // catches a square that is too large or shifted.
    EXPECT_EQ(Map(9, 4, 6, 6, kRed), "......\n.####.\n.####.\n.####.\n.####.\n......\n");

    set_transform(kMatrixWorld, Scaling(2).m);
    set_transform(kMatrixView, Translation(20, 0).m);
    Quad(1, 1, 3, 3, kGreen);  // scaled to (2, 2)-(6, 6), then moved 20 right
    EXPECT_EQ(Map(21, 1, 6, 6, kGreen), "......\n.####.\n.####.\n.####.\n.####.\n......\n");

    set_transform(kMatrixWorld, Identity().m);
    set_transform(kMatrixView, Identity().m);
    // Scaling goes in front of the pixel projection, so it works in pixels: 10 to 11 becomes 30 to
    // 33, which is columns and rows 30, 31 and 32.
    set_transform(kMatrixProjection, Product(Scaling(3), PixelProjection(kW, kH)).m);
    Quad(10, 10, 11, 11, kBlue);  // three pixels a unit
    EXPECT_EQ(Map(29, 29, 5, 5, kBlue), ".....\n.###.\n.###.\n.###.\n.....\n");
}

// Pixel centres lie on whole coordinates for the engine, and projections move by half a
// pixel: a one-unit square on whole coordinates covers exactly its pixel.
TEST_F(MatrixTest, TheHalfPixelRuleCoversExactlyThePixelOfAUnitSquare) {
    Quad(0, 0, 1, 1, kRed);
    Quad(5, 2, 6, 3, kRed);
    EXPECT_EQ(Map(0, 0, 8, 4, kRed), "#.......\n........\n.....#..\n........\n");

    // Off half a pixel: a square between pixel centres.
    Quad(10.5f, 0.5f, 11.5f, 1.5f, kGreen);
    // The nudge takes 10.5 to 11.5 down to 10 to 11 and 0.5 to 1.5 down to 0 to 1. The left and
    // top edges then lie on pixel centres and count as covered, so pixel (10, 0) is filled.
    EXPECT_EQ(Map(9, 0, 4, 3, kGreen), ".#..\n....\n....\n");
    Graphics_SetHalfPixelOption(false);
    // The nudge goes in when a projection is set, so changing the option needs the projection set
    // again. Unmoved, 20.5 to 21.5 holds the centre of column 21 and 0.5 to 1.5 that of row 1.
    set_transform(kMatrixProjection, PixelProjection(kW, kH).m);
    Quad(20.5f, 0.5f, 21.5f, 1.5f, kBlue);
    EXPECT_EQ(Map(19, 0, 4, 3, kBlue), "....\n..#.\n....\n");
    Graphics_SetHalfPixelOption(true);
}

TEST_F(MatrixTest, ClearsNeedFlagsAndAnOpenScene) {
    // Clear colours have red in the lowest byte, the reverse of what is read back: 0xFF0000FF is
    // red and would read as 0xFFFF0000. With no flags the pixel has to stay black.
    Graphics_Clear(0xFF0000FFu, 1.0f, 0, 0);
    EXPECT_EQ(Pixel(3, 3), kBlack);
    Graphics_EndFrame(false);
    Graphics_Clear(0xFF0000FFu, 1.0f, 0, 1);
    EXPECT_EQ(Pixel(3, 3), kBlack);
    ASSERT_TRUE(Graphics_BeginFrame());
    Graphics_Clear(0x00FF0000u, 1.0f, 0, 1);  // alpha 0
    // 0x00FF0000 is blue with alpha 0 in the order Graphics_Clear takes, and the zero alpha is
    // stored as given.
    EXPECT_EQ(Pixel(3, 3), 0x000000FFu);
}

TEST_F(MatrixTest, AClearFillsTheViewportWhateverTheWriteMask) {
    Graphics_SetColourWriteEnable(false, false, false, false);
    Graphics_SetViewport(10, 10, 20, 20);
    Graphics_Clear(0xFF0000FFu, 1.0f, 0, 1);
    Graphics_SetColourWriteEnable(true, true, true, true);
    // The viewport covers 10 to 29 both ways, so this row of 22 pixels from column 9 has one
    // untouched pixel at each end. The checks below do the same for the rows above and below it.
    EXPECT_EQ(Map(9, 10, 22, 1, kRed), ".####################.\n");
    EXPECT_EQ(Pixel(10, 9), kBlack);
    EXPECT_EQ(Pixel(10, 30), kBlack);
    EXPECT_EQ(Pixel(29, 29), kRed);
    Graphics_SetViewport(0, 0, kW, kH);
}

TEST_F(MatrixTest, ADepthClearLeavesTheColours) {
    render_state_set(kRenderStateZEnable, 1);
    render_state_set(kRenderStateZFunc, 2);  // less
    Quad(0, 0, 4, 4, kRed, 0.5f);
    Quad(0, 0, 4, 4, kGreen, 0.7f);  // behind the red one
    EXPECT_EQ(Pixel(1, 1), kRed);
    // Flag 2 alone: the colour 0 passed here must not reach the picture. The depth goes from 0.5
    // back to 1, so the green quad at 0.7 that was hidden before now passes.
    Graphics_Clear(0, 1.0f, 0, 2);
    EXPECT_EQ(Pixel(1, 1), kRed);
    Quad(0, 0, 4, 4, kGreen, 0.7f);
    EXPECT_EQ(Pixel(1, 1), kGreen);
    render_state_set(kRenderStateZEnable, 0);
}

// Depth and stencil clears of the device: a whole clear after a partial one to another value, or
// after a draw that wrote depth, reaches every pixel again.
TEST_F(MatrixTest, AWholeDepthClearAfterAPartialOneOrADrawReachesEveryPixel) {
    // Clears made on the device itself do not go through Graphics_Clear, so this test decides what
    // is flushed and in which order.
    IGrDevice* device = Graphics_GetDevice();
    const uint32_t depthAndStencil = GRCLEAR_ZBUFFER | GRCLEAR_STENCIL;
    render_state_set(kRenderStateZEnable, 1);
    render_state_set(kRenderStateZFunc, 2);  // less
    ASSERT_EQ(device->Clear(depthAndStencil, 0, 1.0f, 0), GR_OK);
    Graphics_SetViewport(0, 0, 2, 2);
    ASSERT_EQ(device->Clear(depthAndStencil, 0, 0.0f, 0), GR_OK);  // the corner to depth 0
    Graphics_SetViewport(0, 0, kW, kH);
    ASSERT_EQ(device->Clear(depthAndStencil, 0, 1.0f, 0), GR_OK);
    // Had the whole clear missed the corner, its depth would still be 0 and 0.7 would fail the
    // less test there. Pixel (1, 1) lies in the 2 by 2 corner and (3, 3) outside it.
    Quad(0, 0, 4, 4, kGreen, 0.7f);
    EXPECT_EQ(Pixel(1, 1), kGreen) << "in the corner";
    EXPECT_EQ(Pixel(3, 3), kGreen);
    // Depth written by a draw between two same clears.
    Quad(0, 0, 4, 4, kRed, 0.5f);
    // The red quad has to write its depth before the device clears. Left in the batch, it would be
    // drawn after the clear, and the green one would fail with 0.7 against 0.5.
    batch_flush();
    ASSERT_EQ(device->Clear(depthAndStencil, 0, 1.0f, 0), GR_OK);
    Quad(0, 0, 4, 4, kGreen, 0.7f);
    EXPECT_EQ(Pixel(1, 1), kGreen) << "after a draw";
    // Depth written, then the corner cleared to the value the whole buffer is cleared to next.
    Quad(0, 0, 4, 4, kRed, 0.5f);
    batch_flush();
    Graphics_SetViewport(0, 0, 2, 2);
    ASSERT_EQ(device->Clear(depthAndStencil, 0, 1.0f, 0), GR_OK);
    Graphics_SetViewport(0, 0, kW, kH);
    // The same values as the clear just before, but that one reached just the corner. Outside it
    // the depth is still 0.5, so this clear may not be dropped as a repeat.
    ASSERT_EQ(device->Clear(depthAndStencil, 0, 1.0f, 0), GR_OK);
    Quad(0, 0, 4, 4, kGreen, 0.7f);
    EXPECT_EQ(Pixel(3, 3), kGreen) << "beside a cleared corner";
    render_state_set(kRenderStateZEnable, 0);
}

TEST_F(MatrixTest, AManualClearDrawsOverEverythingAndPutsTheStateBack) {
    // A manual clear is drawn, so blending, culling and the write mask could all spoil it. They
    // are set to awkward values first, then applied, so that the snapshots below hold the settled
    // state.
    Graphics_SetManualClear(true);
    Graphics_SetBlendMode(kBlendModeAdd);
    Graphics_SetCulling(true);
    Graphics_SetColourWriteEnable(true, false, true, false);
    gpu_state_apply();
    float before[3][16];
    for (int i = 0; i < 3; ++i) get_transform(i, before[i]);
    uint32_t states[kRenderStateCount];
    for (int i = 0; i < kRenderStateCount; ++i) states[i] = render_state_get(i);
    int32_t depth = gpu_state_depth();

    Graphics_Clear(0xFF0000FFu, 0.3f, 0, 3);
    auto px = Read(0, 0, kW, kH);
    int wrong = 0;
    // Counted first and checked once, so a failure gives one message instead of up to 640 * 480 =
    // 307200.
    for (uint32_t p : px) wrong += p != kRed;
    EXPECT_EQ(wrong, 0);

    for (int i = 0; i < 3; ++i) {
        float after[16];
        get_transform(i, after);
        EXPECT_EQ(memcmp(after, before[i], sizeof after), 0) << "matrix " << i;
    }
    for (int i = 0; i < kRenderStateCount; ++i) EXPECT_EQ(render_state_get(i), states[i]) << "state " << i;
    EXPECT_EQ(gpu_state_depth(), depth);
    EXPECT_TRUE(Graphics_GetHalfPixelOption());

    // The depth written is the clear's depth.
    Graphics_SetBlendMode(kBlendModeNormal);
    Graphics_SetCulling(false);
    Graphics_SetColourWriteEnable(true, true, true, true);
    render_state_set(kRenderStateZEnable, 1);
    render_state_set(kRenderStateZFunc, 2);
    // The clear left depth 0.3. Green at 0.5 is behind it and must not show, while blue at 0.2 is
    // in front.
    Quad(0, 0, 4, 4, kGreen, 0.5f);
    Quad(4, 0, 8, 4, kBlue, 0.2f);
    EXPECT_EQ(Pixel(1, 1), kRed);
    EXPECT_EQ(Pixel(5, 1), kBlue);
    // Depth alone: colours stay.
    Graphics_Clear(0xFF00FF00u, 1.0f, 0, 2);
    Quad(0, 0, 4, 4, kGreen, 0.5f);
    EXPECT_EQ(Pixel(1, 1), kGreen);
    // No quad covered this pixel, so it still has the red of the first clear; the green passed
    // with the depth-only clear was not used.
    EXPECT_EQ(Pixel(9, 1), kRed);
    render_state_set(kRenderStateZEnable, 0);
    Graphics_SetManualClear(false);
}
