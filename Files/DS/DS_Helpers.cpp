// The C-level operations through which other subsystems build and read containers.
#include "Files/DS/DS_Containers.h"
#include "Files/Debug/Debug_Error.h"

namespace {

// Looks the id up and shows the bad-index error when the slot is empty or out of range; the caller
// still has to handle the null it gets back.
template <class T>
T* Reported(DsTable<T>& table, int32_t id) {
    T* item = table.Get(id);
    if (!item) Error_ShowAction(kDsBadIndex, false);
    return item;
}

// Add of a string key under DsMutex.
bool AddToMap(int32_t id, const char* key, const ScriptValue* value) {
    DsLock lock;
    CDS_Map* map = Reported(DsMap_Table(), id);
    if (!map) return false;
    ScriptValue k;
    Value_MakeUndefined(&k);
    Value_MakeString(&k, key);
    const bool added = map->Add(&k, value);
    // The map stored its own copy, or nothing if the key was there, so the local key is freed
    // either way.
    Value_Free(&k);
    return added;
}

}  // namespace

// A double holds every int32 exactly, so the real form loses nothing.
bool DsMap_AddInt(int32_t id, const char* key, int32_t value) { return DsMap_AddReal(id, key, value); }

bool DsMap_AddReal(int32_t id, const char* key, double value) {
    ScriptValue v;
    Value_MakeReal(&v, value);
    return AddToMap(id, key, &v);
}

bool DsMap_AddInt64(int32_t id, const char* key, int64_t value) {
    // Filled in by hand, because a double cannot hold every integer beyond 2^53.
    ScriptValue v{};
    v.v64 = value;
    v.kind = VALUE_INT64;
    return AddToMap(id, key, &v);
}

bool DsMap_AddString(int32_t id, const char* key, const char* value) {
    ScriptValue v;
    Value_MakeUndefined(&v);
    Value_MakeString(&v, value ? value : "");
    const bool added = AddToMap(id, key, &v);
    Value_Free(&v);
    return added;
}

bool DsMap_AddList(int32_t id, const char* key, int32_t list) {
    if (!DsList_Table().Get(list)) {
        Error_ShowAction("Invalid list index for value", false);
        return false;
    }
    ScriptValue v;
    Value_MakeReal(&v, list);
    // The mark turns the plain number into an owning reference: clearing the map later destroys
    // the list as well.
    v.kind |= kDsListMark;
    return AddToMap(id, key, &v);
}

bool DsMap_TryAddReal(int32_t id, const char* key, double value) {
    if (!key) return false;
    CDS_Map* map = DsMap_Get(id);
    if (!map) return false;
    DsLock lock;
    // The result of the add is dropped on purpose: a key that was already there still counts as
    // success.
    map->AddKeyValue(key, value, nullptr);
    return true;
}

void DsMap_Clear(int32_t id) {
    DsLock lock;
    // Clear may destroy the map itself when it is nested in its own values, so the pointer is not
    // used afterwards.
    if (CDS_Map* map = Reported(DsMap_Table(), id)) map->Clear();
}

void DsList_Clear(int32_t id) {
    if (CDS_List* list = Reported(DsList_Table(), id)) list->Clear();
}

void DsList_AddInt64(int32_t id, int64_t value) {
    CDS_List* list = Reported(DsList_Table(), id);
    if (!list) return;
    ScriptValue v{};
    v.v64 = value;
    v.kind = VALUE_INT64;
    list->Add(&v);
}

void DsList_AddMap(int32_t id, int32_t map) {
    CDS_List* list = Reported(DsList_Table(), id);
    if (!list) return;
    ScriptValue v;
    Value_MakeReal(&v, map);
    list->Add(&v);
    // The mark goes on the stored slot, which is the last one only once Add has run.
    list->Item(list->Size() - 1)->kind |= kDsMapMark;
}

void DsQueue_EnqueueValues(int32_t id, int32_t count, const DsQueueItem* items) {
    // A negative id or an empty batch returns quietly; only an id of 0 or more without a queue is
    // reported.
    if (id < 0 || count < 1) return;
    CDS_Queue* queue = Reported(DsQueue_Table(), id);
    if (!queue) return;
    for (int32_t i = 0; i < count; ++i) {
        ScriptValue v{};
        if (items[i].pointer) {
            v.ptr = items[i].pointer;
            v.kind = VALUE_PTR;
        } else {
            Value_MakeReal(&v, items[i].number);
        }
        queue->Enqueue(&v);
    }
}

void DsQueue_Dequeue(int32_t id, ScriptValue* out) {
    if (id < 0) return;
    // When there is no queue, out keeps what the caller had in it.
    if (CDS_Queue* queue = Reported(DsQueue_Table(), id)) queue->Dequeue(out);
}

int32_t DsQueue_Size(int32_t id) {
    if (id < 0) return 0;
    CDS_Queue* queue = Reported(DsQueue_Table(), id);
    return queue ? queue->Size() : 0;
}

void DsQueue_Clear(int32_t id) {
    if (id < 0) return;
    if (CDS_Queue* queue = Reported(DsQueue_Table(), id)) queue->Clear();
}
