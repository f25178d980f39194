#include "tools/game_data/GameStreetArt.h"

#include <cmath>
#include <string>

namespace {

using gameart::Canvas;
using gameart::Hash;
using gameart::Rgba;
using gameart::Shade;

constexpr Rgba kMetal{120, 124, 130, 255};
constexpr Rgba kDarkMetal{58, 60, 66, 255};
// The shadows are laid on the ground under the pieces: a dark grey, see-through.
constexpr Rgba kShadow{10, 12, 16, 90};

// A pole seen from above: a round top, lit on one side.
void PoleTop(Canvas& c, double x, double y, double r, Rgba colour) {
    c.Disc(x, y, r + 1.5, Shade(colour, 0.5));
    c.Disc(x, y, r, colour);
    c.Disc(x - r * 0.3, y - r * 0.3, r * 0.45, Shade(colour, 1.3));
}

// A street lamp: the pole and its arm reaching over the road (+x), the lamp at its end dark,
// lit with a glow round it, or broken.
void DrawStreetLamp(Canvas& c, double x, double y, int frame) {
    if (frame == 1) c.Disc(x + 90, y, 40, {255, 230, 140, 70});
    c.Segment(x, y, x + 90, y, 4, kDarkMetal);
    PoleTop(c, x, y, 9, kMetal);
    const Rgba lamp = frame == 1 ? Rgba{255, 240, 170, 255} : frame == 2 ? Rgba{40, 40, 44, 255} : Rgba{180, 180, 170, 255};
    c.Ellipse(x + 90, y, 16, 9, 0, kDarkMetal);
    c.Ellipse(x + 90, y, 13, 6.5, 0, lamp);
    if (frame == 2) c.Segment(x + 80, y - 6, x + 100, y + 6, 1.5, {120, 120, 120, 255});
}

// A traffic light's post: the pole and the arm over the road; the second image is the post bent
// over after a hit.
void DrawTrafficPole(Canvas& c, double x, double y, int frame) {
    const double a = frame == 0 ? 0 : M_PI / 5, len = 150;
    c.Segment(x, y, x + len * std::cos(a), y + len * std::sin(a), 5, kDarkMetal);
    c.Segment(x, y, x + len * std::cos(a), y + len * std::sin(a), 3, kMetal);
    PoleTop(c, x, y, 12, kMetal);
}

// A row of signal lamps in a dark housing: frame n lights lamp n (red, amber, green for three
// lamps; red and green for two).
void DrawSignals(Canvas& c, int lamps, int frame) {
    c.Panel(0, 0, c.w, c.h, c.h / 3, {24, 24, 26, 255}, {70, 70, 74, 255}, 2);
    const Rgba three[] = {{230, 40, 30, 255}, {240, 180, 30, 255}, {40, 210, 70, 255}};
    const Rgba two[] = {{230, 40, 30, 255}, {40, 210, 70, 255}};
    for (int k = 0; k < lamps; ++k) {
        const Rgba on = lamps == 3 ? three[k] : two[k];
        const double cx = c.w * (k + 0.5) / lamps;
        c.Disc(cx, c.h / 2.0, c.h * 0.32, k == frame ? on : Shade(on, 0.25));
    }
}

// A tree crown from above: clumps of leaves round the trunk, each image a tree of its own.
void DrawTree(Canvas& c, double x, double y, int frame) {
    const std::string seed = "tree" + std::to_string(frame);
    const Rgba leaf{uint8_t(40 + Hash(seed.c_str(), 1) * 40), uint8_t(100 + Hash(seed.c_str(), 2) * 60),
                    uint8_t(30 + Hash(seed.c_str(), 3) * 30), 255};
    const double radius = 150 + Hash(seed.c_str(), 4) * 80;
    for (int k = 0; k < 9; ++k) {
        const double a = k * 2 * M_PI / 9 + Hash(seed.c_str(), 10 + k);
        const double d = radius * (0.45 + 0.15 * Hash(seed.c_str(), 20 + k));
        c.Disc(x + d * std::cos(a), y + d * std::sin(a), radius * 0.45, Shade(leaf, 0.7));
    }
    c.Disc(x, y, radius * 0.65, leaf);
    for (int k = 0; k < 5; ++k) {
        const double a = k * 2 * M_PI / 5 + Hash(seed.c_str(), 30 + k);
        c.Disc(x + radius * 0.35 * std::cos(a) - 10, y + radius * 0.35 * std::sin(a) - 10, radius * 0.22, Shade(leaf, 1.25));
    }
}

// A fence panel: a frame of posts and rails with a diagonal mesh, open between the wires.
void DrawFence(Canvas& c) {
    const int32_t post = std::max(3, c.w / 14);
    for (int32_t y = 0; y < c.h; ++y)
        for (int32_t x = post; x < c.w - post; ++x)
            if ((x + y) % 12 == 0 || (x - y + 1200) % 12 == 0) c.Put(x, y, {150, 154, 160, 200});
    c.Fill(0, 0, post, c.h, kDarkMetal);
    c.Fill(c.w - post, 0, c.w, c.h, kDarkMetal);
    c.Fill(0, 0, c.w, 3, kMetal);
    c.Fill(0, c.h - 3, c.w, c.h, kMetal);
}

// A metal beam along the image's long side, lit along its middle.
void DrawBeam(Canvas& c) {
    const bool tall = c.h >= c.w;
    const int32_t across = tall ? c.w : c.h;
    for (int32_t k = 0; k < across; ++k) {
        const double light = 0.6 + 0.6 * std::sin(M_PI * (k + 0.5) / across);
        if (tall) c.Fill(k, 0, k + 1, c.h, Shade(kMetal, light));
        else c.Fill(0, k, c.w, k + 1, Shade(kMetal, light));
    }
}

}  // namespace

