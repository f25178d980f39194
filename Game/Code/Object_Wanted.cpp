// obj_Wanted: the wanted level is on exactly while one exists. It sits on the camera, pulses a blue
// glow on the left screen edge and a red one on the right, tells every idle officer to go after the
// player and every officer-driven police car to chase, and ends itself 1400 steps after it began.
#include "Game/Code/Player.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// One overlay's pulse: four tests in turn, each seeing what the one before did, so the rising value
// is turned back at 1 before it is drawn and the falling one rests at 0 for a step.
void Pulse(const Instance& self, GameVar alpha, GameVar check) {
    if (self[alpha] < 1 && self[check] == 0) self[alpha] += 0.1;
    if (self[alpha] >= 1 && self[check] == 0) self[check] = 1;
    if (self[alpha] > 0 && self[check] == 1) self[alpha] -= 0.1;
    if (self[alpha] <= 0 && self[check] == 1) self[check] = 0;
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_Wanted_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    self[b::alarm][0] = 1400;
    // 2.
    self[v::AlphaLeft] = 0;
    self[v::AlphaLeftCheck] = 0;
    self[v::AlphaRight] = 1;
    self[v::AlphaRightCheck] = 0;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Wanted_Alarm_0) {
    QVL_SCOPE(s);
    instance_destroy(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Wanted_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    self[b::x] = ObjectVar(obj::obj_Camera, b::x);
    self[b::y] = ObjectVar(obj::obj_Camera, b::y);
    // 2, 3.
    Pulse(self, v::AlphaLeft, v::AlphaLeftCheck);
    Pulse(self, v::AlphaRight, v::AlphaRightCheck);
    // 4.
    if (Global()[g::PlayerDead] == 0) {
        if (instance_exists(s, obj::obj_Cop)) {
            With(s, obj::obj_Cop, [](Scope& w) {
                if (w.self[v::After] == 0) w.self[v::After] = 1;
            });
        }
    }
    // 5.
    With(s, obj::obj_Police, [](Scope& w) {
        if (w.self[v::NPC_Object] == obj::obj_Cop && w.self[v::Driving] == 4) {
            w.self[v::PoliceAlert] = 1;
            w.self[v::Driving] = 4.1;
        }
    });
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Wanted_Other_5) {
    QVL_SCOPE(s);
    instance_destroy(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Wanted_Draw_64) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1, 2.
    self[v::gx] = window_get_width(s);
    self[v::GUIScale] = clamp(s, self[v::gx] / 1920, 0.2, 5);
    // 3, 4.
    draw_sprite_ext(s, spr_WantedLeft, 0, 0, 0, self[v::GUIScale], self[v::GUIScale], 0, c_white, self[v::AlphaLeft]);
    draw_sprite_ext(s, spr_WantedRight, 0, 0, 0, self[v::GUIScale], self[v::GUIScale], 0, c_white, self[v::AlphaRight]);
    return result;
}

// Its own empty Draw keeps the engine from drawing the controller's sprite in the room.
QVL_FUNCTION(qvl_Object_obj_Wanted_Draw_0) {
    QVL_SCOPE(s);
    return result;
}

}  // namespace game
