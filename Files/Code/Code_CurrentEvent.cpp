/*
 * Keeps the running event and the current action value as process-wide state.
 */
#include "Files/Code/Code_CurrentEvent.h"

EventContext g_currentEvent{-1, 0, 0};

namespace {
int32_t g_action = 0;
}  // namespace

int32_t Event_GetAction() { return g_action; }
void Event_SetAction(int32_t action) { g_action = action; }
