// The wall segments of the mission rooms and the fight club: 75-pixel blocks on a 75-pixel grid,
// children of obj_WallParent. Each finds once, at room start, whether it continues a horizontal or
// a vertical run, so that the roofs of a run join up; each step it hides itself (and its shadow)
// far outside view 0 and otherwise sorts itself by its distance to the camera and leans its roof
// away from it. The plain segments draw the two side faces turned to the camera, the two painted
// walls all four, farthest first; obj_InvisibleWall only blocks.
#include "Game/Code/Blocks.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

void Block_CullToView(const Scope& s) {
    Instance self = s.self;
    const bool inside = self[b::x] >= self[b::view_xview][0] - self[v::voffs] &&
                        self[b::x] <= self[b::view_xview][0] + self[b::view_wview][0] + self[v::voffs] &&
                        self[b::y] >= self[b::view_yview][0] - self[v::voffs] &&
                        self[b::y] <= self[b::view_yview][0] + self[b::view_hview][0] + self[v::voffs];
    self[b::visible] = inside ? 1 : 0;
    self[v::Shadow] = inside ? 1 : 0;
}

Value Block_Lean(const Scope& s, const Value& d) {
    const Value height = s.self[v::Height];
    return clamp(s, d / 10, -height, height) * (height / 70);
}

Value Block_CameraX(const Scope& s) { return GetOn(s.self[v::Camera], b::x); }
Value Block_CameraY(const Scope& s) { return GetOn(s.self[v::Camera], b::y); }

namespace {

// obj_Wall06 takes a tenth of the distance by a multiplication; the others divide by 10.
Value WallLean(const Scope& s, const Value& d, bool byTenth) {
    if (!byTenth) return Block_Lean(s, d);
    const Value height = s.self[v::Height];
    return clamp(s, d * 0.1, -height, height) * (height / 70);
}

// CX1, CY1, CX2, CY2: the leans of the left, top, right and bottom edges of the footprint.
void WallLeans(const Scope& s, bool byTenth = false) {
    Instance self = s.self;
    self[v::CX1] = WallLean(s, self[b::x] - self[v::sw2] - Block_CameraX(s), byTenth);
    self[v::CY1] = WallLean(s, self[b::y] - self[v::sh2] - Block_CameraY(s), byTenth);
    self[v::CX2] = WallLean(s, self[b::x] + self[v::sw2] - Block_CameraX(s), byTenth);
    self[v::CY2] = WallLean(s, self[b::y] + self[v::sh2] - Block_CameraY(s), byTenth);
}

// The centre and the half size of the footprint.
void WallFootprint(const Scope& s) {
    Instance self = s.self;
    self[v::CenterX] = self[b::x].Get();
    self[v::CenterY] = self[b::y].Get();
    self[v::sw2] = self[b::sprite_width] / 2;
    self[v::sh2] = self[b::sprite_height] / 2;
}

// The first corner of each edge, going rightwards or downwards.
void WallCorners(const Scope& s) {
    Instance self = s.self;
    self[v::LeftX] = self[b::x] - self[v::sw2];
    self[v::LeftY] = self[b::y] - self[v::sh2];
    self[v::BottomX] = self[b::x] - self[v::sw2];
    self[v::BottomY] = self[b::y] + self[v::sh2];
    self[v::TopX] = self[b::x] - self[v::sw2];
    self[v::TopY] = self[b::y] - self[v::sh2];
    self[v::RightX] = self[b::x] + self[v::sw2];
    self[v::RightY] = self[b::y] - self[v::sh2];
}

// Nearer segments, by the horizontal plus the vertical distance to the camera, draw over farther.
void WallDepth(const Scope& s) {
    Instance self = s.self;
    const Value x = self[b::x], y = self[b::y];
    self[b::depth] = self[v::Depth] + point_distance(s, x, y, ObjectVar(obj::obj_Camera, b::x), y) +
                     point_distance(s, x, y, x, ObjectVar(obj::obj_Camera, b::y));
}

void WallDirection(const Scope& s) {
    Instance self = s.self;
    self[v::PD] = point_direction(s, self[v::CenterX], self[v::CenterY], Block_CameraX(s), Block_CameraY(s));
}

// The whole projection of the plain segments of form A and of the painted walls.
void WallRecompute(const Scope& s) {
    Instance self = s.self;
    WallDepth(s);
    WallFootprint(s);
    WallLeans(s);
    WallCorners(s);
    WallDirection(s);
    self[v::rd] = Global()[g::OptimizeWalls].Get();
}

// The segments' Create: the parent's start values, the faces and settings, then the class of the
// segment by its neighbours in the family (a horizontal pair wins over a vertical one).
void WallCreate(Scope& s, double side1, double side2, double side3, double side4, double quality) {
    Instance self = s.self;
    // 1.
    event_inherited(s);
    // 2. to 9.
    self[v::Side1] = side1;
    self[v::Side2] = side2;
    self[v::Side3] = side3;
    self[v::Side4] = side4;
    self[v::Height] = 75;
    self[v::Depth] = -1500;
    self[v::Quality] = quality;
    self[v::Camera] = 1;
    self[v::Shadow] = 1;
    self[v::ShadowOffset] = 0;
    self[v::Connect] = 2;
    // 10. and 11.
    if (place_meeting(s, self[b::x] - self[b::sprite_width], self[b::y], obj::obj_WallParent) &&
        place_meeting(s, self[b::x] + self[b::sprite_width], self[b::y], obj::obj_WallParent)) {
        self[v::Connect] = 0;
    } else if (place_meeting(s, self[b::x], self[b::y] + self[b::sprite_height], obj::obj_WallParent) &&
               place_meeting(s, self[b::x], self[b::y] - self[b::sprite_height], obj::obj_WallParent)) {
        self[v::Connect] = 1;
    }
    // 12.
    self[v::rd] = 0;
}

// Form A: a segment in view recomputes when its countdown has run out, else counts it down; out
// of view it keeps everything.
void WallStepFormA(const Scope& s) {
    Instance self = s.self;
    self[v::voffs] = 200;
    Block_CullToView(s);
    if (self[b::visible] == 1) {
        if (self[v::rd] == 0)
            WallRecompute(s);
        else
            self[v::rd] -= 1;
    }
}

// Forms B and C: every step in view, the depth, the leans and the direction (the centre, half
// size and corners stay as the parent's Create set them). Form C resets the margin first.
void WallStepFormB(const Scope& s, bool byTenth = false) {
    Instance self = s.self;
    Block_CullToView(s);
    if (self[b::visible] == 1) {
        WallDepth(s);
        WallLeans(s, byTenth);
        WallDirection(s);
    }
}

void WallStepFormC(const Scope& s) {
    s.self[v::voffs] = 200;
    WallStepFormB(s);
}

// The painted walls cull like the others but count down and recompute whether in view or not.
void PaintedStep(const Scope& s) {
    Instance self = s.self;
    self[v::voffs] = 200;
    Block_CullToView(s);
    if (self[v::rd] == 0)
        WallRecompute(s);
    else
        self[v::rd] -= 1;
}

// One side face: the sub-image's left column on the ground edge, its right column on the roof.
void WallFace(const Scope& s, GameVar side, const Value& x1, const Value& y1, const Value& x2, const Value& y2,
              const Value& x3, const Value& y3, const Value& x4, const Value& y4) {
    const Value texture = sprite_get_texture(s, s.self[b::sprite_index], s.self[side]);
    CallScript(qvl_Script_draw_sprite_warp, s, texture, x1, y1, x2, y2, x3, y3, x4, y4, s.self[v::Quality]);
}

void FaceLeft(const Scope& s) {
    Instance self = s.self;
    const Value x = self[v::LeftX], y = self[v::LeftY];
    WallFace(s, v::Side1, x, y, x + self[v::CX1], y + self[v::CY1], x, y + self[b::sprite_height], x + self[v::CX1],
             y + self[v::CY2] + self[b::sprite_height]);
}

void FaceRight(const Scope& s) {
    Instance self = s.self;
    const Value x = self[v::RightX], y = self[v::RightY];
    WallFace(s, v::Side2, x, y, x + self[v::CX2], y + self[v::CY1], x, y + self[b::sprite_height], x + self[v::CX2],
             y + self[b::sprite_height] + self[v::CY2]);
}

void FaceTop(const Scope& s) {
    Instance self = s.self;
    const Value x = self[v::TopX], y = self[v::TopY];
    WallFace(s, v::Side3, x, y, x + self[v::CX1], y + self[v::CY1], x + self[b::sprite_width], y,
             x + self[b::sprite_width] + self[v::CX2], y + self[v::CY1]);
}

void FaceBottom(const Scope& s) {
    Instance self = s.self;
    const Value x = self[v::BottomX], y = self[v::BottomY];
    WallFace(s, v::Side4, x, y, x + self[v::CX1], y + self[v::CY2], x + self[b::sprite_width], y,
             x + self[b::sprite_width] + self[v::CX2], y + self[v::CY2]);
}

// The roof over the raised outline, its picture by how the segment joins its neighbours.
void WallRoof(const Scope& s) {
    Instance self = s.self;
    Value image = 0;
    if (self[v::Connect] == 0)
        image = 1;
    else if (self[v::Connect] == 1)
        image = 2;
    draw_sprite_pos(s, self[b::sprite_index], image, self[v::LeftX] + self[v::CX1], self[v::LeftY] + self[v::CY1],
                    self[v::RightX] + self[v::CX2], self[v::RightY] + self[v::CY1],
                    self[v::BottomX] + self[v::CX2] + self[b::sprite_width], self[v::BottomY] + self[v::CY2],
                    self[v::BottomX] + self[v::CX1], self[v::BottomY] + self[v::CY2], 1);
}

// The plain segments: of the two faces turned to the camera, the one it faces more squarely last.
void WallDraw(const Scope& s) {
    Instance self = s.self;
    const VarRef pd = self[v::PD];
    if (pd >= 180 && pd < 270) {
        if (pd >= 225) {
            FaceLeft(s);
            FaceBottom(s);
        } else {
            FaceBottom(s);
            FaceLeft(s);
        }
    }
    if (pd >= 270 && pd < 360) {
        if (pd >= 315) {
            FaceBottom(s);
            FaceRight(s);
        } else {
            FaceRight(s);
            FaceBottom(s);
        }
    }
    if (pd >= 90 && pd < 180) {
        if (pd < 135) {
            FaceLeft(s);
            FaceTop(s);
        } else {
            FaceTop(s);
            FaceLeft(s);
        }
    }
    if (pd >= 0 && pd < 90) {
        if (pd < 45) {
            FaceTop(s);
            FaceRight(s);
        } else {
            FaceRight(s);
            FaceTop(s);
        }
    }
    WallRoof(s);
}

// The painted walls: all four faces, the one turned away from the camera first.
void PaintedDraw(const Scope& s) {
    Instance self = s.self;
    const VarRef pd = self[v::PD];
    if (pd >= 225 && pd < 315) {
        FaceTop(s);
        FaceRight(s);
        FaceLeft(s);
        FaceBottom(s);
    }
    if (pd >= 315 || pd < 45) {
        FaceLeft(s);
        FaceTop(s);
        FaceBottom(s);
        FaceRight(s);
    }
    if (pd >= 45 && pd < 135) {
        FaceBottom(s);
        FaceRight(s);
        FaceLeft(s);
        FaceTop(s);
    }
    if (pd >= 135 && pd < 225) {
        FaceRight(s);
        FaceTop(s);
        FaceBottom(s);
        FaceLeft(s);
    }
    WallRoof(s);
}

}  // namespace

