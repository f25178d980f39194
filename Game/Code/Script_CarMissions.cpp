// The story missions played at the wheel in the city: the chase of mission 17 (ram the story car
// until it gives up) and the getaway of mission 29 (leave both enemy cars so far behind that the
// camera puts them to sleep). Each starts the player seated in a car of its own, kept at m[0], and
// keeps its other actors in the controller's creation list for the clean-ups.
#include "Game/Code/Game_Scripts.h"
#include "Game/Code/Player.h"
#include "Game/Code/Stages.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace car_missions {

// The set-up's opening, shared by every story activity: save, the room, and outside it only the
// request for the room. True when the activity can be set up here.
bool InCity(const Scope& s) {
    CallScript(qvl_Script_save_game, s);
    s.self[v::Level] = rm::rm_Game;
    if (s.self[b::room] != s.self[v::Level]) {
        room_goto(s, s.self[v::Level]);
        return false;
    }
    return true;
}

// An entry of the creation list.
Value Entry(const Scope& s, int32_t n) { return s.self[v::m].Get().At(n); }

}  // namespace car_missions

// Mission 17: the chase. The story car drives a closed loop of route markers; the player rams it
// until its damage gives it up, which the car itself reports through its comic. Losing sight of it
// (far from the view) or dying fails the mission.
QVL_FUNCTION(qvl_Script_scr_Mission17) {
    QVL_SCOPE(s);
    Instance global = Global();
    Value_MakeReal(result, 0);
    if (global[g::Mission] != 17) return result;
    // Set-up.
    if (s.self[v::MissionCreated] == 0 && !instance_exists(s, obj::obj_MissionComplete)) {
        if (car_missions::InCity(s)) {
            // 4.1 to 4.4
            global[g::OnMission] = 1;
            global[g::HintCheck] = 0;
            stages::StartSounds(s, snd_Track10);
            global[g::MaxCarCount] = 5;
            global[g::Health] = global[g::MaxHealth];
            stages::DestroyAll(s, obj::obj_Player);
            // 4.5 and 4.6: the player's car, facing up the screen.
            s.self[v::m][0] = instance_create(s, 40230, 30992, obj::obj_Car1);
            const Value car = car_missions::Entry(s, 0);
            stages::Face(car, 90);
            SetOn(car, v::MaxDamage, 200);
            stages::Seat(car);
            // 4.7 to 4.9: the first marker before the story car, whose guide takes the nearest.
            s.self[v::m][2] = instance_create(s, 40230, 28906, obj::obj_MCPath);
            s.self[v::m][1] = instance_create(s, 40230, 30200, obj::obj_DinoCar);
            const Value dino = car_missions::Entry(s, 1);
            stages::Face(dino, 90);
            SetOn(dino, v::dir, 90);
            SetOn(dino, v::DirPath, 90);
            static constexpr double kRoute[][2] = {
                {41678, 28677}, {43583, 28771}, {44962, 28277}, {44880, 29577}, {44715, 30996}, {44785, 33154},
                {44740, 34491}, {44737, 36548}, {44798, 38171}, {44783, 40351}, {44758, 42795}, {43739, 43518},
                {42316, 43508}, {39993, 43546}, {37818, 43562}, {35670, 43539}, {34201, 43192}, {34167, 41991},
                {34132, 40198}, {34185, 38264}, {34139, 36273}, {34158, 34865}, {36203, 34742}, {38839, 34727},
                {40060, 34490}, {40125, 32621}};
            for (int32_t n = 0; n < 26; ++n)
                s.self[v::m][3 + n] = instance_create(s, kRoute[n][0], kRoute[n][1], obj::obj_MCPath);
            // 4.10: the last marker sends the guide round again.
            const Value last = car_missions::Entry(s, 28);
            SetOn(last, v::End, 2);
            SetOn(last, v::RestartTarget, car_missions::Entry(s, 2));
            SetOn(last, v::RestartNo, 2);
            // 4.11 to 4.13
            s.self[v::ii] = 29;
            s.self[v::Target] = car_missions::Entry(s, 1);
            stages::MoveTo(s, car);
            s.self[v::MissionCreated] = 1;
        }
    }
    // Running: the story car lost from view, or the player dead; one failure screen.
    if (s.self[v::MissionCreated] == 1 && !instance_exists(s, obj::obj_MissionFailed)) {
        if (instance_exists(s, obj::obj_DinoCar) &&
            point_distance(s, ObjectVar(obj::obj_DinoCar, b::x), ObjectVar(obj::obj_DinoCar, b::y),
                           ObjectVar(obj::obj_Camera, b::x), ObjectVar(obj::obj_Camera, b::y)) > 3500) {
            instance_create(s, s.self[b::x], s.self[b::y], obj::obj_MissionFailed);
        } else if (global[g::PlayerDead] == 1) {
            instance_create(s, s.self[b::x], s.self[b::y], obj::obj_MissionFailed);
        }
    }
    // Reset.
    if (s.self[v::MissionCreated] == 2) {
        if (instance_exists(s, obj::obj_Game)) SetOn(obj::obj_Game, v::hintsready, 0);
        global[g::HintCheck] = 0;
        global[g::Hint] = 0;
        stages::CleanUp(
            s, 0,
            [&] {
                stages::DestroyAll(s, obj::obj_CarGuide);
                stages::DestroyAll(s, obj::obj_Player);
            },
            [&] { s.self[v::MissionCreated] = 0; });
    }
    // Finish: the player's car stays in the city.
    if (s.self[v::MissionCreated] == 3) {
        stages::CleanUp(
            s, 1, [&] { stages::DestroyAll(s, obj::obj_CarGuide); },
            [&] {
                global[g::Mission] += 1;
                s.self[v::MissionCreated] = 0;
            });
    }
    // Give up.
    if (s.self[v::MissionCreated] == 4) {
        global[g::Hint] = 0;
        stages::CleanUp(
            s, 0,
            [&] {
                stages::DestroyAll(s, obj::obj_CarGuide);
                stages::DestroyAll(s, obj::obj_Player);
            },
            [&] {
                global[g::Mission] -= 1;
                s.self[v::MissionCreated] = 0;
            });
    }
    return result;
}

