/*
 * Owns the graphics device and takes it through creation, resets, frames and release, with its
 * state in one shared record. GR_D3D_Init creates the device through D3D_CreateDevice and sets the
 * starting state. A frame then runs from Graphics_BeginFrame to Graphics_EndFrame, which closes
 * the scene, waits and presents. Size, sync and full-screen settings are mostly noted first and
 * take effect in D3D_Reset, which retries with simpler settings when the device refuses.
 * Graphics_Shutdown frees resources while the device still exists, so it belongs before
 * Graphics_ReleaseDevice.
 */
#include "Files/Graphics/Graphics_Display.h"
#include "Platform/ModuleState.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Base/Timer.h"
#include "Files/Graphics/Graphics_3D_Model.h"
#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Matrices.h"
#include "Files/Graphics/Graphics_StateCache.h"
#include "Files/Graphics/Graphics_Surfaces.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_Textures.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "Files/Graphics/Graphics_VertexFormat.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Platform/Host.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Frames per second that D3D_WaitFrame aims for; it treats values below 1 as 1.
int32_t g_frameSpeed = 60;

// A width of -1 in the window's pending or saved size means that there is none, a convention the
// functions below share.
struct DisplayState {
    IGrSystem* system = nullptr;
    IGrDevice* device = nullptr;
    HostWindow* window = nullptr;
    // True when the backend is not the extended one. It decides the resource pool, how a lost
    // device is treated and whether manual sync may be used.
    bool plainDirect3D9 = true;
    // The parameters of the last creation or reset. D3D_Reset edits them in place, so what one
    // reset changes is the starting point of the next.
    GrPresentParams params;
    uint32_t behaviour = GRCREATE_HARDWARE_VERTEXPROCESSING | GRCREATE_FPU_PRESERVE;
    // The swap effect D3D_Reset uses without manual sync. Multisampling needs GRSWAP_DISCARD in
    // Direct3D 9, so Graphics_SetWantedMultisample switches it.
    uint32_t defaultSwapEffect = GRSWAP_COPY;
    int32_t wantedMultisample = 0;
    // 1 between D3D_BeginScene and D3D_EndScene, otherwise 0, unless Graphics_SetSceneNesting
    // changes it from outside.
    int32_t sceneNesting = 0;
    bool vsync = false;
    // The mode that is wanted; the mirror below is the mode the last reset gave the window. A
    // difference between them tells D3D_Reset that the window style must change.
    bool fullscreen = false;
    bool fullscreenMirror = false;
    bool interpolate = false;
    bool keepAspect = false;
    bool manualVsync = false;
    bool manualClear = false;
    bool newFormatRooms = false;
    int32_t backBufferWidth = 640, backBufferHeight = 480;
    // The size the viewport and projection use, held to the desktop's; it can differ from the back
    // buffer's.
    int32_t screenWidth = 0, screenHeight = 0;
    // 0 is idle, 1 means reset at the next drive, and larger values count down first.
    int32_t resetCountdown = 0;
    int32_t multisampleMask = 0;
    int32_t maxRenderTargets = 1;
    // The two end times are -1 while there is no earlier frame to compare with. The drift is the
    // timing error carried into the next wait, in microseconds.
    int64_t lastFrameEnd = -1, previousFrameEnd = -1, drift = 0;
    std::vector<AdapterRecord> adapters;
    GraphicsSwitches switches;
    int32_t whitePage = -1;
    int64_t waitPresentMicroseconds = 0;
};

DisplayState g_display;

void Log(const char* text) { Console_Main().Output("%s\n", text); }

void ShowError(const char* text) {
    Console_Main().Output("%s\n", text);
    Host_ShowMessageBox(Window_GetCaption(), text);
}

void FreeAdapters() {
    // The mode lists are separate allocations that clearing the vector would not free.
    for (AdapterRecord& a : g_display.adapters) MemoryManager_Free(a.modes);
    g_display.adapters.clear();
}

void DesktopSize(int32_t* width, int32_t* height) {
    // The first adapter stands for the desktop. Before any are listed the host is asked, with 640
    // x 480 preset in the record it fills.
    if (!g_display.adapters.empty()) {
        *width = g_display.adapters[0].desktopWidth;
        *height = g_display.adapters[0].desktopHeight;
        return;
    }
    HostDisplayInfo info{0, 0, 640, 480, 32, 60, false, {}};
    Host_GetDisplayInfo(0, &info);
    *width = info.width;
    *height = info.height;
}

uint32_t IntervalFor(bool syncWanted) {
    return syncWanted ? GRPRESENT_INTERVAL_DEFAULT : GRPRESENT_INTERVAL_IMMEDIATE;
}

}  // namespace

