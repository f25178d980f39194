/*
 * Stores the names of script variables by slot and translates between names, slots and ids. Ids
 * below kVariableIdGameBase belong to built-ins; a game variable's id is its slot plus that base,
 * and globals, instance variables and user names each count slots from 0, so an id needs its kind
 * to be read back. Code_Variable_Init empties and sizes the tables, after which binding, loading
 * and the add functions fill them. Globals and user names are searched one by one, while instance
 * names are found through a name map that points at the stored texts.
 */
#include "Files/Code/Code_Variable.h"

#include <cstring>
#include <map>

#include "Files/Code/Code_NameMap.h"
#include "Files/Code/Code_PtrArray.h"
#include "Files/Code/Code_Value.h"
#include "Files/Code/Code_Object.h"
#include "Files/Code/Code_BuiltinVariable.h"

namespace {

struct LocalTable {
    char* scriptName;  // first, so the table array can be read by name
    int32_t count;
    char** names;
};

// Names by slot index. A data file may name any slot up to the id space, so the memory must
// follow the names stored, not the largest index: a dense array holds the indices below twice
// the names stored so far (and a little more), and an index beyond that goes into a side map.
struct NameTable {
    PtrArray dense{0, 0, 16, nullptr};
    std::map<int32_t, char*> far;
    int32_t used = 0;    // one past the highest index stored
    int32_t stored = 0;  // names stored since the table was sized
};

// Places the dense array may always reach, however few names it holds.
constexpr int32_t kDenseReach = 4096;

char* NameAt(const NameTable& table, int32_t index) {
    if (index < 0 || index >= table.used) return nullptr;
    // The side map is asked first: the dense array may since have grown over an index that was
    // stored there.
    if (!table.far.empty()) {
        auto it = table.far.find(index);
        if (it != table.far.end()) return it->second;
    }
    return static_cast<char*>(PtrArray_Get(&table.dense, index));
}

// Stores name at index (the table does not copy it).
void SetName(NameTable& table, int32_t index, char* name) {
    if (index < 0) return;
    auto it = table.far.find(index);
    ++table.stored;
    // With 10 names stored the dense array may reach index 4116, so index 5000 goes to the side
    // map unless the array is already that large. The 64-bit sum keeps the doubling from
    // overflowing.
    if (index < table.dense.capacity || int64_t(index) <= 2 * int64_t(table.stored) + kDenseReach) {
        // The index must not stay in both places. The old text is not freed here: StoreGlobalName
        // frees it beforehand and StoreInstanceName retires it.
        if (it != table.far.end()) table.far.erase(it);
        PtrArray_SetAt(&table.dense, index, name);
    } else if (it != table.far.end()) {
        it->second = name;
    } else {
        table.far.emplace(index, name);
    }
    if (table.used <= index) table.used = index + 1;
}

int32_t Linear(const NameTable& table, const char* name) {
    if (!name) return -1;
    for (int32_t i = 0; i < table.dense.used; ++i) {
        const char* n = static_cast<const char*>(table.dense.items[i]);
        // An index also in the side map is skipped here, matching NameAt; among duplicates a dense
        // slot wins over one in the map.
        if (n && strcmp(n, name) == 0 && !table.far.count(i)) return i;
    }
    for (const auto& [index, n] : table.far) {
        if (n && strcmp(n, name) == 0) return index;
    }
    return -1;
}

void FreeNames(NameTable* table) {
    for (int32_t i = 0; i < table->dense.used; ++i) Mem_Free(table->dense.items[i]);
    PtrArray_Resize(&table->dense, 0);
    for (auto& [index, name] : table->far) Mem_Free(name);
    table->far.clear();
    table->used = 0;
    table->stored = 0;
}

void SizeNames(NameTable* table, int32_t count) {
    PtrArray_Resize(&table->dense, count);
    // Declared slots count as used even while unnamed, so names added later start after them.
    // Counting them as stored also widens the reach of the dense array in SetName.
    table->used = count;
    table->stored = count;
}

struct NameTables {
    NameTable globals;
    NameTable instances;
    NameMap instanceMap{};
    PtrArray locals{0, 0, 16, nullptr};
    PtrArray users{0, 0, 16, nullptr};
    // Names replaced in the instance table stay alive: the name map still points at them.
    PtrArray retired{0, 0, 16, nullptr};
    // These are the counts given to Code_Variable_Init; names added later raise the tables' used
    // but not these.
    int32_t globalCount = 0;
    int32_t instanceCount = 0;
    int32_t localCount = 0;
    int32_t instanceSlotCount = 0;
    bool newLayout = false;
};
NameTables g_names;
TZObjectBase* g_globalObject = nullptr;
bool g_instanceNotFound = false;

const char kUnknownVariable[] = "<unknown variable>";

void FreeNames(PtrArray* array) {
    for (int32_t i = 0; i < array->used; ++i) Mem_Free(array->items[i]);
    PtrArray_Resize(array, 0);
}

void FreeLocals() {
    for (int32_t i = 0; i < g_names.locals.used; ++i) {
        auto* table = static_cast<LocalTable*>(g_names.locals.items[i]);
        if (!table) continue;
        for (int32_t k = 0; k < table->count; ++k) Mem_Free(table->names[k]);
        Mem_Free(table->names);
        Mem_Free(table->scriptName);
        Mem_Free(table);
    }
    PtrArray_Resize(&g_names.locals, 0);
}

const char* NameAt(const PtrArray* array, int32_t index) {
    return static_cast<const char*>(PtrArray_Get(array, index));
}

int32_t Linear(const PtrArray* array, const char* name) {
    if (!name) return -1;
    for (int32_t i = 0; i < array->used; ++i) {
        const char* n = static_cast<const char*>(array->items[i]);
        if (n && strcmp(n, name) == 0) return i;
    }
    return -1;
}

void StoreGlobalName(int32_t index, const char* name) {
    // The old text can go at once as no map points at it, but name must not be that same text,
    // since it is copied afterwards.
    Mem_Free(NameAt(g_names.globals, index));
    SetName(g_names.globals, index, String_Copy(name));
}

void StoreInstanceName(int32_t index, const char* name) {
    if (!g_names.instanceMap.entries) NameMap_Init(&g_names.instanceMap, 128);
    char* old = NameAt(g_names.instances, index);
    // An unchanged name keeps its text and map entry, so repeated binding retires nothing.
    if (old && name && strcmp(old, name) == 0) return;
    if (old) PtrArray_Append(&g_names.retired, old);
    char* copy = String_Copy(name);
    SetName(g_names.instances, index, copy);
    // The old name's entry is not removed here; a null name clears the slot and adds no entry.
    if (copy) NameMap_Insert(&g_names.instanceMap, copy, index);
}

// A NUL-terminated text at offset inside data, or null.
const char* TextAt(const uint8_t* data, size_t dataSize, uint32_t offset) {
    // Offset 0 stands for no name.
    if (offset == 0 || offset >= dataSize) return nullptr;
    // The closing zero must lie inside data, or the later copy would read past its end.
    const void* end = memchr(data + offset, 0, dataSize - offset);
    return end ? reinterpret_cast<const char*>(data + offset) : nullptr;
}

uint32_t ReadU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

}  // namespace

