// Scripts' shaders on the GL device: a writer-made SHDR chunk read into the table and compiled,
// sprites drawn with each shader current and read back, uniforms and a second texture stage,
// the engine's matrices reaching a shader, failed shaders, refusals, and no GL error left
// behind by any shader built-in.
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_Graphics.h"
#include "Files/Function/Function_Shader.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Shader.h"
#include "Files/Graphics/Graphics_ShaderTable.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "Files/Graphics_API/GL/GL_Functions.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/object/Instance_TestSupport.h"
#include "tests/sprite/Sprite_TestSupport.h"

namespace {

using fntest::Row;

// Compiles shader texts with the GL driver, draws through them and compares the pixels read back.
// SetUp packs the texts and two small textures into a data file, loads it with the device running
// and opens a frame; the handles the tests use are positions in the resulting table. Tests call
// built-ins through Checked, which looks for a GL error after each one, and SpritePixel draws the
// red sprite and returns one of its pixels. The current shader and the table are global, so
// TearDown drops the current shader before it frees the table.
constexpr uint32_t kBlack = 0xFF000000u;
// Pixels read back hold red in bits 16 to 23, while a script colour has red in its lowest byte.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// The engine's usual vertex text: the position through world-view-projection, colour and
// texture coordinate passed on.
constexpr const char* kVertex = R"(#version 100
attribute vec3 in_Position;
attribute vec4 in_Colour;
attribute vec2 in_TextureCoord;
varying vec2 v_vTexcoord;
varying vec4 v_vColour;
uniform mat4 qv_Matrices[5];
void main() {
    gl_Position = qv_Matrices[4] * vec4(in_Position, 1.0);
    v_vColour = in_Colour;
    v_vTexcoord = in_TextureCoord;
}
)";

// With a white draw colour the product is the texture itself, so this shader must give the same
// picture as the built-in pipeline.
constexpr const char* kPassFragment = R"(precision mediump float;
varying vec2 v_vTexcoord;
varying vec4 v_vColour;
uniform sampler2D qv_BaseTexture;
void main() {
    gl_FragColor = v_vColour * texture2D(qv_BaseTexture, v_vTexcoord);
}
)";

// The weights add up to 1, so white stays white; alpha passes through unchanged.
constexpr const char* kGreyFragment = R"(precision mediump float;
varying vec2 v_vTexcoord;
varying vec4 v_vColour;
uniform sampler2D qv_BaseTexture;
void main() {
    vec4 c = v_vColour * texture2D(qv_BaseTexture, v_vTexcoord);
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(grey, grey, grey, c.a);
}
)";

// At u_Mix 0 only the base texture shows, at 1 only the second. The vertex colour is not used, so
// the draw colour has no effect here.
constexpr const char* kMixFragment = R"(precision mediump float;
varying vec2 v_vTexcoord;
varying vec4 v_vColour;
uniform sampler2D qv_BaseTexture;
uniform sampler2D s_Second;
uniform float u_Mix;
void main() {
    gl_FragColor = mix(texture2D(qv_BaseTexture, v_vTexcoord), texture2D(s_Second, v_vTexcoord), u_Mix);
}
)";

// Places target pixels straight into clip space (64 x 48, rows top first) and hands the last
// row of world-view-projection and of world to the fragment text as colours.
constexpr const char* kMatrixVertex = R"(attribute vec3 in_Position;
uniform mat4 qv_Matrices[5];
varying vec4 v_WorldViewProjection;
varying vec4 v_World;
void main() {
    gl_Position = vec4(in_Position.x / 32.0 - 1.0, 1.0 - in_Position.y / 24.0, 0.5, 1.0);
    v_WorldViewProjection = qv_Matrices[4][3];
    v_World = qv_Matrices[2][3];
}
)";

// The left half of the 64 pixels shows one row and the right half the other. Every vertex passes
// the same values, so interpolation leaves each half in a single colour.
constexpr const char* kMatrixFragment = R"(varying vec4 v_WorldViewProjection;
varying vec4 v_World;
void main() {
    gl_FragColor = gl_FragCoord.x < 32.0 ? v_WorldViewProjection : v_World;
}
)";

