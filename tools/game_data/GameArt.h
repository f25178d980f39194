// The sprites' pictures, drawn at each record's size and origin in a shape and colour family by
// kind, so that a player can tell things apart and animations move. Procedural and
// deterministic: the same record and frame give the same pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "Game/Tables/Table_Resources.h"

// Frame n of a sprite as RGBA rows, top row first.
std::vector<uint8_t> GameData_SpriteArt(const game::SpriteRecord& sprite, int frame);
