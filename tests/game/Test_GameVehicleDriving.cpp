// The player's car: getting in and out through the door cycle, the keys as forces measured on the
// body, the engine sounds' counter, and the upkeep that keeps the door spot, damping and lights.
#include "tests/game/GameVehicleSupport.h"

namespace {

using namespace gamevehicle;

constexpr int32_t kW = 87, kA = 65, kS = 83, kD = 68, kSpace = 32;

class GameVehicleDriving : public GameVehicle {
protected:
    // A car of the model, the player already at its wheel.
    CInstance* Driven(int32_t object = obj::obj_Car1, double angle = 0) {
        StartCity();
        CInstance* car = Make(object, 5000, 5000, angle);
        // As the missions put the player into a car.
        SetVar(car, "Driving", 2);
        SetVar(car, "Forward", 1);
        SetVar(car, "AudioEngine", 0);
        SetVar(car, "NPC", 0);
        SetGlobal("InCar", 1);
        SetGlobal("Car", Num(car, "id"));
        // Keys count from the second frame of a room on.
        Frames(1);
        return car;
    }
};

TEST_F(GameVehicleDriving, TheAcceleratorDrivesForwardsBelowTopSpeed) {
    CInstance* car = Driven();
    const double x0 = Num(car, "x");
    Hold(kW, 60);
    EXPECT_GT(Num(car, "x") - x0, 100) << "forwards along +x";
    EXPECT_NEAR(Num(car, "y"), 5000, 2);
    EXPECT_GT(Num(car, "phy_speed"), 5);
    EXPECT_LT(Num(car, "phy_speed"), 36);
    EXPECT_GT(Global("Speed").Real(), 5) << "the camera's speed, as the Step last saw it";
    EXPECT_DOUBLE_EQ(Num(car, "AudioEngine"), 60);
    EXPECT_TRUE(Var(car, "Forward") == 1);
    // Held long, the speed settles where the forces meet the damping, and stays bounded.
    SetVar(car, "Spawn", 1);  // far from the camera by then
    Hold(kW, 600);
    EXPECT_LT(Num(car, "phy_speed"), 36.5) << "the speed-keeping force alone carries it just past the top";
    EXPECT_DOUBLE_EQ(Num(car, "AudioEngine"), 92) << "counts up to 92";
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GameVehicleDriving, TheBrakeKeyReversesAStandingCar) {
    CInstance* car = Driven();
    const double x0 = Num(car, "x");
    Hold(kS, 40);
    EXPECT_LT(Num(car, "x"), x0 - 20) << "backwards";
    EXPECT_TRUE(Var(car, "Forward") == -1);
    EXPECT_TRUE(Var(car, "Brake") == 1);
    EXPECT_DOUBLE_EQ(Num(car, "AudioEngine"), 40);
    Frames(1);
    EXPECT_TRUE(Var(car, "Brake") == 0) << "let go";
    EXPECT_DOUBLE_EQ(Num(car, "AudioEngine"), 0) << "idle after more than 15 steps";
    Hold(kS, 10);
    Frames(1);
    EXPECT_DOUBLE_EQ(Num(car, "AudioEngine"), 10) << "a short press leaves the count";
}

TEST_F(GameVehicleDriving, ReversingStraightUpTheScreenNeverCountsAsReverse) {
    CInstance* car = Driven(obj::obj_Car1, 90);
    Hold(kS, 30);
    EXPECT_GT(Num(car, "y"), 5000 + 10) << "down the screen, backwards";
    EXPECT_TRUE(Var(car, "Forward") == 1) << "only the x component is tested";
}

TEST_F(GameVehicleDriving, SteeringTurnsWithSpeedAndRampsUp) {
    CInstance* car = Driven();
    // At a standstill the torque is nothing.
    Hold(kA, 5);
    EXPECT_NEAR(Num(car, "phy_rotation"), 0, 1e-3);
    EXPECT_NEAR(Num(car, "TurnAdd"), 0.375, 1e-9);
    Frames(1);
    EXPECT_NEAR(Num(car, "TurnAdd"), 0.25, 1e-9) << "back at rest once let go";
    Hold(kW, 40);
    KeyDown(kW);
    KeyDown(kA);
    Frames(30);
    EXPECT_NEAR(Num(car, "TurnAdd"), 1, 1e-6) << "0.025 a step for 30 steps";
    EXPECT_LT(Num(car, "phy_rotation"), -5) << "left: counter-clockwise on screen";
    EXPECT_LT(Num(car, "y"), 5000) << "the nose swings up";
    KeyUp(kA);
    Frames(1);
    KeyDown(kD);
    Frames(1);
    EXPECT_NEAR(Num(car, "TurnAdd"), 0.275, 1e-9) << "the ramp starts again";
    KeyUp(kD);
    KeyUp(kW);
}

TEST_F(GameVehicleDriving, TheHandbrakeBrakesAndSlides) {
    CInstance* car = Driven();
    Hold(kW, 60);
    const double fast = Num(car, "phy_speed");
    ASSERT_GT(fast, 5);
    KeyDown(kSpace);
    Frames(1);
    EXPECT_TRUE(Var(car, "Handbrake") == 1);
    EXPECT_TRUE(Var(car, "Brake") == 1);
    EXPECT_NEAR(Num(car, "phy_linear_damping"), 3.8, 1e-6);
    Frames(20);
    KeyUp(kSpace);
    Frames(1);
    EXPECT_TRUE(Var(car, "Handbrake") == 0);
    EXPECT_TRUE(Var(car, "Brake") == 0);
    EXPECT_NEAR(Num(car, "phy_linear_damping"), 5, 1e-6);
}

TEST_F(GameVehicleDriving, AWreckedCarKeepsOnlyItsSteering) {
    CInstance* car = Driven();
    SetVar(car, "Damage", 140);  // the limit itself: not yet wrecked, no longer driven
    Hold(kW, 30);
    EXPECT_LT(Num(car, "phy_speed"), 0.5);
    EXPECT_TRUE(Var(car, "Destroyed") == 0);
    SetVar(car, "Damage", 141);
    Frames(1);
    EXPECT_TRUE(Var(car, "Destroyed") == 1);
    EXPECT_DOUBLE_EQ(Var(car, "alarm", 1).Real(), 50);
}

TEST_F(GameVehicleDriving, TheCountdownFreezesEveryCar) {
    CInstance* car = Driven();
    SetGlobal("Countdown", 1);
    SetVar(car, "Damage", 500);
    SetVar(car, "CollisionBreak", 5);
    Hold(kW, 20);
    EXPECT_NEAR(Num(car, "phy_speed"), 0, 1e-6);
    EXPECT_TRUE(Var(car, "Destroyed") == 0) << "not even the wreck trigger";
    EXPECT_TRUE(Var(car, "CollisionBreak") == 5);
}

// Getting in takes a car from its driver: the player goes on the 12th step, the driver gets out,
// and the car is the player's on the 18th.
TEST_F(GameVehicleDriving, GettingInThrowsTheDriverOut) {
    StartCity(5000, 5000, true);
    CInstance* car = Make(obj::obj_Car4, 5000, 5400);
    SetVar(car, "NPC", 1);
    SetVar(car, "Driving", 1);
    Frames(11);
    EXPECT_NE(First(obj::obj_Player), nullptr);
    EXPECT_TRUE(Global("InCar") == 0);
    Frames(1);
    EXPECT_EQ(First(obj::obj_Player), nullptr);
    EXPECT_TRUE(Global("InCar") == 1);
    CInstance* driver = First(obj::obj_NPC);
    ASSERT_NE(driver, nullptr);
    EXPECT_TRUE(Var(driver, "Walk") == 3);
    EXPECT_NEAR(driver->x, Num(car, "EnterX"), 1);
    EXPECT_TRUE(Var(car, "NPC") == 0);
    Frames(5);
    EXPECT_TRUE(Var(car, "Driving") == 1);
    Frames(1);
    EXPECT_TRUE(Var(car, "Driving") == 2);
    EXPECT_TRUE(Var(car, "Door") == 0);
    EXPECT_EQ(Count(obj::obj_NPC), 1u) << "one driver per cycle";
}

TEST_F(GameVehicleDriving, ThePoliceDriverComesOutAlarmed) {
    StartCity(5000, 5000, true);
    CInstance* car = Make(obj::obj_Police, 5000, 5400);
    SetVar(car, "NPC", 1);
    SetVar(car, "Driving", 1);
    Frames(12);
    CInstance* cop = First(obj::obj_Cop);
    ASSERT_NE(cop, nullptr);
    EXPECT_TRUE(Var(cop, "Walk") == 3);
    EXPECT_TRUE(Var(cop, "After") == 1);
}

// The get-out key, slow and with the door spot free: the player is back on the 12th step of the
// cycle, and the car empty on the 19th.
TEST_F(GameVehicleDriving, GettingOutPutsThePlayerAtTheDoor) {
    CInstance* car = Driven();
    Frames(1);
    KeyDown(69);
    Frames(1);
    KeyUp(69);
    EXPECT_TRUE(Var(car, "Driving") == 3);
    Frames(11);
    EXPECT_EQ(First(obj::obj_Player), nullptr);
    Frames(1);
    CInstance* p = First(obj::obj_Player);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(Global("InCar") == 0);
    EXPECT_NEAR(p->x, Num(car, "EnterX"), 1);
    Frames(6);
    EXPECT_TRUE(Var(car, "Driving") == 3);
    Frames(1);
    EXPECT_TRUE(Var(car, "Driving") == 0);
    EXPECT_EQ(Count(obj::obj_Player), 1u);
}

TEST_F(GameVehicleDriving, NoGettingOutWhenFastOrBlocked) {
    CInstance* car = Driven();
    Hold(kW, 40);
    Hold(69, 1);
    EXPECT_TRUE(Var(car, "Driving") == 2) << "too fast";
    // The speed-keeping force carries a coasting car on; stop it.
    SetVar(car, "phy_speed_x", 0);
    SetVar(car, "phy_speed_y", 0);
    Frames(1);
    ASSERT_LT(Num(car, "phy_speed"), 4);
    // Another car parked on the door spot.
    Frames(1);
    Make(obj::obj_Car1, Num(car, "EnterX"), Num(car, "EnterY") - 50);
    Frames(1);
    Hold(13, 1);
    EXPECT_TRUE(Var(car, "Driving") == 2) << "door blocked";
}

// The upkeep: the door spot from the body, the damping by speed and handbrake, the countdown.
TEST_F(GameVehicle, UpkeepKeepsDoorDampingAndCountdown) {
    StartCity();
    CInstance* car = Make(obj::obj_Car1, 5000, 5400);
    SetVar(car, "CollisionBreak", 10);
    Frames(1);
    EXPECT_NEAR(Num(car, "EnterX"), 5000 - 25, 0.5);
    EXPECT_NEAR(Num(car, "EnterY"), 5400 - 128, 0.5);
    EXPECT_NEAR(Num(car, "phy_angular_damping"), 13.1, 1e-5);
    EXPECT_NEAR(Num(car, "phy_linear_damping"), 5, 1e-6);
    EXPECT_TRUE(Var(car, "CollisionBreak") == 9);
    SetVar(car, "Handbrake", 1);
    Frames(1);
    EXPECT_NEAR(Num(car, "phy_angular_damping"), 13 / 1.8 + 0.1, 1e-5);
    EXPECT_NEAR(Num(car, "phy_linear_damping"), 3.8, 1e-6);
    Frames(20);
    EXPECT_TRUE(Var(car, "CollisionBreak") == 0) << "never below 0";
    EXPECT_GT(Num(car, "depth"), -500) << "deeper away from the camera";
}

struct LightCase {
    const char* name;
    double time, driving, p2d, destroyed, brake;
    bool head, rear;
    double rearFrame;
};

class GameVehicleLights : public GameVehicle, public ::testing::WithParamInterface<LightCase> {};

TEST_P(GameVehicleLights, SwitchByTimeDriverDentsAndBrake) {
    const LightCase& c = GetParam();
    StartCity();
    CInstance* car = Make(obj::obj_Car1, 5000, 5400);
    SetGlobal("Time", c.time);
    // 1: the player's car in its door cycle, whose keys are not read.
    SetVar(car, "Driving", c.driving);
    SetVar(car, "p2d", c.p2d);
    SetVar(car, "Destroyed", c.destroyed);
    SetVar(car, "Brake", c.brake);
    SetVar(car, "Forward", 1);
    Frames(1);
    CInstance* head = Instance_FindById(int32_t(Num(car, "CarLights")));
    CInstance* rear = Instance_FindById(int32_t(Num(car, "CarLights2")));
    EXPECT_EQ(Var(head, "visible").Real() > 0.5, c.head);
    EXPECT_EQ(Var(rear, "visible").Real() > 0.5, c.rear);
    if (c.rearFrame >= 0) {
        EXPECT_DOUBLE_EQ(Num(rear, "image_single"), c.rearFrame);
    }
    EXPECT_NEAR(head->x, Num(car, "phy_position_x") + Num(car, "CLDIS"), 0.5);
    EXPECT_NEAR(rear->x, Num(car, "phy_position_x") - Num(car, "CLDIS2"), 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameVehicleLights,
    ::testing::Values(LightCase{"NightDriven", 0.8, 1, 0, 0, 0, true, true, 1},
                      LightCase{"NightBraking", 0.8, 1, 0, 0, 1, true, true, 0},
                      LightCase{"NightDentedFront", 0.8, 1, 2, 0, 0, false, true, 1},
                      LightCase{"NightLightDent", 0.8, 1, 1, 0, 0, true, true, 1},
                      LightCase{"NightWrecked", 0.8, 1, 0, 1, 0, false, false, -1},
                      LightCase{"NightNobody", 0.8, 0, 0, 0, 0, false, false, -1},
                      LightCase{"HalfIsDay", 0.5, 1, 0, 0, 0, false, false, 1},
                      LightCase{"DayBraking", 0.2, 1, 0, 0, 1, false, true, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
