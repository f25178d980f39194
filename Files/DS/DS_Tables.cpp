/*
 * Holds the id tables for the six container kinds, the mutex around them, and the rules for
 * destroying containers nested in one another. A number carrying a map or list mark owns the
 * container with that id, so clearing a map or list destroys what its values name, recursively.
 * Destruction takes the container out of its table first and frees it at once, unless it is being
 * cleared further up the call chain; then that clear frees it at its end. The collector pass and
 * the full reset walk the same tables.
 */
#include <algorithm>
#include <cmath>

#include "Files/DS/DS_Async.h"
#include "Files/DS/DS_Containers.h"
#include "Files/Object/Object_Base.h"
#include "Platform/Thread.h"

namespace {

double g_precision = 1e-08;

// Made on first use; the static's initialisation is safe against two threads arriving at once.
Mutex* DsMutex() {
    static Mutex* mutex = mutex_create("DsMutex");
    return mutex;
}

// Lists and maps being cleared right now (outermost first), and those of them that a nested
// mark destroyed meanwhile: a container nested in itself, directly or through others, is
// freed by its own clear once that clear has finished with it, never while it runs.
std::vector<const void*> g_clearing;
std::vector<const void*> g_destroyedWhileClearing;

bool IsClearing(const void* item) {
    return std::find(g_clearing.begin(), g_clearing.end(), item) != g_clearing.end();
}

// The caller has already taken item out of its table, so its id leads nowhere by now and a second
// destroy by that id finds null.
template <class T>
void DestroyOrDefer(T* item) {
    if (!item) return;
    if (IsClearing(item))
        g_destroyedWhileClearing.push_back(item);
    else
        delete item;
}

}  // namespace

double Ds_Precision() { return g_precision; }
void Ds_SetPrecision(double precision) { g_precision = precision; }

void DsMutex_Lock() { mutex_lock(DsMutex()); }
void DsMutex_Unlock() { mutex_unlock(DsMutex()); }

void Ds_Store(ScriptValue* slot, const ScriptValue* value) { Value_CopyAssign(slot, value); }

// The copy handed out loses the marks, so it is a plain number and does not own the nested
// container; the stored value keeps them.
void Ds_CopyOut(ScriptValue* result, const ScriptValue* stored) {
    Value_CopyAssign(result, stored);
    result->kind &= ~kDsMarks;
}

// The slot ends as a real 0 and stays usable, matching the value that fresh storage reads as.
void Ds_Release(ScriptValue* slot) {
    Value_Free(slot);
    Value_MakeReal(slot, 0.0);
}

DsTable<CDS_Map>& DsMap_Table() {
    static DsTable<CDS_Map> table;
    return table;
}
DsTable<CDS_List>& DsList_Table() {
    static DsTable<CDS_List> table;
    return table;
}
DsTable<CDS_Stack>& DsStack_Table() {
    static DsTable<CDS_Stack> table;
    return table;
}
DsTable<CDS_Queue>& DsQueue_Table() {
    static DsTable<CDS_Queue> table;
    return table;
}
DsTable<CDS_Grid>& DsGrid_Table() {
    static DsTable<CDS_Grid> table;
    return table;
}
DsTable<CDS_Priority>& DsPriority_Table() {
    static DsTable<CDS_Priority> table;
    return table;
}

bool Ds_Exists(int32_t id, int32_t type) {
    DsLock lock;
    switch (type) {
        case eDsType_Map: return DsMap_Table().Get(id) != nullptr;
        case eDsType_List: return DsList_Table().Get(id) != nullptr;
        case eDsType_Stack: return DsStack_Table().Get(id) != nullptr;
        case eDsType_Queue: return DsQueue_Table().Get(id) != nullptr;
        case eDsType_Grid: return DsGrid_Table().Get(id) != nullptr;
        case eDsType_Priority: return DsPriority_Table().Get(id) != nullptr;
        default: return false;
    }
}

void DsMap_Destroy(int32_t id) {
    DsLock lock;
    if (DsMap_Table().Get(id)) Async_NoteMapDestroyed(id);
    DestroyOrDefer(DsMap_Table().Take(id));
}

void DsList_Destroy(int32_t id) {
    DsLock lock;
    DestroyOrDefer(DsList_Table().Take(id));
}

void Ds_DestroyNested(const ScriptValue* value) {
    // Only a value whose low 16 kind bits are zero and which carries a mark names a container.
    if ((value->kind & 0xFFFF) != 0 || !(value->kind & kDsMarks)) return;
    const double number = std::trunc(value->real);
    // The range is tested before the cast, which would be undefined for larger numbers. Written as
    // a negation, the test also rejects NaN, for which both comparisons are false. An id stored as
    // 3.7 has become 3 by now.
    if (!(number >= -2147483648.0 && number <= 2147483647.0)) return;
    const auto id = int32_t(number);
    // When both marks are set, the map mark decides.
    if (value->kind & kDsMapMark)
        DsMap_Destroy(id);
    else
        DsList_Destroy(id);
}

