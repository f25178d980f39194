/*
 * Keeps a room's layers in a doubly linked list of ascending depth, each with its own linked list
 * of elements, and hash maps that find layers, elements and instance elements by id. Records come
 * from pools shared by all rooms and go back there blanked, so a record has to leave its list and
 * maps when it is given up. Layer_LoadRoomLayers turns the game file's records into layers with
 * unbuilt elements; building binds instance elements to live instances, and Layer_RoomEnd undoes
 * that while keeping the lists. Element counts are kept by hand and must change with every link
 * and unlink.
 */
#include "Files/Room/Room_Layers.h"
#include "Platform/ModuleState.h"

#include <strings.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Files/Base/Common.h"
#include "Files/Base/GameData.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Main.h"
#include "Platform/MemoryManager.h"

namespace {

// Has to be a power of two: slots are picked with capacity minus one as a bit mask, and doubling
// keeps that true.
constexpr int32_t kMapStartSlots = 128;

// A free list of records of one kind. Records are made in growing batches and reused, so that
// the frame loop's layer changes do not reach the allocator.
template <typename T>
struct Pool {
    std::vector<T*> free;
    // Size of the next batch; zero means that the pool has never been filled.
    int32_t grow = 0;

    // Works just once. After the first fill grow is no longer zero, so the calls made for later
    // rooms add nothing.
    void Make(int32_t count) {
        if (grow == 0) {
            grow = count;
            Refill();
        }
    }
    // Each batch doubles the next: a pool started with 32 adds 64, then 128.
    void Refill() {
        for (int32_t i = 0; i < grow; ++i) free.push_back(new T());
        grow *= 2;
    }
    T* Take() {
        // Covers a pool used before Make was called.
        if (grow == 0) grow = 32;
        if (free.empty()) Refill();
        T* t = free.back();
        free.pop_back();
        return t;
    }
    // Resets the record to its defaults, which Take relies on. Pointers are overwritten and not
    // freed here, so the caller must first release what the record owns.
    void GiveBack(T* t) {
        *t = T();
        free.push_back(t);
    }
};

struct LayerModule {
    Pool<CLayer> layers;
    Pool<CLayerElement> elements;
    int32_t nextElementId = 0;
    // The id last given to a layer made at run time; NewLayer weighs it against the highest id
    // read from the file.
    int32_t lastLayerId = 0;
    int32_t highestDataLayerId = 0;
    uint32_t globalMask = kTilemapDefaultMask;
    // The room that Room_GetTarget returns; -1 means the current room.
    int32_t targetRoom = -1;
    bool forceDepth = false;
    int32_t forcedDepth = 0;
    // Called by Layer_RemoveElement to destroy an instance; while it is null, instances outlive
    // their elements.
    void (*destroyInstance)(CInstance*) = nullptr;
};
LayerModule g_layers;

// The pools are made once; the element counts of every kind together.
constexpr int32_t kLayerPoolSize = 32;
// Adds up to 1472 records for the first batch.
constexpr int32_t kElementPoolSize = 32 + 256 + 32 + 64 + 32 + 32 + 1024;

char* CopyText(const char* text) { return text ? String_Copy(text) : nullptr; }

// A name may point straight into the loaded game file. Such text belongs to the file and must not
// be freed.
void FreeOwnedText(char* text) {
    if (text && !GameFile_Contains(text)) Mem_Free(text);
}

RoomLayers& Store(CRoom* room) { return room->layerStore; }

// Changes the list and its count but not layerMap, so a layer that is going away must also be
// erased there.
void UnlinkLayer(RoomLayers& store, CLayer* layer) {
    if (layer->previous) layer->previous->next = layer->next;
    else store.first = layer->next;
    if (layer->next) layer->next->previous = layer->previous;
    else store.last = layer->previous;
    layer->next = layer->previous = nullptr;
    --store.count;
}

// A null "after" puts the layer at the front, which also covers an empty list.
void InsertAfter(RoomLayers& store, CLayer* after, CLayer* layer) {
    layer->previous = after;
    layer->next = after ? after->next : store.first;
    if (layer->next) layer->next->previous = layer;
    else store.last = layer;
    if (after) after->next = layer;
    else store.first = layer;
    ++store.count;
}

// Leaves the layer's count and the element's layer pointer to the caller, as does LinkEnd.
void LinkFront(CLayer* layer, CLayerElement* element) {
    element->previous = nullptr;
    element->next = layer->first;
    if (layer->first) layer->first->previous = element;
    else layer->last = element;
    layer->first = element;
}

void LinkEnd(CLayer* layer, CLayerElement* element) {
    element->next = nullptr;
    element->previous = layer->last;
    if (layer->last) layer->last->next = element;
    else layer->first = element;
    layer->last = element;
}

// Un-builds an element: an instance element lets go of its instance.
void Unbuild(CLayerElement* element) {
    // The instance is looked up by id and not through the stored pointer. The element keeps its
    // instanceId, so it can be built again later.
    if (element->kind == kLayerElementInstance) {
        if (CInstance* instance = Instance_FindById(element->instanceId)) {
            instance->on_layer = 0;
            instance->layer = -1;
        }
        element->instance = nullptr;
    }
    element->built = 0;
}

// Makes an unlinked, unbuilt copy with the same id. The whole record is copied first, then each
// pointer is cleared or replaced, so that the two elements never free the same memory.
CLayerElement* CopyElement(const CLayerElement* source) {
    CLayerElement* copy = Layer_TakeElement(source->kind);
    // Kept because the copy over it would lose the mask of a new record, which is put back below.
    const CLayerElement fresh = *copy;
    *copy = *source;
    copy->layer = nullptr;
    copy->next = copy->previous = nullptr;
    copy->built = 0;
    copy->name = GameFile_Contains(source->name) ? source->name : CopyText(source->name);
    copy->background = nullptr;
    copy->instance = nullptr;
    copy->cells = nullptr;
    copy->mask = fresh.mask;
    if (source->kind == kLayerElementBackground && source->background)
        copy->background = new LayerBackground(*source->background);
    // The copy owns its cells even when the source's cells lie in the game file. A 20 by 15 map
    // copies 300 words, or 1200 bytes.
    if (source->kind == kLayerElementTilemap && source->cells && source->width > 0 && source->height > 0) {
        const size_t n = size_t(source->width) * size_t(source->height);
        copy->cells = new uint32_t[n];
        memcpy(copy->cells, source->cells, n * sizeof(uint32_t));
    }
    return copy;
}

}  // namespace

