// The mission cars' routes: the markers handing a guide on along the controller's m, stopping it
// at the last marker or sending it round again, and the guide running ahead of its car.
#include "tests/game/GameWalkerSupport.h"

namespace {

using namespace gamewalker;

class GameRoutes : public GameWalker {
protected:
    // A controller whose m the test fills (its own activity does not run), and the camera.
    void StartRoute() {
        Passive(obj::obj_Mission);
        Place(obj::obj_Mission, 0, 0, rm::rm_Game);
        StartCity();
    }
    static void SetEntry(CInstance* i, const char* name, int32_t n, double value) {
        qvl::Value v(value);
        Variable_SetByIndex(i, kVariableIdGameBase + Code_Variable_FindInstance(name), n, v.Raw());
    }
    // The route's markers from entry 2 of m, the first two entries holding the actors.
    std::vector<CInstance*> Route(std::initializer_list<std::pair<double, double>> places) {
        std::vector<CInstance*> markers;
        CInstance* mission = First(obj::obj_Mission);
        SetEntry(mission, "m", 0, -4);
        SetEntry(mission, "m", 1, -4);
        int32_t n = 2;
        for (const auto& [x, y] : places) {
            markers.push_back(Create(obj::obj_MCPath, x, y));
            SetEntry(mission, "m", n++, Num(markers.back(), "id"));
        }
        return markers;
    }
    // Puts the guide's body at the place; the sensors report the touch in the next step.
    void MoveTo(CInstance* guide, double x, double y) {
        SetVar(guide, "phy_position_x", x);
        SetVar(guide, "phy_position_y", y);
        SetVar(guide, "phy_speed_x", 0);
        SetVar(guide, "phy_speed_y", 0);
        Frames(1);
    }
    static double Id(CInstance* i) { return i ? Num(i, "id") : -4; }
};

struct RouteCase {
    const char* name;
    double end;
};

class GameRoutesEnd : public GameRoutes, public ::testing::WithParamInterface<RouteCase> {};

// A guide runs A, B, C: each marker it heads for moves it on to the next entry of m, the passed
// markers shifting down; at the last one it stops for good (End 1) or goes back to A with
// TargetNo 2 and its passed markers as they were (End 2), and from A on to B with TargetNo 3.
// A marker it does not head for leaves it alone.
TEST_P(GameRoutesEnd, HandsTheGuideOnAlongTheRoute) {
    const RouteCase& c = GetParam();
    StartRoute();
    const std::vector<CInstance*> m = Route({{6000, 5000}, {7000, 5000}, {8000, 5000}});
    CInstance *a = m[0], *b = m[1], *last = m[2];
    EXPECT_TRUE(Var(a, "End") == 0);
    EXPECT_DOUBLE_EQ(Num(a, "RestartTarget"), -4);
    SetVar(last, "End", c.end);
    if (c.end == 2) {
        SetVar(last, "RestartTarget", Id(a));
        SetVar(last, "RestartNo", 2);
    }
    CInstance* guide = Create(obj::obj_CarGuide, 5000, 5000);
    EXPECT_DOUBLE_EQ(Num(guide, "Target"), Id(a)) << "the nearest marker";
    EXPECT_DOUBLE_EQ(Num(guide, "Distance"), 400);
    EXPECT_DOUBLE_EQ(Num(guide, "Maker"), -4);
    SetVar(guide, "TargetNo", 2);
    MoveTo(guide, 7000, 5000);  // B, not the one it heads for
    EXPECT_DOUBLE_EQ(Num(guide, "Target"), Id(a));
    EXPECT_DOUBLE_EQ(Num(guide, "PrevTarget"), -4);
    MoveTo(guide, 6000, 5000);
    EXPECT_DOUBLE_EQ(Num(guide, "Target"), Id(b));
    EXPECT_DOUBLE_EQ(Num(guide, "TargetNo"), 3);
    EXPECT_DOUBLE_EQ(Num(guide, "PrevTarget"), Id(a));
    MoveTo(guide, 7000, 5000);
    EXPECT_DOUBLE_EQ(Num(guide, "Target"), Id(last));
    EXPECT_DOUBLE_EQ(Num(guide, "TargetNo"), 4);
    EXPECT_DOUBLE_EQ(Num(guide, "PrevTarget"), Id(b));
    EXPECT_DOUBLE_EQ(Num(guide, "PrevTarget2"), Id(a));
    MoveTo(guide, 8000, 5000);
    EXPECT_DOUBLE_EQ(Num(guide, "PrevTarget"), Id(b)) << "the last marker is not recorded";
    if (c.end == 1) {
        EXPECT_DOUBLE_EQ(Num(guide, "Target"), -4);
        EXPECT_DOUBLE_EQ(Num(guide, "End"), 1);
        EXPECT_DOUBLE_EQ(Num(guide, "TargetNo"), 4);
        // Stopped for good: it no longer turns to anything.
        SetVar(guide, "phy_rotation", 33);
        Frames(2);
        EXPECT_NEAR(Num(guide, "phy_rotation"), 33, 1e-6);
    } else {
        EXPECT_DOUBLE_EQ(Num(guide, "Target"), Id(a));
        EXPECT_DOUBLE_EQ(Num(guide, "TargetNo"), 2);
        EXPECT_DOUBLE_EQ(Num(guide, "End"), 0);
        MoveTo(guide, 6000, 5000);
        EXPECT_DOUBLE_EQ(Num(guide, "Target"), Id(b));
        EXPECT_DOUBLE_EQ(Num(guide, "TargetNo"), 3);
        EXPECT_DOUBLE_EQ(Num(guide, "PrevTarget"), Id(a));
        EXPECT_DOUBLE_EQ(Num(guide, "PrevTarget2"), Id(b));
        EXPECT_DOUBLE_EQ(Num(guide, "PrevTarget3"), Id(a));
    }
    EXPECT_EQ(errors.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(Routes, GameRoutesEnd, ::testing::Values(RouteCase{"stops", 1}, RouteCase{"restarts", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PushCase {
    const char* name;
    double carY;    // the car below the guide: 5300 near, 6500 far
    double spd;     // the car's speed as it writes it
    int32_t holder; // an object whose instance holds every guide (-1: none)
    bool moves;
};

class GameRoutesPush : public GameRoutes, public ::testing::WithParamInterface<PushCase> {};

// The guide turns its body at its marker and pushes on only while its car is nearer than Distance
// and goes faster than 100/41; nothing moves it while a countdown, a cut-scene or a challenge's
// start screen is up.
TEST_P(GameRoutesPush, RunsAheadOnlyWhileTheCarKeepsUp) {
    const PushCase& c = GetParam();
    if (c.holder >= 0) Passive(c.holder);
    StartRoute();
    Route({{5000, 3500}});
    CInstance* guide = Create(obj::obj_CarGuide, 5000, 5000);
    CInstance* car = Make(obj::obj_Car1, 5000, c.carY);
    SetVar(guide, "Maker", Num(car, "id"));
    SetVar(guide, "phy_rotation", 10);
    if (c.holder >= 0) Create(c.holder, 100, 100);
    for (int k = 0; k < 20; ++k) {
        SetVar(guide, "spd", c.spd);
        Frames(1);
    }
    if (c.holder >= 0) {
        EXPECT_NEAR(Num(guide, "phy_rotation"), 10, 1e-6);
    } else {
        EXPECT_NEAR(Num(guide, "phy_rotation"), -90, 1e-6);
    }
    if (c.moves)
        EXPECT_LT(guide->y, 5000 - 5);
    else
        EXPECT_NEAR(guide->y, 5000, 0.5);
    EXPECT_EQ(errors.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(Guides, GameRoutesPush,
                         ::testing::Values(PushCase{"nearAndFast", 5300, 5, -1, true},
                                           PushCase{"nearAndSlow", 5300, 2.4, -1, false},
                                           PushCase{"carFarBehind", 6500, 5, -1, false},
                                           PushCase{"countdown", 5300, 5, obj::obj_Countdown, false},
                                           PushCase{"cutScene", 5300, 5, obj::obj_CutScene, false},
                                           PushCase{"challengeStart", 5300, 5, obj::obj_ChallengeStart, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
