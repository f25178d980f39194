// The light family. obj_ParentLight holds the whole behaviour: an additive glow in the light's
// colour (with a faint ambient layer, or as three widening halos), a flicker every other step and
// the switch that keeps some lights on only at night. The children differ in the values of their
// Create events and add a lifetime, day and night sprites, a frame from their post or an owner.
// obj_Sun, the never-seen member, keeps the point the shadows fall away from.
#include "Game/Code/Game_Scripts.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

QVL_FUNCTION(qvl_Object_obj_ParentLight_Alarm_11);

namespace {

constexpr double kLightBmNormal = 0, kLightBmAdd = 1;

// The values a light's Create gives. Frame: a number is written to image_single; with `stopped`
// image_speed is also set to 0; a negative number means the sprite animates at 0.1.
struct LightValues {
    double animLight;
    double frame;
    bool stopped;
    double colour;
    double radius;
    double flicker, shutDown, doubleGlow, ambient;
    double alarm11;
};

// The template every Create follows, in its order; the caller adds what its light has besides.
// A colour below 0 leaves Color as the caller set it just before (a random pick).
void LightCreate(Scope& s, const LightValues& l, bool keepPlacedColour = false) {
    Instance self = s.self;
    self[b::alarm][11] = l.alarm11;
    self[v::AnimLight] = l.animLight;
    if (l.frame >= 0) {
        self[b::image_single] = l.frame;
        if (l.stopped) self[b::image_speed] = 0;
    } else {
        self[b::image_speed] = 0.1;
    }
    if (l.colour >= 0) self[v::Color] = l.colour;
    self[v::Radius] = l.radius;
    self[b::image_xscale] = self[v::Radius];
    self[b::image_yscale] = self[v::Radius];
    // A placed room light keeps the colour its room gave it.
    if (!keepPlacedColour || self[b::image_blend] == 16777215) self[b::image_blend] = self[v::Color];
    self[v::Flicker] = l.flicker;
    self[v::ShutDown] = l.shutDown;
    self[v::Double] = l.doubleGlow;
    self[v::Ambient] = l.ambient;
}

// Frame 1 of the sprite at the light's place, angle and colour, scaled and at an alpha.
void LightGlow(Scope& s, const Value& frame, const Value& scale, const Value& alpha) {
    Instance self = s.self;
    draw_sprite_ext(s, self[b::sprite_index], frame, self[b::x], self[b::y], self[b::image_xscale] * scale,
                    self[b::image_yscale] * scale, self[b::image_angle], self[b::image_blend], alpha);
}

// The building lights: by day a plain glow, at night the ambient layer and three halos.
void LightBuildingAlarm(Scope& s, CInstance* self, CInstance* other, ScriptValue* result) {
    qvl_Object_obj_ParentLight_Alarm_11(self, other, result, 0, nullptr);
    if (Global()[g::Time] < 0.5) {
        s.self[v::Ambient] = 0;
        s.self[v::Double] = 0;
    } else {
        s.self[v::Ambient] = 1;
        s.self[v::Double] = 1;
    }
}

constexpr LightValues kLampLight{0, 1, false, 12186879, 4, 1, 1, 0, 0, 1};
constexpr LightValues kWindowLight{0, 1, false, 11857663, 1.75, 1, 1, 0, 0, 1};
constexpr LightValues kExplosionLight{0, 1, false, -1, 2, 0.9, 0, 1, 1, 1};
constexpr LightValues kTrafficLight{1, 0, true, 16777215, 3, 1, 0, 0, 0, 1};
constexpr LightValues kBillboardLight{1, 0, true, 16777215, 4, 1, 0, 0, 0, 1};
constexpr LightValues kRoomLight{0, 1, false, 12186879, 2, 1, 0, 0, 0, 1};
constexpr LightValues kBrokenLight{0, 0, false, 6684927, 3, 0.35, 0, 0, 0, 1};
constexpr LightValues kBuildingLight{0, 0, false, 16765440, 3, 0.35, 0, 0, 0, 1};
constexpr LightValues kBuilding2Light{0, 0, false, 10833407, 4, 0.75, 0, 1, 1, 1};
constexpr LightValues kBuilding3Light{0, 0, false, 40191, 4, 0.75, 0, 1, 1, 1};
constexpr LightValues kBuilding4Light{0, 0, false, 592347, 4, 0.75, 0, 1, 1, 1};
constexpr LightValues kBuilding5Light{0, 0, false, 16766578, 4, 0.75, 0, 1, 1, 1};
constexpr LightValues kBuilding13Light{0, 0, false, 12259, 3, 0.75, 0, 1, 1, 1};
constexpr LightValues kCarLight{0, 1, false, 12186879, 1, 1, 0, 0, 0, 1};
constexpr LightValues kCarLight2{1, 1, true, 1513452, 1, 1, 0, 0, 0, 1};
constexpr LightValues kPoliceLight{1, -1, false, 16777215, 1, 1, 0, 0, 0, 2};
constexpr LightValues kClubLight{1, -1, false, 16777215, 1.3, 0.99, 0, 1, 1, 1};

}  // namespace