void Graphics_SetSwitches(const GraphicsSwitches& switches) {
    g_display.switches = switches;
    // The switches can turn these settings on but not off: a later call with them clear leaves
    // manual sync, manual clears and the batch's mode as they were.
    if (switches.manualVsync) g_display.manualVsync = true;
    if (switches.intel) {
        g_display.manualClear = true;
        Batch_SetIntelMode(true);
    }
}

// ---- adapters -------------------------------------------------------------------------

void D3D_EnumerateAdapters() {
    // Frees the earlier list first, so the function can be called again; pointers from
    // Graphics_GetAdapter end here.
    FreeAdapters();
    IGrSystem* system = g_display.system;
    if (!system) return;
    int32_t count = system->GetAdapterCount();
    for (int32_t ordinal = 0; ordinal < count; ++ordinal) {
        AdapterRecord a{};
        // A skipped adapter leaves no gap in the list, so a record's place in it can differ from
        // its ordinal.
        if (Gr_Failed(system->GetDeviceCaps(ordinal, &a.caps))) continue;
        GrAdapterIdentifier id;
        memset(&id, 0, sizeof id);
        system->GetAdapterIdentifier(ordinal, &id);
        memcpy(a.description, id.description, sizeof a.description);
        memcpy(a.deviceName, id.deviceName, sizeof a.deviceName);
        // The name is widened byte by byte; going through uint8_t keeps bytes above 127 from
        // turning into 0xFFxx characters.
        for (size_t i = 0; i < 511 && a.deviceName[i]; ++i) a.deviceNameWide[i] = char16_t(uint8_t(a.deviceName[i]));
        GrDisplayMode mode;
        GrRect desktop;
        if (!Gr_Failed(system->GetAdapterDisplayMode(ordinal, &mode)) &&
            !Gr_Failed(system->GetAdapterDesktopRect(ordinal, &desktop))) {
            a.desktopX = desktop.left;
            a.desktopY = desktop.top;
            a.desktopWidth = mode.width;
            a.desktopHeight = mode.height;
            a.bitsPerPixel = mode.bitsPerPixel;
            a.refreshRate = mode.refreshRate;
            a.interlaced = mode.interlaced ? 1 : 0;
        } else {
            a.desktopX = 0;
            a.desktopY = 0;
            a.desktopWidth = 640;
            a.desktopHeight = 480;
            a.bitsPerPixel = 8;
            a.refreshRate = 60;
        }
        // Bit 0 marks a desktop that is higher than wide.
        if (a.desktopHeight > a.desktopWidth) a.flags |= 1;
        a.groupCount = 1;
        a.ordinal = ordinal;
        a.masterOrdinal = ordinal;
        // Display modes of 16 or 32 bits: counted in one pass, listed in a second.
        int32_t total = system->GetAdapterModeCount(ordinal);
        int32_t kept = 0;
        for (int32_t i = 0; i < total; ++i) {
            GrDisplayMode m;
            if (!Gr_Failed(system->EnumAdapterModes(ordinal, i, &m)) && (m.bitsPerPixel == 16 || m.bitsPerPixel == 32))
                ++kept;
        }
        a.modeCount = kept;
        // With no suitable mode the pointer stays null and the count 0.
        if (kept > 0) {
            a.modes = static_cast<DisplayModeRecord*>(
                MemoryManager_Alloc_Here(uint32_t(kept) * uint32_t(sizeof(DisplayModeRecord)), true));
            int32_t n = 0;
            // The bound on n keeps the second pass inside the allocation should the driver list
            // more modes than in the first.
            for (int32_t i = 0; i < total && n < kept; ++i) {
                GrDisplayMode m;
                if (Gr_Failed(system->EnumAdapterModes(ordinal, i, &m)) || (m.bitsPerPixel != 16 && m.bitsPerPixel != 32))
                    continue;
                // The index kept is the driver's own, counted over the unfiltered list.
                a.modes[n++] = DisplayModeRecord{uint16_t(m.width), uint16_t(m.height), uint8_t(m.bitsPerPixel),
                                                 uint8_t(m.refreshRate), uint16_t(i), uint32_t(ordinal)};
            }
        }
        // The record is copied with its pointer, so the vector's copy now owns the mode list.
        g_display.adapters.push_back(a);
    }
    // Every adapter is its own group here, so no secondary head needs its master linked.
    for (AdapterRecord& a : g_display.adapters) a.master = nullptr;
}

void D3D_DetectIntel() {
    // Needs the adapter list, so it runs after D3D_EnumerateAdapters; the vanillaGFX switch turns
    // the detection off.
    if (g_display.switches.vanillaGFX || g_display.adapters.empty()) return;
    std::string description = g_display.adapters[0].description;
    // Lower case makes the search find the name in whatever case the driver writes it.
    for (char& c : description) c = char(tolower(uint8_t(c)));
    if (description.find("intel") == std::string::npos) return;
    g_display.manualClear = true;
    Batch_SetIntelMode(true);
    Log("Switching to manual clears");
}

// ---- creation -------------------------------------------------------------------------

bool D3D_CreateDevice(HostWindow* window, int32_t width, int32_t height, uint32_t flags) {
    DisplayState& d = g_display;
    d.window = window;
    // A new device starts without frame history, so the first wait does not measure against the
    // old one.
    d.lastFrameEnd = d.previousFrameEnd = -1;
    d.drift = 0;
    // 1. The extended device stands where the desktop window manager would be loaded.
    d.plainDirect3D9 = !GrBackend_IsExtended();
    if (!d.plainDirect3D9) Log("Enable DwmEnableMMCSS");
    else d.manualVsync = false;  // without it the alternate sync method cannot be used
    // 2. and 3.
    d.vsync = (flags & kGameFlagVsync) != 0;
    // Manual sync asks for the synchronised interval too, even when the vsync flag is clear.
    uint32_t interval = IntervalFor(d.vsync || d.manualVsync);
    d.interpolate = (flags & kGameFlagInterpolate) != 0;
    bool software = (flags & kGameFlagSoftwareVertexProcessing) || d.switches.software;
    d.behaviour = GRCREATE_FPU_PRESERVE |
                  (software ? GRCREATE_SOFTWARE_VERTEXPROCESSING : GRCREATE_HARDWARE_VERTEXPROCESSING);
    d.keepAspect = (flags & kGameFlagKeepAspect) != 0;
    // 4.
    Log(d.plainDirect3D9 ? "Create D3D9 interface" : "Create D3D9Ex interface");
    // A null window takes the same failure path as a backend that cannot start.
    d.system = window ? GrBackend_CreateSystem(window) : nullptr;
    if (!d.system) {
        ShowError(d.plainDirect3D9 ? "Failed to create Direct3D 9 device" : "Failed to create Direct3D 9ex device");
        return false;
    }
    // 5.
    Log("Enumerate Adapters");
    D3D_EnumerateAdapters();
    D3D_DetectIntel();
    d.fullscreen = d.fullscreenMirror = (flags & kGameFlagFullscreen) != 0;
    // Full screen replaces the requested size with the desktop's.
    if (d.fullscreen && !d.adapters.empty()) {
        width = d.adapters[0].desktopWidth;
        height = d.adapters[0].desktopHeight;
    }
    Console_Main().Output("Selected Resolution: %dx%d\n", width, height);
    Log("Prepare to create device");
    // 6.
    GrPresentParams pp;
    pp.backBufferWidth = width;
    pp.backBufferHeight = height;
    pp.backBufferFormat = GRFMT_A8R8G8B8;
    // Two back buffers go with GRSWAP_FLIPEX and one with GRSWAP_COPY; the fallback below changes
    // both together.
    pp.backBufferCount = d.manualVsync ? 2 : 1;
    pp.swapEffect = d.manualVsync ? GRSWAP_FLIPEX : GRSWAP_COPY;
    d.defaultSwapEffect = pp.swapEffect;
    pp.multiSampleType = 0;
    pp.deviceWindow = window;
    pp.windowed = !d.fullscreen;
    pp.enableAutoDepthStencil = true;
    pp.autoDepthStencilFormat = GRFMT_D24S8;
    pp.presentationInterval = interval;
    // 7.
    Console_Main().Output("Creating D3D device - ARGB=32bit, D24S8, SwapEffect=Copy, %s\n",
                          software ? "Software vertex processing" : "Hardware vertex processing");
    GrResult r = d.system->CreateDevice(0, window, d.behaviour, pp, &d.device);
    // Second try: the same device without manual sync, its interval now following the vsync flag
    // alone.
    if (Gr_Failed(r) && d.manualVsync) {
        d.manualVsync = false;
        pp.presentationInterval = IntervalFor(d.vsync);
        pp.backBufferCount = 1;
        pp.swapEffect = GRSWAP_COPY;
        r = d.system->CreateDevice(0, window, d.behaviour, pp, &d.device);
    }
    if (Gr_Failed(r)) {
        // Last try, after which the behaviour stays at software vertex processing. Failure here
        // ends the process, so a caller sees false from this function only when the system could
        // not be created.
        pp.autoDepthStencilFormat = GRFMT_D16;
        pp.swapEffect = GRSWAP_DISCARD;
        Log("Creating D3D device - ARGB=32bit, D16, SwapEffect=Discard, Software Vertex Processing");
        d.behaviour = GRCREATE_FPU_PRESERVE | GRCREATE_SOFTWARE_VERTEXPROCESSING;
        r = d.system->CreateDevice(0, window, d.behaviour, pp, &d.device);
        if (Gr_Failed(r)) {
            ShowError(
                "Failed to create Direct3D Device. Please check that your drivers are up-to-date. Alternatively try "
                "switching your computer to a lower resolution to reduce graphics memory requirements.");
            exit(-1);
        }
    }
    // Stored after the tries, so the record holds the parameters that were accepted.
    d.params = pp;
    // 8.
    Log("Creating screen render target");
    d.backBufferWidth = pp.backBufferWidth;
    d.backBufferHeight = pp.backBufferHeight;
    Log("Get Device Caps");
    GrDeviceCaps caps;
    d.device->GetDeviceCaps(&caps);
    d.multisampleMask = 0;
    // The sample counts are powers of two and serve as their own bits: support for 2 and 4 samples
    // gives the mask 6.
    for (int32_t samples : {2, 4, 8, 16})
        if (!Gr_Failed(d.system->CheckDeviceMultiSampleType(0, pp.backBufferFormat, true, samples)))
            d.multisampleMask |= samples;
    // Held to 4 even where the device offers more.
    d.maxRenderTargets = std::min(caps.numSimultaneousRTs, 4);
    Window_SetPendingSize(-1, -1);
    Log("Graphics initialisation end...");
    return true;
}

