// Scripts' shaders on GL 3.3 core.
//
// A shader's texts are GLSL written for the engine (GLSL ES 1.00 style, or GLSL 3.30). Each
// stage is compiled as "#version 330 core", then a short prelude, then the text with its own
// #version line blanked (line numbers in the driver's messages stay those of the text):
// - attribute / varying become in / out, texture2D, texture2DLod, texture2DProj and
//   textureCube become the 3.30 functions, and gl_FragColor / gl_FragData become outputs
//   at location 0;
// - the text's main is renamed and called from a main of our own, which moves the vertex
//   the way the fixed-function program does (half a pixel to the pixel centres, rows top
//   first, depth 0..w onto GL's -w..w), so a text simply writes
//   gl_Position = qv_Matrices[4] * vec4(in_Position, 1.0);
// - a fragment text that writes gl_FragColor or gl_FragData has its main wrapped too, so that
//   the device's alpha test applies to its output as it does to the built-in program's;
// - the vertex attributes are bound by name to the device's inputs: in_Position (x, y, z),
//   in_Normal, in_Colour (the vertex colour as r, g, b, a in 0..1) and in_TextureCoord
//   (u, v); other names the record lists get later inputs, which stay at (0, 0, 0, 1).
// The texts declare the engine's uniforms themselves: uniform mat4 qv_Matrices[5] (view,
// projection, world, world-view, world-view-projection; each multiplies column vectors as
// M * v with the device's row-vector matrices), sampler2D qv_BaseTexture (the texture being
// drawn), vec4 qv_AmbientColour, vec4 qv_Lights_Direction[8], vec4 qv_Lights_PosRange[8],
// vec4 qv_Lights_Colour[8] and bool qv_LightingEnabled.
//
// Uniforms follow the device's register model: a plain or array uniform of scalars or
// vectors takes one register per element (its first values used), a matrix one register
// per row of each element. qv_BaseTexture reads texture stage 0, other samplers stages 1 to
// 7 in the order GL lists them.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "Files/Graphics_API/GL/GL_Device.h"

namespace {

constexpr const char* kReserved = "skarrow_";
// GL 3.3 guarantees 16 vertex inputs.
constexpr GLuint kMaxInputs = 16;

const char* kCommonPrelude =
    "#define texture2D texture\n"
    "#define texture2DLod textureLod\n"
    "#define texture2DProj textureProj\n"
    "#define textureCube texture\n";

const char* kVertexPrelude =
    "#define attribute in\n"
    "#define varying out\n"
    "#define main skarrow_UserMain\n";

const char* kVertexEpilogue = R"(
#undef main
uniform vec2 skarrow_PixelOffset;
void main() {
    skarrow_UserMain();
    vec4 clip = gl_Position;
    clip.x += clip.w * skarrow_PixelOffset.x;
    clip.y -= clip.w * skarrow_PixelOffset.y;
    gl_Position = vec4(clip.x, -clip.y, 2.0 * clip.z - clip.w, clip.w);
}
)";

const char* kFragmentPrelude = "#define varying in\n";

// The device's alpha test applies to what a shader outputs, as it does to the built-in program.
const char* kFragmentEpilogue = R"(
#undef main
uniform int skarrow_AlphaFunc;  // 0 off, else the comparison 1..8
uniform int skarrow_AlphaRef;
void main() {
    skarrow_UserMain();
    if (skarrow_AlphaFunc > 0) {
        int a = int(floor(skarrow_Output.a * 255.0 + 0.5));
        int f = skarrow_AlphaFunc, r = skarrow_AlphaRef;
        bool pass = f == 1 ? false : f == 2 ? a < r : f == 3 ? a == r : f == 4 ? a <= r :
                    f == 5 ? a > r : f == 6 ? a != r : f == 7 ? a >= r : true;
        if (!pass) discard;
    }
}
)";

// The text with any #version line emptied, so that ours is the only one.
std::string WithoutVersion(const char* text) {
    std::string s = text;
    for (size_t at = 0; at < s.size();) {
        size_t end = s.find('\n', at);
        if (end == std::string::npos) end = s.size();
        size_t first = s.find_first_not_of(" \t", at);
        if (first < end && s.compare(first, 8, "#version") == 0) s.replace(first, end - first, "");
        at = s.find('\n', at);
        if (at == std::string::npos) break;
        ++at;
    }
    return s;
}

