// The in-game image treatment as the game ships it, against the same treatment written directly
// (every blur tap taken, the magnifier's direction from its angle): over an image of varied
// colours, for each state of the frame the game feeds it (on foot, by day and by night, hurt,
// lightning, driving, the scope), both give the same pixels to within one step of a channel. The
// glitch's two splits likewise, against every copy read by its own tap, shifted or not.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Files/Function/Function_Graphics.h"
#include "Files/Function/Function_GpuState.h"
#include "Files/Function/Function_Shader.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Shader.h"
#include "Files/Graphics/Graphics_ShaderTable.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/sprite/Sprite_TestSupport.h"
#include "tools/game_data/GameShaders.h"

namespace {

// The treatment written directly: every tap taken, the magnifier turned by its angle.
constexpr const char* kDirectFragment = R"(precision mediump float;
varying vec2 v_vTexcoord;
varying vec4 v_vColour;
uniform sampler2D qv_BaseTexture;
uniform float Alpha;
uniform float Alpha2;
uniform vec4 Colo;
uniform float blurSize;
uniform float intensity;
uniform float MotionBlur;
uniform vec2 pos;
uniform vec4 u_settings;
uniform sampler2D uTextureMask;
uniform sampler2D texCurve;
uniform vec2 mouse_pos;
uniform vec2 resolution;
uniform float scope;
uniform float circleRadius;
uniform float minZoom;
uniform float maxZoom;
float weight(int k) {
    int a = k < 0 ? -k : k;
    if (a == 4) return 0.05;
    if (a == 3) return 0.09;
    if (a == 2) return 0.12;
    if (a == 1) return 0.15;
    return 0.16;
}
void main() {
    vec2 uv = v_vTexcoord;
    vec4 sum = vec4(0.0);
    for (int k = -4; k <= 4; ++k) {
        sum += texture2D(qv_BaseTexture, uv + vec2(float(k) * blurSize, 0.0)) * weight(k);
        sum += texture2D(qv_BaseTexture, uv + vec2(0.0, float(k) * blurSize)) * weight(k);
    }
    vec4 base = texture2D(qv_BaseTexture, uv);
    float vignette = u_settings.x - distance(vec2(0.5, 0.5), uv) * u_settings.y;
    vec4 mask = texture2D(uTextureMask, uv) + vignette;
    vec4 radial = vec4(0.0);
    for (int s = 0; s < 30; ++s) {
        float i = float(s) / 30.0;
        float v = (0.9 + MotionBlur) + i * (0.1 - MotionBlur);
        radial += texture2D(qv_BaseTexture, uv * v + pos * (1.0 - v));
    }
    radial /= 30.0;
    radial.rgb = mix(radial.rgb, base.rgb, mask.r);
    vec4 colour1 = sum * intensity + radial;
    vec4 tinted = mix(vec4(colour1.rgb, 1.0), Colo, 0.05);
    float grey = 0.299 * colour1.r + 0.587 * colour1.g + 0.114 * colour1.b;
    vec4 final = mix(tinted, vec4(grey, grey, grey, colour1.a), Alpha);
    vec4 curved = vec4(texture2D(texCurve, vec2(tinted.r, 0.5)).r, texture2D(texCurve, vec2(tinted.g, 0.5)).g,
                       texture2D(texCurve, vec2(tinted.b, 0.5)).b, tinted.a);
    vec4 result = mix(curved, final, Alpha2);
    float aspect = resolution.x / resolution.y;
    vec2 p = vec2(uv.x * aspect, uv.y);
    vec2 centre = vec2(mouse_pos.x / resolution.x * aspect, mouse_pos.y / resolution.y);
    vec2 d2 = p - centre;
    float d = length(d2);
    if (abs(d2.x) < circleRadius && abs(d2.y) < circleRadius && d <= circleRadius) {
        float a = (d2.x == 0.0 && d2.y == 0.0) ? 0.0 : atan(d2.y, d2.x);
        float r = d * (maxZoom * d / circleRadius + minZoom);
        vec2 q = vec2((centre.x + cos(a) * r) / aspect, centre.y + sin(a) * r);
        if (scope == 1.0) result = v_vColour * texture2D(qv_BaseTexture, q);
    }
    gl_FragColor = result;
}
)";


