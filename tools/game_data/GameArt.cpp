#include "tools/game_data/GameArt.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "tools/game_data/GameCanvas.h"
#include "tools/game_data/GameDataBuild.h"
#include "tools/game_data/GameMapArt.h"
#include "tools/game_data/GameMenuArt.h"
#include "tools/game_data/GamePeopleArt.h"
#include "tools/game_data/GameScreenArt.h"
#include "tools/game_data/GameStreetArt.h"

namespace {

using game::ArtKind;

using gameart::Canvas;
using gameart::Hash;
using gameart::Rgba;
using gameart::Shade;

// The interface's stand-in colours: dark panels under light text, light panels under dark text,
// as the texts drawn on each are coloured.
constexpr Rgba kPanelDark{24, 24, 28, 225};
constexpr Rgba kPanelLight{226, 226, 230, 240};
constexpr Rgba kRim{129, 10, 13, 255};
constexpr Rgba kWhite{240, 240, 240, 255};
constexpr Rgba kInk{16, 16, 18, 255};


// The field colour of each splash image, by sprite index; anything else is grey.
Rgba SplashColour(int32_t sprite) {
    switch (sprite) {
        case 769: return {200, 40, 40, 255};   // spr_Splash1
        case 770: return {40, 70, 220, 255};   // spr_Splash2
        case 771: return {40, 200, 60, 255};   // spr_Splash3
        default: return {128, 128, 128, 255};
    }
}

// A field in the image's own colour (red, blue and green for the first, animated and last
// image) with a lit disc that travels across it frame by frame: the colour tells the images
// apart on screen at any brightness.
void DrawSplash(Canvas& c, const game::SpriteRecord& s, int frame) {
    const double cx = s.width * (0.3 + 0.08 * frame), cy = s.height * 0.5;
    const Rgba base = SplashColour(s.index);
    for (int32_t y = 0; y < c.h; ++y) {
        for (int32_t x = 0; x < c.w; ++x) {
            const double d = std::hypot(x - cx, y - cy) / (s.height * 0.3);
            const double light = d < 1 ? 0.5 * (1 - d * d) : 0;
            auto lit = [light](uint8_t v) { return uint8_t(v + (255 - v) * light); };
            c.Put(x, y, Rgba{lit(base.r), lit(base.g), lit(base.b), 255});
        }
    }
}

// A car seen from above about the sprite's origin: the quarters fill their corner of the body
// and darken with each damage frame, the door opens on the left side frame by frame, and the
// mask's second frame is the burnt wreck.
void DrawVehicle(Canvas& c, const game::SpriteRecord& s, int frame) {
    const std::string name = s.name;
    const double scale = s.width > 500 || (s.width == 300) ? 1.2 : 1.0;
    const bool door = name.find("Door") != std::string::npos, mask = name.find("Mask") != std::string::npos;
    const uint8_t shade = uint8_t(200 - frame * 40);
    for (int32_t y = 0; y < c.h; ++y) {
        for (int32_t x = 0; x < c.w; ++x) {
            const double dx = x - s.xOrigin, dy = y - s.yOrigin;
            const bool inBody = std::fabs(dx) < 165 * scale && std::fabs(dy) < 70 * scale;
            if (door) {
                if (frame > 0 && dx > -60 * scale && dx < 0 && dy < -70 * scale && dy > -(70 + frame * 6) * scale)
                    c.Put(x, y, {40, 40, 50, 255});
            } else if (mask) {
                if (frame == 1 && inBody) c.Put(x, y, {50, 45, 40, 255});
            } else if (inBody) {
                const bool glass = std::fabs(dx - 40 * scale) < 25 * scale && std::fabs(dy) < 55 * scale;
                c.Put(x, y, glass ? Rgba{90, 120, 150, 255} : Rgba{shade, uint8_t(shade / 4), uint8_t(shade / 5), 255});
            }
        }
    }
}

// Seen from above: a head over the origin and shoulders that swing with the frame.
void DrawWalker(Canvas& c, const game::SpriteRecord& s, int frame) {
    const double swing = std::sin(frame * 0.314) * s.height * 0.15;
    const double reach = s.height * 0.3;
    const int32_t x0 = std::max(0, int32_t(s.xOrigin - s.width * 0.3)), x1 = std::min(c.w, int32_t(s.xOrigin + s.width * 0.3) + 1);
    const int32_t y0 = std::max(0, int32_t(s.yOrigin - reach)), y1 = std::min(c.h, int32_t(s.yOrigin + reach) + 1);
    for (int32_t y = y0; y < y1; ++y) {
        for (int32_t x = x0; x < x1; ++x) {
            const double dx = x - s.xOrigin, dy = y - s.yOrigin;
            const bool head = std::hypot(dx, dy) < s.width * 0.12;
            const bool arm = std::fabs(dy) < reach && std::fabs(dx - swing * dy / reach) < s.width * 0.06;
            if (head) c.Put(x, y, {60, 40, 30, 255});
            else if (arm) c.Put(x, y, {70, 90, 140, 255});
        }
    }
}

// A soft blob that grows with the frame, so particle animations show; it stays within the
// middle of the image, which keeps what the pages store small. The glow under the race and route
// cars fills its whole image in warm yellow, so that it shows round the car drawn over it.
void DrawEffect(Canvas& c, const game::SpriteRecord& s, int frame) {
    const bool glow = std::string(s.name) == "spr_GlowEf";
    const double r = glow ? 1.0 : std::min(0.9, 0.35 + 0.08 * frame);
    const Rgba colour = glow ? Rgba{255, 220, 110, 255} : Rgba{255, 255, 255, 255};
    for (int32_t y = 0; y < c.h; ++y) {
        for (int32_t x = 0; x < c.w; ++x) {
            const double d = std::hypot((x + 0.5) / s.width - 0.5, (y + 0.5) / s.height - 0.5) / r * 2;
            if (d < 1) c.Put(x, y, {colour.r, colour.g, colour.b, uint8_t(255 * (1 - d * d))});
        }
    }
}

// The sprites of one house share its colours: "spr_Building03", "spr_Building03R" and
// "spr_Building03Side1" are one family, as are an annex's sprites.
std::string BuildingFamily(const char* name) {
    const std::string n(name);
    const size_t digits = n.find_first_of("0123456789");
    return digits == std::string::npos ? n : n.substr(0, n.find_first_not_of("0123456789", digits));
}

Rgba FamilyColour(const std::string& family, uint32_t salt, int32_t base, int32_t spread) {
    return {uint8_t(base + Hash(family.c_str(), salt) * spread), uint8_t(base + Hash(family.c_str(), salt + 1) * spread),
            uint8_t(base + Hash(family.c_str(), salt + 2) * spread), 255};
}


// A roof seen from above: a solid block in the family's roof colour, a darker parapet, and plant
// on the roof whose places follow the name.
void DrawRoof(Canvas& c, const std::string& family) {
    const uint8_t grey = uint8_t(90 + Hash(family.c_str(), 1) * 70);
    const Rgba roof{grey, uint8_t(grey - 6), uint8_t(grey - 14 + Hash(family.c_str(), 2) * 20), 255};
    const Rgba parapet{uint8_t(grey / 2), uint8_t(grey / 2), uint8_t(grey / 2 + 6), 255};
    const int32_t rim = std::max(2, std::min(c.w, c.h) / 24);
    c.Fill(0, 0, c.w, c.h, parapet);
    c.Fill(rim, rim, c.w - rim, c.h - rim, roof);
    const int32_t units = 1 + int32_t(Hash(family.c_str(), 3) * 4);
    for (int32_t k = 0; k < units; ++k) {
        const int32_t size = std::max(4, std::min(c.w, c.h) / 8);
        const int32_t x = rim + int32_t(Hash(family.c_str(), 10 + k) * std::max(1, c.w - 2 * rim - size));
        const int32_t y = rim + int32_t(Hash(family.c_str(), 20 + k) * std::max(1, c.h - 2 * rim - size));
        c.Fill(x, y, x + size, y + size, {200, 200, 204, 255});
        c.Fill(x + size / 4, y + size / 4, x + size * 3 / 4, y + size * 3 / 4, {70, 70, 74, 255});
    }
}

// The walls of the mission rooms. Frames 0 to 2 are roofs: a cap with a dark rim all round for a
// lone segment, the end of a run or a corner (0), rimmed only along its long sides for a piece of
// a horizontal run (1) or of a vertical one (2), so that a run reads as one wall. Frame 3 is the
// side face, from the ground at its left to the roof at its right: shaded near the ground, with
// the courses of the wall as vertical lines. Frames 5 and 6 carry a framed picture on that face.
void DrawWall(Canvas& c, const game::SpriteRecord& s, int frame) {
    const uint8_t base = uint8_t(120 + Hash(s.name, 7) * 60);
    const Rgba roof{base, uint8_t(base - 10), uint8_t(base - 25), 255};
    const Rgba rim{uint8_t(base / 3), uint8_t(base / 3), uint8_t(base / 3 + 8), 255};
    const int32_t edge = std::max(2, c.w / 12);
    if (frame <= 2) {
        c.Fill(0, 0, c.w, c.h, roof);
        if (frame != 2) {
            c.Fill(0, 0, c.w, edge, rim);
            c.Fill(0, c.h - edge, c.w, c.h, rim);
        }
        if (frame != 1) {
            c.Fill(0, 0, edge, c.h, rim);
            c.Fill(c.w - edge, 0, c.w, c.h, rim);
        }
        return;
    }
    for (int32_t x = 0; x < c.w; ++x) {
        const double lit = 0.45 + 0.55 * x / double(std::max(1, c.w - 1));
        const bool course = x % 15 == 14;
        const Rgba face{uint8_t(base * lit * (course ? 0.7 : 1)), uint8_t((base - 16) * lit * (course ? 0.7 : 1)),
                        uint8_t((base - 30) * lit * (course ? 0.7 : 1)), 255};
        c.Fill(x, 0, x + 1, c.h, face);
    }
    if (frame >= 5) {
        const Rgba picture = frame == 5 ? Rgba{170, 40, 50, 255} : Rgba{40, 90, 170, 255};
        c.Fill(c.w / 4, c.h / 5, c.w * 3 / 4, c.h * 4 / 5, {60, 40, 20, 255});
        c.Fill(c.w / 4 + 4, c.h / 5 + 4, c.w * 3 / 4 - 4, c.h * 4 / 5 - 4, picture);
    }
}

// A door: wooden boards, darker at their edges and ends.
void DrawDoor(Canvas& c, const std::string& name) {
    const bool end = name == "spr_DoorSide2";
    const Rgba wood = end ? Rgba{92, 56, 30, 255} : Rgba{140, 88, 46, 255};
    const Rgba grain{uint8_t(wood.r * 0.7), uint8_t(wood.g * 0.7), uint8_t(wood.b * 0.7), 255};
    c.Fill(0, 0, c.w, c.h, grain);
    c.Fill(1, 1, c.w - 1, c.h - 1, wood);
    if (name == "spr_Door") c.Fill(4, c.h / 2 - 1, c.w - 4, c.h / 2 + 1, grain);
}

// Glass: a light blue, half clear, in a grey frame. Broken, it lies as shards on the floor: along
// the pane in the first frame, scattered round it in the second.
void DrawGlass(Canvas& c, const game::SpriteRecord& s, int frame, bool broken) {
    const Rgba glass{170, 215, 240, 150}, frameColour{120, 125, 130, 255};
    if (!broken) {
        c.Fill(0, 0, c.w, c.h, frameColour);
        c.Fill(2, 2, c.w - 2, c.h - 2, glass);
        return;
    }
    for (int k = 0; k < 24; ++k) {
        const double along = Hash(s.name, 40 + k + 100 * frame), across = Hash(s.name, 80 + k + 100 * frame) - 0.5;
        const double x = frame == 0 ? along * c.w : s.xOrigin + (along - 0.3) * c.w * 0.8;
        const double y = s.yOrigin + across * (frame == 0 ? 20 : c.h * 0.8);
        const double r = 3 + Hash(s.name, 120 + k) * 6;
        c.Triangle(x - r, y, x + r, y - r * 0.6, x, y + r, {200, 230, 250, 210});
    }
}

// Leaves: a green mass of overlapping discs, darker at the edge.
void DrawBush(Canvas& c, const game::SpriteRecord& s) {
    const int lobes = 5 + int(c.w / 40);
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < lobes; ++k) {
            const double x = c.w * (0.2 + 0.6 * Hash(s.name, 200 + k)), y = c.h * (0.25 + 0.5 * Hash(s.name, 300 + k));
            const double r = std::min(c.w, c.h) * (0.22 + 0.08 * Hash(s.name, 400 + k)) - pass * 6;
            c.Disc(x, y, r, pass == 0 ? Rgba{30, 80, 30, 255} : Rgba{60, 140, 55, 255});
        }
    }
}

