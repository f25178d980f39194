// The shader built-ins (the current shader, uniforms, texture stages).
#pragma once

// Registers the 16 names in their fixed order.
void Shader_RegisterBuiltins();