// The splits written directly: each copy read by its own tap.
#define DIRECT_SPLIT \
    "vec4 split() {\n" \
    "    vec4 c1 = texture2D(qv_BaseTexture, v_vTexcoord) * 2.0 / 3.0;\n" \
    "    vec4 c2 = texture2D(qv_BaseTexture, v_vTexcoord + 0.002 * u_Distance) / 3.0;\n" \
    "    c2.g = 0.0;\n" \
    "    c2.b = 0.0;\n" \
    "    vec4 c3 = texture2D(qv_BaseTexture, v_vTexcoord - 0.002 * u_Distance2) / 3.0;\n" \
    "    c3.r = 0.0;\n" \
    "    return v_vColour * (c1 + c2 + c3);\n" \
    "}\n"

constexpr const char* kDirectGlitchFragment = R"(precision mediump float;
varying vec2 v_vTexcoord;
varying vec4 v_vColour;
varying vec2 v_vPosition;
uniform sampler2D qv_BaseTexture;
uniform float u_Distance;
uniform float u_Distance2;
uniform float u_Distance3;
uniform float u_Alpha;
float rand(vec2 p) { return fract(cos(p.x * 5.237 + p.y * 6.378) * u_Distance3); }
float noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 t = f * f * (3.0 - 2.0 * f);
    float a = mix(rand(i), rand(i + vec2(1.0, 0.0)), t.x);
    float b = mix(rand(i + vec2(0.0, 1.0)), rand(i + vec2(1.0, 1.0)), t.x);
    return mix(a, b, t.y);
}
)" DIRECT_SPLIT R"(void main() {
    vec2 P = v_vPosition;
    float n = 0.1 * noise(P / 8.0) + 0.2 * noise(P / 32.0) + 0.3 * noise(P / 128.0) + 0.4 * noise(P / 256.0);
    gl_FragColor = mix(split(), vec4(n, n, n, 1.0), u_Alpha);
}
)";

constexpr const char* kDirectShizoFragment = R"(precision mediump float;
varying vec2 v_vTexcoord;
varying vec4 v_vColour;
uniform sampler2D qv_BaseTexture;
uniform float u_Distance;
uniform float u_Distance2;
)" DIRECT_SPLIT R"(void main() { gl_FragColor = split(); }
)";
#undef DIRECT_SPLIT

// The shader table's order: the treatment, then each split, as shipped and written directly.
enum Form : int32_t { kShipped, kDirect, kGlitch, kDirectGlitch, kShizo, kDirectShizo };

// Colours that change from pixel to pixel, in bands and by a hash, so that each tap of a blur
// reads something of its own.
std::vector<uint8_t> VariedImage(int32_t w, int32_t h) {
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            const uint32_t hash = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
            p[0] = uint8_t(x * 255 / (w - 1));
            p[1] = uint8_t((y * 255 / (h - 1) + (hash & 63)) & 255);
            p[2] = uint8_t((hash >> 8) & 255);
            p[3] = 255;
        }
    return rgba;
}

// A colour curve that bends each channel its own way.
std::vector<uint8_t> Curve() {
    std::vector<uint8_t> rgba(256 * 4);
    for (int32_t x = 0; x < 256; ++x) {
        rgba[size_t(x) * 4] = uint8_t(255 - x);
        rgba[size_t(x) * 4 + 1] = uint8_t(x * x / 255);
        rgba[size_t(x) * 4 + 2] = uint8_t(x < 128 ? x * 2 : 255 - (x - 128));
        rgba[size_t(x) * 4 + 3] = 255;
    }
    return rgba;
}

// What the controller feeds the treatment on a frame.
struct Feed {
    const char* what;
    double alpha, alpha2, colo[4], blurSize, intensity, motionBlur, pos[2], scope, mouse[2], radius, minZoom,
        maxZoom;
};

