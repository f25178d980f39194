// The traffic lights of the city: a pole leaning away from the camera with a lamp head drawn as a
// pseudo-3D box. Every light follows the one traffic clock of the in-game controller (the global
// Traffic): the H lights show red while the V lights show green, then the reverse, with yellow for
// both in between. The glow each light made at its foot shows the frame the light writes into it.
#include "Game/Code/Player.h"
#include "Game/Code/Props.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// What a light shows for a signal: the glow's frame and the four faces' frames.
struct Signal {
    const char* light;
    double parentFrame;
    double side[4];
};
// One kind of light: its face sprites, its start signal and the signal of each traffic phase.
struct LightKind {
    double sideSprite1, sideSprite2;
    const char* phase[3];
    Signal signals[3];
};
const GameVar kSides[4] = {v::Side1, v::Side2, v::Side3, v::Side4};

// The H lights show their signal on the left and right faces, the V lights on the upper and lower.
const LightKind kLightH{spr_TrafficLightS2,
                        spr_TrafficLightS1,
                        {"Red", "Green", "Yellow"},
                        {{"Green", 0, {2, 2, 0, 0}}, {"Yellow", 1, {1, 1, 0, 0}}, {"Red", 2, {0, 0, 1, 1}}}};
const LightKind kLightV{spr_TrafficLightS1,
                        spr_TrafficLightS2,
                        {"Green", "Red", "Yellow"},
                        {{"Green", 0, {0, 0, 2, 2}}, {"Yellow", 1, {0, 0, 1, 1}}, {"Red", 2, {1, 1, 0, 0}}}};

void TrafficLightCreate(Scope& s, const LightKind& kind) {
    Instance self = s.self;
    // 1-5.
    self[v::Shadow] = 2;
    self[v::ShadowSprite] = spr_TrafficLightShadow;
    self[v::Top] = spr_TrafficLight;
    self[v::SideSprite1] = kind.sideSprite1;
    self[v::SideSprite2] = kind.sideSprite2;
    // 6.
    for (const GameVar side : kSides) self[side] = 0;
    // 7-10.
    self[v::Height] = 700;
    self[v::Depth] = -800;
    self[v::Quality] = 10;
    self[v::Camera] = obj::obj_Camera;
    // 11. The signal that phase 0, the phase of a fresh game room, gives.
    self[v::Light] = kind.phase[0];
    // 12.
    self[v::LightI] = instance_create(s, self[b::x], self[b::y], obj::obj_TrafficLight);
}

void TrafficLightStep(Scope& s, const LightKind& kind) {
    Instance self = s.self;
    // 1. A phase other than 0, 1 or 2 keeps the signal.
    const Value traffic = Global()[g::Traffic];
    for (int phase = 0; phase < 3; ++phase)
        if (traffic == Value(phase)) self[v::Light] = kind.phase[phase];
    // 2. A signal that is no string matches none.
    const Value light = self[v::Light];
    for (const Signal& signal : kind.signals) {
        if (light == Value(signal.light)) {
            SetOn(self[v::LightI], v::ParentFrame, signal.parentFrame);
            for (int i = 0; i < 4; ++i) self[kSides[i]] = signal.side[i];
            break;
        }
    }
    // 3.
    PropStep(s);
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_TrafficLightH_Create_0) {
    QVL_SCOPE(s);
    TrafficLightCreate(s, kLightH);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_TrafficLightV_Create_0) {
    QVL_SCOPE(s);
    TrafficLightCreate(s, kLightV);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_TrafficLightH_Step_0) {
    QVL_SCOPE(s);
    TrafficLightStep(s, kLightH);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_TrafficLightV_Step_0) {
    QVL_SCOPE(s);
    TrafficLightStep(s, kLightV);
    return result;
}

}  // namespace game