QVL_FUNCTION(qvl_Object_obj_ParentLight_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1. to 7.
    self[v::AnimLight] = 0;
    self[b::image_single] = 1;
    self[b::image_speed] = 0;
    self[v::Color] = 12186879;
    self[v::Radius] = 4;
    self[b::image_xscale] = self[v::Radius];
    self[b::image_yscale] = self[v::Radius];
    self[b::image_blend] = self[v::Color];
    self[v::Flicker] = 1;
    self[v::ShutDown] = 1;
    self[v::Double] = 0;
    self[v::Ambient] = 0;
    self[b::alarm][11] = 1;
    return result;
}

// Flicker and the night switch, every second step.
QVL_FUNCTION(qvl_Object_obj_ParentLight_Alarm_11) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    if (self[v::Flicker] == 1) {
        self[b::image_alpha] = 1;
    } else {
        self[b::image_alpha] = random(s, self[v::Flicker]) + 0.1;
    }
    // 2.
    if (self[v::ShutDown] == 1) self[b::visible] = Global()[g::Time] < 0.5 ? 0 : 1;
    // 3.
    self[b::alarm][11] = 2;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ParentLight_Draw_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    const Value alpha = self[b::image_alpha];
    if (self[v::AnimLight] == 0) {
        // 1.
        if (self[v::Ambient] == 1) LightGlow(s, 0, 1, 0.25);
        // 2.
        draw_set_blend_mode(s, kLightBmAdd);
        if (self[v::Double] == 0) {
            // 3.
            LightGlow(s, 1, 1, alpha);
        } else {
            // 4.
            LightGlow(s, 1, 1.5, alpha);
            LightGlow(s, 1, 2, alpha * 0.5);
            LightGlow(s, 1, 3, alpha * 0.5);
        }
    } else {
        draw_set_blend_mode(s, kLightBmAdd);
        LightGlow(s, self[b::image_single], 1, alpha);
    }
    draw_set_blend_mode(s, kLightBmNormal);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_LampLight_Create_0) {
    QVL_SCOPE(s);
    LightCreate(s, kLampLight);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_WindowLight_Create_0) {
    QVL_SCOPE(s);
    LightCreate(s, kWindowLight);
    return result;
}

