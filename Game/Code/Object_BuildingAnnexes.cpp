// The annexes the buildings set against their walls: the own-perspective roofs (obj_BuildingAdd1,
// 1R), the flat pieces lifted as one quad (2, 2R, 3, 3R and the panels 8, 8R, 10, 10R) and the
// narrow blinking boxes (4 to 7, 9, 11, 12). None is placed by a room: a building makes them in its
// first step and tells them their face and their building. Each family runs one body with its
// members' constants.
#include "Game/Code/Buildings.h"

namespace game {

using namespace qvl;

// Supplies the event functions of the annex objects. Each opens a scope, hands it to a body shared
// by its family together with this member's constants, and returns the result the macros provide.
// There are three families of bodies, AnnexOwn, AnnexFlat and AnnexBlock, and the last two share
// Annex_Depth as their Step. Create sets an instance up, Step and Draw then run every frame, and
// the blocks also run Alarm 0. A change to a body reaches its whole family, while a change to a
// constant here stays with one object.
QVL_FUNCTION(qvl_Object_obj_BuildingAdd1_Create_0) {
    QVL_SCOPE(s);
    AnnexOwn_Create(s);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_BuildingAdd1_Step_0) {
    QVL_SCOPE(s);
    AnnexOwn_Step(s);
    return result;
}
// The two names are the faces this object serves. The building rows make obj_BuildingAdd1 only
// with "up" or "down" and leave "right" and "left" to obj_BuildingAdd1R, so a row that pairs an
// object with the other axis would give it a face its Draw does not list.
QVL_FUNCTION(qvl_Object_obj_BuildingAdd1_Draw_0) {
    QVL_SCOPE(s);
    AnnexOwn_Draw(s, "up", "down");
    return result;
}

QVL_FUNCTION(qvl_Object_obj_BuildingAdd1R_Create_0) {
    QVL_SCOPE(s);
    AnnexOwn_Create(s);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_BuildingAdd1R_Step_0) {
    QVL_SCOPE(s);
    AnnexOwn_Step(s);
    return result;
}
// Right takes the place of up, and left that of down, following the quarter turn between the
// building twins: the up row of obj_Building01D at (120, -488) is the right row of obj_Building01R
// at (488, 120).
QVL_FUNCTION(qvl_Object_obj_BuildingAdd1R_Draw_0) {
    QVL_SCOPE(s);
    AnnexOwn_Draw(s, "right", "left");
    return result;
}

// The flat Create takes no constants, so the flat members differ only in what their Draw passes.
QVL_FUNCTION(qvl_Object_obj_BuildingAdd2_Create_0) {
    QVL_SCOPE(s);
    AnnexFlat_Create(s);
    return result;
}
// The flat pieces pass 0 twice here; the boxes pass 50 first.
QVL_FUNCTION(qvl_Object_obj_BuildingAdd2_Step_0) {
    QVL_SCOPE(s);
    Annex_Depth(s, 0, 0, -8000);
    return result;
}
// The 100 sets this pair apart from 3, 8 and 10, which pass 160. The closing false is shared with
// 3; the panels 8 and 10 pass true.
QVL_FUNCTION(qvl_Object_obj_BuildingAdd2_Draw_0) {
    QVL_SCOPE(s);
    AnnexFlat_Draw(s, 100, "up", "down", false);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_BuildingAdd2R_Create_0) {
    QVL_SCOPE(s);
    AnnexFlat_Create(s);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_BuildingAdd2R_Step_0) {
    QVL_SCOPE(s);
    Annex_Depth(s, 0, 0, -8000);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_BuildingAdd2R_Draw_0) {
    QVL_SCOPE(s);
    AnnexFlat_Draw(s, 100, "right", "left", false);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_BuildingAdd3_Create_0) {
    QVL_SCOPE(s);
    AnnexFlat_Create(s);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_BuildingAdd3_Step_0) {
    QVL_SCOPE(s);
    Annex_Depth(s, 0, 0, -8000);
    return result;
}
// Differs from obj_BuildingAdd2 only in the 160.
QVL_FUNCTION(qvl_Object_obj_BuildingAdd3_Draw_0) {
    QVL_SCOPE(s);
    AnnexFlat_Draw(s, 160, "up", "down", false);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_BuildingAdd3R_Create_0) {
    QVL_SCOPE(s);
    AnnexFlat_Create(s);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_BuildingAdd3R_Step_0) {
    QVL_SCOPE(s);
    Annex_Depth(s, 0, 0, -8000);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_BuildingAdd3R_Draw_0) {
    QVL_SCOPE(s);
    AnnexFlat_Draw(s, 160, "right", "left", false);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_BuildingAdd4_Create_0) {
    QVL_SCOPE(s);
    // The sprite is named here because the block body serves seven objects and cannot know which
    // one is running.
    AnnexBlock_Create(s, spr_BuildingAdd4, 50, 200);
    return result;
}
// A GameMaker alarm fires once per countdown, so a repeating blink needs Alarm 0 set again each
// time. The 50 is particular to this box; the others pass 30.
QVL_FUNCTION(qvl_Object_obj_BuildingAdd4_Alarm_0) {
    QVL_SCOPE(s);
    AnnexBlock_Alarm(s, 50);
    return result;
}
// The only box that passes 50 twice; the others pass 50 and 0.
QVL_FUNCTION(qvl_Object_obj_BuildingAdd4_Step_0) {
    QVL_SCOPE(s);
    Annex_Depth(s, 50, 50, -8000);
    return result;
}
// No face names are passed to a block's Draw. A box on a right or left wall is told an angle by
// its building row instead, which is why one object can serve all four faces.
QVL_FUNCTION(qvl_Object_obj_BuildingAdd4_Draw_0) {
    QVL_SCOPE(s);
    AnnexBlock_Draw(s, 1, 0);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_BuildingAdd5_Create_0) {
    QVL_SCOPE(s);
    AnnexBlock_Create(s, spr_BuildingAdd5, 50, 200);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_BuildingAdd5_Alarm_0) {
    QVL_SCOPE(s);
    AnnexBlock_Alarm(s, 30);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_BuildingAdd5_Step_0) {
    QVL_SCOPE(s);
    Annex_Depth(s, 50, 0, -8000);
    return result;
}
// The 0.01 is common to every box except obj_BuildingAdd4, which passes 1.
QVL_FUNCTION(qvl_Object_obj_BuildingAdd5_Draw_0) {
    QVL_SCOPE(s);
    AnnexBlock_Draw(s, 0.01, 0);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_BuildingAdd6_Create_0) {
    QVL_SCOPE(s);
    AnnexBlock_Create(s, spr_BuildingAdd6, 50, 200);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_BuildingAdd6_Alarm_0) {
    QVL_SCOPE(s);
    AnnexBlock_Alarm(s, 30);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_BuildingAdd6_Step_0) {
    QVL_SCOPE(s);
    Annex_Depth(s, 50, 0, -8000);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_BuildingAdd6_Draw_0) {
    QVL_SCOPE(s);
    AnnexBlock_Draw(s, 0.01, 0);
    return result;
}

// Shares its 50 with boxes 4 to 6 but takes 300 where they take 200.
QVL_FUNCTION(qvl_Object_obj_BuildingAdd7_Create_0) {
    QVL_SCOPE(s);
    AnnexBlock_Create(s, spr_BuildingAdd7, 50, 300);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_BuildingAdd7_Alarm_0) {
    QVL_SCOPE(s);
    AnnexBlock_Alarm(s, 30);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_BuildingAdd7_Step_0) {
    QVL_SCOPE(s);
    Annex_Depth(s, 50, 0, -8000);
    return result;
}
// The 179 is one less than the 180 of boxes 9, 11 and 12, so these calls are not interchangeable.
QVL_FUNCTION(qvl_Object_obj_BuildingAdd7_Draw_0) {
    QVL_SCOPE(s);
    AnnexBlock_Draw(s, 0.01, 179);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_BuildingAdd8_Create_0) {
    QVL_SCOPE(s);
    AnnexFlat_Create(s);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_BuildingAdd8_Step_0) {
    QVL_SCOPE(s);
    Annex_Depth(s, 0, 0, -8000);
    return result;
}
// With true as its last argument this is the panel form of the flat Draw; everything else equals
// obj_BuildingAdd3.
QVL_FUNCTION(qvl_Object_obj_BuildingAdd8_Draw_0) {
    QVL_SCOPE(s);
    AnnexFlat_Draw(s, 160, "up", "down", true);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_BuildingAdd8R_Create_0) {
    QVL_SCOPE(s);
    AnnexFlat_Create(s);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_BuildingAdd8R_Step_0) {
    QVL_SCOPE(s);
    Annex_Depth(s, 0, 0, -8000);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_BuildingAdd8R_Draw_0) {
    QVL_SCOPE(s);
    AnnexFlat_Draw(s, 160, "right", "left", true);
    return result;
}

// Boxes 9 and 11 share the pair 40 and 300, so only the sprite separates their Create events.
QVL_FUNCTION(qvl_Object_obj_BuildingAdd9_Create_0) {
    QVL_SCOPE(s);
    AnnexBlock_Create(s, spr_BuildingAdd9, 40, 300);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_BuildingAdd9_Alarm_0) {
    QVL_SCOPE(s);
    AnnexBlock_Alarm(s, 30);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_BuildingAdd9_Step_0) {
    QVL_SCOPE(s);
    // One lower than the -8000 the other annexes pass, so this Step cannot be folded in with
    // theirs.
    Annex_Depth(s, 50, 0, -8001);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_BuildingAdd9_Draw_0) {
    QVL_SCOPE(s);
    AnnexBlock_Draw(s, 0.01, 180);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_BuildingAdd10_Create_0) {
    QVL_SCOPE(s);
    AnnexFlat_Create(s);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_BuildingAdd10_Step_0) {
    QVL_SCOPE(s);
    Annex_Depth(s, 0, 0, -8000);
    return result;
}
// Passes the same values as obj_BuildingAdd8, so a change meant for both has to be made in both
// places.
QVL_FUNCTION(qvl_Object_obj_BuildingAdd10_Draw_0) {
    QVL_SCOPE(s);
    AnnexFlat_Draw(s, 160, "up", "down", true);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_BuildingAdd10R_Create_0) {
    QVL_SCOPE(s);
    AnnexFlat_Create(s);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_BuildingAdd10R_Step_0) {
    QVL_SCOPE(s);
    Annex_Depth(s, 0, 0, -8000);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_BuildingAdd10R_Draw_0) {
    QVL_SCOPE(s);
    AnnexFlat_Draw(s, 160, "right", "left", true);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_BuildingAdd11_Create_0) {
    QVL_SCOPE(s);
    AnnexBlock_Create(s, spr_BuildingAdd11, 40, 300);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_BuildingAdd11_Alarm_0) {
    QVL_SCOPE(s);
    AnnexBlock_Alarm(s, 30);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_BuildingAdd11_Step_0) {
    QVL_SCOPE(s);
    Annex_Depth(s, 50, 0, -8000);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_BuildingAdd11_Draw_0) {
    QVL_SCOPE(s);
    AnnexBlock_Draw(s, 0.01, 180);
    return result;
}

// Takes the 50 of boxes 4 to 7 with the 300 of 7, 9 and 11.
QVL_FUNCTION(qvl_Object_obj_BuildingAdd12_Create_0) {
    QVL_SCOPE(s);
    AnnexBlock_Create(s, spr_BuildingAdd12, 50, 300);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_BuildingAdd12_Alarm_0) {
    QVL_SCOPE(s);
    AnnexBlock_Alarm(s, 30);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_BuildingAdd12_Step_0) {
    QVL_SCOPE(s);
    Annex_Depth(s, 50, 0, -8000);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_BuildingAdd12_Draw_0) {
    QVL_SCOPE(s);
    AnnexBlock_Draw(s, 0.01, 180);
    return result;
}

}  // namespace game
