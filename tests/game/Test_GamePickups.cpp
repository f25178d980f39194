// The weapons lying in the world: arming 25 steps after they appear, the rounds or weapon they
// give, the selection of a weapon new to the player when the option says so with the loaded
// magazine given back, and their turning, glow and depth.
#include "tests/game/GameHitSupport.h"

namespace {

using namespace gamehit;

class GamePickups : public GameHit {
protected:
    void SetUp() override { StartRoom(true, 3000, 5000, 3600, 5000); }
    static size_t Count(int32_t object) { return All(object).size(); }
    // A weapon's rounds, counting the magazine when it is the one selected: the player may load
    // a new weapon in the very step it is taken.
    static double Rounds(int slot) {
        const double magazine = Global("SelWeapon").Real() == slot ? Global("Clip").Real() : 0;
        return Global("Weapon", slot).Real() + magazine;
    }
};

struct PickupCase {
    const char* name;
    int32_t object;
    int slot;
    double before, after;  // Weapon[slot]
    double autoSwitch;
    int selected;  // the slot selected before; 3 with a loaded pistol
    double clip;
    int selectedAfter;
};

class GamePickup : public GamePickups, public ::testing::WithParamInterface<PickupCase> {};

TEST_P(GamePickup, CreditsTheSlotAndSwitchesToANewWeapon) {
    const PickupCase& c = GetParam();
    for (int n = 2; n <= 8; ++n) SetGlobal("Weapon", 0, n);
    SetGlobal("Weapon", 20, 3);
    SetGlobal("Weapon", c.before, c.slot);
    SetGlobal("SelWeapon", c.selected);
    SetGlobal("AutoSwitch", c.autoSwitch);
    Frames(1);
    // The player's own step has loaded what it could; the test sets the magazine it wants.
    SetGlobal("Clip", c.clip);
    SetVar(player, "Reload", 1);
    const double pistolReserve = Global("Weapon", 3).Real();
    Create(c.object, 3000, 5000);
    Frames(24);
    ASSERT_EQ(Count(c.object), 1u) << "not armed yet";
    Frames(1);
    EXPECT_EQ(Count(c.object), 0u);
    const bool switched = c.selectedAfter != c.selected;
    EXPECT_DOUBLE_EQ(Rounds(c.slot), c.after);
    EXPECT_DOUBLE_EQ(Global("SelWeapon").Real(), c.selectedAfter);
    if (switched && c.clip > 0) {
        // The magazine went back to the pistol.
        EXPECT_DOUBLE_EQ(Global("Weapon", 3).Real(), pistolReserve + c.clip);
    } else if (!switched) {
        if (c.slot != 3) EXPECT_DOUBLE_EQ(Global("Weapon", 3).Real(), pistolReserve);
        EXPECT_DOUBLE_EQ(Global("Clip").Real(), c.clip);
    }
    EXPECT_EQ(errors.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Weapons, GamePickup,
    ::testing::Values(PickupCase{"FirstPistol", obj::obj_Pistol, 3, 0, 7, 1, 1, 0, 3},
                      PickupCase{"Shotgun", obj::obj_Shotgun, 4, 0, 6, 1, 3, 4, 4},
                      PickupCase{"Uzi", obj::obj_Uzi, 5, 0, 30, 1, 3, 4, 5},
                      PickupCase{"Rifle", obj::obj_Rifle, 6, 0, 30, 1, 1, 0, 6},
                      PickupCase{"Sniper", obj::obj_Sniper, 7, 0, 3, 1, 3, 0, 7},
                      PickupCase{"GrenadeLauncher", obj::obj_GrenadeLauncher, 8, 0, 3, 1, 3, 2, 8},
                      PickupCase{"BatWithALoadedPistol", obj::obj_Bat, 2, 0, 1, 1, 3, 5, 2},
                      PickupCase{"OwnedAddsRoundsOnly", obj::obj_Uzi, 5, 12, 42, 1, 3, 4, 3},
                      PickupCase{"OwnedBatStaysOne", obj::obj_Bat, 2, 1, 1, 1, 3, 4, 3},
                      PickupCase{"OptionOff", obj::obj_Rifle, 6, 0, 30, 0, 3, 4, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Two of one weapon taken in one step: the first finds it new and may switch, the second only
// adds its rounds.
TEST_F(GamePickups, TwoOfAKindInOneStep) {
    SetGlobal("Weapon", 0, 4);
    SetGlobal("SelWeapon", 1);
    SetGlobal("AutoSwitch", 1);
    Create(obj::obj_Shotgun, 3000, 5000);
    Create(obj::obj_Shotgun, 3010, 5000);
    Frames(25);
    EXPECT_EQ(Count(obj::obj_Shotgun), 0u);
    EXPECT_DOUBLE_EQ(Rounds(4), 12);
    EXPECT_DOUBLE_EQ(Global("SelWeapon").Real(), 4);
}

// Away from the player it waits, turning a degree a step, glowing every 50 steps, drawn deeper
// the farther it lies from the camera.
TEST_F(GamePickups, WaitsTurningAndGlowing) {
    CInstance* pickup = Create(obj::obj_Sniper, 4600, 5000);
    EXPECT_DOUBLE_EQ(Num(pickup, "Shadow"), 0);
    EXPECT_DOUBLE_EQ(Num(pickup, "Height"), 10);
    EXPECT_DOUBLE_EQ(Num(pickup, "Depth"), -50);
    EXPECT_DOUBLE_EQ(Num(pickup, "Ready"), 0);
    Frames(10);
    EXPECT_NEAR(Num(pickup, "phy_rotation"), 10, 1e-3);
    const double gap = qvl::fn::distance_to_point(qvl::Scope(pickup, pickup), 3600, 5000).Real();
    EXPECT_NEAR(Num(pickup, "depth"), -50 + gap, 2) << "measured as the box turns";
    Frames(15);
    EXPECT_DOUBLE_EQ(Num(pickup, "Ready"), 1);
    EXPECT_DOUBLE_EQ(Var(pickup, "alarm", 0).Real(), 50);
    Frames(100);
    EXPECT_EQ(Count(obj::obj_Sniper), 1u);
    EXPECT_DOUBLE_EQ(Var(pickup, "alarm", 0).Real(), 50);
}

// A pick-up made under the player by a death is taken 25 steps later.
TEST_F(GamePickups, ADropUnderThePlayerIsTakenOnceArmed) {
    SetGlobal("Weapon", 0, 6);
    const double id = Id(Create(obj::obj_Rifle, 3020, 5000));
    Frames(24);
    EXPECT_TRUE(Alive(id));
    EXPECT_DOUBLE_EQ(Global("Weapon", 6).Real(), 0);
    Frames(1);
    EXPECT_FALSE(Alive(id));
    EXPECT_DOUBLE_EQ(Rounds(6), 30);
}

}  // namespace
