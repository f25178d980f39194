// Searches for the characters' AI: the first instance a line of sight meets, the n-th nearest
// instance of an object, and whether the caller stands on an instance of an object.
#include <cmath>

#include "Game/Code/Game_Scripts.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

// collision_line_first(x1, y1, x2, y2, obj, prec, notme): halves the stretch from the start that
// still meets an instance, so the instance met nearest to (x1, y1) is the one kept.
QVL_FUNCTION(qvl_Script_collision_line_first) {
    QVL_SCOPE(s);
    const Value x1 = Argument(argc, args, 0), y1 = Argument(argc, args, 1);
    Value x2 = Argument(argc, args, 2), y2 = Argument(argc, args, 3);
    const Value object = Argument(argc, args, 4), prec = Argument(argc, args, 5), notme = Argument(argc, args, 6);
    // 1.
    Value sx = x2 - x1;
    Value sy = y2 - y1;
    // 2.
    Value inst = collision_line(s, x1, y1, x2, y2, object, prec, notme);
    // 3.
    if (inst.IsNumber() && inst == Value(-4)) {
        Value_MakeReal(result, -4);
        return result;
    }
    // 4.
    while (abs(s, sx) >= Value(1) || abs(s, sy) >= Value(1)) {
        sx = sx / Value(2);
        sy = sy / Value(2);
        const Value hit = collision_line(s, x1, y1, x2, y2, object, prec, notme);
        if (hit > Value(0.5)) {
            x2 = x2 - sx;
            y2 = y2 - sy;
            inst = hit;
        } else {
            x2 = x2 + sx;
            y2 = y2 + sy;
        }
    }
    // 5.
    Value_CopyAssign(result, inst.Raw());
    return result;
}

// instance_nth_nearest(obj, x, y, n, mode, ref): mode 1 leaves out the last three targets of ref.
QVL_FUNCTION(qvl_Script_instance_nth_nearest) {
    QVL_SCOPE(s);
    const Value object = Argument(argc, args, 0), x = Argument(argc, args, 1), y = Argument(argc, args, 2);
    Value n = Argument(argc, args, 3);
    // 1.
    s.self[v::variable] = Argument(argc, args, 4);
    s.self[v::variable2] = Argument(argc, args, 5);
    // 2.
    const Value list = ds_priority_create(s);
    // 3.
    const Value objectIndex = std::trunc(object.Real());
    const Value count = instance_number(s, objectIndex);
    n = clamp(s, n, 1, count);
    // 4.
    Value nearest = -4;
    // 5.
    With(s, objectIndex, [&](Scope& w) {
        // 5.1
        w.self[v::variable2] = w.other[v::variable2];
        // 5.2
        if (w.other[v::variable] == 0) {
            ds_priority_add(w, list, w.self[b::id], distance_to_point(w, x, y));
        } else if (w.other[v::variable] == 1) {
            // 5.3
            const int32_t t = int32_t(w.self[v::variable2].Real());
            const Value id = w.self[b::id];
            if (ObjectVar(t, v::PrevTarget) != id && ObjectVar(t, v::PrevTarget2) != id &&
                ObjectVar(t, v::PrevTarget3) != id)
                ds_priority_add(w, list, id, distance_to_point(w, x, y));
        }
    });
    // 6.
    for (double k = 0, times = std::trunc(n.Real()); k < times; ++k) nearest = ds_priority_delete_min(s, list);
    // 7.
    ds_priority_destroy(s, list);
    Value_CopyAssign(result, nearest.Raw());
    return result;
}

// col_check(obj): 1 when the caller's own position lies on an instance of obj.
QVL_FUNCTION(qvl_Script_col_check) {
    QVL_SCOPE(s);
    s.self[v::obj] = Argument(argc, args, 0);
    const Value px = std::trunc(s.self[b::x].Real());
    const Value py = std::trunc(s.self[b::y].Real());
    Value_MakeReal(result, position_meeting(s, px, py, s.self[v::obj]) ? 1 : 0);
    return result;
}

}  // namespace game
