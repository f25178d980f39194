// The city's pseudo-3D buildings and the annexes they set against their walls. A building stands
// on its sprite's rectangle; every step it takes its depth from the camera and, while visible,
// works out how far each edge of its roof leans away from the camera; every draw it paints the
// walls that face the camera as warped strips and lays its roof over them. The families differ
// in constants only, so the bodies they share are here and each family's file holds its tables.
#pragma once

#include <cstdint>

#include "Game/Code/Game_Scripts.h"

namespace game {

// The buildings' sprites: roofs and, for most families, the two sprites of their wall textures.
constexpr int32_t spr_BuildingAdd7 = 358;
constexpr int32_t spr_BuildingAdd9 = 361;
constexpr int32_t spr_BuildingAdd11 = 364;
constexpr int32_t spr_BuildingAdd12 = 365;
constexpr int32_t spr_Building01 = 367;
constexpr int32_t spr_Building02 = 368;
constexpr int32_t spr_Building03 = 369;
constexpr int32_t spr_Building03R = 370;
constexpr int32_t spr_Building03Side1 = 371;
constexpr int32_t spr_Building03Side2 = 372;
constexpr int32_t spr_Building04 = 373;
constexpr int32_t spr_Building04R = 374;
constexpr int32_t spr_Building04Side1 = 375;
constexpr int32_t spr_Building04Side2 = 376;
constexpr int32_t spr_Building05 = 377;
constexpr int32_t spr_Building05R = 378;
constexpr int32_t spr_Building05Side1 = 379;
constexpr int32_t spr_Building05Side2 = 380;
constexpr int32_t spr_Building06 = 381;
constexpr int32_t spr_Building06R = 382;
constexpr int32_t spr_Building06Side1 = 383;
constexpr int32_t spr_Building06Side2 = 384;
constexpr int32_t spr_Building07 = 385;
constexpr int32_t spr_Building08 = 386;
constexpr int32_t spr_Building08Side1 = 387;
constexpr int32_t spr_Building08Side2 = 388;
constexpr int32_t spr_Building09 = 389;
constexpr int32_t spr_Building09Side1 = 390;
constexpr int32_t spr_Building09Side2 = 391;
constexpr int32_t spr_Building10 = 392;
constexpr int32_t spr_Building10Side1 = 393;
constexpr int32_t spr_Building10Side2 = 394;
constexpr int32_t spr_Building11 = 395;
constexpr int32_t spr_Building11Side1 = 396;
constexpr int32_t spr_Building11Side2 = 397;
constexpr int32_t spr_Building12 = 398;
constexpr int32_t spr_Building12Side1 = 399;
constexpr int32_t spr_Building12Side2 = 400;
constexpr int32_t spr_Building13 = 401;
constexpr int32_t spr_Building13Side1 = 402;
constexpr int32_t spr_Building13Side2 = 403;
// The annexes' sprites.
constexpr int32_t spr_BuildingAdd1 = 1398;
constexpr int32_t spr_BuildingAdd2 = 1399;
constexpr int32_t spr_BuildingAdd3 = 1400;
constexpr int32_t spr_BuildingAdd4T = 1401;
constexpr int32_t spr_BuildingAdd8 = 1402;
constexpr int32_t spr_BuildingAdd10 = 1403;
constexpr int32_t spr_BuildingAdd10R = 1404;
constexpr int32_t spr_BuildingAdd8R = 1407;
constexpr int32_t spr_BuildingAdd1R = 1408;
constexpr int32_t spr_BuildingAdd2R = 1409;
constexpr int32_t spr_BuildingAdd3R = 1410;
constexpr int32_t spr_BuildingAdd4 = 1411;
constexpr int32_t spr_BuildingAdd5 = 1412;
constexpr int32_t spr_BuildingAdd6 = 1413;

// ---- Buildings ----------------------------------------------------------------------------

// A light a building puts on itself when it is made: at ((x + dx1) + dx2, (y + dy1) + dy2), each
// sum in that order (a second term of 0 is left out).
struct BuildingLight {
    int32_t object;
    int32_t dx1, dx2, dy1, dy2;
};

// The constants of one building's Create. A side sprite below 0 is not set (the buildings that
// take their wall textures from their own sprite). `lines` gives the trace line of each of the 15
// statements (rd, SideSprite1, SideSprite2, Side1 to Side4, Height, Depth, Quality, Camera,
// Shadow, ShadowOffset, add, init) where the game's listing numbers them, and `lightLines` those of
// the lights; null: the frame keeps line 0.
struct BuildingLooks {
    double sideSprite1, sideSprite2;
    double side1, side2, side3, side4;
    double height, quality, add;
    const BuildingLight* lights = nullptr;
    int32_t lightCount = 0;
    bool lightsLast = false;  // after init (obj_Building13U), else between ShadowOffset and add
    const int16_t* lines = nullptr;
    const int16_t* lightLines = nullptr;
    bool choosesAnnexes = true;  // sets add and init (the buildings that never make annexes may not)
};
void Building_Create(qvl::Scope& s, const BuildingLooks& looks);

// What a building writes on an annex right after it made it, in the order its row lists.
enum class AnnexPut : uint8_t { X2, Y2, Face, Par, Angle };
// One annex: made for `add`, at (x + dx, y + dy), then the puts in their order.
struct AnnexRow {
    int32_t add;
    int32_t object;
    int32_t dx, dy;
    const char* face;
    AnnexPut puts[5];
    int32_t putCount;
};
// The annexes a building knows; add is compared with 1 to `highest` and the first equal value
// makes its rows.
struct AnnexRows {
    const AnnexRow* rows;
    int32_t count;
    int32_t highest;
};

// A building's Step: its depth, then (for the buildings that have annexes) the one-time annex
// block, then the projection. guardLine is the trace line of the visibility test where the game's
// listing numbers the Step's statements from it (0: not numbered).
void Building_Step(qvl::Scope& s, const AnnexRows* annexes, int32_t guardLine = 0);

// Where a building's walls take their textures from: its own sprite's images, or the two side
// sprites (SideSprite1 across the top and bottom walls, SideSprite2 down the left and right).
enum class WallTextures : uint8_t { OwnSprite, SideSprites };

// The Draw of most buildings: the two walls of the camera's quadrant, the squarer one last, then
// the roof. roofLine > 0: the statements carry the game's listing lines, the roof that one.
void Building_DrawTwoWalls(qvl::Scope& s, WallTextures textures, int32_t roofLine = 0);
// The Draw of the long buildings: sectors cut at the directions of the sprite's bounding-box
// corners, three walls each, then the roof; numbered: the statements carry the listing's lines.
void Building_DrawThreeWalls(qvl::Scope& s, bool numbered = false);

// ---- Annexes ------------------------------------------------------------------------------

// Every annex's depth, each step: in front of nearly everything (`front`) while the camera is past
// the annex's edge on the side of its face, else just behind its building. The edge lies half the
// sprite from the position, and marginX / marginY further toward the building.
void Annex_Depth(qvl::Scope& s, double marginX, double marginY, double front);

// The own-perspective annexes (obj_BuildingAdd1, obj_BuildingAdd1R): a roof of their own, worked
// out in their Step. upright: the face drawn as the image stands, turned: half a turn.
void AnnexOwn_Create(qvl::Scope& s);
void AnnexOwn_Step(qvl::Scope& s);
void AnnexOwn_Draw(qvl::Scope& s, const char* upright, const char* turned);

// The flat annexes (one quad lifted from the ground): obj_BuildingAdd2, 2R, 3, 3R, 8, 8R, 10, 10R.
// divisor scales their lift; numbered: the statements carry the listing's lines.
void AnnexFlat_Create(qvl::Scope& s);
void AnnexFlat_Draw(qvl::Scope& s, double divisor, const char* upright, const char* turned, bool numbered);

// The block annexes (a narrow box with blinking sides): obj_BuildingAdd4 to 6, 7, 9, 11 and 12.
// roofLine > 0: the Draw's statements carry the listing's lines, the roof that one.
void AnnexBlock_Create(qvl::Scope& s, double sideSprite, double firstDelay, double height);
void AnnexBlock_Alarm(qvl::Scope& s, double delay);
void AnnexBlock_Draw(qvl::Scope& s, double reach, int32_t roofLine);

}  // namespace game
