// Events: the record that holds an event's code, the lookup of an event through the parent chain,
// the dispatch with its nesting limit and current-event values, the filter that holds events back
// while a room change is pending, and the running of timeline moments.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Files/Code/Code_CurrentEvent.h"
#include "Files/Code/Code_Main.h"
#include "Files/Code/Code_Pending.h"
#include "Files/Code/Code_Record.h"
#include "Files/Code/Code_Value.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Class.h"

struct GameChunk;

// The dispatch's state: the number of events running now, one inside another, and the actions'
// relative flag (argument_relative).
extern int32_t g_eventDepth;
extern bool g_eventArgumentRelative;

class CEvent {
public:
    CEvent() = default;
    virtual ~CEvent();
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    static void* operator new(size_t size);
    static void operator delete(void* block);

    // Reads the event's first action (word 8 of its 14 is the code index); with compiled code or
    // a code chunk the event gets a code record for it. False, with the data reported as
    // malformed, when the action list does not hold together.
    bool LoadFromChunk(const GameChunk& chunk, uint32_t actionListOffset);
    // Native code has nothing to compile.
    bool Compile() { return true; }
    // Runs the code with self and other, with the actions' relative flag cleared meanwhile.
    bool Execute(CInstance* self, CInstance* other) {
        const bool relative = g_eventArgumentRelative;
        g_eventArgumentRelative = false;
        ScriptValue result;
        Value_MakeUndefined(&result);
        const bool ok = Code_Run(self, other, code, &result, nullptr);
        Value_Free(&result);
        g_eventArgumentRelative = relative;
        return ok;
    }
    // A missing event is one without text.
    bool IsPresent() const { return text != nullptr; }

    CCode* code = nullptr;       // owned
    const char* text = nullptr;  // null: no event
};

// The event of an object or its nearest ancestor; found-in names the object whose table held it.
CEvent* Event_Find(int32_t objectIndex, int32_t type, int32_t subtype, int32_t* foundIn);

// Runs the event for self with other; nothing when there is none. At most 32 events nest: the
// 33rd is a fatal error.
void PerformEvent(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t subtype);
// The form every engine phase uses: while a room change is pending only some events run, and
// clean-up events wait while a script error is pending.
void PerformEvent_IfAllowed(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t subtype);
// PerformEvent_IfAllowed with self's object; nothing for a null self.
void PerformEvent_ForInstance(CInstance* self, CInstance* other, int32_t type, int32_t subtype);
// One event kind's lookups, remembered for a phase that runs the same event for many instances
// of one object: the event of the last object index asked (objects' events do not change while a
// game runs).
struct EventLookup {
    int32_t type, subtype;
    int32_t objectIndex = -1;
    CEvent* event = nullptr;
    int32_t owner = 0;
    bool valid = false;
};
// Finds lookup's event for objectIndex.
void Event_Look(EventLookup* lookup, int32_t objectIndex);
constexpr int32_t kEventNestingLimit = 32;
// The fatal error of one event too many.
void Event_NestingFailure();
// The filter of PerformEvent_IfAllowed, its rare case out of line.
bool Event_AllowedDuringRoomChange(const CInstance* self, int32_t type);
inline bool Event_Allowed(const CInstance* self, int32_t type) {
    if (type == kEventCleanUp) return !Script_ErrorPending();
    return Run_GetPendingRoom() == kPendingRoomNone || Event_AllowedDuringRoomChange(self, type);
}
// Runs event (none: nothing) for self with other, as the current event type and subtype of
// object owner.
inline void Event_RunFound(CInstance* self, CInstance* other, CEvent* event, int32_t owner, int32_t type,
                           int32_t subtype) {
    if (!event) return;
    if (g_eventDepth >= kEventNestingLimit) {
        Event_NestingFailure();
        return;
    }
    ++g_eventDepth;
    {
        CEventScope scope(EventContext{type, subtype, owner});
        event->Execute(self, other);
    }
    --g_eventDepth;
}
// One event kind run for the many instances of an event phase (self being other), as
// PerformEvent_ForInstance runs it for each but finding the event through the phase's lookup and
// with the dispatch's bookkeeping taken once for the walk where no script can
// tell the difference: the walk counts as one nesting level and puts the current event and the
// actions' relative flag back at its end. Between two events only engine code runs, and inside
// each event a script sees its own event as current, the relative flag cleared and the same
// nesting depth as under a dispatch of its own (a nested dispatch puts all three back).
class CEventPhase {
public:
    CEventPhase(int32_t type, int32_t subtype)
        : m_lookup{type, subtype}, m_saved(Event_GetCurrent()), m_relative(g_eventArgumentRelative) {}
    ~CEventPhase() {
        if (!m_entered) return;
        --g_eventDepth;
        Event_SetCurrent(m_saved);
        g_eventArgumentRelative = m_relative;
    }
    CEventPhase(const CEventPhase&) = delete;
    CEventPhase& operator=(const CEventPhase&) = delete;

    void Run(CInstance* self) {
        if (!self || !Event_Allowed(self, m_lookup.type)) return;
        if (!m_lookup.valid || m_lookup.objectIndex != self->object_index) Look(self->object_index);
        CEvent* event = m_lookup.event;
        if (!event) return;
        if (!m_entered) {
            if (g_eventDepth >= kEventNestingLimit) {
                Event_NestingFailure();
                return;
            }
            ++g_eventDepth;
            m_entered = true;
        }
        Event_SetCurrent(EventContext{m_lookup.type, m_lookup.subtype, m_lookup.owner});
        g_eventArgumentRelative = false;
        ScriptValue result;
        Value_MakeUndefined(&result);
        // Code_Run with the tests that depend only on the event's code taken once per object.
        if (m_function && !Profiler_Profiling() && Code_Runs()) {
            Script_ClearErrorPending();
            m_function(self, self, &result, 0, nullptr);
        } else {
            Code_Run(self, self, event->code, &result, nullptr);
        }
        Value_Free(&result);
    }

private:
    // The event for objectIndex, and its compiled function when Code_Run would call it directly.
    void Look(int32_t objectIndex) {
        Event_Look(&m_lookup, objectIndex);
        const CCode* code = m_lookup.event ? m_lookup.event->code : nullptr;
        m_function = code && code->entry && (code->kind == kCodeKindCode || code->kind == kCodeKindFlagged)
                         ? code->entry->function
                         : nullptr;
    }

    EventLookup m_lookup;
    CodeFunction m_function = nullptr;
    EventContext m_saved;
    bool m_relative;
    bool m_entered = false;
};
// The event for every live instance of the current room; nothing while a room change is pending.
void PerformEvent_All(int32_t type, int32_t subtype);
// The number of events running now, one inside another.
inline int32_t Event_NestingDepth() { return g_eventDepth; }

// The drag-and-drop actions' relative flag.
inline bool Event_GetArgumentRelative() { return g_eventArgumentRelative; }
inline void Event_SetArgumentRelative(bool relative) { g_eventArgumentRelative = relative; }

// Runs one moment of a timeline for self; nothing while a room change is pending. The moment's
// handler word is a CEvent, or (lowest bit set) a script index shifted left by one.
void Timeline_RunMoment(CInstance* self, CInstance* other, int32_t timeline, int32_t moment);
// What the timeline table supplies: the handler word and the time of a moment (0 outside).
struct TimelineMomentSource {
    bool (*exists)(int32_t timeline);
    uintptr_t (*handler)(int32_t timeline, int32_t moment);
    int32_t (*time)(int32_t timeline, int32_t moment);
};
void Timeline_SetMomentSource(const TimelineMomentSource& source);
