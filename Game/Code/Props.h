// The body of event handlers that nearly every prop shares: the Create that gives it its shadow
// kind, pseudo-3D height and base depth, the Step that sorts it into the drawing order by its
// distance from the camera, and the Draw with or without a soft offset shadow. `line` is the
// trace line of the body's first statement in the handler that runs it.
#pragma once

#include "Game/Code/Game_Scripts.h"

namespace game {

// Shadow kind 0 (the shadow map draws none), height 10, the record depth as base depth.
inline void PropCreate(qvl::Scope& s, int32_t line) {
    qvl::Instance self = s.self;
    s.Line(line);
    self[v::Shadow] = 0;
    s.Line(line + 1);
    self[v::Height] = 10;
    s.Line(line + 2);
    self[v::Depth] = self[qvl::b::depth].Get();
}

// A prop nearer the camera sorts before a farther one of the same base depth and covers it.
inline void PropStep(qvl::Scope& s) {
    s.Line(2);
    s.self[qvl::b::depth] = s.self[v::Depth] + qvl::fn::distance_to_point(s, qvl::ObjectVar(obj::obj_Camera, qvl::b::x),
                                                                        qvl::ObjectVar(obj::obj_Camera, qvl::b::y));
}

// A soft black copy up and to the left, then the sprite.
inline void PropShadowDraw(qvl::Scope& s) {
    s.Line(3);
    qvl::CallScript(qvl_Script_draw_offset_shadow, s);
    s.Line(4);
    qvl::fn::draw_self(s);
}

// The lean of a tall prop away from the camera: the direction to the camera, half the gap to it
// plus a half, that length along the direction, each component clamped to Height by itself and
// turned round with one added first.
inline void PropLean(qvl::Scope& s) {
    using namespace qvl;
    using namespace qvl::fn;
    Instance self = s.self;
    self[v::pd] = point_direction(s, self[b::x], self[b::y], ObjectVar(obj::obj_Camera, b::x), ObjectVar(obj::obj_Camera, b::y));
    self[v::dist] = (distance_to_object(s, obj::obj_Camera) + 1) / 2;
    self[v::dx0] = lengthdir_x(s, self[v::dist], self[v::pd]);
    self[v::dy0] = lengthdir_y(s, self[v::dist], self[v::pd]);
    self[v::dx] = -(clamp(s, self[v::dx0], -self[v::Height], self[v::Height]) + 1);
    self[v::dy] = -(clamp(s, self[v::dy0], -self[v::Height], self[v::Height]) + 1);
}

inline void PropPlainDraw(qvl::Scope& s) {
    s.Line(4);
    qvl::fn::draw_self(s);
}

}  // namespace game
