#include "Files/Run/Run_PlatformHook.h"

#include "Files/Run/Run_Async.h"

namespace {
void (*g_platformFrameHook)() = nullptr;
}  // namespace

void Run_SetPlatformFrameHook(void (*hook)()) { g_platformFrameHook = hook; }

void Platform_ProcessCallbacks() {
    if (g_platformFrameHook) g_platformFrameHook();
}
