// The challenges through the mission driver: the markers start them by the interact key behind the
// black fade; a killing spree and a time attack are won and lost; the done flags reach the progress
// file; ten done challenges raise the maximum health; the failure screen's buttons stand where the
// screen puts them; the races are built on their grids, won at their finish gates and lost. Each test starts in the city at the free-roam stage the challenge interrupts.
#include <cmath>

#include "tests/game/GameMissionDriver.h"

namespace {

using namespace gamemission;

class GameChallenges : public MissionDriver {
protected:
    // Free roam at stage 6, with the hook's globals; its set-up done in the first frame.
    void FreeRoam(std::function<void()> hook = nullptr) {
        Activity stage;
        stage.mission = 6;
        Enter(rm::rm_Game, stage, hook);
        Frames(1);
        ASSERT_EQ(State(), 1);
    }
    // What the start fade does once the screen is black: the controller switches to the challenge,
    // whose set-up runs in the next frame.
    void Switch(double challenge) {
        SetGlobal("Challenge", challenge);
        SetGlobal("OnChallenge", 1);
        SetVar(Controller(), "MissionCreated", 0);
        Frames(1);
        ASSERT_EQ(State(), 1);
    }
    // The player to the point, with the camera and what rides on it (as a set-up moves them), and
    // the world there awake; whatever the camera left asleep is woken first.
    void Teleport(double x, double y) {
        CInstance* camera = First(obj::obj_Camera);
        qvl::fn::instance_activate_all(qvl::Scope(camera, camera));
        Frames(1);
        ASSERT_NE(Player(), nullptr);
        Put(Player(), x, y);
        for (int32_t object : {obj::obj_Camera, obj::obj_Game, obj::obj_Map, obj::obj_LightMap, obj::obj_ShadowMap,
                               obj::obj_Mission})
            for (CInstance* i : All(object)) {
                for (const char* name : {"x", "xprevious"}) SetVar(i, name, x);
                for (const char* name : {"y", "yprevious"}) SetVar(i, name, y);
            }
        qvl::fn::instance_activate_all(qvl::Scope(camera, camera));
    }
    static CInstance* DrivenCar() {
        const Value id = Global("Car");
        return id.IsNumber() ? Instance_FindById(int32_t(id.Real())) : nullptr;
    }
    static void MarkDone(int32_t first, int32_t last) {
        for (int32_t n = first; n <= last; ++n)
            Variable_SetByIndex(Code_GlobalSelf(), GlobalId("Challenges"), n, Value(1.0).Raw());
    }
};

// Every marker but the races': standing on it with the interact key held starts the fade once and
// names the challenge, whose set-up (run here at once, as the fade's switch would) puts the player
// on foot with the spree's weapon, or at the wheel of the time attack's car with its destination
// and countdown; lost and given up, free roam returns. The spree's fade is let run: the controller switches
// over at the black, the spree sets itself up behind it, and the game runs again once it has
// faded back.
TEST_F(GameChallenges, TheInteractKeyOnAMarkerStartsItsChallenge) {
    struct Marker {
        int32_t object;
        double number, hint, x, y;
        // A spree: where the player starts and the weapon; a time attack: the car, where it
        // starts, the destination and the seconds.
        double startX, startY;
        int32_t slotOrCar;
        double roundsOrSeconds, destX, destY;
    };
    const Marker markers[] = {
        {obj::obj_Challenge11, 11, 122, 41492, 11011, 42168, 9536, obj::obj_Car14, 45, 11470, 29040},
        {obj::obj_Challenge1, 1, 100, 25586, 19580, 25593, 19583, 8, 100, 0, 0},
        {obj::obj_Challenge2, 2, 102, 43091, 7455, 43144, 7431, 6, 500, 0, 0},
        {obj::obj_Challenge3, 3, 104, 19370, 36803, 19370, 36803, 7, 100, 0, 0},
        {obj::obj_Challenge4, 4, 106, 17445, 19535, 17731, 18774, obj::obj_Car10, 25, 36803, 9983},
        {obj::obj_Challenge5, 5, 108, 10448, 7294, 11026, 4917, obj::obj_Car10, 55, 38651, 34993},
        {obj::obj_Challenge6, 6, 110, 46196, 44355, 44998, 43061, obj::obj_Car7, 55, 4802, 9705},
        {obj::obj_Challenge10, 10, 120, 20981, 44514, 20980, 44525, 4, 100, 0, 0},
    };
    // The markers where the city has them (the test's city holds only its controllers).
    for (const Marker& m : markers) Place(m.object, int32_t(m.x), int32_t(m.y), rm::rm_Game);
    FreeRoam();
    for (const Marker& m : markers) {
        SCOPED_TRACE(m.number);
        Teleport(m.x, m.y);
        Frames(2);  // woken at the end of the first
        ASSERT_NE(First(m.object), nullptr);
        // Asleep far from the start, it has not had its 25 steps to get ready.
        SetVar(First(m.object), "Ready", 1);
        EXPECT_EQ(First(obj::obj_ChallengeStart), nullptr);
        KeyDown(kSpace);
        Frames(2);
        EXPECT_EQ(All(obj::obj_ChallengeStart).size(), 1u) << "held two steps, one fade";
        EXPECT_EQ(Num(First(m.object), "Trig"), 1) << "its hint shows";
        EXPECT_EQ(Global("Challenge").Real(), m.number);
        EXPECT_EQ(Global("Paused").Real(), 1);
        if (m.number == 10) break;
        KeyUp(kSpace);
        CInstance* fade = First(obj::obj_ChallengeStart);
        qvl::fn::instance_destroy(qvl::Scope(fade, fade));
        Switch(m.number);
        if (m.destX == 0) {
            // The player left on the marker is gone, but its body still pushes the new one aside
            // in the step that places it.
            ASSERT_NE(Player(), nullptr);
            EXPECT_NEAR(Player()->x, m.startX, 40);
            EXPECT_NEAR(Player()->y, m.startY, 40);
            EXPECT_EQ(Global("Weapon", m.slotOrCar).Real(), m.roundsOrSeconds);
            EXPECT_EQ(Global("SelWeapon").Real(), m.slotOrCar);
            EXPECT_EQ(Num(First(obj::obj_Timer), "Timer"), 60);
        } else {
            EXPECT_EQ(Player(), nullptr);
            CInstance* car = DrivenCar();
            ASSERT_NE(car, nullptr);
            EXPECT_EQ(car->object_index, m.slotOrCar);
            EXPECT_NEAR(car->x, m.startX, 1);
            EXPECT_NEAR(car->y, m.startY, 1);
            EXPECT_NEAR(Actor(1)->x, m.destX, 1);
            EXPECT_NEAR(Actor(1)->y, m.destY, 1);
            EXPECT_EQ(Num(First(obj::obj_Timer), "Timer"), m.roundsOrSeconds);
        }
        // Given up through the failure screen, which takes the player out of the car.
        SetGlobal("PlayerDead", 1);
        Frames(1);
        ASSERT_NE(First(obj::obj_BtnContinue2), nullptr);
        CallAs(First(obj::obj_BtnContinue2), game::qvl_Object_obj_BtnContinue2_Mouse_7);
        Frames(2);
        EXPECT_EQ(Global("OnChallenge").Real(), 0);
        EXPECT_EQ(State(), 1) << "free roam again";
    }
    KeyUp(kSpace);
    // Black after 20 frames drawn (two drawn already), switched over in the next.
    const int32_t black = Until(30, [] { return Global("OnChallenge").Real() == 1; });
    EXPECT_EQ(black, 19);
    EXPECT_EQ(State(), 0);
    Frames(1);
    EXPECT_EQ(State(), 1);
    ASSERT_NE(Player(), nullptr);
    EXPECT_NEAR(Player()->x, 20980, 40);
    EXPECT_NEAR(Player()->y, 44525, 40);
    EXPECT_FALSE(First(obj::obj_Challenge10)->visible) << "markers hide while a challenge runs";
    EXPECT_EQ(Global("Hint").Real(), 121);
    EXPECT_EQ(Global("Paused").Real(), 1) << "still under the fade";
    const int32_t uncovered = Until(40, [] { return First(obj::obj_ChallengeStart) == nullptr; });
    EXPECT_EQ(uncovered, 29) << "ten frames held black, twenty to fade back";
    EXPECT_EQ(Global("Paused").Real(), 0);
}

// A spree won: the kills that reach 50 (a corpse, then a wrecked car's two) show the success
// banner in the next call; 110 steps on the challenge is marked done, free roam saves it, and
// challenge 10 being the last of the ten brings no reward yet (it was not marked when the banner
// came).
TEST_F(GameChallenges, ASpreeWonIsMarkedDoneAndSaved) {
    FreeRoam([] {
        SetGlobal("MaxHealth", 100);
        MarkDone(1, 9);
    });
    const int32_t stagePlayer = Player()->id;
    Switch(10);
    EXPECT_TRUE(Gone(stagePlayer)) << "the stage's player gave way to the spree's";
    EXPECT_NEAR(Player()->x, 20980, 1);
    CInstance* timer = Actor(1);
    ASSERT_NE(timer, nullptr);
    const int32_t timerId = timer->id;
    EXPECT_EQ(timer->object_index, obj::obj_Timer);
    EXPECT_EQ(Num(timer, "Timer"), 60);
    EXPECT_EQ(Global("Weapon", 4).Real(), 100);
    EXPECT_EQ(Global("SelWeapon").Real(), 4);
    EXPECT_EQ(Num(First(obj::obj_Game), "glitch_on"), 1);
    EXPECT_EQ(Num(Controller(), "Target"), -4);

    SetVar(Controller(), "Kills", 48);
    CInstance* corpse = Make(Player()->x + 200, Player()->y, obj::obj_NPCDead);
    CInstance* wreck = Make(Player()->x - 400, Player()->y, obj::obj_Car10);
    SetVar(wreck, "Destroyed", 1);
    Frames(1);
    EXPECT_EQ(Num(Controller(), "Kills"), 51);
    EXPECT_EQ(Num(corpse, "KillCount"), 1);
    EXPECT_EQ(All(obj::obj_ShizoCount).size(), 1u) << "the last kill's pop-up only";
    CInstance* popUp = First(obj::obj_ShizoCount);
    EXPECT_EQ(Num(popUp, "Number"), 51);
    EXPECT_NEAR(Num(popUp, "sz"), 0.55, 1e-9) << "drawn once: grown a step";
    EXPECT_NEAR(Num(popUp, "aa"), 0.95, 1e-9) << "and faded a step";
    EXPECT_EQ(First(obj::obj_ChallengeComplete), nullptr) << "tested before the tally";
    Frames(1);
    ASSERT_NE(First(obj::obj_ChallengeComplete), nullptr);
    EXPECT_EQ(Num(Controller(), "Won"), 1);
    EXPECT_NE(First(obj::obj_Achievements), nullptr);
    EXPECT_EQ(Progress()["challenge10"], 0) << "saved by the reward check, before the mark";

    EXPECT_EQ(Until(120, [] { return Global("OnChallenge").Real() == 0; }), 110);
    EXPECT_EQ(Global("Challenges", 10).Real(), 1);
    EXPECT_EQ(Global("Challenge").Real(), 0);
    EXPECT_EQ(Num(First(obj::obj_Game), "glitch_on"), 0);
    EXPECT_TRUE(Gone(timerId)) << "the countdown went";
    EXPECT_NE(Player(), nullptr) << "the player stays";
    Frames(1);
    EXPECT_EQ(Mission(), 6);
    EXPECT_EQ(State(), 1) << "free roam set itself up again";
    EXPECT_EQ(Progress()["challenge10"], 1);
    EXPECT_EQ(Global("MaxHealth").Real(), 100) << "the reward waits for the next win";
}

// A time attack won, with challenges 1 to 10 done: the car stays on the destination 40 steps, the
// destination ends the run and the reward check raises the maximum health to 160 and saves it;
// the completion keeps the car and marks challenge 11.
TEST_F(GameChallenges, ATimeAttackWonAfterTheTenRaisesMaxHealth) {
    FreeRoam([] {
        SetGlobal("MaxHealth", 100);
        MarkDone(1, 10);
    });
    Switch(11);
    EXPECT_EQ(Player(), nullptr) << "at the wheel from the start";
    CInstance* car = Actor(0);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->object_index, obj::obj_Car14);
    EXPECT_EQ(DrivenCar(), car);
    EXPECT_EQ(Global("InCar").Real(), 1);
    EXPECT_EQ(Num(car, "Driving"), 2);
    EXPECT_NEAR(car->x, 42168, 1);
    EXPECT_NEAR(car->y, 9536, 1);
    CInstance* goal = Actor(1);
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->object_index, obj::obj_TimeAttackDest);
    EXPECT_NEAR(goal->x, 11470, 1);
    EXPECT_NEAR(goal->y, 29040, 1);
    EXPECT_TRUE(IsTarget(goal));
    EXPECT_EQ(Num(Actor(2), "Timer"), 45);
    EXPECT_EQ(Global("Hint").Real(), 111);

    // The destination comes to the car (the car would take a minute to drive there).
    Put(goal, car->x, car->y);
    const int32_t held = Until(60, [] { return First(obj::obj_ChallengeComplete) != nullptr; });
    EXPECT_GE(held, 40);
    EXPECT_LE(held, 42);
    EXPECT_EQ(First(obj::obj_TimeAttackDest), nullptr);
    EXPECT_EQ(First(obj::obj_Timer), nullptr);
    EXPECT_EQ(Num(Controller(), "Target"), -4);
    EXPECT_EQ(Num(car, "Driving"), 3);
    EXPECT_EQ(Global("MaxHealth").Real(), 160);
    EXPECT_EQ(Global("Health").Real(), 160);
    EXPECT_EQ(Global("Hint").Real(), 300);
    EXPECT_EQ(Progress()["maxhealth"], 160);

    ASSERT_GE(Until(120, [] { return Global("OnChallenge").Real() == 0; }), 0);
    EXPECT_EQ(Global("Challenges", 11).Real(), 1);
    EXPECT_EQ(Actor(0), car) << "the car stays in the city";
    Frames(1);
    EXPECT_EQ(Progress()["challenge11"], 1);
    EXPECT_EQ(Progress()["maxhealth"], 160);
}

