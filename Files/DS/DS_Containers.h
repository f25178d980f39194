// The container classes of the six data-structure families. Every element is a full script
// value copied in with the ordinary copy rules; values read out are copies.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Files/DS/DS_Main.h"

// The hash of a map key: the CRC-32 register (not inverted) over bytes chosen by the key's kind.
uint32_t Ds_HashValue(const ScriptValue* key);

// A hash table of buckets (a power of two of them) whose chains keep insertion order; its
// iteration order is bucket 0 upward, each chain from first to last.
class CDS_Map {
public:
    struct Element {
        uint32_t hash;
        ScriptValue key;
        ScriptValue value;
    };

    explicit CDS_Map(int32_t buckets = 256);
    ~CDS_Map();
    CDS_Map(const CDS_Map&) = delete;
    CDS_Map& operator=(const CDS_Map&) = delete;

    Element* Find(const ScriptValue* key);
    // False (and nothing changes) when the key is present.
    bool Add(const ScriptValue* key, const ScriptValue* value);
    // result (when given) receives the new value for an absent key, else the old value.
    void Set(const ScriptValue* key, const ScriptValue* value, ScriptValue* result);
    // True when the key was present and its value replaced; else the pair is added.
    bool Replace(const ScriptValue* key, const ScriptValue* value);
    // Adds the pair without looking for the key first (the oldest text form does so).
    void Append(const ScriptValue* key, const ScriptValue* value);
    void Delete(const ScriptValue* key);
    // Empties the map and destroys the containers its marked values own. False when that
    // destroyed this map too (it held itself through a mark): the caller must not touch it.
    bool Clear();
    // Copies the source's elements in after releasing this map's (nested containers stay).
    void CopyFrom(const CDS_Map& source);
    bool AddKeyValue(const char* key, double number, const char* text);

    int32_t Size() const { return m_count; }
    const Element* First() const;
    const Element* Last() const;
    // Walk the iteration order comparing with the precision (marks of stored keys cleared).
    const Element* Next(const ScriptValue* key) const;
    const Element* Previous(const ScriptValue* key) const;
    template <class F>
    void ForEach(F&& visit) const {
        for (const std::vector<Element>& bucket : m_buckets)
            for (const Element& e : bucket) visit(e);
    }

private:
    void ReleaseAll();
    std::vector<std::vector<Element>> m_buckets;
    uint32_t m_mask;
    int32_t m_count = 0;
};

// A growable array of values; storage never shrinks and unused slots read as the number 0.
class CDS_List {
public:
    CDS_List() = default;
    virtual ~CDS_List();
    CDS_List(const CDS_List&) = delete;
    CDS_List& operator=(const CDS_List&) = delete;

    int32_t Size() const { return m_size; }
    int32_t Capacity() const { return int32_t(m_items.size()); }
    ScriptValue* Item(int32_t pos) { return pos >= 0 && pos < m_size ? &m_items[size_t(pos)] : nullptr; }
    ScriptValue* Slots() { return m_items.data(); }

    void Add(const ScriptValue* value);
    void Insert(int32_t pos, const ScriptValue* value);
    void Set(int32_t pos, const ScriptValue* value, ScriptValue* result);
    void Delete(int32_t pos);
    int32_t FindIndex(const ScriptValue* value) const;
    void Sort(bool ascending);
    void Shuffle();
    // As CDS_Map::Clear.
    bool Clear();
    void CopyFrom(const CDS_List& source);
    // Exactly size items of storage, all 0 (the text reader fills them).
    void Reset(int32_t size);

private:
    void Grow(size_t capacity);
    std::vector<ScriptValue> m_items;  // its size is the capacity
    int32_t m_size = 0;
};

class CDS_Stack {
public:
    CDS_Stack() = default;
    virtual ~CDS_Stack();
    CDS_Stack(const CDS_Stack&) = delete;
    CDS_Stack& operator=(const CDS_Stack&) = delete;

