/*
 * Draws the audio part of the debug overlay as text and rectangles. A call walks the source pool,
 * asks the device about the sources that are playing and prints a row for each, without changing
 * anything in the engine. The drawing goes through the function pointers of an AudioPanelDrawer,
 * so the row layout does not depend on the overlay. Audio_OverlayDisplays supplies the two
 * callbacks that join the audio displays to the overlay's own routines.
 */
#include "Files/Sound/Audio_DebugPanel.h"

#include <cstdio>

#include "Files/Graphics/Graphics_DebugOverlay.h"
#include "Files/Sound/Audio_Backend.h"
#include "Files/Sound/Audio_Internal.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Audio_Ogg.h"

namespace {

constexpr uint32_t kOutline = 0x0FF00000u;
constexpr uint32_t kWhiteText = 0xFFFFFFFFu;
constexpr uint32_t kRedText = 0xFF0000FFu;
constexpr uint32_t kBar = 0xFFFFFFFFu;
constexpr uint32_t kMarker = 0xFF0000FFu;

void PrintNumber(const AudioPanelDrawer& d, float x, float y, int32_t value, uint32_t colour) {
    // Sixteen characters hold any int32: the longest, -2147483648, takes 11 and the terminator one
    // more.
    char text[16];
    snprintf(text, sizeof text, "%d", value);
    d.printOutlined(x, y, text, kOutline, colour);
}

void PrintHex(const AudioPanelDrawer& d, float x, float y, uint32_t value) {
    char text[16];
    snprintf(text, sizeof text, "%08x", value);
    d.printOutlined(x, y, text, kOutline, kWhiteText);
}

}  // namespace

void DebugOverlay_DrawAudio(const AudioPanelDrawer& d) {
    if (!d.printOutlined || !d.fillRect || !d.textWidth) return;
    // Column widths are measured from runs of M, so the columns follow the font; each x below is
    // 10 plus the widths of the columns before it.
    const float w3 = d.textWidth("MMM", 0x7FFFFFFF), w5 = d.textWidth("MMMMM", 0x7FFFFFFF);
    const float w8 = d.textWidth("MMMMMMMM", 0x7FFFFFFF);
    float y = 100.0f;
    for (int32_t i = 0; i < Audio_SourceCount(); ++i) {
        CAudioBackend& device = Audio_Backend();
        const uint32_t source = Audio_Source(i);
        if (device.GetState(source) != EAudioState::Playing) continue;
        const int32_t queued = device.GetInt(source, EAudioInt::Queued);
        const int32_t processed = device.GetInt(source, EAudioInt::Processed);
        const int32_t buffer = device.GetInt(source, EAudioInt::Buffer);
        const int32_t size = device.GetBufferInfo(uint32_t(buffer), EAudioBufferInfo::Size);
        PrintNumber(d, 10.0f, y, int32_t(source), kWhiteText);
        PrintNumber(d, 10.0f + w8, y, buffer, kWhiteText);
        PrintNumber(d, 10.0f + 2 * w8, y, processed, kWhiteText);
        PrintNumber(d, 10.0f + 2 * w8 + w3, y, queued, kWhiteText);
        const float gain = device.GetFloat(source, EAudioFloat::Gain);
        // The gain is shown in 16.16 fixed point: 0.5 prints 32768 and 1.0 prints 65536.
        PrintNumber(d, 10.0f + 2 * w8 + 2 * w3, y, int32_t(gain * 65536.0f), kWhiteText);
        const int32_t offset = device.GetInt(source, EAudioInt::SampleOffset);
        const int32_t bits = device.GetBufferInfo(uint32_t(buffer), EAudioBufferInfo::Bits);
        const int32_t channels = device.GetBufferInfo(uint32_t(buffer), EAudioBufferInfo::Channels);
        PrintHex(d, 10.0f + 2 * w8 + 2 * w3 + w5, y, uint32_t(offset));
        float x = 10.0f + 3 * w8 + 2 * w3 + w5;
        for (int32_t j = 0; j < queued; ++j) {
            d.fillRect(x, y, 100.0f, d.lineHeight, kBar);
            PrintNumber(d, x + 40.0f, y, j, kRedText);
            // A buffer reporting no size has no position to mark.
            if (j == 0 && size > 0) {
                // The offset counts samples per channel and the size counts bytes. A 16-bit stereo
                // buffer of 176400 bytes at offset 11025 gives 100 * 11025 * 2 * 2 / 176400 = 25,
                // a quarter of the way along the bar.
                const double at = 100.0 * double(offset) * double(bits / 8) * double(channels) / double(size);
                d.fillRect(x + float(at), y, 1.0f, d.lineHeight, kMarker);
            }
            x += 105.0f;
        }
        y += d.lineHeight;
    }
}

namespace {

// The overlay's line height for the audio displays: its at sign's glyph height plus 2.
constexpr float kOverlayLineHeight = 15.0f;

AudioPanelDrawer OverlayDrawer() {
    AudioPanelDrawer d;
    // The overlay takes the colours before the text, and the text goes through %s so that a
    // percent sign in it prints as it is.
    d.printOutlined = [](float x, float y, const char* text, uint32_t outline, uint32_t colour) {
        DebugOverlay_PrintOutlined(x, y, outline, colour, "%s", text);
    };
    d.fillRect = DebugOverlay_FillRect;
    d.textWidth = [](const char* text, int32_t) { return float(DebugOverlay_TextWidth(text)); };
    d.lineHeight = kOverlayLineHeight;
    return d;
}

}  // namespace

OverlayAudioDisplays Audio_OverlayDisplays() {
    return {[] { DebugOverlay_DrawAudio(OverlayDrawer()); }, [] { COggAudio_DrawSyncGroupDebug(OverlayDrawer()); }};
}
