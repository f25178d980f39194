// The event that is running now: set by the event dispatch and the timeline phase, read by the
// built-in variables event_type, event_number, event_object and event_action and by error reports.
#pragma once

#include <cstdint>

// The event type reserved for timeline moments.
constexpr int32_t kEventTypeTimeline = 100000;

struct EventContext {
    int32_t type;    // -1 before any event
    int32_t number;  // subtype, or a timeline moment's time
    int32_t object;  // the object whose table held the event
};

extern EventContext g_currentEvent;  // read and set through the two below
inline EventContext Event_GetCurrent() { return g_currentEvent; }
inline void Event_SetCurrent(const EventContext& context) { g_currentEvent = context; }
int32_t Event_GetAction();
void Event_SetAction(int32_t action);

// Sets the current event for the lifetime of a dispatch and puts the previous one back after it.
class CEventScope {
public:
    explicit CEventScope(const EventContext& context) : m_saved(Event_GetCurrent()) { Event_SetCurrent(context); }
    ~CEventScope() { Event_SetCurrent(m_saved); }
    CEventScope(const CEventScope&) = delete;
    CEventScope& operator=(const CEventScope&) = delete;

private:
    EventContext m_saved;
};
