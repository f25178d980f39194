// Lights: the table the light built-ins keep and draw_light_get reports, their index refusals,
// and what the device makes of them: directional and point lights falling off as defined, the
// ambient light, and lighting switched off.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Files/Function/Function_D3D.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Lights.h"
#include "Files/Graphics/Graphics_Primitive3D.h"
#include "Files/Graphics/Graphics_StateCache.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/graphics/FakeDevice.h"
#include "tests/graphics/GraphicsFixture.h"

namespace {

using fntest::Call;
using fntest::Numbers;

// 2^32 - 1, or 0xFFFFFFFF: the white given as 0xFFFFFF reads back with its alpha byte set to 255.
constexpr double kWhiteRead = 4294967295.0;

class Lights : public ::testing::Test {
protected:
    // The tests reach the light functions by name through Call, so these have to be registered
    // before a test body starts.
    fntest::ScopedBuiltins builtins{{"d3d_light_enable", Graphics3D_RegisterBuiltins}};
    test::ScriptErrorCapture errors;
};

}  // namespace

TEST_F(Lights, ADirectionalLightStoresTheWayTowardsItAndReadsBackInSevenNumbers) {
    // The length of 2 is divided out and the sign turned: (0, 0, 2) is stored as (-0, -0, -1).
    Call("d3d_light_define_direction", 0, 0, 0, 2, 0xFFFFFF);
    Call("d3d_light_enable", 0, 1);
    const LightEntry& light = Lights_Entry(0);
    EXPECT_EQ(light.direction[2], -1.0f);
    // -0.0 compares equal to 0.0, so only the sign bit shows that the zero was negated too.
    EXPECT_TRUE(std::signbit(light.direction[0]));
    EXPECT_EQ(light.direction[3], 1.0f);
    // In order: enabled, kind (0 directional, 1 point), three numbers of direction or position,
    // then the fourth (1 for a direction, the range for a point light), and the colour.
    EXPECT_EQ(Numbers(Call("draw_light_get", 0)), (std::vector<double>{1, 0, -0.0, -0.0, -1, 1, kWhiteRead}));
    // The colour reads back alpha, blue, green, red from the top byte down.
    Call("draw_light_define_direction", 1, 3, 0, 4, 0x204080);
    // (3, 0, 4) has length 5, hence -0.6 and -0.8. The values are written as floats because the
    // table stores floats; a double 0.6 would not be equal. The colour 0x204080 comes back as
    // 0xFF204080, which is 4280303744.
    EXPECT_EQ(Numbers(Call("draw_light_get", 1)), (std::vector<double>{0, 0, -0.6f, -0.0, -0.8f, 1, 4280303744.0}));
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(Lights, APointLightReplacesADirectionalOneAtItsIndex) {
    Call("d3d_light_define_direction", 3, 1, 0, 0, 0xFFFFFF);
    Call("draw_light_define_point", 3, 10, 20, 30, 50, 0x0000FF);
    const LightEntry& light = Lights_Entry(3);
    EXPECT_EQ(light.type, kLightPoint);
    for (float d : light.direction) EXPECT_EQ(d, 0.0f);
    // The first number is 0 because defining a light doesn't switch it on. The colour is
    // 0xFF0000FF in decimal.
    EXPECT_EQ(Numbers(Call("draw_light_get", 3)), (std::vector<double>{0, 1, 10, 20, 30, 50, 4278190335.0}));
}

TEST_F(Lights, IndexRefusalsAndTheLightsNeverDefined) {
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* message;
    };
    // The enable and define functions share this message under both their names; draw_light_get
    // has its own texts.
    const char* range = "Light index out of range - must be between 0 and 7 (inclusive)";
    const Case kCases[] = {
        {"enable 8", [] { Call("d3d_light_enable", 8, 1); }, range},
        {"enable -1", [] { Call("draw_light_enable", -1, 1); }, range},
        {"direction 8", [] { Call("d3d_light_define_direction", 8, 0, 0, 1, 0); }, range},
        {"point -1", [] { Call("d3d_light_define_point", -1, 0, 0, 1, 5, 0); }, range},
        {"get 8", [] { Call("draw_light_get", 8); }, "draw_light_get() - light index out of range"},
        {"get without index", [] { Call("draw_light_get"); },
         "draw_light_get() - wrong number of arguments - should take light index"},
    };
    for (const Case& c : kCases) {
        c.call();
        // Take has to empty the capture as well, since each case is compared with its own message
        // alone.
        EXPECT_EQ(errors.Take(), c.message) << c.what;
    }
    // The two refused enable calls must not have switched on any valid entry.
    for (int32_t i = 0; i < kLightCount; ++i) EXPECT_EQ(Lights_Entry(i).enabled, 0.0f) << i;
    // An index in range that was never defined is no error: all seven numbers are 0, the colour
    // too, without the alpha byte that a defined light has.
    EXPECT_EQ(Numbers(Call("draw_light_get", 5)), std::vector<double>(7, 0.0));
}

