// The fight club through the mission driver: the marker in the city starts side mission 5 by the
// interact key; in the club's room every fight opens with the card and the banner while the game is
// held; a fight is lost and retried against the same opponent or given up; the ladder of nine
// opponents, each won by taking its health, ends with the brass knuckles in the progress file.
#include <cmath>

#include "Files/Graphics/Graphics_Window.h"
#include "Files/Run/Run_Room.h"
#include "tests/game/GameMissionDriver.h"
#include "tests/game/GameWalkerSupport.h"

namespace {

using namespace gamemission;

class GameFightClub : public MissionDriver {
protected:
    // The club's room with side mission 5 under way (free roam at stage 6 before it), the opponent
    // numbered `enemy`; the set-up runs in the first frame.
    void EnterClub(double enemy) {
        laidOut = {"rm_FightClub"};
        Activity club;
        club.mission = 6;
        club.onChallenge = 1;
        club.sideMission = 5;
        Enter(rm::rm_FightClub, club, [enemy] {
            SetGlobal("FightClubEnemy", enemy);
            SetGlobal("MaxHealth", 100);
        });
        Frames(1);
        ASSERT_EQ(State(), 1);
    }
    static CInstance* Fighter() { return First(obj::obj_Fighter); }
    static CInstance* Card() { return First(obj::obj_FightClubController); }
};

// The cards and the opponents' full health, by FightClubEnemy.
struct Opponent {
    const char* card;
    double maxHealth, accuracy;
};
const Opponent kLadder[9] = {
    {"ZUDA RIVIVUD#vs#DEAF JOHNNY", 90, 75},      {"ZUDA RIVIVUD#vs#LIMP ZURAB", 100, 80},
    {"ZUDA RIVIVUD#vs#CHUCK GONZALEZ", 110, 85},  {"ZUDA RIVIVUD#vs#DAVE THE TEAPOT", 120, 90},
    {"ZUDA RIVIVUD#vs#CRAZY RUBEN", 130, 95},     {"ZUDA RIVIVUD#vs#WISE JAMES", 150, 110},
    {"ZUDA RIVIVUD#vs#RAY-RAY", 180, 120},        {"ZUDA RIVIVUD#vs#KENNY RAZOWSKI", 220, 130},
    {"ZUDA RIVIVUD#vs#TORMUZ", 300, 140},
};

// Nine fights, each won at once by taking the opponent's health once the banner has gone (the first
// and the last with the win screen's own 110 steps, the others with its verdict given straight
// away): each win raises FightClubEnemy before the screen, the restarted room brings the next
// opponent and saves the count; after the ninth the brass knuckles are given, weapons come back and the side mission
// ends, which the story stage's save writes.
TEST_F(GameFightClub, TheLadderOfNineEndsWithTheBrassKnuckles) {
    EnterClub(1);
    EXPECT_EQ(Run_CurrentRoom(), rm::rm_FightClub);
    EXPECT_EQ(Global("Weapons").Real(), 0) << "fists only";
    EXPECT_EQ(Global("SelWeapon").Real(), 1);
    EXPECT_EQ(Global("Hint").Real(), 119);
    EXPECT_EQ(Num(Controller(), "Target"), -4);
    EXPECT_EQ(Num(Controller(), "ii"), 0);
    EXPECT_EQ(All(obj::obj_Spectator).size(), 33u);
    for (int32_t n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        const Opponent& o = kLadder[n - 1];
        ASSERT_NE(Fighter(), nullptr);
        ASSERT_NE(Card(), nullptr);
        EXPECT_STREQ(Var(Card(), "Text").Text(), o.card);
        EXPECT_EQ(Num(Fighter(), "MaxHealth"), o.maxHealth);
        EXPECT_EQ(Num(Fighter(), "Health"), o.maxHealth);
        EXPECT_EQ(Num(Fighter(), "Accuracy"), o.accuracy);
        EXPECT_EQ(Progress()["fightclubenemy"], n) << "saved by the fight's set-up";
        // The banner's verdict and the opponent's last blow.
        SetVar(Card(), "Start", 1);
        SetVar(Fighter(), "Health", 0);
        ASSERT_GE(Until(12, [] { return Fighter() == nullptr; }), 0);
        Frames(1);
        EXPECT_EQ(Global("FightClubEnemy").Real(), n + 1);
        ASSERT_NE(First(obj::obj_ChallengeComplete), nullptr);
        EXPECT_EQ(Num(Controller(), "Won"), 1);
        if (n == 1 || n == 9) {
            EXPECT_GE(Until(112, [] { return Fighter() != nullptr || Global("BrassKnuckles").Real() == 1; }), 100);
        } else {
            SetVar(Controller(), "MissionCreated", 3);
        }
        if (n < 9) {
            // Restarted: the next opponent's room sets itself up.
            ASSERT_GE(Until(3, [] { return Fighter() != nullptr && State() == 1; }), 0);
            EXPECT_EQ(Global("SideMission").Real(), 5);
        }
    }
    EXPECT_EQ(Global("BrassKnuckles").Real(), 1);
    EXPECT_EQ(Global("Weapons").Real(), 1);
    EXPECT_EQ(Global("SideMission").Real(), 0);
    EXPECT_EQ(Global("OnChallenge").Real(), 0);
    EXPECT_EQ(Global("SideMissions", 5).Real(), 0) << "no done flag for the club";
    // The story stage saves and goes back to the city.
    ASSERT_GE(Until(40, [] { return Run_CurrentRoom() == rm::rm_Game; }), 0);
    EXPECT_EQ(Progress()["brassknuckles"], 1);
    EXPECT_EQ(Progress()["fightclubenemy"], 10);
}

// The first opponent fought as a player fights: once the banner has given the start, the player
// walks up to the opponent with the pointer on it and swings the fists whenever a swing has ended,
// until the opponent's health is gone; the win raises FightClubEnemy and brings the second
// opponent. The opponent's punches land as well, and the player comes out of it with less health.
TEST_F(GameFightClub, TheFirstOpponentIsBeatenWithTheFists) {
    EnterClub(1);
    ASSERT_GE(Until(200, [] { return Num(Card(), "Start") == 1; }), 0);
    // The window point the view maps to the room point, from two points of the view's mapping.
    auto pointAt = [](double x, double y) {
        int32_t x0, y0, x1, y1;
        View_WindowToRoom(0, 0, &x0, &y0);
        View_WindowToRoom(1000, 1000, &x1, &y1);
        IO_OnMouseMove(int32_t(std::lround((x - x0) * 1000 / (x1 - x0))),
                       int32_t(std::lround((y - y0) * 1000 / (y1 - y0))));
    };
    HeldKeys keys;
    const int32_t fighterId = Fighter()->id;
    const double full = Num(Fighter(), "Health");
    bool down = false;
    const int32_t fought = Until(1500, [&] {
        CInstance* fighter = Instance_FindById(fighterId);
        CInstance* player = Player();
        if (!fighter || fighter->marked || First(obj::obj_ChallengeComplete)) return true;
        if (!player) return false;
        pointAt(fighter->x, fighter->y);
        const double dx = fighter->x - player->x, dy = fighter->y - player->y;
        const bool far = std::hypot(dx, dy) > 70;
        keys.Hold(kD, far && dx > 20);
        keys.Hold(kA, far && dx < -20);
        keys.Hold(kS, far && dy > 20);
        keys.Hold(kW, far && dy < -20);
        // The button pressed for a frame whenever the last swing has ended.
        if (down) {
            IO_OnMouseUp(kLeft, 0, 0);
            down = false;
        } else if (!far && Num(player, "Punch") == 0) {
            IO_OnMouseDown(kLeft, 0, 0);
            down = true;
        }
        return false;
    });
    keys.LetGo();
    if (down) IO_OnMouseUp(kLeft, 0, 0);
    ASSERT_GE(fought, 0) << "the opponent's health " << Num(Instance_FindById(fighterId), "Health") << " of " << full;
    EXPECT_LT(Global("Health").Real(), 100) << "the opponent's punches landed too";
    EXPECT_GT(Global("Health").Real(), 0);
    ASSERT_GE(Until(12, [] { return First(obj::obj_ChallengeComplete) != nullptr; }), 0);
    EXPECT_EQ(Global("FightClubEnemy").Real(), 2);
    EXPECT_EQ(First(obj::obj_ChallengeFailed), nullptr);
    ASSERT_GE(Until(120, [] { return Fighter() != nullptr && State() == 1; }), 0);
    EXPECT_EQ(Num(Fighter(), "MaxHealth"), kLadder[1].maxHealth);
    EXPECT_EQ(Progress()["fightclubenemy"], 2);
}

// The last opponent: the card zooms 20 steps and holds 70 with the game held, the banner comes at
// step 91 and gives the start 61 steps later; until then the opponent neither heals nor punches.
// Then it punches the player in reach every 30 steps. The player dies: the failure screen; Retry
// brings the same opponent in a fresh room; dying again and giving up ends the side mission with
// the opponent kept.
TEST_F(GameFightClub, AFightOpensWithTheCardIsLostRetriedAndGivenUp) {
    EnterClub(9);
    EXPECT_EQ(Global("Paused").Real(), 1);
    SetVar(Fighter(), "Health", 250);
    const int32_t banner = Until(100, [] { return First(obj::obj_Fight) != nullptr; });
    EXPECT_EQ(banner, 90) << "created in the room's 91st step";
    EXPECT_STREQ(Var(Card(), "Text").Text(), "") << "the card gives way to the banner";
    Frames(60);
    EXPECT_EQ(Num(Card(), "Start"), 0);
    EXPECT_EQ(Global("Paused").Real(), 1);
    EXPECT_EQ(Num(Fighter(), "Health"), 250) << "no healing before the start";
    EXPECT_EQ(Until(5, [] { return Num(Card(), "Start") == 1; }), 1) << "the banner's 61st step";
    EXPECT_EQ(First(obj::obj_Fight), nullptr);
    const double health = Num(Fighter(), "Health");
    Frames(1);
    EXPECT_EQ(Global("Paused").Real(), 0);
    EXPECT_NEAR(Num(Fighter(), "Health"), health + 0.1, 1e-9) << "healing once started";

    // The player within reach: punches, each hurting the player.
    CInstance* player = Player();
    ASSERT_NE(player, nullptr);
    Put(player, Num(Fighter(), "phy_position_x") + 60, Num(Fighter(), "phy_position_y"));
    SetGlobal("Health", 1000);
    SetGlobal("MaxHealth", 1000);
    ASSERT_GE(Until(40, [] { return Num(Fighter(), "Punch") == 1; }), 0);
    Frames(40);
    EXPECT_LT(Global("Health").Real(), 1000) << "the punches land";

    // Lost, then retried: the same opponent, saved again.
    SetGlobal("Health", -1);
    ASSERT_GE(Until(120, [] { return First(obj::obj_ChallengeFailed) != nullptr; }), 0);
    EXPECT_GE(Retry(), 0);
    EXPECT_EQ(Global("FightClubEnemy").Real(), 9);
    EXPECT_EQ(Num(Fighter(), "MaxHealth"), 300);
    EXPECT_EQ(Progress()["fightclubenemy"], 9);

    // Lost and given up (the intro cut short once the card has zoomed in: a held player does not
    // die).
    Frames(20);
    SetVar(Card(), "Start", 1);
    SetGlobal("Health", -1);
    ASSERT_GE(Until(120, [] { return First(obj::obj_ChallengeFailed) != nullptr; }), 0);
    CallAs(First(obj::obj_BtnContinue2), game::qvl_Object_obj_BtnContinue2_Mouse_7);
    ASSERT_GE(Until(3, [] { return Global("SideMission").Real() == 0; }), 0);
    EXPECT_EQ(Global("OnChallenge").Real(), 0);
    EXPECT_EQ(Global("Weapons").Real(), 1);
    EXPECT_EQ(Global("FightClubEnemy").Real(), 9);
    EXPECT_EQ(Global("BrassKnuckles").Real(), 0);
}

// The marker in the city: hidden during a story mission and once all nine are beaten; shown, it
// turns, sets its hint under the player and the arrow's when left, and from its first glow (25
// steps) starts side mission 5 with the start screen while the interact key is held.
TEST_F(GameFightClub, TheMarkerStartsTheClubByTheInteractKey) {
    Activity stage;
    stage.mission = 6;
    Enter(rm::rm_Game, stage, [] { SetGlobal("FightClubEnemy", 3); });
    Frames(1);
    ASSERT_EQ(State(), 1);
    ASSERT_NE(Player(), nullptr);
    CInstance* c = Controller();
    const Value id = qvl::fn::instance_create(qvl::Scope(c, c), Player()->x + 400, Player()->y, obj::obj_FightClub);
    CInstance* marker = Instance_FindById(int32_t(id.Real()));
    ASSERT_NE(marker, nullptr);
    Frames(1);
    EXPECT_EQ(Num(marker, "visible"), 1);
    EXPECT_NEAR(Num(marker, "phy_rotation"), 1, 1e-4) << "a degree a step";
    SetGlobal("OnMission", 1);
    Frames(1);
    EXPECT_EQ(Num(marker, "visible"), 0) << "hidden during a story mission";
    SetGlobal("OnMission", 0);
    // Standing on it with the key held before it is ready: only the hint.
    Put(Player(), marker->x, marker->y);
    KeyDown(int32_t(Global("KeyInteract").Real()));
    Frames(2);
    EXPECT_EQ(Global("Hint").Real(), 118);
    EXPECT_EQ(Num(marker, "Trig"), 1);
    EXPECT_EQ(First(obj::obj_ChallengeStart), nullptr) << "not ready before its first glow";
    EXPECT_GE(Until(30, [] { return First(obj::obj_ChallengeStart) != nullptr; }), 0);
    KeyUp(int32_t(Global("KeyInteract").Real()));
    EXPECT_EQ(Global("SideMission").Real(), 5);
    EXPECT_EQ(All(obj::obj_ChallengeStart).size(), 1u);
    // Stepped off: the arrow's hint.
    Put(Player(), marker->x + 600, marker->y);
    qvl::fn::instance_destroy(qvl::Scope(First(obj::obj_ChallengeStart), First(obj::obj_ChallengeStart)));
    SetGlobal("OnChallenge", 0);
    Frames(2);
    EXPECT_EQ(Global("Hint").Real(), 2);
    EXPECT_EQ(Num(marker, "Trig"), 0);
    SetGlobal("FightClubEnemy", 10);
    Frames(1);
    EXPECT_EQ(Num(marker, "visible"), 0) << "all nine beaten";
}

}  // namespace

namespace game {
QVL_FUNCTION(qvl_Object_obj_Fighter_Alarm_3);
QVL_FUNCTION(qvl_Object_obj_Fighter_Collision_11);
}  // namespace game

namespace {

class GameFighter : public gamewalker::GameWalker {
protected:
    static void Run(CodeFunction event, CInstance* self, CInstance* other) {
        ScriptValue result;
        Value_MakeReal(&result, 0);
        event(self, other, &result, 0, nullptr);
    }
};

// The opponent outside the club: the first opponent breaks off 250 steps after its creation for
// half that and attacks again for up to twice it; a car faster than 8 knocks it down and hurts it,
// any car sets its damping by the car's speed; no opponent is left at number 10.
TEST_F(GameFighter, BreaksOffByItsPeriodAndFallsUnderACar) {
    beforeStart = [] { SetGlobal("FightClubEnemy", 1); };
    StartCity();
    CInstance* fighter = Create(obj::obj_Fighter, 5000, 5000);
    ASSERT_NE(fighter, nullptr);
    EXPECT_EQ(gametest::GameTest::Num(fighter, "alarm", 3), 250);
    EXPECT_EQ(Num(fighter, "Walk"), 2);
    Run(game::qvl_Object_obj_Fighter_Alarm_3, fighter, fighter);
    EXPECT_EQ(Num(fighter, "Walk"), 1) << "a break";
    EXPECT_EQ(gametest::GameTest::Num(fighter, "alarm", 3), 125);
    Run(game::qvl_Object_obj_Fighter_Alarm_3, fighter, fighter);
    EXPECT_EQ(Num(fighter, "Walk"), 2) << "attacking again";
    EXPECT_LE(gametest::GameTest::Num(fighter, "alarm", 3), 500);

    CInstance* car = Make(obj::obj_Car1, 5000, 5600);
    SetVar(car, "phy_speed_x", 5);
    Run(game::qvl_Object_obj_Fighter_Collision_11, fighter, car);
    EXPECT_EQ(Num(fighter, "Walk"), 2) << "a slow car only pushes";
    EXPECT_DOUBLE_EQ(Num(fighter, "phy_linear_damping"), 15);
    EXPECT_DOUBLE_EQ(Num(fighter, "phy_angular_damping"), 6);
    SetVar(car, "phy_speed_x", 10);
    Run(game::qvl_Object_obj_Fighter_Collision_11, fighter, car);
    EXPECT_EQ(Num(fighter, "Walk"), 3);
    EXPECT_GE(Num(fighter, "Health"), 90 - 40);
    EXPECT_LE(Num(fighter, "Health"), 90 - 30);
    EXPECT_NEAR(Num(fighter, "pd"), 270, 1e-6) << "the car below it";

    SetGlobal("FightClubEnemy", 10);
    const int32_t before = int32_t(All(obj::obj_Fighter).size());
    Create(obj::obj_Fighter, 5200, 5000);
    EXPECT_EQ(int32_t(All(obj::obj_Fighter).size()), before) << "no tenth opponent";
}

}  // namespace
