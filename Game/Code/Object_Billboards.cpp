// The billboards of the city streets. The billboard on a pole: the pole leans away from the camera
// and the sign box sits on its top, raised by the pseudo-3D projection; its Step keeps the drawing
// depth and computes the geometry that the Draw draws. The advertising panel that a street
// billboard holds: a box lifted away from the camera by its billboard's distance and drawn from
// scratch every frame. Both change their pictures every 600 steps.
#include "Game/Code/SignFaces.h"
#include "Game/Code/Player.h"
#include "Game/Code/Props.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// One of the four picture pairs (8 to 14 wrap onto 0 to 6 in the eight-frame sprite).
Value ChoosePicture(const Scope& s) { return choose(s, 0, 2, 4, 6, 8, 10, 12, 14); }

}  // namespace

// Sets up state for the other events. rd at 0 makes the first visible Step compute the geometry at
// once. PD stays unset here, and the Draw takes that as the sign that nothing has been laid out
// yet.
QVL_FUNCTION(qvl_Object_obj_Billboard1_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    s.Line(4);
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
    self[v::Side1] = 0;
    s.Line(13);
    self[v::Side2] = 1;
    s.Line(14);
    self[v::Side3] = 0;
    s.Line(15);
    self[v::Side4] = 0;
    s.Line(17);
    // The choice is an even frame, since the Step shows it on one face and the frame after it on
    // the other. Picking 6 gives frames 6 and 7.
    self[v::Billboard] = ChoosePicture(s);
    s.Line(18);
    self[b::alarm][0] = 600;
    s.Line(20);
    self[v::Height] = 700;
    s.Line(21);
    self[v::Depth] = -800;
    s.Line(22);
    self[v::Quality] = 30;
    s.Line(23);
    self[v::Camera] = obj::obj_Camera;
    s.Line(25);
    // Size and origin of the lid sprite are measured once and reused by each geometry pass. If Top
    // were given another sprite later, these four values would have to be fetched again.
    self[v::SW] = sprite_get_width(s, self[v::Top]);
    s.Line(26);
    self[v::SH] = sprite_get_height(s, self[v::Top]);
    s.Line(27);
    self[v::SpriteYoffset] = sprite_get_yoffset(s, self[v::Top]);
    s.Line(28);
    self[v::SpriteXoffset] = sprite_get_xoffset(s, self[v::Top]);
    return result;
}

// An alarm runs down once and then stays off, so the handler sets it again to keep the pictures
// changing. Only Billboard is written here; the faces take up the new picture at the next Step.
#define BILLBOARD_ALARM(name)                   \
    QVL_FUNCTION(qvl_Object_##name##_Alarm_0) { \
        QVL_SCOPE(s);                           \
        s.Line(2);                              \
        s.self[v::Billboard] = ChoosePicture(s); \
        s.Line(3);                              \
        s.self[b::alarm][0] = 600;              \
        return result;                          \
    }
BILLBOARD_ALARM(obj_Billboard1)
BILLBOARD_ALARM(obj_Billboard2)
#undef BILLBOARD_ALARM

