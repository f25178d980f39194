// The interaction group: dialogs, highscores, splash screens and the keyboard and mouse
// built-ins. Its registration fixes the order, and so the indices, of the group's built-ins.
#pragma once

#include <cstdint>

void InteractionFunctions_Register();
// The 22 gesture settings built-ins, registered in place of the joysticks' for new-format data.
void Gesture_Register();

// The mouse tests of a device: button -1 any, 0 none, 1..3 that button; other buttons false.
bool Mouse_CheckButton(int32_t button, int32_t device);
bool Mouse_CheckButtonPressed(int32_t button, int32_t device);
bool Mouse_CheckButtonReleased(int32_t button, int32_t device);