class GameShaderForms : public GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        ASSERT_TRUE(m_started);
        builtins = std::make_unique<fntest::ScopedBuiltins>(std::initializer_list<std::pair<const char*, void (*)()>>{
            {"draw_sprite", Graphics_RegisterBuiltins},
            {"shader_set", Shader_RegisterBuiltins},
            {"draw_enable_alphablend", AlphaBlend_RegisterBuiltins}});
        Writer::CGameDataWriter file;
        file.AddTexturePng(kWidth, kHeight, VariedImage(kWidth, kHeight));
        file.AddTexturePng(256, 1, Curve());
        file.AddEntry(0, 0, 0, kWidth, kHeight);
        Writer::Sprite& s = spritetest::AddSprite(file, "spr_image", kWidth, kHeight, 0, 0);
        s.frames = {0};
        s.masks = {s.FullMask()};
        const struct {
            const char *name, *vertex, *fragment;
        } shaders[] = {{"sha_BW", gamedata::kVertex, gamedata::kBWFragment},
                       {"sha_Direct", gamedata::kVertex, kDirectFragment},
                       {"sha_Glitch", gamedata::kGlitchVertex, gamedata::kGlitchFragment},
                       {"sha_DirectGlitch", gamedata::kGlitchVertex, kDirectGlitchFragment},
                       {"sha_Shizo", gamedata::kVertex, gamedata::kShizoFragment},
                       {"sha_DirectShizo", gamedata::kVertex, kDirectShizoFragment}};
        for (const auto& d : shaders) {
            Writer::Shader& shader = file.Shaders().Add(d.name);
            shader.glslesVertex = d.vertex;
            shader.glslesFragment = d.fragment;
        }
        bytes = file.Build();
        resources = std::make_unique<spritetest::Resources>(true);
        ASSERT_TRUE(spritetest::LoadResources(bytes, true));
        for (uint32_t at = 8; at + 8 <= bytes.size();) {
            const uint32_t size = Read_U32LE(&bytes[at + 4]);
            GameChunk chunk{Read_U32LE(&bytes[at]), &bytes[at + 8], size, at + 8};
            if (std::string(reinterpret_cast<const char*>(&bytes[at]), 4) == "SHDR") ASSERT_TRUE(Shader_Load(chunk));
            at += 8 + size;
        }
        ASSERT_EQ(Shader_Count(), 6);
        ASSERT_TRUE(Graphics_BeginFrame());
        View_SetVisibleBounds(0, 0, kWidth, kHeight);
        View_MarkCullDirty();
    }
    void TearDown() override {
        Shader_ResetState();
        Graphics_EndFrame(false);
        Shader_FreeAll();
        resources.reset();
        builtins.reset();
        GraphicsFixture::TearDown();
    }

    void Set(Form form, const char* name, double a) {
        fntest::Call("shader_set_uniform_f", fntest::Call("shader_get_uniform", int(form), name).real(), a);
    }
    void Set(Form form, const char* name, double a, double b) {
        fntest::Call("shader_set_uniform_f", fntest::Call("shader_get_uniform", int(form), name).real(), a, b);
    }
    void Set(Form form, const char* name, const double (&v)[4]) {
        fntest::Call("shader_set_uniform_f", fntest::Call("shader_get_uniform", int(form), name).real(), v[0], v[1],
                     v[2], v[3]);
    }

    // The image drawn through one form over the whole back buffer, as the controller draws the
    // application surface: filtered, no blending, no alpha test.
    std::vector<uint32_t> Drawn(Form form, const Feed& f) {
        Graphics_Clear(0xFF000000u, 1.0f, 0, 1);
        fntest::Call("texture_set_interpolation", 1);
        fntest::Call("draw_enable_alphablend", 0);
        fntest::Call("shader_set", int(form));
        const int32_t stage = int32_t(fntest::Call("shader_get_sampler_index", int(form), "texCurve").real());
        fntest::Call("texture_set_stage", stage, TPageEntry_Get(0)->page + 1);
        // No texture at the mask, as in the game, though the other form may have left its curve
        // at this stage.
        const int32_t mask = int32_t(fntest::Call("shader_get_sampler_index", int(form), "uTextureMask").real());
        if (mask >= 0) fntest::Call("texture_set_stage", mask, -1);
        Set(form, "Alpha", f.alpha);
        Set(form, "Alpha2", f.alpha2);
        Set(form, "Colo", f.colo);
        Set(form, "blurSize", f.blurSize);
        Set(form, "intensity", f.intensity);
        Set(form, "MotionBlur", f.motionBlur);
        Set(form, "pos", f.pos[0], f.pos[1]);
        Set(form, "u_settings", {1.2, 1.9, 0, 0});
        Set(form, "scope", f.scope);
        Set(form, "mouse_pos", f.mouse[0], f.mouse[1]);
        Set(form, "resolution", kWidth, kHeight);
        Set(form, "circleRadius", f.radius);
        Set(form, "minZoom", f.minZoom);
        Set(form, "maxZoom", f.maxZoom);
        fntest::Call("draw_sprite", 0, 0, 0, 0);
        fntest::Call("shader_reset");
        fntest::Call("draw_enable_alphablend", 1);
        return Read(0, 0, kWidth, kHeight);
    }

    // The image drawn through a split with its two shifts, and the menu's noise.
    std::vector<uint32_t> DrawnSplit(Form form, double shift, double shift2) {
        Graphics_Clear(0xFF000000u, 1.0f, 0, 1);
        fntest::Call("texture_set_interpolation", 1);
        fntest::Call("draw_enable_alphablend", 0);
        fntest::Call("shader_set", int(form));
        Set(form, "u_Distance", shift);
        Set(form, "u_Distance2", shift2);
        if (form == kGlitch || form == kDirectGlitch) {
            Set(form, "u_Distance3", 512345.0);
            Set(form, "u_Alpha", 0.04);
        }
        fntest::Call("draw_sprite", 0, 0, 0, 0);
        fntest::Call("shader_reset");
        fntest::Call("draw_enable_alphablend", 1);
        return Read(0, 0, kWidth, kHeight);
    }

    std::unique_ptr<fntest::ScopedBuiltins> builtins;
    test::ScriptErrorCapture errors;
    std::vector<uint8_t> bytes;
    std::unique_ptr<spritetest::Resources> resources;
};

}  // namespace

