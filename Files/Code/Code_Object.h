// Script objects: bags of value slots addressed by index, with a member map of pooled value cells
// for objects without a slot array (every instance is one), an optional variable list for
// variables without a fixed slot, the registry the garbage collector walks, and the pool through
// which freed script objects are recycled.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Files/Code/Code_Value.h"

class CVariableList;

// The member store: an open-addressing table with Robin Hood placement from a slot index to its
// value cell. Entries compare their keys, not only their hashes.
struct MemberMapEntry {
    int32_t key;
    ScriptValue* value;
    int32_t hash;  // never 0 for a used entry; 0 marks an empty one
};

struct MemberMap {
    int32_t capacity;   // a power of two, 8 at creation
    int32_t count;
    int32_t mask;
    int32_t threshold;  // capacity * 0.8
    MemberMapEntry* entries;

    void Init(int32_t initialCapacity);
    void Free();
    // The entry position of key, -1 when absent.
    int32_t Find(int32_t key) const;
    // key must be absent.
    void Insert(int32_t key, ScriptValue* cell);
    void Grow();
    // Advances cursor (start at -1) to the next used entry and returns its cell; null past the end.
    ScriptValue* NextEntry(int32_t* cursor, int32_t* key) const;

    static int32_t HashOf(int32_t key);
};

// The root of script objects: a deleting destructor and the slot lookup.
class CInstanceBase {
public:
    virtual ~CInstanceBase() = default;
    virtual ScriptValue* GetSlot(int32_t index) = 0;
};

class TZObjectBase : public CInstanceBase {
public:
    TZObjectBase(int32_t slotCount, uint32_t kind);
    ~TZObjectBase() override;
    TZObjectBase(const TZObjectBase&) = delete;
    TZObjectBase& operator=(const TZObjectBase&) = delete;

    // Script objects and instances live in memory-manager blocks.
    static void* operator new(size_t size);
    static void operator delete(void* block);

    // The slot array element when there is one (and index lies in it), else the member cell.
    ScriptValue* GetSlot(int32_t index) override;
    // GetSlot without the virtual call, the remembered member cell taken inline.
    ScriptValue* SlotCell(int32_t index) {
        if (slots && index >= 0 && index < slot_capacity) return &slots[index];
        const int32_t way = index & (kMemberCacheSize - 1);
        if (member_cache_cell[way] && member_cache_key[way] == index) return member_cache_cell[way];
        return MemberCell(index);
    }
    // The member cell of key, made on first use with the kind new_value_kind.
    ScriptValue* MemberCell(int32_t key);
    // The member cell of key when it exists, else null.
    ScriptValue* FindMemberCell(int32_t key) const;
    // The value of a named member: a slot or member cell for a known variable name, else the
    // variable list's entry of the name (made when missing). Null without a place to keep it.
    ScriptValue* FindMember(const char* name);
    bool IsExtensible() const { return (object_flags & 1) != 0; }

    void SetMemberObject(const char* name, TZObjectBase* object, uint32_t attributes);
    void SetMemberBool(const char* name, bool value, uint32_t attributes);
    void SetMemberInt(const char* name, int32_t value, uint32_t attributes);
    void SetMemberReal(const char* name, double value, uint32_t attributes);
    void SetMemberString(const char* name, const char* text, uint32_t attributes);
    void SetMemberValue(const char* name, const ScriptValue* value, uint32_t attributes);

    // Marks this object and what it reaches for the collector pass running now.
    void Mark(uint8_t* markBytes, int32_t length);

    // Gives back every member cell and drops the member map.
    void FreeMembers();
    // Releases every slot value and frees the slot array.
    void FreeSlots();

    // What compiled code reads of an instance on every variable access comes first, in the
    // object's first cache line: the remembered member cells and the slot array.
    // The cells of the last member keys looked up, one per key & 3 (null: none). Cells stay
    // where they are until the whole map is freed, so a remembered cell is the map's cell; it
    // saves compiled code the walk through the map's header and entries on every access.
    static constexpr int32_t kMemberCacheSize = 4;
    int32_t member_cache_key[kMemberCacheSize] = {};
    ScriptValue* member_cache_cell[kMemberCacheSize] = {};
    ScriptValue* slots = nullptr;        // null: slots live in the member map
    CVariableList* variables = nullptr;  // made only when the game uses script objects
    int32_t slot_capacity = 0;
    int32_t slot_count = 0;
    MemberMap* members = nullptr;
    TZObjectBase* pool_next = nullptr;   // next object while pooled
    void* frame_link = nullptr;          // used by the interpreter and the script object runtime
    TZObjectBase* prototype = nullptr;
    uint32_t object_flags = 1;           // bit 0: members may be added
    int32_t reserved_word = 0;
    int32_t mark_stamp = 0;              // collector pass that last marked the object
    int32_t unused_word = 0;
    int32_t registry_index = -1;
    int32_t constructed = 0;             // 1 for a fully constructed instance
    void* runtime_function = nullptr;
    uint32_t new_value_kind = VALUE_UNSET;
    int32_t runtime_word = 0;

    // The script object runtime's own words: class name, object kind (0 plain, 1 game instance,
    // 2 accessor pair), the routine that answers one own property, and the enclosing scope of a
    // call's local-variable object.
    const char* class_name = nullptr;
    int32_t object_kind = 0;
    void (*get_own_property)(TZObjectBase* object, ScriptValue* out, const char* name) = nullptr;
    TZObjectBase* outer_scope = nullptr;

private:
    ScriptValue* PrepareMember(const char* name);
};

// New script objects come from the free pool when it has one.
// Marks what a value reaches (objects, and objects inside its arrays) for the collector pass
// running now; containers outside the object graph hand their values to it.
void Object_MarkValue(const ScriptValue* value, uint8_t* markBytes, int32_t length);
TZObjectBase* TZObjectBase_New(int32_t slotCount, uint32_t kind, bool withSlotArray);
// Empties an object and pushes it on the free pool (the collector's way of freeing).
void TZObjectBase_Free(TZObjectBase* object);
// Deletes every pooled object (shutdown).
void TZObjectBase_FreePool();
int32_t TZObjectBase_PoolCount();

// The registry of live script objects: an object's registry_index is its position.
int32_t ObjectRegistry_Add(TZObjectBase* object);
void ObjectRegistry_Remove(TZObjectBase* object);
TZObjectBase* ObjectRegistry_Get(int32_t index);
int32_t ObjectRegistry_Capacity();
int32_t ObjectRegistry_Count();

// Member cells come from 1 MiB blocks of 16-byte cells with one free list.
ScriptValue* ValueCellPool_Alloc();
void ValueCellPool_Free(ScriptValue* cell);
bool ValueCellPool_Contains(const ScriptValue* cell);
struct ValueCellPoolStats {
    int32_t blocks;
    int32_t freeCells;
    int32_t usedCells;
};
ValueCellPoolStats ValueCellPool_GetStats();
constexpr int32_t kValueCellsPerBlock = 65535;