int32_t Code_Variable_LocalCount() { return g_names.localCount; }

void Code_Variable_Init(int32_t globalCount, int32_t instanceCount, int32_t localCount) {
    Code_Variable_Free();
    g_names.globalCount = globalCount > 0 ? globalCount : 0;
    g_names.instanceCount = instanceCount > 0 ? instanceCount : 0;
    g_names.localCount = localCount > 0 ? localCount : 0;
    SizeNames(&g_names.globals, g_names.globalCount);
    SizeNames(&g_names.instances, g_names.instanceCount);
    NameMap_Init(&g_names.instanceMap, 128);
}

// The map goes before the texts its entries point at. The counts, the instance slot count and the
// layout flag survive, and names handed out earlier become invalid.
void Code_Variable_Free() {
    NameMap_Free(&g_names.instanceMap);
    FreeNames(&g_names.globals);
    FreeNames(&g_names.instances);
    FreeNames(&g_names.users);
    FreeNames(&g_names.retired);
    FreeLocals();
}

int32_t Code_Variable_GlobalCount() { return g_names.globalCount; }
int32_t Code_Variable_InstanceCount() { return g_names.instanceCount; }
void Code_Variable_SetInstanceSlotCount(int32_t count) { g_names.instanceSlotCount = count > 0 ? count : 0; }
int32_t Code_Variable_InstanceSlotCount() { return g_names.instanceSlotCount; }
void Code_Variable_SetNewLayout(bool newLayout) { g_names.newLayout = newLayout; }

