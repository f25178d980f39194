// The square posts of the street billboards, made by their billboard on its first step. A post is
// drawn as a column whose top is pushed away from the camera: the two side faces that look toward
// the camera as warped quads, the lid last.
#include "Game/Code/Props.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

QVL_FUNCTION(qvl_Object_obj_StreetBillboardPart1_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1-5.
    self[v::Shadow] = 0;
    self[v::ShadowSprite] = spr_PoleShadow;
    self[v::Top] = spr_StreetBillboardPart1Top;
    self[v::SideSprite1] = spr_StreetBillboardPart1;
    self[v::SideSprite2] = spr_StreetBillboardPart1;
    self[v::Side1] = 0;
    self[v::Side2] = 0;
    self[v::Side3] = 0;
    self[v::Side4] = 0;
    // 6. The billboard names itself in par right after this Create.
    self[v::Height] = 500;
    self[v::HeightM] = 1000;
    self[v::Depth] = -800;
    self[v::Quality] = 50;
    self[v::Camera] = obj::obj_Camera;
    self[v::par] = -4;
    // 7-9. The footprint's size and origin, fetched once.
    self[v::SW] = sprite_get_width(s, self[v::Top]);
    self[v::SH] = sprite_get_height(s, self[v::Top]);
    self[v::CenterX] = self[b::x].Get();
    self[v::CenterY] = self[b::y].Get();
    self[v::SpriteYoffset] = sprite_get_yoffset(s, self[v::Top]);
    self[v::SpriteXoffset] = sprite_get_xoffset(s, self[v::Top]);
    return result;
}

}  // namespace game