std::string StageSource(bool vertex, const char* text) {
    std::string body = WithoutVersion(text);
    std::string out = "#version 330 core\n";
    bool wrapped = false;
    out += kCommonPrelude;
    if (vertex) {
        out += kVertexPrelude;
    } else {
        out += kFragmentPrelude;
        // Texts in the 3.30 form declare their own outputs; the alpha test needs ours.
        if (body.find("gl_FragColor") != std::string::npos) {
            out += "layout(location = 0) out vec4 skarrow_FragColor;\n#define gl_FragColor skarrow_FragColor\n"
                   "#define skarrow_Output skarrow_FragColor\n";
            wrapped = true;
        } else if (body.find("gl_FragData") != std::string::npos) {
            out += "layout(location = 0) out vec4 skarrow_FragData[4];\n#define gl_FragData skarrow_FragData\n"
                   "#define skarrow_Output skarrow_FragData[0]\n";
            wrapped = true;
        }
        if (wrapped) out += "#define main skarrow_UserMain\n";
    }
    out += "#line 1\n";
    out += body;
    if (vertex) out += kVertexEpilogue;
    else if (wrapped) out += kFragmentEpilogue;
    return out;
}

void CopyLog(char* log, int32_t logSize, const char* text) {
    if (logSize <= 0) return;
    strncpy(log, text, size_t(logSize) - 1);
    log[logSize - 1] = 0;
}

// Where the device feeds the attribute of that name; -1 for names it does not feed.
int32_t DeviceInput(const char* name) {
    static const struct {
        const char* name;
        int32_t input;
    } kInputs[] = {{"in_Position", 0},   {"in_Normal", 1},       {"in_Colour", 2},
                   {"in_Colour0", 2},    {"in_TextureCoord", 3}, {"in_TextureCoord0", 3}};
    for (const auto& i : kInputs)
        if (strcmp(i.name, name) == 0) return i.input;
    return -1;
}

struct TypeShape {
    uint32_t paramClass, paramType;
    int32_t rows, columns;
};

// The register shape of a GL uniform type; rows 0 for types the device cannot write.
TypeShape ShapeOf(GLenum type) {
    switch (type) {
        case GL_FLOAT: return {GRPC_SCALAR, GRPT_FLOAT, 1, 1};
        case GL_FLOAT_VEC2: return {GRPC_VECTOR, GRPT_FLOAT, 1, 2};
        case GL_FLOAT_VEC3: return {GRPC_VECTOR, GRPT_FLOAT, 1, 3};
        case GL_FLOAT_VEC4: return {GRPC_VECTOR, GRPT_FLOAT, 1, 4};
        case GL_INT: return {GRPC_SCALAR, GRPT_INT, 1, 1};
        case GL_INT_VEC2: return {GRPC_VECTOR, GRPT_INT, 1, 2};
        case GL_INT_VEC3: return {GRPC_VECTOR, GRPT_INT, 1, 3};
        case GL_INT_VEC4: return {GRPC_VECTOR, GRPT_INT, 1, 4};
        case GL_BOOL: return {GRPC_SCALAR, GRPT_BOOL, 1, 1};
        case GL_BOOL_VEC2: return {GRPC_VECTOR, GRPT_BOOL, 1, 2};
        case GL_BOOL_VEC3: return {GRPC_VECTOR, GRPT_BOOL, 1, 3};
        case GL_BOOL_VEC4: return {GRPC_VECTOR, GRPT_BOOL, 1, 4};
        case GL_FLOAT_MAT2: return {GRPC_MATRIX_ROWS, GRPT_FLOAT, 2, 2};
        case GL_FLOAT_MAT3: return {GRPC_MATRIX_ROWS, GRPT_FLOAT, 3, 3};
        case GL_FLOAT_MAT4: return {GRPC_MATRIX_ROWS, GRPT_FLOAT, 4, 4};
        case GL_SAMPLER_2D: return {GRPC_OBJECT, GRPT_SAMPLER2D, 1, 1};
        default: return {GRPC_OBJECT, 0, 0, 0};
    }
}

bool IsSampler(GLenum type) {
    return type == GL_SAMPLER_2D || type == GL_SAMPLER_CUBE || type == GL_SAMPLER_3D || type == GL_SAMPLER_2D_SHADOW;
}

}  // namespace

CGLShader::CGLShader(std::shared_ptr<GLContextLife> life, GLuint program)
    : m_life(std::move(life)), m_program(program) {}

CGLShader::~CGLShader() {
    if (!m_life->alive) return;
    if (m_life->device) m_life->device->ForgetShader(this);
    gl.DeleteProgram(m_program);
}

void CGLShader::DescribeUniforms() {
    m_pixelOffset = gl.GetUniformLocation(m_program, "skarrow_PixelOffset");
    m_alphaFunc = gl.GetUniformLocation(m_program, "skarrow_AlphaFunc");
    m_alphaRef = gl.GetUniformLocation(m_program, "skarrow_AlphaRef");
    GLint count = 0;
    gl.GetProgramiv(m_program, GL_ACTIVE_UNIFORMS, &count);
    gl.UseProgram(m_program);
    int32_t nextRegister = 0;
    int32_t nextStage = 1;
    for (GLint i = 0; i < count; ++i) {
        char name[128] = {};
        GLint size = 0;
        GLenum type = 0;
        gl.GetActiveUniform(m_program, GLuint(i), sizeof name, nullptr, &size, &type, name);
        if (strncmp(name, kReserved, strlen(kReserved)) == 0 || strncmp(name, "gl_", 3) == 0) continue;
        GLint location = gl.GetUniformLocation(m_program, name);
        if (location < 0) continue;  // a member of a uniform block
        // Arrays are listed under their first element.
        if (char* bracket = strstr(name, "[0]"); bracket && bracket[3] == 0) *bracket = 0;

        GrShaderConstant c{};
        snprintf(c.name, sizeof c.name, "%s", name);
        const TypeShape shape = ShapeOf(type);
        c.paramClass = shape.paramClass;
        c.paramType = shape.paramType;
        c.rows = shape.rows;
        c.columns = shape.columns;
        c.elements = size;
        c.bytes = 4 * shape.rows * shape.columns * size;
        if (IsSampler(type)) {
            const bool base = strcmp(c.name, "qv_BaseTexture") == 0;
            const int32_t stage = base ? 0 : nextStage;
            if (!base) nextStage += size;
            // Stages past the last one the device has read nothing.
            for (GLint e = 0; e < size; ++e)
                gl.Uniform1i(location + e, stage + e < kGrTextureStages ? stage + e : kGrTextureStages);
            c.registerIndex = stage < kGrTextureStages ? stage : -1;
            c.registerCount = 1;
            c.rows = c.columns = 1;
            m_constants.push_back(c);
            m_slots.push_back({type, -1, {}});
            continue;
        }
        c.registerIndex = nextRegister;
        c.registerCount = shape.rows * size;
        nextRegister += c.registerCount;
        m_constants.push_back(c);
        m_slots.push_back({type, location, std::vector<float>(size_t(c.registerCount) * 4, 0.0f)});
    }
}

void CGLShader::WriteRegisters(int32_t constant, const float* registers, int32_t count) {
    if (constant < 0 || constant >= GetConstantCount() || count <= 0) return;
    const GrShaderConstant& c = m_constants[size_t(constant)];
    Slot& slot = m_slots[size_t(constant)];
    if (slot.location < 0 || c.registerCount == 0) return;
    count = std::min(count, c.registerCount);
    memcpy(slot.registers.data(), registers, sizeof(float) * 4 * size_t(count));

    // The first `columns` values of each register, element after element, row after row.
    std::vector<float> values;
    values.reserve(size_t(c.registerCount * c.columns));
    for (int32_t r = 0; r < c.registerCount; ++r)
        for (int32_t k = 0; k < c.columns; ++k) values.push_back(slot.registers[size_t(r) * 4 + size_t(k)]);
    const GLint location = slot.location;
    const GLsizei n = c.elements;
    if (c.paramClass == GRPC_MATRIX_ROWS) {
        // Registers hold rows.
        if (c.rows == 2) gl.UniformMatrix2fv(location, n, GL_TRUE, values.data());
        else if (c.rows == 3) gl.UniformMatrix3fv(location, n, GL_TRUE, values.data());
        else gl.UniformMatrix4fv(location, n, GL_TRUE, values.data());
        return;
    }
    if (c.paramType == GRPT_FLOAT) {
        auto* f = values.data();
        switch (c.columns) {
            case 1: gl.Uniform1fv(location, n, f); break;
            case 2: gl.Uniform2fv(location, n, f); break;
            case 3: gl.Uniform3fv(location, n, f); break;
            default: gl.Uniform4fv(location, n, f); break;
        }
        return;
    }
    // Integers are truncated toward zero; booleans are any non-zero value.
    std::vector<GLint> ints(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        ints[i] = c.paramType == GRPT_BOOL ? (values[i] != 0.0f ? 1 : 0) : GLint(std::clamp(values[i], -2147483648.0f, 2147483520.0f));
    switch (c.columns) {
        case 1: gl.Uniform1iv(location, n, ints.data()); break;
        case 2: gl.Uniform2iv(location, n, ints.data()); break;
        case 3: gl.Uniform3iv(location, n, ints.data()); break;
        default: gl.Uniform4iv(location, n, ints.data()); break;
    }
}

GrResult CGLDevice::CreateShader(const GrShaderSource& source, IGrShader** shader, char* log, int32_t logSize,
                                 int32_t* stage) {
    *shader = nullptr;
    *stage = 0;
    if (logSize > 0) log[0] = 0;
    if (!source.vertex || !source.fragment) return GR_E_INVALIDCALL;
    std::string message;
    GLuint vs = GL_CompileStage(GL_VERTEX_SHADER, StageSource(true, source.vertex).c_str(), &message);
    GLuint fs = vs ? GL_CompileStage(GL_FRAGMENT_SHADER, StageSource(false, source.fragment).c_str(), &message) : 0;
    if (vs && !fs) gl.DeleteShader(vs);
    GLuint program = 0;
    if (vs && fs) {
        program = GL_LinkProgram(
            vs, fs,
            [&](GLuint p) {
                // Attributes the device does not feed take inputs after its own four.
                GLuint spare = 4;
                for (int32_t a = 0; a < source.attributeCount; ++a) {
                    const char* name = source.attributes[a];
                    if (!name || strncmp(name, "gl_", 3) == 0) continue;
                    const int32_t input = DeviceInput(name);
                    if (input >= 0) gl.BindAttribLocation(p, GLuint(input), name);
                    else if (spare < kMaxInputs) gl.BindAttribLocation(p, spare++, name);
                }
                for (const char* name : {"in_Position", "in_Normal", "in_Colour", "in_TextureCoord"})
                    gl.BindAttribLocation(p, GLuint(DeviceInput(name)), name);
            },
            &message);
    }
    if (!program) {
        CopyLog(log, logSize, message.c_str());
        *stage = vs ? 1 : 0;
        return GR_E_FAIL;
    }
    auto* made = new CGLShader(m_life, program);
    made->DescribeUniforms();
    // DescribeUniforms made the program current; the next draw chooses again.
    gl.UseProgram(m_shader ? m_shader->Program() : m_program.program);
    *shader = made;
    return GR_OK;
}

GrResult CGLDevice::SetShader(IGrShader* shader) {
    m_shader = static_cast<CGLShader*>(shader);
    return GR_OK;
}

GrResult CGLDevice::SetShaderConstant(int32_t constant, const float* registers, int32_t count) {
    if (!m_shader) return GR_E_INVALIDCALL;
    if (!registers || constant < 0 || constant >= m_shader->GetConstantCount()) return GR_E_INVALIDCALL;
    gl.UseProgram(m_shader->Program());
    m_shader->WriteRegisters(constant, registers, count);
    return GR_OK;
}
