// The square posts of the street billboards, made by their billboard on its first step. A post is
// drawn as a column whose top is pushed away from the camera: the two side faces that look toward
// the camera as warped quads, the lid last.
#include "Game/Code/Props.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

QVL_FUNCTION(qvl_Object_obj_StreetBillboardPart1_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1-5.
    self[v::Shadow] = 0;
    self[v::ShadowSprite] = spr_PoleShadow;
    self[v::Top] = spr_StreetBillboardPart1Top;
    self[v::SideSprite1] = spr_StreetBillboardPart1;
    self[v::SideSprite2] = spr_StreetBillboardPart1;
    self[v::Side1] = 0;
    self[v::Side2] = 0;
    self[v::Side3] = 0;
    self[v::Side4] = 0;
    // 6. The billboard names itself in par right after this Create.
    self[v::Height] = 500;
    self[v::HeightM] = 1000;
    self[v::Depth] = -800;
    self[v::Quality] = 50;
    self[v::Camera] = obj::obj_Camera;
    self[v::par] = -4;
    // 7-9. The footprint's size and origin, fetched once.
    self[v::SW] = sprite_get_width(s, self[v::Top]);
    self[v::SH] = sprite_get_height(s, self[v::Top]);
    self[v::CenterX] = self[b::x].Get();
    self[v::CenterY] = self[b::y].Get();
    self[v::SpriteYoffset] = sprite_get_yoffset(s, self[v::Top]);
    self[v::SpriteXoffset] = sprite_get_xoffset(s, self[v::Top]);
    return result;
}

namespace {

// A corner of the foot outline and its top.
struct PostCorner {
    Value x, y, topX, topY;
};
enum PostFace { kPostLeft, kPostLower, kPostRight, kPostUpper };

Value CameraAt(const Instance& self, const VariableSlot& axis) {
    return ObjectVar(int32_t(self[v::Camera].Real()), axis);
}

// Each face stands on one edge of the footprint: texture sprite, frame and its two corners.
void DrawPostFace(Scope& s, PostFace face, const PostCorner c[5]) {
    static constexpr struct {
        bool sideSprite2;
        int frame;  // Side1 to Side4
        int first, second;
    } kFaces[] = {{true, 1, 1, 2}, {false, 4, 2, 4}, {true, 2, 3, 4}, {false, 3, 1, 3}};
    static const GameVar kSides[5] = {v::Side1, v::Side1, v::Side2, v::Side3, v::Side4};
    Instance self = s.self;
    const auto& f = kFaces[face];
    const PostCorner &a = c[f.first], &b = c[f.second];
    const Value texture = sprite_get_texture(s, self[f.sideSprite2 ? v::SideSprite2 : v::SideSprite1], self[kSides[f.frame]]);
    CallScript(qvl_Script_draw_sprite_warp, s, texture, a.x, a.y, a.topX, a.topY, b.x, b.y, b.topX, b.topY,
               self[v::Quality]);
}

void DrawPair(Scope& s, PostFace first, PostFace second, const PostCorner c[5]) {
    DrawPostFace(s, first, c);
    DrawPostFace(s, second, c);
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_StreetBillboardPart1_Draw_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1. The footprint turned about the instance: corners 1 (0, 0), 2 (0, SH), 3 (SW, 0), 4 (SW, SH).
    PostCorner c[5];
    const Value zero(0.0);
    const Value sx[5] = {zero, zero, zero, self[v::SW], self[v::SW]};
    const Value sy[5] = {zero, zero, self[v::SH], zero, self[v::SH]};
    for (int k = 1; k <= 4; ++k) {
        const Value r = point_distance(s, self[v::SpriteXoffset], self[v::SpriteYoffset], sx[k], sy[k]);
        const Value a = point_direction(s, self[v::SpriteXoffset], self[v::SpriteYoffset], sx[k], sy[k]) + self[b::image_angle];
        c[k].x = self[b::x] + lengthdir_x(s, r, a);
        c[k].y = self[b::y] + lengthdir_y(s, r, a);
    }
    // 2. The top outline pushed away from the camera, a quarter of the offset up to 250 pixels.
    for (int k : {1, 3, 4, 2}) {
        const Value low = self[v::HeightM] / -10, high = self[v::HeightM] / 10, scale = self[v::HeightM] / 400;
        c[k].topX = c[k].x + clamp(s, (c[k].x - CameraAt(self, b::x)) / 10, low, high) * scale;
        c[k].topY = c[k].y + clamp(s, (c[k].y - CameraAt(self, b::y)) / 10, low, high) * scale;
    }
    // 3. The camera's direction and the corners' from the centre.
    const Value D = point_direction(s, self[v::CenterX], self[v::CenterY], CameraAt(self, b::x), CameraAt(self, b::y));
    const Value d3 = point_direction(s, self[v::CenterX], self[v::CenterY], c[3].x, c[3].y);
    const Value d4 = point_direction(s, self[v::CenterX], self[v::CenterY], c[4].x, c[4].y);
    const Value d2 = point_direction(s, self[v::CenterX], self[v::CenterY], c[2].x, c[2].y);
    const Value d1 = point_direction(s, self[v::CenterX], self[v::CenterY], c[1].x, c[1].y);
    // 4. The sector that holds the camera: its face second, a neighbour first.
    if (d2 > d4 && (D >= d2 || D < d4)) DrawPair(s, kPostLeft, kPostLower, c);
    if (d2 < d4 && D >= d2 && D < d4) {
        if (D < d2 + (d4 - d2) / 2) DrawPair(s, kPostLeft, kPostLower, c);
        else DrawPair(s, kPostRight, kPostLower, c);
    }
    if (d4 > d3 && (D >= d4 || D < d3)) {
        if (D >= d4 && D < d4 + (d4 - d3) / 2) DrawPair(s, kPostLower, kPostRight, c);
        else DrawPair(s, kPostUpper, kPostRight, c);
    } else if (d4 < d3 && D >= d4 && D < d3) {
        if (D < d4 + 90) DrawPair(s, kPostLower, kPostRight, c);
        else DrawPair(s, kPostUpper, kPostRight, c);
    }
    if (d3 > d1 && (D >= d3 || D < d1)) {
        DrawPair(s, kPostLeft, kPostUpper, c);
    } else if (d3 < d1 && D >= d3 && D < d1) {
        if (D < d3 + (d1 - d3) / 2) DrawPair(s, kPostRight, kPostUpper, c);
        else DrawPair(s, kPostLeft, kPostUpper, c);
    }
    if (d1 > d2 && (D >= d1 || D < d2)) {
        if (D >= d1 && D < d1 + 90) DrawPair(s, kPostUpper, kPostLeft, c);
        else DrawPair(s, kPostLower, kPostLeft, c);
    } else if (d1 < d2 && D >= d1 && D < d2) {
        if (D < d1 + (d2 - d1) / 2) DrawPair(s, kPostUpper, kPostLeft, c);
        else DrawPair(s, kPostLower, kPostLeft, c);
    }
    // 5. The lid over the top outline.
    draw_sprite_pos(s, self[v::Top], 0, c[1].topX, c[1].topY, c[3].topX, c[3].topY, c[4].topX, c[4].topY, c[2].topX,
                    c[2].topY, 1);
    return result;
}

}  // namespace game
