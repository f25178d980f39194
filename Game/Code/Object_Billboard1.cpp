// The billboard on a pole of the city streets: the pole leans away from the camera and the sign
// box sits on its top, raised by the pseudo-3D projection; the picture changes every 600 steps.
// The Step keeps the drawing depth and computes the geometry that the Draw draws.
#include "Game/Code/Props.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// One of the four picture pairs (8 to 14 wrap onto 0 to 6 in the eight-frame sprite).
Value ChoosePicture(const Scope& s) { return choose(s, 0, 2, 4, 6, 8, 10, 12, 14); }

}  // namespace

QVL_FUNCTION(qvl_Object_obj_Billboard1_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    s.Line(4);
    self[v::rd] = 0;
    s.Line(6);
    self[v::Shadow] = 2;
    s.Line(7);
    self[v::ShadowSprite] = spr_PoleShadow;
    s.Line(9);
    self[v::Top] = spr_PoleTop;
    s.Line(10);
    self[v::SideSprite1] = spr_PoleTop;
    s.Line(11);
    self[v::SideSprite2] = spr_Billboards;
    s.Line(12);
    self[v::Side1] = 0;
    s.Line(13);
    self[v::Side2] = 1;
    s.Line(14);
    self[v::Side3] = 0;
    s.Line(15);
    self[v::Side4] = 0;
    s.Line(17);
    self[v::Billboard] = ChoosePicture(s);
    s.Line(18);
    self[b::alarm][0] = 600;
    s.Line(20);
    self[v::Height] = 700;
    s.Line(21);
    self[v::Depth] = -800;
    s.Line(22);
    self[v::Quality] = 30;
    s.Line(23);
    self[v::Camera] = obj::obj_Camera;
    s.Line(25);
    self[v::SW] = sprite_get_width(s, self[v::Top]);
    s.Line(26);
    self[v::SH] = sprite_get_height(s, self[v::Top]);
    s.Line(27);
    self[v::SpriteYoffset] = sprite_get_yoffset(s, self[v::Top]);
    s.Line(28);
    self[v::SpriteXoffset] = sprite_get_xoffset(s, self[v::Top]);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Billboard1_Alarm_0) {
    QVL_SCOPE(s);
    s.Line(2);
    s.self[v::Billboard] = ChoosePicture(s);
    s.Line(3);
    s.self[b::alarm][0] = 600;
    return result;
}

}  // namespace game
