// The menus' objects and the resources they name: sprites, fonts, sounds and backgrounds.
#pragma once

#include "Game/Tables/Table_Resources.h"

namespace game {

extern const ObjectRecord kMenuObjects[];
extern const int32_t kMenuObjectCount;

namespace sprite {
constexpr int32_t spr_Controller = 444;
constexpr int32_t spr_SkarrowLogo = 980;
constexpr int32_t spr_MenuSection = 981;
constexpr int32_t spr_MenuItem = 982;
constexpr int32_t spr_DialogBG = 983;
constexpr int32_t spr_DialogYes = 984;
constexpr int32_t spr_DialogNo = 985;
constexpr int32_t spr_SliderBar = 986;
constexpr int32_t spr_SliderControl = 987;
constexpr int32_t spr_LoadingBG = 988;
constexpr int32_t spr_Loading = 989;
constexpr int32_t spr_Credits = 990;
}  // namespace sprite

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
