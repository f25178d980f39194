// A car drawn and read back: each quarter paints its own colour by its frame, the door a small
// square at the centre, the wreck frame of the mask a colour of its own; and the car-name banner on
// the GUI layer.
#include "tests/game/GameVehicleSupport.h"

namespace {

using namespace gamevehicle;

class GameVehicleDraw : public GameVehicle {
protected:
    static constexpr int32_t kW = 600, kH = 600, kX = 300, kY = 300;

    // Paint set 1: quarter n (0 to 3) red 40 (n + 1), green 50 a frame; the door a 20 px square
    // about the origin; the mask's frame 1 (the wreck) yellow; the banner white; the cars' soft
    // shadow in the shadow map opaque.
    static std::vector<uint8_t> Art(const game::SpriteRecord& s, int frame) {
        // Other paints and the sprites beyond the world's: never drawn here.
        if ((s.kind == game::ArtKind::Vehicle && s.index > 5) || (s.index >= 1000 && s.index != 1183)) return {};
        std::vector<uint8_t> px(size_t(s.width) * size_t(s.height) * 4, 0);
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                uint8_t* p = &px[(size_t(y) * size_t(s.width) + size_t(x)) * 4];
                auto paint = [p](int r, int g, int b) {
                    p[0] = uint8_t(r);
                    p[1] = uint8_t(g);
                    p[2] = uint8_t(b);
                    p[3] = 255;
                };
                if (s.index <= 3) paint(40 * (s.index + 1), frame * 50, 0);
                if (s.index == 4 && std::abs(x - s.xOrigin) < 10 && std::abs(y - s.yOrigin) < 10)
                    paint(240, frame * 20, 0);
                if (s.index == 5 && frame == 1) paint(250, 250, 0);
                if (s.index == 1183 || s.index == int(game::spr_GenShadow2)) paint(255, 255, 255);
            }
        return px;
    }
    // The shadow quality is the settings' at start: the game reads it before the first room and
    // never changes it, and the light and shadow maps make their surfaces only when it is above 0.
    CInstance* Begin(int32_t width = kW, int32_t height = kH, int quality = -1) {
        UseDevice(width, height);
        art = Art;
        Writer::Room& room = file.Rooms()[rm::rm_Game];
        room.colour = 0x0000FF;
        Writer::RoomView& view = room.views[0];
        view.viewWidth = view.portWidth = width;
        view.viewHeight = view.portHeight = height;
        view.borderX = width;
        view.borderY = height;
        beforeStart = [quality] {
            SetGlobal("Intro", 0);
            SetGlobal("PostFX", 0);
            SetGlobal("ShadowQuality", quality);
        };
        StartCity(1000, 1000);
        SetVar(First(obj::obj_Game), "visible", 1);
        CInstance* car = Make(obj::obj_ParentCar, 1000, 1000);
        SetVar(car, "Spawn", 1);
        Frames(5);  // past the controller's black cover of the first frames
        return car;
    }
    // Red and green of the pixel.
    std::pair<int, int> At(int32_t x, int32_t y) {
        const uint32_t p = Pixel(x, y);
        return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF)};
    }
};

TEST_F(GameVehicleDraw, QuartersDoorAndDentsMeetAtTheCentre) {
    CInstance* car = Begin();
    SetVar(car, "p2d", 2);
    SetVar(car, "Door", 4.5);
    Frames(1);
    EXPECT_EQ(At(kX - 50, kY - 50), std::make_pair(40, 0)) << "rear-left, up and behind";
    EXPECT_EQ(At(kX + 50, kY - 50), std::make_pair(80, 100)) << "front-left at dent 2";
    EXPECT_EQ(At(kX - 50, kY + 50), std::make_pair(120, 0)) << "rear-right";
    EXPECT_EQ(At(kX + 50, kY + 50), std::make_pair(160, 0)) << "front-right";
    EXPECT_EQ(At(kX, kY), std::make_pair(240, 80)) << "the door, frame 4 of 4.5";
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GameVehicleDraw, AnExplodedCarIsOneWreckImage) {
    CInstance* car = Begin();
    SetVar(car, "Destroyed", 2);
    Frames(1);
    EXPECT_EQ(At(kX - 50, kY - 50), std::make_pair(250, 250));
    EXPECT_EQ(At(kX + 50, kY + 50), std::make_pair(250, 250));
}

// The drop shadow by the quality the game starts with, read back with the light map (and its sun)
// and the shadow map in the room as the controller makes them. The drop shadow falls up and left:
// 2 px beyond the rear-left quarter's corner only the shadow lies, black over the red room; the far
// pass of the detailed shadow reaches 5 px. From quality 2 the car also lays its soft shadow into
// the shadow map, 40 px away from the sun in the east, which keeps it under the body; at the
// clock's start the darkness is nil. So the frame shows the car's own drop shadow alone.
struct ShadowCase {
    const char* name;
    int quality;
    int near, far;  // red 2 and 5 px beyond the corner, diagonally
    bool maps;
    int soft;  // the shadow map's alpha under the body
};

class GameVehicleShadow : public GameVehicleDraw, public ::testing::WithParamInterface<ShadowCase> {
protected:
    // The global names a live surface.
    static bool Made(const char* global) {
        const Value id = Global(global);
        return id.IsNumber() && fntest::Call("surface_exists", id.Real()).real() > 0.5;
    }
};

TEST_P(GameVehicleShadow, TheShadowFallsUpAndLeft) {
    const ShadowCase& c = GetParam();
    lightMap = true;
    CInstance* car = Begin(kW, kH, c.quality);
    Frames(1);
    const auto [r, g] = At(kX - 250 - 2, kY - 250 - 2);
    EXPECT_NEAR(r, c.near, 2);
    EXPECT_EQ(g, 0);
    EXPECT_NEAR(At(kX - 250 - 5, kY - 250 - 5).first, c.far, 2);
    EXPECT_EQ(At(kX - 250 - 8, kY - 250 - 8), std::make_pair(255, 0)) << "the room beyond";
    EXPECT_EQ(At(kX - 50, kY - 50), std::make_pair(40, 0)) << "the body over the shadows";
    EXPECT_EQ(Made("ShadowMap"), c.maps);
    EXPECT_EQ(Made("LightMap"), c.maps);
    if (c.maps) {
        // The same room point in the map: a quarter of its distance from the painted corner.
        CInstance* map = First(obj::obj_ShadowMap);
        const double mx = (Num(car, "x") - 50 - Num(map, "vx")) * 0.25;
        const double my = (Num(car, "y") - 50 - Num(map, "vy")) * 0.25;
        const double argb = fntest::Call("surface_getpixel_ext", Global("ShadowMap").Real(), mx, my).real();
        EXPECT_EQ(uint32_t(argb) >> 24, uint32_t(c.soft));
    }
    EXPECT_EQ(errors.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(Qualities, GameVehicleShadow,
                         ::testing::Values(ShadowCase{"None", -1, 255, 255, false, 0},
                                           // One pass at alpha 0.4.
                                           ShadowCase{"SimpleWithoutMaps", 0, 153, 255, false, 0},
                                           ShadowCase{"SimpleUnderTheMaps", 1, 153, 255, true, 0},
                                           ShadowCase{"SimpleWithTheSoftShadow", 2, 153, 255, true, 255},
                                           // Alpha 0.26 over 0.2 near, the far pass alone beyond.
                                           ShadowCase{"Detailed", 3, 151, 204, true, 255}),
                         [](const auto& info) { return std::string(info.param.name); });

// At full night the light map's darkness lies over the car and its shadow alike: colour 18, 13, 36
// at alpha 0.9, painted into the map as colour times alpha with alpha 0.81 and laid over the frame
// with normal blending, so each channel becomes 0.81 x 0.9 x the night's plus 0.19 x what is below.
// The shadow stays darker than the room beside it.
TEST_F(GameVehicleDraw, AtNightTheDarknessCoversCarAndShadow) {
    lightMap = true;
    Begin(kW, kH, 1);
    SetGlobal("Time", 1.2);
    Frames(3);  // the light map repaints in every third Draw
    auto night = [](double dark, double below) { return 0.81 * 0.9 * dark + 0.19 * below; };
    const uint32_t room = Pixel(kX - 250 - 8, kY - 250 - 8);
    EXPECT_NEAR((room >> 16) & 0xFF, night(18, 255), 2);
    EXPECT_NEAR((room >> 8) & 0xFF, night(13, 0), 2);
    EXPECT_NEAR(room & 0xFF, night(36, 0), 2);
    EXPECT_NEAR(At(kX - 250 - 2, kY - 250 - 2).first, night(18, 255 * 0.6), 2) << "the shadow";
    EXPECT_NEAR(At(kX - 50, kY - 50).first, night(18, 40), 2) << "the body";
    EXPECT_EQ(errors.Take(), "");
}

// The banner at (960, 960) of the design screen, scaled per axis to the window.
TEST_F(GameVehicleDraw, TheBannerSitsNearTheBottomCentre) {
    Begin(960, 540);
    SetGlobal("Car", -4);
    Create(obj::obj_CarNames, 1000, 1000);
    Frames(40);  // opaque from the 20th frame
    // Scale 0.5: centre (480, 480), half-height 43 px.
    EXPECT_EQ(At(480, 480), std::make_pair(255, 255));
    EXPECT_EQ(At(480, 480 - 40), std::make_pair(255, 255));
    EXPECT_NE(At(480, 480 - 48), std::make_pair(255, 255));
    EXPECT_NE(At(480 - 245, 480), std::make_pair(255, 255)) << "half-width 239 px";
}

}  // namespace
