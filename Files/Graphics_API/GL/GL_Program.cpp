// The built-in program that stands in for the fixed-function pipeline.
#include "Files/Graphics_API/GL/GL_Device.h"

#include <algorithm>
#include <string>

namespace {

// Matrices arrive row-major for row vectors; read as GLSL's column-major matrices they are
// transposed, so M * v is the row-vector product v * M.
const char* kVertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aTexCoord;

uniform mat4 uWorldView;
uniform mat4 uProjection;
uniform vec2 uPixelOffset;     // one pixel of the viewport in clip units
uniform bool uLighting;
uniform vec3 uAmbient;
uniform vec3 uMaterialAmbient;
uniform vec3 uMaterialEmissive;
// Per light: the diffuse colour with the kind in a (0 off, 1 directional, 2 point); the way
// towards a directional light or the place of a point light, in view space; a point light's
// attenuation factors and range.
uniform vec4 uLightColour[8];
uniform vec4 uLightVector[8];
uniform vec4 uLightFalloff[8];
uniform int uFogVertexMode;    // 0 none, 1 exp, 2 exp2, 3 linear
uniform vec2 uFogRange;        // start, end
uniform bool uRangeFog;

// A variant has the lighting switch as a constant (see the fragment stage).
#ifndef FIXED_VARIANT
#define LIGHTING uLighting
#endif

out vec4 vColour;
flat out vec4 vFlatColour;
out vec2 vTexCoord;
out float vEyeDepth;
out float vVertexFog;

float FogFactor(int mode, float d) {
    if (mode == 3) return (uFogRange.y - d) / (uFogRange.y - uFogRange.x);
    if (mode == 1) return exp(-d);
    if (mode == 2) return exp(-d * d);
    return 1.0;
}

// Lit in view space: the vertex colour is the diffuse reflectance, normals are used as given
// (not normalised), and a point light reaches no further than its range.
vec3 Lit(vec3 viewPos) {
    vec3 n = transpose(inverse(mat3(uWorldView))) * aNormal;
    vec3 sum = uMaterialEmissive + uAmbient * uMaterialAmbient;
    for (int i = 0; i < 8; ++i) {
        float kind = uLightColour[i].a;
        if (kind == 0.0) continue;
        vec3 l = uLightVector[i].xyz;
        float attenuation = 1.0;
        if (kind == 2.0) {
            vec3 toLight = uLightVector[i].xyz - viewPos;
            float d = length(toLight);
            vec4 f = uLightFalloff[i];
            if (d > f.w) continue;
            float denominator = f.x + f.y * d + f.z * d * d;
            attenuation = denominator > 0.0 ? 1.0 / denominator : 1.0;
            l = d > 0.0 ? toLight / d : vec3(0.0);
        }
        sum += uLightColour[i].rgb * aColour.rgb * max(dot(n, l), 0.0) * attenuation;
    }
    return clamp(sum, 0.0, 1.0);
}

void main() {
    vec4 viewPos = uWorldView * vec4(aPosition, 1.0);
    vec4 clip = uProjection * viewPos;
    vec4 colour = aColour;
    if (LIGHTING) colour = vec4(Lit(viewPos.xyz), aColour.a);
    vColour = colour;
    vFlatColour = colour;
    vTexCoord = aTexCoord;
    vEyeDepth = clip.w;
    float d = uRangeFog ? length(viewPos.xyz) : viewPos.z;
    vVertexFog = clamp(FogFactor(uFogVertexMode, d), 0.0, 1.0);
    // Pixel centres: half a pixel right and down.
    clip.x += clip.w * uPixelOffset.x;
    clip.y -= clip.w * uPixelOffset.y;
    // Rows top first, and depth 0..w onto GL's -w..w.
    gl_Position = vec4(clip.x, -clip.y, 2.0 * clip.z - clip.w, clip.w);
}
)";

// The #version line has to stay the first line of the string, directly after the opening bracket,
// because Build inserts a variant's constants behind the first line break. The alpha test comes
// before fog, and fog changes only rgb, so fog never affects which pixels are discarded. Alpha is
// rounded to 0..255 before the comparison: 0.5 gives floor(127.5 + 0.5) = 128. A fog factor of 1
// keeps the pixel's colour and 0 gives pure fog; linear fog from 10 to 20 at distance 15 gives (20
// - 15) / (20 - 10) = 0.5.
const char* kFragmentSource = R"(#version 330 core
in vec4 vColour;
flat in vec4 vFlatColour;
in vec2 vTexCoord;
in float vEyeDepth;
in float vVertexFog;

uniform sampler2D uTexture;
uniform bool uHasTexture;
uniform int uColourOp;         // 1 disable, 2 texture, 3 diffuse, 4 modulate
uniform int uAlphaOp;
uniform bool uFlat;
uniform bool uAlphaTest;
uniform int uAlphaFunc;        // comparison 1..8
uniform int uAlphaRef;         // 0..255
uniform int uFogTableMode;     // 0 none (vertex fog then), 1 exp, 2 exp2, 3 linear; -1 fog off
uniform bool uFogUseW;
uniform vec2 uFogRange;
uniform vec3 uFogColour;

