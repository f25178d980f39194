// The step scripts of side missions 2 (the neighbour's car), 4 (the riot), 9 (Pedro's friend) and
// 10 (the alley revenge), all played in the city. Each acts only while SideMission holds its number
// and keeps its state in the controller's MissionCreated: 0 set up, 1 running, 2 retry, 3 done,
// 4 given up; the result screens move the state on. Each state block tests MissionCreated afresh, so
// a block that changes it lets a later one run in the same call.
#include "Game/Code/Game_Scripts.h"
#include "Game/Code/Player.h"
#include "Game/Code/SideMission.h"
#include "Game/Code/Stages.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace side_mission {

namespace {

// The riot's scene: object, place, the rotation given at once.
struct Placed {
    int32_t object;
    double x, y, rotation;
};
constexpr Placed kRiotCars[5] = {
    {obj::obj_PoliceFixed, 19072, 22499, -100}, {obj::obj_PoliceFixed, 19937, 22543, -260},
    {obj::obj_PoliceFixed, 19513, 23157, 0},    {obj::obj_Car5, 19467, 21677, -340},
    {obj::obj_Car4, 20264, 21754, -45},
};
constexpr Placed kRoadBlocks[6] = {
    {obj::obj_RoadBlock, 20115, 22350, 0},   {obj::obj_RoadBlock, 20117, 22635, -10},
    {obj::obj_RoadBlock, 18887, 22522, 0},   {obj::obj_RoadBlock, 19221, 22946, -45},
    {obj::obj_RoadBlock, 19388, 21942, -90}, {obj::obj_RoadBlock, 19669, 21985, -90},
};
constexpr Placed kRiotOfficers[7] = {
    {obj::obj_CopRiot, 19360, 22119, -90}, {obj::obj_CopRiot, 19531, 22116, -90},
    {obj::obj_CopRiot, 19730, 22116, -90}, {obj::obj_CopRiot, 19983, 22260, 0},
    {obj::obj_CopRiot, 19730, 22818, -300}, {obj::obj_CopRiot, 19290, 22760, -200},
    {obj::obj_CopRiot, 19519, 22499, -180},
};
constexpr Placed kProtesters[15] = {
    {obj::obj_Protester, 20322, 22339, -180}, {obj::obj_Protester, 20261, 22519, -130},
    {obj::obj_Protester, 20316, 22733, -180}, {obj::obj_Protester, 20502, 22598, -180},
    {obj::obj_Protester, 20627, 22412, -180}, {obj::obj_Protester, 18713, 22711, 0},
    {obj::obj_Protester, 18817, 22321, 0},    {obj::obj_Protester, 18616, 22531, 0},
    {obj::obj_Protester, 19966, 23095, -130}, {obj::obj_Protester, 19668, 23393, -90},
    {obj::obj_Protester, 19275, 23367, -70},  {obj::obj_Protester, 19668, 21456, -270},
    {obj::obj_Protester, 19855, 21875, -230}, {obj::obj_Protester, 19223, 21869, -300},
    {obj::obj_Protester, 19348, 21405, -270},
};

// The alley's seven: place, weapon (2 the bat, 3 the pistol) and facing.
struct Guard {
    double x, y, weapon, rotation;
};
constexpr Guard kAlley[7] = {
    {39286, 7113, 2, 0},    {39438, 7117, 2, -180}, {39630, 7094, 2, -300}, {39364, 7514, 2, -130},
    {39558, 7517, 2, -90},  {39563, 7330, 2, -270}, {39794, 7344, 3, 0},
};

}  // namespace

}  // namespace side_mission

using namespace side_mission;

// The neighbour's car, blown up with three grenade rounds.
QVL_FUNCTION(qvl_Script_scr_SideMission2) {
    QVL_SCOPE(s);
    Value_MakeReal(result, 0);
    Instance self = s.self;
    Instance global = Global();
    if (global[g::SideMission] != 2) return result;
    if (SetUpDue(s)) {
        self[v::Won] = 0;
        Open(s, 151, snd_Track25, 8037, 38345);
        Make(s, 1, 16235, 8057, obj::obj_NeighborCar);
        const Value neighbour = Make(s, 2, 16509, 8016, obj::obj_Neighbor);
        SetOn(neighbour, b::phy_rotation, -270);
        self[v::ii] = 3;
        global[g::Weapon][8] = 3;
        global[g::SelWeapon] = 8;
        self[v::Target] = self[v::m][1].Get();
        Close(s);
    }
    DeathWatch(s);
    Outcomes(s, false);
    // Any damage that blows the car up wins.
    const Value car = self[v::m][1].Get();
    if (self[v::Won] == 0 && instance_exists(s, car) && GetOn(car, v::Destroyed) == 2) {
        self[v::Target] = -4;
        self[v::Won] = 1;
    }
    Banner(s);
    return result;
}

