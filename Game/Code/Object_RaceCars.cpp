// The rivals of a race: obj_RaceCar1 to obj_RaceCar3 chase a guide of their own along the race's
// route markers, boosted when far from the view and braked near it so the race stays close; far
// out of sight they jump from marker to marker with their guide. The first of them to touch the
// finish gate fails the race. Everything else a car does is obj_ParentCar's.
#include "Game/Code/Vehicle.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// How the three rivals differ: their paint, their cruising speed and how it changes.
struct RaceCar {
    Paint paint;
    double carSpd;
    bool alternates;  // obj_RaceCar3: one down, one up in turn; the others draw a new speed
    double drawn, base;  // the new speed: random(drawn) + base
};

constexpr RaceCar kRaceCar1{PaintSet(21), 55, false, 6, 55};
constexpr RaceCar kRaceCar2{PaintSet(20), 53, false, 10, 53};
constexpr RaceCar kRaceCar3{PaintSet(13), 59, true, 0, 0};

// obj_Mission.m[n].
Value RouteEntry(const Value& n) {
    Value out;
    Variable_GetOn(obj::obj_Mission, v::m.slot, Index(n), out.Raw());
    return out;
}

void RaceCarCreate(Scope& s, const RaceCar& r) {
    Instance self = s.self;
    // 1. The centre of mass 30 pixels ahead of the origin.
    physics_mass_properties(s, self[b::phy_mass], 30, 0, self[b::phy_inertia]);
    // 2.
    self[v::p1] = r.paint.q1;
    self[v::p2] = r.paint.q2;
    self[v::p3] = r.paint.q3;
    self[v::p4] = r.paint.q4;
    self[v::p5] = r.paint.door;
    self[b::sprite_index] = r.paint.mask;
    // 3.
    self[v::Spawn] = 1;
    Car_ClearState(s);
    self[v::AD] = self[b::phy_angular_damping];
    self[v::Name] = "Parent";
    self[v::MaxSpeed] = 36;
    self[v::Acc] = 600;
    self[v::Turn] = 5000;
    self[v::MaxDamage] = 1000;
    // 4.
    Car_DoorOffset(s, 225, 122);
    // 5.
    Car_PlaceBody(s);
    self[v::Target] = noone;
    self[v::DirPath] = self[b::direction];
    self[v::dir] = self[b::phy_rotation];
    self[v::NPC] = 0;
    // 6.
    mp_potential_settings(s, 10, 5, 1, 0);
    // 7, 8.
    Car_LightOffsets(s);
    Car_MakeLights(s);
    // 9. The race script turns it to the start heading afterwards.
    self[v::CarSpd] = r.carSpd;
    self[b::direction] = 0;
    self[b::phy_rotation] = -self[b::direction];
    self[v::dir] = self[b::direction];
    self[v::DirPath] = 0;
    self[v::Driving] = 6;
    self[b::image_angle] = self[b::direction];
    self[v::NPC] = 1;
    self[v::NPC_Object] = obj::obj_NPC;
    // 10. The script makes the first route marker before the cars.
    self[v::Target] = instance_nearest(s, self[b::x], self[b::y], obj::obj_MCPath);
    self[v::PrevTarget] = noone;
    self[v::PrevTarget2] = noone;
    self[v::Horn] = 1;
    // 11. The route starts at entry 4 of m, after the player's car and the three rivals.
    self[v::Guide] = instance_create(s, self[b::x], self[b::y], obj::obj_CarGuide);
    SetOn(self[v::Guide], v::TargetNo, 4);
    SetOn(self[v::Guide], v::Maker, self[b::id]);
    SetOn(self[v::Guide], v::Distance, 300);
    // 12. The streets are cleared for the race.
    With(s, obj::obj_ParentCar, [](Scope& w) {
        if (w.self[v::Driving] == 4) instance_destroy(w);
    });
    // 13.
    self[v::chk] = 0;
    self[v::placefree] = 1;
    self[v::pfwaiting] = 0;
    self[v::DriveSound] = snd_Drive1;
    self[v::saying] = 0;
    self[v::SpeedCheck] = 0;
    self[b::alarm][2] = 10;
    self[v::PathCollisionCheck] = 0;
    if (!r.alternates) self[v::ChangeSpeed] = 1000;
    self[v::TurnAdd] = 0.25;
    self[v::Forward] = 1;
    self[v::CollisionBreak] = 0;
    if (r.alternates) {
        self[v::RandomSlowdown] = 500;
        self[v::RandomSlowdownChanged] = 0;
    }
    self[v::MaxDamageExit] = self[v::MaxDamage] / 1.5;
    self[v::CarWait] = 0;
    self[v::KillCount] = 0;
    self[b::alarm][11] = 2;
    self[v::efreverse] = 0;
    self[v::efscale] = 0.7;
    self[v::effade] = 1;
}

// Two steps on, after the script has set the start heading: the guide goes 400 pixels ahead.
void RaceCarAlarm11(Scope& s) {
    Instance self = s.self;
    const Value guide = self[v::Guide];
    if (self[v::DirPath] == 0) SetOn(guide, b::phy_position_x, GetOn(guide, b::phy_position_x) + 400);
    if (self[v::DirPath] == 90) SetOn(guide, b::phy_position_y, GetOn(guide, b::phy_position_y) - 400);
    if (self[v::DirPath] == 180) SetOn(guide, b::phy_position_x, GetOn(guide, b::phy_position_x) - 400);
    if (self[v::DirPath] == 270) SetOn(guide, b::phy_position_y, GetOn(guide, b::phy_position_y) + 400);
}

