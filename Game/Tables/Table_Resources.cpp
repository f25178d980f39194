#include "Game/Tables/Table_Resources.h"

#include "Files/Object/Object_Class.h"
#include "Game/Tables/Table_Code.h"
#include "Game/Tables/Table_MenuObjects.h"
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

// The comic-page cut-scene and the companion that closes it.
constexpr ObjectEvent kCutSceneEvents[] = {
    {kEventCreate, 0, code_obj_CutScene_Create},   {kEventAlarm, 1, code_obj_CutScene_Alarm1},
    {kEventAlarm, 0, code_obj_CutScene_Alarm0},    {kEventStep, 0, code_obj_CutScene_Step},
    {kEventDraw, 64, code_obj_CutScene_DrawGUI},   {kEventDestroy, 0, code_obj_CutScene_Destroy},
    {kEventDraw, 0, code_obj_CutScene_Draw},
};
constexpr ObjectEvent kCutSceneNextEvents[] = {
    {kEventCreate, 0, code_obj_CutSceneNext_Create},
    {kEventAlarm, 0, code_obj_CutSceneNext_Alarm0},
    {kEventAlarm, 1, code_obj_CutSceneNext_Alarm1},
    {kEventDraw, 0, code_obj_CutSceneNext_Draw},
    {kEventKeyPress, 32, code_obj_CutSceneNext_KeySpace},
    {kEventKeyRelease, 27, code_obj_CutSceneNext_KeyEscape},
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
constexpr int32_t spr_Controller2 = 1872;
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

// The vehicles: the parent car owns every car event; the models add their own Create (and a few a
// Step). Bodies are polygons in pixels about the sprite origin, +x the car's front.
constexpr ObjectEvent kParentCarEvents[] = {
    {kEventCreate, 0, code_obj_ParentCar_Create},
    {kEventStep, 0, code_obj_ParentCar_Step},
    {kEventCollision, obj::obj_ParentBlock, code_obj_ParentCar_Collision},
    {kEventAlarm, 0, code_obj_ParentCar_Alarm0},
    {kEventAlarm, 1, code_obj_ParentCar_Alarm1},
    {kEventAlarm, 2, code_obj_ParentCar_Alarm2},
    {kEventAlarm, 3, code_obj_ParentCar_Alarm3},
    {kEventDestroy, 0, code_obj_ParentCar_Destroy},
    {kEventDraw, 0, code_obj_ParentCar_Draw},
    {kEventKeyPress, 13, code_obj_ParentCar_KeyEnter},
};
constexpr ObjectEvent kCar1Events[] = {{kEventCreate, 0, code_obj_Car1_Create}};
constexpr ObjectEvent kCar3Events[] = {{kEventCreate, 0, code_obj_Car3_Create}};
constexpr ObjectEvent kCar4Events[] = {{kEventCreate, 0, code_obj_Car4_Create}};
constexpr ObjectEvent kCar5Events[] = {{kEventCreate, 0, code_obj_Car5_Create}};
constexpr ObjectEvent kCar6Events[] = {{kEventCreate, 0, code_obj_Car6_Create}};
constexpr ObjectEvent kCar7Events[] = {{kEventCreate, 0, code_obj_Car7_Create}};
constexpr ObjectEvent kCar8Events[] = {{kEventCreate, 0, code_obj_Car8_Create}};
constexpr ObjectEvent kCar9Events[] = {{kEventCreate, 0, code_obj_Car9_Create}};
constexpr ObjectEvent kCar10Events[] = {{kEventCreate, 0, code_obj_Car10_Create}};
constexpr ObjectEvent kCar11Events[] = {{kEventCreate, 0, code_obj_Car11_Create}};
constexpr ObjectEvent kCar12Events[] = {{kEventCreate, 0, code_obj_Car12_Create}};
constexpr ObjectEvent kCar13Events[] = {{kEventCreate, 0, code_obj_Car13_Create}};
constexpr ObjectEvent kCar14Events[] = {{kEventCreate, 0, code_obj_Car14_Create}};

constexpr ObjectEvent kCar2Events[] = {{kEventCreate, 0, code_obj_Car2_Create}, {kEventStep, 0, code_obj_Car2_Step}};
constexpr ObjectEvent kPoliceEvents[] = {{kEventCreate, 0, code_obj_Police_Create}, {kEventStep, 0, code_obj_Police_Step}};
constexpr ObjectEvent kAmbulanceEvents[] = {{kEventCreate, 0, code_obj_Ambulance_Create},
                                            {kEventStep, 0, code_obj_Ambulance_Step}};
constexpr ObjectEvent kParkedCarEvents[] = {{kEventCreate, 0, code_obj_ParkedCar_Create},
                                            {kEventAlarm, 0, code_obj_ParkedCar_Alarm0},
                                            {kEventStep, 0, code_obj_ParkedCar_Step}};
constexpr ObjectEvent kCrocoEvents[] = {
    {kEventCreate, 0, code_obj_Croco_Create}, {kEventDestroy, 0, code_obj_Croco_Destroy},
    {kEventStep, 1, code_obj_Croco_BeginStep}, {kEventStep, 0, code_obj_Croco_Step},
    {kEventDraw, 0, code_obj_Croco_Draw},
};
constexpr ObjectEvent kCarNamesEvents[] = {
    {kEventCreate, 0, code_obj_CarNames_Create}, {kEventStep, 0, code_obj_CarNames_Step},
    {kEventDraw, 64, code_obj_CarNames_DrawGUI}, {kEventDraw, 0, code_obj_CarNames_Draw},
};
constexpr float kParentCarShape[][2] = {{-250, -250}, {250, -250}, {250, 250}, {-250, 250}};
constexpr PhysicsBlock kParentCarBody{false, 1, 0.5f, 0.1f, 1, 0.1f, 0.1f, 0.2f, true, false, kParentCarShape, 4};
constexpr float kCar1Shape[][2] = {{-160, -50}, {-140, -70}, {140, -70}, {160, -50}, {160, 50}, {140, 70}, {-140, 70}, {-160, 50}};
constexpr float kCar2Shape[][2] = {{-267.5f, -72.5f}, {-255, -85}, {260, -85}, {275, -70}, {276, 68}, {260, 84}, {-252, 84}, {-268, 68}};
constexpr float kCar3Shape[][2] = {{-170, -50}, {-150, -70}, {160, -70}, {180, -50}, {180, 50}, {160, 70}, {-150, 70}, {-170, 50}};
constexpr float kCar4Shape[][2] = {{-175, -50}, {-165, -70}, {160, -70}, {175, -40}, {175, 40}, {160, 70}, {-165, 70}, {-175, 50}};
constexpr float kCar6Shape[][2] = {{-170, -50}, {-120, -70}, {140, -70}, {170, -40}, {170, 40}, {140, 70}, {-120, 70}, {-170, 50}};
constexpr float kCar7Shape[][2] = {{-160, -50}, {-140, -70}, {130, -70}, {160, -40}, {160, 40}, {130, 70}, {-140, 70}, {-160, 50}};
constexpr float kCar8Shape[][2] = {{-175, -50}, {-165, -70}, {150, -70}, {170, -40}, {170, 40}, {150, 70}, {-165, 70}, {-175, 50}};
constexpr float kCar9Shape[][2] = {{-165, -38}, {-152.5f, -70}, {130, -70}, {160, -45}, {160, 47.5f}, {130, 71.25f}, {-152.5f, 71.25f}, {-165, 40}};
constexpr float kCar14Shape[][2] = {{-170, -50}, {-160, -70}, {135, -70}, {165, -60}, {165, 60}, {135, 70}, {-160, 70}, {-170, 50}};
constexpr float kAmbulanceShape[][2] = {{-186, -70}, {-170, -80}, {166, -80}, {182, -70}, {182, 70}, {166, 80}, {-170, 80}, {-186, 70}};
constexpr float kCrocoShape[][2] = {{-115, -10}, {-20, -30}, {90, -30}, {160, -10}, {160, 10}, {90, 30}, {-20, 30}, {-115, 15}};
#define CAR_BODY(shape) PhysicsBlock{false, 2, 0.66f, 0.5f, 1, 5, 13, 1, true, false, shape, 8}
constexpr PhysicsBlock kCar1Body = CAR_BODY(kCar1Shape);
constexpr PhysicsBlock kCar2Body = CAR_BODY(kCar2Shape);
constexpr PhysicsBlock kCar3Body = CAR_BODY(kCar3Shape);
constexpr PhysicsBlock kCar4Body = CAR_BODY(kCar4Shape);
constexpr PhysicsBlock kCar6Body = CAR_BODY(kCar6Shape);
constexpr PhysicsBlock kCar7Body = CAR_BODY(kCar7Shape);
constexpr PhysicsBlock kCar8Body = CAR_BODY(kCar8Shape);
constexpr PhysicsBlock kCar9Body = CAR_BODY(kCar9Shape);
constexpr PhysicsBlock kCar14Body = CAR_BODY(kCar14Shape);
constexpr PhysicsBlock kAmbulanceBody = CAR_BODY(kAmbulanceShape);
#undef CAR_BODY
constexpr int32_t spr_Car1Mask = 5;
constexpr PhysicsBlock kCrocoBody{false, 2, 1.96f, 0.5f, 1, 5, 13, 1, true, false, kCrocoShape, 8};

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
constexpr int32_t spr_Camera = 1200;
constexpr int32_t spr_Lights = 1201;
constexpr int32_t spr_WindowLight = 1202;
constexpr int32_t spr_TrafficLights01 = 1203;
constexpr int32_t spr_BillboardLights01 = 1205;
constexpr int32_t spr_CarLight = 1207;
constexpr int32_t spr_PoliceLight = 1208;
constexpr int32_t spr_ClubLight = 1209;
constexpr int32_t spr_Puddle = 1210;
constexpr int32_t spr_ThrownStuff = 1211;
constexpr int32_t spr_HelpSign = 1212;
constexpr int32_t spr_BloodFloor = 1213;
constexpr int32_t spr_BloodSplat = 1214;
constexpr int32_t spr_Crow = 1215;
constexpr int32_t spr_Rat = 1216;

#define EVENTS(list) list, int32_t(sizeof list / sizeof list[0])
// Objects whose records are filled in: index, name, sprite, depth, visible, persistent, events.
const ObjectRecord kFilled[] = {
    {obj::obj_Init, "obj_Init", spr_Controller, -99, true, false, EVENTS(kInitEvents)},
    {obj::obj_Steam, "obj_Steam", spr_Controller, -999, false, true, EVENTS(kSteamEvents)},
    {obj::obj_Pause, "obj_Pause", spr_Controller, -100000, true, false, EVENTS(kPauseEvents)},
    {obj::obj_CutScene, "obj_CutScene", spr_Controller, -999999, true, true, EVENTS(kCutSceneEvents)},
    {obj::obj_CutSceneNext, "obj_CutSceneNext", spr_Controller2, -9999999, true, true, EVENTS(kCutSceneNextEvents)},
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
    // The vehicles.
    {obj::obj_ParentCar, "obj_ParentCar", 5, -500, true, false, EVENTS(kParentCarEvents), obj::obj_ParentBlock, true, &kParentCarBody},
    {obj::obj_Car1, "obj_Car1", 5, -500, true, false, EVENTS(kCar1Events), obj::obj_ParentCar, true, &kCar1Body},
    {obj::obj_Car2, "obj_Car2", 1011, -500, true, false, EVENTS(kCar2Events), obj::obj_ParentCar, true, &kCar2Body},
    {obj::obj_Car3, "obj_Car3", 1017, -500, true, false, EVENTS(kCar3Events), obj::obj_ParentCar, true, &kCar3Body},
    {obj::obj_Car4, "obj_Car4", 1029, -500, true, false, EVENTS(kCar4Events), obj::obj_ParentCar, true, &kCar4Body},
    {obj::obj_Car5, "obj_Car5", 1041, -500, true, false, EVENTS(kCar5Events), obj::obj_ParentCar, true, &kCar4Body},
    {obj::obj_Car6, "obj_Car6", 1047, -500, true, false, EVENTS(kCar6Events), obj::obj_ParentCar, true, &kCar6Body},
    {obj::obj_Car7, "obj_Car7", 1059, -500, true, false, EVENTS(kCar7Events), obj::obj_ParentCar, true, &kCar7Body},
    {obj::obj_Car8, "obj_Car8", 1077, -500, true, false, EVENTS(kCar8Events), obj::obj_ParentCar, true, &kCar8Body},
    {obj::obj_Car9, "obj_Car9", 1089, -500, true, false, EVENTS(kCar9Events), obj::obj_ParentCar, true, &kCar9Body},
    {obj::obj_Car10, "obj_Car10", 1113, -500, true, false, EVENTS(kCar10Events), obj::obj_ParentCar, true, &kCar1Body},
    {obj::obj_Car11, "obj_Car11", 1125, -500, true, false, EVENTS(kCar11Events), obj::obj_ParentCar, true, &kCar9Body},
    {obj::obj_Car12, "obj_Car12", 1143, -500, true, false, EVENTS(kCar12Events), obj::obj_ParentCar, true, &kCar9Body},
    {obj::obj_Car13, "obj_Car13", 1155, -500, true, false, EVENTS(kCar13Events), obj::obj_ParentCar, true, &kCar9Body},
    {obj::obj_Car14, "obj_Car14", 1179, -500, true, false, EVENTS(kCar14Events), obj::obj_ParentCar, true, &kCar14Body},
    {obj::obj_Police, "obj_Police", 1101, -500, true, false, EVENTS(kPoliceEvents), obj::obj_ParentCar, true, &kCar4Body},
    {obj::obj_Ambulance, "obj_Ambulance", 1167, -500, true, false, EVENTS(kAmbulanceEvents), obj::obj_ParentCar, true, &kAmbulanceBody},
    {obj::obj_ParkedCar, "obj_ParkedCar", 1029, -500, false, false, EVENTS(kParkedCarEvents)},
    {obj::obj_Croco, "obj_Croco", 1181, -500, true, false, EVENTS(kCrocoEvents), obj::obj_ParentCar, true, &kCrocoBody},
    {obj::obj_CarNames, "obj_CarNames", 1183, -100000, true, false, EVENTS(kCarNamesEvents)},
    // Stand-in bodies for two story cars until their own records are entered: the car events they
    // inherit drive a body.
    {obj::obj_EnemyCar1, "obj_EnemyCar1", int32_t(spr_Car1Mask), -500, true, false, nullptr, 0, obj::obj_ParentCar, true,
     &kCar1Body},
    {obj::obj_EnemyCar, "obj_EnemyCar", int32_t(spr_Car1Mask), -500, true, false, nullptr, 0, obj::obj_ParentCar, true,
     &kCar1Body},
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
    for (int32_t i = 0; i < kMenuObjectCount; ++i)
        if (kMenuObjects[i].index == index) return kMenuObjects[i];
    return kObjects[index];
}

// Sprites the game code names by index, and those these objects draw.
const SpriteRecord kSprites[] = {
    // Paint set 1: the four quarters (damage frames 0 to 3), the door, the placement mask.
    {0, "spr_Car1_1", 250, 250, 250, 250, 4, ArtKind::Vehicle},
    {1, "spr_Car1_2", 250, 250, 0, 250, 4, ArtKind::Vehicle},
    {2, "spr_Car1_3", 250, 250, 250, 0, 4, ArtKind::Vehicle},
    {3, "spr_Car1_4", 250, 250, 0, 0, 4, ArtKind::Vehicle},
    {4, "spr_Car1Door", 500, 500, 250, 250, 10, ArtKind::Vehicle},
    {5, "spr_Car1Mask", 500, 500, 250, 250, 2, ArtKind::Vehicle, 85, 414, 165, 334},
    {444, "spr_Controller", 64, 64, 0, 0, 1, ArtKind::Controller},
    {520, "spr_PauseBG", 640, 1080, 0, 0, 1, ArtKind::Interface},
    {521, "spr_StatsBG", 600, 400, 300, 200, 1, ArtKind::Interface},  // centred on the statistics column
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
    // The comic pages: whole-screen layers, one frame a panel.
    {1800, "spr_scene_1_1", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1801, "spr_scene_1_2", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1802, "spr_scene_2_1", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1803, "spr_scene_2_2", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1804, "spr_scene_3_1", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1805, "spr_scene_3_2", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1806, "spr_scene_4_1", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1807, "spr_scene_4_2", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1808, "spr_scene_5_1", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1809, "spr_scene_5_2", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1810, "spr_scene_6_1", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1811, "spr_scene_6_2", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1812, "spr_scene_7_1", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1813, "spr_scene_8_1", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1814, "spr_scene_8_2", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1815, "spr_scene_9_1", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1816, "spr_scene_9_2", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1817, "spr_scene_10_1", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1818, "spr_scene_10_2", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1819, "spr_scene_11_1", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1820, "spr_scene_11_2", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1821, "spr_scene_12_1", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1822, "spr_scene_12_2", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1823, "spr_scene_13_1", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1824, "spr_scene_13_2", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1825, "spr_scene_14_1", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1826, "spr_scene_14_2", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1827, "spr_scene_15_1", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1828, "spr_scene_15_2", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1829, "spr_scene_16_1", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1830, "spr_scene_16_2", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1831, "spr_scene_17_1", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1832, "spr_scene_17_2", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1833, "spr_scene_18_1", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1834, "spr_scene_18_2", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1835, "spr_scene_19", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1836, "spr_scene_20", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1837, "spr_scene_21_1", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1838, "spr_scene_21_2", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1839, "spr_scene_22_1", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1840, "spr_scene_22_2", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1841, "spr_scene_23_1", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1842, "spr_scene_23_2", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1843, "spr_scene_24_1", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1844, "spr_scene_24_2", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1845, "spr_scene_25", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1846, "spr_scene_26_1", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1847, "spr_scene_26_2", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1848, "spr_scene_27", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1849, "spr_scene_28_1", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1850, "spr_scene_28_2", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1851, "spr_scene_29_1", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1852, "spr_scene_29_2", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1853, "spr_scene_30", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1854, "spr_scene_31_1", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1855, "spr_scene_31_2", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1856, "spr_scene_32", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1857, "spr_scene_33_1", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1858, "spr_scene_33_2", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1859, "spr_scene_34_1", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1860, "spr_scene_34_2", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1861, "spr_scene_35_1", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1862, "spr_scene_35_2", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1863, "spr_scene_36_1", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1864, "spr_scene_36_2", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1865, "spr_scene_37_1", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1866, "spr_scene_37_2", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1867, "spr_scene_38_1", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1868, "spr_scene_38_2", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1869, "spr_scene_39", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1870, "spr_scene_40_1", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1871, "spr_scene_40_2", 1920, 1080, 0, 0, 3, ArtKind::Comic},
    {1872, "spr_Controller2", 64, 64, 0, 0, 1, ArtKind::Controller},
    // Paint set 2: the four quarters (damage frames 0 to 3), the door, the placement mask.
    {1000, "spr_Car2_1", 250, 250, 250, 250, 4, ArtKind::Vehicle},
    {1001, "spr_Car2_2", 250, 250, 0, 250, 4, ArtKind::Vehicle},
    {1002, "spr_Car2_3", 250, 250, 250, 0, 4, ArtKind::Vehicle},
    {1003, "spr_Car2_4", 250, 250, 0, 0, 4, ArtKind::Vehicle},
    {1004, "spr_Car2Door", 500, 500, 250, 250, 10, ArtKind::Vehicle},
    {1005, "spr_Car2Mask", 500, 500, 250, 250, 2, ArtKind::Vehicle, 85, 415, 165, 334},
    // Paint set 3: the four quarters (damage frames 0 to 3), the door, the placement mask.
    {1006, "spr_Car3_1", 300, 300, 300, 300, 4, ArtKind::Vehicle},
    {1007, "spr_Car3_2", 300, 300, 0, 300, 4, ArtKind::Vehicle},
    {1008, "spr_Car3_3", 300, 300, 300, 0, 4, ArtKind::Vehicle},
    {1009, "spr_Car3_4", 300, 300, 0, 0, 4, ArtKind::Vehicle},
    {1010, "spr_Car3Door", 600, 600, 300, 300, 10, ArtKind::Vehicle},
    {1011, "spr_Car3Mask", 600, 600, 300, 300, 2, ArtKind::Vehicle, 29, 574, 215, 385},
    // Paint set 4: the four quarters (damage frames 0 to 3), the door, the placement mask.
    {1012, "spr_Car4_1", 250, 250, 250, 250, 4, ArtKind::Vehicle},
    {1013, "spr_Car4_2", 250, 250, 0, 250, 4, ArtKind::Vehicle},
    {1014, "spr_Car4_3", 250, 250, 250, 0, 4, ArtKind::Vehicle},
    {1015, "spr_Car4_4", 250, 250, 0, 0, 4, ArtKind::Vehicle},
    {1016, "spr_Car4Door", 500, 500, 250, 250, 10, ArtKind::Vehicle},
    {1017, "spr_Car4Mask", 500, 500, 250, 250, 2, ArtKind::Vehicle, 79, 429, 165, 334},
    // Paint set 5: the four quarters (damage frames 0 to 3), the door, the placement mask.
    {1018, "spr_Car5_1", 250, 250, 250, 250, 4, ArtKind::Vehicle},
    {1019, "spr_Car5_2", 250, 250, 0, 250, 4, ArtKind::Vehicle},
    {1020, "spr_Car5_3", 250, 250, 250, 0, 4, ArtKind::Vehicle},
    {1021, "spr_Car5_4", 250, 250, 0, 0, 4, ArtKind::Vehicle},
    {1022, "spr_Car5Door", 500, 500, 250, 250, 10, ArtKind::Vehicle},
    {1023, "spr_Car5Mask", 500, 500, 250, 250, 2, ArtKind::Vehicle, 75, 426, 165, 334},
    // Paint set 6: the four quarters (damage frames 0 to 3), the door, the placement mask.
    {1024, "spr_Car6_1", 250, 250, 250, 250, 4, ArtKind::Vehicle},
    {1025, "spr_Car6_2", 250, 250, 0, 250, 4, ArtKind::Vehicle},
    {1026, "spr_Car6_3", 250, 250, 250, 0, 4, ArtKind::Vehicle},
    {1027, "spr_Car6_4", 250, 250, 0, 0, 4, ArtKind::Vehicle},
    {1028, "spr_Car6Door", 500, 500, 250, 250, 10, ArtKind::Vehicle},
    {1029, "spr_Car6Mask", 500, 500, 250, 250, 2, ArtKind::Vehicle, 74, 427, 161, 339},
    // Paint set 7: the four quarters (damage frames 0 to 3), the door, the placement mask.
    {1030, "spr_Car7_1", 250, 250, 250, 250, 4, ArtKind::Vehicle},
    {1031, "spr_Car7_2", 250, 250, 0, 250, 4, ArtKind::Vehicle},
    {1032, "spr_Car7_3", 250, 250, 250, 0, 4, ArtKind::Vehicle},
    {1033, "spr_Car7_4", 250, 250, 0, 0, 4, ArtKind::Vehicle},
    {1034, "spr_Car7Door", 500, 500, 250, 250, 10, ArtKind::Vehicle},
    {1035, "spr_Car7Mask", 500, 500, 250, 250, 2, ArtKind::Vehicle, 74, 427, 161, 339},
    // Paint set 8: the four quarters (damage frames 0 to 3), the door, the placement mask.
    {1036, "spr_Car8_1", 250, 250, 250, 250, 4, ArtKind::Vehicle},
    {1037, "spr_Car8_2", 250, 250, 0, 250, 4, ArtKind::Vehicle},
    {1038, "spr_Car8_3", 250, 250, 250, 0, 4, ArtKind::Vehicle},
    {1039, "spr_Car8_4", 250, 250, 0, 0, 4, ArtKind::Vehicle},
    {1040, "spr_Car8Door", 500, 500, 250, 250, 10, ArtKind::Vehicle},
    {1041, "spr_Car8Mask", 500, 500, 250, 250, 2, ArtKind::Vehicle, 75, 425, 165, 334},
    // Paint set 9: the four quarters (damage frames 0 to 3), the door, the placement mask.
    {1042, "spr_Car9_1", 250, 250, 250, 250, 4, ArtKind::Vehicle},
    {1043, "spr_Car9_2", 250, 250, 0, 250, 4, ArtKind::Vehicle},
    {1044, "spr_Car9_3", 250, 250, 250, 0, 4, ArtKind::Vehicle},
    {1045, "spr_Car9_4", 250, 250, 0, 0, 4, ArtKind::Vehicle},
    {1046, "spr_Car9Door", 500, 500, 250, 250, 10, ArtKind::Vehicle},
    {1047, "spr_Car9Mask", 500, 500, 250, 250, 2, ArtKind::Vehicle, 77, 422, 165, 334},
    // Paint set 10: the four quarters (damage frames 0 to 3), the door, the placement mask.
    {1048, "spr_Car10_1", 250, 250, 250, 250, 4, ArtKind::Vehicle},
    {1049, "spr_Car10_2", 250, 250, 0, 250, 4, ArtKind::Vehicle},
    {1050, "spr_Car10_3", 250, 250, 250, 0, 4, ArtKind::Vehicle},
    {1051, "spr_Car10_4", 250, 250, 0, 0, 4, ArtKind::Vehicle},
    {1052, "spr_Car10Door", 500, 500, 250, 250, 10, ArtKind::Vehicle},
    {1053, "spr_Car10Mask", 500, 500, 250, 250, 2, ArtKind::Vehicle, 77, 422, 165, 334},
    // Paint set 11: the four quarters (damage frames 0 to 3), the door, the placement mask.
    {1054, "spr_Car11_1", 250, 250, 250, 250, 4, ArtKind::Vehicle},
    {1055, "spr_Car11_2", 250, 250, 0, 250, 4, ArtKind::Vehicle},
    {1056, "spr_Car11_3", 250, 250, 250, 0, 4, ArtKind::Vehicle},
    {1057, "spr_Car11_4", 250, 250, 0, 0, 4, ArtKind::Vehicle},
    {1058, "spr_Car11Door", 500, 500, 250, 250, 10, ArtKind::Vehicle},
    {1059, "spr_Car11Mask", 500, 500, 250, 250, 2, ArtKind::Vehicle, 89, 410, 165, 334},
    // Paint set 12: the four quarters (damage frames 0 to 3), the door, the placement mask.
    {1060, "spr_Car12_1", 250, 250, 250, 250, 4, ArtKind::Vehicle},
    {1061, "spr_Car12_2", 250, 250, 0, 250, 4, ArtKind::Vehicle},
    {1062, "spr_Car12_3", 250, 250, 250, 0, 4, ArtKind::Vehicle},
    {1063, "spr_Car12_4", 250, 250, 0, 0, 4, ArtKind::Vehicle},
    {1064, "spr_Car12Door", 500, 500, 250, 250, 10, ArtKind::Vehicle},
    {1065, "spr_Car12Mask", 500, 500, 250, 250, 2, ArtKind::Vehicle, 89, 410, 165, 334},
    // Paint set 14: the four quarters (damage frames 0 to 3), the door, the placement mask.
    {1072, "spr_Car14_1", 250, 250, 250, 250, 4, ArtKind::Vehicle},
    {1073, "spr_Car14_2", 250, 250, 0, 250, 4, ArtKind::Vehicle},
    {1074, "spr_Car14_3", 250, 250, 250, 0, 4, ArtKind::Vehicle},
    {1075, "spr_Car14_4", 250, 250, 0, 0, 4, ArtKind::Vehicle},
    {1076, "spr_Car14Door", 500, 500, 250, 250, 10, ArtKind::Vehicle},
    {1077, "spr_Car14Mask", 500, 500, 250, 250, 2, ArtKind::Vehicle, 74, 420, 165, 334},
    // Paint set 15: the four quarters (damage frames 0 to 3), the door, the placement mask.
    {1078, "spr_Car15_1", 250, 250, 250, 250, 4, ArtKind::Vehicle},
    {1079, "spr_Car15_2", 250, 250, 0, 250, 4, ArtKind::Vehicle},
    {1080, "spr_Car15_3", 250, 250, 250, 0, 4, ArtKind::Vehicle},
    {1081, "spr_Car15_4", 250, 250, 0, 0, 4, ArtKind::Vehicle},
    {1082, "spr_Car15Door", 500, 500, 250, 250, 10, ArtKind::Vehicle},
    {1083, "spr_Car15Mask", 500, 500, 250, 250, 2, ArtKind::Vehicle, 74, 420, 165, 334},
    // Paint set 16: the four quarters (damage frames 0 to 3), the door, the placement mask.
    {1084, "spr_Car16_1", 250, 250, 250, 250, 4, ArtKind::Vehicle},
    {1085, "spr_Car16_2", 250, 250, 0, 250, 4, ArtKind::Vehicle},
    {1086, "spr_Car16_3", 250, 250, 250, 0, 4, ArtKind::Vehicle},
    {1087, "spr_Car16_4", 250, 250, 0, 0, 4, ArtKind::Vehicle},
    {1088, "spr_Car16Door", 500, 500, 250, 250, 10, ArtKind::Vehicle},
    {1089, "spr_Car16Mask", 500, 500, 250, 250, 2, ArtKind::Vehicle, 81, 416, 165, 334},
    // Paint set 17: the four quarters (damage frames 0 to 3), the door, the placement mask.
    {1090, "spr_Car17_1", 250, 250, 250, 250, 4, ArtKind::Vehicle},
    {1091, "spr_Car17_2", 250, 250, 0, 250, 4, ArtKind::Vehicle},
    {1092, "spr_Car17_3", 250, 250, 250, 0, 4, ArtKind::Vehicle},
    {1093, "spr_Car17_4", 250, 250, 0, 0, 4, ArtKind::Vehicle},
    {1094, "spr_Car17Door", 500, 500, 250, 250, 10, ArtKind::Vehicle},
    {1095, "spr_Car17Mask", 500, 500, 250, 250, 2, ArtKind::Vehicle, 81, 416, 165, 334},
    // Paint set 18: the four quarters (damage frames 0 to 3), the door, the placement mask.
    {1096, "spr_Car18_1", 250, 250, 250, 250, 4, ArtKind::Vehicle},
    {1097, "spr_Car18_2", 250, 250, 0, 250, 4, ArtKind::Vehicle},
    {1098, "spr_Car18_3", 250, 250, 250, 0, 4, ArtKind::Vehicle},
    {1099, "spr_Car18_4", 250, 250, 0, 0, 4, ArtKind::Vehicle},
    {1100, "spr_Car18Door", 500, 500, 250, 250, 10, ArtKind::Vehicle},
    {1101, "spr_Car18Mask", 500, 500, 250, 250, 2, ArtKind::Vehicle, 75, 425, 165, 334},
    // Paint set 20: the four quarters (damage frames 0 to 3), the door, the placement mask.
    {1108, "spr_Car20_1", 250, 250, 250, 250, 4, ArtKind::Vehicle},
    {1109, "spr_Car20_2", 250, 250, 0, 250, 4, ArtKind::Vehicle},
    {1110, "spr_Car20_3", 250, 250, 250, 0, 4, ArtKind::Vehicle},
    {1111, "spr_Car20_4", 250, 250, 0, 0, 4, ArtKind::Vehicle},
    {1112, "spr_Car20Door", 500, 500, 250, 250, 10, ArtKind::Vehicle},
    {1113, "spr_Car20Mask", 500, 500, 250, 250, 2, ArtKind::Vehicle, 90, 410, 165, 334},
    // Paint set 21: the four quarters (damage frames 0 to 3), the door, the placement mask.
    {1114, "spr_Car21_1", 250, 250, 250, 250, 4, ArtKind::Vehicle},
    {1115, "spr_Car21_2", 250, 250, 0, 250, 4, ArtKind::Vehicle},
    {1116, "spr_Car21_3", 250, 250, 250, 0, 4, ArtKind::Vehicle},
    {1117, "spr_Car21_4", 250, 250, 0, 0, 4, ArtKind::Vehicle},
    {1118, "spr_Car21Door", 500, 500, 250, 250, 10, ArtKind::Vehicle},
    {1119, "spr_Car21Mask", 500, 500, 250, 250, 2, ArtKind::Vehicle, 90, 410, 165, 334},
    // Paint set 22: the four quarters (damage frames 0 to 3), the door, the placement mask.
    {1120, "spr_Car22_1", 250, 250, 250, 250, 4, ArtKind::Vehicle},
    {1121, "spr_Car22_2", 250, 250, 0, 250, 4, ArtKind::Vehicle},
    {1122, "spr_Car22_3", 250, 250, 250, 0, 4, ArtKind::Vehicle},
    {1123, "spr_Car22_4", 250, 250, 0, 0, 4, ArtKind::Vehicle},
    {1124, "spr_Car22Door", 500, 500, 250, 250, 10, ArtKind::Vehicle},
    {1125, "spr_Car22Mask", 500, 500, 250, 250, 2, ArtKind::Vehicle, 85, 410, 165, 334},
    // Paint set 23: the four quarters (damage frames 0 to 3), the door, the placement mask.
    {1126, "spr_Car23_1", 250, 250, 250, 250, 4, ArtKind::Vehicle},
    {1127, "spr_Car23_2", 250, 250, 0, 250, 4, ArtKind::Vehicle},
    {1128, "spr_Car23_3", 250, 250, 250, 0, 4, ArtKind::Vehicle},
    {1129, "spr_Car23_4", 250, 250, 0, 0, 4, ArtKind::Vehicle},
    {1130, "spr_Car23Door", 500, 500, 250, 250, 10, ArtKind::Vehicle},
    {1131, "spr_Car23Mask", 500, 500, 250, 250, 2, ArtKind::Vehicle, 85, 410, 165, 334},
    // Paint set 25: the four quarters (damage frames 0 to 3), the door, the placement mask.
    {1138, "spr_Car25_1", 250, 250, 250, 250, 4, ArtKind::Vehicle},
    {1139, "spr_Car25_2", 250, 250, 0, 250, 4, ArtKind::Vehicle},
    {1140, "spr_Car25_3", 250, 250, 250, 0, 4, ArtKind::Vehicle},
    {1141, "spr_Car25_4", 250, 250, 0, 0, 4, ArtKind::Vehicle},
    {1142, "spr_Car25Door", 500, 500, 250, 250, 10, ArtKind::Vehicle},
    {1143, "spr_Car25Mask", 500, 500, 250, 250, 2, ArtKind::Vehicle, 85, 410, 165, 334},
    // Paint set 26: the four quarters (damage frames 0 to 3), the door, the placement mask.
    {1144, "spr_Car26_1", 250, 250, 250, 250, 4, ArtKind::Vehicle},
    {1145, "spr_Car26_2", 250, 250, 0, 250, 4, ArtKind::Vehicle},
    {1146, "spr_Car26_3", 250, 250, 250, 0, 4, ArtKind::Vehicle},
    {1147, "spr_Car26_4", 250, 250, 0, 0, 4, ArtKind::Vehicle},
    {1148, "spr_Car26Door", 500, 500, 250, 250, 10, ArtKind::Vehicle},
    {1149, "spr_Car26Mask", 500, 500, 250, 250, 2, ArtKind::Vehicle, 85, 410, 165, 334},
    // Paint set 27: the four quarters (damage frames 0 to 3), the door, the placement mask.
    {1150, "spr_Car27_1", 250, 250, 250, 250, 4, ArtKind::Vehicle},
    {1151, "spr_Car27_2", 250, 250, 0, 250, 4, ArtKind::Vehicle},
    {1152, "spr_Car27_3", 250, 250, 250, 0, 4, ArtKind::Vehicle},
    {1153, "spr_Car27_4", 250, 250, 0, 0, 4, ArtKind::Vehicle},
    {1154, "spr_Car27Door", 500, 500, 250, 250, 10, ArtKind::Vehicle},
    {1155, "spr_Car27Mask", 500, 500, 250, 250, 2, ArtKind::Vehicle, 85, 410, 165, 334},
    // Paint set 28: the four quarters (damage frames 0 to 3), the door, the placement mask.
    {1156, "spr_Car28_1", 250, 250, 250, 250, 4, ArtKind::Vehicle},
    {1157, "spr_Car28_2", 250, 250, 0, 250, 4, ArtKind::Vehicle},
    {1158, "spr_Car28_3", 250, 250, 250, 0, 4, ArtKind::Vehicle},
    {1159, "spr_Car28_4", 250, 250, 0, 0, 4, ArtKind::Vehicle},
    {1160, "spr_Car28Door", 500, 500, 250, 250, 10, ArtKind::Vehicle},
    {1161, "spr_Car28Mask", 500, 500, 250, 250, 2, ArtKind::Vehicle, 85, 410, 165, 334},
    // Paint set 29: the four quarters (damage frames 0 to 3), the door, the placement mask.
    {1162, "spr_Car29_1", 250, 250, 250, 250, 4, ArtKind::Vehicle},
    {1163, "spr_Car29_2", 250, 250, 0, 250, 4, ArtKind::Vehicle},
    {1164, "spr_Car29_3", 250, 250, 250, 0, 4, ArtKind::Vehicle},
    {1165, "spr_Car29_4", 250, 250, 0, 0, 4, ArtKind::Vehicle},
    {1166, "spr_Car29Door", 500, 500, 250, 250, 10, ArtKind::Vehicle},
    {1167, "spr_Car29Mask", 500, 500, 250, 250, 2, ArtKind::Vehicle, 64, 432, 170, 330},
    // Paint set 30: the four quarters (damage frames 0 to 3), the door, the placement mask.
    {1168, "spr_Car30_1", 250, 250, 250, 250, 4, ArtKind::Vehicle},
    {1169, "spr_Car30_2", 250, 250, 0, 250, 4, ArtKind::Vehicle},
    {1170, "spr_Car30_3", 250, 250, 250, 0, 4, ArtKind::Vehicle},
    {1171, "spr_Car30_4", 250, 250, 0, 0, 4, ArtKind::Vehicle},
    {1172, "spr_Car30Door", 500, 500, 250, 250, 10, ArtKind::Vehicle},
    {1173, "spr_Car30Mask", 500, 500, 250, 250, 2, ArtKind::Vehicle, 80, 415, 165, 334},
    // Paint set 31: the four quarters (damage frames 0 to 3), the door, the placement mask.
    {1174, "spr_Car31_1", 250, 250, 250, 250, 4, ArtKind::Vehicle},
    {1175, "spr_Car31_2", 250, 250, 0, 250, 4, ArtKind::Vehicle},
    {1176, "spr_Car31_3", 250, 250, 250, 0, 4, ArtKind::Vehicle},
    {1177, "spr_Car31_4", 250, 250, 0, 0, 4, ArtKind::Vehicle},
    {1178, "spr_Car31Door", 500, 500, 250, 250, 10, ArtKind::Vehicle},
    {1179, "spr_Car31Mask", 500, 500, 250, 250, 2, ArtKind::Vehicle, 80, 415, 165, 334},
    // The rideable crocodile and the car-name banner.
    {1180, "spr_CrocoLegs", 500, 500, 250, 250, 8, ArtKind::Walker},
    {1181, "spr_CrocoBody", 500, 500, 250, 250, 13, ArtKind::Walker, 200, 411, 214, 284},
    {1182, "spr_CrocoPlayer", 500, 500, 250, 250, 1, ArtKind::Walker},
    {1183, "spr_CarNames", 957, 173, 478, 86, 19, ArtKind::Interface},
    // The camera, the lights, the ground props, blood and animals.
    {1200, "spr_Camera", 50, 50, 50, 50, 1, ArtKind::Controller},
    {1201, "spr_Lights", 500, 500, 250, 250, 2, ArtKind::Effect},
    {1202, "spr_WindowLight", 150, 400, 54, 200, 1, ArtKind::Effect},
    {1203, "spr_TrafficLights01", 500, 500, 250, 250, 3, ArtKind::Effect},
    {1204, "spr_TrafficLights02", 500, 500, 250, 250, 3, ArtKind::Effect},
    {1205, "spr_BillboardLights01", 500, 500, 250, 250, 1, ArtKind::Effect},
    {1206, "spr_BillboardLights02", 500, 500, 250, 250, 1, ArtKind::Effect},
    {1207, "spr_CarLight", 278, 355, 139, 177, 3, ArtKind::Effect},
    {1208, "spr_PoliceLight", 500, 500, 250, 250, 2, ArtKind::Effect},
    {1209, "spr_ClubLight", 1146, 1031, 573, 515, 5, ArtKind::Effect},
    {1210, "spr_Puddle", 165, 144, 82, 72, 3, ArtKind::Effect},
    {1211, "spr_ThrownStuff", 36, 31, 18, 15, 4, ArtKind::Placeholder},
    {1212, "spr_HelpSign", 100, 100, 50, 50, 1, ArtKind::Placeholder},
    {1213, "spr_BloodFloor", 136, 87, 68, 43, 4, ArtKind::Effect},
    {1214, "spr_BloodSplat", 146, 52, -1, 25, 3, ArtKind::Effect},
    {1215, "spr_Crow", 392, 190, 196, 95, 14, ArtKind::Walker},
    {1216, "spr_Rat", 46, 46, 23, 23, 4, ArtKind::Walker},
    // The menus: logo, title plate, button plate (at rest, highlighted), dialog, slider, loading
    // screen and credits.
    {980, "spr_SkarrowLogo", 615, 246, 307, 123, 1, ArtKind::Menu},
    {981, "spr_MenuSection", 714, 102, 357, 0, 1, ArtKind::Menu},
    {982, "spr_MenuItem", 516, 88, 258, 44, 2, ArtKind::Menu},
    {983, "spr_DialogBG", 853, 363, 426, 181, 1, ArtKind::Menu},
    {984, "spr_DialogYes", 263, 97, 131, 48, 1, ArtKind::Menu},
    {985, "spr_DialogNo", 263, 97, 131, 48, 1, ArtKind::Menu},
    {986, "spr_SliderBar", 458, 77, 229, 38, 1, ArtKind::Menu},
    {987, "spr_SliderControl", 32, 67, 16, 33, 1, ArtKind::Menu},
    {988, "spr_LoadingBG", 1920, 1080, 0, 0, 1, ArtKind::Menu},
    {989, "spr_Loading", 163, 21, 81, 10, 3, ArtKind::Menu},
    {990, "spr_Credits", 1920, 2526, 960, 0, 1, ArtKind::Menu},
};
const int32_t kSpriteCount = int32_t(sizeof kSprites / sizeof kSprites[0]);

// The colour curves of the in-game post-processing: a row of 256 entries read at height 0.5.
const BackgroundRecord kBackgrounds[] = {
    {1, "bg_Curve1", 256, 4},
    {2, "bg_Curve2", 256, 4},
    // The menu rooms' skyline: haze, two rows of buildings and the frame over them.
    {40, "bg_MenuOverlay4", 3840, 1080},
    {41, "bg_MenuOverlay3", 2324, 1080},
    {42, "bg_MenuOverlay2", 2860, 1080},
    {43, "bg_MenuOverlay1", 1920, 1080},
    // The ground of the play rooms' tiles: road, pavement, yard and floor, a swatch each.
    {44, "bg_Ground", 64, 16},
};
const int32_t kBackgroundCount = int32_t(sizeof kBackgrounds / sizeof kBackgrounds[0]);

// The fonts of the in-game HUD; the hints are translated, so they carry every letter.
const FontRecord kFonts[] = {
    {1, "fnt_Ammo", 48},
    {2, "fnt_Debug", 16},
    {3, "fnt_Hint", 32, false, 32, 8230},
    // The menus' labels and the statistics, translated too.
    {6, "fnt_Menu", 34, true, 32, 8230, "Open Sans"},
    {12, "fnt_Stats", 34, false, 32, 8230},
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
    {62, "snd_CarSkid2", 1, false},    {63, "snd_CarCrash1", 1, false},    {64, "snd_CarCrash2", 1, false},
    {65, "snd_CarCrash3", 1, false},   {69, "snd_Explosion1", 1, false},   {70, "snd_Explosion2", 1, false},
    {71, "snd_Explosion3", 1, false},  {73, "snd_Tick", 1, false},         {74, "snd_Intro1", 1, false},
    {140, "snd_Walk", 1, false},       {141, "snd_Run", 1, false},         {142, "snd_LowHealth", 1, false},
    {143, "snd_Reload", 1, false},     {199, "snd_Police", 1, false},
    {190, "snd_Splash1", 1, false},    {191, "snd_Splash2", 1, false},     {192, "snd_Lightning", 1, false},
    {193, "snd_Crow1", 1, false},      {194, "snd_Crow2", 1, false},
    {150, "snd_Theme", 2, true},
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
// the camera object. Sizes the game does not give are a window's 1920 x 1080. The menu rooms, the
// loading room and the credits show the whole room through a fixed view 0; the seven menu rooms
// draw the skyline layers over their crimson.
const RoomRecord kRooms[] = {
    {0, "rm_Init", 1920, 1080, 60, false, false},
    {1, "rm_Menu", 1920, 1080, 60, false, false, 0x120DAB, true, true},
    {2, "rm_Options", 1920, 1080, 60, false, false, 0x120DAB, true, true},
    {3, "rm_Stats", 1920, 1080, 60, false, false, 0x120DAB, true, true},
    {4, "rm_OptionsGame", 1920, 1080, 60, false, false, 0x120DAB, true, true},
    {5, "rm_OptionsVideo", 1920, 1080, 60, false, false, 0x120DAB, true, true},
    {6, "rm_OptionsAudio", 1920, 1080, 60, false, false, 0x120DAB, true, true},
    {7, "rm_OptionsControls", 1920, 1080, 60, false, false, 0x120DAB, true, true},
    {8, "rm_Loading", 1920, 1080, 60, false, false, 0x400040, true},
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
    {21, "rm_Credits", 1920, 1080, 60, false, false, 0x000000, true},
};
const int32_t kRoomCount = int32_t(sizeof kRooms / sizeof kRooms[0]);

}  // namespace game
