// The code table: every compiled function's index and trace name. Objects' events in the data
// file point at these indices; the module's table holds the functions in the same order.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Link.h"

namespace game {

#define GAME_CODE_TABLE(X)                                   \
    X(obj_Init_Create, "qvl_Object_obj_Init_Create_0")        \
    X(obj_Init_Alarm0, "qvl_Object_obj_Init_Alarm_0")         \
    X(obj_Init_Alarm1, "qvl_Object_obj_Init_Alarm_1")         \
    X(obj_Init_KeySpace, "qvl_Object_obj_Init_Keyboard_32")   \
    X(obj_Init_KeyEscape, "qvl_Object_obj_Init_KeyPress_27")  \
    X(obj_Init_KeyEnter, "qvl_Object_obj_Init_KeyPress_13")   \
    X(obj_Init_Draw, "qvl_Object_obj_Init_Draw_0")            \
    X(obj_Init_PostDraw, "qvl_Object_obj_Init_Draw_77")       \
    X(obj_RoomFade_Create, "qvl_Object_obj_RoomFade_Create_0") \
    X(obj_RoomFade_Step, "qvl_Object_obj_RoomFade_Step_0")    \
    X(obj_RoomFade_Draw, "qvl_Object_obj_RoomFade_Draw_0")    \
    X(obj_RoomFade_DrawGUI, "qvl_Object_obj_RoomFade_Draw_64") \
    X(obj_Mouse_Create, "qvl_Object_obj_Mouse_Create_0")      \
    X(obj_Mouse_Step, "qvl_Object_obj_Mouse_Step_0")          \
    X(obj_Mouse_Draw, "qvl_Object_obj_Mouse_Draw_0")          \
    X(obj_Mouse_DrawGUI, "qvl_Object_obj_Mouse_Draw_64")     \
    X(obj_Game_Create, "qvl_Object_obj_Game_Create_0")       \
    X(obj_Game_Alarm0, "qvl_Object_obj_Game_Alarm_0")        \
    X(obj_Game_Alarm1, "qvl_Object_obj_Game_Alarm_1")        \
    X(obj_Game_Alarm2, "qvl_Object_obj_Game_Alarm_2")        \
    X(obj_Game_Alarm3, "qvl_Object_obj_Game_Alarm_3")        \
    X(obj_Game_Step, "qvl_Object_obj_Game_Step_0")           \
    X(obj_Game_KeyInsert, "qvl_Object_obj_Game_Keyboard_45") \
    X(obj_Game_RoomEnd, "qvl_Object_obj_Game_Other_5")       \
    X(obj_Game_Draw, "qvl_Object_obj_Game_Draw_0")           \
    X(obj_Game_KeyEscape, "qvl_Object_obj_Game_KeyRelease_27") \
    X(obj_Game_PostDraw, "qvl_Object_obj_Game_Draw_77")     \
    X(obj_Game_DrawGUI, "qvl_Object_obj_Game_Draw_64")      \
    X(obj_Pause_Create, "qvl_Object_obj_Pause_Create_0")      \
    X(obj_Pause_Alarm0, "qvl_Object_obj_Pause_Alarm_0")       \
    X(obj_Pause_DrawGUI, "qvl_Object_obj_Pause_Draw_64")      \
    X(obj_Pause_KeyReleaseEscape, "qvl_Object_obj_Pause_KeyRelease_27") \
    X(obj_Pause_Draw, "qvl_Object_obj_Pause_Draw_0")         \
    X(obj_Steam_Create, "qvl_Object_obj_Steam_Create_0")      \
    X(obj_Steam_Step, "qvl_Object_obj_Steam_Step_0")          \
    X(obj_Steam_DrawGUI, "qvl_Object_obj_Steam_Draw_64")      \
    X(obj_Steam_Draw, "qvl_Object_obj_Steam_Draw_0")          \
    X(obj_Say_Create, "qvl_Object_obj_Say_Create_0")          \
    X(obj_Say_Step, "qvl_Object_obj_Say_Step_0")              \
    X(obj_Say_Draw, "qvl_Object_obj_Say_Draw_0")              \
    X(obj_Say_Destroy, "qvl_Object_obj_Say_Destroy_0")        \
    X(obj_Player_Create, "qvl_Object_obj_Player_Create_0") \
    X(obj_Player_Destroy, "qvl_Object_obj_Player_Destroy_0") \
    X(obj_Player_Alarm1, "qvl_Object_obj_Player_Alarm_1") \
    X(obj_Player_Alarm0, "qvl_Object_obj_Player_Alarm_0") \
    X(obj_Player_Step, "qvl_Object_obj_Player_Step_0") \
    X(obj_Player_CollisionJump, "qvl_Object_obj_Player_Collision_451") \
    X(obj_Player_CollisionBlock, "qvl_Object_obj_Player_Collision_450") \
    X(obj_Player_WheelDown, "qvl_Object_obj_Player_Mouse_61") \
    X(obj_Player_WheelUp, "qvl_Object_obj_Player_Mouse_60") \
    X(obj_Player_GlobalLeft, "qvl_Object_obj_Player_Mouse_50") \
    X(obj_Player_RoomEnd, "qvl_Object_obj_Player_Other_5") \
    X(obj_Player_Draw, "qvl_Object_obj_Player_Draw_0") \
    X(obj_PlayerDead_Create, "qvl_Object_obj_PlayerDead_Create_0") \
    X(obj_PlayerDead_Destroy, "qvl_Object_obj_PlayerDead_Destroy_0") \
    X(obj_PlayerDead_Alarm0, "qvl_Object_obj_PlayerDead_Alarm_0") \
    X(obj_PlayerDead_Step, "qvl_Object_obj_PlayerDead_Step_0") \
    X(obj_PlayerDead_Draw, "qvl_Object_obj_PlayerDead_Draw_0") \
    X(obj_CutScene_Create, "qvl_Object_obj_CutScene_Create_0") \
    X(obj_CutScene_Alarm1, "qvl_Object_obj_CutScene_Alarm_1") \
    X(obj_CutScene_Alarm0, "qvl_Object_obj_CutScene_Alarm_0") \
    X(obj_CutScene_Step, "qvl_Object_obj_CutScene_Step_0") \
    X(obj_CutScene_DrawGUI, "qvl_Object_obj_CutScene_Draw_64") \
    X(obj_CutScene_Destroy, "qvl_Object_obj_CutScene_Destroy_0") \
    X(obj_CutScene_Draw, "qvl_Object_obj_CutScene_Draw_0") \
    X(obj_CutSceneNext_Create, "qvl_Object_obj_CutSceneNext_Create_0") \
    X(obj_CutSceneNext_Alarm0, "qvl_Object_obj_CutSceneNext_Alarm_0") \
    X(obj_CutSceneNext_Alarm1, "qvl_Object_obj_CutSceneNext_Alarm_1") \
    X(obj_CutSceneNext_Draw, "qvl_Object_obj_CutSceneNext_Draw_0") \
    X(obj_CutSceneNext_KeySpace, "qvl_Object_obj_CutSceneNext_KeyPress_32") \
    X(obj_CutSceneNext_KeyEscape, "qvl_Object_obj_CutSceneNext_KeyRelease_27") \
    X(obj_ParentCar_Create, "qvl_Object_obj_ParentCar_Create_0") \
    X(obj_ParentCar_Step, "qvl_Object_obj_ParentCar_Step_0") \
    X(obj_ParentCar_Collision, "qvl_Object_obj_ParentCar_Collision_450") \
    X(obj_ParentCar_Alarm0, "qvl_Object_obj_ParentCar_Alarm_0") \
    X(obj_ParentCar_Alarm1, "qvl_Object_obj_ParentCar_Alarm_1") \
    X(obj_ParentCar_Alarm2, "qvl_Object_obj_ParentCar_Alarm_2") \
    X(obj_ParentCar_Alarm3, "qvl_Object_obj_ParentCar_Alarm_3") \
    X(obj_ParentCar_Destroy, "qvl_Object_obj_ParentCar_Destroy_0") \
    X(obj_ParentCar_Draw, "qvl_Object_obj_ParentCar_Draw_0") \
    X(obj_ParentCar_KeyEnter, "qvl_Object_obj_ParentCar_KeyPress_13") \
    X(obj_Car1_Create, "qvl_Object_obj_Car1_Create_0") \
    X(obj_Car2_Create, "qvl_Object_obj_Car2_Create_0") \
    X(obj_Car3_Create, "qvl_Object_obj_Car3_Create_0") \
    X(obj_Car4_Create, "qvl_Object_obj_Car4_Create_0") \
    X(obj_Car5_Create, "qvl_Object_obj_Car5_Create_0") \
    X(obj_Car6_Create, "qvl_Object_obj_Car6_Create_0") \
    X(obj_Car7_Create, "qvl_Object_obj_Car7_Create_0") \
    X(obj_Car8_Create, "qvl_Object_obj_Car8_Create_0") \
    X(obj_Car9_Create, "qvl_Object_obj_Car9_Create_0") \
    X(obj_Car10_Create, "qvl_Object_obj_Car10_Create_0") \
    X(obj_Car11_Create, "qvl_Object_obj_Car11_Create_0") \
    X(obj_Car12_Create, "qvl_Object_obj_Car12_Create_0") \
    X(obj_Car13_Create, "qvl_Object_obj_Car13_Create_0") \
    X(obj_Car14_Create, "qvl_Object_obj_Car14_Create_0") \
    X(obj_Car2_Step, "qvl_Object_obj_Car2_Step_0") \
    X(obj_Police_Create, "qvl_Object_obj_Police_Create_0") \
    X(obj_Police_Step, "qvl_Object_obj_Police_Step_0") \
    X(obj_Ambulance_Create, "qvl_Object_obj_Ambulance_Create_0") \
    X(obj_Ambulance_Step, "qvl_Object_obj_Ambulance_Step_0") \
    X(obj_ParkedCar_Create, "qvl_Object_obj_ParkedCar_Create_0") \
    X(obj_ParkedCar_Step, "qvl_Object_obj_ParkedCar_Step_0") \
    X(obj_ParkedCar_Alarm0, "qvl_Object_obj_ParkedCar_Alarm_0") \
    X(obj_Croco_Create, "qvl_Object_obj_Croco_Create_0") \
    X(obj_Croco_Destroy, "qvl_Object_obj_Croco_Destroy_0") \
    X(obj_Croco_BeginStep, "qvl_Object_obj_Croco_Step_1") \
    X(obj_Croco_Step, "qvl_Object_obj_Croco_Step_0") \
    X(obj_Croco_Draw, "qvl_Object_obj_Croco_Draw_0") \
    X(obj_CarNames_Create, "qvl_Object_obj_CarNames_Create_0") \
    X(obj_CarNames_Step, "qvl_Object_obj_CarNames_Step_0") \
    X(obj_CarNames_DrawGUI, "qvl_Object_obj_CarNames_Draw_64") \
    X(obj_CarNames_Draw, "qvl_Object_obj_CarNames_Draw_0") \
    X(obj_Camera_Create, "qvl_Object_obj_Camera_Create_0") \
    X(obj_Camera_Alarm0, "qvl_Object_obj_Camera_Alarm_0") \
    X(obj_Camera_Step, "qvl_Object_obj_Camera_Step_0") \
    X(obj_LightMap_Create, "qvl_Object_obj_LightMap_Create_0") \
    X(obj_LightMap_Step, "qvl_Object_obj_LightMap_Step_0") \
    X(obj_LightMap_RoomEnd, "qvl_Object_obj_LightMap_Other_5") \
    X(obj_LightMap_Draw, "qvl_Object_obj_LightMap_Draw_0") \
    X(obj_ShadowMap_Create, "qvl_Object_obj_ShadowMap_Create_0") \
    X(obj_ShadowMap_Step, "qvl_Object_obj_ShadowMap_Step_0") \
    X(obj_ShadowMap_RoomEnd, "qvl_Object_obj_ShadowMap_Other_5") \
    X(obj_ShadowMap_Draw, "qvl_Object_obj_ShadowMap_Draw_0") \
    X(obj_ParentLight_Create, "qvl_Object_obj_ParentLight_Create_0") \
    X(obj_ParentLight_Alarm11, "qvl_Object_obj_ParentLight_Alarm_11") \
    X(obj_ParentLight_Draw, "qvl_Object_obj_ParentLight_Draw_0") \
    X(obj_LampLight_Create, "qvl_Object_obj_LampLight_Create_0") \
    X(obj_WindowLight_Create, "qvl_Object_obj_WindowLight_Create_0") \
    X(obj_ExplosionLight_Create, "qvl_Object_obj_ExplosionLight_Create_0") \
    X(obj_ExplosionLight_Alarm0, "qvl_Object_obj_ExplosionLight_Alarm_0") \
    X(obj_TrafficLight_Create, "qvl_Object_obj_TrafficLight_Create_0") \
    X(obj_TrafficLight_Step, "qvl_Object_obj_TrafficLight_Step_0") \
    X(obj_BillboardLight_Create, "qvl_Object_obj_BillboardLight_Create_0") \
    X(obj_BillboardLight_Step, "qvl_Object_obj_BillboardLight_Step_0") \
    X(obj_RoomLight_Create, "qvl_Object_obj_RoomLight_Create_0") \
    X(obj_BrokenLight_Create, "qvl_Object_obj_BrokenLight_Create_0") \
    X(obj_BuildingLight_Create, "qvl_Object_obj_BuildingLight_Create_0") \
    X(obj_Building2Light_Create, "qvl_Object_obj_Building2Light_Create_0") \
    X(obj_Building2Light_Alarm11, "qvl_Object_obj_Building2Light_Alarm_11") \
    X(obj_Building3Light_Create, "qvl_Object_obj_Building3Light_Create_0") \
    X(obj_Building3Light_Alarm11, "qvl_Object_obj_Building3Light_Alarm_11") \
    X(obj_Building4Light_Create, "qvl_Object_obj_Building4Light_Create_0") \
    X(obj_Building4Light_Alarm11, "qvl_Object_obj_Building4Light_Alarm_11") \
    X(obj_Building5Light_Create, "qvl_Object_obj_Building5Light_Create_0") \
    X(obj_Building5Light_Alarm11, "qvl_Object_obj_Building5Light_Alarm_11") \
    X(obj_Building13Light_Create, "qvl_Object_obj_Building13Light_Create_0") \
    X(obj_Building13Light_Alarm11, "qvl_Object_obj_Building13Light_Alarm_11") \
    X(obj_CarLight_Create, "qvl_Object_obj_CarLight_Create_0") \
    X(obj_CarLight_Boundary, "qvl_Object_obj_CarLight_Other_50") \
    X(obj_CarLight2_Create, "qvl_Object_obj_CarLight2_Create_0") \
    X(obj_CarLight2_Boundary, "qvl_Object_obj_CarLight2_Other_50") \
    X(obj_PoliceLight_Create, "qvl_Object_obj_PoliceLight_Create_0") \
    X(obj_PoliceLight_Alarm11, "qvl_Object_obj_PoliceLight_Alarm_11") \
    X(obj_PoliceLight_Step, "qvl_Object_obj_PoliceLight_Step_0") \
    X(obj_PoliceLight_Boundary, "qvl_Object_obj_PoliceLight_Other_50") \
    X(obj_ClubLight_Create, "qvl_Object_obj_ClubLight_Create_0") \
    X(obj_ClubLight_Alarm0, "qvl_Object_obj_ClubLight_Alarm_0") \
    X(obj_Sun_Create, "qvl_Object_obj_Sun_Create_0") \
    X(obj_Sun_Step, "qvl_Object_obj_Sun_Step_0") \
    X(obj_Sun_Draw, "qvl_Object_obj_Sun_Draw_0") \
    X(obj_Optimize_OutsideView, "qvl_Object_obj_Optimize_Other_40") \
    X(obj_Optimize_Boundary, "qvl_Object_obj_Optimize_Other_50") \
    X(obj_FixedPuddle_Create, "qvl_Object_obj_FixedPuddle_Create_0") \
    X(obj_Puddle_Create, "qvl_Object_obj_Puddle_Create_0") \
    X(obj_ThrownStuff_Create, "qvl_Object_obj_ThrownStuff_Create_0") \
    X(obj_HelpSign_Create, "qvl_Object_obj_HelpSign_Create_0") \
    X(obj_FixedPuddle_Step, "qvl_Object_obj_FixedPuddle_Step_0") \
    X(obj_Puddle_Step, "qvl_Object_obj_Puddle_Step_0") \
    X(obj_ThrownStuff_Step, "qvl_Object_obj_ThrownStuff_Step_0") \
    X(obj_HelpSign_Step, "qvl_Object_obj_HelpSign_Step_0") \
    X(obj_FixedPuddle_CollisionPlayer, "qvl_Object_obj_FixedPuddle_Collision_454") \
    X(obj_FixedPuddle_CollisionBlock, "qvl_Object_obj_FixedPuddle_Collision_450") \
    X(obj_FixedPuddle_CollisionWalker, "qvl_Object_obj_FixedPuddle_Collision_449") \
    X(obj_Puddle_CollisionPlayer, "qvl_Object_obj_Puddle_Collision_454") \
    X(obj_Puddle_CollisionBlock, "qvl_Object_obj_Puddle_Collision_450") \
    X(obj_Puddle_CollisionWalker, "qvl_Object_obj_Puddle_Collision_449") \
    X(obj_Rain_Create, "qvl_Object_obj_Rain_Create_0") \
    X(obj_Rain_Alarm0, "qvl_Object_obj_Rain_Alarm_0") \
    X(obj_Rain_Alarm11, "qvl_Object_obj_Rain_Alarm_11") \
    X(obj_Rain_Step, "qvl_Object_obj_Rain_Step_0") \
    X(obj_BloodFloor_Create, "qvl_Object_obj_BloodFloor_Create_0") \
    X(obj_BloodFloor_Step, "qvl_Object_obj_BloodFloor_Step_0") \
    X(obj_BloodSplat_Create, "qvl_Object_obj_BloodSplat_Create_0") \
    X(obj_BloodSplat_Step, "qvl_Object_obj_BloodSplat_Step_0") \
    X(obj_Explosion_Create, "qvl_Object_obj_Explosion_Create_0") \
    X(obj_Explosion_Alarm0, "qvl_Object_obj_Explosion_Alarm_0") \
    X(obj_Explosion_Step, "qvl_Object_obj_Explosion_Step_0") \
    X(obj_Explosion_Destroy, "qvl_Object_obj_Explosion_Destroy_0") \
    X(obj_Explosion2_Create, "qvl_Object_obj_Explosion2_Create_0") \
    X(obj_Explosion2_Alarm0, "qvl_Object_obj_Explosion2_Alarm_0") \
    X(obj_Explosion2_Alarm1, "qvl_Object_obj_Explosion2_Alarm_1") \
    X(obj_Explosion2_Step, "qvl_Object_obj_Explosion2_Step_0") \
    X(obj_Crow_Create, "qvl_Object_obj_Crow_Create_0") \
    X(obj_Crow_Step, "qvl_Object_obj_Crow_Step_0") \
    X(obj_Crow_Draw, "qvl_Object_obj_Crow_Draw_0") \
    X(obj_Rat_Create, "qvl_Object_obj_Rat_Create_0") \
    X(obj_Rat_Alarm0, "qvl_Object_obj_Rat_Alarm_0") \
    X(obj_Rat_Step, "qvl_Object_obj_Rat_Step_0") \
    X(obj_Rat_Draw, "qvl_Object_obj_Rat_Draw_0") \
    X(obj_Rat_RoomEnd, "qvl_Object_obj_Rat_Other_5")

enum Code : int32_t {
#define GAME_CODE_ENUM(name, trace) code_##name,
    GAME_CODE_TABLE(GAME_CODE_ENUM)
#undef GAME_CODE_ENUM
    kCodeCount
};

// The module's table, in code-index order.
extern const CodeEntry kCodeTable[kCodeCount];

}  // namespace game
