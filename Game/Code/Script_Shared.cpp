// Small scripts that code all over the game calls: the view shake and the end of a police alert.
#include "Game/Code/Game_Scripts.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

// camera_shake(length, strength): the camera's Step plays the shake out; a new shake replaces a
// running one rather than adding to it.
QVL_FUNCTION(qvl_Script_camera_shake) {
    QVL_SCOPE(s);
    Value_MakeReal(result, 0);
    const Value length = Argument(argc, args, 0);
    const Value strength = Argument(argc, args, 1);
    // 1.
    With(s, obj::obj_Camera, [&](Scope& w) { w.self[v::Shake] = length; });
    // 2.
    With(s, obj::obj_Camera, [&](Scope& w) { w.self[v::Shake2] = strength; });
    return result;
}

// clear_wanted(): ends the police alert at once, each alert with its Destroy event.
QVL_FUNCTION(qvl_Script_clear_wanted) {
    QVL_SCOPE(s);
    Value_MakeReal(result, 0);
    // 1.
    if (instance_exists(s, obj::obj_Wanted)) With(s, obj::obj_Wanted, [&](Scope& w) { instance_destroy(w); });
    return result;
}

}  // namespace game
