/*
 * Answers questions about the desktop display and the mouse through SDL, and remembers display
 * requests for other code to read back. The size, rate and depth queries share DesktopMode, which
 * fails until SDL video is initialised, so each has its own fallback value. Mode changes are
 * refused, since the setters all end in Display_SetMode. Display_ChooseMode touches neither SDL
 * nor the shared state and works only on the list it is given.
 */
#include "Files/Support/Win32/Support_Display.h"

#include <SDL2/SDL.h>

#include <cmath>

#include "Files/Base/Console.h"
#include "Files/Room/Room_Message.h"

namespace {

// The first three fields are only stored and read back here. applicationActive instead gates
// Display_SetMouse, and starts true so the pointer can be moved before any activation change is
// reported.
struct DisplayRequests {
    int32_t samples = 0;
    bool discard = false;
    bool vsync = false;
    bool applicationActive = true;
};
DisplayRequests g_display;

bool (*g_statsSource)(FrameRateStats*) = nullptr;

// The mode is filled only when this gives true, so callers must test the result before reading it.
// Display 0 is the one asked.
bool DesktopMode(SDL_DisplayMode* mode) {
    return SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, mode) == 0;
}

}  // namespace

int32_t Display_GetWidth() {
    SDL_DisplayMode mode;
    return DesktopMode(&mode) ? mode.w : 0;
}

int32_t Display_GetHeight() {
    SDL_DisplayMode mode;
    return DesktopMode(&mode) ? mode.h : 0;
}

int32_t Display_GetFrequency() {
    SDL_DisplayMode mode;
    // SDL reports a rate of 0 when it is unspecified; that becomes -1 like a failed query.
    return DesktopMode(&mode) && mode.refresh_rate > 0 ? mode.refresh_rate : -1;
}

int32_t Display_GetColourDepth() {
    SDL_DisplayMode mode;
    // SDL counts the colour bits and not the padding, so an XRGB format stored in 32 bits gives
    // 24.
    return DesktopMode(&mode) ? int32_t(SDL_BITSPERPIXEL(mode.format)) : -1;
}

// An argument that is not positive matches anything: (1920, 1080, 0, 0) accepts that size at
// whatever rate and depth. If SDL cannot count the modes, the loop does not run and the answer is
// false.
bool Display_TestMode(int32_t width, int32_t height, int32_t frequency, int32_t depth) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
        if (width > 0 && mode.w != width) continue;
        if (height > 0 && mode.h != height) continue;
        if (frequency > 0 && mode.refresh_rate != frequency) continue;
        if (depth > 0 && int32_t(SDL_BITSPERPIXEL(mode.format)) != depth) continue;
        return true;
    }
    return false;
}

bool Display_SetMode(int32_t, int32_t, int32_t, int32_t) { return false; }
bool Display_SetSize(int32_t width, int32_t height) { return Display_SetMode(width, height, 0, 0); }
bool Display_SetFrequency(int32_t frequency) { return Display_SetMode(0, 0, frequency, 0); }
bool Display_SetColourDepth(int32_t depth) { return Display_SetMode(0, 0, 0, depth); }

// The coordinates are relative to the desktop, not to a window, and are 0 until video is
// initialised.
int32_t Display_GetMouseX() {
    int x = 0, y = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_GetGlobalMouseState(&x, &y);
    return x;
}

int32_t Display_GetMouseY() {
    int x = 0, y = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_GetGlobalMouseState(&x, &y);
    return y;
}

void Display_SetMouse(int32_t x, int32_t y) {
    // The warp acts on the whole desktop, so an inactive application must not pull the pointer
    // away from another program.
    if (!g_display.applicationActive || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_WarpMouseGlobal(x, y);
}

void Display_SetApplicationActive(bool active) { g_display.applicationActive = active; }

// A count other than 2, 4, 8 or 16 clears both fields, so 3 is stored as 0 samples without
// discard.
void Display_RequestReset(int32_t samples) {
    const bool valid = samples == 2 || samples == 4 || samples == 8 || samples == 16;
    g_display.samples = valid ? samples : 0;
    g_display.discard = valid;
}

int32_t Display_RequestedSamples() { return g_display.samples; }
bool Display_RequestedDiscard() { return g_display.discard; }
void Display_RequestVsync(bool on) { g_display.vsync = on; }
bool Display_RequestedVsync() { return g_display.vsync; }

// The result is an index into modes; an empty list gives -1.
int32_t Display_ChooseMode(const std::vector<DisplayModeEntry>& modes, int32_t width, int32_t height) {
    // First the modes tall enough: the least height excess, and among those wide enough the least
    // width excess.
    int32_t candidate = -1;
    int32_t bestHeight = 999999999, bestWidth = 999999999;
    for (size_t i = 0; i < modes.size(); ++i) {
        const int32_t heightExcess = modes[i].height - height;
        // A negative excess means too short: asked for height 1080, a mode of 1024 gives -56 and
        // is passed over.
        if (heightExcess < 0 || heightExcess >= bestHeight) continue;
        candidate = int32_t(i);
        const int32_t widthExcess = modes[i].width - width;
        if (widthExcess >= 0 && widthExcess < bestWidth) {
            bestHeight = heightExcess;
            bestWidth = widthExcess;
        }
    }
    // One mode that is tall enough, even if narrower than asked, keeps the area comparison below
    // from running.
    if (candidate >= 0) return candidate;
    // None is tall enough: the area closest to the one asked for.
    int32_t winner = -1;
    double best = 99999999.0;
    const double area = double(width) * double(height);
    for (size_t i = 0; i < modes.size(); ++i) {
        const DisplayModeEntry& m = modes[i];
        // The distance is relative to the requested area. For 1000x1000, 800x600 measures 0.52 and
        // 1280x720 about 0.078, so the second wins.
        const double measure = std::fabs(1.0 - (double(m.width) * double(m.height)) / area);
        if (measure < best) {
            best = measure;
            winner = int32_t(i);
        } else if (measure == best && winner >= 0) {
            const DisplayModeEntry& w = modes[size_t(winner)];
            // Equal areas are settled by depth first, then by the rate nearest 60: between two
            // 32-bit modes, 59 beats 75. In other ties the earlier mode stays.
            const bool deeper = m.bitsPerPixel == 32 && w.bitsPerPixel != 32;
            const bool closerRate = m.bitsPerPixel == 32 && w.bitsPerPixel == 32 &&
                                    std::abs(int(m.refreshRate) - 60) < std::abs(int(w.refreshRate) - 60);
            if (deeper || closerRate) winner = int32_t(i);
        }
    }
    return winner;
}

void Display_SetFrameRateStatsSource(bool (*source)(FrameRateStats* stats)) { g_statsSource = source; }

void Display_ShutdownStats() {
    FrameRateStats stats{};
    // Nothing is printed without a source, or when the source returns false.
    if (!g_statsSource || !g_statsSource(&stats)) return;
    Console_Main().Output("---------------------------------------------------------------\n");
    Console_Main().Output("minFPS, maxFPS, avgFPS\n");
    Console_Main().Output("%d, %d, %d\n", stats.minimum, stats.maximum, stats.average);
    Console_Main().Output("---------------------------------------------------------------\n");
}

void Display_MessageBox(const char* text) { ShowMessage(text); }
