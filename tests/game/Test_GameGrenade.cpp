// The grenade and its blast: the flight to the point clicked, what stops it and what it passes,
// the burst; the blast's reach (its circle for harm, its square for the crowd count), once per
// body, for 25 steps, through walls; cars thrown and set burning, and no chain beyond the blast.
#include "tests/game/GameHitSupport.h"

namespace {

using namespace gamehit;

class GameGrenade : public GameHit {
protected:
    void SetUp() override { StartRoom(true, 3000, 5000, 5000, 5000); }
    static size_t Count(int32_t object) { return All(object).size(); }
    // The player fires the launcher at the room point (x, y), facing it.
    void Fire(double x, double y) {
        SetGlobal("Weapon", 4, 8);
        SetGlobal("SelWeapon", 8);
        MouseAt(int32_t(x), int32_t(y));
        Frames(2);  // the magazine is loaded
        SetVar(player, "dir", -qvl::fn::point_direction(qvl::Scope(player, player), 3000, 5000, x, y).Real());
        IO_OnMouseDown(1, 0, 0);
        Frames(1);
        IO_OnMouseUp(1, 0, 0);
    }
};

// It flies at 80 pixels a step from the muzzle toward the point and bursts within 50 pixels of it;
// the burst is the blast with its fire, lights and the camera's shake.
TEST_F(GameGrenade, FliesToThePointClickedAndBursts) {
    Fire(3800, 5000);
    CInstance* grenade = First(obj::obj_Grenade);
    ASSERT_NE(grenade, nullptr);
    const double id = Id(grenade);
    EXPECT_DOUBLE_EQ(Num(grenade, "PointX"), 3800);
    EXPECT_DOUBLE_EQ(Num(grenade, "From"), Id(player));
    EXPECT_DOUBLE_EQ(Global("Clip").Real(), 2);
    double x = Num(grenade, "x");
    int steps = 0;
    for (; Alive(id) && steps < 20; ++steps) {
        Frames(1);
        if (!Alive(id)) break;
        EXPECT_NEAR(Num(grenade, "x") - x, 80, 1e-3) << steps;
        EXPECT_NEAR(Num(grenade, "y"), 5004, 1e-3) << "straight, 4 pixels right of the line of fire";
        x = Num(grenade, "x");
    }
    // Its box came within 50 of the point; the step before, it had not.
    EXPECT_LT(std::fabs(x - 3800), 50 + 6);
    EXPECT_GE(std::fabs(x - 80 - 3800), 50 + 6);
    const std::vector<CInstance*> blasts = All(obj::obj_Explode);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_NEAR(Num(blasts[0], "x"), x, 1e-3) << "where the grenade was when its step found the point";
    EXPECT_EQ(Count(obj::obj_Explosion), 15u);
    EXPECT_EQ(Count(obj::obj_ExplosionLight), 4u);
    EXPECT_EQ(Count(obj::obj_Explosion2), 1u);
    EXPECT_DOUBLE_EQ(Num(First(obj::obj_Camera), "Shake"), 30);
    EXPECT_DOUBLE_EQ(Num(First(obj::obj_Camera), "Shake2"), 35);
    EXPECT_EQ(errors.Take(), "");
}

// A sensor: it does not bounce. It passes its shooter, breaks windows and props and flies on, and
// bursts at the first wall, car or character.
TEST_F(GameGrenade, PassesWindowsAndPropsAndBurstsAtAWall) {
    CInstance* window = Window(3320, 5000);
    CInstance* prop = Prop(3480, 5000);
    Wall(3642, 5000);
    const double id = Id(Launch(obj::obj_Grenade, 3000, 5000, 0, Id(player)));
    SetVar(Instance_FindById(int32_t(id)), "PointX", 9000);
    double x = 3000;
    for (int n = 0; n < 10 && Alive(id); ++n) {
        Frames(1);
        if (Alive(id)) {
            EXPECT_GT(Num(Instance_FindById(int32_t(id)), "x"), x) << "never turned back";
            x = Num(Instance_FindById(int32_t(id)), "x");
        }
    }
    EXPECT_FALSE(Alive(id));
    EXPECT_DOUBLE_EQ(Num(window, "Broken"), 1);
    EXPECT_DOUBLE_EQ(Num(prop, "image_single"), 1);
    // The world reports a contact the step after it begins: at 3640 the grenade reached the
    // wall, one step on it bursts.
    ASSERT_EQ(Count(obj::obj_Explode), 1u);
    EXPECT_NEAR(Num(First(obj::obj_Explode), "x"), 3720, 1e-3);
    EXPECT_DOUBLE_EQ(Global("Health").Real(), 100) << "the blast is 640 pixels from the shooter";
}

// The blast's circle of 170 pixels hurts a body whose circle touches it; its square of 300 counts
// a crowd at its making, so a body on the diagonal can be counted without being hurt.
TEST_F(GameGrenade, TheBlastHarmsByItsCircleAndCountsByItsSquare) {
    const double bx = 7000, by = 5000;
    CInstance* near = Character(obj::obj_Enemy1, bx + 195, by);    // circles 170 + 30 overlap
    CInstance* far = Character(obj::obj_Enemy1, bx, by + 205);      // they do not
    CInstance* corner = Character(obj::obj_NPC, bx + 150, by - 150);  // 212 away, in the square
    CInstance* out = Character(obj::obj_NPC, bx - 205, by + 205);   // outside both
    CInstance* blast = Strike(obj::obj_Explode, bx, by);
    EXPECT_DOUBLE_EQ(Num(blast, "colcount"), 2) << "the near one and the corner";
    Frames(1);
    EXPECT_DOUBLE_EQ(Num(near, "Health"), -100);
    for (CInstance* who : {far, corner, out}) EXPECT_DOUBLE_EQ(Num(who, "Health"), 100);
    EXPECT_DOUBLE_EQ(Num(near, "Walk"), 2);
    EXPECT_DOUBLE_EQ(Num(corner, "Walk"), 2.2) << "the alert reaches 600";
}

// Once per body while it stays; a body that comes in later is hit then; after 25 steps the blast
// is gone. Two blasts hit twice. A wall between shields nothing. The shooter is not spared.
TEST_F(GameGrenade, TheBlastHitsEachBodyOncePerContactForTwentyFiveSteps) {
    CInstance* staying = Character(obj::obj_Enemy1, 7000, 5000, 1000);
    CInstance* late = Character(obj::obj_NPC, 9000, 5000, 1000);
    CInstance* later = Character(obj::obj_NPC, 9500, 5000, 1000);
    Wall(7100, 5000);
    CInstance* behind = Character(obj::obj_Enemy1, 7180, 5000, 1000);
    const double blast = Id(Strike(obj::obj_Explode, 7000, 5000));
    Strike(obj::obj_Explode, 3000, 5000, Id(player));
    Frames(1);
    EXPECT_DOUBLE_EQ(Num(staying, "Health"), 800);
    EXPECT_DOUBLE_EQ(Num(behind, "Health"), 800);
    EXPECT_DOUBLE_EQ(Global("Health").Real(), -100);
    Frames(18);
    EXPECT_DOUBLE_EQ(Num(staying, "Health"), 800);
    SetVar(late, "phy_position_x", 7000);
    Frames(1);  // the twentieth step
    EXPECT_DOUBLE_EQ(Num(late, "Health"), 800);
    Strike(obj::obj_Explode, 7000, 5000);
    Frames(1);
    EXPECT_DOUBLE_EQ(Num(staying, "Health"), 600);
    Frames(4);
    EXPECT_FALSE(Alive(blast));
    // The second blast lives on; a body far from both is not touched.
    EXPECT_DOUBLE_EQ(Num(later, "Health"), 1000);
}

// Cars in the blast are thrown right and down and take 100; past their limit they burn and blow
// up 50 steps later, but a car's own explosion hurts nobody: no chain beyond the blast.
TEST_F(GameGrenade, CarsCatchFireInTheBlastButDoNotChain) {
    CInstance* a = Make(obj::obj_Car1, 7000, 5150);
    CInstance* b = Make(obj::obj_Car9, 7000, 4850);
    // Up and left, where the blast throws nothing.
    CInstance* beside = Make(obj::obj_Car7, 6400, 4400);
    for (CInstance* car : {a, b, beside}) SetVar(car, "MaxDamage", 100);
    SetVar(a, "Damage", 10);
    CInstance* enemy = Character(obj::obj_Enemy1, 6400, 5600);
    Strike(obj::obj_Explode, 7000, 5000);
    Frames(1);
    EXPECT_DOUBLE_EQ(Num(a, "Damage"), 110);
    EXPECT_DOUBLE_EQ(Num(b, "Damage"), 100);
    EXPECT_DOUBLE_EQ(Num(beside, "Damage"), 0);
    Frames(1);
    for (CInstance* car : {a, b}) {
        EXPECT_GE(Num(car, "phy_speed_x"), 0);
        EXPECT_GT(Num(car, "phy_speed"), 0);
    }
    EXPECT_TRUE(Var(a, "Destroyed") == 1);
    EXPECT_TRUE(Var(b, "Destroyed") == 0) << "100 is not past its limit";
    Frames(50);
    EXPECT_TRUE(Var(a, "Destroyed") == 2);
    EXPECT_EQ(Count(obj::obj_Explode), 0u) << "a car's explosion makes no blast";
    Frames(10);
    EXPECT_DOUBLE_EQ(Num(beside, "Damage"), 0);
    EXPECT_DOUBLE_EQ(Num(enemy, "Health"), 100);
}

// A grenade hitting a body does no harm itself; the blast it leaves takes 200. On a car it adds
// 55, the blast 100 more.
TEST_F(GameGrenade, ADirectHitHarmsOnlyThroughTheBlast) {
    CInstance* enemy = Character(obj::obj_Enemy1, 6000, 5000, 300);
    CInstance* car = Make(obj::obj_Car1, 7500, 5000);
    for (double x : {6000.0, 7500.0}) SetVar(Strike(obj::obj_Grenade, x, 5000), "PointX", 0);
    Frames(1);
    EXPECT_DOUBLE_EQ(Num(enemy, "Health"), 300);
    EXPECT_DOUBLE_EQ(Num(enemy, "Walk"), 2);
    EXPECT_EQ(Count(obj::obj_BloodFloor), 3u);
    EXPECT_DOUBLE_EQ(Num(car, "Damage"), 55);
    EXPECT_EQ(Count(obj::obj_Explode), 2u);
    Frames(1);
    EXPECT_DOUBLE_EQ(Num(enemy, "Health"), 100);
    EXPECT_DOUBLE_EQ(Num(car, "Damage"), 155);
}

}  // namespace
