// obj_Path1 to obj_Path4: the pavement nodes. A pedestrian walks to the node in its Target; the node
// it reaches hands it the nearest node of the next kind (or of the previous kind when it walks the
// loop backward) and names itself as the pedestrian's PrevTarget. The pedestrians carry the whole
// route; a node keeps only the countdown of its periodic check.
#include "Game/Code/Walker.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// The kinds a node hands over to, forward and backward.
struct NodeOrder {
    int32_t forward, backward;
};
constexpr NodeOrder kPath1{obj::obj_Path2, obj::obj_Path4};
constexpr NodeOrder kPath2{obj::obj_Path3, obj::obj_Path1};
constexpr NodeOrder kPath3{obj::obj_Path4, obj::obj_Path2};
constexpr NodeOrder kPath4{obj::obj_Path1, obj::obj_Path3};

void HandOver(Scope& s, const Value& walker, const NodeOrder& order) {
    Instance self = s.self;
    // 1.
    if (!(GetOn(walker, v::Target) == self[b::id])) return;
    // 2.
    if (GetOn(walker, v::DirVar) == 1) {
        SetOn(walker, v::Target, instance_nearest(s, self[b::x], self[b::y], order.forward));
    } else {
        SetOn(walker, v::Target, instance_nearest(s, self[b::x], self[b::y], order.backward));
    }
    // 3.
    SetOn(walker, v::PrevTarget, self[b::id]);
}

void NodeCreate(Scope& s) {
    // 1.
    if (Global()[g::Debug] == 2) s.self[b::visible] = true;
    // 2.
    s.self[v::r] = 0;
}

void NodeStep(Scope& s, const NodeOrder& order) {
    Instance self = s.self;
    // 1.
    if (self[v::r] == 0) {
        self[v::r] = 4;
        const Value walker = instance_place(s, self[b::x], self[b::y], obj::obj_NPC);
        if (walker != kNoone) HandOver(s, walker, order);
    }
    // 2.
    if (self[v::r] > 0) self[v::r] -= 1;
}

}  // namespace

#define PATH_NODE_EVENTS(node, order)                  \
    QVL_FUNCTION(qvl_Object_##node##_Create_0) {       \
        QVL_SCOPE(s);                                  \
        NodeCreate(s);                                 \
        return result;                                 \
    }                                                  \
    QVL_FUNCTION(qvl_Object_##node##_Step_0) {         \
        QVL_SCOPE(s);                                  \
        NodeStep(s, order);                            \
        return result;                                 \
    }

PATH_NODE_EVENTS(obj_Path1, kPath1)
PATH_NODE_EVENTS(obj_Path2, kPath2)
PATH_NODE_EVENTS(obj_Path3, kPath3)
PATH_NODE_EVENTS(obj_Path4, kPath4)

// A Path1 node hands over only through its periodic check.
QVL_FUNCTION(qvl_Object_obj_Path1_Collision_124) {
    QVL_SCOPE(s);
    return result;
}

#define PATH_NODE_CONTACT(node, order)                  \
    QVL_FUNCTION(qvl_Object_##node##_Collision_124) {   \
        QVL_SCOPE(s);                                   \
        HandOver(s, s.other[b::id], order);             \
        return result;                                  \
    }

PATH_NODE_CONTACT(obj_Path2, kPath2)
PATH_NODE_CONTACT(obj_Path3, kPath3)
PATH_NODE_CONTACT(obj_Path4, kPath4)

}  // namespace game
