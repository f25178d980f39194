// The values that describe the running game as a whole: score, lives and health with their
// display switches and captions, the current view, the cursor sprite, the transition, the step
// counter, drawing of draw events, the game id and the application surface's marks. Set to their
// start values before the game data is read, released when the launch cycle ends.
#pragma once

#include "Files/Code/Code_RunState.h"

// Stops the run state and sets every value to its start before the game data is read.
void Runner_InitRunGlobals();
// Releases the captions and the run's texts, resets the surface marks and returns the
// global-variables object to the pool.
void Runner_FreeGlobals();