TEST_F(Lights, TheAmbientColourAndTheLightingSwitchReadBack) {
    Call("d3d_light_define_ambient", 0x404040);
    // The ambient colour reads back as it was given, with no alpha added, unlike the colour of a
    // light. -1 comes back as the unsigned value of its 32 bits.
    EXPECT_EQ(Call("draw_light_get_ambient").real(), double(0x404040));
    Call("draw_light_define_ambient", -1);
    EXPECT_EQ(Call("draw_light_get_ambient").real(), 4294967295.0);
    EXPECT_EQ(Call("draw_get_lighting").real(), 0);
    Call("d3d_set_lighting", 1);
    EXPECT_EQ(Call("draw_get_lighting").real(), 1);
    // The switch has to reach the render state as well as the value that scripts read back.
    EXPECT_EQ(render_state_get(kRenderStateLighting), 1u);
    Call("draw_set_lighting", 0);
    EXPECT_EQ(Call("draw_get_lighting").real(), 0);
}

namespace {

class LightDevice : public FakeDeviceFixture {
protected:
    fntest::ScopedBuiltins builtins{{"d3d_light_enable", Graphics3D_RegisterBuiltins}};
    test::ScriptErrorCapture errors;
};

}  // namespace

TEST_F(LightDevice, TheDeviceGetsEachDefinitionAsItsOwnLight) {
    ASSERT_TRUE(Start());
    Call("d3d_light_define_direction", 0, 0, 0, 2, 0x336699);
    Call("d3d_light_define_point", 7, 1, 2, 3, 40, 0xFFFFFF);
    // A range of 0 is allowed; what becomes of its falloff is checked below.
    Call("d3d_light_define_point", 6, 1, 2, 3, 0, 0xFFFFFF);
    Call("d3d_light_enable", 7, 1);
    Call("d3d_light_define_ambient", 0x11223344);
    // The fake keeps the definitions in the order of the calls, so index 7 is at place 1 and index
    // 6 at place 2.
    ASSERT_EQ(Fake().lights.size(), 3u);
    const auto& [index, directional] = Fake().lights[0];
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(directional.type, uint32_t(GRLIGHT_DIRECTIONAL));
    // The table stores the way towards the light, -1 here; the device gets the way the light
    // travels, +1.
    EXPECT_EQ(directional.direction[2], 1.0f);
    EXPECT_EQ(directional.direction[0], 0.0f);
    // Red is the lowest byte of the script colour 0x336699, so it is 0x99, and blue is 0x33.
    EXPECT_FLOAT_EQ(directional.diffuse.r, 0x99 / 255.0f);
    EXPECT_FLOAT_EQ(directional.diffuse.b, 0x33 / 255.0f);
    EXPECT_EQ(directional.diffuse.a, 0.0f);
    const GrLight& point = Fake().lights[1].second;
    EXPECT_EQ(Fake().lights[1].first, 7u);
    EXPECT_EQ(point.type, uint32_t(GRLIGHT_POINT));
    EXPECT_EQ(point.position[1], 2.0f);
    EXPECT_EQ(point.range, 40.0f);
    EXPECT_EQ(point.attenuation0, 1.0f);
    // With 1 / range the light has fallen to 1 / (1 + 1) = half when it reaches its range.
    EXPECT_FLOAT_EQ(point.attenuation1, 1.0f / 40);
    EXPECT_EQ(point.attenuation2, 0.0f);
    // For a range of 0 the factor is set to 0 and not to the infinite 1 / 0.
    EXPECT_EQ(Fake().lights[2].second.attenuation1, 0.0f);
    EXPECT_EQ(Fake().Count("lightenable", 7, 1), 1);
    // The ambient light: a white material and the colour with red and blue swapped.
    ASSERT_EQ(Fake().materials.size(), 1u);
    const GrMaterial& m = Fake().materials[0];
    EXPECT_EQ(m.diffuse.r, 1.0f);
    EXPECT_EQ(m.ambient.a, 1.0f);
    EXPECT_EQ(m.specular.g, 1.0f);
    EXPECT_EQ(m.emissive.r, 0.0f);
    EXPECT_EQ(m.power, 1.0f);
    EXPECT_EQ(Fake().Count("rs", GRRS_AMBIENT, 0x11443322u), 1);
    // A refused index reaches nothing.
    Call("d3d_light_define_direction", 9, 0, 0, 1, 0);
    EXPECT_EQ(Fake().lights.size(), 3u);
    // Takes out the message of the refusal just made, which is expected here.
    errors.Take();
}

