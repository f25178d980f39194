/*
 * Keeps one replaceable callback that Platform_ProcessCallbacks runs on every call; while it is
 * null the call does nothing, and installing null switches it off again.
 */
#include "Files/Run/Run_PlatformHook.h"
#include "Platform/ModuleState.h"

#include "Files/Run/Run_Async.h"

namespace {
void (*g_platformFrameHook)() = nullptr;
}  // namespace

void Run_SetPlatformFrameHook(void (*hook)()) { g_platformFrameHook = hook; }

namespace {
const bool kRunSetPlatformFrameHookListed = Module_RegisterHook("Run_SetPlatformFrameHook",
    [] { return g_platformFrameHook != nullptr; });
}  // namespace

void Platform_ProcessCallbacks() {
    if (g_platformFrameHook) g_platformFrameHook();
}
