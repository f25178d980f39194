// Data structures: the six container families that scripts reach through small integer ids
// (maps, lists, stacks, queues, grids and priority queues), their id tables, the lock that
// guards the map family against other threads, and the comparison precision they all share.
#pragma once

#include <cstdint>
#include <vector>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Value.h"

// Type numbers of ds_exists (ds_type_map ... ds_type_priority).
enum DsType : int32_t {
    eDsType_Map = 1,
    eDsType_List = 2,
    eDsType_Stack = 3,
    eDsType_Queue = 4,
    eDsType_Grid = 5,
    eDsType_Priority = 6,
};

// Kind-word bits that make a number held in a list or map an owning reference to a nested
// list or map.
constexpr uint32_t kDsListMark = 0x40000000u;
constexpr uint32_t kDsMapMark = 0x80000000u;
constexpr uint32_t kDsMarks = kDsListMark | kDsMapMark;

constexpr const char* kDsBadIndex = "Data structure with index does not exist.";

// The epsilon every container compares with; 1e-08 at start.
double Ds_Precision();
void Ds_SetPrecision(double precision);

// One process-wide recursive lock for the map family and the nesting rule.
void DsMutex_Lock();
void DsMutex_Unlock();
class DsLock {
public:
    DsLock() { DsMutex_Lock(); }
    ~DsLock() { DsMutex_Unlock(); }
    DsLock(const DsLock&) = delete;
    DsLock& operator=(const DsLock&) = delete;
};

// Copies a value into a container slot (the slot's old value released first).
void Ds_Store(ScriptValue* slot, const ScriptValue* value);
// A copy of a stored value with the marks cleared, into a result.
void Ds_CopyOut(ScriptValue* result, const ScriptValue* stored);
// Releases a stored value and leaves the number 0 in its slot.
void Ds_Release(ScriptValue* slot);
inline int Ds_Compare(const ScriptValue* a, const ScriptValue* b) { return Value_Compare(a, b, Ds_Precision()); }

// An id table: slot i holds the container with id i; the lowest free slot is reused, and the
// table grows by 16 slots when full. Count is one more than the highest id handed out.
template <class T>
class DsTable {
public:
    int32_t Alloc(T* item) {
        for (int32_t i = 0; i < m_count; ++i)
            if (!m_items[size_t(i)]) {
                m_items[size_t(i)] = item;
                return i;
            }
        if (m_count >= int32_t(m_items.size())) m_items.resize(size_t(m_count) + 16, nullptr);
        m_items[size_t(m_count)] = item;
        return m_count++;
    }
    T* Get(int32_t id) const { return id >= 0 && id < m_count ? m_items[size_t(id)] : nullptr; }
    // Empties the slot and hands its container to the caller.
    T* Take(int32_t id) {
        T* item = Get(id);
        if (item) m_items[size_t(id)] = nullptr;
        return item;
    }
    bool InTable(int32_t id) const { return id >= 0 && id < m_count; }
    int32_t Count() const { return m_count; }
    int32_t Capacity() const { return int32_t(m_items.size()); }
    T** Items() { return m_items.data(); }
    // Removes every container (the caller deletes them) and empties the table.
    std::vector<T*> TakeAll() {
        std::vector<T*> all;
        for (T* item : m_items)
            if (item) all.push_back(item);
        m_items.clear();
        m_count = 0;
        return all;
    }

private:
    std::vector<T*> m_items;
    int32_t m_count = 0;
};

class CDS_Map;
class CDS_List;
class CDS_Stack;
class CDS_Queue;
class CDS_Grid;
class CDS_Priority;

DsTable<CDS_Map>& DsMap_Table();
DsTable<CDS_List>& DsList_Table();
DsTable<CDS_Stack>& DsStack_Table();
DsTable<CDS_Queue>& DsQueue_Table();
DsTable<CDS_Grid>& DsGrid_Table();
DsTable<CDS_Priority>& DsPriority_Table();

// ds_exists: true when type names a family whose table holds a container at id.
bool Ds_Exists(int32_t id, int32_t type);

// Destroys the list or map a marked number owns (nothing for an unmarked value, or an id whose
// slot is empty). Under DsMutex.
void Ds_DestroyNested(const ScriptValue* value);
// Destroys the container of an id (nested containers with it); nothing for an empty slot.
void DsMap_Destroy(int32_t id);
void DsList_Destroy(int32_t id);

// The collector's pass over the containers: under DsMutex, the families in the order maps,
// lists, stacks, queues, grids and priority queues, every value each one stores.
void Ds_MarkForCollector(uint8_t* markBytes, int32_t length);

// Destroys every container of every family, empties the tables and sets the precision back
// (tests: the tables otherwise live for the whole process).
void Ds_ResetAll();

