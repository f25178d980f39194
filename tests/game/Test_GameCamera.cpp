// obj_Camera: following the player and the driven car, the view's zoom, the sway and the shake,
// and the culling passes that hide and deactivate the world around the view.
#include <algorithm>
#include <cmath>
#include <functional>

#include "Files/IO/IO_Main.h"
#include "Game/Code/Game_Scripts.h"
#include "tests/game/GameTestSupport.h"

namespace {

namespace obj = game::obj;
namespace rm = game::rm;
using qvl::Value;

constexpr int32_t kRightButton = 2;

class GameCamera : public gametest::GameTest {
protected:
    ~GameCamera() override { IO_OnMouseUp(kRightButton, 0, 0); }

    // A number by name; NaN for anything else (reading it would end the game as a script error).
    static double Num(CInstance* instance, const char* name, int32_t element = kArrayNoIndex) {
        const Value v = Var(instance, name, element);
        return v.IsNumber() ? v.Real() : std::nan("");
    }
    static double View(const char* name) {
        Value v;
        Variable_GetByIndex(nullptr, Variable_FindBuiltin(name), 0, v.Raw());
        return v.Real();
    }
    // The room's objects placed by the test, then the room started with the globals as the game's
    // start-up leaves them and as the hook sets them.
    void Begin(int32_t room, std::function<void()> hook = nullptr) {
        beforeStart = [hook] {
            ScriptValue result;
            Value_MakeReal(&result, 0);
            game::qvl_Script_game_init(Code_GlobalSelf(), Code_GlobalSelf(), &result, 0, nullptr);
            // Past the opening walk: the player answers the keys.
            SetGlobal("Intro", 0);
            if (hook) hook();
        };
        file.Header().roomOrder = std::vector<int32_t>{room};
        Start();
        camera = First(obj::obj_Camera);
        ASSERT_NE(camera, nullptr);
    }

    CInstance* camera = nullptr;
};

TEST_F(GameCamera, CreationGivesTheStartValues) {
    Place(obj::obj_Camera, 500, 400, rm::rm_Mission3);
    Begin(rm::rm_Mission3);
    const struct {
        const char* name;
        double value;
    } starts[] = {{"CameraZoom", 0}, {"ang", 0}, {"angd", 0},    {"Shake", 0},  {"Ready", 0}, {"Zoom2", 1},
                  {"r", 0},          {"r_restart", 10}, {"City", 0}, {"Shake2", 35}, {"spd3", 0}};
    for (const auto& s : starts) EXPECT_TRUE(Var(camera, s.name) == s.value) << s.name;
    EXPECT_DOUBLE_EQ(Num(camera, "alarm", 0), 3);
}

// A player standing still, the pointer on the camera: no zoom, the view 1.005 times 1920 x 1080.
TEST_F(GameCamera, StandingPlayerGivesTheSmallestView) {
    Place(obj::obj_Player, 1000, 1000, rm::rm_Game);
    Place(obj::obj_Camera, 1000, 1000, rm::rm_Game);
    Begin(rm::rm_Game);
    IO_OnMouseMove(975, 975);
    Frames(3);
    EXPECT_DOUBLE_EQ(Num(camera, "CameraZoom"), 0);
    EXPECT_DOUBLE_EQ(Num(camera, "Zoom2"), 200);
    EXPECT_DOUBLE_EQ(View("view_wview"), 1930);
    EXPECT_DOUBLE_EQ(View("view_hview"), 1085);
    EXPECT_DOUBLE_EQ(Num(camera, "City"), 1);
    EXPECT_EQ(errors.Take(), "");
}

// The look-ahead grows with the pointer's distance from the camera's box: 499 pixels give 10 on
// foot and 125 with the right button held; the camera goes a fifth of the way each step.
struct LookCase {
    const char* name;
    bool rightButton;
    double paused;
    double reach;  // 0: the camera does not move
};

class GameCameraLook : public GameCamera, public ::testing::WithParamInterface<LookCase> {};

TEST_P(GameCameraLook, TrailsThePlayerTowardThePointer) {
    const LookCase& c = GetParam();
    // The camera first, as the rooms place it; the player on it.
    Place(obj::obj_Camera, 1000, 1000, rm::rm_Game);
    Place(obj::obj_Player, 1000, 1000, rm::rm_Game);
    Begin(rm::rm_Game, [&] { SetGlobal("Paused", c.paused); });
    // The pointer 499 pixels right of the box's right edge (x - 1), level with its middle.
    const double px = 1000 - 1 + 499, py = 1000 - 25;
    IO_OnMouseMove(int32_t(px), int32_t(py));
    if (c.rightButton) IO_OnMouseDown(kRightButton, 0, 0);
    Frames(1);  // the button is held from here on
    const double x0 = Num(camera, "x"), y0 = Num(camera, "y");
    Frames(1);
    const double dir = std::atan2(1000 - py, px - 1000);
    auto reach = [&](double d) { return c.rightButton ? std::min((d + 1) / 4, 2000.0) : std::min((d + 1) / 50, 400.0); };
    if (c.reach == 0) {
        EXPECT_DOUBLE_EQ(Num(camera, "x"), x0);
        EXPECT_DOUBLE_EQ(Num(camera, "y"), y0);
    } else {
        EXPECT_NEAR(reach(499), c.reach, 1e-9);
        const double x = Num(camera, "x");
        EXPECT_NEAR(x, x0 + 0.2 * (1000 + reach(px - (x0 - 1)) * std::cos(dir) - x0), 2e-3);
        // The y line takes the distance again, from the box of the moved camera.
        EXPECT_NEAR(Num(camera, "y"), y0 + 0.2 * (1000 - reach(px - (x - 1)) * std::sin(dir) - y0), 2e-3);
    }
    EXPECT_EQ(errors.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(Pointer, GameCameraLook,
                         ::testing::Values(LookCase{"OnFoot", false, 0, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// The zoom follows the player's speed by one unit a step and sizes the view, up to 2.2 times.
TEST_F(GameCamera, ZoomFollowsTheRunningPlayerOneUnitAStep) {
    Place(obj::obj_Camera, 3000, 3000, rm::rm_Game);
    Place(obj::obj_Player, 3000, 3000, rm::rm_Game);
    Begin(rm::rm_Game);
    IO_OnMouseMove(3000, 3000);
    Frames(1);
    KeyDown(68);  // D
    KeyDown(16);  // run
    double previous = 0;
    bool grew = false;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        const double zoom = Num(camera, "CameraZoom");
        EXPECT_LE(std::fabs(zoom - previous), 1) << i;
        grew |= zoom > previous;
        previous = zoom;
        const double f = std::min(2.2, 1 + (zoom + 1) / 200);
        EXPECT_DOUBLE_EQ(View("view_wview"), std::nearbyint(1920 * f)) << i;
        EXPECT_DOUBLE_EQ(View("view_hview"), std::nearbyint(1080 * f)) << i;
    }
    KeyUp(68);
    KeyUp(16);
    EXPECT_TRUE(grew);
}

// Far beyond 2.2 times the view stops growing while the zoom goes on.
TEST_F(GameCamera, ViewStopsAtTwoPointTwoTimes) {
    Place(obj::obj_Camera, 3000, 3000, rm::rm_Mission3);
    Begin(rm::rm_Mission3);
    SetVar(camera, "CameraZoom", 500);
    SetGlobal("InCar", 0);
    Frames(1);
    EXPECT_DOUBLE_EQ(Num(camera, "CameraZoom"), 500) << "held without player or car";
    EXPECT_DOUBLE_EQ(View("view_wview"), 4224);
    EXPECT_DOUBLE_EQ(View("view_hview"), 2376);
}

// In a car with no car instance the camera keeps its place and Zoom2 stays 1: a doubled view.
TEST_F(GameCamera, MissingCarLeavesTheCameraAndDoublesTheView) {
    Place(obj::obj_Camera, 3000, 3000, rm::rm_Mission3);
    Begin(rm::rm_Mission3, [] {
        SetGlobal("InCar", 1);
        SetGlobal("Car", 123456);
    });
    Frames(2);
    EXPECT_DOUBLE_EQ(Num(camera, "x"), 3000);
    EXPECT_DOUBLE_EQ(Num(camera, "Zoom2"), 1);
    EXPECT_DOUBLE_EQ(View("view_wview"), 3840);
    EXPECT_DOUBLE_EQ(View("view_hview"), 2160);
}

// In a car the camera stands spd3 x 20 pixels ahead of the car along its heading, where the car
// was when the camera stepped; spd3 eases toward the car's speed by a quarter of the gap a step.
// A crow stands in for the car: a body that moves on its own.
TEST_F(GameCamera, StandsAheadOfTheDrivenCar) {
    Place(obj::obj_Camera, 2000, 2000, rm::rm_Mission3);
    Place(obj::obj_Crow, 1500, 2000, rm::rm_Mission3);
    Begin(rm::rm_Mission3, [] {
        SetGlobal("InCar", 1);
        SetGlobal("Speed", 10);
    });
    CInstance* car = First(obj::obj_Crow);
    ASSERT_NE(car, nullptr);
    SetGlobal("Car", double(car->id));
    double spd3 = 0;
    for (int i = 0; i < 6; ++i) {
        const double carX = Num(car, "phy_position_x"), carY = Num(car, "phy_position_y");
        const double heading = -Num(car, "phy_rotation") * 3.14159265358979323846 / 180;
        Frames(1);
        spd3 += (10 - spd3) * 0.25;
        EXPECT_NEAR(Num(camera, "spd3"), spd3, 1e-9);
        EXPECT_NEAR(Num(camera, "x"), std::nearbyint(carX) + spd3 * 20 * std::cos(heading), 1e-3);
        EXPECT_NEAR(Num(camera, "y"), std::nearbyint(carY) - spd3 * 20 * std::sin(heading), 1e-3);
    }
    EXPECT_DOUBLE_EQ(Num(camera, "Zoom2"), 192);
    EXPECT_GT(Num(camera, "CameraZoom"), 0) << "the car moves";
    EXPECT_EQ(errors.Take(), "");
}

// The sway: 0.005 a step up to 1, turning in the step that reaches it, the view angle a tenth of
// the gap behind.
TEST_F(GameCamera, SwayTurnsInTheStepThatReachesAnEnd) {
    Place(obj::obj_Camera, 3000, 3000, rm::rm_Mission3);
    Begin(rm::rm_Mission3, [] { SetGlobal("CameraRotate", 1); });
    Frames(1);
    EXPECT_NEAR(Num(camera, "ang"), 0.005, 1e-12);
    EXPECT_NEAR(View("view_angle"), 0.0005, 1e-6);
    Frames(199);
    EXPECT_NEAR(Num(camera, "ang"), 0.995, 1e-9);
    EXPECT_DOUBLE_EQ(Num(camera, "angd"), 1);
}

// A shake of N steps draws N - 2 random angles, then holds 0 for two steps, the view angle
// unchanged in those; then the sway resumes.
TEST_F(GameCamera, ShakePlaysOutThenTheSwayResumes) {
    Place(obj::obj_Camera, 3000, 3000, rm::rm_Mission3);
    Begin(rm::rm_Mission3, [] { SetGlobal("CameraRotate", 1); });
    Frames(1);
    GameTest::CallAs(camera, game::qvl_Script_camera_shake, 5, 20);
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        EXPECT_DOUBLE_EQ(Num(camera, "Shake"), 4 - i);
        EXPECT_GT(Num(camera, "ang"), -20);
        EXPECT_LT(Num(camera, "ang"), 20);
    }
    const double angle = View("view_angle");
    for (int i = 0; i < 2; ++i) {
        Frames(1);
        EXPECT_DOUBLE_EQ(Num(camera, "ang"), 0);
        EXPECT_DOUBLE_EQ(Num(camera, "Shake"), 1 - i);
        EXPECT_DOUBLE_EQ(View("view_angle"), angle);
    }
    Frames(1);
    EXPECT_NEAR(Num(camera, "ang"), 0.005, 1e-12);
}

// With the option off nothing turns and a shake waits, to play in full once it is on.
TEST_F(GameCamera, RotationOffLeavesTheAngleAndTheShake) {
    Place(obj::obj_Camera, 3000, 3000, rm::rm_Mission3);
    Begin(rm::rm_Mission3, [] { SetGlobal("CameraRotate", 0); });
    GameTest::CallAs(camera, game::qvl_Script_camera_shake, 6, 15);
    Frames(10);
    EXPECT_DOUBLE_EQ(View("view_angle"), 0);
    EXPECT_DOUBLE_EQ(Num(camera, "Shake"), 6);
    SetGlobal("CameraRotate", 1);
    Frames(4);
    EXPECT_DOUBLE_EQ(Num(camera, "Shake"), 2);
}

// Below the threshold no random angle is drawn at all.
TEST_F(GameCamera, ShortShakeOnlyHoldsTheAngle) {
    Place(obj::obj_Camera, 3000, 3000, rm::rm_Mission3);
    Begin(rm::rm_Mission3, [] { SetGlobal("CameraRotate", 1); });
    GameTest::CallAs(camera, game::qvl_Script_camera_shake, 2, 35);
    fntest::Call("random_set_seed", 7);
    const double expected = fntest::Call("random", 1).real();
    fntest::Call("random_set_seed", 7);
    Frames(2);
    EXPECT_DOUBLE_EQ(Num(camera, "Shake"), 0);
    EXPECT_DOUBLE_EQ(Num(camera, "ang"), 0);
    EXPECT_DOUBLE_EQ(fntest::Call("random", 1).real(), expected) << "no draw in the two steps";
}

// The city map's markers: the first instance of each marker object, undefined where none.
TEST_F(GameCamera, RecordsTheMapMarkersInTheCity) {
    Place(obj::obj_Challenge3, 100, 100, rm::rm_Game);
    Place(obj::obj_Nabo, 200, 100, rm::rm_Game);
    Place(obj::obj_Challenge3, 300, 100, rm::rm_Game);
    Place(obj::obj_Camera, 1000, 1000, rm::rm_Game);
    Begin(rm::rm_Game);
    const std::vector<CInstance*> third = All(obj::obj_Challenge3);
    ASSERT_EQ(third.size(), 2u);
    EXPECT_DOUBLE_EQ(Num(camera, "InstanceID", 3), third[0]->id);
    EXPECT_DOUBLE_EQ(Num(camera, "InstanceID", 18), First(obj::obj_Nabo)->id);
    EXPECT_FALSE(Var(camera, "InstanceID", 1).IsNumber());
}

}  // namespace
