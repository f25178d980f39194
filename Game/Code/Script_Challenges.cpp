// The challenges' step scripts: the killing sprees (1, 2, 3 and 10), the time attacks (4, 5, 6
// and 11) and the races (7, 8 and 9). While a challenge runs, the controller calls every challenge script each step with
// itself as self; a script acts only while Challenge holds its number, and keeps its state in the
// controller's MissionCreated: 0 set up, 1 running, 2 retry, 3 completed, 4 give up. Each state
// block tests MissionCreated afresh, so a block that changes it lets a later one run in the same
// call. The result screens move the state on: the success banner to 3, the failure banner's
// buttons to 2 or 4.
#include <span>

#include "Game/Code/Game_Scripts.h"
#include "Game/Code/Player.h"
#include "Game/Code/Stages.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace challenge {

namespace {

// The set-up waits while a success banner still shows.
bool SetUpDue(const Scope& s) {
    return s.self[v::MissionCreated] == 0 && !instance_exists(s, obj::obj_ChallengeComplete);
}

// The culling hold, then the previous activity's list is cleared (the stage's player when it is
// m[0], its marker); then the challenge's hint, voices, clock, traffic cap and full health.
void Open(const Scope& s, double hint, double track, double traffic) {
    Instance global = Global();
    stages::CameraCulling(s, 2);
    instance_activate_all(s);
    for (s.self[v::i] = 0; s.self[v::i] < s.self[v::ii]; s.self[v::i] += 1) {
        stages::DestroyActor(s, s.self[v::i]);
        if (s.self[v::i] == s.self[v::ii] - 1) stages::CameraCulling(s, 1);
    }
    global[g::OnChallenge] = 1;
    global[g::HintCheck] = 0;
    global[g::Hint] = hint;
    stages::StartSounds(s, track);
    global[g::Time] = 1.2;
    global[g::MaxCarCount] = traffic;
    global[g::Health] = global[g::MaxHealth];
}

// At most one failure screen: a death first, else the countdown at 0.
void FailureWatch(const Scope& s) {
    if (s.self[v::MissionCreated] == 1 && !instance_exists(s, obj::obj_ChallengeFailed)) {
        if (Global()[g::PlayerDead] == 1) {
            instance_create(s, s.self[b::x], s.self[b::y], obj::obj_ChallengeFailed);
        } else if (instance_exists(s, obj::obj_Timer) && ObjectVar(obj::obj_Timer, v::Timer) == 0) {
            instance_create(s, s.self[b::x], s.self[b::y], obj::obj_ChallengeFailed);
        }
    }
}

// Completed: everything but m[0] (the player, or the challenge's car) goes, the challenge is
// marked done and free roam takes over. The mark reaches the progress file with the free-roam
// stage's save.
void Complete(const Scope& s) {
    Instance global = Global();
    stages::CameraCulling(s, 2);
    instance_activate_all(s);
    for (s.self[v::i] = 1; s.self[v::i] < s.self[v::ii]; s.self[v::i] += 1) {
        stages::DestroyActor(s, s.self[v::i]);
        if (s.self[v::i] == s.self[v::ii] - 1) {
            global[g::Challenges][Index(global[g::Challenge])] = 1;
            global[g::Challenge] = 0;
            global[g::OnChallenge] = 0;
            s.self[v::MissionCreated] = 0;
            stages::CameraCulling(s, 1);
        }
    }
}

// Given up: every player and everything listed go; free roam takes over and places a new player.
void GiveUp(const Scope& s) {
    Instance global = Global();
    stages::CameraCulling(s, 2);
    instance_activate_all(s);
    for (s.self[v::i] = 0; s.self[v::i] < s.self[v::ii]; s.self[v::i] += 1) {
        if (instance_exists(s, obj::obj_Player)) With(s, obj::obj_Player, [](const Scope& w) { instance_destroy(w); });
        stages::DestroyActor(s, s.self[v::i]);
        if (s.self[v::i] == s.self[v::ii] - 1) {
            global[g::Challenge] = 0;
            global[g::OnChallenge] = 0;
            s.self[v::MissionCreated] = 0;
            stages::CameraCulling(s, 1);
        }
    }
}

void Glitch(double on) { SetOn(obj::obj_Game, v::glitch_on, on); }

// A new pop-up shows the tally, in place of the one showing (x, y: the victim's place).
void PopUp(const Scope& w) {
    if (instance_exists(w, obj::obj_ShizoCount)) With(w, obj::obj_ShizoCount, [](const Scope& c) { instance_destroy(c); });
    instance_create(w, w.self[b::x], w.self[b::y], obj::obj_ShizoCount);
}

}  // namespace

