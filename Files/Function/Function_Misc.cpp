// The miscellaneous built-ins implemented here: debug output and the built-ins
// that answer for instances, variables by name and the game speed. Dates are in Function_Date.
#include "Files/Function/Function_Misc.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Base/TimeSource.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_BuiltinVariable.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Value.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Code/Code_VariableList.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Debug/Debug_Mode.h"
#include "Files/Function/Function_Misc_Builtins.h"
#include "Files/Function/Function_String.h"
#include "Files/Function/Variable_Register.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Instance_Iterator.h"
#include "Files/Variable/Variable_Access.h"
#include "Platform/Double.h"
#include "Platform/MemoryManager.h"

// ---------------------------------------------------------------------------------------------
// Debug output

void F_ShowDebugMessage(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    if (args[0].kind == VALUE_STRING) {
        const char* text = Value_StringText(&args[0]);
        Console_Main().Output("%s\n", text ? text : "");
        return;
    }
    char* text = Value_ToTextBlock(&args[0]);
    Console_Main().Output("%s\n", text);
    Mem_Free(text);
}

void F_ShowDebugOverlay(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const uint32_t flags = Debug_GetOutputFlags();
    Debug_SetOutputFlags(Arg_Bool(args, 0) ? flags | kDebugOutputDebug : flags & ~kDebugOutputDebug);
}

void F_DebugEvent(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* text = Arg_String(args, 0);
    if (!text) return;
    MemoryManager_LogEvent("%s", text);
    if (strncmp(text, "DumpMemory", 6) == 0) MemoryManager_PrintTotal();
}


// ---------------------------------------------------------------------------------------------
// Alarms of the caller and variables by name: built-in variables by their index, game variables
// by their slot (id slot + 100000), and variables made by name in the instance's variable list.

void F_AlarmSet(ScriptValue*, CInstance* self, CInstance*, int, ScriptValue* args) {
    const int32_t n = Arg_Int32(args, 0);
    const int32_t steps = Arg_Int32(args, 1);
    if (self) self->SetAlarm(n, steps);
}

void F_AlarmGet(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue* args) {
    const int32_t n = Arg_Int32(args, 0);
    Value_MakeReal(result, self ? double(self->GetAlarm(n)) : -1.0);
}

namespace {

// Only the game-level built-ins are variables of the global object; those of instances need one.
bool IsGlobalBuiltin(int32_t index) { return index >= Variable_FirstGameBuiltin(); }

// A negative id finds no instance.
CInstance* InstanceOfId(int32_t id) { return id < 0 ? nullptr : Instance_FindById(id); }

bool HoldsValue(const ScriptValue* value) { return Value_Kind(value) != VALUE_UNSET; }

void MakeUnset(ScriptValue* value) {
    value->ptr = nullptr;
    value->flags = 0;
    value->kind = VALUE_UNSET;
}

// A global variable by name, into out (left unset when there is none): a game-level built-in
// through its getter, a named slot of the global object, else the global object's own variable
// list. An instance-level built-in has no global value.
void ReadGlobalByName(const char* name, ScriptValue* out) {
    MakeUnset(out);
    TZObjectBase* globals = Variable_Globals();
    const int32_t builtin = Variable_FindBuiltin(name);
    if (builtin >= 0) {
        if (IsGlobalBuiltin(builtin)) Variable_GetByIndex(nullptr, builtin, kArrayNoIndex, out);
        return;
    }
    const int32_t slot = Code_Variable_Find(globals, name);
    if (slot >= 0) {
        Variable_GlobalGet(slot + kVariableIdGameBase, kArrayNoIndex, out);
    } else if (globals && globals->variables) {
        if (VariableNode* node = globals->variables->FindByName(name)) Value_CopyAssign(out, &node->value);
    }
}

// The same for a variable of an instance: built-ins, then its slot, then its variable list.
void ReadInstanceByName(CInstance* instance, const char* name, ScriptValue* out) {
    MakeUnset(out);
    const int32_t builtin = Variable_FindBuiltin(name);
    const int32_t slot = builtin >= 0 ? -1 : Code_Variable_Find(instance, name);
    if (builtin >= 0) {
        Variable_GetByIndex(instance, builtin, kArrayNoIndex, out);
    } else if (slot >= 0) {
        Variable_GetByIndex(instance, slot + kVariableIdGameBase, kArrayNoIndex, out);
    } else if (instance->variables) {
        if (VariableNode* node = instance->variables->FindByName(name)) Value_CopyAssign(out, &node->value);
    }
}

}  // namespace

void F_VariableGlobalExists(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    ScriptValue value;
    ReadGlobalByName(Arg_String(args, 0), &value);
    const bool exists = HoldsValue(&value);
    Value_Free(&value);
    Value_Free(result);
    Value_MakeBool(result, exists);
}

void F_VariableGlobalGet(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* name = Arg_String(args, 0);
    Value_Free(result);
    ReadGlobalByName(name, result);
    if (!HoldsValue(result)) Value_MakeUndefined(result);
}