// Water in a tiled rim; the light on it moves with the frame.
void DrawPool(Canvas& c, int frame) {
    c.Fill(0, 0, c.w, c.h, {220, 220, 210, 255});
    const int32_t rim = c.w / 16;
    c.Fill(rim, rim, c.w - rim, c.h - rim, {40, 120, 200, 255});
    for (int k = 0; k < 6; ++k) {
        const int32_t y = rim + (k * 2 + 1) * (c.h - 2 * rim) / 12;
        const int32_t x = rim + ((frame * 37 + k * 91) % std::max(1, c.w - 2 * rim - 120));
        c.Fill(x, y, x + 120, y + 4, {120, 190, 240, 255});
    }
}

// A road block: red and white bands across it.
void DrawRoadBlock(Canvas& c) {
    for (int32_t y = 0; y < c.h; ++y) {
        const bool red = (y / 17) % 2 == 0;
        c.Fill(0, y, c.w, y + 1, red ? Rgba{200, 30, 30, 255} : Rgba{235, 235, 235, 255});
    }
}

// The city's border: black, opaque along one edge and fading out towards the room's inside, the
// last eight rows or columns clear.
void DrawBorder(Canvas& c, const std::string& name) {
    static constexpr double kAlpha[][2] = {{0, 253},   {16, 253},  {32, 251},  {64, 244},  {96, 227},
                                           {128, 198}, {160, 156}, {192, 106}, {216, 65},  {232, 27},
                                           {240, 8},   {245, 2},   {247, 0},   {256, 0}};
    auto alpha = [](double d) {
        for (size_t k = 1; k < sizeof kAlpha / sizeof kAlpha[0]; ++k)
            if (d <= kAlpha[k][0]) {
                const double t = (d - kAlpha[k - 1][0]) / (kAlpha[k][0] - kAlpha[k - 1][0]);
                return uint8_t(std::lround(kAlpha[k - 1][1] + t * (kAlpha[k][1] - kAlpha[k - 1][1])));
            }
        return uint8_t(0);
    };
    for (int32_t y = 0; y < c.h; ++y) {
        for (int32_t x = 0; x < c.w; ++x) {
            const int32_t d = name == "spr_BorderH"    ? y
                              : name == "spr_BorderH2" ? c.h - 1 - y
                              : name == "spr_BorderV"  ? x
                                                       : c.w - 1 - x;
            c.Put(x, y, {0, 0, 0, alpha(d)});
        }
    }
}