// Uniforms of several shapes, for the writers.
constexpr const char* kShapesFragment = R"(precision mediump float;
uniform vec4 u_Vector;
uniform vec3 u_Pair[2];
uniform int u_Int;
uniform mat4 u_Matrix;
void main() {
    gl_FragColor = u_Vector + vec4(u_Pair[0] + u_Pair[1], float(u_Int)) + u_Matrix[0];
}
)";

// The same pass-through written for GLSL 3.30 (its own version line, ins, outs and output).
constexpr const char* kCoreVertex = R"(#version 330 core
in vec3 in_Position;
in vec4 in_Colour;
in vec2 in_TextureCoord;
out vec2 v_Texcoord;
out vec4 v_Colour;
uniform mat4 qv_Matrices[5];
void main() {
    gl_Position = qv_Matrices[4] * vec4(in_Position, 1.0);
    v_Colour = in_Colour;
    v_Texcoord = in_TextureCoord;
}
)";

constexpr const char* kCoreFragment = R"(#version 330 core
in vec2 v_Texcoord;
in vec4 v_Colour;
uniform sampler2D qv_BaseTexture;
out vec4 colour;
void main() {
    colour = v_Colour * texture(qv_BaseTexture, v_Texcoord);
}
)";

// The operand after the plus is missing, so the fragment stage fails while the vertex text paired
// with it is a working one.
constexpr const char* kBrokenFragment = R"(void main() {
    gl_FragColor = vec4(1.0) +;
}
)";

// Each value is used as a shader handle, so the order must match the order in which SetUp adds the
// records. A shader added in only one of the two places shifts the handles after it; kShaderCount
// is checked against the table's size.
enum Shader : int32_t { kPass, kGrey, kMix, kBroken, kEmpty, kMatrix, kShapes, kCore, kShaderCount };

// Returns 64 opaque texels of 4 bytes each, in red, green, blue, alpha order.
std::vector<uint8_t> Solid(uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgba(8 * 8 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = 255;
    }
    return rgba;
}

// Walks the chunks from behind the 8-byte file header and stops at the first load that fails. The
// chunk handed over points into bytes and is no copy. A shader that does not compile is no failure
// here: SetUp expects true although two of its shaders are unusable.
bool LoadShaders(std::vector<uint8_t>& bytes) {
    bool ok = true;
    for (uint32_t at = 8; at + 8 <= bytes.size() && ok;) {
        const uint32_t size = Read_U32LE(&bytes[at + 4]);
        GameChunk chunk{Read_U32LE(&bytes[at]), &bytes[at + 8], size, at + 8};
        if (std::string(reinterpret_cast<const char*>(&bytes[at]), 4) == "SHDR") ok = Shader_Load(chunk);
        at += 8 + size;
    }
    return ok;
}

// A red 8 x 8 sprite on page 0, a blue page 1, and the shaders above (made before each test,
// with the device started and a frame cleared to black).
class Shaders : public GraphicsFixture {
protected:
    // The device must run before the shaders are read, because they are compiled during the load.
    // An assertion that fails here ends SetUp at once, and the test body is then skipped.
    void SetUp() override {
        GraphicsFixture::SetUp();
        ASSERT_TRUE(m_started);
        builtins = std::make_unique<fntest::ScopedBuiltins>(std::initializer_list<std::pair<const char*, void (*)()>>{
            {"draw_sprite", Graphics_RegisterBuiltins}, {"shader_set", Shader_RegisterBuiltins}});
        Writer::CGameDataWriter file;
        file.AddTexturePng(8, 8, Solid(255, 0, 0));
        file.AddTexturePng(8, 8, Solid(0, 0, 255));
        // Only the red page gets an entry, which the sprite's single frame refers to. The blue
        // page is reached by its page number alone, through BluePage.
        file.AddEntry(0, 0, 0, 8, 8);
        Writer::Sprite& s = spritetest::AddSprite(file, "spr_red", 8, 8, 0, 0);
        s.frames = {0};
        s.masks = {s.FullMask()};
        auto add = [&](const char* name, const char* vertex, const char* fragment) {
            Writer::Shader& shader = file.Shaders().Add(name);
            shader.glslesVertex = vertex;
            shader.glslesFragment = fragment;
        };
        add("sha_Pass", kVertex, kPassFragment);
        add("sha_BW", kVertex, kGreyFragment);
        add("sha_Mix", kVertex, kMixFragment);
        add("sha_Broken", kVertex, kBrokenFragment);
        add("sha_Empty", "", "");
        add("sha_Matrix", kMatrixVertex, kMatrixFragment);
        add("sha_Shapes", kVertex, kShapesFragment);
        // A record that carries the GLSL pair is compiled from it, not from its GLSL ES pair.
        Writer::Shader& core = file.Shaders().Add("sha_Core");
        core.glslesVertex = kVertex;
        // The broken text makes a wrong choice show: if the GLSL ES pair were compiled, kCore
        // would fail and shader_set would report an error.
        core.glslesFragment = kBrokenFragment;
        core.glslVertex = kCoreVertex;
        core.glslFragment = kCoreFragment;
        bytes = file.Build();
        resources = std::make_unique<spritetest::Resources>(true);
        {
            // Compile messages are printed during the load, so they are caught here and kept for
            // the test of failed shaders.
            test::ConsoleCapture capture;
            ASSERT_TRUE(spritetest::LoadResources(bytes, true));
            ASSERT_TRUE(LoadShaders(bytes));
            console = capture.Text();
        }
        // Shaders that failed to compile keep their place in the table, so the handles behind them
        // do not move.
        ASSERT_EQ(Shader_Count(), kShaderCount);
        ASSERT_TRUE(Graphics_BeginFrame());
        Graphics_Clear(kBlack, 1.0f, 0, 1);
        View_SetVisibleBounds(0, 0, kWidth, kHeight);
        View_MarkCullDirty();
        // Clears what the setup may have left in GL, so that the first Checked call answers only
        // for itself.
        GL_ClearErrors();
    }
    // The shader state is reset first, so that no freed shader is still current. Sprites and
    // textures go before the base class shuts down, and bytes, being a member, outlives all of
    // this.
    void TearDown() override {
        Shader_ResetState();
        Graphics_EndFrame(false);
        Shader_FreeAll();
        resources.reset();
        builtins.reset();
        GraphicsFixture::TearDown();
    }

    // A built-in called as compiled code calls it, after which no GL error may be pending.
    template <typename... A>
    fntest::Val Checked(const char* name, A&&... a) {
        // GL keeps an error until it is asked for. An error raised by a direct call between two
        // Checked calls would therefore be reported under the name of the later built-in.
        fntest::Val result = fntest::Call(name, std::forward<A>(a)...);
        EXPECT_EQ(gl.GetError(), GLenum(GL_NO_ERROR)) << "after " << name;
        return result;
    }
    // The blue page: the pages of the file follow the device's own white page.
    int BluePage() { return TPageEntry_Get(0)->page + 1; }
    // The sprite is 8 pixels wide and high, so the default point (20, 20) lies inside it when it
    // is drawn at (16, 16). It is opaque, so each call paints over the result of the one before.
    uint32_t SpritePixel(int32_t x = 20, int32_t y = 20) {
        Checked("draw_sprite", 0, 0, 16, 16);
        const uint32_t pixel = Pixel(x, y);
        // The sprite may still wait in the batch when Checked asks for errors. By the time its
        // pixel has been read it has gone through GL, so the question is asked again.
        EXPECT_EQ(gl.GetError(), GLenum(GL_NO_ERROR));
        return pixel;
    }
    // The handle is a position in the shader's list of constants, or -1 when the name is not
    // there.
    int32_t Uniform(int32_t shader, const char* name) {
        return int32_t(Checked("shader_get_uniform", shader, name).real());
    }

    std::unique_ptr<fntest::ScopedBuiltins> builtins;
    test::ScriptErrorCapture errors;
    std::vector<uint8_t> bytes;
    std::string console;
    std::unique_ptr<spritetest::Resources> resources;
};

}  // namespace

