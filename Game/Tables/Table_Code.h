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
    X(obj_CarNames_Draw, "qvl_Object_obj_CarNames_Draw_0")

enum Code : int32_t {
#define GAME_CODE_ENUM(name, trace) code_##name,
    GAME_CODE_TABLE(GAME_CODE_ENUM)
#undef GAME_CODE_ENUM
    kCodeCount
};

// The module's table, in code-index order.
extern const CodeEntry kCodeTable[kCodeCount];

}  // namespace game
