// The races: the gates of challenge 7 taken in order by the player's car, with the objective, the
// gates' frames, the turn arrow and the win; the rivals' catch-up boost, brake and jump ahead; the
// finish gate touched by a rival; the start countdown that holds every car; the arrow's blink.
#include <tuple>

#include "tests/game/GameWalkerSupport.h"
#include "tools/game_data/GameArt.h"

namespace game {
QVL_FUNCTION(qvl_Script_scr_Challenge7);
}  // namespace game

namespace {

using namespace gamewalker;

// Challenge 7's gates: x, y, rotation (travel direction), Long, Turn; the last is the finish.
struct Gate {
    double x, y, rotation, longer, turn;
};
constexpr Gate kChallenge7[] = {
    {24883, 28310, 270, 1, 2}, {24883, 31886, 270, 1, 1}, {26224, 33227, 0, 1, 3},   {27565, 36207, 270, 1, 2},
    {27565, 42614, 270, 1, 1}, {29502, 43955, 0, 1, 2},   {35611, 43955, 0, 1, 2},   {43806, 43955, 0, 1, 1},
    {44551, 41571, 90, 1, 2},  {44551, 35909, 90, 1, 1},  {43955, 34717, 180, 0, 2}, {40826, 34717, 180, 0, 3},
    {40081, 33525, 90, 0, 2},  {40081, 29502, 90, 0, 1},  {39187, 28757, 180, 0, 2}, {35611, 28757, 180, 0, 3},
    {34419, 24287, 90, 1, 2},  {34419, 22201, 90, 1, 0},
};
constexpr int kGates = int(sizeof kChallenge7 / sizeof kChallenge7[0]);

class GameRaces : public GameWalker {
protected:
    // The controller the race script would set up (its own activity does not run) and the camera.
    void StartRace(double cx, double cy, std::function<void()> globals = nullptr) {
        Passive(obj::obj_Mission);
        Place(obj::obj_Mission, 0, 0, rm::rm_Game);
        beforeStart = [globals] {
            if (globals) globals();
        };
        StartCity(cx, cy);
        CInstance* mission = First(obj::obj_Mission);
        SetVar(mission, "RaceFailed", 0);
        for (int k = 0; k <= 98; ++k) SetEntry(mission, "Checkpoint", k, -4);
        SetVar(mission, "CheckpointN", 0);
        for (int k = 0; k < 4; ++k) SetEntry(mission, "m", k, -4);
        // The voices the script starts with its stage (none here): the success screen stops them.
        for (CInstance* m : All(obj::obj_Mission)) {
            SetVar(m, "ambient", -1);
            SetVar(m, "music", -1);
        }
    }
    static void SetEntry(CInstance* i, const char* name, int32_t n, double value) {
        Value v(value);
        Variable_SetByIndex(i, kVariableIdGameBase + Code_Variable_FindInstance(name), n, v.Raw());
    }
    static double Id(CInstance* i) { return i ? Num(i, "id") : -4; }
    // Route markers into m from entry 4, the last with End 1.
    std::vector<CInstance*> Route(std::initializer_list<std::pair<double, double>> places) {
        std::vector<CInstance*> markers;
        int32_t n = 4;
        for (const auto& [x, y] : places) {
            markers.push_back(Create(obj::obj_MCPath, x, y));
            SetEntry(First(obj::obj_Mission), "m", n++, Id(markers.back()));
        }
        SetVar(markers.back(), "End", 1);
        return markers;
    }
    // A gate as the race script makes one: its values set right after its creation.
    static CInstance* MakeGate(const Gate& g, bool finish) {
        CInstance* gate = Create(obj::obj_Checkpoint, g.x, g.y);
        SetVar(gate, "Long", g.longer);
        SetVar(gate, "phy_rotation", g.rotation);
        SetVar(gate, "Turn", g.turn);
        if (finish) SetVar(gate, "End", 1);
        return gate;
    }
    // Puts the car's body at the point, at rest.
    static void Put(CInstance* car, double x, double y) {
        SetVar(car, "phy_position_x", x);
        SetVar(car, "phy_position_y", y);
        SetVar(car, "phy_speed_x", 0);
        SetVar(car, "phy_speed_y", 0);
    }
    // Drives the car to a point of the gate's passing zone, 250 pixels from its origin on the
    // band's side: the body is there at once, the instance after the next world step.
    void PutInGate(CInstance* car, const Gate& g) {
        const double a = g.rotation * M_PI / 180;
        Put(car, g.x + 250 * std::cos(a), g.y + 250 * std::sin(a));
        Frames(1);
    }
    static double Frame(CInstance* gate) { return Num(gate, "image_index"); }
};

// Challenge 7 as its script sets it up: the player's car driven through the 18 gates in order
// while the countdown still holds the field. Each gate turns grey, moves the objective to the next
// and blinks the arrow with its turn; a gate entered before its predecessor stays green and leaves
// the objective, but still shows its arrow; the finish, red until passed, awards the win once with
// the challenge's success screen at the gate.
TEST_F(GameRaces, ChallengeSevenTakesTheGatesInOrder) {
    StartRace(24138, 27118, [] {
        SetGlobal("OnChallenge", 1);
        SetGlobal("Challenge", 7);
        SetGlobal("Mission", 20);
    });
    CInstance* mission = First(obj::obj_Mission);
    SetVar(mission, "MissionCreated", 0);
    SetVar(mission, "ii", 0);
    CallAs(mission, game::qvl_Script_scr_Challenge7);
    EXPECT_EQ(Num(mission, "MissionCreated"), 1);
    CInstance* car = Instance_FindById(int32_t(Var(mission, "m", 0).Real()));
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->object_index, obj::obj_Car1);
    EXPECT_EQ(Global("Car").Real(), Id(car));
    CInstance* turn = First(obj::obj_RaceTurn);
    ASSERT_NE(turn, nullptr);
    // The test's camera stays at the start: the car is kept from the removal of far cars.
    SetVar(car, "Spawn", 1);
    std::vector<CInstance*> gates;
    for (int k = 0; k < kGates; ++k) {
        gates.push_back(Instance_FindById(int32_t(Var(mission, "m", 38 + k).Real())));
        ASSERT_NE(gates.back(), nullptr);
        EXPECT_EQ(Num(gates.back(), "No"), k);
        EXPECT_EQ(gates.back()->x, kChallenge7[k].x);
        EXPECT_EQ(gates.back()->y, kChallenge7[k].y);
        EXPECT_EQ(Num(gates.back(), "Turn"), kChallenge7[k].turn);
    }
    EXPECT_EQ(Num(mission, "CheckpointN"), kGates);
    EXPECT_EQ(Num(mission, "Target"), Id(gates[0]));
    Put(car, 24138, 27118);
    Frames(1);
    EXPECT_EQ(Frame(gates[0]), 0);
    EXPECT_EQ(Frame(gates[kGates - 1]), 1) << "the finish shows red";
    EXPECT_FALSE(Var(turn, "visible").Real());