bool GR_D3D_Init(HostWindow* window, int32_t width, int32_t height, uint32_t flags) {
    DisplayState& d = g_display;
    int32_t cw = 0, ch = 0;
    if (window && Host_GetClientSize(window, &cw, &ch)) {
        // The smaller of the request and the client area: 1024 x 768 in an 800 x 600 client gives
        // 800 x 600.
        d.screenWidth = std::min(width, cw);
        d.screenHeight = std::min(height, ch);
    } else {
        d.screenWidth = width;
        d.screenHeight = height;
    }
    HostDisplayInfo info{0, 0, 640, 480, 32, 60, false, {}};
    // Refuses only a depth the host really reports; when it cannot be asked, start-up goes on.
    if (Host_GetDisplayInfo(0, &info) && info.bitsPerPixel != 16 && info.bitsPerPixel != 32) {
        Host_ShowMessageBox(Window_GetCaption(),
                            "This program requires 16-bit (High Color) or 32-bit (Full Color) mode. Please change "
                            "this in your display properties and run again.");
        return false;
    }
    bool created = D3D_CreateDevice(window, width, height, flags);
    if (!created) return false;
    // From here on a device exists, which the texture, state and viewport calls below rely on.
    set_transform(kMatrixWorld, kIdentity);
    Texture_ClearTable();
    gpu_state_init_defaults();
    Graphics_ResetState();
    Graphics_Clear(0, 1.0f, 0, 7);
    Graphics_SetViewport(0, 0, d.backBufferWidth, d.backBufferHeight);
    View_SetProjection(0.0f, 0.0f, float(d.backBufferWidth), float(d.backBufferHeight), 0.0f);
    Graphics_BackendStart();
    // Made once: a later start keeps the page number as long as Graphics_Shutdown has not set it
    // back to -1.
    if (d.whitePage < 0) {
        uint32_t whitePixel = 0xFFFFFFFFu;
        d.whitePage = Texture_CreateFromMemory(1, 1, &whitePixel, sizeof whitePixel);
    }
    return created;
}

// ---- resets ---------------------------------------------------------------------------

bool D3D_Reset() {
    DisplayState& d = g_display;
    // 1. Back from full screen: the size saved on entering it is wanted again.
    WindowSize saved = Window_GetSavedFullscreenSize();
    // A size that is already pending wins over the saved one, and the saved one is cleared so that
    // it is used a single time.
    if (!d.fullscreen && saved.width >= 0) {
        if (Window_GetPendingSize().width < 0) Window_SetPendingSize(saved.width, saved.height);
        Window_SetSavedFullscreenSize(-1, -1);
    }
    // 2.
    RenderTarget_PopAll();
    GrDisplayMode mode;
    // Nothing has been asked of the device yet when this fails, but render targets and the saved
    // size have already been dealt with.
    if (!d.device || !d.system || Gr_Failed(d.system->GetAdapterDisplayMode(0, &mode))) return false;
    // The wanted sample count is tested here rather than when it is set; an unsupported one
    // becomes none, and the swap effect returns to copying.
    if (d.wantedMultisample &&
        Gr_Failed(d.system->CheckDeviceMultiSampleType(0, GRFMT_A8R8G8B8, true, d.wantedMultisample))) {
        d.wantedMultisample = 0;
        d.defaultSwapEffect = GRSWAP_COPY;
    }
    GrPresentParams& pp = d.params;
    pp.presentationInterval = IntervalFor(d.manualVsync || d.vsync);
    // 3.
    WindowSize pending = Window_GetPendingSize();
    WindowSize size = pending.width >= 0 ? pending : WindowSize{d.backBufferWidth, d.backBufferHeight};
    HostWindow* window = Window_GetHandle() ? Window_GetHandle() : d.window;
    if (!d.fullscreen) {
        pp.windowed = true;
        // The style is touched only when the last reset was full screen, so an ordinary windowed
        // reset leaves the window's frame alone.
        if (d.fullscreenMirror) Host_SetWindowStyle(window, Window_GetWindowedStyle());
        d.fullscreenMirror = false;
        // Without a pending size the stored windowed size replaces the back buffer's, which may
        // still be the desktop's after full screen.
        if (pending.width < 0) {
            size = Window_GetStoredWindowedSize();
            Window_SetClientSizeField(size.width, size.height);
        }
    } else {
        Host_SetWindowStyle(window, HostWindowStyle::Popup);
        d.fullscreenMirror = true;
        pp.windowed = false;
        // Full screen takes the desktop's size whatever size is pending; that one is stored for
        // later in step 7.
        if (!d.adapters.empty()) size = WindowSize{d.adapters[0].desktopWidth, d.adapters[0].desktopHeight};
        d.backBufferWidth = size.width;
        d.backBufferHeight = size.height;
    }
    // 4.
    pp.backBufferWidth = size.width;
    pp.backBufferHeight = size.height;
    // A chain already on GRSWAP_FLIPEX keeps its effect and buffer count, even if manual sync has
    // since been turned off.
    if (pp.swapEffect != GRSWAP_FLIPEX) {
        pp.backBufferCount = d.manualVsync ? 2 : 1;
        pp.swapEffect = d.manualVsync ? GRSWAP_FLIPEX : d.defaultSwapEffect;
    }
    pp.multiSampleType = d.wantedMultisample;
    // 5.
    GrResult r = d.device->Reset(pp);
    if (Gr_Failed(r)) {
        Console_Main().Output("Reset() Failed: %X\n", uint32_t(r));
        // First retry: manual sync is given up for good, not just for this attempt.
        if (d.manualVsync) {
            d.manualVsync = false;
            pp.presentationInterval = IntervalFor(d.vsync);
            pp.swapEffect = d.defaultSwapEffect;
            pp.backBufferCount = 1;
            r = d.device->Reset(pp);
        }
        if (Gr_Failed(r)) {
            // Second retry, without multisampling. The discard effect is also remembered as the
            // default, so later resets start from it.
            d.defaultSwapEffect = GRSWAP_DISCARD;
            pp.swapEffect = GRSWAP_DISCARD;
            pp.multiSampleType = 0;
            Log("Change SWAP+Multisample type effect, try Reset() again");
            r = d.device->Reset(pp);
            // A failure here leaves the pending size in place, so a later reset can still use it.
            if (Gr_Failed(r)) return false;
        }
    }
    // 6.
    pending = Window_GetPendingSize();
    if (pending.width >= 0) {
        // In full screen the back buffer keeps the desktop's size.
        if (!d.fullscreen) {
            d.backBufferWidth = pending.width;
            d.backBufferHeight = pending.height;
        }
        Graphics_SetScreenSize(d.backBufferWidth, d.backBufferHeight);
    }
    // 7.
    if (!d.fullscreen) {
        // Storing the pending size first makes it the size read back on the next line; without one
        // the older stored size is used again.
        if (pending.width >= 0) Window_SetStoredWindowedSize(pending.width, pending.height);
        WindowSize stored = Window_GetStoredWindowedSize();
        Window_SetClientSizeField(stored.width, stored.height);
        d.backBufferWidth = stored.width;
        d.backBufferHeight = stored.height;
        // A window the user has resized stays where it is; otherwise it is placed around the
        // middle of the desktop.
        if (!Window_GetUserResized() && window) {
            int32_t dw, dh;
            DesktopSize(&dw, &dh);
            HostRect frame = Host_GetFrameSize(window, Window_GetWindowedStyle());
            // The outer size adds the frame to the client size, while the position is worked out
            // from the client size: 640 x 480 on a 1920 x 1080 desktop goes to (640, 300).
            int32_t ow = stored.width + frame.left + frame.right, oh = stored.height + frame.top + frame.bottom;
            Host_MoveWindow(window, (dw - stored.width) / 2, (dh - stored.height) / 2, ow, oh);
            Graphics_SetScreenSize(stored.width, stored.height);
        }
    } else if (pending.width >= 0) {
        // Keeps a size asked for during full screen until the window returns.
        Window_SetStoredWindowedSize(pending.width, pending.height);
    }
    // 8.
    Window_SetUserResized(false);
    Graphics_Clear(0, 1.0f, 0, 7);
    // Cleared only now, because the steps above read it several times.
    Window_SetPendingSize(-1, -1);
    Graphics_ResetState();
    return true;
}

bool Graphics_ResetDevice() {
    // Render-target surfaces do not survive a Direct3D 9 reset and would make it fail. They are
    // gone even if the reset then fails.
    Surface_FreeAll();
    if (!D3D_Reset()) return false;
    Graphics_Clear(0, 1.0f, 0, 7);
    // A reset loses the device's states: one way resends the cached values, the other sets the
    // starting ones again.
    if (g_display.newFormatRooms) gpu_state_mark_all_dirty();
    else Graphics_ResetState();
    return true;
}

void Graphics_DriveResetCountdown() {
    DisplayState& d = g_display;
    // A countdown of 3 applies the pending size on two calls and resets the device on the third.
    if (d.resetCountdown > 1) {
        Window_ApplyPendingSize();
        --d.resetCountdown;
    } else if (d.resetCountdown == 1) {
        Graphics_ResetDevice();
        // Set to 0 whether or not the reset worked, so a failure is not retried from here.
        d.resetCountdown = 0;
    }
}

int32_t Graphics_GetResetCountdown() { return g_display.resetCountdown; }
void Graphics_SetResetCountdown(int32_t value) { g_display.resetCountdown = value; }

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelGraphics, [] {
    Graphics_SetResetCountdown(0);
});
}  // namespace

// ---- frames ---------------------------------------------------------------------------

namespace {
// Called inside the open scene, at its start and before its last flush; either may be null.
struct SceneHooks {
    void (*begin)() = nullptr;
    void (*end)() = nullptr;
} g_sceneHooks;
}  // namespace

void Graphics_SetSceneHooks(void (*begin)(), void (*end)()) {
    g_sceneHooks.begin = begin;
    g_sceneHooks.end = end;
}

bool Graphics_BeginFrame() {
    if (!g_display.device) return false;
    D3D_BeginScene();
    return true;
}

bool Graphics_EndFrame(bool present) {
    if (!g_display.device) return false;
    D3D_EndScene();
    // The clock covers the wait and the present but not the scene's drawing. The overlay reads the
    // figure in the following frame.
    int64_t start = Timer_GetMicroseconds();
    D3D_WaitFrame();
    if (present) D3D_Present();
    g_display.waitPresentMicroseconds = Timer_GetMicroseconds() - start;
    return true;
}

bool D3D_BeginScene() {
    DisplayState& d = g_display;
    // A scene that is already open is refused, so the counters and the hook are not run twice.
    if (!d.device || d.sceneNesting != 0) return false;
    GrResult level = d.device->TestCooperativeLevel();
    // A plain device that is lost is left until it reports that it can be reset; the extended one
    // is reset at once.
    if (level == GR_E_DEVICENOTRESET || (level == GR_E_DEVICELOST && !d.plainDirect3D9)) Graphics_ResetDevice();
    d.device->BeginScene();
    RenderTarget_PopAll();
    Window_MeasureClientSize();
    // The counts start from 0 before the begin hook runs, so they cover this frame alone.
    Batch_ResetDrawCalls();
    Texture_ResetSwapCount();
    d.sceneNesting = 1;
    if (g_sceneHooks.begin) g_sceneHooks.begin();
    return true;
}

bool D3D_EndScene() {
    DisplayState& d = g_display;
    if (!d.device || d.sceneNesting != 1) return false;
    // The hook runs before the flush and while the scene still counts as open, so what it draws
    // belongs to this frame.
    if (g_sceneHooks.end) g_sceneHooks.end();
    batch_flush();
    d.sceneNesting = 0;
    batch_flush();
    if (RenderTarget_StackDepth() != 1) RenderTarget_SetStackDepth(0);
    RenderTarget_Pop();
    batch_flush();
    // The batch is flushed before its frame ends and the device's scene closes, since its vertices
    // need an open scene.
    batch_end_frame();
    d.device->EndScene();
    RenderTarget_PopAll();
    return true;
}

bool D3D_Present() {
    // A pending window is shown even when there is no device to present.
    Window_ShowPending();
    if (!g_display.device) return false;
    return !Gr_Failed(g_display.device->Present());
}

// Paces frames under manual sync: it sleeps through most of the remaining time, then polls for the
// vertical blank. The error left over goes into the drift, which shortens or lengthens the next
// wait.
void D3D_WaitFrame() {
    DisplayState& d = g_display;
    // Both sync settings must be on, and there is no wait when a reset is due next.
    if (!d.manualVsync || !d.vsync || d.resetCountdown == 1) return;
    d.previousFrameEnd = d.lastFrameEnd;
    // One refresh at 60 Hz, used when the adapter's rate is unknown.
    double period = 16666.666;
    if (!d.adapters.empty() && d.adapters[0].refreshRate != 0) {
        period = 1000000.0 / d.adapters[0].refreshRate;
        // An interlaced mode shows two fields in a frame, so blanks come twice as often.
        if (d.adapters[0].interlaced) period /= 2.0;
    }
    int64_t now = Timer_GetMicroseconds();
    // The first frame has nothing to measure from and counts as no time elapsed.
    if (d.lastFrameEnd < 0) d.lastFrameEnd = now;
    int32_t speed = std::max(1, g_frameSpeed);
    int64_t budget = int64_t(1000000.0 / speed);
    int64_t elapsed = now - d.lastFrameEnd - d.drift;
    if (elapsed < budget) {
        // Wakes 0.9 of a refresh early to leave time for catching the blank. At speed 30 on a 60
        // Hz display, with 5000 elapsed, it sleeps 33333 - 15000 - 5000 = 13333 microseconds; at
        // speed 60 the result is negative and it does not sleep.
        double sleep = double(budget) - 0.9 * period - double(elapsed);
        Timer_SleepMicroseconds(int64_t(std::clamp(sleep, 0.0, 1000000.0)));
        bool vblank = false;
        // A busy loop without sleeping; it ends at the blank, or at once when the device cannot
        // report its raster status.
        while (d.device && !Gr_Failed(d.device->GetRasterStatus(&vblank)) && !vblank) {
        }
    }
    now = Timer_GetMicroseconds();
    d.lastFrameEnd = now;
    if (d.previousFrameEnd >= 0) {
        int64_t limit = int64_t(period);
        // With a budget of 16666, a frame of 17000 leaves -334, which makes the next frame count
        // as 334 longer and wait less. The limit of one refresh keeps a long stall from being made
        // up over many frames.
        d.drift = std::clamp(d.drift + budget - (now - d.previousFrameEnd), -limit, limit);
    }
}

void Graphics_ExitFullscreen() {
    Window_ShowPending();
    DisplayState& d = g_display;
    if (!d.fullscreen) return;
    // Cleared before the reset, because D3D_Reset chooses its windowed branch from this flag.
    d.fullscreen = false;
    bool sceneOpen = d.sceneNesting == 1;
    // A device cannot be reset inside a scene, so an open one is closed without presenting and
    // opened again afterwards.
    if (sceneOpen) Graphics_EndFrame(false);
    D3D_Reset();
    if (sceneOpen) Graphics_BeginFrame();
}

void Graphics_SetScreenSize(int32_t width, int32_t height) {
    DisplayState& d = g_display;
    int32_t dw, dh;
    DesktopSize(&dw, &dh);
    // Sizes beyond the desktop are cut before the comparison, so repeated requests for too large a
    // size change nothing.
    width = std::min(width, dw);
    height = std::min(height, dh);
    if (width == d.screenWidth && height == d.screenHeight) return;
    d.screenWidth = width;
    d.screenHeight = height;
    // The viewport needs a device, while the projection is set without one too.
    if (d.device) Graphics_SetViewport(0, 0, width, height);
    View_SetProjection(0.0f, 0.0f, float(width), float(height), 0.0f);
}

void Graphics_GetScreenSize(int32_t* width, int32_t* height) {
    *width = g_display.screenWidth;
    *height = g_display.screenHeight;
}

bool D3D_GetShaderSupport() {
    if (!g_display.device) return false;
    GrDeviceCaps caps;
    g_display.device->GetDeviceCaps(&caps);
    // The low 16 bits hold major and minor version, so 0xFFFE0200 passes as 2.0; the high half
    // only tells vertex from pixel shaders.
    return (caps.vertexShaderVersion & 0xFFFF) >= 0x200 && (caps.pixelShaderVersion & 0xFFFF) >= 0x200;
}

