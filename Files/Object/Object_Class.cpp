/*
 * Keeps the objects in a table keyed by index, finds their events along the parent chain and
 * maintains the lists of their instances. Two forms of the chain are in use: event lookups follow
 * parentIndex through the table at each step, while the instance lists follow the parent pointers.
 * Object_LinkParents derives the pointers from the indices, so it has to run before AddInstance
 * can reach any ancestor. Every walk up a chain is bounded by the table's size. Adding or deleting
 * an object and making room for an event are reported through Object_NoteEventsChanged.
 */
#include "Files/Object/Object_Class.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Value.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Code/Code_CurrentEvent.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_EventCensus.h"
#include "Files/Object/Object_Lists.h"
#include "Files/Debug/Debug_ObjectName.h"
#include "Platform/Hash.h"
#include "Platform/MemoryManager.h"
#include "Platform/StartValues.h"

namespace {

// The count is the next index Object_Add hands out, not the number of objects present: deleting an
// object leaves it as it is, so the next added object does not take over the freed index.
struct ObjectTable {
    Hash<CObject>* table = nullptr;
    int32_t count = 0;
    uint32_t spriteMarkers = 0;
};
ObjectTable g_objects;

// Made on first use and kept for the whole process.
Hash<CObject>& Table() {
    if (!g_objects.table) g_objects.table = new Hash<CObject>(StartValues::kObjectIndexBuckets);
    return *g_objects.table;
}

// Visits every object of the table, when there is one.
template <typename F>
void Visit(F visit) {
    if (g_objects.table) g_objects.table->ForEach(visit);
}

const char* NameOf(int32_t index) {
    CObject* object = Object_Find(index);
    return object ? object->name : nullptr;
}

// A parent chain can be no longer than the table; a cyclic one (bad data, or object_set_parent)
// must still end.
int32_t ChainLimit() { return (g_objects.table ? g_objects.table->Count() : 0) + 1; }

// The own event, else the nearest ancestor's; found-in names the object that held it.
CEvent* WalkChain(CObject* object, int32_t type, int32_t subtype, int32_t* foundIn) {
    // With three objects in the table the limit is four, so a cycle of two objects ends after four
    // lookups with null.
    for (int32_t steps = ChainLimit(); object && steps-- > 0;) {
        if (CEvent* event = object->GetEvent(type, subtype)) return event;
        const int32_t up = object->parentIndex;
        if (up < 0) return nullptr;
        object = Object_Find(up);
        // Written only on a step up, so the caller presets it with the starting index. After a
        // miss it holds the last ancestor reached, not an owner.
        if (object && foundIn) *foundIn = up;
    }
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

// An instance's node on a list. An instance is on a list at most once as the lists are kept; a
// list that was ever given one twice finds nodes by its walk from then on, so that the first
// node of the instance is the one removed, as ever.
struct ObjectInstanceIndex {
    std::unordered_map<const CInstance*, ObjectInstanceNode*> nodes;
    bool repeated = false;
};

void ObjectInstanceList::Append(CInstance* instance) {
    // Each change draws a fresh number from the counter shared by all lists, so no two changes
    // give the same version.
    version = ++changes;
    auto* node =
        static_cast<ObjectInstanceNode*>(MemoryManager_Alloc(sizeof(ObjectInstanceNode), __FILE__, __LINE__, true));
    // The next pointer is not assigned here, so the block must come back zeroed for the list to
    // end at this node.
    node->instance = instance;
    node->previous = tail;
    if (tail)
        tail->next = node;
    else
        head = node;
    tail = node;
    ++count;
    if (!index) index = new ObjectInstanceIndex;
    // For an instance that is already present, emplace keeps the older node and reports false,
    // which switches Find to walking the list until Clear drops the index.
    if (!index->nodes.emplace(instance, node).second) index->repeated = true;
}

ObjectInstanceNode* ObjectInstanceList::Find(const CInstance* instance) const {
    // The map is enough while no instance was repeated. Once one was, its entry may be gone or
    // name a later node, and only a walk from the head gives the first.
    if (index && !index->repeated) {
        const auto found = index->nodes.find(instance);
        return found == index->nodes.end() ? nullptr : found->second;
    }
    for (ObjectInstanceNode* n = head; n; n = n->next)
        if (n->instance == instance) return n;
    return nullptr;
}

bool ObjectInstanceList::Remove(CInstance* instance) {
    ObjectInstanceNode* n = Find(instance);
    // A miss returns before the version moves, so copies of the nodes taken earlier still count as
    // current.
    if (!n) return false;
    version = ++changes;
    (n->previous ? n->previous->next : head) = n->next;
    (n->next ? n->next->previous : tail) = n->previous;
    if (index) {
        const auto kept = index->nodes.find(instance);
        // The entry may belong to another node. Append an instance as A and B, remove it (A goes,
        // with its entry), then append it as C, which gets a new entry. The next removal finds B
        // by the walk, and the entry for C must stay.
        if (kept != index->nodes.end() && kept->second == n) index->nodes.erase(kept);
    }
    MemoryManager_Free(n);
    --count;
    return true;
}

bool ObjectInstanceList::Contains(const CInstance* instance) const { return Find(instance) != nullptr; }

void ObjectInstanceList::Clear() {
    version = ++changes;
    while (head) {
        ObjectInstanceNode* next = head->next;
        MemoryManager_Free(head);
        head = next;
    }
    tail = nullptr;
    count = 0;
    delete index;
    index = nullptr;
}

// ---------------------------------------------------------------------------------------------

void* CObject::operator new(size_t size) { return MemoryManager_Alloc(uint32_t(size), __FILE__, __LINE__, true); }
void CObject::operator delete(void* block) { MemoryManager_Free(block); }

CObject::CObject(int32_t objectIndex) : index(objectIndex) {}

CObject::~CObject() { Clear(); }

// The object's index is left alone, since the table still knows the object by it. The instances
// are not told that they left the lists.
void CObject::Clear() {
    Mem_Free(name);
    name = nullptr;
    ClearEvents();
    instances.Clear();
    descendants.Clear();
    // The points are released with free, so they must come from malloc or its kin, unlike the name
    // and the event arrays. The reset that follows nulls the pointer, so the destructor can run
    // Clear again without a double release.
    free(physics.shapePoints);
    physics = ObjectPhysics{};
    flags = kObjectDefaultFlags;
    spriteIndex = -1;
    depth = 0;
    parentIndex = -1;
    maskIndex = -1;
    parent = nullptr;
}

// The slots own their events. Resetting each list to count 0 and a null array lets EnsureEvent
// grow it again from nothing.
void CObject::ClearEvents() {
    for (ObjectEventList& list : eventLists) {
        for (int32_t s = 0; s < list.count; ++s) delete list.events[s];
        MemoryManager_Free(list.events);
        list = ObjectEventList{};
    }
}

void CObject::SetName(const char* text) {
    // The old name is released before the text is copied, so text must not point into the current
    // name.
    Mem_Free(name);
    name = (text && text[0]) ? String_Copy(text) : nullptr;
}

bool CObject::Compile() {
    for (int32_t type = 0; type < kEventTypeCount; ++type) {
        // Each event is compiled with its own type and subtype set as the current event. The
        // object part of the context comes from the caller, and the last context stays in force on
        // return; Object_Prepare sets the one and restores the other.
        EventContext context = Event_GetCurrent();
        context.type = type;
        Event_SetCurrent(context);
        const ObjectEventList& list = eventLists[type];
        for (int32_t subtype = 0; subtype < list.count; ++subtype) {
            context.number = subtype;
            Event_SetCurrent(context);
            if (list.events[subtype] && !list.events[subtype]->Compile()) return false;
        }
    }
    return true;
}

CEvent* CObject::GetEvent(int32_t type, int32_t subtype) {
    if (type < 0 || type >= kEventTypeCount || subtype < 0) {
        Error_ShowAction("Invalid event argument", true);
        return nullptr;
    }
    const ObjectEventList& list = eventLists[type];
    if (subtype >= list.count) return nullptr;
    CEvent* event = list.events[subtype];
    // An event that is not present counts as missing, so the search goes on to the ancestors
    // instead of stopping at an empty slot.
    return (event && event->IsPresent()) ? event : nullptr;
}

CEvent* CObject::FindEvent(int32_t type, int32_t subtype) {
    // The whole own chain is tried against one index before the other object's parent gets its
    // turn. For object 5 with parent 4 against object 9 with parent 8, the order is 5 on 9, 4 on
    // 9, 5 on 8, 4 on 8. An inherited event for the exact object thus beats an own event for its
    // parent.
    if (CEvent* event = WalkChain(this, type, subtype, nullptr)) return event;
    if (type != kEventCollision || !Object_Exists(subtype)) return nullptr;
    // A collision event against an ancestor of the other object counts for the other object.
    CObject* other = Object_Find(subtype);
    for (int32_t steps = ChainLimit(); steps-- > 0;) {
        const int32_t up = other->parentIndex;
        if (up < 0 || !(other = Object_Find(up))) break;
        if (CEvent* event = WalkChain(this, type, up, nullptr)) return event;
    }
    return nullptr;
}

// Own lists of length 3 under a parent's of length 11 give 11. For collisions, a subtype at or
// above the bound can still match through a lower-numbered ancestor of the other object, which
// LowestAncestor tells.
int32_t CObject::ChainSubtypeBound(int32_t type) {
    if (type < 0 || type >= kEventTypeCount) return 0;
    int32_t bound = 0;
    CObject* object = this;
    for (int32_t steps = ChainLimit(); object && steps-- > 0;) {
        if (object->eventLists[type].count > bound) bound = object->eventLists[type].count;
        const int32_t up = object->parentIndex;
        if (up < 0) break;
        object = Object_Find(up);
    }
    return bound;
}

int32_t CObject::LowestAncestor() {
    int32_t lowest = INT32_MAX;
    CObject* other = this;
    for (int32_t steps = ChainLimit(); steps-- > 0;) {
        const int32_t up = other->parentIndex;
        if (up < 0 || !(other = Object_Find(up))) break;
        if (up < lowest) lowest = up;
    }
    return lowest;
}

bool CObject::HasEvent(int32_t type, int32_t subtype) {
    CEvent* event = FindEvent(type, subtype);
    // An event without code does not count, even though FindEvent returns it.
    return event && event->code;
}

CEvent* CObject::EnsureEvent(int32_t type, int32_t subtype) {
    if (type < 0 || type >= kEventTypeCount || subtype < 0) return nullptr;
    Object_NoteEventsChanged();
    ObjectEventList& list = eventLists[type];
    if (subtype >= list.count) {
        list.events = static_cast<CEvent**>(
            MemoryManager_Realloc(list.events, uint32_t(subtype + 1) * sizeof(CEvent*), __FILE__, __LINE__));
        // Realloc leaves the added entries undefined, so they are nulled. Asking for subtype 5
        // with count 2 clears entries 2 to 5 and makes the count 6.
        for (int32_t s = list.count; s <= subtype; ++s) list.events[s] = nullptr;
        list.count = subtype + 1;
    }
    if (!list.events[subtype]) list.events[subtype] = new CEvent();
    return list.events[subtype];
}

bool CObject::IsChildOf(int32_t target) const {
    int32_t steps = ChainLimit();
    int32_t p = parentIndex;
    while (steps-- > 0 && p >= 0 && p < kObjectIndexLimit) {
        // The index is compared before its object is looked up, so a parent index whose object is
        // gone still matches.
        if (p == target) return true;
        const CObject* up = Object_Find(p);
        if (!up) return false;
        p = up->parentIndex;
    }
    return false;
}

void CObject::AddInstance(CInstance* instance) {
    instances.Append(instance);
    int32_t steps = ChainLimit();
    // The walk starts at the object itself, so its own instances are among its descendants too.
    for (CObject* o = this; o && steps-- > 0; o = o->parent) o->descendants.Append(instance);
}

// Takes the same path as AddInstance. If a parent pointer changes between the two, the former
// ancestors keep their nodes, so relinking has to deal with the lists as well.
void CObject::RemoveInstance(CInstance* instance) {
    instances.Remove(instance);
    int32_t steps = ChainLimit();
    for (CObject* o = this; o && steps-- > 0; o = o->parent) o->descendants.Remove(instance);
}

// ---------------------------------------------------------------------------------------------

CEvent* Event_Find(int32_t objectIndex, int32_t type, int32_t subtype, int32_t* foundIn) {
    int32_t owner = objectIndex;
    CObject* object = Object_Find(objectIndex);
    CEvent* event = WalkChain(object, type, subtype, &owner);
    if (!event && object && type == kEventCollision && Object_Exists(subtype)) {
        CObject* other = Object_Find(subtype);
        for (int32_t steps = ChainLimit(); !event && steps-- > 0;) {
            const int32_t up = other->parentIndex;
            if (up < 0 || !(other = Object_Find(up))) break;
            // A failed walk leaves owner at the last ancestor it reached, so each new walk starts
            // again from the object asked for.
            owner = objectIndex;
            event = WalkChain(object, type, up, &owner);
        }
    }
    // On a miss the caller gets the index it asked with, never a leftover from the walks.
    if (foundIn) *foundIn = event ? owner : objectIndex;
    return event;
}

// ---------------------------------------------------------------------------------------------

void Object_InitTable() { Object_FreeAll(); }

const char* Object_NameOf(int32_t index) { return NameOf(index); }

void Object_FreeAll() {
    Object_NoteEventsChanged();
    Table().Clear(kHashDelete);
    g_objects.count = 0;
    g_objects.spriteMarkers = 0;
}

int32_t Object_Count() { return g_objects.count; }

int32_t Object_Add() {
    const int32_t index = g_objects.count;
    auto* object = new CObject(index);
    char name[32];
    snprintf(name, sizeof name, "__newobject%d", index);
    object->SetName(name);
    Table().Insert(index, object);
    Object_NoteEventsChanged();
    ++g_objects.count;
    return index;
}

bool Object_Delete(int32_t index) {
    CObject* object = Object_Find(index);
    if (!object) return false;
    // Only the table entry goes now; the record is still needed by the steps below and is deleted
    // last. From here on, a lookup by this index finds nothing.
    Table().Delete(index);
    Object_NoteEventsChanged();
    // Everything that pointed at the record lets go of it: the ancestors' lists of the instances
    // below it, its own instances, its children, waiting object changes and collision pairs.
    for (ObjectInstanceNode* n = object->descendants.head; n; n = n->next) {
        // The children lose their parent pointer below, so their later RemoveInstance calls could
        // no longer reach these ancestors. The nodes have to go now.
        int32_t steps = ChainLimit();
        for (CObject* up = object->parent; up && steps-- > 0; up = up->parent) up->descendants.Remove(n->instance);
    }
    for (ObjectInstanceNode* n = object->instances.head; n; n = n->next) Instance_ForgetObject(n->instance, object);
    Visit([object](int32_t, CObject* o) {
        // Only the pointer is cleared. The child keeps its parentIndex, and walks by index end
        // there because the lookup fails.
        if (o && o->parent == object) o->parent = nullptr;
    });
    const InstanceArray& waiting = Instance_PendingObjectChanges();
    for (int32_t k = 0; k < waiting.count; ++k) Instance_ForgetObject(waiting.items[k], object);
    ObjectLists_ForgetObject(object);
    delete object;
    return true;
}

CObject* Object_Find(int32_t index) { return g_objects.table ? g_objects.table->Find(index) : nullptr; }

bool Object_Exists(int32_t index) { return Object_Find(index) != nullptr; }

int32_t Object_FindByName(const char* name) {
    int32_t found = -1;
    if (!name) return found;
    Visit([&](int32_t key, CObject* object) {
        // The visit cannot be cut short, so the test on found keeps the first match and skips the
        // rest.
        if (found < 0 && object && object->name && strcmp(object->name, name) == 0) found = key;
    });
    return found;
}

void Object_LinkParents() {
    Visit([](int32_t, CObject* object) {
        if (!object) return;
        if (object->parentIndex >= 0 && object->parentIndex < kObjectIndexLimit) {
            CObject* parent = Object_Find(object->parentIndex);
            // An object named as its own parent gets no link. Longer cycles are still linked,
            // which is why the walks over parent pointers count their steps.
            if (parent && parent != object) object->parent = parent;
        }
    });
}

void Object_ClearInstanceLists() {
    Visit([](int32_t, CObject* object) {
        if (!object) return;
        object->instances.Clear();
        object->descendants.Clear();
    });
}

void Object_ForEach(void (*visit)(CObject* object, void* context), void* context) {
    Visit([&](int32_t, CObject* object) {
        if (object) visit(object, context);
    });
}

bool Object_Prepare() {
    Console_StartUp().Output("Preparing %d objects:\n", g_objects.count);
    // Compiling changes the current event context, so it is saved here and restored whether or not
    // every object compiles.
    const EventContext saved = Event_GetCurrent();
    bool ok = true;
    Visit([&](int32_t key, CObject* object) {
        // After the first failure the remaining objects are visited but neither logged nor
        // compiled.
        if (!ok || !object) return;
        Console_StartUp().Output("\tObjects %d: %s\n", key, object->name ? object->name : "");
        EventContext context = Event_GetCurrent();
        context.object = key;
        Event_SetCurrent(context);
        if (!object->Compile()) ok = false;
    });
    Event_SetCurrent(saved);
    if (ok) Object_LinkParents();
    return ok;
}

uint32_t Object_GetSpriteMarkers() { return g_objects.spriteMarkers; }

void Object_AddSpriteMarker(uint32_t bits) { g_objects.spriteMarkers |= bits; }
// The count is not touched; Object_SetCount sets it separately. An object entered at or above the
// count would share its index with one that Object_Add makes later.
void Object_Insert(CObject* object) {
    Table().Insert(object->index, object);
    Object_NoteEventsChanged();
}

void Object_SetCount(int32_t count) { g_objects.count = count; }