// ---- lit drawing off screen -------------------------------------------------------------------

namespace {

// A 2-D frame whose quads face the viewer (normal -z), lit by what each test defines.
class LitDrawing : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        Draw_SetColour(0xFFFFFF);
        Draw_SetAlpha(1.0f);
    }
    void TearDown() override {
        // Lighting is switched off and the primitive state reset while the frame fixture is still
        // up, so that neither reaches the next test.
        Call("d3d_set_lighting", 0);
        Primitive3D_Reset();
        FrameFixture::TearDown();
    }
    // A quad of the given colour from (x0, y0) to (x1, y1) at depth z, facing -z.
    static void Quad(float x0, float y0, float x1, float y1, float z, uint32_t colour) {
        Primitive3D_Begin(6, -1);
        Primitive3D_VertexNormalColour(x0, y0, z, 0, 0, -1, colour, 1);
        Primitive3D_VertexNormalColour(x1, y0, z, 0, 0, -1, colour, 1);
        Primitive3D_VertexNormalColour(x1, y1, z, 0, 0, -1, colour, 1);
        Primitive3D_VertexNormalColour(x0, y1, z, 0, 0, -1, colour, 1);
        Primitive3D_End();
    }
    // Pixels read back have red in bits 16 to 23, while the colours given to Quad have it in the
    // lowest byte: 0x0000FF is red there.
    int Red(int32_t x, int32_t y) { return int((Pixel(x, y) >> 16) & 0xFF); }
    int Green(int32_t x, int32_t y) { return int((Pixel(x, y) >> 8) & 0xFF); }
    int Blue(int32_t x, int32_t y) { return int(Pixel(x, y) & 0xFF); }
    fntest::ScopedBuiltins builtins{{"d3d_light_enable", Graphics3D_RegisterBuiltins}};
    test::ScriptErrorCapture errors;
};

}  // namespace

