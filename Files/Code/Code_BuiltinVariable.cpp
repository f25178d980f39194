#include "Files/Code/Code_BuiltinVariable.h"

#include <cstring>

#include "Files/Base/Message.h"
#include "Files/Code/Code_GlobalFlags.h"
#include "Files/Code/Code_NameMap.h"

namespace {

struct BuiltinTable {
    BuiltinVariable records[kBuiltinVariableCapacity];
    int32_t count;
    NameMap names;
};
BuiltinTable g_builtins{};

// Empties the table: its name map, every record's name and the count.
void ResetTable() {
    NameMap_Free(&g_builtins.names);
    for (BuiltinVariable& record : g_builtins.records) {
        Mem_Free(record.name);
        record = BuiltinVariable{};
    }
    g_builtins.count = 0;
}

}  // namespace

void Variable_InitBuiltins(int32_t nameCapacity) {
    ResetTable();
    NameMap_Init(&g_builtins.names, nameCapacity);
}

void Variable_RegisterBuiltin(const char* name, BuiltinVariableGetter getter, BuiltinVariableSetter setter) {
    if (g_builtins.count >= kBuiltinVariableCapacity) {
        ShowMessage("INTERNAL ERROR: Adding too many variables");
        return;
    }
    if (!g_builtins.names.entries) NameMap_Init(&g_builtins.names, 1024);
    const int32_t index = g_builtins.count;
    BuiltinVariable& record = g_builtins.records[index];
    Mem_Free(record.name);
    record.name = String_Copy(name ? name : "");
    record.getter = getter;
    record.setter = setter;
    record.settable = setter != nullptr;
    NameMap_Insert(&g_builtins.names, record.name, index);
    ++g_builtins.count;
}

int32_t Variable_FindBuiltin(const char* name) {
    int32_t index = NameMap_Find(&g_builtins.names, name);
    return index < g_builtins.count ? index : -1;
}

const char* Variable_BuiltinName(int32_t index) {
    if (index < 0 || index >= g_builtins.count) return "<unknown built-in variable>";
    return g_builtins.records[index].name;
}

const BuiltinVariable* Variable_GetBuiltin(int32_t index) {
    if (index < 0 || index >= g_builtins.count) return nullptr;
    return &g_builtins.records[index];
}

int32_t Variable_BuiltinCount() { return g_builtins.count; }

void Variable_ClearBuiltins() {
    ResetTable();
    Variable_FreeGlobalFlags();
}
