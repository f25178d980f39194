// Punches, bat swings and the thrown chair: brass knuckles, knock states and pushes, fighters,
// the strike's ten steps, several bodies at once, windows, and the chair's flight and break.
#include "tests/game/GameHitSupport.h"

namespace {

using namespace gamehit;

class GameStrikes : public GameHit {
protected:
    void SetUp() override { StartRoom(true, 3000, 5000, 5000, 5000); }
    static size_t Count(int32_t object) { return All(object).size(); }
};

// With brass knuckles every punch takes 100 from a fighter, an enemy or a pedestrian, whoever
// throws it; the player still takes a plain punch.
TEST_F(GameStrikes, BrassKnucklesMakeEveryPunchHeavy) {
    SetGlobal("BrassKnuckles", 1);
    CInstance* fighter = Character(obj::obj_Fighter, 4000, 5000, 150);
    CInstance* enemy = Character(obj::obj_Enemy1, 5000, 5000, 150);
    CInstance* pedestrian = Character(obj::obj_NPC, 6000, 5000, 150);
    CInstance* puncher = Character(obj::obj_NPC, 8000, 5000);
    for (CInstance* who : {fighter, enemy, pedestrian}) Strike(obj::obj_PunchHit, Num(who, "x"), 5000, Id(puncher));
    Strike(obj::obj_PunchHit, 3000, 5000, Id(enemy));
    Frames(1);
    for (CInstance* who : {fighter, enemy, pedestrian}) EXPECT_DOUBLE_EQ(Num(who, "Health"), 50);
    const double loss = 100 - Global("Health").Real();
    EXPECT_GE(loss, 10);
    EXPECT_LT(loss, 20);
}

// A punched enemy below state 3 ends in 2 and is pushed, or in 3 and is not; a fighter keeps its
// state and is always pushed; a body at 3 or above keeps it and is not pushed.
TEST_F(GameStrikes, APunchKnocksDownOrPushes) {
    std::vector<CInstance*> enemies;
    for (int n = 0; n < 8; ++n) enemies.push_back(Character(obj::obj_Enemy1, 4000 + 300 * n, 5000));
    CInstance* fighter = Character(obj::obj_Fighter, 4000, 6000);
    SetVar(fighter, "Walk", 1);
    CInstance* down = Character(obj::obj_NPC, 5000, 6000);
    SetVar(down, "Walk", 3.2);
    for (CInstance* who : enemies) Strike(obj::obj_PunchHit, Num(who, "x"), 5000);
    Strike(obj::obj_PunchHit, 4000, 6000);
    Strike(obj::obj_PunchHit, 5000, 6000);
    Frames(2);
    int twos = 0, threes = 0;
    for (CInstance* who : enemies) {
        const double walk = Num(who, "Walk");
        if (walk == 2) {
            ++twos;
            EXPECT_GT(Num(who, "phy_speed"), 0);
        } else {
            ++threes;
            EXPECT_DOUBLE_EQ(walk, 3);
            EXPECT_DOUBLE_EQ(Num(who, "phy_speed"), 0);
        }
    }
    EXPECT_GT(twos, 0);
    EXPECT_GT(threes, 0);
    EXPECT_DOUBLE_EQ(Num(fighter, "Walk"), 1);
    EXPECT_GT(Num(fighter, "phy_speed"), 0);
    EXPECT_DOUBLE_EQ(Num(down, "Walk"), 3.2);
    EXPECT_DOUBLE_EQ(Num(down, "phy_speed"), 0);
    EXPECT_LT(Num(down, "Health"), 100);
}

// A strike lasts ten steps: it can knock a prop over and still hit a character that comes into
// it; one that meets nobody ends in its tenth step.
TEST_F(GameStrikes, AStrikeLivesTenSteps) {
    CInstance* prop = Prop(4000, 5000);
    const double punch = Id(Strike(obj::obj_PunchHit, 4000, 5000));
    const double bat = Id(Strike(obj::obj_BatHit, 6000, 5000));
    Frames(3);
    EXPECT_DOUBLE_EQ(Num(prop, "image_single"), 1);
    ASSERT_TRUE(Alive(punch));
    CInstance* enemy = Character(obj::obj_Enemy1, 4000, 5000);
    Frames(1);
    EXPECT_LT(Num(enemy, "Health"), 100);
    EXPECT_FALSE(Alive(punch));
    Frames(5);
    EXPECT_TRUE(Alive(bat));
    Frames(1);
    EXPECT_FALSE(Alive(bat));
}

// Contacts begun in the same step all count, though the first ends the strike; walls do not
// shield anyone from it.
TEST_F(GameStrikes, AStrikeOnTwoBodiesAtOnceHitsBoth) {
    Wall(4000, 5000);
    CInstance* a = Character(obj::obj_Enemy1, 3985, 5000);
    CInstance* b = Character(obj::obj_NPC, 4015, 5000);
    Strike(obj::obj_BatHit, 4000, 5000);
    Frames(1);
    for (CInstance* who : {a, b}) {
        EXPECT_LE(Num(who, "Health"), 50);
        EXPECT_GT(Num(who, "Health"), 40);
        EXPECT_DOUBLE_EQ(Num(who, "Walk"), 3);
    }
}

// Two swings bring an enemy of 100 down; a fighter is not touched; a whole window breaks and the
// swing goes on, a broken one is left alone.
TEST_F(GameStrikes, TheBat) {
    CInstance* enemy = Character(obj::obj_Enemy1, 4000, 5000);
    CInstance* fighter = Character(obj::obj_Fighter, 5000, 5000);
    CInstance* window = Window(6000, 5000);
    CInstance* broken = Window(7000, 5000, obj::obj_Glass);
    SetVar(broken, "Broken", 2);
    Strike(obj::obj_BatHit, 4000, 5000);
    const double swing = Id(Strike(obj::obj_BatHit, 5000, 5000));
    const double atWindow = Id(Strike(obj::obj_BatHit, 6000, 5000));
    Strike(obj::obj_BatHit, 7000, 5000);
    Frames(1);
    const double left = Num(enemy, "Health");
    EXPECT_GT(left, 40);
    EXPECT_LE(left, 50);
    EXPECT_DOUBLE_EQ(Num(fighter, "Health"), 100);
    EXPECT_TRUE(Alive(swing));
    EXPECT_DOUBLE_EQ(Num(window, "Broken"), 1);
    EXPECT_TRUE(Alive(atWindow));
    EXPECT_DOUBLE_EQ(Num(broken, "Broken"), 2);
    EXPECT_EQ(Count(obj::obj_BloodFloor), 1u);
    Strike(obj::obj_BatHit, 4000, 5000);
    Frames(1);
    EXPECT_LE(Num(enemy, "Health"), 0);
}

// The player's throw: the chair leaves from beside the player along its facing, slides, slows and
// breaks 35 steps later where it is, leaving a broken chair.
TEST_F(GameStrikes, AThrownChairSlidesAndBreaksAfterThirtyFiveSteps) {
    MouseAt(3000, 3000);  // straight above
    Frames(2);
    SetVar(player, "dir", -90);
    SetVar(player, "Throw", 1);
    IO_OnMouseDown(1, 0, 0);
    Frames(1);
    IO_OnMouseUp(1, 0, 0);
    CInstance* chair = First(obj::obj_ThrowHit);
    ASSERT_NE(chair, nullptr);
    const double id = Id(chair);
    EXPECT_DOUBLE_EQ(Num(chair, "From"), Id(player));
    EXPECT_DOUBLE_EQ(Num(chair, "image_single"), 0);
    // The throw comes after the frame's steps: the flight and the 35 steps begin with the next.
    double x = 0, y = Num(chair, "y"), before = 1e9;
    int steps = 0;
    for (; steps < 40; ++steps) {
        Frames(1);
        if (!Alive(id)) break;
        x = Num(chair, "x");
        const double step = y - Num(chair, "y");
        y = Num(chair, "y");
        EXPECT_GT(step, 0) << steps;
        EXPECT_LE(step, before + 1e-6) << "slowing " << steps;
        before = step;
    }
    EXPECT_EQ(steps + 1, 35);
    EXPECT_LT(y, 4900);
    EXPECT_NEAR(x, 3000, 30);
    const std::vector<CInstance*> drops = All(obj::obj_Chair4Drop);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_NEAR(Num(drops[0], "y"), y, 40);
}

// On a wall or a car it breaks at once; on two bodies at once it hurts both and breaks once.
TEST_F(GameStrikes, AChairBreaksOnceWhereItEnds) {
    Wall(4000, 5000);
    CInstance* car = Make(obj::obj_Car1, 6000, 5000);
    CInstance* a = Character(obj::obj_Enemy1, 7985, 5000);
    CInstance* b = Character(obj::obj_Cop, 8015, 5000);
    const double atWall = Id(Strike(obj::obj_ThrowHit, 4000, 5000, Id(player)));
    const double atCar = Id(Strike(obj::obj_ThrowHit, 6000, 5000, Id(player)));
    Strike(obj::obj_ThrowHit, 8000, 5000, Id(player));
    Frames(1);
    EXPECT_FALSE(Alive(atWall));
    EXPECT_FALSE(Alive(atCar));
    EXPECT_DOUBLE_EQ(Num(car, "Damage"), 0);
    for (CInstance* who : {a, b}) {
        EXPECT_LE(Num(who, "Health"), 0);
        EXPECT_DOUBLE_EQ(Num(who, "Walk"), 3);
    }
    EXPECT_DOUBLE_EQ(Num(b, "After"), 1);
    EXPECT_EQ(Count(obj::obj_Chair4Drop), 3u);
    EXPECT_EQ(Count(obj::obj_ThrowHit), 0u);
}

}  // namespace
