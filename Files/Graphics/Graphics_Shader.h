// Shaders: the shader that drawing asks for, the one applied to the device, its matrix uniforms
// and the corner-id switch of the texture-page quads. Until the SHDR chunk has a reader the game
// has no shaders: the null implementation (Graphics_ShaderNull.cpp) never makes one current.
#pragma once

#include <cstdint>

// The shader drawing asks for; -1 for none.
int32_t Shader_GetRequested();
void Shader_Request(int32_t shader);
// Makes the requested shader current on the device.
void Shader_Apply();
bool Shader_IsCurrent();
void Shader_SetUniformMatrix(const float matrices[5][16]);
// The corner-id switch of shaders, read by the texture-page quads.
void Shader_SetCornerIds(bool on);
bool Shader_GetCornerIds();
