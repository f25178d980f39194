// The GPU state built-ins (gpu_set_*, gpu_get_*, the state stack).
#pragma once

// Registers their names in their fixed order.
void GpuState_RegisterBuiltins();

// draw_enable_alphablend and its second name: blending of later drawing on or off. They stand
// before the GPU state rows in the 3-D group.
void AlphaBlend_RegisterBuiltins();
