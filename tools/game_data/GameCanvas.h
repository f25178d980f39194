// The drawing surface of the procedural art: RGBA rows, top first, and the few shapes the
// stand-in pictures are made of.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/game_data/GameFonts.h"

namespace gameart {

struct Rgba {
    uint8_t r, g, b, a;
};

// A repeatable number 0..1 from a text and a salt: the colours and layout of one family of
// pictures.
inline double Hash(const char* text, uint32_t salt) {
    // FNV-1a over the text with the salt folded into the start value. The shifts and the multiply
    // afterwards carry the high bits down, because the result is taken from the low 16 bits.
    uint32_t x = 2166136261u ^ salt;
    for (const char* p = text; *p; ++p) x = (x ^ uint8_t(*p)) * 16777619u;
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    return (x & 0xFFFF) / 65535.0;
}

// The colour with its red, green and blue scaled by f (at most 255), its alpha kept.
inline Rgba Shade(Rgba c, double f) {
    // The cap comes before the narrowing, so 200 * 1.5 gives 255 instead of wrapping. f must not
    // be negative.
    return {uint8_t(std::min(255.0, c.r * f)), uint8_t(std::min(255.0, c.g * f)), uint8_t(std::min(255.0, c.b * f)), c.a};
}

// A pixel buffer that starts fully transparent. The shapes clip themselves to the canvas, so
// callers may pass coordinates that lie partly or wholly outside it. The solid shapes replace
// pixels through Put, alpha included, and therefore have hard edges; Text goes through Blend.
// Shapes test the pixel's centre, at +0.5, against the outline.
class Canvas {
public:
    Canvas(int32_t width, int32_t height) : w(width), h(height), px(size_t(width) * size_t(height) * 4, 0) {}
    void Put(int32_t x, int32_t y, Rgba c) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
    // Lays c over the pixel with its alpha scaled by coverage.
    void Blend(int32_t x, int32_t y, Rgba c, double coverage) {
        if (x < 0 || y < 0 || x >= w || y >= h || coverage <= 0) return;
        uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
        const double a = std::min(1.0, coverage) * c.a / 255.0;
        const double under = p[3] / 255.0;
        // Source-over with straight alpha: the colours are weighted by their alphas and divided by
        // the resulting one. White at half coverage over an empty pixel stays white with alpha 128
        // instead of darkening towards the black beneath.
        const double out = a + under * (1 - a);
        auto mix = [&](uint8_t top, uint8_t bottom) {
            return uint8_t(out > 0 ? (top * a + bottom * under * (1 - a)) / out + 0.5 : 0);
        };
        p[0] = mix(c.r, p[0]);
        p[1] = mix(c.g, p[1]);
        p[2] = mix(c.b, p[2]);
        p[3] = uint8_t(out * 255 + 0.5);
    }
    // The right and bottom bounds are exclusive, so Fill(0, 0, 2, 2) paints four pixels.
    void Fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Rgba c) {
        for (int32_t y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int32_t x = std::max(0, x0); x < std::min(w, x1); ++x) Put(x, y, c);
    }
    // A rectangle with corners rounded by radius, filled, inside a rim of the given width.
    void Panel(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t radius, Rgba fill, Rgba rim, int32_t rimWidth) {
        // The bounds are exclusive at x1 and y1, and the panel must be at least twice the radius
        // in both directions, or the clamps below get a lower limit above the upper one.
        for (int32_t y = std::max(0, y0); y < std::min(h, y1); ++y) {
            for (int32_t x = std::max(0, x0); x < std::min(w, x1); ++x) {
                // Distance inside the rounded outline.
                const double cx = std::clamp(double(x) + 0.5, double(x0 + radius), double(x1 - radius));
                const double cy = std::clamp(double(y) + 0.5, double(y0 + radius), double(y1 - radius));
                // The clamped point is the nearest one in the rectangle shrunk by radius. Away
                // from the corners and borders it is the pixel itself and the distance is 0.
                const double out = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                if (out > radius) continue;
                const double edge = std::min({double(x - x0), double(x1 - 1 - x), double(y - y0), double(y1 - 1 - y)});
                // The first test follows the rounded corners, the second the straight sides, where
                // edge is 0 on the outermost pixel. Since the distance is 0 in the middle, a
                // rimWidth above the radius would paint the whole panel in the rim colour.
                const bool onRim = radius - out < rimWidth || edge < rimWidth;
                Put(x, y, onRim ? rim : fill);
            }
        }
    }
    // Disc(5, 5, 1) covers the 2 x 2 block of pixels 4 and 5, whose centres lie about 0.71 from
    // the middle.
    void Disc(double cx, double cy, double radius, Rgba c) {
        for (int32_t y = std::max(0, int32_t(cy - radius)); y <= std::min(h - 1, int32_t(cy + radius)); ++y)
            for (int32_t x = std::max(0, int32_t(cx - radius)); x <= std::min(w - 1, int32_t(cx + radius)); ++x)
                if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= radius) Put(x, y, c);
    }
    void Ring(double cx, double cy, double inner, double outer, Rgba c) {
        for (int32_t y = std::max(0, int32_t(cy - outer)); y <= std::min(h - 1, int32_t(cy + outer)); ++y) {
            for (int32_t x = std::max(0, int32_t(cx - outer)); x <= std::min(w - 1, int32_t(cx + outer)); ++x) {
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                if (d >= inner && d <= outer) Put(x, y, c);
            }
        }
    }
    // A filled ellipse about (cx, cy), its first axis turned by angle.
    void Ellipse(double cx, double cy, double rx, double ry, double angle, Rgba c) {
        // The scanned box uses the larger radius, which holds the ellipse at any angle. As y runs
        // downwards, a positive angle turns the first axis clockwise on screen.
        const double r = std::max(rx, ry), ca = std::cos(angle), sa = std::sin(angle);
        for (int32_t y = std::max(0, int32_t(cy - r)); y <= std::min(h - 1, int32_t(cy + r)); ++y) {
            for (int32_t x = std::max(0, int32_t(cx - r)); x <= std::min(w - 1, int32_t(cx + r)); ++x) {
                const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                // The offset is turned back into the ellipse's own axes and scaled to a unit
                // circle, so neither radius may be 0.
                const double u = (dx * ca + dy * sa) / rx, v = (-dx * sa + dy * ca) / ry;
                if (u * u + v * v <= 1) Put(x, y, c);
            }
        }
    }
    // A segment of the given radius with round ends.
    void Segment(double x0, double y0, double x1, double y1, double r, Rgba c) {
        // The floor on the squared length avoids a division by zero; a segment whose ends coincide
        // becomes a disc.
        const double lx = x1 - x0, ly = y1 - y0, len2 = std::max(1e-9, lx * lx + ly * ly);
        for (int32_t y = std::max(0, int32_t(std::min(y0, y1) - r)); y <= std::min(h - 1, int32_t(std::max(y0, y1) + r)); ++y) {
            for (int32_t x = std::max(0, int32_t(std::min(x0, x1) - r)); x <= std::min(w - 1, int32_t(std::max(x0, x1) + r)); ++x) {
                const double px = x + 0.5 - x0, py = y + 0.5 - y0;
                // t is the nearest point along the segment, 0 at the start and 1 at the end; the
                // clamp produces the round ends. The local px hides the pixel buffer of the same
                // name here, but Put still writes to the buffer.
                const double t = std::clamp((px * lx + py * ly) / len2, 0.0, 1.0);
                if (std::hypot(px - t * lx, py - t * ly) <= r) Put(x, y, c);
            }
        }
    }
    // A filled triangle (any winding).
    void Triangle(double ax, double ay, double bx, double by, double cx, double cy, Rgba c) {
        const int32_t x0 = std::max(0, int32_t(std::min({ax, bx, cx}))), x1 = std::min(w - 1, int32_t(std::max({ax, bx, cx})));
        const int32_t y0 = std::max(0, int32_t(std::min({ay, by, cy}))), y1 = std::min(h - 1, int32_t(std::max({ay, by, cy})));
        auto side = [](double px, double py, double qx, double qy, double x, double y) {
            return (qx - px) * (y - py) - (qy - py) * (x - px);
        };
        for (int32_t y = y0; y <= y1; ++y) {
            for (int32_t x = x0; x <= x1; ++x) {
                const double fx = x + 0.5, fy = y + 0.5;
                const double d1 = side(ax, ay, bx, by, fx, fy), d2 = side(bx, by, cx, cy, fx, fy), d3 = side(cx, cy, ax, ay, fx, fy);
                // A centre is outside when it lies left of one side and right of another, which
                // works for both windings. A zero counts for neither, so centres exactly on a side
                // are painted.
                const bool negative = d1 < 0 || d2 < 0 || d3 < 0, positive = d1 > 0 || d2 > 0 || d3 > 0;
                if (!(negative && positive)) Put(x, y, c);
            }
        }
    }
    // A line of text in DejaVu Sans Bold, centred on cx with its top at y, `height` pixels tall;
    // narrower than maxWidth (when given), made smaller about its middle where it would not be.
    void Text(const std::string& text, int32_t cx, int32_t y, int32_t height, Rgba c, int32_t maxWidth = 0) {
        // One baked size serves each requested height by scaling. Characters outside 32 to 126
        // have no glyph and are skipped both when measuring and when drawing, so the centring
        // still holds.
        const BakedFont* font = GameData_BakeFont(kDejaVuSansBold, 48, 32, 126);
        if (!font || font->lineHeight <= 0) return;
        double scale = double(height) / font->lineHeight;
        double width = 0;
        for (char ch : text) width += Glyph(font, ch) ? Glyph(font, ch)->advance * scale : 0;
        if (maxWidth > 0 && width > maxWidth) {
            const double fit = maxWidth / width;
            // Moves the top down by half the height lost: at height 40 a width of 320 squeezed
            // into 240 gives a fit of 0.75 and a shift of 5.
            y += int32_t(height * (1 - fit) / 2);
            scale *= fit;
            width = maxWidth;
        }
        double pen = cx - width / 2;
        for (char ch : text) {
            const BakedGlyph* g = Glyph(font, ch);
            if (!g) continue;
            const int32_t gw = int32_t(g->width * scale), gh = int32_t(g->height * scale);
            for (int32_t yy = 0; yy < gh; ++yy) {
                for (int32_t xx = 0; xx < gw; ++xx) {
                    // Nearest-pixel sampling. The min keeps rounding from reading past the glyph
                    // into its neighbour on the font's page.
                    const int32_t sx = g->x + std::min(g->width - 1, int32_t(xx / scale));
                    const int32_t sy = g->y + std::min(g->height - 1, int32_t(yy / scale));
                    const uint8_t cover = font->rgba[(size_t(sy) * size_t(font->width) + size_t(sx)) * 4 + 3];
                    Blend(int32_t(pen + g->xOffset * scale) + xx, y + yy, c, cover / 255.0);
                }
            }
            pen += g->advance * scale;
        }
    }
    // The size of px must stay w * h * 4, since Put and Blend check coordinates against w and h
    // alone.
    int32_t w, h;
    std::vector<uint8_t> px;

private:
    static const BakedGlyph* Glyph(const BakedFont* font, char ch) {
        // The cast matters where char is signed: bytes above 127 would otherwise compare as
        // negative numbers.
        for (const BakedGlyph& g : font->glyphs)
            if (g.character == uint8_t(ch)) return &g;
        return nullptr;
    }
};

}  // namespace gameart
