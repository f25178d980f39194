// The GPU state built-ins (gpu_set_*, gpu_get_*, the state stack).
#pragma once

// Registers their names in their fixed order.
void GpuState_RegisterBuiltins();
