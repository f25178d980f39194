// The city's pseudo-3D buildings: the projection a step stores, the walls and the roof a draw
// paints where that projection puts them, and the annexes the buildings of the city make on their
// first step.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "tests/game/GameTestSupport.h"
#include "tools/game_data/GameArt.h"
#include "tools/game_data/GameLayout.h"

namespace {

using namespace game;
using gametest::GameTest;

class GameBuildings : public GameTest {
protected:
    // The building alone in rm_Game, with a camera that stands where it is put.
    CInstance* Begin(int32_t object, double x, double y, double cx, double cy) {
        Passive(obj::obj_Camera);
        Place(obj::obj_Camera, int32_t(cx), int32_t(cy), rm::rm_Game);
        Place(object, int32_t(x), int32_t(y), rm::rm_Game);
        beforeStart = [] {
            GameInit();
            SetGlobal("PostFX", 0);
        };
        file.Header().roomOrder = std::vector<int32_t>{rm::rm_Game};
        Start();
        Frames(1);
        return First(object);
    }
};

// The roof offsets of a building 890 x 890 and Height 200 at (5000, 5000): a tenth of each edge's
// distance from the camera, held within the Height, times Height / 70.
struct ProjectionCase {
    const char* name;
    double cx, cy;
    double cx1, cy1, cx2, cy2, pd;
};

class GameBuildingProjection : public GameBuildings, public ::testing::WithParamInterface<ProjectionCase> {};

TEST_P(GameBuildingProjection, RoofOffsetsAndDirection) {
    const ProjectionCase& c = GetParam();
    CInstance* b = Begin(obj::obj_Building02D, 5000, 5000, c.cx, c.cy);
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(Var(b, "CX1").Real(), c.cx1, 1e-9);
    EXPECT_NEAR(Var(b, "CY1").Real(), c.cy1, 1e-9);
    EXPECT_NEAR(Var(b, "CX2").Real(), c.cx2, 1e-9);
    EXPECT_NEAR(Var(b, "CY2").Real(), c.cy2, 1e-9);
    EXPECT_NEAR(Var(b, "PD").Real(), c.pd, 1e-4);
    EXPECT_EQ(Var(b, "LeftX").Real(), 4555);
    EXPECT_EQ(Var(b, "BottomY").Real(), 5445);
    EXPECT_EQ(Var(b, "RightX").Real(), 5445);
    // Without a device the walls have no texture to draw with.
    errors.Take();
}

constexpr double kK = 200.0 / 70;
INSTANTIATE_TEST_SUITE_P(
    Cameras, GameBuildingProjection,
    ::testing::Values(
        // Over the centre: the roof grows evenly, -44.5 * 200 / 70 = -127.142857... on every side.
        ProjectionCase{"OverTheCentre", 5000, 5000, -44.5 * kK, -44.5 * kK, 44.5 * kK, 44.5 * kK, 0},
        // On the line of the left edge: that edge does not lean.
        ProjectionCase{"OnTheLeftEdge", 4555, 5000, 0, -44.5 * kK, 89 * kK, 44.5 * kK, 180},
        // Far to the right: both vertical edges lean the whole Height, 571.428571...
        ProjectionCase{"FarRight", 11000, 5000, -200 * kK, -44.5 * kK, -200 * kK, 44.5 * kK, 0},
        // Below and to the left: the roof moves up and right.
        ProjectionCase{"BelowLeft", 4000, 6000, 55.5 * kK, -144.5 * kK, 144.5 * kK, -55.5 * kK, 225}),
    [](const ::testing::TestParamInfo<ProjectionCase>& info) { return std::string(info.param.name); });

// The depth is the base depth plus the camera's distance from the building's box: none from over
// its centre, inside the box.
struct DepthCase {
    double cx, depth;
};

class GameBuildingDepth : public GameBuildings, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(GameBuildingDepth, BaseDepthPlusTheCamerasDistance) {
    CInstance* b = Begin(obj::obj_Building02D, 5000, 5000, GetParam().cx, 5000);
    // The box's right edge lies 444 or 445 pixels right of the origin.
    EXPECT_NEAR(Var(b, "depth").Real(), GetParam().depth, 1);
    errors.Take();
}

INSTANTIATE_TEST_SUITE_P(Cameras, GameBuildingDepth,
                         ::testing::Values(DepthCase{5000, -500}, DepthCase{7000, -500 + 2000 - 444.5}));

// A room point and the colour expected there.
struct DrawnPoint {
    double x, y;
    char colour;
    const char* what;
};

// Read back: the roof (image 0) red, the walls (every other image and the side sprites) green,
// over a blue room. The view shows 2400 x 2400 of the room on 600 x 600 pixels, centred on the
// camera.
class GameBuildingDrawn : public GameBuildings {
protected:
    static constexpr int32_t kPort = 600, kView = 2400;

