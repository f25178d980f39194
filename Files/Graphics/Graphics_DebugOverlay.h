// The runner's own overlay over every frame: nested timing bars that the frame loop and text
// drawing open and close, the frame-rate line with the frame's texture swaps and draw calls, the
// bars against a scale of four 60 Hz frames, and a hidden panel opened by two click sequences.
// Its measure of the frame lies below, with the debug services (Debug_Overlay.h).
#pragma once

#include <cstdint>

#include "Files/Debug/Debug_Overlay.h"

// The scene's end, before the scene closes: measures the frame, handles the overlay's clicks
// and draws what the flags ask.
void DebugOverlay_EndFrame();
// Graphics start-up: the overlay follows every scene and shut-down prints its figures.
void DebugOverlay_Init();
// The previous frame's end-of-frame time (the display's wait and present) unless a test
// installs its own source.
void DebugOverlay_SetEndFrameSource(int64_t (*endFrameTime)());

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

// The audio subsystem's two displays, drawn inside the overlay's frame while the audio voice bit
// (voices) or the sync-group bit (syncGroup) of the flag word is set; none by default.
struct OverlayAudioDisplays {
    void (*voices)() = nullptr;
    void (*syncGroup)() = nullptr;
};
void DebugOverlay_SetAudioDisplays(const OverlayAudioDisplays& displays);

// Back to the start state, the measure with it (tests).
void DebugOverlay_Reset();
