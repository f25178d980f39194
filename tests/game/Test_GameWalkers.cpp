// Pedestrians: their start values, the walk round a loop of pavement nodes, the startled turn,
// the fall and getting up, death into a corpse, the car hits, idle talk and the depth upkeep.
#include <algorithm>
#include <set>

#include "tests/game/GameWalkerSupport.h"

namespace game {
QVL_FUNCTION(qvl_Object_obj_NPC_Collision_11);
}

namespace {

using namespace gamewalker;

class GameWalkers : public GameWalker {
protected:
    // A square loop of the four node kinds around the camera, 600 px a side, walked forward
    // 1 -> 2 -> 3 -> 4 (clockwise on screen).
    void StartLoop() {
        Place(obj::obj_Path1, 4700, 4700, rm::rm_Game);
        Place(obj::obj_Path2, 5300, 4700, rm::rm_Game);
        Place(obj::obj_Path3, 5300, 5300, rm::rm_Game);
        Place(obj::obj_Path4, 4700, 5300, rm::rm_Game);
        StartCity();
    }
};

TEST_F(GameWalkers, StartValuesAndTheFirstNodes) {
    StartLoop();
    std::set<double> skins;
    for (int n = 0; n < 40; ++n) {
        CInstance* w = Create(obj::obj_NPC, 4750, 4720);
        EXPECT_LE(Num(w, "MaxSpeed"), 0.42);
        EXPECT_GT(Num(w, "MaxSpeed"), 0.32);
        EXPECT_LE(Num(w, "MaxRunSpeed"), 0.68);
        EXPECT_GT(Num(w, "MaxRunSpeed"), 0.63);
        EXPECT_TRUE(Var(w, "Walk") == 1);
        EXPECT_TRUE(Var(w, "Health") == 100);
        EXPECT_TRUE(Var(w, "Weapon") == 1);
        const double skin = Num(w, "Skin");
        skins.insert(skin);
        if (skin == 9) EXPECT_DOUBLE_EQ(Num(w, "Legs"), game::spr_Man1Legs);
        if (skin == 1) EXPECT_DOUBLE_EQ(Num(w, "Dead"), game::spr_Man1Fall);
        const double deadI = Num(w, "DeadI");
        EXPECT_TRUE(deadI == 3 || deadI == 4 || deadI == 5);
        const int32_t target = ObjectOf(Var(w, "Target")), previous = ObjectOf(Var(w, "PrevTarget"));
        if (Var(w, "DirVar") == 1) {
            EXPECT_EQ(target, obj::obj_Path2);
            EXPECT_EQ(previous, obj::obj_Path1);
        } else {
            EXPECT_EQ(target, obj::obj_Path1);
            EXPECT_EQ(previous, obj::obj_Path2);
        }
        for (int e = 0; e < 5; ++e) EXPECT_STREQ(Var(w, "line", e).Text(), "");
        EXPECT_DOUBLE_EQ(Var(w, "alarm", 11).Real(), 1);
        const double talk = Var(w, "alarm", 1).Real();
        EXPECT_GE(talk, 200);
        EXPECT_LE(talk, 800);
        qvl::fn::instance_destroy(qvl::Scope(w, w));
    }
    EXPECT_GE(skins.size(), 6u);
    EXPECT_EQ(errors.Take(), "");
}

// Round the loop twice: every node hands the walker the next kind and names itself as passed.
TEST_F(GameWalkers, AWalkerFollowsItsNodeLoop) {
    StartLoop();
    CInstance* w = Walker(4700, 4700, First(obj::obj_Path2), First(obj::obj_Path1));
    std::vector<int32_t> targets{ObjectOf(Var(w, "Target"))};
    for (int i = 0; i < 6000 && targets.size() < 9; ++i) {
        Frames(1);
        const int32_t now = ObjectOf(Var(w, "Target"));
        if (now != targets.back()) {
            targets.push_back(now);
            EXPECT_EQ(ObjectOf(Var(w, "PrevTarget")), targets[targets.size() - 2]);
        }
    }
    const std::vector<int32_t> loop{obj::obj_Path2, obj::obj_Path3, obj::obj_Path4, obj::obj_Path1, obj::obj_Path2,
                                    obj::obj_Path3, obj::obj_Path4, obj::obj_Path1, obj::obj_Path2};
    EXPECT_EQ(targets, loop);
    EXPECT_TRUE(Var(w, "Walk") == 1);
    EXPECT_GT(Num(w, "Anim"), 0) << "the legs move while it walks";
    EXPECT_EQ(errors.Take(), "");
}

// Backward, a Path1 node sends the walker to the nearest Path4.
TEST_F(GameWalkers, AWalkerGoingBackwardIsSentToThePreviousKind) {
    StartLoop();
    CInstance* w = Walker(4700, 4700, First(obj::obj_Path1), First(obj::obj_Path2));
    SetVar(w, "DirVar", 2);
    EXPECT_GE(Until([&] { return ObjectOf(Var(w, "Target")) == obj::obj_Path4; }, 60), 0);
    EXPECT_EQ(ObjectOf(Var(w, "PrevTarget")), obj::obj_Path1);
}

TEST_F(GameWalkers, WithoutNodesAWalkerStandsInStateZero) {
    StartCity();
    CInstance* w = Walker(5000, 5000);
    EXPECT_DOUBLE_EQ(Num(w, "Target"), -4);
    EXPECT_DOUBLE_EQ(Num(w, "PrevTarget"), -4);
    Frames(30);
    EXPECT_TRUE(Var(w, "Walk") == 0);
    EXPECT_LT(std::abs(w->x - 5000) + std::abs(w->y - 5000), 1);
}

// Startled with no player about: it turns back to the node it passed and flees along the loop.
TEST_F(GameWalkers, AStartledWalkerWithoutAPlayerTurnsBackAndFlees) {
    StartLoop();
    // Off the line between the nodes: a heading turned exactly back would not swing round at all.
    CInstance* w = Walker(5000, 4760, First(obj::obj_Path2), First(obj::obj_Path1));
    Frames(5);
    SetVar(w, "Walk", 2);
    Frames(1);
    EXPECT_TRUE(Var(w, "Walk") == 2.2);
    EXPECT_EQ(ObjectOf(Var(w, "Target")), obj::obj_Path1);
    EXPECT_DOUBLE_EQ(Num(w, "DirVar"), 2);
    // Running: faster than walking, round the loop the other way.
    EXPECT_GE(Until([&] { return ObjectOf(Var(w, "Target")) == obj::obj_Path4; }, 1500), 0);
    EXPECT_TRUE(Var(w, "Walk") == 2.2) << "fleeing never calms down";
}

// A shot nearby sets 2.2 directly: the walker runs on to its own node.
TEST_F(GameWalkers, AWalkerFleeingAShotRunsFasterThanItWalks) {
    StartLoop();
    CInstance* walking = Walker(4700, 4700, First(obj::obj_Path2), First(obj::obj_Path1));
    CInstance* fleeing = Walker(4700, 4760, First(obj::obj_Path2), First(obj::obj_Path1));
    SetVar(fleeing, "Walk", 2.2);
    Frames(60);
    EXPECT_GT(fleeing->x - 4700, walking->x - 4700 + 20);
    EXPECT_NE(ObjectOf(Var(fleeing, "Target")), obj::obj_Path1) << "it runs on, not back";
}

// Confronting: it runs at the player and punches within 75 px, a hit every 30 steps at most.
TEST_F(GameWalkers, AConfrontingWalkerChasesAndPunchesThePlayer) {
    Passive(obj::obj_Player);
    StartCity(5000, 5000, true);
    // Not straight behind it: a walker facing exactly away would not turn at all.
    CInstance* w = Walker(5250, 5150);
    SetVar(w, "Walk", 2.1);
    std::vector<int> punches;
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        if (Var(w, "PunchAnim") == 8) punches.push_back(i);
    }
    ASSERT_GE(punches.size(), 2u);
    for (size_t k = 1; k < punches.size(); ++k) EXPECT_GE(punches[k] - punches[k - 1], 30);
    EXPECT_LT(Num(w, "dpp"), 75);
}

