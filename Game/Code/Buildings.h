// The city's pseudo-3D buildings and the annexes they set against their walls. A building stands
// on its sprite's rectangle; every step it takes its depth from the camera and, while visible,
// works out how far each edge of its roof leans away from the camera; every draw it paints the
// walls that face the camera as warped strips and lays its roof over them. The families differ
// in constants only, so the bodies they share are here and each family's file holds its tables.
#pragma once

#include <cstdint>

#include "Game/Code/Game_Scripts.h"

namespace game {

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
constexpr AnnexPut kX2 = AnnexPut::X2, kY2 = AnnexPut::Y2, kFace = AnnexPut::Face, kPar = AnnexPut::Par,
                   kAngle = AnnexPut::Angle;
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
