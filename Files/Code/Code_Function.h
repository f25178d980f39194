// The table of built-in functions: registered once under their script names, found by name while
// code is bound, and called by index from compiled code.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Files/Code/Code_Value.h"

struct BuiltinFunction {
    char name[64];  // first, so a record prints as its name
    BuiltinFunctionPtr function;
    int32_t argc;   // -1 for any number
    uint8_t flag;
    int32_t spare;  // -1 at registration
};

// Function ids shared by every call path.
constexpr int32_t kFunctionIdScriptBase = 100000;
constexpr int32_t kFunctionIdScriptExecute = 499999;
constexpr int32_t kFunctionIdExtensionBase = 500000;

void Code_Function_Register(const char* name, BuiltinFunctionPtr function, int32_t argc, uint8_t flag);
bool Code_Function_Find(const char* name, int32_t* id);
void Code_Function_Get(int32_t index, const char** name, BuiltinFunctionPtr* function, int32_t* argc,
                       uint8_t* flag);
void Code_Function_Replace(const char* name, BuiltinFunctionPtr function);
void Code_Function_Clear();
int32_t Code_Function_Count();
int32_t Code_Function_Capacity();

// One row of a group's registration table.
struct BuiltinRow {
    const char* name;
    BuiltinFunctionPtr function;
    int32_t argc;  // -1 for any number
};

// Registers a group's rows in order: the order fixes the built-in indices compiled code is bound to.
template <size_t N>
void Code_Function_RegisterRows(const BuiltinRow (&rows)[N], uint8_t flag) {
    for (const BuiltinRow& row : rows) Code_Function_Register(row.name, row.function, row.argc, flag);
}

// Where names of scripts and extension functions are looked up; filled in by the script and
// extension tables. Each returns the index or -1.
struct FunctionNameResolvers {
    int32_t (*findScript)(const char* name);
    int32_t (*findExtension)(const char* name);
    bool (*runsCompiledCode)();
};
void Code_Function_SetResolvers(const FunctionNameResolvers& resolvers);
// Extension functions, installed by the extension packages when they load: found by name when
// slots are bound (id = index + 500000) and called through Builtin_CallByIndex by that id.
using ExtensionCallFunction = bool (*)(int32_t functionId, int32_t argc, ScriptValue* args, ScriptValue* result);
void Code_Function_SetExtensionHooks(int32_t (*find)(const char* name), ExtensionCallFunction call);
// Calls extension function id (500000 + n) with argc values it may read but not keep; false
// (result untouched) while no package defines it.
bool Code_Function_CallExtension(int32_t id, int32_t argc, ScriptValue* args, ScriptValue* result);

// The built-in being called, null outside calls.
const BuiltinFunction* Code_Function_Current();
const char* Code_Function_CurrentName();

// argv holds argc pointers to argument values that stay owned by the caller.
ScriptValue* Builtin_CallByIndex(CInstance* self, CInstance* other, ScriptValue* result, int argc, int32_t index,
                                 ScriptValue** argv);
