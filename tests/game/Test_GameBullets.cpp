// The bullets in flight and on what they touch: who hears a shot, the shooter's own bullet, the
// sniper bullet's pass-through, head shots, dying bodies, the police near the player, police cars
// near the player's shots, the tracer's fade and the muzzle flash.
#include "tests/game/GameHitSupport.h"

namespace {

using namespace gamehit;

class GameBullets : public GameHit {
protected:
    void SetUp() override { StartRoom(true, 3000, 5000, 5000, 5000); }
    static size_t Count(int32_t object) { return All(object).size(); }
};

// The alert of a new shot, by the boxes' distance: enemies under 1000, passers-by (not officers of
// obj_Cop itself) under 600, only those still calm.
struct AlertCase {
    const char* name;
    int32_t shot, target;
    double walk, gap, after;
};

class GameBulletAlert : public GameBullets, public ::testing::WithParamInterface<AlertCase> {};

TEST_P(GameBulletAlert, ReachesTheCalmWithinItsRange) {
    const AlertCase& c = GetParam();
    CInstance* who = Character(c.target, 8000, 5000);
    // A first shot finds the distance; the second is made that much farther or nearer.
    CInstance* probe = Strike(c.shot, 7000, 5000);
    const double measured = Gap(who, probe);
    SetVar(who, "Walk", c.walk);
    CInstance* shot = Strike(c.shot, 7000 - (c.gap - measured), 5000);
    ASSERT_DOUBLE_EQ(Gap(who, shot), c.gap);
    EXPECT_DOUBLE_EQ(Num(who, "Walk"), c.after);
    EXPECT_EQ(errors.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Distances, GameBulletAlert,
    ::testing::Values(AlertCase{"EnemyAt900", obj::obj_PistolBullet, obj::obj_Enemy1, 1, 900, 2},
                      AlertCase{"EnemyAt999", obj::obj_UziBullet, obj::obj_Enemy1, 1, 999, 2},
                      AlertCase{"EnemyAt1000", obj::obj_RifleBullet, obj::obj_Enemy1, 1, 1000, 1},
                      AlertCase{"BossAt500", obj::obj_SniperBullet, obj::obj_Kubo, 0, 500, 2},
                      AlertCase{"EnemyAlreadyDying", obj::obj_PistolBullet, obj::obj_Enemy1, 3, 100, 3},
                      AlertCase{"PedestrianAt599", obj::obj_ShotgunBullet, obj::obj_NPC, 1, 599, 2.2},
                      AlertCase{"PedestrianAt600", obj::obj_PistolBullet, obj::obj_NPC, 1, 600, 1},
                      AlertCase{"PedestrianAlreadyAlert", obj::obj_PistolBullet, obj::obj_Smoker, 2, 10, 2},
                      AlertCase{"OfficerNever", obj::obj_PistolBullet, obj::obj_Cop, 0, 10, 0},
                      AlertCase{"RiotPolice", obj::obj_PistolBullet, obj::obj_CopRiot, 0, 10, 2.2},
                      AlertCase{"Paramedic", obj::obj_PistolBullet, obj::obj_04, 0, 10, 2.2},
                      AlertCase{"CompanionEnemy", obj::obj_BorisBullet, obj::obj_Enemy1, 0, 900, 2},
                      AlertCase{"CompanionNotPedestrian", obj::obj_BorisBullet, obj::obj_NPC, 0, 10, 0},
                      AlertCase{"GrenadePedestrian", obj::obj_Grenade, obj::obj_NPC, 0, 500, 2.2},
                      AlertCase{"BlastEnemy", obj::obj_Explode, obj::obj_Enemy1, 0, 999, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A hit on its own maker does nothing: the shooter's bullet, the striker's punch, the thrower's
// chair, the launcher's grenade fly on.
class GameOwnHit : public GameBullets, public ::testing::WithParamInterface<int32_t> {};

TEST_P(GameOwnHit, SparesItsMaker) {
    const int32_t object = GetParam();
    CInstance* enemy = Character(obj::obj_Enemy1, 4500, 5000);
    CInstance* officer = Character(obj::obj_Cop, 6000, 5000);
    const double shots[] = {Id(Strike(object, 3000, 5000, Id(player))), Id(Strike(object, 4500, 5000, Id(enemy))),
                            Id(Strike(object, 6000, 5000, Id(officer)))};
    for (double id : shots) SetVar(Instance_FindById(int32_t(id)), "PointX", 0);
    Frames(1);
    EXPECT_DOUBLE_EQ(Global("Health").Real(), 100);
    for (CInstance* who : {enemy, officer}) {
        EXPECT_DOUBLE_EQ(Num(who, "Health"), 100);
        EXPECT_DOUBLE_EQ(Num(who, "After"), 0);
    }
    EXPECT_EQ(Count(obj::obj_BloodFloor), 0u);
    for (double id : shots) EXPECT_TRUE(Alive(id));
    EXPECT_EQ(errors.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(Makers, GameOwnHit,
                         ::testing::Values(obj::obj_PistolBullet, obj::obj_ShotgunBullet, obj::obj_UziBullet,
                                           obj::obj_RifleBullet, obj::obj_SniperBullet, obj::obj_BorisBullet,
                                           obj::obj_PunchHit, obj::obj_BatHit, obj::obj_ThrowHit, obj::obj_Grenade));

// At the world's speed limit: 80 pixels a step, on through windows and props, stopped by a wall.
TEST_F(GameBullets, FliesThroughWindowsAndPropsAndStopsAtAWall) {
    CInstance* window = Window(3160, 5000);
    CInstance* prop = Prop(3320, 5000);
    Wall(3500, 5000);
    const double shot = Id(Launch(obj::obj_PistolBullet, 3000, 5000, 0, Id(player)));
    Frames(1);
    const double x1 = Num(Instance_FindById(int32_t(shot)), "x");
    Frames(1);
    EXPECT_NEAR(Num(Instance_FindById(int32_t(shot)), "x") - x1, 80, 1e-3);
    Frames(6);
    EXPECT_DOUBLE_EQ(Num(window, "Broken"), 1);
    EXPECT_DOUBLE_EQ(Num(prop, "image_single"), 1);
    EXPECT_FALSE(Alive(shot));
    EXPECT_EQ(errors.Take(), "");
}

// A broken window or a fallen prop is left as it is.
TEST_F(GameBullets, ABrokenWindowOrFallenPropStaysAsItIs) {
    CInstance* window = Window(4000, 5000);
    SetVar(window, "Broken", 2);
    CInstance* prop = Prop(5000, 5000);
    SetVar(prop, "image_single", 1);
    SetVar(prop, "phy_rotation", 12);
    Strike(obj::obj_RifleBullet, 4000, 5000);
    Strike(obj::obj_RifleBullet, 5000, 5000);
    Frames(1);
    EXPECT_DOUBLE_EQ(Num(window, "Broken"), 2);
    EXPECT_DOUBLE_EQ(Num(prop, "image_single"), 1);
    EXPECT_NEAR(Num(prop, "phy_rotation"), 12, 1e-4);
}

// The sniper bullet passes through its first character and ends at the second; a pedestrian and
// an enemy draw on the same count.
TEST_F(GameBullets, SniperBulletEndsAtItsSecondCharacter) {
    CInstance* pedestrian = Character(obj::obj_NPC, 3000 + 4 * 80, 5000);
    CInstance* enemy = Character(obj::obj_Enemy1, 3000 + 8 * 80, 5000, 300);
    CInstance* beyond = Character(obj::obj_Enemy1, 3000 + 12 * 80, 5000);
    const double shot = Id(Launch(obj::obj_SniperBullet, 3000, 5000, 0, Id(player)));
    Frames(5);
    ASSERT_TRUE(Alive(shot));
    EXPECT_DOUBLE_EQ(Num(Instance_FindById(int32_t(shot)), "Hit"), 1);
    EXPECT_LE(Num(pedestrian, "Health"), 100 - 120);
    Frames(4);
    EXPECT_FALSE(Alive(shot));
    EXPECT_LE(Num(enemy, "Health"), 300 - 120);
    EXPECT_GT(Num(enemy, "Health"), 300 - 150);
    Frames(4);
    EXPECT_DOUBLE_EQ(Num(beyond, "Health"), 100);
}

// Aimed shots take a fixed toll: 100, or 200 from the shotgun and the sniper rifle.
struct HeadShotCase {
    const char* name;
    int32_t shot, target;
    double loss;
};
class GameHeadShot : public GameBullets, public ::testing::WithParamInterface<HeadShotCase> {};

TEST_P(GameHeadShot, TakesAFixedToll) {
    const HeadShotCase& c = GetParam();
    CInstance* who = Character(c.target, 4000, 5000, 300);
    CInstance* shot = Strike(c.shot, 4000, 5000);
    SetVar(shot, "hs", 1);
    Frames(1);
    EXPECT_DOUBLE_EQ(Num(who, "Health"), 300 - c.loss);
}

INSTANTIATE_TEST_SUITE_P(Kinds, GameHeadShot,
                         ::testing::Values(HeadShotCase{"Pistol", obj::obj_PistolBullet, obj::obj_Enemy1, 100},
                                           HeadShotCase{"Shotgun", obj::obj_ShotgunBullet, obj::obj_NPC, 200},
                                           HeadShotCase{"Uzi", obj::obj_UziBullet, obj::obj_Cop, 100},
                                           HeadShotCase{"Rifle", obj::obj_RifleBullet, obj::obj_Enemy1, 100},
                                           HeadShotCase{"Sniper", obj::obj_SniperBullet, obj::obj_Enemy1, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

// A body already dying bleeds and keeps its state, but is neither turned nor pushed; one still
// standing is pushed away. The splat lies along the shot.
TEST_F(GameBullets, ADyingBodyBleedsButIsNotPushed) {
    CInstance* dying = Character(obj::obj_Enemy1, 4000, 5000);
    SetVar(dying, "Walk", 3.5);
    CInstance* standing = Character(obj::obj_NPC, 5000, 5000);
    CInstance* first = Strike(obj::obj_PistolBullet, 4000, 5000);
    SetVar(first, "phy_rotation", 30);
    Strike(obj::obj_PistolBullet, 5000, 5000);
    Frames(1);
    EXPECT_LT(Num(dying, "Health"), 100);
    EXPECT_DOUBLE_EQ(Num(dying, "Walk"), 3.5);
    EXPECT_EQ(Count(obj::obj_BloodFloor), 2u);
    ASSERT_EQ(Count(obj::obj_BloodSplat), 2u);
    CInstance* splat = Instance_FindById(int32_t(Num(dying, "bs")));
    ASSERT_NE(splat, nullptr);
    EXPECT_EQ(splat->object_index, obj::obj_BloodSplat);
    EXPECT_NEAR(Num(splat, "image_angle"), -30, 1e-4);
    Frames(1);
    EXPECT_DOUBLE_EQ(Num(dying, "phy_speed"), 0);
    EXPECT_DOUBLE_EQ(Num(dying, "phy_rotation"), 0);
    EXPECT_GT(Num(standing, "phy_speed"), 0);
}

// A counted hit on any pedestrian alarms every calm officer nearer the player than its own range;
// the companion's bullet and the chair use a fixed 500.
struct AlarmCase {
    const char* name;
    int32_t shot;
    double alertDistance, gap, after, afterNow;
};
class GamePoliceAlarm : public GameBullets, public ::testing::WithParamInterface<AlarmCase> {};

TEST_P(GamePoliceAlarm, OfficersNearThePlayerTurn) {
    const AlarmCase& c = GetParam();
    CInstance* officer = Character(obj::obj_Cop, 3000, 4000);
    SetVar(officer, "AlertDistance", c.alertDistance);
    SetVar(officer, "After", c.after);
    const double measured = Gap(officer, player);
    SetVar(officer, "phy_position_y", 4000 - (c.gap - measured));
    Frames(1);
    ASSERT_NEAR(Gap(officer, player), c.gap, 0.5);
    Character(obj::obj_NPC, 7000, 5000);
    Strike(c.shot, 7000, 5000);
    Frames(1);
    EXPECT_DOUBLE_EQ(Num(officer, "After"), c.afterNow);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, GamePoliceAlarm,
    ::testing::Values(AlarmCase{"Within", obj::obj_PistolBullet, 500, 400, 0, 1},
                      AlarmCase{"Beyond", obj::obj_PistolBullet, 500, 600, 0, 0},
                      AlarmCase{"OwnRange", obj::obj_UziBullet, 1000, 600, 0, 1},
                      AlarmCase{"AlreadyPursuing", obj::obj_PistolBullet, 500, 100, 2, 2},
                      AlarmCase{"CompanionFixed", obj::obj_BorisBullet, 1000, 600, 0, 0},
                      AlarmCase{"CompanionWithin", obj::obj_BorisBullet, 100, 400, 0, 1},
                      AlarmCase{"PunchOwnRange", obj::obj_PunchHit, 1000, 600, 0, 1},
                      AlarmCase{"ChairFixed", obj::obj_ThrowHit, 1000, 600, 0, 0},
                      AlarmCase{"BlastOwnRange", obj::obj_Explode, 1000, 600, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The player's shots on a car put patrolling police cars near the bullet on a chase.
struct ChaseCase {
    const char* name;
    bool playersShot;
    double gap, driving, driver;
    bool chases;
};
class GamePoliceChase : public GameBullets, public ::testing::WithParamInterface<ChaseCase> {};

TEST_P(GamePoliceChase, NearPatrolsGiveChase) {
    const ChaseCase& c = GetParam();
    CInstance* police = Make(obj::obj_Police, 5000, 5800);
    SetVar(police, "Driving", c.driving);
    SetVar(police, "NPC_Object", c.driver);
    SetVar(police, "NPC", 1);
    SetVar(police, "PoliceAlert", 0);
    // A bullet the size of the one that hits finds the distance, and goes far off (its body stays
    // in the world until the frame ends).
    CInstance* probe = Strike(obj::obj_SniperBullet, 5000, 5000);
    const double measured = Gap(police, probe);
    SetVar(probe, "phy_position_x", 20000);
    qvl::fn::instance_destroy(qvl::Scope(probe, probe));
    SetVar(police, "phy_position_y", 5800 + (c.gap - measured));
    CInstance* car = Make(obj::obj_Car1, 5000, 5000);
    Strike(obj::obj_SniperBullet, 5000, 5000, c.playersShot ? Id(player) : 0);
    Frames(1);
    EXPECT_DOUBLE_EQ(Num(car, "Damage"), 55);
    // The car's own step has run before the hit: what the hit leaves alone is the alert.
    EXPECT_DOUBLE_EQ(Num(police, "PoliceAlert"), c.chases ? 1 : 0);
    if (c.chases) EXPECT_DOUBLE_EQ(Num(police, "Driving"), 4.1);
}

INSTANTIATE_TEST_SUITE_P(Patrols, GamePoliceChase,
                         ::testing::Values(ChaseCase{"Near", true, 400, 4, 127, true},
                                           ChaseCase{"Far", true, 600, 4, 127, false},
                                           ChaseCase{"NotThePlayers", false, 400, 4, 127, false},
                                           ChaseCase{"AlreadyChasing", true, 400, 4.1, 127, false},
                                           ChaseCase{"Ambulance", true, 400, 4, 128, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Cars take the kind's damage; a car of 100 starts burning only past it.
TEST_F(GameBullets, ACarBurnsOnlyPastItsLimit) {
    CInstance* car = Make(obj::obj_Car9, 5000, 5000);
    SetVar(car, "MaxDamage", 100);
    SetVar(car, "Damage", 88);
    Strike(obj::obj_PistolBullet, 5000, 5000);
    Frames(2);
    EXPECT_DOUBLE_EQ(Num(car, "Damage"), 96);
    EXPECT_TRUE(Var(car, "Destroyed") == 0);
    Strike(obj::obj_PistolBullet, 5000, 5000);
    Frames(2);
    EXPECT_DOUBLE_EQ(Num(car, "Damage"), 104);
    EXPECT_TRUE(Var(car, "Destroyed") == 1);
}

// The tracer is drawn at 1, 0.9, ... 0.1 in its first ten drawn frames, then stays invisible; the
// drawing leaves alpha 1 and normal blending behind.
TEST_F(GameBullets, TheTracerFadesOverTenDrawnFrames) {
    CInstance* shot = Strike(obj::obj_UziBullet, 7000, 5000);
    std::vector<double> drawn;
    for (int n = 0; n < 12; ++n) {
        drawn.push_back(Num(shot, "ab"));
        Frames(1);
    }
    for (int n = 0; n < 10; ++n) EXPECT_NEAR(drawn[size_t(n)], 1 - 0.1 * n, 1e-9) << n;
    EXPECT_LT(std::fabs(drawn[10]), 1e-5);
    EXPECT_DOUBLE_EQ(drawn[11], drawn[10]) << "below the epsilon it is no longer lowered";
    EXPECT_DOUBLE_EQ(fntest::Call("draw_get_alpha").real(), 1);
}

// The flash swells for three steps, turns at full size in the fourth and is gone in the seventh,
// never drawn at full size.
TEST_F(GameBullets, TheFlashSwellsAndShrinksInSevenSteps) {
    Strike(obj::obj_PistolBullet, 7000, 5000);
    CInstance* flash = First(obj::obj_GunShot);
    ASSERT_NE(flash, nullptr);
    const double id = Id(flash);
    EXPECT_DOUBLE_EQ(Num(flash, "image_xscale"), 1) << "not stepped yet";
    const double scales[] = {0.25, 0.5, 0.75, 0.75, 0.5, 0.25};
    for (double scale : scales) {
        Frames(1);
        EXPECT_DOUBLE_EQ(Num(flash, "image_xscale"), scale);
        EXPECT_DOUBLE_EQ(Num(flash, "image_yscale"), scale);
    }
    EXPECT_DOUBLE_EQ(Num(flash, "r"), 1);
    Frames(1);
    EXPECT_FALSE(Alive(id));
}

// The shotgun's two pellets each make their flash and fly two degrees either side.
TEST_F(GameBullets, TheShotgunFiresTwoPelletsWithTheirFlashes) {
    SetGlobal("Weapon", 10, 4);
    SetGlobal("SelWeapon", 4);
    MouseAt(3400, 5000);
    Frames(2);
    IO_OnMouseDown(1, 0, 0);
    Frames(1);
    IO_OnMouseUp(1, 0, 0);
    const std::vector<CInstance*> pellets = All(obj::obj_ShotgunBullet);
    ASSERT_EQ(pellets.size(), 2u);
    EXPECT_EQ(Count(obj::obj_GunShot), 2u);
    EXPECT_NEAR(Num(pellets[0], "phy_rotation") + Num(pellets[1], "phy_rotation"), 2 * Num(player, "dir"), 1e-6);
    EXPECT_NEAR(std::fabs(Num(pellets[0], "phy_rotation") - Num(pellets[1], "phy_rotation")), 4, 1e-6);
}

}  // namespace
