#include "tools/game_data/GameScreenArt.h"

#include <cmath>
#include <cstring>
#include <string>

#include "tools/game_data/GameStreetArt.h"

namespace {

using gameart::Canvas;
using gameart::Rgba;
using gameart::Shade;

constexpr Rgba kPanel{24, 24, 28, 235};
constexpr Rgba kWhite{240, 240, 240, 255};
constexpr Rgba kCrimson{172, 13, 18, 255};
constexpr Rgba kDarkRed{129, 10, 13, 255};

// The result screens' colours: green for a success, red for a failure, a darker red for a death,
// blue for a checkpoint, orange for a fight.
constexpr Rgba kSuccess{60, 190, 90, 255};
constexpr Rgba kFailure{210, 40, 40, 255};
constexpr Rgba kDeath{140, 16, 20, 255};
constexpr Rgba kCheckpoint{50, 120, 220, 255};
constexpr Rgba kFight{236, 130, 30, 255};

enum class Sign { Tick, Cross, Skull, Flag, Fists };

// A banner: a dark ribbon across the image's middle in a rim of the screen's colour, and a badge
// at the origin with the screen's sign. The words are the game's to draw; the frames are one
// picture (the screen grows and fades it), so they share one image on the pages.
void DrawBanner(Canvas& c, double cx, double cy, Rgba colour, Sign sign) {
    const int32_t top = c.h / 4, bottom = c.h - c.h / 4, rim = 6;
    c.Panel(0, top, c.w, bottom, 18, kPanel, colour, rim);
    const double r = c.h * 0.36;
    c.Disc(cx, cy, r + rim, Shade(colour, 0.5));
    c.Disc(cx, cy, r, colour);
    const double t = r * 0.12;
    switch (sign) {
        case Sign::Tick:
            c.Segment(cx - 0.45 * r, cy, cx - 0.1 * r, cy + 0.35 * r, t, kWhite);
            c.Segment(cx - 0.1 * r, cy + 0.35 * r, cx + 0.5 * r, cy - 0.35 * r, t, kWhite);
            break;
        case Sign::Cross:
            c.Segment(cx - 0.4 * r, cy - 0.4 * r, cx + 0.4 * r, cy + 0.4 * r, t, kWhite);
            c.Segment(cx - 0.4 * r, cy + 0.4 * r, cx + 0.4 * r, cy - 0.4 * r, t, kWhite);
            break;
        case Sign::Skull:
            c.Disc(cx, cy - 0.1 * r, 0.5 * r, kWhite);
            c.Fill(int32_t(cx - 0.3 * r), int32_t(cy + 0.2 * r), int32_t(cx + 0.3 * r), int32_t(cy + 0.55 * r), kWhite);
            c.Disc(cx - 0.2 * r, cy - 0.12 * r, 0.13 * r, colour);
            c.Disc(cx + 0.2 * r, cy - 0.12 * r, 0.13 * r, colour);
            break;
        case Sign::Flag:
            c.Segment(cx - 0.35 * r, cy - 0.55 * r, cx - 0.35 * r, cy + 0.6 * r, t * 0.6, kWhite);
            c.Triangle(cx - 0.3 * r, cy - 0.55 * r, cx - 0.3 * r, cy + 0.05 * r, cx + 0.55 * r, cy - 0.25 * r, kWhite);
            break;
        case Sign::Fists:
            c.Disc(cx - 0.3 * r, cy, 0.32 * r, kWhite);
            c.Disc(cx + 0.3 * r, cy, 0.32 * r, kWhite);
            c.Fill(int32_t(cx - 0.05 * r), int32_t(cy - 0.4 * r), int32_t(cx + 0.05 * r) + 1, int32_t(cy + 0.4 * r), colour);
            break;
    }
}

// The objective arrow round the player or the car: an arrowhead at the ring's radius pointing
// out along +x (the drawing angle aims it), that pulses out and back over the frames.
void DrawAimArrow(Canvas& c, double cx, double cy, double radius, double size, int frame, int frames) {
    const double at = cx + radius + size * 0.25 * std::sin(2 * M_PI * frame / frames);
    c.Triangle(at - size * 0.1, cy - size * 0.6, at - size * 0.1, cy + size * 0.6, at + size * 0.9, cy, {20, 20, 24, 230});
    c.Triangle(at, cy - size * 0.45, at, cy + size * 0.45, at + size * 0.7, cy, {250, 210, 60, 255});
}

// A challenge's icon: a disc in its colour with its sign; the second image greys it (done).
void DrawChallengeIcon(Canvas& c, const std::string& name, int frame) {
    const double cx = c.w / 2.0, cy = c.h / 2.0, r = c.w * 0.45;
    const Rgba colour = name == "spr_Shizo" ? Rgba{140, 60, 190, 255} : name == "spr_Race" ? Rgba{50, 170, 70, 255}
                                                                                         : Rgba{40, 110, 210, 255};
    const Rgba body = frame == 1 ? Rgba{110, 110, 114, 255} : colour;
    c.Disc(cx, cy, r + 3, {20, 20, 24, 255});
    c.Disc(cx, cy, r, body);
    if (name == "spr_Shizo") {
        c.Segment(cx - r * 0.4, cy + r * 0.25, cx + r * 0.4, cy - r * 0.25, r * 0.22, kWhite);
    } else if (name == "spr_Race") {
        const int32_t sq = int32_t(r * 0.3);
        for (int32_t j = -2; j < 2; ++j)
            for (int32_t i = -2; i < 2; ++i)
                if ((i + j) % 2 == 0) c.Fill(int32_t(cx) + i * sq, int32_t(cy) + j * sq, int32_t(cx) + (i + 1) * sq, int32_t(cy) + (j + 1) * sq, kWhite);
    } else {
        c.Ring(cx, cy, r * 0.5, r * 0.62, kWhite);
        c.Segment(cx, cy, cx, cy - r * 0.42, 3, kWhite);
        c.Segment(cx, cy, cx + r * 0.3, cy, 3, kWhite);
    }
}

}  // namespace

