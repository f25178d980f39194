// The input block the window procedure fills (the input layer's pending pointer records) and the
// copy the main loop makes of it before every tick (the records the frame reads).
#pragma once

#include <cstdint>

constexpr int32_t kInputBlockSize = 2560;
uint8_t* Win32_InputBlock();
uint8_t* Win32_PreviousInputBlock();
// Clears the block the window procedure fills (start-up of each launch cycle).
void Win32_InitCommon();