// An arrow along the angle a (radians, y down) from (x, y): a shaft `len` long and `width` wide
// with a head twice as wide at its end.
void ArrowPiece(Canvas& c, double x, double y, double len, double width, double a, bool head, Rgba colour) {
    const double ux = std::cos(a), uy = std::sin(a), nx = -uy, ny = ux, hw = width / 2;
    const double ex = x + ux * len, ey = y + uy * len;
    c.Triangle(x + nx * hw, y + ny * hw, x - nx * hw, y - ny * hw, ex + nx * hw, ey + ny * hw, colour);
    c.Triangle(x - nx * hw, y - ny * hw, ex - nx * hw, ey - ny * hw, ex + nx * hw, ey + ny * hw, colour);
    if (head)
        c.Triangle(ex + nx * width, ey + ny * width, ex - nx * width, ey - ny * width, ex + ux * width * 1.4,
                   ey + uy * width * 1.4, colour);
}

// A turn drawn for travel to the right: 0 runs right, then up; 1 straight on; 2 right, then down.
// Widened by `grow` for its outline.
void TurnArrow(Canvas& c, double cx, double cy, double size, int frame, double grow, Rgba colour) {
    const double width = size * 0.14 + grow * 2;
    if (frame == 1) {
        ArrowPiece(c, cx - size * 0.42 - grow, cy, size * 0.6 + grow, width, 0, true, colour);
        return;
    }
    const double turn = frame == 0 ? -M_PI / 2 : M_PI / 2, bend = frame == 0 ? size * 0.22 : -size * 0.22;
    ArrowPiece(c, cx - size * 0.42 - grow, cy + bend, size * 0.52 + grow * 2, width, 0, false, colour);
    ArrowPiece(c, cx + size * 0.1, cy + bend + (frame == 0 ? width / 2 : -width / 2), size * 0.3 + grow, width, turn,
               true, colour);
}

