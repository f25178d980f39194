#include "Game/Tables/Table_Resources.h"

#include "Game/Tables/Table_ResourceIds.h"

namespace game {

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
    // Big bold numbers: the mission timer's seconds and the spree's kill pop-up.
    {7, "fnt_OpenBold", 72, true, 32, 126, "Open Sans"},
    {12, "fnt_Stats", 34, false, 32, 8230},
};
const int32_t kFontCount = int32_t(sizeof kFonts / sizeof kFonts[0]);

const char* const kAudioGroups[] = {"audiogroup_default", "ag_sounds", "ag_music"};
const int32_t kAudioGroupCount = 3;

// Sounds at the indices the game gives; the others after them.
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
    {71, "snd_Explosion3", 1, false},  {73, "snd_Tick", 1, false},         {80, "snd_Intro1", 1, false},
    {140, "snd_Walk", 1, false},       {141, "snd_Run", 1, false},         {142, "snd_LowHealth", 1, false},
    {143, "snd_Reload", 1, false},     {199, "snd_Police", 1, false},
    {190, "snd_Splash1", 1, false},    {191, "snd_Splash2", 1, false},     {192, "snd_Lightning", 1, false},
    {193, "snd_Crow1", 1, false},      {194, "snd_Crow2", 1, false},
    {150, "snd_Theme", 2, true},
    // The music of the activities: track n is sound n + 2.
    {3, "snd_Track1", 2, true}, {4, "snd_Track2", 2, true}, {6, "snd_Track4", 2, true},
    {8, "snd_Track6", 2, true}, {10, "snd_Track8", 2, true}, {12, "snd_Track10", 2, true},
    {14, "snd_Track12", 2, true}, {15, "snd_Track13", 2, true}, {16, "snd_Track14", 2, true},
    {17, "snd_Track15", 2, true}, {18, "snd_Track16", 2, true}, {19, "snd_Track17", 2, true},
    {20, "snd_Track18", 2, true}, {21, "snd_Track19", 2, true}, {22, "snd_Track20", 2, true},
    {23, "snd_Track21", 2, true}, {24, "snd_Track22", 2, true}, {25, "snd_Track23", 2, true},
    {26, "snd_Track24", 2, true}, {27, "snd_Track25", 2, true}, {28, "snd_Track26", 2, true},
    {29, "snd_Track27", 2, true}, {30, "snd_Track28", 2, true}, {31, "snd_Track29", 2, true},
    {32, "snd_Track30", 2, true}, {33, "snd_Track31", 2, true},
    // The effects of the weapons, hits, pick-ups and collectibles.
    {200, "snd_Pistol", 1, false}, {201, "snd_Shotgun", 1, false}, {202, "snd_Uzi", 1, false},
    {203, "snd_Rifle", 1, false}, {204, "snd_Sniper", 1, false}, {205, "snd_Punch", 1, false},
    {206, "snd_Bat", 1, false}, {207, "snd_Chair", 1, false}, {208, "snd_GrenadeLauncher", 1, false},
    {209, "snd_Explode", 1, false}, {210, "snd_Pickup", 1, false}, {211, "snd_CarHit", 1, false},
    {212, "snd_Trash", 1, false}, {213, "snd_Poster", 1, false},
};
const int32_t kSoundCount = int32_t(sizeof kSounds / sizeof kSounds[0]);

// The rat's loop, started relative to the rat: the first point lies on it.
constexpr PathPoint kRatPoints[] = {
    {16, 0},     {96, -48},  {208, 48},   {352, -80},  {416, 64},   {560, 64},   {480, 304},
    {304, 144},  {208, 336}, {240, 96},   {-32, 208},  {128, 368},  {-64, 480},  {-208, 304},
    {-64, 272},  {-144, 144}, {-304, 240}, {-336, 128}, {-240, 80},  {-320, -32}, {-112, 16},
    {-240, -288}, {16, -272}, {112, -272}, {-48, -176}, {112, -176},
};
// The duck's loop around its pond, laid from the duck's place.
constexpr PathPoint kDuckPoints[] = {
    {336, 208}, {400, 128}, {656, 224}, {608, 320}, {528, 240}, {592, 128}, {496, 112}, {416, 224},
};
// The player's walk into the city at the start of a new game: straight up.
constexpr PathPoint kIntroPoints[] = {{0, 0}, {0, -928}};
#define POINTS(list) list, int32_t(sizeof list / sizeof list[0])
const PathRecord kPaths[] = {
    {pa_Duck, "pa_Duck", true, true, 4, POINTS(kDuckPoints)},
    {pa_Rat, "pa_Rat", true, true, 4, POINTS(kRatPoints)},
    {pa_Intro, "pa_Intro", false, false, 4, POINTS(kIntroPoints)},
};
#undef POINTS
const int32_t kPathCount = int32_t(sizeof kPaths / sizeof kPaths[0]);

