// One frame step and the deferred lists it flushes. Stand-in: the step does nothing until the
// frame phases (events, motion, collisions, drawing) are built.
#pragma once

void Run_Step();
// Empties the object-change and depth-change lists.
void Run_ClearDeferredLists();
