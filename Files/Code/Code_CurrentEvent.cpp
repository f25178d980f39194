#include "Files/Code/Code_CurrentEvent.h"

namespace {
EventContext g_current{-1, 0, 0};
int32_t g_action = 0;
}  // namespace

EventContext Event_GetCurrent() { return g_current; }
void Event_SetCurrent(const EventContext& context) { g_current = context; }
int32_t Event_GetAction() { return g_action; }
void Event_SetAction(int32_t action) { g_action = action; }
