// The street furniture seen from above: lamps, traffic lights, billboards and their poles,
// fences, trees and the fight club's poles, with their shadows as translucent dark shapes.
#pragma once

#include "Game/Tables/Table_Resources.h"
#include "tools/game_data/GameCanvas.h"

// Draws frame n of one of the street's sprites; false for any other sprite.
bool GameData_DrawStreetArt(gameart::Canvas& c, const game::SpriteRecord& s, int frame);
// A bold poster in the sprite's rectangle: a field, a band and a large shape, in colours that
// follow the seed, so that each poster differs from the next.
void GameData_DrawPoster(gameart::Canvas& c, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t seed);
