// The runner's own overlay over every frame: nested timing bars that the frame loop and text
// drawing open and close, the frame-rate line with the frame's texture swaps and draw calls, the
// bars against a scale of four 60 Hz frames, and a hidden panel opened by two click sequences.
// It also keeps the minimum, maximum and average frame rate that shut-down prints.
#pragma once

#include <cstdint>

// The overlay's flag word.
enum : uint32_t {
    kOverlayPanel = 0x01,        // the hidden panel
    kOverlayStats = 0x02,        // frame-rate line and timing bars
    kOverlayMenu = 0x08,         // the panel's menu
    kOverlayAudioVoices = 0x10,  // the audio voice table
    kOverlayAudioSync = 0x20,    // the audio sync-group display
};
uint32_t DebugOverlay_GetFlags();
void DebugOverlay_SetFlags(uint32_t flags);
// Sets or clears bits of the flag word.
void DebugOverlay_SetFlag(uint32_t bits, bool on);

// ---- timing --------------------------------------------------------------------------------
constexpr int32_t kOverlayMaxBars = 1024;
constexpr int32_t kOverlayMaxOpenBars = 58;
struct TimingBar {
    uint64_t start, end;  // microseconds
    uint32_t colour;      // alpha on top, red in the low byte
    const char* label;    // the caller's, not shown
};
// The scene's beginning: empties the bars and opens "Total".
void DebugOverlay_TimingReset();
void DebugOverlay_TimingBegin(uint32_t colour, const char* label);
void DebugOverlay_TimingEnd();
// The scene's end, before the scene closes: measures the frame, handles the overlay's clicks
// and draws what the flags ask.
void DebugOverlay_EndFrame();
// Writes the minimum, maximum and average frame rate to the console (shut-down).
void DebugOverlay_PrintStats();
// Graphics start-up.
void DebugOverlay_Init();

int32_t DebugOverlay_BarCount();
const TimingBar* DebugOverlay_Bar(int32_t index);
int32_t DebugOverlay_OpenBarCount();

struct OverlayStats {
    int32_t frames;     // frames measured
    int32_t displayed;  // the last frame's displayed rate
    int32_t minimum, maximum, average;
    float real;  // the last frame's real rate
};
OverlayStats DebugOverlay_GetStats();

// The clock the bars read and the previous frame's end-of-frame time (the renderer's wait and
// present); Timer_GetMicroseconds and the display's measure unless a test installs its own.
void DebugOverlay_SetClock(uint64_t (*clock)(), int64_t (*endFrameTime)());

// ---- drawing (window pixels, origin top left) ------------------------------------------------
void DebugOverlay_BeginDraw();
void DebugOverlay_EndDraw();
void DebugOverlay_FillRect(float x, float y, float width, float height, uint32_t colour);
// Text in the default font at scale 1; the advance in pixels. A tab moves to the next multiple
// of 64 pixels.
int32_t DebugOverlay_DrawText(float x, float y, uint32_t colour, const char* text);
int32_t DebugOverlay_PrintOutlined(float x, float y, uint32_t outline, uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
int32_t DebugOverlay_TextWidth(const char* text);

// The mouse state the click handling reads (device 0 in window pixels, button 1 released this
// frame) and the room's facts for the panel, installed by the runner; none by default.
struct OverlayInputSource {
    bool (*mouseReleased)() = nullptr;
    void (*mousePosition)(int32_t* x, int32_t* y) = nullptr;
    // The current room's size, or view 0's port size when views show it.
    bool (*roomSize)(int32_t* width, int32_t* height) = nullptr;
    // The game's name and version for the panel; false before the game header is read.
    bool (*gameInfo)(const char** name, int32_t* major, int32_t* minor, bool* flagged) = nullptr;
};
void DebugOverlay_SetInputSource(const OverlayInputSource& source);

// Back to the start state (tests).
void DebugOverlay_Reset();
