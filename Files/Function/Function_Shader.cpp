// The shader built-ins: the current shader, uniforms, and textures at further stages.
#include "Files/Function/Function_Shader.h"

#include <cmath>
#include <vector>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Result.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Matrices.h"
#include "Files/Graphics/Graphics_Shader.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Files/Graphics/Graphics_ShaderTable.h"
#include "Files/Graphics/Graphics_Textures.h"

namespace {

// Shared by ShaderArg and F_ShaderSet, so a bad handle reads the same whichever built-in meets it.
constexpr const char* kIllegalHandle = "Illegal shader handle";

// The shader named by argument n, or null after reporting an illegal handle.
ShaderObject* ShaderArg(ScriptValue* args, int n) {
    // Callers only test the pointer. Those with a result store their fallback (0 or -1) before
    // calling, so after an illegal handle the script still gets that number.
    ShaderObject* shader = Shader_Get(Arg_Int32(args, n));
    if (!shader) Error_ShowAction(kIllegalHandle, false);
    return shader;
}

// A pending shader_set takes effect before a value lands.
void PrepareWrite() {
    // Draws already queued must go out before the shader or a uniform changes, or they would be
    // drawn with values set after them.
    batch_flush();
    // The order matters here: the requested shader has to be the applied one before the caller
    // writes, since the uniform write that follows is meant for it.
    if (Shader_IsDirty()) Shader_Apply();
}

// The first row of an array argument, read as reals; false after the report of a wrong kind
// or an empty row.
bool FirstRow(ScriptValue* args, int n, std::vector<double>* out) {
    // The kind is checked before anything is read, so a wrong argument leaves the caller's vector
    // untouched.
    if (Value_Kind(&args[n]) != VALUE_ARRAY) {
        Error_ShowAction("Illegal argument type", false);
        return false;
    }
    // One value is reused for every element. It is made undefined first so that the first read
    // does not write over uninitialised memory, and it is freed once after the loop.
    ScriptValue item;
    Value_MakeUndefined(&item);
    // The row's length is not asked for; the first index that cannot be read ends the loop. A row
    // of three is read at k = 0, 1 and 2, and the failed read at 3 stops it.
    for (int32_t k = 0; Array_GetElement(&item, &args[n], k); ++k) out->push_back(Value_ToReal(&item));
    Value_Free(&item);
    if (out->empty()) {
        Error_ShowAction("Illegal array count", false);
        return false;
    }
    return true;
}

// Cuts toward zero, so 2.9 gives 2 and -2.9 gives -2. Converting a double outside the int32 range
// is undefined in C++, so such values give the lowest int32 instead: 3e9 becomes -2147483648. The
// test is written negated because NaN fails every comparison and so takes this branch as well.
int32_t Truncated(double v) {
    if (!(std::fabs(v) < 2147483648.0)) return int32_t(0x80000000u);
    return int32_t(v);
}

// The GPU texture a texture value names: a page index, or the address of a page entry.
// *known is false for an entry whose page is not loaded (then nothing is done at all).
GPUTexture* TextureOfValue(ScriptValue* args, int n, bool* known) {
    *known = true;
    if (Value_Kind(&args[n]) == VALUE_PTR) {
        const auto* entry = static_cast<const TPageEntry*>(args[n].ptr);
        // The entry is tested for null, then for being known, and only then is its page field
        // read; the order keeps a stale or null address from being followed.
        TexturePage* page = entry && TPageEntry_IsKnown(entry) ? Texture_GetPage(entry->page) : nullptr;
        if (!page) {
            *known = false;
            return nullptr;
        }
        return page->texture;
    }
    const int32_t index = Arg_Int32(args, n);
    // Unlike the pointer case, an index without a page leaves *known true and returns null.
    // F_TextureSetStage then goes on and binds null to the stage, whereas an unloaded entry leaves
    // the stage as it was.
    TexturePage* page = Texture_GetPage(index);
    return page ? page->texture : nullptr;
}

void F_ShaderSet(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t index = Arg_Int32(args, 0);
    // -1 means no shader and passes without an existence check; F_ShaderReset requests the same
    // value.
    if (index != -1 && !Shader_Exists(index)) {
        Error_ShowAction(kIllegalHandle, false);
        return;
    }
    Shader_Request(index);
    if (Shader_IsDirty()) Shader_Apply();
}

void F_ShaderReset(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue*) {
    if (argc != 0) {
        Error_ShowAction("shader_set: Illegal argument count", false);
        return;
    }
    // Queued draws still belong to the shader being taken away, so they go out before the request
    // changes.
    batch_flush();
    Shader_Request(-1);
    if (Shader_IsDirty()) Shader_Apply();
}

// Reports the requested index, which can differ from the applied shader while a request is
// pending.
void F_ShaderCurrent(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_SetReal(result, Shader_GetRequested());
}

void F_ShaderIsCompiled(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // The 0 is stored first, so an illegal handle answers the same as a shader whose error is set.
    Value_SetReal(result, 0);
    if (ShaderObject* shader = ShaderArg(args, 0)) Value_SetReal(result, shader->error ? 0 : 1);
}

void F_ShaderGetUniform(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // -1 is what the script gets for an illegal handle; otherwise the answer is whatever the
    // lookup by name returns.
    Value_SetReal(result, -1);
    if (ShaderObject* shader = ShaderArg(args, 0)) Value_SetReal(result, Shader_GetUniform(shader, Arg_String(args, 1)));
}

void F_ShaderGetSamplerIndex(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, -1);
    if (ShaderObject* shader = ShaderArg(args, 0))
        Value_SetReal(result, Shader_GetSamplerIndex(shader, Arg_String(args, 1)));
}

void F_ShaderSetUniformI(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    PrepareWrite();
    int32_t values[4] = {0, 0, 0, 0};
    // Argument 0 is the uniform's handle, so argument i lands in values[i - 1]. A call with
    // handle, 1.9 and -1.9 sends a count of 2 and the values 1, -1, 0, 0.
    for (int i = 1; i < argc && i <= 4; ++i) values[i - 1] = Truncated(Arg_Real(args, i));
    Shader_SetUniformInt(Arg_Int32(args, 0), argc - 1, values);
}

void F_ShaderSetUniformF(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    PrepareWrite();
    float values[4] = {0, 0, 0, 0};
    // Same layout as the integer version, but the reals are narrowed to float and keep their
    // fractions.
    for (int i = 1; i < argc && i <= 4; ++i) values[i - 1] = float(Arg_Real(args, i));
    Shader_SetUniformFloat(Arg_Int32(args, 0), argc - 1, values);
}

void F_ShaderSetUniformIArray(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    std::vector<double> row;
    // The array is checked before PrepareWrite, so a rejected argument neither flushes the batch
    // nor applies a pending shader.
    if (!FirstRow(args, 1, &row)) return;
    PrepareWrite();
    std::vector<int32_t> values;
    for (double v : row) values.push_back(Truncated(v));
    Shader_SetUniformIntArray(Arg_Int32(args, 0), int32_t(values.size()), values.data());
}

void F_ShaderSetUniformFArray(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    std::vector<double> row;
    if (!FirstRow(args, 1, &row)) return;
    PrepareWrite();
    // The range constructor narrows each double to float; the count passed on is the number of
    // elements.
    std::vector<float> values(row.begin(), row.end());
    Shader_SetUniformFloatArray(Arg_Int32(args, 0), int32_t(values.size()), values.data());
}

void F_ShaderSetUniformMatrix(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    PrepareWrite();
    float world[16];
    // The script passes only the handle; the matrix sent is the world transform in force at the
    // time of the call.
    get_transform(kMatrixWorld, world);
    Shader_SetUniformMatrix(Arg_Int32(args, 0), 1, world);
}

void F_ShaderSetUniformMatrixArray(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    std::vector<double> row;
    if (!FirstRow(args, 1, &row)) return;
    // FirstRow has already refused an empty row; this refuses one too short for a single 4 by 4
    // matrix.
    if (row.size() < 16) {
        Error_ShowAction("Illegal array count", false);
        return;
    }
    PrepareWrite();
    // Only whole matrices are sent and the rest is dropped: 35 elements give 35 / 16 = 2 matrices,
    // so 32 values are copied and the last 3 ignored.
    const size_t matrices = row.size() / 16;
    std::vector<float> values(row.begin(), row.begin() + std::ptrdiff_t(matrices * 16));
    Shader_SetUniformMatrix(Arg_Int32(args, 0), int32_t(matrices), values.data());
}

void F_ShadersAreSupported(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_SetReal(result, D3D_GetShaderSupport() ? 1 : 0);
}

void F_TextureSetStage(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // Queued draws rely on the texture now bound to the stage, so they are flushed before it is
    // replaced.
    batch_flush();
    bool known = true;
    GPUTexture* texture = TextureOfValue(args, 1, &known);
    if (!known) return;
    Texture_Bind(Arg_Int32(args, 0), texture);
}

void TexelSize(ScriptValue* result, ScriptValue* args, bool width) {
    // The answer stays 1 when there is no texture or its size is not positive, which also keeps
    // the division below from dividing by zero. A texture 512 wide gives 1 / 512 = 0.001953125.
    Value_SetReal(result, 1);
    bool known = true;
    GPUTexture* texture = TextureOfValue(args, 0, &known);
    if (texture && (width ? texture->width : texture->height) > 0)
        Value_SetReal(result, 1.0 / double(width ? texture->width : texture->height));
}

void F_TextureGetTexelWidth(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    TexelSize(result, args, true);
}

void F_TextureGetTexelHeight(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    TexelSize(result, args, false);
}

// The order of the rows is the order of registration, so a row moved or put in between shifts
// those after it. -1 marks the two uniform setters that take a varying number of values.
constexpr BuiltinRow kShaderRows[] = {
    {"shader_set", F_ShaderSet, 1},
    {"shader_reset", F_ShaderReset, 1},
    {"shader_current", F_ShaderCurrent, 0},
    {"shader_is_compiled", F_ShaderIsCompiled, 1},
    {"shader_get_uniform", F_ShaderGetUniform, 2},
    {"shader_get_sampler_index", F_ShaderGetSamplerIndex, 2},
    {"shader_set_uniform_i", F_ShaderSetUniformI, -1},
    {"shader_set_uniform_f", F_ShaderSetUniformF, -1},
    {"shader_set_uniform_i_array", F_ShaderSetUniformIArray, 2},
    {"shader_set_uniform_f_array", F_ShaderSetUniformFArray, 2},
    {"shader_set_uniform_matrix", F_ShaderSetUniformMatrix, 1},
    {"shader_set_uniform_matrix_array", F_ShaderSetUniformMatrixArray, 2},
    {"shaders_are_supported", F_ShadersAreSupported, 0},
    {"texture_set_stage", F_TextureSetStage, 2},
    {"texture_get_texel_width", F_TextureGetTexelWidth, 1},
    {"texture_get_texel_height", F_TextureGetTexelHeight, 1},
};

}  // namespace

void Shader_RegisterBuiltins() { Code_Function_RegisterRows(kShaderRows, 0); }
