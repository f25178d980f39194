// The pictures of the minimap, the city map and their marks (spr_Maps, spr_CityMap, spr_Map).
#pragma once

#include "Game/Tables/Table_Resources.h"
#include "tools/game_data/GameCanvas.h"

// Draws frame n of one of the maps' sprites; false for any other sprite.
bool GameData_DrawMapArt(gameart::Canvas& c, const game::SpriteRecord& s, int frame);
