#include "Files/Object/Object_EventCensus.h"

#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"

// An instance's object finds an event in itself or an ancestor, so an event no object owns is
// found for no instance. Objects are few beside instances: these walks are cheap next to a pass.

namespace {

struct Census {
    int32_t type;
    int32_t subtype;  // -1: any
    bool needCode;
    bool found = false;
};

bool Counts(const CEvent* event, bool needCode) { return event && event->IsPresent() && (!needCode || event->code); }

void Look(CObject* object, void* context) {
    auto* census = static_cast<Census*>(context);
    if (census->found || !object) return;
    const ObjectEventList& list = object->eventLists[census->type];
    if (census->subtype >= 0) {
        census->found = census->subtype < list.count && Counts(list.events[census->subtype], census->needCode);
        return;
    }
    for (int32_t s = 0; s < list.count && !census->found; ++s) census->found = Counts(list.events[s], census->needCode);
}

bool AnyOwns(int32_t type, int32_t subtype, bool needCode) {
    if (type < 0 || type >= kEventTypeCount) return false;
    Census census{type, subtype, needCode};
    Object_ForEach(Look, &census);
    return census.found;
}

}  // namespace

bool Object_AnyOwnsEvent(int32_t type, int32_t subtype) { return subtype >= 0 && AnyOwns(type, subtype, true); }

bool Object_AnyOwnsEventType(int32_t type) { return AnyOwns(type, -1, false); }
