// The story's own cars: obj_EnemyCar1 (the car to tail, with its distance gauge), obj_Limo (the car
// to take to a destination), obj_DinoCar and obj_ThomasCar (cars that drive a route behind a guide)
// and obj_EnemyCar (the car that chases the player and lets out an armed driver). Each Create sets
// up a whole car of its own; everything a car does afterwards is obj_ParentCar's, reached through
// their Steps and Draws, which add the cut-scene pause, braking near the view, speed changes and a
// pulsing glow.
#include "Game/Code/Vehicle.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// How the cars' set-ups differ.
enum class Form { Plain, Guided, Chaser };
struct MissionCar {
    Form form;
    double centreX;
    Paint paint;
    double spawn;
    double maxSpeed, acc, turn, maxDamage;
    double doorX, doorY;
    double potential[4];
    double carSpd;
    double npc, npcObject;
    double guideDistance;  // 0: the guide keeps its own
    bool clearsTraffic;    // removes the AI traffic cars
    double driveSound;
    double pathCheck;
    bool changesSpeed;     // ChangeSpeed, and Won for the route racers
    bool racer;
    double exitDivisor;
    double carWait;
};

constexpr MissionCar kEnemyCar1{Form::Guided, 30, PaintSet(13), 0, 36, 600, 5000, 1000, 225, 122, {10, 5, 1, 0},
                                20, 2, obj::obj_M5NPC, 0, false, snd_Drive1, 1, false, false, 1.5, 0};
constexpr MissionCar kLimo{Form::Plain, -70, PaintSet(19), 1, 29, 1000, 5500, 120, 300, 157, {360, 20, 5, 0},
                           0, 0, obj::obj_NPC, 0, false, snd_Drive3, 0, false, false, 1.5, 0};
constexpr MissionCar kDinoCar{Form::Guided, 30, PaintSet(11), 1, 36, 600, 5000, 100, 225, 122, {10, 5, 1, 0},
                              55, 1, obj::obj_NPC, 300, true, snd_Drive1, 0, true, true, 1.2, 0};
constexpr MissionCar kThomasCar{Form::Guided, 30, PaintSet(10), 1, 36, 600, 5000, 1000, 225, 122, {10, 5, 1, 0},
                                55, 1, obj::obj_NPC, 300, true, snd_Drive1, 0, true, true, 1.2, 0};
constexpr MissionCar kEnemyCar{Form::Chaser, 30, PaintSet(13), 1, 36, 600, 5000, 1000, 225, 122, {10, 5, 1, 0},
                               55, 1, obj::obj_EnemyNPCCar, 0, true, snd_Drive1, 0, true, false, 1.2, 300};

// The gap, halved and held to the gauge's 0 to 730, between the tailed car and the player or the
// player's car; unchanged when there is neither.
void MeasureGap(Scope& s) {
    Instance self = s.self;
    Instance global = Global();
    if (!(instance_exists(s, obj::obj_Player) || global[g::InCar] == 1)) return;
    if (global[g::InCar] == 1) {
        self[v::visix] = clamp(s, (distance_to_object(s, global[g::Car]) + 0.01) / 2, 0, 730);
    } else {
        self[v::visix] = clamp(s, (distance_to_object(s, obj::obj_Player) + 0.01) / 2, 0, 730);
    }
}

void MissionCarCreate(Scope& s, const MissionCar& m, bool enemyCar1) {
    Instance self = s.self;
    Instance global = Global();
    const bool driven = m.form != Form::Plain;
    // 1.
    physics_mass_properties(s, self[b::phy_mass], m.centreX, 0, self[b::phy_inertia]);
    // 2, 3.
    self[v::p1] = m.paint.q1;
    self[v::p2] = m.paint.q2;
    self[v::p3] = m.paint.q3;
    self[v::p4] = m.paint.q4;
    self[v::p5] = m.paint.door;
    self[b::sprite_index] = m.paint.mask;
    // 4, 5.
    self[v::Spawn] = m.spawn;
    Car_ClearState(s);
    // 6 to 8.
    self[v::AD] = self[b::phy_angular_damping];
    self[v::Name] = "Parent";
    self[v::MaxSpeed] = m.maxSpeed;
    self[v::Acc] = m.acc;
    self[v::Turn] = m.turn;
    self[v::MaxDamage] = m.maxDamage;
    // 9.
    Car_DoorOffset(s, m.doorX, m.doorY);
    // 10 to 14.
    Car_PlaceBody(s);
    // 15.
    self[v::Target] = noone;
    if (!driven) self[v::PrevTarget] = noone;
    // 16.
    self[v::DirPath] = self[b::direction];
    self[v::dir] = self[b::phy_rotation];
    // 17.
    if (!driven) {
        self[v::NPC] = 0;
        self[v::NPC_Object] = m.npcObject;
    }
    // 18.
    mp_potential_settings(s, m.potential[0], m.potential[1], m.potential[2], m.potential[3]);
    // 19, 20.
    Car_LightOffsets(s);
    Car_MakeLights(s);
    if (driven) {
        // 21.
        self[v::CarSpd] = m.carSpd;
        self[b::direction] = 0;
        self[b::phy_rotation] = -self[b::direction];
        self[v::dir] = self[b::direction];
        self[v::DirPath] = 0;
        self[v::Driving] = m.form == Form::Guided ? 6 : 4.1;
        self[b::image_angle] = self[b::direction];
        self[v::NPC] = m.npc;
        self[v::NPC_Object] = m.npcObject;
        // 22.
        if (m.form == Form::Guided) {
            self[v::Target] = instance_nearest(s, self[b::x], self[b::y], obj::obj_MCPath);
        } else {
            self[v::Target] = instance_nearest(s, self[b::x], self[b::y], global[g::Car]);
        }
        self[v::PrevTarget] = noone;
        self[v::PrevTarget2] = noone;
    }
    // 23.
    self[v::Horn] = 1;
    // 24. The tailed car of mission 5 has its guide ahead to the right, every other one above it.
    if (m.form == Form::Guided) {
        if (enemyCar1 && global[g::Mission] == 5) {
            self[v::Guide] = instance_create(s, self[b::x] + 400, self[b::y], obj::obj_CarGuide);
        } else {
            self[v::Guide] = instance_create(s, self[b::x], self[b::y] - 400, obj::obj_CarGuide);
        }
        SetOn(self[v::Guide], v::TargetNo, 2);
        SetOn(self[v::Guide], v::Maker, self[b::id]);
        if (m.guideDistance != 0) SetOn(self[v::Guide], v::Distance, m.guideDistance);
    }
    // 25.
    if (enemyCar1) MeasureGap(s);
    // 26. The new car is visited too and stays: it is not in traffic.
    if (m.clearsTraffic) {
        With(s, obj::obj_ParentCar, [](Scope& w) {
            if (w.self[v::Driving] == 4) instance_destroy(w);
        });
    }
    // 27.
    self[v::chk] = 0;
    self[v::placefree] = 1;
    if (driven) self[v::pfwaiting] = 0;
    self[v::DriveSound] = m.driveSound;
    self[v::saying] = 0;
    self[v::SpeedCheck] = 0;
    self[b::alarm][2] = 10;
    // 28.
    if (driven) {
        self[v::PathCollisionCheck] = m.pathCheck;
        if (m.changesSpeed) self[v::ChangeSpeed] = 1000;
    }
    // 29.
    self[v::TurnAdd] = 0.25;
    self[v::Forward] = 1;
    self[v::CollisionBreak] = 0;
    if (m.racer) self[v::Won] = 0;
    // 30, 31.
    self[v::MaxDamageExit] = self[v::MaxDamage] / m.exitDivisor;
    self[v::CarWait] = m.carWait;
    self[v::KillCount] = 0;
    // 32.
    if (driven) {
        self[v::efreverse] = 0;
        self[v::efscale] = 0.7;
        self[v::effade] = 1;
    }
}

// Near the view a car faster than 35 keeps five sixths of its speed.
void BrakeNearView(Scope& s) {
    Instance self = s.self;
    self[v::dto_camera] = distance_to_object(s, obj::obj_Camera);
    if (self[b::phy_speed] > 35 && self[v::dto_camera] < 1000) {
        self[b::phy_speed_x] = self[b::phy_speed_x] / 1.2;
        self[b::phy_speed_y] = self[b::phy_speed_y] / 1.2;
    }
}

}  // namespace

void Car_ChaseGuide(Scope& s) {
    Instance self = s.self;
    // 1, 2.
    self[v::dto_camera] = distance_to_object(s, obj::obj_Camera);
    self[v::add_spd] = clamp(s, (self[v::dto_camera] - 1000) / 40, 0, 30);
    // 3.
    if (self[b::phy_speed] > 35 && self[v::dto_camera] < 1000) {
        self[b::phy_speed_x] = self[b::phy_speed_x] / 1.2;
        self[b::phy_speed_y] = self[b::phy_speed_y] / 1.2;
    }
    // 4.
    if (!instance_exists(s, obj::obj_CutScene)) {
        // The route marker the guide reached last.
        const int32_t k = Index(GetOn(self[v::Guide], v::TargetNo) - 1);
        Value last;
        Variable_GetOn(obj::obj_Mission, v::m.slot, k, last.Raw());
        if (instance_exists(s, last)) event_inherited(s);
    }
}

namespace {

// The route racers: a speed bonus far from the view, braking near it, a pause while the guide's last
// marker is gone, a new cruising speed every 1,000 steps; the dinosaur car is beaten at five sixths
// of its damage limit.
void RacerStep(Scope& s, bool dino) {
    Instance self = s.self;
    // 1 to 4.
    Car_ChaseGuide(s);
    // 5.
    if (self[v::ChangeSpeed] > 0) {
        self[v::ChangeSpeed] -= 1;
    } else {
        self[v::ChangeSpeed] = 1000;
        self[v::CarSpd] = random(s, 6) + 55;
    }
    // 6.
    if (dino && self[v::Damage] >= self[v::MaxDamage] / 1.2 && self[v::Won] == 0) {
        if (Global()[g::steam_api] == 1 && !(steam_get_achievement(s, "ach_Making_Red") > 0.5))
            steam_set_achievement(s, "ach_Making_Red");
        self[v::Won] = 1;
        CallScript(qvl_Script_show_cutscene, s, "18-1", "18-2", 3, 1);
    }
}

}  // namespace