// A race gate: a chequered band across the road on the body's far side, green while open, red at
// the finish, grey once passed.
void DrawGate(Canvas& c, int frame) {
    const Rgba colour = frame == 0 ? Rgba{40, 170, 60, 255} : frame == 1 ? Rgba{200, 40, 40, 255} : Rgba{120, 120, 124, 255};
    const Rgba light = frame == 2 ? Rgba{190, 190, 194, 255} : Rgba{240, 240, 240, 255};
    constexpr int32_t kLeft = 461, kWidth = 156, kSquare = 26;
    for (int32_t y = 0; y < c.h; y += kSquare)
        for (int32_t x = 0; x < kWidth; x += kSquare)
            c.Fill(kLeft + x, y, kLeft + std::min(kWidth, x + kSquare), std::min(c.h, y + kSquare),
                   ((x + y) / kSquare) % 2 ? light : colour);
}

// A gate's turn sign: a dark disc with a light arrow.
void DrawTurnSign(Canvas& c, int frame) {
    const double cx = c.w / 2.0, cy = c.h / 2.0;
    c.Disc(cx, cy, c.w * 0.48, {30, 30, 36, 230});
    TurnArrow(c, cx, cy, c.w * 0.8, frame, 0, {235, 235, 235, 255});
}

// The pieces of the mission interiors and the city's grounds have their own pictures; any other
// prop is a generic one.
// A duck seen from above, heading right (its drawing angle turns it): a yellow body, the head
// ahead of the origin and an orange bill.
void DrawDuck(Canvas& c, const game::SpriteRecord& s) {
    const double x = s.xOrigin, y = s.yOrigin;
    for (int32_t py = 0; py < c.h; ++py)
        for (int32_t px = 0; px < c.w; ++px)
            if (std::hypot((px + 0.5 - (x - 10)) / 34, (py + 0.5 - y) / 24) <= 1) c.Put(px, py, {240, 210, 60, 255});
    c.Disc(x + 20, y, 13, {250, 222, 80, 255});
    c.Triangle(x + 30, y - 5, x + 30, y + 5, x + 36, y, {240, 130, 30, 255});
    c.Disc(x + 22, y - 5, 2, kInk);
}

