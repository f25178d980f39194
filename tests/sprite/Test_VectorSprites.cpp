// Vector sprites: ".tzs" files written here from the binary layout, read back, drawn off screen
// (solid, gradient and bitmap fills, a line, a clipping layer) and compared pixel by pixel; the
// gradient textures; the shape hit test; draw_shape groups with clipping; tiling; and damaged
// data refused with its reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "Files/Graphics/Graphics_VectorQuality.h"
#include "Files/Sprite/Sprite_Vector.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/object/Instance_TestSupport.h"
#include "tests/sprite/SpriteFileFixture.h"
#include "tests/sprite/Sprite_TestSupport.h"
#include "tests/sprite/Vector_TestWriter.h"
#include "tests/support/TestIsolation.h"

namespace {

using vectortest::Words;

constexpr float kTen = 200;  // 10 pixels in twips

// Items: 1 red square, 2 gradient square (black to white along x), 3 a 2 x 2 bitmap (red, green
// / blue, white), 4 a square filled with it, 5 a green line square, 6 a clip square, 7 a blue
// square. Frame 0 places them; frame 1 holds only the red square.
std::vector<uint8_t> SceneData(int32_t version) {
    Words w;
    vectortest::Header(w, version);
    w.I(7);
    auto solid = [&](uint8_t r, uint8_t g, uint8_t b) { return [&w, r, g, b] { w.I(1).Colour(r, g, b, 255); }; };
    auto square = [&](int32_t fill, int32_t line, bool lineGeometry) {
        return [&w, version, fill, line, lineGeometry] {
            vectortest::SquareRecord(w, version, fill, line, kTen, lineGeometry);
        };
    };
    vectortest::Shape(w, 1, 1, solid(255, 0, 0), 0, 0, square(0, -1, false));
    vectortest::Shape(w, 2, 1,
                      [&] {
                          w.I(2).I(0);
                          if (version >= 8) w.I(-1);
                          w.Matrix(32768.0f / kTen, 0, -16384, 0, 32768.0f / kTen, -16384);
                          w.I(2).I(0).Colour(0, 0, 0, 255).I(255).Colour(255, 255, 255, 255);
                      },
                      0, 0, square(0, -1, false));
    // The bitmap: type 6, 2 x 2 pixels red, green, blue, white. From version 8 on a bitmap is a
    // frame entry of a sprite of the data file instead; a file has none (-1).
    w.I(2).I(3).I(6).I(2).I(2);
    if (version >= 8) {
        w.I(-1);
    } else {
        w.I(16).I(0).I(0);
        w.Colour(255, 0, 0, 255).Colour(0, 255, 0, 255).Colour(0, 0, 255, 255).Colour(255, 255, 255, 255);
    }
    vectortest::Shape(w, 4, 1, [&] { w.I(3).I(1).I(3).Matrix(2.0f / kTen, 0, 0, 0, 2.0f / kTen, 0); }, 0, 0,
                      square(0, -1, false));
    vectortest::Shape(w, 5, 0, [] {}, 1, 0x00FF00FFu, square(-1, 0, true));
    vectortest::Shape(w, 6, 1, solid(255, 255, 0), 0, 0, square(0, -1, false));
    vectortest::Shape(w, 7, 1, solid(0, 0, 255), 0, 0, square(0, -1, false));
    // Frame table: two frames, bounds 0..46 x 0..26 pixels, no masks.
    w.U(0).I(2).F(0).F(46 * 20).F(0).F(26 * 20).I(0).I(0).I(0);
    w.I(7).F(0).F(0).F(0).F(0);
    vectortest::Layer(w, 0, 1, 0, 0, 0);                // red at 0..10
    vectortest::Layer(w, 1, 2, 0, 12 * 20, 0);          // gradient at 12..22
    vectortest::Layer(w, 3, 3, 0, 24 * 20, 0);          // bitmap at 24..34
    vectortest::Layer(w, 4, 4, 0, 36 * 20, 0);          // line at 36..46
    vectortest::Layer(w, 5, 5, 6, -5 * 20, 14 * 20);    // clip -5..5 x 14..24, clips depth 6
    vectortest::Layer(w, 6, 6, 0, 0, 14 * 20);          // blue 0..10 x 14..24, only 0..5 shows
    vectortest::Layer(w, 6, 7, 0, 12 * 20, 14 * 20);    // blue again past the clip: whole
    w.I(1).F(0).F(0).F(0).F(0);
    vectortest::Layer(w, 0, 1, 0, 0, 0);
    return w.bytes;
}

class VectorSprites : public SpriteFileFixture {
protected:
    void TearDown() override {
        SWF_ResetShapeStack();
        SpriteFileFixture::TearDown();
    }
    int32_t AddFile(const char* name, const std::vector<uint8_t>& data, int32_t xo = 0, int32_t yo = 0) {
        WriteFile(name, data.data(), data.size());
        return AddSprite(name, xo, yo);
    }