    int32_t Count() const { return m_count; }
    ScriptValue* Slots() { return m_items.data(); }
    int32_t Capacity() const { return int32_t(m_items.size()); }
    void Push(const ScriptValue* value);
    void Pop(ScriptValue* result);
    void Top(ScriptValue* result) const;
    void Clear();
    void CopyFrom(const CDS_Stack& source);
    void Reset(int32_t count);

private:
    std::vector<ScriptValue> m_items;
    int32_t m_count = 0;
};

class CDS_Queue {
public:
    CDS_Queue() = default;
    virtual ~CDS_Queue();
    CDS_Queue(const CDS_Queue&) = delete;
    CDS_Queue& operator=(const CDS_Queue&) = delete;

    int32_t Size() const { return m_tail - m_head; }
    int32_t Head() const { return m_head; }
    int32_t Tail() const { return m_tail; }
    int32_t Capacity() const { return int32_t(m_items.size()); }
    ScriptValue* Slots() { return m_items.data(); }
    void Enqueue(const ScriptValue* value);
    void Dequeue(ScriptValue* result);
    void PeekHead(ScriptValue* result) const;
    void PeekTail(ScriptValue* result) const;
    void Clear();
    void CopyFrom(const CDS_Queue& source);
    // Storage of slots values, all 0, with the given head and tail.
    void Reset(int32_t tail, int32_t head, int32_t slots);

private:
    std::vector<ScriptValue> m_items;
    int32_t m_tail = 0;
    int32_t m_head = 0;
};

// Unsorted pairs searched linearly; ties go to the lowest position.
class CDS_Priority {
public:
    CDS_Priority() = default;
    virtual ~CDS_Priority();
    CDS_Priority(const CDS_Priority&) = delete;
    CDS_Priority& operator=(const CDS_Priority&) = delete;

    int32_t Count() const { return m_count; }
    int32_t Capacity() const { return int32_t(m_values.size()); }
    ScriptValue* Values() { return m_values.data(); }
    ScriptValue* Priorities() { return m_priorities.data(); }
    void Add(const ScriptValue* value, const ScriptValue* priority);
    // Positions, or -1.
    int32_t MinPosition() const;
    int32_t MaxPosition() const;
    int32_t FindValue(const ScriptValue* value) const;
    void Remove(int32_t pos);
    void Clear();
    void CopyFrom(const CDS_Priority& source);
    void Reset(int32_t count);

private:
    int32_t Extreme(int sign) const;
    std::vector<ScriptValue> m_values;
    std::vector<ScriptValue> m_priorities;
    int32_t m_count = 0;
};

// Width x height cells, cell (x, y) at x + y * width; new cells are the number 0.
class CDS_Grid {
public:
    CDS_Grid(int32_t width, int32_t height);
    ~CDS_Grid();
    CDS_Grid(const CDS_Grid&) = delete;
    CDS_Grid& operator=(const CDS_Grid&) = delete;

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    bool Inside(int32_t x, int32_t y) const { return x >= 0 && x < m_width && y >= 0 && y < m_height; }
    ScriptValue* Cell(int32_t x, int32_t y) { return &m_cells[size_t(x) + size_t(y) * size_t(m_width)]; }
    void SetCell(int32_t x, int32_t y, const ScriptValue* value);
    ScriptValue* Cells() { return m_cells.data(); }
    int64_t CellCount() const { return int64_t(m_cells.size()); }

    void Resize(int32_t width, int32_t height);
    void ClearTo(const ScriptValue* value);
    void CopyFrom(const CDS_Grid& source);
    // Rows reordered so the cells of the column ascend (or descend).
    void SortRows(int32_t column, bool ascending);
    void Shuffle();

private:
    std::vector<ScriptValue> m_cells;
    int32_t m_width = 0;
    int32_t m_height = 0;
};

