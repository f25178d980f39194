/*
 * Measures frames with nested timing bars and turns the times into frame rates. A frame starts
 * with DebugOverlay_TimingReset, which opens the outermost bar, goes through paired begin and end
 * calls, and closes with DebugOverlay_MeasureFrame. DebugOverlay_FinishFrame then makes the next
 * begin or measure start with a reset. The flag functions work on the word kept by the debug mode.
 */
#include "Files/Debug/Debug_Overlay.h"

#include "Files/Base/Timer.h"
#include "Files/Debug/Debug_Mode.h"

namespace {

uint64_t SystemClock() { return uint64_t(Timer_GetMicroseconds()); }

struct MeasureState {
    TimingBar bars[kOverlayMaxBars];
    int32_t barCount = 0;
    // Indices into bars, the innermost open bar last.
    int32_t open[kOverlayMaxOpenBars];
    int32_t openCount = 0;
    bool initialised = false;
    uint64_t frameStart = 0;
    int32_t frames = 0;
    int32_t displayed = 0;
    // Minimum and maximum start at the opposite extremes, so the first rate counted replaces both.
    int32_t minimum = 2147483647;
    int32_t maximum = -2147483647 - 1;
    int32_t average = 30;
    float real = 0.0f;
    int32_t swaps = 0, drawCalls = 0;
    uint64_t (*clock)() = SystemClock;
};
MeasureState g_measure;

}  // namespace

// The word is the debug mode's output flags, which "-debug", "-audiodebug" and the options set.
uint32_t DebugOverlay_GetFlags() { return Debug_GetOutputFlags(); }
void DebugOverlay_SetFlags(uint32_t flags) { Debug_SetOutputFlags(flags); }
void DebugOverlay_SetFlag(uint32_t bits, bool on) {
    Debug_SetOutputFlags(on ? Debug_GetOutputFlags() | bits : Debug_GetOutputFlags() & ~bits);
}

void DebugOverlay_TimingReset() {
    MeasureState& o = g_measure;
    o.openCount = 0;
    // Must be set before the begin call below, which would otherwise call this reset again without
    // end.
    o.initialised = true;
    o.frameStart = o.clock();
    o.barCount = 0;
    o.swaps = 0;
    o.drawCalls = 0;
    DebugOverlay_TimingBegin(0xFF000080u, "Total");
}

void DebugOverlay_TimingBegin(uint32_t colour, const char* label) {
    MeasureState& o = g_measure;
    if (!o.initialised) DebugOverlay_TimingReset();
    if (o.barCount >= kOverlayMaxBars) return;
    TimingBar& b = o.bars[o.barCount];
    b.start = o.clock();
    b.end = b.start;
    b.colour = colour;
    b.label = label;
    // A bar nested deeper than the open stack holds is still recorded; it keeps its start as
    // its end and its end call closes the innermost bar the stack does hold.
    if (o.openCount < kOverlayMaxOpenBars) o.open[o.openCount++] = o.barCount;
    ++o.barCount;
}

void DebugOverlay_TimingEnd() {
    MeasureState& o = g_measure;
    if (o.openCount > 0) o.bars[o.open[--o.openCount]].end = o.clock();
}

void DebugOverlay_MeasureFrame(int64_t endFrameTime) {
    MeasureState& o = g_measure;
    if (!o.initialised) DebugOverlay_TimingReset();
    // With begin and end calls paired, "Total" is the one bar still open here, and it is bars[0].
    if (o.openCount > 0) DebugOverlay_TimingEnd();
    o.openCount = 0;
    const uint64_t total = o.barCount > 0 ? o.bars[0].end - o.bars[0].start : 0;
    // A total of 10000 microseconds and an end-of-frame time of 6000 give a displayed rate of 62
    // and a real rate of 100.
    const uint64_t both = total + uint64_t(endFrameTime > 0 ? endFrameTime : 0);
    // A frame measured as taking no time would divide by zero: it counts as one microsecond,
    // the clock's resolution.
    o.displayed = int32_t(1000000.0 / double(both > 0 ? both : 1));
    o.real = float(1000000.0 / double(total > 0 ? total : 1));
    // The test precedes the increment, so the first 101 frames stay out of the statistics.
    if (o.frames > 100) {
        if (o.displayed < o.minimum) o.minimum = o.displayed;
        if (o.displayed > o.maximum) o.maximum = o.displayed;
        // Each frame moves the average halfway to the new rate: 30 and then 60 gives 45. Recent
        // frames therefore weigh most.
        o.average = int32_t((int64_t(o.average) + o.displayed) / 2);
    }
    ++o.frames;
}

void DebugOverlay_FinishFrame() { g_measure.initialised = false; }

int32_t DebugOverlay_BarCount() { return g_measure.barCount; }
const TimingBar* DebugOverlay_Bar(int32_t index) {
    return index >= 0 && index < g_measure.barCount ? &g_measure.bars[index] : nullptr;
}
int32_t DebugOverlay_OpenBarCount() { return g_measure.openCount; }
uint64_t DebugOverlay_FrameStart() { return g_measure.frameStart; }

OverlayStats DebugOverlay_GetStats() {
    const MeasureState& o = g_measure;
    return OverlayStats{o.frames, o.displayed, o.minimum, o.maximum, o.average, o.real, o.swaps, o.drawCalls};
}

void DebugOverlay_NoteFrameCounts(int32_t swaps, int32_t drawCalls) {
    // The reset zeroes these counts, so they must be noted after it and read before the next one.
    g_measure.swaps = swaps;
    g_measure.drawCalls = drawCalls;
}

void DebugOverlay_SetClock(uint64_t (*clock)()) { g_measure.clock = clock ? clock : SystemClock; }

void DebugOverlay_ResetMeasure() {
    g_measure = MeasureState{};
    // The flag word lives outside g_measure and needs its own clearing.
    Debug_SetOutputFlags(0);
}