// The conversations of the side-mission givers: a timeline of n moments runs them at the first n
// of these times, but for the fifth moment of the first, which lies two steps earlier.
constexpr int32_t kMomentTimes[] = {1, 90, 234, 378, 522, 667, 810, 954, 1098, 1242, 1386, 1530};
constexpr int32_t kFirstTimes[] = {1, 90, 234, 378, 522, 665, 810, 954, 1098};
const TimelineRecord kTimelines[] = {
    {tl_SideMission1, "tl_SideMission1", 1835, kFirstTimes, 9},
    {tl_SideMission2, "tl_SideMission2", 1844, kMomentTimes, 11},
    {tl_SideMission3, "tl_SideMission3", 1855, kMomentTimes, 10},
    {tl_SideMission4, "tl_SideMission4", 1865, kMomentTimes, 9},
    {tl_SideMission6, "tl_SideMission6", 1874, kMomentTimes, 10},
    {tl_SideMission7, "tl_SideMission7", 1884, kMomentTimes, 10},
    {tl_SideMission8, "tl_SideMission8", 1894, kMomentTimes, 9},
    {tl_SideMission9, "tl_SideMission9", 1903, kMomentTimes, 12},
    {tl_SideMission10, "tl_SideMission10", 1915, kMomentTimes, 8},
    {tl_SideMission11, "tl_SideMission11", 1923, kMomentTimes, 10},
    {tl_SideMission12, "tl_SideMission12", 1933, kMomentTimes, 12},
};
const int32_t kTimelineCount = int32_t(sizeof kTimelines / sizeof kTimelines[0]);

const ShaderRecord kShaders[] = {{0, "sha_BW"}, {1, "sha_Glitch"}, {2, "sha_Shizo"}};
const int32_t kShaderCount = 3;

// Every room runs at 60 steps a second; the play rooms are physics worlds whose view 0 follows
// the camera object. Sizes the game does not give are a window's 1920 x 1080. The menu rooms, the
// loading room and the credits show the whole room through a fixed view 0; the seven menu rooms
// draw the skyline layers over their crimson. The last field is the room's creation code.
const RoomRecord kRooms[] = {
    {0, "rm_Init", 1920, 1080, 60, false, false},
    {1, "rm_Menu", 1920, 1080, 60, false, false, 0x120DAB, true, true, 1945},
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
    {12, "rm_Mission11", 10000, 10000, 60, true, true, 0, false, false, 2221},
    {13, "rm_Mission15", 10000, 10000, 60, true, true, 0, false, false, 2358},
    {14, "rm_Mission19", 10000, 10000, 60, true, true, 0, false, false, 2409},
    {15, "rm_Mission23", 10000, 10000, 60, true, true, 0, false, false, 2487},
    {16, "rm_Mission27", 10000, 10000, 60, true, true, 0, false, false, 2649},
    {17, "rm_Mission31", 10000, 10000, 60, true, true, 0, false, false, 2718},
    {18, "rm_Mission35", 10000, 10000, 60, true, true, 0, false, false, 2904},
    {19, "rm_Mission39", 10000, 10000, 60, true, true, 0, false, false, 3025},
    {20, "rm_FightClub", 10000, 10000, 60, true, true, 0, false, false, 3152},
    {21, "rm_Credits", 1920, 1080, 60, false, false, 0x000000, true},
    // A play room that nothing leads to: the in-game controller and the camera only.
    {22, "rm_New1", 1920, 1080, 60, true, true},
};
const int32_t kRoomCount = int32_t(sizeof kRooms / sizeof kRooms[0]);

}  // namespace game
