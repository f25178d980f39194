// The walk the frame step's event phases share: every instance of every object listed for an
// event, in list order.
#pragma once

#include <cstdint>

#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Lists.h"

// Whether an event phase that took pass runs events for the instance: active, and not created
// since the phase began.
inline bool Run_TakesPart(const CInstance* instance, uint64_t pass) {
    return instance->IsActive() && instance->creation_stamp <= pass;
}

// Calls visit(instance) for every instance of every object listed for the event that takes part
// in the phase that took pass. The next instance is taken before the visit, so the visit may
// create or destroy instances.
template <typename Visit>
void Run_ForEachListed(int32_t type, int32_t subtype, uint64_t pass, Visit visit) {
    const ObjectEventObjects* list = ObjectLists_Get(type, subtype);
    if (!list) return;
    for (int32_t k = 0; k < list->count; ++k) {
        CObject* object = Object_Find(list->objects[k]);
        if (!object) continue;
        for (ObjectInstanceNode* node = object->instances.head; node;) {
            ObjectInstanceNode* next = node->next;
            CInstance* instance = node->instance;
            // The next instance's memory is fetched while this one runs its event.
            if (next) __builtin_prefetch(next->instance);
            if (Run_TakesPart(instance, pass)) visit(instance);
            node = next;
        }
    }
}
