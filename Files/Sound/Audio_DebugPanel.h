// The debug overlay's audio panel: one row per playing device source of the pool, with its
// buffers, gain and play position, and a bar per queued buffer.
#pragma once

#include <cstdint>

// The overlay's drawing routines the panel draws through. Text colours are 0xAABBGGRR words,
// rectangle colours device ARGB words.
struct AudioPanelDrawer {
    void (*printOutlined)(float x, float y, const char* text, uint32_t outline, uint32_t colour) = nullptr;
    void (*fillRect)(float x, float y, float width, float height, uint32_t colour) = nullptr;
    float (*textWidth)(const char* text, int32_t maxCharacters) = nullptr;
    float lineHeight = 0.0f;
};

void DebugOverlay_DrawAudio(const AudioPanelDrawer& drawer);

// The overlay's two audio displays (the voice table and the sync-group display), drawn with the
// overlay's own text and rectangles while their bits of its flag word are set.
struct OverlayAudioDisplays;
OverlayAudioDisplays Audio_OverlayDisplays();
