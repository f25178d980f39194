// The 3-D built-ins: 3-D mode and its render settings, primitives built vertex by vertex, the
// solid shapes, projections and the world transform, models, lights, and the matrix, matrix
// stack and frustum built-ins.
#pragma once

// Registers the whole 3-D group in its fixed order (the alpha-blend and GPU state rows among
// them).
void Graphics3D_RegisterBuiltins();

// The script matrix stack back to the identity alone and the frustum back to zero planes.
void Matrix_ResetBuiltinState();
