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
        // The player only marks where the player stands: its own code and body stay out.
        Writer::Object& player = file.Objects()[obj::obj_Player];
        player.events.assign(13, {});
        player.usesPhysics = 0;
        // The camera too only marks a place here, and so do the companion and the cars.
        Passive(obj::obj_Camera);
        Passive(obj::obj_Boris);
        for (int32_t car : {obj::obj_Car2, obj::obj_Car3, obj::obj_Limo}) {
            Writer::Object& o = file.Objects()[size_t(car)];
            o.events.assign(13, {});
            o.parent = -1;
            o.usesPhysics = 0;
        }
        // The borrowed prop has events and a body of its own now; here it only holds variables.
        Passive(kController);
        file.Objects()[kController].usesPhysics = 0;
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

// ---- the missions' rules ------------------------------------------------------------------

namespace {

enum Has : int {
    kPlayer = 1, kCar = 2, kParkedCar = 4, kLimo = 8, kCamera = 16, kBoris = 32, kActor = 64, kBullet = 128,
    kCountdown = 256, kTrash1 = 512, kTrash2 = 1024, kInteract = 2048, kMission = 4096,
};
enum class Who { Nobody, Player, Car, Limo, Camera, Boris, Actor };

struct RuleCase {
    double mission, px, py;  // the mission and its point
    double hint, hc;         // before the call
    int has;                 // who and what is present
    Who moved;               // placed this far right of the point (the others stand at it)
    double distance;
    double hintAfter, hcAfter;
    Who speaker;  // who says the line (Nobody: no bubble at all)
    const char* line;
};

std::ostream& operator<<(std::ostream& os, const RuleCase& c) {
    return os << "mission " << c.mission << " hint " << c.hint << " HC " << c.hc;
}

class GameMissionRules : public GameHintDriver, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(GameMissionRules, RaisesTheHintAndSpeaksAtItsStep) {
    const RuleCase c = GetParam();
    constexpr int32_t kSprController = 444;
    file.Objects()[kController].sprite = kSprController;
    file.Objects()[obj::obj_Trash1].sprite = kSprController;
    file.Objects()[obj::obj_Trash2].sprite = kSprController;
    const struct {
        int flag;
        int32_t object;
    } present[] = {{kPlayer, obj::obj_Player}, {kCar | kParkedCar, obj::obj_Car2}, {kLimo, obj::obj_Limo},
                   {kCamera, obj::obj_Camera}, {kBoris, obj::obj_Boris},  {kActor | kMission, obj::obj_Mission},
                   {kActor, obj::obj_Car3},    {kBullet, obj::obj_BulletParent}, {kCountdown, obj::obj_Countdown},
                   {kTrash1, obj::obj_Trash1}, {kTrash2, obj::obj_Trash2}};
    std::vector<int32_t> objects;
    for (const auto& p : present)
        if (c.has & p.flag) objects.push_back(p.object);
    StartCity(objects);
    auto instance = [](Who who) -> CInstance* {
        switch (who) {
            case Who::Player: return First(obj::obj_Player);
            case Who::Car: return First(obj::obj_Car2);
            case Who::Limo: return First(obj::obj_Limo);
            case Who::Camera: return First(obj::obj_Camera);
            case Who::Boris: return First(obj::obj_Boris);
            case Who::Actor: return First(obj::obj_Car3);
            case Who::Nobody: break;
        }
        return nullptr;
    };
    for (Who who : {Who::Player, Who::Car, Who::Limo, Who::Camera, Who::Boris, Who::Actor})
        if (CInstance* i = instance(who)) Move(i, c.px + (who == c.moved ? c.distance : 0), c.py);
    // The controller stands at the camera, here beside the two garbage cans at (100, 0).
    Move(controller, 0, 0);
    if (CInstance* can = First(obj::obj_Trash1)) Move(can, 100, 0);
    if (CInstance* can = First(obj::obj_Trash2)) Move(can, 100, 0);
    if (c.has & kCar) SetGlobal("InCar", 1);
    if (CInstance* car = instance(Who::Car)) SetGlobal("Car", Var(car, "id"));
    // The mission controller names its second actor, or noone.
    if (CInstance* mission = First(obj::obj_Mission)) {
        const Value actor = instance(Who::Actor) ? Var(instance(Who::Actor), "id") : Value(-4);
        Variable_SetByIndex(mission, kVariableIdGameBase + game::v::m.slot, 1, const_cast<ScriptValue*>(actor.Raw()));
    }
    // (The first frame of a room starts with no key down.)
    Frames(1);
    if (c.has & kInteract) {
        KeyDown(32);
        Frames(1);
    }
    SetGlobal("Mission", c.mission);
    SetGlobal("Hint", c.hint);
    SetGlobal("PrevHint", c.hint);
    SetGlobal("HintCheck", c.hc);
    Hints();
    EXPECT_EQ(errors.Take(), "");
    EXPECT_TRUE(Global("Hint") == c.hintAfter) << Global("Hint").Real();
    EXPECT_TRUE(Global("HintCheck") == c.hcAfter) << Global("HintCheck").Real();
    if (c.speaker == Who::Nobody) {
        EXPECT_EQ(First(obj::obj_Say), nullptr) << Var(First(obj::obj_Say), "say_message").Text();
    } else {
        ASSERT_EQ(All(obj::obj_Say).size(), 1u);
        EXPECT_EQ(Said(instance(c.speaker)), c.line);
        EXPECT_TRUE(Var(First(obj::obj_Say), "say") == 150);
        EXPECT_TRUE(Var(First(obj::obj_Say), "say_y") == -100);
    }
    EXPECT_EQ(errors.Take(), "");
}

const RuleCase kRuleCases[] = {
    // Mission 1: the garbage truck (the second actor) talks while the player sits in it.
    {1, 0, 0, 3, 0, kActor | kTrash1, Who::Nobody, 0, 4, 0, Who::Actor,
     "Zuda, get out of the truck and collect the garbage."},
    {1, 0, 0, 4, 0, kActor | kTrash2, Who::Nobody, 0, 4, 1, Who::Actor, "Here is another one!"},
    {1, 0, 0, 3, 0, kActor | kTrash1 | kPlayer, Who::Nobody, 0, 3, 0, Who::Nobody, ""},
    {1, 0, 0, 3, 0, kActor | kTrash2, Who::Nobody, 0, 3, 1, Who::Actor, "Here is another one!"},
    // Mission 3: attacking or interacting counts only away from the start.
    {3, 2040, 1710, 6, 0, kPlayer | kInteract, Who::Player, 100, 7, 0, Who::Player,
     "I should get my baseball bat in the kitchen."},
    {3, 2040, 1710, 6, 0, kPlayer | kInteract, Who::Player, 50, 6, 0, Who::Nobody, ""},
    {3, 2040, 1710, 7, 0, kPlayer, Who::Player, 900, 7, 1, Who::Player, "Whoever did this is going to pay."},
    // Mission 5: the car speaks, measured from the camera.
    {5, 27570, 29850, 8, 0, kCar | kCamera, Who::Camera, 1600, 8, 1, Who::Car,
     "He stole the briefcase and killed my brother!"},
    {5, 27570, 29850, 8, 1, kCar | kCamera, Who::Camera, 5100, 8, 2, Who::Car, "I'm going to fucking kill you!"},
    {5, 27570, 29850, 8, 1, kCar | kCamera | kPlayer, Who::Camera, 5100, 8, 1, Who::Nobody, ""},
    // Mission 7: any bullet makes the shout; the follow-up waits for the pause and the distance.
    // (the pause of rule 4 starts in the same call)
    {7, 5200, 2200, 9, 0, kPlayer | kBullet, Who::Player, 0, 9, 1.01, Who::Player, "DIE MOTHERFUCKERS!"},
    {7, 5200, 2200, 9, 1.5, kPlayer, Who::Player, 1500, 10, 1.5, Who::Nobody, ""},
    {7, 5200, 2200, 10, 1.5, kPlayer, Who::Player, 2100, 10, 2, Who::Player, "Now where the fuck is he hiding?"},
    // Mission 9: the limousine talks while the player drives it.
    {9, 45594, 32482, 11, 0, kLimo, Who::Limo, 0, 11, 0.5, Who::Limo, "Sure, Boss. We'll be there in no time at all!"},
    {9, 45594, 32482, 11, 0.5, kLimo, Who::Limo, 3100, 12, 1, Who::Limo, "Drive faster you cock."},
    {9, 45594, 32482, 12, 1, kLimo, Who::Limo, 10600, 12, 2, Who::Limo,
     "If we don't get there soon, you are fucking fired!"},
    {9, 45594, 32482, 12, 2, kLimo, Who::Limo, 20600, 12, 3, Who::Limo, "Try not to make me slap you with my cock."},
    {9, 45594, 32482, 11, 0, kLimo | kPlayer, Who::Limo, 3100, 11, 0, Who::Nobody, ""},
    // Mission 11.
    {11, 4100, 7300, 13, 0, kPlayer, Who::Player, 3100, 14, 1, Who::Player, "I can't hear shit."},
    {11, 4100, 7300, 14, 1, kPlayer, Who::Player, 5100, 14, 2, Who::Player, "Looks more like a cemetery club now."},
    // Mission 13: the line once the countdown is over.
    {13, 0, 0, 15, 0, kCar | kCountdown, Who::Car, 0, 15, 0, Who::Nobody, ""},
    {13, 0, 0, 15, 0, kCar, Who::Car, 0, 15, 1, Who::Car, "It's going to be a miracle if I win this race."},
    // Mission 15: Boris and the player in turn.
    {15, 7600, 1950, 16, 0, kPlayer | kBoris, Who::Player, 60, 16, 1, Who::Boris, "I will cover your back."},
    {15, 7600, 1950, 16, 1, kPlayer | kBoris, Who::Player, 600, 16, 2, Who::Player, "Let's do this!"},
    {15, 7600, 1950, 16, 2, kPlayer | kBoris, Who::Player, 3600, 16, 3, Who::Player,
     "Big Boris, how old is your daughter?"},
    {15, 7600, 1950, 16, 3, kPlayer | kBoris, Who::Player, 4100, 16, 4, Who::Boris,
     "She is.. 29.. Why the fuck are you asking?"},
    {15, 7600, 1950, 16, 0, kPlayer, Who::Player, 60, 16, 1, Who::Nobody, ""},  // no Boris: the line is lost
    // The driving missions' single lines, and the driving guard.
    {17, 40230, 30992, 18, 0, kCar, Who::Car, 1100, 18, 1, Who::Car, "I just need to ram his car hard enough."},
    {17, 40230, 30992, 18, 0, kParkedCar, Who::Car, 1100, 18, 0, Who::Nobody, ""},
    {21, 39485, 3874, 20, 0, kCar, Who::Car, 1100, 20, 1, Who::Car, "There is no time to lose."},
    {25, 21307, 37995, 22, 0, kCar, Who::Car, 900, 22, 0, Who::Nobody, ""},
    {25, 21307, 37995, 22, 0, kCar, Who::Car, 1100, 22, 1, Who::Car, "I'll bury you bastards."},
    // Mission 19.
    {19, 5050, 8000, 19, 0, kPlayer | kBoris, Who::Player, 60, 19, 1, Who::Boris, "Die you shit turtles."},
    {19, 5050, 8000, 19, 1, kPlayer | kBoris, Who::Player, 2600, 19, 2, Who::Player,
     "Boris, your teeth.. throw up gang signs and I can't understand them."},
    {19, 5050, 8000, 19, 2, kPlayer | kBoris, Who::Player, 2900, 19, 3, Who::Boris, "Fuck you!"},
    {19, 5050, 8000, 19, 3, kPlayer | kBoris, Who::Player, 4700, 19, 4, Who::Player,
     "I bet you could eat an apple through a tennis racket with those teeth."},
    {19, 5050, 8000, 19, 4, kPlayer | kBoris, Who::Player, 4900, 19, 5, Who::Boris, "Enough, cock-smuggler."},
    // The shoot-outs' player lines.
    {23, 1700, 6700, 21, 0, kPlayer, Who::Player, 3100, 21, 1, Who::Player,
     "Looks like you just hit the jackpot motherfuckers!"},
    {23, 1700, 6700, 21, 1, kPlayer, Who::Player, 6100, 21, 2, Who::Player, "I better leave soon before the cops show up."},
    {27, 4150, 2100, 23, 0, kPlayer, Who::Player, 1100, 23, 1, Who::Player, "I've got nothing left to lose."},
    {27, 4150, 2100, 23, 1, kPlayer, Who::Player, 6100, 23, 2, Who::Player, "How many more of these bastards are there?"},
    {31, 3720, 8000, 25, 0, kPlayer, Who::Player, 2600, 25, 1, Who::Player, "DJ-get-down-on-the-floor-motherfuckers here!"},
    {35, 3900, 8000, 27, 0, kPlayer, Who::Player, 4100, 27, 1, Who::Player, "I have enough bullets for each one of you."},
    {35, 3900, 8000, 27, 0, kPlayer, Who::Player, 0, 27, 0, Who::Nobody, ""},  // standing still: no line
    {39, 2000, 8400, 29, 0, kPlayer, Who::Player, 900, 29, 1, Who::Player, "So this is where these bastards were hiding."},
    {39, 2000, 8400, 29, 1, kPlayer, Who::Player, 4100, 29, 2, Who::Player,
     "It's a little strange that Boris didn't show up."},
    // Mission 29: the pursuer shouts first, before any distance; without it the chain waits.
    {29, 32631, 18327, 24, 0, kCar | kActor, Who::Car, 0, 24, 0.5, Who::Actor, "There he is!"},
    {29, 32631, 18327, 24, 0, kCar | kMission, Who::Car, 5000, 24, 0, Who::Nobody, ""},
    {29, 32631, 18327, 24, 0.5, kCar, Who::Car, 150, 24, 1, Who::Car, "FUCK, they are after me!"},
    {29, 32631, 18327, 24, 1, kCar, Who::Car, 5100, 24, 2, Who::Car, "Can't this shit go any faster?"},
    // Mission 33.
    {33, 5960, 42465, 26, 0, kCar, Who::Car, 0, 26, 0.5, Who::Car, "I wonder where he is going now."},
    {33, 5960, 42465, 26, 0.5, kCar, Who::Car, 10100, 26, 1, Who::Car, "Just need to focus on the distance."},
    {33, 5960, 42465, 26, 1, kCar, Who::Car, 19100, 26, 2, Who::Car, "He won't get away this time."},
    // Mission 37.
    {37, 0, 0, 28, 0, kPlayer, Who::Player, 0, 28, 1, Who::Player, "I need to get a fast car."},
    {37, 0, 0, 28, 0, kCar, Who::Car, 0, 28, 0, Who::Nobody, ""},
};

INSTANTIATE_TEST_SUITE_P(Stages, GameMissionRules, ::testing::ValuesIn(kRuleCases));

// Mission 7's pause: after the shout the counter creeps to 1.5 in 50 calls.
TEST_F(GameHintDriver, MissionSevenPausesFiftyCallsAfterTheShout) {
    StartCity({obj::obj_Player});
    CInstance* player = First(obj::obj_Player);
    Move(player, 5200 + 2500, 2200);
    SetGlobal("Mission", 7);
    SetGlobal("Hint", 10);
    SetGlobal("HintCheck", 1);
    Hints(49);
    EXPECT_TRUE(Global("HintCheck") < 1.5) << Global("HintCheck").Real();
    EXPECT_EQ(First(obj::obj_Say), nullptr);
    // The fiftieth call reaches 1.5, and the next rule of the same call speaks.
    Hints();
    EXPECT_TRUE(Global("HintCheck") == 2) << Global("HintCheck").Real();
    EXPECT_EQ(Said(player), "Now where the fuck is he hiding?");
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace

namespace {

// The controller runs the prompter from its sixth step on, and not while a cut-scene shows.
TEST_F(GameHintDriver, ControllerSchedulesTheHints) {
    Place(obj::obj_Game, 960, 540, rm::rm_Game);
    file.Header().roomOrder = std::vector<int32_t>{rm::rm_Game};
    beforeStart = [] {
        ScriptValue result;
        Value_MakeReal(&result, 0);
        game::qvl_Script_game_init(Code_GlobalSelf(), Code_GlobalSelf(), &result, 0, nullptr);
        SetGlobal("PostFX", 0);
        SetGlobal("Mission", 4);
        SetGlobal("Hint", 0);
        SetGlobal("PrevHint", -1);
    };
    Start();
    CInstance* game = First(obj::obj_Game);
    ASSERT_NE(game, nullptr);
    Frames(5);
    EXPECT_TRUE(Global("PrevHint") == -1) << "not yet";
    Frames(1);
    EXPECT_TRUE(Global("PrevHint") == 0) << "the box started for the hint on show";
    EXPECT_TRUE(Global("Hint") == 2) << "free roam: the objective arrow";
    Frames(1);
    EXPECT_TRUE(Global("PrevHint") == 2);
    EXPECT_TRUE(Var(game, "Appear") == 2);
    Frames(8);
    EXPECT_TRUE(Var(game, "Appear") == 10);
    EXPECT_TRUE(Var(game, "play").IsNumber()) << "the chime";
    // A comic cut-scene holds the prompter and its timer.
    CallAs(game, game::qvl_Script_show_cutscene, "1-1", "1-2", 3, 1);
    Frames(3);
    EXPECT_TRUE(Var(game, "Appear") == 10);
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace
