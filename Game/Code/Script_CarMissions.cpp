// The story missions played behind or at the wheel of a car in the city: the pursuits of missions 5
// and 33 (follow the enemy car along its route, neither too close nor too far, until its driver
// gets out and reaches his place), the chase of mission 17 (ram the story car until it gives up)
// and the getaway of mission 29 (leave both enemy cars so far behind that the camera puts them to
// sleep). Each keeps the player's car or the player at m[0] and its other actors in the
// controller's creation list for the clean-ups.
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

// The mission's opening: on a mission, no hint checked, the city's voices with the mission's
// track, the traffic cap and full health.
void Open(const Scope& s, double track, double carCap) {
    Instance global = Global();
    global[g::OnMission] = 1;
    global[g::HintCheck] = 0;
    stages::StartSounds(s, track);
    global[g::MaxCarCount] = carCap;
    global[g::Health] = global[g::MaxHealth];
}

// An entry of the creation list.
Value Entry(const Scope& s, int32_t n) { return s.self[v::m].Get().At(n); }

// Retry, advance and give up of the missions whose route guide goes by its object and everything
// else through the creation list; the advance keeps m[0], the player or the player's car.
void RouteCleanUps(const Scope& s) {
    Instance global = Global();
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
    if (s.self[v::MissionCreated] == 3) {
        stages::CleanUp(
            s, 1, [&] { stages::DestroyAll(s, obj::obj_CarGuide); },
            [&] {
                global[g::Mission] += 1;
                s.self[v::MissionCreated] = 0;
            });
    }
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
}

// Every moving car goes; the parked ones (Driving -1) stay.
void ClearCars(const Scope& s) {
    With(s, obj::obj_ParentCar, [](const Scope& w) {
        if (w.self[v::Driving] != -1) instance_destroy(w);
    });
}

// The route markers m[3] on, in driving order, after the first (m[2]) that the car's guide takes;
// the last ends the route.
void Route(const Scope& s, const double (*route)[2], int32_t count) {
    for (int32_t n = 0; n < count; ++n) s.self[v::m][3 + n] = instance_create(s, route[n][0], route[n][1], obj::obj_MCPath);
    SetOn(Entry(s, 2 + count), v::End, 1);
}

// The pursuits' watch: the enemy car wrecked, the gap out of its band (the meter at 10 or less is
// too close, at 720 or more too far), the player dead, or the driver killed; one failure screen.
void TailWatch(const Scope& s) {
    if (s.self[v::MissionCreated] == 1 && !instance_exists(s, obj::obj_MissionFailed)) {
        const Value car = Entry(s, 1);
        bool failed = instance_exists(s, car) && GetOn(car, v::Damage) > GetOn(car, v::MaxDamage);
        if (!failed) failed = instance_exists(s, car) && (GetOn(car, v::visix) <= 10 || GetOn(car, v::visix) >= 720);
        if (!failed) failed = Global()[g::PlayerDead] == 1;
        if (!failed)
            failed = instance_exists(s, obj::obj_M5NPC) && ObjectVar(obj::obj_M5NPC, v::Health) <= 0;
        if (failed) instance_create(s, s.self[b::x], s.self[b::y], obj::obj_MissionFailed);
    }
}

}  // namespace car_missions

// Mission 5: the pursuit. The enemy car drives its route by itself; the player follows on foot
// or by car until the driver gets out at the end and walks to his place, which opens the closing
// comic (the driver does that).
QVL_FUNCTION(qvl_Script_scr_Mission5) {
    QVL_SCOPE(s);
    Instance global = Global();
    Value_MakeReal(result, 0);
    if (global[g::Mission] != 5) return result;
    // Set-up.
    if (s.self[v::MissionCreated] == 0 && !instance_exists(s, obj::obj_MissionComplete)) {
        if (car_missions::InCity(s)) {
            // 4.1 to 4.3
            car_missions::Open(s, snd_Track4, 4);
            // 4.4
            car_missions::ClearCars(s);
            // 4.5
            if (!instance_exists(s, obj::obj_Player) && global[g::InCar] == 0)
                s.self[v::m][0] = instance_create(s, 27570, 29850, obj::obj_Player);
            // 4.6 to 4.9: the first marker before the car, whose guide takes the nearest.
            s.self[v::m][2] = instance_create(s, 28608, 29055, obj::obj_MCPath);
            s.self[v::m][1] = instance_create(s, 26816, 29204, obj::obj_EnemyCar1);
            static constexpr double kRoute[][2] = {{30694, 29055}, {30694, 30247}, {30694, 31737}, {30694, 33076},
                                                   {32333, 33078}, {33972, 33078}, {33972, 34568}, {35462, 34866},
                                                   {37697, 34866}, {39932, 34866}, {42316, 34866}, {44849, 34717},
                                                   {45296, 33227}, {45750, 32184}};
            car_missions::Route(s, kRoute, 14);
            // 4.10 to 4.12
            s.self[v::ii] = 17;
            s.self[v::Target] = car_missions::Entry(s, 1);
            stages::MoveToPlayer(s);
            s.self[v::MissionCreated] = 1;
        }
    }
    car_missions::TailWatch(s);
    // Retry, advance (the player stays for stage 6) and roll back.
    car_missions::RouteCleanUps(s);
    return result;
}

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
            // 4.1 to 4.3
            car_missions::Open(s, snd_Track10, 5);
            // 4.4: the player starts inside the car.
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
    // Reset, finish (the player's car stays in the city) and give up.
    car_missions::RouteCleanUps(s);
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

// Mission 33: tailing. The player starts at the wheel right behind the enemy car, which drives its
// route across the city; at its end the driver gets out and walks to his meeting point, which opens
// the closing comic (the driver does that).
QVL_FUNCTION(qvl_Script_scr_Mission33) {
    QVL_SCOPE(s);
    Instance global = Global();
    Value_MakeReal(result, 0);
    if (global[g::Mission] != 33) return result;
    // Set-up.
    if (s.self[v::MissionCreated] == 0 && !instance_exists(s, obj::obj_MissionComplete)) {
        if (car_missions::InCity(s)) {
            car_missions::Open(s, snd_Track18, 4);
            car_missions::ClearCars(s);
            stages::DestroyAll(s, obj::obj_Player);
            // The player's car facing up the map, the player seated.
            s.self[v::m][0] = instance_create(s, 5960, 42465, obj::obj_Car1);
            const Value car = car_missions::Entry(s, 0);
            stages::Face(car, 90);
            stages::Seat(car);
            // The first node before the enemy car, whose guide takes the nearest.
            s.self[v::m][2] = instance_create(s, 5811, 41124, obj::obj_MCPath);
            s.self[v::m][1] = instance_create(s, 5811, 41571, obj::obj_EnemyCar1);
            const Value enemy = car_missions::Entry(s, 1);
            stages::Face(enemy, 90);
            SetOn(enemy, v::dir, 90);
            SetOn(enemy, v::DirPath, 90);
            static constexpr double kRoute[][2] = {
                {5811, 39336},  {5811, 37846},  {5811, 35760},  {5811, 33525},  {5811, 32333},  {8195, 32333},
                {10877, 32184}, {13708, 32333}, {15049, 31737}, {15049, 29800}, {15198, 27118}, {15277, 25479},
                {17731, 25479}, {19519, 25479}, {19519, 23840}, {19668, 21456}, {19668, 18923}, {20711, 18476},
                {23095, 18774}, {24585, 18625}, {26075, 18923}, {28608, 18923}, {30992, 18774}, {33674, 18774},
                {36654, 18774}, {37697, 18029}, {37846, 15794}, {37846, 13857}, {37846, 11771}, {37846, 9834},
                {39634, 9834},  {41869, 9834},  {43210, 9238}};
            car_missions::Route(s, kRoute, 33);
            s.self[v::ii] = 36;
            s.self[v::Target] = enemy;
            stages::MoveTo(s, car);
            s.self[v::MissionCreated] = 1;
        }
    }
    car_missions::TailWatch(s);
    // Retry, advance (the player's car stays for stage 34) and give up.
    car_missions::RouteCleanUps(s);
    return result;
}

}  // namespace game
