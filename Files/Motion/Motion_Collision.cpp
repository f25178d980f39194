/*
 * Answers which instance a point, shape or moved instance touches, and which lies nearest or
 * furthest. A target is an object index, an instance id from kObjectIndexLimit up, or kAll.
 * Candidates come either from the instance lists through WalkTarget or from the room's tree
 * through SearchTree and SearchTreeLine, and the same exact test then decides on each.
 * Collision_ResolveTarget picks the route for most tree-capable queries. Every tree search here
 * follows a call of Collision_UpdateDirty. If several instances match, the first one met wins, so
 * the two routes may return different ones.
 */
#include "Files/Motion/Motion_Collision.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "Files/Debug/Debug_Error.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Class.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Collision.h"
#include "Files/Room/Room_RTree.h"
#include "Files/Support/Support_Various.h"
#include "Platform/Double.h"

namespace {

constexpr int32_t kAll = -3;
constexpr int32_t kSelf = -1;
constexpr int32_t kOther = -2;
constexpr int32_t kViaTree = 1;
constexpr int32_t kViaLists = 2;

bool IsLive(const CInstance* i) { return i && i->IsActive(); }

// The pixel column or row a coordinate lies in.
int32_t Cell(double v) { return Double_ToInt32(std::floor(v)); }

// The box sides may be stored in either order, while the rectangle is built with the smaller one
// first.
RTreeRect BoxRect(const CInstance* i) {
    return {std::min(i->bbox_left, i->bbox_right), std::min(i->bbox_top, i->bbox_bottom),
            std::max(i->bbox_left, i->bbox_right), std::max(i->bbox_top, i->bbox_bottom)};
}

// The first live instance of the target, in list order, that passes the test.
template <typename Test>
CInstance* WalkTarget(int32_t target, Test&& test) {
    if (target == kAll) {
        CRoom* room = Room_GetCurrent();
        for (CInstance* i = room ? room->active.first : nullptr; i; i = i->next)
            if (IsLive(i) && test(i)) return i;
        return nullptr;
    }
    if (target >= kObjectIndexLimit) {
        CInstance* i = Instance_FindById(target);
        return (IsLive(i) && test(i)) ? i : nullptr;
    }
    CObject* object = target >= 0 ? Object_Find(target) : nullptr;
    for (ObjectInstanceNode* n = object ? object->descendants.head : nullptr; n; n = n->next)
        if (IsLive(n->instance) && test(n->instance)) return n->instance;
    return nullptr;
}

// Does a tree entry belong to the target?
bool Belongs(const CInstance* c, int32_t target) {
    if (!Collision_IsSearchable(c)) return false;
    if (target == kAll) return true;
    if (target >= kObjectIndexLimit) return c->id == target;
    return c->object_index == target || (c->object && c->object->IsChildOf(target));
}

// Carries the target, the test and the result through the untyped user pointer of the tree. Only
// the address of the test is kept, which is enough because the search ends before the caller's
// test does.
template <typename Test>
struct TreeQuery {
    int32_t target;
    Test* test;
    CInstance* found;

