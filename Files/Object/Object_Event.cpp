/*
 * Builds an event's code record from the game data and starts the code of events and timeline
 * moments. PerformEvent finds an event through the parent chain and passes it to Event_RunFound,
 * which holds the nesting limit and sets the current event; the other PerformEvent forms add
 * checks in front of it. Timeline moments take their own path through callbacks that must be
 * installed first, as Timeline_RunMoment does nothing without them.
 */
#include "Files/Object/Object_Event.h"
#include "Platform/ModuleState.h"

#include "Files/Base/GameData.h"
#include "Files/Code/Code_Bound.h"
#include "Files/Code/Code_Main.h"
#include "Files/Code/Code_Record.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Code/Code_CurrentEvent.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_EventCensus.h"
#include "Files/Room/Room_Class.h"
#include "Files/Code/Code_Pending.h"
#include "Files/Script/Script_Main.h"
#include "Platform/MemoryManager.h"

int32_t g_eventDepth = 0;
bool g_eventArgumentRelative = false;

namespace {

TimelineMomentSource g_timelines{};

// An action record is 14 words; the eighth (at +32) is the code index.
constexpr uint32_t kActionRecordSize = 14 * 4;
constexpr uint32_t kActionCodeIndex = 32;

// The events that still run for persistent instances or in a persistent room while a room
// change is pending.
bool RunsDuringRoomChange(int32_t type) {
    // Clean-up is not listed because Event_Allowed settles it before this filter is asked.
    return type == kEventCreate || type == kEventDestroy || type == kEventAlarm || type == kEventOther ||
           type == kEventPreCreate;
}

}  // namespace

void* CEvent::operator new(size_t size) { return MemoryManager_Alloc(uint32_t(size), __FILE__, __LINE__, true); }
void CEvent::operator delete(void* block) { MemoryManager_Free(block); }

CEvent::~CEvent() { delete code; }

bool CEvent::LoadFromChunk(const GameChunk& chunk, uint32_t actionListOffset) {
    uint32_t count = 0;
    // The bound on count also covers wrap-around: a count of 0x40000001 times 4 is 4 in 32 bits
    // and would pass the range test alone.
    if (!GameData_U32(actionListOffset, &count) || !GameData_Range(actionListOffset + 4, count * 4) ||
        count > (1u << 20)) {
        GameData_Malformed(chunk.tag, "the action list at %u does not fit in the file", actionListOffset);
        return false;
    }
    // An empty list is valid and leaves text as it was, null for a new event, so IsPresent stays
    // false.
    if (count == 0) return true;
    uint32_t action = 0;
    // The result needs no test: count is at least 1 here and the range test covered this word.
    GameData_U32(actionListOffset + 4, &action);
    if (action == 0 || !GameData_Range(action, kActionRecordSize)) {
        GameData_Malformed(chunk.tag, "the action at %u lies outside the file", action);
        return false;
    }
    if (!Code_GameHasCode()) return true;
    uint32_t word = 0;
    GameData_U32(action + kActionCodeIndex, &word);
    const int32_t codeIndex = int32_t(word);
    if (!Code_IndexIsValid(codeIndex, true)) {
        GameData_Malformed(chunk.tag, "an action names the code %d of %d", codeIndex, Code_IndexCount());
        return false;
    }
    // The old record goes only after every check has passed, so a failed load keeps the earlier
    // code.
    delete code;
    code = new CCode(codeIndex, 0);
    // Makes Object_AnyOwnsEvent drop its remembered answers.
    Object_NoteEventsChanged();
    // IsPresent tests only for a non-null pointer. The literal is not owned, and the destructor
    // frees code alone.
    text = "";
    return true;
}

void Event_NestingFailure() {
    ++g_eventDepth;
    Error_ShowAction("PerformEvent recursion depth failure - check for infinite loops, check objects for parenting", true);
    --g_eventDepth;
}

bool Event_AllowedDuringRoomChange(const CInstance* self, int32_t type) {
    const CRoom* room = Room_GetCurrent();
    const bool persistent = (self && self->persistent) || (room && room->persistent);
    return persistent && RunsDuringRoomChange(type);
}

void Event_Look(EventLookup* lookup, int32_t objectIndex) {
    lookup->objectIndex = objectIndex;
    // A null result is remembered too, so an object without the event is not searched again on the
    // next instance.
    lookup->event = Event_Find(objectIndex, lookup->type, lookup->subtype, &lookup->owner);
    lookup->valid = true;
}

void PerformEvent(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t subtype) {
    int32_t owner = 0;
    // owner is the object whose table held the event: if object 7 inherits it from object 3, the
    // current event names 3.
    CEvent* event = Event_Find(objectIndex, type, subtype, &owner);
    Event_RunFound(self, other, event, owner, type, subtype);
}

void PerformEvent_IfAllowed(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t subtype) {
    if (Event_Allowed(self, type)) PerformEvent(self, other, objectIndex, type, subtype);
}

void PerformEvent_ForInstance(CInstance* self, CInstance* other, int32_t type, int32_t subtype) {
    if (!self) return;
    PerformEvent_IfAllowed(self, other, self->object_index, type, subtype);
}

void PerformEvent_All(int32_t type, int32_t subtype) {
    CRoom* room = Room_GetCurrent();
    if (Run_GetPendingRoom() != kPendingRoomNone || !room) return;
    for (CInstance* instance = room->active.first; instance;) {
        // Read before the event runs, since its script may change this instance's links.
        CInstance* next = instance->next;
        if (instance->IsActive()) PerformEvent_IfAllowed(instance, instance, instance->object_index, type, subtype);
        instance = next;
    }
}

// ---------------------------------------------------------------------------------------------

void Timeline_SetMomentSource(const TimelineMomentSource& source) { g_timelines = source; }

namespace {
const bool kTimelineSetMomentSourceListed = Module_RegisterHook("Timeline_SetMomentSource",
    [] { return g_timelines.exists && g_timelines.handler && g_timelines.time; });
}  // namespace

void Timeline_RunMoment(CInstance* self, CInstance* other, int32_t timeline, int32_t moment) {
    const TimelineMomentSource& source = g_timelines;
    if (Run_GetPendingRoom() != kPendingRoomNone || !source.exists || !source.exists(timeline)) return;
    // Scripts carry the lowest bit: script 5 arrives as 11, and 11 >> 1 gives 5. CEvent pointers
    // are aligned, so theirs is clear.
    const uintptr_t handler = source.handler ? source.handler(timeline, moment) : 0;
    if (handler == 0) return;
    const int32_t time = source.time ? source.time(timeline, moment) : 0;
    // The moment's time stands as the subtype and the timeline as the owner until the function
    // returns.
    CEventScope scope(EventContext{kEventTypeTimeline, time, timeline});
    if (handler & 1) {
        ScriptValue result;
        Value_MakeUndefined(&result);
        Script_Run(int32_t(handler >> 1), self, other, 0, &result, nullptr);
        Value_Free(&result);
    } else {
        reinterpret_cast<CEvent*>(handler)->Execute(self, other);
    }
}
