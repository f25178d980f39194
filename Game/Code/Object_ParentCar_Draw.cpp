// A car drawn: its drop shadow by the shadow quality, the four quarters at their dents with the door
// at its frame (one wreck image once exploded), and smoke from the front of a badly damaged car.
#include "Game/Code/Vehicle.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// The five pieces, turned together at one point.
void CarPieces(Scope& s, const Value& x, const Value& y, double colour, double alpha) {
    Instance self = s.self;
    const Value angle = self[b::image_angle];
    draw_sprite_ext(s, self[v::p1], self[v::p1d], x, y, 1, 1, angle, colour, alpha);
    draw_sprite_ext(s, self[v::p2], self[v::p2d], x, y, 1, 1, angle, colour, alpha);
    draw_sprite_ext(s, self[v::p3], self[v::p3d], x, y, 1, 1, angle, colour, alpha);
    draw_sprite_ext(s, self[v::p4], self[v::p4d], x, y, 1, 1, angle, colour, alpha);
    draw_sprite_ext(s, self[v::p5], self[v::Door], x, y, 1, 1, angle, colour, alpha);
}

void Wreck(Scope& s, const Value& x, const Value& y, double colour, double alpha) {
    draw_sprite_ext(s, s.self[b::sprite_index], 1, x, y, 1, 1, s.self[b::image_angle], colour, alpha);
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_ParentCar_Draw_0) {
    QVL_SCOPE(s);
    Instance global = Global();
    Instance self = s.self;
    const Value x = self[b::x], y = self[b::y];
    const bool exploded = self[v::Destroyed] == 2;
    // 1. The detailed shadow: two passes falling up and left.
    if (global[g::ShadowQuality] >= 3) {
        if (exploded) {
            Wreck(s, x - 6, y - 6, c_black, 0.2);
            Wreck(s, x - 3, y - 3, c_black, 0.26);
        } else {
            CarPieces(s, x - 6, y - 6, c_black, 0.2);
            CarPieces(s, x - 3, y - 3, c_black, 0.26);
        }
    }
    // 2. The simple shadow.
    if (global[g::ShadowQuality] > -1 && global[g::ShadowQuality] < 3) {
        if (exploded)
            Wreck(s, x - 3, y - 3, c_black, 0.4);
        else
            CarPieces(s, x - 3, y - 3, c_black, 0.4);
    }
    // 3. The body.
    if (exploded) {
        Wreck(s, x, y, c_white, 1);
        return result;
    }
    CarPieces(s, x, y, c_white, 1);
    // 4. Smoke from the front, more as the damage grows.
    if (self[v::Damage] > self[v::MaxDamage] / 1.6) {
        const Value excess = self[v::Damage] - self[v::MaxDamage] / 1.6;
        const Value count = clamp(s, excess / 3, 1, 8);
        part_particles_create(s, global[g::ParticleA], x + lengthdir_x(s, 100, self[b::image_angle]),
                              y + lengthdir_y(s, 100, self[b::image_angle]), GetOn(obj::obj_Game, v::DamageSmoke), count);
    }
    return result;
}

}  // namespace game
