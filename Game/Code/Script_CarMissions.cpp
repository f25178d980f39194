// The story missions played behind or at the wheel of a car in the city: the pursuits of missions 5
// and 33 (follow the enemy car along its route, neither too close nor too far, until its driver
// gets out and reaches his place), the chase of mission 17 (ram the story car until it gives up),
// the getaway of mission 29 (leave both enemy cars so far behind that the camera puts them to
// sleep), the delivery of mission 9 (the limo onto its destination unscratched), the street race
// of mission 13 (the gates in order to the finish before the opponents), the timed runs of
// missions 21 and 37 (the destination before the countdown ends) and the race of mission 25 (the
// destination before the rival). Each keeps the player's car or the player at m[0] and its other
// actors in the controller's creation list for the clean-ups.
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
// else through the creation list; the advance keeps m[0], the player or the player's car. A race
// also clears its countdown and turn arrow in every pass (`race`); a timed run's advance spares the
// car that the player arrived in, wherever it stands in the list (`spareCar`).
void RouteCleanUps(const Scope& s, bool race, bool spareCar) {
    Instance global = Global();
    auto each = [&](bool player) {
        if (race) {
            stages::DestroyAll(s, obj::obj_RaceTurn);
            stages::DestroyAll(s, obj::obj_Countdown);
        }
        stages::DestroyAll(s, obj::obj_CarGuide);
        if (player) stages::DestroyAll(s, obj::obj_Player);
    };
    if (s.self[v::MissionCreated] == 2) {
        if (instance_exists(s, obj::obj_Game)) SetOn(obj::obj_Game, v::hintsready, 0);
        global[g::HintCheck] = 0;
        global[g::Hint] = 0;
        stages::CleanUp(s, 0, [&] { each(true); }, [&] { s.self[v::MissionCreated] = 0; });
    }
    if (s.self[v::MissionCreated] == 3) {
        auto close = [&] {
            global[g::Mission] += 1;
            s.self[v::MissionCreated] = 0;
        };
        if (!spareCar) {
            stages::CleanUp(s, 1, [&] { each(false); }, close);
        } else {
            stages::CameraCulling(s, 2);
            instance_activate_all(s);
            for (s.self[v::i] = 1; s.self[v::i] < s.self[v::ii]; s.self[v::i] += 1) {
                each(false);
                const Value entry = stages::Actor(s, s.self[v::i]);
                if (instance_exists(s, entry) && entry != global[g::Car]) With(s, entry, [](const Scope& w) { instance_destroy(w); });
                if (s.self[v::i] == s.self[v::ii] - 1) {
                    close();
                    stages::CameraCulling(s, 1);
                }
            }
        }
    }
    if (s.self[v::MissionCreated] == 4) {
        global[g::Hint] = 0;
        stages::CleanUp(
            s, 0, [&] { each(true); },
            [&] {
                global[g::Mission] -= 1;
                s.self[v::MissionCreated] = 0;
            });
    }
}
void RouteCleanUps(const Scope& s) { RouteCleanUps(s, false, false); }

// Every moving car goes; the parked ones (Driving -1) stay.
void ClearCars(const Scope& s) {
    With(s, obj::obj_ParentCar, [](const Scope& w) {
        if (w.self[v::Driving] != -1) instance_destroy(w);
    });
}

// The car that leads the way, m[1], facing up the map and set to drive that way.
Value Leader(const Scope& s, int32_t object, double x, double y) {
    s.self[v::m][1] = instance_create(s, x, y, object);
    const Value leader = Entry(s, 1);
    stages::Face(leader, 90);
    SetOn(leader, v::dir, 90);
    SetOn(leader, v::DirPath, 90);
    return leader;
}

// The player seated in a new car, m[0], facing up the map.
Value SeatedCar(const Scope& s, double x, double y) {
    s.self[v::m][0] = instance_create(s, x, y, obj::obj_Car1);
    const Value car = Entry(s, 0);
    stages::Face(car, 90);
    stages::Seat(car);
    return car;
}

