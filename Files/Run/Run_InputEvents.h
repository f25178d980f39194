// The single events of the keyboard and mouse phases (Run_KeyboardEvents and Run_MouseEvents of
// Files/IO/IO_Main.h run them in order). Each runs its event on every instance of every object
// that has it, skipping instances marked for destruction, deactivated or created after the walk
// began.
#pragma once

#include <cstdint>

void Run_KeyboardEvent(int32_t k);     // (5, k)
void Run_KeyPressEvent(int32_t k);     // (9, k)
void Run_KeyReleaseEvent(int32_t k);   // (10, k)
void Run_MouseEventGlobal(int32_t subtype);      // (6, subtype) on every instance
void Run_MouseEventUnderMouse(int32_t subtype);  // (6, subtype) on the instances under the mouse
// Observes which instances the mouse is over and runs Mouse Enter (6, 10) and Mouse Leave (6, 11)
// on those whose state just changed.
void Run_MouseEnterLeave();

// The mouse's room position as the last mouse phase computed it.
float IO_GetMouseRoomX();
float IO_GetMouseRoomY();
