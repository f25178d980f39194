// Decorations other objects' Draw events share: the soft drop shadow of a sprite, text with an
// outline and a deep shadow, and the segmented progress ring.
#include <cmath>

#include "Game/Code/Game_Scripts.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

constexpr double kDegreesToRadians = 0.0174532925199433;

// The frame on screen in black, unscaled, turned with the instance.
void DrawBlackCopy(const Scope& s, double offset, double alpha) {
    const Value x = double(float((s.self[b::x] - Value(offset)).Real()));
    const Value y = double(float((s.self[b::y] - Value(offset)).Real()));
    draw_sprite_ext(s, s.self[b::sprite_index], s.self[b::image_single], x, y, 1, 1, s.self[b::image_angle], 0, alpha);
}

}  // namespace

// draw_offset_shadow(): two faint copies at the best shadow quality, one darker copy below it.
QVL_FUNCTION(qvl_Script_draw_offset_shadow) {
    QVL_SCOPE(s);
    Value_MakeReal(result, 0);
    const VarRef quality = Global()[g::ShadowQuality];
    // 1.
    if (quality >= Value(3)) {
        DrawBlackCopy(s, 6, 0.2);
        DrawBlackCopy(s, 3, 0.26);
    }
    // 2.
    if (quality > Value(-1) && quality < Value(3)) DrawBlackCopy(s, 3, 0.4);
    return result;
}

// draw_text_shadow(x, y, colour, shadow colour, scale, text, angle): an outline and a deep shadow
// in the shadow colour, two steps of colour between them and the text, the text on top.
QVL_FUNCTION(qvl_Script_draw_text_shadow) {
    QVL_SCOPE(s);
    Value_MakeReal(result, 0);
    const Value x = Argument(argc, args, 0), y = Argument(argc, args, 1);
    const Value colour = Argument(argc, args, 2), shadow = Argument(argc, args, 3);
    const Value scale = Argument(argc, args, 4), text = Argument(argc, args, 5), angle = Argument(argc, args, 6);
    struct Pass {
        double ox, oy;
        int tint;  // 0 shadow colour, 1 three quarters shadow, 2 half shadow, 3 text colour
        double alpha;
    };
    static constexpr Pass kPasses[] = {
        {5, 5, 0, 0.5},   {-1, -1, 0, 0.5}, {-1, 0, 0, 0.5}, {0, -1, 0, 0.5}, {1, -1, 0, 0.5},
        {1, 0, 0, 0.5},   {4, 4, 0, 0.75},  {2, 2, 1, 0.75}, {1, 1, 2, 0.75}, {0, 0, 3, 0.75},
    };
    for (const Pass& p : kPasses) {
        if (p.tint == 0) draw_set_colour(s, shadow);
        if (p.tint == 1) draw_set_colour(s, merge_colour(s, colour, shadow, 0.75));
        if (p.tint == 2) draw_set_colour(s, merge_colour(s, colour, shadow, 0.5));
        if (p.tint == 3) draw_set_colour(s, colour);
        draw_set_alpha(s, p.alpha);
        draw_text_transformed(s, x + Value(p.ox), y + Value(p.oy), text, scale, scale, angle);
    }
    draw_set_alpha(s, 1);
    return result;
}

// scr_ring(x, y, radius, width, segments, count, start, arc, direction, colour): count segments
// of a flat ring, each two filled triangles between the inner and the outer circle.
QVL_FUNCTION(qvl_Script_scr_ring) {
    QVL_SCOPE(s);
    Value_MakeReal(result, 0);
    const Value x = Argument(argc, args, 0), y = Argument(argc, args, 1);
    const Value radius = Argument(argc, args, 2), width = Argument(argc, args, 3);
    const Value segments = Argument(argc, args, 4), count = Argument(argc, args, 5);
    const Value start = Argument(argc, args, 6), arc = Argument(argc, args, 7);
    const Value direction = Argument(argc, args, 8), colour = Argument(argc, args, 9);
    const Value outer = radius + width;
    Instance self = s.self;
    // 1.
    self[v::anglechange] = arc / segments * Value(kDegreesToRadians);
    self[v::i] = start * Value(kDegreesToRadians);
    // 2.
    self[v::ax] = x + cos(s, self[v::i]) * radius;
    self[v::ay] = y - sin(s, self[v::i]) * radius;
    self[v::bx] = x + cos(s, self[v::i]) * outer;
    self[v::by] = y - sin(s, self[v::i]) * outer;
    // 3.
    for (double k = 0, times = std::trunc(count.Real()); k < times; ++k) {
        self[v::i] = self[v::i] + direction * self[v::anglechange];
        self[v::cx] = x + cos(s, self[v::i]) * radius;
        self[v::cy] = y - sin(s, self[v::i]) * radius;
        self[v::dx] = x + cos(s, self[v::i]) * outer;
        self[v::dy] = y - sin(s, self[v::i]) * outer;
        draw_triangle_colour(s, self[v::ax], self[v::ay], self[v::bx], self[v::by], self[v::dx], self[v::dy], colour,
                             colour, colour, false);
        draw_triangle_colour(s, self[v::ax], self[v::ay], self[v::cx], self[v::cy], self[v::dx], self[v::dy], colour,
                             colour, colour, false);
        self[v::ax] = self[v::cx];
        self[v::ay] = self[v::cy];
        self[v::bx] = self[v::dx];
        self[v::by] = self[v::dy];
    }
    return result;
}

}  // namespace game
