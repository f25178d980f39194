/*
 * Creates, links and destroys game instances, and keeps the shared state around them in one
 * record, g_instances: the id map, the id counter, the deferred lists, the destroyed and marked
 * counts and the gathering list. The constructor binds an instance to its object and registers it.
 * The destructor undoes this and also clears the instance out of the deferred and gathering lists,
 * but it touches neither the id map nor a room's CInstanceList, so those entries have to be
 * removed separately. Physics and skeleton data are released through function pointers that other
 * subsystems install.
 */
#include "Files/Object/Instance_Class.h"
#include "Platform/ModuleState.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Object/Instance_IdMap.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Pass.h"
#include "Files/Object/Object_SpriteLookup.h"
#include "Files/Room/Room_Collision.h"
#include "Platform/Double.h"
#include "Platform/MemoryManager.h"
#include "Platform/StartValues.h"

namespace {

struct InstanceState {
    InstanceIdMap* idMap = nullptr;
    int32_t lastId = 0;
    InstanceArray pendingObjectChanges;
    InstanceArray pendingActivations;
    InstanceArray pendingDepthChanges;
    int32_t destroyed = 0;
    int32_t marked = 0;  // marked for freeing in any way, destroyed or not
    // The head of a circular list: linked to itself it means empty, so linking and unlinking need
    // no null checks.
    InstanceLink gathering{&gathering, &gathering, nullptr};
    int32_t gatheringCount = 0;
    ptrdiff_t gatheringOffset = 0;  // of the gathering link inside an instance
};
InstanceState g_instances;

// Made on first use and kept for the whole process.
InstanceIdMap& IdMap() {
    if (!g_instances.idMap) g_instances.idMap = new InstanceIdMap(StartValues::kInstanceIdBuckets);
    return *g_instances.idMap;
}

// Needs gatheringOffset, which GatheringList_AppendTest sets; a link taken from the list therefore
// always finds it set.
CInstance* OwnerOfGatheringLink(InstanceLink* link) {
    return reinterpret_cast<CInstance*>(reinterpret_cast<char*>(link) - g_instances.gatheringOffset);
}

// Does nothing for an instance that is not on the list, so the destructor and the append can call
// it unconditionally.
void UnlinkGathering(CInstance* instance) {
    InstanceLink& link = instance->gathering_link;
    if (link.owner != &g_instances.gathering) return;
    link.previous->next = link.next;
    link.next->previous = link.previous;
    link.Reset();
    --g_instances.gatheringCount;
}

}  // namespace

CInstance::CInstance(float px, float py, int32_t instanceId, int32_t objectIndex, bool addToObjectLists)
    : TZObjectBase(Code_Variable_InstanceSlotCount(), VALUE_UNSET) {
    // InstanceLink has no initial values of its own, and UnlinkGathering reads the owner.
    gathering_link.Reset();
    creation_stamp = Run_GetPassCounter();
    for (int32_t& a : alarm) a = -1;

    // While this runs, id, x and y still hold their initial 0, so code reached from here cannot
    // rely on them.
    SetObject(objectIndex, addToObjectLists);

    x = xstart = xprevious = px;
    y = ystart = yprevious = py;
    id = instanceId;
    registry_index = ObjectRegistry_Add(this);
    if (Code_UsesScriptObjects()) {
        object_kind = kObjectKindInstance;
        JS_AddBuiltinAccessors(this);
    }
    constructed = 1;
}

namespace {
void (*g_physicsRelease)(CInstance*) = nullptr;
}  // namespace

void Instance_SetPhysicsRelease(void (*release)(CInstance* instance)) { g_physicsRelease = release; }

namespace {
void (*g_skeletonRelease)(CInstance*) = nullptr;
void* (*g_skeletonCopy)(const CInstance*) = nullptr;
}  // namespace

void Instance_SetSkeletonHooks(void (*release)(CInstance* instance), void* (*copy)(const CInstance* source)) {
    g_skeletonRelease = release;
    g_skeletonCopy = copy;
}

namespace {
const bool kInstanceSetPhysicsReleaseListed = Module_RegisterHook("Instance_SetPhysicsRelease",
    [] { return g_physicsRelease != nullptr; });
// Counts as installed only when both the release and the copy are set.
const bool kInstanceSetSkeletonHooksListed = Module_RegisterHook("Instance_SetSkeletonHooks",
    [] { return g_skeletonRelease && g_skeletonCopy; });
}  // namespace

void Instance_ReleaseSkeleton(CInstance* instance) {
    // The hook gets the instance, not the skeleton, so it runs before the pointer is cleared; a
    // second release then does nothing.
    if (instance->skeleton && g_skeletonRelease) g_skeletonRelease(instance);
    instance->skeleton = nullptr;
}

// Null when the source has no skeleton or no copy hook is installed.
void* Instance_CopySkeleton(const CInstance* source) {
    return source->skeleton && g_skeletonCopy ? g_skeletonCopy(source) : nullptr;
}

CInstance::~CInstance() {
    if (physics_body && g_physicsRelease) g_physicsRelease(this);
    Instance_ReleaseSkeleton(this);
    // While a change of object is pending, object already names the new object but the instance
    // still sits in the old one's lists. Removing it from the new one would leave a dangling
    // pointer in the old.
    CObject* lists = pending_old_object ? pending_old_object : object;
    if (lists) lists->RemoveInstance(this);
    // A deleted instance must not wait in a deferred list.
    g_instances.pendingObjectChanges.RemoveInstance(this);
    g_instances.pendingActivations.RemoveInstance(this);
    g_instances.pendingDepthChanges.RemoveInstance(this);
    UnlinkGathering(this);
    ObjectRegistry_Remove(this);
    Collision_RemoveInstance(this);
}

// An index of -1 is taken as object 0. When no such object exists, object becomes null,
// object_index keeps the number, and the remaining fields stay as they were.
void CInstance::SetObject(int32_t objectIndex, bool addToObjectLists) {
    if (object) object->RemoveInstance(this);
    object_index = objectIndex == -1 ? 0 : objectIndex;
    object = Object_Find(object_index);
    if (!object) return;
    if (addToObjectLists) object->AddInstance(this);
    mask_index = object->maskIndex;
    depth = float(object->depth);
    solid = (object->flags & kObjectFlagSolid) ? 1 : 0;
    visible = (object->flags & kObjectFlagVisible) ? 1 : 0;
    persistent = (object->flags & kObjectFlagPersistent) ? 1 : 0;
    SetSpriteIndex(object->spriteIndex);
    MarkBoxDirty();
}

void CInstance::SetSpriteIndex(int32_t index) {
    sprite_index = index;
    // Keeps the animation position where the new sprite has that frame: with 4 frames, an
    // image_index of 5 goes back to 0 and one of 1 stays.
    if (Double_ToInt32(image_index) >= Sprite_GetFrameCount(index)) image_index = 0.0f;
    MarkBoxDirty();
}

int32_t CInstance::GetImageNumber() const { return Sprite_GetFrameCount(sprite_index); }

// Out of range reads as -1, the value the constructor gives each alarm; SetAlarm ignores such an
// index.
int32_t CInstance::GetAlarm(int32_t n) const {
    return (n >= 0 && n < kInstanceAlarmCount) ? alarm[n] : -1;
}

void CInstance::SetAlarm(int32_t n, int32_t value) {
    if (n >= 0 && n < kInstanceAlarmCount) alarm[n] = value;
}

// ---------------------------------------------------------------------------------------------

namespace {

// Written as a negated <= so that a NaN on either side counts as out of order. A missing neighbour
// never does.
int32_t OutOfOrder(const CInstance* a, const CInstance* b) {
    return a && b && !(a->list_depth <= b->list_depth) ? 1 : 0;
}

}  // namespace

CInstance* CInstanceList::InsertByDepth(CInstance* instance) {
    // In an ascending list the walk back from the end stops at the last instance not above the
    // depth: the one last inserted when it is not above it and the next one is.
    CInstance* after = lastInserted;
    const float depth = instance->depth;
    // With depths 0, 10, 10, 20 and the second 10 inserted last, another 10 goes straight in after
    // it, while a 5 fails the first comparison and walks back to the 0. A NaN depth also takes the
    // walk, which stops at once, so it lands at the end.
    if (descents != 0 || !after || !(after->list_depth <= depth) || (after->next && !(after->next->list_depth > depth))) {
        after = last;
        while (after && after->list_depth > depth) after = after->previous;
    }
    LinkAfter(after, instance);
    lastInserted = instance;
    return instance;
}

