// Crashes and wrecks: the damage of the first fast contact of a series, the dent on the side hit,
// the latch and its alarm, the police alert; the wreck's explosion with its timers, the player
// dying inside, and the speed samples.
#include <algorithm>
#include <cmath>

#include "tests/game/GameVehicleSupport.h"

namespace {

using namespace gamevehicle;

class GameVehicleCrash : public GameVehicle {
protected:
    // A car sent at the given speed (px a step) along +x into a parked car 500 px ahead.
    std::pair<CInstance*, CInstance*> Crash(double speed, int32_t object = obj::obj_Car1) {
        StartCity();
        CInstance* moving = Make(object, 5000, 5400);
        CInstance* parked = Make(obj::obj_Car7, 5500, 5400);
        SetVar(moving, "phy_speed_x", speed);
        return {moving, parked};
    }
    // Frames until the moving car's latch closes (the first counting contact), at most n.
    bool UntilDamaged(CInstance* car, int n) {
        for (int i = 0; i < n; ++i) {
            Frames(1);
            if (Var(car, "DamageReady") == 0) return true;
        }
        return false;
    }
};

// The speeds are read after the world's step: the car that ran into the other is slow by then and
// takes nothing; the car it shoved away is fast, and takes the damage on its rear.
TEST_F(GameVehicleCrash, TheShovedCarTakesTheDamageOnItsRear) {
    auto [car, parked] = Crash(30);
    ASSERT_TRUE(UntilDamaged(parked, 60));
    const double s = Num(parked, "phy_speed"), t = Num(car, "phy_speed");
    EXPECT_GT(s, 5);
    EXPECT_NEAR(Num(parked, "Damage"), (s + 1) / 2 + (t + 1) / 2, 1e-9);
    EXPECT_DOUBLE_EQ(Num(car, "Damage"), 0) << "slow after the step";
    EXPECT_DOUBLE_EQ(Var(parked, "alarm", 0).Real(), 10);
    EXPECT_DOUBLE_EQ(Num(parked, "pds"), std::min(3.0, std::max(1.0, std::nearbyint((s + 1) / 6))));
    EXPECT_GE(Num(parked, "p1d") + Num(parked, "p3d"), 1) << "hit from behind";
    EXPECT_DOUBLE_EQ(Num(parked, "p2d") + Num(parked, "p4d"), 0);
    const double cpd = Num(parked, "cpd");
    EXPECT_TRUE(cpd > 90 || cpd < -90) << cpd;
    // The contact goes on for a few steps; only the first counted.
    const double damage = Num(parked, "Damage");
    Frames(3);
    EXPECT_DOUBLE_EQ(Num(parked, "Damage"), damage);
    // Ten quiet steps re-open the latch.
    Frames(40);
    EXPECT_TRUE(Var(parked, "DamageReady") == 1);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GameVehicleCrash, ASlowContactDealsNoDamage) {
    auto [car, parked] = Crash(3);
    Frames(200);
    EXPECT_DOUBLE_EQ(Num(car, "Damage"), 0);
    EXPECT_TRUE(Var(car, "DamageReady") == 1);
    EXPECT_FALSE(Var(car, "pds").IsNumber()) << "the event ends before the dent step";
}

TEST_F(GameVehicleCrash, APoliceCarShovedByThePlayersCarGivesChase) {
    StartCity();
    CInstance* mine = Make(obj::obj_Car1, 5000, 5400);
    CInstance* police = Make(obj::obj_Police, 5500, 5400);
    SetVar(police, "Driving", 4);
    SetVar(police, "NPC", 1);
    SetVar(police, "DamageReady", 0);  // the alert does not wait for the latch
    SetGlobal("Car", Num(mine, "id"));
    SetVar(mine, "phy_speed_x", 30);
    for (int i = 0; i < 60 && !(Var(police, "Driving") == 4.1); ++i) Frames(1);
    EXPECT_TRUE(Var(police, "Driving") == 4.1);
    EXPECT_TRUE(Var(police, "PoliceAlert") == 1);
    EXPECT_DOUBLE_EQ(Num(police, "Damage"), 0) << "the latch was closed";
}

TEST_F(GameVehicleCrash, TheWreckExplodesFiftyStepsLaterAndKillsThePlayerInside) {
    StartCity();
    CInstance* car = Make(obj::obj_Car1, 5000, 5400);
    SetVar(car, "Driving", 2);
    SetVar(car, "AudioEngine", 0);
    SetGlobal("InCar", 1);
    SetGlobal("Car", Num(car, "id"));
    SetVar(car, "Damage", 141);
    Frames(1);
    EXPECT_TRUE(Var(car, "Destroyed") == 1);
    Frames(49);
    EXPECT_TRUE(Var(car, "Destroyed") == 1);
    Frames(1);
    EXPECT_TRUE(Var(car, "Destroyed") == 2);
    EXPECT_EQ(Count(obj::obj_Explosion), 15u);
    EXPECT_EQ(Count(obj::obj_ExplosionLight), 4u);
    EXPECT_EQ(Count(obj::obj_Explosion2), 1u);
    EXPECT_TRUE(Global("Health") == 0);
    EXPECT_TRUE(Global("PlayerDead") == 1);
    EXPECT_TRUE(Global("InCar") == 0);
    EXPECT_TRUE(Var(car, "Driving") == 0);
    EXPECT_DOUBLE_EQ(Global("Car").Real(), Num(car, "id")) << "Car keeps the wreck";
    const double second = Var(car, "alarm", 3).Real();
    EXPECT_GE(second, 19);
    EXPECT_LE(second, 30);
    EXPECT_TRUE(Exists(Num(car, "id"))) << "the wreck stays";
    // It explodes once: the trigger needs Destroyed 0.
    Frames(60);
    EXPECT_EQ(Count(obj::obj_Explosion2), 1u);
}

TEST_F(GameVehicleCrash, AnEmptyCarExplodesWithoutTouchingThePlayer) {
    StartCity();
    CInstance* car = Make(obj::obj_Car9, 5000, 5400);
    SetVar(car, "Damage", 200);
    Frames(51);
    EXPECT_TRUE(Var(car, "Destroyed") == 2);
    EXPECT_TRUE(Global("Health") == 100);
    EXPECT_TRUE(Global("PlayerDead") == 0);
}

TEST_F(GameVehicleCrash, ExplosionsCountInTheStorefront) {
    beforeStart = [] { SetGlobal("steam_api", 1); };
    StartCity();
    CInstance* car = Make(obj::obj_Car9, 5000, 5400);
    SetGlobal("steam_api", 1);
    SetVar(car, "Damage", 200);
    Frames(51);
    EXPECT_TRUE(Var(car, "Destroyed") == 2);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GameVehicle, SpeedIsSampledEveryTenSteps) {
    StartCity();
    CInstance* car = Make(obj::obj_Car1, 5000, 5400);
    SetVar(car, "phy_speed_x", 10);
    Frames(10);
    const double sampled = Num(car, "SpeedCheck");
    EXPECT_GT(sampled, 1);
    EXPECT_DOUBLE_EQ(Var(car, "alarm", 2).Real(), 10);
    Frames(9);
    EXPECT_DOUBLE_EQ(Num(car, "SpeedCheck"), sampled);
    Frames(1);
    EXPECT_LT(Num(car, "SpeedCheck"), sampled) << "the damping slowed it";
}

}  // namespace