    static std::vector<uint8_t> Art(const SpriteRecord& s, int frame) {
        int32_t w = s.width, h = s.height;
        if (!GameData_StoredSize(s, &w, &h)) return {};
        const std::string name(s.name);
        const bool roof = frame == 0 && name.find("Side") == std::string::npos;
        std::vector<uint8_t> px(size_t(w) * size_t(h) * 4, 255);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = roof ? 255 : 0;
            px[i + 1] = roof ? 0 : 255;
            px[i + 2] = 0;
        }
        return px;
    }
    void Show(int32_t object, double x, double y, double cx, double cy) {
        UseDevice(kPort, kPort);
        art = Art;
        Writer::Room& room = file.Rooms()[rm::rm_Game];
        room.colour = 0xFF0000;  // blue, the colour word being BGR
        Writer::RoomView& view = room.views[0];
        view.viewWidth = view.viewHeight = kView;
        view.portWidth = view.portHeight = kPort;
        view.borderX = view.borderY = kView;
        Begin(object, x, y, cx, cy);
        Frames(1);
        m_viewX = cx - kView / 2;
        m_viewY = cy - kView / 2;
    }
    // 'r', 'g' or 'b': the strongest channel of the room point's pixel.
    char At(double x, double y) {
        const uint32_t p = Pixel(int32_t((x - m_viewX) / (kView / kPort)), int32_t((y - m_viewY) / (kView / kPort)));
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        return r > 200 && g < 50 && b < 50 ? 'r' : g > 200 && r < 50 && b < 50 ? 'g' : b > 200 && r < 50 && g < 50 ? 'b' : '?';
    }
    // Each point shows its colour, and nothing raised an error.
    void Expect(std::initializer_list<DrawnPoint> points) {
        for (const DrawnPoint& p : points) EXPECT_EQ(At(p.x, p.y), p.colour) << p.what;
        EXPECT_EQ(errors.Take(), "");
    }
    double m_viewX = 0, m_viewY = 0;
};

// A building facing down at (5000, 5000), 890 x 890, Height 200, from two cameras.
TEST_F(GameBuildingDrawn, CameraBelowLeftShowsTheLeftAndBottomWalls) {
    Show(obj::obj_Building02D, 5000, 5000, 4000, 6000);
    // Roof: up and right of the footprint, its bottom edge at 5445 - 158.57 = 5286.43; the left
    // wall between x 4555 and 4713.57, the bottom wall between y 5286.43 and 5445.
    Expect({
        {5000, 5000, 'r', "roof"},
        {5000, 5270, 'r', "roof above its bottom edge"},
        {5000, 5300, 'g', "bottom wall below the roof's edge"},
        {4600, 5300, 'g', "left wall"},
        {4560, 5430, 'g', "left wall at its bottom corner"},
        {4560, 5460, 'b', "below the footprint's corner"},
        {4500, 5000, 'b', "left of the footprint"},
    });
}

TEST_F(GameBuildingDrawn, CameraAboveRightShowsTheRightAndTopWalls) {
    Show(obj::obj_Building02D, 5000, 5000, 6000, 4000);
    // Roof: down and left, its right edge at 5445 - 158.57 = 5286.43; the right wall between x
    // 5286.43 and 5445, the top wall between y 4555 and 4713.57.
    Expect({
        {5000, 5000, 'r', "roof"},
        {5270, 5000, 'r', "roof left of its right edge"},
        {5300, 5000, 'g', "right wall right of the roof's edge"},
        {5000, 4600, 'g', "top wall"},
        {5435, 4575, 'g', "right wall at its top corner"},
        {5435, 4540, 'b', "above the footprint's corner"},
        {5460, 5000, 'b', "right of the footprint"},
    });
}

// One building of each facing from two cameras, 1000 pixels off its centre on both axes: the
// roof edge nearest the camera and the two walls facing it where the stored outline puts them
// (the footprint's edges plus the roof offsets).
struct FacingCase {
    const char* name;
    int32_t object;
    double dx, dy;  // the camera, from the building's centre
};

class GameBuildingFacing : public GameBuildingDrawn, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(GameBuildingFacing, RoofEdgeAndWallCornerWhereTheOutlinePutsThem) {
    const FacingCase& c = GetParam();
    constexpr double kX = 5000, kY = 5000;
    Show(c.object, kX, kY, kX + c.dx, kY + c.dy);
    CInstance* b = First(c.object);
    ASSERT_NE(b, nullptr);
    const double left = Var(b, "LeftX").Real(), top = Var(b, "LeftY").Real();
    const double right = Var(b, "RightX").Real(), bottom = Var(b, "BottomY").Real();
    // The footprint's edges on the camera's side, and the roof's edge across it (the signs tell
    // which way is toward the camera).
    const double sx = c.dx < 0 ? -1 : 1, sy = c.dy < 0 ? -1 : 1;
    const double footX = sx < 0 ? left : right;
    const double footY = sy < 0 ? top : bottom, roofY = footY + Var(b, sy < 0 ? "CY1" : "CY2").Real();
    ASSERT_LT((roofY - footY) * sy, -60) << "the roof leans away from the camera";
    Expect({
        {kX, roofY - 24 * sy, 'r', "roof inside its edge"},
        {kX, roofY + 24 * sy, 'g', "the wall across the camera's side, outside the roof's edge"},
        {footX - 8 * sx, kY, 'g', "the wall beside it, at the footprint's edge"},
        {footX - 8 * sx, footY - 24 * sy, 'g', "the corner of the two walls"},
        {footX - 8 * sx, footY + 24 * sy, 'b', "beyond the footprint's corner"},
        {footX + 24 * sx, kY, 'b', "beyond the footprint's side"},
    });
}

INSTANTIATE_TEST_SUITE_P(
    Buildings, GameBuildingFacing,
    ::testing::Values(FacingCase{"DownFromBelowLeft", obj::obj_Building03D, -1000, 1000},
                      FacingCase{"DownFromAboveRight", obj::obj_Building03D, 1000, -1000},
                      FacingCase{"UpFromBelowLeft", obj::obj_Building03U, -1000, 1000},
                      FacingCase{"UpFromAboveRight", obj::obj_Building03U, 1000, -1000},
                      FacingCase{"RightFromBelowLeft", obj::obj_Building03R, -1000, 1000},
                      FacingCase{"RightFromAboveRight", obj::obj_Building03R, 1000, -1000},
                      FacingCase{"LeftFromBelowLeft", obj::obj_Building03L, -1000, 1000},
                      FacingCase{"LeftFromAboveRight", obj::obj_Building03L, 1000, -1000}),
    [](const ::testing::TestParamInfo<FacingCase>& info) { return std::string(info.param.name); });

// A street of the city with the game's own art: buildings facing down above it, facing up below
// it, the camera in the middle of the street. The roof of one building shows its art where its
// roof rectangle (the footprint with its edges moved by the stored offsets) puts it. With
// SKARROW_SHOTS naming a folder the frame is kept there as "street.ppm".
TEST_F(GameBuildingDrawn, AStreetWithTheGamesArt) {
    UseDevice(kPort, kPort);
    art = GameData_SpriteArt;
    Writer::Room& room = file.Rooms()[rm::rm_Game];
    room.colour = 0x505050;
    Writer::RoomView& view = room.views[0];
    view.viewWidth = view.viewHeight = kView;
    view.portWidth = view.portHeight = kPort;
    view.borderX = view.borderY = kView;
    Place(obj::obj_Building04D, 5600, 4300, rm::rm_Game);
    Place(obj::obj_Building03U, 4200, 6000, rm::rm_Game);
    Place(obj::obj_Building05U, 5800, 6000, rm::rm_Game);
    CInstance* b = Begin(obj::obj_Building03D, 4000, 4300, 5000, 5150);
    Frames(1);
    m_viewX = 5000 - kView / 2;
    m_viewY = 5150 - kView / 2;
    if (const char* folder = getenv("SKARROW_SHOTS")) {
        std::vector<uint32_t> frame(size_t(kPort) * kPort);
        batch_flush();
        ASSERT_EQ(Graphics_GetDevice()->ReadPixels(0, 0, kPort, kPort, frame.data()), GR_OK);
        if (FILE* f = fopen((std::string(folder) + "/street.ppm").c_str(), "wb")) {
            fprintf(f, "P6\n%d %d\n255\n", kPort, kPort);
            for (uint32_t p : frame) fputc(int(p >> 16 & 0xFF), f), fputc(int(p >> 8 & 0xFF), f), fputc(int(p & 0xFF), f);
            fclose(f);
        }
    }
    // The roof rectangle of obj_Building03D and its art, image 0 of spr_Building03.
    const double left = Var(b, "LeftX").Real() + Var(b, "CX1").Real();
    const double right = Var(b, "RightX").Real() + Var(b, "CX2").Real();
    const double top = Var(b, "LeftY").Real() + Var(b, "CY1").Real();
    const double bottom = Var(b, "BottomY").Real() + Var(b, "CY2").Real();
    const SpriteRecord* roof = nullptr;
    for (int32_t i = 0; i < kSpriteCount; ++i)
        if (kSprites[i].index == spr_Building03) roof = &kSprites[i];
    ASSERT_NE(roof, nullptr);
    int32_t w = 0, h = 0;
    ASSERT_TRUE(GameData_StoredSize(*roof, &w, &h));
    const std::vector<uint8_t> image = GameData_SpriteArt(*roof, 0);
    auto texel = [&](int32_t u, int32_t v) {
        const uint8_t* p = &image[(size_t(v) * size_t(w) + size_t(u)) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // Points of the roof in view, where the art is flat around the texel they fall on.
    int checked = 0;
    for (double y = m_viewY + 40; y < bottom - 40 && checked < 8; y += 97) {
        for (double x = m_viewX + 40; x < right - 40 && checked < 8; x += 89) {
            if (x < left + 40 || y < top + 40) continue;
            const int32_t u = int32_t((x - left) / (right - left) * w), v = int32_t((y - top) / (bottom - top) * h);
            bool flat = true;
            for (int32_t dv = -3; dv <= 3; ++dv)
                for (int32_t du = -3; du <= 3; ++du)
                    flat = flat && texel(std::clamp(u + du, 0, w - 1), std::clamp(v + dv, 0, h - 1)) == texel(u, v);
            if (!flat) continue;
            const uint32_t p = Pixel(int32_t((x - m_viewX) / (kView / kPort)), int32_t((y - m_viewY) / (kView / kPort)));
            const std::array<int, 3> want = texel(u, v);
            EXPECT_NEAR(int(p >> 16 & 0xFF), want[0], 6) << x << ", " << y;
            EXPECT_NEAR(int(p >> 8 & 0xFF), want[1], 6) << x << ", " << y;
            EXPECT_NEAR(int(p & 0xFF), want[2], 6) << x << ", " << y;
            ++checked;
        }
    }
    EXPECT_GE(checked, 3);
    EXPECT_EQ(errors.Take(), "");
}

// The city as the game's data file lays it out: on their first step its buildings make their
// annexes when the graphics quality is 1 and none otherwise.
struct AnnexCase {
    int gfx;
    int annexes;
};

class GameBuildingAnnexes : public GameTest, public ::testing::WithParamInterface<AnnexCase> {};

TEST_P(GameBuildingAnnexes, TheCitysBuildingsMakeTheirAnnexes) {
    const AnnexCase& c = GetParam();
    for (int32_t i = 0; i < kRoomInstanceCount; ++i)
        if (kRoomInstances[i].room == rm::rm_Game)
            Place(kRoomInstances[i].object, kRoomInstances[i].x, kRoomInstances[i].y, rm::rm_Game);
    RoomLayout layout;
    std::string error;
    ASSERT_TRUE(GameLayout_Build("rm_Game", layout, error)) << error;
    GameLayout_AddTo(file, layout);
    GameData_AddPaths(file);
    beforeStart = [this, &c] {
        LoadPaths();
        GameInit();
        SetGlobal("PostFX", 0);
        SetGlobal("Gfx", c.gfx);
    };
    Start();
    Frames(1);
    fntest::Call("room_goto", rm::rm_Game);
    Frames(2);
    int annexes = 0;
    for (int32_t object = obj::obj_BuildingAdd1; object <= obj::obj_BuildingAdd12; ++object)
        annexes += int(All(object).size());
    EXPECT_EQ(annexes, c.annexes);
}

INSTANTIATE_TEST_SUITE_P(Quality, GameBuildingAnnexes, ::testing::Values(AnnexCase{1, 396}, AnnexCase{0, 0}),
                         [](const ::testing::TestParamInfo<AnnexCase>& info) {
                             return "Gfx" + std::to_string(info.param.gfx);
                         });

}  // namespace
