// draw_sprite_warp: a texture stretched over a free quadrilateral, cut into slices across its width
// and drawn as one triangle strip; every pseudo-3D face of the city is drawn through it.
#include <cmath>

#include "Game/Code/Game_Scripts.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

// draw_sprite_warp(tex, x1, y1, x2, y2, x3, y3, x4, y4, n): corners top left, top right, bottom
// left, bottom right; n slices, drawn from the right-hand edge to the left.
QVL_FUNCTION(qvl_Script_draw_sprite_warp) {
    QVL_SCOPE(s);
    Value_MakeReal(result, 0);
    const Value tex = Argument(argc, args, 0);
    const Value x1 = Argument(argc, args, 1), y1 = Argument(argc, args, 2);
    const Value x2 = Argument(argc, args, 3), y2 = Argument(argc, args, 4);
    const Value x3 = Argument(argc, args, 5), y3 = Argument(argc, args, 6);
    const Value x4 = Argument(argc, args, 7), y4 = Argument(argc, args, 8);
    const Value n = Argument(argc, args, 9);
    // 1. The steps of one slice along the top and the bottom edge.
    const Value sx = (x2 - x1) / n, sy = (y2 - y1) / n;
    const Value tx = (x4 - x3) / n, ty = (y4 - y3) / n;
    const Value du = Value(1) / n;
    // 2.
    Value px = x2, py = y2, qx = x4, qy = y4, u = 1;
    // 3.
    draw_set_colour(s, c_white);
    // 4.
    draw_primitive_begin_texture(s, pr_trianglestrip, tex);
    // 5.
    const double count = std::trunc((n + Value(1)).Real());
    // 6.
    for (double k = 0; k < count; ++k) {
        draw_vertex_texture(s, px, py, u, 0);
        draw_vertex_texture(s, qx, qy, u, 1);
        u -= du;
        px -= sx;
        py -= sy;
        qx -= tx;
        qy -= ty;
    }
    // 7.
    draw_primitive_end(s);
    return result;
}

}  // namespace game
