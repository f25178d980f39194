/*
 * Joins start-up, the frame loop and shutdown to the window, texture, batch and shader modules,
 * mostly by forwarding one call. The state kept here is the set of device switches, two latches
 * that let one source of a setting override another, and the splash texture. Switch setters change
 * one field and hand the whole set to the graphics layer. The window has to exist before the
 * graphics are initialised, and the splash needs the device. Chunk loaders return false on failure
 * and report damaged data under the chunk's tag.
 */
#include "Files/Run/Run_Graphics.h"
#include "Platform/ModuleState.h"

#include <cstring>

#include "Files/Base/Common.h"
#include "Files/Base/GameData.h"
#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Main.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Debug/Debug_Overlay.h"
#include "Files/Font/Font_Main.h"
#include "Files/Font/Font_Text.h"
#include "Files/Support/LoadSave.h"
#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Matrices.h"
#include "Files/Graphics/Graphics_Shader.h"
#include "Files/Graphics/Graphics_DebugOverlay.h"
#include "Files/Graphics/Graphics_StateCache.h"
#include "Files/Graphics/Graphics_Support.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_Textures.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "Files/Graphics/Graphics_VertexFormat.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Graphics/Graphics_ShaderTable.h"
#include "Files/Graphics_API/Image_Builtin.h"
#include "Files/IO/IO_Main.h"
#include "Files/IO/IO_VirtualButtons.h"
#include "Files/Option/Option_Main.h"
#include "Files/Room/Room_Class.h"
#include "Platform/Host.h"
#include "Platform/MemoryManager.h"
#include "Platform/Thread.h"

namespace {

// Only the device part goes to the graphics layer. The two fixed flags stay here and decide
// whether a later ordinary setter still has an effect.
struct RunnerSwitches {
    GraphicsSwitches device;
    bool vertexBufferMethodFixed = false;
    bool alternateSyncFixed = false;
};
RunnerSwitches g_switches;

// Null until the first splash is drawn, then reused for later splash frames until it is released.
GPUTexture* g_splashTexture = nullptr;

// Sends the complete set each time, so a setter that changes one field passes on the earlier
// choices with it.
void Apply() { Graphics_SetSwitches(g_switches.device); }

// Full screen is left before the box is shown, and the result is 0 whatever the user does with the
// box.
int ShowBox(const char* text) {
    Graphics_ExitFullscreen();
    Host_ShowMessageBox(Header_DisplayName(), text);
    return 0;
}

void ShowFatalBox(const char* text, const char* caption) { Host_ShowMessageBox(caption, text); }

}  // namespace

void RunnerGraphics_InitImageTable() { EmbeddedImage_SetTable(EmbeddedImage_BuiltinTable()); }
void RunnerGraphics_SetCirclePrecision(int32_t precision) { Draw_SetCirclePrecision(precision); }
void RunnerGraphics_InitApplicationSurface() { AppSurface_InitSettings(); }

void RunnerGraphics_SetSoftwareVertexProcessing(bool on) {
    g_switches.device.software = on;
    Apply();
}

void RunnerGraphics_SetIntelWorkarounds(bool on) {
    g_switches.device.intel = on;
    Apply();
}

void RunnerGraphics_SetAdapterDetection(bool on) {
    // The switch has the opposite sense to the parameter: on = true stores false, and on = false
    // stores true.
    g_switches.device.vanillaGFX = !on;
    Apply();
}

void RunnerGraphics_SetCompressTextures(bool on) { Texture_SetCompress(on); }
void RunnerGraphics_SetCreateTexturesOnDemand(bool on) { Texture_SetCreateOnDemand(on); }

// Sets the method and closes the latch, after which RunnerGraphics_SetVertexBufferMethod does
// nothing until the switches are reset. Fixing 1 and then setting 0, for example, leaves 1 in
// force. The latch does not hold back a second call to this function, which replaces the method.
void RunnerGraphics_FixVertexBufferMethod(int32_t method) {
    Batch_SetMethod(method);
    g_switches.vertexBufferMethodFixed = true;
}

void RunnerGraphics_SetVertexBufferMethod(int32_t method) {
    if (!g_switches.vertexBufferMethodFixed) Batch_SetMethod(method);
}

void RunnerGraphics_FixAlternateSync() {
    g_switches.device.manualVsync = true;
    // From here on RunnerGraphics_SetAlternateSync returns before it touches the switch or the
    // current setting, so a later false cannot turn the switch off.
    g_switches.alternateSyncFixed = true;
    Apply();
}

