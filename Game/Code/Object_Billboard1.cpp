// The billboard on a pole of the city streets: the pole leans away from the camera and the sign
// box sits on its top, raised by the pseudo-3D projection; the picture changes every 600 steps.
// The Step keeps the drawing depth and computes the geometry that the Draw draws.
#include "Game/Code/Props.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// One of the four picture pairs (8 to 14 wrap onto 0 to 6 in the eight-frame sprite).
Value ChoosePicture(const Scope& s) { return choose(s, 0, 2, 4, 6, 8, 10, 12, 14); }

}  // namespace

// Sets the constants and the countdown that the Step and the Draw read. No corner or lean is
// computed here, so nothing can be drawn from the geometry until a visible Step has run.
QVL_FUNCTION(qvl_Object_obj_Billboard1_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    s.Line(4);
    // Zero makes the first visible Step compute the geometry at once instead of counting down.
    self[v::rd] = 0;
    s.Line(6);
    self[v::Shadow] = 2;
    s.Line(7);
    self[v::ShadowSprite] = spr_PoleShadow;
    s.Line(9);
    self[v::Top] = spr_PoleTop;
    s.Line(10);
    self[v::SideSprite1] = spr_PoleTop;
    s.Line(11);
    self[v::SideSprite2] = spr_Billboards;
    s.Line(12);
    // Side1 and Side2 are placeholders that each Step overwrites from Billboard; Side3 and Side4
    // stay 0, the frame of the two plain faces.
    self[v::Side1] = 0;
    s.Line(13);
    self[v::Side2] = 1;
    s.Line(14);
    self[v::Side3] = 0;
    s.Line(15);
    self[v::Side4] = 0;
    s.Line(17);
    // The choice is always even, because the Step shows this frame on one face and the next one on
    // the opposite face: 4 gives frames 4 and 5.
    self[v::Billboard] = ChoosePicture(s);
    s.Line(18);
    self[b::alarm][0] = 600;
    s.Line(20);
    // Bounds the lean to 700 pixels per axis, and sets both the limit and the scale of the box's
    // raise.
    self[v::Height] = 700;
    s.Line(21);
    self[v::Depth] = -800;
    s.Line(22);
    self[v::Quality] = 30;
    s.Line(23);
    self[v::Camera] = obj::obj_Camera;
    s.Line(25);
    // Size and origin are read once from the Top sprite and all corners are built from them, so
    // code that changes Top later must refresh these four values too.
    self[v::SW] = sprite_get_width(s, self[v::Top]);
    s.Line(26);
    self[v::SH] = sprite_get_height(s, self[v::Top]);
    s.Line(27);
    self[v::SpriteYoffset] = sprite_get_yoffset(s, self[v::Top]);
    s.Line(28);
    self[v::SpriteXoffset] = sprite_get_xoffset(s, self[v::Top]);
    return result;
}

// An alarm fires once, so it has to be set again here to keep the picture changing. The new
// picture may equal the old one.
QVL_FUNCTION(qvl_Object_obj_Billboard1_Alarm_0) {
    QVL_SCOPE(s);
    s.Line(2);
    s.self[v::Billboard] = ChoosePicture(s);
    s.Line(3);
    s.self[b::alarm][0] = 600;
    return result;
}

