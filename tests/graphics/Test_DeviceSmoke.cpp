#include "tests/graphics/GraphicsFixture.h"

TEST_F(GraphicsFixture, ClearsAndDrawsAQuad) {
    ASSERT_TRUE(Graphics_BeginFrame());
    Graphics_Clear(0xFF0000FFu, 1.0f, 0, 1);  // red, 0xAABBGGRR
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
