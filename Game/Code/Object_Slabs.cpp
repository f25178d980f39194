// What windows, glass panes, doors and locked doors share: the depth probes that sort a slab
// against the camera by its facing, the hold that keeps its body where it stands, and its drawing
// as a pseudo-3D slab (the four side faces stretched between the floor outline and the raised one,
// farthest first, and the sprite on top).
#include <cmath>

#include "Game/Code/Blocks.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

void Slab_Looks(const Scope& s, double sideSprite1, double sideSprite2) {
    Instance self = s.self;
    self[v::SideSprite1] = sideSprite1;
    self[v::SideSprite2] = sideSprite2;
    self[v::Side1] = 0;
    self[v::Side2] = 0;
    self[v::Side3] = 0;
    self[v::Side4] = 0;
    self[v::Height] = 65;
    self[v::Depth] = -1510;
    self[v::Quality] = 5;
    self[v::Camera] = 1;
    self[v::Shadow] = 0;
    self[v::ShadowOffset] = 0;
}

void Slab_Probes(const Scope& s, int count) {
    Instance self = s.self;
    const Value x = self[b::x], y = self[b::y];
    const Value w = self[b::sprite_width], xo = self[b::sprite_xoffset], yo = self[b::sprite_yoffset];
    const Value val = self[v::val];
    const auto alongX = [&](const Value& a) { return point_distance(s, a, 0, ObjectVar(obj::obj_Camera, b::x), 0); };
    const auto alongY = [&](const Value& a) { return point_distance(s, 0, a, 0, ObjectVar(obj::obj_Camera, b::y)); };
    self[v::p1] = alongX(x - xo - val);
    self[v::p2] = alongY(y - yo - val);
    self[v::p3] = alongX(x + w - xo + val);
    // The vertical probes reach along the sprite's width, not its height.
    self[v::p4] = alongY(y + w - yo + val);
    self[v::p5] = alongY(y - w + yo - val);
    self[v::p6] = alongY(y + yo + val);
    if (count <= 6) return;
    self[v::p7] = alongX(x + xo + val);
    self[v::p8] = alongX(x - w + xo - val);
    self[v::p9] = alongY(y + yo + val);
    self[v::p10] = alongY(y - w + yo - val);
}

void Slab_ProbeDepth(const Scope& s, bool halfTurn) {
    Instance self = s.self;
    if (self[v::Rotate] == -90)
        self[b::depth] = self[v::Depth] + min(s, self[v::p1], self[v::p3]) + max(s, self[v::p6], self[v::p5]);
    else if (halfTurn && self[v::Rotate] == -180)
        self[b::depth] = self[v::Depth] + min(s, self[v::p7], self[v::p8]) + max(s, self[v::p9], self[v::p10]);
    else
        self[b::depth] = self[v::Depth] + min(s, self[v::p1], self[v::p3]) + max(s, self[v::p2], self[v::p4]);
}

void Slab_MarkCells(const Scope& s, bool forbid, double margin) {
    Instance self = s.self;
    if (self[b::room] == rm::rm_Game) return;
    const Value grid = Global()[g::Grid];
    const Value left = self[b::bbox_left] - margin, top = self[b::bbox_top] - margin;
    const Value right = self[b::bbox_right] + margin, bottom = self[b::bbox_bottom] + margin;
    if (forbid)
        mp_grid_add_rectangle(s, grid, left, top, right, bottom);
    else
        mp_grid_clear_rectangle(s, grid, left, top, right, bottom);
}

void Slab_HoldPosition(const Scope& s) {
    Instance self = s.self;
    self[b::phy_position_x] = self[b::phy_position_xprevious].Get();
    self[b::phy_position_y] = self[b::phy_position_yprevious].Get();
}

