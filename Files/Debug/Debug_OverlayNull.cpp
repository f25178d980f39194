/*
 * Gives the two timing bar calls empty bodies, so callers record nothing.
 */
#include "Files/Debug/Debug_Overlay.h"

void DebugOverlay_TimingBegin(uint32_t, const char*) {}
void DebugOverlay_TimingEnd() {}