bool DrawWorldPiece(Canvas& c, const game::SpriteRecord& s, int frame) {
    const std::string name = s.name;
    if (name == "spr_InvisibleWall") return true;
    if (name.rfind("spr_Wall", 0) == 0) DrawWall(c, s, frame);
    else if (name.rfind("spr_Door", 0) == 0) DrawDoor(c, name);
    else if (name.rfind("spr_Window", 0) == 0) DrawGlass(c, s, frame, name == "spr_WindowBroken");
    else if (name == "spr_Bush" || name == "spr_Bush2") DrawBush(c, s);
    else if (name == "spr_Pool") DrawPool(c, frame);
    else if (name == "spr_RoadBlock") DrawRoadBlock(c);
    else if (name == "spr_Duck") DrawDuck(c, s);
    else if (name.rfind("spr_Border", 0) == 0) DrawBorder(c, name);
    else if (name == "spr_Checkpoint") DrawGate(c, frame);
    else if (name == "spr_CheckTurn") DrawTurnSign(c, frame);
    else return false;
    return true;
}

// A wall as the walls are laid: the image's left column stands on the ground and its right column
// meets the roof, so the floors run down the image. A shop front along the ground, a cornice
// under the roof, and rows of windows between, lit in the second image of a blinking pair.
void DrawFacade(Canvas& c, const std::string& family, int frame) {
    const Rgba wall = FamilyColour(family, 40, 70, 120);
    const Rgba glass = frame % 2 ? Rgba{235, 215, 120, 255} : Rgba{60, 78, 100, 255};
    c.Fill(0, 0, c.w, c.h, wall);
    const int32_t shop = std::max(2, c.w / 6), cornice = std::max(1, c.w / 20);
    c.Fill(0, 0, shop, c.h, Shade(wall, 0.55));
    c.Fill(c.w - cornice, 0, c.w, c.h, Shade(wall, 0.4));
    const int32_t floors = std::max(1, int32_t(2 + Hash(family.c_str(), 50) * 4));
    const int32_t floor = std::max(2, (c.w - shop - cornice) / floors);
    const int32_t bays = std::max(1, c.h / std::max(4, floor));
    const int32_t bay = std::max(2, c.h / bays);
    for (int32_t f = 0; f < floors; ++f) {
        const int32_t x0 = shop + f * floor + floor / 4, x1 = shop + f * floor + floor * 3 / 4;
        for (int32_t k = 0; k < bays; ++k) {
            const int32_t y0 = k * bay + bay / 4, y1 = k * bay + bay * 3 / 4;
            c.Fill(x0, y0, x1, y1, glass);
            c.Fill(x0, (y0 + y1) / 2, x1, (y0 + y1) / 2 + std::max(1, bay / 24), Shade(wall, 0.7));
        }
    }
    // The door in the middle of the shop front.
    c.Fill(0, c.h / 2 - bay / 3, shop * 3 / 4, c.h / 2 + bay / 3, Shade(wall, 0.3));
}

// An annex seen from above (a sign, a balcony, an awning): a striped panel in the family's colour
// inside a dark rim, brighter in the second image of a blinking pair.
void DrawAnnexPanel(Canvas& c, const std::string& family, int frame) {
    const Rgba body = Shade(FamilyColour(family, 60, 90, 150), frame % 2 ? 1.35 : 1.0);
    const int32_t rim = std::max(1, std::min(c.w, c.h) / 10);
    c.Fill(0, 0, c.w, c.h, {30, 30, 34, 255});
    c.Fill(rim, rim, c.w - rim, c.h - rim, body);
    const bool across = c.w >= c.h;
    const int32_t stripe = std::max(2, (across ? c.w : c.h) / 8);
    for (int32_t k = 0; k * stripe < (across ? c.w : c.h); k += 2) {
        if (across) c.Fill(k * stripe, rim, k * stripe + stripe / 2, c.h - rim, Shade(body, 0.8));
        else c.Fill(rim, k * stripe, c.w - rim, k * stripe + stripe / 2, Shade(body, 0.8));
    }
}

// A building's or an annex's image: its roof, a wall or an annex's face.
void DrawBuilding(Canvas& c, const game::SpriteRecord& s, int frame) {
    const std::string name(s.name), family = BuildingFamily(s.name);
    const bool annex = name.rfind("spr_BuildingAdd", 0) == 0;
    // The sides of the annexes' boxes, read as wall textures.
    const bool annexSide = name == "spr_BuildingAdd7" || name == "spr_BuildingAdd9" || name == "spr_BuildingAdd11" ||
                           name == "spr_BuildingAdd12";
    if (annexSide || name.find("Side") != std::string::npos) DrawFacade(c, family, frame);
    else if (annex) DrawAnnexPanel(c, family, frame);
    else if (frame == 0) DrawRoof(c, family);
    else DrawFacade(c, family, frame);
}

