// The game's scripts, called directly by the compiled code (qvl_Script_<name>).
#pragma once

#include "Game/QVL/QVL_Builtins.h"
#include "Game/Tables/Table_ObjectIds.h"
#include "Game/Tables/Table_ResourceIds.h"
#include "Game/Tables/Table_RoomIds.h"
#include "Game/Tables/Table_Variables.h"

namespace game {

// Colours and constants of the script language that the game code uses.
constexpr double c_white = 16777215;
constexpr double c_black = 0;
constexpr double cr_none = -1;
constexpr double bm_normal = 0;
constexpr double bm_add = 1;
constexpr double sha_BW = 0;
constexpr double sha_Glitch = 1;
constexpr double sha_Shizo = 2;
constexpr double fnt_Ammo = 1;
constexpr double fnt_Debug = 2;
constexpr double fnt_Hint = 3;
constexpr double bg_Curve1 = 1;
constexpr double bg_Curve2 = 2;
constexpr double pt_shape_circle = 5;
constexpr double pt_shape_ring = 6;
constexpr double pt_shape_smoke = 12;
constexpr double ag_sounds = 1;
constexpr double ag_music = 2;
constexpr double fnt_Menu = 6;
constexpr double fnt_OpenBold = 7;
constexpr double fa_left = 0;
constexpr double fa_center = 1;
constexpr double fa_top = 0;
constexpr double fa_middle = 1;
constexpr double pr_trianglestrip = 5;
constexpr double noone = -4;

// The in-game controller's particle types, freed at its room end (self: the controller).
void Game_FreeParticleTypes(const qvl::Scope& s);

QVL_FUNCTION(qvl_Script_game_init);
QVL_FUNCTION(qvl_Script_load_game);
QVL_FUNCTION(qvl_Script_save_game);
QVL_FUNCTION(qvl_Script_update_options);
QVL_FUNCTION(qvl_Script_scr_Resolution);
QVL_FUNCTION(qvl_Script_room_fade);
QVL_FUNCTION(qvl_Script_audio_play_sound2);
QVL_FUNCTION(qvl_Script_create_part_type_sprite);
QVL_FUNCTION(qvl_Script_text_hints);
QVL_FUNCTION(qvl_Script_scr_Hints);
QVL_FUNCTION(qvl_Script_console_check);
QVL_FUNCTION(qvl_Script_draw_text_shadow);
QVL_FUNCTION(qvl_Script_game_pause);
QVL_FUNCTION(qvl_Script_translate);
QVL_FUNCTION(qvl_Script_scr_KeyString);
QVL_FUNCTION(qvl_Script_camera_shake);
QVL_FUNCTION(qvl_Script_clear_wanted);
QVL_FUNCTION(qvl_Script_collision_line_first);
QVL_FUNCTION(qvl_Script_instance_nth_nearest);
QVL_FUNCTION(qvl_Script_col_check);
QVL_FUNCTION(qvl_Script_draw_offset_shadow);
QVL_FUNCTION(qvl_Script_scr_ring);
QVL_FUNCTION(qvl_Script_scr_KeyString2);
QVL_FUNCTION(qvl_Script_scr_KeyMap);
QVL_FUNCTION(qvl_Script_show_cutscene);
QVL_FUNCTION(qvl_Script_say_show);
QVL_FUNCTION(qvl_Script_draw_sprite_warp);
QVL_FUNCTION(qvl_Script_draw_shadow);
QVL_FUNCTION(qvl_Script_scr_Divide);
QVL_FUNCTION(qvl_Script_scr_DivLoad);
QVL_FUNCTION(qvl_Script_scr_Chunk);

// The translation table's rows, in order (for checks of the table itself).
int32_t TranslationRowCount();
const char* TranslationKey(int32_t row);

}  // namespace game
