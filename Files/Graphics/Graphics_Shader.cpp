/*
 * Keeps a requested and an active shader and writes uniforms to the active one. Shader_Request
 * only records a wish; Shader_Apply flushes the batch, makes the request active, binds it and
 * sends the matrices and lights. Every uniform writer passes through Target, which looks at the
 * active shader alone, so values meant for a requested shader have to wait until it has been
 * applied.
 */
#include "Files/Graphics/Graphics_Shader.h"

#include <cmath>
#include <vector>

#include "Files/Debug/Debug_Error.h"
#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Matrices.h"
#include "Files/Graphics/Graphics_StateCache.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Files/Graphics/Graphics_Lights.h"
#include "Files/Graphics/Graphics_ShaderTable.h"

namespace {

// The two pointers differ between a request and the next apply. Neither owns its shader; the
// shader table does.
struct CurrentShader {
    ShaderObject* requested = nullptr;
    ShaderObject* active = nullptr;
    bool dirty = false;
};

CurrentShader g_current;

// Shaders of this type take their square matrices transposed into the registers.
constexpr int32_t kTransposingType = 1;

// The constant a writer targets, or null when the write is refused.
const ShaderConstant* Target(int32_t handle) {
    // A handle is an index into the constants list, not a register number. The -1 of a failed
    // lookup is refused here, so callers may pass it on unchecked.
    ShaderObject* s = g_current.active;
    if (!s || !s->compiled || handle < 0 || handle >= int32_t(s->compiled->constants.size())) return nullptr;
    return &s->compiled->constants[size_t(handle)];
}

// The count is in registers of four floats, not in single values.
bool Send(int32_t handle, const float* registers, int32_t count) {
    IGrDevice* device = Graphics_GetDevice();
    if (!device || count <= 0) return false;
    return !Gr_Failed(device->SetShaderConstant(handle, registers, count));
}

template <typename T>
bool WriteScalar(int32_t handle, int32_t count, const T values[4]) {
    if (!Target(handle)) return false;
    // A whole register is always sent, with zeros in the unused places: two values 3 and 7 go out
    // as 3, 7, 0, 0. Values past the fourth are ignored.
    float block[4] = {0, 0, 0, 0};
    for (int32_t i = 0; i < count && i < 4; ++i) block[i] = float(values[i]);
    return Send(handle, block, 1);
}

// Square blocks of n x n values within consecutive registers change rows for columns.
void TransposeItems(std::vector<float>& registers, int32_t n, int32_t items) {
    for (int32_t item = 0; item < items; ++item) {
        // A row takes a full register of four floats even when n is smaller, so the second 3 x 3
        // item starts at float 12. Only the upper half is walked, as swapping both halves would
        // undo the change.
        float* base = registers.data() + size_t(item) * size_t(n) * 4;
        for (int32_t r = 0; r < n; ++r)
            for (int32_t c = r + 1; c < n; ++c) std::swap(base[r * 4 + c], base[c * 4 + r]);
    }
}

template <typename T>
bool WriteArray(int32_t handle, int32_t count, const T* values) {
    const ShaderConstant* c = Target(handle);
    if (!c || count <= 0) return false;
    std::vector<float> registers;
    int32_t used = 0;
    // Whole four-component vectors already have the register layout and are copied straight
    // through.
    if (c->columns == 4 && c->rows == 1 && count % 4 == 0) {
        used = count / 4;
        registers.assign(values, values + count);
    } else {
        const int32_t columns = std::max(c->columns, 1), rows = std::max(c->rows, 1);
        const int32_t perItem = columns * rows;
        // Rounds up, so a last item that is only partly given is still sent, padded with zeros.
        // Five values for a three-column, one-row constant make two items, and the fifth value
        // lands at float 5, the second place of the second register.
        const int32_t items = (count + perItem - 1) / perItem;
        used = rows * items;
        registers.assign(size_t(used) * 4, 0.0f);
        for (int32_t i = 0; i < count; ++i) {
            const int32_t item = i / perItem, within = i % perItem;
            const int32_t row = within / columns, column = within % columns;
            registers[size_t(item * rows + row) * 4 + size_t(column)] = float(values[i]);
        }
        if (rows > 1 && rows == columns && g_current.active->type == kTransposingType)
            TransposeItems(registers, rows, items);
    }
    // Limiting the count to the constant's own registers drops surplus values instead of letting
    // them reach past it.
    return Send(handle, registers.data(), std::min(used, c->registerCount));
}

// The writers used here target the active shader and not s, so s must be the active one. Handles
// are negative for uniforms the shader lacks.
void SendLights(const ShaderObject* s) {
    const uint32_t a = uint32_t(Lights_GetAmbient());
    // The lowest byte comes first: 0xFF804020 becomes about 0.125, 0.251, 0.502 and 1.0.
    const float ambient[4] = {float(a & 0xFF) / 255.0f, float((a >> 8) & 0xFF) / 255.0f,
                              float((a >> 16) & 0xFF) / 255.0f, float(a >> 24) / 255.0f};
    // Each array has room for eight lights of four values, which kLightCount must not exceed.
    float directions[32], colours[32], places[32];
    for (int32_t i = 0; i < kLightCount; ++i) {
        const LightEntry& light = Lights_Entry(i);
        // A light that is off reaches the shader black.
        const float on = light.enabled != 0.0f ? 1.0f : 0.0f;
        for (int k = 0; k < 4; ++k) {
            directions[i * 4 + k] = light.direction[k];
            colours[i * 4 + k] = light.colour[k] * on;
            places[i * 4 + k] = light.posRange[k];
        }
    }
    if (s->ambientColour >= 0) Shader_SetUniformFloatArray(s->ambientColour, 4, ambient);
    if (s->lightsDirection >= 0) Shader_SetUniformFloatArray(s->lightsDirection, 32, directions);
    if (s->lightsColour >= 0) Shader_SetUniformFloatArray(s->lightsColour, 32, colours);
    if (s->lightsPosRange >= 0) Shader_SetUniformFloatArray(s->lightsPosRange, 32, places);
    const int32_t lighting[4] = {render_state_get(kRenderStateLighting) != 0 ? 1 : 0, 0, 0, 0};
    if (s->lightingEnabled >= 0) Shader_SetUniformBool(s->lightingEnabled, 1, lighting);
}

}  // namespace

void Shader_Request(int32_t index) {
    ShaderObject* shader = index == -1 ? nullptr : Shader_Get(index);
    if (shader == g_current.requested) return;
    g_current.requested = shader;
    // Compared with the active shader, so asking for another one and then returning before an
    // apply leaves nothing pending.
    g_current.dirty = g_current.requested != g_current.active;
}

void Shader_Bind(ShaderObject* shader) {
    IGrDevice* device = Graphics_GetDevice();
    if (shader && shader->error) {
        // The device keeps drawing with the fixed-function pipeline.
        if (device) device->SetShader(nullptr);
        Error_SetShaderFailure(shader->name ? shader->name : "", shader->errorStage == 1);
        Error_ShowAction(shader->error->c_str(), true);
        return;
    }
    if (device) device->SetShader(shader && shader->compiled ? shader->compiled->program.get() : nullptr);
}

void Shader_Apply() {
    // Queued vertices belong to the shader that is still bound, so they are drawn before the
    // switch. The dirty flag is not tested here: a call with nothing pending flushes, binds and
    // sends everything again.
    batch_flush();
    g_current.dirty = false;
    // Must precede the uniform writes below, which would otherwise go to the previous shader or be
    // refused.
    g_current.active = g_current.requested;
    Shader_Bind(g_current.active);
    ShaderObject* s = g_current.active;
    // A shader that failed to compile draws as no shader does.
    if (!s || !s->compiled) {
        Batch_SetBaseTextureStage(0);
        return;
    }
    float matrices[5][16];
    for (int32_t i = 0; i < 5; ++i) get_transform(i, matrices[i]);
    if (s->matrices >= 0) Shader_SetUniformMatrix(s->matrices, 5, &matrices[0][0]);
    Batch_SetBaseTextureStage(s->baseTexture);
    SendLights(s);
}

// Reports the request, which may not be bound yet.
int32_t Shader_GetRequested() { return g_current.requested ? g_current.requested->index : -1; }
bool Shader_IsDirty() { return g_current.dirty; }
// Also true for a shader that failed to compile, although drawing then uses no shader and the
// writers refuse it.
bool Shader_IsCurrent() { return g_current.active != nullptr; }
ShaderObject* Shader_GetActive() { return g_current.active; }

void Shader_SendMatrices(const float matrices[5][16]) {
    ShaderObject* s = g_current.active;
    if (s && s->matrices >= 0) Shader_SetUniformMatrix(s->matrices, 5, &matrices[0][0]);
}

bool Shader_SetUniformFloat(int32_t handle, int32_t count, const float values[4]) {
    return WriteScalar(handle, count, values);
}

bool Shader_SetUniformInt(int32_t handle, int32_t count, const int32_t values[4]) {
    return WriteScalar(handle, count, values);
}

bool Shader_SetUniformBool(int32_t handle, int32_t count, const int32_t values[4]) {
    return WriteScalar(handle, count, values);
}

bool Shader_SetUniformFloatArray(int32_t handle, int32_t count, const float* values) {
    return WriteArray(handle, count, values);
}

bool Shader_SetUniformIntArray(int32_t handle, int32_t count, const int32_t* values) {
    return WriteArray(handle, count, values);
}

bool Shader_SetUniformMatrix(int32_t handle, int32_t matrices, const float* values) {
    const ShaderConstant* c = Target(handle);
    if (!c || matrices <= 0) return false;
    // Works on a copy because the transposition happens in place and the caller's matrices must
    // stay as they are.
    std::vector<float> registers(values, values + size_t(matrices) * 16);
    if (c->rows == 4 && c->columns == 4 && g_current.active->type == kTransposingType)
        TransposeItems(registers, 4, matrices);
    // Registers past the constant would belong to other uniforms; the device drops them.
    return Send(handle, registers.data(), 4 * matrices);
}

void Shader_ResetState() {
    // Forgets both shaders without flushing the batch. The corner-id switch is separate and keeps
    // its value.
    g_current = CurrentShader{};
    IGrDevice* device = Graphics_GetDevice();
    if (device) device->SetShader(nullptr);
    Batch_SetBaseTextureStage(0);
}

namespace {
// Built-ins set the corner-id switch whether or not a shader reads it.
bool g_cornerIds = false;
}  // namespace

void Shader_SetCornerIds(bool on) { g_cornerIds = on; }
bool Shader_GetCornerIds() { return g_cornerIds; }
