/*
 * Builds the shader table from the game data and answers lookups in it. Shader_Load empties the
 * table and reads each record, checking its references before Shader_Create adds the shader and
 * Shader_Compile hands its source texts to the device. A successful compile leads to
 * Shader_BuildConstantTable, which copies the program's constants and stores the handles of the
 * engine's own uniforms. A shader that cannot be compiled stays in the table with an error text,
 * while a malformed record ends the load.
 */
#include "Files/Graphics/Graphics_ShaderTable.h"

#include <cstring>

#include "Files/Base/Console.h"
#include "Files/Base/GameData.h"
#include "Files/Graphics/Graphics_Display.h"

namespace {

// Owns every shader. A shader's index is its position here, and since the list holds pointers, a
// ShaderObject keeps its address while the list grows.
std::vector<std::unique_ptr<ShaderObject>> g_shaders;

constexpr uint32_t kExtensionBit = 0x80000000u;
constexpr uint32_t kRecordHead = 44;  // name, type, eight sources, attribute count

bool Empty(const char* text) { return !text || !text[0]; }

// A string reference of a record; false (the chunk reported) when it leaves the file.
bool ReadString(uint32_t tag, uint32_t reference, const char* what, const char** out) {
    bool valid = true;
    *out = GameData_String(reference, &valid);
    if (valid) return true;
    GameData_Malformed(tag, "the shader %s at %u lies outside the file", what, reference);
    return false;
}

bool ReadWord(uint32_t tag, uint32_t offset, uint32_t* out) {
    if (GameData_U32(offset, out)) return true;
    GameData_Malformed(tag, "a shader record at %u runs past the end of the file", offset);
    return false;
}

// One record at offset (from the file's start); false when it is malformed.
bool ReadRecord(uint32_t tag, uint32_t at) {
    // With the whole fixed head checked once, the type and count reads below need no check of
    // their own.
    if (!GameData_Range(at, kRecordHead)) {
        GameData_Malformed(tag, "a shader record at %u runs past the end of the file", at);
        return false;
    }
    uint32_t word = 0;
    const char* name = nullptr;
    if (!ReadWord(tag, at, &word) || !ReadString(tag, word, "name", &name)) return false;
    uint32_t type = 0;
    ReadWord(tag, at + 4, &type);
    const char* sources[8] = {};
    for (uint32_t s = 0; s < 8; ++s)
        if (!ReadWord(tag, at + 8 + 4 * s, &word) || !ReadString(tag, word, "source", &sources[s])) return false;
    uint32_t count = 0;
    ReadWord(tag, at + 40, &count);
    // Dividing the bytes left avoids multiplying an unchecked count, where 4 * count could wrap
    // around and pass. It also runs before the vector is sized, so a broken count cannot ask for a
    // huge allocation.
    if (count > (GameData_Length() - at - kRecordHead) / 4) {
        GameData_Malformed(tag, "the shader attribute count %u does not fit in the file", count);
        return false;
    }
    std::vector<const char*> attributes(count, nullptr);
    for (uint32_t a = 0; a < count; ++a)
        if (!ReadWord(tag, at + kRecordHead + 4 * a, &word) || !ReadString(tag, word, "attribute", &attributes[a]))
            return false;

    const uint8_t* blobs[6] = {};
    uint32_t lengths[4] = {};
    if (type & kExtensionBit) {
        // The extension follows the attribute list directly: with three attributes it starts 56
        // bytes after the record.
        const uint32_t ext = at + kRecordHead + 4 * count;
        uint32_t version = 0;
        if (!ReadWord(tag, ext, &version)) return false;
        // Version 0 carries no data blocks, version 1 four, and version 2 or later six. Each is an
        // offset and a length, eight bytes together, after the version word.
        const uint32_t groups = version >= 2 ? 6 : version >= 1 ? 4 : 0;
        for (uint32_t b = 0; b < groups; ++b) {
            uint32_t offset = 0, length = 0;
            if (!ReadWord(tag, ext + 4 + 8 * b, &offset) || !ReadWord(tag, ext + 8 + 8 * b, &length)) return false;
            // A zero offset means the block is absent, and its pointer stays null.
            if (offset == 0) continue;
            if (!GameData_Range(offset, b < 4 ? length : 0)) {
                GameData_Malformed(tag, "a shader data block at %u lies outside the file", offset);
                return false;
            }
            blobs[b] = GameData_Base() + offset;
            // Lengths are kept for the first four blocks only; the last two are passed on as bare
            // pointers.
            if (b < 4) lengths[b] = length;
        }
    }
    ShaderObject* shader =
        Shader_Create(name, int32_t(type & ~kExtensionBit), sources, blobs, lengths, attributes);
    // Compilation can fail without a device message, for instance when a source text is empty or
    // there is no device. Such a shader gets a general error here, so that Shader_Bind reports it
    // too. The record itself still counts as read.
    if (!Shader_Compile(shader) && !shader->error) {
        Console_Main().Output("Invalid shader (is it marked as incompatible type for this target?) \"%s\":\n",
                              shader->name ? shader->name : "");
        shader->error = "Invalid shader";
    }
    return true;
}

int32_t FindConstant(const ShaderObject* shader, const char* name) {
    if (!shader || !shader->compiled || !name) return -1;
    const std::vector<ShaderConstant>& constants = shader->compiled->constants;
    // The whole list is searched for the underscored name before the plain one is tried, so with
    // constants "tint" and "_tint" a search for "tint" returns 1, not 0.
    const std::string underscored = std::string("_") + name;
    for (size_t i = 0; i < constants.size(); ++i)
        if (constants[i].name == underscored) return int32_t(i);
    for (size_t i = 0; i < constants.size(); ++i)
        if (constants[i].name == name) return int32_t(i);
    return -1;
}

}  // namespace