// Time 0 and 1.2 give the night and day curves' mixes and tints; bloom comes with lightning, the
// radial blur with a car's speed (0.1 on foot, less the faster), the scope on the sniper's button.
const Feed kFeeds[] = {
    {"on foot by night", 0, 0.6, {1, 0.4, 0, 1}, 0, 0, 0.1, {0.5, 0.5}, 0, {32, 24}, 0.2, 0.3, 0.5},
    {"on foot by day, hurt", 0.4, 0.2, {0, 0, 1, 1}, 0, 0, 0.1, {0.5, 0.5}, 0, {32, 24}, 0.2, 0.3, 0.5},
    {"lightning", 0, 0.6, {1, 0.4, 0, 1}, 0.02, 0.3, 0.1, {0.5, 0.5}, 0, {32, 24}, 0.2, 0.3, 0.5},
    {"driving", 0, 0.2, {0, 0, 1, 1}, 0, 0, 0.06, {0.45, 0.55}, 0, {32, 24}, 0.2, 0.3, 0.5},
    {"radial blur at its widest", 0, 1, {0, 0, 0, 0}, 0, 0, 0, {0.5, 0.5}, 0, {32, 24}, 0.2, 0.3, 0.5},
    {"scope", 0, 0.6, {1, 0.4, 0, 1}, 0, 0, 0.1, {0.5, 0.5}, 1, {40, 20}, 0.3, 0.4, 0.6},
    {"scope on a pixel's centre, lightning", 0.2, 0.6, {1, 0.4, 0, 1}, 0.01, 0.2, 0.08, {0.5, 0.5}, 1, {32.5, 24.5},
     0.25, 0.2, 0.9},
};

// The two forms' pixels to within one step of a channel, over an image that is drawn.
void ExpectSamePixels(const std::vector<uint32_t>& shipped, const std::vector<uint32_t>& direct, const char* what) {
    ASSERT_EQ(shipped.size(), direct.size()) << what;
    int worst = 0, differing = 0, distinct = 0;
    for (size_t i = 0; i < shipped.size(); ++i) {
        int most = 0;
        for (int s = 0; s < 32; s += 8)
            most = std::max(most, std::abs(int((shipped[i] >> s) & 255) - int((direct[i] >> s) & 255)));
        worst = std::max(worst, most);
        differing += most > 0;
        distinct += shipped[i] != shipped[0];
    }
    EXPECT_LE(worst, 1) << what << ": " << differing << " pixels differ";
    EXPECT_GT(distinct, int(shipped.size()) / 2) << what << ": the image is not drawn";
}

TEST_F(GameShaderForms, GiveTheSamePixelsInEveryStateOfTheFrame) {
    for (const Feed& f : kFeeds) ExpectSamePixels(Drawn(kShipped, f), Drawn(kDirect, f), f.what);
    EXPECT_EQ(errors.Take(), "");
}

// Each copy shifted or not, the two apart or alike; the shifts wider than the game's (below 4), so
// that a copy read at the wrong place shows in this small image.
TEST_F(GameShaderForms, SplitsGiveTheSamePixelsShiftedOrNot) {
    const struct {
        const char* what;
        double shift, shift2;
    } kShifts[] = {{"no shift", 0, 0}, {"red shifted", 20, 0}, {"green-blue shifted", 0, 15}, {"both", 10, 25}};
    for (const auto& c : kShifts) {
        ExpectSamePixels(DrawnSplit(kGlitch, c.shift, c.shift2), DrawnSplit(kDirectGlitch, c.shift, c.shift2),
                         (std::string("glitch, ") + c.what).c_str());
        ExpectSamePixels(DrawnSplit(kShizo, c.shift, c.shift2), DrawnSplit(kDirectShizo, c.shift, c.shift2),
                         (std::string("split, ") + c.what).c_str());
    }
    EXPECT_EQ(errors.Take(), "");
}
