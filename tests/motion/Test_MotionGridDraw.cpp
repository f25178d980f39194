// A motion grid drawn off screen and read back: free cells green, blocked cells red, nothing
// outside the grid.
#include <gtest/gtest.h>

#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Motion/Motion_Grid.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/support/TestIsolation.h"

using fntest::Call;

namespace {

// Reads single pixels back after drawing, so a test depends on the draw state left by SetUp.
class MotionGridDraw : public FrameFixture {
protected:
    MotionGridDraw() : FrameFixture(7) {}
    void SetUp() override {
        FrameFixture::SetUp();
        test::UseBuiltinTable();
        // The expected colours are fully opaque, so the alpha is set here and not left to whatever
        // ran before.
        Draw_SetAlpha(1.0f);
    }
    // The test does not destroy its own grid; this hook empties the grid table.
    void AfterFrame() override { MotionGrid_FreeAll(); }
};

}  // namespace

TEST_F(MotionGridDraw, CellsAreFilledRedWhenBlockedAndGreenWhenFree) {
    const double grid = Call("mp_grid_create", 4, 2, 3, 2, 8, 8).real();  // x 4..28, y 2..18
    Call("mp_grid_add_cell", grid, 1, 0);
    Call("mp_grid_add_cell", grid, 2, 1);
    Call("mp_grid_draw", grid);
    constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF008000u, kBlack = 0xFF000000u;
    struct Probe {
        int32_t x, y;
        uint32_t colour;
    };
    // With cells 8 wide from x 4, column 0 covers 4..11, column 1 12..19 and column 2 20..27; the
    // rows cover 2..9 and 10..17. Probes at 11 and 12 and at 19 and 20 would show a column shifted
    // by one pixel.
    const Probe probes[] = {
        {4, 2, kGreen},   {11, 9, kGreen},  {12, 2, kRed},   {19, 9, kRed},    {20, 2, kGreen},
        {5, 10, kGreen},  {14, 17, kGreen}, {22, 12, kRed},  {27, 17, kRed},   {3, 5, kBlack},
        {10, 1, kBlack},  {29, 5, kBlack},  {10, 19, kBlack},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << "at (" << p.x << ", " << p.y << ")");
        ExpectNear(Pixel(p.x, p.y), p.colour, 1, "cell colour");
    }
    Call("mp_grid_draw", 99);  // no grid: nothing drawn, nothing reported
    ExpectNear(Pixel(40, 30), kBlack, 0, "untouched");
}
