// What the files of the 3-D group share: the shape of their built-ins and the registration of
// the matrix rows, which stand inside the group's order.
#pragma once

#include "Files/Code/Code_Value.h"

#define D3D_BUILTIN(name) \
    void name([[maybe_unused]] ScriptValue* result, CInstance*, CInstance*, [[maybe_unused]] int argc, \
              [[maybe_unused]] ScriptValue* args)

// matrix_get ... frustum_test_sphere.
void Matrix_RegisterBuiltins();
// matrix_stack_push ... matrix_stack_is_empty.
void MatrixStack_RegisterBuiltins();