// ---- the id map -------------------------------------------------------------------------

LayerIdMap::~LayerIdMap() { Free(); }

// Leaves a map that can be used again: the next Insert finds no slots and starts afresh.
void LayerIdMap::Free() {
    delete[] m_slots;
    m_slots = nullptr;
    m_capacity = m_used = m_threshold = 0;
}

// How far an entry sits from its home slot, counted around the end of the table. With 128 slots,
// an entry of home slot 127 found in slot 2 gives (128 + 2 - 127) & 127 = 3.
int32_t LayerIdMap::ProbeLength(uint32_t hash, int32_t index) const {
    const int32_t mask = m_capacity - 1;
    return (m_capacity + index - int32_t(hash & uint32_t(mask))) & mask;
}

int32_t LayerIdMap::FindSlot(int32_t key) const {
    if (!m_slots) return -1;
    // Hash 0 marks an empty slot, so one is added to move key 0 to hash 1; key 5 gets hash 6.
    const uint32_t hash = (uint32_t(key) + 1u) & 0x7FFFFFFFu;
    const int32_t mask = m_capacity - 1;
    int32_t index = int32_t(hash & uint32_t(mask));
    for (int32_t d = 0;; ++d) {
        const Slot& s = m_slots[index];
        // Place never leaves an entry behind one that is nearer its home, so meeting a nearer one
        // proves the key absent without a search to the next empty slot.
        if (s.hash == 0 || d > ProbeLength(s.hash, index)) return -1;
        // Two keys can share a hash (k and k + 2^31): the key decides.
        if (s.hash == hash && s.key == key) return index;
        index = (index + 1) & mask;
    }
}

void* LayerIdMap::Find(int32_t key) const {
    const int32_t at = FindSlot(key);
    return at < 0 ? nullptr : m_slots[at].value;
}

// Open addressing in which the entry farther from home wins the slot. The key must not be one that
// hashes to 0.
void LayerIdMap::Place(int32_t key, void* value, uint32_t hash) {
    const int32_t mask = m_capacity - 1;
    int32_t index = int32_t(hash & uint32_t(mask));
    Slot carried{key, value, hash};
    for (int32_t d = 0;; ++d) {
        Slot& s = m_slots[index];
        if (s.hash == 0) {
            s = carried;
            ++m_used;
            return;
        }
        const int32_t probe = ProbeLength(s.hash, index);
        // Equal keys share a home slot, so a duplicate can only turn up at the same distance. Its
        // value is replaced and m_used stays the same.
        if (probe == d && s.hash == carried.hash && s.key == carried.key) {
            s.value = carried.value;
            return;
        }
        // The nearer entry gives way and is carried on from its own distance. With keys 5 and 6 in
        // slots 6 and 7, key 133 (hash 134, home 6) takes slot 7 and key 6 moves on to slot 8.
        if (probe < d) {
            const Slot displaced = s;
            s = carried;
            carried = displaced;
            d = probe;
        }
        index = (index + 1) & mask;
    }
}

void LayerIdMap::Grow() {
    Slot* old = m_slots;
    const int32_t oldCapacity = m_capacity;
    m_capacity = oldCapacity ? oldCapacity * 2 : kMapStartSlots;
    // The parentheses zero the slots, which makes each of them empty.
    m_slots = new Slot[size_t(m_capacity)]();
    // Place counts every entry again as it moves over.
    m_used = 0;
    // 128 slots give a threshold of 102 and 256 give 204. Some slots therefore stay empty, and the
    // probing loops depend on that to end.
    m_threshold = int32_t(float(m_capacity) * 0.8f);
    for (int32_t i = 0; i < oldCapacity; ++i)
        if (old[i].hash != 0 && int32_t(old[i].hash) > 0) Place(old[i].key, old[i].value, old[i].hash);
    delete[] old;
}

