// A picture of a room's layout, for a reader who wants to see the city or a mission room without
// running the game: the ground first, then every instance as a box of its sprite's size (a dot
// when the object has no sprite yet), coloured by what it is.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "Game/Tables/Table_Resources.h"
#include "tools/game_data/GameLayout.h"

namespace {

// Carries no alpha, because both public functions write opaque pixels: the ground art starts with
// every byte at 255, and the map's fill sets the fourth byte itself.
struct Colour {
    uint8_t r, g, b;
};

// Searching backwards from position 0 can only match at the very start, so the rest of the name is
// never scanned.
bool Starts(const std::string& name, const char* prefix) { return name.rfind(prefix, 0) == 0; }

// The colour of an object by kind; later entries of the list win over earlier ones.
Colour KindColour(const std::string& n) {
    // The tests run from the top and the first match returns, so a narrow prefix has to stand
    // above a wider one that also covers it.
    if (Starts(n, "obj_Building")) return {205, 125, 70};
    if (Starts(n, "obj_Wall") || Starts(n, "obj_Painting") || Starts(n, "obj_InvisibleWall") || Starts(n, "obj_Border"))
        return {235, 235, 235};
    if (Starts(n, "obj_Door") || n == "obj_WindowBlock" || n == "obj_Glass") return {80, 160, 255};
    // Must stay above the obj_Car test below, whose prefix also matches obj_CarSpawn.
    if (Starts(n, "obj_CFPath") || Starts(n, "obj_CarSpawn") || Starts(n, "obj_TrafficStop") || n == "obj_Delete")
        return {255, 215, 0};
    if (Starts(n, "obj_Path") || Starts(n, "obj_EPath") || Starts(n, "obj_E2Path")) return {0, 230, 230};
    if (Starts(n, "obj_NPCSpawn")) return {150, 255, 150};
    if (n == "obj_Tree1" || Starts(n, "obj_Bush") || n == "obj_Pool") return {40, 170, 60};
    if (n == "obj_Enemy1" || n == "obj_Kubo" || n == "obj_Thomas" || n == "obj_Shuba" || n == "obj_Boris") return {230, 40, 40};
    if (n == "obj_Player" || Starts(n, "obj_GameCheckpoint") || n == "obj_Camera" || n == "obj_Game") return {255, 255, 255};
    if (Starts(n, "obj_Mission") || Starts(n, "obj_Challenge") || Starts(n, "obj_SideMission") || Starts(n, "obj_Poster") ||
        n == "obj_FightClub" || n == "obj_Nabo" || Starts(n, "obj_Pedro") || Starts(n, "obj_Cat"))
        return {255, 60, 255};
    if (n == "obj_RoomLight" || n == "obj_BrokenLight" || n == "obj_ClubLight" || n == "obj_StreetLamp") return {255, 170, 40};
    if (n == "obj_NPC" || n == "obj_NPCDead" || n == "obj_Spectator" || n == "obj_Fighter") return {255, 130, 180};
    if (Starts(n, "obj_Car") || n == "obj_ParkedCar" || n == "obj_PoliceFixed") return {120, 120, 255};
    return {150, 120, 90};
}

Colour GroundColour(Ground g) {
    switch (g) {
        case Ground::Road: return {55, 55, 60};
        case Ground::Pavement: return {140, 140, 135};
        case Ground::Yard: return {75, 95, 65};
        case Ground::Floor: return {110, 90, 70};
    }
    // Black for a value that has no case above.
    return {0, 0, 0};
}

}  // namespace

