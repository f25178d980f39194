// The current shader: the one scripts request and the one bound on the device, the engine's
// uniforms every shader receives when it becomes active, and the uniform writers.
#pragma once

#include <cstdint>

struct ShaderObject;

// Requests a shader by its table index (-1: none); the change waits for Shader_Apply.
void Shader_Request(int32_t shader);
// Binds the requested shader when it differs from the active one (the only place the active
// shader changes) and sends the engine's uniforms.
void Shader_Apply();
void Shader_Bind(ShaderObject* shader);
int32_t Shader_GetRequested();
bool Shader_IsDirty();
// True while a shader is active.
bool Shader_IsCurrent();
ShaderObject* Shader_GetActive();
// Sends the five device matrices to the active shader's qv_Matrices.
void Shader_SendMatrices(const float matrices[5][16]);

// Writers to the active shader's constant `handle`; false, writing nothing, for a handle
// outside its constants or without an active compiled shader.
bool Shader_SetUniformFloat(int32_t handle, int32_t count, const float values[4]);
bool Shader_SetUniformInt(int32_t handle, int32_t count, const int32_t values[4]);
bool Shader_SetUniformBool(int32_t handle, int32_t count, const int32_t values[4]);
bool Shader_SetUniformFloatArray(int32_t handle, int32_t count, const float* values);
bool Shader_SetUniformIntArray(int32_t handle, int32_t count, const int32_t* values);
bool Shader_SetUniformMatrix(int32_t handle, int32_t matrices, const float* values);

// Back to no shader requested or active (the state before any drawing).
void Shader_ResetState();

// The corner-id switch of shaders, read by the texture-page quads.
void Shader_SetCornerIds(bool on);
bool Shader_GetCornerIds();
