#include "Files/Graphics/Graphics_DisplaySupport.h"

#include <cmath>
#include <cstdlib>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Header.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Platform/Host.h"

namespace {

bool g_applicationActive = true;
bool (*g_statsSource)(FrameRateStats*) = nullptr;

bool Desktop(HostDisplayInfo* info) { return Host_IsInitialised() && Host_GetDisplayInfo(0, info); }

}  // namespace

int32_t Display_GetWidth() {
    HostDisplayInfo info{};
    return Desktop(&info) ? info.width : 0;
}

int32_t Display_GetHeight() {
    HostDisplayInfo info{};
    return Desktop(&info) ? info.height : 0;
}

int32_t Display_GetFrequency() {
    HostDisplayInfo info{};
    return Desktop(&info) && info.refreshRate > 0 ? info.refreshRate : -1;
}

int32_t Display_GetColourDepth() {
    HostDisplayInfo info{};
    return Desktop(&info) ? info.bitsPerPixel : -1;
}

bool Display_TestMode(int32_t width, int32_t height, int32_t frequency, int32_t depth) {
    if (!Host_IsInitialised()) return false;
    const int32_t count = Host_GetDisplayModeCount(0);
    for (int32_t i = 0; i < count; ++i) {
        HostDisplayMode mode{};
        if (!Host_GetDisplayMode(0, i, &mode)) continue;
        if (width > 0 && mode.width != width) continue;
        if (height > 0 && mode.height != height) continue;
        if (frequency > 0 && mode.refreshRate != frequency) continue;
        if (depth > 0 && mode.bitsPerPixel != depth) continue;
        return true;
    }
    return false;
}

bool Display_SetMode(int32_t, int32_t, int32_t, int32_t) { return false; }
bool Display_SetSize(int32_t width, int32_t height) { return Display_SetMode(width, height, 0, 0); }
bool Display_SetFrequency(int32_t frequency) { return Display_SetMode(0, 0, frequency, 0); }
bool Display_SetColourDepth(int32_t depth) { return Display_SetMode(0, 0, 0, depth); }

int32_t Display_GetMouseX() {
    int32_t x = 0, y = 0;
    Host_GetGlobalMouse(&x, &y);
    return x;
}

int32_t Display_GetMouseY() {
    int32_t x = 0, y = 0;
    Host_GetGlobalMouse(&x, &y);
    return y;
}

void Display_SetMouse(int32_t x, int32_t y) {
    if (g_applicationActive) Host_WarpMouse(x, y);
}

void Display_SetApplicationActive(bool active) { g_applicationActive = active; }

void Display_RequestReset(int32_t samples) { Graphics_SetWantedMultisample(samples); }
void Display_RequestVsync(bool on) { Graphics_SetVsync(on); }

int32_t Display_ChooseMode(const std::vector<DisplayModeEntry>& modes, int32_t width, int32_t height) {
    // First the modes tall enough: the least height excess, and among those wide enough the least
    // width excess.
    int32_t candidate = -1;
    int32_t bestHeight = 999999999, bestWidth = 999999999;
    for (size_t i = 0; i < modes.size(); ++i) {
        const int32_t heightExcess = modes[i].height - height;
        if (heightExcess < 0 || heightExcess >= bestHeight) continue;
        candidate = int32_t(i);
        const int32_t widthExcess = modes[i].width - width;
        if (widthExcess >= 0 && widthExcess < bestWidth) {
            bestHeight = heightExcess;
            bestWidth = widthExcess;
        }
    }
    if (candidate >= 0) return candidate;
    // None is tall enough: the area closest to the one asked for.
    int32_t winner = -1;
    double best = 99999999.0;
    const double area = double(width) * double(height);
    for (size_t i = 0; i < modes.size(); ++i) {
        const DisplayModeEntry& m = modes[i];
        const double measure = std::fabs(1.0 - (double(m.width) * double(m.height)) / area);
        if (measure < best) {
            best = measure;
            winner = int32_t(i);
        } else if (measure == best && winner >= 0) {
            const DisplayModeEntry& w = modes[size_t(winner)];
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
    if (!g_statsSource || !g_statsSource(&stats)) return;
    Console_Main().Output("---------------------------------------------------------------\n");
    Console_Main().Output("minFPS, maxFPS, avgFPS\n");
    Console_Main().Output("%d, %d, %d\n", stats.minimum, stats.maximum, stats.average);
    Console_Main().Output("---------------------------------------------------------------\n");
}

void Display_MessageBox(const char* text) { Host_ShowMessageBox(Header_DisplayName(), text ? text : ""); }
