#include "Files/Object/Object_Event.h"

#include "Files/Base/GameData.h"
#include "Files/Code/Code_Bound.h"
#include "Files/Code/Code_Main.h"
#include "Files/Code/Code_Record.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Code/Code_CurrentEvent.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Class.h"
#include "Files/Room/Room_Class.h"
#include "Files/Code/Code_Pending.h"
#include "Files/Script/Script_Main.h"
#include "Platform/MemoryManager.h"

namespace {

struct DispatchState {
    int32_t depth = 0;
    bool argumentRelative = false;
    TimelineMomentSource timelines{};
};
DispatchState g_dispatch;

// An action record is 14 words; the eighth (at +32) is the code index.
constexpr uint32_t kActionRecordSize = 14 * 4;
constexpr uint32_t kActionCodeIndex = 32;

// The events that still run for persistent instances or in a persistent room while a room
// change is pending.
bool RunsDuringRoomChange(int32_t type) {
    return type == kEventCreate || type == kEventDestroy || type == kEventAlarm || type == kEventOther ||
           type == kEventPreCreate;
}

}  // namespace

void* CEvent::operator new(size_t size) { return MemoryManager_Alloc(uint32_t(size), __FILE__, __LINE__, true); }
void CEvent::operator delete(void* block) { MemoryManager_Free(block); }

CEvent::~CEvent() { delete code; }

bool CEvent::LoadFromChunk(const GameChunk& chunk, uint32_t actionListOffset) {
    uint32_t count = 0;
    if (!GameData_U32(actionListOffset, &count) || !GameData_Range(actionListOffset + 4, count * 4) ||
        count > (1u << 20)) {
        GameData_Malformed(chunk.tag, "the action list at %u does not fit in the file", actionListOffset);
        return false;
    }
    if (count == 0) return true;
    uint32_t action = 0;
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
    delete code;
    code = new CCode(codeIndex, 0);
    text = "";
    return true;
}

bool CEvent::Execute(CInstance* self, CInstance* other) {
    const bool relative = g_dispatch.argumentRelative;
    g_dispatch.argumentRelative = false;
    ScriptValue result;
    Value_MakeUndefined(&result);
    const bool ok = Code_Run(self, other, code, &result, nullptr);
    Value_Free(&result);
    g_dispatch.argumentRelative = relative;
    return ok;
}

bool Event_GetArgumentRelative() { return g_dispatch.argumentRelative; }
void Event_SetArgumentRelative(bool relative) { g_dispatch.argumentRelative = relative; }

int32_t Event_NestingDepth() { return g_dispatch.depth; }

namespace {

void RunFound(CInstance* self, CInstance* other, CEvent* event, int32_t owner, int32_t type, int32_t subtype) {
    if (!event) return;
    if (++g_dispatch.depth > kEventNestingLimit) {
        Error_ShowAction("PerformEvent recursion depth failure - check for infinite loops, check objects for parenting",
                         true);
        --g_dispatch.depth;
        return;
    }
    {
        CEventScope scope(EventContext{type, subtype, owner});
        event->Execute(self, other);
    }
    --g_dispatch.depth;
}

bool Allowed(const CInstance* self, int32_t type) {
    if (type == kEventCleanUp) return !Script_ErrorPending();
    if (Run_GetPendingRoom() == kPendingRoomNone) return true;
    const CRoom* room = Room_GetCurrent();
    const bool persistent = (self && self->persistent) || (room && room->persistent);
    return persistent && RunsDuringRoomChange(type);
}

}  // namespace

void PerformEvent(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t subtype) {
    int32_t owner = 0;
    CEvent* event = Event_Find(objectIndex, type, subtype, &owner);
    RunFound(self, other, event, owner, type, subtype);
}

void PerformEvent_IfAllowed(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t subtype) {
    if (Allowed(self, type)) PerformEvent(self, other, objectIndex, type, subtype);
}

void PerformEvent_ForInstanceFound(CInstance* self, CInstance* other, EventLookup* lookup) {
    if (!self || !Allowed(self, lookup->type)) return;
    if (!lookup->valid || lookup->objectIndex != self->object_index) {
        lookup->objectIndex = self->object_index;
        lookup->event = Event_Find(self->object_index, lookup->type, lookup->subtype, &lookup->owner);
        lookup->valid = true;
    }
    RunFound(self, other, lookup->event, lookup->owner, lookup->type, lookup->subtype);
}

void PerformEvent_ForInstance(CInstance* self, CInstance* other, int32_t type, int32_t subtype) {
    if (!self) return;
    PerformEvent_IfAllowed(self, other, self->object_index, type, subtype);
}

void PerformEvent_All(int32_t type, int32_t subtype) {
    CRoom* room = Room_GetCurrent();
    if (Run_GetPendingRoom() != kPendingRoomNone || !room) return;
    for (CInstance* instance = room->active.first; instance;) {
        CInstance* next = instance->next;
        if (instance->IsActive()) PerformEvent_IfAllowed(instance, instance, instance->object_index, type, subtype);
        instance = next;
    }
}

// ---------------------------------------------------------------------------------------------

void Timeline_SetMomentSource(const TimelineMomentSource& source) { g_dispatch.timelines = source; }

void Timeline_RunMoment(CInstance* self, CInstance* other, int32_t timeline, int32_t moment) {
    const TimelineMomentSource& source = g_dispatch.timelines;
    if (Run_GetPendingRoom() != kPendingRoomNone || !source.exists || !source.exists(timeline)) return;
    const uintptr_t handler = source.handler ? source.handler(timeline, moment) : 0;
    if (handler == 0) return;
    const int32_t time = source.time ? source.time(timeline, moment) : 0;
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