TEST_F(LitDrawing, ADirectionalLightScalesTheVertexColourByTheCosineOfItsAngle) {
    // Without ambient light, all brightness in the pixels comes from the light under test.
    Call("d3d_light_define_ambient", 0);
    Call("d3d_set_lighting", 1);
    // Head on, at 60 degrees (cos 0.5), from behind, and switched off.
    struct Case {
        double dx, dy, dz;
        bool enabled;
        int red;
    };
    // (0, sqrt 3, 1) has length 2, so its part along the normal is 1 / 2, and 0.5 * 255 gives 128.
    // From behind the cosine is -1, which counts as 0.
    const Case kCases[] = {{0, 0, 1, true, 255}, {0, std::sqrt(3.0), 1, true, 128}, {0, 0, -1, true, 0},
                           {0, 0, 1, false, 0}};
    for (const Case& c : kCases) {
        Graphics_Clear(0xFF000000u, 1.0f, 0, 1);
        Call("d3d_light_define_direction", 0, c.dx, c.dy, c.dz, 0xFFFFFF);
        Call("d3d_light_enable", 0, c.enabled ? 1 : 0);
        Quad(0, 0, 64, 48, 0, 0x0000FF);
        EXPECT_NEAR(Red(32, 24), c.red, 2) << c.dy << " " << c.dz << " " << c.enabled;
        // White light on a red quad: the vertex colour filters the light, so green stays at 0.
        EXPECT_EQ(Green(32, 24), 0);
    }
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(LitDrawing, APointLightFallsOffAsOneOverOnePlusDistanceOverRangeAndStopsAtItsRange) {
    Call("d3d_light_define_ambient", 0);
    Call("d3d_set_lighting", 1);
    // In front of the quad's middle, 10 away; the quad is lit where the light reaches it.
    Call("d3d_light_define_point", 2, 32, 24, -10, 40, 0xFFFFFF);
    Call("d3d_light_enable", 2, 1);
    Quad(0, 0, 64, 48, 0, 0xFFFFFF);
    // Lit per vertex: each corner is sqrt(32^2 + 24^2 + 10^2) = 41.2 away, beyond the range, so
    // corners get nothing; a quad of four small quads puts a vertex under the light.
    EXPECT_LE(Red(32, 24), 2);
    Graphics_Clear(0xFF000000u, 1.0f, 0, 1);
    // The grid lines cross at (32, 24), so all four small quads have a corner right under the
    // light.
    const float xs[3] = {0, 32, 64}, ys[3] = {0, 24, 48};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) Quad(xs[i], ys[j], xs[i + 1], ys[j + 1], 0, 0xFFFFFF);
    // Under the light: d = 10, N.L = 1, attenuation 1 / (1 + 10 / 40) = 0.8.
    EXPECT_NEAR(Red(31, 23), 0.8 * 255, 4);
    // The two pixels lie on either side of the shared corner, in different quads. 0.8 * 255 is
    // 204; the margin of 4 covers the half pixel between the corner and the pixel centres, over
    // which the brightness already drops.
    EXPECT_NEAR(Blue(32, 24), 0.8 * 255, 4);
    // A range of 0 lights nothing.
    Graphics_Clear(0xFF000000u, 1.0f, 0, 1);
    // Only the range differs from the light at index 2 before; the quad is 10 away and so beyond
    // it.
    Call("d3d_light_define_point", 2, 32, 24, -10, 0, 0xFFFFFF);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) Quad(xs[i], ys[j], xs[i + 1], ys[j + 1], 0, 0xFFFFFF);
    EXPECT_EQ(Red(32, 24), 0);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(LitDrawing, AmbientLightAddsToEveryLitVertexAndUnlitDrawingKeepsItsColours) {
    Call("d3d_light_define_ambient", 0x404040);
    Call("d3d_set_lighting", 1);
    Quad(0, 0, 64, 48, 0, 0x0000FF);
    // The quad is red, yet the result is an even grey: the ambient light isn't multiplied by the
    // vertex colour, or green and blue would be 0.
    const uint32_t lit = Pixel(10, 10);
    ExpectNear(lit, 0xFF404040u, 1, "ambient only");
    Call("d3d_set_lighting", 0);
    Quad(0, 0, 64, 48, 0, 0x0000FF);
    // The exact red shows that neither the ambient light nor the missing directional light affects
    // unlit drawing.
    EXPECT_EQ(Pixel(10, 10), 0xFFFF0000u);
    EXPECT_EQ(errors.Take(), "");
}