bool Shader_Load(const GameChunk& chunk) {
    Shader_FreeAll();
    uint32_t count = 0;
    // The old table is already empty at this point, so a failed load does not bring the earlier
    // shaders back. Records read before a malformed one remain.
    if (!chunk.ListCount("shader", 0x100000u, &count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = chunk.ListEntry(i);
        if (at != 0 && !ReadRecord(chunk.tag, at)) return false;
    }
    return true;
}

ShaderObject* Shader_Create(const char* name, int32_t type, const char* const sources[8], const uint8_t* const blobs[6],
                            const uint32_t blobLengths[4], const std::vector<const char*>& attributes) {
    auto shader = std::make_unique<ShaderObject>();
    // Only pointers are stored for the name, sources and data blocks, so what they point to must
    // outlive the shader. The attribute list is copied, but not its texts. Null blobs or
    // blobLengths stand for none.
    shader->name = name;
    shader->type = type;
    for (int i = 0; i < 8; ++i) shader->sources[i] = sources[i];
    for (int i = 0; i < 6; ++i) shader->blobs[i] = blobs ? blobs[i] : nullptr;
    for (int i = 0; i < 4; ++i) shader->blobLengths[i] = blobLengths ? blobLengths[i] : 0;
    shader->attributes = attributes;
    shader->index = int32_t(g_shaders.size());
    g_shaders.push_back(std::move(shader));
    return g_shaders.back().get();
}

bool Shader_Compile(ShaderObject* shader) {
    // Our device runs the GLSL texts; a record without them may carry the GLSL ES pair.
    const char* vertex = shader->sources[kShaderGlslVertex];
    const char* fragment = shader->sources[kShaderGlslFragment];
    // The second pair is used only when both texts of the first are empty. If just one is missing
    // the compile fails, so a vertex text is never paired with a fragment text of the other kind.
    if (Empty(vertex) && Empty(fragment)) {
        vertex = shader->sources[kShaderGlslEsVertex];
        fragment = shader->sources[kShaderGlslEsFragment];
    }
    if (Empty(vertex) || Empty(fragment)) return false;
    IGrDevice* device = Graphics_GetDevice();
    if (!device) return false;

    GrShaderSource source;
    source.vertex = vertex;
    source.fragment = fragment;
    source.attributes = shader->attributes.data();
    source.attributeCount = int32_t(shader->attributes.size());
    IGrShader* program = nullptr;
    char log[4096];
    int32_t stage = 0;
    const GrResult result = device->CreateShader(source, &program, log, int32_t(sizeof log), &stage);
    // Leaves the error unset, which lets ReadRecord supply its general one.
    if (result == GR_E_NOTAVAILABLE) return false;
    if (Gr_Failed(result) || !program) {
        shader->error = log;
        shader->errorStage = uint8_t(stage);
        const char* name = shader->name ? shader->name : "";
        if (stage == 0) Console_Main().Output("Error in vertex shader \"%s\":\n\n %s\n", name, log);
        else Console_Main().Output("Error in fragment shader \"%s\"\n\n %s\n", name, log);
        return false;
    }
    shader->compiled = std::make_unique<CompiledShader>();
    // The compiled shader takes ownership of the program, and the constant table is read from it,
    // so this comes before the table is built.
    shader->compiled->program.reset(program);
    Shader_BuildConstantTable(shader);
    return true;
}

void Shader_BuildConstantTable(ShaderObject* shader) {
    CompiledShader* compiled = shader->compiled.get();
    if (!compiled) return;
    // Handles are positions in this list, kept in the program's own order; building it again
    // replaces the old entries.
    compiled->constants.clear();
    const int32_t count = compiled->program->GetConstantCount();
    for (int32_t i = 0; i < count; ++i) {
        const GrShaderConstant* d = compiled->program->GetConstant(i);
        ShaderConstant c;
        c.name = d->name;
        c.registerIndex = d->registerIndex;
        c.registerCount = d->registerCount;
        c.paramClass = d->paramClass;
        c.paramType = d->paramType;
        c.bytes = d->bytes;
        c.columns = d->columns;
        c.rows = d->rows;
        c.elementsPerItem = d->columns * d->rows;
        c.arrayElements = d->elements;
        compiled->constants.push_back(std::move(c));
    }
    // The sampler lookup gives a register number to use as a texture stage, while the lookups
    // below give handles for the uniform writers. Names the program lacks yield -1.
    shader->baseTexture = Shader_GetSamplerIndex(shader, "qv_BaseTexture");
    shader->matrices = Shader_GetUniform(shader, "qv_Matrices");
    shader->lightsDirection = Shader_GetUniform(shader, "qv_Lights_Direction");
    shader->lightsPosRange = Shader_GetUniform(shader, "qv_Lights_PosRange");
    shader->lightsColour = Shader_GetUniform(shader, "qv_Lights_Colour");
    shader->ambientColour = Shader_GetUniform(shader, "qv_AmbientColour");
    shader->lightingEnabled = Shader_GetUniform(shader, "qv_LightingEnabled");
}

int32_t Shader_Find(const char* name) {
    if (!name) return -1;
    // The comparison is case-sensitive, and among equal names the shader created first wins.
    for (const auto& shader : g_shaders)
        if (shader && shader->name && strcmp(shader->name, name) == 0) return shader->index;
    return -1;
}

ShaderObject* Shader_Get(int32_t index) {
    if (index < 0 || index >= Shader_Count()) return nullptr;
    return g_shaders[size_t(index)].get();
}

bool Shader_Exists(int32_t index) { return Shader_Get(index) != nullptr; }

int32_t Shader_Count() { return int32_t(g_shaders.size()); }

int32_t Shader_GetUniform(const ShaderObject* shader, const char* name) { return FindConstant(shader, name); }

int32_t Shader_GetSamplerIndex(const ShaderObject* shader, const char* name) {
    const int32_t i = FindConstant(shader, name);
    return i < 0 ? -1 : shader->compiled->constants[size_t(i)].registerIndex;
}

// Pointers handed out by Shader_Create and Shader_Get end here, and the next shader created gets
// index 0 again.
void Shader_FreeAll() { g_shaders.clear(); }