TEST_F(GameWalkers, AKnockedDownWalkerLiesGetsUpAndIsStartled) {
    StartCity();
    CInstance* w = Walker(5000, 5000);
    SetVar(w, "Walk", 3);
    Frames(1);
    EXPECT_NEAR(Num(w, "Walk"), 3.1, 1e-9) << "the first step adds 0.05 twice";
    const double lie = Var(w, "alarm", 0).Real();
    EXPECT_GE(lie, 69);
    EXPECT_LE(lie, 99);
    Frames(18);
    EXPECT_TRUE(Var(w, "Walk") == 4) << "19 steps";
    EXPECT_DOUBLE_EQ(Num(w, "DeadAnim"), Num(w, "DeadI"));
    Frames(1);
    EXPECT_DOUBLE_EQ(Num(w, "phy_linear_damping"), 250);
    Frames(int(lie) - 19);
    EXPECT_TRUE(Var(w, "Walk") == 5);
    // The alarm's own step is the first of eight steps up; the ninth sets 2.
    EXPECT_EQ(Until([&] { return Var(w, "Walk") != 5; }, 20), 8);
    Frames(1);
    EXPECT_TRUE(Var(w, "Walk") == 2.2) << "startled again, no player: flees";
}

// Dead while upright: the step that sees it forces the fall, which runs 8 steps; its ninth leaves
// the corpse in the lying pose.
TEST_F(GameWalkers, AKilledWalkerFallsAndBecomesACorpse) {
    StartCity();
    CInstance* w = Walker(5000, 5000);
    SetVar(w, "phy_rotation", -30);
    SetVar(w, "Health", 0);
    const double id = Num(w, "id");
    Frames(9);
    EXPECT_TRUE(Exists(id));
    const double deadI = Num(w, "DeadI"), look = Num(w, "Dead");
    Frames(1);
    EXPECT_FALSE(Exists(id));
    CInstance* corpse = First(obj::obj_NPCDead);
    ASSERT_NE(corpse, nullptr);
    EXPECT_DOUBLE_EQ(Num(corpse, "sprite_index"), look);
    EXPECT_DOUBLE_EQ(Num(corpse, "image_index"), deadI);
    EXPECT_NEAR(Num(corpse, "image_angle"), 30, 0.5);
}

