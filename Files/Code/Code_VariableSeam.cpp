/*
 * Keeps the names that give variables their ids, and one block of values for the globals. Bind
 * fills the global and instance tables, and FindBuiltinOrAdd searches them before it falls back on
 * user names. Both give 100000 plus a position. Names and value block are separate state:
 * ClearNames leaves the values alone, and GlobalObjectFree leaves the names.
 */
#include "Files/Code/Code_VariableSeam.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "Files/Base/GameData.h"
#include "Files/Code/Code_Value.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int32_t kGameVariableBase = 100000;

struct NameTables {
    std::vector<std::string> globals;
    std::vector<std::string> instances;
    std::unordered_map<std::string, int32_t> instanceIndex;
    std::vector<std::string> userNames;
};
NameTables g_names;

struct GlobalObjectStandIn {
    ScriptValue* slots = nullptr;
    int32_t count = 0;
};
GlobalObjectStandIn g_global;

// Grows the table to reach index, leaving empty names in the gap: index 5 in an empty table makes
// six entries, the first five empty.
void StoreAt(std::vector<std::string>& table, int32_t index, const char* name) {
    if (index < 0) return;
    if (table.size() <= size_t(index)) table.resize(size_t(index) + 1);
    table[size_t(index)] = name ? name : "";
}

}  // namespace

void VariableSeam_Init(int32_t globalCount, int32_t instanceCount) {
    // Only reserves room, so the tables stay empty until Bind. A negative count would turn into a
    // huge size_t, hence the test.
    g_names.globals.reserve(globalCount > 0 ? size_t(globalCount) : 0);
    g_names.instances.reserve(instanceCount > 0 ? size_t(instanceCount) : 0);
}

int32_t VariableSeam_Bind(const char* name, int32_t kind, int32_t index) {
    if (kind == -6) return VariableSeam_FindBuiltin(name);
    if (index < 0) return -1;
    if (kind == -5) {
        StoreAt(g_names.globals, index, name);
    } else if (kind == -1) {
        StoreAt(g_names.instances, index, name);
        if (name) g_names.instanceIndex[name] = index;
    }
    // The id does not tell the kind: global slot 7 and instance slot 7 both give 100007.
    return index + kGameVariableBase;
}

int32_t VariableSeam_FindBuiltin(const char*) { return -1; }

// An instance name wins over a global of the same name. User ids start after the longer table, so
// with 10 instance names, 4 globals and two user names, a new name gets 100012. Bind all names
// first: if the longer table grows later, the same user name gets another id.
int32_t VariableSeam_FindBuiltinOrAdd(const char* name) {
    if (!name) return -1;
    int32_t builtin = VariableSeam_FindBuiltin(name);
    if (builtin >= 0) return builtin;
    auto found = g_names.instanceIndex.find(name);
    if (found != g_names.instanceIndex.end()) return found->second + kGameVariableBase;
    for (size_t i = 0; i < g_names.globals.size(); ++i) {
        if (g_names.globals[i] == name) return int32_t(i) + kGameVariableBase;
    }
    // Other names follow the game variables, so that no name shares a game variable's id.
    const int32_t first = int32_t(std::max(g_names.instances.size(), g_names.globals.size()));
    for (size_t i = 0; i < g_names.userNames.size(); ++i) {
        if (g_names.userNames[i] == name) return first + int32_t(i) + kGameVariableBase;
    }
    g_names.userNames.emplace_back(name);
    return first + int32_t(g_names.userNames.size() - 1) + kGameVariableBase;
}

bool VariableSeam_LoadLocals(const GameChunk& chunk, uint32_t position) {
    // A count of scripts, then per script {locals n, name} and n names: only walked for bounds.
    uint32_t scripts = 0;
    // No count can be read here; that is accepted only when the block is absent and position is
    // exactly the chunk's end.
    if (!chunk.U32(position, &scripts)) return position == chunk.size;
    position += 4;
    for (uint32_t s = 0; s < scripts; ++s) {
        uint32_t locals = 0;
        if (!chunk.U32(position, &locals) || !chunk.HasWords(position + 8, locals)) return false;
        // Skips the local count, the script name and the local names: 3 locals take 8 + 12 = 20
        // bytes.
        position += 8 + locals * 4;
    }
    return true;
}

void VariableSeam_RegisterBuiltins() {}
void VariableSeam_ClearBuiltins() {}
void VariableSeam_ResetGlobalFlags() {}

void VariableSeam_ClearNames() { g_names = NameTables{}; }

// A later call returns the existing block and ignores its slots argument; Free must come first to
// change the size.
CInstance* VariableSeam_GlobalObjectCreate(int32_t slots) {
    if (!g_global.slots) {
        if (slots < 1) slots = 1;
        g_global.slots = static_cast<ScriptValue*>(
            MemoryManager_Alloc_Here(uint32_t(slots) * uint32_t(sizeof(ScriptValue)), true));
        // Each slot gets a kind before use, since GlobalObjectFree passes all of them to
        // Value_Free.
        for (int32_t i = 0; i < slots; ++i) g_global.slots[i].kind = VALUE_UNSET;
        g_global.count = slots;
    }
    return VariableSeam_GlobalObject();
}

// The stand-in is only ever passed along as self and other; nothing reads it as an instance.
CInstance* VariableSeam_GlobalObject() { return reinterpret_cast<CInstance*>(g_global.slots); }

int32_t VariableSeam_GlobalObjectSlots() { return g_global.count; }

void VariableSeam_GlobalObjectFree() {
    if (!g_global.slots) return;
    // Values go before the block that holds them; the reset afterwards lets Create make a new one.
    for (int32_t i = 0; i < g_global.count; ++i) Value_Free(&g_global.slots[i]);
    MemoryManager_Free(g_global.slots);
    g_global = GlobalObjectStandIn{};
}
