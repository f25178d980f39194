#include "Files/Object/Object_EventCensus.h"

#include <vector>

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

// The drawing asks for the same few events in every pass of every frame: the answers are kept
// while the objects and their events stay.
bool Object_AnyOwnsEvent(int32_t type, int32_t subtype) {
    if (subtype < 0) return false;
    struct Answer {
        int32_t type, subtype;
        bool any;
    };
    static std::vector<Answer> known;
    static uint32_t generation = 0;
    if (generation != Object_EventsGeneration()) {
        known.clear();
        generation = Object_EventsGeneration();
    }
    for (const Answer& a : known)
        if (a.type == type && a.subtype == subtype) return a.any;
    const bool any = AnyOwns(type, subtype, true);
    known.push_back(Answer{type, subtype, any});
    return any;
}

bool Object_AnyOwnsEventType(int32_t type) { return AnyOwns(type, -1, false); }
