// The buildings whose fronts face up (obj_Building03U to obj_Building13U) and right
// (obj_Building01R to obj_Building07R). The right-facing ones are their up-facing twins turned a
// quarter turn; both hand their annexes the building's position as well as its face and id.
#include "Game/Code/Buildings.h"

namespace game {

using namespace qvl;

namespace {


// The trace lines of the Create's statements in the listings of these members.
constexpr int16_t kLines03U[] = {4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 20, 21};
// Every entry is one less than in kLines03U, in the same 15 slots. No count goes with these tables
// into the looks rows, so each must keep all its slots in the same order.
constexpr int16_t kLinesCommon[] = {3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 19, 20};
// The two zeros fall in the slots after the first, for the buildings whose looks have -1 for both
// side sprites. From the fourth slot on, each line is two less than in kLinesCommon: 7 becomes 5
// and 20 becomes 18.
constexpr int16_t kLines01R[] = {3, 0, 0, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 17, 18};
constexpr int16_t kLines07R[] = {3, 0, 0, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 22, 23};
// One entry for the one light of 13U. It lies after the last line of kLines03U, 21, while the
// light lines of 07R come before its last two.
constexpr int16_t kLightLines13U[] = {23};
// One line per entry of kLights07R, in the same order, so both tables must grow or shrink
// together.
constexpr int16_t kLightLines07R[] = {17, 18, 19, 20};

// Create: side sprites, the images of the left, right, top and bottom walls, Height, Quality, add.
constexpr BuildingLooks kLooks03U{spr_Building03Side1, spr_Building03Side2, 0, 0, 0, 1, 300, 100, 0,
                                  nullptr, 0, false, kLines03U};
// The nullptr, 0 and false are spelled out because the row is filled by position: without them the
// trace table could not reach its own field. The front faces up, so image 1 is on the bottom wall.
constexpr BuildingLooks kLooks04U{spr_Building04Side1, spr_Building04Side2, 0, 0, 0, 1, 400, 100, 0,
                                  nullptr, 0, false, kLinesCommon};
constexpr BuildingLooks kLooks05U{spr_Building05Side1, spr_Building05Side2, 0, 0, 0, 1, 400, 100, 0,
                                  nullptr, 0, false, kLinesCommon};
constexpr BuildingLooks kLooks06U{spr_Building06Side1, spr_Building06Side2, 0, 0, 0, 1, 600, 100, 0,
                                  nullptr, 0, false, kLinesCommon};
// Its light stands where its annex goes, 75 pixels above the top edge; it asks for that annex itself.
constexpr BuildingLight kLights13U[] = {{obj::obj_Building13Light, 485, 0, -671, 0}};
// Starts with add 1 where the other rows here start with 0, which matches the single row of
// kRows13U. It is also the only row in this table with true before the trace lines.
constexpr BuildingLooks kLooks13U{spr_Building13Side1, spr_Building13Side2, 0, 0, 0, 1, 400, 100, 1,
                                  kLights13U, 1, true, kLines03U, kLightLines13U};
// Wall images 2, 2, 1, 1 are those of 01D after a quarter turn: what was on its top and bottom is
// now on the left and right.
constexpr BuildingLooks kLooks01R{-1, -1, 2, 2, 1, 1, 200, 50, 0, nullptr, 0, false, kLines01R};
// Against 03U the side sprites trade places and image 1 moves to the left wall, again the one
// opposite the front.
constexpr BuildingLooks kLooks03R{spr_Building03Side2, spr_Building03Side1, 1, 0, 0, 0, 300, 100, 0,
                                  nullptr, 0, false, kLinesCommon};
constexpr BuildingLooks kLooks04R{spr_Building04Side2, spr_Building04Side1, 1, 0, 0, 0, 400, 100, 0,
                                  nullptr, 0, false, kLinesCommon};
constexpr BuildingLooks kLooks05R{spr_Building05Side2, spr_Building05Side1, 1, 0, 0, 0, 400, 100, 0,
                                  nullptr, 0, false, kLinesCommon};
constexpr BuildingLooks kLooks06R{spr_Building06Side2, spr_Building06Side1, 1, 0, 0, 0, 600, 100, 0,
                                  nullptr, 0, false, kLinesCommon};
// Lights on the left and right edges, 100 pixels inside the top and the bottom edge.
constexpr BuildingLight kLights07R[] = {
    {obj::obj_BuildingLight, -445, 0, -445, 100},
    {obj::obj_BrokenLight, -445, 0, -445, 790},
    {obj::obj_BuildingLight, -445, 890, -445, 100},
    {obj::obj_BrokenLight, -445, 890, -445, 790},
};
// Both the count 4 and the two line tables have to fit kLights07R. Its right-hand lights are
// written from the left edge: -445 + 890 = 445.
constexpr BuildingLooks kLooks07R{-1, -1, 2, 2, 1, 1, 200, 60, 0, kLights07R, 4, false, kLines07R, kLightLines07R};

// The annexes of the first step, by add, with what each is told in its listed order.
constexpr AnnexRow kRows03U[] = {
    {1, obj::obj_BuildingAdd2, 200, -647, "up", {kX2, kY2, kFace, kPar}, 4},
    {2, obj::obj_BuildingAdd2, 100, -647, "up", {kX2, kY2, kFace, kPar}, 4},
    {2, obj::obj_BuildingAdd5, 600, -671, "up", {kFace, kX2, kY2, kPar}, 4},
};
// The panel hears the position first and the face after it, while the block hears the face first.
// The order within the braces is kept per row and is not a shared convention.
constexpr AnnexRow kRows04U[] = {
    {1, obj::obj_BuildingAdd3, 100, -630, "up", {kX2, kY2, kFace, kPar}, 4},
    {2, obj::obj_BuildingAdd3, 100, -630, "up", {kX2, kY2, kFace, kPar}, 4},
    {2, obj::obj_BuildingAdd6, 485, -671, "up", {kFace, kX2, kY2, kPar}, 4},
};
// Mirrors kRows05D across the horizontal axis: the same x values, with 639 and 671 made negative.
constexpr AnnexRow kRows05U[] = {
    {1, obj::obj_BuildingAdd8, 100, -639, "up", {kX2, kY2, kFace, kPar}, 4},
    {2, obj::obj_BuildingAdd8, 100, -639, "up", {kX2, kY2, kFace, kPar}, 4},
    {2, obj::obj_BuildingAdd7, 485, -671, "up", {kFace, kX2, kY2, kPar}, 4},
};
// Two values per face, down, up, right, left: the odd one a panel, the even one a panel and a block.
constexpr AnnexRow kRows06U[] = {
    {1, obj::obj_BuildingAdd10, 100, 1395, "down", {kX2, kY2, kFace, kPar}, 4},
    {2, obj::obj_BuildingAdd10, 100, 1395, "down", {kX2, kY2, kFace, kPar}, 4},
    {2, obj::obj_BuildingAdd9, 485, 1416, "down", {kFace, kX2, kY2, kPar}, 4},
    {3, obj::obj_BuildingAdd10, 100, -1395, "up", {kX2, kY2, kFace, kPar}, 4},
    {4, obj::obj_BuildingAdd10, 100, -1395, "up", {kX2, kY2, kFace, kPar}, 4},
    {4, obj::obj_BuildingAdd9, 485, -1416, "up", {kFace, kX2, kY2, kPar}, 4},
    {5, obj::obj_BuildingAdd10R, 799, 100, "right", {kX2, kY2, kFace, kPar}, 4},
    {6, obj::obj_BuildingAdd10R, 799, 50, "right", {kX2, kY2, kFace, kPar}, 4},
    {6, obj::obj_BuildingAdd9, 820, 600, "right", {kFace, kAngle, kPar, kX2, kY2}, 5},
    {7, obj::obj_BuildingAdd10R, -799, 100, "left", {kX2, kY2, kFace, kPar}, 4},
    {8, obj::obj_BuildingAdd10R, -799, 100, "left", {kX2, kY2, kFace, kPar}, 4},
    {8, obj::obj_BuildingAdd9, -820, 600, "left", {kFace, kAngle, kX2, kY2, kPar}, 5},
};
// The offsets equal those of the building's light, 485 and -671, so the two must be moved together
// to stay at one spot.
constexpr AnnexRow kRows13U[] = {{1, obj::obj_BuildingAdd12, 485, -671, "up", {kFace, kX2, kY2, kPar}, 4}};
constexpr AnnexRow kRows01R[] = {
    {1, obj::obj_BuildingAdd1R, 488, 120, "right", {kX2, kY2, kFace, kPar}, 4},
    {2, obj::obj_BuildingAdd1R, -488, 120, "left", {kFace, kX2, kY2, kPar}, 4},
};
// A quarter turn takes (x, y) to (-y, x): the up row at (200, -647) becomes (647, 200), and the
// block at (600, -671) becomes (671, 600). The block is told an angle as well, because its Draw
// takes no face names, whereas the flat piece has its own R object for this face.
constexpr AnnexRow kRows03R[] = {
    {1, obj::obj_BuildingAdd2R, 647, 200, "right", {kX2, kY2, kFace, kPar}, 4},
    {2, obj::obj_BuildingAdd2R, 647, 100, "right", {kX2, kY2, kFace, kPar}, 4},
    {2, obj::obj_BuildingAdd5, 671, 600, "right", {kFace, kAngle, kX2, kPar, kY2}, 5},
};
// For add 1 and 2 alike the flat piece is at (630, 100), turned from (100, -630); only add 2
// brings the block.
constexpr AnnexRow kRows04R[] = {
    {1, obj::obj_BuildingAdd3R, 630, 100, "right", {kX2, kY2, kFace, kPar}, 4},
    {2, obj::obj_BuildingAdd3R, 630, 100, "right", {kX2, kY2, kFace, kPar}, 4},
    {2, obj::obj_BuildingAdd6, 671, 485, "right", {kFace, kAngle, kX2, kY2, kPar}, 5},
};
// Five entries for the block and four for the panel; the closing number must follow the braces
// whenever an entry is added or taken out.
constexpr AnnexRow kRows05R[] = {
    {1, obj::obj_BuildingAdd8R, 639, 100, "right", {kX2, kY2, kFace, kPar}, 4},
    {2, obj::obj_BuildingAdd8R, 639, 100, "right", {kX2, kY2, kFace, kPar}, 4},
    {2, obj::obj_BuildingAdd7, 671, 485, "right", {kFace, kAngle, kX2, kY2, kPar}, 5},
};
// Both boxes are told an angle, as they stand on the right and left walls. They are the rows of
// 07D turned: (120, -520) facing up gives (520, 120) facing right, and (120, 520) facing down
// gives (-520, 120) facing left.
constexpr AnnexRow kRows07R[] = {
    {1, obj::obj_BuildingAdd4, 520, 120, "right", {kX2, kY2, kFace, kAngle, kPar}, 5},
    {2, obj::obj_BuildingAdd4, -520, 120, "left", {kFace, kX2, kY2, kAngle, kPar}, 5},
};

constexpr AnnexRows kAnnexes03U{kRows03U, 3, 2};
constexpr AnnexRows kAnnexes04U{kRows04U, 3, 2};
constexpr AnnexRows kAnnexes05U{kRows05U, 3, 2};
// The eight values go two to a face, so (add - 1) / 2 in whole numbers gives the face in the order
// down, up, right, left. Add 6 gives 2, the right face, with a panel at (799, 50) and a block at
// (820, 600).
constexpr AnnexRows kAnnexes06U{kRows06U, 12, 8};
// The highest value is 1, the very add that kLooks13U starts with.
constexpr AnnexRows kAnnexes13U{kRows13U, 1, 1};
// Two rows for two values: here add picks the side, right for 1 and left for 2, and never gives
// two annexes at once.
constexpr AnnexRows kAnnexes01R{kRows01R, 2, 2};
constexpr AnnexRows kAnnexes03R{kRows03R, 3, 2};
constexpr AnnexRows kAnnexes04R{kRows04R, 3, 2};
constexpr AnnexRows kAnnexes05R{kRows05R, 3, 2};
constexpr AnnexRows kAnnexes07R{kRows07R, 2, 2};

}  // namespace

// The looks row also carries the trace lines for Create, so changing the set of statements in the
// shared body touches the line tables above as well.
QVL_FUNCTION(qvl_Object_obj_Building03U_Create_0) {
    QVL_SCOPE(s);
    Building_Create(s, kLooks03U);
    return result;
}
// The trailing number is given per building in this group, as the 34 of 04R shows; copying a Step
// from a twin means checking it too.
QVL_FUNCTION(qvl_Object_obj_Building03U_Step_0) {
    QVL_SCOPE(s);
    Building_Step(s, &kAnnexes03U, 33);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building03U_Draw_0) {
    QVL_SCOPE(s);
    Building_DrawTwoWalls(s, WallTextures::SideSprites, 59);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Building04U_Create_0) {
    QVL_SCOPE(s);
    Building_Create(s, kLooks04U);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building04U_Step_0) {
    QVL_SCOPE(s);
    Building_Step(s, &kAnnexes04U, 33);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building04U_Draw_0) {
    QVL_SCOPE(s);
    Building_DrawTwoWalls(s, WallTextures::SideSprites, 60);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Building05U_Create_0) {
    QVL_SCOPE(s);
    Building_Create(s, kLooks05U);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building05U_Step_0) {
    QVL_SCOPE(s);
    Building_Step(s, &kAnnexes05U, 33);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building05U_Draw_0) {
    QVL_SCOPE(s);
    Building_DrawTwoWalls(s, WallTextures::SideSprites, 55);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Building06U_Create_0) {
    QVL_SCOPE(s);
    Building_Create(s, kLooks06U);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building06U_Step_0) {
    QVL_SCOPE(s);
    Building_Step(s, &kAnnexes06U, 98);
    return result;
}
// Passes true, which the three-wall buildings facing down and left leave to the default.
QVL_FUNCTION(qvl_Object_obj_Building06U_Draw_0) {
    QVL_SCOPE(s);
    Building_DrawThreeWalls(s, true);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Building13U_Create_0) {
    QVL_SCOPE(s);
    Building_Create(s, kLooks13U);
    return result;
}
// Because add is already 1 after Create, the first step finds its row without any other value
// being chosen, and the box joins the light set up in Create.
QVL_FUNCTION(qvl_Object_obj_Building13U_Step_0) {
    QVL_SCOPE(s);
    Building_Step(s, &kAnnexes13U, 20);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building13U_Draw_0) {
    QVL_SCOPE(s);
    Building_DrawTwoWalls(s, WallTextures::SideSprites, 60);
    return result;
}

// Same height, Quality and add as 01D; the turn shows in the wall images and in the R form of the
// roof annex.
QVL_FUNCTION(qvl_Object_obj_Building01R_Create_0) {
    QVL_SCOPE(s);
    Building_Create(s, kLooks01R);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building01R_Step_0) {
    QVL_SCOPE(s);
    Building_Step(s, &kAnnexes01R, 29);
    return result;
}
// OwnSprite again goes with the -1 side sprites of the looks row, as in 07R; the other two-wall
// buildings here pass SideSprites.
QVL_FUNCTION(qvl_Object_obj_Building01R_Draw_0) {
    QVL_SCOPE(s);
    Building_DrawTwoWalls(s, WallTextures::OwnSprite, 60);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Building03R_Create_0) {
    QVL_SCOPE(s);
    Building_Create(s, kLooks03R);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building03R_Step_0) {
    QVL_SCOPE(s);
    Building_Step(s, &kAnnexes03R, 33);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building03R_Draw_0) {
    QVL_SCOPE(s);
    Building_DrawTwoWalls(s, WallTextures::SideSprites, 59);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Building04R_Create_0) {
    QVL_SCOPE(s);
    Building_Create(s, kLooks04R);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building04R_Step_0) {
    QVL_SCOPE(s);
    Building_Step(s, &kAnnexes04R, 34);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building04R_Draw_0) {
    QVL_SCOPE(s);
    Building_DrawTwoWalls(s, WallTextures::SideSprites, 60);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Building05R_Create_0) {
    QVL_SCOPE(s);
    Building_Create(s, kLooks05R);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building05R_Step_0) {
    QVL_SCOPE(s);
    Building_Step(s, &kAnnexes05R, 34);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building05R_Draw_0) {
    QVL_SCOPE(s);
    Building_DrawTwoWalls(s, WallTextures::SideSprites, 59);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Building06R_Create_0) {
    QVL_SCOPE(s);
    Building_Create(s, kLooks06R);
    return result;
}
// No annex table is passed, although the up-facing 06U has one with twelve rows; the values of add
// therefore select nothing here.
QVL_FUNCTION(qvl_Object_obj_Building06R_Step_0) {
    QVL_SCOPE(s);
    Building_Step(s, nullptr, 4);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building06R_Draw_0) {
    QVL_SCOPE(s);
    Building_DrawThreeWalls(s, true);
    return result;
}

// Create brings the four lights from the looks row; the boxes follow separately in the first step.
QVL_FUNCTION(qvl_Object_obj_Building07R_Create_0) {
    QVL_SCOPE(s);
    Building_Create(s, kLooks07R);
    return result;
}
QVL_FUNCTION(qvl_Object_obj_Building07R_Step_0) {
    QVL_SCOPE(s);
    Building_Step(s, &kAnnexes07R, 32);
    return result;
}
// The same walls call as 01R: both buildings share the wall images and the height of 200, and
// differ in Quality, lights and annexes.
QVL_FUNCTION(qvl_Object_obj_Building07R_Draw_0) {
    QVL_SCOPE(s);
    Building_DrawTwoWalls(s, WallTextures::OwnSprite, 60);
    return result;
}

}  // namespace game