// One of three flash colours, for 70 steps.
QVL_FUNCTION(qvl_Object_obj_ExplosionLight_Create_0) {
    QVL_SCOPE(s);
    s.self[v::Color] = choose(s, 3881971, 4499959, 7600895);
    LightCreate(s, kExplosionLight);
    s.self[b::alarm][0] = 70;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ExplosionLight_Alarm_0) {
    QVL_SCOPE(s);
    instance_destroy(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_TrafficLight_Create_0) {
    QVL_SCOPE(s);
    LightCreate(s, kTrafficLight);
    s.self[v::ParentFrame] = 0;
    return result;
}

// The frame its post chose, in the day or the night sprite.
QVL_FUNCTION(qvl_Object_obj_TrafficLight_Step_0) {
    QVL_SCOPE(s);
    s.self[b::image_single] = s.self[v::ParentFrame];
    s.self[b::sprite_index] = Global()[g::Time] <= 0.5 ? spr_TrafficLights02 : spr_TrafficLights01;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_BillboardLight_Create_0) {
    QVL_SCOPE(s);
    LightCreate(s, kBillboardLight);
    // A narrow glow along the board.
    s.self[b::image_xscale] = s.self[v::Radius] / 3;
    s.self[b::image_yscale] = s.self[v::Radius];
    return result;
}

QVL_FUNCTION(qvl_Object_obj_BillboardLight_Step_0) {
    QVL_SCOPE(s);
    s.self[b::sprite_index] = Global()[g::Time] <= 0.5 ? spr_BillboardLights02 : spr_BillboardLights01;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_RoomLight_Create_0) {
    QVL_SCOPE(s);
    LightCreate(s, kRoomLight, true);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_BrokenLight_Create_0) {
    QVL_SCOPE(s);
    LightCreate(s, kBrokenLight);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_BuildingLight_Create_0) {
    QVL_SCOPE(s);
    LightCreate(s, kBuildingLight);
    return result;
}

#define BUILDING_LIGHT(name, values)                        \
    QVL_FUNCTION(qvl_Object_##name##_Create_0) {            \
        QVL_SCOPE(s);                                       \
        LightCreate(s, values);                             \
        return result;                                      \
    }                                                       \
    QVL_FUNCTION(qvl_Object_##name##_Alarm_11) {            \
        QVL_SCOPE(s);                                       \
        LightBuildingAlarm(s, qvl_self, qvl_other, result); \
        return result;                                      \
    }
BUILDING_LIGHT(obj_Building2Light, kBuilding2Light)
BUILDING_LIGHT(obj_Building3Light, kBuilding3Light)
BUILDING_LIGHT(obj_Building4Light, kBuilding4Light)
BUILDING_LIGHT(obj_Building5Light, kBuilding5Light)
BUILDING_LIGHT(obj_Building13Light, kBuilding13Light)
#undef BUILDING_LIGHT

// Headlights and rear lights: their car owns, places and switches them.
QVL_FUNCTION(qvl_Object_obj_CarLight_Create_0) {
    QVL_SCOPE(s);
    LightCreate(s, kCarLight);
    s.self[v::Parent2] = s.self[b::id];
    return result;
}

QVL_FUNCTION(qvl_Object_obj_CarLight2_Create_0) {
    QVL_SCOPE(s);
    LightCreate(s, kCarLight2);
    s.self[v::Parent2] = s.self[b::id];
    return result;
}

// A car light whose car is gone goes when it reaches the edge of the view.
QVL_FUNCTION(qvl_Object_obj_CarLight_Other_50) {
    QVL_SCOPE(s);
    if (!instance_exists(s, s.self[v::Parent2])) instance_destroy(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_CarLight2_Other_50) {
    QVL_SCOPE(s);
    if (!instance_exists(s, s.self[v::Parent2])) instance_destroy(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_PoliceLight_Create_0) {
    QVL_SCOPE(s);
    LightCreate(s, kPoliceLight);
    s.self[v::Parent2] = s.self[b::id];
    s.self[v::Fixed] = 0;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_PoliceLight_Alarm_11) {
    QVL_SCOPE(s);
    qvl_Object_obj_ParentLight_Alarm_11(qvl_self, qvl_other, result, 0, nullptr);
    return result;
}

// The beacon goes with a wrecked car and shows while the car's alert runs; without its car it
// stays only when fixed.
QVL_FUNCTION(qvl_Object_obj_PoliceLight_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    if (instance_exists(s, self[v::Parent2])) {
        const int32_t car = int32_t(self[v::Parent2].Real());
        if (ObjectVar(car, v::Destroyed) == 2) instance_destroy(s);
        self[b::visible] = ObjectVar(car, v::PoliceAlert) == 0 ? 0 : 1;
    } else {
        if (self[v::Fixed] == 0) instance_destroy(s);
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_PoliceLight_Other_50) {
    QVL_SCOPE(s);
    if (!instance_exists(s, s.self[v::Parent2]) && s.self[v::Fixed] == 0) instance_destroy(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ClubLight_Create_0) {
    QVL_SCOPE(s);
    LightCreate(s, kClubLight);
    s.self[b::alarm][0] = random(s, 30);
    return result;
}

// The spotlight jumps to a new angle at random times and fades in again with the next flicker.
QVL_FUNCTION(qvl_Object_obj_ClubLight_Alarm_0) {
    QVL_SCOPE(s);
    s.self[b::alarm][0] = random(s, 30);
    s.self[b::image_angle] = random(s, 360);
    s.self[b::image_alpha] = 0;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Sun_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    self[b::alarm][11] = 1;
    self[v::AnimLight] = 0;
    self[b::image_single] = 1;
    self[v::Color] = 16777215;
    self[v::Radius] = 1;
    self[b::image_xscale] = self[v::Radius];
    self[b::image_yscale] = self[v::Radius];
    self[b::image_blend] = self[v::Color];
    self[v::Flicker] = 1;
    self[v::ShutDown] = 0;
    self[v::Double] = 0;
    self[v::Ambient] = 0;
    self[v::rx] = 88000;
    self[v::ry] = -20000;
    return result;
}

// The sun stays on the camera so the culling keeps it; its point follows the clock.
QVL_FUNCTION(qvl_Object_obj_Sun_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    self[b::x] = ObjectVar(obj::obj_Camera, b::x);
    self[b::y] = ObjectVar(obj::obj_Camera, b::y);
    // 2.
    self[v::ry] = Global()[g::Time] * 100000;
    // 3.
    if (self[b::room] != rm::rm_Game) self[b::visible] = 0;
    return result;
}

// The sun is never seen: this replaces the parent's glow.
QVL_FUNCTION(qvl_Object_obj_Sun_Draw_0) {
    QVL_SCOPE(s);
    return result;
}

}  // namespace game