void F_VariableGlobalSet(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* name = Arg_String(args, 0);
    const int32_t builtin = Variable_FindBuiltin(name);
    if (builtin >= 0) {
        if (IsGlobalBuiltin(builtin)) Variable_SetByIndex(nullptr, builtin, kArrayNoIndex, &args[1]);
        return;
    }
    const int32_t slot = Code_Variable_FindOrAdd(Variable_Globals(), name);
    if (slot >= 0) Variable_GlobalSet(slot + kVariableIdGameBase, kArrayNoIndex, &args[1]);
}

void F_VariableInstanceExists(ScriptValue* result, CInstance* self, CInstance* other, int, ScriptValue* args) {
    const int32_t target = Arg_Int32(args, 0);
    const char* name = Arg_String(args, 1);
    bool exists = false;
    CInstanceIterator it;
    it.Init(target, self, other, false);
    for (CInstance* i = it.Current(); i && !exists; it.Next(), i = it.Current()) {
        if (i->marked) continue;
        ScriptValue value;
        ReadInstanceByName(i, name, &value);
        exists = HoldsValue(&value);
        Value_Free(&value);
    }
    Value_Free(result);
    Value_MakeBool(result, exists);
}

void F_VariableInstanceGet(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    CInstance* instance = InstanceOfId(Arg_Int32(args, 0));
    const char* name = Arg_String(args, 1);
    Value_Free(result);
    MakeUnset(result);
    if (instance) ReadInstanceByName(instance, name, result);
    if (!HoldsValue(result)) Value_MakeUndefined(result);
}

void F_VariableInstanceSet(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    CInstance* instance = InstanceOfId(Arg_Int32(args, 0));
    const char* name = Arg_String(args, 1);
    if (!instance) return;
    const int32_t builtin = Variable_FindBuiltin(name);
    if (builtin >= 0) {
        // A read-only built-in refuses the write and keeps its value.
        Variable_SetByIndex(instance, builtin, kArrayNoIndex, &args[2]);
        return;
    }
    const int32_t slot = Code_Variable_FindOrAdd(instance, name);
    if (slot >= 0) Variable_SetByIndex(instance, slot + kVariableIdGameBase, kArrayNoIndex, &args[2]);
}

void F_VariableInstanceGetNames(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    CInstance* instance = InstanceOfId(Arg_Int32(args, 0));
    Value_Free(result);
    result->arr = ValueArray_Create(result);
    result->kind = VALUE_ARRAY;
    if (!instance) return;

    int32_t count = 0;
    auto add = [&](const char* name) { Value_SetString(Array_ElementForWrite(result, count++), name); };
    // The variable list first, bucket by bucket; its keys are names or variable ids.
    if (CVariableList* list = instance->variables) {
        for (VariableNode* bucket : list->buckets) {
            for (VariableNode* node = bucket; node; node = node->bucket_next) {
                if (!HoldsValue(&node->value)) continue;
                if (Value_Kind(&node->key) == VALUE_STRING) {
                    add(Value_StringText(&node->key));
                } else {
                    add(Code_Variable_GetName(nullptr, kVariableKindInstance, Value_ToInt32(&node->key)));
                }
            }
        }
    }
    // Then the slot table in slot order: the slot array, or the member cells kept by slot.
    std::vector<int32_t> slots;
    if (instance->slots) {
        for (int32_t slot = 0; slot < instance->slot_count; ++slot) {
            if (HoldsValue(&instance->slots[slot])) slots.push_back(slot);
        }
    } else if (instance->members) {
        int32_t cursor = -1;
        int32_t key = 0;
        while (ScriptValue* cell = instance->members->NextEntry(&cursor, &key)) {
            if (HoldsValue(cell)) slots.push_back(key);
        }
        std::sort(slots.begin(), slots.end());
    }
    for (int32_t slot : slots) add(Code_Variable_GetName(nullptr, kVariableKindInstance, slot + kVariableIdGameBase));
}

// ---------------------------------------------------------------------------------------------
// Game speed: the target of the game's time source, in frames per second (type 0) or in
// microseconds per frame (any other type).

void F_GameSetSpeed(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const double value = Arg_Real(args, 0);
    const int32_t type = Arg_Int32(args, 1);
    if (value < 0.0) {
        Error_Show("game_set_speed() - game time can't run backwards", false);
        return;
    }
    if (value == 0.0)
        TimeSource_Game().SetFPS(0.0);
    else if (type == 0)
        TimeSource_Game().SetFPS(value);
    else if (type == 1)
        TimeSource_Game().SetFPS(1000000.0 / value);
}

void F_GameGetSpeed(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t type = Arg_Int32(args, 0);
    const CTimeSource& source = TimeSource_Game();
    if (!(source.GetTargetFPS() > 0.0)) return Value_MakeReal(result, 0.0);
    const double fps = game_speed_fps(&source);
    Value_MakeReal(result, type == 0 ? fps : 1000000.0 / fps);
}