TEST_F(Shaders, ASpriteDrawsThroughEachShaderAndResetReturnsToTheBuiltInPipeline) {
    EXPECT_EQ(SpritePixel(), kRed);

    Checked("shader_set", int(kPass));
    EXPECT_EQ(Checked("shader_current").real(), kPass);
    EXPECT_EQ(SpritePixel(), kRed);
    EXPECT_EQ(Pixel(15, 15), kBlack);  // the sprite covers 16..23 only
    EXPECT_EQ(Pixel(24, 24), kBlack);

    Checked("shader_set", int(kGrey));
    // Pure red weighs 0.299, and 0.299 * 255 is about 76, which is 0x4C in all three channels.
    ExpectNear(SpritePixel(), 0xFF4C4C4Cu, 1, "red seen in grey");

    Checked("shader_set", int(kCore));
    EXPECT_EQ(SpritePixel(), kRed);
    EXPECT_EQ(Pixel(15, 15), kBlack);

    Checked("shader_reset");
    EXPECT_EQ(Checked("shader_current").real(), -1);
    EXPECT_EQ(SpritePixel(), kRed);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(Shaders, AFloatUniformAndASecondSamplerChangeTheResult) {
    const int32_t mix = Uniform(kMix, "u_Mix");
    const int32_t stage = int32_t(Checked("shader_get_sampler_index", int(kMix), "s_Second").real());
    EXPECT_GE(mix, 0);
    EXPECT_EQ(Checked("shader_get_sampler_index", int(kMix), "qv_BaseTexture").real(), 0);
    // Stage 0 belongs to the base texture. Setting the blue page there would replace the sprite's
    // own texture, so the test stops unless the second sampler has a later stage.
    ASSERT_GE(stage, 1);

    Checked("shader_set", int(kMix));
    Checked("texture_set_stage", stage, BluePage());
    Checked("shader_set_uniform_f", mix, 0);
    EXPECT_EQ(SpritePixel(), kRed);
    Checked("shader_set_uniform_f", mix, 1);
    EXPECT_EQ(SpritePixel(), kBlue);
    Checked("shader_set_uniform_f", mix, 0.5);
    // Each channel is half of 255, which is 127.5, so one step of tolerance covers rounding either
    // way. The earlier draws were read back before the uniform changed, so each ran with its own
    // value.
    ExpectNear(SpritePixel(), 0xFF800080u, 1, "half red, half blue");
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(Shaders, TheAlphaTestAppliesToAShadersOutput) {
    Checked("shader_set", int(kPass));
    render_state_set(kRenderStateAlphaTestEnable, 1);
    // Alpha counts from 0 to 255 here: 0.5 gives about 128, below 200, and the pixel is dropped;
    // 0.9 gives about 230 and passes.
    render_state_set(kRenderStateAlphaRef, 200);
    Checked("draw_sprite_ext", 0, 0, 16, 16, 1, 1, 0, 0xFFFFFF, 0.5);
    EXPECT_EQ(Pixel(20, 20), kBlack);
    Checked("draw_sprite_ext", 0, 0, 16, 16, 1, 1, 0, 0xFFFFFF, 0.9);
    // Blending also changes the alpha stored in the target, which is not the subject here, so it
    // is forced to 255 before the comparison. Red is 0.9 * 255, about 0xE5.
    ExpectNear(Pixel(20, 20) | 0xFF000000u, 0xFFE50000u, 1, "red at 0.9 over black");
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(Shaders, TheShaderReceivesTheMatricesTheDeviceHolds) {
    // The translation sits in the last four values and is kept between 0 and 1, so that it can be
    // read back as a colour without being clamped.
    const float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.25f, 0.5f, 0.75f, 1};
    set_transform(kMatrixWorld, world);
    Checked("shader_set", int(kMatrix));
    Checked("draw_rectangle", 0, 0, 64, 48, 0);
    float wvp[16];
    get_transform(kMatrixWorldViewProjection, wvp);
    // Turns four floats into the pixel they should produce: x becomes red, y green, z blue and w
    // alpha, clamped as the target clamps them. (0.25, 0.5, 0.75, 1) gives 64, 128, 191 and 255,
    // which is 0xFF4080BF.
    auto colour = [](const float* row) {
        uint32_t c = 0;
        const int shifts[4] = {16, 8, 0, 24};
        for (int i = 0; i < 4; ++i) {
            const float v = std::fmin(std::fmax(row[i], 0.0f), 1.0f);
            c |= uint32_t(std::lround(v * 255.0f)) << shifts[i];
        }
        return c;
    };
    // Index 3 of a GLSL matrix is its fourth column, the floats 12 to 15 in memory, hence the
    // address of element 12. Pixel 10 lies in the left half, pixel 50 in the right.
    ExpectNear(Pixel(10, 10), colour(&wvp[12]), 1, "last row of world-view-projection");
    ExpectNear(Pixel(50, 10), colour(&world[12]), 1, "last row of world");
    // A change of matrix reaches the current shader.
    const float moved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, 0.25f, 0.0f, 1};
    set_transform(kMatrixWorld, moved);
    Checked("draw_rectangle", 0, 0, 64, 48, 0);
    ExpectNear(Pixel(50, 10), colour(&moved[12]), 1, "the new world");
    EXPECT_EQ(gl.GetError(), GLenum(GL_NO_ERROR));
}

TEST_F(Shaders, FailedShadersKeepTheDriverMessageAndDrawWithTheBuiltInPipeline) {
    ShaderObject* broken = Shader_Get(kBroken);
    ShaderObject* empty = Shader_Get(kEmpty);
    ASSERT_TRUE(broken->error);
    EXPECT_NE(broken->error->find("error"), std::string::npos) << *broken->error;
    // Stage 1 is the fragment stage, the one with the faulty text.
    EXPECT_EQ(broken->errorStage, 1);
    EXPECT_NE(console.find("Error in fragment shader \"sha_Broken\"\n\n " + *broken->error), std::string::npos)
        << console;
    ASSERT_TRUE(empty->error);
    EXPECT_EQ(*empty->error, "Invalid shader");
    EXPECT_NE(console.find("Invalid shader (is it marked as incompatible type for this target?) \"sha_Empty\":\n"),
              std::string::npos);
    EXPECT_EQ(Checked("shader_is_compiled", int(kBroken)).real(), 0);
    EXPECT_EQ(Checked("shader_is_compiled", int(kEmpty)).real(), 0);
    EXPECT_EQ(Checked("shader_is_compiled", int(kPass)).real(), 1);
    // A shader that did not compile has no constants, so the lookup answers -1 and does not refuse
    // the handle.
    EXPECT_EQ(Checked("shader_get_uniform", int(kBroken), "u_Mix").real(), -1);

    // The capture collects the fatal report, so the test can go on and draw. A red sprite then
    // shows that the failed shader left the built-in pipeline in charge, and the reset gives the
    // next round a fresh start.
    for (int32_t failed : {kBroken, kEmpty}) {
        Checked("shader_set", int(failed));
        // Making it current is fatal, with its error text.
        const std::string report = errors.Take();
        EXPECT_NE(report.find(*Shader_Get(failed)->error), std::string::npos) << report;
        EXPECT_EQ(SpritePixel(), kRed);
        Checked("shader_reset");
    }
}

TEST_F(Shaders, RefusalsOfHandlesCountsAndArguments) {
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* report;
    };
    // For shader_set -1 is legal and means no shader, so the first refused value below the table
    // is -2. The lookups need a real shader and refuse -1 as well. An extra argument to
    // shader_reset is reported under the name shader_set.
    const Case cases[] = {
        {"shader_set outside the table", [&] { Checked("shader_set", int(kShaderCount)); }, "Illegal shader handle"},
        {"shader_set below -1", [&] { Checked("shader_set", -2); }, "Illegal shader handle"},
        {"shader_is_compiled", [&] { Checked("shader_is_compiled", 99); }, "Illegal shader handle"},
        {"shader_get_uniform", [&] { Checked("shader_get_uniform", -1, "u_Mix"); }, "Illegal shader handle"},
        {"shader_get_sampler_index", [&] { Checked("shader_get_sampler_index", int(kShaderCount), "s"); }, "Illegal shader handle"},
        {"shader_reset with an argument", [&] { Checked("shader_reset", 1); }, "shader_set: Illegal argument count"},
        {"an array writer given a number", [&] { Checked("shader_set_uniform_f_array", 0, 1.0); },
         "Illegal argument type"},
    };
    for (const Case& c : cases) {
        c.call();
        // The whole text is compared, so a case fails if its call reports nothing or reports
        // anything more.
        EXPECT_EQ(errors.Take(), c.report) << c.what;
    }
    // None of the refused calls may have made a shader current.
    EXPECT_EQ(Checked("shader_current").real(), -1);
    EXPECT_EQ(Checked("shader_get_uniform", int(kPass), "u_Missing").real(), -1);
    EXPECT_EQ(Checked("texture_get_texel_width", -1).real(), 1);
    // The blue page is 8 texels high, so one texel is an eighth of it; the invalid texture above
    // answers 1 instead.
    EXPECT_DOUBLE_EQ(Checked("texture_get_texel_height", BluePage()).real(), 1.0 / 8.0);
    EXPECT_EQ(Checked("shaders_are_supported").real(), 1);
}

