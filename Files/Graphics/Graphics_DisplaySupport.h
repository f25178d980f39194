// Display helpers of the platform layer: the choice of a display mode and the frame-rate summary
// at shutdown.
#pragma once

#include <cstdint>
#include <vector>

struct DisplayModeEntry {
    int16_t width, height;
    uint8_t bitsPerPixel;
    uint8_t refreshRate;
};
// The adapter's mode that fits a width and height best; -1 for an empty list.
int32_t Display_ChooseMode(const std::vector<DisplayModeEntry>& modes, int32_t width, int32_t height);

// The debug overlay's frame-rate statistics, for the summary at shutdown.
struct FrameRateStats {
    int32_t minimum, maximum, average;
};
// The overlay supplies them; without it there is no summary.
void Display_SetFrameRateStatsSource(bool (*source)(FrameRateStats* stats));
void Display_ShutdownStats();
