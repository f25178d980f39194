// The player drawn as legs and upper body, each turned to the facing, over soft black shadows;
// the sprites follow the player's state.
#include "Game/Code/Player.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

struct Layer {
    Value sprite, frame;
};

Layer UpperBody(Scope& s) {
    const Value weapon = Global()[g::SelWeapon];
    if (s.self[v::Throw] != 0) return {spr_PlayerThrow, 0};
    if (weapon == 1 && s.self[v::Punch] == 0) return {spr_PlayerWalk, s.self[v::frame]};
    if (weapon == 1) return {s.self[v::PunchSprite], s.self[v::PunchAnim]};
    if (weapon == 2) return {spr_PlayerBat, s.self[v::PunchAnim]};
    // Frames 2 to 7 hold the six guns.
    return {s.self[v::Body], weapon - 1};
}

Layer Legs(Scope& s) {
    return {s.self[v::Jump] == 1 ? Value(spr_PlayerLegs) : Value(spr_PlayerJump), s.self[v::frame]};
}

void Draw(Scope& s, const Layer& layer, const Value& offset, const Value& colour, const Value& alpha) {
    draw_sprite_ext(s, layer.sprite, layer.frame, s.self[b::x] - offset, s.self[b::y] - offset, s.self[v::Jump],
                    s.self[v::Jump], s.self[v::dir2], colour, alpha);
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_Player_Draw_0) {
    QVL_SCOPE(s);
    Instance global = Global();
    // 1. In the intro and on the way to a car the picture faces the motion, else the aim.
    if (global[g::Intro] == 1 || instance_exists(s, obj::obj_IntroOther)) {
        s.self[v::dir2] = s.self[b::direction];
    } else if (s.self[v::GetIn] == 0) {
        s.self[v::dir2] = -s.self[v::dir];
    } else {
        s.self[v::dir2] = s.self[b::direction];
    }
    // 2.
    s.self[v::frame] = round(s, s.self[v::Anim]);
    // 3.
    s.self[b::image_angle] = s.self[v::dir2];
    // 4. Every shadow before both layers: legs at each offset, then the body at each.
    const Layer legs = Legs(s);
    const Layer body = UpperBody(s);
    struct Pass {
        double offset, alpha;
    };
    static constexpr Pass kTwo[] = {{6, 0.2}, {3, 0.26}};
    static constexpr Pass kOne[] = {{3, 0.4}};
    const Pass* passes = nullptr;
    int count = 0;
    if (global[g::ShadowQuality] >= 3) {
        passes = kTwo;
        count = 2;
    } else if (global[g::ShadowQuality] > -1 && global[g::ShadowQuality] < 3) {
        passes = kOne;
        count = 1;
    }
    for (int p = 0; p < count; ++p) Draw(s, legs, passes[p].offset, c_black, passes[p].alpha);
    for (int p = 0; p < count; ++p) Draw(s, body, passes[p].offset, c_black, passes[p].alpha);
    // 5, 6. The upper body over the legs.
    Draw(s, legs, 0, c_white, 1);
    Draw(s, body, 0, c_white, 1);
    return result;
}

}  // namespace game
