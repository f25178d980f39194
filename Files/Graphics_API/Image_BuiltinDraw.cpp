// The looks of the built-in images: white particle shapes whose alpha carries the form, a
// plain overlay panel, and a dark splash with a lit ring.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Files/Graphics_API/Image_Builtin.h"

namespace {

constexpr int32_t kShapeSize = 64;
constexpr float kCentre = 31.5f;
constexpr float kPi = 3.14159265f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// 1 inside, 0 outside, a one-pixel soft edge.
float Edge(float distanceInside) { return Clamp01(distanceInside + 0.5f); }

// Smooth value noise on a lattice of the given cell size, repeatable for a seed.
float Hash(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

float Noise(float x, float y, float cell, uint32_t seed) {
    const float fx = x / cell, fy = y / cell;
    const int32_t ix = int32_t(std::floor(fx)), iy = int32_t(std::floor(fy));
    const float tx = fx - float(ix), ty = fy - float(iy);
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed), c = Hash(ix, iy + 1, seed),
                d = Hash(ix + 1, iy + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

float Fractal(float x, float y, uint32_t seed) {
    return 0.5f * Noise(x, y, 16, seed) + 0.3f * Noise(x, y, 8, seed + 1) + 0.2f * Noise(x, y, 4, seed + 2);
}

// Distance from (x, y) to the segment from a to b.
float SegmentDistance(float x, float y, float ax, float ay, float bx, float by) {
    const float vx = bx - ax, vy = by - ay;
    const float t = Clamp01(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy));
    return std::hypot(x - (ax + t * vx), y - (ay + t * vy));
}

// Inside test of a five-pointed star of outer radius R, inner radius r.
float StarAlpha(float dx, float dy) {
    const float outer = 30.0f, inner = 12.0f;
    const float angle = std::atan2(dy, dx) + kPi / 2;
    const float sector = 2 * kPi / 5;
    float a = std::fmod(angle, sector);
    if (a < 0) a += sector;
    // Distance to the edge between an outer point (angle 0) and the inner corner (sector / 2).
    const float half = sector / 2;
    const float t = std::fabs(a - half) / half;  // 1 at a point, 0 at an inner corner
    const float limit = inner + (outer - inner) * t;
    return Edge(limit - std::hypot(dx, dy));
}

float ShapeAlpha(int32_t shape, int32_t px, int32_t py) {
    const float x = float(px), y = float(py);
    const float dx = x - kCentre, dy = y - kCentre;
    const float r = std::hypot(dx, dy);
    switch (shape) {
        case 0: return Edge(2.0f - std::max(std::fabs(dx), std::fabs(dy)));  // pixel: a small dot
        case 1: return Edge(30.0f - r);                                       // disk
        case 2: return 1.0f;                                                  // square
        case 3: return Edge(2.0f - std::fabs(dy)) * Edge(30.0f - std::fabs(dx));  // line
        case 4: return StarAlpha(dx, dy);                                     // star
        case 5: return Edge(2.0f - std::fabs(r - 28.0f));                     // circle
        case 6: {                                                             // ring
            const float d = (r - 22.0f) / 6.0f;
            return std::exp(-d * d);
        }
        case 7: return Clamp01(1.0f - r / 31.0f);  // sphere
        case 8: {                                  // flare: a glow with a cross of rays
            const float glow = std::pow(Clamp01(1.0f - r / 31.0f), 2.0f);
            const float rays = Clamp01(1.0f - std::min(std::fabs(dx), std::fabs(dy)) / 1.5f) * Clamp01(1.0f - r / 32.0f);
            return Clamp01(glow + rays);
        }
        case 9: {  // spark: four thin rays
            float best = 0.0f;
            for (int k = 0; k < 4; ++k) {
                const float a = float(k) * kPi / 4;
                const float d = SegmentDistance(x, y, kCentre - 30 * std::cos(a), kCentre - 30 * std::sin(a),
                                                kCentre + 30 * std::cos(a), kCentre + 30 * std::sin(a));
                best = std::max(best, Clamp01(1.0f - d / 1.5f));
            }
            return best * Clamp01(1.2f - r / 30.0f);
        }
        case 10: return Clamp01((Fractal(x, y, 10) * 1.4f - 0.2f) * Clamp01(1.0f - r / 30.0f) * 2.0f);  // explosion
        case 11: return Clamp01(Fractal(x, y, 11) * Clamp01(1.0f - r / 31.0f) * 1.2f) * 0.6f;           // cloud
        case 12: return Clamp01(Fractal(x, y, 12) * std::pow(Clamp01(1.0f - r / 31.0f), 0.7f)) * 0.8f;  // smoke
        case 13: {  // snow: six arms with short branches
            float best = 0.0f;
            for (int k = 0; k < 6; ++k) {
                const float a = float(k) * kPi / 3, c = std::cos(a), s = std::sin(a);
                float d = SegmentDistance(x, y, kCentre, kCentre, kCentre + 28 * c, kCentre + 28 * s);
                for (float at : {14.0f, 21.0f}) {
                    const float bx = kCentre + at * c, by = kCentre + at * s;
                    for (float turn : {kPi / 4, -kPi / 4})
                        d = std::min(d, SegmentDistance(x, y, bx, by, bx + 7 * std::cos(a + turn),
                                                        by + 7 * std::sin(a + turn)));
                }
                best = std::max(best, Clamp01(1.5f - d));
            }
            return best;
        }
        default: return 0.0f;
    }
}

}  // namespace

void BuiltinImage_DrawShape(int32_t shape, uint8_t* pixels) {
    for (int32_t y = 0; y < kShapeSize; ++y)
        for (int32_t x = 0; x < kShapeSize; ++x) {
            uint8_t* p = pixels + (size_t(y) * kShapeSize + size_t(x)) * 4;
            // Smoke is grey; the other shapes are white and take their colour from the particle.
            const uint8_t grey = shape == 12 ? 0xC0 : 0xFF;
            p[0] = p[1] = p[2] = grey;
            p[3] = uint8_t(std::lround(ShapeAlpha(shape, x, y) * 255.0f));
        }
}

void BuiltinImage_DrawPanel(uint8_t* pixels) {
    // A dark, nearly opaque panel with a light one-pixel border.
    for (int32_t y = 0; y < 128; ++y)
        for (int32_t x = 0; x < 256; ++x) {
            uint8_t* p = pixels + (size_t(y) * 256 + size_t(x)) * 4;
            const bool border = x == 0 || y == 0 || x == 255 || y == 127;
            const uint8_t v = border ? 0xE0 : uint8_t(0x20 + y / 8);
            p[0] = p[1] = p[2] = v;
            p[3] = border ? 0xFF : 0xC0;
        }
}

void BuiltinImage_DrawSplash(uint8_t* indices, uint8_t* palette) {
    // Palette: a ramp from deep blue-black to a warm white.
    for (int i = 0; i < 256; ++i) {
        const float t = float(i) / 255.0f;
        palette[i * 3] = uint8_t(std::lround(10 + 245 * std::pow(t, 1.2f)));
        palette[i * 3 + 1] = uint8_t(std::lround(12 + 228 * std::pow(t, 1.5f)));
        palette[i * 3 + 2] = uint8_t(std::lround(24 + 196 * std::pow(t, 2.0f)));
    }
    for (int32_t y = 0; y < 1024; ++y)
        for (int32_t x = 0; x < 1024; ++x) {
            const float dx = float(x) - 511.5f, dy = float(y) - 511.5f;
            const float r = std::hypot(dx, dy);
            const float background = 0.12f * (1.0f - float(y) / 1024.0f);
            const float ringDistance = (r - 300.0f) / 18.0f;
            const float ring = std::exp(-ringDistance * ringDistance);
            const float core = std::pow(Clamp01(1.0f - r / 220.0f), 2.0f) * 0.6f;
            indices[size_t(y) * 1024 + size_t(x)] = uint8_t(std::lround(Clamp01(background + ring + core) * 255.0f));
        }
}
