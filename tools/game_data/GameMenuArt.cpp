#include "tools/game_data/GameMenuArt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/game_data/GameCanvas.h"

namespace {

using gameart::Canvas;
using gameart::Rgba;

constexpr Rgba kCrimson{172, 13, 18, 255};
constexpr Rgba kDarkRed{129, 10, 13, 255};
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kLight{222, 222, 222, 255};


// A repeatable pseudo-random number 0..1 for the skyline's shapes.
double Hash(int32_t n) {
    uint32_t x = uint32_t(n) * 2654435761u + 0x9E3779B9u;
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    return (x & 0xFFFF) / 65535.0;
}

// A row of buildings from row `top` down: each block's roof lies between top and top + spread;
// spires rise from some of them.
void Skyline(Canvas& c, int32_t top, int32_t spread, Rgba colour, bool spires, int32_t seed) {
    int32_t x = 0, n = seed;
    while (x < c.w) {
        const int32_t width = 60 + int32_t(Hash(n * 3 + 1) * 140);
        const int32_t roof = top + int32_t(Hash(n * 3 + 2) * spread);
        // The last block meets the first, so the image tiles without a seam.
        const int32_t end = std::min(c.w, x + width);
        const int32_t blockRoof = end == c.w ? top + int32_t(Hash(seed * 3 + 2) * spread) : roof;
        c.Fill(x, blockRoof, end, c.h, colour);
        if (spires && Hash(n * 3 + 3) > 0.6) {
            const int32_t mid = (x + end) / 2, height = 40 + int32_t(Hash(n * 7) * 60);
            for (int32_t y = blockRoof - height; y < blockRoof; ++y) {
                const int32_t half = std::max(1, (y - (blockRoof - height)) * 8 / height);
                c.Fill(mid - half, y, mid + half, y + 1, colour);
            }
        }
        x = end;
        ++n;
    }
}

// The button plate: a ribbon whose two short ends curve inwards.
void Ribbon(Canvas& c, Rgba fill, Rgba rim, int32_t notch) {
    for (int32_t y = 0; y < c.h; ++y) {
        const double t = (y + 0.5) / c.h * 2 - 1;
        const int32_t in = int32_t(notch * std::sqrt(std::max(0.0, 1 - t * t)));
        for (int32_t x = in; x < c.w - in; ++x) {
            const bool edge = y < 3 || y >= c.h - 3 || x < in + 3 || x >= c.w - in - 3;
            c.Put(x, y, edge ? rim : fill);
        }
    }
}

}  // namespace