// The riot: seven riot officers dead among the protesters.
QVL_FUNCTION(qvl_Script_scr_SideMission4) {
    QVL_SCOPE(s);
    Value_MakeReal(result, 0);
    Instance self = s.self;
    Instance global = Global();
    if (global[g::SideMission] != 4) return result;
    if (SetUpDue(s)) {
        self[v::Won] = 0;
        self[v::Dead] = 0;
        Open(s, 153, snd_Track26, 36356, 36952);
        int32_t n = 1;
        for (const Placed& p : kRiotCars) {
            const Value car = Make(s, n++, p.x, p.y, p.object);
            SetOn(car, b::phy_rotation, p.rotation);
            SetOn(car, v::Spawn, 1);
        }
        for (const Placed& p : kRoadBlocks) SetOn(Make(s, n++, p.x, p.y, p.object), b::phy_rotation, p.rotation);
        for (const Placed& p : kRiotOfficers) {
            const Value officer = Make(s, n++, p.x, p.y, p.object);
            SetOn(officer, b::phy_rotation, p.rotation);
            SetOn(officer, v::Walk, -1);
        }
        // Each protester sets off the way it is turned.
        for (const Placed& p : kProtesters) {
            const Value protester = Make(s, n++, p.x, p.y, p.object);
            SetOn(protester, b::phy_rotation, p.rotation);
            SetOn(protester, v::dir, -p.rotation);
            SetOn(protester, b::direction, -p.rotation);
        }
        self[v::ii] = 34;
        self[v::leaveafter] = 6;
        global[g::Weapon][3] = 15;
        global[g::Weapon][4] = 6;
        global[g::Weapon][5] = 30;
        global[g::Weapon][6] = 30;
        global[g::Weapon][7] = 5;
        global[g::Weapon][8] = 2;
        self[v::Target] = self[v::m][18].Get();
        Close(s);
    }
    DeathWatch(s);
    // Done, the cars stay in the city.
    Outcomes(s, true);
    if (self[v::Won] == 0 && self[v::MissionCreated] == 1 && self[v::Dead] >= 7) self[v::Won] = 1;
    Banner(s);
    return result;
}

// Pedro's friend: the car driven to the friend and back.
QVL_FUNCTION(qvl_Script_scr_SideMission9) {
    QVL_SCOPE(s);
    Value_MakeReal(result, 0);
    Instance self = s.self;
    Instance global = Global();
    if (global[g::SideMission] != 9) return result;
    // 1.
    if (SetUpDue(s)) {
        self[v::Won] = 0;
        Open(s, 157, snd_Track30, 11427, 17714);
        const Value car = Make(s, 1, 11279, 16309, obj::obj_Car5);
        SetOn(car, b::phy_rotation, -90);
        SetOn(car, v::Spawn, 1);
        Make(s, 2, 35879, 39736, obj::obj_SideMission9Dest1);
        SetOn(Make(s, 3, 35894, 39893, obj::obj_PedrosFriend), b::phy_rotation, -90);
        Make(s, 4, 11318, 16272, obj::obj_SideMission9Dest2);
        self[v::ii] = 5;
        self[v::Target] = self[v::m][1].Get();
        Close(s);
    }
    // 2. The player dead, the car burning, the friend down to his last point (or gone).
    if (self[v::MissionCreated] == 1 && !instance_exists(s, obj::obj_ChallengeFailed)) {
        const Value car = self[v::m][1].Get();
        const Value friendOf = self[v::m][3].Get();
        const Value friendHealth = instance_exists(s, friendOf) ? GetOn(friendOf, v::Health) : Value(0.0);
        if (global[g::PlayerDead] == 1 || GetOn(car, v::Destroyed) == 1 || friendHealth <= 1) Fail(s);
    }
    // 3.
    Outcomes(s, false);
    // 4. The arrow: the car until the player drives it, then the friend, then the way back.
    if (GetOn(global[g::Car], b::id) != self[v::m][1].Get()) {
        self[v::Target] = self[v::m][1].Get();
    } else if (self[v::Won] < 1.1) {
        self[v::Target] = self[v::m][2].Get();
    } else {
        self[v::Target] = self[v::m][4].Get();
    }
    return result;
}

// The alley: five of the seven men who beat up Pedro.
QVL_FUNCTION(qvl_Script_scr_SideMission10) {
    QVL_SCOPE(s);
    Value_MakeReal(result, 0);
    Instance self = s.self;
    Instance global = Global();
    if (global[g::SideMission] != 10) return result;
    // 1.
    if (SetUpDue(s)) {
        self[v::Won] = 0;
        self[v::Dead] = 0;
        Open(s, 158, snd_Track30, 45574, 3730);
        int32_t n = 1;
        for (const Guard& k : kAlley) {
            const Value guard = Make(s, n++, k.x, k.y, obj::obj_HuiGuard);
            SetOn(guard, v::Weapon, k.weapon);
            SetOn(guard, b::phy_rotation, k.rotation);
        }
        self[v::ii] = 8;
        self[v::leaveafter] = 1;
        global[g::Weapon][3] = 7;
        self[v::Target] = self[v::m][1].Get();
        Close(s);
    }
    // 2, 3.
    DeathWatch(s);
    Outcomes(s, true);
    // 4. Only the first man has the arrow.
    const Value first = self[v::m][1].Get();
    self[v::Target] = instance_exists(s, first) ? first : Value(-4.0);
    // 5, 6.
    if (self[v::Won] == 0 && self[v::MissionCreated] == 1 && self[v::Dead] >= 5) self[v::Won] = 1;
    Banner(s);
    return result;
}

}  // namespace game
