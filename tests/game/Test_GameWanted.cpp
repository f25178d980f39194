// The wanted level: its 19-step pulse, the officers and police cars it alerts, and its ends (its
// own 1400 steps, the room's end).
#include "tests/game/GameWalkerSupport.h"

namespace {

using namespace gamewalker;

class GameWanted : public GameWalker {
protected:
    CInstance* SwitchOn() { return Create(obj::obj_Wanted, 0, 0); }
};

// The opacities after the n-th step, both overlays, two full cycles.
TEST_F(GameWanted, BothEdgesPulseInANineteenStepCycleHalfACycleApart) {
    StartCity();
    CInstance* wanted = SwitchOn();
    const double left[19] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1, 0};
    const double right[19] = {0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1, 0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9};
    for (int n = 1; n <= 38; ++n) {
        Frames(1);
        EXPECT_NEAR(Num(wanted, "AlphaLeft"), left[(n - 1) % 19], 1e-9) << "step " << n;
        EXPECT_NEAR(Num(wanted, "AlphaRight"), right[(n - 1) % 19], 1e-9) << "step " << n;
    }
    // It sits on the camera.
    EXPECT_DOUBLE_EQ(wanted->x, 5000);
    EXPECT_DOUBLE_EQ(wanted->y, 5000);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GameWanted, EndsItself1400StepsAfterItBegan) {
    StartCity();
    const double id = Num(SwitchOn(), "id");
    Frames(1399);
    EXPECT_TRUE(Exists(id));
    // A second switch-on changes nothing, the end included.
    if (Count(obj::obj_Wanted) == 0) Create(obj::obj_Wanted, 0, 0);
    Frames(1);
    EXPECT_FALSE(Exists(id));
    EXPECT_EQ(Count(obj::obj_Wanted), 0u);
}

TEST_F(GameWanted, AlertsIdleOfficersWhileThePlayerLives) {
    StartCity();
    CInstance* idle = Create(obj::obj_Cop, 5200, 5000);
    CInstance* engaged = Create(obj::obj_Cop, 5300, 5000);
    CInstance* pedestrian = Create(obj::obj_NPC, 5400, 5000);
    SetVar(engaged, "After", 2);
    SetGlobal("PlayerDead", 1);
    SwitchOn();
    Frames(1);
    EXPECT_TRUE(Var(idle, "After") == 0) << "no alert while the player is dead";
    SetGlobal("PlayerDead", 0);
    Frames(1);
    EXPECT_TRUE(Var(idle, "After") == 1);
    EXPECT_TRUE(Var(engaged, "After") == 2);
    EXPECT_TRUE(Var(pedestrian, "After") == 0);
    // An officer that gives up is told again in the next step.
    SetVar(idle, "After", 0);
    Frames(1);
    EXPECT_TRUE(Var(idle, "After") == 1);
}

struct CarCase {
    double driving;
    double crew;
    double drivingAfter;
    double alertAfter;
};

class GameWantedCars : public GameWanted, public ::testing::WithParamInterface<CarCase> {};

// Only a police car that an officer drives on its own switches to the chase.
TEST_P(GameWantedCars, SwitchesOfficerDrivenPoliceCarsToTheChase) {
    StartCity();
    CInstance* police = Make(obj::obj_Police, 5000, 5600);
    SetVar(police, "Driving", GetParam().driving);
    SetVar(police, "NPC_Object", GetParam().crew);
    SwitchOn();
    Frames(1);
    EXPECT_TRUE(Var(police, "Driving") == GetParam().drivingAfter) << Num(police, "Driving");
    EXPECT_TRUE(Var(police, "PoliceAlert") == GetParam().alertAfter);
}

INSTANTIATE_TEST_SUITE_P(Cars, GameWantedCars,
                         ::testing::Values(CarCase{4, obj::obj_Cop, 4.1, 1}, CarCase{2, obj::obj_Cop, 2, 0},
                                           CarCase{4, obj::obj_NPC, 4, 0}, CarCase{0, obj::obj_Cop, 0, 0}));

TEST_F(GameWanted, TheRoomsEndEndsIt) {
    StartCity();
    const double id = Num(SwitchOn(), "id");
    Frames(1);
    qvl::fn::room_goto(qvl::Scope(Code_GlobalSelf(), Code_GlobalSelf()), rm::rm_Game);
    Frames(2);
    EXPECT_FALSE(Exists(id));
    EXPECT_EQ(Count(obj::obj_Wanted), 0u);
}

}  // namespace
