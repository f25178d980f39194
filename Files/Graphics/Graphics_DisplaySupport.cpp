/*
 * Picks a display mode from a list by size, and prints a frame-rate summary through a callback
 * registered beforehand. The two halves share no state: the mode choice depends on its arguments
 * alone, while the summary reads the one stored callback.
 */
#include "Files/Graphics/Graphics_DisplaySupport.h"

#include <cmath>
#include <cstdlib>

#include "Files/Base/Console.h"

namespace {

// Stays null until a source is set; a later call replaces the earlier source, and null turns the
// summary off.
bool (*g_statsSource)(FrameRateStats*) = nullptr;

}  // namespace

int32_t Display_ChooseMode(const std::vector<DisplayModeEntry>& modes, int32_t width, int32_t height) {
    // First the modes tall enough: the least height excess, and among those wide enough the least
    // width excess.
    int32_t candidate = -1;
    int32_t bestHeight = 999999999, bestWidth = 999999999;
    for (size_t i = 0; i < modes.size(); ++i) {
        const int32_t heightExcess = modes[i].height - height;
        // Negative means the mode is too short; an excess equal to the best so far is skipped too,
        // so the earlier entry stays.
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
        // Relative area difference: for 1920x1080, 1280x720 gives about 0.56 and 1024x768 about
        // 0.62, so 1280x720 wins.
        const double measure = std::fabs(1.0 - (double(m.width) * double(m.height)) / area);
        if (measure < best) {
            best = measure;
            winner = int32_t(i);
        } else if (measure == best && winner >= 0) {
            const DisplayModeEntry& w = modes[size_t(winner)];
            // On equal area 32-bit beats other depths, then the rate nearer 60 wins: 59 replaces
            // 75. A full tie keeps the earlier entry.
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
    // A source returning false also suppresses the summary, so nothing is printed without figures.
    if (!g_statsSource || !g_statsSource(&stats)) return;
    Console_Main().Output("---------------------------------------------------------------\n");
    Console_Main().Output("minFPS, maxFPS, avgFPS\n");
    Console_Main().Output("%d, %d, %d\n", stats.minimum, stats.maximum, stats.average);
    Console_Main().Output("---------------------------------------------------------------\n");
}