void LayerIdMap::Insert(int32_t key, void* value) {
    if (!m_slots || m_used > m_threshold) Grow();
    Place(key, value, (uint32_t(key) + 1u) & 0x7FFFFFFFu);
}

// Closes the gap by shifting the following entries back, so no deleted marks are needed. With keys
// 5, 133 and 6 in slots 6, 7 and 8, erasing 5 moves the other two to slots 6 and 7 and clears slot
// 8.
void LayerIdMap::Erase(int32_t key) {
    int32_t index = FindSlot(key);
    if (index < 0) return;
    const int32_t mask = m_capacity - 1;
    for (;;) {
        const int32_t next = (index + 1) & mask;
        const Slot& n = m_slots[next];
        // An entry in its home slot must not move back, since a search for it starts there and
        // would miss it.
        if (n.hash == 0 || ProbeLength(n.hash, next) == 0) break;
        m_slots[index] = n;
        index = next;
    }
    m_slots[index] = Slot{0, nullptr, 0};
    --m_used;
}

// ---- pools and counters -----------------------------------------------------------------

void Layer_InitPools() {
    g_layers.layers.Make(kLayerPoolSize);
    g_layers.elements.Make(kElementPoolSize);
    // Runs for each room that loads layers, so the mask returns to its default even when the pools
    // are already filled.
    g_layers.globalMask = kTilemapDefaultMask;
}

// Restarts the counters and settings but keeps the pools and the instance destroyer.
void Layer_ResetModule() {
    g_layers.nextElementId = 0;
    g_layers.lastLayerId = 0;
    g_layers.highestDataLayerId = 0;
    g_layers.globalMask = kTilemapDefaultMask;
    g_layers.targetRoom = -1;
    g_layers.forceDepth = false;
    g_layers.forcedDepth = 0;
    Layer_FreeScriptInstance();
}

namespace {
// The constant exists so that the registration runs during static initialisation.
const bool kResetRegistered = Module_RegisterReset(kLevelRoom, Layer_ResetModule);
}  // namespace

void Layer_SetTargetRoom(int32_t room) { g_layers.targetRoom = room; }
int32_t Layer_GetTargetRoom() { return g_layers.targetRoom; }

// A target room that cannot be found falls back to the current room.
CRoom* Room_GetTarget() {
    if (g_layers.targetRoom == -1) return Room_GetCurrent();
    CRoom* room = Room_Get(g_layers.targetRoom);
    return room ? room : Room_GetCurrent();
}

void Layer_SetForcedDepth(bool force, int32_t depth) {
    g_layers.forceDepth = force;
    g_layers.forcedDepth = depth;
}

void Layer_GetForcedDepth(bool* force, int32_t* depth) {
    *force = g_layers.forceDepth;
    *depth = g_layers.forcedDepth;
}

// The record has no id and is in no list yet; the caller sets both up.
CLayer* Layer_TakeLayer() { return g_layers.layers.Take(); }

CLayerElement* Layer_TakeElement(uint32_t kind) {
    CLayerElement* element = g_layers.elements.Take();
    element->kind = kind;
    return element;
}

// Frees what the element owns and returns the record. It must already be off its layer and out of
// the maps, which would otherwise lead to a blank record.
void Layer_GiveBackElement(CLayerElement* element) {
    if (!element) return;
    FreeOwnedText(element->name);
    delete element->background;
    // Cells either lie in the game file or were allocated as an array; LoadLayer makes both kinds.
    if (element->cells && !GameFile_Contains(element->cells)) delete[] element->cells;
    g_layers.elements.GiveBack(element);
}

void Layer_GiveBackLayer(CLayer* layer) {
    if (!layer) return;
    FreeOwnedText(layer->name);
    g_layers.layers.GiveBack(layer);
}

int32_t Layer_NextElementId() { return g_layers.nextElementId++; }

void Layer_NoteDataLayerId(int32_t id) {
    if (id > g_layers.highestDataLayerId) g_layers.highestDataLayerId = id;
}

uint32_t Layer_GetGlobalMask() { return g_layers.globalMask; }
void Layer_SetGlobalMask(uint32_t mask) { g_layers.globalMask = mask; }

void Layer_SetInstanceDestroyer(void (*destroy)(CInstance*)) { g_layers.destroyInstance = destroy; }

namespace {
const bool kLayerSetInstanceDestroyerListed = Module_RegisterHook("Layer_SetInstanceDestroyer",
    [] { return g_layers.destroyInstance != nullptr; });
}  // namespace

// ---- layers -----------------------------------------------------------------------------

namespace {
// Goes one past both the last id given out and the highest id from the file, so ids do not clash:
// with 3 and 10 the new layer gets 11.
CLayer* NewLayer(int32_t depth) {
    CLayer* layer = Layer_TakeLayer();
    const int32_t last = std::max(g_layers.lastLayerId, g_layers.highestDataLayerId);
    layer->id = last + 1;
    g_layers.lastLayerId = layer->id;
    layer->depth = depth;
    layer->timeSource.Reset();
    return layer;
}
}  // namespace

CLayer* Layer_Create(CRoom* room, int32_t depth, const char* name) {
    if (!room) return nullptr;
    CLayer* layer = NewLayer(depth);
    layer->name = CopyText(name);
    Layer_InsertSorted(room, layer);
    return layer;
}

// The automatic mark lets the layer be merged by Layer_SetDepth and destroyed once its last
// instance leaves.
CLayer* Layer_CreateAutomatic(CRoom* room, int32_t depth) {
    if (!room) return nullptr;
    CLayer* layer = NewLayer(depth);
    layer->automatic = 1;
    Layer_InsertSorted(room, layer);
    return layer;
}

// A new layer goes behind those of equal depth: with 0, 100 and 200 present, another 100 lands
// just before 200.
void Layer_InsertSorted(CRoom* room, CLayer* layer) {
    if (!room || !layer) return;
    RoomLayers& store = Store(room);
    CLayer* at = store.first;
    while (at && at->depth <= layer->depth) at = at->next;
    // When no deeper layer exists the new one goes last; when the deeper one is first, its
    // previous link is null and the new one goes to the front.
    InsertAfter(store, at ? at->previous : store.last, layer);
    store.layerMap.Insert(layer->id, layer);
}

CLayer* Layer_FindById(CRoom* room, int32_t id) {
    return room ? static_cast<CLayer*>(Store(room).layerMap.Find(id)) : nullptr;
}

CLayer* Layer_FindByName(CRoom* room, const char* name) {
    if (!room || !name) return nullptr;
    for (CLayer* l = Store(room).first; l; l = l->next)
        if (l->name && strcasecmp(l->name, name) == 0) return l;
    return nullptr;
}

// The ascending order lets the search stop at the first greater depth. Of several matches the
// first in the list is returned.
CLayer* Layer_FindAtDepth(CRoom* room, int32_t depth, bool automaticOnly) {
    if (!room) return nullptr;
    for (CLayer* l = Store(room).first; l && l->depth <= depth; l = l->next)
        if (l->depth == depth && (!automaticOnly || l->automatic)) return l;
    return nullptr;
}

// Keeps the list sorted after a depth change. With merge set, the layer may be given back on the
// way to a greater depth, so the caller must not use its pointer afterwards.
void Layer_SetDepth(CRoom* room, CLayer* layer, int32_t depth, bool merge) {
    if (!room || !layer || layer->depth == depth) return;
    RoomLayers& store = Store(room);
    const int32_t old = layer->depth;
    layer->depth = depth;
    // Towards a smaller depth the layer lands ahead of its equals: with 0, 50 and 100, moving 100
    // to 50 puts it right after 0.
    if (depth < old) {
        CLayer* at = layer->previous;
        while (at && at->depth >= depth) at = at->previous;
        if (at) {
            if (layer->previous != at) {
                UnlinkLayer(store, layer);
                InsertAfter(store, at, layer);
            }
        } else {
            UnlinkLayer(store, layer);
            InsertAfter(store, nullptr, layer);
        }
        return;
    }
    for (CLayer* at = layer->next; at; at = at->next) {
        if (at->depth > depth) {
            // If the next layer is already the first deeper one, the position is right and no
            // relinking is needed.
            if (layer->next != at) {
                UnlinkLayer(store, layer);
                InsertAfter(store, at->previous, layer);
            }
            return;
        }
        // Two automatic layers of one depth become one. The elements are joined to the end of the
        // other layer in their order; element and instance maps need no change, since their keys
        // and records stay the same.
        if (at->depth == depth && merge && at->automatic && layer->automatic) {
            // Both back references must name the surviving layer before the old record is blanked.
            for (CLayerElement* e = layer->first; e; e = e->next) {
                if (e->kind == kLayerElementInstance && e->instance) e->instance->layer = at->id;
                e->layer = at;
            }
            if (layer->first) {
                layer->first->previous = at->last;
                if (at->last) at->last->next = layer->first;
                else at->first = layer->first;
                at->last = layer->last;
                at->count += layer->count;
            }
            layer->first = layer->last = nullptr;
            layer->count = 0;
            UnlinkLayer(store, layer);
            store.layerMap.Erase(layer->id);
            Layer_GiveBackLayer(layer);
            return;
        }
    }
    UnlinkLayer(store, layer);
    // store.last is read after the unlink, so it is right even when this layer was the last one.
    InsertAfter(store, store.last, layer);
}

void Layer_Destroy(CRoom* room, int32_t layerId, bool destroyInstances) {
    CLayer* layer = Layer_FindById(room, layerId);
    if (!layer) return;
    // Every removal takes the first element off, so the loop ends. The layer is looked up again by
    // id because its record may have been returned to the pool by then.
    while (layer->first) {
        Layer_RemoveElement(room, layer, layer->first, destroyInstances);
        // A destroy event may have destroyed the layer itself meanwhile.
        if (destroyInstances && Layer_FindById(room, layerId) != layer) return;
    }
    RoomLayers& store = Store(room);
    UnlinkLayer(store, layer);
    store.layerMap.Erase(layer->id);
    Layer_GiveBackLayer(layer);
}

// ---- elements ---------------------------------------------------------------------------

void Layer_UnlinkElement(CLayer* layer, CLayerElement* element) {
    // The element must really be on this layer, or the count and ends go wrong. Its layer pointer
    // and map entries are left for the caller.
    if (!layer || !element) return;
    if (element->previous) element->previous->next = element->next;
    else layer->first = element->next;
    if (element->next) element->next->previous = element->previous;
    else layer->last = element->previous;
    element->next = element->previous = nullptr;
    --layer->count;
}

// The id, and for an instance element the instanceId, must be set beforehand because the maps are
// keyed by them.
void Layer_LinkElement(CRoom* room, CLayer* layer, CLayerElement* element, bool atEnd) {
    if (!room || !layer || !element) return;
    ++layer->count;
    if (atEnd) LinkEnd(layer, element);
    else LinkFront(layer, element);
    element->layer = layer;
    RoomLayers& store = Store(room);
    store.elementMap.Insert(element->id, element);
    // Insert replaces an earlier entry, so the element linked last is the one found for an
    // instance id.
    if (element->kind == kLayerElementInstance) store.instanceMap.Insert(element->instanceId, element);
}

int32_t Layer_AddElement(CRoom* room, CLayer* layer, CLayerElement* element, bool buildNow) {
    if (!room || !layer || !element) return -1;
    element->id = Layer_NextElementId();
    Layer_LinkElement(room, layer, element, false);
    if (buildNow) Layer_BuildElement(room, layer, element);
    return element->id;
}

// With createLayer set, just automatic layers are considered and one is made if none fits; without
// it, a layer of either sort will do. On -1 the element was not taken and still belongs to the
// caller.
int32_t Layer_AddElementAtDepth(CRoom* room, int32_t depth, CLayerElement* element, bool buildNow, bool createLayer) {
    if (!room || !element) return -1;
    CLayer* layer = Layer_FindAtDepth(room, depth, createLayer);
    if (!layer) {
        if (!createLayer) return -1;
        layer = Layer_CreateAutomatic(room, depth);
    }
    return Layer_AddElement(room, layer, element, buildNow);
}

CLayerElement* Layer_GetElement(CRoom* room, int32_t id, CLayer** outLayer) {
    if (!room) return nullptr;
    RoomLayers& store = Store(room);
    CLayerElement* element = nullptr;
    // Remembers the last hit to spare repeated lookups. Code that gives an element back must clear
    // lastFound if it points there, or a blanked record could be returned.
    if (store.lastFound && store.lastFound->id == id) {
        element = store.lastFound;
    } else {
        element = static_cast<CLayerElement*>(store.elementMap.Find(id));
        if (element) store.lastFound = element;
    }
    if (element && outLayer) *outLayer = element->layer;
    return element;
}

CLayerElement* Layer_FindElementById(CLayer* layer, int32_t id) {
    if (!layer) return nullptr;
    for (CLayerElement* e = layer->first; e; e = e->next)
        if (e->id == id) return e;
    return nullptr;
}

CLayerElement* Layer_FindElementByName(CLayer* layer, const char* name) {
    if (!layer || !name) return nullptr;
    for (CLayerElement* e = layer->first; e; e = e->next)
        if (e->name && strcasecmp(e->name, name) == 0) return e;
    return nullptr;
}

// Ids do not change, so the maps are left alone. The element goes to the front first; the reorder
// at the end then sends a deactivated instance to the back.
void Layer_MoveElement(CRoom* room, CLayerElement* element, CLayer* target) {
    if (!room || !element || !target || element->layer == target) return;
    if (element->layer) Layer_UnlinkElement(element->layer, element);
    if (element->kind == kLayerElementInstance && element->instance) {
        element->instance->layer = target->id;
        element->instance->on_layer = 1;
    }
    ++target->count;
    LinkFront(target, element);
    element->layer = target;
    if (element->kind == kLayerElementInstance && element->instance) Layer_ReorderInstance(room, element->instance);
}

