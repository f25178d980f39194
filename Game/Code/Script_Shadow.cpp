// draw_shadow: paints the caller's shadow into the shadow map, away from the sun point. Called in
// the shadow map's Draw with the caster as self and the map as other; the map has set the target,
// black, alpha 1 and additive blending, so every shadow only adds cover.
#include "Game/Code/Game_Scripts.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// The caster's box: its corners in the room, turned with the instance, and the offset of each
// corner toward the sun (the projected corner lies that far on the other side).
struct Box {
    Value cx[4], cy[4];
    Value dx[4], dy[4];
};

const GameVar kTmpDir[4] = {v::tmpdir1, v::tmpdir2, v::tmpdir3, v::tmpdir4};
const GameVar kLdx[4] = {v::ldx1, v::ldx2, v::ldx3, v::ldx4};
const GameVar kLdy[4] = {v::ldy1, v::ldy2, v::ldy3, v::ldy4};

Box MakeBox(const Scope& s, bool keepOffsets) {
    Instance self = s.self;
    const Value sprite = self[b::sprite_index];
    const Value left = sprite_get_bbox_left(s, sprite), top = sprite_get_bbox_top(s, sprite);
    const Value right = sprite_get_bbox_right(s, sprite), bottom = sprite_get_bbox_bottom(s, sprite);
    const Value ox = self[b::sprite_xoffset], oy = self[b::sprite_yoffset];
    const Value o = self[v::ShadowOffset];
    // 1. Local corners.
    const Value lx[4] = {left + o, right - o, right - o, left + o};
    const Value ly[4] = {top + o, top + o, bottom - o, bottom - o};
    const Value sunX = ObjectVar(obj::obj_Sun, v::rx), sunY = ObjectVar(obj::obj_Sun, v::ry);
    Box box;
    for (int i = 0; i < 4; ++i) {
        // 2.
        const Value d = point_distance(s, ox, oy, lx[i], ly[i]);
        const Value a = point_direction(s, ox, oy, lx[i], ly[i]);
        // 3. Turned about the origin, which stands at the physics position.
        box.cx[i] = self[b::phy_position_x] + lengthdir_x(s, d, self[b::image_angle] + a);
        box.cy[i] = self[b::phy_position_y] + lengthdir_y(s, d, self[b::image_angle] + a);
        // 4.
        self[kTmpDir[i]] = point_direction(s, box.cx[i], box.cy[i], sunX, sunY);
        // 5.
        box.dx[i] = lengthdir_x(s, self[v::Height2], self[kTmpDir[i]]);
        box.dy[i] = lengthdir_y(s, self[v::Height2], self[kTmpDir[i]]);
        if (keepOffsets) {
            self[kLdx[i]] = box.dx[i];
            self[kLdy[i]] = box.dy[i];
        }
    }
    return box;
}

// A room point on the map: a quarter of its distance from the drawing corner.
Value MapX(const Scope& s, const Value& x) { return (x - s.self[v::vx]) * Value(0.25); }
Value MapY(const Scope& s, const Value& y) { return (y - s.self[v::vy]) * Value(0.25); }

// The projection, a margin of 10 room pixels wider, with a soft texture.
void SoftQuad(const Scope& s, const Box& box, double sprite) {
    // 1.
    s.self[v::sofs] = 10;
    // 2.
    draw_primitive_begin_texture(s, pr_trianglestrip, sprite_get_texture(s, sprite, 0));
    // 3. Corners 1, 2, 4, 3 of the projection.
    const struct {
        int corner;
        double mx, my, u, v;
    } kVertices[] = {{0, -10, -10, 0, 0}, {1, 10, -10, 1, 0}, {3, -10, 10, 0, 1}, {2, 10, 10, 1, 1}};
    for (const auto& k : kVertices) {
        const Value x = box.cx[k.corner] - box.dx[k.corner] + Value(k.mx);
        const Value y = box.cy[k.corner] - box.dy[k.corner] + Value(k.my);
        draw_vertex_texture(s, MapX(s, x), MapY(s, y), k.u, k.v);
    }
    // 4.
    draw_primitive_end(s);
}

}  // namespace

QVL_FUNCTION(qvl_Script_draw_shadow) {
    QVL_SCOPE(s);
    Value_MakeReal(result, 0);
    Instance self = s.self;
    const VarRef quality = Global()[g::ShadowQuality];
    // 1.
    self[v::vx] = s.other[v::vx];
    self[v::vy] = s.other[v::vy];
    // 2.
    self[v::Height2] = self[v::Height] * 2;
    // 3.
    if (self[v::Shadow] == 1) {
        // Extruded box. 1.
        const Box box = MakeBox(s, true);
        // 2.
        if (quality >= Value(2)) SoftQuad(s, box, spr_GenShadow);
        // 3. The footprint: the rectangle spanned by corners 1 and 3.
        draw_rectangle(s, MapX(s, box.cx[0]), MapY(s, box.cy[0]), MapX(s, box.cx[2]), MapY(s, box.cy[2]), false);
        // 4. The band between each side and its projection.
        static constexpr struct {
            int corner;
            bool projected;
        } kBand[] = {{0, true},  {1, true}, {0, false}, {1, false}, {1, false}, {1, true}, {2, false}, {2, true},
                     {2, false}, {2, true}, {3, false}, {3, true},  {3, false}, {3, true}, {0, false}, {0, true}};
        draw_primitive_begin(s, pr_trianglestrip);
        for (const auto& k : kBand) {
            const Value x = k.projected ? box.cx[k.corner] - box.dx[k.corner] : box.cx[k.corner];
            const Value y = k.projected ? box.cy[k.corner] - box.dy[k.corner] : box.cy[k.corner];
            draw_vertex(s, MapX(s, x), MapY(s, y));
        }
        draw_primitive_end(s);
    } else if (self[v::Shadow] == 2) {
        // Sprite shadow, its x axis toward the sun. 1.
        const Value sunX = ObjectVar(obj::obj_Sun, v::rx), sunY = ObjectVar(obj::obj_Sun, v::ry);
        const Value f = (Value(1) + point_distance(s, self[b::x], self[b::y], sunX, sunY)) / Value(500);
        // 2.
        self[v::tmpdir] = point_direction(s, self[b::x], self[b::y], sunX, sunY);
        // 3.
        self[v::tmpa] = 1;
        // 4. A caster naming no sprite paints nothing.
        if (sprite_exists(s, self[v::ShadowSprite]))
            draw_sprite_ext(s, self[v::ShadowSprite], 0, MapX(s, self[b::x]), MapY(s, self[b::y]),
                            clamp(s, Value(3) - f, 1, 3) * Value(0.25), 0.25, self[v::tmpdir], c_black, self[v::tmpa]);
    } else if (self[v::Shadow] == 3) {
        // Soft quad only.
        const Box box = MakeBox(s, false);
        if (quality >= Value(2)) SoftQuad(s, box, spr_GenShadow2);
    }
    return result;
}

}  // namespace game