    static bool Visit(CInstance* c, void* user) {
        auto* q = static_cast<TreeQuery*>(user);
        // True lets the search go on to the next entry; false below ends it at the first match.
        if (!Belongs(c, q->target) || !(*q->test)(c)) return true;
        q->found = c;
        return false;
    }
};

// The first entry of the target under the rectangle that passes the test (none without a tree).
template <typename Test>
CInstance* SearchTree(const RTreeRect& rect, int32_t target, Test&& test) {
    RTree* tree = Collision_GetTree();
    if (!tree) return nullptr;
    // A test passed as a named variable makes Test a reference type, and a pointer to a reference
    // cannot be formed, so the reference is stripped.
    TreeQuery<std::remove_reference_t<Test>> query{target, &test, nullptr};
    tree->Search(rect, &decltype(query)::Visit, &query);
    return query.found;
}

// Works like SearchTree but hands the tree the segment itself instead of a rectangle.
template <typename Test>
CInstance* SearchTreeLine(float x1, float y1, float x2, float y2, int32_t target, Test&& test) {
    RTree* tree = Collision_GetTree();
    if (!tree) return nullptr;
    TreeQuery<std::remove_reference_t<Test>> query{target, &test, nullptr};
    tree->SearchLine(x1, y1, x2, y2, &decltype(query)::Visit, &query);
    return query.found;
}

// The rectangle of pixels a shape query reaches into.
RTreeRect QueryRect(float x1, float y1, float x2, float y2) {
    // Corners may come in any order: x from 10.7 to 3.2 gives columns 3 to 10. Flooring puts -0.5
    // in column -1.
    return {Cell(std::min(x1, x2)), Cell(std::min(y1, y2)), Cell(std::max(x1, x2)), Cell(std::max(y1, y2))};
}

// The list form of a shape query: not me skips the caller, and an instance id that is the caller
// finds nothing at once.
template <typename Test>
CInstance* WalkShape(CInstance* self, int32_t target, bool notMe, Test&& test) {
    if (notMe && self && target == self->id) return nullptr;
    return WalkTarget(target, [&](CInstance* i) { return !(notMe && i == self) && test(i); });
}

template <typename Test>
CInstance* TreeShape(CInstance* self, const RTreeRect& rect, int32_t target, bool notMe, Test&& test) {
    // Must come before the search, so that pending changes are in the tree when it is read.
    Collision_UpdateDirty();
    return SearchTree(rect, target, [&](CInstance* i) { return !(notMe && i == self) && test(i); });
}

// Self stands at (x, y) for the length of a test and then goes back.
class ProbePosition {
public:
    // Needs a non-null self. The old position is saved by the initialisers, before the body moves
    // the instance.
    ProbePosition(CInstance* self, float x, float y) : m_self(self), m_x(self->x), m_y(self->y) {
        self->SetPosition(x, y);
    }
    // Runs on each way out of the scope, after the return value has been worked out at the probe
    // position.
    ~ProbePosition() { m_self->SetPosition(m_x, m_y); }
    // A copy would put the instance back a second time.
    ProbePosition(const ProbePosition&) = delete;
    ProbePosition& operator=(const ProbePosition&) = delete;

private:
    CInstance* m_self;
    float m_x, m_y;
};

bool PlaceMeetsNothing(CInstance* self, float x, float y, bool solidOnly) {
    // Without an instance nothing can be in the way, so the place counts as empty and free.
    if (!self) return true;
    ProbePosition probe(self, x, y);
    auto meets = [&](CInstance* c) {
        return c->id != self->id && (!solidOnly || c->solid) && c->CollisionInstance(self, true);
    };
    if (Collision_TreeEnabled()) {
        Collision_UpdateDirty();
        // The search uses the box at the probe position, so it is brought up to date after the
        // move.
        self->UpdateBoundingBox();
        return SearchTree(BoxRect(self), kAll, meets) == nullptr;
    }
    return WalkTarget(kAll, meets) == nullptr;
}

// The live instance of the target whose squared distance to (x, y) wins by better.
template <typename Better>
CInstance* Extreme(float x, float y, int32_t target, double start, Better&& better) {
    // Instance ids and the negative targets other than kAll have no nearest or furthest.
    if (target >= kObjectIndexLimit || (target < 0 && target != kAll)) return nullptr;
    CInstance* best = nullptr;
    double bestDistance = start;
    // The test returns false even for a better candidate, so WalkTarget visits them all and its
    // own result is ignored. Squared distances order the same way as real ones: an offset of (3,
    // 4) counts as 25.
    WalkTarget(target, [&](CInstance* i) {
        const double dx = double(i->x) - x, dy = double(i->y) - y;
        const double d = dx * dx + dy * dy;
        if (better(d, bestDistance)) {
            bestDistance = d;
            best = i;
        }
        return false;
    });
    return best;
}

}  // namespace

// Chooses the route: kViaTree, kViaLists, or -1 when the target can match nothing. That -1 is a
// result and has nothing to do with kSelf. Self and other must be turned into ids beforehand,
// since negative targets besides kAll name no object.
int32_t Collision_ResolveTarget(int32_t target, CObject** object) {
    if (object) *object = nullptr;
    if (target >= kObjectIndexLimit || !Collision_TreeEnabled()) return kViaLists;
    if (target == kAll) return kViaTree;
    CObject* found = target >= 0 ? Object_Find(target) : nullptr;
    if (!found) return -1;
    if (object) *object = found;
    // Before any tree exists there is nothing to find: the (absent) tree answers.
    const RTree* tree = Collision_GetTree();
    const int32_t level = tree ? tree->RootLevel() : 0;
    // With fewer instances than the tree has levels, walking them costs less than descending. For
    // a root level of 3, two instances go by the lists and three by the tree.
    return found->descendants.count < level ? kViaLists : kViaTree;
}

// Goes through the lists whether or not the tree is enabled.
CInstance* Command_CollisionPoint(CInstance* self, float x, float y, int32_t target, bool precise, bool notMe) {
    return WalkShape(self, target, notMe, [&](CInstance* i) { return i->CollisionPoint(x, y, precise); });
}