void Graphics_Shutdown() {
    DisplayState& d = g_display;
    Texture_Free(d.whitePage);
    // Back to -1 so that the next GR_D3D_Init makes a new white page.
    d.whitePage = -1;
    Surface_FreeAll();
    VertexBuffer_ReleaseDeviceResources();
    Model3D_ReleaseDeviceResources();
    batch_release_all();
    Graphics_BackendEnd();
}

void Graphics_ReleaseDevice() {
    DisplayState& d = g_display;
    // Textures still alive lose their device objects with the device.
    Texture_ReleaseAllDeviceObjects();
    // The device goes before the system that created it; both pointers are then cleared, so the
    // checks for a device elsewhere hold.
    delete d.device;
    d.device = nullptr;
    delete d.system;
    d.system = nullptr;
    d.sceneNesting = 0;
    FreeAdapters();
}

// ---- state other modules read ---------------------------------------------------------

IGrDevice* Graphics_GetDevice() { return g_display.device; }
// Direct3D 9Ex has no managed pool, so the extended device uses the default one.
uint32_t Graphics_GetResourcePool() { return g_display.plainDirect3D9 ? GRPOOL_MANAGED : GRPOOL_DEFAULT; }
int32_t Graphics_GetSceneNesting() { return g_display.sceneNesting; }
void Graphics_SetSceneNesting(int32_t nesting) { g_display.sceneNesting = nesting; }

void Graphics_GetBackBufferSize(int32_t* width, int32_t* height) {
    *width = g_display.backBufferWidth;
    *height = g_display.backBufferHeight;
}

// Tells what the last reset applied, while the next function tells what is wanted; they differ
// between a change of the flag and the reset.
bool Graphics_IsFullscreen() { return g_display.fullscreenMirror; }
bool Graphics_GetFullscreenFlag() { return g_display.fullscreen; }
void Graphics_SetFullscreenFlag(bool on) { g_display.fullscreen = on; }
bool Graphics_GetInterpolateFlag() { return g_display.interpolate; }
bool Graphics_GetKeepAspect() { return g_display.keepAspect; }
bool Graphics_GetVsync() { return g_display.vsync; }
// D3D_WaitFrame sees the change in the next frame; the presentation interval follows at the next
// reset.
void Graphics_SetVsync(bool on) { g_display.vsync = on; }
bool Graphics_GetManualVsync() { return g_display.manualVsync; }

bool Graphics_SetManualVsync(bool on) {
    if (on && g_display.plainDirect3D9) {
        Log("Alternate Vsync not supported on Windows XP");
        return false;
    }
    g_display.manualVsync = on;
    // The swap effect and interval can change only with a reset, which the next
    // Graphics_DriveResetCountdown performs.
    g_display.resetCountdown = 1;
    return true;
}

void Graphics_SetWantedMultisample(int32_t samples) {
    // A count other than these four turns multisampling off; either way the change waits for the
    // next D3D_Reset.
    bool valid = samples == 2 || samples == 4 || samples == 8 || samples == 16;
    g_display.wantedMultisample = valid ? samples : 0;
    g_display.defaultSwapEffect = valid ? GRSWAP_DISCARD : GRSWAP_COPY;
}

int32_t Graphics_GetMultisampleMask() { return g_display.multisampleMask; }
int32_t Graphics_GetMaxRenderTargets() { return g_display.maxRenderTargets; }
int32_t Graphics_GetAdapterCount() { return int32_t(g_display.adapters.size()); }

const AdapterRecord* Graphics_GetAdapter(int32_t index) {
    if (index < 0 || index >= int32_t(g_display.adapters.size())) return nullptr;
    // Points into the vector, so it holds until the adapters are listed again or the device is
    // released.
    return &g_display.adapters[size_t(index)];
}

GPUTexture* Graphics_GetWhiteTexture() { return texture_get(g_display.whitePage); }
int32_t Graphics_GetWhitePage() { return g_display.whitePage; }
int64_t Graphics_GetLastWaitPresentMicroseconds() { return g_display.waitPresentMicroseconds; }
const GrPresentParams& Graphics_GetPresentParams() { return g_display.params; }
void Graphics_SetManualClear(bool on) { g_display.manualClear = on; }
bool Graphics_GetManualClear() { return g_display.manualClear; }
void Graphics_SetNewFormatRooms(bool on) { g_display.newFormatRooms = on; }

FramePacing Graphics_GetFramePacing() {
    return FramePacing{g_display.lastFrameEnd, g_display.previousFrameEnd, g_display.drift};
}
void Graphics_SetFrameSpeed(int32_t speed) { g_frameSpeed = speed; }
