// The pictures of the interface's screens and pieces: the result and checkpoint banners, the
// fight banner, the failure screens' buttons, the objective arrows, the visibility gauge, the
// challenge icons and the poster viewer.
#pragma once

#include "Game/Tables/Table_Resources.h"
#include "tools/game_data/GameCanvas.h"

// Draws frame n of one of those sprites; false for any other sprite.
bool GameData_DrawScreenArt(gameart::Canvas& c, const game::SpriteRecord& s, int frame);
// True for the screen-sized flat pictures (the posters, the viewer's frame, the results' shade):
// they are stored at a fraction of their size and drawn scaled up.
bool GameData_ScaledScreen(const game::SpriteRecord& s);
