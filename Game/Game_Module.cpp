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
QVL_FUNCTION(qvl_Object_obj_CutScene_Create_0);
QVL_FUNCTION(qvl_Object_obj_CutScene_Alarm_1);
QVL_FUNCTION(qvl_Object_obj_CutScene_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_CutScene_Step_0);
QVL_FUNCTION(qvl_Object_obj_CutScene_Draw_64);
QVL_FUNCTION(qvl_Object_obj_CutScene_Destroy_0);
QVL_FUNCTION(qvl_Object_obj_CutScene_Draw_0);
QVL_FUNCTION(qvl_Object_obj_CutSceneNext_Create_0);
QVL_FUNCTION(qvl_Object_obj_CutSceneNext_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_CutSceneNext_Alarm_1);
QVL_FUNCTION(qvl_Object_obj_CutSceneNext_Draw_0);
QVL_FUNCTION(qvl_Object_obj_CutSceneNext_KeyPress_32);
QVL_FUNCTION(qvl_Object_obj_CutSceneNext_KeyRelease_27);
QVL_FUNCTION(qvl_Object_obj_ParentCar_Create_0);
QVL_FUNCTION(qvl_Object_obj_ParentCar_Step_0);
QVL_FUNCTION(qvl_Object_obj_ParentCar_Collision_450);
QVL_FUNCTION(qvl_Object_obj_ParentCar_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_ParentCar_Alarm_1);
QVL_FUNCTION(qvl_Object_obj_ParentCar_Alarm_2);
QVL_FUNCTION(qvl_Object_obj_ParentCar_Alarm_3);
QVL_FUNCTION(qvl_Object_obj_ParentCar_Destroy_0);
QVL_FUNCTION(qvl_Object_obj_ParentCar_Draw_0);
QVL_FUNCTION(qvl_Object_obj_ParentCar_KeyPress_13);
QVL_FUNCTION(qvl_Object_obj_Car1_Create_0);
QVL_FUNCTION(qvl_Object_obj_Car2_Create_0);
QVL_FUNCTION(qvl_Object_obj_Car3_Create_0);
QVL_FUNCTION(qvl_Object_obj_Car4_Create_0);
QVL_FUNCTION(qvl_Object_obj_Car5_Create_0);
QVL_FUNCTION(qvl_Object_obj_Car6_Create_0);
QVL_FUNCTION(qvl_Object_obj_Car7_Create_0);
QVL_FUNCTION(qvl_Object_obj_Car8_Create_0);
QVL_FUNCTION(qvl_Object_obj_Car9_Create_0);
QVL_FUNCTION(qvl_Object_obj_Car10_Create_0);
QVL_FUNCTION(qvl_Object_obj_Car11_Create_0);
QVL_FUNCTION(qvl_Object_obj_Car12_Create_0);
QVL_FUNCTION(qvl_Object_obj_Car13_Create_0);
QVL_FUNCTION(qvl_Object_obj_Car14_Create_0);
QVL_FUNCTION(qvl_Object_obj_Car2_Step_0);
QVL_FUNCTION(qvl_Object_obj_Police_Create_0);
QVL_FUNCTION(qvl_Object_obj_Police_Step_0);
QVL_FUNCTION(qvl_Object_obj_Ambulance_Create_0);
QVL_FUNCTION(qvl_Object_obj_Ambulance_Step_0);
QVL_FUNCTION(qvl_Object_obj_ParkedCar_Create_0);
QVL_FUNCTION(qvl_Object_obj_ParkedCar_Step_0);
QVL_FUNCTION(qvl_Object_obj_ParkedCar_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_Croco_Create_0);
QVL_FUNCTION(qvl_Object_obj_Croco_Destroy_0);
QVL_FUNCTION(qvl_Object_obj_Croco_Step_1);
QVL_FUNCTION(qvl_Object_obj_Croco_Step_0);
QVL_FUNCTION(qvl_Object_obj_Croco_Draw_0);
QVL_FUNCTION(qvl_Object_obj_CarNames_Create_0);
QVL_FUNCTION(qvl_Object_obj_CarNames_Step_0);
QVL_FUNCTION(qvl_Object_obj_CarNames_Draw_64);
QVL_FUNCTION(qvl_Object_obj_CarNames_Draw_0);
QVL_FUNCTION(qvl_Object_obj_Camera_Create_0);
QVL_FUNCTION(qvl_Object_obj_Camera_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_Camera_Step_0);
QVL_FUNCTION(qvl_Object_obj_LightMap_Create_0);
QVL_FUNCTION(qvl_Object_obj_LightMap_Step_0);
QVL_FUNCTION(qvl_Object_obj_LightMap_Other_5);
QVL_FUNCTION(qvl_Object_obj_LightMap_Draw_0);
QVL_FUNCTION(qvl_Object_obj_ShadowMap_Create_0);
QVL_FUNCTION(qvl_Object_obj_ShadowMap_Step_0);
QVL_FUNCTION(qvl_Object_obj_ShadowMap_Other_5);
QVL_FUNCTION(qvl_Object_obj_ShadowMap_Draw_0);
QVL_FUNCTION(qvl_Object_obj_ParentLight_Create_0);
QVL_FUNCTION(qvl_Object_obj_ParentLight_Alarm_11);
QVL_FUNCTION(qvl_Object_obj_ParentLight_Draw_0);
QVL_FUNCTION(qvl_Object_obj_LampLight_Create_0);
QVL_FUNCTION(qvl_Object_obj_WindowLight_Create_0);
QVL_FUNCTION(qvl_Object_obj_ExplosionLight_Create_0);
QVL_FUNCTION(qvl_Object_obj_ExplosionLight_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_TrafficLight_Create_0);
QVL_FUNCTION(qvl_Object_obj_TrafficLight_Step_0);
QVL_FUNCTION(qvl_Object_obj_BillboardLight_Create_0);
QVL_FUNCTION(qvl_Object_obj_BillboardLight_Step_0);
QVL_FUNCTION(qvl_Object_obj_RoomLight_Create_0);
QVL_FUNCTION(qvl_Object_obj_BrokenLight_Create_0);
QVL_FUNCTION(qvl_Object_obj_BuildingLight_Create_0);
QVL_FUNCTION(qvl_Object_obj_Building2Light_Create_0);
QVL_FUNCTION(qvl_Object_obj_Building2Light_Alarm_11);
QVL_FUNCTION(qvl_Object_obj_Building3Light_Create_0);
QVL_FUNCTION(qvl_Object_obj_Building3Light_Alarm_11);
QVL_FUNCTION(qvl_Object_obj_Building4Light_Create_0);
QVL_FUNCTION(qvl_Object_obj_Building4Light_Alarm_11);
QVL_FUNCTION(qvl_Object_obj_Building5Light_Create_0);
QVL_FUNCTION(qvl_Object_obj_Building5Light_Alarm_11);
QVL_FUNCTION(qvl_Object_obj_Building13Light_Create_0);
QVL_FUNCTION(qvl_Object_obj_Building13Light_Alarm_11);
QVL_FUNCTION(qvl_Object_obj_CarLight_Create_0);
QVL_FUNCTION(qvl_Object_obj_CarLight_Other_50);
QVL_FUNCTION(qvl_Object_obj_CarLight2_Create_0);
QVL_FUNCTION(qvl_Object_obj_CarLight2_Other_50);
QVL_FUNCTION(qvl_Object_obj_PoliceLight_Create_0);
QVL_FUNCTION(qvl_Object_obj_PoliceLight_Alarm_11);
QVL_FUNCTION(qvl_Object_obj_PoliceLight_Step_0);
QVL_FUNCTION(qvl_Object_obj_PoliceLight_Other_50);
QVL_FUNCTION(qvl_Object_obj_ClubLight_Create_0);
QVL_FUNCTION(qvl_Object_obj_ClubLight_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_Sun_Create_0);
QVL_FUNCTION(qvl_Object_obj_Sun_Step_0);
QVL_FUNCTION(qvl_Object_obj_Sun_Draw_0);
QVL_FUNCTION(qvl_Object_obj_Optimize_Other_40);
QVL_FUNCTION(qvl_Object_obj_Optimize_Other_50);
QVL_FUNCTION(qvl_Object_obj_FixedPuddle_Create_0);
QVL_FUNCTION(qvl_Object_obj_Puddle_Create_0);
QVL_FUNCTION(qvl_Object_obj_ThrownStuff_Create_0);
QVL_FUNCTION(qvl_Object_obj_HelpSign_Create_0);
QVL_FUNCTION(qvl_Object_obj_FixedPuddle_Step_0);
QVL_FUNCTION(qvl_Object_obj_Puddle_Step_0);
QVL_FUNCTION(qvl_Object_obj_ThrownStuff_Step_0);
QVL_FUNCTION(qvl_Object_obj_HelpSign_Step_0);
QVL_FUNCTION(qvl_Object_obj_FixedPuddle_Collision_454);
QVL_FUNCTION(qvl_Object_obj_FixedPuddle_Collision_450);
QVL_FUNCTION(qvl_Object_obj_FixedPuddle_Collision_449);
QVL_FUNCTION(qvl_Object_obj_Puddle_Collision_454);
QVL_FUNCTION(qvl_Object_obj_Puddle_Collision_450);
QVL_FUNCTION(qvl_Object_obj_Puddle_Collision_449);
QVL_FUNCTION(qvl_Object_obj_Rain_Create_0);
QVL_FUNCTION(qvl_Object_obj_Rain_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_Rain_Alarm_11);
QVL_FUNCTION(qvl_Object_obj_Rain_Step_0);
QVL_FUNCTION(qvl_Object_obj_BloodFloor_Create_0);
QVL_FUNCTION(qvl_Object_obj_BloodFloor_Step_0);
QVL_FUNCTION(qvl_Object_obj_BloodSplat_Create_0);
QVL_FUNCTION(qvl_Object_obj_BloodSplat_Step_0);
QVL_FUNCTION(qvl_Object_obj_Explosion_Create_0);
QVL_FUNCTION(qvl_Object_obj_Explosion_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_Explosion_Step_0);
QVL_FUNCTION(qvl_Object_obj_Explosion_Destroy_0);
QVL_FUNCTION(qvl_Object_obj_Explosion2_Create_0);
QVL_FUNCTION(qvl_Object_obj_Explosion2_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_Explosion2_Alarm_1);
QVL_FUNCTION(qvl_Object_obj_Explosion2_Step_0);
QVL_FUNCTION(qvl_Object_obj_Crow_Create_0);
QVL_FUNCTION(qvl_Object_obj_Crow_Step_0);
QVL_FUNCTION(qvl_Object_obj_Crow_Draw_0);
QVL_FUNCTION(qvl_Object_obj_Rat_Create_0);
QVL_FUNCTION(qvl_Object_obj_Rat_Alarm_0);
QVL_FUNCTION(qvl_Object_obj_Rat_Step_0);
QVL_FUNCTION(qvl_Object_obj_Rat_Draw_0);
QVL_FUNCTION(qvl_Object_obj_Rat_Other_5);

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
    qvl_Object_obj_CutScene_Create_0,
    qvl_Object_obj_CutScene_Alarm_1,
    qvl_Object_obj_CutScene_Alarm_0,
    qvl_Object_obj_CutScene_Step_0,
    qvl_Object_obj_CutScene_Draw_64,
    qvl_Object_obj_CutScene_Destroy_0,
    qvl_Object_obj_CutScene_Draw_0,
    qvl_Object_obj_CutSceneNext_Create_0,
    qvl_Object_obj_CutSceneNext_Alarm_0,
    qvl_Object_obj_CutSceneNext_Alarm_1,
    qvl_Object_obj_CutSceneNext_Draw_0,
    qvl_Object_obj_CutSceneNext_KeyPress_32,
    qvl_Object_obj_CutSceneNext_KeyRelease_27,
    qvl_Object_obj_ParentCar_Create_0,
    qvl_Object_obj_ParentCar_Step_0,
    qvl_Object_obj_ParentCar_Collision_450,
    qvl_Object_obj_ParentCar_Alarm_0,
    qvl_Object_obj_ParentCar_Alarm_1,
    qvl_Object_obj_ParentCar_Alarm_2,
    qvl_Object_obj_ParentCar_Alarm_3,
    qvl_Object_obj_ParentCar_Destroy_0,
    qvl_Object_obj_ParentCar_Draw_0,
    qvl_Object_obj_ParentCar_KeyPress_13,
    qvl_Object_obj_Car1_Create_0,
    qvl_Object_obj_Car2_Create_0,
    qvl_Object_obj_Car3_Create_0,
    qvl_Object_obj_Car4_Create_0,
    qvl_Object_obj_Car5_Create_0,
    qvl_Object_obj_Car6_Create_0,
    qvl_Object_obj_Car7_Create_0,
    qvl_Object_obj_Car8_Create_0,
    qvl_Object_obj_Car9_Create_0,
    qvl_Object_obj_Car10_Create_0,
    qvl_Object_obj_Car11_Create_0,
    qvl_Object_obj_Car12_Create_0,
    qvl_Object_obj_Car13_Create_0,
    qvl_Object_obj_Car14_Create_0,
    qvl_Object_obj_Car2_Step_0,
    qvl_Object_obj_Police_Create_0,
    qvl_Object_obj_Police_Step_0,
    qvl_Object_obj_Ambulance_Create_0,
    qvl_Object_obj_Ambulance_Step_0,
    qvl_Object_obj_ParkedCar_Create_0,
    qvl_Object_obj_ParkedCar_Step_0,
    qvl_Object_obj_ParkedCar_Alarm_0,
    qvl_Object_obj_Croco_Create_0,
    qvl_Object_obj_Croco_Destroy_0,
    qvl_Object_obj_Croco_Step_1,
    qvl_Object_obj_Croco_Step_0,
    qvl_Object_obj_Croco_Draw_0,
    qvl_Object_obj_CarNames_Create_0,
    qvl_Object_obj_CarNames_Step_0,
    qvl_Object_obj_CarNames_Draw_64,
    qvl_Object_obj_CarNames_Draw_0,
    qvl_Object_obj_Camera_Create_0,
    qvl_Object_obj_Camera_Alarm_0,
    qvl_Object_obj_Camera_Step_0,
    qvl_Object_obj_LightMap_Create_0,
    qvl_Object_obj_LightMap_Step_0,
    qvl_Object_obj_LightMap_Other_5,
    qvl_Object_obj_LightMap_Draw_0,
    qvl_Object_obj_ShadowMap_Create_0,
    qvl_Object_obj_ShadowMap_Step_0,
    qvl_Object_obj_ShadowMap_Other_5,
    qvl_Object_obj_ShadowMap_Draw_0,
    qvl_Object_obj_ParentLight_Create_0,
    qvl_Object_obj_ParentLight_Alarm_11,
    qvl_Object_obj_ParentLight_Draw_0,
    qvl_Object_obj_LampLight_Create_0,
    qvl_Object_obj_WindowLight_Create_0,
    qvl_Object_obj_ExplosionLight_Create_0,
    qvl_Object_obj_ExplosionLight_Alarm_0,
    qvl_Object_obj_TrafficLight_Create_0,
    qvl_Object_obj_TrafficLight_Step_0,
    qvl_Object_obj_BillboardLight_Create_0,
    qvl_Object_obj_BillboardLight_Step_0,
    qvl_Object_obj_RoomLight_Create_0,
    qvl_Object_obj_BrokenLight_Create_0,
    qvl_Object_obj_BuildingLight_Create_0,
    qvl_Object_obj_Building2Light_Create_0,
    qvl_Object_obj_Building2Light_Alarm_11,
    qvl_Object_obj_Building3Light_Create_0,
    qvl_Object_obj_Building3Light_Alarm_11,
    qvl_Object_obj_Building4Light_Create_0,
    qvl_Object_obj_Building4Light_Alarm_11,
    qvl_Object_obj_Building5Light_Create_0,
    qvl_Object_obj_Building5Light_Alarm_11,
    qvl_Object_obj_Building13Light_Create_0,
    qvl_Object_obj_Building13Light_Alarm_11,
    qvl_Object_obj_CarLight_Create_0,
    qvl_Object_obj_CarLight_Other_50,
    qvl_Object_obj_CarLight2_Create_0,
    qvl_Object_obj_CarLight2_Other_50,
    qvl_Object_obj_PoliceLight_Create_0,
    qvl_Object_obj_PoliceLight_Alarm_11,
    qvl_Object_obj_PoliceLight_Step_0,
    qvl_Object_obj_PoliceLight_Other_50,
    qvl_Object_obj_ClubLight_Create_0,
    qvl_Object_obj_ClubLight_Alarm_0,
    qvl_Object_obj_Sun_Create_0,
    qvl_Object_obj_Sun_Step_0,
    qvl_Object_obj_Sun_Draw_0,
    qvl_Object_obj_Optimize_Other_40,
    qvl_Object_obj_Optimize_Other_50,
    qvl_Object_obj_FixedPuddle_Create_0,
    qvl_Object_obj_Puddle_Create_0,
    qvl_Object_obj_ThrownStuff_Create_0,
    qvl_Object_obj_HelpSign_Create_0,
    qvl_Object_obj_FixedPuddle_Step_0,
    qvl_Object_obj_Puddle_Step_0,
    qvl_Object_obj_ThrownStuff_Step_0,
    qvl_Object_obj_HelpSign_Step_0,
    qvl_Object_obj_FixedPuddle_Collision_454,
    qvl_Object_obj_FixedPuddle_Collision_450,
    qvl_Object_obj_FixedPuddle_Collision_449,
    qvl_Object_obj_Puddle_Collision_454,
    qvl_Object_obj_Puddle_Collision_450,
    qvl_Object_obj_Puddle_Collision_449,
    qvl_Object_obj_Rain_Create_0,
    qvl_Object_obj_Rain_Alarm_0,
    qvl_Object_obj_Rain_Alarm_11,
    qvl_Object_obj_Rain_Step_0,
    qvl_Object_obj_BloodFloor_Create_0,
    qvl_Object_obj_BloodFloor_Step_0,
    qvl_Object_obj_BloodSplat_Create_0,
    qvl_Object_obj_BloodSplat_Step_0,
    qvl_Object_obj_Explosion_Create_0,
    qvl_Object_obj_Explosion_Alarm_0,
    qvl_Object_obj_Explosion_Step_0,
    qvl_Object_obj_Explosion_Destroy_0,
    qvl_Object_obj_Explosion2_Create_0,
    qvl_Object_obj_Explosion2_Alarm_0,
    qvl_Object_obj_Explosion2_Alarm_1,
    qvl_Object_obj_Explosion2_Step_0,
    qvl_Object_obj_Crow_Create_0,
    qvl_Object_obj_Crow_Step_0,
    qvl_Object_obj_Crow_Draw_0,
    qvl_Object_obj_Rat_Create_0,
    qvl_Object_obj_Rat_Alarm_0,
    qvl_Object_obj_Rat_Step_0,
    qvl_Object_obj_Rat_Draw_0,
    qvl_Object_obj_Rat_Other_5,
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
