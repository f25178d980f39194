// The side missions' step scripts of the car deliveries (1 and 7), the target killings (3, 6 and
// 8), the car wrecking (11) and the guarded-car theft (12). While a side mission runs the
// controller calls every script each step with itself as self, in the side missions' shared frame.
#include "Game/Code/Game_Scripts.h"
#include "Game/Code/Player.h"
#include "Game/Code/SideMission.h"
#include "Game/Code/Stages.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace side_mission {

namespace {

// One actor of a mission's list, with the values set right after it is made.
struct Actor {
    int32_t object;
    double x, y;
    bool turned;        // phy_rotation set
    double rotation;
    int32_t variable;   // 0 none, 1 Spawn, 2 Weapon
    double value;
    bool valueFirst;    // the value before the turn
};
// Builds a car entry that is turned and gets Spawn 1 after the turn, so Car(obj_Car10, 27994,
// 30661, -25) ends with phy_rotation -25, then Spawn 1.
constexpr Actor Car(int32_t object, double x, double y, double rotation) {
    return {object, x, y, true, rotation, 1, 1, false};
}
// With turned false the rotation is ignored and the guard keeps the facing it was made with, as
// the one at (28150, 31158) does.
constexpr Actor Guarded(int32_t object, double x, double y, bool turned, double rotation, double weapon) {
    return {object, x, y, turned, rotation, 2, weapon, false};
}

// The slot counts from 1 and is the number the callers later hand to stages::Actor, so a list's
// order decides which actor each number means.
void Place(const Scope& s, int32_t slot, const Actor& a) {
    const Value actor = Make(s, slot, a.x, a.y, a.object);
    auto value = [&] {
        // A variable of 0 matches neither test, which leaves targets such as obj_Keath and the
        // delivery point without an extra value.
        if (a.variable == 1) SetOn(actor, v::Spawn, a.value);
        if (a.variable == 2) SetOn(actor, v::Weapon, a.value);
    };
    // The two opposite tests let value() run exactly once, before or after the turn.
    if (a.valueFirst) value();
    if (a.turned) SetOn(actor, b::phy_rotation, a.rotation);
    if (!a.valueFirst) value();
}

// A car delivery: a car of the named kind onto the destination.
struct Delivery {
    double number, hint, track, playerX, playerY;
    int32_t destination;
    double destX, destY;
    const char* carName;
};

// Runs every step but acts only while SideMission holds its number. The car's name steers the
// arrow and nothing else; the arrival is not tested here.
void RunDelivery(const Scope& s, const Delivery& k) {
    Instance global = Global();
    if (global[g::SideMission] != k.number) return;
    if (SetUpDue(s)) {
        s.self[v::Won] = 0;
        // Set-up keeps one order in all these missions: Open first, then the actors, ii and
        // Target, and Close last.
        Open(s, k.hint, k.track, k.playerX, k.playerY);
        Make(s, 1, k.destX, k.destY, k.destination);
        // One past the last slot filled: the destination alone sits in slot 1, so 2. The other
        // missions follow the same rule, eight actors giving 9.
        s.self[v::ii] = 2;
        s.self[v::Target] = -4;
        Close(s);
    }
    DeathWatch(s);
    Outcomes(s, false);
    // The arrow only while the right kind of car is driven.
    const Value name = GetOn(global[g::Car], v::Name);
    // Settled afresh on each call, so leaving the car drops the arrow at the next step. The name
    // must be a string and equal carName exactly, "Taxi" for mission 7.
    if (global[g::InCar] == 1 && name.IsString() && name == Value(k.carName)) {
        s.self[v::Target] = stages::Actor(s, 1);
    } else {
        s.self[v::Target] = -4;
    }
}

// A target killing: the target and every guard dead.
struct Killing {
    double number, hint, track, playerX, playerY;
    const Actor* actors;  // m[1] onwards
    int32_t count;
    // ii is one past the last slot, leaveafter the slot of the first actor behind the cars, and
    // hostiles the deaths needed. Mission 3 has two cars, the target and five guards: 9, 3 and 6.
    double ii, leaveafter, hostiles;
    int32_t target;
    // Slot 0 means no weapon and is skipped; each slot pairs with the entry of rounds at the same
    // index.
    int32_t weaponSlots[2];
    double rounds[2];
};

// Dead is only zeroed at set-up and compared here, not counted up. The test is "at least", so
// several deaths within one step still win.
void RunKilling(const Scope& s, const Killing& k) {
    Instance global = Global();
    if (global[g::SideMission] != k.number) return;
    // 1.
    if (SetUpDue(s)) {
        s.self[v::Won] = 0;
        s.self[v::Dead] = 0;
        Open(s, k.hint, k.track, k.playerX, k.playerY);
        // List entry 0 goes to slot 1, so a target of 3 means the third entry.
        for (int32_t n = 0; n < k.count; ++n) Place(s, n + 1, k.actors[n]);
        s.self[v::ii] = k.ii;
        s.self[v::leaveafter] = k.leaveafter;
        // The rounds are written over the old count, not added to it: mission 3 leaves 15 in slot
        // 3 and 6 in slot 4, whatever was there.
        for (int32_t w = 0; w < 2; ++w)
            if (k.weaponSlots[w] > 0) global[g::Weapon][k.weaponSlots[w]] = k.rounds[w];
        // Has to follow the loop above, which fills the slot that is looked up here.
        s.self[v::Target] = stages::Actor(s, k.target);
        Close(s);
    }
    // 2, 3.
    DeathWatch(s);
    // In this file true goes with the missions that set leaveafter, and false with those that do
    // not.
    Outcomes(s, true);
    // 4, 5.
    if (s.self[v::Won] == 0 && s.self[v::MissionCreated] == 1 && s.self[v::Dead] >= k.hostiles) s.self[v::Won] = 1;
    // Comes after the win test, so a Won set in this step is already there when Banner runs.
    Banner(s);
}

// SIDE_KILLING's numbers point into this order. Another car ahead of the target would shift
// target, leaveafter and ii by one; another guard at the end changes only ii and hostiles.
constexpr Actor kHuiSmoll[] = {
    Car(obj::obj_Car10, 27994, 30661, -25),
    Car(obj::obj_Car10, 28346, 31200, -270),
    {obj::obj_HuiSmoll, 28130, 30919, true, -50, 0, 0, false},
    Guarded(obj::obj_HuiGuard, 27906, 31031, true, -120, 3),
    Guarded(obj::obj_HuiGuard, 28313, 30807, true, -270, 4),
    Guarded(obj::obj_HuiGuard, 27846, 30549, true, -90, 5),
    Guarded(obj::obj_HuiGuard, 28150, 31158, false, 0, 6),
    Guarded(obj::obj_HuiGuard, 27707, 31352, true, -320, 6),
};
// Seven entries give ii 8; the target in slot 3 and four guards make 5 hostiles.
constexpr Actor kKeath[] = {
    Car(obj::obj_Car4, 19084, 2202, -300),
    Car(obj::obj_Car6, 18691, 2964, -100),
    {obj::obj_Keath, 18461, 2334, true, -300, 0, 0, false},
    Guarded(obj::obj_HuiGuard, 18280, 2550, true, 0, 3),
    Guarded(obj::obj_HuiGuard, 18720, 2395, true, -200, 4),
    Guarded(obj::obj_HuiGuard, 18622, 2263, true, -30, 5),
    Guarded(obj::obj_HuiGuard, 18547, 2553, true, -100, 6),
};
// With a single car the target moves up to slot 2, and so does leaveafter; six guards and the
// target make 7 hostiles.
constexpr Actor kVirtha[] = {
    Car(obj::obj_Car4, 5851, 46041, -90),
    {obj::obj_Virtha, 6290, 46817, true, 0, 0, 0, false},
    Guarded(obj::obj_HuiGuard, 6533, 46818, true, -180, 1),
    Guarded(obj::obj_HuiGuard, 6934, 46887, true, -45, 3),
    Guarded(obj::obj_HuiGuard, 7244, 46752, true, -130, 4),
    Guarded(obj::obj_HuiGuard, 6826, 46477, true, -270, 5),
    Guarded(obj::obj_HuiGuard, 6119, 46760, true, -130, 6),
    Guarded(obj::obj_HuiGuard, 6285, 47047, true, -200, 7),
};

// The car wrecking: one car to blow up.
void RunWrecking(const Scope& s) {
    Instance global = Global();
    if (global[g::SideMission] != 11) return;
    // 1.
    if (SetUpDue(s)) {
        s.self[v::Won] = 0;
        Open(s, 159, snd_Track31, 8592, 25188);
        Place(s, 1, Car(obj::obj_Car10, 8611, 24055, -90));
        s.self[v::ii] = 2;
        s.self[v::Target] = stages::Actor(s, 1);
        Close(s);
    }
    // 2, 3.
    DeathWatch(s);
    Outcomes(s, false);
    // 4. A player found dead in the same step gets the failure screen only.
    if (s.self[v::Won] == 0 && s.self[v::MissionCreated] == 1) {
        // Destroyed must have reached 2, and a failure screen already standing blocks the win.
        if (GetOn(stages::Actor(s, 1), v::Destroyed) == 2 && global[g::PlayerDead] == 0 &&
            !instance_exists(s, obj::obj_ChallengeFailed)) {
            s.self[v::Target] = -4;
            // Closes this block for the following steps, since it asks for Won 0, until a new
            // set-up resets it.
            s.self[v::Won] = 1;
        }
    }
    // 5.
    Banner(s);
}

// The guards are written out because Guarded() would set the weapon after the turn, and here it
// comes first. Slot 1 must stay the car and slot 2 the delivery point, as RunTheft asks for them
// by number.
constexpr Actor kNaboCar[] = {
    Car(obj::obj_CarNabo, 13199, 46558, 0),
    {obj::obj_SideMission12Dest, 11440, 26011, false, 0, 0, 0, false},
    {obj::obj_HuiGuard, 13564, 46577, true, 0, 2, 3, true},
    {obj::obj_HuiGuard, 13848, 46438, true, -270, 2, 5, true},
    {obj::obj_HuiGuard, 13177, 46847, true, -30, 2, 4, true},
    {obj::obj_HuiGuard, 12845, 46372, true, -120, 2, 6, true},
    {obj::obj_HuiGuard, 12069, 46786, true, 0, 2, 7, true},
    {obj::obj_HuiGuard, 13200, 47200, true, -150, 2, 6, true},
};

// The guarded-car theft: Nabo's car onto the delivery point, which declares the arrival itself.
void RunTheft(const Scope& s) {
    Instance global = Global();
    if (global[g::SideMission] != 12) return;
    // 1.
    if (SetUpDue(s)) {
        s.self[v::Won] = 0;
        Open(s, 160, snd_Track31, 8592, 25188);
        // The 8 is the length of kNaboCar and has to change with it, as does the ii of 9 below.
        for (int32_t n = 0; n < 8; ++n) Place(s, n + 1, kNaboCar[n]);
        s.self[v::ii] = 9;
        s.self[v::leaveafter] = 1;
        s.self[v::Target] = stages::Actor(s, 1);
        Close(s);
    }
    // 2. The car blown up, or the player dead: one failure screen.
    if (s.self[v::MissionCreated] == 1 && !instance_exists(s, obj::obj_ChallengeFailed)) {
        // The player's death is tested here together with the car, which is why this mission has
        // no DeathWatch call.
        if (GetOn(stages::Actor(s, 1), v::Destroyed) == 2 || global[g::PlayerDead] == 1) Fail(s);
    }
    // 3.
    Outcomes(s, true);
    // 4. The arrow follows the last car the player got into.
    if (s.self[v::MissionCreated] == 1 && instance_exists(s, stages::Actor(s, 1))) {
        // Car is compared without InCar, so stepping out of Nabo's car keeps the arrow on the
        // delivery point. Taking another car sets Won from 1.1 back to 0 and points the arrow at
        // Nabo's car again.
        if (global[g::Car] == stages::Actor(s, 1)) {
            s.self[v::Won] = 1.1;
            s.self[v::Target] = stages::Actor(s, 2);
        } else {
            s.self[v::Won] = 0;
            s.self[v::Target] = stages::Actor(s, 1);
        }
    }
}

}  // namespace

}  // namespace side_mission