layout(location = 0) out vec4 oColour;

// A variant of the program has the state below as constants, so that the driver drops the
// branches they decide (a software rasteriser otherwise runs every one of them for each
// pixel); without a variant, the uniforms decide.
#ifndef FIXED_VARIANT
#define HAS_TEXTURE uHasTexture
#define COLOUR_OP uColourOp
#define ALPHA_OP uAlphaOp
#define FLAT uFlat
#define ALPHA_TEST uAlphaTest
#define FOG (uFogTableMode >= 0)
#define TABLE_FOG (uFogTableMode > 0)
#endif

vec4 Combine(int op, vec4 tex, vec4 diffuse) {
    if (op == 2) return tex;
    if (op == 4) return tex * diffuse;
    return diffuse;
}

bool Compare(int func, int a, int ref) {
    if (func == 1) return false;
    if (func == 2) return a < ref;
    if (func == 3) return a == ref;
    if (func == 4) return a <= ref;
    if (func == 5) return a > ref;
    if (func == 6) return a != ref;
    if (func == 7) return a >= ref;
    return true;
}

void main() {
    vec4 diffuse = FLAT ? vFlatColour : vColour;
    // A stage without a texture reads as opaque white.
    vec4 tex = HAS_TEXTURE ? texture(uTexture, vTexCoord) : vec4(1.0);
    vec4 c = vec4(Combine(COLOUR_OP, tex, diffuse).rgb, Combine(ALPHA_OP, tex, diffuse).a);
    if (ALPHA_TEST && !Compare(uAlphaFunc, int(floor(c.a * 255.0 + 0.5)), uAlphaRef)) discard;
    if (FOG) {
        float f = vVertexFog;
        if (TABLE_FOG) {
            float d = uFogUseW ? vEyeDepth : gl_FragCoord.z;
            if (uFogTableMode == 3) f = (uFogRange.y - d) / (uFogRange.y - uFogRange.x);
            else if (uFogTableMode == 1) f = exp(-d);
            else f = exp(-d * d);
            f = clamp(f, 0.0, 1.0);
        }
        c.rgb = mix(uFogColour, c.rgb, f);
    }
    oColour = c;
}
)";

}  // namespace

// Returns a shader that the caller owns, or 0 with the reason in *log; on success *log is left
// alone. The source must end in a null character, since no length is passed to GL.
GLuint GL_CompileStage(GLenum kind, const char* source, std::string* log) {
    GLuint shader = gl.CreateShader(kind);
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating null, and it is 0 when there is no log. At least
    // one byte is kept, so an empty log still reads as an empty string and the fixed text replaces
    // it.
    std::string message(size_t(length > 1 ? length : 1), '\0');
    gl.GetShaderInfoLog(shader, GLsizei(message.size()), nullptr, message.data());
    *log = message.c_str()[0] ? message.c_str() : "compilation failed";
    gl.DeleteShader(shader);
    return 0;
}

// Takes over both shaders: they are deleted whether linking succeeds or not, so the caller must
// not use or delete them afterwards. The callback may be empty; it runs between attaching and
// linking because settings such as attribute locations take effect only at the link.
GLuint GL_LinkProgram(GLuint vs, GLuint fs, const std::function<void(GLuint)>& beforeLink, std::string* log) {
    GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vs);
    gl.AttachShader(program, fs);
    if (beforeLink) beforeLink(program);
    gl.LinkProgram(program);
    // A shader that is still attached is only marked for deletion, so the program keeps what it
    // needs and the shaders go when the program does.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    GLint length = 0;
    gl.GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string message(size_t(length > 1 ? length : 1), '\0');
    gl.GetProgramInfoLog(program, GLsizei(message.size()), nullptr, message.data());
    *log = message.c_str()[0] ? message.c_str() : "link failed";
    // A program that did not link is deleted here, so a result of 0 leaves the caller nothing to
    // free.
    gl.DeleteProgram(program);
    return 0;
}