std::vector<uint8_t> GameData_MenuSpriteArt(const game::SpriteRecord& s, int frame) {
    Canvas c(s.width, s.height);
    const std::string name = s.name;
    if (name == "spr_SkarrowLogo") {
        // The word and its shadow stay inside the image, whatever the face's widths.
        c.Fill(20, 190, c.w - 20, 204, kCrimson);
        c.Text("SKARROW", c.w / 2 + 6, 46, 140, kBlack, c.w - 52);
        c.Text("SKARROW", c.w / 2, 40, 140, {240, 240, 240, 255}, c.w - 52);
    } else if (name == "spr_MenuSection") {
        // 714 pixels wide at the top, one narrower on each side in every row below.
        for (int32_t y = 0; y < c.h; ++y) c.Fill(y, y, c.w - y, y + 1, kBlack);
    } else if (name == "spr_MenuItem") {
        if (frame == 0) Ribbon(c, kCrimson, kDarkRed, 9);
        else Ribbon(c, kDarkRed, kDarkRed, 9);
    } else if (name == "spr_DialogBG") {
        // Dark under the dialog's white text.
        c.Fill(0, 0, c.w, c.h, kDarkRed);
        c.Fill(6, 6, c.w - 6, c.h - 6, {28, 26, 30, 255});
    } else if (name == "spr_DialogYes" || name == "spr_DialogNo") {
        Ribbon(c, kCrimson, kDarkRed, 6);
        c.Text(name == "spr_DialogYes" ? "YES" : "NO", c.w / 2, 22, 52, {240, 240, 240, 255});
    } else if (name == "spr_SliderBar") {
        c.Fill(0, 30, c.w, 47, kDarkRed);
        c.Fill(3, 33, c.w - 3, 44, {60, 5, 8, 255});
        for (int32_t k = 0; k <= 10; ++k) c.Fill(std::min(c.w - 2, k * (c.w - 2) / 10), 20, std::min(c.w, k * (c.w - 2) / 10 + 2), 57, kLight);
    } else if (name == "spr_SliderControl") {
        c.Fill(0, 0, c.w, c.h, kBlack);
        c.Fill(3, 3, c.w - 3, c.h - 3, kLight);
    } else if (name == "spr_LoadingBG") {
        for (int32_t y = 0; y < c.h; ++y) c.Fill(0, y, c.w, y + 1, {uint8_t(40 + y * 40 / c.h), 0, uint8_t(40 + y * 30 / c.h), 255});
        Skyline(c, 640, 260, {20, 0, 24, 255}, true, 11);
        c.Text("LOADING", c.w / 2, 520, 80, {230, 230, 230, 255});
    } else if (name == "spr_Loading") {
        // Three segments; frame n lights segment n.
        for (int32_t k = 0; k < 3; ++k) {
            const int32_t x0 = 2 + k * 54;
            c.Fill(x0, 2, x0 + 50, c.h - 2, k == frame ? Rgba{240, 240, 240, 255} : Rgba{90, 60, 90, 255});
        }
    } else if (name == "spr_Credits") {
        const char* lines[] = {"SKARROW", "", "THANK YOU FOR PLAYING", "", "DESIGN", "PROGRAMMING", "ART",
                               "MUSIC AND SOUND", "", "THE SKARROW TEAM", "", "", "THE END"};
        int32_t y = 180;
        for (const char* line : lines) {
            c.Text(line, 960, y, line == lines[0] ? 120 : 70, {230, 230, 230, 255});
            y += line == lines[0] ? 220 : 170;
        }
    } else {
        c.Fill(0, 0, c.w, c.h, {128, 128, 128, 255});
    }
    return c.px;
}

std::vector<uint8_t> GameData_MenuBackgroundArt(const game::BackgroundRecord& r) {
    const std::string name = r.name;
    Canvas c(r.width, r.height);
    if (name == "bg_MenuOverlay4") {
        // Dark red haze rising from the bottom, clear above; it swells and thins along x.
        for (int32_t x = 0; x < c.w; ++x) {
            const double swell = 0.5 + 0.5 * std::sin(x * 6.283185307 / c.w * 3);
            for (int32_t y = 400; y < c.h; ++y) {
                const double a = std::clamp((y - 400) / 680.0 * (0.6 + 0.4 * swell), 0.0, 1.0);
                c.Put(x, y, {90, 4, 10, uint8_t(170 * a)});
            }
        }
    } else if (name == "bg_MenuOverlay3") {
        Skyline(c, 586, 220, {153, 8, 11, 255}, false, 3);
    } else if (name == "bg_MenuOverlay2") {
        Skyline(c, 544, 240, kDarkRed, true, 7);
    } else if (name == "bg_MenuOverlay1") {
        // A slanted dark band across the lower part with black below it, and two thin red lines
        // rising to the upper right.
        for (int32_t x = 0; x < c.w; ++x) {
            const int32_t band = 930 - x * 60 / c.w;
            c.Fill(x, band, x + 1, band + 40, {90, 6, 10, 255});
            c.Fill(x, band + 40, x + 1, c.h, kBlack);
            for (int32_t line : {0, 26}) {
                const int32_t y = 820 - line - x * 520 / c.w;
                c.Fill(x, y, x + 1, y + 2, {200, 20, 26, 200});
            }
        }
    } else {
        return {};
    }
    return c.px;
}
