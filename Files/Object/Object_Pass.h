// The event-pass counter: every event phase takes its value and advances it; every new instance is
// stamped with it, so a phase skips the instances created while it runs.
#pragma once

#include <cstdint>

uint64_t Run_GetPassCounter();
// The current value; the counter moves on by one.
uint64_t Run_NextPass();

// Back to the start: no pass counted.
void Run_ResetPassCounter();
