/*
 * Draws small batches on a live device and reads the pixels back, at the fixture's size, after a
 * resize and with several samples per pixel. The first two tests take their window and device from
 * GraphicsFixture, while the last is a plain TEST that starts them itself and takes them down
 * again. Each test reads before it ends the frame.
 */
#include "Files/Graphics/Graphics_Transform.h"
#include "tests/graphics/GraphicsFixture.h"

TEST_F(GraphicsFixture, ClearsAndDrawsAQuad) {
    ASSERT_TRUE(Graphics_BeginFrame());
    Graphics_Clear(0xFF0000FFu, 1.0f, 0, 1);  // red, 0xAABBGGRR
    // Reads give 0xAARRGGBB, so the red cleared as 0xFF0000FF comes back as 0xFFFF0000.
    EXPECT_EQ(Pixel(10, 10), 0xFFFF0000u);
    auto* v = static_cast<BatchVertexColoured*>(batch_alloc(4, nullptr, 16, 6));
    const uint32_t green = 0xFF00FF00u;
    float x0 = 2, y0 = 3, x1 = 6, y1 = 5;
    v[0] = {x0, y0, 0, green}; v[1] = {x1, y0, 0, green}; v[2] = {x0, y1, 0, green};
    v[3] = {x1, y0, 0, green}; v[4] = {x1, y1, 0, green}; v[5] = {x0, y1, 0, green};
    auto px = Read(0, 0, 8, 8);
    for (int y = 0; y < 8; ++y) {
        std::string row;
        for (int x = 0; x < 8; ++x) row += px[y * 8 + x] == green ? 'G' : (px[y * 8 + x] == 0xFFFF0000u ? '.' : '?');
        printf("%s\n", row.c_str());
    }
    Graphics_EndFrame(true);
}

// A resize on the OpenGL device: the back buffer takes the new size and draws at it.
TEST_F(GraphicsFixture, AResetRebuildsTheBackBufferAtTheNewSize) {
    Window_SetSize(100, 70);
    for (int frame = 0; frame < 10; ++frame) {
        Graphics_DriveResetCountdown();
        ASSERT_TRUE(Graphics_BeginFrame());
        Graphics_EndFrame(true);
    }
    int32_t w, h;
    Graphics_GetBackBufferSize(&w, &h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 70);
    EXPECT_EQ(Graphics_GetPresentParams().backBufferWidth, 100);
    ASSERT_TRUE(Graphics_BeginFrame());
    // A reset returns the device's transforms to identity; frame drawing sets its views again.
    View_SetProjection(0, 0, 100, 70, 0);
    Graphics_Clear(0xFF00FF00u, 1.0f, 0, 1);
    auto* v = static_cast<BatchVertexColoured*>(batch_alloc(4, nullptr, 16, 3));
    v[0] = {90, 60, 0, 0xFFFF0000u};
    v[1] = {100, 60, 0, 0xFFFF0000u};
    // The long side runs along x + y = 160: (90, 60) sums to 150 and is covered, (99, 69) sums to
    // 168 and keeps the clear colour.
    v[2] = {90, 70, 0, 0xFFFF0000u};
    EXPECT_EQ(Pixel(99, 69), 0xFF00FF00u);
    EXPECT_EQ(Pixel(90, 60), 0xFFFF0000u);
    EXPECT_EQ(Pixel(0, 0), 0xFF00FF00u);
    Graphics_EndFrame(true);
}

// Several samples per pixel: drawing and reading back still give the picture.
TEST(GraphicsMultisample, AMultisampledBackBufferReadsBackResolved) {
    Host_SetMessageBoxHandler(RecordBox);
    Window_SetGameSettings(WindowGameSettings{});
    Window_Create(32, 32);
    ASSERT_TRUE(GR_D3D_Init(Window_GetHandle(), 32, 32, 0));
    EXPECT_NE(Graphics_GetMultisampleMask() & 4, 0);
    Graphics_SetWantedMultisample(4);
    // The wanted sample count reaches the present parameters through this reset.
    ASSERT_TRUE(Graphics_ResetDevice());
    EXPECT_EQ(Graphics_GetPresentParams().multiSampleType, 4);
    ASSERT_TRUE(Graphics_BeginFrame());
    View_SetProjection(0, 0, 32, 32, 0);
    Graphics_Clear(0xFF0000FFu, 1.0f, 0, 1);
    auto* v = static_cast<BatchVertexColoured*>(batch_alloc(4, nullptr, 16, 3));
    // The same number as the clear's but blue here, because vertices take 0xAARRGGBB.
    v[0] = {0, 0, 0, 0xFF0000FFu};
    v[1] = {32, 0, 0, 0xFF0000FFu};
    v[2] = {0, 32, 0, 0xFF0000FFu};
    // ReadPixels asks the device directly, so the batched triangle has to be submitted first.
    batch_flush();
    uint32_t px[4];
    ASSERT_EQ(Graphics_GetDevice()->ReadPixels(1, 1, 2, 2, px), GR_OK);
    EXPECT_EQ(px[0], 0xFF0000FFu);
    ASSERT_EQ(Graphics_GetDevice()->ReadPixels(30, 30, 1, 1, px), GR_OK);
    EXPECT_EQ(px[0], 0xFFFF0000u);
    // The pixel's centre is (15.5, 16.5), exactly on x + y = 32, so its samples fall on both
    // sides.
    ASSERT_EQ(Graphics_GetDevice()->ReadPixels(15, 16, 1, 1, px), GR_OK);  // on the diagonal: a blend
    EXPECT_NE(px[0], 0xFF0000FFu);
    EXPECT_NE(px[0], 0xFFFF0000u);
    Graphics_EndFrame(true);
    Graphics_SetWantedMultisample(0);
    Graphics_Shutdown();
    Window_Destroy(Window_GetHandle());
    Host_Shutdown();
    Host_SetMessageBoxHandler(nullptr);
}