namespace {

// A corner of the 150 x 16 outline at the sprite point (lx, ly), turned about the origin.
Value CornerX(const Scope& s, double lx, double ly) {
    Instance self = s.self;
    const Value xo = self[b::sprite_xoffset], yo = self[b::sprite_yoffset];
    return self[b::x] + lengthdir_x(s, point_distance(s, xo, yo, lx, ly),
                                    point_direction(s, xo, yo, lx, ly) + self[b::image_angle]);
}
Value CornerY(const Scope& s, double lx, double ly) {
    Instance self = s.self;
    const Value xo = self[b::sprite_xoffset], yo = self[b::sprite_yoffset];
    return self[b::y] + lengthdir_y(s, point_distance(s, xo, yo, lx, ly),
                                    point_direction(s, xo, yo, lx, ly) + self[b::image_angle]);
}

// The reference point, the floor outline and its raised copy: what every slab drawing starts with.
void SlabOutline(const Scope& s) {
    Instance self = s.self;
    self[v::CenterX] = self[b::x] + lengthdir_x(s, 71, self[b::image_angle]);
    self[v::CenterY] = self[b::y] + lengthdir_y(s, 71, self[b::image_angle]);
    self[v::LeftX] = CornerX(s, 0, 0);
    self[v::LeftY] = CornerY(s, 0, 0);
    self[v::BottomX] = CornerX(s, 0, 16);
    self[v::BottomY] = CornerY(s, 0, 16);
    self[v::TopX] = CornerX(s, 150, 0);
    self[v::TopY] = CornerY(s, 150, 0);
    self[v::RightX] = CornerX(s, 150, 16);
    self[v::RightY] = CornerY(s, 150, 16);
    self[v::CX1] = Block_Lean(s, self[v::LeftX] - Block_CameraX(s));
    self[v::CY1] = Block_Lean(s, self[v::LeftY] - Block_CameraY(s));
    self[v::CX2] = Block_Lean(s, self[v::TopX] - Block_CameraX(s));
    self[v::CY2] = Block_Lean(s, self[v::TopY] - Block_CameraY(s));
    self[v::CX3] = Block_Lean(s, self[v::RightX] - Block_CameraX(s));
    self[v::CY3] = Block_Lean(s, self[v::RightY] - Block_CameraY(s));
    self[v::CX4] = Block_Lean(s, self[v::BottomX] - Block_CameraX(s));
    self[v::CY4] = Block_Lean(s, self[v::BottomY] - Block_CameraY(s));
}

// A floor corner with its lean.
struct Corner {
    GameVar x, y, cx, cy;
};
constexpr Corner kLeft{v::LeftX, v::LeftY, v::CX1, v::CY1};
constexpr Corner kTop{v::TopX, v::TopY, v::CX2, v::CY2};
constexpr Corner kRight{v::RightX, v::RightY, v::CX3, v::CY3};
constexpr Corner kBottom{v::BottomX, v::BottomY, v::CX4, v::CY4};

// One side face from corner a to corner b: the texture's left column on the floor, its right
// column on the raised outline.
void Face(const Scope& s, GameVar sprite, GameVar frame, const Corner& a, const Corner& b) {
    Instance self = s.self;
    const Value texture = sprite_get_texture(s, self[sprite], self[frame]);
    CallScript(qvl_Script_draw_sprite_warp, s, texture, self[a.x], self[a.y], self[a.x] + self[a.cx],
               self[a.y] + self[a.cy], self[b.x], self[b.y], self[b.x] + self[b.cx], self[b.y] + self[b.cy],
               self[v::Quality]);
}
// The long faces take the first side sprite, the ends the second.
void FaceLeftTop(const Scope& s) { Face(s, v::SideSprite1, v::Side3, kLeft, kTop); }
void FaceTopRight(const Scope& s) { Face(s, v::SideSprite2, v::Side2, kTop, kRight); }
void FaceLeftBottom(const Scope& s) { Face(s, v::SideSprite2, v::Side1, kLeft, kBottom); }
void FaceBottomRight(const Scope& s) { Face(s, v::SideSprite1, v::Side4, kBottom, kRight); }

void SlabTop(const Scope& s) {
    Instance self = s.self;
    draw_sprite_pos(s, self[b::sprite_index], 0, self[v::LeftX] + self[v::CX1], self[v::LeftY] + self[v::CY1],
                    self[v::TopX] + self[v::CX2], self[v::TopY] + self[v::CY2], self[v::RightX] + self[v::CX3],
                    self[v::RightY] + self[v::CY3], self[v::BottomX] + self[v::CX4], self[v::BottomY] + self[v::CY4], 1);
}

// The order of the faces for the sector that holds the camera, by the face on the camera's side.
void CameraBeyondBottomRight(const Scope& s) {
    FaceLeftTop(s);
    FaceTopRight(s);
    FaceLeftBottom(s);
    FaceBottomRight(s);
}
void CameraBeyondLeftTop(const Scope& s) {
    FaceBottomRight(s);
    FaceTopRight(s);
    FaceLeftBottom(s);
    FaceLeftTop(s);
}

}  // namespace

