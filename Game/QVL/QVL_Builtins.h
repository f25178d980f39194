// The built-in functions and variables that the game's code uses, under their script names. Each
// built-in function is one FunctionSlot bound by name when the game loads; a call costs the
// argument copies and Builtin_CallByIndex. The two lists QVL_BuiltinFunctions.inc and
// QVL_BuiltinVariables.inc are the one place a new built-in is added.
#pragma once

#include "Game/QVL/QVL_Scope.h"

namespace qvl {

namespace slot {
#define QVL_BUILTIN(name) extern FunctionSlot name;
#include "Game/QVL/QVL_BuiltinFunctions.inc"
#undef QVL_BUILTIN
}  // namespace slot

// Built-in variables: self[b::alarm][0].
namespace b {
#define QVL_VARIABLE(name) extern VariableSlot name;
#include "Game/QVL/QVL_BuiltinVariables.inc"
#undef QVL_VARIABLE
}  // namespace b

// Built-in functions: instance_create(s, x, y, obj_Steam).
namespace fn {
#define QVL_BUILTIN(name)                                      \
    template <class... A>                                      \
    inline Value name(const Scope& s, const A&... a) {         \
        return Call(slot::name, s, a...);                      \
    }
#include "Game/QVL/QVL_BuiltinFunctions.inc"
#undef QVL_BUILTIN
}  // namespace fn

// The slot lists of the compiled module (null-terminated).
FunctionSlot** BuiltinFunctionSlots();
VariableSlot** BuiltinVariableSlots();
int32_t BuiltinVariableCount();

}  // namespace qvl