// Global slot 3 and instance slot 3 get the same id, 3 + kVariableIdGameBase. Built-ins ignore
// index, and -1 reports a bad slot or kind.
int32_t Code_Variable_Bind(const char* name, int32_t kind, int32_t index) {
    switch (kind) {
        case kVariableKindBuiltin:
            return Variable_FindBuiltin(name);
        case kVariableKindGlobal:
            if (index < 0 || index > kVariableSlotMost) return -1;
            StoreGlobalName(index, name);
            return index + kVariableIdGameBase;
        case kVariableKindInstance:
            if (index < 0 || index > kVariableSlotMost) return -1;
            StoreInstanceName(index, name);
            return index + kVariableIdGameBase;
        default:
            return -1;
    }
}

// The block is a script count, then per script a name count, the offset of the script's name and
// one offset per name, all little-endian 32-bit words. Old tables are dropped even when loading
// fails, and a failure midway keeps the tables read so far.
bool Code_Variable_LoadLocals(const uint8_t* block, size_t blockSize, const uint8_t* data, size_t dataSize) {
    FreeLocals();
    if (blockSize < 4) return false;
    size_t at = 0;
    uint32_t scripts = ReadU32(block);
    at += 4;
    for (uint32_t s = 0; s < scripts; ++s) {
        if (blockSize - at < 8) return false;
        uint32_t n = ReadU32(block + at);
        uint32_t nameOffset = ReadU32(block + at + 4);
        at += 8;
        // Dividing the rest avoids the overflow of n * 4: with 10 bytes left, at most 2 names fit.
        if (n > (blockSize - at) / 4) return false;
        auto* table = static_cast<LocalTable*>(Code_AllocClear(sizeof(LocalTable)));
        // A bad offset gives a null script name, and Code_Variable_GetName passes over such a
        // table.
        table->scriptName = String_Copy(TextAt(data, dataSize, nameOffset));
        table->count = int32_t(n);
        if (n > 0) table->names = static_cast<char**>(Code_AllocClear(n * uint32_t(sizeof(char*))));
        for (uint32_t k = 0; k < n; ++k, at += 4) table->names[k] = String_Copy(TextAt(data, dataSize, ReadU32(block + at)));
        PtrArray_SetAt(&g_names.locals, int32_t(s), table);
    }
    return true;
}

const char* Code_Variable_GetName(const char* scriptName, int32_t kind, int32_t id) {
    if (id < kVariableIdGameBase) return Variable_BuiltinName(id);
    const int32_t slot = id - kVariableIdGameBase;
    const char* name = nullptr;
    // Without the new layout one list of user names serves whatever the kind.
    if (!g_names.newLayout) {
        name = NameAt(&g_names.users, slot);
    } else if (kind == kVariableKindGlobal) {
        name = NameAt(g_names.globals, slot);
    } else if (kind == -7 || kind == -12) {
        // Only the first table with the script's name is used; a slot past its end, or no table,
        // falls to the unknown text.
        for (int32_t i = 0; i < g_names.locals.used && scriptName; ++i) {
            auto* table = static_cast<LocalTable*>(g_names.locals.items[i]);
            if (!table || !table->scriptName || strcmp(table->scriptName, scriptName) != 0) continue;
            if (slot < table->count) name = table->names[slot];
            break;
        }
    } else {
        name = NameAt(g_names.instances, slot);
    }
    return name ? name : kUnknownVariable;
}

const char* Code_Variable_GlobalName(int32_t slot) { return NameAt(g_names.globals, slot); }
const char* Code_Variable_InstanceName(int32_t slot) { return NameAt(g_names.instances, slot); }
int32_t Code_Variable_GlobalNameCount() { return g_names.globals.used; }
int32_t Code_Variable_InstanceNameCount() { return g_names.instances.used; }
int32_t Code_Variable_LocalTableCount() { return g_names.locals.used; }

bool Code_Variable_LocalTable(int32_t index, const char** scriptName, int32_t* count, char*** names) {
    // On false the outputs are untouched. On true they are borrowed and stay valid until the
    // tables are loaded again or freed.
    if (index < 0 || index >= g_names.locals.used) return false;
    auto* table = static_cast<LocalTable*>(g_names.locals.items[index]);
    if (!table) return false;
    *scriptName = table->scriptName;
    *count = table->count;
    *names = table->names;
    return true;
}

TZObjectBase* Code_GlobalObject() { return g_globalObject; }
void Code_SetGlobalObject(TZObjectBase* globals) { g_globalObject = globals; }

bool Variable_InstanceNotFound() { return g_instanceNotFound; }
void Variable_SetInstanceNotFound(bool notFound) { g_instanceNotFound = notFound; }

int32_t Code_Variable_FindGlobal(const char* name) { return Linear(g_names.globals, name); }

int32_t Code_Variable_FindInstance(const char* name) { return NameMap_Find(&g_names.instanceMap, name); }

int32_t Code_Variable_Find(TZObjectBase* owner, const char* name) {
    // Code_Variable_SlotName and Code_Variable_FindOrAdd make the same test, so a slot is read
    // from the table that issued it while the global object stays the same. A global object
    // without slots is treated as an instance.
    if (owner && owner == Code_GlobalObject() && owner->slots) return Code_Variable_FindGlobal(name);
    return Code_Variable_FindInstance(name);
}

const char* Code_Variable_SlotName(TZObjectBase* owner, int32_t slot) {
    if (owner && owner == Code_GlobalObject() && owner->slots) return NameAt(g_names.globals, slot);
    return NameAt(g_names.instances, slot);
}

int32_t Code_Variable_FindOrAdd(TZObjectBase* owner, const char* name) {
    int32_t slot = Code_Variable_Find(owner, name);
    if (slot >= 0 || !name) return slot;
    if (owner && owner == Code_GlobalObject() && owner->slots) {
        // After Code_Variable_Init with 10 globals and nothing bound beyond them, the first new
        // name gets slot 10.
        slot = g_names.globals.used;
        StoreGlobalName(slot, name);
    } else {
        slot = g_names.instances.used;
        StoreInstanceName(slot, name);
    }
    return slot;
}

// Built-ins win over instance names and those over globals, so the order decides what a shared
// name means.
int32_t Code_Variable_FindAny(const char* name) {
    int32_t id = Variable_FindBuiltin(name);
    if (id >= 0) return id;
    id = Code_Variable_FindInstance(name);
    if (id >= 0) return id + kVariableIdGameBase;
    id = Code_Variable_FindGlobal(name);
    if (id >= 0) return id + kVariableIdGameBase;
    return -1;
}

int32_t Code_Variable_FindUserName(const char* name) {
    int32_t i = Linear(&g_names.users, name);
    return i < 0 ? -1 : i + kVariableIdGameBase;
}

int32_t Code_Variable_AddUserName(const char* name) {
    int32_t id = Code_Variable_FindUserName(name);
    if (id >= 0 || !name) return id;
    // Names are only appended, so an id stays valid until Code_Variable_Free; a name at position 2
    // has id 2 + kVariableIdGameBase.
    int32_t position = g_names.users.used;
    PtrArray_SetAt(&g_names.users, position, String_Copy(name));
    return position + kVariableIdGameBase;
}

int32_t Code_Variable_FindBuiltinOrAdd(const char* name) {
    // Asking the built-ins first keeps this function from adding a built-in's name to the user
    // list.
    int32_t id = Variable_FindBuiltin(name);
    return id >= 0 ? id : Code_Variable_AddUserName(name);
}
