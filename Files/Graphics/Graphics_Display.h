// The one graphics device of the process: creation, adapters, frames, presentation, pacing
// and recovery by reset after size, full-screen or sync changes.
#pragma once

#include <cstdint>

#include "Files/Graphics_API/Graphics_Device.h"

struct HostWindow;
struct GPUTexture;

struct DisplayModeRecord {
    uint16_t width, height;
    uint8_t bitsPerPixel;
    uint8_t refreshRate;
    uint16_t modeNumber;
    uint32_t adapter;
};

struct AdapterRecord {
    uint32_t flags;  // 1 desktop taller than wide; 2 secondary head of a group
    int32_t groupCount;
    int32_t modeCount;
    GrDeviceCaps caps;
    char description[512];
    char deviceName[512];
    char16_t deviceNameWide[512];
    DisplayModeRecord* modes;  // from the memory manager, exactly modeCount entries
    int32_t desktopX, desktopY, desktopWidth, desktopHeight;
    int32_t bitsPerPixel;
    int32_t refreshRate;
    uint8_t interlaced;
    void* monitor;
    int32_t ordinal;
    int32_t masterOrdinal;
    AdapterRecord* master;
};

// Switches of the command line and options file that graphics start-up reads.
struct GraphicsSwitches {
    bool software = false;     // "-software"
    bool intel = false;        // "-intel"
    bool vanillaGFX = false;   // "-vanillaGFX"
    bool manualVsync = false;  // "-manualvsync", or "AlternateSyncMethod" in the options file
};
void Graphics_SetSwitches(const GraphicsSwitches& switches);

// Header information flags read at start-up.
enum : uint32_t {
    kGameFlagFullscreen = 0x1,
    kGameFlagVsync = 0x2,
    kGameFlagSoftwareVertexProcessing = 0x4,
    kGameFlagInterpolate = 0x8,
    kGameFlagKeepAspect = 0x10,
    kGameFlagShowCursor = 0x20,
    kGameFlagSizeable = 0x40,
    kGameFlagBorderless = 0x4000,
};

bool GR_D3D_Init(HostWindow* window, int32_t width, int32_t height, uint32_t flags);
bool D3D_CreateDevice(HostWindow* window, int32_t width, int32_t height, uint32_t flags);
bool D3D_Reset();
bool Graphics_ResetDevice();
bool Graphics_BeginFrame();
bool Graphics_EndFrame(bool present);
// Run just after a scene begins and just before it ends (the debug overlay lies above the
// device layer); none by default.
void Graphics_SetSceneHooks(void (*begin)(), void (*end)());
bool D3D_BeginScene();
bool D3D_EndScene();
bool D3D_Present();
void D3D_WaitFrame();
void Graphics_ExitFullscreen();
void Graphics_SetScreenSize(int32_t width, int32_t height);
void Graphics_GetScreenSize(int32_t* width, int32_t* height);
bool D3D_GetShaderSupport();
void D3D_EnumerateAdapters();
void D3D_DetectIntel();
void Graphics_Shutdown();

// The per-frame reset countdown: above 1 the pending window size is applied and it counts
// down; at 1 the device is reset. The frame loop calls this before Graphics_BeginFrame.
void Graphics_DriveResetCountdown();
int32_t Graphics_GetResetCountdown();
void Graphics_SetResetCountdown(int32_t value);

// The device and what other modules read of its state.
IGrDevice* Graphics_GetDevice();
uint32_t Graphics_GetResourcePool();
int32_t Graphics_GetSceneNesting();
void Graphics_SetSceneNesting(int32_t nesting);
void Graphics_GetBackBufferSize(int32_t* width, int32_t* height);
bool Graphics_IsFullscreen();        // the mirror other modules read
bool Graphics_GetFullscreenFlag();   // the wanted state
void Graphics_SetFullscreenFlag(bool on);
bool Graphics_GetInterpolateFlag();
bool Graphics_GetKeepAspect();
bool Graphics_GetVsync();
void Graphics_SetVsync(bool on);
bool Graphics_GetManualVsync();
// Turns the alternate sync method on or off; false (with its console line) when the device
// cannot use it.
bool Graphics_SetManualVsync(bool on);
void Graphics_SetWantedMultisample(int32_t samples);  // 2, 4, 8 or 16, else none
int32_t Graphics_GetMultisampleMask();                // display_aa
int32_t Graphics_GetMaxRenderTargets();
int32_t Graphics_GetAdapterCount();
const AdapterRecord* Graphics_GetAdapter(int32_t index);
GPUTexture* Graphics_GetWhiteTexture();
// The 1 x 1 white texture page that untextured shapes use.
int32_t Graphics_GetWhitePage();
int64_t Graphics_GetLastWaitPresentMicroseconds();
// The presentation parameters in use (for tests and the debug overlay).
const GrPresentParams& Graphics_GetPresentParams();
// The manual-clear mode of Graphics_Clear.
void Graphics_SetManualClear(bool on);
bool Graphics_GetManualClear();
// Rooms of the new format (layers and cameras) only mark states dirty after a reset.
void Graphics_SetNewFormatRooms(bool on);
// The pacing state of the alternate sync method.
struct FramePacing {
    int64_t lastFrameEnd, previousFrameEnd, drift;
};
FramePacing Graphics_GetFramePacing();
// The speed (frames per second) the alternate sync method paces to: the room speed, which the
// frame loop sets every tick; 60 until then.
void Graphics_SetFrameSpeed(int32_t speed);
void Graphics_ReleaseDevice();