bool GameData_DrawScreenArt(Canvas& c, const game::SpriteRecord& s, int frame) {
    const std::string name = s.name;
    const double ox = s.xOrigin, oy = s.yOrigin;
    if (name == "spr_MissionComplete" || name == "spr_ChallengeComplete") DrawBanner(c, ox, oy, kSuccess, Sign::Tick);
    else if (name == "spr_MissionFailed" || name == "spr_ChallengeFailed") DrawBanner(c, ox, oy, kFailure, Sign::Cross);
    else if (name == "spr_Dead") DrawBanner(c, ox, oy, kDeath, Sign::Skull);
    else if (name == "spr_ShowCheckpoint") DrawBanner(c, ox, c.h / 2.0, kCheckpoint, Sign::Flag);
    else if (name == "spr_Fight") DrawBanner(c, ox, oy, kFight, Sign::Fists);
    else if (name == "spr_BtnSmall") {
        // As the menus' plates: crimson, dark red under the mouse (the caption is the game's).
        c.Panel(0, 0, c.w, c.h, c.h / 4, frame == 0 ? kCrimson : kDarkRed, kDarkRed, 4);
    } else if (name == "spr_PlayerArrow") DrawAimArrow(c, ox, oy, 62, 26, frame, s.frames);
    else if (name == "spr_CarArrow") DrawAimArrow(c, ox, oy, 300, 70, frame, s.frames);
    else if (name == "spr_GuiVisi0") {
        // The gauge: a dark plate, green to red from left to right.
        c.Panel(0, 0, c.w, c.h, c.h / 2, kPanel, {90, 90, 96, 240}, 3);
        for (int32_t x = 8; x < c.w - 8; ++x) {
            const double t = double(x) / c.w;
            c.Fill(x, 12, x + 1, c.h - 12, {uint8_t(60 + 170 * t), uint8_t(200 - 160 * t), 50, 255});
        }
    } else if (name == "spr_GuiVisi1") c.Panel(0, 0, c.w, c.h, 4, kWhite, {20, 20, 24, 255}, 3);
    else if (name == "spr_BGShade") {
        // A dark band behind the result screens' buttons, soft at its top and bottom edges.
        for (int32_t y = 0; y < c.h; ++y) {
            const double t = std::sin(M_PI * (y + 0.5) / c.h);
            c.Fill(0, y, c.w, y + 1, {0, 0, 0, uint8_t(200 * std::min(1.0, t * 1.6))});
        }
    } else if (name == "spr_Shizo" || name == "spr_TimeAttack" || name == "spr_Race") DrawChallengeIcon(c, name, frame);
    else if (name == "spr_FightClubBG") {
        // The fight club's floor: dark boards.
        c.Fill(0, 0, c.w, c.h, {52, 36, 30, 255});
        for (int32_t y = 0; y < c.h; y += 16) c.Fill(0, y, c.w, y + 1, {34, 24, 20, 255});
    } else if (name == "spr_PosterBtn") {
        // The viewer's close button.
        c.Disc(c.w / 2.0, c.h / 2.0, c.w * 0.45, kDarkRed);
        c.Disc(c.w / 2.0, c.h / 2.0, c.w * 0.4, kPanel);
        c.Segment(c.w * 0.32, c.h * 0.32, c.w * 0.68, c.h * 0.68, c.w * 0.05, kWhite);
        c.Segment(c.w * 0.32, c.h * 0.68, c.w * 0.68, c.h * 0.32, c.w * 0.05, kWhite);
    } else if (name == "spr_PosterBG") {
        // The viewer's frame round the poster, which the game draws 464 pixels in; the rest shows
        // the dimmed game.
        const double sx = c.w / 1920.0;
        const int32_t x0 = int32_t(444 * sx), x1 = int32_t(1476 * sx) + 1, rim = std::max(2, int32_t(20 * sx));
        c.Fill(x0, 0, x0 + rim, c.h, {30, 30, 34, 255});
        c.Fill(x1 - rim, 0, x1, c.h, {30, 30, 34, 255});
    } else if (name.rfind("spr_Poster", 0) == 0 && name.size() == 11 && isdigit(uint8_t(name[10]))) {
        GameData_DrawPoster(c, 0, 0, c.w, c.h, uint32_t(name[10] - '0'));
    } else return false;
    return true;
}

bool GameData_ScaledScreen(const game::SpriteRecord& s) {
    const std::string name = s.name;
    return name == "spr_PosterBG" || name == "spr_BGShade" ||
           (name.rfind("spr_Poster", 0) == 0 && name.size() == 11 && isdigit(uint8_t(name[10])));
}
