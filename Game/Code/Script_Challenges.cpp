// The challenges' step scripts: the killing sprees (1, 2, 3 and 10) and the time attacks (4, 5, 6
// and 11). While a challenge runs, the controller calls every challenge script each step with
// itself as self; a script acts only while Challenge holds its number, and keeps its state in the
// controller's MissionCreated: 0 set up, 1 running, 2 retry, 3 completed, 4 give up. Each state
// block tests MissionCreated afresh, so a block that changes it lets a later one run in the same
// call. The result screens move the state on: the success banner to 3, the failure banner's
// buttons to 2 or 4.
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

}  // namespace game
