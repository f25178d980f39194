// console_check: the developers' one-line console. In debug mode the key left of 1 asks for a
// line; its first word picks a command, the rest is its argument. Unknown words do nothing.
#include "Game/Code/Game_Scripts.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// "tp": the player, the camera and the controller to a fixed point of the city.
void Teleport(Scope& s) {
    physics_pause_enable(s, true);
    With(s, obj::obj_Player, [&](Scope& w) {
        w.self[b::phy_position_x] = 8500;
        w.self[b::phy_position_y] = 40000;
        w.self[b::x] = 8500;
        w.self[b::y] = 40000;
    });
    for (const int follower : {obj::obj_Camera, obj::obj_Game}) {
        With(s, follower, [&](Scope& w) {
            w.self[b::x] = ObjectVar(obj::obj_Player, b::x);
            w.self[b::y] = ObjectVar(obj::obj_Player, b::y);
        });
    }
    physics_pause_enable(s, false);
}

// object.variable = value: on every instance of the object.
void SetOnAll(Scope& s, int object, GameVar variable, const Value& value) {
    With(s, object, [&](Scope& w) { w.self[variable] = value; });
}

}  // namespace

QVL_FUNCTION(qvl_Script_console_check) {
    QVL_SCOPE(s);
    Value_MakeReal(result, 0);
    // 1.
    if (!(Global()[g::Debug] > 0 && keyboard_check_released(s, 192))) return result;
    // 2.
    s.self[v::str] = get_string(s, "Console", "");
    // 3.
    s.self[v::pos] = string_pos(s, " ", s.self[v::str]);
    // 4.
    if (!(s.self[v::str] != "" && s.self[v::pos] != 0)) return result;
    // 5.
    s.self[v::len] = string_length(s, s.self[v::str]) + Value(1);
    // 6.
    s.self[v::com] = string_copy(s, s.self[v::str], 0, s.self[v::pos] - 1);
    // 7.
    s.self[v::inp] = string_copy(s, s.self[v::str], s.self[v::pos] + 1, s.self[v::len] - s.self[v::pos] - 1);
    // 8.
    const Value com = s.self[v::com];
    if (com == "ai") {
        SetOnAll(s, obj::obj_Enemy1, v::AIpathspeed, real(s, s.self[v::inp]));
    } else if (com == "check") {
        show_message(s, Global()[g::MaxCarCount]);
    } else if (com == "xx") {
        SetOnAll(s, obj::obj_CityMap, v::xx, real(s, s.self[v::inp]));
    } else if (com == "yy") {
        SetOnAll(s, obj::obj_CityMap, v::yy, real(s, s.self[v::inp]));
    } else if (com == "ofs2") {
        SetOnAll(s, obj::obj_CityMap, v::OFS2, real(s, s.self[v::inp]));
    } else if (com == "ofs") {
        SetOnAll(s, obj::obj_CityMap, v::OFS, real(s, s.self[v::inp]));
    } else if (com == "height2") {
        SetOnAll(s, obj::obj_Billboard2, v::Height5, real(s, s.self[v::inp]));
    } else if (com == "height") {
        SetOnAll(s, obj::obj_Billboard2, v::Height4, real(s, s.self[v::inp]));
    } else if (com == "walls") {
        show_message(s, instance_number(s, obj::obj_WallParent));
    } else if (com == "tp") {
        Teleport(s);
    } else if (com == "time") {
        Global()[g::Time] = real(s, s.self[v::inp]);
    } else if (com == "spai") {
        // The argument is read from the controller, the iteration's other.
        With(s, obj::obj_Enemy1, [&](Scope& w) { w.self[v::AIpathspeed] = real(w, w.other[v::inp]); });
    } else if (com == "val") {
        With(s, obj::obj_Fence1, [&](Scope& w) { w.self[v::val] = real(w, w.other[v::inp]); });
    } else if (com == "depth") {
        With(s, obj::obj_Fence1, [&](Scope& w) { w.self[v::Depth] = real(w, w.other[v::inp]); });
    }
    return result;
}

}  // namespace game