CInstance* Command_CollisionEllipse(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                    bool precise, bool notMe) {
    return WalkShape(self, target, notMe,
                     [&](CInstance* i) { return i->CollisionEllipse(x1, y1, x2, y2, precise); });
}

CInstance* Command_CollisionRectangle(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                      bool precise, bool notMe) {
    // The test keeps the exact corners; the whole-pixel rectangle only narrows down the
    // candidates.
    auto test = [&](CInstance* i) { return i->CollisionRectangle(x1, y1, x2, y2, precise); };
    switch (Collision_ResolveTarget(target, nullptr)) {
        case kViaTree:
            return TreeShape(self, QueryRect(x1, y1, x2, y2), target, notMe, test);
        case kViaLists:
            return WalkShape(self, target, notMe, test);
        default:
            return nullptr;
    }
}

CInstance* Command_CollisionLine(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                 bool precise, bool notMe) {
    auto test = [&](CInstance* i) { return i->CollisionLine(x1, y1, x2, y2, precise); };
    switch (Collision_ResolveTarget(target, nullptr)) {
        case kViaTree:
            Collision_UpdateDirty();
            return SearchTreeLine(x1, y1, x2, y2, target,
                                  [&](CInstance* i) { return !(notMe && i == self) && test(i); });
        case kViaLists:
            return WalkShape(self, target, notMe, test);
        default:
            return nullptr;
    }
}

// Considers every live instance of the target, the caller included, since no self is passed in.
CInstance* Command_InstancePosition(float x, float y, int32_t target) {
    return WalkTarget(target, [&](CInstance* i) { return i->CollisionPoint(x, y, true); });
}

bool Command_PositionMeeting(float x, float y, int32_t target) { return Command_InstancePosition(x, y, target) != nullptr; }

bool Instance_PositionMeeting(CInstance* self, CInstance* other, float x, float y, int32_t target) {
    // An instance id takes the list route, where it is looked up directly. If self or other is
    // null the target stays negative and finds nothing.
    if (target == kSelf && self) target = self->id;
    if (target == kOther && other) target = other->id;
    switch (Collision_ResolveTarget(target, nullptr)) {
        case kViaLists:
            return Command_PositionMeeting(x, y, target);
        case kViaTree: {
            Collision_UpdateDirty();
            // The point is read as the pixel it lies in.
            const int32_t px = Cell(x), py = Cell(y);
            return SearchTree({px, py, px, py}, target, [&](CInstance* i) {
                       return i->CollisionPoint(float(px), float(py), true);
                   }) != nullptr;
        }
        default:
            return false;
    }
}

// Self is moved only for the length of the test, and is skipped as a candidate. A null self gives
// null.
CInstance* Command_InstancePlace(CInstance* self, float x, float y, int32_t target) {
    if (!self) return nullptr;
    const int32_t way = Collision_ResolveTarget(target, nullptr);
    // Leaves before the probe, so self is not moved when there is nothing to search.
    if (way != kViaTree && way != kViaLists) return nullptr;
    ProbePosition probe(self, x, y);
    auto meets = [&](CInstance* c) { return c != self && c->CollisionInstance(self, true); };
    if (way == kViaLists) return WalkTarget(target, meets);
    Collision_UpdateDirty();
    // BoxRect reads the stored sides directly, so a box made stale by the move has to be
    // recomputed first.
    if (self->bbox_dirty) self->ComputeBoundingBox(false);
    return SearchTree(BoxRect(self), target, meets);
}

bool Command_PlaceMeeting(CInstance* self, int32_t target, float x, float y) {
    return Command_InstancePlace(self, x, y, target) != nullptr;
}

// Counts any other instance as an obstacle, whereas Command_PlaceFree counts only solid ones.
bool Command_PlaceEmpty(CInstance* self, float x, float y) { return PlaceMeetsNothing(self, x, y, false); }

bool Command_PlaceFree(CInstance* self, float x, float y) { return PlaceMeetsNothing(self, x, y, true); }

CInstance* Command_InstanceNearest(float x, float y, int32_t target) {
    // Strict comparison keeps the earlier of two equally distant instances;
    // Command_InstanceFurthest does the same.
    return Extreme(x, y, target, 3.4028234663852886e38, [](double d, double best) { return d < best; });
}

CInstance* Command_InstanceFurthest(float x, float y, int32_t target) {
    // Starting below zero lets an instance exactly at (x, y), with distance 0, still be chosen.
    return Extreme(x, y, target, -1.0, [](double d, double best) { return d > best; });
}