// A prop: a solid rounded shape about the origin in a colour of its own, lit on one side, that
// nods with the frame.
void DrawProp(Canvas& c, const game::SpriteRecord& s, int frame) {
    if (DrawWorldPiece(c, s, frame) || GameData_DrawStreetArt(c, s, frame)) return;
    const Rgba body{uint8_t(60 + Hash(s.name, 4) * 170), uint8_t(60 + Hash(s.name, 5) * 170),
                    uint8_t(60 + Hash(s.name, 6) * 170), 255};
    const Rgba lit{uint8_t(std::min(255, body.r + 50)), uint8_t(std::min(255, body.g + 50)),
                   uint8_t(std::min(255, body.b + 50)), 255};
    const int32_t inset = std::max(1, std::min(c.w, c.h) / 10);
    c.Panel(inset, inset, c.w - inset, c.h - inset, std::max(1, std::min(c.w, c.h) / 5), body,
            {uint8_t(body.r / 2), uint8_t(body.g / 2), uint8_t(body.b / 2), 255}, std::max(1, inset / 2));
    const double t = frame * 0.6;
    c.Disc(s.xOrigin + std::cos(t) * c.w * 0.15, s.yOrigin + std::sin(t) * c.h * 0.15, std::min(c.w, c.h) * 0.12, lit);
}

// The arrow pointer: its tip on the origin, white inside a dark outline.
void DrawArrow(Canvas& c, const game::SpriteRecord& s) {
    const double x = s.xOrigin, y = s.yOrigin, len = std::min(c.w - x, c.h - y) - 2;
    c.Triangle(x - 2, y - 3, x - 2, y + len + 2, x + len * 0.72 + 3, y + len * 0.72, kInk);
    c.Triangle(x, y, x, y + len - 3, x + len * 0.68, y + len * 0.68 - 1, kWhite);
}

// The crosshair: a ring about the origin with four ticks, light inside a dark edge.
void DrawCrosshair(Canvas& c, const game::SpriteRecord& s) {
    const double cx = s.xOrigin + 0.5, cy = s.yOrigin + 0.5, r = std::min(c.w, c.h) * 0.32;
    c.Ring(cx, cy, r - 4, r + 4, kInk);
    c.Ring(cx, cy, r - 2, r + 2, kWhite);
    const int32_t ox = s.xOrigin, oy = s.yOrigin, tick = int32_t(r * 0.6);
    for (int32_t k = 0; k < 2; ++k) {
        const Rgba col = k == 0 ? kInk : kWhite;
        const int32_t half = k == 0 ? 3 : 1, grow = k == 0 ? 1 : 0;
        c.Fill(ox - half, 0 + 1 - grow, ox + half + 1, tick + grow, col);
        c.Fill(ox - half, c.h - tick - grow, ox + half + 1, c.h - 1 + grow, col);
        c.Fill(0 + 1 - grow, oy - half, tick + grow, oy + half + 1, col);
        c.Fill(c.w - tick - grow, oy - half, c.w - 1 + grow, oy + half + 1, col);
    }
}

// The weapon display: a dark plate with the weapon's outline in white. Frame n is weapon n + 1
// (fists, bat, then the guns, longer and heavier), the last one brass knuckles.
void DrawWeapon(Canvas& c, int frame, bool thrown) {
    c.Panel(0, 0, c.w, c.h, 16, kPanelDark, {90, 90, 96, 240}, 3);
    const int32_t cy = c.h / 2;
    if (thrown) {
        // Something to throw: a chair seen from the side.
        c.Fill(70, cy - 30, 80, cy + 30, kWhite);
        c.Fill(70, cy, 130, cy + 8, kWhite);
        c.Fill(122, cy, 130, cy + 30, kWhite);
        return;
    }
    if (frame == 0 || frame == 8) {
        // A fist; brass knuckles add a bar over the fingers.
        c.Panel(70, cy - 22, 130, cy + 22, 12, kWhite, kWhite, 1);
        if (frame == 8) c.Fill(66, cy - 26, 134, cy - 16, {200, 170, 60, 255});
        return;
    }
    if (frame == 1) {
        c.Triangle(40, cy + 14, 44, cy + 22, 160, cy - 22, kWhite);
        c.Triangle(40, cy + 14, 160, cy - 30, 160, cy - 22, kWhite);
        return;
    }
    // A gun: the barrel grows with the weapon, the grip stays.
    const int32_t barrel = 50 + frame * 14;
    const int32_t left = std::max(12, (c.w - barrel) / 2);
    c.Fill(left, cy - 16, left + barrel, cy - 2, kWhite);
    c.Fill(left + 6, cy - 2, left + 26, cy + 30, kWhite);
    if (frame >= 3) c.Fill(left + barrel / 2, cy - 2, left + barrel / 2 + 10, cy + 20, kWhite);  // a magazine
}

