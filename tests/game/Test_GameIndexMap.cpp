// The index map of the game data file the build embeds: every object, sprite, path, timeline and
// room at the index the game gives it, every fixed code index under its trace name, and every code
// index that an object event, a timeline moment, a script, a room or an instance record names
// resolving to the code-table entry of the matching trace name.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "Files/Code/Code_Record.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Main.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Game/Tables/Table_Code.h"
#include "tests/game/GameTestSupport.h"

namespace {

using gametest::GameTest;

// Two kinds of expectation meet here: hand-written tables of index and name pairs, and trace names
// rebuilt from the parts of a record. The GameIndexMap fixture loads the embedded game first, and
// the test bodies then query the loaded tables without changing them. Code checks go through
// EntryName, which turns a code index into the name in the linked code table, so index and name
// are compared in one step. The first three tests start from fixed numbers; the last walks the
// loaded records and follows whatever index they carry back to the table.
struct Named {
    int32_t index;
    const char* name;
};

// The objects at the indices the game gives them (the 37 it names without one are the tables'
// choice and are not listed).
constexpr Named kObjects[] = {
    {0, "obj_Init"}, {1, "obj_Camera"}, {2, "obj_LightMap"}, {3, "obj_ShadowMap"}, {4, "obj_Game"},
    {5, "obj_CutScene"}, {6, "obj_Map"}, {7, "obj_CityMap"}, {8, "obj_Steam"}, {9, "obj_Achievements"},
    {10, "obj_Pause"}, {11, "obj_ParentCar"}, {12, "obj_Car1"}, {13, "obj_Car2"}, {14, "obj_Car3"},
    {15, "obj_Car4"}, {16, "obj_Car5"}, {17, "obj_Car6"}, {18, "obj_Car7"}, {19, "obj_Car8"}, {20, "obj_Car9"},
    {21, "obj_Car10"}, {22, "obj_Car11"}, {23, "obj_Car12"}, {24, "obj_Car13"}, {25, "obj_Car14"},
    {26, "obj_Police"}, {27, "obj_Ambulance"}, {28, "obj_ParkedCar"}, {29, "obj_Croco"}, {30, "obj_CarNames"},
    {31, "obj_Building02D"}, {32, "obj_Building01D"}, {33, "obj_Building03D"}, {34, "obj_Building04D"},
    {35, "obj_Building05D"}, {36, "obj_Building06D"}, {37, "obj_Building07D"}, {38, "obj_Building08D"},
    {39, "obj_Building10D"}, {40, "obj_Building11D"}, {41, "obj_Building12D"}, {42, "obj_Building03U"},
    {43, "obj_Building04U"}, {44, "obj_Building05U"}, {45, "obj_Building06U"}, {46, "obj_Building13U"},
    {47, "obj_Building01R"}, {48, "obj_Building03R"}, {49, "obj_Building04R"}, {50, "obj_Building05R"},
    {51, "obj_Building06R"}, {52, "obj_Building07R"}, {53, "obj_Building03L"}, {54, "obj_Building04L"},
    {55, "obj_Building05L"}, {56, "obj_Building06L"}, {57, "obj_Building09L"}, {58, "obj_BuildingAdd1"},
    {59, "obj_BuildingAdd1R"}, {60, "obj_BuildingAdd2"}, {61, "obj_BuildingAdd2R"}, {62, "obj_BuildingAdd3"},
    {63, "obj_BuildingAdd3R"}, {64, "obj_BuildingAdd4"}, {65, "obj_BuildingAdd5"}, {66, "obj_BuildingAdd6"},
    {67, "obj_BuildingAdd7"}, {68, "obj_BuildingAdd8"}, {69, "obj_BuildingAdd8R"}, {70, "obj_BuildingAdd9"},
    {71, "obj_BuildingAdd10"}, {72, "obj_BuildingAdd10R"}, {73, "obj_BuildingAdd11"}, {74, "obj_BuildingAdd12"},
    {75, "obj_InvisibleWall"}, {76, "obj_Pool"}, {77, "obj_Bush"}, {78, "obj_Bush2"}, {79, "obj_Wall01"},
    {80, "obj_Wall02"}, {81, "obj_Wall03"}, {82, "obj_Wall04"}, {83, "obj_Wall05"}, {84, "obj_Wall06"},
    {85, "obj_Wall07"}, {86, "obj_Wall08"}, {87, "obj_Wall09"}, {88, "obj_Wall10"}, {89, "obj_PaintingLT01"},
    {90, "obj_PaintingRD02"}, {95, "obj_WallParent"}, {96, "obj_WindowBlock"}, {97, "obj_Glass"}, {98, "obj_Door"},
    {99, "obj_DoorLocked"}, {101, "obj_BorisBullet"}, {102, "obj_PunchHit"}, {103, "obj_ThrowHit"},
    {104, "obj_BatHit"}, {105, "obj_PistolBullet"}, {106, "obj_ShotgunBullet"}, {107, "obj_UziBullet"},
    {108, "obj_RifleBullet"}, {109, "obj_SniperBullet"}, {110, "obj_Grenade"}, {111, "obj_Explode"},
    {112, "obj_Pistol"}, {113, "obj_Shotgun"}, {114, "obj_Uzi"}, {115, "obj_Rifle"}, {116, "obj_Sniper"},
    {119, "obj_BulletParent"}, {120, "obj_CarSpawnR"}, {121, "obj_CarSpawnD"}, {122, "obj_CarSpawnU"},
    {123, "obj_CarSpawnL"}, {124, "obj_NPC"}, {125, "obj_Homeless"}, {126, "obj_Smoker"}, {127, "obj_Cop"},
    {128, "obj_04"}, {129, "obj_NPCSpawn"}, {130, "obj_NPCSpawn2"}, {131, "obj_NPCDead"}, {132, "obj_CFPathRight"},
    {133, "obj_CFPathDown"}, {134, "obj_CFPathLeft"}, {135, "obj_CFPathUp"}, {136, "obj_CFPathRight2"},
    {137, "obj_CFPathDown2"}, {138, "obj_CFPathLeft2"}, {139, "obj_CFPathUp2"}, {140, "obj_MCPath"},
    {141, "obj_Path1"}, {142, "obj_Path2"}, {143, "obj_Path3"}, {144, "obj_Path4"}, {145, "obj_CPParent"},
    {146, "obj_CarGuide"}, {147, "obj_Checkpoint"}, {148, "obj_Mission1Start"}, {149, "obj_Trash1"},
    {150, "obj_Trash2"}, {151, "obj_Trash3"}, {152, "obj_Mission2Start"}, {153, "obj_EnemyCar1"},
    {154, "obj_M5NPC"}, {155, "obj_Mission5Start"}, {156, "obj_Mission7Start"}, {157, "obj_Limo"},
    {158, "obj_Mission9Start"}, {159, "obj_M9Dest"}, {160, "obj_Mission11Start"}, {161, "obj_Kubo"},
    {162, "obj_ClubTile1"}, {163, "obj_ClubTile2"}, {164, "obj_RaceCar1"}, {165, "obj_RaceCar2"},
    {166, "obj_RaceCar3"}, {167, "obj_Mission13Start"}, {168, "obj_Mission15Start"}, {169, "obj_DinoCar"},
    {170, "obj_Mission17Start"}, {171, "obj_Mission19Start"}, {172, "obj_Mission21Start"},
    {174, "obj_Mission23Start"}, {175, "obj_Mission25Start"}, {176, "obj_ThomasCar"}, {179, "obj_Mission27Start"},
    {180, "obj_EnemyCar"}, {181, "obj_EnemyNPCCar"}, {182, "obj_Mission29Start"}, {183, "obj_Mission31Start"},
    {184, "obj_ClubTile3"}, {185, "obj_ClubTile4"}, {186, "obj_Mission33Start"}, {187, "obj_Mission35Start"},
    {188, "obj_Shuba"}, {190, "obj_Mission37Start"}, {191, "obj_Mission39Start"}, {192, "obj_Enemy1"},
    {193, "obj_Boris"}, {194, "obj_Mission"}, {195, "obj_EPath1"}, {196, "obj_EPath2"}, {199, "obj_E2Path1"},
    {200, "obj_E2Path2"}, {203, "obj_MissionComplete"}, {204, "obj_ShowCheckpoint"}, {206, "obj_MissionFailed"},
    {207, "obj_BtnContinue2"}, {208, "obj_BtnRetry2"}, {210, "obj_Countdown"}, {211, "obj_Timer"},
    {212, "obj_RaceTurn"}, {213, "obj_Intro"}, {214, "obj_IntroOther"}, {215, "obj_GameCheckpoint"},
    {216, "obj_GameCheckpoint2"}, {217, "obj_Bottle1"}, {218, "obj_Bottle2"}, {219, "obj_Laptop"},
    {220, "obj_Papers"}, {221, "obj_Chip"}, {222, "obj_Table1"}, {223, "obj_Table2"}, {224, "obj_Table3"},
    {225, "obj_Table4"}, {226, "obj_Table5"}, {227, "obj_Table6"}, {228, "obj_GlassTable"},
    {229, "obj_GlassTable2"}, {230, "obj_Tumbo1"}, {231, "obj_Tumbo2"}, {232, "obj_Tumbo3"}, {233, "obj_Tumbo4"},
    {234, "obj_Shelf1"}, {235, "obj_Shelf2"}, {236, "obj_Shelf3"}, {237, "obj_Shelf4"}, {238, "obj_TableBar1"},
    {239, "obj_TableBar2"}, {240, "obj_TableBar3"}, {241, "obj_Chair1"}, {242, "obj_Chair2"}, {243, "obj_Chair3"},
    {244, "obj_Chair4Pick"}, {245, "obj_Chair5"}, {246, "obj_Chair6"}, {247, "obj_Chair7"}, {248, "obj_Chair8"},
    {249, "obj_Chair9"}, {250, "obj_Chair10"}, {251, "obj_Chair11"}, {252, "obj_Chair12"}, {253, "obj_Chair13"},
    {254, "obj_Rug1"}, {255, "obj_Rug2"}, {256, "obj_Rug3"}, {257, "obj_Rug4"}, {258, "obj_Rug5"},
    {259, "obj_Rug6"}, {260, "obj_Rug7"}, {261, "obj_Rug8"}, {262, "obj_Rug9"}, {263, "obj_Rug10"},
    {264, "obj_Rug11"}, {265, "obj_Rug12"}, {266, "obj_Rug13"}, {267, "obj_Rug14"}, {268, "obj_Rug15"},
    {269, "obj_Rug16"}, {270, "obj_Rug17"}, {271, "obj_Rug18"}, {272, "obj_Rug19"}, {273, "obj_Rug20"},
    {274, "obj_Rug21"}, {275, "obj_Couch1"}, {276, "obj_Couch2"}, {277, "obj_Couch3"}, {278, "obj_Couch4"},
    {279, "obj_Couch5"}, {280, "obj_Couch6"}, {281, "obj_Couch7"}, {282, "obj_Couch8"}, {283, "obj_Plant1"},
    {284, "obj_Plant2"}, {285, "obj_Plant3"}, {286, "obj_Plant4"}, {287, "obj_Plant5"}, {288, "obj_Bed"},
    {289, "obj_Bed2"}, {290, "obj_Bed3"}, {291, "obj_Bed4"}, {292, "obj_Lamp1"}, {293, "obj_Lamp2"},
    {294, "obj_Lamp3"}, {295, "obj_Lamp4"}, {296, "obj_Bath"}, {297, "obj_Sink"}, {298, "obj_Toilet"},
    {299, "obj_Stove"}, {300, "obj_KitchenCounter"}, {301, "obj_Fridge"}, {302, "obj_Billiard"}, {303, "obj_TV"},
    {304, "obj_Pole2"}, {305, "obj_Pole3"}, {306, "obj_ClubPole1"}, {307, "obj_Crate1"}, {308, "obj_Pallet1"},
    {309, "obj_Pallet2"}, {310, "obj_Tires1"}, {311, "obj_Tires2"}, {312, "obj_Roulette"}, {313, "obj_Blackjack"},
    {314, "obj_Poker"}, {315, "obj_Slots"}, {316, "obj_ParentLight"}, {317, "obj_LampLight"},
    {318, "obj_WindowLight"}, {319, "obj_ExplosionLight"}, {320, "obj_TrafficLight"}, {321, "obj_BillboardLight"},
    {322, "obj_RoomLight"}, {323, "obj_BrokenLight"}, {324, "obj_BuildingLight"}, {325, "obj_Building2Light"},
    {326, "obj_Building3Light"}, {327, "obj_Building4Light"}, {328, "obj_Building5Light"},
    {329, "obj_Building13Light"}, {330, "obj_CarLight"}, {331, "obj_CarLight2"}, {332, "obj_PoliceLight"},
    {333, "obj_ClubLight"}, {334, "obj_Sun"}, {335, "obj_BtnUnpause"}, {336, "obj_BtnQuitMenu"},
    {337, "obj_BtnExitGame"}, {338, "obj_BtnQuitMission"}, {339, "obj_BtnRetryPause"}, {340, "obj_BtnContinue"},
    {341, "obj_BtnNewGame"}, {342, "obj_BtnOptions"}, {343, "obj_BtnStats"}, {344, "obj_BtnQuit"},
    {345, "obj_BtnBack"}, {346, "obj_BtnBack2"}, {347, "obj_BtnGame"}, {348, "obj_BtnVideo"},
    {349, "obj_BtnAudio"}, {350, "obj_BtnControls"}, {351, "obj_BtnGame1"}, {352, "obj_BtnGame2"},
    {353, "obj_BtnGame3"}, {354, "obj_BtnGame4"}, {355, "obj_Audio1"}, {356, "obj_Audio2"}, {357, "obj_Slider1"},
    {358, "obj_Slider2"}, {359, "obj_BtnControls1"}, {360, "obj_BtnControls2"}, {361, "obj_BtnControls3"},
    {362, "obj_BtnControls4"}, {363, "obj_BtnControls5"}, {364, "obj_BtnControls6"}, {365, "obj_BtnControls7"},
    {366, "obj_BtnControls8"}, {367, "obj_BtnControls9"}, {368, "obj_BtnVideo1"}, {369, "obj_ShowStats"},
    {370, "obj_Menu"}, {371, "obj_NPCDeadFixed"}, {372, "obj_JohnDead"}, {373, "obj_PoliceFixed"},
    {374, "obj_Poster1"}, {375, "obj_Poster2"}, {376, "obj_Poster3"}, {377, "obj_Poster4"}, {378, "obj_Poster5"},
    {379, "obj_Poster6"}, {380, "obj_Poster7"}, {381, "obj_Poster8"}, {382, "obj_ShowPoster"},
    {383, "obj_PosterBtn"}, {384, "obj_Challenge1"}, {385, "obj_Challenge2"}, {386, "obj_Challenge3"},
    {387, "obj_Challenge4"}, {388, "obj_Challenge5"}, {389, "obj_Challenge6"}, {390, "obj_Challenge7"},
    {391, "obj_Challenge8"}, {392, "obj_Challenge9"}, {393, "obj_Challenge10"}, {394, "obj_Challenge11"},
    {395, "obj_TimeAttackDest"}, {396, "obj_ShizoCount"}, {397, "obj_ChallengeStart"},
    {398, "obj_ChallengeComplete"}, {399, "obj_ChallengeFailed"}, {401, "obj_SideMission1Dest"},
    {407, "obj_HuiGuard"}, {409, "obj_CopRiot"}, {410, "obj_Protester"}, {414, "obj_Keath"},
    {415, "obj_SideMission7Dest"}, {416, "obj_Virtha"}, {419, "obj_PedrosFriend"}, {425, "obj_StreetBillboard"},
    {426, "obj_StreetLamp"}, {427, "obj_Billboard1"}, {428, "obj_Billboard2"}, {429, "obj_Bench"},
    {430, "obj_BarrelFire"}, {431, "obj_Barrel"}, {432, "obj_Dumpster"}, {433, "obj_Fence1"}, {434, "obj_Trash"},
    {435, "obj_Tree1"}, {436, "obj_TrafficLightH"}, {437, "obj_TrafficLightV"}, {438, "obj_Duck"},
    {439, "obj_FixedPuddle"}, {440, "obj_FightClub"}, {441, "obj_Fighter"}, {442, "obj_Spectator"},
    {444, "obj_Dialog"}, {445, "obj_DialogYes"}, {446, "obj_DialogNo"}, {447, "obj_Loading"}, {448, "obj_Credits"},
    {449, "obj_Shadow"}, {450, "obj_ParentBlock"}, {451, "obj_ParentBlockJump"}, {452, "obj_ParentBreak"},
    {453, "obj_ParentBlockPass"}, {454, "obj_Player"}, {455, "obj_PlayerDead"}, {456, "obj_Mouse"},
    {457, "obj_StreetBillboardPart1"}, {459, "obj_TrafficStopV"}, {460, "obj_TrafficStopH"}, {461, "obj_Delete"},
    {463, "obj_Divide"}, {464, "obj_Rain"}, {465, "obj_BloodFloor"}, {466, "obj_BloodSplat"},
    {467, "obj_Explosion"}, {468, "obj_Explosion2"}, {469, "obj_ThrownStuff"}, {470, "obj_Puddle"},
    {471, "obj_Chair4Drop"}, {472, "obj_Say"}, {473, "obj_FadeOut"}, {474, "obj_RoomFade"}, {475, "obj_Crow"},
    {476, "obj_Rat"}, {477, "obj_CutSceneNext"}, {478, "obj_TIP"}, {479, "obj_Penis"}, {480, "obj_ComeLater"},
    {481, "obj_Optimize"}, {482, "obj_Wanted"}, {483, "obj_HelpSign"},
};

// The sprites whose indices the game gives, among them the car paint sets it names by number.
constexpr Named kSprites[] = {
    {0, "spr_Car1_1"}, {1, "spr_Car1_2"}, {2, "spr_Car1_3"}, {3, "spr_Car1_4"}, {4, "spr_Car1Door"},
    {5, "spr_Car1Mask"}, {72, "spr_Car13Door"}, {73, "spr_Car13_1"}, {74, "spr_Car13_2"}, {75, "spr_Car13_3"},
    {76, "spr_Car13_4"}, {77, "spr_Car13Mask"}, {90, "spr_Car16Door"}, {91, "spr_Car16_1"}, {92, "spr_Car16_2"},
    {93, "spr_Car16_3"}, {94, "spr_Car16_4"}, {95, "spr_Car16Mask"}, {108, "spr_Car19Door"}, {109, "spr_Car19_1"},
    {110, "spr_Car19_2"}, {111, "spr_Car19_3"}, {112, "spr_Car19_4"}, {113, "spr_Car19Mask"},
    {114, "spr_Car20Door"}, {115, "spr_Car20_1"}, {116, "spr_Car20_2"}, {117, "spr_Car20_3"}, {118, "spr_Car20_4"},
    {119, "spr_Car20Mask"}, {120, "spr_Car21Door"}, {121, "spr_Car21_1"}, {122, "spr_Car21_2"},
    {123, "spr_Car21_3"}, {124, "spr_Car21_4"}, {125, "spr_Car21Mask"}, {138, "spr_Car24Door"},
    {139, "spr_Car24_1"}, {140, "spr_Car24_2"}, {141, "spr_Car24_3"}, {142, "spr_Car24_4"}, {143, "spr_Car24Mask"},
    {279, "spr_Man6Fall"}, {358, "spr_BuildingAdd7"}, {361, "spr_BuildingAdd9"}, {364, "spr_BuildingAdd11"},
    {365, "spr_BuildingAdd12"}, {367, "spr_Building01"}, {368, "spr_Building02"}, {369, "spr_Building03"},
    {370, "spr_Building03R"}, {371, "spr_Building03Side1"}, {372, "spr_Building03Side2"}, {373, "spr_Building04"},
    {374, "spr_Building04R"}, {375, "spr_Building04Side1"}, {376, "spr_Building04Side2"}, {377, "spr_Building05"},
    {378, "spr_Building05R"}, {379, "spr_Building05Side1"}, {380, "spr_Building05Side2"}, {381, "spr_Building06"},
    {382, "spr_Building06R"}, {383, "spr_Building06Side1"}, {384, "spr_Building06Side2"}, {385, "spr_Building07"},
    {386, "spr_Building08"}, {387, "spr_Building08Side1"}, {388, "spr_Building08Side2"}, {389, "spr_Building09"},
    {390, "spr_Building09Side1"}, {391, "spr_Building09Side2"}, {392, "spr_Building10"},
    {393, "spr_Building10Side1"}, {394, "spr_Building10Side2"}, {395, "spr_Building11"},
    {396, "spr_Building11Side1"}, {397, "spr_Building11Side2"}, {398, "spr_Building12"},
    {399, "spr_Building12Side1"}, {400, "spr_Building12Side2"}, {401, "spr_Building13"}, {444, "spr_Controller"},
    {533, "spr_Door"}, {534, "spr_DoorSide2"}, {535, "spr_DoorSide1"}, {536, "spr_Window"},
    {537, "spr_WindowSide2"}, {538, "spr_WindowSide1"}, {539, "spr_WindowBroken"}, {569, "spr_Pole"},
    {570, "spr_PoleTop"}, {571, "spr_Billboards"}, {572, "spr_Billboards2"}, {573, "spr_PoleShadow"},
    {594, "spr_GlowEf"}, {604, "spr_Maps"}, {605, "spr_Map"}, {609, "spr_CityMap"}, {611, "spr_WantedLeft"},
    {612, "spr_WantedRight"}, {617, "spr_StreetLampShadow"}, {619, "spr_TrafficLightPole"}, {620, "spr_Duck"},
    {621, "spr_TrafficLight"}, {622, "spr_TrafficLightS1"}, {623, "spr_TrafficLightS2"},
    {624, "spr_TrafficLightShadow"}, {630, "spr_StreetBillboardTop"}, {631, "spr_StreetBillboardPart1"},
    {632, "spr_StreetBillboardPart1Top"}, {635, "spr_Fence1"}, {636, "spr_Fence1Top"}, {637, "spr_Checkpoint"},
    {638, "spr_CheckTurn"}, {639, "spr_RaceCount"}, {640, "spr_RaceTurn"}, {743, "spr_BillboardLights01"},
    {764, "spr_AmbulanceLight"}, {765, "spr_TalkBox"}, {766, "spr_TalkBox2"}, {774, "spr_TIP"}, {775, "spr_Penis"},
    {778, "spr_ComeLater"},
};

// The position in kKinds is the event type number, so the order of the strings must not change:
// type 2 gives "Alarm" and type 8 gives "Draw". A type outside 0 to 10 gives "?" instead of
// reading past the array, and the caller's name comparison then shows the odd type in its message.
const char* EventKind(int32_t type) {
    static const char* const kKinds[] = {"Create", "Destroy", "Alarm",  "Step",     "Collision", "Keyboard",
                                         "Mouse",  "Other",   "Draw",   "KeyPress", "KeyRelease"};
    return type >= 0 && type < 11 ? kKinds[type] : "?";
}

// The module's code table, as the runner binds it.
const CodeEntry* Entry(int32_t code) {
    // Null stands for both an absent link record and an index outside the table, so callers need a
    // single check. The upper bound is exclusive: with 3158 entries, 3157 is the last index that
    // yields an entry.
    const CodeLinkRecord* link = CodeLink_Get();
    return link && code >= 0 && code < link->codeCount ? &link->codeTable[code] : nullptr;
}
std::string EntryName(int32_t code) {
    const CodeEntry* entry = Entry(code);
    return entry && entry->name ? entry->name : "<none>";
}

// Googletest constructs a new fixture object for each TEST_F, so the constructor's load call comes
// before each test body. A test added on this fixture can query objects, rooms and code straight
// away and must not rely on anything left in the fixture by another test.
class GameIndexMap : public GameTest {
protected:
    GameIndexMap() { LoadEmbeddedGame(); }
};

// Positions are checked from index to name, then the final loop makes the round trip from index to
// name and back to index. A name lookup returns one index, so if two objects shared a name, at
// least one of them would get back the other's index and fail.
TEST_F(GameIndexMap, ObjectsAndSpritesStandAtTheGivenIndices) {
    EXPECT_EQ(Object_Count(), game::kObjectCount);
    // The table has gaps, for example 91 to 94 between obj_PaintingRD02 and obj_WallParent, so
    // lookups use the stored index and never the position in the array.
    for (const Named& o : kObjects) {
        const CObject* object = Object_Find(o.index);
        // This has to be an ASSERT because the next line dereferences the object; an EXPECT would
        // carry on with a null pointer.
        ASSERT_NE(object, nullptr) << o.name;
        EXPECT_STREQ(object->name, o.name) << o.index;
    }
    // EXPECT_STREQ compares the characters and accepts a null pointer, so a sprite without a name
    // is reported as a failure and the loop goes on to the rest.
    for (const Named& s : kSprites) EXPECT_STREQ(Sprite_GetName(s.index), s.name) << s.index;
    // Every name stands once: the objects the game names without an index took free indices.
    for (int32_t i = 0; i < game::kObjectCount; ++i)
        EXPECT_EQ(Object_FindByName(Object_Find(i)->name), i) << Object_Find(i)->name;
}

// Paths, timelines (with their moments' times) and rooms.
TEST_F(GameIndexMap, PathsTimelinesAndRoomsStandAtTheGivenIndices) {
    EXPECT_STREQ(Path_GetName(0), "pa_Duck");
    // Only the presence of pa_Intro is required, at whatever non-negative index it landed, while
    // pa_Duck is tied to index 0.
    EXPECT_GE(Path_FindByName("pa_Intro"), 0);
    // The position in this array is the expected timeline index, and the names skip a number:
    // there is no tl_SideMission5, so index 4 is tl_SideMission6. The moment count also decides
    // how far the running code index moves on for each timeline.
    const struct {
        const char* name;
        int32_t moments;
    } timelines[] = {{"tl_SideMission1", 9},  {"tl_SideMission2", 11}, {"tl_SideMission3", 10}, {"tl_SideMission4", 9},
                     {"tl_SideMission6", 10}, {"tl_SideMission7", 10}, {"tl_SideMission8", 9},  {"tl_SideMission9", 12},
                     {"tl_SideMission10", 8}, {"tl_SideMission11", 10}, {"tl_SideMission12", 12}};
    // One schedule serves all the timelines, and a shorter one uses only its beginning:
    // tl_SideMission10 has 8 moments and ends at 954. The 12 entries match the longest timelines,
    // so a timeline with more moments would need more times here.
    const int32_t times[] = {1, 90, 234, 378, 522, 667, 810, 954, 1098, 1242, 1386, 1530};
    // This index runs on across timelines and is not reset for each one. The 9 moments of
    // tl_SideMission1 take 1835 to 1843, so tl_SideMission2 starts at 1844. The counts add up to
    // 110, which makes 1944 the last one, directly before the rm_Menu room code at 1945.
    int32_t code = 1835;
    for (int32_t t = 0; t < 11; ++t) {
        // The checks on single moments print only the moment number, so this trace is what tells
        // the reader which timeline failed.
        SCOPED_TRACE(timelines[t].name);
        EXPECT_STREQ(timeline_get_name_or_undefined(t), timelines[t].name);
        const CTimeLine* timeline = timeline_get(t);
        ASSERT_NE(timeline, nullptr);
        // A wrong count ends the test here, since the loop below asks for exactly the expected
        // number of moments and would otherwise request times and events that the timeline does
        // not have.
        ASSERT_EQ(timeline->GetCount(), timelines[t].moments);
        for (int32_t m = 0; m < timelines[t].moments; ++m, ++code) {
            // The fifth moment of the first conversation lies two steps early.
            EXPECT_EQ(timeline->GetTime(m), t == 0 && m == 5 ? 665 : times[m]) << m;
            // The cast is needed to reach the code pointer of the moment's event. Both the event
            // and its code are then asserted, because the next check reads through both.
            const CEvent* moment = reinterpret_cast<const CEvent*>(timeline->GetEvent(m));
            ASSERT_TRUE(moment && moment->code) << m;
            // Two separate facts are checked for a moment: the record carries the expected index,
            // and the table holds the expected name at that index. Either could go wrong alone,
            // for instance if the table were reordered while the records kept their numbers.
            EXPECT_EQ(moment->code->index, code) << m;
            // Timeline names carry no "qvl_" prefix, unlike the object, script and room names.
            // Moment 0 of tl_SideMission2 is expected at 1844 as "Timeline_tl_SideMission2_0".
            EXPECT_EQ(EntryName(code), std::string("Timeline_") + timelines[t].name + "_" + std::to_string(m));
        }
    }
    const char* const rooms[] = {"rm_Init",     "rm_Menu",      "rm_Options",   "rm_Stats",     "rm_OptionsGame",
                                 "rm_OptionsVideo", "rm_OptionsAudio", "rm_OptionsControls", "rm_Loading", "rm_Game",
                                 "rm_Mission3", "rm_Mission7",  "rm_Mission11", "rm_Mission15", "rm_Mission19",
                                 "rm_Mission23", "rm_Mission27", "rm_Mission31", "rm_Mission35", "rm_Mission39",
                                 "rm_FightClub", "rm_Credits",  "rm_New1"};
    // The count is asserted before the loop so that it asks only for rooms that exist. The array
    // order is the room index, which puts rm_Game at 9.
    ASSERT_EQ(Room_Count(), 23);
    for (int32_t r = 0; r < 23; ++r) EXPECT_STREQ(Room_GetName(r), rooms[r]) << r;
}

// The code indices the game fixes: the events of the buildings 42 to 52, the parent block's
// Create, and the room and instance creation codes with each room's code just before its own.
TEST_F(GameIndexMap, FixedCodeIndicesHoldTheirTraceNames) {
    // The order here fixes the expected code index, so these names must stay in object index
    // order, from 42 for obj_Building03U to 52 for obj_Building07R.
    const char* const buildings[] = {"obj_Building03U", "obj_Building04U", "obj_Building05U", "obj_Building06U",
                                     "obj_Building13U", "obj_Building01R", "obj_Building03R", "obj_Building04R",
                                     "obj_Building05R", "obj_Building06R", "obj_Building07R"};
    // Each building takes three consecutive entries in the order Create, Step, Draw. For b = 3 and
    // e = 2 the index is 227 + 9 + 2 = 238, expected to be "qvl_Object_obj_Building06U_Draw_0".
    // The block ends at 259 with the Draw of obj_Building07R.
    for (int32_t b = 0; b < 11; ++b)
        for (int32_t e = 0; e < 3; ++e)
            EXPECT_EQ(EntryName(227 + 3 * b + e),
                      std::string("qvl_Object_") + buildings[b] + (e == 0 ? "_Create_0" : e == 1 ? "_Step_0" : "_Draw_0"));
    EXPECT_EQ(EntryName(1730), "qvl_Object_obj_ParentBlock_Create_0");
    // A roomCode of -1 means that no room code is expected, and first and last of -1 mean no
    // instance codes. The ranges include both ends and follow one another without a gap from 1945
    // to 3157, so moving one boundary means moving its neighbour too.
    const struct {
        const char* room;
        int32_t roomCode, first, last;
    } codes[] = {{"rm_Menu", 1945, -1, -1},          {"rm_Game", -1, 1946, 2198},
                 {"rm_Mission3", -1, 2199, 2204},     {"rm_Mission7", -1, 2205, 2220},
                 {"rm_Mission11", 2221, 2222, 2357},  {"rm_Mission15", 2358, 2359, 2408},
                 {"rm_Mission19", 2409, 2410, 2486},  {"rm_Mission23", 2487, 2488, 2648},
                 {"rm_Mission27", 2649, 2650, 2717},  {"rm_Mission31", 2718, 2719, 2903},
                 {"rm_Mission35", 2904, 2905, 3024},  {"rm_Mission39", 3025, 3026, 3151},
                 {"rm_FightClub", 3152, 3153, 3157}};
    for (const auto& c : codes) {
        SCOPED_TRACE(c.room);
        if (c.roomCode >= 0) EXPECT_EQ(EntryName(c.roomCode), std::string("qvl_Room_") + c.room + "_Create");
        // The n >= 0 test is what skips rm_Menu: with first and last both -1, the upper bound
        // alone would let one pass through with n = -1. The number inside the name is the code
        // index itself and not a count within the room, as in
        // "qvl_RoomCC_rm_Mission3_2199_Create".
        for (int32_t n = c.first; n >= 0 && n <= c.last; ++n)
            EXPECT_EQ(EntryName(n), std::string("qvl_RoomCC_") + c.room + "_" + std::to_string(n) + "_Create");
    }
    // The ranges above stop at 3157, so the count of 3158 shows that nothing follows them in the
    // table.
    EXPECT_EQ(CodeLink_Get()->codeCount, 3158);
    EXPECT_EQ(EntryName(3157), "qvl_RoomCC_rm_FightClub_3157_Create");
}

// Whatever a record of the file names resolves to the entry of the matching trace name.
TEST_F(GameIndexMap, RecordsNameTheEntriesOfTheirTraceNames) {
    // Empty slots are skipped silently below, so a lost event would never fail a name check. Only
    // this total reveals it.
    int32_t events = 0;
    for (int32_t i = 0; i < Object_Count(); ++i) {
        const CObject* object = Object_Find(i);
        for (int32_t type = 0; type < kEventTypeCount; ++type) {
            // The list is chosen by event type, and the slot within it is the number that ends the
            // trace name, so a slot must be counted even when it is empty.
            const ObjectEventList& list = object->eventLists[type];
            for (int32_t sub = 0; sub < list.count; ++sub) {
                const CEvent* event = list.events[sub];
                if (!event || !event->code) continue;
                ++events;
                // The expected name is built from where the event sits, and the actual one from
                // the index it carries. Slot 0 of type 0 on obj_Building03U must lead to
                // "qvl_Object_obj_Building03U_Create_0", which the fixed indices place at 227.
                EXPECT_EQ(EntryName(event->code->index),
                          std::string("qvl_Object_") + object->name + "_" + EventKind(type) + "_" + std::to_string(sub));
            }
        }
    }
    EXPECT_EQ(events, 1723) << "every object event known, the rat's room end among them";
    // Scripts take the first 95 code entries, and a script's own index is also its code index, so
    // no record has to be followed here.
    for (int32_t s = 0; s < 95; ++s)
        EXPECT_EQ(EntryName(s), std::string("qvl_Script_") + Script_GetName(s)) << s;
    for (int32_t r = 0; r < Room_Count(); ++r) {
        const CRoom* room = Room_Get(r);
        SCOPED_TRACE(Room_GetName(r));
        // A room may have no creation code, in which case there is no name to compare.
        if (room->creationCode)
            EXPECT_EQ(EntryName(room->creationCode->index), std::string("qvl_Room_") + Room_GetName(r) + "_Create");
        for (int32_t n = 0; n < room->storedInstances.count; ++n) {
            // Two numberings meet here: the fields give a position in the loaded code array, while
            // the trace name contains the index stored in the code found there. The position must
            // go through Code_GetByIndex first and cannot be handed to EntryName directly. Both
            // fields are expected to lead to names of the same "_Create" form, and a position that
            // finds no code is passed over.
            const RoomInstanceFields f = RoomInstance_Read(room->storedInstances.records[n]);
            // Loaded, the fields hold positions in the code array.
            for (const int32_t position : {f.creationCode, f.preCreationCode})
                if (const CCode* code = Code_GetByIndex(position))
                    EXPECT_EQ(EntryName(code->index), std::string("qvl_RoomCC_") + Room_GetName(r) + "_" +
                                                          std::to_string(code->index) + "_Create");
        }
    }
}

}  // namespace
