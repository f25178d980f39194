// The game's scripts, called directly by the compiled code (qvl_Script_<name>).
#pragma once

#include "Game/QVL/QVL_Builtins.h"
#include "Game/Tables/Table_ObjectIds.h"
#include "Game/Tables/Table_RoomIds.h"
#include "Game/Tables/Table_Variables.h"

namespace game {

// Colours and constants of the script language that the game code uses.
constexpr double c_white = 16777215;
constexpr double c_black = 0;
constexpr double cr_none = -1;
constexpr double sha_BW = 0;
constexpr double sha_Glitch = 1;
constexpr double sha_Shizo = 2;
constexpr double spr_Splash1 = 769;
constexpr double spr_Splash2 = 770;
constexpr double spr_Splash3 = 771;
constexpr double spr_Mouse = 768;
constexpr double spr_Mouse2 = 767;
constexpr double snd_Intro1 = 74;
constexpr double ag_sounds = 1;
constexpr double ag_music = 2;
constexpr double fnt_Menu = 6;

QVL_FUNCTION(qvl_Script_game_init);
QVL_FUNCTION(qvl_Script_load_game);
QVL_FUNCTION(qvl_Script_save_game);
QVL_FUNCTION(qvl_Script_update_options);
QVL_FUNCTION(qvl_Script_scr_Resolution);
QVL_FUNCTION(qvl_Script_room_fade);
QVL_FUNCTION(qvl_Script_audio_play_sound2);
QVL_FUNCTION(qvl_Script_game_pause);

}  // namespace game
