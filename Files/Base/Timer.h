// The microsecond clock and the frame sleep.
#pragma once

#include <cstdint>

// Records the clock's start; Timer_GetMicroseconds counts from there.
void Timer_Init();
int64_t Timer_GetMicroseconds();
// The raw clock reading taken by Timer_Init (randomize mixes it into its seed).
int64_t Timer_GetStartCounter();

// Sleeps us microseconds (at most 3,000,000; nothing when not positive): a coarse system
// sleep that stops one sleep margin early, then a spin on the clock that pumps messages.
void Timer_SleepMicroseconds(int64_t us);

// Milliseconds of each sleep that are spun instead of slept; 10 unless set.
void Timer_SetSleepMargin(int32_t milliseconds);
int32_t Timer_GetSleepMargin();
// "-sleepmargin": the command line's margin, kept against the options file and the options
// chunk (which check Timer_SleepMarginFixed) until the next command line is read.
void Timer_FixSleepMargin(int32_t milliseconds);
bool Timer_SleepMarginFixed();
void Timer_UnfixSleepMargin();

// The window layer's message pump, run while spinning (none until it is installed).
void Timer_SetMessagePump(void (*pump)());
// Runs it once (nothing when none is installed), for waits outside the frame loop.
void Timer_RunMessagePump();

// Test seam: a raw clock in microseconds and a millisecond sleep in place of the system's.
// Null restores the system clock and sleep. Call Timer_Init afterwards.
void Timer_SetClock(int64_t (*rawMicroseconds)(), void (*sleepMilliseconds)(int64_t));

// Back to the start: the system clock and sleep, no pump, the default sleep margin.
void Timer_Reset();