// The macro adds obj:: to dest itself, so the bare object name is passed, and n becomes both the
// script's name and the number it answers to.
#define SIDE_DELIVERY(n, hint, track, px, py, dest, dx, dy, name)                                           \
    QVL_FUNCTION(qvl_Script_scr_SideMission##n) {                                                           \
        QVL_SCOPE(s);                                                                                       \
        Value_MakeReal(result, 0);                                                                          \
        side_mission::RunDelivery(s, side_mission::Delivery{n, hint, track, px, py, obj::dest, dx, dy, name}); \
        return result;                                                                                      \
    }
SIDE_DELIVERY(1, 150, snd_Track25, 8037, 38345, obj_SideMission1Dest, 34813, 16250, "Police Car")
SIDE_DELIVERY(7, 155, snd_Track28, 29990, 34610, obj_SideMission7Dest, 6424, 42187, "Taxi")
#undef SIDE_DELIVERY

#define SIDE_KILLING(n, hint, track, px, py, actors, ii, leaveafter, hostiles, target, w1, r1, w2, r2)         \
    QVL_FUNCTION(qvl_Script_scr_SideMission##n) {                                                            \
        QVL_SCOPE(s);                                                                                        \
        Value_MakeReal(result, 0);                                                                           \
        side_mission::RunKilling(                                                                            \
            s, side_mission::Killing{n, hint, track, px, py, side_mission::actors,                           \
                                     int32_t(sizeof side_mission::actors / sizeof side_mission::actors[0]), \
                                     ii, leaveafter, hostiles, target, {w1, w2}, {r1, r2}});                 \
        return result;                                                                                       \
    }
SIDE_KILLING(3, 152, snd_Track26, 30900, 7950, kHuiSmoll, 9, 3, 6, 3, 3, 15, 4, 6)
SIDE_KILLING(6, 154, snd_Track28, 29990, 34610, kKeath, 8, 3, 5, 3, 3, 30, 0, 0)
SIDE_KILLING(8, 156, snd_Track29, 29990, 34610, kVirtha, 9, 2, 7, 2, 7, 10, 0, 0)
#undef SIDE_KILLING

QVL_FUNCTION(qvl_Script_scr_SideMission11) {
    QVL_SCOPE(s);
    Value_MakeReal(result, 0);
    // The mission number is tested inside, so on the steps of other side missions this does
    // nothing and the result stays 0.
    side_mission::RunWrecking(s);
    return result;
}

QVL_FUNCTION(qvl_Script_scr_SideMission12) {
    QVL_SCOPE(s);
    Value_MakeReal(result, 0);
    side_mission::RunTheft(s);
    return result;
}

}  // namespace game