void RaceCarStep(Scope& s, const RaceCar& r) {
    Instance self = s.self;
    // 1 to 4.
    Car_ChaseGuide(s);
    // 5. Far out of sight the car and its guide jump to the marker the guide heads for, one a
    // step, until the guide heads for the last one.
    const Value guide = self[v::Guide];
    if (distance_to_object(s, obj::obj_Camera) > 3800 && !(GetOn(RouteEntry(GetOn(guide, v::TargetNo)), v::End) == 1)) {
        // 5.1.
        SetOn(guide, v::PrevTarget3, GetOn(guide, v::PrevTarget2));
        SetOn(guide, v::PrevTarget2, GetOn(guide, v::PrevTarget));
        SetOn(guide, v::PrevTarget, RouteEntry(GetOn(guide, v::TargetNo)));
        SetOn(guide, v::TargetNo, GetOn(guide, v::TargetNo) + 1);
        SetOn(guide, v::Target, RouteEntry(GetOn(guide, v::TargetNo)));
        // 5.2, 5.3.
        const Value marker = RouteEntry(GetOn(guide, v::TargetNo) - 1);
        SetOn(guide, b::phy_position_x, GetOn(marker, b::x));
        SetOn(guide, b::phy_position_y, GetOn(marker, b::y));
        self[b::phy_position_x] = GetOn(marker, b::x);
        self[b::phy_position_y] = GetOn(marker, b::y);
        // 5.4.
        self[b::phy_speed_x] = 0;
        self[b::phy_speed_y] = 0;
    }
    // 6.
    if (r.alternates) {
        if (self[v::RandomSlowdown] > 0) {
            self[v::RandomSlowdown] -= 1;
        } else {
            if (self[v::RandomSlowdownChanged] == 0) {
                self[v::CarSpd] -= 1;
                self[v::RandomSlowdownChanged] = 1;
            } else {
                self[v::CarSpd] += 1;
                self[v::RandomSlowdownChanged] = 0;
            }
            self[v::RandomSlowdown] = 250;
        }
    } else if (self[v::ChangeSpeed] > 0) {
        self[v::ChangeSpeed] -= 1;
    } else {
        self[v::ChangeSpeed] = 1000;
        self[v::CarSpd] = random(s, r.drawn) + r.base;
    }
}

// Only the finish gate matters to a rival: first there while no result screen is open, it fails the race.
void RaceCarTouchesGate(Scope& s) {
    Instance gate = s.other;
    if (gate[v::End] == 1 && ObjectVar(obj::obj_Mission, v::RaceFailed) == 0) {
        if (!instance_exists(s, obj::obj_MissionFailed) && !instance_exists(s, obj::obj_MissionComplete) &&
            !instance_exists(s, obj::obj_ChallengeComplete) && !instance_exists(s, obj::obj_ChallengeFailed)) {
            SetOn(obj::obj_Mission, v::RaceFailed, 1);
            const Value x = ObjectVar(obj::obj_Camera, b::x), y = ObjectVar(obj::obj_Camera, b::y);
            if (Global()[g::OnChallenge] == 1) {
                instance_create(s, x, y, obj::obj_ChallengeFailed);
            } else {
                instance_create(s, x, y, obj::obj_MissionFailed);
            }
        }
    }
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_RaceCar1_Create_0) {
    QVL_SCOPE(s);
    RaceCarCreate(s, kRaceCar1);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_RaceCar2_Create_0) {
    QVL_SCOPE(s);
    RaceCarCreate(s, kRaceCar2);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_RaceCar3_Create_0) {
    QVL_SCOPE(s);
    RaceCarCreate(s, kRaceCar3);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_RaceCar1_Alarm_11) {
    QVL_SCOPE(s);
    RaceCarAlarm11(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_RaceCar2_Alarm_11) {
    QVL_SCOPE(s);
    RaceCarAlarm11(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_RaceCar3_Alarm_11) {
    QVL_SCOPE(s);
    RaceCarAlarm11(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_RaceCar1_Step_0) {
    QVL_SCOPE(s);
    RaceCarStep(s, kRaceCar1);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_RaceCar2_Step_0) {
    QVL_SCOPE(s);
    RaceCarStep(s, kRaceCar2);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_RaceCar3_Step_0) {
    QVL_SCOPE(s);
    RaceCarStep(s, kRaceCar3);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_RaceCar1_Collision_147) {
    QVL_SCOPE(s);
    RaceCarTouchesGate(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_RaceCar2_Collision_147) {
    QVL_SCOPE(s);
    RaceCarTouchesGate(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_RaceCar3_Collision_147) {
    QVL_SCOPE(s);
    RaceCarTouchesGate(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_RaceCar1_Draw_0) {
    QVL_SCOPE(s);
    Car_GlowDraw(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_RaceCar2_Draw_0) {
    QVL_SCOPE(s);
    Car_GlowDraw(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_RaceCar3_Draw_0) {
    QVL_SCOPE(s);
    Car_GlowDraw(s);
    return result;
}

}  // namespace game
