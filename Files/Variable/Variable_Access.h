// Reading and writing variables by id, on the instances a target denotes, and in the
// global-variables object; the per-variable flag table and the saving of global variables.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_BuiltinVariable.h"
#include "Files/Code/Code_GlobalFlags.h"
#include "Files/Code/Code_Value.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Object/Instance_Class.h"

class IBuffer;

// Targets of the routines below: -3 all instances of the current room, 0 to 99999 the instances
// of that object (with its descendants), 100000 and above the instance with that id.
constexpr int32_t kTargetAll = -3;
constexpr int32_t kTargetInstanceIdBase = 100000;

// Variables without a fixed slot live in the variable list of an object that keeps one.
inline bool Variable_InList(const TZObjectBase* owner, int32_t slot) {
    return owner->variables && !owner->slots && (slot < 0 || slot >= owner->slot_count);
}
// The variable-list side of the two below.
bool Variable_GetListed(CInstance* instance, int32_t id, int32_t arrayIndex, ScriptValue* out);
void Variable_SetListed(CInstance* instance, int32_t id, int32_t arrayIndex, ScriptValue* value);

// ids 0 to 9999 are built-in variables, 100000 + n game variable slot n. Inline: compiled code
// reads and writes variables this way all the time.
inline bool Variable_GetByIndex(CInstance* instance, int32_t id, int32_t arrayIndex, ScriptValue* out) {
    if (id < kVariableIdBuiltinLimit) {
        const BuiltinVariable* record = Variable_GetBuiltin(id);
        if (!record || !record->getter) return false;
        // x and y read straight from their fields, as their getters read them.
        if (record->field != kBuiltinFieldNone && instance) {
            out->real = double(record->field == kBuiltinFieldX ? instance->x : instance->y);
            out->kind = VALUE_REAL;
            return true;
        }
        return record->getter(instance, arrayIndex, out);
    }
    if (!instance) return false;
    const int32_t slot = id - kVariableIdGameBase;
    if (Variable_InList(instance, slot)) return Variable_GetListed(instance, id, arrayIndex, out);
    return Array_GetElement(out, instance->SlotCell(slot), arrayIndex);
}

inline bool Variable_SetByIndex(CInstance* instance, int32_t id, int32_t arrayIndex, ScriptValue* value) {
    if (id < kVariableIdBuiltinLimit) {
        const BuiltinVariable* record = Variable_GetBuiltin(id);
        if (!record || !record->settable || !record->setter) return false;
        // A number stored in x or y moves the instance as their setters do (the box and the
        // collision tree marked); anything else takes the setter's conversion.
        if (record->field != kBuiltinFieldNone && instance && Value_Kind(value) == VALUE_REAL) {
            const float to = float(value->real);
            if (record->field == kBuiltinFieldX) instance->SetPosition(to, instance->y);
            else instance->SetPosition(instance->x, to);
            return true;
        }
        return record->setter(instance, arrayIndex, value);
    }
    if (!instance) return false;
    const int32_t slot = id - kVariableIdGameBase;
    if (Variable_InList(instance, slot)) {
        Variable_SetListed(instance, id, arrayIndex, value);
        return true;
    }
    Array_SetElement(instance->SlotCell(slot), value, arrayIndex);
    return true;
}

bool Variable_GetBuiltinOn(int32_t target, int32_t builtinIndex, int32_t arrayIndex, ScriptValue* out);
bool Variable_GetOn(int32_t target, int32_t slot, int32_t arrayIndex, ScriptValue* out);
bool Variable_SetBuiltinOn(int32_t target, int32_t builtinIndex, int32_t arrayIndex, ScriptValue* value);
bool Variable_SetOn(int32_t target, int32_t slot, int32_t arrayIndex, ScriptValue* value);
const char* Instance_ObjectName(int32_t target);


// The global-variables object: global object and self of global code.
TZObjectBase* Variable_Globals();
TZObjectBase* Variable_CreateGlobals(int32_t slotCount);
// Returns it to the script-object pool and forgets it.
void Variable_FreeGlobals();
bool Variable_GlobalGet(int32_t id, int32_t arrayIndex, ScriptValue* out);
void Variable_GlobalSet(int32_t id, int32_t arrayIndex, const ScriptValue* value);


void Variable_SaveGlobals(IBuffer* buffer);
void Variable_LoadGlobals(IBuffer* buffer);