// The race's pictures in the middle of the screen: the countdown's 3, 2, 1 and GO! as glowing
// outlined figures, and the turn arrow, light grey in a dark outline, pointing up, right or down.
void DrawRaceHud(Canvas& c, const std::string& name, int frame) {
    const double cx = c.w / 2.0, cy = c.h / 2.0;
    if (name == "spr_RaceTurn") {
        const double a = frame == 0 ? -M_PI / 2 : frame == 1 ? 0 : M_PI / 2;
        const double len = c.w * 0.55, back = c.w * 0.3;
        ArrowPiece(c, cx - std::cos(a) * (back + 8), cy - std::sin(a) * (back + 8), len + 8, c.w * 0.16 + 16, a, true,
                   {20, 20, 24, 255});
        ArrowPiece(c, cx - std::cos(a) * back, cy - std::sin(a) * back, len, c.w * 0.16, a, true, {200, 200, 204, 255});
        return;
    }
    static const char* kTexts[] = {"3", "2", "1", "GO!"};
    const Rgba colours[] = {{230, 50, 40, 255}, {240, 210, 40, 255}, {60, 210, 80, 255}, {60, 210, 80, 255}};
    const int32_t height = frame == 3 ? c.h * 2 / 5 : c.h * 3 / 5, top = int32_t(cy) - height / 2;
    c.Disc(cx, cy, c.w * 0.42, {colours[frame].r, colours[frame].g, colours[frame].b, 60});
    for (int32_t dy = -6; dy <= 6; dy += 6)
        for (int32_t dx = -6; dx <= 6; dx += 6) c.Text(kTexts[frame], int32_t(cx) + dx, top + dy, height, {20, 20, 24, 255});
    c.Text(kTexts[frame], int32_t(cx), top, height, colours[frame]);
}

void DrawInterface(Canvas& c, const game::SpriteRecord& s, int frame) {
    if (GameData_DrawMapArt(c, s, frame) || GameData_DrawScreenArt(c, s, frame)) return;
    const std::string name = s.name;
    if (name == "spr_Mouse2") return DrawArrow(c, s);
    if (name == "spr_RaceCount" || name == "spr_RaceTurn") return DrawRaceHud(c, name, frame);
    if (name == "spr_Mouse") return DrawCrosshair(c, s);
    if (name == "spr_Weapons" || name == "spr_Weapons2") return DrawWeapon(c, frame, name == "spr_Weapons2");
    if (name == "spr_PauseBG") {
        // The pause menu's panel: light, under the crimson title and the button plates.
        c.Fill(0, 0, c.w, c.h, kPanelLight);
        c.Fill(c.w - 6, 0, c.w, c.h, kRim);
        return;
    }
    if (name == "spr_StatsBG") {
        // The statistics panel: light under the dark statistics text.
        c.Panel(0, 0, c.w, c.h, 18, kPanelLight, kRim, 4);
        return;
    }
    if (name == "spr_Hint" || name == "spr_TalkBox") {
        // Banners under light text: dark, with a red rim.
        c.Panel(0, 0, c.w, c.h, std::min(c.h / 2, 24), kPanelDark, kRim, 3);
        return;
    }
    if (name == "spr_TalkBox2") {
        // The bubble's pointer, below the box.
        c.Triangle(0, 0, c.w, 0, c.w / 2.0, c.h, kPanelDark);
        return;
    }
    if (name == "spr_Scope") {
        // The sight: clear in the middle, dark around, a thin cross.
        const double cx = c.w / 2.0, cy = c.h / 2.0;
        for (int32_t y = 0; y < c.h; ++y)
            for (int32_t x = 0; x < c.w; ++x)
                if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) > c.w * 0.42) c.Put(x, y, {0, 0, 0, 235});
        c.Fill(0, int32_t(cy) - 1, c.w, int32_t(cy) + 1, kInk);
        c.Fill(int32_t(cx) - 1, 0, int32_t(cx) + 1, c.h, kInk);
        return;
    }
    if (name == "spr_WantedLeft" || name == "spr_WantedRight") {
        // A police star, filled.
        const double cx = c.w / 2.0, cy = c.h / 2.0, r = c.w * 0.45;
        for (int k = 0; k < 5; ++k) {
            const double a = -M_PI / 2 + k * 2 * M_PI / 5;
            c.Triangle(cx, cy, cx + r * std::cos(a), cy + r * std::sin(a), cx + r * 0.4 * std::cos(a + M_PI / 5),
                       cy + r * 0.4 * std::sin(a + M_PI / 5), {220, 190, 60, 255});
            c.Triangle(cx, cy, cx + r * std::cos(a), cy + r * std::sin(a), cx + r * 0.4 * std::cos(a - M_PI / 5),
                       cy + r * 0.4 * std::sin(a - M_PI / 5), {220, 190, 60, 255});
        }
        return;
    }
    // Any other piece of the interface: a dark plate with a red rim.
    c.Panel(0, 0, c.w, c.h, std::max(1, std::min(c.w, c.h) / 6), kPanelDark, kRim, std::max(1, std::min(c.w, c.h) / 24));
}

