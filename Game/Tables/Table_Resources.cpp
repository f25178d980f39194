#include "Game/Tables/Table_Resources.h"

#include "Files/Object/Object_Class.h"
#include "Game/Tables/Table_Code.h"
#include "Game/Tables/Table_ObjectIds.h"

namespace game {

namespace {

// Key events take the key code as their subtype; Draw 64 is Draw GUI, Draw 77 the post-draw.
constexpr ObjectEvent kInitEvents[] = {
    {kEventCreate, 0, code_obj_Init_Create},     {kEventAlarm, 0, code_obj_Init_Alarm0},
    {kEventAlarm, 1, code_obj_Init_Alarm1},      {kEventKeyboard, 32, code_obj_Init_KeySpace},
    {kEventKeyPress, 27, code_obj_Init_KeyEscape}, {kEventKeyPress, 13, code_obj_Init_KeyEnter},
    {kEventDraw, 0, code_obj_Init_Draw},         {kEventDraw, 77, code_obj_Init_PostDraw},
};
constexpr ObjectEvent kRoomFadeEvents[] = {
    {kEventCreate, 0, code_obj_RoomFade_Create},
    {kEventStep, 0, code_obj_RoomFade_Step},
    {kEventDraw, 0, code_obj_RoomFade_Draw},
    {kEventDraw, 64, code_obj_RoomFade_DrawGUI},
};

// The in-game controller: Draw 0 draws nothing, so its sprite never shows.
constexpr ObjectEvent kGameEvents[] = {
    {kEventCreate, 0, code_obj_Game_Create},       {kEventAlarm, 0, code_obj_Game_Alarm0},
    {kEventAlarm, 1, code_obj_Game_Alarm1},        {kEventAlarm, 2, code_obj_Game_Alarm2},
    {kEventAlarm, 3, code_obj_Game_Alarm3},        {kEventStep, 0, code_obj_Game_Step},
    {kEventKeyboard, 45, code_obj_Game_KeyInsert}, {kEventOther, 5, code_obj_Game_RoomEnd},
    {kEventDraw, 0, code_obj_Game_Draw},           {kEventKeyRelease, 27, code_obj_Game_KeyEscape},
    {kEventDraw, 77, code_obj_Game_PostDraw},      {kEventDraw, 64, code_obj_Game_DrawGUI},
};

constexpr ObjectEvent kMouseEvents[] = {
    {kEventCreate, 0, code_obj_Mouse_Create},
    {kEventStep, 0, code_obj_Mouse_Step},
    {kEventDraw, 0, code_obj_Mouse_Draw},
    {kEventDraw, 64, code_obj_Mouse_DrawGUI},
};

constexpr ObjectEvent kPauseEvents[] = {
    {kEventCreate, 0, code_obj_Pause_Create},
    {kEventAlarm, 0, code_obj_Pause_Alarm0},
    {kEventDraw, 64, code_obj_Pause_DrawGUI},
    {kEventKeyRelease, 27, code_obj_Pause_KeyReleaseEscape},
    {kEventDraw, 0, code_obj_Pause_Draw},
};

constexpr ObjectEvent kSteamEvents[] = {
    {kEventCreate, 0, code_obj_Steam_Create},
    {kEventStep, 0, code_obj_Steam_Step},
    {kEventDraw, 64, code_obj_Steam_DrawGUI},
    {kEventDraw, 0, code_obj_Steam_Draw},
};

// The speech bubble: its own Draw shows it.
constexpr ObjectEvent kSayEvents[] = {
    {kEventCreate, 0, code_obj_Say_Create},
    {kEventStep, 0, code_obj_Say_Step},
    {kEventDraw, 0, code_obj_Say_Draw},
    {kEventDestroy, 0, code_obj_Say_Destroy},
};

constexpr int32_t spr_Controller = 444;
constexpr int32_t spr_TalkBox = 765;
// The player character; the corpse it leaves.
constexpr ObjectEvent kPlayerEvents[] = {
    {kEventCreate, 0, code_obj_Player_Create},
    {kEventDestroy, 0, code_obj_Player_Destroy},
    {kEventAlarm, 1, code_obj_Player_Alarm1},
    {kEventAlarm, 0, code_obj_Player_Alarm0},
    {kEventStep, 0, code_obj_Player_Step},
    {kEventCollision, obj::obj_ParentBlockJump, code_obj_Player_CollisionJump},
    {kEventCollision, obj::obj_ParentBlock, code_obj_Player_CollisionBlock},
    {kEventMouse, 61, code_obj_Player_WheelDown},
    {kEventMouse, 60, code_obj_Player_WheelUp},
    {kEventMouse, 50, code_obj_Player_GlobalLeft},
    {kEventOther, 5, code_obj_Player_RoomEnd},
    {kEventDraw, 0, code_obj_Player_Draw},
};
constexpr ObjectEvent kPlayerDeadEvents[] = {
    {kEventCreate, 0, code_obj_PlayerDead_Create}, {kEventDestroy, 0, code_obj_PlayerDead_Destroy},
    {kEventAlarm, 0, code_obj_PlayerDead_Alarm0},  {kEventStep, 0, code_obj_PlayerDead_Step},
    {kEventDraw, 0, code_obj_PlayerDead_Draw},
};
// A circle of radius 35 around the origin.
constexpr float kPlayerShape[][2] = {{0, 0}, {35, 50}};
constexpr PhysicsBlock kPlayerBody{false, 0, 0.0008f, 0.1f, 1, 20, 5, 10, true, false, kPlayerShape, 2};
// Stand-in bodies for the projectiles the player launches, until their own objects are entered:
// small circles pushed along their local x axis.
constexpr float kBulletShape[][2] = {{0, 0}, {4, 4}};
constexpr PhysicsBlock kBulletBody{false, 0, 0.5f, 0.1f, 1, 0.1f, 0.1f, 0.2f, true, false, kBulletShape, 2};
constexpr float kChairShape[][2] = {{0, 0}, {20, 20}};
constexpr PhysicsBlock kChairBody{false, 0, 0.5f, 0.1f, 1, 1, 1, 0.2f, true, false, kChairShape, 2};

constexpr int32_t spr_Player = 930;
constexpr int32_t spr_PlayerFall = 940;
constexpr int32_t spr_Bullet = 942;
constexpr int32_t spr_Chair4Throw = 943;
constexpr int32_t spr_Mouse = 768;

// The camera and the two off-screen maps.
constexpr ObjectEvent kCameraEvents[] = {
    {kEventCreate, 0, code_obj_Camera_Create},
    {kEventAlarm, 0, code_obj_Camera_Alarm0},
    {kEventStep, 0, code_obj_Camera_Step},
};
constexpr ObjectEvent kLightMapEvents[] = {
    {kEventCreate, 0, code_obj_LightMap_Create},
    {kEventStep, 0, code_obj_LightMap_Step},
    {kEventOther, 5, code_obj_LightMap_RoomEnd},
    {kEventDraw, 0, code_obj_LightMap_Draw},
};
constexpr ObjectEvent kShadowMapEvents[] = {
    {kEventCreate, 0, code_obj_ShadowMap_Create},
    {kEventStep, 0, code_obj_ShadowMap_Step},
    {kEventOther, 5, code_obj_ShadowMap_RoomEnd},
    {kEventDraw, 0, code_obj_ShadowMap_Draw},
};

// The light family: the parent holds the glow, the flicker and the switching; each child sets its
// own values and adds at most a few events.
constexpr ObjectEvent kParentLightEvents[] = {
    {kEventCreate, 0, code_obj_ParentLight_Create},
    {kEventAlarm, 11, code_obj_ParentLight_Alarm11},
    {kEventDraw, 0, code_obj_ParentLight_Draw},
};
constexpr ObjectEvent kLampLightEvents[] = {{kEventCreate, 0, code_obj_LampLight_Create}};
constexpr ObjectEvent kWindowLightEvents[] = {{kEventCreate, 0, code_obj_WindowLight_Create}};
constexpr ObjectEvent kExplosionLightEvents[] = {
    {kEventCreate, 0, code_obj_ExplosionLight_Create},
    {kEventAlarm, 0, code_obj_ExplosionLight_Alarm0},
};
constexpr ObjectEvent kTrafficLightEvents[] = {
    {kEventCreate, 0, code_obj_TrafficLight_Create},
    {kEventStep, 0, code_obj_TrafficLight_Step},
};
constexpr ObjectEvent kBillboardLightEvents[] = {
    {kEventCreate, 0, code_obj_BillboardLight_Create},
    {kEventStep, 0, code_obj_BillboardLight_Step},
};
constexpr ObjectEvent kRoomLightEvents[] = {{kEventCreate, 0, code_obj_RoomLight_Create}};
constexpr ObjectEvent kBrokenLightEvents[] = {{kEventCreate, 0, code_obj_BrokenLight_Create}};
constexpr ObjectEvent kBuildingLightEvents[] = {{kEventCreate, 0, code_obj_BuildingLight_Create}};
constexpr ObjectEvent kBuilding2LightEvents[] = {
    {kEventCreate, 0, code_obj_Building2Light_Create},
    {kEventAlarm, 11, code_obj_Building2Light_Alarm11},
};
constexpr ObjectEvent kBuilding3LightEvents[] = {
    {kEventCreate, 0, code_obj_Building3Light_Create},
    {kEventAlarm, 11, code_obj_Building3Light_Alarm11},
};
constexpr ObjectEvent kBuilding4LightEvents[] = {
    {kEventCreate, 0, code_obj_Building4Light_Create},
    {kEventAlarm, 11, code_obj_Building4Light_Alarm11},
};
constexpr ObjectEvent kBuilding5LightEvents[] = {
    {kEventCreate, 0, code_obj_Building5Light_Create},
    {kEventAlarm, 11, code_obj_Building5Light_Alarm11},
};
constexpr ObjectEvent kBuilding13LightEvents[] = {
    {kEventCreate, 0, code_obj_Building13Light_Create},
    {kEventAlarm, 11, code_obj_Building13Light_Alarm11},
};
constexpr ObjectEvent kCarLightEvents[] = {
    {kEventCreate, 0, code_obj_CarLight_Create},
    {kEventOther, 50, code_obj_CarLight_Boundary},
};
constexpr ObjectEvent kCarLight2Events[] = {
    {kEventCreate, 0, code_obj_CarLight2_Create},
    {kEventOther, 50, code_obj_CarLight2_Boundary},
};
constexpr ObjectEvent kPoliceLightEvents[] = {
    {kEventCreate, 0, code_obj_PoliceLight_Create},
    {kEventAlarm, 11, code_obj_PoliceLight_Alarm11},
    {kEventStep, 0, code_obj_PoliceLight_Step},
    {kEventOther, 50, code_obj_PoliceLight_Boundary},
};
constexpr ObjectEvent kClubLightEvents[] = {
    {kEventCreate, 0, code_obj_ClubLight_Create},
    {kEventAlarm, 0, code_obj_ClubLight_Alarm0},
};
constexpr ObjectEvent kSunEvents[] = {
    {kEventCreate, 0, code_obj_Sun_Create},
    {kEventStep, 0, code_obj_Sun_Step},
    {kEventDraw, 0, code_obj_Sun_Draw},
};

// Ground props, puddles and rats: the culling switch of their parent, then their own events.
constexpr ObjectEvent kOptimizeEvents[] = {
    {kEventOther, 40, code_obj_Optimize_OutsideView},
    {kEventOther, 50, code_obj_Optimize_Boundary},
};
constexpr ObjectEvent kFixedPuddleEvents[] = {
    {kEventCreate, 0, code_obj_FixedPuddle_Create},
    {kEventStep, 0, code_obj_FixedPuddle_Step},
    {kEventCollision, obj::obj_Player, code_obj_FixedPuddle_CollisionPlayer},
    {kEventCollision, obj::obj_ParentBlock, code_obj_FixedPuddle_CollisionBlock},
    {kEventCollision, obj::obj_Shadow, code_obj_FixedPuddle_CollisionWalker},
};
constexpr ObjectEvent kPuddleEvents[] = {
    {kEventCreate, 0, code_obj_Puddle_Create},
    {kEventStep, 0, code_obj_Puddle_Step},
    {kEventCollision, obj::obj_Player, code_obj_Puddle_CollisionPlayer},
    {kEventCollision, obj::obj_ParentBlock, code_obj_Puddle_CollisionBlock},
    {kEventCollision, obj::obj_Shadow, code_obj_Puddle_CollisionWalker},
};
constexpr ObjectEvent kThrownStuffEvents[] = {
    {kEventCreate, 0, code_obj_ThrownStuff_Create},
    {kEventStep, 0, code_obj_ThrownStuff_Step},
};
constexpr ObjectEvent kHelpSignEvents[] = {
    {kEventCreate, 0, code_obj_HelpSign_Create},
    {kEventStep, 0, code_obj_HelpSign_Step},
};
// A sensor disc of radius 46 around the origin; static, so only moving bodies touch it.
constexpr float kPuddleShape[][2] = {{0, 0}, {46, 82}};
constexpr PhysicsBlock kPuddleBody{true, 0, 0, 0.1f, 1, 0, 0, 0.2f, true, false, kPuddleShape, 2};

// Weather, blood, blasts and animals.
constexpr ObjectEvent kRainEvents[] = {
    {kEventCreate, 0, code_obj_Rain_Create},
    {kEventAlarm, 0, code_obj_Rain_Alarm0},
    {kEventAlarm, 11, code_obj_Rain_Alarm11},
    {kEventStep, 0, code_obj_Rain_Step},
};
constexpr ObjectEvent kBloodFloorEvents[] = {
    {kEventCreate, 0, code_obj_BloodFloor_Create},
    {kEventStep, 0, code_obj_BloodFloor_Step},
};
constexpr ObjectEvent kBloodSplatEvents[] = {
    {kEventCreate, 0, code_obj_BloodSplat_Create},
    {kEventStep, 0, code_obj_BloodSplat_Step},
};
constexpr ObjectEvent kExplosionEvents[] = {
    {kEventCreate, 0, code_obj_Explosion_Create},
    {kEventAlarm, 0, code_obj_Explosion_Alarm0},
    {kEventStep, 0, code_obj_Explosion_Step},
    {kEventDestroy, 0, code_obj_Explosion_Destroy},
};
constexpr ObjectEvent kExplosion2Events[] = {
    {kEventCreate, 0, code_obj_Explosion2_Create},
    {kEventAlarm, 0, code_obj_Explosion2_Alarm0},
    {kEventAlarm, 1, code_obj_Explosion2_Alarm1},
    {kEventStep, 0, code_obj_Explosion2_Step},
};
constexpr ObjectEvent kCrowEvents[] = {
    {kEventCreate, 0, code_obj_Crow_Create},
    {kEventStep, 0, code_obj_Crow_Step},
    {kEventDraw, 0, code_obj_Crow_Draw},
};
constexpr ObjectEvent kRatEvents[] = {
    {kEventCreate, 0, code_obj_Rat_Create},
    {kEventAlarm, 0, code_obj_Rat_Alarm0},
    {kEventStep, 0, code_obj_Rat_Step},
    {kEventDraw, 0, code_obj_Rat_Draw},
    {kEventOther, 5, code_obj_Rat_RoomEnd},
};
// A dynamic sensor disc of radius 196: it pushes nothing and nothing reacts to it.
constexpr float kCrowShape[][2] = {{0, 0}, {196, 196}};
constexpr PhysicsBlock kCrowBody{true, 0, 0.05f, 0.1f, 0, 0.1f, 0.1f, 0.2f, true, false, kCrowShape, 2};

constexpr int32_t spr_Explo1 = 700;
constexpr int32_t spr_Camera = 1100;
constexpr int32_t spr_Lights = 1101;
constexpr int32_t spr_WindowLight = 1102;
constexpr int32_t spr_TrafficLights01 = 1103;
constexpr int32_t spr_BillboardLights01 = 1105;
constexpr int32_t spr_CarLight = 1107;
constexpr int32_t spr_PoliceLight = 1108;
constexpr int32_t spr_ClubLight = 1109;
constexpr int32_t spr_Puddle = 1110;
constexpr int32_t spr_ThrownStuff = 1111;
constexpr int32_t spr_HelpSign = 1112;
constexpr int32_t spr_BloodFloor = 1113;
constexpr int32_t spr_BloodSplat = 1114;
constexpr int32_t spr_Crow = 1115;
constexpr int32_t spr_Rat = 1116;

#define EVENTS(list) list, int32_t(sizeof list / sizeof list[0])
// Objects whose records are filled in: index, name, sprite, depth, visible, persistent, events.
const ObjectRecord kFilled[] = {
    {obj::obj_Init, "obj_Init", spr_Controller, -99, true, false, EVENTS(kInitEvents)},
    {obj::obj_Steam, "obj_Steam", spr_Controller, -999, false, true, EVENTS(kSteamEvents)},
    {obj::obj_Pause, "obj_Pause", spr_Controller, -100000, true, false, EVENTS(kPauseEvents)},
    // The pause menu's objects; what each shows and does comes with the menus.
    {obj::obj_BtnUnpause, "obj_BtnUnpause", -1, -100002, true, false, nullptr, 0},
    {obj::obj_BtnRetryPause, "obj_BtnRetryPause", -1, -100002, true, false, nullptr, 0},
    {obj::obj_BtnQuitMission, "obj_BtnQuitMission", -1, -100002, true, false, nullptr, 0},
    {obj::obj_BtnControls1, "obj_BtnControls1", -1, -100002, true, false, nullptr, 0},
    {obj::obj_BtnControls2, "obj_BtnControls2", -1, -100002, true, false, nullptr, 0},
    {obj::obj_BtnControls3, "obj_BtnControls3", -1, -100002, true, false, nullptr, 0},
    {obj::obj_BtnControls4, "obj_BtnControls4", -1, -100002, true, false, nullptr, 0},
    {obj::obj_BtnControls5, "obj_BtnControls5", -1, -100002, true, false, nullptr, 0},
    {obj::obj_BtnControls6, "obj_BtnControls6", -1, -100002, true, false, nullptr, 0},
    {obj::obj_BtnControls7, "obj_BtnControls7", -1, -100002, true, false, nullptr, 0},
    {obj::obj_BtnControls8, "obj_BtnControls8", -1, -100002, true, false, nullptr, 0},
    {obj::obj_BtnBack2, "obj_BtnBack2", -1, -100002, true, false, nullptr, 0},
    {obj::obj_BtnControls9, "obj_BtnControls9", -1, -100002, true, false, nullptr, 0},
    {obj::obj_BtnControls, "obj_BtnControls", -1, -100002, true, false, nullptr, 0},
    {obj::obj_BtnGame1, "obj_BtnGame1", -1, -100002, true, false, nullptr, 0},
    {obj::obj_BtnGame2, "obj_BtnGame2", -1, -100002, true, false, nullptr, 0},
    {obj::obj_BtnGame3, "obj_BtnGame3", -1, -100002, true, false, nullptr, 0},
    {obj::obj_BtnGame4, "obj_BtnGame4", -1, -100002, true, false, nullptr, 0},
    {obj::obj_BtnGame, "obj_BtnGame", -1, -100002, true, false, nullptr, 0},
    {obj::obj_Audio1, "obj_Audio1", -1, -100002, true, false, nullptr, 0},
    {obj::obj_Slider1, "obj_Slider1", -1, -100002, true, false, nullptr, 0},
    {obj::obj_Audio2, "obj_Audio2", -1, -100002, true, false, nullptr, 0},
    {obj::obj_Slider2, "obj_Slider2", -1, -100002, true, false, nullptr, 0},
    {obj::obj_BtnQuitMenu, "obj_BtnQuitMenu", -1, -100002, true, false, nullptr, 0},
    {obj::obj_BtnAudio, "obj_BtnAudio", -1, -100002, true, false, nullptr, 0},
    {obj::obj_BtnExitGame, "obj_BtnExitGame", -1, -100002, true, false, nullptr, 0},
    {obj::obj_ShowStats, "obj_ShowStats", -1, -100002, true, false, nullptr, 0},
    {obj::obj_Mouse, "obj_Mouse", spr_Mouse, -9999999, true, true, EVENTS(kMouseEvents)},
    {obj::obj_RoomFade, "obj_RoomFade", spr_Controller, -9999999, true, true, EVENTS(kRoomFadeEvents)},
    {obj::obj_Game, "obj_Game", spr_Controller, -100000, true, false, EVENTS(kGameEvents)},
    // Services the controller makes in every play room; their behaviour comes with their own areas.
    {obj::obj_LightMap, "obj_LightMap", spr_Controller, -99999, true, false, EVENTS(kLightMapEvents)},
    {obj::obj_ShadowMap, "obj_ShadowMap", spr_Controller, 99999, true, false, EVENTS(kShadowMapEvents)},
    {obj::obj_Map, "obj_Map", -1, -100000, true, false, nullptr, 0},
    {obj::obj_Mission, "obj_Mission", -1, -100000, true, false, nullptr, 0},
    {obj::obj_Rain, "obj_Rain", spr_Controller, 0, false, false, EVENTS(kRainEvents)},
    // The camera, the lights and the ambient effects.
    {obj::obj_Camera, "obj_Camera", spr_Camera, 0, false, false, EVENTS(kCameraEvents)},
    {obj::obj_ParentLight, "obj_ParentLight", spr_Lights, -9999, true, false, EVENTS(kParentLightEvents)},
    {obj::obj_LampLight, "obj_LampLight", spr_Lights, -9999, true, false, EVENTS(kLampLightEvents), obj::obj_ParentLight},
    {obj::obj_WindowLight, "obj_WindowLight", spr_WindowLight, -9999, true, false, EVENTS(kWindowLightEvents),
     obj::obj_ParentLight},
    {obj::obj_ExplosionLight, "obj_ExplosionLight", spr_Lights, -9999, true, false, EVENTS(kExplosionLightEvents),
     obj::obj_ParentLight},
    {obj::obj_TrafficLight, "obj_TrafficLight", spr_TrafficLights01, -9999, true, false, EVENTS(kTrafficLightEvents),
     obj::obj_ParentLight},
    {obj::obj_BillboardLight, "obj_BillboardLight", spr_BillboardLights01, -9999, true, false,
     EVENTS(kBillboardLightEvents), obj::obj_ParentLight},
    {obj::obj_RoomLight, "obj_RoomLight", spr_Lights, -9999, true, false, EVENTS(kRoomLightEvents), obj::obj_ParentLight},
    {obj::obj_BrokenLight, "obj_BrokenLight", spr_Lights, -9999, true, false, EVENTS(kBrokenLightEvents),
     obj::obj_ParentLight},
    {obj::obj_BuildingLight, "obj_BuildingLight", spr_Lights, -9999, true, false, EVENTS(kBuildingLightEvents),
     obj::obj_ParentLight},
    {obj::obj_Building2Light, "obj_Building2Light", spr_Lights, -9999, true, false, EVENTS(kBuilding2LightEvents),
     obj::obj_ParentLight},
    {obj::obj_Building3Light, "obj_Building3Light", spr_Lights, -9999, true, false, EVENTS(kBuilding3LightEvents),
     obj::obj_ParentLight},
    {obj::obj_Building4Light, "obj_Building4Light", spr_Lights, -9999, true, false, EVENTS(kBuilding4LightEvents),
     obj::obj_ParentLight},
    {obj::obj_Building5Light, "obj_Building5Light", spr_Lights, -9999, true, false, EVENTS(kBuilding5LightEvents),
     obj::obj_ParentLight},
    {obj::obj_Building13Light, "obj_Building13Light", spr_Lights, -9999, true, false, EVENTS(kBuilding13LightEvents),
     obj::obj_ParentLight},
    {obj::obj_CarLight, "obj_CarLight", spr_CarLight, -9999, false, false, EVENTS(kCarLightEvents), obj::obj_ParentLight},
    {obj::obj_CarLight2, "obj_CarLight2", spr_CarLight, -9999, false, false, EVENTS(kCarLight2Events),
     obj::obj_ParentLight},
    {obj::obj_PoliceLight, "obj_PoliceLight", spr_PoliceLight, -9999, true, false, EVENTS(kPoliceLightEvents),
     obj::obj_ParentLight},
    {obj::obj_ClubLight, "obj_ClubLight", spr_ClubLight, -9999, true, false, EVENTS(kClubLightEvents),
     obj::obj_ParentLight},
    {obj::obj_Sun, "obj_Sun", spr_Lights, -9999, false, false, EVENTS(kSunEvents), obj::obj_ParentLight},
    {obj::obj_Optimize, "obj_Optimize", spr_Controller, 0, false, false, EVENTS(kOptimizeEvents)},
    {obj::obj_FixedPuddle, "obj_FixedPuddle", spr_Puddle, 2000, true, false, EVENTS(kFixedPuddleEvents),
     obj::obj_Optimize, false, &kPuddleBody},
    {obj::obj_Puddle, "obj_Puddle", spr_Puddle, 2000, true, false, EVENTS(kPuddleEvents), obj::obj_Optimize, false,
     &kPuddleBody},
    {obj::obj_ThrownStuff, "obj_ThrownStuff", spr_ThrownStuff, 200, true, false, EVENTS(kThrownStuffEvents),
     obj::obj_Optimize},
    {obj::obj_HelpSign, "obj_HelpSign", spr_HelpSign, 200, true, false, EVENTS(kHelpSignEvents), obj::obj_Optimize},
    {obj::obj_BloodFloor, "obj_BloodFloor", spr_BloodFloor, 99999, true, false, EVENTS(kBloodFloorEvents)},
    {obj::obj_BloodSplat, "obj_BloodSplat", spr_BloodSplat, 99998, true, false, EVENTS(kBloodSplatEvents)},
    {obj::obj_Explosion, "obj_Explosion", spr_Explo1, 99999, true, false, EVENTS(kExplosionEvents)},
    {obj::obj_Explosion2, "obj_Explosion2", spr_Explo1, 99999, false, false, EVENTS(kExplosion2Events)},
    {obj::obj_Crow, "obj_Crow", spr_Crow, -999999, true, false, EVENTS(kCrowEvents), -100, false, &kCrowBody},
    {obj::obj_Rat, "obj_Rat", spr_Rat, 100, true, false, EVENTS(kRatEvents), obj::obj_Optimize},
    {obj::obj_Say, "obj_Say", spr_TalkBox, -110000, true, false, EVENTS(kSayEvents), obj::obj_Optimize},
    // The player and, of its neighbours, the parents and links its code relies on; what each
    // neighbour does comes with its own area.
    {obj::obj_Player, "obj_Player", spr_Player, -450, true, false, EVENTS(kPlayerEvents), obj::obj_Shadow, true,
     &kPlayerBody},
    {obj::obj_PlayerDead, "obj_PlayerDead", spr_PlayerFall, 200, true, false, EVENTS(kPlayerDeadEvents)},
    {obj::obj_ParentCar, "obj_ParentCar", -1, 0, true, false, nullptr, 0, obj::obj_ParentBlock},
    {obj::obj_EnemyCar1, "obj_EnemyCar1", -1, 0, true, false, nullptr, 0, obj::obj_ParentCar},
    {obj::obj_EnemyCar, "obj_EnemyCar", -1, 0, true, false, nullptr, 0, obj::obj_ParentCar},
    {obj::obj_Car1, "obj_Car1", -1, 0, true, false, nullptr, 0, obj::obj_ParentCar},
    {obj::obj_PunchHit, "obj_PunchHit", -1, 0, true, false, nullptr, 0, obj::obj_BulletParent},
    {obj::obj_BatHit, "obj_BatHit", -1, 0, true, false, nullptr, 0, obj::obj_BulletParent},
    {obj::obj_ThrowHit, "obj_ThrowHit", spr_Chair4Throw, 0, true, false, nullptr, 0, obj::obj_BulletParent, false,
     &kChairBody},
    {obj::obj_PistolBullet, "obj_PistolBullet", spr_Bullet, 0, true, false, nullptr, 0, obj::obj_BulletParent,
     false, &kBulletBody},
    {obj::obj_ShotgunBullet, "obj_ShotgunBullet", spr_Bullet, 0, true, false, nullptr, 0, obj::obj_BulletParent,
     false, &kBulletBody},
    {obj::obj_UziBullet, "obj_UziBullet", spr_Bullet, 0, true, false, nullptr, 0, obj::obj_BulletParent, false,
     &kBulletBody},
    {obj::obj_RifleBullet, "obj_RifleBullet", spr_Bullet, 0, true, false, nullptr, 0, obj::obj_BulletParent,
     false, &kBulletBody},
    {obj::obj_SniperBullet, "obj_SniperBullet", spr_Bullet, 0, true, false, nullptr, 0, obj::obj_BulletParent,
     false, &kBulletBody},
    {obj::obj_Grenade, "obj_Grenade", spr_Bullet, 0, true, false, nullptr, 0, obj::obj_BulletParent, false,
     &kBulletBody},
};
#undef EVENTS

}  // namespace

const ObjectRecord& Object(int32_t index) {
    for (const ObjectRecord& r : kFilled)
        if (r.index == index) return r;
    return kObjects[index];
}

// Sprites the game code names by index, and those these objects draw.
const SpriteRecord kSprites[] = {
    {0, "spr_Car1_1", 250, 250, 0, 0, 1, ArtKind::Vehicle},
    {1, "spr_Car1_2", 250, 250, 250, 0, 1, ArtKind::Vehicle},
    {2, "spr_Car1_3", 250, 250, 0, 250, 1, ArtKind::Vehicle},
    {3, "spr_Car1_4", 250, 250, 250, 250, 1, ArtKind::Vehicle},
    {4, "spr_Car1Door", 250, 250, 0, 0, 1, ArtKind::Vehicle},
    {5, "spr_Car1Mask", 500, 500, 250, 250, 1, ArtKind::Vehicle},
    {444, "spr_Controller", 64, 64, 0, 0, 1, ArtKind::Controller},
    {520, "spr_PauseBG", 640, 1080, 0, 0, 1, ArtKind::Interface},
    {521, "spr_StatsBG", 600, 400, 0, 0, 1, ArtKind::Interface},
    {611, "spr_WantedLeft", 64, 64, 0, 0, 1, ArtKind::Interface},
    {612, "spr_WantedRight", 64, 64, 0, 0, 1, ArtKind::Interface},
    {700, "spr_Explo1", 16, 16, 8, 8, 1, ArtKind::Effect},
    {701, "spr_Explo2", 64, 64, 32, 32, 1, ArtKind::Effect},
    {702, "spr_Fire", 32, 32, 16, 16, 4, ArtKind::Effect},
    {703, "spr_Explosion3", 64, 64, 32, 32, 4, ArtKind::Effect},
    {704, "spr_Explosion2", 64, 64, 32, 32, 4, ArtKind::Effect},
    {705, "spr_Explosion", 64, 64, 32, 32, 4, ArtKind::Effect},
    {706, "spr_Spark", 16, 16, 8, 8, 1, ArtKind::Effect},
    {707, "spr_WindowParticle", 16, 16, 8, 8, 4, ArtKind::Effect},
    {708, "spr_Blood", 32, 32, 16, 16, 4, ArtKind::Effect},
    {709, "spr_Blood2", 32, 32, 16, 16, 4, ArtKind::Effect},
    {710, "spr_Headshot", 32, 32, 16, 16, 4, ArtKind::Effect},
    {711, "spr_HitsEf", 32, 32, 16, 16, 4, ArtKind::Effect},
    {712, "spr_Hits2Ef", 32, 32, 16, 16, 4, ArtKind::Effect},
    {713, "spr_Rain", 8, 32, 4, 16, 2, ArtKind::Effect},
    {714, "spr_Alert", 32, 32, 16, 16, 2, ArtKind::Effect},
    {715, "spr_Checkmark", 32, 32, 16, 16, 2, ArtKind::Effect},
    {716, "spr_Handbrake", 32, 16, 16, 8, 1, ArtKind::Effect},
    {717, "spr_Weapons", 200, 120, 0, 0, 9, ArtKind::Interface},
    {718, "spr_Weapons2", 200, 120, 0, 0, 1, ArtKind::Interface},
    {719, "spr_Dying", 1920, 1080, 960, 540, 1, ArtKind::Effect},
    {720, "spr_Hint", 1200, 100, 600, 50, 1, ArtKind::Interface},
    {721, "spr_Scope", 256, 256, 128, 128, 1, ArtKind::Interface},
    {750, "spr_GenShadow", 1024, 1024, 0, 0, 1, ArtKind::Effect},
    {751, "spr_GenShadow2", 32, 32, 0, 0, 1, ArtKind::Effect},
    {752, "spr_ShadowMan", 100, 100, 50, 50, 1, ArtKind::Effect},
    {764, "spr_AmbulanceLight", 64, 64, 32, 32, 1, ArtKind::Placeholder},
    {765, "spr_TalkBox", 1486, 107, 743, 53, 1, ArtKind::Interface},
    {766, "spr_TalkBox2", 53, 24, 26, 12, 1, ArtKind::Interface},
    {767, "spr_Mouse2", 59, 68, 9, 11, 1, ArtKind::Interface},
    {768, "spr_Mouse", 62, 62, 30, 30, 1, ArtKind::Interface},
    {769, "spr_Splash1", 640, 360, 320, 180, 1, ArtKind::Splash},
    {770, "spr_Splash2", 640, 360, 320, 180, 6, ArtKind::Splash},
    {771, "spr_Splash3", 640, 360, 320, 180, 1, ArtKind::Splash},
    // The player and its corpse.
    {930, "spr_Player", 100, 100, 50, 50, 1, ArtKind::Walker},
    {931, "spr_PlayerBody", 100, 100, 50, 50, 8, ArtKind::Walker},
    {932, "spr_PlayerPunch", 100, 100, 50, 50, 16, ArtKind::Walker},
    {933, "spr_PlayerPunch2", 100, 100, 50, 50, 16, ArtKind::Walker},
    {934, "spr_PlayerLegs", 100, 100, 50, 50, 20, ArtKind::Walker},
    {935, "spr_PlayerJump", 100, 100, 50, 50, 1, ArtKind::Walker},
    {936, "spr_PlayerWalk", 100, 100, 50, 50, 20, ArtKind::Walker},
    {937, "spr_PlayerBat", 100, 100, 50, 50, 16, ArtKind::Walker},
    {938, "spr_PlayerThrow", 125, 125, 62, 62, 1, ArtKind::Walker},
    {940, "spr_PlayerFall", 150, 150, 75, 75, 4, ArtKind::Walker},
    {941, "spr_DeadBlood", 150, 150, 75, 75, 2, ArtKind::Effect},
    {942, "spr_Bullet", 16, 8, 8, 4, 1, ArtKind::Effect},
    {943, "spr_Chair4Throw", 64, 64, 32, 32, 1, ArtKind::Placeholder},
    // The camera, the lights, the ground props, blood and animals.
    {1100, "spr_Camera", 50, 50, 50, 50, 1, ArtKind::Controller},
    {1101, "spr_Lights", 500, 500, 250, 250, 2, ArtKind::Effect},
    {1102, "spr_WindowLight", 150, 400, 54, 200, 1, ArtKind::Effect},
    {1103, "spr_TrafficLights01", 500, 500, 250, 250, 3, ArtKind::Effect},
    {1104, "spr_TrafficLights02", 500, 500, 250, 250, 3, ArtKind::Effect},
    {1105, "spr_BillboardLights01", 500, 500, 250, 250, 1, ArtKind::Effect},
    {1106, "spr_BillboardLights02", 500, 500, 250, 250, 1, ArtKind::Effect},
    {1107, "spr_CarLight", 278, 355, 139, 177, 3, ArtKind::Effect},
    {1108, "spr_PoliceLight", 500, 500, 250, 250, 2, ArtKind::Effect},
    {1109, "spr_ClubLight", 1146, 1031, 573, 515, 5, ArtKind::Effect},
    {1110, "spr_Puddle", 165, 144, 82, 72, 3, ArtKind::Effect},
    {1111, "spr_ThrownStuff", 36, 31, 18, 15, 4, ArtKind::Placeholder},
    {1112, "spr_HelpSign", 100, 100, 50, 50, 1, ArtKind::Placeholder},
    {1113, "spr_BloodFloor", 136, 87, 68, 43, 4, ArtKind::Effect},
    {1114, "spr_BloodSplat", 146, 52, -1, 25, 3, ArtKind::Effect},
    {1115, "spr_Crow", 392, 190, 196, 95, 14, ArtKind::Walker},
    {1116, "spr_Rat", 46, 46, 23, 23, 4, ArtKind::Walker},
};
const int32_t kSpriteCount = int32_t(sizeof kSprites / sizeof kSprites[0]);

// The colour curves of the in-game post-processing: a row of 256 entries read at height 0.5.
const BackgroundRecord kBackgrounds[] = {
    {1, "bg_Curve1", 256, 4},
    {2, "bg_Curve2", 256, 4},
};
const int32_t kBackgroundCount = int32_t(sizeof kBackgrounds / sizeof kBackgrounds[0]);

// The fonts of the in-game HUD.
const FontRecord kFonts[] = {
    {1, "fnt_Ammo", 48},
    {2, "fnt_Debug", 16},
    {3, "fnt_Hint", 32},
};
const int32_t kFontCount = int32_t(sizeof kFonts / sizeof kFonts[0]);

const char* const kAudioGroups[] = {"audiogroup_default", "ag_sounds", "ag_music"};
const int32_t kAudioGroupCount = 3;

// Sounds at the indices the game code names; snd_Intro1 after them.
const SoundRecord kSounds[] = {
    {0, "snd_Horn1", 1, false},        {1, "snd_Horn2", 1, false},         {2, "snd_Horn3", 1, false},
    {5, "snd_Track3", 2, true},        {7, "snd_Track5", 2, true},         {9, "snd_Track7", 2, true},
    {11, "snd_Track9", 2, true},       {13, "snd_Track11", 2, true},       {47, "snd_Ambience", 1, false},
    {48, "snd_Hint", 1, false},        {50, "snd_MissionComplete", 1, false}, {51, "snd_Bottle1", 1, false},
    {52, "snd_Bottle2", 1, false},     {54, "snd_Engine", 1, false},       {55, "snd_Drive1", 1, false},
    {56, "snd_Drive2", 1, false},      {57, "snd_Drive3", 1, false},       {58, "snd_EngineStart", 1, false},
    {59, "snd_EngineStop", 1, false},  {60, "snd_CarDoor", 1, false},      {61, "snd_CarSkid", 1, false},
    {62, "snd_CarSkid2", 1, false},    {69, "snd_Explosion1", 1, false},   {70, "snd_Explosion2", 1, false},
    {71, "snd_Explosion3", 1, false},  {73, "snd_Tick", 1, false},         {74, "snd_Intro1", 1, false},
    {140, "snd_Walk", 1, false},       {141, "snd_Run", 1, false},         {142, "snd_LowHealth", 1, false},
    {143, "snd_Reload", 1, false},
    {190, "snd_Splash1", 1, false},    {191, "snd_Splash2", 1, false},     {192, "snd_Lightning", 1, false},
    {193, "snd_Crow1", 1, false},      {194, "snd_Crow2", 1, false},
};
const int32_t kSoundCount = int32_t(sizeof kSounds / sizeof kSounds[0]);

// The rat's loop, started relative to the rat: the first point lies on it.
constexpr PathPoint kRatPoints[] = {
    {16, 0},     {96, -48},  {208, 48},   {352, -80},  {416, 64},   {560, 64},   {480, 304},
    {304, 144},  {208, 336}, {240, 96},   {-32, 208},  {128, 368},  {-64, 480},  {-208, 304},
    {-64, 272},  {-144, 144}, {-304, 240}, {-336, 128}, {-240, 80},  {-320, -32}, {-112, 16},
    {-240, -288}, {16, -272}, {112, -272}, {-48, -176}, {112, -176},
};
const PathRecord kPaths[] = {
    {1, "pa_Rat", true, true, 4, kRatPoints, int32_t(sizeof kRatPoints / sizeof kRatPoints[0])},
};
const int32_t kPathCount = int32_t(sizeof kPaths / sizeof kPaths[0]);

const ShaderRecord kShaders[] = {{0, "sha_BW"}, {1, "sha_Glitch"}, {2, "sha_Shizo"}};
const int32_t kShaderCount = 3;

// Every room runs at 60 steps a second; the play rooms are physics worlds whose view 0 follows
// the camera object. Sizes the game does not give are a window's 1920 x 1080.
const RoomRecord kRooms[] = {
    {0, "rm_Init", 1920, 1080, 60, false, false},
    {1, "rm_Menu", 1920, 1080, 60, false, false},
    {2, "rm_Options", 1920, 1080, 60, false, false},
    {3, "rm_Stats", 1920, 1080, 60, false, false},
    {4, "rm_OptionsGame", 1920, 1080, 60, false, false},
    {5, "rm_OptionsVideo", 1920, 1080, 60, false, false},
    {6, "rm_OptionsAudio", 1920, 1080, 60, false, false},
    {7, "rm_OptionsControls", 1920, 1080, 60, false, false},
    {8, "rm_Loading", 1920, 1080, 60, false, false},
    {9, "rm_Game", 51200, 51200, 60, true, true},
    {10, "rm_Mission3", 5000, 5000, 60, true, true},
    {11, "rm_Mission7", 10000, 10000, 60, true, true},
    {12, "rm_Mission11", 10000, 10000, 60, true, true},
    {13, "rm_Mission15", 10000, 10000, 60, true, true},
    {14, "rm_Mission19", 10000, 10000, 60, true, true},
    {15, "rm_Mission23", 10000, 10000, 60, true, true},
    {16, "rm_Mission27", 10000, 10000, 60, true, true},
    {17, "rm_Mission31", 10000, 10000, 60, true, true},
    {18, "rm_Mission35", 10000, 10000, 60, true, true},
    {19, "rm_Mission39", 10000, 10000, 60, true, true},
    {20, "rm_FightClub", 10000, 10000, 60, true, true},
    {21, "rm_Credits", 1920, 1080, 60, false, false},
};
const int32_t kRoomCount = int32_t(sizeof kRooms / sizeof kRooms[0]);

}  // namespace game