namespace car_missions {

// An enemy car of the getaway, facing left as the player's car does.
Value EnemyCar(const Scope& s, double x, double y) {
    const Value car = instance_create(s, x, y, obj::obj_EnemyCar);
    stages::Face(car, 180);
    SetOn(car, v::dir, 180);
    SetOn(car, v::DirPath, 180);
    return car;
}

// An enemy on foot with a pistol, alerted.
Value Gunman(const Scope& s, double x, double y) {
    const Value gunman = instance_create(s, x, y, obj::obj_EnemyNPCCar);
    SetOn(gunman, v::Weapon, 3);
    SetOn(gunman, v::Walk, 2);
    return gunman;
}

void GetawaySetUp(const Scope& s) {
    Instance global = Global();
    global[g::OnMission] = 1;
    s.self[v::Won] = 0;
    global[g::HintCheck] = 0;
    stages::StartSounds(s, snd_Track16);
    global[g::MaxCarCount] = 5;
    global[g::Health] = global[g::MaxHealth];
    stages::DestroyAll(s, obj::obj_Player);
    // The player's car in its first colour, whatever its own creation chose.
    s.self[v::m][0] = instance_create(s, 32631, 18327, obj::obj_Car9);
    const Value car = Entry(s, 0);
    stages::Face(car, 180);
    SetOn(car, v::p1, spr_Car16_1);
    SetOn(car, v::p2, spr_Car16_2);
    SetOn(car, v::p3, spr_Car16_3);
    SetOn(car, v::p4, spr_Car16_4);
    SetOn(car, v::p5, spr_Car16Door);
    SetOn(car, b::sprite_index, spr_Car16Mask);
    stages::Seat(car);
    s.self[v::m][1] = EnemyCar(s, 33316, 18172);
    s.self[v::m][2] = EnemyCar(s, 33739, 18488);
    s.self[v::m][3] = Gunman(s, 33078, 18996);
    s.self[v::m][4] = Gunman(s, 33524, 17989);
    s.self[v::ii] = 5;
    s.self[v::Target] = -4;
    stages::MoveTo(s, car);
    s.self[v::MissionCreated] = 1;
}

}  // namespace car_missions

// Mission 29: the getaway. Won in the first step in which no enemy car is awake; leaving the car
// or dying fails it.
QVL_FUNCTION(qvl_Script_scr_Mission29) {
    QVL_SCOPE(s);
    Instance global = Global();
    Value_MakeReal(result, 0);
    if (global[g::Mission] != 29) return result;
    // Set-up.
    if (s.self[v::MissionCreated] == 0 && !instance_exists(s, obj::obj_MissionComplete)) {
        if (car_missions::InCity(s)) car_missions::GetawaySetUp(s);
    }
    // Watch: out of the car, or dead; one failure screen.
    if (s.self[v::MissionCreated] == 1 && !instance_exists(s, obj::obj_MissionFailed)) {
        if (global[g::InCar] == 0) {
            instance_create(s, s.self[b::x], s.self[b::y], obj::obj_MissionFailed);
        } else if (global[g::PlayerDead] == 1) {
            instance_create(s, s.self[b::x], s.self[b::y], obj::obj_MissionFailed);
        }
    }
    // Retry.
    if (s.self[v::MissionCreated] == 2) {
        if (instance_exists(s, obj::obj_Game)) SetOn(obj::obj_Game, v::hintsready, 0);
        global[g::HintCheck] = 0;
        global[g::Hint] = 0;
        stages::CleanUp(
            s, 0,
            [&] {
                stages::DestroyAll(s, obj::obj_CarGuide);
                stages::DestroyAll(s, obj::obj_Player);
                stages::DestroyAll(s, obj::obj_EnemyNPCCar);
            },
            [&] { s.self[v::MissionCreated] = 0; });
    }
    // Advance: the player's car (entry 0) and the player stay.
    if (s.self[v::MissionCreated] == 3) {
        stages::CleanUp(
            s, 1,
            [&] {
                stages::DestroyAll(s, obj::obj_EnemyNPCCar);
                stages::DestroyAll(s, obj::obj_CarGuide);
            },
            [&] {
                global[g::Mission] += 1;
                s.self[v::MissionCreated] = 0;
            });
    }
    // Give up.
    if (s.self[v::MissionCreated] == 4) {
        global[g::Hint] = 0;
        stages::CleanUp(
            s, 0,
            [&] {
                stages::DestroyAll(s, obj::obj_EnemyNPCCar);
                stages::DestroyAll(s, obj::obj_CarGuide);
                stages::DestroyAll(s, obj::obj_Player);
            },
            [&] {
                global[g::Mission] -= 1;
                s.self[v::MissionCreated] = 0;
            });
    }
    // Got away: no enemy car awake any more.
    if (!instance_exists(s, obj::obj_EnemyCar) && s.self[v::Won] == 0 && s.self[v::MissionCreated] == 1 &&
        !instance_exists(s, obj::obj_Pause)) {
        CallScript(qvl_Script_show_cutscene, s, "30", "30", 1, 2);
        s.self[v::Won] = 1;
    }
    return result;
}

}  // namespace game