namespace {

// The lines that make both stages' sources one variant: each state of the key as a constant.
std::string VariantDefines(uint32_t variant) {
    // Indexed by the class from OpClass; the strings are the numbers that Combine compares with. 3
    // matches neither of its tests and so falls through to the diffuse colour.
    static const char* const kOps[] = {"3", "2", "4"};  // diffuse, texture, modulate
    // These two tables are read with the same index: 0 is no fog, 1 is vertex fog and 2 is table
    // fog, which needs both FOG and TABLE_FOG true.
    static const char* const kFog[] = {"false", "true", "true"};
    static const char* const kTable[] = {"false", "false", "true"};
    // Two bits can hold 3, a value the packing does not produce; the limit keeps the index inside
    // the three entries.
    const uint32_t fog = std::min<uint32_t>((variant >> 7) & 3, 2);
    // This definition switches off the blocks that map the same names to uniforms. Both stages get
    // all the lines, and a name that a stage does not use has no effect there.
    std::string d = "#define FIXED_VARIANT\n";
    d += std::string("#define HAS_TEXTURE ") + ((variant & 1) ? "true" : "false") + "\n";
    d += std::string("#define COLOUR_OP ") + kOps[std::min<uint32_t>((variant >> 1) & 3, 2)] + "\n";
    d += std::string("#define ALPHA_OP ") + kOps[std::min<uint32_t>((variant >> 3) & 3, 2)] + "\n";
    d += std::string("#define FLAT ") + ((variant & 0x20) ? "true" : "false") + "\n";
    d += std::string("#define ALPHA_TEST ") + ((variant & 0x40) ? "true" : "false") + "\n";
    d += std::string("#define FOG ") + kFog[fog] + "\n";
    d += std::string("#define TABLE_FOG ") + kTable[fog] + "\n";
    d += std::string("#define LIGHTING ") + ((variant & 0x200) ? "true" : "false") + "\n";
    return d;
}

// Every operation other than these two, disabling included, falls into class 0 and passes the
// diffuse colour on.
uint32_t OpClass(uint32_t op) { return op == GRTOP_SELECTARG1 ? 1u : op == GRTOP_MODULATE ? 2u : 0u; }

}  // namespace

// Packs the state into the bits that VariantDefines reads back, so the two must change together. A
// texture (1), modulated colour (2 << 1 = 4), alpha from the first argument (1 << 3 = 8), the
// alpha test (0x40) and linear table fog (2 << 7 = 0x100) give 0x14D.
uint32_t GL_FixedFunctionVariant(bool texture, uint32_t colourOp, uint32_t alphaOp, bool flat, bool alphaTest,
                                 int32_t fogTableMode, bool lighting) {
    // The exp, exp2 and linear table modes share one variant, because the shader still picks the
    // curve from uFogTableMode.
    const uint32_t fog = fogTableMode < 0 ? 0u : fogTableMode == 0 ? 1u : 2u;
    return (texture ? 1u : 0u) | OpClass(colourOp) << 1 | OpClass(alphaOp) << 3 | (flat ? 0x20u : 0u) |
           (alphaTest ? 0x40u : 0u) | fog << 7 | (lighting ? 0x200u : 0u);
}

// Compiles both stages, links them and looks up the uniforms; at the first failure it returns
// false with the reason in *error. The program name is overwritten, so a Release belongs before
// any second Build.
bool GLFixedFunctionProgram::Build(std::string* error, uint32_t variant) {
    std::string vertex = kVertexSource;
    std::string fragment = kFragmentSource;
    if (variant != kGLGenericProgram) {
        const std::string defines = VariantDefines(variant);
        // GLSL allows nothing but comments and white space before #version, so the constants go in
        // after the first line.
        vertex.insert(vertex.find('\n') + 1, defines);
        fragment.insert(fragment.find('\n') + 1, defines);
    }
    GLuint vs = GL_CompileStage(GL_VERTEX_SHADER, vertex.c_str(), error);
    if (!vs) return false;
    GLuint fs = GL_CompileStage(GL_FRAGMENT_SHADER, fragment.c_str(), error);
    if (!fs) {
        // GL_LinkProgram, which would delete the vertex shader, is not reached on this path.
        gl.DeleteShader(vs);
        return false;
    }
    // No callback is needed, since the shaders fix their attribute and output locations with
    // layout qualifiers.
    program = GL_LinkProgram(vs, fs, nullptr, error);
    if (!program) return false;
    // A uniform that the linked program does not use gives -1, as uColourOp does in a variant.
    // That is no failure: GL ignores values set at location -1, so the same setting code can serve
    // every variant.
    auto at = [this](const char* name) { return gl.GetUniformLocation(program, name); };
    worldView = at("uWorldView");
    projection = at("uProjection");
    pixelOffset = at("uPixelOffset");
    lighting = at("uLighting");
    ambient = at("uAmbient");
    materialAmbient = at("uMaterialAmbient");
    materialEmissive = at("uMaterialEmissive");
    // For an array this is the location of element 0, from which one call with a count can set all
    // eight lights.
    lightColour = at("uLightColour");
    lightVector = at("uLightVector");
    lightFalloff = at("uLightFalloff");
    fogVertexMode = at("uFogVertexMode");
    fogRange = at("uFogRange");
    rangeFog = at("uRangeFog");
    texture = at("uTexture");
    hasTexture = at("uHasTexture");
    colourOp = at("uColourOp");
    alphaOp = at("uAlphaOp");
    flat = at("uFlat");
    alphaTest = at("uAlphaTest");
    alphaFunc = at("uAlphaFunc");
    alphaRef = at("uAlphaRef");
    fogTableMode = at("uFogTableMode");
    fogUseW = at("uFogUseW");
    fogColour = at("uFogColour");
    return true;
}

// Can be called repeatedly, as the name is zeroed. The uniform locations keep their old values and
// mean nothing until the next Build.
void GLFixedFunctionProgram::Release() {
    if (program) gl.DeleteProgram(program);
    program = 0;
}