bool StartsWith(const std::string& s, const char* head) { return s.rfind(head, 0) == 0; }

}  // namespace

game::ArtKind GameData_DrawnKind(const game::SpriteRecord& s) {
    if (s.kind != ArtKind::Pending) return s.kind;
    const std::string name = s.name;
    if (!GameData_PersonOf(name).empty()) return ArtKind::Walker;
    if (StartsWith(name, "spr_Car19") || StartsWith(name, "spr_Car24")) return ArtKind::Vehicle;
    static const char* const kStreet[] = {"spr_StreetLamp", "spr_TrafficLight", "spr_Tree1",  "spr_Pole",
                                          "spr_ClubPole1",  "spr_Billboards",   "spr_Fence1", "spr_StreetBillboard"};
    for (const char* street : kStreet)
        if (StartsWith(name, street)) return ArtKind::Prop;
    if (name == "spr_Poster") return ArtKind::Prop;
    // The markers of invisible objects that draw nothing of their own.
    static const char* const kHidden[] = {"spr_CarPath", "spr_TrafficStop", "spr_Path", "spr_MCPath"};
    for (const char* hidden : kHidden)
        if (StartsWith(name, hidden)) return ArtKind::Pending;
    if (name == "spr_Delete" || name == "spr_Interact" || name == "spr_GameCheckpoint" || name == "spr_FightClub")
        return ArtKind::Pending;
    return ArtKind::Interface;
}

// The street pieces whose faces are warped over their whole texture, as the buildings' walls:
// the billboards' panels and posts, the fences and the traffic lights' signal heads.
static bool WarpedFace(const game::SpriteRecord& s) {
    static const char* const kFaces[] = {"spr_Billboards", "spr_Billboards2", "spr_PoleTop",          "spr_Fence1",
                                         "spr_Fence1Top",  "spr_TrafficLightS1", "spr_TrafficLightS2", "spr_StreetBillboardPart1"};
    for (const char* face : kFaces)
        if (strcmp(s.name, face) == 0) return true;
    return false;
}

bool GameData_StoredSize(const game::SpriteRecord& s, int32_t* width, int32_t* height) {
    const bool screen = GameData_ScaledScreen(s);
    if (s.kind != ArtKind::Building && !WarpedFace(s) && !screen) return false;
    // The flat screen pictures lose little at a quarter of their size, at most 256 a side.
    const int32_t part = screen ? 4 : 3, most = screen ? 256 : 512;
    auto side = [part, most](int32_t size) {
        int32_t p = 16;
        while (p < size / part && p < most) p *= 2;
        return p;
    };
    *width = side(s.width);
    *height = side(s.height);
    return true;
}

std::vector<uint8_t> GameData_SpriteArt(const game::SpriteRecord& s, int frame) {
    if (s.kind == ArtKind::Comic) {
        const size_t name = strlen(s.name);
        return GameData_ComicPanel(s.width, s.height, frame, name > 2 && strcmp(s.name + name - 2, "_2") == 0, false);
    }
    if (s.kind == ArtKind::Menu) return GameData_MenuSpriteArt(s, frame);
    int32_t w = s.width, h = s.height;
    GameData_StoredSize(s, &w, &h);
    Canvas c(w, h);
    switch (GameData_DrawnKind(s)) {
        case ArtKind::Splash: DrawSplash(c, s, frame); break;
        case ArtKind::Interface: DrawInterface(c, s, frame); break;
        case ArtKind::Vehicle: DrawVehicle(c, s, frame); break;
        case ArtKind::Effect: DrawEffect(c, s, frame); break;
        case ArtKind::Walker:
            if (GameData_PersonOf(s.name).empty()) DrawWalker(c, s, frame);
            else GameData_DrawPerson(c, s, frame);
            break;
        case ArtKind::Building: DrawBuilding(c, s, frame); break;
        case ArtKind::Prop: DrawProp(c, s, frame); break;
        case ArtKind::Controller:
            // Never drawn by the game: an outline that shows where one is, should it be.
            c.Fill(0, 0, c.w, 1, {255, 0, 255, 255});
            c.Fill(0, c.h - 1, c.w, c.h, {255, 0, 255, 255});
            c.Fill(0, 0, 1, c.h, {255, 0, 255, 255});
            c.Fill(c.w - 1, 0, c.w, c.h, {255, 0, 255, 255});
            break;
        case ArtKind::Placeholder:
        case ArtKind::Menu:
        case ArtKind::Comic: c.Fill(0, 0, c.w, c.h, {128, 128, 128, 255}); break;
        case ArtKind::Pending: break;  // never drawn: the file gives it the shared white entry
    }
    return c.px;
}
