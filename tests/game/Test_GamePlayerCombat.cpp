// obj_Player's health and death, melee swings, firing, magazines and reloads, weapon choice by
// key and wheel, and getting into cars, in the city room under scripted input.
#include <cmath>

#include "tests/game/GamePlayerSupport.h"

namespace {

using namespace gameplayer;

constexpr int32_t kLeft = 1;

// Starts the player with the pointer to its right and one frame run, so that input counts.
class GamePlayerCombat : public GamePlayer {
protected:
    void Begin(double pointerDx = 300) {
        StartPlayer();
        MouseAt(int32_t(1000 + pointerDx), 1000);
        Frames(1);
    }
    // One press of the left button: down for one frame, then up.
    void Click() {
        IO_OnMouseDown(kLeft, 0, 0);
        Frames(1);
        IO_OnMouseUp(kLeft, 0, 0);
    }
    static size_t Count(int32_t object) { return All(object).size(); }
};

// Health: the warning, death below 0, regeneration above 0, the ceiling.
struct HealthCase {
    const char* name;
    double health, maxHealth, after;
    bool dies;
};

class GamePlayerHealth : public GamePlayerCombat, public ::testing::WithParamInterface<HealthCase> {};

TEST_P(GamePlayerHealth, OneStep) {
    const HealthCase& c = GetParam();
    Begin();
    SetGlobal("Health", c.health);
    SetGlobal("MaxHealth", c.maxHealth);
    Frames(1);
    EXPECT_NEAR(Global("Health").Real(), c.after, 1e-9);
    EXPECT_EQ(Count(obj::obj_PlayerDead), c.dies ? 1u : 0u);
    EXPECT_EQ(First(obj::obj_Player) == nullptr, c.dies);
    EXPECT_EQ(errors.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(Levels, GamePlayerHealth,
                         ::testing::Values(HealthCase{"LowRegenerates", 49.95, 100, 50.05, false},
                                           HealthCase{"BelowZeroDies", -0.5, 100, 0, true},
                                           HealthCase{"FarBelowZeroDies", -250, 100, 0, true},
                                           HealthCase{"ExactlyZeroStays", 0, 100, 0, false},
                                           HealthCase{"CeilingLowered", 90, 80, 80, false},
                                           HealthCase{"FullStays", 100, 100, 100, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Death: the corpse lies where and how the body faced, the magazine goes back to the reserve,
// police alerts go; the step's later phases still run on the destroyed player.
TEST_F(GamePlayerCombat, DeathLeavesACorpseAndReturnsTheMagazine) {
    Place(obj::obj_Wanted, 0, 0, rm::rm_Game);
    Begin();
    Arm({{1, 1}, {3, 10}}, 3, 5);
    SetVar(player, "Reload", 1);
    SetVar(player, "phy_rotation", -30);
    SetGlobal("Health", -0.5);
    KeyDown(87);
    const double x = Num(player, "x"), y = Num(player, "y");
    Frames(1);
    const std::vector<CInstance*> corpses = All(obj::obj_PlayerDead);
    ASSERT_EQ(corpses.size(), 1u);
    EXPECT_FLOAT_EQ(float(Num(corpses[0], "x")), float(x));
    EXPECT_FLOAT_EQ(float(Num(corpses[0], "y")), float(y));
    EXPECT_NEAR(Num(corpses[0], "image_angle"), 30, 1e-4);
    EXPECT_EQ(First(obj::obj_Wanted), nullptr);
    // The 5 went back; the reload phase, which still runs that step, loads the magazine again.
    EXPECT_DOUBLE_EQ(Weapon(3) + Global("Clip").Real(), 15);
    EXPECT_TRUE(Global("Health") == 0);
    EXPECT_EQ(errors.Take(), "");
}

// Fists: one swing of 15 steps, one hit object 50 px ahead in its eighth step, a lunge.
TEST_F(GamePlayerCombat, FistSwingMakesOneHitInItsEighthStep) {
    Begin();
    Click();  // step 0 of the swing
    EXPECT_TRUE(Var(player, "Punch") == 1);
    EXPECT_TRUE(Var(player, "FireRate") == 2) << "set to 1 by the attack, counted on by the step";
    const double sprite = Num(player, "PunchSprite");
    EXPECT_TRUE(sprite == 932 || sprite == 933);
    EXPECT_GT(Num(player, "phy_speed"), 0) << "the lunge";
    for (int step = 1; step <= 14; ++step) {
        Frames(1);
        EXPECT_EQ(Count(obj::obj_PunchHit), step >= 7 ? 1u : 0u) << "step " << step;
        EXPECT_TRUE(Var(player, "Punch") == (step < 14 ? 1 : 0)) << "step " << step;
    }
    CInstance* hit = First(obj::obj_PunchHit);
    ASSERT_NE(hit, nullptr);
    EXPECT_DOUBLE_EQ(Num(hit, "From"), Num(player, "id"));
    EXPECT_EQ(Count(obj::obj_BatHit), 0u);
    EXPECT_TRUE(Var(First(obj::obj_Camera), "Shake").Kind() != VALUE_REAL) << "fists do not shake the view";
}

// The bat swings the way the player faces and shakes the view; the body does not turn.
TEST_F(GamePlayerCombat, BatHitsFiftyPixelsAlongTheFacing) {
    Begin(0);
    MouseAt(1000, 600);  // straight above
    Arm({{1, 1}, {2, 1}}, 2);
    SetVar(player, "dir", -90);
    Click();
    EXPECT_TRUE(Var(First(obj::obj_Camera), "Shake") == 6);
    EXPECT_TRUE(Var(First(obj::obj_Camera), "Shake2") == 15);
    EXPECT_NEAR(Num(player, "phy_rotation"), 0, 1e-6);
    Frames(7);
    CInstance* hit = First(obj::obj_BatHit);
    ASSERT_NE(hit, nullptr);
    EXPECT_NEAR(Num(hit, "x"), Num(player, "x"), 1e-3);
    EXPECT_NEAR(Num(hit, "y"), Num(player, "y") - 50, 1e-3);
}

// Holding the button: every weapon attacks once in WeaponFR steps until its magazine is empty.
struct GunCase {
    const char* name;
    int slot, object, delay, magazine, perShot;
    double shake, shake2;
};

class GamePlayerGuns : public GamePlayerCombat, public ::testing::WithParamInterface<GunCase> {};

TEST_P(GamePlayerGuns, FireOncePerDelayUntilTheMagazineIsEmpty) {
    const GunCase& c = GetParam();
    // The projectiles stay as made: what they do (a grenade bursts within reach of the pointer)
    // is the hits' business and needs the controller's particles, which this room lacks.
    Passive(c.object);
    Begin(400);
    Arm({{1, 1}, {c.slot, 200}}, c.slot);
    Frames(1);  // the magazine is filled
    ASSERT_DOUBLE_EQ(Global("Clip").Real(), c.magazine);
    IO_OnMouseDown(kLeft, 0, 0);
    std::vector<int> shots;
    size_t before = 0;
    for (int frame = 0; frame < c.delay * c.magazine; ++frame) {  // ends before the reload is done
        Frames(1);
        const size_t now = Count(c.object);
        if (now != before) {
            EXPECT_EQ(now - before, size_t(c.perShot)) << "frame " << frame;
            shots.push_back(frame);
        }
        before = now;
    }
    ASSERT_EQ(shots.size(), size_t(c.magazine));
    for (size_t n = 1; n < shots.size(); ++n) EXPECT_EQ(shots[n] - shots[n - 1], c.delay) << "shot " << n;
    EXPECT_TRUE(Var(First(obj::obj_Camera), "Shake2") == c.shake2);
    CInstance* shot = First(c.object);
    ASSERT_NE(shot, nullptr);
    EXPECT_DOUBLE_EQ(Num(shot, "From"), Num(player, "id"));
    EXPECT_EQ(errors.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Weapons, GamePlayerGuns,
    ::testing::Values(GunCase{"Pistol", 3, obj::obj_PistolBullet, 15, 7, 1, 4, 20},
                      GunCase{"Shotgun", 4, obj::obj_ShotgunBullet, 40, 2, 2, 5, 25},
                      GunCase{"Uzi", 5, obj::obj_UziBullet, 5, 30, 1, 3, 25},
                      GunCase{"Rifle", 6, obj::obj_RifleBullet, 9, 30, 1, 3, 30},
                      GunCase{"Sniper", 7, obj::obj_SniperBullet, 75, 5, 1, 5, 30},
                      GunCase{"GrenadeLauncher", 8, obj::obj_Grenade, 100, 3, 1, 15, 60}),
    [](const auto& info) { return std::string(info.param.name); });

// A shot leaves from the muzzle point, turned with the player; aimed while hs is 1.
TEST_F(GamePlayerCombat, ShotLeavesTheMuzzleAndCarriesTheAim) {
    Begin(400);
    Arm({{1, 1}, {3, 20}}, 3);
    Frames(1);
    SetGlobal("hs", 1);
    const double x = Num(player, "x"), y = Num(player, "y");
    Click();
    CInstance* shot = First(obj::obj_PistolBullet);
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(Var(shot, "hs") == 1);
    EXPECT_NEAR(Num(shot, "phy_rotation"), 0, 1e-9);
    // dir 0: d = |(50, 4)|, a = 360 - atan(4 / 50); the bullet has since moved along x only.
    EXPECT_NEAR(Num(shot, "y"), y + 4, 1e-3);
    EXPECT_GT(Num(shot, "x"), x + 50);
    EXPECT_DOUBLE_EQ(Global("Clip").Real(), 6);
}

TEST_F(GamePlayerCombat, GrenadeNeedsTheCursorBeyondTwoHundredPixels) {
    Begin(150);
    Arm({{1, 1}, {8, 20}}, 8);
    Frames(1);
    Click();
    EXPECT_EQ(Count(obj::obj_Grenade), 0u);
    EXPECT_DOUBLE_EQ(Global("Clip").Real(), 3) << "a blocked attack changes nothing";
    MouseAt(1000, 1400);
    Frames(1);
    Click();
    ASSERT_EQ(Count(obj::obj_Grenade), 1u);
    EXPECT_DOUBLE_EQ(Num(First(obj::obj_Grenade), "PointX"), 1000);
    EXPECT_DOUBLE_EQ(Num(First(obj::obj_Grenade), "PointY"), 1400);
}

// A carried chair is thrown instead of any attack, once per press.
TEST_F(GamePlayerCombat, ChairIsThrownOncePerPress) {
    Begin(400);
    Arm({{1, 1}, {3, 20}}, 3);
    Frames(1);
    SetVar(player, "Throw", 1);
    SetVar(player, "FireRate", 3);
    IO_OnMouseDown(kLeft, 0, 0);
    Frames(3);
    EXPECT_EQ(Count(obj::obj_ThrowHit), 1u);
    EXPECT_EQ(Count(obj::obj_PistolBullet), 0u) << "the held button is cleared by the throw";
    EXPECT_TRUE(Var(player, "Throw") == 0);
    CInstance* chair = First(obj::obj_ThrowHit);
    EXPECT_DOUBLE_EQ(Num(chair, "From"), Num(player, "id"));
    EXPECT_GT(Num(chair, "phy_speed"), 0) << "pushed along its facing";
    EXPECT_DOUBLE_EQ(Global("Clip").Real(), 7);
}

// Magazine and reload with the pistol's numbers (7 shots, 50 steps).
TEST_F(GamePlayerCombat, LoadingTakesFromTheReserve) {
    struct Case {
        double weapon, clip, left;
    } const cases[] = {{15, 7, 8}, {4, 3, 1}, {1, 0, 1}};
    Begin();
    for (const Case& c : cases) {
        Arm({{1, 1}, {3, c.weapon}}, 3);
        SetVar(player, "Reload", 0);
        Frames(1);
        EXPECT_DOUBLE_EQ(Global("Clip").Real(), c.clip) << c.weapon;
        EXPECT_DOUBLE_EQ(Weapon(3), c.left) << c.weapon;
    }
}

TEST_F(GamePlayerCombat, AnEmptyMagazineReloadsAfterItsTime) {
    Begin();
    Arm({{1, 1}, {3, 21}}, 3);
    SetVar(player, "Reload", 1);
    Frames(1);  // the dry step
    EXPECT_TRUE(Var(player, "Reload") == 2);
    EXPECT_TRUE(Var(player, "ReloadT") == 49);
    SetGlobal("Paused", 1);
    Frames(5);
    EXPECT_TRUE(Var(player, "ReloadT") == 49) << "paused: the timer waits";
    SetGlobal("Paused", 0);
    Frames(49);
    EXPECT_TRUE(Var(player, "Reload") == 2);
    Frames(1);
    EXPECT_TRUE(Var(player, "Reload") == 0) << "fifty steps after the dry step";
    EXPECT_TRUE(Global("Clip") == 0);
    Frames(1);
    EXPECT_TRUE(Global("Clip") == 7);
    EXPECT_DOUBLE_EQ(Weapon(3), 14);
}

TEST_F(GamePlayerCombat, ReloadKeyEmptiesAPartMagazineIntoTheReserve) {
    Begin();
    Arm({{1, 1}, {3, 11}}, 3, 3);
    SetVar(player, "Reload", 1);
    KeyDown(82);
    Frames(1);
    EXPECT_DOUBLE_EQ(Weapon(3), 14);
    EXPECT_TRUE(Global("Clip") == 0);
    EXPECT_TRUE(Var(player, "Reload") == 1);
    KeyUp(82);
    Frames(52);
    EXPECT_TRUE(Global("Clip") == 7);
    EXPECT_DOUBLE_EQ(Weapon(3), 7);
}

TEST_F(GamePlayerCombat, ReloadKeyNeedsRoomAndReserve) {
    struct Case {
        double weapon, clip;
    } const cases[] = {{11, 7}, {1, 3}};
    Begin();
    for (const Case& c : cases) {
        Arm({{1, 1}, {3, c.weapon}}, 3, c.clip);
        SetVar(player, "Reload", 1);
        KeyDown(82);
        Frames(1);
        KeyUp(82);
        EXPECT_DOUBLE_EQ(Weapon(3), c.weapon);
        EXPECT_DOUBLE_EQ(Global("Clip").Real(), c.clip);
        Frames(1);
    }
}

// Choosing weapons with the digit keys, the next-weapon key and the wheel.
struct SelectCase {
    const char* name;
    std::vector<std::pair<int, double>> owned;
    int selected;
    double clip;
    int input;  // a key code, or -1 wheel up, -2 wheel down
    int selectedAfter;
    double clipAfter;
    bool weapons = true;
};

class GamePlayerSelect : public GamePlayerCombat, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(GamePlayerSelect, PicksTheNextOwnedSlot) {
    const SelectCase& c = GetParam();
    Begin();
    SetGlobal("Weapons", c.weapons ? 1 : 0);
    for (int n = 1; n <= 8; ++n) SetGlobal("Weapon", 0, n);
    for (const auto& [slot, value] : c.owned) SetGlobal("Weapon", value, slot);
    SetGlobal("SelWeapon", c.selected);
    SetGlobal("Clip", c.clip);
    SetVar(player, "Reload", 1);
    const double before = Weapon(c.selected);
    // The wheel works while paused too; pausing keeps the step from loading the new magazine.
    if (c.input < 0) SetGlobal("Paused", 1);
    if (c.input == -1) IO_OnWheelUp();
    else if (c.input == -2) IO_OnWheelDown();
    else KeyDown(c.input);
    Frames(1);
    EXPECT_DOUBLE_EQ(Global("SelWeapon").Real(), c.selectedAfter);
    EXPECT_DOUBLE_EQ(Global("Clip").Real(), c.clipAfter);
    if (c.clip > 0 && c.clipAfter == 0) {
        EXPECT_DOUBLE_EQ(Weapon(c.selected), before + c.clip) << "the magazine went back";
        EXPECT_TRUE(Var(player, "Reload") == 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, GamePlayerSelect,
    ::testing::Values(
        SelectCase{"KeyOfAnUnownedSlot", {{1, 1}, {3, 10}}, 3, 5, 52, 3, 5},
        SelectCase{"KeyOneUnloadsThePistol", {{1, 1}, {3, 10}}, 3, 5, 49, 1, 0},
        SelectCase{"KeyOfAnOwnedSlot", {{1, 1}, {4, 3}}, 1, 0, 52, 4, 0},
        SelectCase{"NextKeyWrapsToTheFists", {{1, 1}, {6, 10}}, 6, 0, 81, 1, 0},
        SelectCase{"NextKeyAloneStays", {{1, 1}}, 1, 0, 81, 1, 0},
        SelectCase{"KeysOffWithoutWeapons", {{1, 1}, {3, 10}}, 3, 5, 49, 3, 5, false},
        SelectCase{"WheelUpSkipsToThree", {{1, 1}, {3, 5}, {7, 5}}, 1, 0, -1, 3, 0},
        SelectCase{"WheelDownWrapsToSeven", {{1, 1}, {3, 5}, {7, 5}}, 1, 0, -2, 7, 0},
        SelectCase{"WheelAloneUnloads", {{3, 10}}, 3, 4, -1, 3, 0},
        SelectCase{"WheelOffWithoutWeapons", {{1, 1}, {3, 10}}, 3, 4, -1, 3, 4, false},
        SelectCase{"WheelSelectsAnEmptyFirearm", {{1, 1}, {2, 0}, {3, 1}}, 1, 0, -1, 3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Getting into a car: the nearest car's door within 300 px starts a walk to it.
class GamePlayerCars : public GamePlayerCombat {
protected:
    // The car of the object placed at x, its door `door` px right of the player's box (right
    // edge 1049).
    CInstance* CarWithDoorAt(double door, int32_t object = obj::obj_Car1, double x = -1) {
        // The car placed nearest x (cars placed overlapping push each other apart).
        CInstance* car = nullptr;
        for (CInstance* c : All(object))
            if (x < 0 || !car || std::fabs(Num(c, "xstart") - x) < std::fabs(Num(car, "xstart") - x)) car = c;
        EXPECT_NE(car, nullptr);
        DoorAt(car, 1049 + door);
        SetVar(car, "Destroyed", 0);
        SetVar(car, "Driving", 0);
        return car;
    }
    // A car's Step keeps its door spot with its body: the body moves so that the door (128 px to
    // its left, 25 px back) is at (x, 1000). A car without a body keeps what is written.
    static void DoorAt(CInstance* car, double x) {
        if (Var(car, "phy_position_x").IsNumber()) {
            SetVar(car, "phy_position_x", x + 25);
            SetVar(car, "phy_position_y", 1000 + 128);
        }
        SetVar(car, "EnterX", x);
        SetVar(car, "EnterY", 1000);
    }
    void PressEnter() {
        KeyDown(69);
        Frames(1);
        KeyUp(69);
    }
};

TEST_F(GamePlayerCars, DoorAt299StartsTheWalkUnlessPaused) {
    Place(obj::obj_Car1, 1400, 1000, rm::rm_Game);
    Begin();
    CInstance* car = CarWithDoorAt(299);
    SetGlobal("Paused", 1);
    PressEnter();
    EXPECT_TRUE(Var(player, "GetIn") == 0) << "paused: the key finds nothing";
    SetGlobal("Paused", 0);
    PressEnter();
    EXPECT_DOUBLE_EQ(Global("Car").Real(), Num(car, "id"));
    EXPECT_TRUE(Var(player, "GetIn") == 1);
    EXPECT_TRUE(Var(player, "GetInTimer") == 0);
}

TEST_F(GamePlayerCars, DoorAt300OnlyChoosesTheCar) {
    Place(obj::obj_Car1, 1400, 1000, rm::rm_Game);
    Begin();
    CInstance* car = CarWithDoorAt(300);
    PressEnter();
    EXPECT_DOUBLE_EQ(Global("Car").Real(), Num(car, "id"));
    EXPECT_TRUE(Var(player, "GetIn") == 0);
}

// Only the nearest car counts: a wreck there blocks a good car 50 px farther.
TEST_F(GamePlayerCars, AWreckNearestStopsEverything) {
    Place(obj::obj_Car1, 1200, 1000, rm::rm_Game);
    Place(obj::obj_Car1, 1250, 1000, rm::rm_Game);
    Begin();
    CInstance* wreck = CarWithDoorAt(100, obj::obj_Car1, 1200);
    CarWithDoorAt(50, obj::obj_Car1, 1250);
    SetVar(wreck, "Destroyed", 2);
    SetGlobal("Car", -4);
    PressEnter();
    EXPECT_TRUE(Var(player, "GetIn") == 0);
    EXPECT_TRUE(Global("Car") == -4);
}

// obj_EnemyCar1 is told by its exact name; obj_EnemyCar is an ordinary car here.
class GamePlayerEnemyCars : public GamePlayerCars, public ::testing::WithParamInterface<std::pair<int32_t, double>> {};

TEST_P(GamePlayerEnemyCars, OnlyTheNamedOneIsRefused) {
    const auto [object, getIn] = GetParam();
    Place(object, 1200, 1000, rm::rm_Game);
    Begin();
    CarWithDoorAt(100, object);
    PressEnter();
    EXPECT_TRUE(Var(player, "GetIn") == getIn);
}

INSTANTIATE_TEST_SUITE_P(Objects, GamePlayerEnemyCars,
                         ::testing::Values(std::pair{int32_t(obj::obj_EnemyCar1), 0.0},
                                           std::pair{int32_t(obj::obj_EnemyCar), 1.0}));

TEST_F(GamePlayerCars, ACarThatDrivesOffIsGivenUpInTheThirtyFirstStep) {
    Place(obj::obj_Car1, 1400, 1000, rm::rm_Game);
    Begin();
    CInstance* car = CarWithDoorAt(250);
    PressEnter();
    ASSERT_TRUE(Var(player, "GetIn") == 1);
    for (int step = 1; step <= 31; ++step) {
        // The door keeps 320 px ahead of the player's box.
        DoorAt(car, Num(player, "bbox_right") + 321);
        Frames(1);
        EXPECT_TRUE(Var(player, "GetIn") == (step < 31 ? 1 : 0)) << "step " << step;
    }
    EXPECT_TRUE(Var(player, "GetInTimer") == 0);
}

TEST_F(GamePlayerCars, AMovementKeyGivesTheWalkUpAfterThirtySteps) {
    beforeStart = [] { SetGlobal("Controls", 0); };
    Place(obj::obj_Car1, 1400, 1000, rm::rm_Game);
    Begin();
    CarWithDoorAt(250);
    PressEnter();
    KeyDown(65);
    for (int step = 1; step <= 31; ++step) {
        Frames(1);
        EXPECT_TRUE(Var(player, "GetIn") == (step < 31 ? 1 : 0)) << "step " << step;
    }
}

TEST_F(GamePlayerCars, ArrivalHandsOverToTheCarAndTogglesTheBanner) {
    Place(obj::obj_Car1, 1400, 1000, rm::rm_Game);
    Begin();
    CInstance* car = CarWithDoorAt(-60);  // inside the player's box
    SetVar(car, "Driving", 6);
    PressEnter();
    Frames(1);
    EXPECT_TRUE(Var(player, "GetIn") == 1) << "a car driven as 6 is not taken";
    SetVar(car, "Driving", 0);
    Frames(1);
    EXPECT_TRUE(Var(player, "GetIn") == 2);
    EXPECT_TRUE(Var(car, "Driving") == 1);
    EXPECT_EQ(Count(obj::obj_CarNames), 1u);
    SetVar(player, "GetIn", 1);
    Frames(1);
    EXPECT_EQ(Count(obj::obj_CarNames), 0u) << "a second arrival removes the banner";
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace
