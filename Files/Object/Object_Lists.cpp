#include "Files/Object/Object_Lists.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "Files/Object/Object_Class.h"
#include "Files/Option/Option_Main.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int32_t kListGrowth = 5;

struct Lists {
    ObjectEventObjects events[kEventTypeCount][kObjectListSubtypes];
    CollisionPair* pairs = nullptr;
    int32_t pairCount = 0;
    int32_t pairCapacity = 0;
    // Each object's partners by its index: the physics world asks for them at every body it
    // makes, thousands at a room start.
    std::vector<std::vector<int32_t>> partners;
};
Lists g_lists;

void Append(ObjectEventObjects& list, int32_t object) {
    if (list.count >= list.capacity) {
        list.capacity += kListGrowth;
        list.objects = static_cast<int32_t*>(
            MemoryManager_Realloc(list.objects, uint32_t(list.capacity) * sizeof(int32_t), __FILE__, __LINE__));
    }
    list.objects[list.count++] = object;
}

// The key of an unordered pair of objects.
uint64_t PairKey(int32_t a, int32_t b) {
    const uint32_t low = uint32_t(a < b ? a : b), high = uint32_t(a < b ? b : a);
    return uint64_t(low) << 32 | high;
}

// The pair list grows by doubling: a game whose parents give every child collision events with
// many objects lists thousands of pairs, and growing by a few entries copied the list each time.
void AppendPair(const CollisionPair& pair) {
    if (g_lists.pairCount >= g_lists.pairCapacity) {
        g_lists.pairCapacity = g_lists.pairCapacity < kListGrowth ? kListGrowth : g_lists.pairCapacity * 2;
        g_lists.pairs = static_cast<CollisionPair*>(MemoryManager_Realloc(
            g_lists.pairs, uint32_t(g_lists.pairCapacity) * sizeof(CollisionPair), __FILE__, __LINE__));
    }
    g_lists.pairs[g_lists.pairCount++] = pair;
}

}  // namespace

void ObjectLists_BuildType(int32_t type, int32_t highest) {
    if (type < 0 || type >= kEventTypeCount) return;
    for (ObjectEventObjects& list : g_lists.events[type]) list.count = 0;
    if (highest >= kObjectListSubtypes) highest = kObjectListSubtypes - 1;
    // Each object's subtypes are asked for only below the bound of its chain: a game of a few
    // hundred objects asks some 1,200 subtypes of each otherwise, each through its parents. Taken
    // object by object, each list still gets its objects in index order.
    const int32_t objects = Object_Count();
    for (int32_t index = 0; index < objects; ++index) {
        CObject* object = Object_Find(index);
        if (!object) continue;
        const int32_t bound = std::min(object->ChainSubtypeBound(type), highest + 1);
        for (int32_t subtype = 0; subtype < bound; ++subtype)
            if (object->FindEvent(type, subtype)) Append(g_lists.events[type][subtype], index);
    }
}