namespace {

// The box's corners: sprite point, ground variables, raise offsets, trace lines of X and Y.
struct BillboardCorner {
    // These two flags select the sprite point: x is 0 or SW, y is 0 or SH. Left is therefore the
    // sprite's (0, 0) corner and Right its (SW, SH) corner, whatever way the sign is turned.
    bool right, bottom;
    GameVar x, y, cx, cy;
};
// The numbers in CX1 to CX4 run around the outline as Left, Top, Right, Bottom, the order the lid
// is drawn in. They do not follow the order of these four constants.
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
    // Half the gap to the camera. distance_to_object measures between bounding boxes and gives 0
    // when they overlap, so adding 1 keeps dist at 0.5 or more.
    self[v::dist] = (distance_to_object(s, obj::obj_Camera) + 1) / 2;
    s.Line(12);
    self[v::dx0] = lengthdir_x(s, self[v::dist], self[v::pd]);
    s.Line(13);
    self[v::dy0] = lengthdir_y(s, self[v::dist], self[v::pd]);
    s.Line(14);
    // The minus sign turns the offset away from the camera. With the camera to the right at
    // direction 0 and a gap of 399, dist is 200, dx0 is 200 and dx is -201. At Height 700 the
    // result stays between -701 and 699.
    self[v::dx] = -(clamp(s, self[v::dx0], -self[v::Height], self[v::Height]) + 1);
    s.Line(15);
    self[v::dy] = -(clamp(s, self[v::dy0], -self[v::Height], self[v::Height]) + 1);
    s.Line(17);
    // The box takes a third of the shift, so a dx of -201 moves it by -67. The corners below must
    // use the same third, or the centre would no longer lie inside the outline that the directions
    // are measured from.
    self[v::CenterX] = self[b::x] + self[v::dx] / 3;
    s.Line(18);
    self[v::CenterY] = self[b::y] + self[v::dy] / 3;
    int line = 21;
    for (const BillboardCorner* c : {&kBillboardLeft, &kBillboardBottom, &kBillboardTop, &kBillboardRight}) {
        const Value px = c->right ? self[v::SW].Get() : Value(0), py = c->bottom ? self[v::SH].Get() : Value(0);
        // Each corner is taken as a distance and an angle from the sprite's origin, so that adding
        // image_angle turns it. With the origin at (16, 16), the corner (32, 0) lies at 45
        // degrees; an image_angle of 90 makes that 135 and puts the corner 16 left of and 16 above
        // the instance, before the shift.
        const Value r = point_distance(s, self[v::SpriteXoffset], self[v::SpriteYoffset], px, py);
        const Value a = point_direction(s, self[v::SpriteXoffset], self[v::SpriteYoffset], px, py) + self[b::image_angle];
        s.Line(line++);
        self[c->x] = self[b::x] + lengthdir_x(s, r, a) + self[v::dx] / 3;
        s.Line(line++);
        self[c->y] = self[b::y] + lengthdir_y(s, r, a) + self[v::dy] / 3;
    }
    line = 32;
    // This order differs from the loop above because the trace lines are counted up as the corners
    // are visited. The raise reads the shifted corners, so it has to come after that loop.
    for (const BillboardCorner* c : {&kBillboardLeft, &kBillboardTop, &kBillboardRight, &kBillboardBottom}) {
        const int32_t camera = int32_t(self[v::Camera].Real());
        // At Height 700 the limits are -70 and 70 and the scale is 1.75. A corner 300 pixels right
        // of the camera is raised by 30 * 1.75 = 52.5 to the right; from 700 pixels on, the raise
        // stays at 122.5.
        const Value low = self[v::Height] / -10, high = self[v::Height] / 10, scale = self[v::Height] / 400;
        s.Line(line++);
        self[c->cx] = clamp(s, (self[c->x] - ObjectVar(camera, b::x)) / 10, low, high) * scale;
        s.Line(line++);
        self[c->cy] = clamp(s, (self[c->y] - ObjectVar(camera, b::y)) / 10, low, high) * scale;
    }
    s.Line(41);
    // PD is a different variable from pd: it is measured from the shifted centre, while pd starts
    // at the instance. The choice of faces needs PD, the pole needs pd.
    self[v::PD] = point_direction(s, self[v::CenterX], self[v::CenterY], ObjectVar(int32_t(self[v::Camera].Real()), b::x),
                                  ObjectVar(int32_t(self[v::Camera].Real()), b::y));
    s.Line(42);
    // The number of visible steps to let pass before the next pass. With 3, the geometry is
    // computed on steps 1, 5, 9 and so on. It must be whole and not negative, because the Step
    // waits for rd to equal exactly 0.
    self[v::rd] = Global()[g::OptimizeWalls].Get();
}

