// The miscellaneous built-ins implemented here: debug output, external calls, the date helpers
// of this group and the time-zone switch, and the built-ins that answer for instances, events
// and the game speed.
#include "Files/Function/Function_Misc.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Base/TimeSource.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Value.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Function/Function_Misc_Builtins.h"
#include "Files/Function/Function_String.h"
#include "Files/Function/Variable_Register.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_VariableList.h"
#include "Files/Variable/Variable_Access.h"
#include "Files/Variable/Variable_Builtin.h"
#include "Platform/Double.h"

namespace {

bool g_dateLocal = true;

// Day 25569 is 1 January 1970.
constexpr double kUnixEpochDay = 25569.0;
// The calendar covers 1 January 1970 00:00:00 to 31 December 3000 23:59:59 UTC.
constexpr int64_t kLastSecond = 32535244799;

const int kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool BreakDownSeconds(int64_t seconds, tm* fields) {
    if (seconds < 0 || seconds > kLastSecond) return false;
    time_t t = time_t(seconds);
    return (g_dateLocal ? localtime_r(&t, fields) : gmtime_r(&t, fields)) != nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Dates

bool Date_UseLocalTime() { return g_dateLocal; }
void Date_SetUseLocalTime(bool local) { g_dateLocal = local; }

bool Date_BreakDown(double date, tm* fields) {
    return BreakDownSeconds(Double_ToInt64((date - kUnixEpochDay) * 86400.0), fields);
}

bool Date_IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int64_t Date_SecondsOfYear(int64_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second) {
    if (year < 0) return 0;
    int64_t days = 0;
    for (int32_t m = 1; m < month && m <= 12; ++m) days += kDaysInMonth[m - 1] + (m == 2 && Date_IsLeapYear(year));
    return ((days + day - 1) * 24 + hour) * 3600 + int64_t(minute) * 60 + second;
}

void F_DateLeapYear(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    tm fields{};
    bool leap = Date_BreakDown(Arg_Real(args, 0), &fields) && Date_IsLeapYear(int64_t(fields.tm_year) + 1900);
    Value_MakeReal(result, leap ? 1.0 : 0.0);
}

void F_DateIsToday(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    tm date{};
    tm today{};
    bool same = Date_BreakDown(Arg_Real(args, 0), &date) && BreakDownSeconds(int64_t(time(nullptr)), &today) &&
                date.tm_year == today.tm_year && date.tm_mon == today.tm_mon && date.tm_yday == today.tm_yday;
    Value_MakeReal(result, same ? 1.0 : 0.0);
}

void F_DateGetWeek(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    tm f{};
    if (!Date_BreakDown(Arg_Real(args, 0), &f)) {
        Value_MakeReal(result, -1.0);
        return;
    }
    int64_t s = Date_SecondsOfYear(int64_t(f.tm_year) + 1900, f.tm_mon + 1, f.tm_mday + 1, f.tm_hour, f.tm_min,
                                   f.tm_sec);
    Value_MakeReal(result, double(s / 86400 / 7));
}

void F_DateSetTimezone(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Date_SetUseLocalTime(Arg_Int32(args, 0) == 0);
    Value_MakeReal(result, 0.0);
}

void F_DateGetTimezone(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_MakeReal(result, g_dateLocal ? 0.0 : 1.0);
}

// ---------------------------------------------------------------------------------------------
// Debug output and external calls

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

void F_ExternalCall(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    int32_t id = Arg_Int32(args, 0);
    // With no external function defined, a call answers the number 0, as a refused call does.
    Value_MakeReal(result, id < 0 ? -1.0 : 0.0);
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

}  // namespace

void F_VariableGlobalExists(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* name = Arg_String(args, 0);
    bool exists = false;
    TZObjectBase* globals = Variable_Globals();
    const int32_t builtin = Variable_FindBuiltin(name);
    const int32_t slot = builtin >= 0 ? -1 : Code_Variable_Find(globals, name);
    if (builtin >= 0 && IsGlobalBuiltin(builtin)) {
        ScriptValue value;
        MakeUnset(&value);
        Variable_GetByIndex(nullptr, builtin, kArrayNoIndex, &value);
        exists = HoldsValue(&value);
        Value_Free(&value);
    } else if (slot >= 0) {
        ScriptValue value;
        MakeUnset(&value);
        Variable_GlobalGet(slot + kVariableIdGameBase, kArrayNoIndex, &value);
        exists = HoldsValue(&value);
        Value_Free(&value);
    } else if (globals && globals->variables) {
        exists = globals->variables->FindByName(name) != nullptr;
    }
    Value_Free(result);
    Value_MakeBool(result, exists);
}

void F_VariableInstanceGet(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    CInstance* instance = InstanceOfId(Arg_Int32(args, 0));
    const char* name = Arg_String(args, 1);
    Value_Free(result);
    MakeUnset(result);
    if (instance) {
        const int32_t builtin = Variable_FindBuiltin(name);
        const int32_t slot = builtin >= 0 ? -1 : Code_Variable_Find(instance, name);
        if (builtin >= 0) {
            Variable_GetByIndex(instance, builtin, kArrayNoIndex, result);
        } else if (slot >= 0) {
            Variable_GetByIndex(instance, slot + kVariableIdGameBase, kArrayNoIndex, result);
        } else if (instance->variables) {
            if (VariableNode* node = instance->variables->FindByName(name)) Value_CopyAssign(result, &node->value);
        }
    }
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

// ---------------------------------------------------------------------------------------------

void F_MiscPending(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {}
