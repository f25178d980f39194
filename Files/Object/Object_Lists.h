// The per-event object lists: for each event (type, subtype) the objects that can receive it (in
// their own table or through an ancestor), so that an event phase costs nothing for objects
// without a handler; and the pairs of objects with collision events.
#pragma once

#include <cstdint>
#include <vector>

class CObject;

constexpr int32_t kObjectListSubtypes = 256;

struct ObjectEventObjects {
    int32_t count = 0;
    int32_t capacity = 0;
    int32_t* objects = nullptr;
};

struct CollisionPair {
    int32_t a;
    int32_t b;
    CObject* objectA;
    CObject* objectB;  // null when b names no object
    uint8_t inUse;
};

// Rebuilds every list, then the collision pairs.
void ObjectLists_Build();
// Clears the type's counts, then lists every object with the event for subtypes 0 to highest.
void ObjectLists_BuildType(int32_t type, int32_t highestSubtype);
void ObjectLists_BuildCollisionPairs();
// Frees every list and the pairs (shutdown).
void ObjectLists_Free();

// A deleted object leaves the collision pairs' records.
void ObjectLists_ForgetObject(const CObject* object);

// The objects of an event (null outside the lists).
const ObjectEventObjects* ObjectLists_Get(int32_t type, int32_t subtype);
int32_t ObjectLists_PairCount();
const CollisionPair* ObjectLists_Pair(int32_t index);
// The objects paired with the object, in the pairs' order (its own index once for a pair with
// itself); empty for an object in no pair.
const std::vector<int32_t>& ObjectLists_Partners(int32_t object);
