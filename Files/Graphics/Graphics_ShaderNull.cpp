// The shader module of a game without shaders: nothing is ever requested or current, and only the
// corner-id switch keeps its state (built-ins set it whether or not a shader reads it).
#include "Files/Graphics/Graphics_Shader.h"

namespace {
bool g_cornerIds = false;
}  // namespace

int32_t Shader_GetRequested() { return -1; }
void Shader_Request(int32_t) {}
void Shader_Apply() {}
bool Shader_IsCurrent() { return false; }
void Shader_SetUniformMatrix(const float[5][16]) {}
void Shader_SetCornerIds(bool on) { g_cornerIds = on; }
bool Shader_GetCornerIds() { return g_cornerIds; }
