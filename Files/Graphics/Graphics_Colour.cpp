/*
 * Converts colours between script words, ARGB words and hue-saturation-value bytes, and blends two
 * colours channel by channel. The functions share no state; packed colours are split by a shift
 * and mask, and the mixing is done in doubles.
 */
#include "Files/Graphics/Graphics_Colour.h"

#include <algorithm>
#include <cmath>

#include "Platform/Double.h"

namespace {

uint32_t Channel(uint32_t colour, int shift) { return (colour >> shift) & 0xFFu; }

// Truncated and held inside a byte.
uint8_t ToByte(double v) {
    // Written negated so that not-a-number also gives 0 instead of reaching the cast.
    if (!(v > 0.0)) return 0;
    return v >= 255.0 ? 255 : uint8_t(v);
}

}  // namespace

uint32_t colour_from_unit(double x) {
    if (x > 1.0) return 255;
    if (!(x >= 0.0)) return 0;
    return uint32_t(x * 255.0);
}

uint32_t Colour_BGRToARGB(uint32_t colour, uint32_t alphaByte) {
    // Green stays in place: 0x000000FF with alpha 0x80 gives 0x80FF0000.
    return (alphaByte & 0xFFu) << 24 | Channel(colour, 0) << 16 | (colour & 0xFF00u) | Channel(colour, 16);
}

uint32_t Colour_SetAlphaByte(uint32_t colour, uint32_t alphaByte) {
    return (colour & 0xFFFFFFu) | (alphaByte & 0xFFu) << 24;
}

uint32_t Colour_Merge(uint32_t a, uint32_t b, float amount) {
    const float keep = 1.0f - amount;
    uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double v = double(Channel(a, shift)) * double(keep) + double(Channel(b, shift)) * double(amount);
        // Halves go to the even neighbour, as the processor rounds by default.
        const int64_t rounded = Double_ToInt64(std::nearbyint(v));
        // A negative value keeps its low byte: -1 gives 255, and 256 gives 0.
        result |= (uint32_t(uint64_t(rounded)) & 0xFFu) << shift;
    }
    return result;
}

uint32_t Colour_Lerp(uint32_t a, uint32_t b, float amount) { return Colour_Merge(a, b, amount); }

HSVBytes Colour_ToHSV(uint32_t colour) {
    const double r = Channel(colour, 0) / 255.0, g = Channel(colour, 8) / 255.0, b = Channel(colour, 16) / 255.0;
    const double high = std::max({r, g, b}), low = std::min({r, g, b});
    const double value = high;
    const double saturation = high == 0.0 ? 0.0 : (high - low) / high;
    double hue = 0.0;
    // Greys and black keep hue 0, which also avoids dividing by a zero range.
    if (saturation != 0.0) {
        const double range = high - low;
        if (r == high) hue = 60.0 * (g - b) / range;
        else if (g == high) hue = 60.0 * (b - r) / range + 120.0;
        else hue = 60.0 * (r - g) / range + 240.0;
        // Reached when red is highest and blue exceeds green: -30 becomes 330.
        if (hue < 0.0) hue += 360.0;
    }
    return HSVBytes{ToByte(hue * 255.0 / 360.0 + 0.5), ToByte(saturation * 255.0 + 0.5), ToByte(value * 255.0 + 0.5)};
}

uint32_t Colour_FromHSV(uint8_t hue, uint8_t saturation, uint8_t value) {
    const double s = saturation / 255.0, v = value / 255.0;
    double r = v, g = v, b = v;
    if (s != 0.0) {
        double h = hue * 360.0 / 255.0;
        // Hue byte 255 gives exactly 360, the same as 0; left alone it would be sector 6 and fall
        // to the default case, turning red into magenta.
        if (h >= 360.0) h = 0.0;
        h /= 60.0;
        const int sector = int(h);
        const double f = h - sector;
        const double p = v * (1.0 - s), q = v * (1.0 - s * f), t = v * (1.0 - s * (1.0 - f));
        switch (sector) {
            case 0: r = v; g = t; b = p; break;
            case 1: r = q; g = v; b = p; break;
            case 2: r = p; g = v; b = t; break;
            case 3: r = p; g = q; b = v; break;
            case 4: r = t; g = p; b = v; break;
            default: r = v; g = p; b = q; break;
        }
    }
    return uint32_t(ToByte(r * 255.0 + 0.5)) | uint32_t(ToByte(g * 255.0 + 0.5)) << 8 |
           uint32_t(ToByte(b * 255.0 + 0.5)) << 16;
}