void Car_GlowDraw(Scope& s) {
    Instance self = s.self;
    // 1 to 4.
    if (self[v::efscale] < 1.2 && self[v::efreverse] == 0) {
        self[v::efscale] += 0.005;
        self[v::effade] -= 0.01;
    }
    if (self[v::efscale] >= 1.2 && self[v::efreverse] == 0) self[v::efreverse] = 1;
    if (self[v::efscale] > 0.9 && self[v::efreverse] == 1) {
        self[v::efscale] -= 0.005;
        self[v::effade] += 0.01;
    }
    if (self[v::efscale] <= 0.9 && self[v::efreverse] == 1) self[v::efreverse] = 0;
    // 5.
    draw_sprite_ext(s, spr_GlowEf, 0, self[b::x], self[b::y], self[v::efscale], self[v::efscale], 0, c_white,
                    self[v::effade]);
    // 6.
    event_inherited(s);
}

QVL_FUNCTION(qvl_Object_obj_EnemyCar1_Create_0) {
    QVL_SCOPE(s);
    MissionCarCreate(s, kEnemyCar1, true);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Limo_Create_0) {
    QVL_SCOPE(s);
    MissionCarCreate(s, kLimo, false);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_DinoCar_Create_0) {
    QVL_SCOPE(s);
    MissionCarCreate(s, kDinoCar, false);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ThomasCar_Create_0) {
    QVL_SCOPE(s);
    MissionCarCreate(s, kThomasCar, false);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_EnemyCar_Create_0) {
    QVL_SCOPE(s);
    MissionCarCreate(s, kEnemyCar, false);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_DinoCar_Step_0) {
    QVL_SCOPE(s);
    RacerStep(s, true);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ThomasCar_Step_0) {
    QVL_SCOPE(s);
    RacerStep(s, false);
    return result;
}

// The chaser: braking near the view, paused by a cut-scene, and its wait before the driver gets out
// counted down.
QVL_FUNCTION(qvl_Object_obj_EnemyCar_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1, 2.
    BrakeNearView(s);
    // 3.
    if (!instance_exists(s, obj::obj_CutScene)) event_inherited(s);
    // 4.
    if (self[v::CarWait] > 0) self[v::CarWait] -= 1;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_EnemyCar1_Step_0) {
    QVL_SCOPE(s);
    if (!instance_exists(s, obj::obj_CutScene)) event_inherited(s);
    return result;
}

// The limo of story stage 9 moves the mission arrow: to the destination while the player drives it,
// back to the limo whenever the player is out of it.
QVL_FUNCTION(qvl_Object_obj_Limo_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    Instance global = Global();
    // 1.
    event_inherited(s);
    // 2.
    if (!(global[g::Mission] == 9)) return result;
    auto element = [](int32_t k) {
        Value out;
        Variable_GetOn(obj::obj_Mission, v::m.slot, k, out.Raw());
        return out;
    };
    if (global[g::Car] == self[b::id] && ObjectVar(obj::obj_Mission, v::Target) == self[b::id])
        SetOn(obj::obj_Mission, v::Target, element(2));
    if (global[g::Car] != self[b::id] || global[g::InCar] == 0) SetOn(obj::obj_Mission, v::Target, element(1));
    return result;
}

QVL_FUNCTION(qvl_Object_obj_EnemyCar1_Draw_0) {
    QVL_SCOPE(s);
    Car_GlowDraw(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_DinoCar_Draw_0) {
    QVL_SCOPE(s);
    Car_GlowDraw(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ThomasCar_Draw_0) {
    QVL_SCOPE(s);
    Car_GlowDraw(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_EnemyCar_Draw_0) {
    QVL_SCOPE(s);
    Car_GlowDraw(s);
    return result;
}

// The tailing gauge: a bar at the foot of the screen and a marker that moves left as the gap grows.
QVL_FUNCTION(qvl_Object_obj_EnemyCar1_Draw_64) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1, 2.
    self[v::gx] = window_get_width(s);
    self[v::GUIScale] = clamp(s, self[v::gx] / 1920, 0.2, 5);
    // 3.
    if (self[v::NPC] == 0) {
        self[v::visix] = 350;
        return result;
    }
    // 4.
    MeasureGap(s);
    const Value scale = self[v::GUIScale];
    draw_sprite_ext(s, spr_GuiVisi0, self[b::image_single], scale * 960, scale * 940, scale, scale, 0, c_white, 1);
    draw_sprite_ext(s, spr_GuiVisi1, self[b::image_single], (Value(1326) - self[v::visix]) * scale, scale * 940, scale,
                    scale, 0, c_white, 1);
    return result;
}

}  // namespace game