void Slab_Draw(const Scope& s) {
    Instance self = s.self;
    SlabOutline(s);
    self[v::PD] = point_direction(s, self[v::CenterX], self[v::CenterY], Block_CameraX(s), Block_CameraY(s));
    const Value top = point_direction(s, self[v::CenterX], self[v::CenterY], self[v::TopX], self[v::TopY]);
    const Value right = point_direction(s, self[v::CenterX], self[v::CenterY], self[v::RightX], self[v::RightY]);
    const Value bottom = point_direction(s, self[v::CenterX], self[v::CenterY], self[v::BottomX], self[v::BottomY]);
    const Value left = point_direction(s, self[v::CenterX], self[v::CenterY], self[v::LeftX], self[v::LeftY]);
    const VarRef pd = self[v::PD];
    // Each sector is tested in the form for one that crosses 0 degrees and in the plain form.
    if (bottom > right && (pd >= bottom || pd < right)) CameraBeyondBottomRight(s);
    if (bottom < right && pd >= bottom && pd < right) CameraBeyondBottomRight(s);
    if (right > top && (pd >= right || pd < top)) {
        FaceLeftBottom(s);
        FaceBottomRight(s);
        FaceLeftTop(s);
        FaceTopRight(s);
    }
    if (right < top && pd >= right && pd < top) {
        FaceLeftBottom(s);
        FaceBottomRight(s);
        FaceLeftTop(s);
        FaceTopRight(s);
    }
    if (top > left && (pd >= top || pd < left)) CameraBeyondLeftTop(s);
    if (top < left && pd >= top && pd < left) CameraBeyondLeftTop(s);
    if (left > bottom && (pd >= left || pd < bottom)) {
        FaceTopRight(s);
        FaceBottomRight(s);
        FaceLeftTop(s);
        FaceLeftBottom(s);
    }
    if (left < bottom && pd >= left && pd < bottom) {
        FaceTopRight(s);
        FaceBottomRight(s);
        FaceLeftTop(s);
        FaceLeftBottom(s);
    }
    SlabTop(s);
}

void Slab_DrawLocked(const Scope& s) {
    Instance self = s.self;
    SlabOutline(s);
    // The camera's direction in the sprite's own frame, from 0 up to 360.
    const double turned = (point_direction(s, self[v::CenterX], self[v::CenterY], Block_CameraX(s), Block_CameraY(s)) +
                           self[b::phy_rotation])
                              .Real();
    double reduced = std::fmod(turned, 360.0);
    if (reduced < 0) reduced += 360;
    if (reduced >= 360) reduced = 0;
    self[v::PD] = reduced;
    // The sector boundaries: the corners of the sprite's box seen from its origin.
    const Value sprite = self[b::sprite_index];
    const Value xo = self[b::sprite_xoffset], yo = self[b::sprite_yoffset];
    const Value top = point_direction(s, xo, yo, sprite_get_bbox_right(s, sprite), sprite_get_bbox_top(s, sprite));
    const Value right = point_direction(s, xo, yo, sprite_get_bbox_right(s, sprite), sprite_get_bbox_bottom(s, sprite));
    const Value bottom = point_direction(s, xo, yo, sprite_get_bbox_left(s, sprite), sprite_get_bbox_bottom(s, sprite));
    const Value left = point_direction(s, xo, yo, sprite_get_bbox_left(s, sprite), sprite_get_bbox_top(s, sprite));
    const VarRef pd = self[v::PD];
    if (pd >= bottom && pd < right) CameraBeyondBottomRight(s);
    if (pd >= right || pd < top) {
        FaceLeftBottom(s);
        FaceBottomRight(s);
        FaceTopRight(s);
        FaceLeftTop(s);
    }
    if (pd >= top && pd < left) CameraBeyondLeftTop(s);
    if (pd >= left && pd < bottom) {
        FaceTopRight(s);
        FaceBottomRight(s);
        FaceLeftBottom(s);
        FaceLeftTop(s);
    }
    SlabTop(s);
}

}  // namespace game