void ObjectLists_BuildCollisionPairs() {
    MemoryManager_Free(g_lists.pairs);
    g_lists.pairs = nullptr;
    g_lists.pairCount = g_lists.pairCapacity = 0;
    const int32_t objects = Object_Count();

    bool someWithoutPhysics = false;
    for (int32_t index = 0; index < objects; ++index) {
        const CObject* object = Object_Find(index);
        if (object && !object->physics.usesPhysics) someWithoutPhysics = true;
    }
    const bool markOnly = someWithoutPhysics && (Option_GetFlags() & kOptionCollisionTree) != 0;
    // The pairs listed so far, either way round.
    std::unordered_set<uint64_t> listed;

    // A collision event against b is found in a's chain under b's own index or an ancestor's:
    // a pair whose lowest such index is at or above the bound of a's chain has none.
    std::vector<CObject*> found(size_t(objects > 0 ? objects : 0), nullptr);
    std::vector<int32_t> lowest(found.size());
    for (int32_t index = 0; index < objects; ++index) {
        found[size_t(index)] = Object_Find(index);
        lowest[size_t(index)] = found[size_t(index)] ? std::min(index, found[size_t(index)]->LowestAncestor()) : index;
    }
    for (int32_t a = 0; a < objects; ++a) {
        CObject* objectA = found[size_t(a)];
        if (!objectA) continue;
        const int32_t bound = objectA->ChainSubtypeBound(kEventCollision);
        if (bound == 0) continue;
        for (int32_t b = 0; b < objects; ++b) {
            if (lowest[size_t(b)] >= bound) continue;
            if (!objectA->FindEvent(kEventCollision, b)) continue;
            CObject* objectB = found[size_t(b)];
            if (markOnly) {
                objectA->flags |= kObjectFlagCollisionPair;
                if (objectB) objectB->flags |= kObjectFlagCollisionPair;
                continue;
            }
            if (!listed.insert(PairKey(a, b)).second) continue;
            objectA->flags |= kObjectFlagCollisionPair;
            if (objectB) objectB->flags |= kObjectFlagCollisionPair;
            AppendPair(CollisionPair{a, b, objectA, objectB, 1});
        }
    }
    g_lists.partners.assign(found.size(), {});
    for (int32_t k = 0; k < g_lists.pairCount; ++k) {
        const CollisionPair& p = g_lists.pairs[k];
        g_lists.partners[size_t(p.a)].push_back(p.b);
        if (p.b != p.a) g_lists.partners[size_t(p.b)].push_back(p.a);
    }
}

void ObjectLists_Build() {
    ObjectLists_BuildType(kEventCreate, 0);
    ObjectLists_BuildType(kEventDestroy, 0);
    ObjectLists_BuildType(kEventAlarm, 12);
    ObjectLists_BuildType(kEventStep, 16);
    for (ObjectEventObjects& list : g_lists.events[kEventCollision]) list.count = 0;
    // The keyboard phase raises key codes up to 255.
    ObjectLists_BuildType(kEventKeyboard, 255);
    ObjectLists_BuildType(kEventMouse, 128);
    ObjectLists_BuildType(kEventOther, 128);
    ObjectLists_BuildType(kEventDraw, 0);
    ObjectLists_BuildType(kEventKeyPress, 255);
    ObjectLists_BuildType(kEventKeyRelease, 255);
    ObjectLists_BuildType(kEventGesture, 128);
    ObjectLists_BuildType(kEventPreCreate, 0);
    ObjectLists_BuildCollisionPairs();
}

void ObjectLists_Free() {
    for (auto& type : g_lists.events)
        for (ObjectEventObjects& list : type) {
            MemoryManager_Free(list.objects);
            list = ObjectEventObjects{};
        }
    MemoryManager_Free(g_lists.pairs);
    g_lists.pairs = nullptr;
    g_lists.pairCount = g_lists.pairCapacity = 0;
    g_lists.partners.clear();
}

const ObjectEventObjects* ObjectLists_Get(int32_t type, int32_t subtype) {
    if (type < 0 || type >= kEventTypeCount || subtype < 0 || subtype >= kObjectListSubtypes) return nullptr;
    return &g_lists.events[type][subtype];
}

int32_t ObjectLists_PairCount() { return g_lists.pairCount; }

const CollisionPair* ObjectLists_Pair(int32_t index) {
    return (index >= 0 && index < g_lists.pairCount) ? &g_lists.pairs[index] : nullptr;
}

const std::vector<int32_t>& ObjectLists_Partners(int32_t object) {
    static const std::vector<int32_t> none;
    return object >= 0 && size_t(object) < g_lists.partners.size() ? g_lists.partners[size_t(object)] : none;
}

void ObjectLists_ForgetObject(const CObject* object) {
    for (int32_t i = 0; i < g_lists.pairCount; ++i) {
        CollisionPair& p = g_lists.pairs[i];
        if (p.objectA == object) p.objectA = nullptr;
        if (p.objectB == object) p.objectB = nullptr;
    }
}