// A killing spree's own values.
struct Spree {
    double number, hint;
    double playerX, playerY;
    int32_t slot;
    double rounds, target;
};

// Sixty seconds to reach the target with the weapon given. Every corpse counts 1, whoever made
// it, and every wrecked car 2; each counted once over all attempts.
void RunSpree(const Scope& s, const Spree& k) {
    Instance global = Global();
    if (global[g::Challenge] != k.number) return;
    if (SetUpDue(s) && !stages::SaveAndGoTo(s, rm::rm_Game, false)) {
        s.self[v::Won] = 0;
        s.self[v::Kills] = 0;
        Glitch(1);
        Open(s, k.hint, snd_Track22, 15);
        if (!instance_exists(s, obj::obj_Player) && global[g::InCar] == 0)
            s.self[v::m][0] = instance_create(s, k.playerX, k.playerY, obj::obj_Player);
        s.self[v::m][1] =
            instance_create(s, ObjectVar(obj::obj_Player, b::x), ObjectVar(obj::obj_Player, b::y), obj::obj_Timer);
        global[g::Weapon][k.slot] = k.rounds;
        global[g::SelWeapon] = k.slot;
        SetOn(obj::obj_Timer, v::Timer, 60);
        s.self[v::ii] = 2;
        s.self[v::Target] = -4;
        stages::MoveToPlayer(s);
        s.self[v::MissionCreated] = 1;
    }
    FailureWatch(s);
    if (s.self[v::MissionCreated] == 2) stages::Reset(s);
    if (s.self[v::MissionCreated] == 3) {
        global[g::Hint] = 0;
        Glitch(0);
        Complete(s);
    }
    if (s.self[v::MissionCreated] == 4) {
        Glitch(0);
        global[g::Hint] = 0;
        GiveUp(s);
    }
    // Success, tested before this call's tally: the kill that reaches the target shows its banner
    // in the next call. A failure screen or the pause screen holds it back.
    if (s.self[v::Kills] >= k.target && s.self[v::Won] == 0 && s.self[v::MissionCreated] == 1 &&
        !instance_exists(s, obj::obj_Pause) && !instance_exists(s, obj::obj_ChallengeFailed)) {
        instance_create(s, s.self[b::x], s.self[b::y], obj::obj_ChallengeComplete);
        s.self[v::Won] = 1;
    }
    // The tally, whatever the state; wrecks count only in a call that finds a corpse.
    if (instance_exists(s, obj::obj_NPCDead)) {
        With(s, obj::obj_NPCDead, [](const Scope& w) {
            if (w.self[v::KillCount] == 0) {
                w.self[v::KillCount] = 1;
                w.other[v::Kills] += 1;
                PopUp(w);
            }
        });
        With(s, obj::obj_ParentCar, [](const Scope& w) {
            if (w.self[v::Destroyed] == 1 && w.self[v::KillCount] == 0) {
                w.self[v::KillCount] = 1;
                w.other[v::Kills] += 2;
                PopUp(w);
            }
        });
    }
}

// A time attack's own values.
struct TimeAttack {
    double number, hint;
    int32_t car;
    double carX, carY, carRotation, carAngle;
    double destX, destY, seconds;
};

// The staged scene on challenge 4's way: a police car, two road blocks and a corpse.
void StageScene(const Scope& s) {
    s.self[v::m][3] = instance_create(s, 20115, 18625, obj::obj_PoliceFixed);
    SetOn(stages::Actor(s, 3), b::phy_rotation, -90);
    s.self[v::m][4] = instance_create(s, 19817, 18476, obj::obj_RoadBlock);
    SetOn(stages::Actor(s, 4), b::phy_rotation, 0);
    s.self[v::m][5] = instance_create(s, 19817, 18774, obj::obj_RoadBlock);
    SetOn(stages::Actor(s, 5), b::phy_rotation, 0);
    s.self[v::m][6] = instance_create(s, 20413, 18625, obj::obj_NPCDeadFixed);
    SetOn(stages::Actor(s, 6), b::image_angle, -30);
}

