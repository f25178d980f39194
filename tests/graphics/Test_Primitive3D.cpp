// Three-dimensional primitives: vertex colours and defaults, the continuation kept when a full
// primitive is drawn part way, and a primitive read back off screen.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <vector>

#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Primitive3D.h"
#include "tests/graphics/GraphicsFixture.h"

namespace {

// The held vertices and the draw colour live outside the fixture, so both are put into a known
// state before a test body runs. The expected colours of vertices added without one rest on the
// white and full alpha set here.
class Primitive3D : public ::testing::Test {
protected:
    void SetUp() override {
        Primitive3D_Reset();
        Draw_SetColour(0xFFFFFF);
        Draw_SetAlpha(1.0f);
    }
    void TearDown() override { Primitive3D_Reset(); }
    // The x of each vertex held, which the tests set to the vertex's number.
    static std::vector<float> Held() {
        // Copied out so that a whole held sequence compares with one EXPECT_EQ. Vertex numbers up
        // to 1000 are exact in a float.
        std::vector<float> xs;
        for (int32_t k = 0; k < Primitive3D_Count(); ++k) xs.push_back(Primitive3D_Vertices()[k].x);
        return xs;
    }
};

TEST_F(Primitive3D, EachAdderFillsWhatItIsGivenAndDefaultsTheRest) {
    struct Case {
        const char* adder;
        std::function<void()> add;
        BatchVertexNormal expected;
    };
    const uint32_t draw = 0xFFFFFFFEu;  // white, lowest blue bit cleared
    const uint32_t red = 0xFFFF0000u;   // 0x0000FF given with alpha 1
    const Case kCases[] = {
        {"plain", [] { Primitive3D_Vertex(1, 2, 3); }, {1, 2, 3, 0, 0, 0, draw, 0, 0}},
        {"colour", [] { Primitive3D_VertexColour(1, 2, 3, 0x0000FF, 1); }, {1, 2, 3, 0, 0, 0, red, 0, 0}},
        {"texture", [] { Primitive3D_VertexTexture(1, 2, 3, 0.5f, 0.25f); }, {1, 2, 3, 0, 0, 0, draw, 0.5f, 0.25f}},
        {"texture colour", [] { Primitive3D_VertexTextureColour(1, 2, 3, 0.5f, 0.25f, 0x0000FF, 1); },
         {1, 2, 3, 0, 0, 0, red, 0.5f, 0.25f}},
        {"normal", [] { Primitive3D_VertexNormal(1, 2, 3, 0, 0, 1); }, {1, 2, 3, 0, 0, 1, draw, 0, 0}},
        {"normal colour", [] { Primitive3D_VertexNormalColour(1, 2, 3, 0, 1, 0, 0x0000FF, 1); },
         {1, 2, 3, 0, 1, 0, red, 0, 0}},
        {"normal texture", [] { Primitive3D_VertexNormalTexture(1, 2, 3, 1, 0, 0, 0.5f, 1); },
         {1, 2, 3, 1, 0, 0, draw, 0.5f, 1}},
        {"all", [] { Primitive3D_VertexNormalTextureColour(1, 2, 3, 0, 0, -1, 1, 0.5f, 0x0000FF, 1); },
         {1, 2, 3, 0, 0, -1, red, 1, 0.5f}},
    };
    for (const Case& c : kCases) {
        // Begin has to drop the vertex left by the case before, or the count below would be 2.
        Primitive3D_Begin(4, -1);
        c.add();
        ASSERT_EQ(Primitive3D_Count(), 1) << c.adder;
        const BatchVertexNormal& v = Primitive3D_Vertices()[0];
        // Compared byte for byte, so position, normal, colour and texture coordinates must match
        // exactly, the defaulted zeros included.
        EXPECT_EQ(memcmp(&v, &c.expected, sizeof v), 0) << c.adder << std::hex << " colour 0x" << v.colour;
    }
}

TEST_F(Primitive3D, AGivenColourSetsTheLowRedBitAndClampsItsAlpha) {
    struct Case {
        uint32_t colour;
        float alpha;
        uint32_t expected;
    };
    // Colours are given with red in the low byte and stored with red above green above blue.
    // 0x123456 has red 0x56, which becomes 0x57, then green 0x34 and blue 0x12; alpha -1 clamps to
    // 0, giving 0x00573412.
    static const Case kCases[] = {
        {0x0000FF, 1.0f, 0xFFFF0000u}, {0x000000, 1.0f, 0xFF010000u}, {0xFF0000, 0.0f, 0x000100FFu},
        {0x00FF00, 2.0f, 0xFF01FF00u}, {0x123456, -1.0f, 0x00573412u},
    };
    // A handful of points stays far below the count at which a primitive is drawn part way, so
    // vertex k still belongs to case k.
    Primitive3D_Begin(1, -1);
    for (const Case& c : kCases) Primitive3D_VertexColour(0, 0, 0, c.colour, c.alpha);
    for (size_t k = 0; k < std::size(kCases); ++k)
        EXPECT_EQ(Primitive3D_Vertices()[k].colour, kCases[k].expected) << std::hex << kCases[k].colour;
    // The draw colour with its alpha, the lowest blue bit cleared.
    Draw_SetColour(0xFF0000);
    Draw_SetAlpha(0.5f);
    Primitive3D_Vertex(0, 0, 0);
    // The alpha byte is taken from the draw state, so the test does not fix how 0.5 is rounded.
    EXPECT_EQ(Primitive3D_Vertices()[std::size(kCases)].colour, (Draw_GetColourARGB() & 0xFF000000u) | 0x0000FEu);
}

TEST_F(Primitive3D, AFullPrimitiveIsDrawnAndKeepsWhatContinuesIt) {
    struct Case {
        const char* what;
        int32_t kind;
        int32_t added;
        std::vector<float> held;
    };
    // A primitive is drawn once 1000 vertices are in. Points and lines then keep nothing, a line
    // strip its last vertex, a triangle strip its last two and a fan its hub and last; vertex 1000
    // follows. A triangle list draws 333 triangles from 999 vertices, leaving vertex 999.
    const Case kCases[] = {
        {"point list", 1, 1001, {1000}},
        {"line list", 2, 1001, {1000}},
        {"line strip", 3, 1001, {999, 1000}},
        {"triangle list", 4, 1000, {999}},
        {"triangle strip, even", 5, 1001, {998, 999, 1000}},
        {"triangle fan", 6, 1001, {0, 999, 1000}},
        {"no kind", 0, 5, {}},
    };
    for (const Case& c : kCases) {
        Primitive3D_Begin(c.kind, -1);
        for (int32_t k = 0; k < c.added; ++k) Primitive3D_Vertex(float(k), 0, 0);
        EXPECT_EQ(Held(), c.held) << c.what;
    }
    // An odd strip doubles its second-last vertex so that later triangles keep their winding.
    Primitive3D_Begin(5, -1);
    for (int32_t k = 0; k < 5; ++k) Primitive3D_Vertex(float(k), 0, 0);
    Primitive3D_Flush();
    // The next vertex, 5, then makes 3,3,4, which has no area, and 3,4,5 in second place, the odd
    // place it had in the unbroken strip.
    EXPECT_EQ(Held(), (std::vector<float>{3, 3, 4}));
}

class Primitive3DDrawing : public FrameFixture {};

TEST_F(Primitive3DDrawing, ATriangleOfColouredVerticesIsDrawn) {
    Primitive3D_Begin(4, -1);
    Primitive3D_VertexColour(0, 0, 0, 0x00FF00, 1);
    Primitive3D_VertexColour(64, 0, 0, 0x00FF00, 1);
    Primitive3D_VertexColour(0, 48, 0, 0x00FF00, 1);
    Primitive3D_End();
    // The tolerance is needed because the stored green carries the low red bit, 0xFF01FF00.
    ExpectNear(Pixel(5, 5), 0xFF00FF00u, 2, "inside");
    // Beyond the slanted edge: 60/64 + 44/48 is more than 1, so the background remains.
    EXPECT_EQ(Pixel(60, 44), 0xFF000000u);
    Primitive3D_Reset();
}

}  // namespace