// Updates both the switch set and the graphics layer's current setting, the one
// RunnerGraphics_AlternateSync reads back.
void RunnerGraphics_SetAlternateSync(bool on) {
    if (g_switches.alternateSyncFixed) return;
    g_switches.device.manualVsync = on;
    Apply();
    Graphics_SetManualVsync(on);
}

bool RunnerGraphics_AlternateSync() { return Graphics_GetManualVsync(); }

void RunnerGraphics_SetOrientations(bool, bool, bool, bool) {}

void RunnerGraphics_ResetSwitches() {
    // A fresh struct also opens both latches, so the ordinary setters work again. The settings
    // held by the texture, batch and graphics modules are not part of it and are put back one by
    // one below.
    g_switches = RunnerSwitches{};
    Texture_SetCompress(false);
    Texture_SetCreateOnDemand(false);
    Apply();
    Graphics_SetManualVsync(false);
    Batch_SetMethod(0);
}

// The settings, the launched-game state and the room format are all handed over before
// Window_Create, so they are already in place when the window is made.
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

namespace {
bool OverlayClick() { return IO_MouseButtonReleased(1, 0); }
void OverlayMouse(int32_t* x, int32_t* y) {
    *x = IO_GetDeviceMouseX(0);
    *y = IO_GetDeviceMouseY(0);
}
// Name and version are read when the overlay asks, and the answer is always true with the flag
// cleared.
bool OverlayGameInfo(const char** name, int32_t* major, int32_t* minor, bool* flagged) {
    *name = Header_ProjectName();
    *major = Option_GameVersionMajor();
    *minor = Option_GameVersionMinor();
    *flagged = false;
    return true;
}
}  // namespace

// Hands over functions rather than values, so the overlay gets the input as it is at the time of
// each call.
OverlayInputSource RunnerGraphics_OverlayInput() {
    OverlayInputSource input;
    input.mouseReleased = OverlayClick;
    input.mousePosition = OverlayMouse;
    input.gameInfo = OverlayGameInfo;
    return input;
}

// Fails without a window handle, and the debug overlay is set up only once the device has started.
bool RunnerGraphics_InitGraphics(int32_t width, int32_t height, uint32_t headerFlags) {
    if (!Window_GetHandle()) return false;
    if (!GR_D3D_Init(Window_GetHandle(), width, height, headerFlags)) return false;
    DebugOverlay_Init();
    return true;
}

void RunnerGraphics_FocusWindow() { Window_BringToFront(); }

// Both sizes are written even when the result is false, which means at least one of them is zero
// or less.
bool RunnerGraphics_BackBufferSize(int32_t* width, int32_t* height) {
    Graphics_GetBackBufferSize(width, height);
    return *width > 0 && *height > 0;
}

// The first successful call makes the texture, and later calls draw that one without reading the
// bytes again. A different image therefore needs RunnerGraphics_ReleaseSplash first, yet png must
// be non-null on every call.
bool RunnerGraphics_DrawSplash(const uint8_t* png, uint32_t size, float left, float top, float right, float bottom) {
    if (!Graphics_GetDevice() || !png) return false;
    if (!g_splashTexture) {
        // The texture gets its own copy of the bytes: made on demand, it keeps and frees them.
        void* copy = MemoryManager_Alloc_Here(size, false);
        memcpy(copy, png, size);
        TextureInfo info;
        g_splashTexture = Texture_CreateFromFileData(copy, size, &info, kTextureFormatA8R8G8B8);
        // Ownership of the copy passes on only when a texture was made and creation on demand is
        // set. In the other cases, failure included, it is freed here.
        if (!g_splashTexture || !Texture_GetCreateOnDemand()) MemoryManager_Free(copy);
        if (!g_splashTexture) return false;
    }
    int32_t w = 0, h = 0;
    Graphics_GetBackBufferSize(&w, &h);
    Graphics_Clear(0xFF000000u, 1.0f, 0, 7);
    // The projection spans the whole back buffer, so the rectangle is given in back buffer pixels:
    // on one of 800 by 600, a right edge of 800 reaches the border.
    View_SetProjection(0.0f, 0.0f, float(w), float(h), 0.0f);
    auto* v = static_cast<BatchVertex*>(batch_alloc(6, g_splashTexture, 24, 4));
    // The corners run left top, right top, right bottom, left bottom, with texture coordinates
    // from 0 to 1 so the full texture fills the rectangle. A null allocation skips the writes.
    if (v) {
        v[0] = BatchVertex{left, top, 1.0f, 0xFFFFFFFFu, 0.0f, 0.0f};
        v[1] = BatchVertex{right, top, 1.0f, 0xFFFFFFFFu, 1.0f, 0.0f};
        v[2] = BatchVertex{right, bottom, 1.0f, 0xFFFFFFFFu, 1.0f, 1.0f};
        v[3] = BatchVertex{left, bottom, 1.0f, 0xFFFFFFFFu, 0.0f, 1.0f};
    }
    batch_flush();
    return true;
}

void RunnerGraphics_ReleaseSplash() {
    Texture_Delete(g_splashTexture);
    // Clearing the pointer makes the next splash build a new texture instead of using the deleted
    // one.
    g_splashTexture = nullptr;
}

namespace {
// The constant exists for its initialiser, which registers the release during static
// initialisation, so a reset at this level drops the splash texture.
const bool kResetRegistered = Module_RegisterReset(kLevelRun, RunnerGraphics_ReleaseSplash);
}  // namespace

bool RunnerGraphics_LoadShaders(const GameChunk& chunk) {
    // The table is about to be replaced: nothing may stay current from the old one.
    Shader_ResetState();
    return Shader_Load(chunk);
}

void RunnerGraphics_FreeShaders() {
    // The state is reset first, while the shaders still exist, so none is current when they are
    // freed.
    Shader_ResetState();
    Shader_FreeAll();
}

bool RunnerGraphics_StoreTexturePages(const GameChunk& chunk) {
    if (TPageEntry_LoadChunk(GameData_Base(), GameData_Length(), chunk.offset, chunk.size)) return true;
    // The error text goes in as an argument and not as the format, so a percent sign in it is
    // printed as it stands.
    GameData_Malformed(chunk.tag, "%s", TextureChunk_LastError());
    return false;
}

// False has two meanings here: with an empty error text the chunk was passed over and nothing is
// reported, otherwise it was damaged.
bool RunnerGraphics_LoadEmbeddedImages(const GameChunk& chunk) {
    if (Texture_LoadEMBI(GameData_Base(), GameData_Length(), chunk.offset, chunk.size)) return true;
    // Another version is ignored; a damaged chunk is a load failure.
    if (TextureChunk_LastError()[0]) GameData_Malformed(chunk.tag, "%s", TextureChunk_LastError());
    return false;
}

bool RunnerGraphics_LoadTextures(const GameChunk& chunk) {
    if (Textures_LoadChunk(GameData_Base(), GameData_Length(), chunk.offset, chunk.size, Game_IsNewFormat()))
        return true;
    GameData_Malformed(chunk.tag, "%s", TextureChunk_LastError());
    return false;
}
int32_t RunnerGraphics_FindShader(const char* name) { return Shader_Find(name); }

void RunnerGraphics_BeginFrame() { Graphics_BeginFrame(); }
void RunnerGraphics_EndFrame(bool present) { Graphics_EndFrame(present); }
void RunnerGraphics_TickResetCountdown() { Graphics_DriveResetCountdown(); }

void RunnerGraphics_SetDrawColour(uint32_t colour) { Draw_SetDefaultColour(colour); }
void RunnerGraphics_SetWindowColour(uint32_t colour) { Window_SetColour(colour); }
void RunnerGraphics_SetCursor(bool shown) { Window_SetCursor(shown ? 0 : -1); }
void RunnerGraphics_ApplyInterpolationOption() { Texture_SetInterpolation(Graphics_GetInterpolateFlag()); }
void RunnerGraphics_ResetDrawingState() {
    Graphics_ResetState();
    // The text state, then the colour the game's options give.
    Draw_ResetState();
    Draw_ResetColourAndAlpha();
}

namespace {
// The save area is tried first, so a font file there takes the place of a bundled one with the
// same name. The bundle reader's result is returned as it comes, so callers must allow for null.
uint8_t* ReadFontFile(const char* name, uint32_t* size) {
    uint8_t* data = LoadSave_ReadSaveFile(name, size);
    return data ? data : LoadSave_ReadBundleFile(name, size);
}
}  // namespace

uint8_t* RunnerGraphics_ReadFontFile(const char* name, uint32_t* size) { return ReadFontFile(name, size); }

int RunnerGraphics_ShowMessageBox(const char* text) { return ShowBox(text); }
void RunnerGraphics_ShowFatalBox(const char* text, const char* caption) { ShowFatalBox(text, caption); }

void RunnerGraphics_DeleteVertexFormats() { VertexFormat_DeleteAll(); }
void RunnerGraphics_FreeTexturePages() {
    Texture_FreeAll();
    TexturePages_ForgetData();
}
void RunnerGraphics_Free() {
    Graphics_Shutdown();
    CameraManager_Free();
}
void RunnerGraphics_DestroyWindow() { Window_Destroy(Window_GetHandle()); }
