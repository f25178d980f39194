// The props with behaviour of their own in play: the chair taken and thrown, bottles broken by a
// hit with their sound, traffic lights on the controller's clock, the dance-floor tiles and the
// bar counters' bodies.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Files/IO/IO_Main.h"
#include "tests/game/GameHitSupport.h"
#include "tests/game/GamePlayerSupport.h"

namespace {

namespace obj = game::obj;
namespace rm = game::rm;
using qvl::Value;

constexpr int32_t kLeft = 1;
constexpr int32_t kSpace = 32;

// ---------------------------------------------------------------------------------------------
// The chair: taken within 30 pixels with the interact key held, thrown with the left button, and
// left lying where the throw ended.
class GamePropsChair : public gameplayer::GamePlayer {
protected:
    void Begin(double chairX, double chairY) {
        Place(obj::obj_Game, 0, 0, rm::rm_Game);
        Place(obj::obj_Chair4Pick, int32_t(chairX), int32_t(chairY), rm::rm_Game);
        StartPlayer();
        SetVar(First(obj::obj_Game), "visible", 0);
        MouseAt(1300, 1000);
    }
};

TEST_F(GamePropsChair, TakenThrownAndLeftLyingWhereTheThrowEnds) {
    Begin(1060, 1000);
    CInstance* chair = First(obj::obj_Chair4Pick);
    ASSERT_NE(chair, nullptr);
    EXPECT_EQ(Num(chair, "image_single"), 0);
    EXPECT_EQ(Num(chair, "Height"), 10);
    Frames(1);
    EXPECT_EQ(All(obj::obj_Chair4Pick).size(), 1u) << "the key is not held";
    KeyDown(kSpace);
    Frames(1);
    KeyUp(kSpace);
    EXPECT_TRUE(All(obj::obj_Chair4Pick).empty());
    EXPECT_EQ(Num(player, "Throw"), 1);
    // The throw: the player's left button launches the thrown chair.
    IO_OnMouseDown(kLeft, 0, 0);
    Frames(1);
    IO_OnMouseUp(kLeft, 0, 0);
    EXPECT_EQ(Num(player, "Throw"), 0);
    ASSERT_EQ(All(obj::obj_ThrowHit).size(), 1u);
    EXPECT_TRUE(All(obj::obj_Chair4Drop).empty());
    // At most 35 steps of flight, then the chair lies there on its second frame, under the props.
    for (int n = 0; n < 40 && !All(obj::obj_ThrowHit).empty(); ++n) Frames(1);
    EXPECT_TRUE(All(obj::obj_ThrowHit).empty());
    const auto dropped = All(obj::obj_Chair4Drop);
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(Num(dropped[0], "image_single"), 1);
    EXPECT_EQ(Num(dropped[0], "Depth"), 7000);
    EXPECT_GE(Num(dropped[0], "depth"), 7000);
}

// A gap of 30 pixels or more keeps the chair; below it the chair goes.
struct GapCase {
    const char* name;
    double gap;
    bool taken;
};
class GamePropsChairGap : public GamePropsChair, public ::testing::WithParamInterface<GapCase> {};

TEST_P(GamePropsChairGap, TakenOnlyBelowThirtyPixels) {
    Begin(3000, 3000);
    // Input counts from the second frame on.
    Frames(1);
    CInstance* chair = First(obj::obj_Chair4Pick);
    // Put the chair's box the gap to the right of the player's box.
    const double right = Num(player, "bbox_right");
    const double chairLeftFromX = Num(chair, "x") - Num(chair, "bbox_left");
    SetVar(chair, "x", right + GetParam().gap + chairLeftFromX);
    SetVar(chair, "y", Num(player, "y"));
    ASSERT_NEAR(qvl::fn::distance_to_object(qvl::Scope(chair, chair), obj::obj_Player).Real(), GetParam().gap, 1e-6);
    KeyDown(kSpace);
    Frames(1);
    KeyUp(kSpace);
    EXPECT_EQ(All(obj::obj_Chair4Pick).empty(), GetParam().taken);
    EXPECT_EQ(Num(player, "Throw"), GetParam().taken ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Gaps, GamePropsChairGap,
                         ::testing::Values(GapCase{"Touching", 0, true}, GapCase{"Below", 29, true},
                                           GapCase{"Thirty", 30, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The marker: 10 steps after the chair's creation, then every 50 steps.
TEST_F(GamePropsChair, MarkerEveryFiftySteps) {
    Begin(3000, 3000);
    CInstance* chair = First(obj::obj_Chair4Pick);
    EXPECT_EQ(gametest::GameTest::Num(chair, "alarm", 0), 10);
    Frames(10);
    EXPECT_EQ(gametest::GameTest::Num(chair, "alarm", 0), 50);
}

// ---------------------------------------------------------------------------------------------
// Bottles: a hit switches a whole bottle's frame; its next step plays the break sound once.
class GamePropsBottle : public gamehit::GameHit {};

TEST_F(GamePropsBottle, BreaksOnceAndPlaysItsSoundOnce) {
    StartRoom();
    CInstance* bottle = Create(obj::obj_Bottle2, 4000, 5000);
    ASSERT_NE(bottle, nullptr);
    EXPECT_EQ(Num(bottle, "image_single"), 0);
    EXPECT_EQ(Num(bottle, "Broken"), 0);
    const double sound = Num(bottle, "BreakSound");
    EXPECT_TRUE(sound == game::snd_Bottle1 || sound == game::snd_Bottle2);
    EXPECT_FALSE(Var(bottle, "play").IsNumber()) << "no sound before the break";
    Strike(obj::obj_PunchHit, 4000, 5000, Id(player));
    for (int n = 0; n < 3 && Num(bottle, "image_single") != 1; ++n) Frames(1);
    ASSERT_EQ(Num(bottle, "image_single"), 1) << "the hit breaks it";
    Frames(1);
    // The picture lies at the body's new random angle from here on.
    const double angle = Num(bottle, "image_angle");
    EXPECT_EQ(Num(bottle, "Broken"), 1);
    EXPECT_TRUE(Var(bottle, "play").IsNumber()) << "the break sound started";
    // A second hit finds the frame at 1: no new angle, no second sound.
    SetVar(bottle, "play", -7);
    Strike(obj::obj_PunchHit, 4000, 5000, Id(player));
    Frames(3);
    EXPECT_EQ(Num(bottle, "image_angle"), angle);
    EXPECT_EQ(Num(bottle, "play"), -7);
    EXPECT_EQ(Num(bottle, "image_single"), 1);
}

// ---------------------------------------------------------------------------------------------
// Traffic lights: the signal, the faces and the glow's frame per phase of the global clock.
struct PhaseCase {
    const char* name;
    Value traffic;
    const char *h, *v;
    double hFrame, vFrame;
    double hSides[4], vSides[4];
};

class GamePropsTrafficRoom : public gametest::GameTest {
protected:
    void Begin() {
        Passive(obj::obj_Camera);
        Place(obj::obj_Camera, 3000, 3000, rm::rm_Game);
        Place(obj::obj_TrafficLightH, 2000, 2000, rm::rm_Game);
        Place(obj::obj_TrafficLightV, 2400, 2000, rm::rm_Game);
        StartIn(rm::rm_Game);
        h = First(obj::obj_TrafficLightH);
        v = First(obj::obj_TrafficLightV);
        // Their faces need a device's textures; these tests read only what the steps write.
        SetVar(h, "visible", 0);
        SetVar(v, "visible", 0);
    }
    static CInstance* Light(CInstance* pole) { return Instance_FindById(int32_t(Num(pole, "LightI"))); }
    CInstance* h = nullptr;
    CInstance* v = nullptr;
};
class GamePropsTraffic : public GamePropsTrafficRoom, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(GamePropsTraffic, SignalFacesAndGlowFollowThePhase) {
    const PhaseCase& c = GetParam();
    Begin();
    ASSERT_NE(Light(h), nullptr);
    EXPECT_EQ(Num(Light(h), "x"), 2000);
    SetGlobal("Traffic", c.traffic);
    Frames(2);
    EXPECT_STREQ(Var(h, "Light").Text(), c.h);
    EXPECT_STREQ(Var(v, "Light").Text(), c.v);
    EXPECT_EQ(Num(Light(h), "ParentFrame"), c.hFrame);
    EXPECT_EQ(Num(Light(v), "ParentFrame"), c.vFrame);
    const char* const sides[] = {"Side1", "Side2", "Side3", "Side4"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Num(h, sides[i]), c.hSides[i]) << sides[i];
        EXPECT_EQ(Num(v, sides[i]), c.vSides[i]) << sides[i];
    }
    EXPECT_EQ(Num(h, "Depth"), -800);
}

INSTANTIATE_TEST_SUITE_P(
    Phases, GamePropsTraffic,
    ::testing::Values(PhaseCase{"Zero", Value(0.0), "Red", "Green", 2, 0, {0, 0, 1, 1}, {0, 0, 2, 2}},
                      PhaseCase{"One", Value(1.0), "Green", "Red", 0, 2, {2, 2, 0, 0}, {1, 1, 0, 0}},
                      PhaseCase{"Two", Value(2.0), "Yellow", "Yellow", 1, 1, {1, 1, 0, 0}, {0, 0, 1, 1}},
                      // Any other phase keeps the signal the lights had: the start signal here.
                      PhaseCase{"Three", Value(3.0), "Red", "Green", 2, 0, {0, 0, 1, 1}, {0, 0, 2, 2}},
                      PhaseCase{"Text", Value("1"), "Red", "Green", 2, 0, {0, 0, 1, 1}, {0, 0, 2, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every light follows the in-game controller's clock: yellow from its step 540 on.
class GamePropsTrafficClock : public GamePropsTrafficRoom {};

TEST_F(GamePropsTrafficClock, LightsTurnWithTheControllersCycle) {
    Place(obj::obj_Game, 0, 0, rm::rm_Game);
    Begin();
    SetVar(First(obj::obj_Game), "visible", 0);
    Frames(1);
    EXPECT_STREQ(Var(h, "Light").Text(), "Red");
    // Just before the end of phase 0.
    qvl::Instance(First(obj::obj_Game))[game::v::Traffic] = 538;
    int frames = 0;
    while (Global("Traffic").Real() != 2 && frames < 5) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 2);
    Frames(1);
    EXPECT_STREQ(Var(h, "Light").Text(), "Yellow");
    EXPECT_STREQ(Var(v, "Light").Text(), "Yellow");
    qvl::Instance(First(obj::obj_Game))[game::v::Traffic] = 599;
    Frames(2);
    EXPECT_STREQ(Var(h, "Light").Text(), "Green");
    EXPECT_STREQ(Var(v, "Light").Text(), "Red");
}

// ---------------------------------------------------------------------------------------------
// Dance-floor tiles: a still random frame that changes when the alarm runs out, or a loop.
class GamePropsTiles : public gametest::GameTest {};

TEST_F(GamePropsTiles, StillFramesChangeOnTheAlarmAndTheLoopPlays) {
    Passive(obj::obj_Camera);
    Place(obj::obj_Camera, 0, 0, rm::rm_Mission11);
    Place(obj::obj_ClubTile1, 500, 500, rm::rm_Mission11);
    Place(obj::obj_ClubTile2, 600, 500, rm::rm_Mission11);
    Place(obj::obj_ClubTile4, 700, 500, rm::rm_Mission11);
    StartIn(rm::rm_Mission11);
    CInstance* t1 = First(obj::obj_ClubTile1);
    CInstance* t2 = First(obj::obj_ClubTile2);
    CInstance* t4 = First(obj::obj_ClubTile4);
    for (CInstance* t : {t1, t2, t4}) {
        EXPECT_EQ(Num(t, "Depth"), 7000);
        EXPECT_EQ(Num(t, "Height"), 10);
    }
    EXPECT_EQ(Num(t1, "image_speed"), 0);
    EXPECT_EQ(Num(t1, "alarm", 0), 5);
    EXPECT_LT(Num(t2, "image_index"), 12);
    EXPECT_EQ(Num(t4, "image_speed"), 0.5);
    EXPECT_EQ(Num(t4, "alarm", 0), -1) << "the loop has no alarm";
    Frames(5);
    EXPECT_EQ(Num(t1, "alarm", 0), 5) << "re-armed";
    const double again = Num(t2, "alarm", 0);
    EXPECT_GE(again, 25);
    EXPECT_LE(again, 50);
    EXPECT_EQ(Num(t2, "image_speed"), 0);
    EXPECT_NEAR(Num(t4, "image_index"), 2.5, 1e-6);
}

// ---------------------------------------------------------------------------------------------
// Bar counters: two or three polygons bound to one static body, numbered 0, 1, 2.
class GamePropsCounters : public gametest::GameTest {};

TEST_F(GamePropsCounters, FixturesBindToOneBody) {
    Passive(obj::obj_Camera);
    Place(obj::obj_Camera, 0, 0, rm::rm_Mission11);
    Place(obj::obj_TableBar1, 1000, 1000, rm::rm_Mission11);
    Place(obj::obj_TableBar2, 3000, 1000, rm::rm_Mission11);
    StartIn(rm::rm_Mission11);
    CInstance* bar1 = First(obj::obj_TableBar1);
    CInstance* bar2 = First(obj::obj_TableBar2);
    EXPECT_EQ(Num(bar1, "my_fix"), 0);
    EXPECT_EQ(Num(bar1, "my_fix2"), 1);
    EXPECT_EQ(Num(bar2, "my_fix"), 0);
    EXPECT_EQ(Num(bar2, "my_fix2"), 1);
    EXPECT_EQ(Num(bar2, "my_fix3"), 2);
    EXPECT_EQ(Num(bar1, "Depth"), 110);
    EXPECT_NEAR(Num(bar1, "phy_position_x"), 1000, 1e-3) << "the body stands at the counter's origin";
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------
// The pseudo-3D props draw from the camera's position: what their Step and Draw leave, one frame
// drawn on a device, against the worked cases.
struct ViewCase {
    const char* name;
    int32_t object;
    double x, y, cameraX, cameraY;
    std::vector<std::pair<const char*, double>> expected;
};

class GamePropsView : public gametest::GameTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(GamePropsView, OneFrameFromTheCamera) {
    const ViewCase& c = GetParam();
    UseDevice(320, 180);
    Passive(obj::obj_Camera);
    Passive(obj::obj_LightMap);
    Passive(obj::obj_ShadowMap);
    Place(obj::obj_Camera, int32_t(c.cameraX), int32_t(c.cameraY), rm::rm_Game);
    Place(c.object, int32_t(c.x), int32_t(c.y), rm::rm_Game);
    StartIn(rm::rm_Game);
    Frames(1);
    EXPECT_EQ(errors.Take(), "");
    CInstance* prop = First(c.object);
    ASSERT_NE(prop, nullptr);
    for (const auto& [name, value] : c.expected) EXPECT_NEAR(Num(prop, name), value, 1e-3) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GamePropsView,
    ::testing::Values(
        // A camera 70 pixels right of the fence's Right corner, level with it: that corner's top
        // moves 5 pixels left.
        ViewCase{"FenceCornerTop", obj::obj_Fence1, 1000, 1000, 1077, 1075,
                 {{"RightX", 1007}, {"RightY", 1075}, {"CX3", -5}, {"CY3", 0}, {"LeftX", 993}, {"LeftY", 926}}},
        // Far away the head's lift stops at 98 pixels.
        ViewCase{"TrafficLightFar", obj::obj_TrafficLightH, 3000, 1000, 5000, 1000,
                 {{"CX1", -98}, {"CX2", -98}, {"CY1", -3.01}, {"CY2", 3.01}, {"SW", 43}, {"SH", 43}}},
        // The camera on the tree: pd 0, half a pixel, the lean -1.5 and -1.
        ViewCase{"TreeUnderTheCamera", obj::obj_Tree1, 5000, 5000, 5000, 5000,
                 {{"pd", 0}, {"dist", 0.5}, {"dx", -1.5}, {"dy", -1}}},
        // The strip of an unrotated street billboard with the camera 200 pixels to its right.
        ViewCase{"StreetBillboardStrip", obj::obj_StreetBillboard, 1000, 1000, 1200, 1000,
                 {{"LeftX", 974}, {"LeftY", 300}, {"RightX", 1026}, {"RightY", 1700}, {"CX1", -56.5}, {"CY1", -175},
                  {"CX2", -43.5}, {"CY2", -175}, {"CX3", -43.5}, {"CY3", 175}, {"CX4", -56.5}, {"CY4", 175}, {"init", 1}}},
        // The camera at the pole's foot: the box shifts by a third of (-1.5, -1).
        ViewCase{"BillboardAtTheCamera", obj::obj_Billboard1, 2000, 2000, 2000, 2000,
                 {{"pd", 0}, {"dist", 0.5}, {"dx", -1.5}, {"dy", -1}, {"CenterX", 1999.5}, {"CenterY", 2000 - 1.0 / 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The street billboard builds its parts on its first step: posts along its strip, each told its
// billboard, the panel with the billboard's rotation and the lamp across the strip.
class GamePropsStreet : public gametest::GameTest {};

TEST_F(GamePropsStreet, StreetBillboardBuildsItsPartsOnce) {
    Passive(obj::obj_Camera);
    Place(obj::obj_Camera, 0, 0, rm::rm_Game);
    Place(obj::obj_StreetBillboard, 3000, 3000, rm::rm_Game);
    StartIn(rm::rm_Game);
    CInstance* board = First(obj::obj_StreetBillboard);
    // Drawing needs a device; the step is what builds.
    SetVar(board, "visible", 0);
    Frames(2);
    const auto posts = All(obj::obj_StreetBillboardPart1);
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(Num(posts[0], "x"), 3000);
    EXPECT_EQ(std::abs(Num(posts[0], "y") - 3000), 685);
    EXPECT_EQ(Num(posts[0] , "y") + Num(posts[1], "y"), 6000);
    for (CInstance* post : posts) {
        EXPECT_EQ(Num(post, "par"), Num(board, "id"));
        EXPECT_EQ(Num(post, "HeightM"), 1000);
        EXPECT_EQ(Num(post, "SW"), 56);
        EXPECT_EQ(Num(post, "Depth"), -800);
    }
    ASSERT_EQ(All(obj::obj_Billboard2).size(), 1u);
    const auto lamps = All(obj::obj_BillboardLight);
    ASSERT_EQ(lamps.size(), 1u);
    EXPECT_EQ(Num(lamps[0], "image_angle"), 0);
    EXPECT_EQ(Num(board, "init"), 1);
}

}  // namespace

namespace {

// The advertising panel lifts itself away from the camera by its billboard's distance, a fifth of
// the lean, and changes its pictures on its alarm.
TEST_F(GamePropsStreet, PanelLiftsByItsBillboardsDistance) {
    UseDevice(320, 180);
    Passive(obj::obj_Camera);
    Passive(obj::obj_LightMap);
    Passive(obj::obj_ShadowMap);
    Place(obj::obj_Camera, 1600, 1000, rm::rm_Game);
    Place(obj::obj_StreetBillboard, 1000, 1000, rm::rm_Game);
    StartIn(rm::rm_Game);
    Frames(2);
    EXPECT_EQ(errors.Take(), "");
    CInstance* board = First(obj::obj_StreetBillboard);
    CInstance* panel = First(obj::obj_Billboard2);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Num(panel, "par"), Num(board, "id"));
    EXPECT_EQ(Num(panel, "Height"), 1000);
    EXPECT_EQ(Num(panel, "alarm", 0), 599) << "made in the first step, counted down in the second";
    EXPECT_EQ(Num(panel, "Side2"), Num(panel, "Billboard") + 1);
    EXPECT_EQ(Num(panel, "SW"), 28);
    EXPECT_EQ(Num(panel, "SH"), 444);
    // The camera straight to the right: the lift is -(dist + 1) on x and -1 on y, a fifth of it.
    EXPECT_EQ(Num(panel, "pd"), 0);
    const double dist = Num(board, "dist");
    EXPECT_GT(dist, 0.5);
    EXPECT_NEAR(Num(panel, "CenterX"), 1000 - (dist + 1) * 0.2, 1e-3);
    EXPECT_NEAR(Num(panel, "CenterY"), 1000 - 0.2, 1e-3);
}

}  // namespace