// At the wheel of the given car, to the destination before the countdown runs out; the
// destination declares the arrival itself. A lost car is no failure: it may be reached on foot.
void RunTimeAttack(const Scope& s, const TimeAttack& k, void (*scene)(const Scope&), double count) {
    Instance global = Global();
    if (global[g::Challenge] != k.number) return;
    if (SetUpDue(s) && !stages::SaveAndGoTo(s, rm::rm_Game, false)) {
        s.self[v::Won] = 0;
        s.self[v::Kills] = 0;
        // Every active car goes; those the camera has put to sleep far away stay.
        With(s, obj::obj_ParentCar, [](const Scope& w) { instance_destroy(w); });
        Open(s, k.hint, snd_Track23, 15);
        if (instance_exists(s, obj::obj_Player)) With(s, obj::obj_Player, [](const Scope& w) { instance_destroy(w); });
        s.self[v::m][0] = instance_create(s, k.carX, k.carY, k.car);
        const Value car = stages::Actor(s, 0);
        global[g::InCar] = 1;
        global[g::Car] = car;
        SetOn(car, v::Forward, 1);
        SetOn(car, v::AudioEngine, 0);
        SetOn(car, v::NPC, 0);
        SetOn(car, v::Driving, 2);
        SetOn(car, b::phy_rotation, k.carRotation);
        SetOn(car, b::image_angle, k.carAngle);
        s.self[v::m][1] = instance_create(s, k.destX, k.destY, obj::obj_TimeAttackDest);
        s.self[v::m][2] = instance_create(s, GetOn(car, b::x), GetOn(car, b::y), obj::obj_Timer);
        if (scene) scene(s);
        SetOn(obj::obj_Timer, v::Timer, k.seconds);
        s.self[v::ii] = count;
        s.self[v::Target] = stages::Actor(s, 1);
        stages::MoveTo(s, car);
        s.self[v::MissionCreated] = 1;
    }
    FailureWatch(s);
    if (s.self[v::MissionCreated] == 2) stages::Reset(s);
    if (s.self[v::MissionCreated] == 3) {
        global[g::Hint] = 0;
        s.self[v::Target] = -4;
        Complete(s);
    }
    if (s.self[v::MissionCreated] == 4) {
        global[g::Hint] = 0;
        GiveUp(s);
    }
}


// A race's grid, route and gates. The creation list holds the player's car in m[0], the three
// others of the start in m[1] to m[3], the route from m[4] in driving order and then the gates in
// the order they are to be passed.
struct RaceNode {
    double x, y;
};
struct RaceGate {
    double x, y, rotation, longer, turn;
};
struct RaceEntrant {
    enum Kind { Rival, Police, Block };
    int32_t slot, object;
    double x, y;
    Kind kind;
};
struct Race {
    double number, hint;
    int32_t car;
    double carX, carY, heading;
    std::span<const RaceEntrant> entrants;
    std::span<const RaceNode> route;
    std::span<const RaceGate> gates;
};

namespace {

// The race's own objects go with every pass of a closing loop, before the pass's other work.
void ClearRaceObjects(const Scope& s) {
    stages::DestroyAll(s, obj::obj_RaceTurn);
    stages::DestroyAll(s, obj::obj_Countdown);
    stages::DestroyAll(s, obj::obj_CarGuide);
}

// The race built from nothing: the gates' table emptied, the player put at the wheel with the
// countdown and the turn arrow at the car, the first route node before the field (each rival's
// guide takes the nearest node as its first), then the route and the gates, each gate's values
// set right after its creation since its Create resets them.
void BuildRace(const Scope& s, const Race& k) {
    for (int32_t n = 0; n <= 98; ++n) s.self[v::Checkpoint][n] = -4;
    s.self[v::CheckpointN] = 0;
    stages::DestroyAll(s, obj::obj_Player);
    s.self[v::m][0] = instance_create(s, k.carX, k.carY, k.car);
    const Value car = stages::Actor(s, 0);
    SetOn(car, v::MaxDamage, 200);
    instance_create(s, GetOn(car, b::x), GetOn(car, b::y), obj::obj_Countdown);
    instance_create(s, GetOn(car, b::x), GetOn(car, b::y), obj::obj_RaceTurn);
    stages::Seat(car);
    stages::Face(car, k.heading);
    s.self[v::m][4] = instance_create(s, k.route[0].x, k.route[0].y, obj::obj_MCPath);
    for (const RaceEntrant& e : k.entrants) {
        s.self[v::m][e.slot] = instance_create(s, e.x, e.y, e.object);
        const Value it = stages::Actor(s, e.slot);
        if (e.kind == RaceEntrant::Rival) {
            stages::Face(it, k.heading);
            SetOn(it, v::dir, k.heading);
            SetOn(it, v::DirPath, k.heading);
        } else if (e.kind == RaceEntrant::Police) {
            SetOn(it, b::phy_rotation, -k.heading);
        }
    }
    const int32_t nodes = int32_t(k.route.size());
    for (int32_t n = 1; n < nodes; ++n) {
        s.self[v::m][4 + n] = instance_create(s, k.route[n].x, k.route[n].y, obj::obj_MCPath);
        if (n == nodes - 1) SetOn(stages::Actor(s, 4 + n), v::End, 1);
    }
    const int32_t gates = int32_t(k.gates.size());
    for (int32_t n = 0; n < gates; ++n) {
        const RaceGate& g = k.gates[n];
        s.self[v::m][4 + nodes + n] = instance_create(s, g.x, g.y, obj::obj_Checkpoint);
        const Value gate = stages::Actor(s, 4 + nodes + n);
        SetOn(gate, v::Long, g.longer);
        SetOn(gate, b::phy_rotation, g.rotation);
        SetOn(gate, v::Turn, g.turn);
        if (n == gates - 1) SetOn(gate, v::End, 1);
    }
    s.self[v::ii] = 4 + nodes + gates;
    s.self[v::Target] = stages::Actor(s, 4 + nodes);
}

}  // namespace

// From the grid to the finish gate at the wheel of the given car, against the field. The finish
// gate declares the win and a rival first at it the loss; the script fails the race when the
// player dies, the car is gone or the player is out of it, but never while the game is paused.
void RunRace(const Scope& s, const Race& k) {
    Instance global = Global();
    if (global[g::Challenge] != k.number) return;
    if (SetUpDue(s) && !stages::SaveAndGoTo(s, rm::rm_Game, false)) {
        s.self[v::Won] = 0;
        s.self[v::Kills] = 0;
        s.self[v::RaceFailed] = 0;
        // Every active car goes, the one the player sits in too; those the camera has put to
        // sleep far away stay.
        With(s, obj::obj_ParentCar, [](const Scope& w) { instance_destroy(w); });
        Open(s, k.hint, snd_Track24, 5);
        BuildRace(s, k);
        stages::MoveTo(s, stages::Actor(s, 0));
        s.self[v::MissionCreated] = 1;
    }
    if (s.self[v::MissionCreated] == 1 && !instance_exists(s, obj::obj_ChallengeFailed) &&
        !instance_exists(s, obj::obj_Pause)) {
        if (global[g::PlayerDead] == 1) {
            instance_create(s, s.self[b::x], s.self[b::y], obj::obj_ChallengeFailed);
        } else if (!instance_exists(s, stages::Actor(s, 0))) {
            instance_create(s, s.self[b::x], s.self[b::y], obj::obj_ChallengeFailed);
        } else if (global[g::InCar] == 0) {
            instance_create(s, s.self[b::x], s.self[b::y], obj::obj_ChallengeFailed);
        }
    }
    if (s.self[v::MissionCreated] == 2) {
        if (instance_exists(s, obj::obj_Game)) SetOn(obj::obj_Game, v::hintsready, 0);
        global[g::HintCheck] = 0;
        global[g::Hint] = 0;
        stages::CleanUp(
            s, 0,
            [&] {
                ClearRaceObjects(s);
                stages::DestroyAll(s, obj::obj_Player);
            },
            [&] { s.self[v::MissionCreated] = 0; });
    }
    // Won: the race car stays with the player at its wheel.
    if (s.self[v::MissionCreated] == 3) {
        global[g::Hint] = 0;
        s.self[v::Target] = -4;
        stages::CleanUp(
            s, 1, [&] { ClearRaceObjects(s); },
            [&] {
                global[g::Challenges][Index(global[g::Challenge])] = 1;
                global[g::Challenge] = 0;
                global[g::OnChallenge] = 0;
                s.self[v::MissionCreated] = 0;
            });
    }
    if (s.self[v::MissionCreated] == 4) {
        global[g::Hint] = 0;
        stages::CleanUp(
            s, 0,
            [&] {
                ClearRaceObjects(s);
                stages::DestroyAll(s, obj::obj_Player);
            },
            [&] {
                global[g::Challenge] = 0;
                global[g::OnChallenge] = 0;
                s.self[v::MissionCreated] = 0;
            });
    }
}

namespace {

constexpr RaceEntrant kField7[] = {
    {1, obj::obj_RaceCar2, 24436, 27118, RaceEntrant::Rival},
    {2, obj::obj_RaceCar3, 24138, 27714, RaceEntrant::Rival},
    {3, obj::obj_RaceCar1, 24436, 27714, RaceEntrant::Rival},
};
constexpr RaceNode kRoute7[] = {
    {24287, 28757}, {24287, 30843}, {24287, 32333}, {25479, 33227}, {26969, 33227}, {27118, 35313}, {27118, 37399},
    {26969, 39932}, {26969, 41969}, {27118, 43210}, {28757, 43955}, {30396, 43955}, {32780, 43955}, {34866, 43955},
    {37399, 43955}, {39634, 43955}, {42763, 43955}, {44700, 43806}, {44998, 42316}, {45147, 40230}, {45147, 37846},
    {45147, 35462}, {44253, 34568}, {41869, 34568}, {40230, 34568}, {40081, 32929}, {40081, 30843}, {40081, 28906},
    {38442, 28757}, {36207, 28757}, {34866, 28459}, {34866, 26075}, {34866, 23840}, {34866, 21307},
};
constexpr RaceGate kGates7[] = {
    {24883, 28310, 270, 1, 2}, {24883, 31886, 270, 1, 1}, {26224, 33227, 0, 1, 3},   {27565, 36207, 270, 1, 2},
    {27565, 42614, 270, 1, 1}, {29502, 43955, 0, 1, 2},   {35611, 43955, 0, 1, 2},   {43806, 43955, 0, 1, 1},
    {44551, 41571, 90, 1, 2},  {44551, 35909, 90, 1, 1},  {43955, 34717, 180, 0, 2}, {40826, 34717, 180, 0, 3},
    {40081, 33525, 90, 0, 2},  {40081, 29502, 90, 0, 1},  {39187, 28757, 180, 0, 2}, {35611, 28757, 180, 0, 3},
    {34419, 24287, 90, 1, 2},  {34419, 22201, 90, 1, 0},
};

constexpr RaceEntrant kField8[] = {
    {1, obj::obj_RaceCar2, 17135, 5066, RaceEntrant::Rival},
    {2, obj::obj_RaceCar3, 17731, 4768, RaceEntrant::Rival},
    {3, obj::obj_RaceCar1, 17731, 5066, RaceEntrant::Rival},
};
constexpr RaceNode kRoute8[] = {
    {18625, 4917},  {21009, 4917},  {23542, 4917},  {24585, 5364},  {24287, 6705},  {24287, 8940},  {24287, 10728},
    {24287, 12814}, {24287, 15049}, {24287, 16986}, {24436, 18625}, {26075, 18923}, {28161, 18923}, {30247, 18923},
    {32482, 18923}, {34121, 18923}, {34568, 19668}, {34419, 21158}, {34419, 22797}, {36058, 23244}, {38144, 23244},
    {39932, 23244}, {40081, 24287}, {39932, 26224}, {39932, 28608},
};
constexpr RaceGate kGates8[] = {
    {18923, 4917, 0, 1, 2},    {23095, 4917, 0, 1, 3},    {24883, 6109, 270, 1, 2},  {24883, 9387, 270, 1, 2},
    {24883, 13112, 270, 1, 2}, {24883, 17582, 270, 1, 1}, {25926, 18923, 0, 1, 2},   {32184, 18923, 0, 1, 2},
    {33674, 18923, 0, 1, 3},   {35015, 20115, 270, 1, 2}, {35015, 22499, 270, 1, 1}, {36207, 23095, 0, 0, 2},
    {39485, 23095, 0, 0, 3},   {40081, 27714, 270, 0, 0},
};

// One rival; a police car and a road block stand ahead of the start, the block holding the slot
// before the rival's first node.
constexpr RaceEntrant kField9[] = {
    {1, obj::obj_PoliceFixed, 35611, 23095, RaceEntrant::Police},
    {3, obj::obj_RoadBlock, 35462, 23095, RaceEntrant::Block},
    {2, obj::obj_RaceCar3, 34866, 27118, RaceEntrant::Rival},
};
constexpr RaceNode kRoute9[] = {
    {34866, 25628}, {34866, 23691}, {34866, 22052}, {35015, 19668}, {34121, 18476}, {31290, 18327}, {29055, 18327},
    {26373, 18327}, {24734, 18178}, {24734, 15943}, {24883, 13857}, {24883, 11324}, {24883, 8642},  {24883, 6258},
    {24585, 5066},  {22946, 4470},  {20562, 4321},  {18029, 4321},  {15794, 4321},  {14453, 5066},  {14453, 7301},
    {14453, 9685},  {14453, 11920}, {14304, 12963}, {12516, 12963}, {10132, 12963}, {9834, 15198},  {7003, 15198},
    {4768, 15198},
};
constexpr RaceGate kGates9[] = {
    {34419, 26373, 90, 1, 2},  {34419, 23840, 90, 1, 2},  {34419, 19966, 90, 1, 1},  {33376, 18327, 180, 1, 2},
    {30843, 18327, 180, 1, 2}, {25628, 18327, 180, 1, 3}, {24287, 17135, 90, 1, 2},  {24287, 12218, 90, 1, 2},
    {24287, 8493, 90, 1, 2},   {24287, 5662, 90, 1, 1},   {23542, 4321, 180, 1, 2},  {15943, 4321, 180, 1, 1},
    {15049, 5662, 270, 1, 2},  {15049, 9238, 270, 1, 2},  {15049, 12218, 270, 1, 3}, {13857, 12963, 180, 0, 2},
    {10877, 12963, 180, 0, 1}, {9983, 13857, 270, 0, 3},  {9536, 15347, 180, 0, 2},  {5513, 15347, 180, 0, 0},
};

}  // namespace

}  // namespace challenge

#define SPREE(n, hint, px, py, slot, rounds, target)                                            \
    QVL_FUNCTION(qvl_Script_scr_Challenge##n) {                                                 \
        QVL_SCOPE(s);                                                                           \
        Value_MakeReal(result, 0);                                                              \
        challenge::RunSpree(s, challenge::Spree{n, hint, px, py, slot, rounds, target});        \
        return result;                                                                          \
    }
SPREE(1, 101, 25593, 19583, 8, 100, 50)
SPREE(2, 103, 43144, 7431, 6, 500, 65)
SPREE(3, 105, 19370, 36803, 7, 100, 45)
SPREE(10, 121, 20980, 44525, 4, 100, 50)
#undef SPREE

#define TIME_ATTACK(n, hint, car, cx, cy, rotation, angle, dx, dy, seconds, scene, count)                \
    QVL_FUNCTION(qvl_Script_scr_Challenge##n) {                                                          \
        QVL_SCOPE(s);                                                                                    \
        Value_MakeReal(result, 0);                                                                       \
        challenge::RunTimeAttack(                                                                        \
            s, challenge::TimeAttack{n, hint, obj::car, cx, cy, rotation, angle, dx, dy, seconds}, scene, \
            count);                                                                                      \
        return result;                                                                                   \
    }
TIME_ATTACK(4, 107, obj_Car10, 17731, 18774, 0, 0, 36803, 9983, 25, challenge::StageScene, 7)
TIME_ATTACK(5, 109, obj_Car10, 11026, 4917, 0, 0, 38651, 34993, 55, nullptr, 3)
TIME_ATTACK(6, 111, obj_Car7, 44998, 43061, -90, 90, 4802, 9705, 55, nullptr, 3)
TIME_ATTACK(11, 111, obj_Car14, 42168, 9536, -180, 180, 11470, 29040, 45, nullptr, 3)
#undef TIME_ATTACK

#define RACE(n, hint, car, cx, cy, heading)                                                                     \
    QVL_FUNCTION(qvl_Script_scr_Challenge##n) {                                                                 \
        QVL_SCOPE(s);                                                                                           \
        Value_MakeReal(result, 0);                                                                              \
        challenge::RunRace(s, challenge::Race{n, hint, obj::car, cx, cy, heading, challenge::kField##n,         \
                                              challenge::kRoute##n, challenge::kGates##n});                     \
        return result;                                                                                          \
    }
RACE(7, 113, obj_Car1, 24138, 27118, 270)
RACE(8, 115, obj_Car10, 17135, 4768, 0)
RACE(9, 117, obj_Car10, 35164, 27118, 90)
#undef RACE

}  // namespace game