// The route markers m[3] on, in driving order, after the first (m[2]) that the car's guide takes;
// with Route the last ends the route.
void Nodes(const Scope& s, const double (*route)[2], int32_t count) {
    for (int32_t n = 0; n < count; ++n) s.self[v::m][3 + n] = instance_create(s, route[n][0], route[n][1], obj::obj_MCPath);
}
void Route(const Scope& s, const double (*route)[2], int32_t count) {
    Nodes(s, route, count);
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
            car_missions::Leader(s, obj::obj_DinoCar, 40230, 30200);
            static constexpr double kRoute[][2] = {
                {41678, 28677}, {43583, 28771}, {44962, 28277}, {44880, 29577}, {44715, 30996}, {44785, 33154},
                {44740, 34491}, {44737, 36548}, {44798, 38171}, {44783, 40351}, {44758, 42795}, {43739, 43518},
                {42316, 43508}, {39993, 43546}, {37818, 43562}, {35670, 43539}, {34201, 43192}, {34167, 41991},
                {34132, 40198}, {34185, 38264}, {34139, 36273}, {34158, 34865}, {36203, 34742}, {38839, 34727},
                {40060, 34490}, {40125, 32621}};
            car_missions::Nodes(s, kRoute, 26);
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
            const Value car = car_missions::SeatedCar(s, 5960, 42465);
            // The first node before the enemy car, whose guide takes the nearest.
            s.self[v::m][2] = instance_create(s, 5811, 41124, obj::obj_MCPath);
            const Value enemy = car_missions::Leader(s, obj::obj_EnemyCar1, 5811, 41571);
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

// Mission 9: the delivery. The limo waits beside the player; driven onto the destination far to the
// west and left standing there, it lets the player out and the destination opens the closing comic.
// More than a scratch on the limo, or the player's death, fails it.
QVL_FUNCTION(qvl_Script_scr_Mission9) {
    QVL_SCOPE(s);
    Instance global = Global();
    Value_MakeReal(result, 0);
    if (global[g::Mission] != 9) return result;
    // Set-up.
    if (s.self[v::MissionCreated] == 0 && !instance_exists(s, obj::obj_MissionComplete)) {
        if (car_missions::InCity(s)) {
            // 4.1 to 4.3
            car_missions::Open(s, snd_Track6, 15);
            // 4.4
            if (!instance_exists(s, obj::obj_Player) && global[g::InCar] == 0)
                s.self[v::m][0] = instance_create(s, 46100, 32300, obj::obj_Player);
            // 4.5 and 4.6: the limo facing up the map.
            s.self[v::m][1] = instance_create(s, 45594, 32482, obj::obj_Limo);
            const Value limo = car_missions::Entry(s, 1);
            SetOn(limo, b::direction, 90);
            SetOn(limo, b::phy_rotation, -90);
            SetOn(limo, v::dir, 90);
            SetOn(limo, b::image_angle, 90);
            // 4.7 and 4.8: the destination stays out of the clean-ups; it goes when it opens the comic.
            s.self[v::m][2] = instance_create(s, 15496, 38591, obj::obj_M9Dest);
            s.self[v::ii] = 2;
            s.self[v::Target] = limo;
            // 4.9 and 4.10
            stages::MoveToPlayer(s);
            s.self[v::MissionCreated] = 1;
        }
    }
    // Watching: the limo damaged, or the player dead; one failure screen.
    if (s.self[v::MissionCreated] == 1 && !instance_exists(s, obj::obj_MissionFailed)) {
        const Value limo = car_missions::Entry(s, 1);
        if (instance_exists(s, limo) && GetOn(limo, v::Damage) > 10) {
            instance_create(s, s.self[b::x], s.self[b::y], obj::obj_MissionFailed);
        } else if (global[g::PlayerDead] == 1) {
            instance_create(s, s.self[b::x], s.self[b::y], obj::obj_MissionFailed);
        }
    }
    // Retry, advance (the player stays for stage 10) and roll back.
    car_missions::RouteCleanUps(s);
    return result;
}

namespace car_missions {

// The race's gates in race order: position, orientation, a long gate across the road, the turn
// sign handed on; the first keeps the orientation it is made with, the last is the finish.
struct Gate {
    double x, y, rotation, isLong, turn;
};

void RaceSetUp(const Scope& s) {
    Instance global = Global();
    // 4.1
    global[g::OnMission] = 1;
    s.self[v::RaceFailed] = 0;
    global[g::Time] = 1.2;
    global[g::HintCheck] = 0;
    // 4.2
    stages::StartSounds(s, snd_Track8);
    // 4.3
    global[g::MaxCarCount] = 5;
    global[g::Health] = global[g::MaxHealth];
    // 4.4: the gates number themselves from 0 again.
    for (s.self[v::i] = 0; s.self[v::i] < 99; s.self[v::i] += 1) s.self[v::Checkpoint][Index(s.self[v::i])] = -4;
    s.self[v::CheckpointN] = 0;
    // 4.5 and 4.6: every moving car goes, the player's own with it; the player starts in the race car.
    ClearCars(s);
    stages::DestroyAll(s, obj::obj_Player);
    // 4.7 to 4.9
    s.self[v::m][0] = instance_create(s, 9336, 27714, obj::obj_Car1);
    const Value car = Entry(s, 0);
    SetOn(car, v::MaxDamage, 250);
    instance_create(s, 9336, 27714, obj::obj_Countdown);
    instance_create(s, 9336, 27714, obj::obj_RaceTurn);
    stages::Seat(car);
    // 4.10 and 4.11: the first route marker before the opponents, whose guides take the nearest.
    s.self[v::m][4] = instance_create(s, 10579, 27863, obj::obj_MCPath);
    static constexpr std::pair<double, double> kGrid[] = {{9336, 28012}, {9983, 27714}, {9983, 28012}};
    static constexpr int32_t kOpponents[] = {obj::obj_RaceCar2, obj::obj_RaceCar3, obj::obj_RaceCar1};
    for (int32_t n = 0; n < 3; ++n) {
        s.self[v::m][1 + n] = instance_create(s, kGrid[n].first, kGrid[n].second, kOpponents[n]);
        SetOn(Entry(s, 1 + n), v::DirPath, 0);
    }
    // 4.12
    static constexpr double kRoute[][2] = {
        {11771, 27863}, {11771, 29949}, {11771, 31737}, {8940, 31737},  {5662, 32482},  {5513, 34568},
        {5513, 36654},  {5513, 39187},  {5513, 41273},  {5513, 43359},  {7748, 43657},  {9834, 43657},
        {13708, 43806}, {16837, 43806}, {19370, 43806}, {21009, 43359}, {21009, 41124}, {21009, 39038},
        {23393, 38889}, {26522, 38889}, {27267, 38144}, {27714, 36952}, {29800, 36803}, {32631, 36803},
        {34121, 36654}, {34270, 35164}, {34270, 33078}, {31588, 32780}};
    for (int32_t n = 0; n < 28; ++n) s.self[v::m][5 + n] = instance_create(s, kRoute[n][0], kRoute[n][1], obj::obj_MCPath);
    SetOn(Entry(s, 32), v::End, 1);
    // 4.13
    static constexpr Gate kGates[] = {
        {11026, 27863, 0, 1, 3},   {12367, 30694, 270, 1, 3}, {9685, 31737, 180, 1, 1},  {5811, 32780, 270, 1, 2},
        {5811, 36505, 270, 1, 2},  {5811, 42465, 270, 1, 1},  {11622, 43955, 0, 1, 2},   {15794, 43955, 0, 1, 2},
        {19668, 43955, 0, 1, 1},   {20711, 42316, 90, 1, 2},  {20711, 39932, 90, 1, 3},  {23393, 38889, 0, 0, 2},
        {26075, 38889, 0, 0, 1},   {26969, 37548, 90, 1, 3},  {28310, 36803, 0, 0, 2},   {33227, 36803, 0, 0, 1},
        {34121, 36207, 90, 0, 2},  {34121, 33674, 90, 0, 1},  {32333, 32929, 180, 0, 0}};
    for (int32_t n = 0; n < 19; ++n) {
        const Gate& k = kGates[n];
        s.self[v::m][33 + n] = instance_create(s, k.x, k.y, obj::obj_Checkpoint);
        const Value gate = Entry(s, 33 + n);
        SetOn(gate, v::Long, k.isLong);
        if (n > 0) SetOn(gate, b::phy_rotation, k.rotation);
        SetOn(gate, v::Turn, k.turn);
        if (n == 18) SetOn(gate, v::End, 1);
    }
    // 4.14 to 4.16
    s.self[v::ii] = 52;
    s.self[v::Target] = Entry(s, 33);
    stages::MoveTo(s, car);
    s.self[v::MissionCreated] = 1;
}

}  // namespace car_missions

// Mission 13: the street race. The player's car and three opponents on a grid behind a countdown;
// the player drives the numbered gates to the finish, where the finish gate opens the comic, and an
// opponent there first opens the failure screen itself. Dying, losing the car or leaving it fails
// the race here.
QVL_FUNCTION(qvl_Script_scr_Mission13) {
    QVL_SCOPE(s);
    Instance global = Global();
    Value_MakeReal(result, 0);
    if (global[g::Mission] != 13) return result;
    if (s.self[v::MissionCreated] == 0 && !instance_exists(s, obj::obj_MissionComplete)) {
        if (car_missions::InCity(s)) car_missions::RaceSetUp(s);
    }
    // Watching; one failure screen.
    if (s.self[v::MissionCreated] == 1 && !instance_exists(s, obj::obj_MissionFailed) &&
        !instance_exists(s, obj::obj_Pause)) {
        if (global[g::PlayerDead] == 1) {
            instance_create(s, s.self[b::x], s.self[b::y], obj::obj_MissionFailed);
        } else if (!instance_exists(s, car_missions::Entry(s, 0))) {
            instance_create(s, s.self[b::x], s.self[b::y], obj::obj_MissionFailed);
        } else if (global[g::InCar] == 0) {
            instance_create(s, s.self[b::x], s.self[b::y], obj::obj_MissionFailed);
        }
    }
    // Retry, advance (the player's car stays for stage 14) and roll back.
    car_missions::RouteCleanUps(s, true, false);
    return result;
}

namespace car_missions {

// A timed run's own values: the cars waiting at the start, the staged police scene on the way and
// the destination, with the seconds to get there.
struct TimedRun {
    double mission, track;
    double playerX, playerY;
    int32_t destination;
    double destX, destY;
    double police[3];                // x, y, rotation
    double blocks[3][3];             // x, y, rotation
    double corpse[3];                // x, y, drawing angle
    double seconds;
    int32_t cars;
    double car[2][2];                // x, y of obj_Car1, then of obj_Car6
};

constexpr TimedRun kRun21 = {21,
                             snd_Track12,
                             39485,
                             3570,
                             obj::obj_M21Dest,
                             22413,
                             38540,
                             {31295, 12677, -80},
                             {{31458, 12817, -160}, {31134, 12490, -160}, {31100, 12815, 0}},
                             {31495, 12623, -30},
                             55,
                             2,
                             {{39485, 3874}, {39932, 3874}}};
constexpr TimedRun kRun37 = {37,
                             snd_Track20,
                             8057,
                             14456,
                             obj::obj_M37Dest,
                             26800,
                             44236,
                             {10904, 18296, -60},
                             {{10579, 18327, 0}, {10662, 18510, -30}, {11065, 18415, -130}},
                             {10901, 18564, -30},
                             42,
                             1,
                             {{8046, 14900}, {0, 0}}};

void TimedRunSetUp(const Scope& s, const TimedRun& k) {
    Instance global = Global();
    // 2. to 4.
    Open(s, k.track, 15);
    With(s, obj::obj_ParentCar, [](const Scope& w) { instance_destroy(w); });
    // 5.
    if (!instance_exists(s, obj::obj_Player) && global[g::InCar] == 0)
        s.self[v::m][0] = instance_create(s, k.playerX, k.playerY, obj::obj_Player);
    // 6.
    s.self[v::m][1] = instance_create(s, k.destX, k.destY, k.destination);
    s.self[v::m][2] =
        instance_create(s, ObjectVar(obj::obj_Player, b::x), ObjectVar(obj::obj_Player, b::y), obj::obj_Timer);
    s.self[v::m][3] = instance_create(s, k.police[0], k.police[1], obj::obj_PoliceFixed);
    SetOn(Entry(s, 3), b::phy_rotation, k.police[2]);
    for (int32_t n = 0; n < 3; ++n) {
        s.self[v::m][4 + n] = instance_create(s, k.blocks[n][0], k.blocks[n][1], obj::obj_RoadBlock);
        SetOn(Entry(s, 4 + n), b::phy_rotation, k.blocks[n][2]);
    }
    s.self[v::m][7] = instance_create(s, k.corpse[0], k.corpse[1], obj::obj_NPCDeadFixed);
    SetOn(Entry(s, 7), b::image_angle, k.corpse[2]);
    static constexpr int32_t kCars[] = {obj::obj_Car1, obj::obj_Car6};
    for (int32_t n = 0; n < k.cars; ++n) {
        s.self[v::m][8 + n] = instance_create(s, k.car[n][0], k.car[n][1], kCars[n]);
        SetOn(Entry(s, 8 + n), b::phy_rotation, -140);
        SetOn(Entry(s, 8 + n), b::image_angle, 140);
    }
    // 7. to 11.
    SetOn(obj::obj_Timer, v::Timer, k.seconds);
    s.self[v::ii] = 8 + k.cars;
    s.self[v::Target] = Entry(s, 1);
    stages::MoveToPlayer(s);
    s.self[v::MissionCreated] = 1;
}

// Missions 21 and 37: across the city to the destination before the countdown runs out; the
// destination declares the arrival itself, on foot or at the wheel.
void TimedRunScript(const Scope& s, const TimedRun& k) {
    Instance global = Global();
    if (global[g::Mission] != k.mission) return;
    if (s.self[v::MissionCreated] == 0 && !instance_exists(s, obj::obj_MissionComplete)) {
        if (InCity(s)) TimedRunSetUp(s, k);
    }
    // The failure watch: dead, or out of time; one failure screen.
    if (s.self[v::MissionCreated] == 1 && !instance_exists(s, obj::obj_MissionFailed)) {
        if (global[g::PlayerDead] == 1) {
            instance_create(s, s.self[b::x], s.self[b::y], obj::obj_MissionFailed);
        } else if (instance_exists(s, obj::obj_Timer) && ObjectVar(obj::obj_Timer, v::Timer) == 0) {
            instance_create(s, s.self[b::x], s.self[b::y], obj::obj_MissionFailed);
        }
    }
    // Retry, advance (the player and the car arrived in stay) and give up.
    RouteCleanUps(s, false, true);
}

}  // namespace car_missions

QVL_FUNCTION(qvl_Script_scr_Mission21) {
    QVL_SCOPE(s);
    Value_MakeReal(result, 0);
    car_missions::TimedRunScript(s, car_missions::kRun21);
    return result;
}

QVL_FUNCTION(qvl_Script_scr_Mission37) {
    QVL_SCOPE(s);
    Value_MakeReal(result, 0);
    car_missions::TimedRunScript(s, car_missions::kRun37);
    return result;
}

// Mission 25: the race against the rival's car along its route to the destination; the destination
// decides who arrives first. The rival out of sight and nearer to the destination, or the player's
// death, fails it here.
QVL_FUNCTION(qvl_Script_scr_Mission25) {
    QVL_SCOPE(s);
    Instance global = Global();
    Value_MakeReal(result, 0);
    if (global[g::Mission] != 25) return result;
    // Set-up.
    if (s.self[v::MissionCreated] == 0 && !instance_exists(s, obj::obj_MissionComplete)) {
        if (car_missions::InCity(s)) {
            car_missions::Open(s, snd_Track14, 5);
            stages::DestroyAll(s, obj::obj_Player);
            // The player seated in the car, facing up the map.
            const Value car = car_missions::SeatedCar(s, 21307, 37295);
            // The first route node before the rival, whose guide takes the nearest.
            s.self[v::m][2] = instance_create(s, 21307, 36505, obj::obj_MCPath);
            car_missions::Leader(s, obj::obj_ThomasCar, 21307, 36700);
            static constexpr double kRoute[][2] = {
                {21307, 34419}, {21605, 33078}, {23393, 33227}, {24883, 32184}, {24883, 30694}, {25032, 29055},
                {24883, 27416}, {24883, 25777}, {24883, 23691}, {24883, 21605}, {24883, 19817}, {24883, 18774},
                {26373, 18923}, {27863, 18923}, {29651, 18923}, {31141, 18774}, {33078, 19072}};
            car_missions::Nodes(s, kRoute, 17);
            s.self[v::m][20] = instance_create(s, 33116, 19153, obj::obj_M25Dest);
            SetOn(car_missions::Entry(s, 19), v::End, 1);
            s.self[v::ii] = 21;
            s.self[v::Target] = car_missions::Entry(s, 20);
            stages::MoveTo(s, car);
            s.self[v::MissionCreated] = 1;
        }
    }
    // The race watch; one failure screen.
    if (s.self[v::MissionCreated] == 1 && !instance_exists(s, obj::obj_MissionFailed)) {
        const Value dest = car_missions::Entry(s, 20);
        const Value destX = GetOn(dest, b::x), destY = GetOn(dest, b::y);
        if (instance_exists(s, global[g::Car])) {
            s.self[v::VarCheck1] = point_distance(s, GetOn(global[g::Car], b::x), GetOn(global[g::Car], b::y), destX, destY);
        } else if (instance_exists(s, obj::obj_Camera)) {
            s.self[v::VarCheck1] =
                point_distance(s, ObjectVar(obj::obj_Camera, b::x), ObjectVar(obj::obj_Camera, b::y), destX, destY);
        }
        bool failed = false;
        if (instance_exists(s, obj::obj_ThomasCar)) {
            const Value rx = ObjectVar(obj::obj_ThomasCar, b::x), ry = ObjectVar(obj::obj_ThomasCar, b::y);
            s.self[v::VarCheck2] = point_distance(s, rx, ry, destX, destY);
            if (point_distance(s, rx, ry, ObjectVar(obj::obj_Camera, b::x), ObjectVar(obj::obj_Camera, b::y)) > 3500 &&
                s.self[v::VarCheck2] < s.self[v::VarCheck1]) {
                instance_create(s, s.self[b::x], s.self[b::y], obj::obj_MissionFailed);
                failed = true;
            }
        }
        if (!failed && global[g::PlayerDead] == 1)
            instance_create(s, s.self[b::x], s.self[b::y], obj::obj_MissionFailed);
    }
    // Retry, advance (the starting car and the player stay for stage 26) and give up.
    car_missions::RouteCleanUps(s);
    return result;
}

}  // namespace game
