// The prompter: the hint box's timer and chime, the hint of each story stage, the tutorial, and the
// missions' rules raising the hint and making their characters speak in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Code/Game_Scripts.h"
#include "tests/game/GameTestSupport.h"

namespace {

using gametest::GameTest;
using qvl::Value;
namespace obj = game::obj;
namespace rm = game::rm;

// Stand-ins placed in the city room; the controller is any instance the script runs on.
constexpr int32_t kController = obj::obj_Tree1;

class GameHintDriver : public GameTest {
protected:
    void StartCity(const std::vector<int32_t>& objects = {}) {
        Place(kController, 0, 0, rm::rm_Game);
        for (int32_t o : objects) Place(o, 0, 0, rm::rm_Game);
        file.Header().roomOrder = std::vector<int32_t>{rm::rm_Game};
        beforeStart = [] {
            const struct {
                const char* name;
                Value value;
            } start[] = {{"KeyW", 87}, {"KeyA", 65},      {"KeyS", 83},     {"KeyD", 68},      {"KeyInteract", 32},
                         {"KeyEnter", 69}, {"KeyQ", 81},  {"KeyShift", 16}, {"Hint", 0},       {"PrevHint", -1},
                         {"HintCheck", 0}, {"Mission", 0}, {"Intro", 0},    {"OnChallenge", 0}, {"InCar", 0},
                         {"Car", -4},      {"Language", "ENG"}, {"SoundVolume", 1}};
            for (const auto& s : start) SetGlobal(s.name, s.value);
        };
        Start();
        controller = First(kController);
    }
    Value Hints() { return CallAs(controller, game::qvl_Script_scr_Hints); }
    void Hints(int n) {
        for (int i = 0; i < n; ++i) Hints();
    }
    static void Move(CInstance* i, double x, double y) {
        SetVar(i, "x", x);
        SetVar(i, "y", y);
    }
    static std::string Said(CInstance* i) {
        if (!(Var(i, "saying") == 1)) return "";
        const Value v = Var(i, "say_message");
        return v.IsString() ? v.Text() : "";
    }
    CInstance* controller = nullptr;
};

TEST_F(GameHintDriver, BoxTimerRestartsOnANewHintAndChimesInTheNinthCall) {
    StartCity();
    SetGlobal("Mission", 4);
    SetGlobal("Hint", 2);
    EXPECT_TRUE(Hints() == 0);
    EXPECT_TRUE(Var(controller, "Appear") == 2) << "started and counted in the same call";
    EXPECT_TRUE(Global("PrevHint") == 2);
    EXPECT_TRUE(Var(controller, "hintfade") == 0);
    EXPECT_TRUE(Var(controller, "hintfadedr") == 0);
    Hints(7);
    EXPECT_TRUE(Var(controller, "Appear") == 9);
    EXPECT_FALSE(Var(controller, "play").IsNumber()) << "no chime yet";
    Hints();
    EXPECT_TRUE(Var(controller, "Appear") == 10);
    EXPECT_TRUE(Var(controller, "play").IsNumber()) << "the chime in the ninth call";
    Hints(340);
    EXPECT_TRUE(Var(controller, "Appear") == 350);
    Hints();
    EXPECT_TRUE(Var(controller, "Appear") == 0) << "the box ends";
    Hints();
    EXPECT_TRUE(Var(controller, "Appear") == 0);
    // A new hint starts it again, fade and all.
    SetVar(controller, "hintfadedr", 2);
    SetGlobal("Hint", 120);
    Hints();
    EXPECT_TRUE(Var(controller, "Appear") == 2);
    EXPECT_TRUE(Var(controller, "hintfadedr") == 0);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GameHintDriver, EachStageWithoutRulesSetsItsHint) {
    StartCity();
    const struct {
        double mission, intro, onChallenge, before, after;
    } table[] = {
        {0, 1, 0, 0, 2},       // the intro is on: the objective arrow
        {2, 0, 0, 5, 301},     // the city map, over whatever was chosen
        {2, 0, 0, 150, 301},
        {2, 0, 1, 5, 5},       // a challenge runs: left alone
        {4, 0, 0, 0, 2},       {38, 0, 0, 7, 2},   {20, 1, 0, 99, 2},
        {4, 0, 0, 100, 100},   // challenge and side-mission hints stay
        {40, 0, 0, 0, 30},     {40, 0, 0, 99.5, 30}, {40, 0, 0, 120, 120},
        {41, 0, 0, 3, 2},
    };
    for (const auto& row : table) {
        SetGlobal("Mission", row.mission);
        SetGlobal("Intro", row.intro);
        SetGlobal("OnChallenge", row.onChallenge);
        SetGlobal("Hint", row.before);
        Hints();
        EXPECT_TRUE(Global("Hint") == row.after) << "stage " << row.mission << " from " << row.before << ": "
                                                 << Global("Hint").Real();
    }
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GameHintDriver, TutorialNeedsMovingBeforeRunning) {
    StartCity();
    const struct {
        std::vector<int32_t> held;
        double before, after;
    } table[] = {
        {{}, 0, 0},       {{16}, 0, 0},     // running alone does nothing
        {{87}, 0, 1},     {{65}, 0, 1},     {{83}, 0, 1}, {{68}, 0, 1},
        {{16}, 1, 2},     {{68, 16}, 0, 2},  // both at once: two steps in one call
        {{87}, 2, 2},     {{87}, 5, 5},
    };
    for (const auto& row : table) {
        SetGlobal("Hint", row.before);
        for (int32_t k : row.held) KeyDown(k);
        Frames(1);
        Hints();
        for (int32_t k : row.held) KeyUp(k);
        Frames(1);
        EXPECT_TRUE(Global("Hint") == row.after) << row.before << " with " << row.held.size() << " keys";
    }
    EXPECT_EQ(errors.Take(), "");
}

// The first call of each mission, with the player standing at the mission's point and nobody
// driving: the objective hint it raises to, and the player's line when the raise carries one.
TEST_F(GameHintDriver, EachMissionRaisesItsObjective) {
    StartCity({obj::obj_Player, obj::obj_Countdown});
    CInstance* player = First(obj::obj_Player);
    const struct {
        double mission, hint;
        const char* line;
    } table[] = {
        {3, 6, ""},   {5, 8, "I need to get in a car and follow him!"},   {7, 9, "I have to find that bastard."},
        {9, 11, ""},  {11, 13, "I have to find Kubo."},  {13, 15, ""},  {15, 16, ""},  {17, 18, ""},  {19, 19, ""},
        {21, 20, ""}, {23, 21, ""},  {25, 22, ""},  {27, 23, ""},  {29, 24, ""},  {31, 25, ""},  {33, 26, ""},
        {35, 27, ""}, {37, 28, "I need to get a fast car."},  {39, 29, ""},
    };
    const double points[][2] = {{2040, 1710}, {27570, 29850}, {5200, 2200}, {45594, 32482}, {4100, 7300},
                                {0, 0},       {7600, 1950},   {40230, 30992}, {5050, 8000}, {39485, 3874},
                                {1700, 6700}, {21307, 37995}, {4150, 2100}, {32631, 18327}, {3720, 8000},
                                {5960, 42465}, {3900, 8000},  {0, 0},       {2000, 8400}};
    for (size_t i = 0; i < sizeof table / sizeof table[0]; ++i) {
        const auto& row = table[i];
        if (CInstance* bubble = First(obj::obj_Say)) fntest::CallAs(bubble, bubble, "instance_destroy");
        SetVar(player, "saying", 0);
        Move(player, points[i][0], points[i][1]);
        SetGlobal("Mission", row.mission);
        SetGlobal("Hint", 0);
        SetGlobal("HintCheck", 0);
        Hints();
        EXPECT_TRUE(Global("Hint") == row.hint) << "mission " << row.mission << ": " << Global("Hint").Real();
        if (row.mission != 37) EXPECT_EQ(Said(player), row.line) << "mission " << row.mission;
    }
    // Mission 1 raises at most 2 to 3; the truck's line needs the mission's second actor.
    SetGlobal("Mission", 1);
    SetGlobal("Hint", 2);
    Hints();
    EXPECT_TRUE(Global("Hint") == 3);
    SetGlobal("Hint", 2.5);
    Hints();
    EXPECT_TRUE(Global("Hint") == 2.5) << "above 2: no raise";
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace
