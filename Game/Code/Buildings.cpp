// The bodies the building families and the annexes share: creation, the camera projection of the
// Step, the warped walls and the roof of the Draw, and the annexes' depth, roofs and boxes.
#include "Game/Code/Buildings.h"

#include "Game/Code/Player.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// Comparisons of the building code: the engine's comparison of two values with its epsilon, which
// orders a value of any kind (an undefined camera coordinate lies above every number).
bool AtLeast(const Value& a, const Value& b) { return Compare(a, b) >= 0; }
bool Below(const Value& a, const Value& b) { return Compare(a, b) < 0; }
bool Above(const Value& a, const Value& b) { return Compare(a, b) > 0; }

// value + n as compiled code adds a whole number: a value that is no number stays as it is.
Value AddWhole(const Value& value, int32_t n) {
    // Value_AddInt writes into `out` and `value` is left as it was, so Annex_Depth can pass its
    // building's depth without changing it.
    Value out;
    Value_AddInt(out.Raw(), value.Raw(), n);
    return out;
}

// variable-- : the old value dropped; a value that cannot count down is the operator's error.
void CountDown(const VarRef& variable) {
    // The decrement works on the local copy `now`, so the assignment at the end is what stores the
    // new count; without it rd would stay where it is and the next projection would not come.
    Value now = variable.Get(), old;
    Value_PostDecrement(old.Raw(), now.Raw());
    variable = now;
}

// The position of the instance that `Camera` names, read afresh at every use.
Value CameraX(const Scope& s) { return ObjectVar(Index(s.self[v::Camera]), b::x); }
Value CameraY(const Scope& s) { return ObjectVar(Index(s.self[v::Camera]), b::y); }

// How far a roof point at ground coordinate e leans away from the camera at c on the same axis:
// a tenth of the distance held within the object's Height, scaled by Height / divisor.
Value Lean(const Scope& s, const Value& e, const Value& c, double divisor) {
    // Height is read once and serves as both clamp bounds and as the scale, so the largest lean is
    // Height * Height / divisor. With Height 70 and divisor 70, a point 300 beyond the camera
    // leans 300 / 10 * 1 = 30, and from a distance of 700 on the lean stays at 70. A point on the
    // near side gets a negative lean, so both sides lean outward from the camera.
    const Value height = s.self[v::Height];
    return clamp(s, (e - c) / 10, Value(-height.Real()), height) * (height / divisor);
}

// The trace line of the statement that follows, where the listing numbers them.
void LineIf(Scope& s, bool numbered, int32_t line) {
    if (numbered) s.Line(line);
}

}  // namespace

// ---- Buildings ----------------------------------------------------------------------------

void Building_Create(Scope& s, const BuildingLooks& m) {
    Instance self = s.self;
    const bool numbered = m.lines != nullptr;
    // `statement` is a fixed position in the table, not a running count: a building that skips the
    // side sprites or the annex variables still finds its other lines at the same indices, so a
    // table needs all 15 entries.
    auto line = [&](int32_t statement) { LineIf(s, numbered, numbered ? m.lines[statement] : 0); };
    auto lights = [&] {
        for (int32_t n = 0; n < m.lightCount; ++n) {
            const BuildingLight& l = m.lights[n];
            // The lights have a line table of their own, indexed by light, so it must hold
            // lightCount entries whenever it is not null.
            LineIf(s, m.lightLines != nullptr, m.lightLines ? m.lightLines[n] : 0);
            Value lx = self[b::x] + l.dx1, ly = self[b::y] + l.dy1;
            if (l.dx2) lx = lx + l.dx2;
            if (l.dy2) ly = ly + l.dy2;
            // The id of the new light is dropped, so the building keeps no handle with which to
            // move or remove its lights later.
            instance_create(s, lx, ly, l.object);
        }
    };
    line(0);
    // A countdown of 0 makes the first visible Step project at once. The corners, leans and PD are
    // not set in this body, so that Step has to run before the building is first drawn.
    self[v::rd] = 0;
    // The sign of sideSprite1 decides for both sprites; when it is negative, sideSprite2 is
    // ignored too. Such a building has to be drawn with WallTextures::OwnSprite, because the other
    // choice reads the two variables skipped here.
    if (m.sideSprite1 >= 0) {
        line(1);
        self[v::SideSprite1] = m.sideSprite1;
        line(2);
        self[v::SideSprite2] = m.sideSprite2;
    }
    line(3);
    self[v::Side1] = m.side1;
    line(4);
    self[v::Side2] = m.side2;
    line(5);
    self[v::Side3] = m.side3;
    line(6);
    self[v::Side4] = m.side4;
    line(7);
    self[v::Height] = m.height;
    line(8);
    // Depth is the base to which Building_Step adds the camera's distance: a building 300 away
    // gets depth -200, one 100 away gets -400 and is drawn over it.
    self[v::Depth] = -500;
    line(9);
    self[v::Quality] = m.quality;
    line(10);
    // CameraX and CameraY read through this variable, while the depth in Building_Step reads
    // obj_Camera directly; changing Camera therefore redirects the projection and leaves the depth
    // alone.
    self[v::Camera] = 1;
    line(11);
    self[v::Shadow] = 1;
    line(12);
    self[v::ShadowOffset] = 0;
    if (!m.lightsLast) lights();
    // BuildingAnnexes reads both variables, so a building that leaves them out here must hand
    // Building_Step a null table.
    if (m.choosesAnnexes) {
        line(13);
        self[v::add] = m.add;
        line(14);
        self[v::init] = 0;
    }
    if (m.lightsLast) lights();
}

namespace {

// The one-time block: while init is 0, and only with Gfx 1, the annexes of the first value of
// 1 to `highest` that add equals; init is 1 afterwards whatever happened.
void BuildingAnnexes(Scope& s, const AnnexRows& table) {
    Instance self = s.self;
    // This runs in each Step, and init is what keeps the annexes from being made again. It is set
    // even when Gfx is not 1, so raising Gfx later adds no annexes unless something puts init back
    // to 0.
    if (!(self[v::init] == 0)) return;
    if (Global()[g::Gfx] == 1) {
        for (int32_t n = 1; n <= table.highest; ++n) {
            // An `add` that equals none of 1 to highest makes nothing, which gives a building
            // without annexes. A row whose own add is above highest can't be reached either, so
            // highest must grow along with the table.
            if (!(self[v::add] == n)) continue;
            for (int32_t k = 0; k < table.count; ++k) {
                const AnnexRow& row = table.rows[k];
                // The whole table is scanned, so the rows of one `add` need not stand together;
                // they are created in table order.
                if (row.add != n) continue;
                self[v::i] = instance_create(s, self[b::x] + row.dx, self[b::y] + row.dy, row.object);
                // The puts go through this copy of the new id. The building's `i` is overwritten
                // by the next row and ends up naming the last annex made.
                const Value annex = self[v::i];
                // The puts are written after instance_create has run the annex's Create event, so
                // they replace the defaults that event set, such as face \"up\" and par -4. An
                // annex that uses Annex_Depth needs Par in its row, because its depth is read from
                // the building that par names.
                for (int32_t p = 0; p < row.putCount; ++p) {
                    switch (row.puts[p]) {
                        case AnnexPut::X2: SetOn(annex, v::x2, self[b::x]); break;
                        case AnnexPut::Y2: SetOn(annex, v::y2, self[b::y]); break;
                        case AnnexPut::Face: SetOn(annex, v::face, Value(row.face)); break;
                        case AnnexPut::Par: SetOn(annex, v::par, self[b::id]); break;
                        case AnnexPut::Angle: SetOn(annex, b::image_angle, 90); break;
                    }
                }
            }
            break;
        }
    }
    self[v::init] = 1;
}

}  // namespace

// Depth and annexes come before the visibility test, so a hidden building keeps its depth current
// and can still make its annexes; the projection and its countdown stand still until it is visible
// again. The trace lines after the test are offsets from L, so a listing whose test sits elsewhere
// needs just another L.
void Building_Step(Scope& s, const AnnexRows* annexes, int32_t L) {
    Instance self = s.self;
    const bool numbered = L > 0;
    // 1. Depth: nearer the camera, drawn later.
    LineIf(s, numbered, 2);
    // distance_to_point measures from the building's bounding box, not its centre, so the depth
    // bottoms out at Depth itself while the camera is over the footprint.
    self[b::depth] = self[v::Depth] + distance_to_point(s, ObjectVar(obj::obj_Camera, b::x),
                                                        ObjectVar(obj::obj_Camera, b::y));
    if (annexes) BuildingAnnexes(s, *annexes);
    // 2. Only a visible building is projected.
    LineIf(s, numbered, L);
    if (!(self[b::visible] == 1)) return;
    // 3. The countdown between projections.
    LineIf(s, numbered, L + 2);
    // With OptimizeWalls at 3, one Step projects and sets rd to 3, the next three count it down to
    // 0, and the fourth projects again: one projection every OptimizeWalls + 1 visible Steps, or
    // every one at 0. The setting must be a whole number of at least 0, since a negative or
    // fractional count steps past 0 and the projection would stop for good.
    if (!(self[v::rd] == 0)) {
        LineIf(s, numbered, L + 24);
        CountDown(self[v::rd]);
        return;
    }
    // 4.
    LineIf(s, numbered, L + 3);
    self[v::CenterX] = self[b::x];
    LineIf(s, numbered, L + 4);
    self[v::CenterY] = self[b::y];
    // 5. Each edge of the roof leans away from the camera.
    LineIf(s, numbered, L + 7);
    // CX1 and CX2 belong to the left and right edges, CY1 and CY2 to the top and bottom, so four
    // numbers describe all four roof corners. Example with Height 70: a 200 wide building at x
    // 1000 with the camera at x 700 has edges at 900 and 1100, which lean 20 and 40. The roof
    // spans 920 to 1140 and is 20 wider than the footprint, which makes it look closer. The halves
    // assume that the sprite's origin is its middle.
    self[v::CX1] = Lean(s, self[b::x] - self[b::sprite_width] / 2, CameraX(s), 70);
    LineIf(s, numbered, L + 8);
    self[v::CY1] = Lean(s, self[b::y] - self[b::sprite_height] / 2, CameraY(s), 70);
    LineIf(s, numbered, L + 9);
    self[v::CX2] = Lean(s, self[b::x] + self[b::sprite_width] / 2, CameraX(s), 70);
    LineIf(s, numbered, L + 10);
    self[v::CY2] = Lean(s, self[b::y] + self[b::sprite_height] / 2, CameraY(s), 70);
    // 6. Where each wall starts on the footprint.
    LineIf(s, numbered, L + 12);
    // The left and top walls both start at the top left corner, the bottom wall at the bottom left
    // and the right wall at the top right. BuildingWall reaches the far end of a wall by adding
    // the sprite's width or height, so these must stay the left or upper ends.
    self[v::LeftX] = self[b::x] - self[b::sprite_width] / 2;
    LineIf(s, numbered, L + 13);
    self[v::LeftY] = self[b::y] - self[b::sprite_height] / 2;
    LineIf(s, numbered, L + 14);
    self[v::BottomX] = self[b::x] - self[b::sprite_width] / 2;
    LineIf(s, numbered, L + 15);
    self[v::BottomY] = self[b::y] + self[b::sprite_height] / 2;
    LineIf(s, numbered, L + 16);
    self[v::TopX] = self[b::x] - self[b::sprite_width] / 2;
    LineIf(s, numbered, L + 17);
    self[v::TopY] = self[b::y] - self[b::sprite_height] / 2;
    LineIf(s, numbered, L + 18);
    self[v::RightX] = self[b::x] + self[b::sprite_width] / 2;
    LineIf(s, numbered, L + 19);
    self[v::RightY] = self[b::y] - self[b::sprite_height] / 2;
    // 7. The direction to the camera chooses the walls.
    LineIf(s, numbered, L + 21);
    // PD counts anticlockwise on screen: 0 is a camera to the right, 90 above, 180 to the left and
    // 270 below. The Draw bodies pick their walls from this stored value, so walls and leans
    // always come from the same projection.
    self[v::PD] = point_direction(s, self[v::CenterX], self[v::CenterY], CameraX(s), CameraY(s));
    // 8.
    LineIf(s, numbered, L + 22);
    // Reloaded after the projection is complete; this is what starts the countdown tested above.
    self[v::rd] = Global()[g::OptimizeWalls].Get();
}

namespace {

// Names the side of the footprint, and with it the corner variables, leans and Side image that
// BuildingWall uses.
enum class Wall { Left, Right, Top, Bottom };

// One wall: the texture image laid a quarter turn, its left column on the footprint edge and its
// right column on the roof edge, cut into Quality bands.
void BuildingWall(Scope& s, Wall wall, WallTextures textures) {
    // The four points run ground start, roof start, ground end, roof end. A roof point is its
    // ground point plus the leans of the two edges that meet there, so neighbouring walls and the
    // roof share the same corners and leave no gap. For the left wall both roof points take CX1,
    // the first with CY1 and the second with CY2.
    Instance self = s.self;
    const bool own = textures == WallTextures::OwnSprite;
    const Value w = self[b::sprite_width], h = self[b::sprite_height];
    Value sprite, image, x1, y1, x2, y2, x3, y3, x4, y4;
    // Side1 to Side4 are image numbers for left, right, top and bottom. They index the building's
    // own sprite or the side sprite, so they must suit whichever source the building's Draw
    // passes.
    switch (wall) {
        case Wall::Left:
            sprite = own ? self[b::sprite_index] : self[v::SideSprite2];
            image = self[v::Side1];
            x1 = self[v::LeftX], y1 = self[v::LeftY];
            x2 = self[v::LeftX] + self[v::CX1], y2 = self[v::LeftY] + self[v::CY1];
            x3 = self[v::LeftX], y3 = self[v::LeftY] + h;
            x4 = self[v::LeftX] + self[v::CX1], y4 = (self[v::LeftY] + self[v::CY2]) + h;
            break;
        case Wall::Right:
            sprite = own ? self[b::sprite_index] : self[v::SideSprite2];
            image = self[v::Side2];
            x1 = self[v::RightX], y1 = self[v::RightY];
            x2 = self[v::RightX] + self[v::CX2], y2 = self[v::RightY] + self[v::CY1];
            x3 = self[v::RightX], y3 = self[v::RightY] + h;
            x4 = self[v::RightX] + self[v::CX2], y4 = (self[v::RightY] + h) + self[v::CY2];
            break;
        case Wall::Top:
            sprite = own ? self[b::sprite_index] : self[v::SideSprite1];
            image = self[v::Side3];
            x1 = self[v::TopX], y1 = self[v::TopY];
            x2 = self[v::TopX] + self[v::CX1], y2 = self[v::TopY] + self[v::CY1];
            x3 = self[v::TopX] + w, y3 = self[v::TopY];
            x4 = (self[v::TopX] + w) + self[v::CX2], y4 = self[v::TopY] + self[v::CY1];
            break;
        case Wall::Bottom:
            sprite = own ? self[b::sprite_index] : self[v::SideSprite1];
            image = self[v::Side4];
            x1 = self[v::BottomX], y1 = self[v::BottomY];
            x2 = self[v::BottomX] + self[v::CX1], y2 = self[v::BottomY] + self[v::CY2];
            x3 = self[v::BottomX] + w, y3 = self[v::BottomY];
            x4 = (self[v::BottomX] + w) + self[v::CX2], y4 = self[v::BottomY] + self[v::CY2];
            break;
    }
    const Value texture = sprite_get_texture(s, sprite, image);
    CallScript(qvl_Script_draw_sprite_warp, s, texture, x1, y1, x2, y2, x3, y3, x4, y4, self[v::Quality]);
}

// The roof: image 0 of the building's sprite over the footprint with its edges moved.
void BuildingRoof(Scope& s) {
    Instance self = s.self;
    // The corners go in as top left, top right, bottom right, bottom left. The third is built from
    // BottomX plus the sprite's width, since no variable holds the bottom right corner; the final
    // 1 is full opacity.
    draw_sprite_pos(s, self[b::sprite_index], 0, self[v::LeftX] + self[v::CX1], self[v::LeftY] + self[v::CY1],
                    self[v::RightX] + self[v::CX2], self[v::RightY] + self[v::CY1],
                    (self[v::BottomX] + self[v::CX2]) + self[b::sprite_width], self[v::BottomY] + self[v::CY2],
                    self[v::BottomX] + self[v::CX1], self[v::BottomY] + self[v::CY2], 1);
}

}  // namespace

// Uses the leans, corners and PD that the last projecting Step left behind. Each quadrant includes
// its lower bound and excludes its upper one, so a PD from 0 up to 360 falls in exactly one and
// two walls are drawn.
void Building_DrawTwoWalls(Scope& s, WallTextures textures, int32_t roofLine) {
    Instance self = s.self;
    const bool numbered = roofLine > 0;
    auto pd = [&] { return self[v::PD].Get(); };
    // The second wall is painted over the first, so the caller passes the wall that faces the
    // camera more squarely as the second.
    auto two = [&](Wall first, int32_t firstLine, Wall second, int32_t secondLine) {
        LineIf(s, numbered, firstLine);
        BuildingWall(s, first, textures);
        LineIf(s, numbered, secondLine);
        BuildingWall(s, second, textures);
    };
    // Camera down and to the left, down and to the right, up and to the left, up and to the right.
    LineIf(s, numbered, 2);
    if (AtLeast(pd(), 180) && Below(pd(), 270)) {
        LineIf(s, numbered, 4);
        // The quadrant is split at its diagonal. At PD 200 the camera is mostly to the left, so
        // Bottom is drawn first and Left over it; at PD 250 it is mostly below and the order is
        // reversed.
        if (AtLeast(pd(), 225)) two(Wall::Left, 6, Wall::Bottom, 7);
        else two(Wall::Bottom, 11, Wall::Left, 12);
    }
    LineIf(s, numbered, 15);
    if (AtLeast(pd(), 270) && Below(pd(), 360)) {
        LineIf(s, numbered, 17);
        if (AtLeast(pd(), 315)) two(Wall::Bottom, 19, Wall::Right, 20);
        else two(Wall::Right, 24, Wall::Bottom, 25);
    }
    LineIf(s, numbered, 28);
    if (AtLeast(pd(), 90) && Below(pd(), 180)) {
        LineIf(s, numbered, 30);
        if (Below(pd(), 135)) two(Wall::Left, 32, Wall::Top, 33);
        else two(Wall::Top, 37, Wall::Left, 38);
    }
    LineIf(s, numbered, 41);
    if (AtLeast(pd(), 0) && Below(pd(), 90)) {
        LineIf(s, numbered, 43);
        if (Below(pd(), 45)) two(Wall::Top, 45, Wall::Right, 46);
        else two(Wall::Right, 50, Wall::Top, 51);
    }
    // The roof has to come after the walls, because it covers whatever they draw inside its
    // outline.
    LineIf(s, numbered, roofLine);
    BuildingRoof(s);
}

// A long building's corners don't lie on the diagonals, so the fixed 45 degree cuts of
// Building_DrawTwoWalls would change walls at the wrong place; here the corner directions are the
// cuts. The wall opposite the camera is left out, and the one facing it is drawn last.
void Building_DrawThreeWalls(Scope& s, bool numbered) {
    Instance self = s.self;
    // The textures come from SideSprite1 and SideSprite2 without a choice, so a building drawn
    // this way needs side sprites in its looks.
    constexpr WallTextures kSides = WallTextures::SideSprites;
    // The direction from the sprite's origin to one corner of its bounding box.
    auto corner = [&](const FunctionSlot& xEdge, const FunctionSlot& yEdge) {
        // The directions are taken in the sprite's own frame, so they depend on its origin and
        // collision box and not on where the building stands. With corners 200 to either side of
        // the origin and 50 above and below it, they are about 14, 166, 194 and 346 degrees.
        const Value ox = self[b::sprite_xoffset], oy = self[b::sprite_yoffset];
        const Value y = Call(yEdge, s, self[b::sprite_index]);
        const Value x = Call(xEdge, s, self[b::sprite_index]);
        return point_direction(s, ox, oy, x, y);
    };
    LineIf(s, numbered, 6);
    const Value topRight = corner(slot::sprite_get_bbox_right, slot::sprite_get_bbox_top);
    LineIf(s, numbered, 7);
    const Value bottomRight = corner(slot::sprite_get_bbox_right, slot::sprite_get_bbox_bottom);
    LineIf(s, numbered, 8);
    const Value bottomLeft = corner(slot::sprite_get_bbox_left, slot::sprite_get_bbox_bottom);
    LineIf(s, numbered, 9);
    const Value topLeft = corner(slot::sprite_get_bbox_left, slot::sprite_get_bbox_top);
    auto pd = [&] { return self[v::PD].Get(); };
    auto three = [&](Wall a, Wall b2, Wall c, int32_t firstLine) {
        LineIf(s, numbered, firstLine);
        BuildingWall(s, a, kSides);
        LineIf(s, numbered, firstLine + 1);
        BuildingWall(s, b2, kSides);
        LineIf(s, numbered, firstLine + 2);
        BuildingWall(s, c, kSides);
    };
    // Camera below, right of, above and left of the building: the two walls beside that face,
    // then the face itself; the four tests stand on their own.
    LineIf(s, numbered, 11);
    // The tests expect topRight < topLeft < bottomLeft < bottomRight, which holds while the origin
    // lies inside the bounding box. With the cuts at 14, 166, 194 and 346, PD 300 passes this one
    // alone and draws Right, Left, then Bottom.
    if (AtLeast(pd(), bottomLeft) && Below(pd(), bottomRight)) three(Wall::Right, Wall::Left, Wall::Bottom, 14);
    LineIf(s, numbered, 19);
    // This sector runs across 0, from bottomRight through 360 to topRight, so it needs \"or\"
    // where the other three use \"and\". With cuts at 346 and 14, both 350 and 5 belong to it.
    if (AtLeast(pd(), bottomRight) || Below(pd(), topRight)) three(Wall::Top, Wall::Bottom, Wall::Right, 22);
    LineIf(s, numbered, 26);
    if (AtLeast(pd(), topRight) && Below(pd(), topLeft)) three(Wall::Right, Wall::Left, Wall::Top, 29);
    LineIf(s, numbered, 33);
    if (AtLeast(pd(), topLeft) && Below(pd(), bottomLeft)) three(Wall::Top, Wall::Bottom, Wall::Left, 36);
    LineIf(s, numbered, 46);
    BuildingRoof(s);
}

