// The frame loop: the run state the main loop reads, Run_Start at the end of start-up, and one
// tick (wait for the rest of the frame budget, count frames per second, run one frame step, then
// act on the pending-room code).
#pragma once

#include <cstdint>

// The main loop runs while the run state is set.
bool Run_IsRunning();
void Run_SetRunning(bool running);

// Sets the loop running, starts the game and logs the entry banner.
void Run_Start();
void Run_EnterMainLoop();
// One tick; returns the target rate (60 when the tick ends the game or there is no room).
int64_t Run_Tick();

// The wait of a tick: 1,000,000 / rate - elapsed, in extended precision, not below 0,
// truncated, at most 1,000,000 microseconds.
int64_t Run_ComputeWait(int32_t rate, int64_t elapsed);
// Frames counted in the last whole second (the built-in fps).
int32_t Run_GetFps();
// The frame rate the last frame's processing time would allow (fps_real).
float Run_GetFpsReal();
// The frame wait switch (on; the debugger turns it off while it drives the game).
void Run_SetFrameWait(bool on);
// The time between the starts of the last two frame steps (delta_time), in microseconds.
int64_t Run_GetStepTime();
// Taken at the start of every frame step.
void Run_MarkStepStart();

// Back to the start: not running, no frame timed yet.
void Run_ResetLoop();
