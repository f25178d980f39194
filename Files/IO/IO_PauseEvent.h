// The pause event: raised for exactly one frame after the game's window lost the activation to
// another program.
#pragma once

// The window was deactivated for another program.
void OS_RequestPauseEvent();
// Once per frame: turns a request into the paused-this-frame flag, or clears that flag again.
void OS_UpdatePauseEvent();
bool OS_IsPaused();
void OS_ResetPauseEvent();  // tests