// Takes an element out of the maps and its layer, gives it back and, if asked, destroys the
// instance. An emptied layer is left for the caller to deal with.
void Layer_RemoveElement(CRoom* room, CLayer* layer, CLayerElement* element, bool destroyInstance) {
    if (!room || !layer || !element) return;
    RoomLayers& store = Store(room);
    store.elementMap.Erase(element->id);
    if (store.lastFound == element) store.lastFound = nullptr;
    Unbuild(element);
    // -14 never names a live instance; it stands for "no instance" in older records.
    const int32_t instanceId = element->kind == kLayerElementInstance ? element->instanceId : -14;
    // The map may already lead to a newer element for the same instance, and that entry must
    // survive.
    if (element->kind == kLayerElementInstance &&
        static_cast<CLayerElement*>(store.instanceMap.Find(instanceId)) == element)
        store.instanceMap.Erase(instanceId);
    // The element is gone before any destroy event runs: an event that changes the layer finds
    // it in a consistent state.
    Layer_UnlinkElement(layer, element);
    Layer_GiveBackElement(element);
    if (!destroyInstance || instanceId == -14) return;
    // Looked up by the id saved earlier, as the element is blank by now. An instance already being
    // destroyed is skipped, so its destruction does not start twice.
    CInstance* instance = Instance_FindById(instanceId);
    if (instance && instance->IsActive() && !instance->destroy_started && g_layers.destroyInstance)
        g_layers.destroyInstance(instance);
}

void Layer_RemoveElementById(CRoom* room, int32_t id, bool dropEmptyAutomatic, bool destroyInstance) {
    CLayer* layer = nullptr;
    CLayerElement* element = Layer_GetElement(room, id, &layer);
    if (!element || !layer) return;
    Layer_RemoveElement(room, layer, element, destroyInstance);
    // The layer is dropped only on request, and only if it is automatic and has no elements left.
    if (dropEmptyAutomatic && layer->automatic && layer->count == 0) Layer_Destroy(room, layer->id, false);
}

int32_t Layer_GetInstanceLayerId(CRoom* room, int32_t instanceId) {
    if (!room) return -1;
    auto* element = static_cast<CLayerElement*>(Store(room).instanceMap.Find(instanceId));
    return element && element->layer ? element->layer->id : -1;
}

CLayerElement* Layer_NewParticleElement() { return Layer_TakeElement(kLayerElementParticles); }

// Binding sets the built mark itself, and only on success; the other kinds need nothing more than
// the mark.
void Layer_BuildElement(CRoom* room, CLayer* layer, CLayerElement* element) {
    if (!element || element->built) return;
    if (element->kind == kLayerElementInstance) {
        LayerElement_BindInstance(room, layer, element);
        return;
    }
    element->built = 1;
}

// Elements stay in their lists and maps, so the next Layer_RoomStart can build them again.
void Layer_RoomEnd(CRoom* room) {
    if (!room) return;
    for (CLayer* l = Store(room).first; l; l = l->next)
        for (CLayerElement* e = l->first; e; e = e->next) Unbuild(e);
    Layer_FreeScriptInstance();
}

// Instances are released from their layers but not destroyed. Layers need no separate erase from
// layerMap, as the maps are freed whole at the end.
void Layer_FreeAll(CRoom* room) {
    if (!room) return;
    RoomLayers& store = Store(room);
    while (CLayer* layer = store.first) {
        while (layer->first) Layer_RemoveElement(room, layer, layer->first, false);
        UnlinkLayer(store, layer);
        Layer_GiveBackLayer(layer);
    }
    store.layerMap.Free();
    store.elementMap.Free();
    store.instanceMap.Free();
    store.lastFound = nullptr;
}

// Replaces the target's layers with copies that keep the source's layer and element ids. Fields
// not copied here, such as the automatic mark, keep the values of a new record.
void Layer_CopyRoomLayers(CRoom* target, CRoom* source) {
    if (!target || !source) return;
    Layer_FreeAll(target);
    RoomLayers& to = Store(target);
    for (CLayer* s = Store(source).first; s; s = s->next) {
        CLayer* layer = Layer_TakeLayer();
        layer->id = s->id;
        layer->depth = s->depth;
        layer->x = s->x;
        layer->y = s->y;
        layer->hspeed = s->hspeed;
        layer->vspeed = s->vspeed;
        layer->visible = s->visible;
        layer->beginScript = s->beginScript;
        layer->endScript = s->endScript;
        layer->shader = s->shader;
        layer->name = GameFile_Contains(s->name) ? s->name : CopyText(s->name);
        for (CLayerElement* e = s->first; e; e = e->next) {
            // Tile batches come only from older rooms' copies, which this runner does not make.
            if (e->kind == kLayerElementTileBatch) continue;
            if (e->kind == kLayerElementBackground && !e->background) continue;
            CLayerElement* copy = CopyElement(e);
            ++layer->count;
            // Linking at the front turns the order round: elements 1, 2, 3 of the source stand as
            // 3, 2, 1 in the copy.
            LinkFront(layer, copy);
            copy->layer = layer;
            to.elementMap.Insert(copy->id, copy);
            if (copy->kind == kLayerElementInstance) to.instanceMap.Insert(copy->instanceId, copy);
        }
        // The source is already sorted by depth, so appending keeps the order.
        InsertAfter(to, to.last, layer);
        to.layerMap.Insert(layer->id, layer);
    }
}

// ---- layers of the game data file -------------------------------------------------------

