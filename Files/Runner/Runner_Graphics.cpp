/*
 * Forwards the runner's graphics requests to the window, device and batch modules, and keeps the
 * runner's own copy of the graphics switches. Device switches follow one path: a setter changes a
 * field of g_switches, then Apply hands over the whole device part. Two settings can be fixed,
 * after which their ordinary setters are ignored until the switches are reset. The window has to
 * be created before graphics are started, because starting them needs its handle.
 */
#include "Files/Runner/Runner_Graphics.h"

#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Main.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_StateCache.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Graphics_API/Graphics_Display.h"
#include "Files/Option/Option_Main.h"
#include "Files/Room/Room_Class.h"
#include "Platform/Thread.h"
#include "Win32/Host.h"

namespace {

// Only the device member is passed on by Apply; the other fields stay in this record. The two
// Fixed flags make the matching setters do nothing.
struct RunnerSwitches {
    GraphicsSwitches device;
    bool vertexBufferMethodFixed = false;
    bool alternateSyncFixed = false;
    bool compressTextures = false;
    bool texturesOnDemand = false;
};
RunnerSwitches g_switches;

uint32_t g_drawColour = 0xFFFFFFFF;

// A change to g_switches.device reaches the graphics only through this call, so each setter that
// touches a device field ends with it.
void Apply() { Graphics_SetSwitches(g_switches.device); }

// Full screen is left before the box opens, and the answer is 0 whatever the user does.
int ShowBox(const char* text) {
    Graphics_ExitFullscreen();
    Host_ShowMessageBox(Header_DisplayName(), text);
    return 0;
}

// The hook passes the text first while the host call takes the caption first, hence the swapped
// arguments.
void ShowFatalBox(const char* text, const char* caption) { Host_ShowMessageBox(caption, text); }

}  // namespace

void RunnerGraphics_InitImageTable() {}
void RunnerGraphics_SetCirclePrecision(int32_t) {}
void RunnerGraphics_InitApplicationSurface() {}

void RunnerGraphics_SetSoftwareVertexProcessing(bool on) {
    g_switches.device.software = on;
    Apply();
}

void RunnerGraphics_SetIntelWorkarounds(bool on) {
    g_switches.device.intel = on;
    Apply();
}

void RunnerGraphics_SetAdapterDetection(bool on) {
    // The stored switch has the opposite sense: turning detection on stores false.
    g_switches.device.vanillaGFX = !on;
    Apply();
}

void RunnerGraphics_SetCompressTextures(bool on) { g_switches.compressTextures = on; }
void RunnerGraphics_SetCreateTexturesOnDemand(bool on) { g_switches.texturesOnDemand = on; }

// Does not look at the flag itself, so a second fix replaces the first. After fixing method 2, a
// later RunnerGraphics_SetVertexBufferMethod(0) leaves 2 in force.
void RunnerGraphics_FixVertexBufferMethod(int32_t method) {
    Batch_SetMethod(method);
    g_switches.vertexBufferMethodFixed = true;
}

void RunnerGraphics_SetVertexBufferMethod(int32_t method) {
    if (!g_switches.vertexBufferMethodFixed) Batch_SetMethod(method);
}

void RunnerGraphics_FixAlternateSync() {
    g_switches.device.manualVsync = true;
    g_switches.alternateSyncFixed = true;
    Apply();
}

// Once the setting is fixed, the early return leaves both the stored switch and the graphics
// untouched.
void RunnerGraphics_SetAlternateSync(bool on) {
    if (g_switches.alternateSyncFixed) return;
    g_switches.device.manualVsync = on;
    Apply();
    Graphics_SetManualVsync(on);
}

bool RunnerGraphics_AlternateSync() { return Graphics_GetManualVsync(); }

void RunnerGraphics_SetOrientations(bool, bool, bool, bool) {}

