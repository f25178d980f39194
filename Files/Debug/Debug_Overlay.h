// The debug overlay's timing bars: one opens where a phase group of the frame begins, the
// innermost closes. The overlay is not drawn by this runner: the null implementation
// (Debug_OverlayNull.cpp) measures nothing.
#pragma once

#include <cstdint>

void DebugOverlay_TimingBegin(uint32_t colour, const char* label);
void DebugOverlay_TimingEnd();
