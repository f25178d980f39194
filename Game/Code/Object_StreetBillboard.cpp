// The top of the street billboard: a long strip that seems to hang high over the street, each
// corner pushed away from the camera by a quarter of its distance (at most 250 pixels a side). On
// its first step it builds the rest: two posts, the advertising panel and the lamp.
#include "Game/Code/Player.h"
#include "Game/Code/Props.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// The strip's corners: sprite point, ground variables and offset variables, in computing order.
struct StripCorner {
    bool right, bottom;
    GameVar x, y;
};
const StripCorner kGround[4] = {{false, false, v::LeftX, v::LeftY},
                                {false, true, v::BottomX, v::BottomY},
                                {true, false, v::TopX, v::TopY},
                                {true, true, v::RightX, v::RightY}};
const struct {
    GameVar x, y, cx, cy;
    int line;
} kOffsets[4] = {{v::LeftX, v::LeftY, v::CX1, v::CY1, 63},
                 {v::TopX, v::TopY, v::CX2, v::CY2, 65},
                 {v::RightX, v::RightY, v::CX3, v::CY3, 67},
                 {v::BottomX, v::BottomY, v::CX4, v::CY4, 69}};

// The parts, made once: the posts either side along the strip, the panel and the lamp at the middle.
void BuildParts(Scope& s) {
    Instance self = s.self;
    const Value x = self[b::x], y = self[b::y];
    s.Line(6);
    self[v::init] = 1;
    s.Line(7);
    const bool alongY = self[b::phy_rotation] == Value(0) || self[b::phy_rotation] == Value(180);
    const int base = alongY ? 9 : 21;
    s.Line(base);
    self[v::i] = alongY ? instance_create(s, x, y - 685, obj::obj_StreetBillboardPart1)
                        : instance_create(s, x - 685, y, obj::obj_StreetBillboardPart1);
    s.Line(base + 1);
    SetOn(self[v::i], v::par, self[b::id]);
    s.Line(base + 2);
    self[v::i] = alongY ? instance_create(s, x, y + 685, obj::obj_StreetBillboardPart1)
                        : instance_create(s, x + 685, y, obj::obj_StreetBillboardPart1);
    s.Line(base + 3);
    SetOn(self[v::i], v::par, self[b::id]);
    s.Line(base + 4);
    self[v::i] = instance_create(s, x, y, obj::obj_Billboard2);
    s.Line(base + 5);
    SetOn(self[v::i], v::par, self[b::id]);
    s.Line(base + 6);
    SetOn(self[v::i], b::phy_rotation, self[b::phy_rotation]);
    s.Line(base + 7);
    self[v::i] = instance_create(s, x, y, obj::obj_BillboardLight);
    s.Line(base + 8);
    SetOn(self[v::i], b::image_angle, alongY ? 0 : 90);
}

void Project(Scope& s) {
    Instance self = s.self;
    s.Line(37);
    self[v::pd] = point_direction(s, self[b::x], self[b::y], ObjectVar(obj::obj_Camera, b::x), ObjectVar(obj::obj_Camera, b::y));
    s.Line(38);
    self[v::dist] = (distance_to_object(s, obj::obj_Camera) + 1) / 2;
    s.Line(44);
    self[v::SW] = sprite_get_width(s, self[v::Top]);
    s.Line(45);
    self[v::SH] = sprite_get_height(s, self[v::Top]);
    s.Line(49);
    self[v::SpriteYoffset] = sprite_get_yoffset(s, self[v::Top]);
    s.Line(50);
    self[v::SpriteXoffset] = sprite_get_xoffset(s, self[v::Top]);
    // The ground corners: the sprite's rectangle turned about its origin.
    int line = 52;
    for (const StripCorner& c : kGround) {
        const Value px = c.right ? self[v::SW].Get() : Value(0), py = c.bottom ? self[v::SH].Get() : Value(0);
        const Value d = point_distance(s, self[v::SpriteXoffset], self[v::SpriteYoffset], px, py);
        const Value a = point_direction(s, self[v::SpriteXoffset], self[v::SpriteYoffset], px, py) + self[b::image_angle];
        s.Line(line++);
        self[c.x] = self[b::x] + lengthdir_x(s, d, a);
        s.Line(line++);
        self[c.y] = self[b::y] + lengthdir_y(s, d, a);
    }
    // The offsets away from the camera.
    for (const auto& o : kOffsets) {
        const int32_t camera = int32_t(self[v::Camera].Real());
        const Value low = self[v::Height3] / -10, high = self[v::Height3] / 10, scale = self[v::Height3] / 400;
        s.Line(o.line);
        self[o.cx] = clamp(s, (self[o.x] - ObjectVar(camera, b::x)) / 10, low, high) * scale;
        s.Line(o.line + 1);
        self[o.cy] = clamp(s, (self[o.y] - ObjectVar(camera, b::y)) / 10, low, high) * scale;
    }
    s.Line(74);
    self[v::rd] = Global()[g::OptimizeWalls].Get();
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_StreetBillboard_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    s.Line(4);
    self[v::rd] = 0;
    s.Line(7);
    self[v::Height3] = 1000;
    s.Line(8);
    self[v::Depth] = self[b::depth].Get();
    s.Line(11);
    self[v::Camera] = obj::obj_Camera;
    s.Line(15);
    self[v::Top] = self[b::sprite_index].Get();
    s.Line(17);
    self[v::init] = 0;
    s.Line(19);
    self[v::pd] = 0;
    s.Line(20);
    self[v::dist] = 0;
    const GameVar offsets[8] = {v::CX1, v::CY1, v::CX2, v::CY2, v::CX3, v::CY3, v::CX4, v::CY4};
    for (int n = 0; n < 8; ++n) {
        s.Line(25 + n);
        self[offsets[n]] = 0;
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_StreetBillboard_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1. The depth, visible or not.
    PropStep(s);
    // 2. The parts, on the first step.
    s.Line(4);
    if (self[v::init] == Value(0)) BuildParts(s);
    // 3. The projection of a visible billboard, once every OptimizeWalls + 1 visible steps.
    s.Line(33);
    if (self[b::visible] == Value(1)) {
        s.Line(35);
        if (self[v::rd] == Value(0)) {
            Project(s);
        } else {
            s.Line(76);
            self[v::rd] = self[v::rd] - 1;
        }
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_StreetBillboard_Draw_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    s.Line(4);
    draw_sprite_pos(s, self[v::Top], 0, self[v::LeftX] + self[v::CX1], self[v::LeftY] + self[v::CY1],
                    self[v::TopX] + self[v::CX2], self[v::TopY] + self[v::CY2], self[v::RightX] + self[v::CX3],
                    self[v::RightY] + self[v::CY3], self[v::BottomX] + self[v::CX4], self[v::BottomY] + self[v::CY4], 1);
    return result;
}

}  // namespace game
