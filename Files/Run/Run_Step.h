// One frame step: input, the object events of every kind in a fixed order, motion, boundaries,
// collisions, drawing and scrolling. After every phase the deferred lists (activation changes,
// changes of object, depth changes) are flushed, and the step ends early as soon as a room change
// is pending. That order is what game code relies on: begin step sees the previous frame's
// positions, step runs before motion, collisions see the moved instances, end step sees the
// result, drawing sees everything.
#pragma once

#include <cstdint>

void Run_Step();

// Applies the activation changes, the changes of object and the depth changes, in that order.
void Run_FlushDeferred();
// Re-sorts every listed instance into the room's active list at its new depth.
void Run_ApplyDepthChanges();
// Empties the object-change and depth-change lists (start-up).
void Run_ClearDeferred();

// Phases. Each event phase takes the pass counter and skips instances created while it runs,
// destroyed instances and deactivated ones.
// Step events of one kind: 1 begin step, 0 step, 2 end step.
void Run_StepEvents(int32_t subtype);
// Every running alarm counts down by 1; one that reaches 0 fires.
void Run_AlarmEvents();
// Runs the moments every running timeline passes in this frame.
void Run_TimelineEvents();
// Friction, gravity, paths and speed, or the room's physics world; true when a world stepped.
bool Run_Motion(bool anyInstanceOnPath);
// Outside room, intersect boundary, outside view and intersect view boundary.
void Run_BoundaryEvents();
// One asynchronous event (type 7) for the instances of the objects that have it.
void Run_AsyncEvent(int32_t subtype);