    for (int k = 0; k < kGates - 1; ++k) {
        if (k == 5) {
            // Gate 6 before gate 5: green, the objective stays, the arrow still shows its turn.
            PutInGate(car, kChallenge7[6]);
            Frames(1);
            EXPECT_EQ(Frame(gates[6]), 0);
            EXPECT_EQ(Num(mission, "Target"), Id(gates[5]));
            EXPECT_EQ(Num(turn, "Turn"), kChallenge7[6].turn);
        }
        PutInGate(car, kChallenge7[k]);
        Frames(1);
        EXPECT_EQ(Frame(gates[k]), 2) << "gate " << k;
        EXPECT_EQ(Num(mission, "Target"), Id(gates[k + 1])) << "gate " << k;
        EXPECT_EQ(Frame(gates[k + 1]), k + 1 == kGates - 1 ? 1 : 0) << "gate " << k;
        // The arrow takes the gate's turn and its angle in the same step.
        EXPECT_TRUE(Var(turn, "visible").Real()) << "gate " << k;
        EXPECT_EQ(Num(turn, "Turn"), kChallenge7[k].turn) << "gate " << k;
        EXPECT_EQ(Num(turn, "Rot"), -kChallenge7[k].rotation) << "gate " << k;
        EXPECT_EQ(Num(turn, "rev"), kChallenge7[k].rotation == 90 || kChallenge7[k].rotation == 270 ? 180 : 0);
        EXPECT_EQ(Count(obj::obj_ChallengeComplete), 0u);
    }
    // The finish: grey, the win once, the success screen at the gate; the arrow is not restarted.
    CInstance* finish = gates[kGates - 1];
    PutInGate(car, kChallenge7[kGates - 1]);
    Frames(1);
    EXPECT_EQ(Frame(finish), 2);
    EXPECT_EQ(Num(finish, "Won"), 1);
    ASSERT_EQ(Count(obj::obj_ChallengeComplete), 1u);
    EXPECT_EQ(First(obj::obj_ChallengeComplete)->x, finish->x);
    EXPECT_EQ(First(obj::obj_ChallengeComplete)->y, finish->y);
    EXPECT_EQ(Num(turn, "Turn"), kChallenge7[kGates - 2].turn);
    PutInGate(car, kChallenge7[kGates - 2]);
    Frames(1);
    PutInGate(car, kChallenge7[kGates - 1]);
    Frames(1);
    EXPECT_EQ(Count(obj::obj_ChallengeComplete), 1u) << "the win is awarded once";
    EXPECT_EQ(errors.Take(), "");
}

