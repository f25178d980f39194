// The day/night clock, the light map and the shadow map, the lights and the sun: values read by
// name, and the maps' surfaces and the lights' glow read back from a device.
#include <cmath>
#include <functional>

#include "Files/Graphics/Graphics_Surfaces.h"
#include "Game/Code/Game_Scripts.h"
#include "tests/game/GameTestSupport.h"

namespace {

namespace obj = game::obj;
namespace rm = game::rm;
using qvl::Value;

class GameLights : public gametest::GameTest {
protected:
    void Begin(int32_t room, std::function<void()> hook = nullptr) { StartIn(room, std::move(hook)); }
    CInstance* Create(int32_t object, double x = 1000, double y = 1000) {
        CInstance* camera = First(obj::obj_Camera);
        const double id = fntest::CallAs(camera, camera, "instance_create", x, y, object).real();
        return Instance_FindById(int32_t(id));
    }
    // A pixel of a surface, ABGR.
    static uint32_t SurfacePixel(double surface, int32_t x, int32_t y) {
        return uint32_t(fntest::Call("surface_getpixel_ext", surface, x, y).real());
    }
    static int Alpha(uint32_t abgr) { return int(abgr >> 24); }
};

// The clock: four tests in order in the city, each seeing the ones before; night elsewhere.
struct ClockCase {
    const char* name;
    int32_t room;
    double time, timeRev;
    double timeAfter, timeRevAfter;
};

class GameLightsClock : public GameLights, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(GameLightsClock, OneStep) {
    const ClockCase& c = GetParam();
    Place(obj::obj_Camera, 3000, 3000, c.room);
    Place(obj::obj_LightMap, 0, 0, c.room);
    Begin(c.room, [] { SetGlobal("ShadowQuality", 0); });
    CInstance* map = First(obj::obj_LightMap);
    SetVar(map, "TimeRev", c.timeRev);
    SetGlobal("Time", c.time);
    Frames(1);
    EXPECT_NEAR(Global("Time").Real(), c.timeAfter, 1e-12);
    EXPECT_DOUBLE_EQ(Num(map, "TimeRev"), c.timeRevAfter);
    // The sun follows the clock in the same step, and the camera.
    CInstance* sun = First(obj::obj_Sun);
    ASSERT_NE(sun, nullptr);
    EXPECT_NEAR(Num(sun, "ry"), c.timeAfter * 100000, 1e-6);
    EXPECT_DOUBLE_EQ(Num(sun, "rx"), 88000);
    EXPECT_DOUBLE_EQ(Num(sun, "x"), Num(First(obj::obj_Camera), "x"));
    EXPECT_DOUBLE_EQ(Num(map, "x"), Num(First(obj::obj_Camera), "x"));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, GameLightsClock,
    ::testing::Values(ClockCase{"Rising", rm::rm_Game, 0, 0, 0.0001, 0},
                      ClockCase{"TurnsAtNight", rm::rm_Game, 1.19995, 0, 1.19995, 1},
                      ClockCase{"Falling", rm::rm_Game, 0.5, 1, 0.4999, 1},
                      ClockCase{"TurnsAtDay", rm::rm_Game, -0.4, 1, -0.4, 0},
                      ClockCase{"NightElsewhere", rm::rm_Mission3, 0.3, 0, 1.2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A whole climb from 0 to the turn takes 12,000 steps.
TEST_F(GameLights, ClimbTakesTwelveThousandSteps) {
    Place(obj::obj_Camera, 3000, 3000, rm::rm_Game);
    Place(obj::obj_LightMap, 0, 0, rm::rm_Game);
    Begin(rm::rm_Game, [] { SetGlobal("ShadowQuality", 0); });
    CInstance* map = First(obj::obj_LightMap);
    Frames(11999);
    EXPECT_DOUBLE_EQ(Num(map, "TimeRev"), 0);
    Frames(1);
    EXPECT_DOUBLE_EQ(Num(map, "TimeRev"), 1);
}

// Every light's Create gives its values; the colours are exactly the game's.
struct LightCase {
    int32_t object;
    double animLight, frame, imageSpeed, colour, radius, xscale, flicker, shutDown, doubleGlow, ambient, alarm11;
    bool visible;
};

class GameLightsCreate : public GameLights, public ::testing::WithParamInterface<LightCase> {};

TEST_P(GameLightsCreate, GivesTheLightsValues) {
    const LightCase& c = GetParam();
    Place(obj::obj_Camera, 3000, 3000, rm::rm_Mission3);
    Begin(rm::rm_Mission3);
    CInstance* light = Create(c.object);
    ASSERT_NE(light, nullptr);
    EXPECT_DOUBLE_EQ(Num(light, "AnimLight"), c.animLight);
    if (c.frame >= 0) EXPECT_DOUBLE_EQ(Num(light, "image_index"), c.frame);
    EXPECT_FLOAT_EQ(float(Num(light, "image_speed")), float(c.imageSpeed));
    if (c.colour >= 0) {
        EXPECT_DOUBLE_EQ(Num(light, "Color"), c.colour);
        EXPECT_DOUBLE_EQ(Num(light, "image_blend"), c.colour);
    }
    EXPECT_DOUBLE_EQ(Num(light, "Radius"), c.radius);
    EXPECT_FLOAT_EQ(float(Num(light, "image_xscale")), float(c.xscale));
    EXPECT_FLOAT_EQ(float(Num(light, "image_yscale")), float(c.radius));
    EXPECT_DOUBLE_EQ(Num(light, "Flicker"), c.flicker);
    EXPECT_DOUBLE_EQ(Num(light, "ShutDown"), c.shutDown);
    EXPECT_DOUBLE_EQ(Num(light, "Double"), c.doubleGlow);
    EXPECT_DOUBLE_EQ(Num(light, "Ambient"), c.ambient);
    EXPECT_DOUBLE_EQ(Num(light, "alarm", 11), c.alarm11);
    EXPECT_EQ(bool(light->visible), c.visible);
    EXPECT_EQ(errors.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Children, GameLightsCreate,
    ::testing::Values(LightCase{obj::obj_LampLight, 0, 1, 0, 12186879, 4, 4, 1, 1, 0, 0, 1, true},
                      LightCase{obj::obj_WindowLight, 0, 1, 0, 11857663, 1.75, 1.75, 1, 1, 0, 0, 1, true},
                      LightCase{obj::obj_ExplosionLight, 0, 1, 0, -1, 2, 2, 0.9, 0, 1, 1, 1, true},
                      LightCase{obj::obj_TrafficLight, 1, 0, 0, 16777215, 3, 3, 1, 0, 0, 0, 1, true},
                      LightCase{obj::obj_BillboardLight, 1, 0, 0, 16777215, 4, 4.0 / 3, 1, 0, 0, 0, 1, true},
                      LightCase{obj::obj_RoomLight, 0, 1, 0, 12186879, 2, 2, 1, 0, 0, 0, 1, true},
                      LightCase{obj::obj_BrokenLight, 0, 0, 0, 6684927, 3, 3, 0.35, 0, 0, 0, 1, true},
                      LightCase{obj::obj_BuildingLight, 0, 0, 0, 16765440, 3, 3, 0.35, 0, 0, 0, 1, true},
                      LightCase{obj::obj_Building2Light, 0, 0, 0, 10833407, 4, 4, 0.75, 0, 1, 1, 1, true},
                      LightCase{obj::obj_Building3Light, 0, 0, 0, 40191, 4, 4, 0.75, 0, 1, 1, 1, true},
                      LightCase{obj::obj_Building4Light, 0, 0, 0, 592347, 4, 4, 0.75, 0, 1, 1, 1, true},
                      LightCase{obj::obj_Building5Light, 0, 0, 0, 16766578, 4, 4, 0.75, 0, 1, 1, 1, true},
                      LightCase{obj::obj_Building13Light, 0, 0, 0, 12259, 3, 3, 0.75, 0, 1, 1, 1, true},
                      LightCase{obj::obj_CarLight, 0, 1, 0, 12186879, 1, 1, 1, 0, 0, 0, 1, false},
                      LightCase{obj::obj_CarLight2, 1, 1, 0, 1513452, 1, 1, 1, 0, 0, 0, 1, false},
                      LightCase{obj::obj_PoliceLight, 1, -1, 0.1, 16777215, 1, 1, 1, 0, 0, 0, 2, true},
                      LightCase{obj::obj_ClubLight, 1, -1, 0.1, 16777215, 1.3, 1.3, 0.99, 0, 1, 1, 1, true},
                      LightCase{obj::obj_Sun, 0, 1, 0, 16777215, 1, 1, 1, 0, 0, 0, 1, false}),
    [](const auto& info) { return std::string(game::Object(info.param.object).name); });

// The explosion flash: one of three colours, gone after 70 steps.
TEST_F(GameLights, ExplosionFlashLastsSeventySteps) {
    Place(obj::obj_Camera, 3000, 3000, rm::rm_Mission3);
    Begin(rm::rm_Mission3);
    CInstance* flash = Create(obj::obj_ExplosionLight);
    const double colour = Num(flash, "Color");
    EXPECT_TRUE(colour == 3881971 || colour == 4499959 || colour == 7600895) << colour;
    EXPECT_DOUBLE_EQ(Num(flash, "image_blend"), colour);
    Frames(69);
    EXPECT_EQ(All(obj::obj_ExplosionLight).size(), 1u);
    Frames(1);
    EXPECT_EQ(All(obj::obj_ExplosionLight).size(), 0u);
}

// A placed room light keeps its room's colour; a white one takes the lamp colour.
TEST_F(GameLights, RoomLightKeepsAPlacedColour) {
    Place(obj::obj_Camera, 3000, 3000, rm::rm_Mission3);
    file.Rooms()[rm::rm_Mission3].AddInstance(obj::obj_RoomLight, 100, 100).colour = 0xFF0000FFu;
    Place(obj::obj_RoomLight, 200, 100, rm::rm_Mission3);
    Begin(rm::rm_Mission3);
    const std::vector<CInstance*> lights = All(obj::obj_RoomLight);
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_DOUBLE_EQ(Num(lights[0], "image_blend"), 255);
    EXPECT_DOUBLE_EQ(Num(lights[1], "image_blend"), 12186879);
}

// Flicker and the night switch, every second step.
struct SwitchCase {
    const char* name;
    int32_t object;
    double time;
    bool visible;
    double alphaLow, alphaHigh;
};

class GameLightsSwitch : public GameLights, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(GameLightsSwitch, FlickerAndNightSwitch) {
    const SwitchCase& c = GetParam();
    Place(obj::obj_Camera, 3000, 3000, rm::rm_Game);
    Begin(rm::rm_Game, [&] { SetGlobal("Time", c.time); });
    CInstance* light = Create(c.object);
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        if (i % 2 == 0) {
            EXPECT_EQ(bool(light->visible), c.visible) << i;
            EXPECT_GE(Num(light, "image_alpha"), c.alphaLow) << i;
            EXPECT_LE(Num(light, "image_alpha"), c.alphaHigh) << i;
            EXPECT_DOUBLE_EQ(Num(light, "alarm", 11), 2);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lights, GameLightsSwitch,
    ::testing::Values(SwitchCase{"LampByDay", obj::obj_LampLight, 0.49, false, 1, 1},
                      SwitchCase{"LampAtHalf", obj::obj_LampLight, 0.5, true, 1, 1},
                      SwitchCase{"WindowByNight", obj::obj_WindowLight, 0.9, true, 1, 1},
                      SwitchCase{"BrokenFlickers", obj::obj_BrokenLight, 0.1, true, 0.1, 0.45},
                      SwitchCase{"ClubUpToOnePointOhNine", obj::obj_ClubLight, 0.1, true, 0.1, 1.09}),
    [](const auto& info) { return std::string(info.param.name); });

// Building lights: a plain glow by day, the ambient layer and three halos at night.
TEST_F(GameLights, BuildingLightsDoubleAtNight) {
    Place(obj::obj_Camera, 3000, 3000, rm::rm_Game);
    Begin(rm::rm_Game, [] { SetGlobal("Time", 0.3); });
    CInstance* light = Create(obj::obj_Building4Light);
    Frames(1);
    EXPECT_DOUBLE_EQ(Num(light, "Double"), 0);
    EXPECT_DOUBLE_EQ(Num(light, "Ambient"), 0);
    EXPECT_GE(Num(light, "image_alpha"), 0.1);
    SetGlobal("Time", 0.6);
    Frames(2);
    EXPECT_DOUBLE_EQ(Num(light, "Double"), 1);
    EXPECT_DOUBLE_EQ(Num(light, "Ambient"), 1);
}

// Traffic and billboard lights: the frame from the post, the day sprite up to 0.5.
TEST_F(GameLights, TrafficLightShowsItsPostsFrameByDayAndNight) {
    Place(obj::obj_Camera, 3000, 3000, rm::rm_Game);
    Begin(rm::rm_Game, [] { SetGlobal("Time", 0.5); });
    CInstance* traffic = Create(obj::obj_TrafficLight);
    CInstance* board = Create(obj::obj_BillboardLight);
    SetVar(traffic, "ParentFrame", 2);
    Frames(1);
    EXPECT_DOUBLE_EQ(Num(traffic, "image_index"), 2);
    EXPECT_DOUBLE_EQ(Num(traffic, "sprite_index"), game::spr_TrafficLights02);
    EXPECT_DOUBLE_EQ(Num(board, "sprite_index"), game::spr_BillboardLights02);
    SetGlobal("Time", 0.6);
    Frames(1);
    EXPECT_DOUBLE_EQ(Num(traffic, "sprite_index"), game::spr_TrafficLights01);
    EXPECT_DOUBLE_EQ(Num(traffic, "image_index"), 2);
    EXPECT_DOUBLE_EQ(Num(board, "sprite_index"), game::spr_BillboardLights01);
}

// The police beacon follows its car's alert, goes with a wreck, and without a car stays only
// when fixed.
TEST_F(GameLights, PoliceBeaconFollowsItsCar) {
    Place(obj::obj_Camera, 3000, 3000, rm::rm_Mission3);
    Place(obj::obj_Car1, 1000, 1000, rm::rm_Mission3);
    Begin(rm::rm_Mission3);
    CInstance* car = First(obj::obj_Car1);
    CInstance* beacon = Create(obj::obj_PoliceLight);
    CInstance* fixed = Create(obj::obj_PoliceLight);
    CInstance* loose = Create(obj::obj_PoliceLight);
    SetVar(beacon, "Parent2", double(car->id));
    SetVar(fixed, "Parent2", 999999);
    SetVar(fixed, "Fixed", 1);
    SetVar(loose, "Parent2", 999999);
    SetVar(car, "PoliceAlert", 0);
    Frames(1);
    EXPECT_FALSE(beacon->visible);
    EXPECT_EQ(All(obj::obj_PoliceLight).size(), 2u) << "the loose beacon went";
    SetVar(car, "PoliceAlert", 1);
    Frames(1);
    EXPECT_TRUE(beacon->visible);
    SetVar(car, "Destroyed", 2);
    Frames(1);
    const std::vector<CInstance*> left = All(obj::obj_PoliceLight);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], fixed);
}

// The club spotlight jumps to a new angle when its alarm fires and fades in again.
TEST_F(GameLights, ClubLightJumps) {
    Place(obj::obj_Camera, 3000, 3000, rm::rm_Mission11);
    Begin(rm::rm_Mission11);
    CInstance* club = Create(obj::obj_ClubLight);
    const double first = Num(club, "alarm", 0);
    ASSERT_GE(first, 1) << "seeded: the first alarm is not rounded to 0";
    Frames(int(first));
    EXPECT_GE(Num(club, "image_angle"), 0);
    EXPECT_LT(Num(club, "image_angle"), 360);
    EXPECT_NE(Num(club, "image_angle"), 0);
}

// The glow on a device, over a black room: a red light of scale 0.4 (a 200-pixel square of the
// solid test art) glows red; with Double three halos of 1.5, 2 and 3 times, the outer two at half
// the alpha.
struct GlowCase {
    const char* name;
    double doubleGlow;
    double offset;  // room pixels right of the light
    int red;
};

class GameLightsGlow : public GameLights, public ::testing::WithParamInterface<GlowCase> {};

TEST_P(GameLightsGlow, AddsTheLightsColour) {
    const GlowCase& c = GetParam();
    UseDevice(960, 540);
    Place(obj::obj_Camera, 960, 540, rm::rm_Mission3);
    Begin(rm::rm_Mission3);
    CInstance* light = Create(obj::obj_RoomLight, 900, 540);
    SetVar(light, "image_blend", 255);
    SetVar(light, "image_xscale", 0.4);
    SetVar(light, "image_yscale", 0.4);
    SetVar(light, "Double", c.doubleGlow);
    Frames(2);
    Value vx, vw;
    Variable_GetByIndex(nullptr, Variable_FindBuiltin("view_xview"), 0, vx.Raw());
    Variable_GetByIndex(nullptr, Variable_FindBuiltin("view_wview"), 0, vw.Raw());
    const double scale = 960 / vw.Real();
    const uint32_t p = Pixel(int32_t((900 + c.offset - vx.Real()) * scale), int32_t(540 * scale));
    EXPECT_NEAR(int((p >> 16) & 0xFF), c.red, 3) << std::hex << p;
    EXPECT_LT(int((p >> 8) & 0xFF), 4);
}

INSTANTIATE_TEST_SUITE_P(Halos, GameLightsGlow,
                         ::testing::Values(GlowCase{"OneGlowInside", 0, 50, 255}, GlowCase{"OneGlowOutside", 0, 150, 0},
                                           GlowCase{"ThreeHalosCentre", 1, 50, 255},
                                           GlowCase{"OnlyTheOuterHalo", 1, 250, 128},
                                           GlowCase{"BeyondTheHalos", 1, 350, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The light map's surface: darkness of the night colour at 0.9 (squared into the alpha), a hole
// under a visible light, none under a switched-off one.
TEST_F(GameLights, LightMapCutsHolesUnderVisibleLights) {
    UseDevice(960, 540);
    Place(obj::obj_Camera, 960, 540, rm::rm_Mission3);
    Place(obj::obj_LightMap, 0, 0, rm::rm_Mission3);
    Place(obj::obj_RoomLight, 960, 540, rm::rm_Mission3);
    Place(obj::obj_RoomLight, 2400, 540, rm::rm_Mission3);
    Begin(rm::rm_Mission3, [] { SetGlobal("ShadowQuality", 3); });
    All(obj::obj_RoomLight)[1]->visible = false;
    Frames(2);
    const double surface = Global("LightMap").Real();
    ASSERT_TRUE(Surface_Exists(int32_t(surface)));
    CInstance* map = First(obj::obj_LightMap);
    EXPECT_DOUBLE_EQ(Num(map, "vx"), -100);
    EXPECT_DOUBLE_EQ(Num(map, "vy"), -100);
    // The lamp at ((960 + 100) / 4, (540 + 100) / 4) on the surface.
    EXPECT_EQ(Alpha(SurfacePixel(surface, 265, 160)), 0);
    const uint32_t dark = SurfacePixel(surface, 20, 20);
    EXPECT_NEAR(Alpha(dark), 0.81 * 255, 2);
    EXPECT_NEAR(int(dark & 0xFF), 18 * 0.9, 2);
    EXPECT_NEAR(int((dark >> 16) & 0xFF), 36 * 0.9, 2);
    EXPECT_NEAR(Alpha(SurfacePixel(surface, (2400 + 100) / 4, 160)), 0.81 * 255, 2) << "switched off: no hole";
    EXPECT_EQ(errors.Take(), "");
}

// With the shadow setting off neither map makes or draws a surface; the clock still runs.
TEST_F(GameLights, MapsDoNothingWithShadowsOff) {
    UseDevice(320, 180);
    Place(obj::obj_Camera, 960, 540, rm::rm_Game);
    Place(obj::obj_LightMap, 0, 0, rm::rm_Game);
    Place(obj::obj_ShadowMap, 0, 0, rm::rm_Game);
    Begin(rm::rm_Game, [] {
        SetGlobal("ShadowQuality", 0);
        SetGlobal("LightMap", -7);
        SetGlobal("ShadowMap", -7);
    });
    Frames(5);
    EXPECT_DOUBLE_EQ(Global("LightMap").Real(), -7);
    EXPECT_DOUBLE_EQ(Global("ShadowMap").Real(), -7);
    EXPECT_NEAR(Global("Time").Real(), 0.0005, 1e-12);
    EXPECT_DOUBLE_EQ(Num(First(obj::obj_ShadowMap), "r"), 0);
    EXPECT_FALSE(Var(First(obj::obj_ShadowMap), "vx").IsNumber()) << "never painted";
}

// The shadow map: every caster of the solid world and every walker paints its shadow (the
// script leaves Height2 on it), the lights wash the shadow out, the corner stays where it was
// painted between paintings, and a painting comes in every third Draw.
TEST_F(GameLights, ShadowMapPaintsEveryThirdDrawAndWashesUnderLights) {
    UseDevice(960, 540);
    Place(obj::obj_Camera, 960, 540, rm::rm_Mission3);
    Place(obj::obj_ShadowMap, 0, 0, rm::rm_Mission3);
    Place(obj::obj_Sun, 0, 0, rm::rm_Mission3);
    Place(obj::obj_Car1, 960, 540, rm::rm_Mission3);
    Place(obj::obj_Car1, 2400, 540, rm::rm_Mission3);
    Place(obj::obj_RoomLight, 960, 540, rm::rm_Mission3);
    Begin(rm::rm_Mission3, [] {
        SetGlobal("ShadowQuality", 1);
        SetGlobal("Time", 1.2);
    });
    // Two sprite shadows: the solid test art drawn black adds full cover.
    for (CInstance* car : All(obj::obj_Car1)) {
        SetVar(car, "Shadow", 2);
        SetVar(car, "Height", 10);
        SetVar(car, "ShadowSprite", 1212);
    }
    CInstance* map = First(obj::obj_ShadowMap);
    std::vector<double> countdown;
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        countdown.push_back(Num(map, "r"));
    }
    EXPECT_EQ(countdown, (std::vector<double>{2, 1, 0, 2}));
    for (CInstance* car : All(obj::obj_Car1)) EXPECT_DOUBLE_EQ(Num(car, "Height2"), 20);
    EXPECT_DOUBLE_EQ(Num(map, "vx"), -100);
    const double surface = Global("ShadowMap").Real();
    ASSERT_TRUE(Surface_Exists(int32_t(surface)));
    EXPECT_EQ(Alpha(SurfacePixel(surface, (2400 + 100) / 4, (540 + 100) / 4)), 255) << "shadow";
    EXPECT_EQ(Alpha(SurfacePixel(surface, (960 + 100) / 4, (540 + 100) / 4)), 0) << "under the light";
    EXPECT_EQ(Alpha(SurfacePixel(surface, 10, 10)), 0) << "no caster";
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace
