// Room indices under the game's names.
#pragma once

namespace game::rm {
constexpr int rm_Init = 0;
constexpr int rm_Menu = 1;
constexpr int rm_Options = 2;
constexpr int rm_Stats = 3;
constexpr int rm_OptionsGame = 4;
constexpr int rm_OptionsVideo = 5;
constexpr int rm_OptionsAudio = 6;
constexpr int rm_OptionsControls = 7;
constexpr int rm_Loading = 8;
constexpr int rm_Game = 9;
// The mission number in the name rises by 4 while the index rises by 1: index = 10 + (n - 3) / 4,
// so rm_Mission39 gives 10 + 36 / 4 = 19.
constexpr int rm_Mission3 = 10;
constexpr int rm_Mission7 = 11;
constexpr int rm_Mission11 = 12;
constexpr int rm_Mission15 = 13;
constexpr int rm_Mission19 = 14;
constexpr int rm_Mission23 = 15;
constexpr int rm_Mission27 = 16;
constexpr int rm_Mission31 = 17;
constexpr int rm_Mission35 = 18;
constexpr int rm_Mission39 = 19;
constexpr int rm_FightClub = 20;
constexpr int rm_Credits = 21;
// The highest index, and one for which kRoomInstances has no row.
constexpr int rm_New1 = 22;
}  // namespace game::rm