namespace {

const uint32_t kRoomTag = GameData_Tag("ROOM");

int32_t I32(const uint8_t* p) { return int32_t(Read_U32LE(p)); }
// The bits are copied because a cast pointer could be misaligned and would break the aliasing
// rules.
float F32(const uint8_t* p) {
    const uint32_t bits = Read_U32LE(p);
    float f;
    memcpy(&f, &bits, sizeof f);
    return f;
}

// The top byte is the opacity and the rest the colour: 0x80FFFFFF gives blend 0xFFFFFF and alpha
// 128 / 255, about 0.5.
void SetColour(CLayerElement* e, uint32_t colour) {
    e->blend = colour & 0xFFFFFF;
    e->alpha = float(colour >> 24) / 255.0f;
}

// A list of record references: false when the list or a record lies outside the file.
bool ListRecords(uint32_t list, uint32_t recordSize, std::vector<const uint8_t*>* records) {
    records->clear();
    // An offset of zero stands for an empty list and is no error.
    if (list == 0) return true;
    uint32_t count = 0;
    if (!GameData_U32(list, &count) || int32_t(count) <= 0) return int32_t(count) <= 0 && GameData_Range(list, 4);
    // The limit on the count also keeps count * 4 from overflowing 32 bits.
    if (count > (1u << 24) || !GameData_Range(list + 4, count * 4)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t at = 0;
        GameData_U32(list + 4 + i * 4, &at);
        if (at == 0 || !GameData_Range(at, recordSize)) return false;
        records->push_back(GameData_Base() + at);
    }
    return true;
}

// Checks the whole record before taking anything from the pools, so a record that is refused
// leaves the room as it was.
bool LoadLayer(CRoom* room, uint32_t at) {
    // Nine fields of four bytes each; the body that depends on the type follows them.
    constexpr uint32_t kCommon = 36;
    if (!GameData_Range(at, kCommon)) {
        GameData_Malformed(kRoomTag, "the layer record at %u runs past the file", at);
        return false;
    }
    const uint8_t* r = GameData_Base() + at;
    bool validName = false;
    const char* name = GameData_String(Read_U32LE(r), &validName);
    if (!validName) {
        GameData_Malformed(kRoomTag, "the layer record at %u has a name that is not a text", at);
        return false;
    }
    const int32_t type = I32(r + 8);
    // Check the body of the layer before anything is made of it.
    std::vector<const uint8_t*> tiles, sprites;
    // Covers just the fixed part of the body: ten fields for type 1, a count for type 2, two list
    // offsets for type 3, and three fields for type 4. What these refer to is checked below.
    uint32_t bodySize = 0;
    if (type == 1) bodySize = 40;
    if (type == 2 || type == 4) bodySize = type == 2 ? 4 : 12;
    if (type == 3) bodySize = 8;
    if (!GameData_Range(at + kCommon, bodySize)) {
        GameData_Malformed(kRoomTag, "the layer record at %u runs past the file", at);
        return false;
    }
    const uint8_t* b = r + kCommon;
    if (type == 2) {
        const uint32_t n = Read_U32LE(b);
        if (n > (1u << 24) || !GameData_Range(at + kCommon + 4, n * 4)) {
            GameData_Malformed(kRoomTag, "the instance list of the layer at %u runs past the file", at);
            return false;
        }
    } else if (type == 3) {
        if (!ListRecords(Read_U32LE(b), kRoomTileRecordSize, &tiles) ||
            !ListRecords(Read_U32LE(b + 4), 44, &sprites)) {
            GameData_Malformed(kRoomTag, "a tile or sprite of the layer at %u lies outside the file", at);
            return false;
        }
        // Checked here so that the loading step below can ignore the valid flag.
        for (const uint8_t* s : sprites) {
            bool valid = false;
            GameData_String(Read_U32LE(s), &valid);
            if (!valid) {
                GameData_Malformed(kRoomTag, "a sprite of the layer at %u has a name that is not a text", at);
                return false;
            }
        }
    } else if (type == 4) {
        const int32_t w = I32(b + 4), h = I32(b + 8);
        // Multiplied in 64 bits, since 65536 by 65536 would come out as 0 in 32. The limit of 2^26
        // cells then keeps the byte count within 32 bits.
        const uint64_t cells = uint64_t(std::max(w, 0)) * uint64_t(std::max(h, 0));
        if (w < 0 || h < 0 || cells > (1u << 26) || !GameData_Range(at + kCommon + 12, uint32_t(cells * 4))) {
            GameData_Malformed(kRoomTag, "the tilemap of the layer at %u runs past the file", at);
            return false;
        }
    }

    CLayer* layer = Layer_TakeLayer();
    // The text stays in the game file; FreeOwnedText recognises it and leaves it alone.
    layer->name = const_cast<char*>(name);
    layer->id = I32(r + 4);
    layer->depth = I32(r + 12);
    layer->x = F32(r + 16);
    layer->y = F32(r + 20);
    layer->hspeed = F32(r + 24);
    layer->vspeed = F32(r + 28);
    layer->visible = I32(r + 32) != 0;
    // The layer goes into the room first so that its elements can enter the room's maps.
    Layer_InsertSorted(room, layer);
    switch (type) {
        case 1: {
            CLayerElement* e = Layer_TakeElement(kLayerElementBackground);
            auto* bg = new LayerBackground();
            bg->visible = I32(b + 0) != 0;
            bg->foreground = I32(b + 4) != 0;
            bg->sprite = I32(b + 8);
            bg->htiled = I32(b + 12) != 0;
            bg->vtiled = I32(b + 16) != 0;
            bg->stretch = I32(b + 20) != 0;
            const uint32_t colour = Read_U32LE(b + 24);
            bg->blend = colour & 0xFFFFFF;
            bg->alpha = float(colour >> 24) / 255.0f;
            bg->imageIndex = F32(b + 28);
            bg->imageSpeed = F32(b + 32);
            bg->speedType = I32(b + 36);
            // The element owns this record from here on, and Layer_GiveBackElement deletes it.
            e->background = bg;
            e->name = layer->name;
            Layer_AddElement(room, layer, e, false);
            break;
        }
        case 2: {
            const uint32_t n = Read_U32LE(b);
            for (uint32_t i = 0; i < n; ++i) {
                CLayerElement* e = Layer_TakeElement(kLayerElementInstance);
                // Only the id is stored. The instance is bound when the element is built at room
                // start.
                e->instanceId = I32(b + 4 + i * 4);
                e->id = Layer_NextElementId();
                // Each element goes to the front, so ids 10, 11, 12 in the file stand as 12, 11,
                // 10 on the layer.
                Layer_LinkElement(room, layer, e, false);
            }
            break;
        }
        case 3:
            for (const uint8_t* t : tiles) {
                CLayerElement* e = Layer_TakeElement(kLayerElementTile);
                e->x = float(I32(t + 0));
                e->y = float(I32(t + 4));
                e->sprite = I32(t + 8);
                e->left = I32(t + 12);
                e->top = I32(t + 16);
                e->width = I32(t + 20);
                e->height = I32(t + 24);
                e->xscale = F32(t + 36);
                e->yscale = F32(t + 40);
                SetColour(e, Read_U32LE(t + 44));
                e->spare = 0.0f;
                e->visible = 1;
                Layer_AddElement(room, layer, e, false);
            }
            for (const uint8_t* s : sprites) {
                CLayerElement* e = Layer_TakeElement(kLayerElementSprite);
                bool valid = false;
                e->name = const_cast<char*>(GameData_String(Read_U32LE(s), &valid));
                e->sprite = I32(s + 4);
                e->x = float(I32(s + 8));
                e->y = float(I32(s + 12));
                e->xscale = F32(s + 16);
                e->yscale = F32(s + 20);
                SetColour(e, Read_U32LE(s + 24));
                e->imageSpeed = F32(s + 28);
                e->speedType = I32(s + 32);
                e->imageIndex = F32(s + 36);
                e->angle = F32(s + 40);
                e->id = Layer_NextElementId();
                Layer_LinkElement(room, layer, e, false);
            }
            break;
        case 4: {
            CLayerElement* e = Layer_TakeElement(kLayerElementTilemap);
            e->name = layer->name;
            e->tileSet = I32(b + 0);
            e->width = I32(b + 4);
            e->height = I32(b + 8);
            const uint8_t* cells = b + 12;
            const size_t n = size_t(e->width) * size_t(e->height);
            // Aligned cells are used in place in the loaded file, without a copy.
            if (reinterpret_cast<uintptr_t>(cells) % alignof(uint32_t) == 0) {
                e->cells = reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(cells));
            } else {
                // Cells that do not lie on a word boundary are copied, so that they read as words.
                e->cells = new uint32_t[n ? n : 1];
                memcpy(e->cells, cells, n * 4);
            }
            Layer_AddElement(room, layer, e, false);
            break;
        }
        // A layer of another type is kept, without elements.
        default:
            break;
    }
    // Raises the floor for NewLayer, so that layers made later do not reuse an id from the file.
    Layer_NoteDataLayerId(layer->id);
    return true;
}

}  // namespace

// A zero offset means there are no layers and counts as success. On failure, the layers loaded
// before the bad one stay in the room.
bool Layer_LoadRoomLayers(CRoom* room, uint32_t listOffset) {
    if (!room || listOffset == 0) return true;
    Layer_InitPools();
    uint32_t count = 0;
    if (!GameData_U32(listOffset, &count) || count > (1u << 20) || !GameData_Range(listOffset + 4, count * 4)) {
        GameData_Malformed(kRoomTag, "the layer list at %u does not fit in the file", listOffset);
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t at = 0;
        GameData_U32(listOffset + 4 + i * 4, &at);
        if (at == 0 || !LoadLayer(room, at)) {
            if (at == 0) GameData_Malformed(kRoomTag, "layer %u of the list at %u is missing", i, listOffset);
            return false;
        }
    }
    return true;
}
