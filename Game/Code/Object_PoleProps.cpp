// The tall props seen from straight above: the tree, the street lamp and the club pole draw a base
// at their foot, a strip turned away from the camera and stretched with its distance, and their
// upper images shifted away from it, so that the farther they stand the more they seem to lean.
#include "Game/Code/Props.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

void PoleCreate(Scope& s, double shadowSprite, double height) {
    Instance self = s.self;
    self[v::Shadow] = 2;
    self[v::ShadowSprite] = shadowSprite;
    self[v::Height] = height;
    self[v::Depth] = -800;
}

Value CameraX() { return ObjectVar(obj::obj_Camera, b::x); }
Value CameraY() { return ObjectVar(obj::obj_Camera, b::y); }

// 1, 2: the direction to the camera and half the gap to it.
void PoleAim(Scope& s) {
    Instance self = s.self;
    self[v::pd] = point_direction(s, self[b::x], self[b::y], CameraX(), CameraY());
    self[v::dist] = (distance_to_object(s, obj::obj_Camera) + 1) / 2;
}

// 4: each component clamped by itself, one added, then turned away from the camera.
void PoleLean(Scope& s, const Value& x0, const Value& y0, const Value& low, const Value& high) {
    Instance self = s.self;
    self[v::dx] = -(clamp(s, x0, low, high) + 1);
    self[v::dy] = -(clamp(s, y0, low, high) + 1);
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_Tree1_Create_0) {
    QVL_SCOPE(s);
    PoleCreate(s, spr_Tree1Shadow, 600);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ClubPole1_Create_0) {
    QVL_SCOPE(s);
    PoleCreate(s, spr_ClubPole1Shadow, 150);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Tree1_Draw_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    const Value sprite = self[b::sprite_index];
    // 1, 2.
    PoleAim(s);
    // 3.
    self[v::dx] = lengthdir_x(s, self[v::dist], self[v::pd]);
    self[v::dy] = lengthdir_y(s, self[v::dist], self[v::pd]);
    // 4.
    PoleLean(s, self[v::dx], self[v::dy], -self[v::Height], self[v::Height]);
    // 5. Base.
    draw_sprite(s, sprite, 6, self[b::x], self[b::y]);
    // 6. Trunk.
    draw_sprite_ext(s, sprite, 5, self[b::x], self[b::y], clamp(s, self[v::dist] / self[v::Height], 0, 1), 1, self[v::pd],
                    c_white, 1);
    // 7. Crown, from the lowest layer to the highest.
    static constexpr struct {
        int subimage;
        double divisor;
    } kCrown[] = {{0, 2.2}, {1, 1.75}, {2, 1.5}, {3, 1.3}, {4, 1.2}};
    for (const auto& layer : kCrown)
        draw_sprite(s, sprite, layer.subimage, self[b::x] + self[v::dx] / Value(layer.divisor),
                    self[b::y] + self[v::dy] / Value(layer.divisor));
    return result;
}

QVL_FUNCTION(qvl_Object_obj_StreetLamp_Draw_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    const Value sprite = self[b::sprite_index];
    // 1-4.
    PropLean(s);
    // 5. Base.
    draw_sprite(s, sprite, 0, self[b::x], self[b::y]);
    // 6. Pole.
    draw_sprite_ext(s, sprite, 1, self[b::x], self[b::y], clamp(s, self[v::dist] / self[v::Height] * 1.6, 0, 1.8), 1,
                    self[v::pd], c_white, 1);
    // 7. Head.
    draw_sprite(s, sprite, 2, self[b::x] + self[v::dx] / 3, self[b::y] + self[v::dy] / 3);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ClubPole1_Draw_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    const Value sprite = self[b::sprite_index];
    // 1, 2.
    PoleAim(s);
    // 2a.
    self[v::calc] = clamp(s, self[v::dist] / (self[v::Height] * 5), 0, 0.4);
    // 3.
    const Value reach = self[v::dist] - self[v::dist] / (self[v::Height] * 1.8);
    self[v::dx0] = lengthdir_x(s, reach, self[v::pd]);
    self[v::dy0] = lengthdir_y(s, reach, self[v::pd]);
    // 4.
    PoleLean(s, self[v::dx0], self[v::dy0], self[v::Height] * -3, self[v::Height] * 3);
    // 5. Base.
    draw_sprite_ext(s, sprite, 0, self[b::x], self[b::y], 1, 1, self[v::pd], c_white, 1);
    // 6. Pole.
    draw_sprite_ext(s, sprite, 1, self[b::x], self[b::y], self[v::calc], 1, self[v::pd], c_white, 1);
    // 7. Top.
    const Value divisor = self[v::calc] * 20 + 1;
    draw_sprite(s, sprite, 2, self[b::x] + self[v::dx] / divisor, self[b::y] + self[v::dy] / divisor);
    return result;
}

}  // namespace game