// Shared by the map and list clears: runs the nested destruction of the detached values with
// the container registered as being cleared; false when it was destroyed meanwhile (then it is
// freed here).
template <class T>
bool Ds_ClearDetached(T* self, std::vector<ScriptValue>& detached, int32_t count) {
    DsLock lock;
    // For a list with id 3 holding a marked 3, the nested destroy takes id 3 from the table, finds
    // the list registered here and defers it. The code after the loop then deletes it and returns
    // false.
    g_clearing.push_back(self);
    for (int32_t i = 0; i < count; ++i) {
        ScriptValue& v = detached[size_t(i)];
        // Must come before the marks are stripped, since the marks tell it whether there is
        // anything to destroy.
        Ds_DestroyNested(&v);
        v.kind &= ~kDsMarks;
        Value_Free(&v);
    }
    // Nested clears finish in reverse order of starting, so the last entry is this container
    // again.
    g_clearing.pop_back();
    auto it = std::find(g_destroyedWhileClearing.begin(), g_destroyedWhileClearing.end(), self);
    if (it == g_destroyedWhileClearing.end()) return true;
    // Erased before the delete because the destructor clears the container and so enters this
    // function again; an entry still present would make it delete the same object twice.
    g_destroyedWhileClearing.erase(it);
    delete self;
    return false;
}
// The callers are the map and list sources, which see no template body, so both versions are
// instantiated here.
template bool Ds_ClearDetached(CDS_Map*, std::vector<ScriptValue>&, int32_t);
template bool Ds_ClearDetached(CDS_List*, std::vector<ScriptValue>&, int32_t);

namespace {
template <class T>
void DeleteAll(DsTable<T>& table) {
    // The whole table is taken before the first delete, because a destructor may destroy nested
    // containers by id through the same table.
    for (T* item : table.TakeAll()) delete item;
}
}  // namespace

void Ds_ResetAll() {
    DsLock lock;
    // Queued requests hold maps of their own.
    Async_ResetAll();
    DeleteAll(DsMap_Table());
    DeleteAll(DsList_Table());
    DeleteAll(DsStack_Table());
    DeleteAll(DsQueue_Table());
    DeleteAll(DsGrid_Table());
    DeleteAll(DsPriority_Table());
    g_precision = 1e-08;
}

namespace {
template <class T, class F>
void ForEachContainer(DsTable<T>& table, F&& visit) {
    // Ids are positions in the table, and a position without a container gives null and is
    // skipped.
    for (int32_t i = 0; i < table.Count(); ++i)
        if (T* item = table.Get(i)) visit(item);
}
}  // namespace

// Holds the lock for the whole walk, so containers cannot be created or destroyed under it by
// threads that take the same lock.
void Ds_MarkForCollector(uint8_t* markBytes, int32_t length) {
    DsLock lock;
    auto mark = [&](const ScriptValue* v) { Object_MarkValue(v, markBytes, length); };
    ForEachContainer(DsMap_Table(), [&](CDS_Map* map) {
        map->ForEach([&](const CDS_Map::Element& e) {
            mark(&e.key);
            mark(&e.value);
        });
    });
    ForEachContainer(DsList_Table(), [&](CDS_List* list) {
        // Lists stop at their size because the slots beyond it are kept at 0.
        for (int32_t i = 0; i < list->Size(); ++i) mark(list->Item(i));
    });
    // Stacks, queues and priority queues keep values past their counts until overwritten.
    ForEachContainer(DsStack_Table(), [&](CDS_Stack* stack) {
        for (int32_t i = 0; i < stack->Capacity(); ++i) mark(&stack->Slots()[i]);
    });
    ForEachContainer(DsQueue_Table(), [&](CDS_Queue* queue) {
        for (int32_t i = 0; i < queue->Capacity(); ++i) mark(&queue->Slots()[i]);
    });
    ForEachContainer(DsGrid_Table(), [&](CDS_Grid* grid) {
        for (int64_t i = 0; i < grid->CellCount(); ++i) mark(&grid->Cells()[i]);
    });
    ForEachContainer(DsPriority_Table(), [&](CDS_Priority* priority) {
        for (int32_t i = 0; i < priority->Capacity(); ++i) {
            mark(&priority->Values()[i]);
            mark(&priority->Priorities()[i]);
        }
    });
}

int32_t DsList_Create() { return DsList_Table().Alloc(new CDS_List()); }
int32_t DsStack_Create() { return DsStack_Table().Alloc(new CDS_Stack()); }
int32_t DsQueue_Create() { return DsQueue_Table().Alloc(new CDS_Queue()); }
int32_t DsPriority_Create() { return DsPriority_Table().Alloc(new CDS_Priority()); }
int32_t DsGrid_Create(int32_t width, int32_t height) { return DsGrid_Table().Alloc(new CDS_Grid(width, height)); }
