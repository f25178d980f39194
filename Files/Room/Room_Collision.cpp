#include "Files/Room/Room_Collision.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <utility>
#include <vector>

#include "Files/Debug/Debug_Profiler.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_EventCensus.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Lists.h"
#include "Files/Object/Object_Pass.h"
#include "Files/Object/Object_SpriteLookup.h"
#include "Files/Option/Option_Main.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_RTree.h"

namespace {

// The instances marked since the list was last emptied, most recently marked first. It is kept
// as an array in the order of marking, the first at the back, with a hole where an instance was
// marked again or left; each instance holds the number of its entry. Marking is an append and the
// walk from the first is a walk down the array, so that the processor fetches the instances
// ahead of the one it works on, where a linked list through the instances waits for each link.
// The array's numbers start at base: the emptied entries before the oldest one held are dropped
// without renumbering, and holes are squeezed out towards the latest one, so that a room that
// moves its instances every frame, in the order of their last moves, renumbers only the few that
// stand still. slot is the instance's field holding that number, -1 while it is on no list.
template <int32_t CInstance::*slot>
struct MarkList {
    std::vector<CInstance*> items;  // items[front..] are the list, oldest first
    size_t front = 0;
    size_t holes = 0;               // among items[front..]
    int32_t base = 0;               // the number of items[0]