// Replacing the whole record also clears the two Fixed flags, so the ordinary setters work again.
// Anything to be fixed must be fixed after this call.
void RunnerGraphics_ResetSwitches() {
    g_switches = RunnerSwitches{};
    Apply();
    Graphics_SetManualVsync(false);
    Batch_SetMethod(0);
}

// The header and the options must be loaded by now, since the caption, flags and cursor settings
// come from them. The settings are handed over before Window_Create. A major version of 2 or more
// selects the new room format; 1 does not.
void RunnerGraphics_CreateWindow(int32_t width, int32_t height) {
    WindowGameSettings settings;
    settings.flags = Header_InfoFlags();
    settings.caption = Header_DisplayName();
    settings.showCursorOption = Option_Is(kOptionShowCursor);
    settings.altEnterOption = Option_Is(kOptionAltEnterFullScreen);
    Window_SetGameSettings(settings);
    Window_SetLaunchedGame(Script_IsChildGame());
    Graphics_SetNewFormatRooms(Header_MajorVersion() > 1);
    Window_Create(width, height);
}

void RunnerGraphics_SwitchDisplayMode(int32_t, int32_t, int32_t, int32_t) {}

bool RunnerGraphics_InitGraphics(int32_t width, int32_t height, uint32_t headerFlags) {
    if (!Window_GetHandle()) return false;
    return GR_D3D_Init(Window_GetHandle(), width, height, headerFlags);
}

void RunnerGraphics_FocusWindow() { Window_BringToFront(); }

// Both pointers are dereferenced and must not be null. A size with either side at zero, such as
// 1280 by 0, gives false.
bool RunnerGraphics_BackBufferSize(int32_t* width, int32_t* height) {
    Graphics_GetBackBufferSize(width, height);
    return *width > 0 && *height > 0;
}

// The splash needs the PNG decoder of the texture loader.
bool RunnerGraphics_DrawSplash(const uint8_t*, uint32_t, float, float, float, float) { return false; }
void RunnerGraphics_ReleaseSplash() {}

bool RunnerGraphics_LoadShaders(const GameChunk&) { return true; }
bool RunnerGraphics_StoreTexturePages(const GameChunk&) { return true; }
bool RunnerGraphics_LoadEmbeddedImages(const GameChunk&) { return true; }
bool RunnerGraphics_LoadTextures(const GameChunk&) { return true; }
int32_t RunnerGraphics_FindShader(const char*) { return -1; }

void RunnerGraphics_BeginFrame() { Graphics_BeginFrame(); }
void RunnerGraphics_EndFrame(bool present) { Graphics_EndFrame(present); }
void RunnerGraphics_TickResetCountdown() { Graphics_DriveResetCountdown(); }

void RunnerGraphics_SetDrawColour(uint32_t colour) { g_drawColour = colour; }
void RunnerGraphics_SetWindowColour(uint32_t colour) { Window_SetColour(colour); }
void RunnerGraphics_SetCursor(bool shown) { Window_SetCursor(shown ? 0 : -1); }
void RunnerGraphics_ApplyInterpolationOption() { Texture_SetInterpolation(Graphics_GetInterpolateFlag()); }
void RunnerGraphics_ResetDrawingState() { Graphics_ResetState(); }
void RunnerGraphics_ExitFullscreen() { Graphics_ExitFullscreen(); }

void RunnerGraphics_InstallMessageBoxes() {
    Room_SetMessageBoxHook(ShowBox);
    Memory_SetFatalMessageBox(ShowFatalBox);
    // The "Code Error" dialog itself comes with the dialogs; full screen is left before it.
    ErrorReportHooks hooks{};
    // The record was value-initialised, so hooks that are not assigned here stay empty.
    hooks.leaveFullScreen = Graphics_ExitFullscreen;
    Error_SetHooks(hooks);
}

void RunnerGraphics_DeleteVertexFormats() {}
void RunnerGraphics_FreeTexturePages() {}
void RunnerGraphics_Free() { Graphics_Shutdown(); }
void RunnerGraphics_DestroyWindow() { Window_Destroy(Window_GetHandle()); }
