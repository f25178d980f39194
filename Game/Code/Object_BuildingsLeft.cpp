// The buildings whose fronts face left, obj_Building03L to obj_Building09L: the right-facing
// buildings mirrored, their annexes left of the left wall. obj_Building06L and obj_Building09L
// never make annexes and do not keep the values that choose them.
#include "Game/Code/Buildings.h"

namespace game {

using namespace qvl;

namespace {


// Create: side sprites, the images of the left, right, top and bottom walls, Height, Quality, add.
constexpr BuildingLooks kLooks03L{spr_Building03Side2, spr_Building03Side1, 0, 1, 0, 0, 300, 100, 0};
constexpr BuildingLooks kLooks04L{spr_Building04Side2, spr_Building04Side1, 0, 1, 0, 0, 400, 100, 0};
constexpr BuildingLooks kLooks05L{spr_Building05Side2, spr_Building05Side1, 0, 1, 0, 0, 400, 100, 0};
constexpr BuildingLooks kLooks06L{.sideSprite1 = spr_Building06Side2, .sideSprite2 = spr_Building06Side1,
                                  .side1 = 0, .side2 = 1, .side3 = 0, .side4 = 0, .height = 600, .quality = 100,
                                  .add = 0, .choosesAnnexes = false};
// Two lights on the line of the left wall, 445 above and below the centre.
constexpr BuildingLight kLights09L[] = {{obj::obj_Building2Light, -596, 0, -445, 0},
                                        {obj::obj_Building2Light, -596, 0, 445, 0}};
constexpr BuildingLooks kLooks09L{.sideSprite1 = spr_Building09Side2, .sideSprite2 = spr_Building09Side1,
                                  .side1 = 0, .side2 = 1, .side3 = 0, .side4 = 0, .height = 400, .quality = 100,
                                  .add = 0, .lights = kLights09L, .lightCount = 2, .choosesAnnexes = false};

// The annexes of the first step, by add: a panel against the left wall, and for 2 a block
// beside it turned a quarter turn.
constexpr AnnexRow kRows03L[] = {
    {1, obj::obj_BuildingAdd2R, -647, 200, "left", {kFace, kPar}, 2},
    {2, obj::obj_BuildingAdd2R, -647, 100, "left", {kFace, kPar}, 2},
    {2, obj::obj_BuildingAdd5, -671, 600, "left", {kFace, kAngle, kPar}, 3},
};
constexpr AnnexRow kRows04L[] = {
    {1, obj::obj_BuildingAdd3R, -630, 100, "left", {kFace, kPar}, 2},
    {2, obj::obj_BuildingAdd3R, -630, 100, "left", {kFace, kPar}, 2},
    {2, obj::obj_BuildingAdd6, -671, 485, "left", {kFace, kAngle, kPar}, 3},
};
constexpr AnnexRow kRows05L[] = {
    {1, obj::obj_BuildingAdd8R, -639, 100, "left", {kFace, kPar}, 2},
    {2, obj::obj_BuildingAdd8R, -639, 100, "left", {kFace, kPar}, 2},
    {2, obj::obj_BuildingAdd7, -671, 485, "left", {kFace, kAngle, kPar}, 3},
};
constexpr AnnexRows kAnnexes03L{kRows03L, 3, 2};
constexpr AnnexRows kAnnexes04L{kRows04L, 3, 2};
constexpr AnnexRows kAnnexes05L{kRows05L, 3, 2};

}  // namespace

QVL_FUNCTION(qvl_Object_obj_Building03L_Create_0) {
    QVL_SCOPE(s);
    Building_Create(s, kLooks03L);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building03L_Step_0) {
    QVL_SCOPE(s);
    Building_Step(s, &kAnnexes03L);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building03L_Draw_0) {
    QVL_SCOPE(s);
    Building_DrawTwoWalls(s, WallTextures::SideSprites);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Building04L_Create_0) {
    QVL_SCOPE(s);
    Building_Create(s, kLooks04L);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building04L_Step_0) {
    QVL_SCOPE(s);
    Building_Step(s, &kAnnexes04L);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building04L_Draw_0) {
    QVL_SCOPE(s);
    Building_DrawTwoWalls(s, WallTextures::SideSprites);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Building05L_Create_0) {
    QVL_SCOPE(s);
    Building_Create(s, kLooks05L);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building05L_Step_0) {
    QVL_SCOPE(s);
    Building_Step(s, &kAnnexes05L);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building05L_Draw_0) {
    QVL_SCOPE(s);
    Building_DrawTwoWalls(s, WallTextures::SideSprites);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Building06L_Create_0) {
    QVL_SCOPE(s);
    Building_Create(s, kLooks06L);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building06L_Step_0) {
    QVL_SCOPE(s);
    Building_Step(s, nullptr);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building06L_Draw_0) {
    QVL_SCOPE(s);
    Building_DrawThreeWalls(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Building09L_Create_0) {
    QVL_SCOPE(s);
    Building_Create(s, kLooks09L);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building09L_Step_0) {
    QVL_SCOPE(s);
    Building_Step(s, nullptr);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building09L_Draw_0) {
    QVL_SCOPE(s);
    Building_DrawTwoWalls(s, WallTextures::SideSprites);
    return result;
}

}  // namespace game
