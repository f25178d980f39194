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
const GameVar kLightSides[4] = {v::Side1, v::Side2, v::Side3, v::Side4};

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
    for (const GameVar side : kLightSides) self[side] = 0;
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
            for (int i = 0; i < 4; ++i) self[kLightSides[i]] = signal.side[i];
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

namespace {

// The head's four faces: texture sprite and frame, and corners 1 to 4 as offsets from an anchor
// corner of the foot outline (a, b: the anchor; each corner adds SW or SH and a lift).
enum HeadLift { kNoLift, kCX1, kCX2, kCY1, kCY2 };
struct HeadCorner {
    bool addSW, addSH;
    HeadLift liftX, liftY;
};
struct HeadFace {
    GameVar sprite, frame, ax, ay;
    HeadCorner corner[4];
};
const HeadFace kLeftFace{v::SideSprite2, v::Side1, v::LeftX, v::LeftY,
                         {{false, false, kNoLift, kNoLift}, {false, false, kCX1, kCY1}, {false, true, kNoLift, kNoLift}, {false, true, kCX1, kCY2}}};
const HeadFace kRightFace{v::SideSprite2, v::Side2, v::RightX, v::RightY,
                          {{false, false, kNoLift, kNoLift}, {false, false, kCX2, kCY1}, {false, true, kNoLift, kNoLift}, {false, true, kCX2, kCY2}}};
const HeadFace kUpperFace{v::SideSprite1, v::Side3, v::TopX, v::TopY,
                          {{false, false, kNoLift, kNoLift}, {false, false, kCX1, kCY1}, {true, false, kNoLift, kNoLift}, {true, false, kCX2, kCY1}}};
const HeadFace kLowerFace{v::SideSprite1, v::Side4, v::BottomX, v::BottomY,
                          {{false, false, kNoLift, kNoLift}, {false, false, kCX1, kCY2}, {true, false, kNoLift, kNoLift}, {true, false, kCX2, kCY2}}};

Value LiftOf(const Instance& self, HeadLift lift) {
    switch (lift) {
        case kCX1: return self[v::CX1];
        case kCX2: return self[v::CX2];
        case kCY1: return self[v::CY1];
        case kCY2: return self[v::CY2];
        case kNoLift: break;
    }
    return Value(0);
}

void DrawHeadFace(Scope& s, const HeadFace& f) {
    Instance self = s.self;
    Value xs[4], ys[4];
    for (int i = 0; i < 4; ++i) {
        const HeadCorner& c = f.corner[i];
        xs[i] = self[f.ax].Get();
        if (c.addSW) xs[i] = xs[i] + self[v::SW];
        if (c.liftX != kNoLift) xs[i] = xs[i] + LiftOf(self, c.liftX);
        ys[i] = self[f.ay].Get();
        if (c.addSH) ys[i] = ys[i] + self[v::SH];
        if (c.liftY != kNoLift) ys[i] = ys[i] + LiftOf(self, c.liftY);
    }
    const Value texture = sprite_get_texture(s, self[f.sprite], self[f.frame]);
    CallScript(qvl_Script_draw_sprite_warp, s, texture, xs[0], ys[0], xs[1], ys[1], xs[2], ys[2], xs[3], ys[3],
               self[v::Quality]);
}

Value CameraAxis(const Instance& self, const VariableSlot& axis) {
    return ObjectVar(int32_t(self[v::Camera].Real()), axis);
}

// One routine for both kinds of light.
void TrafficLightDraw(Scope& s) {
    Instance self = s.self;
    // 1-4. The lean away from the camera, a constant -1 on both axes.
    PropLean(s);
    // 5, 6. The pole's foot, then its body turned toward the camera and reaching away from it.
    draw_sprite(s, self[b::sprite_index], 0, self[b::x], self[b::y]);
    draw_sprite_ext(s, self[b::sprite_index], 1, self[b::x], self[b::y],
                    clamp(s, self[v::dist] / self[v::Height] * 1.6, 0, 1.8), 1, self[v::pd], c_white, 1);
    // 7, 8. The head at a third of the lean.
    self[v::SW] = sprite_get_width(s, self[v::Top]);
    self[v::SH] = sprite_get_height(s, self[v::Top]);
    self[v::CenterX] = self[b::x] + self[v::dx] / 3;
    self[v::CenterY] = self[b::y] + self[v::dy] / 3;
    // 9. The lift of the head's top, measured from the pole's own position.
    const Value limit = self[v::Height] / 10, k = self[v::Height] / 500;
    const Value cx = CameraAxis(self, b::x), cy = CameraAxis(self, b::y);
    self[v::CX1] = clamp(s, (self[b::x] - self[v::SW] / 2 - cx) / 10, -limit, limit) * k;
    self[v::CY1] = clamp(s, (self[b::y] - self[v::SH] / 2 - cy) / 10, -limit, limit) * k;
    self[v::CX2] = clamp(s, (self[b::x] + self[v::SW] / 2 - cx) / 10, -limit, limit) * k;
    self[v::CY2] = clamp(s, (self[b::y] + self[v::SH] / 2 - cy) / 10, -limit, limit) * k;
    // 10. The head's foot outline.
    const Value left = self[b::x] - self[v::SW] / 2 + self[v::dx] / 3;
    const Value top = self[b::y] - self[v::SH] / 2 + self[v::dy] / 3;
    self[v::LeftX] = left;
    self[v::BottomX] = left;
    self[v::TopX] = left;
    self[v::RightX] = self[b::x] + self[v::SW] / 2 + self[v::dx] / 3;
    self[v::LeftY] = top;
    self[v::TopY] = top;
    self[v::RightY] = top;
    self[v::BottomY] = self[b::y] + self[v::SH] / 2 + self[v::dy] / 3;
    // 11.
    self[v::PD] = point_direction(s, self[v::CenterX], self[v::CenterY], CameraAxis(self, b::x), CameraAxis(self, b::y));
    // 12. Two faces, the one that looks more squarely at the camera second; the ranges in the
    // order the game tests them.
    const struct {
        double from, to;
        const HeadFace *first, *second;
        double split;
        const HeadFace *first2, *second2;
    } kRanges[] = {{180, 270, &kLowerFace, &kLeftFace, 225, &kLeftFace, &kLowerFace},
                   {270, 360, &kRightFace, &kLowerFace, 315, &kLowerFace, &kRightFace},
                   {90, 180, &kLeftFace, &kUpperFace, 135, &kUpperFace, &kLeftFace},
                   {0, 90, &kUpperFace, &kRightFace, 45, &kRightFace, &kUpperFace}};
    const Value pd = self[v::PD];
    for (const auto& r : kRanges) {
        if (!(pd >= Value(r.from) && pd < Value(r.to))) continue;
        const bool low = pd < Value(r.split);
        DrawHeadFace(s, low ? *r.first : *r.first2);
        DrawHeadFace(s, low ? *r.second : *r.second2);
    }
    // 13. The lid over the lifted outline.
    draw_sprite_pos(s, self[v::Top], 0, self[v::LeftX] + self[v::CX1], self[v::LeftY] + self[v::CY1],
                    self[v::RightX] + self[v::CX2], self[v::RightY] + self[v::CY1],
                    self[v::BottomX] + self[v::SW] + self[v::CX2], self[v::BottomY] + self[v::CY2],
                    self[v::BottomX] + self[v::CX1], self[v::BottomY] + self[v::CY2], 1);
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_TrafficLightH_Draw_0) {
    QVL_SCOPE(s);
    TrafficLightDraw(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_TrafficLightV_Draw_0) {
    QVL_SCOPE(s);
    TrafficLightDraw(s);
    return result;
}

}  // namespace game