// The destination counts the steps the driven car stays on it; one step off starts the count again.
TEST_F(GameChallenges, TheDestinationCountsOnlyUnbrokenContact) {
    FreeRoam();
    Switch(5);
    CInstance* car = DrivenCar();
    CInstance* goal = Actor(1);
    ASSERT_NE(car, nullptr);
    ASSERT_NE(goal, nullptr);
    Put(goal, car->x, car->y);
    ASSERT_GE(Until(40, [goal] { return Num(goal, "Interacting") >= 30; }), 0);
    Put(goal, car->x + 2000, car->y);
    Frames(2);
    EXPECT_EQ(Num(goal, "Interacting"), 0);
    Put(goal, car->x, car->y);
    Frames(35);
    EXPECT_EQ(First(obj::obj_ChallengeComplete), nullptr) << "35 steps are not 40";
    EXPECT_GE(Num(goal, "Interacting"), 33);
}

// The failure screen puts CONTINUE and RETRY 708 and 1238 pixels right of the view's corner and 725
// below it, as the view stands when the screen is made.
TEST_F(GameChallenges, TheFailureScreenPutsItsButtonsUnderItsBanner) {
    FreeRoam();
    CInstance* camera = First(obj::obj_Camera);
    const double vx = Var(camera, "view_xview", 0).Real(), vy = Var(camera, "view_yview", 0).Real();
    Make(camera->x, camera->y, obj::obj_ChallengeFailed);
    struct Button {
        int32_t object;
        double x;
    };
    for (const Button& b : {Button{obj::obj_BtnContinue2, 708}, Button{obj::obj_BtnRetry2, 1238}}) {
        ASSERT_EQ(All(b.object).size(), 1u);
        EXPECT_EQ(Num(First(b.object), "xstart"), vx + b.x);
        EXPECT_EQ(Num(First(b.object), "ystart"), vy + 725);
    }
    EXPECT_EQ(Player(), nullptr) << "the player on foot is taken off the street";
    EXPECT_EQ(Global("Paused").Real(), 1);
}

// A challenge lost: the spree by its countdown at 0, time attack 4 by the player's death at the
// wheel or by its countdown. The failure screen pauses the game and puts its two buttons under itself; RETRY sets the
// same challenge up anew, CONTINUE gives it up and free roam puts a new player at its start.
struct Loss {
    double challenge;
    bool timeOut;
    int32_t button;
    CodeFunction released;
};
class GameChallengeLost : public GameChallenges, public ::testing::WithParamInterface<Loss> {};

TEST_P(GameChallengeLost, TheFailureScreensButtonsRetryOrGiveUp) {
    const Loss& row = GetParam();
    FreeRoam();
    Switch(row.challenge);
    const bool spree = row.challenge == 10;
    if (!spree) {
        EXPECT_EQ(Num(Controller(), "ii"), 7);
        EXPECT_EQ(Actor(3)->object_index, obj::obj_PoliceFixed);
        EXPECT_EQ(Actor(6)->object_index, obj::obj_NPCDeadFixed);
    }
    CInstance* firstCar = spree ? nullptr : DrivenCar();
    const int32_t firstCarId = firstCar ? firstCar->id : -4;
    if (row.timeOut) {
        SetVar(First(obj::obj_Timer), "Timer", 0);
    } else {
        SetGlobal("PlayerDead", 1);
    }
    Frames(1);
    CInstance* screen = First(obj::obj_ChallengeFailed);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(All(obj::obj_ChallengeFailed).size(), 1u);
    EXPECT_EQ(Global("Paused").Real(), 1);
    EXPECT_EQ(Global("InCar").Real(), 0);
    EXPECT_EQ(Player(), nullptr) << "the player is off the street";
    if (firstCar) EXPECT_EQ(Num(firstCar, "Driving"), 0) << "the car is left standing";
    CInstance* go = First(obj::obj_BtnContinue2);
    CInstance* again = First(obj::obj_BtnRetry2);
    ASSERT_NE(go, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Num(again, "xstart") - Num(go, "xstart"), 530);
    EXPECT_EQ(Num(again, "ystart"), Num(go, "ystart"));
    Frames(1);
    EXPECT_EQ(All(obj::obj_ChallengeFailed).size(), 1u) << "one screen while it shows";

    CallAs(First(row.button), row.released);
    EXPECT_EQ(First(obj::obj_ChallengeFailed), nullptr);
    EXPECT_EQ(Global("Paused").Real(), 0);
    EXPECT_EQ(Global("PlayerDead").Real(), 0);
    Frames(2);
    EXPECT_EQ(State(), 1);
    EXPECT_EQ(Global("Challenges", int32_t(row.challenge)).Real(), 0) << "nothing marked";
    if (row.button == obj::obj_BtnRetry2) {
        EXPECT_EQ(Global("Challenge").Real(), row.challenge);
        EXPECT_EQ(Global("OnChallenge").Real(), 1);
        EXPECT_EQ(Num(First(obj::obj_Timer), "Timer"), spree ? 60 : 25);
        if (spree) {
            EXPECT_EQ(Num(Controller(), "Kills"), 0);
            EXPECT_NEAR(Player()->x, 20980, 1);
        } else {
            EXPECT_TRUE(Gone(firstCarId)) << "a new car";
            EXPECT_EQ(DrivenCar(), Actor(0));
            EXPECT_EQ(All(obj::obj_PoliceFixed).size(), 1u);
        }
    } else {
        EXPECT_EQ(Global("Challenge").Real(), 0);
        EXPECT_EQ(Global("OnChallenge").Real(), 0);
        EXPECT_EQ(Mission(), 6);
        ASSERT_NE(Player(), nullptr);
        EXPECT_NEAR(Player()->x, 45850, 1);
        EXPECT_EQ(First(obj::obj_Timer), nullptr);
        EXPECT_EQ(First(obj::obj_PoliceFixed), nullptr);
        EXPECT_EQ(Num(First(obj::obj_Game), "glitch_on"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, GameChallengeLost,
    ::testing::Values(Loss{10, true, obj::obj_BtnRetry2, game::qvl_Object_obj_BtnRetry2_Mouse_7},
                      Loss{10, true, obj::obj_BtnContinue2, game::qvl_Object_obj_BtnContinue2_Mouse_7},
                      Loss{4, false, obj::obj_BtnRetry2, game::qvl_Object_obj_BtnRetry2_Mouse_7},
                      Loss{4, false, obj::obj_BtnContinue2, game::qvl_Object_obj_BtnContinue2_Mouse_7},
                      Loss{4, true, obj::obj_BtnRetry2, game::qvl_Object_obj_BtnRetry2_Mouse_7}));

// The races: the grid, the route and the gates each builds, and the ways one ends.
struct RaceGrid {
    int32_t marker;
    double number, markerX, markerY;
    int32_t car;
    double carX, carY, heading, hint;
    int32_t field[3];  // m[1] to m[3]
    double firstNodeX, firstNodeY;
    int32_t nodes, gates;
    double finishX, finishY, finishRotation;
};
constexpr RaceGrid kRaces[] = {
    {obj::obj_Challenge7, 7, 21911, 27962, obj::obj_Car1, 24138, 27118, 270, 113,
     {obj::obj_RaceCar2, obj::obj_RaceCar3, obj::obj_RaceCar1}, 24287, 28757, 34, 18, 34419, 22201, 90},
    {obj::obj_Challenge8, 8, 22058, 7705, obj::obj_Car10, 17135, 4768, 0, 115,
     {obj::obj_RaceCar2, obj::obj_RaceCar3, obj::obj_RaceCar1}, 18625, 4917, 25, 14, 40081, 27714, 270},
    {obj::obj_Challenge9, 9, 34362, 31845, obj::obj_Car10, 35164, 27118, 90, 117,
     {obj::obj_PoliceFixed, obj::obj_RaceCar3, obj::obj_RoadBlock}, 34866, 25628, 29, 20, 5513, 15347, 180},
};

class GameChallengeRaces : public GameChallenges {
protected:
    static CInstance* Gate(const RaceGrid& r, int32_t n) { return Actor(4 + r.nodes + n); }
    // The gate moved (its body, and so its passing zone) to the point: the race's cars stay on the
    // grid, where the view is, and the zone takes only the car the test means.
    static void MoveGate(CInstance* gate, double x, double y) {
        Put(gate, x, y);
        SetVar(gate, "phy_speed_x", 0);
        SetVar(gate, "phy_speed_y", 0);
    }
    static size_t RaceLeft() {
        size_t n = 0;
        for (int32_t object : {obj::obj_RaceTurn, obj::obj_Countdown, obj::obj_CarGuide, obj::obj_MCPath,
                               obj::obj_Checkpoint, obj::obj_RaceCar1, obj::obj_RaceCar2, obj::obj_RaceCar3,
                               obj::obj_PoliceFixed, obj::obj_RoadBlock})
            n += All(object).size();
        return n;
    }
    // The race as its set-up leaves it.
    void ExpectGrid(const RaceGrid& r) {
        CInstance* car = Actor(0);
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(Player(), nullptr) << "at the wheel from the start";
        EXPECT_EQ(car->object_index, r.car);
        EXPECT_EQ(DrivenCar(), car);
        EXPECT_EQ(Global("InCar").Real(), 1);
        EXPECT_EQ(Num(car, "Driving"), 2);
        EXPECT_EQ(Num(car, "MaxDamage"), 200);
        EXPECT_EQ(Num(car, "direction"), r.heading);
        EXPECT_NEAR(car->x, r.carX, 1);
        EXPECT_NEAR(car->y, r.carY, 1);
        for (int32_t n = 0; n < 3; ++n) EXPECT_EQ(Actor(n + 1)->object_index, r.field[n]) << "m[" << n + 1 << "]";
        EXPECT_EQ(All(obj::obj_CarGuide).size(), r.number == 9 ? 1u : 3u) << "one guide a rival";
        EXPECT_NEAR(Actor(4)->x, r.firstNodeX, 1);
        EXPECT_NEAR(Actor(4)->y, r.firstNodeY, 1);
        EXPECT_EQ(Num(Actor(3 + r.nodes), "End"), 1) << "the route's last node";
        EXPECT_EQ(Num(Actor(2 + r.nodes), "End"), 0);
        EXPECT_EQ(Num(Controller(), "ii"), 4 + r.nodes + r.gates);
        EXPECT_EQ(Num(Controller(), "CheckpointN"), r.gates);
        for (int32_t n = 0; n < r.gates; ++n) EXPECT_EQ(Num(Gate(r, n), "No"), n);
        CInstance* finish = Gate(r, r.gates - 1);
        EXPECT_EQ(Num(finish, "End"), 1);
        EXPECT_EQ(Num(finish, "Turn"), 0);
        EXPECT_NEAR(finish->x, r.finishX, 1);
        EXPECT_NEAR(finish->y, r.finishY, 1);
        EXPECT_EQ(Num(finish, "phy_rotation"), r.finishRotation);
        for (int32_t n : {r.gates, 98})
            EXPECT_EQ(Var(Controller(), "Checkpoint", n).Real(), -4) << "past the last gate";
        EXPECT_TRUE(IsTarget(Gate(r, 0)));
        EXPECT_EQ(Num(Controller(), "RaceFailed"), 0);
        EXPECT_EQ(Global("Hint").Real(), r.hint);
        EXPECT_EQ(Global("MaxCarCount").Real(), 5);
        ASSERT_EQ(All(obj::obj_Countdown).size(), 1u);
        EXPECT_EQ(All(obj::obj_RaceTurn).size(), 1u);
        EXPECT_EQ(Global("Countdown").Real(), 1) << "the cars wait";
    }
};

// Each race's marker starts it by the interact key; its set-up seats the player in the race car on
// the grid beside the field, with the route, the numbered gates, the objective on the first gate
// and the countdown; given up, the whole race goes, the car too, and free roam places a new player.
TEST_F(GameChallengeRaces, TheMarkersStartTheRaces) {
    for (const RaceGrid& r : kRaces) Place(r.marker, int32_t(r.markerX), int32_t(r.markerY), rm::rm_Game);
    FreeRoam();
    for (const RaceGrid& r : kRaces) {
        SCOPED_TRACE(r.number);
        Teleport(r.markerX, r.markerY);
        Frames(2);
        ASSERT_NE(First(r.marker), nullptr);
        SetVar(First(r.marker), "Ready", 1);
        KeyDown(kSpace);
        Frames(2);
        KeyUp(kSpace);
        EXPECT_EQ(All(obj::obj_ChallengeStart).size(), 1u);
        EXPECT_EQ(Global("Challenge").Real(), r.number);
        CInstance* fade = First(obj::obj_ChallengeStart);
        qvl::fn::instance_destroy(qvl::Scope(fade, fade));
        Switch(r.number);
        ExpectGrid(r);
        const int32_t carId = Actor(0)->id;

        SetGlobal("PlayerDead", 1);
        Frames(1);
        ASSERT_NE(First(obj::obj_BtnContinue2), nullptr);
        CallAs(First(obj::obj_BtnContinue2), game::qvl_Object_obj_BtnContinue2_Mouse_7);
        Frames(2);
        EXPECT_EQ(Global("OnChallenge").Real(), 0);
        EXPECT_EQ(Global("Challenge").Real(), 0);
        EXPECT_EQ(Global("Challenges", int32_t(r.number)).Real(), 0);
        EXPECT_EQ(State(), 1) << "free roam again";
        EXPECT_TRUE(Gone(carId)) << "the race car went too";
        EXPECT_EQ(RaceLeft(), 0u);
        EXPECT_NE(Player(), nullptr);
    }
}

// Race 8 won at its finish gate, which the car reaches without the gates before it: the success
// screen at the gate; 110 steps on the race goes but the car, in which the player drives on, the
// challenge is marked done and free roam saves it. (The finish comes to the car on the grid: its
// zone, 456 deep and 600 across from 50 before its origin, takes the car's front half alone.)
TEST_F(GameChallengeRaces, ARaceWonAtTheFinishKeepsTheCar) {
    const RaceGrid& r = kRaces[1];
    FreeRoam();
    Switch(r.number);
    CInstance* car = Actor(0);
    ASSERT_NE(car, nullptr);
    CInstance* finish = Gate(r, r.gates - 1);
    MoveGate(finish, r.carX, r.carY + 100);
    ASSERT_GE(Until(3, [] { return First(obj::obj_ChallengeComplete) != nullptr; }), 0);
    Frames(1);
    ASSERT_EQ(All(obj::obj_ChallengeComplete).size(), 1u);
    EXPECT_EQ(First(obj::obj_ChallengeComplete)->x, finish->x);
    EXPECT_EQ(First(obj::obj_ChallengeFailed), nullptr);
    EXPECT_EQ(Progress()["challenge8"], 0);

    ASSERT_GE(Until(120, [] { return Global("OnChallenge").Real() == 0; }), 100);
    EXPECT_EQ(Global("Challenges", 8).Real(), 1);
    EXPECT_EQ(Global("Challenge").Real(), 0);
    EXPECT_EQ(Num(Controller(), "Target"), -4);
    EXPECT_EQ(Actor(0), car);
    EXPECT_EQ(DrivenCar(), car);
    EXPECT_EQ(Global("InCar").Real(), 1);
    EXPECT_EQ(RaceLeft(), 0u);
    Frames(1);
    EXPECT_EQ(State(), 1) << "free roam set itself up again";
    EXPECT_EQ(Player(), nullptr) << "the player drives on";
    EXPECT_EQ(Progress()["challenge8"], 1);
}

// A race lost: the rival first at the finish (the player after it wins nothing), the car gone,
// the player out of it, or dead and out at once: one failure screen. RETRY builds the race anew.
struct RaceLoss {
    const char* name;
    double challenge;
    enum Cause { RivalFirst, CarGone, OutOfCar, DeadAndOut } cause;
};

class GameChallengeRaceLost : public GameChallengeRaces, public ::testing::WithParamInterface<RaceLoss> {};

TEST_P(GameChallengeRaceLost, OneFailureScreenThenRetry) {
    const RaceLoss& row = GetParam();
    const RaceGrid& r = kRaces[row.challenge == 7 ? 0 : row.challenge == 8 ? 1 : 2];
    FreeRoam();
    Switch(r.number);
    CInstance* car = Actor(0);
    ASSERT_NE(car, nullptr);
    const int32_t carId = car->id;
    switch (row.cause) {
        case RaceLoss::RivalFirst: {
            // The finish on the rival, beside the player's car on the grid.
            MoveGate(Gate(r, r.gates - 1), 34966, 27118);
            ASSERT_GE(Until(3, [] { return Num(Controller(), "RaceFailed") == 1; }), 0);
            break;
        }
        case RaceLoss::CarGone: qvl::fn::instance_destroy(qvl::Scope(car, car)); break;
        case RaceLoss::OutOfCar: SetGlobal("InCar", 0); break;
        case RaceLoss::DeadAndOut:
            SetGlobal("InCar", 0);
            SetGlobal("PlayerDead", 1);
            break;
    }
    Frames(1);
    ASSERT_EQ(All(obj::obj_ChallengeFailed).size(), 1u);
    if (row.cause == RaceLoss::RivalFirst) {
        EXPECT_FALSE(Gone(carId));
        // Then on the player's car alone.
        MoveGate(Gate(r, r.gates - 1), 35400, 27118);
        Frames(2);
        EXPECT_EQ(First(obj::obj_ChallengeComplete), nullptr) << "second at the finish";
    }
    Frames(1);
    EXPECT_EQ(All(obj::obj_ChallengeFailed).size(), 1u);

    CallAs(First(obj::obj_BtnRetry2), game::qvl_Object_obj_BtnRetry2_Mouse_7);
    Frames(2);
    EXPECT_EQ(State(), 1);
    EXPECT_EQ(Global("Challenge").Real(), r.number);
    EXPECT_EQ(Global("OnChallenge").Real(), 1);
    EXPECT_EQ(Global("Challenges", int32_t(r.number)).Real(), 0) << "nothing marked";
    EXPECT_TRUE(Gone(carId)) << "a new car";
    ExpectGrid(r);
    EXPECT_EQ(All(obj::obj_Checkpoint).size(), size_t(r.gates)) << "the old gates went";
}

INSTANTIATE_TEST_SUITE_P(Races, GameChallengeRaceLost,
                         ::testing::Values(RaceLoss{"rivalFirst9", 9, RaceLoss::RivalFirst},
                                           RaceLoss{"carGone7", 7, RaceLoss::CarGone},
                                           RaceLoss{"outOfCar8", 8, RaceLoss::OutOfCar},
                                           RaceLoss{"deadAndOut9", 9, RaceLoss::DeadAndOut}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
