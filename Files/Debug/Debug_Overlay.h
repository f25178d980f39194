// The debug overlay's flag word and its measure of the frame: nested timing bars that the frame
// loop and text drawing open and close, the frame rates they give, and the minimum, maximum and
// average rate that shut-down prints. The overlay's drawing lies with the graphics
// (Graphics_DebugOverlay.h).
#pragma once

#include <cstdint>

// The overlay's flag word (the debug mode's output flags, Debug_Mode.h).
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
// The scene's end: closes the open bars and measures the frame against the previous frame's
// end-of-frame time (its wait and present).
void DebugOverlay_MeasureFrame(int64_t endFrameTime);
// After the overlay drew: the next bar opened before a reset resets the frame first.
void DebugOverlay_FinishFrame();

int32_t DebugOverlay_BarCount();
const TimingBar* DebugOverlay_Bar(int32_t index);
int32_t DebugOverlay_OpenBarCount();
uint64_t DebugOverlay_FrameStart();

struct OverlayStats {
    int32_t frames;     // frames measured
    int32_t displayed;  // the last frame's displayed rate
    int32_t minimum, maximum, average;
    float real;  // the last frame's real rate
    int32_t swaps, drawCalls;  // the frame's texture swaps and draw calls, noted by the renderer
};
OverlayStats DebugOverlay_GetStats();
void DebugOverlay_NoteFrameCounts(int32_t swaps, int32_t drawCalls);

// The clock the bars read; Timer_GetMicroseconds unless a test installs its own.
void DebugOverlay_SetClock(uint64_t (*clock)());

// Back to the start state, the flag word cleared (tests).
void DebugOverlay_ResetMeasure();
