// The shader table: the SHDR chunk's records, their compilation on the device, and the
// constants (uniforms) of each compiled shader, found by name.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Files/Graphics_API/Graphics_Device.h"

struct GameChunk;

// One constant of a compiled shader.
struct ShaderConstant {
    std::string name;
    bool vertex = true;  // the device links both stages into one program: one record per uniform
    int32_t registerIndex = 0;
    int32_t registerCount = 0;
    uint32_t paramClass = 0;
    uint32_t paramType = 0;
    int32_t bytes = 0;
    int32_t columns = 0;
    int32_t rows = 0;
    int32_t elementsPerItem = 0;
    int32_t arrayElements = 0;
};

struct CompiledShader {
    std::unique_ptr<IGrShader> program;
    std::vector<ShaderConstant> constants;
};

// Indices of the eight source texts of a record.
enum : int32_t {
    kShaderGlslEsVertex = 0,
    kShaderGlslEsFragment = 1,
    kShaderGlslVertex = 2,
    kShaderGlslFragment = 3,
    kShaderHlsl9Vertex = 4,
    kShaderHlsl9Fragment = 5,
};

struct ShaderObject {
    int32_t index = -1;
    const char* name = nullptr;
    int32_t type = 0;
    const char* sources[8] = {};
    const uint8_t* blobs[6] = {};
    uint32_t blobLengths[4] = {};
    std::optional<std::string> error;  // none when the shader compiled
    uint8_t errorStage = 0;            // 0 vertex, 1 fragment
    std::vector<const char*> attributes;
    std::unique_ptr<CompiledShader> compiled;
    // Filled when the shader compiles: the stage of qv_BaseTexture and the constant indices
    // of the engine's uniforms; -1 when the shader lacks one.
    int32_t baseTexture = -1;
    int32_t matrices = -1;
    int32_t lightsDirection = -1;
    int32_t lightsPosRange = -1;
    int32_t lightsColour = -1;
    int32_t ambientColour = -1;
    int32_t lightingEnabled = -1;
};

// The SHDR chunk reader: empties the table, then adds and compiles one shader per record.
// False only for a malformed chunk (reported as corrupt game data).
bool Shader_Load(const GameChunk& chunk);
ShaderObject* Shader_Create(const char* name, int32_t type, const char* const sources[8], const uint8_t* const blobs[6],
                            const uint32_t blobLengths[4], const std::vector<const char*>& attributes);
bool Shader_Compile(ShaderObject* shader);
void Shader_BuildConstantTable(ShaderObject* shader);
int32_t Shader_Find(const char* name);
ShaderObject* Shader_Get(int32_t index);
bool Shader_Exists(int32_t index);
int32_t Shader_Count();
int32_t Shader_GetUniform(const ShaderObject* shader, const char* name);
int32_t Shader_GetSamplerIndex(const ShaderObject* shader, const char* name);
// Empties the table (the state before any game data).
void Shader_FreeAll();