TEST_F(GameWalkers, ALyingWalkerKilledBecomesACorpseAtOnce) {
    StartCity();
    CInstance* w = Walker(5000, 5000);
    SetVar(w, "Walk", 3);
    Frames(20);
    ASSERT_TRUE(Var(w, "Walk") == 4);
    SetVar(w, "Health", -5);
    Frames(1);
    EXPECT_EQ(Count(obj::obj_NPC), 0u);
    EXPECT_EQ(Count(obj::obj_NPCDead), 1u);
}

struct HitCase {
    double speed;
    bool runOver;
};

class GameWalkerCarHit : public GameWalkers, public ::testing::WithParamInterface<HitCase> {};

// The contact event as the physics world runs it: self the walker, other the car.
TEST_P(GameWalkerCarHit, ARunOverAboveEightPixelsAStep) {
    StartCity();
    CInstance* cop = Create(obj::obj_Cop, 5000, 5300);
    SetVar(cop, "After", 0);
    CInstance* car = Make(obj::obj_Car1, 5000, 5600);
    SetGlobal("Car", Num(car, "id"));
    SetGlobal("InCar", 1);
    CInstance* w = Walker(6000, 6000);
    SetVar(car, "phy_speed_x", GetParam().speed);
    ASSERT_NEAR(Num(car, "phy_speed"), GetParam().speed, 1e-3);
    const double v = Num(car, "phy_speed");
    ScriptValue result;
    Value_MakeReal(&result, 0);
    game::qvl_Object_obj_NPC_Collision_11(w, car, &result, 0, nullptr);
    EXPECT_EQ(Var(w, "Walk") == 3, GetParam().runOver);
    EXPECT_EQ(Var(cop, "After") == 1, GetParam().runOver);
    const double lost = 100 - Num(w, "Health");
    if (GetParam().runOver) {
        EXPECT_GE(lost, 10 + 2 * v);
        EXPECT_LT(lost, 20 + 2 * v);
    } else {
        EXPECT_DOUBLE_EQ(lost, 0);
    }
    // A negative damping (a car above 10 px a step) reaches the body as none at all.
    EXPECT_NEAR(Num(w, "phy_linear_damping"), std::max(0.0, 30 - 3 * v), 1e-4);
    EXPECT_NEAR(Num(w, "phy_angular_damping"), 1 + v, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Speeds, GameWalkerCarHit,
                         ::testing::Values(HitCase{0, false}, HitCase{7.9, false}, HitCase{8.5, true},
                                           HitCase{14, true}));

// Through the physics world: a fast car knocks the walker down, a slow one only pushes it.
TEST_F(GameWalkers, ACarDrivenIntoAWalkerKnocksItDownOnlyWhenFast) {
    StartCity();
    CInstance* slow = Make(obj::obj_Car1, 4600, 5000);
    CInstance* fast = Make(obj::obj_Car1, 4600, 5600);
    CInstance* pushed = Walker(4900, 5000);
    CInstance* runOver = Walker(4900, 5600);
    SetVar(slow, "phy_speed_x", 3);
    SetVar(fast, "phy_speed_x", 25);
    Frames(40);
    EXPECT_TRUE(Var(pushed, "Walk") < 3);
    EXPECT_DOUBLE_EQ(Num(pushed, "Health"), 100);
    EXPECT_TRUE(Var(runOver, "Walk") >= 3);
    EXPECT_LT(Num(runOver, "Health"), 100 - 10 - 16);
}

// In the city a walker says one of the city's lines; elsewhere its own, or nothing.
TEST_F(GameWalkers, IdleTalk) {
    StartCity();
    CInstance* walking = Walker(5000, 5000);
    CInstance* fleeing = Walker(5200, 5000);
    SetVar(fleeing, "Walk", 2.2);
    for (CInstance* w : {walking, fleeing}) SetAlarm(w, 1, 1);
    Frames(1);
    EXPECT_TRUE(Var(walking, "saying") == 1);
    EXPECT_TRUE(Var(fleeing, "saying") == 0);
    CInstance* bubble = Instance_FindById(int32_t(Num(walking, "say_i")));
    ASSERT_NE(bubble, nullptr);
    EXPECT_GT(std::string(Var(bubble, "say_message").Text()).size(), 5u);
    for (CInstance* w : {walking, fleeing}) {
        const double next = Var(w, "alarm", 1).Real();
        EXPECT_GE(next, 249);
        EXPECT_LE(next, 900);
    }
}

TEST_F(GameWalkers, DepthFollowsTheDistanceToTheCameraAndDampingEasesBack) {
    StartCity();
    CInstance* w = Walker(5000, 5400);
    Frames(1);
    EXPECT_NEAR(Num(w, "depth"), -99 + 400 - 30, 1.0) << "from the edge of its box";
    SetVar(w, "phy_linear_damping", 0);
    Frames(3);
    EXPECT_NEAR(Num(w, "phy_linear_damping"), 3, 1e-6);
    SetVar(w, "Walk", 3);
    Frames(3);
    EXPECT_DOUBLE_EQ(Num(w, "depth"), -40);
}

}  // namespace
