/*
 * Expands each of the two built-in lists twice, first defining the slots and then collecting their
 * addresses in the same order, so a new list entry needs no second edit here.
 */
#include "Game/QVL/QVL_Builtins.h"

namespace qvl {

namespace slot {
#define QVL_BUILTIN(name) FunctionSlot name{#name, 0};
#include "Game/QVL/QVL_BuiltinFunctions.inc"
#undef QVL_BUILTIN
}  // namespace slot

namespace b {
#define QVL_VARIABLE(name) VariableSlot name{#name, -1};
#include "Game/QVL/QVL_BuiltinVariables.inc"
#undef QVL_VARIABLE
}  // namespace b

namespace {
#define QVL_BUILTIN(name) &slot::name,
FunctionSlot* g_functionSlots[] = {
#include "Game/QVL/QVL_BuiltinFunctions.inc"
    nullptr};
#undef QVL_BUILTIN
#define QVL_VARIABLE(name) &b::name,
VariableSlot* g_variableSlots[] = {
#include "Game/QVL/QVL_BuiltinVariables.inc"
    nullptr};
#undef QVL_VARIABLE
}  // namespace

FunctionSlot** BuiltinFunctionSlots() { return g_functionSlots; }
VariableSlot** BuiltinVariableSlots() { return g_variableSlots; }
// Leaves out the closing nullptr: three listed variables make four elements and give 3.
int32_t BuiltinVariableCount() { return int32_t(sizeof g_variableSlots / sizeof g_variableSlots[0]) - 1; }

}  // namespace qvl
