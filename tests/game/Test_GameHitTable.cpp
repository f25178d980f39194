// Every hit object against every kind of target, side by side in the city's physics world: each
// weapon's hit is made on the player, an enemy, a pedestrian, an officer, a car, a window and a
// prop at once, far enough apart that one does not hear the others, and after the contact the
// damage, the state and whether the hit object lives on are read.
#include "tests/game/GameHitSupport.h"

namespace {

using namespace gamehit;

// What one hit does to one target: the loss of health (or the car's damage) in [lo, hi], the
// state the character ends in (0: left calm; -1: 2 or 3 at random), whether the hit object ends.
struct Effect {
    double lo, hi;
    double walk;
    bool ends;
};
constexpr Effect kPasses{0, 0, 0, false};

struct HitCase {
    const char* name;
    int32_t object;
    int frames;
    Effect player, enemy, pedestrian, officer, car;
    bool windowBreaks, windowEnds;
};

class GameHitTable : public GameHit, public ::testing::WithParamInterface<HitCase> {};

constexpr double kGap = 1100;

TEST_P(GameHitTable, EachTargetTakesWhatTheHitGives) {
    const HitCase& c = GetParam();
    StartRoom(true, 3000, 5000, 6000, 5000);
    ASSERT_NE(player, nullptr);
    SetGlobal("Health", 100);
    const double y = 5000;
    CInstance* enemy = Character(obj::obj_Enemy1, 3000 + kGap, y);
    CInstance* pedestrian = Character(obj::obj_NPC, 3000 + 2 * kGap, y);
    CInstance* officer = Character(obj::obj_Cop, 3000 + 3 * kGap, y);
    CInstance* car = Make(obj::obj_Car1, 3000 + 4 * kGap, y);
    CInstance* window = Window(3000 + 5 * kGap, y);
    CInstance* prop = Prop(3000 + 6 * kGap, y);
    std::vector<double> hits;
    for (int n = 0; n <= 6; ++n) {
        CInstance* hit = Strike(c.object, 3000 + n * kGap, y);
        // A grenade's point lies far off, as the launcher sets it.
        SetVar(hit, "PointX", 0);
        SetVar(hit, "PointY", 0);
        hits.push_back(Id(hit));
    }
    Frames(c.frames);

    auto expectLoss = [&](const char* target, double loss, const Effect& e) {
        EXPECT_GE(loss, e.lo - 1e-9) << target;
        if (e.hi == e.lo) {
            EXPECT_NEAR(loss, e.lo, 1e-9) << target;
        } else {
            EXPECT_LT(loss, e.hi) << target;
        }
    };
    auto expectCharacter = [&](const char* target, CInstance* who, const Effect& e) {
        expectLoss(target, 100 - Num(who, "Health"), e);
        const double walk = Num(who, "Walk");
        if (e.walk < 0) {
            EXPECT_TRUE(walk == 2 || walk == 3) << target << " " << walk;
        } else {
            EXPECT_DOUBLE_EQ(walk, e.walk) << target;
        }
    };
    expectLoss("player", 100 - Global("Health").Real(), c.player);
    expectCharacter("enemy", enemy, c.enemy);
    expectCharacter("pedestrian", pedestrian, c.pedestrian);
    expectCharacter("officer", officer, c.officer);
    expectLoss("car", Num(car, "Damage"), c.car);
    // Pedestrian hits mark their victim, which an officer answers by turning on the player.
    EXPECT_DOUBLE_EQ(Num(officer, "After"), 1);
    EXPECT_DOUBLE_EQ(Num(window, "Broken"), c.windowBreaks ? 1 : 0);
    EXPECT_DOUBLE_EQ(Num(prop, "image_single"), 1) << "every hit knocks a prop over";
    const Effect* effects[] = {&c.player, &c.enemy, &c.pedestrian, &c.officer, &c.car};
    const char* const names[] = {"player", "enemy", "pedestrian", "officer", "car", "window", "prop"};
    for (int n = 0; n < 5; ++n) EXPECT_EQ(Alive(hits[size_t(n)]), !effects[n]->ends) << names[n];
    EXPECT_EQ(Alive(hits[5]), !c.windowEnds) << "window";
    EXPECT_TRUE(Alive(hits[6])) << "a prop does not stop a hit";
    EXPECT_EQ(errors.Take(), "");
}

// Walk after a hit: bullets alert enemies (2) and put pedestrians to flight (2.2); melee knocks
// down (3, or 2 or 3 for a punch); blasts alert and put to flight.
constexpr Effect Gun(double lo, double hi, double walk) { return Effect{lo, hi, walk, true}; }

INSTANTIATE_TEST_SUITE_P(
    Weapons, GameHitTable,
    ::testing::Values(
        HitCase{"Pistol", obj::obj_PistolBullet, 1, Gun(55, 65, 0), Gun(55, 65, 2), Gun(55, 65, 2.2), Gun(55, 65, 2.2),
                Gun(8, 8, 0), true, false},
        HitCase{"Shotgun", obj::obj_ShotgunBullet, 1, Gun(100, 110, 0), Gun(100, 110, 2), Gun(100, 110, 2.2),
                Gun(100, 110, 2.2), Gun(16, 16, 0), true, false},
        HitCase{"Uzi", obj::obj_UziBullet, 1, Gun(35, 45, 0), Gun(35, 45, 2), Gun(35, 45, 2.2), Gun(35, 45, 2.2),
                Gun(5, 5, 0), true, false},
        HitCase{"Rifle", obj::obj_RifleBullet, 1, Gun(80, 110, 0), Gun(80, 110, 2), Gun(80, 110, 2.2),
                Gun(80, 110, 2.2), Gun(25, 25, 0), true, false},
        // The sniper bullet passes through its first character.
        HitCase{"Sniper", obj::obj_SniperBullet, 1, Gun(120, 150, 0), Effect{120, 150, 2, false},
                Effect{120, 150, 2.2, false}, Effect{120, 150, 2.2, false}, Gun(55, 55, 0), true, false},
        // The companion's bullet: not for the player, and a window is a wall to it.
        HitCase{"Companion", obj::obj_BorisBullet, 1, kPasses, Gun(55, 65, 2), Gun(55, 65, 2.2), Gun(55, 65, 2.2),
                Gun(8, 8, 0), false, true},
        HitCase{"Punch", obj::obj_PunchHit, 1, Gun(10, 20, 0), Gun(10, 20, -1), Gun(10, 20, -1), Gun(10, 20, -1),
                kPasses, false, false},
        HitCase{"Bat", obj::obj_BatHit, 1, Gun(50, 60, 0), Gun(50, 60, 3), Gun(50, 60, 3), Gun(50, 60, 3), kPasses,
                true, false},
        // The chair breaks on a car as on any block, doing it no harm.
        HitCase{"Chair", obj::obj_ThrowHit, 1, kPasses, Gun(100, 110, 3), Gun(100, 110, 3), Gun(100, 110, 3),
                Gun(0, 0, 0), true, false},
        // The grenade hurts nobody itself; the blast it leaves hits in the next step.
        HitCase{"Grenade", obj::obj_Grenade, 2, Gun(200, 200, 0), Gun(200, 200, 2), Gun(200, 200, 2.2),
                Gun(200, 200, 2.2), Gun(155, 155, 0), true, false},
        HitCase{"Blast", obj::obj_Explode, 1, Effect{200, 200, 0, false}, Effect{200, 200, 2, false},
                Effect{200, 200, 2.2, false}, Effect{200, 200, 2.2, false}, Effect{100, 100, 0, false}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