namespace {

// The box's corners: sprite point, ground variables, raise offsets, trace lines of X and Y.
struct BillboardCorner {
    bool right, bottom;
    GameVar x, y, cx, cy;
};
const BillboardCorner kBillboardLeft{false, false, v::LeftX, v::LeftY, v::CX1, v::CY1};
const BillboardCorner kBillboardBottom{false, true, v::BottomX, v::BottomY, v::CX4, v::CY4};
const BillboardCorner kBillboardTop{true, false, v::TopX, v::TopY, v::CX2, v::CY2};
const BillboardCorner kBillboardRight{true, true, v::RightX, v::RightY, v::CX3, v::CY3};

// The geometry the Draw draws: the lean, the shifted box and its raise offsets.
void BillboardGeometry(Scope& s) {
    Instance self = s.self;
    const Value camX = ObjectVar(obj::obj_Camera, b::x), camY = ObjectVar(obj::obj_Camera, b::y);
    s.Line(10);
    self[v::pd] = point_direction(s, self[b::x], self[b::y], camX, camY);
    s.Line(11);
    // Half the distance, plus one, measured from the bounding box rather than the origin. The Draw
    // reuses it to stretch the pole.
    self[v::dist] = (distance_to_object(s, obj::obj_Camera) + 1) / 2;
    s.Line(12);
    self[v::dx0] = lengthdir_x(s, self[v::dist], self[v::pd]);
    s.Line(13);
    self[v::dy0] = lengthdir_y(s, self[v::dist], self[v::pd]);
    s.Line(14);
    // The minus sign turns the offset away from the camera. With the camera 600 pixels to the
    // right, dist is 300.5, dx is -301.5 and the box moves a third of that, 100.5 pixels left.
    // From 1400 pixels on, the clamp holds dx at -701.
    self[v::dx] = -(clamp(s, self[v::dx0], -self[v::Height], self[v::Height]) + 1);
    s.Line(15);
    self[v::dy] = -(clamp(s, self[v::dy0], -self[v::Height], self[v::Height]) + 1);
    s.Line(17);
    self[v::CenterX] = self[b::x] + self[v::dx] / 3;
    s.Line(18);
    self[v::CenterY] = self[b::y] + self[v::dy] / 3;
    int line = 21;
    for (const BillboardCorner* c : {&kBillboardLeft, &kBillboardBottom, &kBillboardTop, &kBillboardRight}) {
        // Each corner is taken as a distance and angle from the sprite's origin, so adding
        // image_angle turns the box about that origin; the same third of the lean then shifts all
        // four corners and the centre alike.
        const Value px = c->right ? self[v::SW].Get() : Value(0), py = c->bottom ? self[v::SH].Get() : Value(0);
        const Value r = point_distance(s, self[v::SpriteXoffset], self[v::SpriteYoffset], px, py);
        const Value a = point_direction(s, self[v::SpriteXoffset], self[v::SpriteYoffset], px, py) + self[b::image_angle];
        s.Line(line++);
        self[c->x] = self[b::x] + lengthdir_x(s, r, a) + self[v::dx] / 3;
        s.Line(line++);
        self[c->y] = self[b::y] + lengthdir_y(s, r, a) + self[v::dy] / 3;
    }
    line = 32;
    for (const BillboardCorner* c : {&kBillboardLeft, &kBillboardTop, &kBillboardRight, &kBillboardBottom}) {
        const int32_t camera = int32_t(self[v::Camera].Real());
        // With Height 700 the limits are -70 and 70 and the scale is 1.75. A corner 400 pixels
        // right of the camera gets 40 * 1.75 = 70 pixels of raise, and beyond 700 pixels it stays
        // at 122.5.
        const Value low = self[v::Height] / -10, high = self[v::Height] / 10, scale = self[v::Height] / 400;
        s.Line(line++);
        self[c->cx] = clamp(s, (self[c->x] - ObjectVar(camera, b::x)) / 10, low, high) * scale;
        s.Line(line++);
        self[c->cy] = clamp(s, (self[c->y] - ObjectVar(camera, b::y)) / 10, low, high) * scale;
    }
    s.Line(41);
    // Unlike pd, which starts at the pole's foot, PD starts at the shifted centre, the same point
    // the Draw measures the corner directions from. It also marks for the Draw that a layout
    // exists.
    self[v::PD] = point_direction(s, self[v::CenterX], self[v::CenterY], ObjectVar(int32_t(self[v::Camera].Real()), b::x),
                                  ObjectVar(int32_t(self[v::Camera].Real()), b::y));
    s.Line(42);
    self[v::rd] = Global()[g::OptimizeWalls].Get();
}

// These values index kFaces below, so both must keep the same order.
enum BillboardFace { kBillboardLeftBottom, kBillboardTopRight, kBillboardLeftTop, kBillboardBottomRight };

void DrawBillboardFace(Scope& s, BillboardFace face, int line) {
    // The two opposite faces Left-Bottom and Top-Right carry the picture pair; the other two use
    // the plain side sprite.
    static const struct {
        GameVar sprite, frame;
        const BillboardCorner *a, *b;
    } kFaces[] = {{v::SideSprite2, v::Side1, &kBillboardLeft, &kBillboardBottom},
                  {v::SideSprite2, v::Side2, &kBillboardTop, &kBillboardRight},
                  {v::SideSprite1, v::Side3, &kBillboardLeft, &kBillboardTop},
                  {v::SideSprite1, v::Side4, &kBillboardBottom, &kBillboardRight}};
    Instance self = s.self;
    const auto& f = kFaces[face];
    s.Line(line);
    // The quad runs from corner a to its raised point, then from corner b to its raised point.
    // Neighbouring faces share a corner's values, so their edges meet.
    CallScript(qvl_Script_draw_sprite_warp, s, sprite_get_texture(s, self[f.sprite], self[f.frame]), self[f.a->x],
               self[f.a->y], self[f.a->x] + self[f.a->cx], self[f.a->y] + self[f.a->cy], self[f.b->x], self[f.b->y],
               self[f.b->x] + self[f.b->cx], self[f.b->y] + self[f.b->cy], self[v::Quality]);
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_Billboard1_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    PropStep(s);
    s.Line(4);
    // Copied before the visibility and countdown checks, so a new picture shows without waiting
    // for the next layout.
    self[v::Side1] = self[v::Billboard].Get();
    s.Line(5);
    self[v::Side2] = self[v::Billboard] + 1;
    s.Line(7);
    if (!(self[b::visible] == Value(1))) return result;
    s.Line(9);
    // The layout is reused for OptimizeWalls visible steps: with 2, rd goes 2, 1, 0 and every
    // third step recomputes. The setting must be a whole number, zero or more, as only exactly 0
    // triggers the work.
    if (self[v::rd] == Value(0)) {
        BillboardGeometry(s);
    } else {
        s.Line(44);
        self[v::rd] = self[v::rd] - 1;
    }
    return result;
}

// Paints from back to front: the pole, two side faces, then the top.
QVL_FUNCTION(qvl_Object_obj_Billboard1_Draw_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // Nothing to draw before the Step has laid out the box once.
    if (!self[v::PD].Get().IsNumber()) return result;
    s.Line(5);
    draw_sprite(s, self[b::sprite_index], 0, self[b::x], self[b::y]);
    s.Line(6);
    // The stretch grows with distance: dist 350 gives 350 / 700 * 1.6 = 0.8, and the cap of 1.8 is
    // reached at 787.5.
    draw_sprite_ext(s, self[b::sprite_index], 1, self[b::x], self[b::y],
                    clamp(s, self[v::dist] / self[v::Height] * 1.6, 0, 1.8), 1, self[v::pd], c_white, 1);
    s.Line(13);
    const Value dirTop = point_direction(s, self[v::CenterX], self[v::CenterY], self[v::TopX], self[v::TopY]);
    s.Line(14);
    const Value dirRight = point_direction(s, self[v::CenterX], self[v::CenterY], self[v::RightX], self[v::RightY]);
    s.Line(15);
    const Value dirBottom = point_direction(s, self[v::CenterX], self[v::CenterY], self[v::BottomX], self[v::BottomY]);
    s.Line(16);
    const Value dirLeft = point_direction(s, self[v::CenterX], self[v::CenterY], self[v::LeftX], self[v::LeftY]);
    const Value pd = self[v::PD];
    // The eight tests, one after the other; the face on the camera's side second.
    s.Line(18);
    // Angles grow counterclockwise from 0 to 360, so a start above its end means the sector
    // crosses 0: from 300 to 30 it holds 300 and up or below 30.
    if (dirBottom > dirRight && (pd >= dirBottom || pd < dirRight)) {
        DrawBillboardFace(s, kBillboardLeftBottom, 22);
        DrawBillboardFace(s, kBillboardBottomRight, 23);
    }
    s.Line(26);
    // The plain sector, start included and end excluded, so a camera exactly on a corner's
    // direction belongs to one sector only.
    if (dirBottom < dirRight && pd >= dirBottom && pd < dirRight) {
        s.Line(28);
        // The near half picks the neighbouring face: with corners at 225 and 315 the split is at
        // 270, so 250 draws Left-Bottom first and 300 draws Top-Right first. Bottom-Right, facing
        // the camera, then covers it.
        if (pd >= dirBottom && pd < dirBottom + (dirRight - dirBottom) / 2) {
            DrawBillboardFace(s, kBillboardLeftBottom, 32);
            DrawBillboardFace(s, kBillboardBottomRight, 33);
        } else {
            DrawBillboardFace(s, kBillboardTopRight, 38);
            DrawBillboardFace(s, kBillboardBottomRight, 40);
        }
    }
    s.Line(44);
    if (dirRight > dirTop && (pd >= dirRight || pd < dirTop)) {
        s.Line(46);
        if (pd >= dirRight && pd < dirRight + (dirRight - dirTop) / 2) {
            DrawBillboardFace(s, kBillboardBottomRight, 49);
            DrawBillboardFace(s, kBillboardTopRight, 51);
        } else {
            DrawBillboardFace(s, kBillboardLeftTop, 57);
            DrawBillboardFace(s, kBillboardTopRight, 58);
        }
    }
    s.Line(62);
    if (dirRight < dirTop && pd >= dirRight && pd < dirTop) {
        s.Line(64);
        if (pd >= dirRight && pd < dirRight + 90) {
            DrawBillboardFace(s, kBillboardBottomRight, 67);
            DrawBillboardFace(s, kBillboardTopRight, 69);
        } else {
            DrawBillboardFace(s, kBillboardLeftTop, 75);
            DrawBillboardFace(s, kBillboardTopRight, 76);
        }
    }
    s.Line(80);
    if (dirTop > dirLeft && (pd >= dirTop || pd < dirLeft)) {
        DrawBillboardFace(s, kBillboardLeftBottom, 84);
        DrawBillboardFace(s, kBillboardLeftTop, 85);
    }
    s.Line(88);
    if (dirTop < dirLeft && pd >= dirTop && pd < dirLeft) {
        s.Line(90);
        if (pd >= dirTop && pd < dirTop + (dirLeft - dirTop) / 2) {
            DrawBillboardFace(s, kBillboardTopRight, 93);
            DrawBillboardFace(s, kBillboardLeftTop, 95);
        } else {
            DrawBillboardFace(s, kBillboardLeftBottom, 101);
            DrawBillboardFace(s, kBillboardLeftTop, 102);
        }
    }
    s.Line(106);
    if (dirLeft > dirBottom && (pd >= dirLeft || pd < dirBottom)) {
        s.Line(108);
        if (pd >= dirLeft && pd < dirLeft + 90) {
            DrawBillboardFace(s, kBillboardLeftTop, 112);
            DrawBillboardFace(s, kBillboardLeftBottom, 113);
        } else {
            DrawBillboardFace(s, kBillboardBottomRight, 118);
            DrawBillboardFace(s, kBillboardLeftBottom, 120);
        }
    }
    s.Line(124);
    if (dirLeft < dirBottom && pd >= dirLeft && pd < dirBottom) {
        s.Line(126);
        if (pd >= dirLeft && pd < dirLeft + (dirBottom - dirLeft) / 2) {
            DrawBillboardFace(s, kBillboardLeftTop, 130);
            DrawBillboardFace(s, kBillboardLeftBottom, 131);
        } else {
            DrawBillboardFace(s, kBillboardBottomRight, 136);
            DrawBillboardFace(s, kBillboardLeftBottom, 138);
        }
    }
    s.Line(143);
    // Corners go in the sprite's own order, top left, top right, bottom right, bottom left, which
    // is how CX1 to CX4 are numbered. Drawn last, so that the top lies over the faces' raised
    // edges.
    draw_sprite_pos(s, self[v::Top], 0, self[v::LeftX] + self[v::CX1], self[v::LeftY] + self[v::CY1],
                    self[v::TopX] + self[v::CX2], self[v::TopY] + self[v::CY2], self[v::RightX] + self[v::CX3],
                    self[v::RightY] + self[v::CY3], self[v::BottomX] + self[v::CX4], self[v::BottomY] + self[v::CY4], 1);
    return result;
}

}  // namespace game