// Visits the cells of a rectangle (corners in any order, inclusive, clipped to the grid) or of a
// disk (cells whose centre distance is at most r), column by column: x outer, y inner. The
// visitor gets (x, y, cell) and returns true to stop.
template <class F>
void DsGrid_ForRect(CDS_Grid& grid, int32_t x1, int32_t y1, int32_t x2, int32_t y2, F&& visit) {
    const int32_t x0 = std::max(std::min(x1, x2), 0), xe = std::min(std::max(x1, x2), grid.Width() - 1);
    const int32_t y0 = std::max(std::min(y1, y2), 0), ye = std::min(std::max(y1, y2), grid.Height() - 1);
    for (int32_t x = x0; x <= xe; ++x)
        for (int32_t y = y0; y <= ye; ++y)
            if (visit(x, y, grid.Cell(x, y))) return;
}
template <class F>
void DsGrid_ForDisk(CDS_Grid& grid, double xm, double ym, double r, F&& visit) {
    const double fx0 = std::max(std::floor(xm - r), 0.0), fx1 = std::min(std::ceil(xm + r), double(grid.Width() - 1));
    const double fy0 = std::max(std::floor(ym - r), 0.0), fy1 = std::min(std::ceil(ym + r), double(grid.Height() - 1));
    if (!(fx0 <= fx1) || !(fy0 <= fy1)) return;
    for (auto x = int32_t(fx0); x <= int32_t(fx1); ++x)
        for (auto y = int32_t(fy0); y <= int32_t(fy1); ++y)
            if ((x - xm) * (x - xm) + (y - ym) * (y - ym) <= r * r && visit(x, y, grid.Cell(x, y))) return;
}

// The end of a map or list clear: destroys what the detached values own and releases them.
// False when the container was destroyed meanwhile (it is then freed).
template <class T>
bool Ds_ClearDetached(T* self, std::vector<ScriptValue>& detached, int32_t count);

// ---- operations for other subsystems ----------------------------------------------------
int32_t DsMap_Create();
CDS_Map* DsMap_Get(int32_t id);
// Under DsMutex: a new id for a map made outside any table.
int32_t DsMap_AllocSlot(CDS_Map* map);
bool DsMap_AddRealLocked(int32_t id, const char* key, double value);
bool DsMap_AddStringLocked(int32_t id, const char* key, const char* value);
struct DsMapPair {
    const char* key;
    double number;
    const char* text;  // the value when not null, else the number
};
int32_t DsMap_CreateFromPairs(int32_t count, const DsMapPair* pairs);

// ds_map_add with a string key and a number, int64, string or marked list value; false when
// the map does not exist (reported) or the key is there.
bool DsMap_AddInt(int32_t id, const char* key, int32_t value);
bool DsMap_AddReal(int32_t id, const char* key, double value);
bool DsMap_AddInt64(int32_t id, const char* key, int64_t value);
bool DsMap_AddString(int32_t id, const char* key, const char* value);
bool DsMap_AddList(int32_t id, const char* key, int32_t list);
// Quiet: false for a null key or a missing map; true once the pair is added or was there.
bool DsMap_TryAddReal(int32_t id, const char* key, double value);
void DsMap_Clear(int32_t id);

int32_t DsList_Create();
void DsList_Clear(int32_t id);
void DsList_AddInt64(int32_t id, int64_t value);
// Appends the map id and marks it, so the list owns the map.
void DsList_AddMap(int32_t list, int32_t map);

struct DsQueueItem {
    double number;
    void* pointer;  // enqueued as a pointer value when not null, else the number
};
void DsQueue_EnqueueValues(int32_t id, int32_t count, const DsQueueItem* items);
void DsQueue_Dequeue(int32_t id, ScriptValue* out);
int32_t DsQueue_Size(int32_t id);
void DsQueue_Clear(int32_t id);
int32_t DsStack_Create();
int32_t DsQueue_Create();
int32_t DsPriority_Create();
int32_t DsGrid_Create(int32_t width, int32_t height);
