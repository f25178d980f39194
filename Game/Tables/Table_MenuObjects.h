// The resources the menus name beyond the sprites: fonts, sounds and backgrounds.
#pragma once

#include "Game/Tables/Table_Resources.h"

namespace game {

// The menu font is fnt_Menu (6); the statistics have a font of their own.
constexpr int32_t kFontStats = 12;
// The theme of the menus and the credits, in the music group.
constexpr int32_t kSoundTheme = 150;
// The four layers of the menu rooms' skyline, bottom first.
constexpr int32_t kMenuOverlay4 = 40;
constexpr int32_t kMenuOverlay3 = 41;
constexpr int32_t kMenuOverlay2 = 42;
constexpr int32_t kMenuOverlay1 = 43;

}  // namespace game
