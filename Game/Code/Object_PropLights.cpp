// The props that give light: the interior lamps, the burning barrel and the street lamp. Each makes
// one light instance at its foot and, but for the street lamp, tunes it; from then on the light
// lives by itself (glow, holes in the light and shadow maps, flicker, day-night switching).
#include "Game/Code/Player.h"
#include "Game/Code/Props.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// The light's own Create has already derived its image scale from its default radius; only the
// colour is copied again, so every lamp's glow has one size and the lamp's colour.
void MakeRoomLight(Scope& s, double radius, double colour) {
    Instance self = s.self;
    self[v::lt] = instance_create(s, self[b::x], self[b::y], obj::obj_RoomLight);
    SetOn(self[v::lt], v::Radius, radius);
    SetOn(self[v::lt], v::Color, colour);
    SetOn(self[v::lt], b::image_blend, GetOn(self[v::lt], v::Color));
}

void LampCreate(Scope& s, double radius, double colour) {
    // 1-3.
    PropCreate(s, 4);
    // 4-7.
    MakeRoomLight(s, radius, colour);
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_Lamp1_Create_0) {
    QVL_SCOPE(s);
    LampCreate(s, 1, 5757439);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Lamp2_Create_0) {
    QVL_SCOPE(s);
    LampCreate(s, 0.75, 30975);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Lamp3_Create_0) {
    QVL_SCOPE(s);
    LampCreate(s, 0.75, 13103359);
    return result;
}

// The red lamp glows three times over an ambient wash.
QVL_FUNCTION(qvl_Object_obj_Lamp4_Create_0) {
    QVL_SCOPE(s);
    LampCreate(s, 1, 1118687);
    // 8.
    SetOn(s.self[v::lt], v::Double, 1);
    SetOn(s.self[v::lt], v::Ambient, 1);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_BarrelFire_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    PropCreate(s, 4);
    // 2.
    self[b::image_speed] = 0.2;
    // 3, 4. A flicker below 1 makes the glow's alpha unsteady while the hole in the dark stays.
    MakeRoomLight(s, 0.75, 18687);
    SetOn(self[v::lt], v::Flicker, 0.9);
    return result;
}

// The flames run at a rate drawn afresh every step.
QVL_FUNCTION(qvl_Object_obj_BarrelFire_Step_0) {
    QVL_SCOPE(s);
    // 1.
    PropStep(s);
    // 2.
    s.self[b::image_speed] = random(s, 0.2) + 0.1;
    return result;
}

// The street lamp's light keeps its own settings: it shows only at night.
QVL_FUNCTION(qvl_Object_obj_StreetLamp_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    self[v::Shadow] = 2;
    self[v::ShadowSprite] = spr_StreetLampShadow;
    self[v::Height] = 700;
    self[v::Depth] = -800;
    instance_create(s, self[b::x] + 3, self[b::y] + 2, obj::obj_LampLight);
    return result;
}

}  // namespace game