// The parent's Create: the start values of the projection for the position at creation.
QVL_FUNCTION(qvl_Object_obj_WallParent_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    self[v::PD] = 0;
    self[v::Height] = 75;
    self[v::Camera] = 1;
    self[v::voffs] = 200;
    WallFootprint(s);
    WallLeans(s);
    WallCorners(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_WallParent_Step_0) {
    QVL_SCOPE(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_InvisibleWall_Draw_0) {
    QVL_SCOPE(s);
    return result;
}

#define WALL_CREATE(name, s1, s2, s3, s4, quality)                      \
    QVL_FUNCTION(qvl_Object_##name##_Create_0) {                        \
        QVL_SCOPE(s); \
        WallCreate(s, s1, s2, s3, s4, quality);                         \
        return result;                                                  \
    }
WALL_CREATE(obj_InvisibleWall, 3, 3, 3, 3, 5)
WALL_CREATE(obj_Wall01, 3, 3, 3, 3, 5)
WALL_CREATE(obj_Wall02, 3, 3, 3, 3, 1)
WALL_CREATE(obj_Wall03, 3, 3, 3, 3, 1)
WALL_CREATE(obj_Wall04, 3, 3, 3, 3, 1)
WALL_CREATE(obj_Wall05, 3, 3, 3, 3, 1)
WALL_CREATE(obj_Wall06, 3, 3, 3, 3, 1)
WALL_CREATE(obj_Wall07, 3, 3, 3, 3, 1)
WALL_CREATE(obj_Wall08, 3, 3, 3, 3, 1)
WALL_CREATE(obj_Wall09, 3, 3, 3, 3, 1)
WALL_CREATE(obj_Wall10, 3, 3, 3, 3, 1)
WALL_CREATE(obj_PaintingLT01, 5, 3, 5, 3, 5)
WALL_CREATE(obj_PaintingRD02, 3, 6, 3, 6, 5)
#undef WALL_CREATE

#define WALL_EVENT(name, event, body)                                   \
    QVL_FUNCTION(qvl_Object_##name##_##event) {                         \
        QVL_SCOPE(s); \
        body;                                                           \
        return result;                                                  \
    }
WALL_EVENT(obj_InvisibleWall, Step_0, WallStepFormA(s))
WALL_EVENT(obj_Wall01, Step_0, WallStepFormA(s))
WALL_EVENT(obj_Wall02, Step_0, WallStepFormA(s))
WALL_EVENT(obj_Wall03, Step_0, WallStepFormA(s))
WALL_EVENT(obj_Wall04, Step_0, WallStepFormA(s))
WALL_EVENT(obj_Wall05, Step_0, WallStepFormA(s))
WALL_EVENT(obj_Wall06, Step_0, WallStepFormB(s, true))
WALL_EVENT(obj_Wall07, Step_0, WallStepFormB(s))
WALL_EVENT(obj_Wall08, Step_0, WallStepFormB(s))
WALL_EVENT(obj_Wall09, Step_0, WallStepFormC(s))
WALL_EVENT(obj_Wall10, Step_0, WallStepFormC(s))
WALL_EVENT(obj_PaintingLT01, Step_0, PaintedStep(s))
WALL_EVENT(obj_PaintingRD02, Step_0, PaintedStep(s))
WALL_EVENT(obj_Wall01, Draw_0, WallDraw(s))
WALL_EVENT(obj_Wall02, Draw_0, WallDraw(s))
WALL_EVENT(obj_Wall03, Draw_0, WallDraw(s))
WALL_EVENT(obj_Wall04, Draw_0, WallDraw(s))
WALL_EVENT(obj_Wall05, Draw_0, WallDraw(s))
WALL_EVENT(obj_Wall06, Draw_0, WallDraw(s))
WALL_EVENT(obj_Wall07, Draw_0, WallDraw(s))
WALL_EVENT(obj_Wall08, Draw_0, WallDraw(s))
WALL_EVENT(obj_Wall09, Draw_0, WallDraw(s))
WALL_EVENT(obj_Wall10, Draw_0, WallDraw(s))
WALL_EVENT(obj_PaintingLT01, Draw_0, PaintedDraw(s))
WALL_EVENT(obj_PaintingRD02, Draw_0, PaintedDraw(s))
#undef WALL_EVENT

}  // namespace game
