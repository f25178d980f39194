// The minimap and the city map drawn in a 960 x 540 window (both scales 0.5): the map picture, the player's mark,
// a challenge start and a hostile at their places; the city map unfolding while Tab is held and
// folding away once it is let go.
#include "tests/game/GameVehicleSupport.h"

namespace {

using namespace gamevehicle;

// Each mark of spr_Map a 9 x 9 square with red 16 x its frame at the sprite's centre, the minimap's
// frame (frame 0) clear; the minimap's picture solid blue; the city map's picture green 40 x its
// frame. Everything else is left white, which costs nothing.
std::vector<uint8_t> MarkArt(const game::SpriteRecord& sprite, int frame) {
    if (sprite.index != game::spr_Maps && sprite.index != game::spr_Map && sprite.index != game::spr_CityMap) return {};
    std::vector<uint8_t> rgba(size_t(sprite.width) * size_t(sprite.height) * 4, 0);
    for (size_t i = 0; i < rgba.size() && sprite.index != game::spr_Map; i += 4) {
        const bool minimap = sprite.index == game::spr_Maps;
        rgba[i + 1] = minimap ? 0 : uint8_t(40 * frame);
        rgba[i + 2] = minimap ? 255 : 0;
        rgba[i + 3] = 255;
    }
    if (sprite.index == game::spr_Map && frame > 0)
        for (int y = sprite.yOrigin - 4; y <= sprite.yOrigin + 4; ++y)
            for (int x = sprite.xOrigin - 4; x <= sprite.xOrigin + 4; ++x) {
                uint8_t* p = &rgba[(size_t(y) * size_t(sprite.width) + size_t(x)) * 4];
                p[0] = uint8_t(frame * 16);
                p[3] = 255;
            }
    return rgba;
}

class GameMaps : public GameVehicle {
protected:
    static int Red(uint32_t argb) { return int((argb >> 16) & 0xFF); }
    static int Green(uint32_t argb) { return int((argb >> 8) & 0xFF); }
    static int Blue(uint32_t argb) { return int(argb & 0xFF); }

