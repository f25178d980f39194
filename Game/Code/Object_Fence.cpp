// The fence panel of the streets and the fight club: a thin box that stands up in the pseudo-3D
// view, its top pushed away from the camera, three of its four side faces drawn as warped quads
// and its top drawn last over the raised outline.
#include "Game/Code/Props.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

QVL_FUNCTION(qvl_Object_obj_Fence1_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    self[v::Shadow] = 0;
    self[v::ShadowSprite] = spr_PoleShadow;
    self[v::Top] = self[b::sprite_index].Get();
    self[v::SideSprite1] = self[b::sprite_index].Get();
    self[v::SideSprite2] = spr_Fence1;
    self[v::Side1] = 0;
    self[v::Side2] = 0;
    self[v::Side3] = 0;
    self[v::Side4] = 0;
    self[v::Height] = 500;
    self[v::Depth] = self[b::depth].Get();
    self[v::Quality] = 50;
    self[v::Camera] = obj::obj_Camera;
    self[v::Height4] = 0;
    self[v::Height5] = 700;
    self[v::val] = -70;
    return result;
}

namespace {

// A corner of the Top sprite's rectangle: its pixel and its variables.
struct FenceCorner {
    int px, py;  // 0 or 1: left or right, top or bottom of the sprite
    GameVar x, y, cx, cy;
};
// Left, Top, Right, Bottom: top offsets 1 to 4.
const FenceCorner kFenceLeft{0, 0, v::LeftX, v::LeftY, v::CX1, v::CY1};
const FenceCorner kFenceTop{1, 0, v::TopX, v::TopY, v::CX2, v::CY2};
const FenceCorner kFenceRight{1, 1, v::RightX, v::RightY, v::CX3, v::CY3};
const FenceCorner kFenceBottom{0, 1, v::BottomX, v::BottomY, v::CX4, v::CY4};

// A side face: its texture sprite and frame, and the two corners of its ground edge.
struct FenceFace {
    GameVar sprite, frame;
    const FenceCorner *a, *b;
};
const FenceFace kFenceFaces[4] = {{v::SideSprite2, v::Side1, &kFenceLeft, &kFenceBottom},
                        {v::SideSprite2, v::Side2, &kFenceTop, &kFenceRight},
                        {v::SideSprite1, v::Side3, &kFenceLeft, &kFenceTop},
                        {v::SideSprite1, v::Side4, &kFenceBottom, &kFenceRight}};

void DrawFenceFace(Scope& s, const FenceFace& f) {
    Instance self = s.self;
    const Value texture = sprite_get_texture(s, self[f.sprite], self[f.frame]);
    CallScript(qvl_Script_draw_sprite_warp, s, texture, self[f.a->x], self[f.a->y], self[f.a->x] + self[f.a->cx],
               self[f.a->y] + self[f.a->cy], self[f.b->x], self[f.b->y], self[f.b->x] + self[f.b->cx],
               self[f.b->y] + self[f.b->cy], self[v::Quality]);
}

// The sector from start to end counter-clockwise, its start included: the seam form first.
bool FenceSector(const Value& pd, const Value& start, const Value& end) {
    if (start > end && (pd >= start || pd < end)) return true;
    return start < end && pd >= start && pd < end;
}

Value FenceCamera(const Scope& s, const VariableSlot& axis) {
    return ObjectVar(int32_t(s.self[v::Camera].Real()), axis);
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_Fence1_Draw_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1-4. The lean away from the camera, at most Height on each axis.
    PropLean(s);
    // 5-7.
    self[v::SW] = sprite_get_width(s, self[v::Top]);
    self[v::SH] = sprite_get_height(s, self[v::Top]);
    self[v::CenterX] = self[b::x] + self[v::dx] * self[v::Height4];
    self[v::CenterY] = self[b::y] + self[v::dy] * self[v::Height4];
    self[v::SpriteYoffset] = sprite_get_yoffset(s, self[v::Top]);
    self[v::SpriteXoffset] = sprite_get_xoffset(s, self[v::Top]);
    // 8. The ground corners: the Top sprite's rectangle turned about the instance, plus the shift.
    for (const FenceCorner* c : {&kFenceLeft, &kFenceBottom, &kFenceTop, &kFenceRight}) {
        const Value px = c->px ? self[v::SW].Get() : Value(0), py = c->py ? self[v::SH].Get() : Value(0);
        const Value r = point_distance(s, self[v::SpriteXoffset], self[v::SpriteYoffset], px, py);
        const Value a = point_direction(s, self[v::SpriteXoffset], self[v::SpriteYoffset], px, py) + self[b::image_angle];
        self[c->x] = self[b::x] + lengthdir_x(s, r, a) + self[v::dx] * self[v::Height4];
        self[c->y] = self[b::y] + lengthdir_y(s, r, a) + self[v::dy] * self[v::Height4];
    }
    // 9. The top offsets: a tenth of each corner's offset from the camera, limited and scaled.
    for (const FenceCorner* c : {&kFenceLeft, &kFenceTop, &kFenceRight, &kFenceBottom}) {
        const Value scale = self[v::Height] / self[v::Height5];
        self[c->cx] = clamp(s, (self[c->x] - self[v::dx] * self[v::Height4] - FenceCamera(s, b::x)) / 10,
                            self[v::Height] / -10, self[v::Height] / 10) * scale;
        self[c->cy] = clamp(s, (self[c->y] - self[v::dy] * self[v::Height4] - FenceCamera(s, b::y)) / 10,
                            self[v::Height] / -10, self[v::Height] / 10) * scale;
    }
    // 10, 11.
    self[v::PD] = point_direction(s, self[v::CenterX], self[v::CenterY], FenceCamera(s, b::x), FenceCamera(s, b::y));
    const Value dirTop = point_direction(s, self[v::CenterX], self[v::CenterY], self[v::TopX], self[v::TopY]);
    const Value dirRight = point_direction(s, self[v::CenterX], self[v::CenterY], self[v::RightX], self[v::RightY]);
    const Value dirBottom = point_direction(s, self[v::CenterX], self[v::CenterY], self[v::BottomX], self[v::BottomY]);
    const Value dirLeft = point_direction(s, self[v::CenterX], self[v::CenterY], self[v::LeftX], self[v::LeftY]);
    // 12. The three faces not turned away from the camera, the one toward it last.
    const struct {
        const Value &start, &end;
        int faces[3];
    } kSectors[] = {{dirBottom, dirRight, {1, 0, 3}},
                    {dirRight, dirTop, {3, 2, 1}},
                    {dirTop, dirLeft, {1, 0, 2}},
                    {dirLeft, dirBottom, {3, 2, 0}}};
    const Value pd = self[v::PD];
    for (const auto& sector : kSectors) {
        if (!FenceSector(pd, sector.start, sector.end)) continue;
        for (int face : sector.faces) DrawFenceFace(s, kFenceFaces[face]);
    }
    // 13. The top over the raised corners.
    draw_sprite_pos(s, self[v::Top], 0, self[v::LeftX] + self[v::CX1], self[v::LeftY] + self[v::CY1],
                    self[v::TopX] + self[v::CX2], self[v::TopY] + self[v::CY2], self[v::RightX] + self[v::CX3],
                    self[v::RightY] + self[v::CY3], self[v::BottomX] + self[v::CX4], self[v::BottomY] + self[v::CY4], 1);
    return result;
}

}  // namespace game
