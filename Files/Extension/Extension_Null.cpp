/*
 * Accepts extension data and reports success from each lifecycle step without doing anything, so
 * only the calls switch holds any state.
 */
#include "Files/Extension/Extension_Main.h"

namespace {
bool g_callsDisabled = false;
}

bool Extension_Load(const GameChunk&) { return true; }
bool Extension_Prepare() { return true; }
bool Extension_Initialise() { return true; }
bool Extension_Finalise() { return true; }
void Extension_SetCallsDisabled(bool disabled) { g_callsDisabled = disabled; }
bool Extension_CallsDisabled() { return g_callsDisabled; }