TEST_F(Shaders, UniformHandlesOfAnotherShaderOrOutOfRangeWriteNothing) {
    const int32_t mix = Uniform(kMix, "u_Mix");
    Checked("shader_set", int(kMix));
    // The blue page is the telltale: a write of 1 that landed in u_Mix would turn the sprite from
    // red to blue.
    Checked("texture_set_stage", 1, BluePage());
    Checked("shader_set_uniform_f", mix, 0.0);
    const int32_t count = int32_t(Shader_Get(kMix)->compiled->constants.size());
    // The first handle is exactly one past the last constant, the others lie below the range and
    // far above it. The direct call must return false, while the built-in ignores the handle
    // without an error text.
    for (int32_t handle : {count, -1, 1000}) {
        EXPECT_FALSE(Shader_SetUniformFloat(handle, 1, std::array<float, 4>{1, 0, 0, 0}.data()));
        Checked("shader_set_uniform_f", handle, 1);
        EXPECT_EQ(SpritePixel(), kRed) << handle;
    }
    // Without a shader no writer lands.
    Checked("shader_reset");
    // The handle itself is valid for kMix, but with no shader current there is nothing to write
    // to.
    EXPECT_FALSE(Shader_SetUniformFloat(mix, 1, std::array<float, 4>{1, 0, 0, 0}.data()));
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(Shaders, WritersLayValuesOutByRegister) {
    Checked("shader_set", int(kShapes));
    const int32_t vector = Uniform(kShapes, "u_Vector");
    const int32_t pair = Uniform(kShapes, "u_Pair");
    const int32_t integer = Uniform(kShapes, "u_Int");
    const int32_t matrix = Uniform(kShapes, "u_Matrix");
    // Two of the handles index the list of constants below, so a missing uniform has to end the
    // test here.
    ASSERT_GE(vector, 0);
    ASSERT_GE(pair, 0);
    ASSERT_GE(integer, 0);
    ASSERT_GE(matrix, 0);
    const auto& constants = Shader_Get(kShapes)->compiled->constants;
    // An array of two vec3 takes two registers of three columns each; the writers divide a
    // script's values by these numbers.
    EXPECT_EQ(constants[size_t(pair)].registerCount, 2);
    EXPECT_EQ(constants[size_t(pair)].columns, 3);
    EXPECT_EQ(constants[size_t(matrix)].rows, 4);

    // Asks GL itself what a uniform holds, without going through the shader table. The program is
    // the one GL has current, so the shader must be set first. GL writes the whole uniform
    // whatever n is, so n must cover it: 16 for a mat4. Elements start at -1, which shows any that
    // GL did not fill.
    auto read = [&](const char* uniform, int n) {
        std::vector<float> values(size_t(n), -1.0f);
        GLuint program = 0;
        gl.GetIntegerv(GL_CURRENT_PROGRAM, reinterpret_cast<GLint*>(&program));
        GLint location = gl.GetUniformLocation(program, uniform);
        auto getv = reinterpret_cast<PFNGLGETUNIFORMFVPROC>(Host_GL_GetProcAddress("glGetUniformfv"));
        getv(program, location, values.data());
        return values;
    };
    // (1, 2) lands as (1, 2, 0, 0).
    Checked("shader_set_uniform_f", vector, 1, 2);
    EXPECT_EQ(read("u_Vector", 4), (std::vector<float>{1, 2, 0, 0}));
    // Six values on two vec3: one register each.
    Row six({1, 2, 3, 4, 5, 6});
    Checked("shader_set_uniform_f_array", pair, six.Arg());
    // The values follow each other by columns, three to a register: the fourth value opens the
    // second vec3 and does not fill a fourth place in the first.
    EXPECT_EQ(read("u_Pair[0]", 3), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(read("u_Pair[1]", 3), (std::vector<float>{4, 5, 6}));
    // The fraction is cut off, not rounded: 7.9 becomes 7.
    Checked("shader_set_uniform_i", integer, 7.9);
    EXPECT_EQ(read("u_Int", 1), (std::vector<float>{7}));
    // A matrix of 20 values writes one matrix; its first column is the first four values.
    std::vector<double> twenty;
    for (int i = 0; i < 20; ++i) twenty.push_back(i + 1);
    Row array20(twenty);
    Checked("shader_set_uniform_matrix_array", matrix, array20.Arg());
    std::vector<float> m = read("u_Matrix", 16);
    EXPECT_EQ(std::vector<float>(m.begin(), m.begin() + 4), (std::vector<float>{1, 2, 3, 4}));
    // A matrix needs 16 values. The 20 above hold one whole matrix and a rest that is ignored, but
    // 15 hold none and are refused, as is the empty array after them.
    Row fifteen(std::vector<double>(15, 1.0));
    Checked("shader_set_uniform_matrix_array", matrix, fifteen.Arg());
    EXPECT_EQ(errors.Take(), "Illegal array count");
    Row none({});
    Checked("shader_set_uniform_f_array", pair, none.Arg());
    EXPECT_EQ(errors.Take(), "Illegal array count");
}

TEST_F(Shaders, ShaderSetTwiceAppliesOnce) {
    Checked("shader_set", int(kPass));
    // shader_set applies the shader at once and leaves nothing to do at the next draw.
    EXPECT_FALSE(Shader_IsDirty());
    Checked("draw_sprite", 0, 0, 16, 16);
    // The sprite is not in this count yet, because it is still held in the batch.
    const int32_t before = Batch_GetDrawCalls();
    Checked("shader_set", int(kPass));
    EXPECT_EQ(Batch_GetDrawCalls(), before);  // nothing flushed: the batch still waits
    Checked("shader_set", -1);
    // The waiting sprite belongs to kPass, so it has to be issued before the shader changes, which
    // adds one draw call.
    EXPECT_EQ(Batch_GetDrawCalls(), before + 1);
    EXPECT_EQ(Checked("shader_current").real(), -1);
}

TEST_F(Shaders, FindIsExactAndAFreshChunkEmptiesTheTable) {
    // The handle is named kGrey but the record sha_BW. The search is by exact case, and a null
    // name finds nothing.
    EXPECT_EQ(Shader_Find("sha_BW"), kGrey);
    EXPECT_EQ(Shader_Find("SHA_bw"), -1);
    EXPECT_EQ(Shader_Find(nullptr), -1);

    // A fresh chunk replaces the table, and nothing of the old one stays current.
    Checked("shader_set", int(kPass));
    Writer::CGameDataWriter empty;
    // Asking for the section without adding to it gives the file a SHDR chunk with no shaders.
    empty.Shaders();
    std::vector<uint8_t> other = empty.Build();
    const uint32_t at = empty.ChunkOffset("SHDR");
    GameChunk chunk{Read_U32LE(&other[at]), &other[at + 8], Read_U32LE(&other[at + 4]), at + 8};
    // The new chunk belongs to another file, so the game data must point at that file while it is
    // read.
    GameData_Set(other.data(), uint32_t(other.size()));
    ASSERT_TRUE(RunnerGraphics_LoadShaders(chunk));
    // Points the game data back at bytes before the sprite is drawn; other is a local and is gone
    // when the test ends, before TearDown runs.
    GameData_Set(bytes.data(), uint32_t(bytes.size()));
    EXPECT_EQ(Shader_Count(), 0);
    EXPECT_EQ(Checked("shader_current").real(), -1);
    EXPECT_FALSE(Shader_IsCurrent());
    EXPECT_EQ(SpritePixel(), kRed);
}