// Paints vertical bands 16 pixels wide, one for each ground kind, as RGBA rows. Any other
// background gets an empty vector.
std::vector<uint8_t> GameLayout_GroundArt(const game::BackgroundRecord& record) {
    if (std::string(record.name) != "bg_Ground") return {};
    std::vector<uint8_t> px(size_t(record.width) * size_t(record.height) * 4, 255);
    for (int32_t y = 0; y < record.height; ++y)
        for (int32_t x = 0; x < record.width; ++x) {
            // The column number is cast straight to Ground, so the bands follow the enum's numeric
            // values. Column 20 gives 20 / 16 = 1, and everything from column 48 on stays in band
            // 3.
            const Colour c = GroundColour(Ground(std::min(x / 16, 3)));
            uint8_t* p = &px[(size_t(y) * size_t(record.width) + size_t(x)) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    return px;
}

// Scale is the number of room units to one picture pixel and must not be zero, as everything is
// divided by it. The picture's size comes back through width and height, the pixels as RGBA rows.
std::vector<uint8_t> GameLayout_Map(const RoomLayout& layout, int32_t scale, int32_t& width, int32_t& height) {
    // At least one pixel each way, so that the upper bounds of the clamps in fill never drop below
    // 0.
    width = std::max(1, layout.width / scale);
    height = std::max(1, layout.height / scale);
    std::vector<uint8_t> px(size_t(width) * size_t(height) * 4, 0);
    // Both corners are included. The second is clamped to no less than the first, so every call
    // paints at least one pixel; in a picture 100 wide, 120 to 130 becomes column 99.
    auto fill = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1, Colour c) {
        x0 = std::clamp(x0, 0, width - 1);
        y0 = std::clamp(y0, 0, height - 1);
        x1 = std::clamp(x1, x0, width - 1);
        y1 = std::clamp(y1, y0, height - 1);
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x) {
                uint8_t* p = &px[(size_t(y) * size_t(width) + size_t(x)) * 4];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = 255;
            }
    };
    fill(0, 0, width - 1, height - 1, {20, 20, 25});
    // The - 1 turns a width into an included last unit: x 32 and width 32 at scale 16 fill columns
    // 2 to 3, not 4.
    for (const LayoutGround& g : layout.ground)
        fill(g.x / scale, g.y / scale, (g.x + g.width - 1) / scale, (g.y + g.height - 1) / scale, GroundColour(g.kind));
    for (const auto& f : layout.footprints)
        fill(f[0] / scale, f[1] / scale, (f[0] + f[2] - 1) / scale, (f[1] + f[3] - 1) / scale, {205, 125, 70});
    // Keyed by the record's own index, since objects name their sprite by that and not by its
    // position in the table.
    std::map<int32_t, const game::SpriteRecord*> sprites;
    for (int32_t i = 0; i < game::kSpriteCount; ++i) sprites[game::kSprites[i].index] = &game::kSprites[i];
    // Large things first, so that small ones stay visible over them.
    std::vector<const LayoutInstance*> order;
    for (const LayoutInstance& i : layout.instances) order.push_back(&i);
    // Gives size and origin in room units. A size left at zero makes the instance a dot.
    auto extent = [&](const LayoutInstance& i, int32_t& w, int32_t& h, int32_t& ox, int32_t& oy) {
        w = h = 0;
        ox = oy = 0;
        // Lights cover far more than their place: they show as dots.
        const std::string name = game::Object(i.object).name;
        if (name.find("Light") != std::string::npos) return;
        const auto s = sprites.find(game::Object(i.object).sprite);
        if (s == sprites.end()) return;
        // Rounded angles of 90 and 270 count as turned, 0 and 180 do not.
        const bool turned = std::lround(i.rotation) % 180 == 90;
        w = int32_t(s->second->width * std::abs(turned ? i.scaleY : i.scaleX));
        h = int32_t(s->second->height * std::abs(turned ? i.scaleX : i.scaleY));
        ox = turned ? s->second->yOrigin : s->second->xOrigin;
        oy = turned ? s->second->xOrigin : s->second->yOrigin;
    };
    // Stable, so instances of equal area keep the layout's order and the later one is painted on
    // top. Dots without a size have area 0 and come last.
    std::stable_sort(order.begin(), order.end(), [&](const LayoutInstance* a, const LayoutInstance* b) {
        int32_t aw, ah, bw, bh, o1, o2;
        extent(*a, aw, ah, o1, o2);
        extent(*b, bw, bh, o1, o2);
        // Widened before multiplying, so that large scaled sprites do not overflow 32 bits.
        return int64_t(aw) * ah > int64_t(bw) * bh;
    });
    for (const LayoutInstance* i : order) {
        const Colour c = KindColour(game::Object(i->object).name);
        int32_t w, h, ox, oy;
        extent(*i, w, h, ox, oy);
        // A box needs two picture pixels each way: at scale 8 a sprite 16 wide passes, one 12 wide
        // gives 1 and becomes a dot of three by three pixels round its position.
        if (w / scale >= 2 && h / scale >= 2)
            fill((i->x - ox) / scale, (i->y - oy) / scale, (i->x - ox + w) / scale - 1, (i->y - oy + h) / scale - 1, c);
        else
            fill(i->x / scale - 1, i->y / scale - 1, i->x / scale + 1, i->y / scale + 1, c);
    }
    return px;
}