// ---- Annexes ------------------------------------------------------------------------------

void Annex_Depth(Scope& s, double marginX, double marginY, double front) {
    Instance self = s.self;
    const Value face = self[v::face];
    Value camera, edge;
    bool beyondWhenAbove;
    // The edge is the annex's side toward the building: its left side for face \"right\". At x 500
    // with width 40 and no margin the edge is 480, so a camera at x 490 brings the annex to the
    // front, and one at 480 or less leaves it behind the building.
    if (face == "right") {
        camera = ObjectVar(obj::obj_Camera, b::x);
        edge = (self[b::x] - marginX) - self[b::sprite_width] / 2;
        beyondWhenAbove = true;
    } else if (face == "left") {
        camera = ObjectVar(obj::obj_Camera, b::x);
        edge = (self[b::x] + marginX) + self[b::sprite_width] / 2;
        beyondWhenAbove = false;
    } else if (face == "up") {
        camera = ObjectVar(obj::obj_Camera, b::y);
        edge = (self[b::y] + marginY) + self[b::sprite_height] / 2;
        beyondWhenAbove = false;
    } else if (face == "down") {
        camera = ObjectVar(obj::obj_Camera, b::y);
        edge = (self[b::y] - marginY) - self[b::sprite_height] / 2;
        beyondWhenAbove = true;
    } else {
        // Any other face leaves the depth as it was.
        return;
    }
    if (beyondWhenAbove ? Above(camera, edge) : Below(camera, edge)) {
        self[b::depth] = front;
    } else {
        // A greater depth is drawn earlier, so one more than the building's depth puts the annex
        // directly behind it. The value is read anew each time because the building's depth
        // follows the camera.
        self[b::depth] = AddWhole(GetOn(self[v::par], b::depth), 1);
    }
}

namespace {

// The own-perspective annex's roof: each edge leans from the camera by Height / 100.
void AnnexOwnProject(Scope& s) {
    // The same projection as in Building_Step with a divisor of 100. TopX, TopY and PD are not
    // worked out, since AnnexQuad draws a single quad from the left, right and bottom corners.
    // With the Height of 200 set in AnnexOwn_Create, an edge 300 from the camera leans 30 * 2 =
    // 60.
    Instance self = s.self;
    self[v::CX1] = Lean(s, self[b::x] - self[b::sprite_width] / 2, CameraX(s), 100);
    self[v::CY1] = Lean(s, self[b::y] - self[b::sprite_height] / 2, CameraY(s), 100);
    self[v::CX2] = Lean(s, self[b::x] + self[b::sprite_width] / 2, CameraX(s), 100);
    self[v::CY2] = Lean(s, self[b::y] + self[b::sprite_height] / 2, CameraY(s), 100);
    self[v::LeftX] = self[b::x] - self[b::sprite_width] / 2;
    self[v::LeftY] = self[b::y] - self[b::sprite_height] / 2;
    self[v::BottomX] = self[b::x] - self[b::sprite_width] / 2;
    self[v::BottomY] = self[b::y] + self[b::sprite_height] / 2;
    self[v::RightX] = self[b::x] + self[b::sprite_width] / 2;
    self[v::RightY] = self[b::y] - self[b::sprite_height] / 2;
}

// The lifted quad of an annex, upright for one face and turned half a turn for the other.
void AnnexQuad(Scope& s, const char* upright, const char* turned, bool numbered) {
    Instance self = s.self;
    LineIf(s, numbered, 25);
    // An annex whose face is neither of the two names is not drawn at all, so a building's row
    // must give it one of the faces its Draw passes.
    const bool up = self[v::face] == upright;
    if (!up) {
        LineIf(s, numbered, 29);
        if (!(self[v::face] == turned)) return;
    }
    LineIf(s, numbered, up ? 27 : 31);
    // The points are the raised top left, top right, bottom right and bottom left corners, in the
    // order draw_sprite_pos takes them.
    const Value p1x = self[v::LeftX] + self[v::CX1], p1y = self[v::LeftY] + self[v::CY1];
    const Value p2x = self[v::RightX] + self[v::CX2], p2y = self[v::RightY] + self[v::CY1];
    const Value p3x = (self[v::BottomX] + self[v::CX2]) + self[b::sprite_width], p3y = self[v::BottomY] + self[v::CY2];
    const Value p4x = self[v::BottomX] + self[v::CX1], p4y = self[v::BottomY] + self[v::CY2];
    // Both calls cover the same area. Starting the list at the third point puts the image's top
    // left on the bottom right corner, which turns it by 180 degrees without touching image_angle.
    if (up) draw_sprite_pos(s, self[b::sprite_index], 0, p1x, p1y, p2x, p2y, p3x, p3y, p4x, p4y, 1);
    else draw_sprite_pos(s, self[b::sprite_index], 0, p3x, p3y, p4x, p4y, p1x, p1y, p2x, p2y, 1);
}

}  // namespace

// Height and Camera must be set before AnnexOwnProject, which reads both. Projecting here gives
// the Draw valid corners even before the first Step; face and par are defaults that the building
// replaces right after creation.
void AnnexOwn_Create(Scope& s) {
    Instance self = s.self;
    self[v::rd] = 0;
    self[v::Height] = 200;
    self[v::Camera] = obj::obj_Camera;
    self[v::Shadow] = 0;
    self[v::face] = "up";
    self[v::par] = -4;
    AnnexOwnProject(s);
}

// The projection has the same countdown as the buildings, while Annex_Depth runs even for a hidden
// annex. The front depth of -8000 is far below the base of -500 that Building_Create gives a
// building, so an annex brought forward is drawn over it.
void AnnexOwn_Step(Scope& s) {
    Instance self = s.self;
    if (self[b::visible] == 1) {
        if (self[v::rd] == 0) {
            AnnexOwnProject(s);
            self[v::rd] = Global()[g::OptimizeWalls].Get();
        } else {
            CountDown(self[v::rd]);
        }
    }
    Annex_Depth(s, 0, 0, -8000);
}

// Draws from the corners stored by the last projection and works out nothing itself.
void AnnexOwn_Draw(Scope& s, const char* upright, const char* turned) { AnnexQuad(s, upright, turned, false); }

// No rd and no projection here, unlike AnnexOwn_Create: AnnexFlat_Draw works out the corners in
// every draw.
void AnnexFlat_Create(Scope& s) {
    Instance self = s.self;
    self[v::Height] = 200;
    self[v::Camera] = 1;
    self[v::Shadow] = 0;
    self[v::face] = "up";
    self[v::par] = -4;
}

// Needs no earlier Step, because leans and corners are made fresh before the quad is drawn. A
// smaller divisor lifts more: at Height 200, a divisor of 100 doubles the clamped tenth of the
// distance and 200 leaves it as it is.
void AnnexFlat_Draw(Scope& s, double divisor, const char* upright, const char* turned, bool numbered) {
    Instance self = s.self;
    LineIf(s, numbered, 4);
    LineIf(s, numbered, 7);
    self[v::CX1] = Lean(s, self[b::x] - self[b::sprite_width] / 2, CameraX(s), divisor);
    LineIf(s, numbered, 8);
    self[v::CY1] = Lean(s, self[b::y] - self[b::sprite_height] / 2, CameraY(s), divisor);
    LineIf(s, numbered, 9);
    self[v::CX2] = Lean(s, self[b::x] + self[b::sprite_width] / 2, CameraX(s), divisor);
    LineIf(s, numbered, 10);
    self[v::CY2] = Lean(s, self[b::y] + self[b::sprite_height] / 2, CameraY(s), divisor);
    LineIf(s, numbered, 12);
    self[v::LeftX] = self[b::x] - self[b::sprite_width] / 2;
    self[v::LeftY] = self[b::y] - self[b::sprite_height] / 2;
    self[v::BottomX] = self[b::x] - self[b::sprite_width] / 2;
    self[v::BottomY] = self[b::y] + self[b::sprite_height] / 2;
    self[v::RightX] = self[b::x] + self[b::sprite_width] / 2;
    self[v::RightY] = self[b::y] - self[b::sprite_height] / 2;
    AnnexQuad(s, upright, turned, numbered);
}

// The annex's own sprite serves as the roof and as the texture of the top and bottom sides, and
// sideSprite covers the left and right ones. image_speed 0 stops the engine's animation, so the
// blinking comes from the Side images that AnnexBlock_Alarm switches.
void AnnexBlock_Create(Scope& s, double sideSprite, double firstDelay, double height) {
    Instance self = s.self;
    self[v::Shadow] = 0;
    self[v::Top] = self[b::sprite_index].Get();
    self[v::SideSprite1] = self[b::sprite_index].Get();
    self[v::SideSprite2] = sideSprite;
    self[v::Side1] = 0;
    self[v::Side2] = 0;
    self[v::Side3] = 0;
    self[v::Side4] = 0;
    self[b::image_speed] = 0;
    self[v::img] = 0;
    // The first delay is separate from the repeating one, so annexes with the same rhythm can
    // start out of step with each other.
    self[b::alarm][0] = firstDelay;
    self[v::Height] = height;
    self[v::Quality] = 50;
    self[v::Camera] = 1;
    self[v::face] = "up";
    self[v::par] = -4;
}

// `img` holds the frame to show next. Starting at 0, the first alarm shows frame 0, which Create
// had already set, and stores 1; the second shows frame 1 and stores 0. The first visible change
// therefore comes firstDelay + delay steps after creation.
void AnnexBlock_Alarm(Scope& s, double delay) {
    Instance self = s.self;
    const double frame = self[v::img] == 0 ? 0 : 1;
    self[v::img] = 1 - frame;
    self[v::Side1] = frame;
    self[v::Side2] = frame;
    self[v::Side3] = frame;
    self[v::Side4] = frame;
    // An alarm fires once, so it must be set again here for the blinking to go on.
    self[b::alarm][0] = delay;
}

namespace {

// One side of the box between ground corners A and B and their raised twins: the image's left
// column on the ground edge, its right column on the raised edge.
struct BoxFace {
    // The fields name instance variables rather than hold values, so the constant tables below
    // serve every annex and AnnexBoxFace reads the current numbers when it draws.
    GameVar ax, ay, acx, acy, bx, by, bcx, bcy, sprite, image;
};
// In the box the corner names differ from the buildings': Left is the image's top left corner, Top
// its top right, Right its bottom right and Bottom its bottom left, with leans 1, 2, 3 and 4 in
// that order. The left side therefore runs from Left to Bottom.
constexpr BoxFace kBoxLeft{v::LeftX, v::LeftY, v::CX1, v::CY1, v::BottomX, v::BottomY, v::CX4, v::CY4, v::SideSprite2, v::Side1};
constexpr BoxFace kBoxRight{v::TopX, v::TopY, v::CX2, v::CY2, v::RightX, v::RightY, v::CX3, v::CY3, v::SideSprite2, v::Side2};
constexpr BoxFace kBoxTop{v::LeftX, v::LeftY, v::CX1, v::CY1, v::TopX, v::TopY, v::CX2, v::CY2, v::SideSprite1, v::Side3};
constexpr BoxFace kBoxBottom{v::BottomX, v::BottomY, v::CX4, v::CY4, v::RightX, v::RightY, v::CX3, v::CY3, v::SideSprite1, v::Side4};

void AnnexBoxFace(Scope& s, const BoxFace& f) {
    Instance self = s.self;
    const Value x2 = self[f.ax] + self[f.acx], y2 = self[f.ay] + self[f.acy];
    const Value x4 = self[f.bx] + self[f.bcx], y4 = self[f.by] + self[f.bcy];
    const Value texture = sprite_get_texture(s, self[f.sprite], self[f.image]);
    CallScript(qvl_Script_draw_sprite_warp, s, texture, self[f.ax], self[f.ay], x2, y2, self[f.bx], self[f.by], x4, y4,
               self[v::Quality]);
}

}  // namespace

