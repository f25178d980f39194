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

#define EVENTS(list) list, int32_t(sizeof list / sizeof list[0])
// Objects whose records are filled in: index, name, sprite, depth, visible, persistent, events.
const ObjectRecord kFilled[] = {
    {obj::obj_Init, "obj_Init", spr_Controller, -99, true, false, EVENTS(kInitEvents)},
    {obj::obj_Steam, "obj_Steam", spr_Controller, -999, false, true, EVENTS(kSteamEvents)},
    {obj::obj_Pause, "obj_Pause", spr_Controller, -100000, true, false, EVENTS(kPauseEvents)},
    {obj::obj_Mouse, "obj_Mouse", spr_Mouse, -9999999, true, true, EVENTS(kMouseEvents)},
    {obj::obj_RoomFade, "obj_RoomFade", spr_Controller, -9999999, true, true, EVENTS(kRoomFadeEvents)},
    {obj::obj_Game, "obj_Game", spr_Controller, -100000, true, false, EVENTS(kGameEvents)},
    // Services the controller makes in every play room; their behaviour comes with their own areas.
    {obj::obj_LightMap, "obj_LightMap", -1, -99999, true, false, nullptr, 0},
    {obj::obj_ShadowMap, "obj_ShadowMap", -1, 99999, true, false, nullptr, 0},
    {obj::obj_Map, "obj_Map", -1, -100000, true, false, nullptr, 0},
    {obj::obj_Mission, "obj_Mission", -1, -100000, true, false, nullptr, 0},
    {obj::obj_Rain, "obj_Rain", -1, 0, false, false, nullptr, 0},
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
    for (int32_t i = 0; i < kMenuObjectCount; ++i)
        if (kMenuObjects[i].index == index) return kMenuObjects[i];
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
};
const int32_t kBackgroundCount = int32_t(sizeof kBackgrounds / sizeof kBackgrounds[0]);

// The fonts of the in-game HUD.
const FontRecord kFonts[] = {
    {1, "fnt_Ammo", 48},
    {2, "fnt_Debug", 16},
    {3, "fnt_Hint", 32},
    // The menus' labels and the statistics.
    {6, "fnt_Menu", 34, true},
    {12, "fnt_Stats", 34},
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
    {143, "snd_Reload", 1, false},     {150, "snd_Theme", 2, true},
};
const int32_t kSoundCount = int32_t(sizeof kSounds / sizeof kSounds[0]);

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