    bool Holds(const CInstance* i) const { return i->*slot >= 0; }
    void Unlink(CInstance* i) {
        const int32_t k = i->*slot;
        if (k < 0) return;
        items[size_t(k - base)] = nullptr;
        ++holes;
        i->*slot = -1;
        while (front < items.size() && !items[front]) {
            ++front;
            --holes;
        }
    }
    // Every move of every instance comes here: the tidying is kept out of the way.
    void LinkAtHead(CInstance* i) {
        const int32_t k = i->*slot;
        // Already first (a setter marking again in the same step): nothing would change.
        if (k >= 0 && size_t(k - base) + 1 == items.size()) return;
        Unlink(i);
        if (CompactDue() || DropDue() || RenumberDue()) Tidy();
        i->*slot = base + int32_t(items.size());
        items.push_back(i);
    }
    // Holes are squeezed out once they are most of the list, so that the array stays within
    // twice the instances on it however long nothing empties it; the dropped entries go once
    // they are most of the array. Numbers stay far from the top of their range.
    bool CompactDue() const { return holes > 64 && holes * 2 > items.size() - front; }
    bool DropDue() const { return front > 64 && front * 2 > items.size(); }
    bool RenumberDue() const { return items.size() + size_t(base) > size_t(INT32_MAX / 2); }
    // Compacting can move front on so far that the dropping is due too; neither changes
    // RenumberDue.
    [[gnu::noinline]] void Tidy() {
        if (CompactDue()) Compact();
        if (DropDue()) DropFront();
        if (RenumberDue()) Renumber();
    }
    // The first instance, the trailing holes dropped on the way.
    CInstance* First() {
        while (items.size() > front && !items.back()) {
            items.pop_back();
            --holes;
        }
        return items.size() > front ? items.back() : nullptr;
    }
    // The first instance taken off; null when the list is empty. ahead asks the processor for the
    // fields the walk reads of the instance that many places further down.
    template <typename Fetch>
    CInstance* TakeFirst(size_t ahead, Fetch fetch) {
        CInstance* i = First();
        if (!i) return nullptr;
        if (items.size() > front + ahead)
            if (const CInstance* later = items[items.size() - 1 - ahead]) fetch(later);
        items.pop_back();
        i->*slot = -1;
        return i;
    }
    // The entries before front leave the array; the numbers held do not change.
    void DropFront() {
        items.erase(items.begin(), items.begin() + std::ptrdiff_t(front));
        base += int32_t(front);
        front = 0;
    }
    // The holes go: the entries older than the latest hole close up towards it, oldest first,
    // and only those are renumbered. In a room that moves its instances every frame in the
    // order of their last moves the latest hole is old, and few entries are older.
    void Compact() {
        size_t latest = items.size();
        while (latest > front && items[latest - 1]) --latest;
        size_t to = latest;
        for (size_t k = latest; k-- > front;) {
            CInstance* i = items[k];
            if (!i) continue;
            items[--to] = i;
            i->*slot = base + int32_t(to);
        }
        front = to;
        holes = 0;
    }
    // Every entry renumbered from 0.
    void Renumber() {
        size_t kept = 0;
        for (size_t k = front; k < items.size(); ++k) {
            CInstance* i = items[k];
            if (!i) continue;
            i->*slot = int32_t(kept);
            items[kept++] = i;
        }
        items.resize(kept);
        front = holes = 0;
        base = 0;
    }
    void UnlinkAll() {
        for (size_t k = front; k < items.size(); ++k)
            if (CInstance* i = items[k]) i->*slot = -1;
        items.clear();
        front = holes = 0;
        base = 0;
    }
    // From the first to the last.
    template <typename Visit>
    void ForEach(Visit visit) const {
        for (size_t k = items.size(); k-- > front;)
            if (items[k]) visit(items[k]);
    }
};

// How far ahead the walks of a list ask for the instances they will read.
constexpr size_t kFetchAhead = 8;

struct CollisionState {
    RTree* tree = nullptr;
    MarkList<&CInstance::dirty_slot> dirty;
    MarkList<&CInstance::candidate_slot> candidates;
    std::vector<std::pair<CInstance*, CInstance*>> pairs;
    int32_t pass = 0;
    int32_t tests = 0;
    int32_t hits = 0;
    bool inPhase = false;
    // Whether some object owns a collision event, as found at censusGeneration.
    bool censusFound = false;
    bool censusKnown = false;
    uint32_t censusGeneration = 0;
};
CollisionState g_collision;

// No object owns a collision event: no phase looks for pairs. Asked at every move, so the answer
// is kept until the objects or their events change.
bool NoCollisionEvents() {
    const uint32_t generation = Object_EventsGeneration();
    if (!g_collision.censusKnown || g_collision.censusGeneration != generation) {
        g_collision.censusFound = Object_AnyOwnsEventType(kEventCollision);
        g_collision.censusGeneration = generation;
        g_collision.censusKnown = true;
    }
    return !g_collision.censusFound;
}

RTreeRect RectOf(const InstanceBox& b) {
    return {std::min(b.left, b.right), std::min(b.top, b.bottom), std::max(b.left, b.right),
            std::max(b.top, b.bottom)};
}

InstanceBox BoxOf(const CInstance* i) { return {i->bbox_left, i->bbox_top, i->bbox_right, i->bbox_bottom}; }

bool HasCollisionsEnabled(const CInstance* i) { return i->object && (i->object->flags & kObjectFlagCollisions); }

void Insert(CInstance* instance) {
    g_collision.tree->InsertRect(RectOf(BoxOf(instance)), instance);
    instance->collision_entry = 1;
}

// Takes the instance's entry out: under the box it was filed under, else anywhere.
void RemoveEntry(CInstance* instance, const InstanceBox& box) {
    RTree* tree = g_collision.tree;
    if (!tree || !instance->collision_entry) return;
    tree->RemoveEntry(RectOf(box), instance);
    instance->collision_entry = 0;
}

RTreeLeafSlot* LeafSlot(CInstance* instance) { return &instance->collision_leaf; }

RTree& Tree() {
    if (!g_collision.tree) g_collision.tree = new RTree(&LeafSlot);
    return *g_collision.tree;
}

// Either object has a collision event against the other's.
bool WantsPair(const CInstance* a, const CInstance* b) {
    return (a->object && a->object->FindEvent(kEventCollision, b->object_index)) ||
           (b->object && b->object->FindEvent(kEventCollision, a->object_index));
}

void MoveBack(CInstance* i) {
    i->SetPosition(i->xprevious, i->yprevious);
    i->path_position = i->path_positionprevious;
}

void MoveBySpeed(CInstance* i) { i->SetPosition(i->x + i->hspeed, i->y + i->vspeed); }

// The pair meets: the other becomes a candidate, solid instances go back to where they were,
// both collision events run, and solid ones move on unless that makes them meet again. The pair
// index is read again after each event: an event may free either instance.
void HandlePair(size_t index, bool tree) {
    auto alive = [index] {
        const auto& p = g_collision.pairs[index];
        return p.first && p.second;
    };
    CInstance* c = g_collision.pairs[index].first;
    CInstance* e = g_collision.pairs[index].second;
    ++g_collision.hits;
    if (tree) g_collision.candidates.LinkAtHead(e);
    const bool solid = c->solid || e->solid;
    if (solid) {
        MoveBack(c);
        MoveBack(e);
    }
    PerformEvent_ForInstance(c, e, kEventCollision, e->object_index);
    if (!alive()) return;
    PerformEvent_ForInstance(e, c, kEventCollision, c->object_index);
    if (!alive() || !solid) return;
    c->FollowPath();
    e->FollowPath();
    MoveBySpeed(c);
    MoveBySpeed(e);
    if (c->CollisionInstance(e, true)) {
        MoveBack(c);
        MoveBack(e);
    }
}

bool MeetsForPhase(CInstance* a, CInstance* b) {
    return a->CollisionInstance(b, true) && !a->deactivated && !b->deactivated;
}

struct PhaseSearch {
    CInstance* candidate;
};

bool PairCallback(CInstance* e, void* user) {
    CInstance* c = static_cast<PhaseSearch*>(user)->candidate;
    ++g_collision.tests;
    if (e != c && Collision_IsSearchable(e) && e->collision_pass != g_collision.pass && WantsPair(c, e))
        Collision_AddPair(c, e);
    return true;
}

// A precise animated mask can change while the instance stands still.
bool KeepsTesting(CInstance* c) {
    SpriteCollisionInfo info;
    return c->precise && Sprite_GetCollisionInfo(c->CollisionSpriteIndex(), &info) && info.frameCount > 1;
}

void TreePhase() {
    std::vector<CInstance*> kept;
    auto& list = g_collision.candidates;
    if (g_collision.tree && NoCollisionEvents()) {
        // Without a collision event in the game no pair is wanted: nothing is searched, and the
        // moved instances' entries wait on the dirty list for the next query, which refreshes
        // them first as it always does. Moves did not make candidates; new instances did.
        while (CInstance* c = list.First()) {
            list.Unlink(c);
            if (c->precise && Collision_IsSearchable(c) && KeepsTesting(c)) kept.push_back(c);
        }
    } else if (g_collision.tree) {
        Collision_UpdateDirty();
        while (CInstance* c = list.First()) {
            if (!Collision_IsSearchable(c)) {
                list.Unlink(c);
                continue;
            }
            PhaseSearch search{c};
            g_collision.tree->Search(RectOf(BoxOf(c)), PairCallback, &search);
            list.Unlink(c);
            if (KeepsTesting(c)) kept.push_back(c);
            c->collision_pass = g_collision.pass;
        }
    }
    ++g_collision.pass;
    list.UnlinkAll();
    for (CInstance* c : kept) g_collision.candidates.LinkAtHead(c);

    for (size_t k = 0; k < g_collision.pairs.size(); ++k) {
        CInstance* c = g_collision.pairs[k].first;
        CInstance* e = g_collision.pairs[k].second;
        if (!c || !e || !MeetsForPhase(c, e)) continue;
        HandlePair(k, true);
    }
}

void ListPhase() {
    for (int32_t k = 0; k < ObjectLists_PairCount(); ++k) {
        const CollisionPair* pair = ObjectLists_Pair(k);
        if (!pair || !pair->inUse || !pair->objectA || !pair->objectB) continue;
        CObject* a = pair->objectA;
        CObject* b = pair->objectB;
        if (a->instances.count == 0) continue;
        const uint64_t p = Run_NextPass();
        auto current = [p](const CInstance* i) { return i && i->IsActive() && i->creation_stamp <= p; };
        for (ObjectInstanceNode* na = a->instances.head; na; na = na->next) {
            CInstance* ia = na->instance;
            if (!current(ia)) continue;
            for (ObjectInstanceNode* nb = b->instances.head; nb; nb = nb->next) {
                CInstance* ib = nb->instance;
                if (!current(ib) || !current(ia) || !ia->CollisionInstance(ib, true)) continue;
                g_collision.pairs.clear();
                g_collision.pairs.emplace_back(ia, ib);
                if (MeetsForPhase(ia, ib)) HandlePair(0, false);
                // An event freed one of them: the lists walked here changed under the walk.
                if (!g_collision.pairs[0].first || !g_collision.pairs[0].second) {
                    g_collision.pairs.clear();
                    return;
                }
            }
        }
    }
    g_collision.pairs.clear();
}

}  // namespace