// Works out everything in the draw itself, in an order that matters: the shift away from the
// camera, the turned ground corners, their leans, then the camera's sector, which picks two sides.
// Being a turned box, it gives each corner its own pair of leans instead of sharing them per edge.
void AnnexBlock_Draw(Scope& s, double reach, int32_t roofLine) {
    Instance self = s.self;
    const bool numbered = roofLine > 0;
    auto line = [&](int32_t n) { LineIf(s, numbered, n); };
    // The footprint moves a sixth of the way to the camera's box away from the camera.
    line(4);
    // This `pd` is the direction from the annex's position and sets the shift; the later `PD`
    // starts from the shifted centre and picks the sides. They are separate variables.
    self[v::pd] = point_direction(s, self[b::x], self[b::y], ObjectVar(obj::obj_Camera, b::x),
                                  ObjectVar(obj::obj_Camera, b::y));
    line(5);
    // Halved here and divided by 3 below, which makes the sixth. With a gap of 500 to the camera's
    // box, a reach of 100 and the camera straight to the right, dist is 300 and the footprint
    // moves 100 to the left.
    self[v::dist] = (distance_to_object(s, obj::obj_Camera) + reach) / 2;
    line(6);
    self[v::dx0] = lengthdir_x(s, self[v::dist], self[v::pd]);
    line(7);
    self[v::dy0] = lengthdir_y(s, self[v::dist], self[v::pd]);
    line(15);
    self[v::SW] = Call(slot::sprite_get_width, s, self[v::Top]);
    line(16);
    self[v::SH] = Call(slot::sprite_get_height, s, self[v::Top]);
    line(18);
    self[v::CenterX] = self[b::x] - self[v::dx0] / 3;
    line(19);
    self[v::CenterY] = self[b::y] - self[v::dy0] / 3;
    line(20);
    self[v::SpriteYoffset] = Call(slot::sprite_get_yoffset, s, self[v::Top]);
    line(21);
    self[v::SpriteXoffset] = Call(slot::sprite_get_xoffset, s, self[v::Top]);
    // The ground corners: frame points of Top turned by image_angle about its origin.
    auto cornerX = [&](const Value& u, const Value& v2) {
        // The frame point becomes a distance and a direction from the origin, and image_angle is
        // added to the direction. With the origin at (20, 10) and image_angle 90, the frame corner
        // (0, 0) lies 22.4 away at 153.4 degrees; turned to 243.4 it lands 10 left of and 20 below
        // the annex's position, before the shift.
        const Value r = point_distance(s, self[v::SpriteXoffset], self[v::SpriteYoffset], u, v2);
        const Value a = point_direction(s, self[v::SpriteXoffset], self[v::SpriteYoffset], u, v2) + self[b::image_angle];
        return (self[b::x] + lengthdir_x(s, r, a)) - self[v::dx0] / 3;
    };
    auto cornerY = [&](const Value& u, const Value& v2) {
        const Value r = point_distance(s, self[v::SpriteXoffset], self[v::SpriteYoffset], u, v2);
        const Value a = point_direction(s, self[v::SpriteXoffset], self[v::SpriteYoffset], u, v2) + self[b::image_angle];
        return (self[b::y] + lengthdir_y(s, r, a)) - self[v::dy0] / 3;
    };
    line(23);
    // These four must be complete before the leans and sector directions below, which are all
    // measured from the shifted corners.
    self[v::LeftX] = cornerX(0, 0);
    line(24);
    self[v::LeftY] = cornerY(0, 0);
    line(25);
    self[v::BottomX] = cornerX(0, self[v::SH]);
    line(26);
    self[v::BottomY] = cornerY(0, self[v::SH]);
    line(27);
    self[v::TopX] = cornerX(self[v::SW], 0);
    line(28);
    self[v::TopY] = cornerY(self[v::SW], 0);
    line(29);
    self[v::RightX] = cornerX(self[v::SW], self[v::SH]);
    line(30);
    self[v::RightY] = cornerY(self[v::SW], self[v::SH]);
    // The roof: every corner raised away from the camera.
    line(32);
    const Value heightDivisor = 150;
    line(33);
    const Value offsetDivisor = 10;
    auto lean = [&](const VarRef& ground, const Value& camera) {
        // The rule of Lean with a divisor of 150: at Height 75, a corner 300 from the camera leans
        // 30 * 0.5 = 15, and the tenth of the distance is capped at 75 from 750 on.
        const Value height = self[v::Height];
        return clamp(s, (ground - camera) / offsetDivisor, Value(-height.Real()), height) * (height / heightDivisor);
    };
    line(37);
    self[v::CX1] = lean(self[v::LeftX], CameraX(s));
    line(38);
    self[v::CY1] = lean(self[v::LeftY], CameraY(s));
    line(39);
    self[v::CX2] = lean(self[v::TopX], CameraX(s));
    line(40);
    self[v::CY2] = lean(self[v::TopY], CameraY(s));
    line(41);
    self[v::CX3] = lean(self[v::RightX], CameraX(s));
    line(42);
    self[v::CY3] = lean(self[v::RightY], CameraY(s));
    line(43);
    self[v::CX4] = lean(self[v::BottomX], CameraX(s));
    line(44);
    self[v::CY4] = lean(self[v::BottomY], CameraY(s));
    line(46);
    // Taken from the same shifted centre as the four corner directions below; a different starting
    // point would make the sector tests disagree with the box as drawn.
    self[v::PD] = point_direction(s, self[v::CenterX], self[v::CenterY], CameraX(s), CameraY(s));
    // The directions from the centre to the ground corners bound the four faces' sectors.
    line(50);
    // For an unturned square these are 45 for Top, 315 for Right, 225 for Bottom and 135 for Left.
    // image_angle turns them all, so any of the four sectors may be the one that crosses 0, which
    // is why each has a wrapping test.
    const Value toTop = point_direction(s, self[v::CenterX], self[v::CenterY], self[v::TopX], self[v::TopY]);
    line(51);
    const Value toRight = point_direction(s, self[v::CenterX], self[v::CenterY], self[v::RightX], self[v::RightY]);
    line(52);
    const Value toBottom = point_direction(s, self[v::CenterX], self[v::CenterY], self[v::BottomX], self[v::BottomY]);
    line(53);
    const Value toLeft = point_direction(s, self[v::CenterX], self[v::CenterY], self[v::LeftX], self[v::LeftY]);
    auto pd = [&] { return self[v::PD].Get(); };
    auto two = [&](const BoxFace& first, int32_t firstLine, const BoxFace& second, int32_t secondLine) {
        line(firstLine);
        AnnexBoxFace(s, first);
        line(secondLine);
        AnnexBoxFace(s, second);
    };
    // Each sector: its wrapping case (it crosses 0) first, its plain case only when that fails.
    // Bottom face's sector.
    line(55);
    if (Above(toBottom, toRight) && (AtLeast(pd(), toBottom) || Below(pd(), toRight))) {
        two(kBoxLeft, 59, kBoxBottom, 60);
    } else {
        line(63);
        // The plain case needs strictly ordered bounds, so if the two corner directions are equal,
        // neither case draws anything for this face.
        if (Below(toBottom, toRight) && AtLeast(pd(), toBottom) && Below(pd(), toRight)) {
            line(65);
            // The sector is halved to choose the neighbour. For the unturned square it runs from
            // 225 to 315 with its middle at 270: PD 250 draws Left and then Bottom, PD 300 draws
            // Right and then Bottom.
            if (AtLeast(pd(), toBottom) && Below(pd(), toBottom + (toRight - toBottom) / 2))
                two(kBoxLeft, 69, kBoxBottom, 70);
            else two(kBoxRight, 75, kBoxBottom, 77);
        }
    }
    // Right face's sector.
    line(81);
    if (Above(toRight, toTop) && (AtLeast(pd(), toRight) || Below(pd(), toTop))) {
        line(83);
        if (AtLeast(pd(), toRight) && Below(pd(), toRight + (toRight - toTop) / 2))
            two(kBoxBottom, 86, kBoxRight, 88);
        else two(kBoxTop, 94, kBoxRight, 95);
    } else {
        line(99);
        if (Below(toRight, toTop) && AtLeast(pd(), toRight) && Below(pd(), toTop)) {
            line(101);
            if (AtLeast(pd(), toRight) && Below(pd(), toRight + 90)) two(kBoxBottom, 104, kBoxRight, 106);
            else two(kBoxTop, 112, kBoxRight, 113);
        }
    }
    // Top face's sector.
    line(117);
    if (Above(toTop, toLeft) && (AtLeast(pd(), toTop) || Below(pd(), toLeft))) {
        two(kBoxLeft, 121, kBoxTop, 122);
    } else {
        line(125);
        if (Below(toTop, toLeft) && AtLeast(pd(), toTop) && Below(pd(), toLeft)) {
            line(127);
            // The same halving for the top: between 45 and 135, PD 60 draws Right first and PD 120
            // draws Left first, with Top over either.
            if (AtLeast(pd(), toTop) && Below(pd(), toTop + (toLeft - toTop) / 2))
                two(kBoxRight, 130, kBoxTop, 132);
            else two(kBoxLeft, 138, kBoxTop, 139);
        }
    }
    // Left face's sector.
    line(143);
    if (Above(toLeft, toBottom) && (AtLeast(pd(), toLeft) || Below(pd(), toBottom))) {
        line(145);
        if (AtLeast(pd(), toLeft) && Below(pd(), toLeft + 90)) two(kBoxTop, 149, kBoxLeft, 150);
        else two(kBoxBottom, 155, kBoxLeft, 157);
    } else {
        line(161);
        if (Below(toLeft, toBottom) && AtLeast(pd(), toLeft) && Below(pd(), toBottom)) {
            line(163);
            // Between 135 and 225 the middle is 180, so PD 150 draws Top before Left and PD 200
            // draws Bottom before Left.
            if (AtLeast(pd(), toLeft) && Below(pd(), toLeft + (toBottom - toLeft) / 2))
                two(kBoxTop, 167, kBoxLeft, 168);
            else two(kBoxBottom, 173, kBoxLeft, 175);
        }
    }
    // The roof, always and last.
    line(roofLine);
    // The points follow the image's corners clockwise from its top left, which here means Left,
    // Top, Right, Bottom. Since the corners are already turned by image_angle, the roof needs no
    // rotation of its own.
    draw_sprite_pos(s, self[v::Top], 0, self[v::LeftX] + self[v::CX1], self[v::LeftY] + self[v::CY1],
                    self[v::TopX] + self[v::CX2], self[v::TopY] + self[v::CY2], self[v::RightX] + self[v::CX3],
                    self[v::RightY] + self[v::CY3], self[v::BottomX] + self[v::CX4], self[v::BottomY] + self[v::CY4], 1);
}

}  // namespace game
