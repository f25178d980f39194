// say_show(time, dx, dy, message): a speech bubble over the calling instance, replacing its last
// one; the bubble then keeps to its speaker by itself.
#include "Game/Code/Game_Scripts.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

QVL_FUNCTION(qvl_Script_say_show) {
    Scope s(qvl_self, qvl_other, "qvl_Script_say_show");
    Value_MakeReal(result, 0);
    const Value time = Argument(argc, args, 0);
    const Value dx = Argument(argc, args, 1);
    const Value dy = Argument(argc, args, 2);
    const Value message = Argument(argc, args, 3);
    // 1.
    if (s.self[v::saying] == 1) {
        With(s, s.self[v::say_i], [&](Scope& w) { instance_destroy(w); });
        s.self[v::saying] = 0;
    }
    // 2.
    s.self[v::say] = 100;
    s.self[v::say_message] = message;
    s.self[v::say_x] = dx;
    s.self[v::say_y] = dy;
    // 3.
    s.self[v::say_i] = instance_create(s, s.self[b::x] + dx, s.self[b::y] + dy, obj::obj_Say);
    // 4. Over its speaker.
    const Value speakerDepth = s.self[b::depth];
    With(s, s.self[v::say_i], [&](Scope& w) { w.self[b::depth] = w.self[b::depth] - speakerDepth; });
    // 5.
    With(s, s.self[v::say_i], [&](Scope& w) {
        w.self[v::say_message] = message;
        w.self[v::say_x] = dx;
        w.self[v::say_y] = dy;
        w.self[v::parent] = w.other[b::id];
        w.self[v::say] = time;
    });
    // 6.
    s.self[v::saying] = 1;
    return result;
}

}  // namespace game
