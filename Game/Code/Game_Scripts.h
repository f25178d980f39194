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
constexpr double bm_normal = 0;
constexpr double bm_add = 1;
constexpr double sha_BW = 0;
constexpr double sha_Glitch = 1;
constexpr double sha_Shizo = 2;
constexpr double spr_Splash1 = 769;
constexpr double spr_Splash2 = 770;
constexpr double spr_Splash3 = 771;
constexpr double spr_Mouse = 768;
constexpr double spr_Mouse2 = 767;
constexpr double snd_Intro1 = 74;
constexpr double spr_Explo1 = 700;
constexpr double spr_Explo2 = 701;
constexpr double spr_Fire = 702;
constexpr double spr_Explosion3 = 703;
constexpr double spr_Explosion2 = 704;
constexpr double spr_Explosion = 705;
constexpr double spr_Spark = 706;
constexpr double spr_WindowParticle = 707;
constexpr double spr_Blood = 708;
constexpr double spr_Blood2 = 709;
constexpr double spr_Headshot = 710;
constexpr double spr_HitsEf = 711;
constexpr double spr_Hits2Ef = 712;
constexpr double spr_Rain = 713;
constexpr double spr_Alert = 714;
constexpr double spr_Checkmark = 715;
constexpr double spr_Handbrake = 716;
constexpr double spr_Weapons = 717;
constexpr double spr_Weapons2 = 718;
constexpr double spr_Dying = 719;
constexpr double spr_Hint = 720;
constexpr double spr_Scope = 721;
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
constexpr double fa_left = 0;
constexpr double fa_center = 1;
constexpr double pr_trianglestrip = 5;
constexpr double spr_GenShadow = 750;
constexpr double spr_GenShadow2 = 751;
constexpr double spr_ShadowMan = 752;
constexpr double spr_TalkBox = 765;
constexpr double spr_TalkBox2 = 766;
constexpr double snd_Hint = 48;
// The camera, the lights, the ground props, blood, weather and animals.
constexpr double spr_Lights = 1201;
constexpr double spr_TrafficLights01 = 1203;
constexpr double spr_TrafficLights02 = 1204;
constexpr double spr_BillboardLights01 = 1205;
constexpr double spr_BillboardLights02 = 1206;
constexpr double snd_Explosion1 = 69;
constexpr double snd_Explosion2 = 70;
constexpr double snd_Explosion3 = 71;
constexpr double snd_Splash1 = 190;
constexpr double snd_Splash2 = 191;
constexpr double snd_Lightning = 192;
constexpr double snd_Crow1 = 193;
constexpr double snd_Crow2 = 194;
constexpr double pa_Rat = 1;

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

// The translation table's rows, in order (for checks of the table itself).
int32_t TranslationRowCount();
const char* TranslationKey(int32_t row);

}  // namespace game
