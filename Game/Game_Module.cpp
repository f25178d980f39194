// The compiled game module: its code table, variable and function slots and descriptor, all made
// from the game's tables.
#include "Game/Game_Module.h"

#include <vector>

#include "Files/Code/Code_Main.h"
#include "Game/Code/Game_Scripts.h"
#include "Game/Tables/Table_Code.h"
#include "Game/Tables/Table_Variables.h"

// The game data file, written by tools/game_data at build time and embedded by the assembler.
extern "C" const uint8_t kGameData[];
extern "C" const uint8_t kGameDataEnd[];

namespace game {

QVL_FUNCTION(qvl_Object_obj_Init_Create_0);
QVL_FUNCTION(qvl_Object_obj_Init_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_Init_Alarm_1);
QVL_FUNCTION(qvl_Object_obj_Init_Keyboard_32);
QVL_FUNCTION(qvl_Object_obj_Init_KeyPress_27);
QVL_FUNCTION(qvl_Object_obj_Init_KeyPress_13);
QVL_FUNCTION(qvl_Object_obj_Init_Draw_0);
QVL_FUNCTION(qvl_Object_obj_Init_Draw_77);
QVL_FUNCTION(qvl_Object_obj_RoomFade_Create_0);
QVL_FUNCTION(qvl_Object_obj_RoomFade_Step_0);
QVL_FUNCTION(qvl_Object_obj_RoomFade_Draw_0);
QVL_FUNCTION(qvl_Object_obj_RoomFade_Draw_64);
QVL_FUNCTION(qvl_Object_obj_Mouse_Create_0);
QVL_FUNCTION(qvl_Object_obj_Mouse_Step_0);
QVL_FUNCTION(qvl_Object_obj_Mouse_Draw_0);
QVL_FUNCTION(qvl_Object_obj_Mouse_Draw_64);
QVL_FUNCTION(qvl_Object_obj_Game_Create_0);
QVL_FUNCTION(qvl_Object_obj_Game_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_Game_Alarm_1);
QVL_FUNCTION(qvl_Object_obj_Game_Alarm_2);
QVL_FUNCTION(qvl_Object_obj_Game_Alarm_3);
QVL_FUNCTION(qvl_Object_obj_Game_Step_0);
QVL_FUNCTION(qvl_Object_obj_Game_Keyboard_45);
QVL_FUNCTION(qvl_Object_obj_Game_Other_5);
QVL_FUNCTION(qvl_Object_obj_Game_Draw_0);
QVL_FUNCTION(qvl_Object_obj_Game_KeyRelease_27);
QVL_FUNCTION(qvl_Object_obj_Game_Draw_77);
QVL_FUNCTION(qvl_Object_obj_Game_Draw_64);
QVL_FUNCTION(qvl_Object_obj_Pause_Create_0);
QVL_FUNCTION(qvl_Object_obj_Pause_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_Pause_Draw_64);
QVL_FUNCTION(qvl_Object_obj_Pause_KeyRelease_27);
QVL_FUNCTION(qvl_Object_obj_Pause_Draw_0);
QVL_FUNCTION(qvl_Object_obj_Steam_Create_0);
QVL_FUNCTION(qvl_Object_obj_Steam_Step_0);
QVL_FUNCTION(qvl_Object_obj_Steam_Draw_64);
QVL_FUNCTION(qvl_Object_obj_Steam_Draw_0);
QVL_FUNCTION(qvl_Object_obj_Say_Create_0);
QVL_FUNCTION(qvl_Object_obj_Say_Step_0);
QVL_FUNCTION(qvl_Object_obj_Say_Draw_0);
QVL_FUNCTION(qvl_Object_obj_Say_Destroy_0);
QVL_FUNCTION(qvl_Object_obj_Player_Create_0);
QVL_FUNCTION(qvl_Object_obj_Player_Destroy_0);
QVL_FUNCTION(qvl_Object_obj_Player_Alarm_1);
QVL_FUNCTION(qvl_Object_obj_Player_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_Player_Step_0);
QVL_FUNCTION(qvl_Object_obj_Player_Collision_451);
QVL_FUNCTION(qvl_Object_obj_Player_Collision_450);
QVL_FUNCTION(qvl_Object_obj_Player_Mouse_61);
QVL_FUNCTION(qvl_Object_obj_Player_Mouse_60);
QVL_FUNCTION(qvl_Object_obj_Player_Mouse_50);
QVL_FUNCTION(qvl_Object_obj_Player_Other_5);
QVL_FUNCTION(qvl_Object_obj_Player_Draw_0);
QVL_FUNCTION(qvl_Object_obj_PlayerDead_Create_0);
QVL_FUNCTION(qvl_Object_obj_PlayerDead_Destroy_0);
QVL_FUNCTION(qvl_Object_obj_PlayerDead_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_PlayerDead_Step_0);
QVL_FUNCTION(qvl_Object_obj_PlayerDead_Draw_0);
QVL_FUNCTION(qvl_Object_obj_Menu_Create_0);
QVL_FUNCTION(qvl_Object_obj_Menu_Draw_0);
QVL_FUNCTION(qvl_Object_obj_Menu_Draw_77);
QVL_FUNCTION(qvl_Object_obj_Menu_KeyRelease_27);
QVL_FUNCTION(qvl_Object_obj_BtnContinue_Create_0);
QVL_FUNCTION(qvl_Object_obj_BtnContinue_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_BtnContinue_Step_0);
QVL_FUNCTION(qvl_Object_obj_BtnContinue_Mouse_7);
QVL_FUNCTION(qvl_Object_obj_BtnContinue_Draw_64);
QVL_FUNCTION(qvl_Object_obj_BtnContinue_Draw_0);
QVL_FUNCTION(qvl_Object_obj_BtnNewGame_Create_0);
QVL_FUNCTION(qvl_Object_obj_BtnNewGame_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_BtnNewGame_Step_0);
QVL_FUNCTION(qvl_Object_obj_BtnNewGame_Mouse_7);
QVL_FUNCTION(qvl_Object_obj_BtnNewGame_Draw_64);
QVL_FUNCTION(qvl_Object_obj_BtnNewGame_Draw_0);
QVL_FUNCTION(qvl_Object_obj_BtnOptions_Create_0);
QVL_FUNCTION(qvl_Object_obj_BtnOptions_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_BtnOptions_Step_0);
QVL_FUNCTION(qvl_Object_obj_BtnOptions_Mouse_7);
QVL_FUNCTION(qvl_Object_obj_BtnOptions_Draw_64);
QVL_FUNCTION(qvl_Object_obj_BtnOptions_Draw_0);
QVL_FUNCTION(qvl_Object_obj_BtnStats_Create_0);
QVL_FUNCTION(qvl_Object_obj_BtnStats_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_BtnStats_Step_0);
QVL_FUNCTION(qvl_Object_obj_BtnStats_Mouse_7);
QVL_FUNCTION(qvl_Object_obj_BtnStats_Draw_64);
QVL_FUNCTION(qvl_Object_obj_BtnStats_Draw_0);
QVL_FUNCTION(qvl_Object_obj_BtnQuit_Create_0);
QVL_FUNCTION(qvl_Object_obj_BtnQuit_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_BtnQuit_Step_0);
QVL_FUNCTION(qvl_Object_obj_BtnQuit_Mouse_7);
QVL_FUNCTION(qvl_Object_obj_BtnQuit_Draw_64);
QVL_FUNCTION(qvl_Object_obj_BtnQuit_Draw_0);
QVL_FUNCTION(qvl_Object_obj_BtnUnpause_Create_0);
QVL_FUNCTION(qvl_Object_obj_BtnUnpause_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_BtnUnpause_Step_0);
QVL_FUNCTION(qvl_Object_obj_BtnUnpause_Mouse_7);
QVL_FUNCTION(qvl_Object_obj_BtnUnpause_Draw_64);
QVL_FUNCTION(qvl_Object_obj_BtnUnpause_Draw_0);
QVL_FUNCTION(qvl_Object_obj_BtnQuitMenu_Create_0);
QVL_FUNCTION(qvl_Object_obj_BtnQuitMenu_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_BtnQuitMenu_Step_0);
QVL_FUNCTION(qvl_Object_obj_BtnQuitMenu_Mouse_7);
QVL_FUNCTION(qvl_Object_obj_BtnQuitMenu_Draw_64);
QVL_FUNCTION(qvl_Object_obj_BtnQuitMenu_Draw_0);
QVL_FUNCTION(qvl_Object_obj_BtnExitGame_Create_0);
QVL_FUNCTION(qvl_Object_obj_BtnExitGame_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_BtnExitGame_Step_0);
QVL_FUNCTION(qvl_Object_obj_BtnExitGame_Mouse_7);
QVL_FUNCTION(qvl_Object_obj_BtnExitGame_Draw_64);
QVL_FUNCTION(qvl_Object_obj_BtnExitGame_Draw_0);
QVL_FUNCTION(qvl_Object_obj_BtnQuitMission_Create_0);
QVL_FUNCTION(qvl_Object_obj_BtnQuitMission_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_BtnQuitMission_Step_0);
QVL_FUNCTION(qvl_Object_obj_BtnQuitMission_Mouse_7);
QVL_FUNCTION(qvl_Object_obj_BtnQuitMission_Draw_64);
QVL_FUNCTION(qvl_Object_obj_BtnQuitMission_Draw_0);
QVL_FUNCTION(qvl_Object_obj_BtnRetryPause_Create_0);
QVL_FUNCTION(qvl_Object_obj_BtnRetryPause_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_BtnRetryPause_Step_0);
QVL_FUNCTION(qvl_Object_obj_BtnRetryPause_Mouse_7);
QVL_FUNCTION(qvl_Object_obj_BtnRetryPause_Draw_64);
QVL_FUNCTION(qvl_Object_obj_BtnRetryPause_Draw_0);
QVL_FUNCTION(qvl_Object_obj_BtnBack_Create_0);
QVL_FUNCTION(qvl_Object_obj_BtnBack_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_BtnBack_Step_0);
QVL_FUNCTION(qvl_Object_obj_BtnBack_Mouse_7);
QVL_FUNCTION(qvl_Object_obj_BtnBack_Draw_64);
QVL_FUNCTION(qvl_Object_obj_BtnBack_Draw_0);
QVL_FUNCTION(qvl_Object_obj_BtnBack2_Create_0);
QVL_FUNCTION(qvl_Object_obj_BtnBack2_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_BtnBack2_Step_0);
QVL_FUNCTION(qvl_Object_obj_BtnBack2_Mouse_7);
QVL_FUNCTION(qvl_Object_obj_BtnBack2_Draw_64);
QVL_FUNCTION(qvl_Object_obj_BtnBack2_Draw_0);
QVL_FUNCTION(qvl_Object_obj_BtnGame_Create_0);
QVL_FUNCTION(qvl_Object_obj_BtnGame_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_BtnGame_Step_0);
QVL_FUNCTION(qvl_Object_obj_BtnGame_Mouse_7);
QVL_FUNCTION(qvl_Object_obj_BtnGame_Draw_64);
QVL_FUNCTION(qvl_Object_obj_BtnGame_Draw_0);
QVL_FUNCTION(qvl_Object_obj_BtnVideo_Create_0);
QVL_FUNCTION(qvl_Object_obj_BtnVideo_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_BtnVideo_Step_0);
QVL_FUNCTION(qvl_Object_obj_BtnVideo_Mouse_7);
QVL_FUNCTION(qvl_Object_obj_BtnVideo_Draw_64);
QVL_FUNCTION(qvl_Object_obj_BtnVideo_Draw_0);
QVL_FUNCTION(qvl_Object_obj_BtnAudio_Create_0);
QVL_FUNCTION(qvl_Object_obj_BtnAudio_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_BtnAudio_Step_0);
QVL_FUNCTION(qvl_Object_obj_BtnAudio_Mouse_7);
QVL_FUNCTION(qvl_Object_obj_BtnAudio_Draw_64);
QVL_FUNCTION(qvl_Object_obj_BtnAudio_Draw_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls_Create_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls_Step_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls_Mouse_7);
QVL_FUNCTION(qvl_Object_obj_BtnControls_Draw_64);
QVL_FUNCTION(qvl_Object_obj_BtnControls_Draw_0);
QVL_FUNCTION(qvl_Object_obj_BtnGame1_Create_0);
QVL_FUNCTION(qvl_Object_obj_BtnGame1_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_BtnGame1_Step_0);
QVL_FUNCTION(qvl_Object_obj_BtnGame1_Mouse_7);
QVL_FUNCTION(qvl_Object_obj_BtnGame1_Draw_64);
QVL_FUNCTION(qvl_Object_obj_BtnGame1_Draw_0);
QVL_FUNCTION(qvl_Object_obj_BtnGame2_Create_0);
QVL_FUNCTION(qvl_Object_obj_BtnGame2_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_BtnGame2_Step_0);
QVL_FUNCTION(qvl_Object_obj_BtnGame2_Mouse_7);
QVL_FUNCTION(qvl_Object_obj_BtnGame2_Draw_64);
QVL_FUNCTION(qvl_Object_obj_BtnGame2_Draw_0);
QVL_FUNCTION(qvl_Object_obj_BtnGame3_Create_0);
QVL_FUNCTION(qvl_Object_obj_BtnGame3_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_BtnGame3_Step_0);
QVL_FUNCTION(qvl_Object_obj_BtnGame3_Mouse_7);
QVL_FUNCTION(qvl_Object_obj_BtnGame3_Draw_64);
QVL_FUNCTION(qvl_Object_obj_BtnGame3_Draw_0);
QVL_FUNCTION(qvl_Object_obj_BtnGame4_Create_0);
QVL_FUNCTION(qvl_Object_obj_BtnGame4_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_BtnGame4_Step_0);
QVL_FUNCTION(qvl_Object_obj_BtnGame4_Mouse_7);
QVL_FUNCTION(qvl_Object_obj_BtnGame4_Draw_64);
QVL_FUNCTION(qvl_Object_obj_BtnGame4_Draw_0);
QVL_FUNCTION(qvl_Object_obj_BtnVideo1_Create_0);
QVL_FUNCTION(qvl_Object_obj_BtnVideo1_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_BtnVideo1_Step_0);
QVL_FUNCTION(qvl_Object_obj_BtnVideo1_Mouse_7);
QVL_FUNCTION(qvl_Object_obj_BtnVideo1_Draw_64);
QVL_FUNCTION(qvl_Object_obj_BtnVideo1_Draw_0);
QVL_FUNCTION(qvl_Object_obj_Audio1_Create_0);
QVL_FUNCTION(qvl_Object_obj_Audio1_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_Audio1_Step_0);
QVL_FUNCTION(qvl_Object_obj_Audio1_Draw_64);
QVL_FUNCTION(qvl_Object_obj_Audio1_Draw_0);
QVL_FUNCTION(qvl_Object_obj_Audio2_Create_0);
QVL_FUNCTION(qvl_Object_obj_Audio2_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_Audio2_Step_0);
QVL_FUNCTION(qvl_Object_obj_Audio2_Draw_64);
QVL_FUNCTION(qvl_Object_obj_Audio2_Draw_0);
QVL_FUNCTION(qvl_Object_obj_Slider1_Create_0);
QVL_FUNCTION(qvl_Object_obj_Slider1_Step_0);
QVL_FUNCTION(qvl_Object_obj_Slider1_Mouse_0);
QVL_FUNCTION(qvl_Object_obj_Slider1_Draw_64);
QVL_FUNCTION(qvl_Object_obj_Slider1_Draw_0);
QVL_FUNCTION(qvl_Object_obj_Slider2_Create_0);
QVL_FUNCTION(qvl_Object_obj_Slider2_Step_0);
QVL_FUNCTION(qvl_Object_obj_Slider2_Mouse_0);
QVL_FUNCTION(qvl_Object_obj_Slider2_Draw_64);
QVL_FUNCTION(qvl_Object_obj_Slider2_Draw_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls1_Create_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls1_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls1_Alarm_1);
QVL_FUNCTION(qvl_Object_obj_BtnControls1_Step_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls1_Mouse_7);
QVL_FUNCTION(qvl_Object_obj_BtnControls1_Draw_64);
QVL_FUNCTION(qvl_Object_obj_BtnControls1_Draw_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls2_Create_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls2_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls2_Alarm_1);
QVL_FUNCTION(qvl_Object_obj_BtnControls2_Step_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls2_Mouse_7);
QVL_FUNCTION(qvl_Object_obj_BtnControls2_Draw_64);
QVL_FUNCTION(qvl_Object_obj_BtnControls2_Draw_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls3_Create_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls3_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls3_Alarm_1);
QVL_FUNCTION(qvl_Object_obj_BtnControls3_Step_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls3_Mouse_7);
QVL_FUNCTION(qvl_Object_obj_BtnControls3_Draw_64);
QVL_FUNCTION(qvl_Object_obj_BtnControls3_Draw_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls4_Create_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls4_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls4_Alarm_1);
QVL_FUNCTION(qvl_Object_obj_BtnControls4_Step_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls4_Mouse_7);
QVL_FUNCTION(qvl_Object_obj_BtnControls4_Draw_64);
QVL_FUNCTION(qvl_Object_obj_BtnControls4_Draw_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls5_Create_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls5_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls5_Alarm_1);
QVL_FUNCTION(qvl_Object_obj_BtnControls5_Step_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls5_Mouse_7);
QVL_FUNCTION(qvl_Object_obj_BtnControls5_Draw_64);
QVL_FUNCTION(qvl_Object_obj_BtnControls5_Draw_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls6_Create_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls6_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls6_Alarm_1);
QVL_FUNCTION(qvl_Object_obj_BtnControls6_Step_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls6_Mouse_7);
QVL_FUNCTION(qvl_Object_obj_BtnControls6_Draw_64);
QVL_FUNCTION(qvl_Object_obj_BtnControls6_Draw_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls7_Create_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls7_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls7_Alarm_1);
QVL_FUNCTION(qvl_Object_obj_BtnControls7_Step_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls7_Mouse_7);
QVL_FUNCTION(qvl_Object_obj_BtnControls7_Draw_64);
QVL_FUNCTION(qvl_Object_obj_BtnControls7_Draw_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls8_Create_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls8_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls8_Alarm_1);
QVL_FUNCTION(qvl_Object_obj_BtnControls8_Step_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls8_Mouse_7);
QVL_FUNCTION(qvl_Object_obj_BtnControls8_Draw_64);
QVL_FUNCTION(qvl_Object_obj_BtnControls8_Draw_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls9_Create_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls9_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls9_Step_0);
QVL_FUNCTION(qvl_Object_obj_BtnControls9_Mouse_7);
QVL_FUNCTION(qvl_Object_obj_BtnControls9_Draw_64);
QVL_FUNCTION(qvl_Object_obj_BtnControls9_Draw_0);
QVL_FUNCTION(qvl_Object_obj_ShowStats_Create_0);
QVL_FUNCTION(qvl_Object_obj_ShowStats_Step_0);
QVL_FUNCTION(qvl_Object_obj_ShowStats_Draw_0);
QVL_FUNCTION(qvl_Object_obj_ShowStats_Draw_64);
QVL_FUNCTION(qvl_Object_obj_Dialog_Create_0);
QVL_FUNCTION(qvl_Object_obj_Dialog_Draw_0);
QVL_FUNCTION(qvl_Object_obj_Dialog_Draw_64);
QVL_FUNCTION(qvl_Object_obj_DialogYes_Create_0);
QVL_FUNCTION(qvl_Object_obj_DialogYes_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_DialogYes_Mouse_7);
QVL_FUNCTION(qvl_Object_obj_DialogYes_Draw_0);
QVL_FUNCTION(qvl_Object_obj_DialogYes_Draw_64);
QVL_FUNCTION(qvl_Object_obj_DialogNo_Create_0);
QVL_FUNCTION(qvl_Object_obj_DialogNo_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_DialogNo_Mouse_7);
QVL_FUNCTION(qvl_Object_obj_DialogNo_Draw_0);
QVL_FUNCTION(qvl_Object_obj_DialogNo_Draw_64);
QVL_FUNCTION(qvl_Object_obj_Loading_Create_0);
QVL_FUNCTION(qvl_Object_obj_Loading_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_Loading_Alarm_1);
QVL_FUNCTION(qvl_Object_obj_Loading_Step_0);
QVL_FUNCTION(qvl_Object_obj_Loading_Draw_64);
QVL_FUNCTION(qvl_Object_obj_Credits_Create_0);
QVL_FUNCTION(qvl_Object_obj_Credits_Step_0);
QVL_FUNCTION(qvl_Object_obj_FadeOut_Create_0);
QVL_FUNCTION(qvl_Object_obj_FadeOut_Step_0);
QVL_FUNCTION(qvl_Object_obj_FadeOut_Draw_0);
QVL_FUNCTION(qvl_Object_obj_FadeOut_Draw_64);

namespace {
CodeFunction const kFunctions[kCodeCount] = {
    qvl_Object_obj_Init_Create_0,     qvl_Object_obj_Init_Alarm_0,      qvl_Object_obj_Init_Alarm_1,
    qvl_Object_obj_Init_Keyboard_32,  qvl_Object_obj_Init_KeyPress_27,  qvl_Object_obj_Init_KeyPress_13,
    qvl_Object_obj_Init_Draw_0,       qvl_Object_obj_Init_Draw_77,      qvl_Object_obj_RoomFade_Create_0,
    qvl_Object_obj_RoomFade_Step_0,   qvl_Object_obj_RoomFade_Draw_0,   qvl_Object_obj_RoomFade_Draw_64,
    qvl_Object_obj_Mouse_Create_0,    qvl_Object_obj_Mouse_Step_0,      qvl_Object_obj_Mouse_Draw_0,
    qvl_Object_obj_Mouse_Draw_64,     qvl_Object_obj_Game_Create_0, qvl_Object_obj_Game_Alarm_0, qvl_Object_obj_Game_Alarm_1, qvl_Object_obj_Game_Alarm_2, qvl_Object_obj_Game_Alarm_3, qvl_Object_obj_Game_Step_0, qvl_Object_obj_Game_Keyboard_45, qvl_Object_obj_Game_Other_5, qvl_Object_obj_Game_Draw_0, qvl_Object_obj_Game_KeyRelease_27,
    qvl_Object_obj_Game_Draw_77,      qvl_Object_obj_Game_Draw_64,
    qvl_Object_obj_Pause_Create_0,    qvl_Object_obj_Pause_Alarm_0,     qvl_Object_obj_Pause_Draw_64,
    qvl_Object_obj_Pause_KeyRelease_27, qvl_Object_obj_Pause_Draw_0,
    qvl_Object_obj_Steam_Create_0,    qvl_Object_obj_Steam_Step_0,      qvl_Object_obj_Steam_Draw_64,
    qvl_Object_obj_Steam_Draw_0,
    qvl_Object_obj_Say_Create_0,      qvl_Object_obj_Say_Step_0,        qvl_Object_obj_Say_Draw_0,
    qvl_Object_obj_Say_Destroy_0,
    qvl_Object_obj_Player_Create_0,
    qvl_Object_obj_Player_Destroy_0,
    qvl_Object_obj_Player_Alarm_1,
    qvl_Object_obj_Player_Alarm_0,
    qvl_Object_obj_Player_Step_0,
    qvl_Object_obj_Player_Collision_451,
    qvl_Object_obj_Player_Collision_450,
    qvl_Object_obj_Player_Mouse_61,
    qvl_Object_obj_Player_Mouse_60,
    qvl_Object_obj_Player_Mouse_50,
    qvl_Object_obj_Player_Other_5,
    qvl_Object_obj_Player_Draw_0,
    qvl_Object_obj_PlayerDead_Create_0,
    qvl_Object_obj_PlayerDead_Destroy_0,
    qvl_Object_obj_PlayerDead_Alarm_0,
    qvl_Object_obj_PlayerDead_Step_0,
    qvl_Object_obj_PlayerDead_Draw_0,
    qvl_Object_obj_Menu_Create_0,
    qvl_Object_obj_Menu_Draw_0,
    qvl_Object_obj_Menu_Draw_77,
    qvl_Object_obj_Menu_KeyRelease_27,
    qvl_Object_obj_BtnContinue_Create_0,
    qvl_Object_obj_BtnContinue_Alarm_0,
    qvl_Object_obj_BtnContinue_Step_0,
    qvl_Object_obj_BtnContinue_Mouse_7,
    qvl_Object_obj_BtnContinue_Draw_64,
    qvl_Object_obj_BtnContinue_Draw_0,
    qvl_Object_obj_BtnNewGame_Create_0,
    qvl_Object_obj_BtnNewGame_Alarm_0,
    qvl_Object_obj_BtnNewGame_Step_0,
    qvl_Object_obj_BtnNewGame_Mouse_7,
    qvl_Object_obj_BtnNewGame_Draw_64,
    qvl_Object_obj_BtnNewGame_Draw_0,
    qvl_Object_obj_BtnOptions_Create_0,
    qvl_Object_obj_BtnOptions_Alarm_0,
    qvl_Object_obj_BtnOptions_Step_0,
    qvl_Object_obj_BtnOptions_Mouse_7,
    qvl_Object_obj_BtnOptions_Draw_64,
    qvl_Object_obj_BtnOptions_Draw_0,
    qvl_Object_obj_BtnStats_Create_0,
    qvl_Object_obj_BtnStats_Alarm_0,
    qvl_Object_obj_BtnStats_Step_0,
    qvl_Object_obj_BtnStats_Mouse_7,
    qvl_Object_obj_BtnStats_Draw_64,
    qvl_Object_obj_BtnStats_Draw_0,
    qvl_Object_obj_BtnQuit_Create_0,
    qvl_Object_obj_BtnQuit_Alarm_0,
    qvl_Object_obj_BtnQuit_Step_0,
    qvl_Object_obj_BtnQuit_Mouse_7,
    qvl_Object_obj_BtnQuit_Draw_64,
    qvl_Object_obj_BtnQuit_Draw_0,
    qvl_Object_obj_BtnUnpause_Create_0,
    qvl_Object_obj_BtnUnpause_Alarm_0,
    qvl_Object_obj_BtnUnpause_Step_0,
    qvl_Object_obj_BtnUnpause_Mouse_7,
    qvl_Object_obj_BtnUnpause_Draw_64,
    qvl_Object_obj_BtnUnpause_Draw_0,
    qvl_Object_obj_BtnQuitMenu_Create_0,
    qvl_Object_obj_BtnQuitMenu_Alarm_0,
    qvl_Object_obj_BtnQuitMenu_Step_0,
    qvl_Object_obj_BtnQuitMenu_Mouse_7,
    qvl_Object_obj_BtnQuitMenu_Draw_64,
    qvl_Object_obj_BtnQuitMenu_Draw_0,
    qvl_Object_obj_BtnExitGame_Create_0,
    qvl_Object_obj_BtnExitGame_Alarm_0,
    qvl_Object_obj_BtnExitGame_Step_0,
    qvl_Object_obj_BtnExitGame_Mouse_7,
    qvl_Object_obj_BtnExitGame_Draw_64,
    qvl_Object_obj_BtnExitGame_Draw_0,
    qvl_Object_obj_BtnQuitMission_Create_0,
    qvl_Object_obj_BtnQuitMission_Alarm_0,
    qvl_Object_obj_BtnQuitMission_Step_0,
    qvl_Object_obj_BtnQuitMission_Mouse_7,
    qvl_Object_obj_BtnQuitMission_Draw_64,
    qvl_Object_obj_BtnQuitMission_Draw_0,
    qvl_Object_obj_BtnRetryPause_Create_0,
    qvl_Object_obj_BtnRetryPause_Alarm_0,
    qvl_Object_obj_BtnRetryPause_Step_0,
    qvl_Object_obj_BtnRetryPause_Mouse_7,
    qvl_Object_obj_BtnRetryPause_Draw_64,
    qvl_Object_obj_BtnRetryPause_Draw_0,
    qvl_Object_obj_BtnBack_Create_0,
    qvl_Object_obj_BtnBack_Alarm_0,
    qvl_Object_obj_BtnBack_Step_0,
    qvl_Object_obj_BtnBack_Mouse_7,
    qvl_Object_obj_BtnBack_Draw_64,
    qvl_Object_obj_BtnBack_Draw_0,
    qvl_Object_obj_BtnBack2_Create_0,
    qvl_Object_obj_BtnBack2_Alarm_0,
    qvl_Object_obj_BtnBack2_Step_0,
    qvl_Object_obj_BtnBack2_Mouse_7,
    qvl_Object_obj_BtnBack2_Draw_64,
    qvl_Object_obj_BtnBack2_Draw_0,
    qvl_Object_obj_BtnGame_Create_0,
    qvl_Object_obj_BtnGame_Alarm_0,
    qvl_Object_obj_BtnGame_Step_0,
    qvl_Object_obj_BtnGame_Mouse_7,
    qvl_Object_obj_BtnGame_Draw_64,
    qvl_Object_obj_BtnGame_Draw_0,
    qvl_Object_obj_BtnVideo_Create_0,
    qvl_Object_obj_BtnVideo_Alarm_0,
    qvl_Object_obj_BtnVideo_Step_0,
    qvl_Object_obj_BtnVideo_Mouse_7,
    qvl_Object_obj_BtnVideo_Draw_64,
    qvl_Object_obj_BtnVideo_Draw_0,
    qvl_Object_obj_BtnAudio_Create_0,
    qvl_Object_obj_BtnAudio_Alarm_0,
    qvl_Object_obj_BtnAudio_Step_0,
    qvl_Object_obj_BtnAudio_Mouse_7,
    qvl_Object_obj_BtnAudio_Draw_64,
    qvl_Object_obj_BtnAudio_Draw_0,
    qvl_Object_obj_BtnControls_Create_0,
    qvl_Object_obj_BtnControls_Alarm_0,
    qvl_Object_obj_BtnControls_Step_0,
    qvl_Object_obj_BtnControls_Mouse_7,
    qvl_Object_obj_BtnControls_Draw_64,
    qvl_Object_obj_BtnControls_Draw_0,
    qvl_Object_obj_BtnGame1_Create_0,
    qvl_Object_obj_BtnGame1_Alarm_0,
    qvl_Object_obj_BtnGame1_Step_0,
    qvl_Object_obj_BtnGame1_Mouse_7,
    qvl_Object_obj_BtnGame1_Draw_64,
    qvl_Object_obj_BtnGame1_Draw_0,
    qvl_Object_obj_BtnGame2_Create_0,
    qvl_Object_obj_BtnGame2_Alarm_0,
    qvl_Object_obj_BtnGame2_Step_0,
    qvl_Object_obj_BtnGame2_Mouse_7,
    qvl_Object_obj_BtnGame2_Draw_64,
    qvl_Object_obj_BtnGame2_Draw_0,
    qvl_Object_obj_BtnGame3_Create_0,
    qvl_Object_obj_BtnGame3_Alarm_0,
    qvl_Object_obj_BtnGame3_Step_0,
    qvl_Object_obj_BtnGame3_Mouse_7,
    qvl_Object_obj_BtnGame3_Draw_64,
    qvl_Object_obj_BtnGame3_Draw_0,
    qvl_Object_obj_BtnGame4_Create_0,
    qvl_Object_obj_BtnGame4_Alarm_0,
    qvl_Object_obj_BtnGame4_Step_0,
    qvl_Object_obj_BtnGame4_Mouse_7,
    qvl_Object_obj_BtnGame4_Draw_64,
    qvl_Object_obj_BtnGame4_Draw_0,
    qvl_Object_obj_BtnVideo1_Create_0,
    qvl_Object_obj_BtnVideo1_Alarm_0,
    qvl_Object_obj_BtnVideo1_Step_0,
    qvl_Object_obj_BtnVideo1_Mouse_7,
    qvl_Object_obj_BtnVideo1_Draw_64,
    qvl_Object_obj_BtnVideo1_Draw_0,
    qvl_Object_obj_Audio1_Create_0,
    qvl_Object_obj_Audio1_Alarm_0,
    qvl_Object_obj_Audio1_Step_0,
    qvl_Object_obj_Audio1_Draw_64,
    qvl_Object_obj_Audio1_Draw_0,
    qvl_Object_obj_Audio2_Create_0,
    qvl_Object_obj_Audio2_Alarm_0,
    qvl_Object_obj_Audio2_Step_0,
    qvl_Object_obj_Audio2_Draw_64,
    qvl_Object_obj_Audio2_Draw_0,
    qvl_Object_obj_Slider1_Create_0,
    qvl_Object_obj_Slider1_Step_0,
    qvl_Object_obj_Slider1_Mouse_0,
    qvl_Object_obj_Slider1_Draw_64,
    qvl_Object_obj_Slider1_Draw_0,
    qvl_Object_obj_Slider2_Create_0,
    qvl_Object_obj_Slider2_Step_0,
    qvl_Object_obj_Slider2_Mouse_0,
    qvl_Object_obj_Slider2_Draw_64,
    qvl_Object_obj_Slider2_Draw_0,
    qvl_Object_obj_BtnControls1_Create_0,
    qvl_Object_obj_BtnControls1_Alarm_0,
    qvl_Object_obj_BtnControls1_Alarm_1,
    qvl_Object_obj_BtnControls1_Step_0,
    qvl_Object_obj_BtnControls1_Mouse_7,
    qvl_Object_obj_BtnControls1_Draw_64,
    qvl_Object_obj_BtnControls1_Draw_0,
    qvl_Object_obj_BtnControls2_Create_0,
    qvl_Object_obj_BtnControls2_Alarm_0,
    qvl_Object_obj_BtnControls2_Alarm_1,
    qvl_Object_obj_BtnControls2_Step_0,
    qvl_Object_obj_BtnControls2_Mouse_7,
    qvl_Object_obj_BtnControls2_Draw_64,
    qvl_Object_obj_BtnControls2_Draw_0,
    qvl_Object_obj_BtnControls3_Create_0,
    qvl_Object_obj_BtnControls3_Alarm_0,
    qvl_Object_obj_BtnControls3_Alarm_1,
    qvl_Object_obj_BtnControls3_Step_0,
    qvl_Object_obj_BtnControls3_Mouse_7,
    qvl_Object_obj_BtnControls3_Draw_64,
    qvl_Object_obj_BtnControls3_Draw_0,
    qvl_Object_obj_BtnControls4_Create_0,
    qvl_Object_obj_BtnControls4_Alarm_0,
    qvl_Object_obj_BtnControls4_Alarm_1,
    qvl_Object_obj_BtnControls4_Step_0,
    qvl_Object_obj_BtnControls4_Mouse_7,
    qvl_Object_obj_BtnControls4_Draw_64,
    qvl_Object_obj_BtnControls4_Draw_0,
    qvl_Object_obj_BtnControls5_Create_0,
    qvl_Object_obj_BtnControls5_Alarm_0,
    qvl_Object_obj_BtnControls5_Alarm_1,
    qvl_Object_obj_BtnControls5_Step_0,
    qvl_Object_obj_BtnControls5_Mouse_7,
    qvl_Object_obj_BtnControls5_Draw_64,
    qvl_Object_obj_BtnControls5_Draw_0,
    qvl_Object_obj_BtnControls6_Create_0,
    qvl_Object_obj_BtnControls6_Alarm_0,
    qvl_Object_obj_BtnControls6_Alarm_1,
    qvl_Object_obj_BtnControls6_Step_0,
    qvl_Object_obj_BtnControls6_Mouse_7,
    qvl_Object_obj_BtnControls6_Draw_64,
    qvl_Object_obj_BtnControls6_Draw_0,
    qvl_Object_obj_BtnControls7_Create_0,
    qvl_Object_obj_BtnControls7_Alarm_0,
    qvl_Object_obj_BtnControls7_Alarm_1,
    qvl_Object_obj_BtnControls7_Step_0,
    qvl_Object_obj_BtnControls7_Mouse_7,
    qvl_Object_obj_BtnControls7_Draw_64,
    qvl_Object_obj_BtnControls7_Draw_0,
    qvl_Object_obj_BtnControls8_Create_0,
    qvl_Object_obj_BtnControls8_Alarm_0,
    qvl_Object_obj_BtnControls8_Alarm_1,
    qvl_Object_obj_BtnControls8_Step_0,
    qvl_Object_obj_BtnControls8_Mouse_7,
    qvl_Object_obj_BtnControls8_Draw_64,
    qvl_Object_obj_BtnControls8_Draw_0,
    qvl_Object_obj_BtnControls9_Create_0,
    qvl_Object_obj_BtnControls9_Alarm_0,
    qvl_Object_obj_BtnControls9_Step_0,
    qvl_Object_obj_BtnControls9_Mouse_7,
    qvl_Object_obj_BtnControls9_Draw_64,
    qvl_Object_obj_BtnControls9_Draw_0,
    qvl_Object_obj_ShowStats_Create_0,
    qvl_Object_obj_ShowStats_Step_0,
    qvl_Object_obj_ShowStats_Draw_0,
    qvl_Object_obj_ShowStats_Draw_64,
    qvl_Object_obj_Dialog_Create_0,
    qvl_Object_obj_Dialog_Draw_0,
    qvl_Object_obj_Dialog_Draw_64,
    qvl_Object_obj_DialogYes_Create_0,
    qvl_Object_obj_DialogYes_Alarm_0,
    qvl_Object_obj_DialogYes_Mouse_7,
    qvl_Object_obj_DialogYes_Draw_0,
    qvl_Object_obj_DialogYes_Draw_64,
    qvl_Object_obj_DialogNo_Create_0,
    qvl_Object_obj_DialogNo_Alarm_0,
    qvl_Object_obj_DialogNo_Mouse_7,
    qvl_Object_obj_DialogNo_Draw_0,
    qvl_Object_obj_DialogNo_Draw_64,
    qvl_Object_obj_Loading_Create_0,
    qvl_Object_obj_Loading_Alarm_0,
    qvl_Object_obj_Loading_Alarm_1,
    qvl_Object_obj_Loading_Step_0,
    qvl_Object_obj_Loading_Draw_64,
    qvl_Object_obj_Credits_Create_0,
    qvl_Object_obj_Credits_Step_0,
    qvl_Object_obj_FadeOut_Create_0,
    qvl_Object_obj_FadeOut_Step_0,
    qvl_Object_obj_FadeOut_Draw_0,
    qvl_Object_obj_FadeOut_Draw_64,
};
}  // namespace

#define GAME_CODE_ENTRY(name, trace) CodeEntry{trace, kFunctions[code_##name]},
const CodeEntry kCodeTable[kCodeCount] = {GAME_CODE_TABLE(GAME_CODE_ENTRY)};
#undef GAME_CODE_ENTRY

}  // namespace game

namespace {

// Game variables first (globals, then instance variables, each with its slot as id), then the
// built-in variables the code uses (id -1 until bound).
VariableSlot** VariableSlots() {
    static std::vector<VariableSlot> slots = [] {
        std::vector<VariableSlot> list;
        for (const game::VariableRecord& r : game::kGlobals) list.push_back({r.name, r.slot});
        for (int32_t i = 0; i < game::kInstanceVariableCount; ++i)
            list.push_back({game::kInstanceVariables[i].name, game::kInstanceVariables[i].slot});
        return list;
    }();
    static std::vector<VariableSlot*> pointers = [] {
        std::vector<VariableSlot*> list;
        for (VariableSlot& slot : slots) list.push_back(&slot);
        for (VariableSlot** b = qvl::BuiltinVariableSlots(); *b; ++b) list.push_back(*b);
        list.push_back(nullptr);
        return list;
    }();
    // Rebinding starts from the module's own ids each launch.
    for (VariableSlot& slot : slots) slot.id = slot.id >= kVariableIdGameBase ? slot.id - kVariableIdGameBase : slot.id;
    for (VariableSlot** b = qvl::BuiltinVariableSlots(); *b; ++b) (*b)->id = -1;
    return pointers.data();
}

}  // namespace

void Game_FillCodeLinkRecordWithData(CodeLinkRecord* record, const uint8_t* data, uint32_t size) {
    record->data = data;
    record->dataSize = size;
    record->globalSlots = game::kVariableSlots;
    record->instanceSlots = game::kVariableSlots;
    record->codeCount = game::kCodeCount;
    record->variables = VariableSlots();
    record->functions = qvl::BuiltinFunctionSlots();
    record->codeTable = game::kCodeTable;
    record->traceHead = TraceFrame_HeadSlot();
}

void Game_FillCodeLinkRecord(CodeLinkRecord* record) {
    Game_FillCodeLinkRecordWithData(record, kGameData, uint32_t(kGameDataEnd - kGameData));
}