void CInstanceList::LinkAfter(CInstance* after, CInstance* instance) {
    ++changes;
    ++count;
    CInstance* before = after ? after->next : first;
    // Must come before the descents sum, which compares list_depth.
    instance->list_depth = instance->depth;
    // Only the pairs around the gap change, so the count is adjusted without a walk. Putting 7
    // between 5 and 3 adds the pair 7, 3 and drops the pair 5, 3: the total stays the same.
    descents += OutOfOrder(after, instance) + OutOfOrder(instance, before) - OutOfOrder(after, before);
    if (after) {
        instance->previous = after;
        instance->next = after->next;
        if (after->next)
            after->next->previous = instance;
        else
            last = instance;
        after->next = instance;
    } else {
        instance->previous = nullptr;
        instance->next = first;
        if (first)
            first->previous = instance;
        else
            last = instance;
        first = instance;
    }
}

void CInstanceList::InsertEachByDepth(CInstance* const* items, int32_t n) {
    // A few are cheaper walked in; many would each walk back through much of the list.
    constexpr int32_t kWalkedIn = 4;
    int32_t k = 0;
    if (n >= kWalkedIn) {
        // The list's order with its depths. Where they ascend (no depth out of order, none NaN),
        // the last instance not deeper than a depth is found by halving: it is the one the walk
        // back from the end stops at.
        std::vector<CInstance*> order;
        std::vector<float> depths;
        order.reserve(size_t(count + n));
        depths.reserve(size_t(count + n));
        bool ascending = true;
        for (CInstance* i = first; i && ascending; i = i->next) {
            // The first depth is compared with itself, which fails only for NaN; later ones fail
            // against their predecessor when smaller or NaN.
            ascending = depths.empty() ? i->list_depth == i->list_depth : depths.back() <= i->list_depth;
            order.push_back(i);
            depths.push_back(i->list_depth);
        }
        for (; ascending && k < n; ++k) {
            CInstance* instance = items[k];
            const float depth = instance->depth;
            // A NaN would break the ascending order the halving depends on, so this instance and
            // the rest go through InsertByDepth.
            if (depth != depth) break;
            // Finds the first greater depth: for 10 among 0, 10, 20 that is position 2, so the
            // instance follows the existing 10 and equal depths keep their order. Position 0 means
            // the front of the list.
            const size_t at = size_t(std::upper_bound(depths.begin(), depths.end(), depth) - depths.begin());
            LinkAfter(at > 0 ? order[at - 1] : nullptr, instance);
            // Both arrays must mirror the list after each insertion, since the next item is
            // searched in them.
            order.insert(order.begin() + long(at), instance);
            depths.insert(depths.begin() + long(at), depth);
        }
    }
    // k carries on from the loop above, so each item is inserted exactly once, in the order given.
    for (; k < n; ++k) InsertByDepth(items[k]);
}

void CInstanceList::Append(CInstance* instance) {
    ++changes;
    descents += OutOfOrder(last, instance);
    instance->previous = last;
    instance->next = nullptr;
    (last ? last->next : first) = instance;
    last = instance;
    ++count;
}

// The instance must be in this list: one with null links on both sides would set first and last to
// null and lose the others.
void CInstanceList::Unlink(CInstance* instance) {
    ++changes;
    // Has to be worked out before the links change. Taking 7 out of 5, 7, 3 drops the pair 7, 3
    // and adds the pair 5, 3.
    descents += OutOfOrder(instance->previous, instance->next) - OutOfOrder(instance->previous, instance) -
                OutOfOrder(instance, instance->next);
    // Otherwise the next InsertByDepth could link behind an instance that has left the list.
    if (lastInserted == instance) lastInserted = nullptr;
    (instance->previous ? instance->previous->next : first) = instance->next;
    (instance->next ? instance->next->previous : last) = instance->previous;
    instance->next = nullptr;
    instance->previous = nullptr;
    --count;
}

void CInstanceList::Remove(CInstance* instance, int disposal) {
    Unlink(instance);
    if (disposal == 1) {
        delete instance;
    } else if (disposal == 2) {
        // Memory only: the collector must still never meet it.
        ObjectRegistry_Remove(instance);
        // No destructor runs here, so object lists, deferred lists and the gathering list are not
        // cleared of the instance.
        TZObjectBase::operator delete(instance);
    }
}

// ---------------------------------------------------------------------------------------------

void Instance_ForgetObject(CInstance* instance, const CObject* object) {
    // Both pointers matter, because the destructor calls into whichever of them is set.
    if (!instance) return;
    if (instance->object == object) instance->object = nullptr;
    if (instance->pending_old_object == object) instance->pending_old_object = nullptr;
}

CInstance* Instance_FindById(int32_t id) {
    // Checks the pointer itself instead of calling IdMap(), so a lookup never creates the map.
    return (id < 0 || !g_instances.idMap) ? nullptr : g_instances.idMap->Find(id);
}

