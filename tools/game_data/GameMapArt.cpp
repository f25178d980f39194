// The pictures of the two maps: each room's map drawn from its own layout (roads, pavements, yards
// and the buildings' footprints, the whole room onto the picture), the city map's paper sheet as
// it unfolds, and the sheet of marks the maps lay over them.
#include "tools/game_data/GameMapArt.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "tools/game_data/GameLayout.h"

namespace {

using gameart::Canvas;
using gameart::Rgba;

constexpr Rgba kPaper{236, 228, 205, 255};
constexpr Rgba kFold{200, 190, 165, 255};
constexpr Rgba kEdge{30, 30, 36, 255};

Rgba GroundColour(Ground kind) {
    switch (kind) {
        case Ground::Road: return {92, 96, 106, 255};
        case Ground::Pavement: return {196, 194, 186, 255};
        case Ground::Yard: return {150, 182, 122, 255};
        case Ground::Floor: return {214, 204, 184, 255};
    }
    return {0, 0, 0, 255};
}

// The room's layout, laid out once for all the frames that show it.
const RoomLayout* Layout(const std::string& room) {
    static std::map<std::string, RoomLayout> layouts;
    auto found = layouts.find(room);
    if (found == layouts.end()) {
        RoomLayout layout;
        std::string error;
        if (!GameLayout_Build(room, layout, error)) return nullptr;
        found = layouts.emplace(room, std::move(layout)).first;
    }
    return &found->second;
}

// The whole room onto side x side pixels of the canvas from (left, top): the park green where no
// ground is laid, then the ground, then the buildings.
void DrawRoomMap(Canvas& c, const std::string& room, int32_t left, int32_t top, int32_t side) {
    c.Fill(left, top, left + side, top + side, {118, 150, 104, 255});
    const RoomLayout* layout = Layout(room);
    if (!layout || layout->width <= 0 || layout->height <= 0) return;
    const double sx = double(side) / layout->width, sy = double(side) / layout->height;
    auto fill = [&](int32_t x, int32_t y, int32_t w, int32_t h, Rgba colour) {
        c.Fill(left + int32_t(std::floor(x * sx)), top + int32_t(std::floor(y * sy)),
               left + std::max(int32_t(std::floor(x * sx)) + 1, int32_t(std::ceil((x + w) * sx))),
               top + std::max(int32_t(std::floor(y * sy)) + 1, int32_t(std::ceil((y + h) * sy))), colour);
    };
    for (const LayoutGround& g : layout->ground) fill(g.x, g.y, g.width, g.height, GroundColour(g.kind));
    for (const auto& f : layout->footprints) fill(f[0], f[1], f[2], f[3], {212, 150, 104, 255});
}

// The rooms of spr_Maps' frames: the city, then the mission rooms.
constexpr const char* kMapRooms[] = {"rm_Game",      "rm_Mission3",  "rm_Mission7",  "rm_Mission11",
                                     "rm_Mission15", "rm_Mission19", "rm_Mission23", "rm_Mission27",
                                     "rm_Mission31", "rm_Mission35", "rm_Mission39"};

// The city map's sheet: folded small at first, growing frame by frame to the open map with its
// area 930 pixels square at (61, 79).
void DrawCityMap(Canvas& c, int frame) {
    if (frame >= 5) {
        c.Panel(0, 0, c.w, c.h, 18, kPaper, kFold, 4);
        DrawRoomMap(c, "rm_Game", 61, 79, 930);
        return;
    }
    static constexpr int32_t kSizes[5][2] = {{645, 572}, {730, 682}, {816, 792}, {901, 901}, {987, 1011}};
    const int32_t w = kSizes[frame][0], h = kSizes[frame][1];
    const int32_t x0 = (c.w - w) / 2, y0 = (c.h - h) / 2;
    c.Panel(x0, y0, x0 + w, y0 + h, 14, kPaper, kFold, 4);
    // The creases of the folded sheet.
    for (int k = 1; k < 3; ++k) {
        c.Fill(x0 + w * k / 3 - 2, y0, x0 + w * k / 3 + 2, y0 + h, kFold);
        c.Fill(x0, y0 + h * k / 3 - 2, x0 + w, y0 + h * k / 3 + 2, kFold);
    }
}

// The marks, each centred on the sheet's middle at its own size; frame 0 is the frame laid round
// the minimap's 235-pixel box.
void DrawMark(Canvas& c, int frame) {
    const int32_t cx = c.w / 2, cy = c.h / 2;
    if (frame == 0) {
        const int32_t x0 = cx - 132, y0 = cy - 129, x1 = cx + 133, y1 = cy + 129;
        c.Fill(x0, y0, x1, y0 + 12, kEdge);
        c.Fill(x0, y1 - 12, x1, y1, kEdge);
        c.Fill(x0, y0, x0 + 15, y1, kEdge);
        c.Fill(x1 - 15, y0, x1, y1, kEdge);
        return;
    }
    if (frame <= 3) {
        // The player, a hostile and the target: round, with a dark edge.
        static constexpr Rgba kRound[3] = {{40, 110, 255, 255}, {230, 40, 40, 255}, {255, 210, 0, 255}};
        c.Disc(cx, cy, 9.5, kEdge);
        c.Disc(cx, cy, 7.5, kRound[frame - 1]);
        if (frame == 1) c.Disc(cx, cy, 3, {255, 255, 255, 255});
        return;
    }
    struct Plate {
        int32_t w, h;
        Rgba colour;
    };
    // Challenges (open, then done in grey), a side mission, the fight club and the three givers.
    static constexpr Rgba kDone{150, 150, 150, 255};
    static constexpr Plate kPlates[] = {{39, 28, {255, 140, 0, 255}},  {39, 28, kDone},
                                        {31, 49, {170, 70, 230, 255}}, {31, 49, kDone},
                                        {62, 36, {0, 190, 210, 255}},  {62, 36, kDone},
                                        {61, 42, {60, 190, 80, 255}},  {38, 48, {160, 20, 30, 255}},
                                        {49, 47, {240, 120, 180, 255}}, {42, 53, {150, 100, 50, 255}},
                                        {46, 45, {20, 140, 120, 255}}};
    const Plate& p = kPlates[std::min(frame - 4, 10)];
    const int32_t x0 = cx - p.w / 2, y0 = cy - p.h / 2;
    c.Panel(x0, y0, x0 + p.w, y0 + p.h, std::min(p.w, p.h) / 4, p.colour, kEdge, 2);
}

}  // namespace

bool GameData_DrawMapArt(Canvas& c, const game::SpriteRecord& s, int frame) {
    const std::string name = s.name;
    if (name == "spr_Maps") DrawRoomMap(c, kMapRooms[std::clamp(frame, 0, 10)], 0, 0, std::min(c.w, c.h));
    else if (name == "spr_CityMap") DrawCityMap(c, frame);
    else if (name == "spr_Map") DrawMark(c, frame);
    else return false;
    return true;
}