RTree* Collision_GetTree() { return g_collision.tree; }

void Collision_MarkDirty(CInstance* instance) {
    if (instance && Collision_TreeEnabled()) Collision_MarkDirtyInTree(instance);
}

void Collision_MarkDirtyInTree(CInstance* instance) {
    g_collision.dirty.LinkAtHead(instance);
    // A candidate is an instance the next phase searches pairs for: none in a game without
    // collision events, whose phase searches nothing.
    if (!NoCollisionEvents()) g_collision.candidates.LinkAtHead(instance);
}

void Collision_UpdateDirty() {
    auto fetch = [](const CInstance* later) { later->FetchHotFields(); };
    while (CInstance* i = g_collision.dirty.TakeFirst(kFetchAhead, fetch))
        if (i->IsActive()) i->ComputeBoundingBox(true);
}

void Collision_AddInstance(CInstance* instance) {
    if (!instance || !Collision_TreeEnabled()) return;
    Tree();
    instance->ComputeBoundingBox(true);
    g_collision.candidates.LinkAtHead(instance);
}

void Collision_UpdateEntry(CInstance* instance, const InstanceBox& oldBox) {
    if (!Collision_TreeEnabled() || !instance->IsActive() || !HasCollisionsEnabled(instance)) return;
    // Only instances of the running room are filed.
    if (Instance_FindById(instance->id) != instance) return;
    Tree();
    RemoveEntry(instance, oldBox);
    Insert(instance);
}

void Collision_RemoveInstance(CInstance* instance) {
    RemoveEntry(instance, BoxOf(instance));
    g_collision.dirty.Unlink(instance);
    g_collision.candidates.Unlink(instance);
    if (g_collision.inPhase) {
        for (auto& pair : g_collision.pairs)
            if (pair.first == instance || pair.second == instance) pair = {nullptr, nullptr};
    }
}

void Collision_DeleteTree() {
    delete g_collision.tree;
    g_collision.tree = nullptr;
}

void Collision_RebuildTree() {
    Collision_DeleteTree();
    Tree();
    CRoom* room = Room_GetCurrent();
    if (!room) return;
    for (CInstance* i = room->active.first; i; i = i->next) i->collision_entry = 0;
    for (CInstance* i = room->active.first; i; i = i->next) {
        if (!i->IsActive() || !HasCollisionsEnabled(i)) continue;
        if (!i->bbox_dirty)
            Insert(i);
        else
            i->ComputeBoundingBox(true);
    }
}

void Collision_Free() {
    g_collision.censusKnown = false;
    Collision_DeleteTree();
    g_collision.dirty.UnlinkAll();
    g_collision.candidates.UnlinkAll();
    g_collision.pairs.clear();
    g_collision.pairs.shrink_to_fit();
}

bool Collision_IsSearchable(const CInstance* i) {
    return i && i->IsActive() && i->constructed == 1 && Instance_FindById(i->id) == i;
}

void Collision_AddPair(CInstance* a, CInstance* b) { g_collision.pairs.emplace_back(a, b); }

void Run_CollisionEvents() {
    ProfileScope section(kProfileEngine, kProfHandleCollision);
    g_collision.pairs.clear();
    g_collision.tests = 0;
    g_collision.hits = 0;
    g_collision.inPhase = true;
    if (Collision_TreeEnabled())
        TreePhase();
    else
        ListPhase();
    g_collision.inPhase = false;
}

CollisionStatistics Collision_GetStatistics() {
    return {g_collision.pass, g_collision.tests, g_collision.hits};
}

int32_t Collision_PairCount() { return int32_t(g_collision.pairs.size()); }

void Collision_GetPair(int32_t index, CInstance** a, CInstance** b) {
    const bool in = index >= 0 && index < Collision_PairCount();
    *a = in ? g_collision.pairs[size_t(index)].first : nullptr;
    *b = in ? g_collision.pairs[size_t(index)].second : nullptr;
}

int32_t Collision_GetCandidates(CInstance** out, int32_t capacity) {
    int32_t n = 0;
    g_collision.candidates.ForEach([&](CInstance* i) {
        if (n < capacity) out[n] = i;
        ++n;
    });
    return n;
}

bool Collision_IsCandidate(const CInstance* instance) {
    return g_collision.candidates.Holds(instance);
}

bool Collision_IsDirty(const CInstance* instance) { return g_collision.dirty.Holds(instance); }