// The face's number picks the row, so the rows must stay in the order of SignFace. The first two
// rows carry the pictures, the last two the plain sides. Each quad joins two ground corners to the
// same corners with their raise added.
void DrawBillboardFace(Scope& s, SignFace face, int line) {
    static const struct {
        GameVar sprite, frame;
        const BillboardCorner *a, *b;
    } kFaces[] = {{v::SideSprite2, v::Side1, &kBillboardLeft, &kBillboardBottom},
                  {v::SideSprite2, v::Side2, &kBillboardTop, &kBillboardRight},
                  {v::SideSprite1, v::Side3, &kBillboardLeft, &kBillboardTop},
                  {v::SideSprite1, v::Side4, &kBillboardBottom, &kBillboardRight}};
    Instance self = s.self;
    const auto& f = kFaces[int(face)];
    s.Line(line);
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
    // Done before the visibility test, so a picture changed while the sign is hidden is already in
    // place when it shows again.
    self[v::Side1] = self[v::Billboard].Get();
    s.Line(5);
    self[v::Side2] = self[v::Billboard] + 1;
    s.Line(7);
    // While hidden, rd does not count down and the last geometry is kept, so on return the old
    // layout may be drawn until rd reaches 0.
    if (!(self[b::visible] == Value(1))) return result;
    s.Line(9);
    if (self[v::rd] == Value(0)) {
        BillboardGeometry(s);
    } else {
        s.Line(44);
        self[v::rd] = self[v::rd] - 1;
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Billboard1_Draw_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // Nothing to draw before the Step has laid out the box once.
    if (!self[v::PD].Get().IsNumber()) return result;
    s.Line(5);
    draw_sprite(s, self[b::sprite_index], 0, self[b::x], self[b::y]);
    s.Line(6);
    // The pole is stretched along its length only, by distance: a dist of 350 at Height 700 gives
    // 0.8. The stretch stops growing at 1.8, reached at a dist of 787.5. It is drawn before the
    // box so that the box covers its end.
    draw_sprite_ext(s, self[b::sprite_index], 1, self[b::x], self[b::y],
                    clamp(s, self[v::dist] / self[v::Height] * 1.6, 0, 1.8), 1, self[v::pd], c_white, 1);
    s.Line(13);
    // The four corner directions start from the same centre as PD; only then can they be compared
    // with it to find the side the camera is on.
    const Value dirTop = point_direction(s, self[v::CenterX], self[v::CenterY], self[v::TopX], self[v::TopY]);
    s.Line(14);
    const Value dirRight = point_direction(s, self[v::CenterX], self[v::CenterY], self[v::RightX], self[v::RightY]);
    s.Line(15);
    const Value dirBottom = point_direction(s, self[v::CenterX], self[v::CenterY], self[v::BottomX], self[v::BottomY]);
    s.Line(16);
    const Value dirLeft = point_direction(s, self[v::CenterX], self[v::CenterY], self[v::LeftX], self[v::LeftY]);
    // The face on the camera's side second, a neighbour before it.
    static constexpr SignFaceLines kLines{{18, 26, 44, 62, 80, 88, 106, 124},
                                         {18, 28, 46, 64, 80, 90, 108, 126},
                                         {{22, 23, 22, 23},
                                          {32, 33, 38, 40},
                                          {49, 51, 57, 58},
                                          {67, 69, 75, 76},
                                          {84, 85, 84, 85},
                                          {93, 95, 101, 102},
                                          {112, 113, 118, 120},
                                          {130, 131, 136, 138}}};
    // DrawSignFaces works from angles alone and hands back a face with its trace line. The drawing
    // stays in the callback, which lets the panel below share the same choice with corners of its
    // own.
    DrawSignFaces(s, dirTop, dirRight, dirBottom, dirLeft, self[v::PD], kLines,
                 [&](SignFace face, int line) { DrawBillboardFace(s, face, line); });
    s.Line(143);
    // Left, Top, Right, Bottom is the order draw_sprite_pos expects: top left, top right, bottom
    // right, bottom left of the sprite. Swapping two corners would twist the lid. It comes last to
    // cover the upper edges of the faces.
    draw_sprite_pos(s, self[v::Top], 0, self[v::LeftX] + self[v::CX1], self[v::LeftY] + self[v::CY1],
                    self[v::TopX] + self[v::CX2], self[v::TopY] + self[v::CY2], self[v::RightX] + self[v::CX3],
                    self[v::RightY] + self[v::CY3], self[v::BottomX] + self[v::CX4], self[v::BottomY] + self[v::CY4], 1);
    return result;
}

// Unlike the billboard on a pole, nothing is measured here: the Draw fetches the sprite's size and
// origin itself. The values sit in two tables with the picture choice between them, which keeps
// the trace lines rising.
QVL_FUNCTION(qvl_Object_obj_Billboard2_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    static const struct {
        int line;
        GameVar var;
        double value;
    } kFirst[] = {{7, v::Top, spr_PoleTop},        {8, v::SideSprite1, spr_PoleTop}, {9, v::SideSprite2, spr_Billboards2},
                  {10, v::Side1, 0},               {11, v::Side2, 1},                {12, v::Side3, 0},
                  {13, v::Side4, 0}};
    for (const auto& k : kFirst) {
        s.Line(k.line);
        self[k.var] = k.value;
    }
    s.Line(15);
    self[v::Billboard] = ChoosePicture(s);
    s.Line(16);
    self[b::alarm][0] = 600;
    static const struct {
        int line;
        GameVar var;
        double value;
    } kThen[] = {{18, v::Height, 1000}, {19, v::Depth, -900},  {20, v::Quality, 50},
                 {21, v::Camera, obj::obj_Camera}, {23, v::Height4, 0.2}, {24, v::Height5, 650}};
    for (const auto& k : kThen) {
        s.Line(k.line);
        self[k.var] = k.value;
    }
    return result;
}

// Only the two picture frames are kept up here. There is no visibility test or countdown, since
// the geometry belongs to the Draw, which does not run for a hidden instance.
QVL_FUNCTION(qvl_Object_obj_Billboard2_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    PropStep(s);
    s.Line(4);
    self[v::Side1] = self[v::Billboard].Get();
    s.Line(5);
    self[v::Side2] = self[v::Billboard] + 1;
    return result;
}

namespace {

// A corner of the panel's bottom outline and its raise.
struct PanelCorner {
    // x and y already include the lift; rx and ry are added to them for the upper edge. They are
    // locals of the Draw, so no layout is carried from one frame to the next.
    Value x, y, rx, ry;
};

}  // namespace

QVL_FUNCTION(qvl_Object_obj_Billboard2_Draw_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    const Value par = self[v::par];
    // Without its billboard or a camera there is nothing to lift the panel from.
    if (!instance_exists(s, par) || !instance_exists(s, self[v::Camera])) return result;
    const int32_t camera = int32_t(self[v::Camera].Real());
    const Value cx = ObjectVar(camera, b::x), cy = ObjectVar(camera, b::y);
    s.Line(7);
    // Direction and distance come from the billboard, not from the panel's own position, so the
    // panel shifts along the same line as its holder.
    self[v::pd] = GetOn(par, v::pd);
    s.Line(8);
    const Value d = GetOn(par, v::dist);
    // The lift away from the camera.
    s.Line(9);
    const Value lx = lengthdir_x(s, d, self[v::pd]);
    s.Line(10);
    const Value ly = lengthdir_y(s, d, self[v::pd]);
    s.Line(11);
    // Same form as the pole billboard's shift, with a wider limit. At direction 0 and a distance
    // of 400 it gives -401, and Height4 then takes 0.2 of that, moving the panel by -80.2.
    const Value liftX = -clamp(s, lx, -self[v::Height], self[v::Height]) - 1;
    s.Line(12);
    const Value liftY = -clamp(s, ly, -self[v::Height], self[v::Height]) - 1;
    s.Line(14);
    self[v::SW] = sprite_get_width(s, self[v::Top]);
    s.Line(15);
    self[v::SH] = sprite_get_height(s, self[v::Top]);
    s.Line(17);
    // The centre gets the same share of the lift as the corners below; the directions to corners
    // and camera are all taken from it.
    self[v::CenterX] = self[b::x] + liftX * self[v::Height4];
    s.Line(18);
    self[v::CenterY] = self[b::y] + liftY * self[v::Height4];
    s.Line(19);
    self[v::SpriteYoffset] = sprite_get_yoffset(s, self[v::Top]);
    s.Line(20);
    self[v::SpriteXoffset] = sprite_get_xoffset(s, self[v::Top]);
    // The bottom outline: Left, Bottom, Top, Right.
    PanelCorner left, bottom, top, right;
    int line = 22;
    for (PanelCorner* c : {&left, &bottom, &top, &right}) {
        const bool atRight = c == &top || c == &right, atBottom = c == &bottom || c == &right;
        const Value px = atRight ? self[v::SW].Get() : Value(0), py = atBottom ? self[v::SH].Get() : Value(0);
        const Value r = point_distance(s, self[v::SpriteXoffset], self[v::SpriteYoffset], px, py);
        const Value a = point_direction(s, self[v::SpriteXoffset], self[v::SpriteYoffset], px, py) + self[b::image_angle];
        s.Line(line++);
        c->x = self[b::x] + lengthdir_x(s, r, a) + liftX * self[v::Height4];
        s.Line(line++);
        c->y = self[b::y] + lengthdir_y(s, r, a) + liftY * self[v::Height4];
    }
    // The raise, from each corner before the lift: Left, Top, Right, Bottom.
    line = 33;
    for (PanelCorner* c : {&left, &top, &right, &bottom}) {
        // With Height 1000 and Height5 650 the limits are -100 and 100 and the scale is about
        // 1.54.
        const Value low = self[v::Height] / -10, high = self[v::Height] / 10, scale = self[v::Height] / self[v::Height5];
        s.Line(line++);
        // The lift is taken off again so that it does not enter the raise. A corner standing 325
        // pixels right of the camera before the lift gets 32.5 * 1.54, about 50, and from 1000
        // pixels on the raise stays near 154.
        c->rx = clamp(s, (c->x - liftX * self[v::Height4] - cx) / 10, low, high) * scale;
        s.Line(line++);
        c->ry = clamp(s, (c->y - liftY * self[v::Height4] - cy) / 10, low, high) * scale;
    }
    s.Line(43);
    const Value camDir = point_direction(s, self[v::CenterX], self[v::CenterY], cx, cy);
    s.Line(47);
    const Value dirTop = point_direction(s, self[v::CenterX], self[v::CenterY], top.x, top.y);
    s.Line(48);
    const Value dirRight = point_direction(s, self[v::CenterX], self[v::CenterY], right.x, right.y);
    s.Line(49);
    const Value dirBottom = point_direction(s, self[v::CenterX], self[v::CenterY], bottom.x, bottom.y);
    s.Line(50);
    const Value dirLeft = point_direction(s, self[v::CenterX], self[v::CenterY], left.x, left.y);
    static constexpr SignFaceLines kLines{{52, 60, 78, 96, 114, 122, 140, 158},
                                         {52, 62, 80, 98, 114, 124, 142, 160},
                                         {{56, 57, 56, 57},
                                          {66, 67, 72, 74},
                                          {83, 85, 91, 92},
                                          {101, 103, 109, 110},
                                          {118, 119, 118, 119},
                                          {127, 129, 135, 136},
                                          {146, 147, 152, 154},
                                          {164, 165, 170, 172}}};
    // The corners are captured by reference and live only in this Draw, so the callback must not
    // be kept for later use.
    DrawSignFaces(s, dirTop, dirRight, dirBottom, dirLeft, camDir, kLines, [&](SignFace face, int faceLine) {
        // Corner pairs and sprites match the table of the pole billboard: left to bottom and top
        // to right carry the pictures, left to top and bottom to right the plain sides. A change
        // to one mapping has to be repeated in the other.
        const PanelCorner* a = face == SignFace::TopRight ? &top : face == SignFace::BottomRight ? &bottom : &left;
        const PanelCorner* b = face == SignFace::LeftBottom ? &bottom : face == SignFace::LeftTop ? &top : &right;
        const GameVar sprite = face == SignFace::LeftBottom || face == SignFace::TopRight ? v::SideSprite2 : v::SideSprite1;
        const GameVar frame = face == SignFace::LeftBottom ? v::Side1 : face == SignFace::TopRight ? v::Side2
                              : face == SignFace::LeftTop ? v::Side3 : v::Side4;
        s.Line(faceLine);
        CallScript(qvl_Script_draw_sprite_warp, s, sprite_get_texture(s, self[sprite], self[frame]), a->x, a->y,
                   a->x + a->rx, a->y + a->ry, b->x, b->y, b->x + b->rx, b->y + b->ry, self[v::Quality]);
    });
    s.Line(177);
    draw_sprite_pos(s, self[v::Top], 0, left.x + left.rx, left.y + left.ry, top.x + top.rx, top.y + top.ry,
                    right.x + right.rx, right.y + right.ry, bottom.x + bottom.rx, bottom.y + bottom.ry, 1);
    return result;
}

}  // namespace game