    // The city with the player at (x, y), challenge start 1 and a hostile placed at offsets from
    // the player in room pixels. The intro is over; the shadows are off, as the light map that
    // would make their sun stands still here; no activity runs.
    void Begin(double x, double y, double startDx, double hostileDy) {
        UseDevice(960, 540);
        art = MarkArt;
        Passive(obj::obj_Enemy1);
        Passive(obj::obj_Challenge1);
        Place(obj::obj_Challenge1, int32_t(x + startDx), int32_t(y), rm::rm_Game);
        Place(obj::obj_Enemy1, int32_t(x), int32_t(y + hostileDy), rm::rm_Game);
        // The view and its port fill the window, which keeps its size.
        Writer::RoomView& view = file.Rooms()[rm::rm_Game].views[0];
        view.viewWidth = view.portWidth = 960;
        view.viewHeight = view.portHeight = 540;
        beforeStart = [] {
            SetGlobal("Intro", 0);
            SetGlobal("PostFX", 0);
            SetGlobal("ShadowQuality", 0);
        };
        StartCity(x, y, true);
        SetGlobal("OnMission", 0);
        SetGlobal("OnChallenge", 0);
        // The start as the challenge markers keep themselves: still, showing whether it is done.
        CInstance* start = First(obj::obj_Challenge1);
        SetVar(start, "image_speed", 0);
        SetVar(start, "image_index", 0);
        qvl::Value id(Num(start, "id"));
        Variable_SetByIndex(First(obj::obj_Camera), game::v::InstanceID.Id(), 1, id.Raw());
    }
};

// A map pixel is 51.2 room pixels in the city. The box spans (823, 409) to (940.5, 526.5), showing
// 117.5 map pixels each way; its centre (881.75, 467.75) holds the player.
TEST_F(GameMaps, MinimapMarksThePlayerAStartAndAHostileOverTheMap) {
    Begin(25600, 25600, 30 * 51.2, 40 * 51.2);
    Frames(2);
    CInstance* map = First(obj::obj_Map);
    ASSERT_NE(map, nullptr);
    EXPECT_NEAR(Num(map, "px"), 500, 0.5);
    EXPECT_NEAR(Num(map, "dx"), 500 - 58.75, 1e-4);
    EXPECT_EQ(Red(Pixel(881, 467)), 16) << "the player";
    EXPECT_EQ(Red(Pixel(911, 467)), 64) << "the start, open: frame 4";
    EXPECT_EQ(Red(Pixel(881, 507)), 32) << "the hostile";
    EXPECT_EQ(Pixel(840, 430) & 0xFFFFFF, 0x0000FFu) << "the map picture";
    EXPECT_EQ(errors.Take(), "");
}

// Near the map's top-left corner the window runs past the picture: that part of the box keeps
// its light background; the player stays in the middle.
TEST_F(GameMaps, MinimapPastTheMapsEdgeShowsTheBox) {
    Begin(10 * 51.2, 10 * 51.2, 200 * 51.2, 20 * 51.2);
    Frames(2);
    EXPECT_EQ(Red(Pixel(881, 467)), 16) << "the player";
    EXPECT_EQ(Pixel(830, 415) & 0xFFFFFF, 0xE7EEF0u) << "the box's own colour, red 231, green 238, blue 240";
    EXPECT_EQ(Pixel(900, 500) & 0xFFFFFF, 0x0000FFu) << "the map picture";
    EXPECT_EQ(Red(Pixel(881, 487)), 32) << "the hostile";
    EXPECT_EQ(errors.Take(), "");
}

// Tab held: the sheet unfolds (no marks meanwhile) and lies open from frame 5 with the marks at
// ((490 + 930 x / 51200) / 2, (85 + 930 y / 51200) / 2); let go, it folds and the map is gone at frame 0.
TEST_F(GameMaps, CityMapUnfoldsWithItsMarksAndFoldsAway) {
    const double perPixel = 51200.0 / 930;
    Begin(25600, 25600, 30 * perPixel, 40 * perPixel);
    // The window's own first events (its focus among them) come in with the first frame.
    Frames(1);
    KeyDown(9);
    Frames(1);
    CInstance* cityMap = First(obj::obj_CityMap);
    ASSERT_NE(cityMap, nullptr);
    Frames(4);
    EXPECT_EQ(Num(cityMap, "Open"), 0);
    EXPECT_GT(Num(cityMap, "image_index"), 0);
    EXPECT_LT(Num(cityMap, "image_index"), 5);
    EXPECT_EQ(Green(Pixel(700, 520)), 40 * int(Num(cityMap, "image_index"))) << "the unfolding sheet";
    EXPECT_EQ(Red(Pixel(477, 275)), 0) << "no marks while it unfolds";
    Frames(8);
    EXPECT_EQ(Num(cityMap, "Open"), 1);
    EXPECT_EQ(Num(cityMap, "image_index"), 5);
    EXPECT_EQ(Green(Pixel(700, 520)), 200) << "the open map";
    EXPECT_EQ(Red(Pixel(477, 275)), 16) << "the player";
    EXPECT_EQ(Red(Pixel(492, 275)), 64) << "the start";
    EXPECT_EQ(Red(Pixel(477, 295)), 32) << "the hostile";
    KeyUp(9);
    Frames(1);
    EXPECT_EQ(Num(cityMap, "Open"), -1);
    Frames(9);
    ASSERT_EQ(First(obj::obj_CityMap), cityMap);
    EXPECT_EQ(Num(cityMap, "image_index"), 0.5);
    Frames(1);
    EXPECT_EQ(First(obj::obj_CityMap), nullptr) << "gone in the step that finds frame 0";
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace
