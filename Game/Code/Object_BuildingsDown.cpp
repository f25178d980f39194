// The buildings whose fronts face down the screen, obj_Building01D to obj_Building12D. They differ
// in their looks, the lights they put on themselves and the annexes their first step adds.
#include "Game/Code/Buildings.h"

namespace game {

using namespace qvl;

namespace {


// Create: side sprites, the images of the left, right, top and bottom walls, Height, Quality, add.
constexpr BuildingLooks kLooks01D{-1, -1, 1, 1, 2, 2, 200, 50, 0};
// The -1 pair stands where side sprites would be, and goes with WallTextures::OwnSprite in this
// building's Draw. Top and bottom walls use different images here, 3 and 1, while 01D and 07D use
// one image for both.
constexpr BuildingLooks kLooks02D{-1, -1, 2, 2, 3, 1, 200, 100, 0};
// In the rows with side sprites, image 1 goes to the wall opposite the front and image 0 to the
// other three. The front faces down here, so the top wall gets the 1.
constexpr BuildingLooks kLooks03D{spr_Building03Side1, spr_Building03Side2, 0, 0, 1, 0, 300, 100, 0};
constexpr BuildingLooks kLooks04D{spr_Building04Side1, spr_Building04Side2, 0, 0, 1, 0, 400, 100, 0};
constexpr BuildingLooks kLooks05D{spr_Building05Side1, spr_Building05Side2, 0, 0, 1, 0, 400, 100, 0};
// The tallest of the down-facing buildings, and the only one of them drawn with three walls.
constexpr BuildingLooks kLooks06D{spr_Building06Side1, spr_Building06Side2, 0, 0, 1, 0, 600, 100, 0};
// Same numbers as 03D with other sprites; it has neither lights nor annexes.
constexpr BuildingLooks kLooks08D{spr_Building08Side1, spr_Building08Side2, 0, 0, 1, 0, 300, 100, 0};
// Lights on the footprint's top and bottom edges, 100 pixels in from the ends.
constexpr BuildingLight kLights07D[] = {
    {obj::obj_BuildingLight, -445, 100, -445, 0},
    {obj::obj_BrokenLight, -445, 790, -445, 0},
    {obj::obj_BuildingLight, -445, 100, 445, 0},
    {obj::obj_BrokenLight, -445, 790, 445, 0},
};
// The 4 is the length of kLights07D written by hand, because the pointer carries no length; change
// both together. Each light adds its offset to its edge: -445 + 100 = -345 and -445 + 790 = 345,
// so the two on an edge stand evenly about the centre.
constexpr BuildingLooks kLooks07D{-1, -1, 1, 1, 2, 2, 200, 60, 0, kLights07D, 4};
// Two lights on the bottom edge, 300 pixels in from the ends.
constexpr BuildingLight kLights10D[] = {{obj::obj_Building3Light, -445, 0, 596, 0}, {obj::obj_Building3Light, 445, 0, 596, 0}};
// Same places as in kLights10D; only the light object changes with the building.
constexpr BuildingLight kLights11D[] = {{obj::obj_Building4Light, -445, 0, 596, 0}, {obj::obj_Building4Light, 445, 0, 596, 0}};
constexpr BuildingLight kLights12D[] = {{obj::obj_Building5Light, -445, 0, 596, 0}, {obj::obj_Building5Light, 445, 0, 596, 0}};
constexpr BuildingLooks kLooks10D{spr_Building10Side1, spr_Building10Side2, 0, 0, 1, 0, 300, 100, 0, kLights10D, 2};
// Height 500 and Quality 150 are shared with 12D, against 300 and 100 for 10D. The closing 2 has
// to match the light table.
constexpr BuildingLooks kLooks11D{spr_Building11Side1, spr_Building11Side2, 0, 0, 1, 0, 500, 150, 0, kLights11D, 2};
constexpr BuildingLooks kLooks12D{spr_Building12Side1, spr_Building12Side2, 0, 0, 1, 0, 500, 150, 0, kLights12D, 2};

// The annexes of the first step, by add.
constexpr AnnexRow kRows01D[] = {
    {1, obj::obj_BuildingAdd1, 120, -488, "up", {kFace, kPar}, 2},
    {2, obj::obj_BuildingAdd1, 120, 488, "down", {kFace, kPar}, 2},
};
// Same pattern as kRows01D, one annex on the top or on the bottom, but 520 from the centre instead
// of 488. Being on the up and down faces, the boxes are told no angle.
constexpr AnnexRow kRows07D[] = {
    {1, obj::obj_BuildingAdd4, 120, -520, "up", {kFace, kPar}, 2},
    {2, obj::obj_BuildingAdd4, 120, 520, "down", {kFace, kPar}, 2},
};
// All rows whose first number equals add are made, so a value may appear twice. With add 1 there
// is one flat piece at x 200; with add 2 it starts at x 100 and a block joins it at (600, 671).
// The last number of a row counts the entries in its braces.
constexpr AnnexRow kRows03D[] = {
    {1, obj::obj_BuildingAdd2, 200, 647, "down", {kFace, kPar}, 2},
    {2, obj::obj_BuildingAdd2, 100, 647, "down", {kFace, kPar}, 2},
    {2, obj::obj_BuildingAdd5, 600, 671, "down", {kFace, kPar}, 2},
};
// The flat piece stands at the same place for both values, so add 2 simply brings the block as an
// extra.
constexpr AnnexRow kRows04D[] = {
    {1, obj::obj_BuildingAdd3, 100, 630, "down", {kFace, kPar}, 2},
    {2, obj::obj_BuildingAdd3, 100, 630, "down", {kFace, kPar}, 2},
    {2, obj::obj_BuildingAdd6, 485, 671, "down", {kFace, kPar}, 2},
};
// Same plan as kRows04D, with the panel 639 out instead of 630 and obj_BuildingAdd7 as the block.
constexpr AnnexRow kRows05D[] = {
    {1, obj::obj_BuildingAdd8, 100, 639, "down", {kFace, kPar}, 2},
    {2, obj::obj_BuildingAdd8, 100, 639, "down", {kFace, kPar}, 2},
    {2, obj::obj_BuildingAdd7, 485, 671, "down", {kFace, kPar}, 2},
};
// Two values per face, down, up, right, left: the odd one a panel, the even one a panel and a block.
constexpr AnnexRow kRows06D[] = {
    {1, obj::obj_BuildingAdd10, 100, 1395, "down", {kFace, kPar}, 2},
    {2, obj::obj_BuildingAdd10, 100, 1395, "down", {kFace, kPar}, 2},
    {2, obj::obj_BuildingAdd9, 485, 1416, "down", {kFace, kPar}, 2},
    {3, obj::obj_BuildingAdd10, 100, -1395, "up", {kFace, kPar}, 2},
    {4, obj::obj_BuildingAdd10, 100, -1395, "up", {kFace, kPar}, 2},
    {4, obj::obj_BuildingAdd9, 485, -1416, "up", {kFace, kPar}, 2},
    {5, obj::obj_BuildingAdd10R, 799, 100, "right", {kFace, kPar}, 2},
    {6, obj::obj_BuildingAdd10R, 799, 50, "right", {kFace, kPar}, 2},
    {6, obj::obj_BuildingAdd9, 820, 600, "right", {kFace, kAngle, kPar}, 3},
    {7, obj::obj_BuildingAdd10R, -799, 100, "left", {kFace, kPar}, 2},
    {8, obj::obj_BuildingAdd10R, -799, 100, "left", {kFace, kPar}, 2},
    {8, obj::obj_BuildingAdd9, -820, 600, "left", {kFace, kAngle, kPar}, 3},
};
// The box stands on the left wall, so it is told an angle too. The lights of this building, 300 in
// from the ends at 445, put the wall 745 from the centre; -820 is therefore 75 outside it, the
// same gap as 671 - 596.
constexpr AnnexRow kRows10D[] = {{1, obj::obj_BuildingAdd11, -820, -102, "left", {kFace, kPar, kAngle}, 3}};

// The two numbers are the count of rows and the highest add they use. Neither is derived from the
// array, so adding a row means correcting them by hand.
constexpr AnnexRows kAnnexes01D{kRows01D, 2, 2};
constexpr AnnexRows kAnnexes07D{kRows07D, 2, 2};
constexpr AnnexRows kAnnexes03D{kRows03D, 3, 2};
constexpr AnnexRows kAnnexes04D{kRows04D, 3, 2};
constexpr AnnexRows kAnnexes05D{kRows05D, 3, 2};
// Twelve rows for eight values: each of the four faces has one row for its odd value and two for
// its even one. For add 4, the rows at (100, -1395) and (485, -1416) both apply, a panel and a
// block facing up.
constexpr AnnexRows kAnnexes06D{kRows06D, 12, 8};
constexpr AnnexRows kAnnexes10D{kRows10D, 1, 1};

}  // namespace

// Create copies nothing from the Step side: looks and lights come from the kLooks row, annexes
// from the separate kAnnexes table.
QVL_FUNCTION(qvl_Object_obj_Building01D_Create_0) {
    QVL_SCOPE(s);
    Building_Create(s, kLooks01D);
    return result;
}
// The table is passed on every step, though the annexes are made in the first one alone.
QVL_FUNCTION(qvl_Object_obj_Building01D_Step_0) {
    QVL_SCOPE(s);
    Building_Step(s, &kAnnexes01D);
    return result;
}
// OwnSprite has to agree with the -1 side sprites of kLooks01D; the buildings that name side
// sprites pass SideSprites instead.
QVL_FUNCTION(qvl_Object_obj_Building01D_Draw_0) {
    QVL_SCOPE(s);
    Building_DrawTwoWalls(s, WallTextures::OwnSprite);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Building02D_Create_0) {
    QVL_SCOPE(s);
    Building_Create(s, kLooks02D);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building02D_Step_0) {
    QVL_SCOPE(s);
    // A null table stands for a building that has no annexes.
    Building_Step(s, nullptr);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building02D_Draw_0) {
    QVL_SCOPE(s);
    Building_DrawTwoWalls(s, WallTextures::OwnSprite);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Building03D_Create_0) {
    QVL_SCOPE(s);
    Building_Create(s, kLooks03D);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building03D_Step_0) {
    QVL_SCOPE(s);
    Building_Step(s, &kAnnexes03D);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building03D_Draw_0) {
    QVL_SCOPE(s);
    Building_DrawTwoWalls(s, WallTextures::SideSprites);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Building04D_Create_0) {
    QVL_SCOPE(s);
    Building_Create(s, kLooks04D);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building04D_Step_0) {
    QVL_SCOPE(s);
    Building_Step(s, &kAnnexes04D);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building04D_Draw_0) {
    QVL_SCOPE(s);
    Building_DrawTwoWalls(s, WallTextures::SideSprites);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Building05D_Create_0) {
    QVL_SCOPE(s);
    Building_Create(s, kLooks05D);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building05D_Step_0) {
    QVL_SCOPE(s);
    Building_Step(s, &kAnnexes05D);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building05D_Draw_0) {
    QVL_SCOPE(s);
    Building_DrawTwoWalls(s, WallTextures::SideSprites);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Building06D_Create_0) {
    QVL_SCOPE(s);
    Building_Create(s, kLooks06D);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building06D_Step_0) {
    QVL_SCOPE(s);
    Building_Step(s, &kAnnexes06D);
    return result;
}
// Takes no WallTextures argument, unlike the two-wall Draw.
QVL_FUNCTION(qvl_Object_obj_Building06D_Draw_0) {
    QVL_SCOPE(s);
    Building_DrawThreeWalls(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Building07D_Create_0) {
    QVL_SCOPE(s);
    Building_Create(s, kLooks07D);
    return result;
}
// The boxes come from this table, while the four lights belong to the looks row used in Create.
QVL_FUNCTION(qvl_Object_obj_Building07D_Step_0) {
    QVL_SCOPE(s);
    Building_Step(s, &kAnnexes07D);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building07D_Draw_0) {
    QVL_SCOPE(s);
    Building_DrawTwoWalls(s, WallTextures::OwnSprite);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Building08D_Create_0) {
    QVL_SCOPE(s);
    Building_Create(s, kLooks08D);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building08D_Step_0) {
    QVL_SCOPE(s);
    Building_Step(s, nullptr);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building08D_Draw_0) {
    QVL_SCOPE(s);
    Building_DrawTwoWalls(s, WallTextures::SideSprites);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Building10D_Create_0) {
    QVL_SCOPE(s);
    Building_Create(s, kLooks10D);
    return result;
}
// One row and one value, so add 1 is the only value that gives this building its box.
QVL_FUNCTION(qvl_Object_obj_Building10D_Step_0) {
    QVL_SCOPE(s);
    Building_Step(s, &kAnnexes10D);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building10D_Draw_0) {
    QVL_SCOPE(s);
    Building_DrawTwoWalls(s, WallTextures::SideSprites);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Building11D_Create_0) {
    QVL_SCOPE(s);
    Building_Create(s, kLooks11D);
    return result;
}
// With no table, the two lights from the looks row are its only additions.
QVL_FUNCTION(qvl_Object_obj_Building11D_Step_0) {
    QVL_SCOPE(s);
    Building_Step(s, nullptr);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building11D_Draw_0) {
    QVL_SCOPE(s);
    Building_DrawTwoWalls(s, WallTextures::SideSprites);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Building12D_Create_0) {
    QVL_SCOPE(s);
    Building_Create(s, kLooks12D);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building12D_Step_0) {
    QVL_SCOPE(s);
    Building_Step(s, nullptr);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building12D_Draw_0) {
    QVL_SCOPE(s);
    Building_DrawTwoWalls(s, WallTextures::SideSprites);
    return result;
}

}  // namespace game
