#include "Game/QVL/QVL_Builtins.h"

namespace qvl {

namespace slot {
#define QVL_DEFINE_SLOT(name) FunctionSlot name{#name, 0};
QVL_ALL_BUILTINS(QVL_DEFINE_SLOT)
#undef QVL_DEFINE_SLOT
}  // namespace slot

namespace b {
#define QVL_DEFINE_VARIABLE(name) VariableSlot name{#name, -1};
QVL_BUILTIN_VARIABLES(QVL_DEFINE_VARIABLE)
#undef QVL_DEFINE_VARIABLE
}  // namespace b

namespace {
#define QVL_LIST_SLOT(name) &slot::name,
FunctionSlot* g_functionSlots[] = {QVL_ALL_BUILTINS(QVL_LIST_SLOT) nullptr};
#undef QVL_LIST_SLOT
#define QVL_LIST_VARIABLE(name) &b::name,
VariableSlot* g_variableSlots[] = {QVL_BUILTIN_VARIABLES(QVL_LIST_VARIABLE) nullptr};
#undef QVL_LIST_VARIABLE
}  // namespace

FunctionSlot** BuiltinFunctionSlots() { return g_functionSlots; }
VariableSlot** BuiltinVariableSlots() { return g_variableSlots; }
int32_t BuiltinVariableCount() { return int32_t(sizeof g_variableSlots / sizeof g_variableSlots[0]) - 1; }

}  // namespace qvl
