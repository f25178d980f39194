// The collision tree and the collision phase. With the game option that keeps instances in the
// spatial tree, every instance of the running room whose object has collisions enabled has an
// entry under its bounding box; changes that can move a box put the instance on the dirty list
// (its entry is refreshed before the next search) and on the candidate list (the next collision
// phase tests it). Without the option the phase walks the object pairs with collision events.
#pragma once

#include <cstdint>

#include "Files/Option/Option_Main.h"

class CInstance;
class RTree;

// An instance's bounding box, inclusive pixels.
struct InstanceBox {
    int32_t left, top, right, bottom;
};

// True when the game keeps instances in the tree.
inline bool Collision_TreeEnabled() { return Option_Is(kOptionCollisionTree); }
// The tree; null until the first instance was added.
RTree* Collision_GetTree();

// The instance's tree entry must be refreshed and, when some object has a collision event, the
// next collision phase must test it.
void Collision_MarkDirty(CInstance* instance);
// Collision_MarkDirty from a caller that knows the game keeps instances in the tree.
void Collision_MarkDirtyInTree(CInstance* instance);
// Refreshes the entries of the instances on the dirty list and empties it.
void Collision_UpdateDirty();
// A new instance of the running room: its entry (the tree is made when there is none), and it
// is a candidate of the next phase.
void Collision_AddInstance(CInstance* instance);
// Called when a box was computed: the entry moves from the old box to the new one.
void Collision_UpdateEntry(CInstance* instance, const InstanceBox& oldBox);
// The instance goes away: its entry and its places on the dirty and candidate lists.
void Collision_RemoveInstance(CInstance* instance);
// The room drops the tree before it frees many instances at once, then rebuilds it from the
// instances left in its active list.
void Collision_DeleteTree();
void Collision_RebuildTree();
// Shutdown: the tree, both lists and the pair array.
void Collision_Free();

// Whether a search may report the instance: alive (not marked, not deactivated, fully
// constructed) and an instance of the running room (entries of a parked persistent room and of
// scratch instances stay out of the answers).
bool Collision_IsSearchable(const CInstance* instance);

// The frame step's collision phase.
void Run_CollisionEvents();
void Collision_AddPair(CInstance* a, CInstance* b);

// What the last phase did, and the state it leaves for the next one (statistics and tests).
struct CollisionStatistics {
    int32_t pass;   // the pass number the next phase uses
    int32_t tests;  // tree entries visited by the last phase's searches
    int32_t hits;   // pairs of the last phase that met
};
CollisionStatistics Collision_GetStatistics();
int32_t Collision_PairCount();
// The pair recorded at index; nulls for an instance freed while the phase ran.
void Collision_GetPair(int32_t index, CInstance** a, CInstance** b);
// The candidates of the next phase in list order; the count (at most capacity written).
int32_t Collision_GetCandidates(CInstance** out, int32_t capacity);
bool Collision_IsCandidate(const CInstance* instance);
bool Collision_IsDirty(const CInstance* instance);
