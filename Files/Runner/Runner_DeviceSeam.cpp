/*
 * Stand-alone bodies for the device calls: most do nothing, and those that report a result give a
 * fixed answer. The exception is g_switches, where a value fixed by a Fix function takes
 * precedence over later Set calls until RunnerDevice_ResetSwitches clears both the values and
 * their fixed marks.
 */
#include "Files/Runner/Runner_DeviceSeam.h"

namespace {

// Each setting is paired with a mark that tells whether it has been fixed.
struct DeviceSwitches {
    int32_t vertexBufferMethod = 0;
    bool vertexBufferMethodFixed = false;
    bool alternateSync = false;
    bool alternateSyncFixed = false;
};
DeviceSwitches g_switches;

}  // namespace

void RunnerDevice_InitImageTable() {}
void RunnerDevice_SetCirclePrecision(int32_t) {}
void RunnerDevice_InitApplicationSurface() {}

void RunnerDevice_SetSoftwareVertexProcessing(bool) {}
void RunnerDevice_SetIntelWorkarounds(bool) {}
void RunnerDevice_SetAdapterDetection(bool) {}
void RunnerDevice_SetCompressTextures(bool) {}
void RunnerDevice_SetCreateTexturesOnDemand(bool) {}

void RunnerDevice_FixVertexBufferMethod(int32_t method) {
    g_switches.vertexBufferMethod = method;
    g_switches.vertexBufferMethodFixed = true;
}

void RunnerDevice_SetVertexBufferMethod(int32_t method) {
    // Once fixed, the method stays: after a fix to 2, a later call with 0 changes nothing. Values
    // outside 0 to 2 are ignored and keep the previous method.
    if (g_switches.vertexBufferMethodFixed || method < 0 || method > 2) return;
    g_switches.vertexBufferMethod = method;
}

void RunnerDevice_FixAlternateSync() {
    g_switches.alternateSync = true;
    g_switches.alternateSyncFixed = true;
}

// May switch the setting on or off freely until it is fixed, after which the call has no effect.
void RunnerDevice_SetAlternateSync(bool on) {
    if (!g_switches.alternateSyncFixed) g_switches.alternateSync = on;
}

bool RunnerDevice_AlternateSync() { return g_switches.alternateSync; }

void RunnerDevice_SetOrientations(bool, bool, bool, bool) {}

void RunnerDevice_ResetSwitches() { g_switches = DeviceSwitches{}; }

void RunnerDevice_CreateWindow(int32_t, int32_t) {}
void RunnerDevice_SwitchDisplayMode(int32_t, int32_t, int32_t, int32_t) {}
bool RunnerDevice_InitGraphics(int32_t, int32_t, uint32_t) { return true; }
void RunnerDevice_FocusWindow() {}
// Both sizes are written, so the caller must pass two real pointers. The false result tells it not
// to use the zero size for drawing.
bool RunnerDevice_BackBufferSize(int32_t* width, int32_t* height) {
    *width = *height = 0;
    return false;
}
bool RunnerDevice_DrawSplash(const uint8_t*, uint32_t, float, float, float, float) { return false; }
void RunnerDevice_ReleaseSplash() {}

bool RunnerDevice_LoadShaders(const GameChunk&) { return true; }
bool RunnerDevice_StoreTexturePages(const GameChunk&) { return true; }
bool RunnerDevice_LoadEmbeddedImages(const GameChunk&) { return true; }
bool RunnerDevice_LoadTextures(const GameChunk&) { return true; }
int32_t RunnerDevice_FindShader(const char*) { return -1; }

// Always true, so this function never reports a quit to the loop.
bool RunnerDevice_PumpEvents() { return true; }
void RunnerDevice_BeginFrame() {}
void RunnerDevice_EndFrame(bool) {}
void RunnerDevice_TickResetCountdown() {}

void RunnerDevice_SetDrawColour(uint32_t) {}
void RunnerDevice_SetWindowColour(uint32_t) {}
void RunnerDevice_SetCursor(bool) {}
void RunnerDevice_ApplyInterpolationOption() {}
void RunnerDevice_ResetDrawingState() {}
void RunnerDevice_ExitFullscreen() {}

void RunnerDevice_DeleteVertexFormats() {}
void RunnerDevice_FreeTexturePages() {}
void RunnerDevice_Free() {}
void RunnerDevice_DestroyWindow() {}