    test::ScriptErrorCapture errors;
};

}  // namespace

TEST_F(VectorSprites, AFrameDrawsItsFillsLineAndClippingLayer) {
    const int32_t sprite = AddFile("scene.tzs", SceneData(6));
    ASSERT_GE(sprite, 0);
    EXPECT_EQ(fntest::Call("sprite_get_number", sprite).real(), 2);
    EXPECT_EQ(fntest::Call("sprite_get_width", sprite).real(), 46);
    EXPECT_EQ(fntest::Call("sprite_get_height", sprite).real(), 26);
    fntest::Call("draw_sprite", sprite, 0, 2, 2);
    EXPECT_EQ(errors.Take(), "");

    // Solid red: the colour goes through the layer's terms as (255 x 255 / 256) = 254.
    ExpectNear(Pixel(3, 3), 0xFFFD0000u, 2, "red square");
    ExpectNear(Pixel(11, 11), 0xFFFD0000u, 2, "red square's far corner");
    EXPECT_EQ(Pixel(12, 3), kBlack);
    // The gradient runs from black on the left to white on the right.
    const uint32_t left = Pixel(14, 6), right = Pixel(23, 6);
    EXPECT_LT(left & 0xFF, 0x30u) << std::hex << left;
    EXPECT_GT(right & 0xFF, 0xD0u) << std::hex << right;
    EXPECT_EQ((left >> 8) & 0xFF, left & 0xFF) << "grey";
    // The bitmap fill: one texel per 5 x 5 pixels.
    ExpectNear(Pixel(28, 4), 0xFFFF0000u, 2, "bitmap red");
    ExpectNear(Pixel(33, 4), 0xFF00FF00u, 2, "bitmap green");
    ExpectNear(Pixel(28, 10), 0xFF0000FFu, 2, "bitmap blue");
    ExpectNear(Pixel(33, 10), 0xFFFFFFFFu, 2, "bitmap white");
    // The line.
    ExpectNear(Pixel(40, 6), 0xFF00FD00u, 2, "green line");
    // The clipping layer draws nothing of its own and lets the blue square show left of x 5 only.
    ExpectNear(Pixel(3, 20), 0xFF0000FDu, 2, "clipped blue inside");
    EXPECT_EQ(Pixel(9, 20), kBlack) << "clipped away";
    EXPECT_EQ(Pixel(1, 20), kBlack) << "left of the blue square";
    // The layer after the clip's depth draws whole.
    ExpectNear(Pixel(15, 20), 0xFF0000FDu, 2, "unclipped blue");
    ExpectNear(Pixel(23, 25), 0xFF0000FDu, 2, "unclipped blue's far corner");
    // The stencil states are put back.
    EXPECT_EQ(render_state_get(kRenderStateStencilEnable), 0u);
    EXPECT_EQ(render_state_get(kRenderStateColourWriteEnable), 0xFu);
}

TEST_F(VectorSprites, TheDrawTransformsAndTheFrameWraps) {
    const int32_t sprite = AddFile("scene.tzs", SceneData(6), 5, 5);
    ASSERT_GE(sprite, 0);
    // Frame 3 is frame 1 (the red square alone), doubled about the origin (5, 5) at (30, 20).
    fntest::Call("draw_sprite_ext", sprite, 3, 30, 20, 2, 2, 0, 0xFFFFFF, 1);
    ExpectNear(Pixel(21, 11), 0xFFFD0000u, 2, "top left");
    ExpectNear(Pixel(38, 28), 0xFFFD0000u, 2, "bottom right");
    EXPECT_EQ(Pixel(41, 20), kBlack);
    EXPECT_EQ(Pixel(19, 20), kBlack);
    // Twice as wide and turned a quarter about the origin: 10 wide and 20 high about (10, 30).
    fntest::Call("draw_sprite_ext", sprite, 1, 10, 30, 2, 1, 90, 0xFFFFFF, 1);
    ExpectNear(Pixel(6, 21), 0xFFFD0000u, 2, "top");
    ExpectNear(Pixel(14, 39), 0xFFFD0000u, 2, "bottom");
    EXPECT_EQ(Pixel(16, 30), kBlack);
    EXPECT_EQ(Pixel(10, 41), kBlack);
    // A green tint of red is black.
    fntest::Call("draw_sprite_ext", sprite, 1, 55, 40, 1, 1, 0, 0x00FF00, 1);
    ExpectNear(Pixel(54, 39), kBlack, 1, "tinted");
}

TEST_F(VectorSprites, EachVersionReadsItsOwnLayout) {
    // 4: no gradient page word, no fringe counts; 8: page words, bitmaps as frame entries.
    const int32_t old = AddFile("old.tzs", SceneData(4));
    const int32_t paged = AddFile("paged.tzs", SceneData(8));
    ASSERT_GE(old, 0);
    ASSERT_GE(paged, 0);
    fntest::Call("draw_sprite", old, 0, 2, 2);
    ExpectNear(Pixel(3, 3), 0xFFFD0000u, 2, "red square");
    EXPECT_GT(Pixel(23, 6) & 0xFF, 0xD0u);
    ExpectNear(Pixel(28, 4), 0xFFFF0000u, 2, "bitmap red");
    Graphics_Clear(kBlack, 1.0f, 0, 7);
    fntest::Call("draw_sprite", paged, 0, 2, 2);
    ExpectNear(Pixel(3, 3), 0xFFFD0000u, 2, "red square");
    EXPECT_GT(Pixel(23, 6) & 0xFF, 0xD0u);
    EXPECT_EQ(Pixel(28, 4), kBlack) << "a bitmap fill without its entry is skipped";
}

TEST_F(VectorSprites, TilingAlongOneAxisDrawsOneRow) {
    const int32_t sprite = AddFile("scene.tzs", SceneData(6));
    ASSERT_GE(sprite, 0);
    // Frame 1: the red square in a 46-pixel cell; horizontal tiling only, at y 30.
    CSprite* s = sprite_get(sprite);
    s->DrawTiledVector(1, 3, 30, 1, 1, true, false, 0, 0, 64, 48, 0xFFFFFF, 1);
    ExpectNear(Pixel(5, 32), 0xFFFD0000u, 2, "first copy");
    ExpectNear(Pixel(50, 32), 0xFFFD0000u, 2, "second copy, one cell on");
    EXPECT_EQ(Pixel(5, 20), kBlack) << "no copy above";
    EXPECT_EQ(Pixel(5, 44), kBlack) << "no copy below";
}

TEST_F(VectorSprites, ShapesAreHitTestedThroughTheirTriangles) {
    const int32_t sprite = AddFile("scene.tzs", SceneData(6));
    ASSERT_GE(sprite, 0);
    struct Case {
        int32_t id;
        double x, y, angle, xs, ys, px, py;
        bool hit;
    };
    const Case cases[] = {
        {1, 10, 10, 0, 1, 1, 15, 15, true},    // inside the 10 x 10 square at (10, 10)
        {1, 10, 10, 0, 1, 1, 21, 15, false},   // right of it
        {1, 10, 10, 0, 2, 2, 25, 25, true},    // doubled
        {1, 10, 10, 90, 1, 1, 15, 5, true},    // turned a quarter: it lies above
        {1, 10, 10, 90, 1, 1, 15, 15, false},
        {5, 10, 10, 0, 1, 1, 15, 15, false},   // a line has no fill
        {3, 10, 10, 0, 1, 1, 11, 11, false},   // a bitmap is not a shape
        {99, 10, 10, 0, 1, 1, 11, 11, false},  // no such id
    };
    for (const Case& c : cases) {
        fntest::Val r = fntest::Call("collision_shape", sprite, c.id, c.x, c.y, c.angle, c.xs, c.ys, c.px, c.py);
        EXPECT_EQ(r.real() != 0, c.hit) << c.id << " at " << c.px << ", " << c.py << " angle " << c.angle;
    }
}

TEST_F(VectorSprites, DrawShapeGroupsClipTheirShapes) {
    const int32_t sprite = AddFile("scene.tzs", SceneData(6));
    ASSERT_GE(sprite, 0);
    fntest::Call("draw_shape", sprite, -1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1);
    // A clip square at (0, 0) that clips depth 2, then a red square at (5, 5) at depth 2.
    fntest::Call("draw_shape", sprite, 6, 1, 2, 0, 0, 1, 1, 0, 0xFFFFFF, 0xFFFFFF, 1);
    fntest::Call("draw_shape", sprite, 1, 2, 0, 5, 5, 1, 1, 0, 0xFFFFFF, 0xFFFFFF, 1);
    // Depth 3 closes the clip: the blue square at (30, 5) draws whole.
    fntest::Call("draw_shape", sprite, 7, 3, 0, 30, 5, 1, 1, 0, 0xFFFFFF, 0xFFFFFF, 1);
    fntest::Call("draw_shape", sprite, -2, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1);
    ExpectNear(Pixel(7, 7), 0xFFFD0000u, 2, "red inside the clip");
    EXPECT_EQ(Pixel(12, 12), kBlack) << "red outside the clip";
    EXPECT_EQ(Pixel(2, 2), kBlack) << "the clip shape itself draws nothing";
    ExpectNear(Pixel(35, 10), 0xFF0000FDu, 2, "blue unclipped");
    EXPECT_EQ(render_state_get(kRenderStateStencilEnable), 0u);
    // A shape drawn alone, tinted by the colour.
    fntest::Call("draw_shape", sprite, 1, 0, 0, 50, 30, 1, 1, 0, 0x00FF00, 0x00FF00, 1);
    ExpectNear(Pixel(52, 32), kBlack, 1, "red times green");
    fntest::Call("draw_shape", sprite, 6, 0, 0, 50, 30, 1, 1, 0, 0xFF0000, 0xFF0000, 1);
    ExpectNear(Pixel(52, 32), kBlack, 1, "yellow times blue");
    fntest::Call("draw_shape", sprite, 6, 0, 0, 50, 30, 1, 1, 0, 0x00FFFF, 0x00FFFF, 1);
    ExpectNear(Pixel(52, 32), 0xFFFDFD00u, 2, "yellow times yellow");
}

TEST_F(VectorSprites, SmoothingAddsFringesThatFadeOut) {
    Words w;
    vectortest::Header(w, 8);
    w.I(1);
    vectortest::Shape(w, 1, 1, [&] { w.I(1).Colour(255, 255, 255, 255); }, 0, 0,
                      [&] { vectortest::SquareRecord(w, 8, 0, -1, kTen, false, true); });
    w.U(0).I(1).F(0).F(200).F(0).F(200).I(0).I(0).I(0);
    w.I(1).F(0).F(0).F(0).F(0);
    vectortest::Layer(w, 0, 1, 0, 0, 0);
    const int32_t sprite = AddFile("fringe.tzs", w.bytes);
    ASSERT_GE(sprite, 0);
    fntest::Call("draw_enable_swf_aa", 1);
    fntest::Call("draw_sprite", sprite, 0, 20, 20);
    // Inside: white; the pixel just outside the edge is partly covered by the fringe, fading
    // to nothing a pixel out.
    ExpectNear(Pixel(25, 25), 0xFFFDFDFDu, 2, "inside");
    const uint32_t edge = Pixel(19, 25);
    EXPECT_GT(edge & 0xFF, 0x10u) << std::hex << edge;
    EXPECT_LT(edge & 0xFF, 0xF0u) << std::hex << edge;
    EXPECT_EQ(Pixel(17, 25), kBlack);
}

TEST(VectorData, GradientTexelsFollowTheirRatios) {
    VectorFill g;
    g.type = 2;
    g.kind = 1;
    g.ratios = {0, 255};
    g.stops = {0xFF000000u, 0xFFFFFFFFu};
    int32_t w = 0, h = 0;
    const std::vector<uint32_t> radial = SWF_GradientImage(g, &w, &h);
    ASSERT_EQ(w, 64);
    ASSERT_EQ(h, 64);
    EXPECT_EQ(radial[31 * 64 + 31], SWF_GradientColour(g, 0));
    EXPECT_EQ(radial[31 * 64 + 15], SWF_GradientColour(g, 131));
    EXPECT_EQ(radial[31 * 64 + 0], SWF_GradientColour(g, 255));
    EXPECT_EQ(radial[0], SWF_GradientColour(g, 255)) << "clamped past the rim";
    // Between two stops each channel mixes by t = (ratio - r0) x 256 / (r1 - r0).
    // t = 128 x 256 / 255 = 128: 255 x 128 >> 8 twice for alpha, once for the colours.
    EXPECT_EQ(SWF_GradientColour(g, 128), 0xFE7F7F7Fu);
    g.ratios = {64, 192};
    EXPECT_EQ(SWF_GradientColour(g, 10), 0xFF000000u) << "below the first stop";
    EXPECT_EQ(SWF_GradientColour(g, 200), 0xFFFFFFFFu) << "past the last stop";
    g.kind = 0;
    const std::vector<uint32_t> linear = SWF_GradientImage(g, &w, &h);
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(linear[128], SWF_GradientColour(g, 128));
    g.kind = 5;
    EXPECT_TRUE(SWF_GradientImage(g, &w, &h).empty());
    g.stops.clear();
    g.ratios.clear();
    EXPECT_EQ(SWF_GradientColour(g, 10), 0u);
}

TEST(VectorData, DamagedDataIsRefusedWithItsReason) {
    const std::vector<uint8_t> good = SceneData(6);
    std::string error;
    VectorData* d = VectorData_Parse(good.data(), uint32_t(good.size()), false, &error);
    ASSERT_NE(d, nullptr) << error;
    EXPECT_EQ(d->items.size(), 7u);
    EXPECT_EQ(d->frames.size(), 2u);
    EXPECT_EQ(d->frames[0].layers.size(), 7u);
    VectorData_Free(d);

    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        const char* reason;
    };
    auto patched = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> b = good;
        for (int s = 0; s < 4; ++s) b[at + size_t(s)] = uint8_t(value >> (8 * s));
        return b;
    };
    std::vector<uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2));
    Words bigMask;
    vectortest::Header(bigMask, 6);
    bigMask.I(0).U(0).I(0).F(0).F(0).F(0).F(0).I(1).I(100).I(100).I(2).Raw({0xFF, 0xFF});
    Words jpeg;
    jpeg.U(0x80000000u | 1000u).I(8).I(0);
    // Offsets in the good data: the item count 8, the first item's subshape count 36, its
    // record's triangle count 80 and its first triangle index 140.
    const Case cases[] = {
        {"cut in half", cut, "runs past the end of the data"},
        {"item count past the end", patched(8, 100000), "the item count of 100000 runs past the end of the data"},
        {"subshape count past the end", patched(36, 0x10000000u), "a shape's subshape count"},
        {"triangle count past the end", patched(80, 0x01000000u), "a geometry record's arrays run past the end"},
        {"index out of range", patched(140, 7), "an index 7 past 4 points"},
        {"JPEG tables past the end", jpeg.bytes, "the JPEG tables run past the end of the data"},
        {"a mask its runs cannot cover", bigMask.bytes, "a mask of 2 runs cannot cover 100 x 100 pixels"},
        {"nothing", {}, "no vector data"},
    };
    for (const Case& c : cases) {
        error.clear();
        EXPECT_EQ(VectorData_Parse(c.data.data(), uint32_t(c.data.size()), false, &error), nullptr) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST_F(VectorSprites, ADamagedFileIsNotAdded) {
    std::vector<uint8_t> data = SceneData(6);
    data.resize(data.size() - 40);
    EXPECT_EQ(AddFile("damaged.tzs", data), -1);
    EXPECT_EQ(AddFile("empty.tzs", {}), -1);
}

TEST_F(VectorSprites, ARecordWithTooManyPointsIsSkippedAndTheRestDrawn) {
    Words w;
    vectortest::Header(w, 6);
    w.I(1);
    // One shape, two records: 65,537 points with one triangle, then a square.
    w.I(1).I(1).F(0).F(0).F(0).F(0).I(1);
    w.I(1).I(0).I(2);
    w.I(1).Colour(255, 255, 255, 255);
    w.U(0).I(0).I(-1).I(65537).I(0).I(1).I(0).I(0).I(0).I(0).I(0).I(0);
    for (int32_t i = 0; i < 65537; ++i) w.F(float(i % 3) * 200).F(float(i % 2) * 200);
    w.U(0).U(1).U(2);
    vectortest::SquareRecord(w, 6, 0, -1, kTen, false);
    w.U(0).I(1).F(0).F(200).F(0).F(200).I(0).I(0).I(0);
    w.I(1).F(0).F(0).F(0).F(0);
    vectortest::Layer(w, 0, 1, 0, 0, 0);
    const int32_t sprite = AddFile("many.tzs", w.bytes);
    ASSERT_GE(sprite, 0);
    test::ConsoleCapture console;
    fntest::Call("draw_sprite", sprite, 0, 20, 20);
    EXPECT_EQ(console.Text(), "SWF subshape has too many verts!!\n");
    ExpectNear(Pixel(25, 25), 0xFFFDFDFDu, 2, "the square after it");
}

TEST_F(VectorSprites, MasksComeFromTheirRuns) {
    Words w;
    vectortest::Header(w, 6);
    w.I(0);
    // One empty frame, one 4 x 2 mask: four solid pixels, then four empty ones.
    w.U(0).I(1).F(0).F(80).F(0).F(40).I(1).I(4).I(2);
    w.I(0).F(0).F(0).F(0).F(0);
    w.I(2).Raw({0x83, 0x03});
    const int32_t sprite = AddFile("masked.tzs", w.bytes, 1, 1);
    ASSERT_GE(sprite, 0);
    const CSprite* s = sprite_get(sprite);
    EXPECT_EQ(s->kind, kSpriteVector);
    EXPECT_EQ(s->width, 4);
    EXPECT_EQ(s->height, 2);
    EXPECT_TRUE(s->precise);
    EXPECT_EQ(s->xorigin, 1);
    ASSERT_EQ(s->maskCount, 1);
    EXPECT_EQ(std::vector<uint8_t>(s->masks[0].bytes, s->masks[0].bytes + 8),
              (std::vector<uint8_t>{1, 1, 1, 1, 0, 0, 0, 0}));
}
