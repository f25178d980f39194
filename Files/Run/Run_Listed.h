// The walk the frame step's event phases share: every instance of every object listed for an
// event, in list order.
#pragma once

#include <cstdint>
#include <vector>

#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Lists.h"

// Whether an event phase that took pass runs events for the instance: active, and not created
// since the phase began.
inline bool Run_TakesPart(const CInstance* instance, uint64_t pass) {
    return instance->IsActive() && instance->creation_stamp <= pass;
}

// An object's instance list as an array of its nodes and their instances, kept from walk to walk
// while no such list changes: from the array a walk fetches instances ahead instead of waiting on
// each node.
struct ListedNode {
    ObjectInstanceNode* node;
    CInstance* instance;
};
const std::vector<ListedNode>& Run_ListedNodes(int32_t objectIndex, const ObjectInstanceList& list);

// Calls visit(instance) for every instance of every object listed for the event that takes part
// in the phase that took pass. The next instance is taken before the visit, so the visit may
// create or destroy instances: when a visit changes an object's list the walk goes on along the
// nodes from the one it had taken.
template <typename Visit>
void Run_ForEachListed(int32_t type, int32_t subtype, uint64_t pass, Visit visit) {
    constexpr size_t kFetchAhead = 16;
    const ObjectEventObjects* list = ObjectLists_Get(type, subtype);
    if (!list) return;
    for (int32_t k = 0; k < list->count; ++k) {
        const int32_t index = list->objects[k];
        CObject* object = index >= 0 ? Object_Find(index) : nullptr;
        if (!object) continue;
        const std::vector<ListedNode>& items = Run_ListedNodes(index, object->instances);
        const uint64_t changes = ObjectInstanceList::changes;
        const size_t n = items.size();
        for (size_t at = 0; at < n; ++at) {
            if (at + kFetchAhead < n) {
                const CInstance* ahead = items[at + kFetchAhead].instance;
                ahead->FetchHotFields();
                // What an event's code reads first: the object's header, its member cache and
                // the variable list's pointer after it (72 bytes from a 16-byte boundary, so two
                // lines at most).
                __builtin_prefetch(ahead);
                __builtin_prefetch(&ahead->variables);
            }
            ObjectInstanceNode* next = at + 1 < n ? items[at + 1].node : nullptr;
            CInstance* instance = items[at].instance;
            if (Run_TakesPart(instance, pass)) visit(instance);
            if (ObjectInstanceList::changes == changes) continue;
            while (next) {
                ObjectInstanceNode* after = next->next;
                if (Run_TakesPart(next->instance, pass)) visit(next->instance);
                next = after;
            }
            break;
        }
    }
}
