// The menus' pictures, drawn at their records' sizes: logo, plates, dialog, slider, loading
// screen, credits and the four skyline layers of the menu rooms.
#pragma once

#include <cstdint>
#include <vector>

#include "Game/Tables/Table_Resources.h"

// Frame n of a menu sprite as RGBA rows.
std::vector<uint8_t> GameData_MenuSpriteArt(const game::SpriteRecord& sprite, int frame);
// A menu background's image as RGBA rows; empty for a background that is not one of them.
std::vector<uint8_t> GameData_MenuBackgroundArt(const game::BackgroundRecord& background);
