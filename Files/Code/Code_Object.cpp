/*
 * Stores the values of script objects and manages the objects' lifetime. A slot index leads to the
 * object's slot array or, failing that, to a pooled cell found through its member map; a name is
 * first turned into such an index and otherwise goes to the variable list. New objects are taken
 * from the free pool or allocated, then entered in the registry, whose positions the collector
 * uses as indices for its mark bytes. Marking follows objects and arrays from a root, and freeing
 * empties an object and returns it to the pool. Cells, registry and pool are state shared by all
 * objects and are changed here without locking.
 */
#include "Files/Code/Code_Object.h"
#include "Platform/ModuleState.h"

#include <cstring>
#include <new>
#include <unordered_set>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Code/Code_VariableList.h"
#include "Platform/MemoryManager.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Value cells

constexpr uint32_t kCellBlockBytes = 1048596;  // 1 MiB + 20: a link word, then the cells

// freeCells + usedCells equals blockCount * 65,535 at all times, as each cell is either on the
// free list or handed out.
struct CellPool {
    void* blocks = nullptr;  // each block starts with the link to the next
    ScriptValue* freeList = nullptr;
    int32_t blockCount = 0;
    int32_t freeCells = 0;
    int32_t usedCells = 0;
};
CellPool g_cells;

ScriptValue* FirstCell(void* block) {
    // Past the link word, on a 16-byte boundary: 65,535 cells still fit in the block.
    uintptr_t start = (reinterpret_cast<uintptr_t>(block) + sizeof(void*) + 15) & ~uintptr_t(15);
    return reinterpret_cast<ScriptValue*>(start);
}

// A free cell's first bytes hold the link to the next free cell, so its former value is gone once
// it is on the list.
ScriptValue*& NextFree(ScriptValue* cell) { return *reinterpret_cast<ScriptValue**>(cell); }

void AddCellBlock() {
    void* block = MemoryManager_Alloc(kCellBlockBytes, __FILE__, __LINE__, false);
    // The fill has to come before the link word is written, or it would overwrite the chain of
    // blocks.
    memset(block, 0x78, kCellBlockBytes);
    *static_cast<void**>(block) = g_cells.blocks;
    g_cells.blocks = block;
    ++g_cells.blockCount;
    ScriptValue* cells = FirstCell(block);
    // Pushing from the last cell to the first leaves the lowest address at the head, so a fresh
    // block is handed out in ascending order.
    for (int32_t i = kValueCellsPerBlock - 1; i >= 0; --i) {
        NextFree(&cells[i]) = g_cells.freeList;
        g_cells.freeList = &cells[i];
    }
    g_cells.freeCells += kValueCellsPerBlock;
}

// ---------------------------------------------------------------------------------------------
// Registry and free pool

struct Registry {
    TZObjectBase** items = nullptr;
    int32_t capacity = 0;
    int32_t count = 0;
    int32_t hint = 0;
};
Registry g_registry;

void EnsureRegistry() {
    if (g_registry.items) return;
    g_registry.capacity = 128;
    g_registry.items = static_cast<TZObjectBase**>(
        MemoryManager_Alloc(uint32_t(g_registry.capacity) * sizeof(TZObjectBase*), __FILE__, __LINE__, true));
}

TZObjectBase* g_pool = nullptr;
int32_t g_poolCount = 0;

// ---------------------------------------------------------------------------------------------

void StoreKind(ScriptValue* slots, int32_t n, uint32_t kind) {
    if (kind == VALUE_UNDEFINED) return;
    for (int32_t i = 0; i < n; ++i) slots[i].kind = kind;
}

// Marking walks with explicit stacks, so deep object graphs cannot exhaust the call stack.
struct MarkWalk {
    std::vector<TZObjectBase*> objects;
    std::vector<ValueArray*> arrays;
    std::unordered_set<ValueArray*> seenArrays;

    // Only queues what the value refers to; Drain does the visiting. Numbers, strings and other
    // kinds add nothing.
    void Value(const ScriptValue* v) {
        switch (Value_Kind(v)) {
            case VALUE_OBJECT:
            case VALUE_ACCESSOR:
                if (v->obj) objects.push_back(v->obj);
                break;
            case VALUE_ARRAY:
                // An object held only in an array element is reachable as well.
                if (v->arr && seenArrays.insert(v->arr).second) arrays.push_back(v->arr);
                break;
            default:
                break;
        }
    }

    void Drain(uint8_t* markBytes, int32_t length, int32_t pass) {
        while (!objects.empty() || !arrays.empty()) {
            if (!arrays.empty()) {
                ValueArray* a = arrays.back();
                arrays.pop_back();
                for (int32_t r = 0; r < a->rowCount; ++r)
                    for (int32_t c = 0; c < a->rows[r].length; ++c) Value(&a->rows[r].items[c]);
                continue;
            }
            TZObjectBase* o = objects.back();
            objects.pop_back();
            // The stamp is set before the object's references are queued, so cycles end here. An
            // object already reached from another root in the same pass is skipped too.
            if (o->mark_stamp == pass) continue;
            o->mark_stamp = pass;
            // The byte is set only for a registered object within the given length; the walk goes
            // on through the object's references either way.
            if (markBytes && o->registry_index >= 0 && o->registry_index < length) markBytes[o->registry_index] = 1;
            if (o->prototype) objects.push_back(o->prototype);
            if (o->outer_scope) objects.push_back(o->outer_scope);
            if (o->members) {
                int32_t cursor = -1, key;
                while (ScriptValue* cell = o->members->NextEntry(&cursor, &key)) Value(cell);
            }
            // Keys are values as well and may refer to objects, so both halves of each node are
            // followed.
            if (o->variables) {
                for (VariableNode* n : o->variables->buckets)
                    for (; n; n = n->bucket_next) {
                        Value(&n->key);
                        Value(&n->value);
                    }
            }
            if (o->slots)
                for (int32_t i = 0; i < o->slot_capacity; ++i) Value(&o->slots[i]);
        }
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Value cell pool

ScriptValue* ValueCellPool_Alloc() {
    // Adding a block fills the list with 65,535 cells, so the head is not null below.
    if (!g_cells.freeList) AddCellBlock();
    ScriptValue* cell = g_cells.freeList;
    g_cells.freeList = NextFree(cell);
    --g_cells.freeCells;
    ++g_cells.usedCells;
    // The cell still holds its old link or the block's fill bytes, so every field is set before it
    // is handed out.
    cell->v64 = 0;
    cell->flags = 0;
    cell->kind = VALUE_UNDEFINED;
    return cell;
}

// The value must have been released beforehand: this overwrites the start of the cell with the
// link and releases nothing the value refers to.
void ValueCellPool_Free(ScriptValue* cell) {
    if (!cell) return;
    NextFree(cell) = g_cells.freeList;
    g_cells.freeList = cell;
    ++g_cells.freeCells;
    --g_cells.usedCells;
}

// Tests the address against each block's range, so the cost grows with the number of blocks, not
// of cells.
bool ValueCellPool_Contains(const ScriptValue* cell) {
    for (void* block = g_cells.blocks; block; block = *static_cast<void**>(block)) {
        const ScriptValue* first = FirstCell(block);
        if (cell >= first && cell < first + kValueCellsPerBlock) return true;
    }
    return false;
}

ValueCellPoolStats ValueCellPool_GetStats() { return {g_cells.blockCount, g_cells.freeCells, g_cells.usedCells}; }

// ---------------------------------------------------------------------------------------------
// Member map

int32_t MemberMap::HashOf(int32_t key) {
    int32_t h = int32_t((uint32_t(key) + 1u) & 0x7FFFFFFFu);
    // Keys -1 and 0x7FFFFFFF would hash to the empty mark; keys are compared anyway.
    return h == 0 ? 1 : h;
}

// The capacity must be a power of two for the mask to work, and the entries must start out zeroed
// because hash 0 means empty.
void MemberMap::Init(int32_t initialCapacity) {
    capacity = initialCapacity;
    count = 0;
    mask = capacity - 1;
    threshold = int32_t(float(capacity) * 0.8f);
    entries = static_cast<MemberMapEntry*>(
        MemoryManager_Alloc(uint32_t(capacity) * sizeof(MemberMapEntry), __FILE__, __LINE__, true));
}

// Releases the table only. The cells it points to have to be given back first, as FreeMembers
// does.
void MemberMap::Free() {
    MemoryManager_Free(entries);
    entries = nullptr;
    capacity = count = 0;
}

int32_t MemberMap::Find(int32_t key) const {
    const int32_t hash = HashOf(key);
    int32_t slot = hash & mask;
    for (int32_t d = 0; d <= capacity; ++d) {
        const MemberMapEntry& e = entries[slot];
        if (e.hash == 0) return -1;
        int32_t own = (slot + capacity - (e.hash & mask)) & mask;
        // Insertion would have put the key ahead of an entry nearer to its home, so the search can
        // end before an empty slot.
        if (own < d) return -1;
        if (e.hash == hash && e.key == key) return slot;
        slot = (slot + 1) & mask;
    }
    return -1;
}

void MemberMap::Insert(int32_t key, ScriptValue* cell) {
    // With capacity 8 the threshold is 6, so the eighth insertion doubles the table and one slot
    // stays empty for the probe loop to end on.
    if (count > threshold) Grow();
    ++count;
    MemberMapEntry carried{key, cell, HashOf(key)};
    int32_t slot = carried.hash & mask;
    int32_t d = 0;
    while (entries[slot].hash != 0) {
        MemberMapEntry& resident = entries[slot];
        int32_t own = (slot + capacity - (resident.hash & mask)) & mask;
        // The entry further from home takes the slot and the displaced one is carried on. Only
        // entries move; the cells they point to stay put, which keeps remembered cell pointers
        // valid.
        if (own < d) {
            MemberMapEntry displaced = resident;
            resident = carried;
            carried = displaced;
            d = own;
        }
        slot = (slot + 1) & mask;
        ++d;
    }
    entries[slot] = carried;
}

void MemberMap::Grow() {
    MemberMapEntry* old = entries;
    int32_t oldCapacity = capacity;
    int32_t oldCount = count;
    // Init resets the count, and the insertions below count up again. They stay under the doubled
    // table's threshold, so Insert does not call Grow again from here.
    Init(oldCapacity * 2);
    for (int32_t i = 0; i < oldCapacity; ++i)
        if (old[i].hash != 0) Insert(old[i].key, old[i].value);
    count = oldCount;
    MemoryManager_Free(old);
}

// Follows table order, not key order. Inserting during a walk can move entries or replace the
// table, so cells may be skipped or repeated. At the end the cursor is left at capacity, and
// further calls return null again.
ScriptValue* MemberMap::NextEntry(int32_t* cursor, int32_t* key) const {
    for (int32_t i = *cursor + 1; i < capacity; ++i) {
        if (entries[i].hash > 0) {
            *cursor = i;
            if (key) *key = entries[i].key;
            return entries[i].value;
        }
    }
    *cursor = capacity;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// TZObjectBase

void* TZObjectBase::operator new(size_t size) {
    return MemoryManager_Alloc(uint32_t(size), __FILE__, __LINE__, true);
}

void TZObjectBase::operator delete(void* block) { MemoryManager_Free(block); }

// No slot array is made here, although slot_capacity is set; that is why accessors test slots
// before the capacity. The object is not yet registered either.
TZObjectBase::TZObjectBase(int32_t slotCount, uint32_t kind)
    : slot_capacity(slotCount), slot_count(slotCount), new_value_kind(kind) {
    if (Code_UsesScriptObjects()) variables = new CVariableList();
}

TZObjectBase::~TZObjectBase() {
    FreeMembers();
    FreeSlots();
    delete variables;
    variables = nullptr;
    prototype = nullptr;
    slot_count = 0;
    // The collector must never meet a deleted object in the registry.
    if (registry_index >= 0) ObjectRegistry_Remove(this);
}

// An index outside the slot array, or any index when there is none, falls through to a member
// cell, which is created if missing.
ScriptValue* TZObjectBase::GetSlot(int32_t index) {
    if (slots && index >= 0 && index < slot_capacity) return &slots[index];
    return MemberCell(index);
}

// Unlike MemberCell, this neither creates a cell nor changes the remembered ones, so it suits a
// test for existence.
ScriptValue* TZObjectBase::FindMemberCell(int32_t key) const {
    if (!members) return nullptr;
    int32_t pos = members->Find(key);
    return pos < 0 ? nullptr : members->entries[pos].value;
}

ScriptValue* TZObjectBase::MemberCell(int32_t key) {
    // Keys 5 and 9 both use entry 1 and replace each other there. A negative key works too: -1
    // gives 3.
    const int32_t way = key & (kMemberCacheSize - 1);
    // The cell is tested as well as the key because the remembered keys start at 0, and key 0
    // would otherwise match an entry that was never filled.
    if (member_cache_cell[way] && member_cache_key[way] == key) return member_cache_cell[way];
    if (!members) {
        members = static_cast<MemberMap*>(MemoryManager_Alloc(sizeof(MemberMap), __FILE__, __LINE__, true));
        members->Init(8);
        runtime_word = 0;
    }
    int32_t pos = members->Find(key);
    ScriptValue* cell;
    if (pos >= 0) {
        cell = members->entries[pos].value;
    } else {
        cell = ValueCellPool_Alloc();
        cell->kind = new_value_kind;
        members->Insert(key, cell);
    }
    member_cache_key[way] = key;
    member_cache_cell[way] = cell;
    return cell;
}

ScriptValue* TZObjectBase::FindMember(const char* name) {
    if (!name) return nullptr;
    int32_t id = (this == Code_GlobalObject()) ? Code_Variable_FindGlobal(name) : Code_Variable_FindInstance(name);
    // A known name is usable as an index only below slot_count. An object made with 0 slots
    // therefore keeps every named member in its variable list.
    if (id == -1 || id >= slot_count) {
        if (!variables) return nullptr;
        VariableNode* node = variables->FindByName(name);
        // Looking up a missing name adds it, so this is not a pure query.
        if (!node) node = variables->Link(CVariableList::NewNamedNode(name));
        return &node->value;
    }
    return GetSlot(id);
}

// The extensible test comes first because FindMember may create the member; it also blocks writes
// to existing members. On success the old content has been released, and the caller must set
// value, kind and flags.
ScriptValue* TZObjectBase::PrepareMember(const char* name) {
    if (!IsExtensible()) return nullptr;
    ScriptValue* cell = FindMember(name);
    if (!cell) return nullptr;
    Value_Free(cell);
    return cell;
}

// The object is stored as a plain pointer. It is the marking walk through this member that lets
// the collector see it as reachable.
void TZObjectBase::SetMemberObject(const char* name, TZObjectBase* object, uint32_t attributes) {
    if (ScriptValue* cell = PrepareMember(name)) {
        cell->obj = object;
        cell->kind = VALUE_OBJECT;
        cell->flags = attributes;
    }
}

void TZObjectBase::SetMemberBool(const char* name, bool value, uint32_t attributes) {
    if (ScriptValue* cell = PrepareMember(name)) {
        cell->real = value ? 1.0 : 0.0;
        cell->kind = VALUE_BOOL;
        cell->flags = attributes;
    }
}

// Integers are stored as reals; a double holds every 32-bit integer exactly.
void TZObjectBase::SetMemberInt(const char* name, int32_t value, uint32_t attributes) {
    SetMemberReal(name, double(value), attributes);
}

void TZObjectBase::SetMemberReal(const char* name, double value, uint32_t attributes) {
    if (ScriptValue* cell = PrepareMember(name)) {
        cell->real = value;
        cell->kind = VALUE_REAL;
        cell->flags = attributes;
    }
}

void TZObjectBase::SetMemberString(const char* name, const char* text, uint32_t attributes) {
    if (ScriptValue* cell = PrepareMember(name)) {
        cell->str = SharedString_New(text);
        cell->kind = VALUE_STRING;
        cell->flags = attributes;
    }
}

// The old content is released before value is read, so value must not be this member's own cell.
// The flags are written after the copy so that attributes has the last word.
void TZObjectBase::SetMemberValue(const char* name, const ScriptValue* value, uint32_t attributes) {
    if (ScriptValue* cell = PrepareMember(name)) {
        Value_CopyAssign(cell, value);
        cell->flags = attributes;
    }
}

// The object itself is marked along with what it reaches. Objects stamped in the current pass are
// not visited again, so several roots can be marked in turn at little extra cost.
void TZObjectBase::Mark(uint8_t* markBytes, int32_t length) {
    MarkWalk walk;
    walk.objects.push_back(this);
    walk.Drain(markBytes, length, GC_CurrentPass());
}

void Object_MarkValue(const ScriptValue* value, uint8_t* markBytes, int32_t length) {
    MarkWalk walk;
    walk.Value(value);
    walk.Drain(markBytes, length, GC_CurrentPass());
}

void TZObjectBase::FreeMembers() {
    if (!members) return;
    int32_t cursor = -1, key;
    while (ScriptValue* cell = members->NextEntry(&cursor, &key)) {
        // The value is released before the cell goes back, since the pool writes its link over it.
        // A cell from elsewhere has its value released but is not put on the free list.
        Value_Free(cell);
        if (ValueCellPool_Contains(cell)) ValueCellPool_Free(cell);
    }
    members->Free();
    MemoryManager_Free(members);
    members = nullptr;
    // The cells may soon belong to another object, so the remembered pointers must go. The keys
    // can stay, as a null cell already means none.
    for (ScriptValue*& cell : member_cache_cell) cell = nullptr;
}

void TZObjectBase::FreeSlots() {
    if (!slots) return;
    for (int32_t i = 0; i < slot_capacity; ++i) Value_Free(&slots[i]);
    MemoryManager_Free(slots);
    slots = nullptr;
}

// ---------------------------------------------------------------------------------------------

TZObjectBase* TZObjectBase_New(int32_t slotCount, uint32_t kind, bool withSlotArray) {
    if (slotCount < 0) slotCount = 0;
    TZObjectBase* object;
    if (g_pool) {
        object = g_pool;
        g_pool = object->pool_next;
        object->pool_next = nullptr;
        --g_poolCount;
        if (object->slot_capacity < slotCount) object->slot_capacity = slotCount;
        object->slot_count = slotCount;
        object->new_value_kind = kind;
        object->constructed = 0;
        // An object pooled before the runtime switch was read still needs its member table.
        if (!object->variables && Code_UsesScriptObjects()) object->variables = new CVariableList();
    } else {
        object = new TZObjectBase(slotCount, kind);
    }
    if (withSlotArray && !object->slots && slotCount > 0) {
        object->slots = static_cast<ScriptValue*>(
            MemoryManager_Alloc(uint32_t(slotCount) * sizeof(ScriptValue), __FILE__, __LINE__, true));
        // slot_capacity must match the allocation exactly, because bounds tests, marking and
        // FreeSlots all rely on it.
        object->slot_capacity = slotCount;
        StoreKind(object->slots, slotCount, kind);
    }
    ObjectRegistry_Add(object);
    return object;
}

// No destructor runs: the object is emptied, its fields go back to their defaults and its variable
// list is kept for reuse. It must not be freed again while pooled, as pushing it twice would tie
// the list into a loop.
void TZObjectBase_Free(TZObjectBase* object) {
    if (!object) return;
    // Leaving the registry first sets registry_index to -1, so a later delete from the pool does
    // not touch a position that may have a new owner.
    ObjectRegistry_Remove(object);
    object->FreeSlots();
    object->slot_count = 0;
    object->slot_capacity = 0;
    object->FreeMembers();
    if (object->variables && object->variables->count > 0) object->variables->Reset();
    object->prototype = nullptr;
    object->frame_link = nullptr;
    object->object_flags = 1;
    object->class_name = nullptr;
    object->object_kind = 0;
    object->get_own_property = nullptr;
    object->outer_scope = nullptr;
    object->pool_next = g_pool;
    g_pool = object;
    ++g_poolCount;
}

void TZObjectBase_FreePool() {
    while (g_pool) {
        TZObjectBase* object = g_pool;
        // The link is read before the delete, because it lives inside the object.
        g_pool = object->pool_next;
        delete object;
    }
    g_poolCount = 0;
}

namespace {
// Initializing this constant registers the pool cleanup at program start, so no other code has to
// call it for a module reset.
const bool kResetRegistered = Module_RegisterReset(kLevelCode, TZObjectBase_FreePool, ResetTurn::AfterArea);
}  // namespace

int32_t TZObjectBase_PoolCount() { return g_poolCount; }

// ---------------------------------------------------------------------------------------------

int32_t ObjectRegistry_Add(TZObjectBase* object) {
    EnsureRegistry();
    if (g_registry.count >= g_registry.capacity) {
        // Grows by half: 128, then 192, then 288.
        int32_t grown = g_registry.capacity * 3 / 2;
        g_registry.items = static_cast<TZObjectBase**>(
            MemoryManager_Realloc(g_registry.items, uint32_t(grown) * sizeof(TZObjectBase*), __FILE__, __LINE__));
        // Null marks a free position, and the enlarged part of the block has no defined content
        // until it is set here.
        for (int32_t i = g_registry.capacity; i < grown; ++i) g_registry.items[i] = nullptr;
        g_registry.capacity = grown;
    }
    int32_t index = -1;
    for (int32_t k = 0; k < g_registry.capacity; ++k) {
        // Searches once around from the hint. With hint 5 and capacity 128 the order is 5 to 127,
        // then 0 to 4.
        int32_t i = (g_registry.hint + k) % g_registry.capacity;
        if (!g_registry.items[i]) {
            index = i;
            break;
        }
    }
    ++g_registry.count;
    if (index >= 0) {
        g_registry.items[index] = object;
        g_registry.hint = index;
    }
    object->registry_index = index;
    return index;
}

void ObjectRegistry_Remove(TZObjectBase* object) {
    int32_t index = object->registry_index;
    // The position is cleared only if it still holds this very object. A second call does nothing,
    // since the index is -1 by then.
    if (index >= 0 && index < g_registry.capacity && g_registry.items[index] == object) {
        g_registry.items[index] = nullptr;
        --g_registry.count;
        g_registry.hint = index;
    }
    object->registry_index = -1;
}

// Null means either an index out of range or a gap left by a removed object, so a walk over the
// registry has to skip nulls.
TZObjectBase* ObjectRegistry_Get(int32_t index) {
    if (index < 0 || index >= g_registry.capacity) return nullptr;
    return g_registry.items[index];
}

// This is the bound for walking the registry, as gaps can put live objects at positions beyond the
// count. Creating the table first makes the result at least 128 even before an object exists.
int32_t ObjectRegistry_Capacity() {
    EnsureRegistry();
    return g_registry.capacity;
}

int32_t ObjectRegistry_Count() { return g_registry.count; }
