// The built-in variable table: up to 500 records of {name, getter, setter, settable}, registered
// at start-up, found through a name map, and called by index by compiled code.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

// arrayIndex is an element index, kArrayNoIndex for none.
using BuiltinVariableGetter = bool (*)(CInstance* instance, int32_t arrayIndex, ScriptValue* out);
using BuiltinVariableSetter = bool (*)(CInstance* instance, int32_t arrayIndex, ScriptValue* value);

// The instance fields compiled code may read and write without the getter and setter calls:
// the getter reads the field as a number, and the setter of a number is CInstance::SetPosition
// with the other coordinate kept.
enum BuiltinField : uint8_t { kBuiltinFieldNone = 0, kBuiltinFieldX, kBuiltinFieldY };

struct BuiltinVariable {
    char* name;
    BuiltinVariableGetter getter;
    BuiltinVariableSetter setter;  // null for a read-only variable
    uint8_t settable;
    uint8_t field;  // a BuiltinField
};

constexpr int32_t kBuiltinVariableCapacity = 500;

// Empties the table and makes its name map with the given capacity.
void Variable_InitBuiltins(int32_t nameCapacity);
void Variable_RegisterBuiltin(const char* name, BuiltinVariableGetter getter, BuiltinVariableSetter setter);
int32_t Variable_FindBuiltin(const char* name);
// Tells compiled code that the named variable's getter and setter are those of field.
void Variable_SetBuiltinField(const char* name, BuiltinField field);
const char* Variable_BuiltinName(int32_t index);
// The registered records, in index order; read through Variable_GetBuiltin.
struct BuiltinRecords {
    BuiltinVariable records[kBuiltinVariableCapacity];
    int32_t count;
};
extern BuiltinRecords g_builtinRecords;
// The record, null outside the registered ones.
inline const BuiltinVariable* Variable_GetBuiltin(int32_t index) {
    if (index < 0 || index >= g_builtinRecords.count) return nullptr;
    return &g_builtinRecords.records[index];
}
int32_t Variable_BuiltinCount();
// Frees every name, clears the table and frees the flag table (shutdown).
void Variable_ClearBuiltins();