void GameData_DrawPoster(Canvas& c, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t seed) {
    const std::string key = "poster" + std::to_string(seed);
    auto colour = [&](uint32_t salt) {
        return Rgba{uint8_t(40 + Hash(key.c_str(), salt) * 200), uint8_t(40 + Hash(key.c_str(), salt + 1) * 200),
                    uint8_t(40 + Hash(key.c_str(), salt + 2) * 200), 255};
    };
    const int32_t w = x1 - x0, h = y1 - y0, rim = std::max(2, std::min(w, h) / 30);
    c.Fill(x0, y0, x1, y1, {20, 20, 22, 255});
    c.Fill(x0 + rim, y0 + rim, x1 - rim, y1 - rim, colour(1));
    // A bold band across and a large shape over it.
    const int32_t band = y0 + int32_t(h * (0.55 + 0.2 * Hash(key.c_str(), 8)));
    c.Fill(x0 + rim, band, x1 - rim, std::min(y1 - rim, band + h / 6), colour(4));
    const double cx = x0 + w * (0.3 + 0.4 * Hash(key.c_str(), 9)), cy = y0 + h * 0.4, r = std::min(w, h) * 0.25;
    const Rgba shape = colour(12);
    switch (seed % 3) {
        case 0: c.Disc(cx, cy, r, shape); break;
        case 1: c.Triangle(cx, cy - r, cx + r, cy + r * 0.8, cx - r, cy + r * 0.8, shape); break;
        default: c.Fill(int32_t(cx - r), int32_t(cy - r * 0.7), int32_t(cx + r), int32_t(cy + r * 0.7), shape); break;
    }
}

bool GameData_DrawStreetArt(Canvas& c, const game::SpriteRecord& s, int frame) {
    const std::string name = s.name;
    const double x = s.xOrigin, y = s.yOrigin;
    if (name == "spr_StreetLamp") DrawStreetLamp(c, x, y, frame);
    else if (name == "spr_StreetLampShadow") {
        c.Segment(x, y, x + 70, y + 50, 4, kShadow);
        c.Ellipse(x + 80, y + 56, 14, 8, 0.6, kShadow);
    } else if (name == "spr_TrafficLightPole") DrawTrafficPole(c, x, y, frame);
    else if (name == "spr_TrafficLightShadow") c.Segment(x, y, x + 140, y + 40, 5, kShadow);
    else if (name == "spr_TrafficLight") PoleTop(c, x, y, c.w * 0.4, kDarkMetal);
    else if (name == "spr_TrafficLightS1") DrawSignals(c, 3, frame);
    else if (name == "spr_TrafficLightS2") DrawSignals(c, 2, frame);
    else if (name == "spr_Tree1") DrawTree(c, x, y, frame);
    else if (name == "spr_Tree1Shadow") c.Disc(x + 40, y + 30, 230, kShadow);
    else if (name == "spr_Pole" || name == "spr_ClubPole1") {
        // The post seen from above; its images light it from turning sides.
        PoleTop(c, x, y, name == "spr_Pole" ? 16 : 14, frame % 2 ? Shade(kMetal, 1.2) : kMetal);
        if (frame == 2) c.Ring(x, y, 16, 19, {200, 60, 40, 255});
    } else if (name == "spr_PoleShadow") {
        // The billboard's post and its panel, cast towards the left.
        c.Segment(x, y, x - 180, y, 10, kShadow);
        c.Fill(int32_t(x - 460), int32_t(y - 200), int32_t(x - 180), int32_t(y + 200), kShadow);
    } else if (name == "spr_ClubPole1Shadow") c.Segment(x, y, x + 90, y + 60, 12, kShadow);
    else if (name == "spr_Billboards" || name == "spr_Billboards2") GameData_DrawPoster(c, 0, 0, c.w, c.h, uint32_t(frame + (name == "spr_Billboards" ? 0 : 8)));
    else if (name == "spr_Poster") GameData_DrawPoster(c, 0, 0, c.w, c.h, 20);
    else if (name == "spr_Fence1") DrawFence(c);
    else if (name == "spr_Fence1Top" || name == "spr_PoleTop" || name == "spr_StreetBillboardTop" ||
             name == "spr_StreetBillboardPart1") DrawBeam(c);
    else if (name == "spr_StreetBillboardPart1Top") c.Panel(0, 0, c.w, c.h, 6, kMetal, kDarkMetal, 3);
    else return false;
    return true;
}