void Instance_AddToIdMap(CInstance* instance) { IdMap().Insert(instance->id, instance); }

bool Instance_RemoveFromIdMap(int32_t id) { return IdMap().Delete(id); }

int32_t Instance_IdMapCount() { return g_instances.idMap ? g_instances.idMap->Count() : 0; }

void Instance_DeleteAll() { IdMap().DeleteAll(); }

void Instance_SetLastId(int32_t id) { g_instances.lastId = id; }
int32_t Instance_GetLastId() { return g_instances.lastId; }
// Steps first, then returns: after Instance_SetLastId(100) the next id is 101.
int32_t Instance_NextId() { return ++g_instances.lastId; }

// ---------------------------------------------------------------------------------------------

void InstanceArray::Append(CInstance* instance) {
    // Capacity goes 32, 64, 128 and so on; growing may move the storage, so a pointer into items
    // does not outlast an append.
    if (count >= capacity) {
        int32_t grown = capacity > 0 ? capacity * 2 : 32;
        items = static_cast<CInstance**>(
            MemoryManager_Realloc(items, uint32_t(grown) * sizeof(CInstance*), __FILE__, __LINE__));
        capacity = grown;
    }
    items[count++] = instance;
}

int32_t InstanceArray::AppendUnique(CInstance* instance) {
    for (int32_t i = 0; i < count; ++i)
        if (items[i] == instance) return i;
    Append(instance);
    return count - 1;
}

// Closes the gaps in place and keeps the order, dropping every occurrence: A, B, A, C without A
// becomes B, C.
void InstanceArray::RemoveInstance(CInstance* instance) {
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i)
        if (items[i] != instance) items[kept++] = items[i];
    count = kept;
}

// Keeps the storage for the next round of appends; Free gives it back.
void InstanceArray::Clear() { count = 0; }

void InstanceArray::Free() {
    MemoryManager_Free(items);
    items = nullptr;
    capacity = count = 0;
}

InstanceArray& Instance_PendingObjectChanges() { return g_instances.pendingObjectChanges; }
InstanceArray& Instance_PendingActivations() { return g_instances.pendingActivations; }
InstanceArray& Instance_PendingDepthChanges() { return g_instances.pendingDepthChanges; }

int32_t Instance_DestroyedCount() { return g_instances.destroyed; }
// Raises both counts, so marked is never below destroyed.
void Instance_AddDestroyed() {
    ++g_instances.destroyed;
    ++g_instances.marked;
}
void Instance_NoteMarked() { ++g_instances.marked; }
int32_t Instance_MarkedCount() { return g_instances.marked; }
void Instance_ResetDestroyed() { g_instances.destroyed = g_instances.marked = 0; }

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelObject, Instance_ResetDestroyed);
}  // namespace

// ---------------------------------------------------------------------------------------------

bool GatheringList_AppendTest(CInstance* instance) {
    const bool was = instance->gathering_link.owner == &g_instances.gathering;
    // An instance already on the list moves to the end and is not counted twice.
    UnlinkGathering(instance);
    InstanceLink& head = g_instances.gathering;
    InstanceLink& link = instance->gathering_link;
    // Measured on a real instance, because offsetof is not guaranteed for a class with virtual
    // functions and a base. Each append stores the same value.
    g_instances.gatheringOffset = reinterpret_cast<char*>(&link) - reinterpret_cast<char*>(instance);
    link.previous = head.previous;
    link.next = &head;
    // On an empty list head.previous is the head itself, so this also sets head.next.
    head.previous->next = &link;
    head.previous = &link;
    link.owner = &head;
    ++g_instances.gatheringCount;
    return was;
}

void GatheringList_Append(CInstance* instance) { GatheringList_AppendTest(instance); }

CInstance* GatheringList_TakeFirst() {
    InstanceLink& head = g_instances.gathering;
    if (head.next == &head) return nullptr;
    CInstance* instance = OwnerOfGatheringLink(head.next);
    UnlinkGathering(instance);
    return instance;
}

void GatheringList_Reset() {
    InstanceLink& head = g_instances.gathering;
    // Only the head is reset. An instance still linked would keep its owner, and unlinking it
    // later would write to old neighbours and take the count below 0.
    head.next = head.previous = &head;
    head.owner = nullptr;
    g_instances.gatheringCount = 0;
}

int32_t GatheringList_Count() { return g_instances.gatheringCount; }
