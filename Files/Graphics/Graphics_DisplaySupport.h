// Display and cursor helpers of the platform layer: the screen's size and mode, the mouse in
// screen pixels, the requests for the next device reset, the choice of a display mode, the
// frame-rate summary at shutdown and the information box.
#pragma once

#include <cstdint>
#include <vector>

int32_t Display_GetWidth();       // primary display, 0 when unknown
int32_t Display_GetHeight();
int32_t Display_GetFrequency();   // -1 when it cannot be read
int32_t Display_GetColourDepth(); // -1 when it cannot be read
// Only values above 0 take part.
bool Display_TestMode(int32_t width, int32_t height, int32_t frequency, int32_t depth);
// This platform keeps the desktop's mode: false, nothing changes.
bool Display_SetMode(int32_t width, int32_t height, int32_t frequency, int32_t depth);
bool Display_SetSize(int32_t width, int32_t height);
bool Display_SetFrequency(int32_t frequency);
bool Display_SetColourDepth(int32_t depth);
int32_t Display_GetMouseX();
int32_t Display_GetMouseY();
// Moves the cursor, only while the application is active.
void Display_SetMouse(int32_t x, int32_t y);
void Display_SetApplicationActive(bool active);  // kept by the window procedure

// For the next device reset: 2, 4, 8 or 16 samples with the "discard" swap effect, anything else
// none with the "copy" swap effect; and whether to wait for vertical sync.
void Display_RequestReset(int32_t samples);
void Display_RequestVsync(bool on);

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
void Display_MessageBox(const char* text);