// The passing zone: at rotation 90 it reaches 50 pixels behind the origin, at rotation 0 it does
// not; Long 1 at rotation 0 reaches 900 pixels above the origin. On foot nothing is tested. No
// turn arrow exists here: the gate's writes to it are lost without a fault.
struct ZoneCase {
    const char* name;
    double rotation, longer;
    double dx, dy;  // the car's place from the gate's origin
    bool onFoot;
    double frame;
};

class GameRacesZone : public GameRaces, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(GameRacesZone, CountsTheCarInsideTheZone) {
    const ZoneCase& c = GetParam();
    StartRace(5000, 5000);
    CInstance* car = Make(obj::obj_Car1, 5000, 5000);
    SetVar(car, "Spawn", 1);  // kept when far from the camera
    SetGlobal("Car", c.onFoot ? -4 : Id(car));
    CInstance* gate = MakeGate({8000, 8000, c.rotation, c.longer, 2}, false);
    Put(car, 8000 + c.dx, 8000 + c.dy);
    Frames(2);
    EXPECT_EQ(Frame(gate), c.frame);
    EXPECT_EQ(errors.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(Gates, GameRacesZone,
                         ::testing::Values(ZoneCase{"upBehindOrigin", 90, 0, 0, -40 - 85, false, 2},
                                           ZoneCase{"rightBehindOrigin", 0, 0, -40 - 164, 0, false, 0},
                                           ZoneCase{"longReachesAcross", 0, 1, 250, -800, false, 2},
                                           ZoneCase{"shortDoesNot", 0, 0, 250, -800, false, 0},
                                           ZoneCase{"onFoot", 0, 0, 250, 0, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The rival's catch-up boost and its brake near the view, from its distance to the camera's box
// and its speed: add_spd = (distance - 1000) / 40 held to 0..30; faster than 35 within 1000
// pixels, its velocity is divided by 1.2 in the step.
struct ChaseCase {
    const char* name;
    double gap;    // pixels between the car's box and the camera's
    double speed;  // along x, set before the step
    double addSpd;
    bool braked;
};

class GameRacesChase : public GameRaces, public ::testing::WithParamInterface<ChaseCase> {};

TEST_P(GameRacesChase, BoostsFarAndBrakesNear) {
    const ChaseCase& c = GetParam();
    // No thrust or damping of the parent's driving: only the rival's own rules move the speed.
    StartRace(5000, 5000, [] { SetGlobal("Countdown", 1); });
    Route({{30000, 30000}, {31000, 30000}});
    CInstance* car = Create(obj::obj_RaceCar1, 6500, 5000);
    CInstance* camera = First(obj::obj_Camera);
    // Set the gap between the boxes: the car right of the camera, level with it.
    const double shift = c.gap - (Num(car, "bbox_left") - Num(camera, "bbox_right"));
    Put(car, car->x + shift, car->y);
    Frames(1);
    SetVar(car, "phy_linear_damping", 0);
    SetVar(car, "phy_speed_x", c.speed);
    Frames(1);
    EXPECT_NEAR(Num(car, "dto_camera"), c.gap, 1);
    EXPECT_NEAR(Num(car, "add_spd"), c.addSpd, 0.03);
    EXPECT_NEAR(Num(car, "phy_speed_x"), c.braked ? c.speed / 1.2 : c.speed, 0.01);
    EXPECT_EQ(errors.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(Rivals, GameRacesChase,
                         ::testing::Values(ChaseCase{"near600", 600, 36, 0, true},
                                           ChaseCase{"at999Fast", 999, 36, 0, true},
                                           ChaseCase{"at999At35", 999, 35, 0, false},
                                           ChaseCase{"at1000", 1000, 36, 0, false},
                                           ChaseCase{"at1400", 1400, 20, 10, false},
                                           ChaseCase{"at2200", 2200, 20, 30, false},
                                           ChaseCase{"at3000", 3000, 20, 30, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// More than 3800 pixels from the camera the rival and its guide jump one route marker a step, the
// car at rest, until the guide heads for the last marker.
TEST_F(GameRaces, FarRivalJumpsMarkerByMarker) {
    StartRace(5000, 5000, [] { SetGlobal("Countdown", 1); });
    const std::vector<CInstance*> m = Route({{12000, 5000}, {13000, 5000}, {14000, 5000}});
    CInstance* car = Create(obj::obj_RaceCar2, 11000, 5000);
    CInstance* guide = Instance_FindById(int32_t(Num(car, "Guide")));
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(Num(guide, "TargetNo"), 4);
    EXPECT_EQ(Num(guide, "Target"), Id(m[0]));
    Frames(1);
    EXPECT_EQ(Num(guide, "PrevTarget"), Id(m[0]));
    EXPECT_EQ(Num(guide, "TargetNo"), 5);
    EXPECT_EQ(Num(guide, "Target"), Id(m[1]));
    EXPECT_NEAR(car->x, 12000, 0.5);
    EXPECT_NEAR(guide->x, 12000, 0.5);
    EXPECT_NEAR(Num(car, "phy_speed"), 0, 1e-6);
    Frames(1);
    EXPECT_NEAR(car->x, 13000, 0.5);
    EXPECT_NEAR(guide->x, 13000, 0.5);
    EXPECT_EQ(Num(guide, "TargetNo"), 6);
    EXPECT_EQ(Num(guide, "PrevTarget2"), Id(m[0]));
    Frames(2);
    // Heading for the last marker: no further jump.
    EXPECT_NEAR(car->x, 13000, 0.5);
    EXPECT_EQ(Num(guide, "TargetNo"), 6);
    EXPECT_EQ(Num(guide, "Target"), Id(m[2]));
    EXPECT_EQ(errors.Take(), "");
}

// A rival touching a gate: only the finish matters, and only while the race is not failed and no
// result screen is open; it then opens the challenge's or the mission's failure screen at the camera.
struct FinishCase {
    const char* name;
    double onChallenge;
    bool finish;
    int32_t screenBefore;  // a result screen already open (-1: none)
    int32_t made;          // the screen it makes (-1: none)
};

class GameRacesFinish : public GameRaces, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(GameRacesFinish, FirstRivalAtTheFinishFailsTheRace) {
    const FinishCase& c = GetParam();
    if (c.screenBefore >= 0) Passive(c.screenBefore);
    if (c.made >= 0) Passive(c.made);
    StartRace(5000, 5000, [&c] {
        SetGlobal("Countdown", 1);
        SetGlobal("OnChallenge", c.onChallenge);
    });
    Route({{30000, 30000}, {31000, 30000}});
    if (c.screenBefore >= 0) Create(c.screenBefore, 100, 100);
    CInstance* gate = MakeGate({8000, 8000, 0, 0, c.finish ? 0.0 : 2.0}, c.finish);
    CInstance* car = Create(obj::obj_RaceCar3, 6000, 8000);
    Frames(1);
    Put(car, 8200, 8000);
    Frames(2);
    CInstance* mission = First(obj::obj_Mission);
    const bool fails = c.made >= 0;
    EXPECT_EQ(Num(mission, "RaceFailed"), fails ? 1 : 0);
    for (int32_t screen : {obj::obj_ChallengeFailed, obj::obj_MissionFailed}) {
        const size_t want = screen == c.made ? 1 : screen == c.screenBefore ? 1 : 0;
        EXPECT_EQ(Count(screen), want) << screen;
        if (screen == c.made) EXPECT_EQ(First(screen)->x, 5000);
    }
    // A second rival at the finish makes nothing more.
    if (fails) {
        CInstance* second = Create(obj::obj_RaceCar1, 6000, 9000);
        Put(second, 8200, 8000);
        Frames(2);
        EXPECT_EQ(Count(c.made), 1u);
    }
    (void)gate;
    EXPECT_EQ(errors.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Rivals, GameRacesFinish,
    ::testing::Values(FinishCase{"challenge", 1, true, -1, obj::obj_ChallengeFailed},
                      FinishCase{"storyMission", 0, true, -1, obj::obj_MissionFailed},
                      FinishCase{"ordinaryGate", 1, false, -1, -1},
                      FinishCase{"afterThePlayerWon", 1, true, obj::obj_ChallengeComplete, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// The first rival clears the street traffic (Driving 4) of the room for the race; a parked car,
// the player's car and the other rivals stay.
TEST_F(GameRaces, RivalClearsTheTraffic) {
    StartRace(5000, 5000, [] { SetGlobal("Countdown", 1); });
    Route({{30000, 30000}, {31000, 30000}});
    CInstance* traffic = Make(obj::obj_Car3, 6000, 6000);
    SetVar(traffic, "Driving", 4);
    CInstance* parked = Make(obj::obj_Car3, 6000, 7000);
    CInstance* player = Make(obj::obj_Car1, 6000, 8000);
    SetVar(player, "Driving", 2);
    const double trafficId = Id(traffic);
    CInstance* first = Create(obj::obj_RaceCar2, 5000, 6000);
    EXPECT_FALSE(Exists(trafficId));
    CInstance* second = Create(obj::obj_RaceCar1, 5000, 7000);
    EXPECT_TRUE(Exists(Id(parked)));
    EXPECT_TRUE(Exists(Id(player)));
    EXPECT_TRUE(Exists(Id(first)));
    EXPECT_EQ(Num(second, "Driving"), 6);
    EXPECT_EQ(errors.Take(), "");
}

// The rivals' cruising speeds: obj_RaceCar1 and obj_RaceCar2 draw a new one when their counter
// of 1,000 steps runs out; obj_RaceCar3 goes one down and then one up again every 251 steps.
struct SpeedCase {
    const char* name;
    int32_t object;
    const char* counter;
    double start, counterStart, reset;
    double low, high;  // the new speed lies in [low, high)
};

class GameRacesSpeed : public GameRaces, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(GameRacesSpeed, ChangesTheCruisingSpeed) {
    const SpeedCase& c = GetParam();
    StartRace(5000, 5000, [] { SetGlobal("Countdown", 1); });
    Route({{30000, 30000}, {31000, 30000}});
    CInstance* car = Create(c.object, 5500, 5000);
    EXPECT_EQ(Num(car, "CarSpd"), c.start);
    EXPECT_EQ(Num(car, c.counter), c.counterStart);
    Frames(1);
    EXPECT_EQ(Num(car, c.counter), c.counterStart - 1);
    SetVar(car, c.counter, 0);
    Frames(1);
    EXPECT_GE(Num(car, "CarSpd"), c.low);
    EXPECT_LT(Num(car, "CarSpd"), c.high);
    EXPECT_EQ(Num(car, c.counter), c.reset);
    if (c.object == obj::obj_RaceCar3) {
        SetVar(car, c.counter, 0);
        Frames(1);
        EXPECT_EQ(Num(car, "CarSpd"), c.start) << "back up";
    }
    EXPECT_EQ(errors.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Rivals, GameRacesSpeed,
    ::testing::Values(SpeedCase{"raceCar1", obj::obj_RaceCar1, "ChangeSpeed", 55, 1000, 1000, 55, 61},
                      SpeedCase{"raceCar2", obj::obj_RaceCar2, "ChangeSpeed", 53, 1000, 1000, 53, 63},
                      SpeedCase{"raceCar3", obj::obj_RaceCar3, "RandomSlowdown", 59, 500, 250, 58, 58.5}),
    [](const auto& info) { return std::string(info.param.name); });

// The countdown holds the flag while it exists: the rival and its guide, 400 pixels ahead after
// two steps, stand still; the picture's end frees them, and the rival sets off in the next steps.
TEST_F(GameRaces, CountdownHoldsTheRivalsUntilItEnds) {
    StartRace(5000, 5000);
    Route({{5000, 2000}, {5000, 1000}});
    CInstance* countdown = Create(obj::obj_Countdown, 5000, 5000);
    EXPECT_EQ(Global("Countdown").Real(), 1);
    CInstance* car = Make(obj::obj_RaceCar1, 5300, 5000, 90);
    // It drives while the entry before its guide's marker holds an instance: itself, as in a race.
    SetEntry(First(obj::obj_Mission), "m", 3, Id(car));
    CInstance* guide = Instance_FindById(int32_t(Num(car, "Guide")));
    ASSERT_NE(guide, nullptr);
    Frames(3);
    EXPECT_NEAR(guide->y, 4600, 0.5) << "the guide 400 pixels ahead along DirPath 90";
    Frames(20);
    EXPECT_NEAR(car->y, 5000, 0.5);
    EXPECT_NEAR(guide->y, 4600, 0.5);
    // Frames 0 and 1 run at 0.01 a step, 2 and 3 at 0.025: late in the last one it ends soon.
    EXPECT_NEAR(Num(countdown, "image_speed"), 0.01, 1e-6);
    SetVar(countdown, "image_index", 3.9);
    Frames(1);
    EXPECT_NEAR(Num(countdown, "image_speed"), 0.025, 1e-6);
    ASSERT_GE(Until([] { return Count(obj::obj_Countdown) == 0; }, 10), 0);
    EXPECT_EQ(Global("Countdown").Real(), 0);
    ASSERT_GE(Until([car] { return car->y < 4990; }, 30), 0) << "the rival sets off";
    EXPECT_EQ(errors.Take(), "");
}

// One blink of the arrow: shown in the step a gate asks, then dark, shown again and hidden; it
// stands at the camera. Each alarm is set inside the event of the alarm before it, whose pass
// goes on to count it down at once, so the dark and the shown spell last 14 steps each.
TEST_F(GameRaces, TurnArrowBlinksOnce) {
    StartRace(5000, 5000);
    CInstance* turn = Create(obj::obj_RaceTurn, 0, 0);
    Frames(1);
    EXPECT_FALSE(Var(turn, "visible").Real());
    EXPECT_EQ(turn->x, 5000);
    SetVar(turn, "Blink", 1);
    std::string seen;
    for (int k = 0; k < 32; ++k) {
        Frames(1);
        seen += Var(turn, "visible").Real() ? '#' : '.';
    }
    EXPECT_EQ(seen, "#" + std::string(14, '.') + std::string(14, '#') + "...");
    EXPECT_EQ(Num(turn, "Blink"), 0);
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace

namespace {

using namespace gamewalker;

class GameRacesDrawn : public GameRaces {
protected:
    // The game's art for what a race shows (the cars, their glow, the race's pictures); every
    // other sprite is the cheap white entry, which keeps the file quick to write.
    static std::vector<uint8_t> RaceArt(const game::SpriteRecord& s, int frame) {
        const std::string name = s.name;
        const bool race = name == "spr_Checkpoint" || name == "spr_CheckTurn" || name == "spr_RaceCount" ||
                          name == "spr_RaceTurn" || name == "spr_GlowEf";
        if (!race && s.kind != game::ArtKind::Vehicle) return {};
        return GameData_SpriteArt(s, frame);
    }
};

// Challenge 7's start as a player sees it, with the game's art: the grid of four cars, the first
// gate's two green bands across the road below them with its sign, and the countdown's red 3 in
// the middle of the screen. With SKARROW_SHOTS naming a folder the frame is kept there as "race.ppm".
TEST_F(GameRacesDrawn, TheStartOfChallengeSeven) {
    constexpr int32_t kW = 960, kH = 540;
    constexpr double kScale = 2.5, kLeft = 24400 - kW * kScale / 2, kTop = 27650 - kH * kScale / 2;
    UseDevice(kW, kH);
    art = RaceArt;
    Writer::Room& room = file.Rooms()[rm::rm_Game];
    room.colour = 0x505050;
    Writer::RoomView& view = room.views[0];
    view.viewWidth = int32_t(kW * kScale);
    view.viewHeight = int32_t(kH * kScale);
    view.portWidth = kW;
    view.portHeight = kH;
    view.borderX = view.viewWidth;
    view.borderY = view.viewHeight;
    // No sun in this room: the cars cast no shadows.
    Passive(obj::obj_ShadowMap);
    StartRace(24400, 27650, [] { SetGlobal("PostFX", 0); });
    CInstance* mission = First(obj::obj_Mission);
    CInstance* car = Make(obj::obj_Car1, 24138, 27118, 270);
    SetGlobal("InCar", 1);
    SetGlobal("Car", Id(car));
    Create(obj::obj_Countdown, car->x, car->y);
    Create(obj::obj_RaceTurn, car->x, car->y);
    SetEntry(mission, "m", 4, Id(Create(obj::obj_MCPath, 24287, 28757)));
    for (auto [object, x, y] : {std::tuple{obj::obj_RaceCar2, 24436.0, 27118.0}, {obj::obj_RaceCar3, 24138.0, 27714.0},
                                {obj::obj_RaceCar1, 24436.0, 27714.0}})
        Make(object, x, y, 270);
    MakeGate(kChallenge7[0], false);
    MakeGate(kChallenge7[1], true);
    Frames(2);
    std::vector<uint32_t> frame(size_t(kW) * kH);
    batch_flush();
    ASSERT_EQ(Graphics_GetDevice()->ReadPixels(0, 0, kW, kH, frame.data()), GR_OK);
    if (const char* folder = getenv("SKARROW_SHOTS")) {
        if (FILE* f = fopen((std::string(folder) + "/race.ppm").c_str(), "wb")) {
            fprintf(f, "P6\n%d %d\n255\n", kW, kH);
            for (uint32_t p : frame) fputc(int(p >> 16 & 0xFF), f), fputc(int(p >> 8 & 0xFF), f), fputc(int(p & 0xFF), f);
            fclose(f);
        }
    }
    // Pixels of the window region (room pixels) whose colour the test asks for.
    auto count = [&](double x0, double y0, double x1, double y1, auto&& is) {
        int n = 0;
        const int32_t top = std::max(0, int32_t((y0 - kTop) / kScale)), bottom = std::min(kH, int32_t((y1 - kTop) / kScale));
        const int32_t left = std::max(0, int32_t((x0 - kLeft) / kScale)), right = std::min(kW, int32_t((x1 - kLeft) / kScale));
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = left; x < right; ++x) {
                const uint32_t p = frame[size_t(y) * kW + size_t(x)];
                n += is(int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)) ? 1 : 0;
            }
        return n;
    };
    auto green = [](int r, int g, int b) { return g > r + 60 && g > b + 60; };
    auto red = [](int r, int g, int b) { return r > g + 80 && r > b + 80; };
    // Gate 0 is crossed down the screen (rotation 270): its bands lie 122 to 277 pixels above its
    // origin, across 1,356 pixels of road from 1,017 left of it; nothing green on the road before them.
    const Gate& g0 = kChallenge7[0];
    EXPECT_GT(count(g0.x - 1000, g0.y - 277, g0.x + 300, g0.y - 122, green), 2000);
    EXPECT_EQ(count(g0.x - 1000, g0.y - 450, g0.x - 200, g0.y - 300, green), 0);
    // The countdown's 3 at the screen's point (960, 500) of the 1920-wide layout, half size here.
    int countdown = 0;
    for (int32_t y = 250 - 80; y < 250 + 80; ++y)
        for (int32_t x = 480 - 80; x < 480 + 80; ++x) {
            const uint32_t p = frame[size_t(y) * kW + size_t(x)];
            countdown += red(int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)) ? 1 : 0;
        }
    EXPECT_GT(countdown, 500);
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace
