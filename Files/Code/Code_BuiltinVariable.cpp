/*
 * Keeps the built-in variables in a fixed array of records, beside a name map that leads from a
 * name to its index. Registration appends a record and enters its name in the map; the index then
 * serves for access to the record. Both parts are emptied together, and a module reset hook also
 * clears them along with the global flags.
 */
#include "Files/Code/Code_BuiltinVariable.h"
#include "Platform/ModuleState.h"

#include <cstring>

#include "Files/Base/Message.h"
#include "Files/Code/Code_GlobalFlags.h"
#include "Files/Code/Code_NameMap.h"

BuiltinRecords g_builtinRecords{};

namespace {

NameMap g_builtinNames{};

// Empties the table: its name map, every record's name and the count.
void ResetTable() {
    // The map goes before the names, so no entry can be left referring to a freed string.
    NameMap_Free(&g_builtinNames);
    for (BuiltinVariable& record : g_builtinRecords.records) {
        Mem_Free(record.name);
        record = BuiltinVariable{};
    }
    g_builtinRecords.count = 0;
}

}  // namespace

void Variable_InitBuiltins(int32_t nameCapacity) {
    ResetTable();
    NameMap_Init(&g_builtinNames, nameCapacity);
}

void Variable_RegisterBuiltin(const char* name, BuiltinVariableGetter getter, BuiltinVariableSetter setter) {
    if (g_builtinRecords.count >= kBuiltinVariableCapacity) {
        ShowMessage("INTERNAL ERROR: Adding too many variables");
        return;
    }
    // Registration also works without a prior Variable_InitBuiltins, since the map is made on
    // first use.
    if (!g_builtinNames.entries) NameMap_Init(&g_builtinNames, 1024);
    const int32_t index = g_builtinRecords.count;
    BuiltinVariable& record = g_builtinRecords.records[index];
    Mem_Free(record.name);
    record.name = String_Copy(name ? name : "");
    record.getter = getter;
    record.setter = setter;
    record.settable = setter != nullptr;
    record.field = kBuiltinFieldNone;
    // The map is given the record's own copy of the name, which lives until the table is reset,
    // not the caller's string.
    NameMap_Insert(&g_builtinNames, record.name, index);
    ++g_builtinRecords.count;
}

int32_t Variable_FindBuiltin(const char* name) {
    int32_t index = NameMap_Find(&g_builtinNames, name);
    // A negative result of the search passes through unchanged, as it is below the count.
    return index < g_builtinRecords.count ? index : -1;
}

void Variable_SetBuiltinField(const char* name, BuiltinField field) {
    const int32_t index = Variable_FindBuiltin(name);
    if (index < 0) return;
    // Compiled code takes a marked record as one it may both read and set through the field.
    BuiltinVariable& record = g_builtinRecords.records[index];
    // A read-only variable keeps kBuiltinFieldNone.
    if (record.getter && record.settable && record.setter) record.field = field;
}

const char* Variable_BuiltinName(int32_t index) {
    if (index < 0 || index >= g_builtinRecords.count) return "<unknown built-in variable>";
    return g_builtinRecords.records[index].name;
}

int32_t Variable_BuiltinCount() { return g_builtinRecords.count; }

void Variable_ClearBuiltins() {
    ResetTable();
    Variable_FreeGlobalFlags();
}

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelCode, Variable_ClearBuiltins);
}  // namespace
