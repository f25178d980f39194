// The layout of the play rooms in the game data file the build embeds: the counts of instances
// per object and room, the places, angles and scales the game gives, the records that carry a
// creation code in code order, the rules the traffic and pedestrian markers rely on, and the city's
// roads under every place the scripts use.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "Game/Tables/Table_RoomCodes.h"
#include "tests/game/GameDataFileSupport.h"
#include "tools/game_data/GameLayout.h"

namespace {

// Objects and rooms by the game's names.
int32_t Obj(const std::string& name) {
    // The position in the object table is the object number that instance records carry, so it can
    // be compared with their object field. An unknown name records a failure and gives -1 without
    // stopping the test, so a misspelt row is reported by name and the rows after it still run.
    for (int32_t i = 0; i < game::kObjectCount; ++i)
        if (name == game::Object(i).name) return i;
    ADD_FAILURE() << "no object " << name;
    return -1;
}
int32_t Room(const std::string& name) {
    // The number returned is the row's own index field, not its position in kRooms, so the loop
    // counter can't be used in its place. An unknown name records a failure and gives -1, as Obj
    // does.
    for (int32_t i = 0; i < game::kRoomCount; ++i)
        if (name == game::kRooms[i].name) return game::kRooms[i].index;
    ADD_FAILURE() << "no room " << name;
    return -1;
}
const char* const kMissionRooms[] = {"rm_Mission3",  "rm_Mission7",  "rm_Mission11", "rm_Mission15", "rm_Mission19",
                                     "rm_Mission23", "rm_Mission27", "rm_Mission31", "rm_Mission35", "rm_Mission39"};

// Code lists as the game's tables write them: "1946, 1950-1951".
std::vector<int32_t> Codes(const std::string& text) {
    // Each pass reads one number or one range and then skips the separators. For "2094-2095,
    // 2108", strtol stops at the hyphen with a at 2094, the second call gives b 2095, and both
    // codes are added; the comma and space are skipped and 2108 follows with b equal to a. A range
    // written from high to low adds nothing.
    std::vector<int32_t> codes;
    // The text must hold only numbers, hyphens, commas and spaces, because the position moves on
    // only when strtol reads a number or a separator is skipped. Mission lists such as "3 7 11"
    // use spaces alone and take the same path.
    for (size_t at = 0; at < text.size();) {
        char* end = nullptr;
        const long a = strtol(text.c_str() + at, &end, 10);
        long b = a;
        if (*end == '-') b = strtol(end + 1, &end, 10);
        for (long c = a; c <= b; ++c) codes.push_back(int32_t(c));
        at = size_t(end - text.c_str());
        while (at < text.size() && (text[at] == ',' || text[at] == ' ')) ++at;
    }
    return codes;
}

class GameLayout : public gametest::GameDataFileTest {
protected:
    void SetUp() override { LoadEmbeddedGame(); }
    static int32_t Count(const std::vector<RoomInstanceFields>& list, int32_t object) {
        return int32_t(std::count_if(list.begin(), list.end(), [&](const RoomInstanceFields& r) { return r.object == object; }));
    }
    // The result is a copy in record order, so iterators into it last as long as the caller keeps
    // the vector. Tests that need a position in the whole room walk the full list instead, since
    // positions here count this object alone.
    static std::vector<RoomInstanceFields> Of(const std::vector<RoomInstanceFields>& list, int32_t object) {
        std::vector<RoomInstanceFields> out;
        for (const RoomInstanceFields& r : list)
            if (r.object == object) out.push_back(r);
        return out;
    }
};

// ---------------------------------------------------------------------------------------------
// Counts per object and room.
struct CountCase {
    const char* room;
    const char* object;
    // Exact number of records, not a minimum. Zero is a real expectation: the obj_GameCheckpoint
    // rows for rm_Mission3 and rm_Mission7 fail as soon as one is placed there.
    int32_t count;
};

// Some rows are tied to checks further down. The 406, 405, 405 and 407 path nodes add up to the
// 1,623 nodes of the pedestrian test, and the 93 and 102 traffic stops are the sums of their rows
// in the scale test. A change to one of these numbers means changing the other place as well.
const CountCase kCounts[] = {
    // The city's buildings, by object.
    {"rm_Game", "obj_Building01D", 62}, {"rm_Game", "obj_Building02D", 1}, {"rm_Game", "obj_Building03D", 12},
    {"rm_Game", "obj_Building04D", 14}, {"rm_Game", "obj_Building05D", 16}, {"rm_Game", "obj_Building06D", 12},
    {"rm_Game", "obj_Building07D", 31}, {"rm_Game", "obj_Building08D", 11}, {"rm_Game", "obj_Building10D", 1},
    {"rm_Game", "obj_Building11D", 1}, {"rm_Game", "obj_Building12D", 1}, {"rm_Game", "obj_Building03U", 9},
    {"rm_Game", "obj_Building04U", 9}, {"rm_Game", "obj_Building05U", 14}, {"rm_Game", "obj_Building06U", 7},
    {"rm_Game", "obj_Building13U", 1}, {"rm_Game", "obj_Building01R", 4}, {"rm_Game", "obj_Building03R", 16},
    {"rm_Game", "obj_Building04R", 23}, {"rm_Game", "obj_Building05R", 14}, {"rm_Game", "obj_Building06R", 13},
    {"rm_Game", "obj_Building07R", 7}, {"rm_Game", "obj_Building03L", 16}, {"rm_Game", "obj_Building04L", 11},
    {"rm_Game", "obj_Building05L", 11}, {"rm_Game", "obj_Building06L", 36}, {"rm_Game", "obj_Building09L", 1},
    // Gardens, traffic and pedestrians.
    {"rm_Game", "obj_Bush", 598}, {"rm_Game", "obj_Bush2", 491}, {"rm_Game", "obj_Pool", 6},
    {"rm_Game", "obj_CarSpawnR", 170}, {"rm_Game", "obj_CarSpawnD", 155}, {"rm_Game", "obj_CarSpawnU", 149},
    {"rm_Game", "obj_CarSpawnL", 150}, {"rm_Game", "obj_TrafficStopV", 93}, {"rm_Game", "obj_TrafficStopH", 102},
    {"rm_Game", "obj_Delete", 2}, {"rm_Game", "obj_Path1", 406}, {"rm_Game", "obj_Path2", 405},
    {"rm_Game", "obj_Path3", 405}, {"rm_Game", "obj_Path4", 407}, {"rm_Game", "obj_NPCSpawn", 1220},
    {"rm_Game", "obj_NPCSpawn2", 308}, {"rm_Game", "obj_ParkedCar", 20}, {"rm_Game", "obj_RoadBlock", 4},
    {"rm_Game", "obj_StreetBillboard", 75}, {"rm_Game", "obj_Billboard1", 106}, {"rm_Game", "obj_FixedPuddle", 22},
    {"rm_Game", "obj_BrokenLight", 1}, {"rm_Game", "obj_PoliceFixed", 2}, {"rm_Game", "obj_NPCDeadFixed", 2},
    {"rm_Game", "obj_Game", 1}, {"rm_Game", "obj_Camera", 1},
    // Each wall object in its own room; the fight club's invisible walls.
    {"rm_Mission3", "obj_Wall01", 114}, {"rm_Mission7", "obj_Wall02", 300}, {"rm_Mission11", "obj_Wall03", 736},
    {"rm_Mission15", "obj_Wall04", 822}, {"rm_Mission19", "obj_Wall05", 809}, {"rm_Mission23", "obj_Wall06", 941},
    {"rm_Mission27", "obj_Wall07", 834}, {"rm_Mission31", "obj_Wall08", 854}, {"rm_Mission35", "obj_Wall09", 1076},
    {"rm_Mission39", "obj_Wall10", 1034}, {"rm_Mission3", "obj_PaintingLT01", 1}, {"rm_Mission3", "obj_PaintingRD02", 1},
    {"rm_FightClub", "obj_InvisibleWall", 4},
    // Room lights.
    {"rm_Mission3", "obj_RoomLight", 5}, {"rm_Mission7", "obj_RoomLight", 22}, {"rm_Mission11", "obj_RoomLight", 72},
    {"rm_Mission15", "obj_RoomLight", 98}, {"rm_Mission19", "obj_RoomLight", 122}, {"rm_Mission23", "obj_RoomLight", 132},
    {"rm_Mission27", "obj_RoomLight", 84}, {"rm_Mission31", "obj_RoomLight", 133}, {"rm_Mission35", "obj_RoomLight", 112},
    {"rm_Mission39", "obj_RoomLight", 126}, {"rm_Mission11", "obj_ClubLight", 1},
    // Hostiles, the companion and the crowds.
    {"rm_Mission3", "obj_Enemy1", 3}, {"rm_Mission7", "obj_Enemy1", 11}, {"rm_Mission11", "obj_Enemy1", 28},
    {"rm_Mission15", "obj_Enemy1", 41}, {"rm_Mission19", "obj_Enemy1", 54}, {"rm_Mission23", "obj_Enemy1", 108},
    {"rm_Mission27", "obj_Enemy1", 53}, {"rm_Mission31", "obj_Enemy1", 56}, {"rm_Mission35", "obj_Enemy1", 77},
    {"rm_Mission39", "obj_Enemy1", 94}, {"rm_Mission11", "obj_Kubo", 1}, {"rm_Mission27", "obj_Thomas", 1},
    {"rm_Mission35", "obj_Shuba", 1}, {"rm_Mission15", "obj_Boris", 1}, {"rm_Mission19", "obj_Boris", 1},
    {"rm_Mission11", "obj_NPC", 40}, {"rm_Mission23", "obj_NPC", 46}, {"rm_Mission27", "obj_NPC", 10},
    {"rm_Mission31", "obj_NPC", 53}, {"rm_Mission19", "obj_NPCDead", 2}, {"rm_Mission3", "obj_JohnDead", 1},
    // Locked doors and glass.
    {"rm_Mission3", "obj_DoorLocked", 1}, {"rm_Mission7", "obj_DoorLocked", 1}, {"rm_Mission11", "obj_DoorLocked", 1},
    {"rm_Mission15", "obj_DoorLocked", 2}, {"rm_Mission19", "obj_DoorLocked", 1}, {"rm_Mission23", "obj_DoorLocked", 1},
    {"rm_Mission27", "obj_DoorLocked", 1}, {"rm_Mission31", "obj_DoorLocked", 1}, {"rm_Mission35", "obj_DoorLocked", 1},
    {"rm_Mission39", "obj_DoorLocked", 1}, {"rm_Mission27", "obj_Glass", 3}, {"rm_Mission31", "obj_Glass", 1},
    {"rm_Mission39", "obj_Glass", 34},
    // Checkpoints: none in the first two shoot-outs.
    {"rm_Mission3", "obj_GameCheckpoint", 0}, {"rm_Mission7", "obj_GameCheckpoint", 0},
    {"rm_Mission11", "obj_GameCheckpoint", 1}, {"rm_Mission15", "obj_GameCheckpoint", 1},
    {"rm_Mission19", "obj_GameCheckpoint", 1}, {"rm_Mission19", "obj_GameCheckpoint2", 1},
    {"rm_Mission23", "obj_GameCheckpoint", 1}, {"rm_Mission27", "obj_GameCheckpoint", 1},
    {"rm_Mission31", "obj_GameCheckpoint", 1}, {"rm_Mission35", "obj_GameCheckpoint", 1},
    {"rm_Mission39", "obj_GameCheckpoint", 1},
    // The fight club.
    {"rm_FightClub", "obj_Player", 1}, {"rm_FightClub", "obj_Fighter", 1}, {"rm_FightClub", "obj_FightClubController", 1},
    {"rm_FightClub", "obj_Spectator", 33}, {"rm_FightClub", "obj_FixedPuddle", 7}, {"rm_FightClub", "obj_Rat", 6},
    {"rm_FightClub", "obj_Building01D", 2}, {"rm_FightClub", "obj_Car1", 2}, {"rm_FightClub", "obj_Car4", 1},
    {"rm_FightClub", "obj_Car6", 1}, {"rm_FightClub", "obj_Car9", 1}, {"rm_FightClub", "obj_Game", 1},
    {"rm_FightClub", "obj_Camera", 1},
};

TEST_F(GameLayout, EachRoomHoldsTheCountsOfItsObjects) {
    std::map<std::string, std::vector<RoomInstanceFields>> rooms;
    for (const CountCase& c : kCounts) {
        if (!rooms.count(c.room)) rooms[c.room] = Instances(Room(c.room));
        EXPECT_EQ(Count(rooms[c.room], Obj(c.object)), c.count) << c.room << " " << c.object;
    }
    // The fight club's three buildings facing up or right, whichever they are.
    const auto club = Instances(Room("rm_FightClub"));
    // The sum over these eleven objects is fixed, not how it splits among them. Three of one
    // object and none of the rest passes just as well as one each of three.
    int32_t upRight = 0;
    for (const char* b : {"obj_Building03U", "obj_Building04U", "obj_Building05U", "obj_Building06U", "obj_Building13U",
                          "obj_Building01R", "obj_Building03R", "obj_Building04R", "obj_Building05R", "obj_Building06R",
                          "obj_Building07R"})
        upRight += Count(club, Obj(b));
    EXPECT_EQ(upRight, 3);
    // Every mission room: one player, one camera, one controller; the givers, markers, posters
    // and rewards of the city once each.
    for (const char* room : kMissionRooms) {
        const auto list = Instances(Room(room));
        for (const char* o : {"obj_Player", "obj_Camera", "obj_Game"}) EXPECT_EQ(Count(list, Obj(o)), 1) << room << " " << o;
    }
    const auto city = Instances(Room("rm_Game"));
    for (const char* o : {"obj_SideMission1", "obj_SideMission2", "obj_SideMission3", "obj_SideMission4", "obj_Cat1",
                          "obj_Cat2", "obj_Cat3", "obj_Pedro1", "obj_Pedro2", "obj_Nabo", "obj_FightClub", "obj_Duck",
                          "obj_TIP", "obj_Penis", "obj_ComeLater", "obj_BorderH", "obj_BorderH2", "obj_BorderV",
                          "obj_BorderV2"})
        EXPECT_EQ(Count(city, Obj(o)), 1) << o;
    for (int k = 1; k <= 11; ++k) EXPECT_EQ(Count(city, Obj("obj_Challenge" + std::to_string(k))), 1) << k;
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(Count(city, Obj("obj_Poster" + std::to_string(k))), 1) << k;
}

// The props: each object's placements over the rooms its row names (the mission rooms by number,
// the city and the fight club with their own counts), and in no other room.
struct PropCase {
    const char* object;
    // Total over all rooms of the game, city and fight club included. For obj_StreetLamp it is
    // 1,065, which is 1,061 in the city plus 4 in the fight club.
    int32_t placed;
    // Codes reads this list. A number is the one in the room's name: 11 stands for rm_Mission11.
    // How the total splits between the rooms isn't stated, just that each of them holds one or
    // more.
    const char* missions;  // mission numbers, "3 7 11"
    // Exact counts for rm_Game and rm_FightClub. Rows for mission props carry 0 in both, and that
    // zero is checked too.
    int32_t city, club;
};
// A prop that moves from one listed mission room to another leaves its row true as long as the
// room it leaves still holds one. A prop added to a new room needs that room's number in the row
// and a higher total, and the grand total at the end of the test must rise with it.
const PropCase kProps[] = {
    {"obj_ClubTile1", 14, "11", 0, 0},
    {"obj_ClubTile2", 89, "11", 0, 0},
    {"obj_ClubTile3", 44, "31", 0, 0},
    {"obj_ClubTile4", 66, "31", 0, 0},
    {"obj_Bottle1", 483, "3 7 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Bottle2", 470, "7 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Laptop", 50, "7 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Papers", 153, "3 7 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Chip", 90, "23", 0, 0},
    {"obj_Table1", 46, "3 15 19 23 27 31 35 39", 0, 0},
    {"obj_Table2", 62, "3 7 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Table3", 10, "7 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Table4", 46, "7 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Table5", 10, "7 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Table6", 6, "11 23 31", 0, 0},
    {"obj_GlassTable", 54, "7 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_GlassTable2", 18, "11 15 19 31 35 39", 0, 0},
    {"obj_Tumbo1", 189, "3 7 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Tumbo2", 200, "3 7 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Tumbo3", 48, "7 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Tumbo4", 45, "11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Shelf1", 50, "7 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Shelf2", 16, "7 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Shelf3", 42, "7 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Shelf4", 20, "11 31", 0, 0},
    {"obj_TableBar1", 7, "11 23 27 31 39", 0, 0},
    {"obj_TableBar2", 2, "11 31", 0, 0},
    {"obj_TableBar3", 6, "11 23 31", 0, 0},
    {"obj_Chair1", 16, "3 15 39", 0, 0},
    {"obj_Chair2", 23, "3 15 19 23 27 31 35 39", 0, 0},
    {"obj_Chair3", 81, "3 15 19 23 27 31 35 39", 0, 0},
    {"obj_Chair4Pick", 94, "3 7 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Chair5", 45, "7 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Chair6", 64, "7 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Chair7", 79, "7 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Chair8", 15, "7 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Chair9", 70, "7 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Chair10", 20, "11 23 27 31 39", 0, 0},
    {"obj_Chair11", 20, "11 23 31 39", 0, 0},
    {"obj_Chair12", 36, "19 23 27 35 39", 0, 0},
    {"obj_Chair13", 48, "23", 0, 0},
    {"obj_Rug1", 3, "3 35", 0, 0},
    {"obj_Rug2", 4, "7 11 23 35", 0, 0},
    {"obj_Rug3", 7, "7 15 19 27 31 35 39", 0, 0},
    {"obj_Rug4", 10, "7 15 19 23 27 31 35 39", 0, 0},
    {"obj_Rug5", 3, "7 35 39", 0, 0},
    {"obj_Rug6", 7, "7 15 23 27 31 35 39", 0, 0},
    {"obj_Rug7", 9, "7 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Rug8", 12, "11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Rug9", 10, "11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Rug10", 9, "11 19 23 27 31 35 39", 0, 0},
    {"obj_Rug11", 8, "11 15 19 23 27 31 35", 0, 0},
    {"obj_Rug12", 7, "11 15 23 27 31 35 39", 0, 0},
    {"obj_Rug13", 3, "11 27 39", 0, 0},
    {"obj_Rug14", 3, "11 19 23", 0, 0},
    {"obj_Rug15", 14, "11 19 23 27 31 35 39", 0, 0},
    {"obj_Rug16", 23, "3 15 19 23 27 31 35 39", 0, 0},
    {"obj_Rug17", 3, "15 23 39", 0, 0},
    {"obj_Rug18", 12, "15 19 23 27 31 35 39", 0, 0},
    {"obj_Rug19", 11, "11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Rug20", 9, "15 19 23 27 35 39", 0, 0},
    {"obj_Rug21", 11, "15 19 23 27 31 35 39", 0, 0},
    {"obj_Couch1", 17, "3 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Couch2", 19, "7 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Couch3", 44, "7 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Couch4", 18, "7 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Couch5", 28, "7 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Couch6", 12, "11 31", 0, 0},
    {"obj_Couch7", 9, "11 31", 0, 0},
    {"obj_Couch8", 44, "19 23 27 31 35 39", 0, 0},
    {"obj_Plant1", 265, "3 7 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Plant2", 373, "3 7 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Plant3", 186, "11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Plant4", 183, "15 19 23 27 31 35 39", 0, 0},
    {"obj_Plant5", 180, "3 15 19 23 27 31 35 39", 0, 0},
    {"obj_Bed", 1, "3", 0, 0},
    {"obj_Bed2", 11, "15 19", 0, 0},
    {"obj_Bed3", 2, "27", 0, 0},
    {"obj_Bed4", 2, "27", 0, 0},
    {"obj_Lamp1", 266, "7 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Lamp2", 256, "7 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Lamp3", 252, "3 7 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Lamp4", 64, "3 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Bath", 7, "3 19 27 35", 0, 0},
    {"obj_Sink", 17, "3 7 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Toilet", 18, "3 7 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Stove", 14, "3 11 15 23 27 31 39", 0, 0},
    {"obj_KitchenCounter", 12, "3 15 23 27 31 39", 0, 0},
    {"obj_Fridge", 13, "3 11 15 23 27 31 39", 0, 0},
    {"obj_Billiard", 11, "7 11 15 23 31 35 39", 0, 0},
    {"obj_TV", 45, "3 7 11 15 19 23 27 31 35 39", 0, 0},
    {"obj_Pole2", 19, "11 23 31", 0, 0},
    {"obj_Pole3", 32, "11 23 27 31", 0, 0},
    {"obj_ClubPole1", 13, "11 31", 0, 0},
    {"obj_Crate1", 134, "19 31 35 39", 0, 0},
    {"obj_Pallet1", 20, "19 35", 0, 0},
    {"obj_Pallet2", 37, "19 35", 0, 0},
    {"obj_Tires1", 16, "19 35", 0, 0},
    {"obj_Tires2", 16, "19 35", 0, 0},
    {"obj_Roulette", 10, "23", 0, 0},
    {"obj_Blackjack", 11, "23", 0, 0},
    {"obj_Poker", 12, "23", 0, 0},
    {"obj_Slots", 60, "23", 0, 0},
    {"obj_StreetLamp", 1065, "", 1061, 4},
    {"obj_Bench", 93, "", 89, 4},
    {"obj_BarrelFire", 40, "", 36, 4},
    {"obj_Barrel", 32, "", 29, 3},
    {"obj_Dumpster", 28, "", 25, 3},
    {"obj_Fence1", 39, "", 29, 10},
    {"obj_Trash", 58, "", 58, 0},
    {"obj_Tree1", 758, "", 757, 1},
    {"obj_TrafficLightH", 91, "", 91, 0},
    {"obj_TrafficLightV", 106, "", 106, 0},
};

TEST_F(GameLayout, PropsStandInTheirRoomsOnly) {
    std::map<int32_t, std::vector<RoomInstanceFields>> rooms;
    // All rooms are read once up front and keyed by room index, because each row has to be counted
    // in each room to show that the prop is missing from the rooms it doesn't name.
    for (int32_t r = 0; r < game::kRoomCount; ++r) rooms[game::kRooms[r].index] = Instances(game::kRooms[r].index);
    int32_t total = 0;
    for (const PropCase& p : kProps) {
        SCOPED_TRACE(p.object);
        const int32_t object = Obj(p.object);
        // The city and the fight club are allowed for each row whatever it says, because their
        // counts are compared exactly further down. A row with 0 for the city still fails if one
        // stands there, through that comparison and not through this set.
        std::set<int32_t> allowed{Room("rm_Game"), Room("rm_FightClub")};
        for (int32_t n : Codes(p.missions)) allowed.insert(Room("rm_Mission" + std::to_string(n)));
        int32_t placed = 0;
        for (const auto& [room, list] : rooms) {
            const int32_t n = Count(list, object);
            placed += n;
            if (!allowed.count(room)) EXPECT_EQ(n, 0) << game::kRooms[room].name;
        }
        EXPECT_EQ(placed, p.placed);
        EXPECT_EQ(Count(rooms[Room("rm_Game")], object), p.city);
        EXPECT_EQ(Count(rooms[Room("rm_FightClub")], object), p.club);
        // Every mission room the row names holds at least one.
        for (int32_t n : Codes(p.missions)) EXPECT_GT(Count(rooms[Room("rm_Mission" + std::to_string(n))], object), 0) << n;
        total += placed;
    }
    // Guards the table itself. All the rows have a total above zero, so a row that is dropped or
    // entered twice moves this sum even when each remaining row still matches its rooms.
    EXPECT_EQ(total, 8184);
}

// ---------------------------------------------------------------------------------------------
// Places, angles and scales the game gives.
struct PlaceCase {
    const char* room;
    const char* object;
    int32_t x, y;
    // The defaults describe an unturned, unscaled instance. They are compared like given values,
    // so a row such as obj_Challenge1, which stops after the place, still fails when its marker is
    // turned or stretched.
    float angle = 0, sx = 1, sy = 1;
    uint32_t alpha = 255;
};
// An object may have several rows, one for each place, as obj_RoadBlock has four at x 1490 with y
// from 4172 to 5066, 298 pixels apart. The rows don't limit how many instances there are; kCounts
// does that for the objects it lists.
const PlaceCase kPlacesGiven[] = {
    // The city's borders, half transparent as placed.
    {"rm_Game", "obj_BorderH", 25601, 512, 0, 205, 4, 200}, {"rm_Game", "obj_BorderH2", 25344, 50688, 0, 205, 4, 200},
    {"rm_Game", "obj_BorderV", 512, 26112, 0, 4, 205, 200}, {"rm_Game", "obj_BorderV2", 50688, 25600, 0, 4, 205, 200},
    // Clean-up zones, the police check with its road blocks, the two bodies.
    {"rm_Game", "obj_Delete", 447, 4619, 0, 8, 12}, {"rm_Game", "obj_Delete", 894, 16986, 0, 4, 8},
    {"rm_Game", "obj_PoliceFixed", 1230, 4345, 80}, {"rm_Game", "obj_PoliceFixed", 1215, 4904, 260},
    {"rm_Game", "obj_RoadBlock", 1490, 4172}, {"rm_Game", "obj_RoadBlock", 1490, 4470},
    {"rm_Game", "obj_RoadBlock", 1490, 4768}, {"rm_Game", "obj_RoadBlock", 1490, 5066},
    {"rm_Game", "obj_NPCDeadFixed", 18029, 32333, 45}, {"rm_Game", "obj_NPCDeadFixed", 28311, 8570, 120},
    // Challenge markers.
    {"rm_Game", "obj_Challenge1", 25586, 19580}, {"rm_Game", "obj_Challenge2", 43091, 7455},
    {"rm_Game", "obj_Challenge3", 19370, 36803}, {"rm_Game", "obj_Challenge4", 17445, 19535},
    {"rm_Game", "obj_Challenge5", 10448, 7294}, {"rm_Game", "obj_Challenge6", 46196, 44355},
    {"rm_Game", "obj_Challenge7", 21911, 27962}, {"rm_Game", "obj_Challenge8", 22058, 7705},
    {"rm_Game", "obj_Challenge9", 34362, 31845}, {"rm_Game", "obj_Challenge10", 20981, 44514},
    {"rm_Game", "obj_Challenge11", 41492, 11011},
    // The fight-club marker, the givers and the cats.
    {"rm_Game", "obj_FightClub", 19098, 29722}, {"rm_Game", "obj_SideMission1", 7748, 40528},
    {"rm_Game", "obj_SideMission2", 23340, 36157, 270}, {"rm_Game", "obj_SideMission3", 30715, 7748},
    {"rm_Game", "obj_SideMission4", 36781, 37309, 120}, {"rm_Game", "obj_Cat2", 30305, 34622, 180},
    {"rm_Game", "obj_Pedro1", 11423, 17508, 270}, {"rm_Game", "obj_Pedro2", 45589, 3508, 270},
    {"rm_Game", "obj_Nabo", 8470, 25188}, {"rm_Game", "obj_Cat1", 30250, 34505, 220},
    {"rm_Game", "obj_Cat3", 30238, 34713, 90},
    // Posters and hidden rewards.
    {"rm_Game", "obj_Poster1", 37250, 31737}, {"rm_Game", "obj_Poster2", 42018, 14155},
    {"rm_Game", "obj_Poster3", 20413, 2235}, {"rm_Game", "obj_Poster4", 7152, 12069},
    {"rm_Game", "obj_Poster5", 8791, 21009}, {"rm_Game", "obj_Poster6", 28608, 27118},
    {"rm_Game", "obj_Poster7", 18029, 32035}, {"rm_Game", "obj_Poster8", 24138, 36505},
    {"rm_Game", "obj_Duck", 41869, 47233}, {"rm_Game", "obj_TIP", 29517, 21472},
    {"rm_Game", "obj_Penis", 12825, 34806}, {"rm_Game", "obj_ComeLater", 31137, 1974},
    // Checkpoints.
    {"rm_Mission11", "obj_GameCheckpoint", 7084, 3019}, {"rm_Mission15", "obj_GameCheckpoint", 5043, 2213},
    {"rm_Mission19", "obj_GameCheckpoint", 2664, 5699}, {"rm_Mission19", "obj_GameCheckpoint2", 8010, 5510},
    {"rm_Mission23", "obj_GameCheckpoint", 5334, 5589}, {"rm_Mission27", "obj_GameCheckpoint", 7687, 4525, 0, 1.33f, 0.965f},
    {"rm_Mission31", "obj_GameCheckpoint", 7538, 6201, 0, 1.40201f, 0.98995f},
    {"rm_Mission35", "obj_GameCheckpoint", 7950, 5753}, {"rm_Mission39", "obj_GameCheckpoint", 2942, 3926},
    // Weapon pick-ups, the body of mission 3 and the player's start in mission 19.
    {"rm_Mission3", "obj_Bat", 2241, 2804}, {"rm_Mission11", "obj_Pistol", 3566, 6334},
    {"rm_Mission11", "obj_Uzi", 5213, 2514}, {"rm_Mission15", "obj_Pistol", 3720, 2850},
    {"rm_Mission15", "obj_Uzi", 3645, 2965}, {"rm_Mission15", "obj_Shotgun", 3790, 2961},
    {"rm_Mission15", "obj_Rifle", 3720, 3075}, {"rm_Mission15", "obj_Rifle", 7029, 3188},
    {"rm_Mission19", "obj_Rifle", 4548, 4832}, {"rm_Mission27", "obj_Rifle", 5928, 3008},
    {"rm_Mission27", "obj_Sniper", 6409, 3022}, {"rm_Mission31", "obj_Uzi", 3498, 2170},
    {"rm_Mission31", "obj_Sniper", 3606, 2119}, {"rm_Mission31", "obj_Sniper", 8145, 1977},
    {"rm_Mission31", "obj_Rifle", 8002, 2070}, {"rm_Mission31", "obj_GrenadeLauncher", 6819, 4849},
    {"rm_Mission35", "obj_GrenadeLauncher", 2625, 3300}, {"rm_Mission35", "obj_GrenadeLauncher", 3205, 7652},
    {"rm_Mission35", "obj_GrenadeLauncher", 7030, 3196}, {"rm_Mission39", "obj_GrenadeLauncher", 3490, 5100},
    {"rm_Mission39", "obj_GrenadeLauncher", 6115, 5435}, {"rm_Mission3", "obj_JohnDead", 1983, 1678, 200},
    {"rm_Mission19", "obj_Player", 5056, 7783},
    // The fight club's fighters, controller and parked cars.
    {"rm_FightClub", "obj_Player", 4453, 3303}, {"rm_FightClub", "obj_Fighter", 3955, 3303},
    {"rm_FightClub", "obj_FightClubController", 3129, 2533}, {"rm_FightClub", "obj_Car1", 2630, 3834},
    {"rm_FightClub", "obj_Car1", 5327, 4136, 170}, {"rm_FightClub", "obj_Car4", 2980, 4060, 60},
    {"rm_FightClub", "obj_Car6", 5204, 2568, 230}, {"rm_FightClub", "obj_Car9", 3188, 2475, 300},
};

TEST_F(GameLayout, InstancesStandWhereTheGamePutsThem) {
    for (const PlaceCase& c : kPlacesGiven) {
        SCOPED_TRACE(std::string(c.room) + " " + c.object + " at " + std::to_string(c.x) + ", " + std::to_string(c.y));
        const auto list = Of(Instances(Room(c.room)), Obj(c.object));
        const auto it = std::find_if(list.begin(), list.end(), [&](const RoomInstanceFields& r) { return r.x == c.x && r.y == c.y; });
        // Stops the whole test, because the lines below read through the iterator. The trace set
        // above names the room, object and place of the row that failed.
        ASSERT_NE(it, list.end());
        EXPECT_FLOAT_EQ(it->rotation, c.angle);
        EXPECT_FLOAT_EQ(it->xscale, c.sx);
        EXPECT_FLOAT_EQ(it->yscale, c.sy);
        // The colour is one 32-bit number with alpha in the top byte and the tint in the low
        // three. A border with alpha 200, which is C8 in hex, must read C8FFFFFF: the shift leaves
        // 200, and the mask in the next line leaves FFFFFF, plain white with no tint.
        EXPECT_EQ(it->colour >> 24, c.alpha);
        EXPECT_EQ(it->colour & 0xFFFFFF, 0xFFFFFFu);
    }
}

// Angles and scales counted by object: the share of each value the game gives.
struct AngleCase {
    const char* room;  // nullptr: the ten mission rooms together
    const char* object;
    // Number of instances at each angle. The whole map is compared, so an angle that isn't listed
    // fails even if the listed ones are right. The counts add up to the object's full number:
    // obj_ParkedCar has 4, 13 and 3, which makes the 20 of kCounts.
    std::map<float, int32_t> angles;
};

TEST_F(GameLayout, AnglesShareOutAsTheGameGives) {
    const AngleCase cases[] = {
        {"rm_Game", "obj_NPCSpawn2", {{0, 94}, {180, 62}, {270, 53}, {90, 52}, {300, 13}, {230, 6}, {45, 5}, {130, 5},
                                      {30, 3}, {60, 3}, {220, 3}, {145, 2}, {100, 1}, {140, 1}, {150, 1}, {160, 1},
                                      {200, 1}, {240, 1}, {330, 1}}},
        {"rm_Game", "obj_NPCSpawn", {{0, 1220}}},
        {"rm_Game", "obj_ParkedCar", {{50, 4}, {140, 13}, {320, 3}}},
        {"rm_Game", "obj_Bush", {{0, 598}}},
        {"rm_Game", "obj_Bush2", {{0, 242}, {90, 249}}},
        {"rm_Game", "obj_Pool", {{0, 4}, {90, 2}}},
        {"rm_Game", "obj_StreetBillboard", {{0, 37}, {90, 38}}},
        {nullptr, "obj_Door", {{0, 51}, {90, 37}, {180, 36}, {270, 43}}},
        {nullptr, "obj_DoorLocked", {{0, 8}, {90, 3}}},
    };
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(c.object);
        std::map<float, int32_t> got;
        std::vector<int32_t> rooms;
        if (c.room) rooms.push_back(Room(c.room));
        else
            for (const char* r : kMissionRooms) rooms.push_back(Room(r));
        for (int32_t room : rooms)
            for (const RoomInstanceFields& r : Of(Instances(room), Obj(c.object))) {
                got[r.rotation]++;
                EXPECT_FLOAT_EQ(r.xscale, 1);
                EXPECT_FLOAT_EQ(r.yscale, 1);
            }
        EXPECT_EQ(got, c.angles);
    }
    // Glass panes turned by 0 or 90, windows by a quarter turn; 33 doors open by their code.
    int32_t openDoors = 0;
    for (const char* room : kMissionRooms) {
        const auto list = Instances(Room(room));
        for (const RoomInstanceFields& r : Of(list, Obj("obj_Glass"))) EXPECT_TRUE(r.rotation == 0 || r.rotation == 90) << room;
        for (const RoomInstanceFields& r : Of(list, Obj("obj_WindowBlock")))
            EXPECT_EQ(std::fmod(r.rotation, 90.0f), 0.0f) << room;
        // A creation code of -1 marks a record without one, so counting the codes from 0 up counts
        // the doors that carry a code. The split over the rooms is left open; the sum over all ten
        // is fixed.
        for (const RoomInstanceFields& r : Of(list, Obj("obj_Door"))) openDoors += r.creationCode >= 0;
    }
    EXPECT_EQ(openDoors, 33);
}

// Steering markers by object and scale, stops by object and scale; markers, spawners, stops and
// nodes unturned and without code.
TEST_F(GameLayout, TrafficMarkersAndStopsHaveTheirScales) {
    const auto city = Instances(Room("rm_Game"));
    const struct {
        const char* object;
        // Both scales must match together. The literals are written as floats, since the
        // comparison is exact and 0.9739 as a double would not equal the nearest float.
        float sx, sy;
        // Rows for one object that differ by scale add up to its full number: obj_TrafficStopV has
        // 34, 3, 31, 22 and 3, which makes 93, the number in kCounts. So no stop can have a scale
        // outside the list while both tests pass.
        int32_t count;
    } cases[] = {
        {"obj_CFPathRight", 1, 1, 124}, {"obj_CFPathDown", 1, 1, 131}, {"obj_CFPathDown", 0.5f, 0.5f, 6},
        {"obj_CFPathLeft", 1, 1, 117}, {"obj_CFPathLeft", 0.5f, 0.5f, 6}, {"obj_CFPathUp", 1, 1, 124},
        {"obj_CFPathUp", 0.5f, 0.5f, 4}, {"obj_CFPathRight2", 1, 1, 27}, {"obj_CFPathDown2", 1, 1, 16},
        {"obj_CFPathLeft2", 1, 1, 29}, {"obj_CFPathLeft2", 0.5f, 0.5f, 1}, {"obj_CFPathUp2", 1, 1, 15},
        {"obj_TrafficStopV", 1, 1, 34}, {"obj_TrafficStopV", 0.9739f, 0.5f, 3}, {"obj_TrafficStopV", 0.9739f, 0.5025f, 31},
        {"obj_TrafficStopV", 0.97f, 0.5f, 22}, {"obj_TrafficStopV", 0.97f, 0.5025f, 3}, {"obj_TrafficStopH", 1, 1, 43},
        {"obj_TrafficStopH", 0.5025f, 0.97f, 2}, {"obj_TrafficStopH", 0.5025f, 0.9739f, 29},
        {"obj_TrafficStopH", 0.5f, 0.9739f, 3}, {"obj_TrafficStopH", 0.5f, 0.97f, 23}, {"obj_TrafficStopH", 1.0051f, 0.9739f, 1},
        {"obj_TrafficStopH", 1.0051f, 0.97f, 1},
    };
    for (const auto& c : cases) {
        const auto list = Of(city, Obj(c.object));
        EXPECT_EQ(std::count_if(list.begin(), list.end(), [&](const RoomInstanceFields& r) { return r.xscale == c.sx && r.yscale == c.sy; }),
                  c.count)
            << c.object << " at " << c.sx << " x " << c.sy;
    }
    for (const char* o : {"obj_CFPathRight", "obj_CFPathDown", "obj_CFPathLeft", "obj_CFPathUp", "obj_CFPathRight2",
                          "obj_CFPathDown2", "obj_CFPathLeft2", "obj_CFPathUp2", "obj_CarSpawnR", "obj_CarSpawnD",
                          "obj_CarSpawnU", "obj_CarSpawnL", "obj_TrafficStopV", "obj_TrafficStopH", "obj_Path1",
                          "obj_Path2", "obj_Path3", "obj_Path4"})
        for (const RoomInstanceFields& r : Of(city, Obj(o))) {
            // The marker test further down builds each marker's mask from its place and scale
            // alone, which is right only for a marker that isn't turned.
            EXPECT_EQ(r.rotation, 0) << o;
            EXPECT_EQ(r.creationCode, -1) << o;
        }
}

// The fight club's crowd stands in a loose ring round the fighting ground, each facing its middle:
// 0 on the west side, 270 on the north, 180 on the east, 90 on the south, a few in-between
// angles at the corners.
TEST_F(GameLayout, TheFightClubCrowdFacesTheRing) {
    const auto club = Instances(Room("rm_FightClub"));
    // Each of these angles is accepted at each place inside the bounds below. The test holds the
    // set of angles and the bounds, not the pairing of the two.
    const std::set<float> angles{0, 90, 180, 270, 20, 30, 130, 150, 200, 300, 350};
    for (const RoomInstanceFields& i : Of(club, Obj("obj_Spectator"))) {
        EXPECT_GE(i.x, 3401);
        EXPECT_LE(i.x, 4830);
        EXPECT_GE(i.y, 2748);
        EXPECT_LE(i.y, 3959);
        EXPECT_TRUE(angles.count(i.rotation)) << i.rotation;
        EXPECT_EQ(i.creationCode, -1);
    }
    // The player and the opponent come before the controller that finds them.
    auto first = [&](const char* o) {
        // Gives the position in the full record list, or the list's size if the object is missing.
        // A missing player or fighter therefore comes out past the controller and fails the
        // comparison.
        for (size_t k = 0; k < club.size(); ++k)
            if (club[k].object == Obj(o)) return k;
        return club.size();
    };
    EXPECT_LT(first("obj_Player"), first("obj_FightClubController"));
    EXPECT_LT(first("obj_Fighter"), first("obj_FightClubController"));
}

// ---------------------------------------------------------------------------------------------
// Record order.

TEST_F(GameLayout, CodedRecordsComeInCodeOrderOnTheirObjects) {
    // Filled over all rooms first, then used in the other direction, when the code table looks up
    // its codes in it. Together the two passes compare the records and the table as sets of codes.
    std::map<int32_t, std::pair<int32_t, int32_t>> seen;  // code -> room, object
    for (int32_t r = 0; r < game::kRoomCount; ++r) {
        const int32_t room = game::kRooms[r].index;
        // Starts again at -1 for each room, because codes have to rise within a room and not from
        // one room to the next in table order. -1 lets a first code of 0 pass.
        int32_t last = -1;
        for (const RoomInstanceFields& i : Instances(room)) {
            if (i.creationCode < 0) continue;
            EXPECT_GT(i.creationCode, last) << game::kRooms[r].name;
            last = i.creationCode;
            // emplace refuses a key it already holds, so the second use of a code, even in another
            // room, gives false and fails.
            EXPECT_TRUE(seen.emplace(i.creationCode, std::make_pair(room, i.object)).second) << i.creationCode;
        }
    }
    // Every instance code of the room code table, on a record of its room and object.
    int32_t instanceCodes = 0;
    for (const game::roomcode::Site& site : game::roomcode::kSites) {
        // Codes that belong to a room itself have no instance record to sit on, so they are left
        // out of both the lookup and the count.
        if (site.IsRoomCode()) continue;
        ++instanceCodes;
        const auto it = seen.find(site.code);
        ASSERT_NE(it, seen.end()) << site.code;
        EXPECT_EQ(it->second.first, site.room) << site.code;
        EXPECT_EQ(it->second.second, site.object) << site.code;
    }
    // As long as the table lists a code once, equal numbers here mean that no record carries a
    // code the table lacks, since each table code was found above.
    EXPECT_EQ(int32_t(seen.size()), instanceCodes);
}

// The city's coded buildings, by the building object that each annex code belongs to.
struct BuildingCodes {
    const char* object;
    // Single codes and ranges in the form that Codes reads. The order within a list has no effect,
    // because each code is looked up on its own.
    const char* codes;
};
// The lowest code is 1946 and the highest 2198. That span holds 2198 - 1946 + 1 = 253 codes, the
// same number the test expects the lists to give.
const BuildingCodes kBuildingCodes[] = {
    {"obj_Building01D", "1952, 1978, 1982, 1993, 2021, 2070, 2080, 2100, 2107, 2125, 2135, 2152, 1946, 1948, 1951, 1955, 1961, 1969, 1989, 1997, 2000, 2020, 2024, 2032, 2059, 2073, 2076, 2078, 2089, 2091, 2094-2095, 2108, 2121, 2127, 2133, 2136, 2148, 2151, 2153"},
    {"obj_Building03D", "1947, 1949, 1975, 2022, 1981, 1991, 1996, 2049, 2058, 2060, 2147"},
    {"obj_Building04D", "1990, 2046, 2057, 1973, 1976, 1988, 1992, 2031, 2067, 2072, 2079"},
    {"obj_Building05D", "2012, 2023, 2051, 2003, 2010-2011, 2015, 2019, 2044, 2055, 2062, 2077, 2109-2110, 2146"},
    {"obj_Building06D", "2039, 2033-2034, 2097, 2129, 2149, 2075, 2074, 2036, 2069, 2106"},
    {"obj_Building07D", "2159, 2162, 2167-2168, 2170-2171, 2173-2175, 2179, 2184-2185, 2192, 2194, 2160-2161, 2163-2166, 2169, 2172, 2176-2178, 2180-2183, 2186, 2193"},
    {"obj_Building10D", "2197"},
    {"obj_Building03U", "1960, 1970, 2002, 2048, 1950, 1964, 2066"},
    {"obj_Building04U", "1998, 1953, 1958, 1963, 1972, 1983, 2047, 2056, 2124"},
    {"obj_Building05U", "2006, 2018, 2045, 2117, 2004, 2013, 2017, 2050, 2054, 2061, 2063, 2071, 2096, 2144"},
    {"obj_Building06U", "2084, 2035, 2093, 2130, 2068, 2083, 2092"},
    {"obj_Building01R", "2123, 2198, 2120, 2139"},
    {"obj_Building03R", "1962, 1954, 1957, 1967, 1979, 1985-1986, 1994, 1999, 2029, 2099, 2102, 2112, 2122, 2132"},
    {"obj_Building04R", "1965, 1974, 1980, 1995, 2001, 2038, 2053, 2064-2065, 2082, 2086, 2090, 2098, 2101, 2103, 2115, 2119, 2134, 2143, 2154, 2157"},
    {"obj_Building05R", "2014, 2105, 2158, 2005, 2008-2009, 2016, 2037, 2052, 2087, 2104, 2114, 2128"},
    {"obj_Building07R", "2187-2189, 2191, 2195, 2190, 2196"},
    {"obj_Building03L", "1956, 1968, 1977, 1984, 2025, 2040, 2043, 2088, 2113, 2116, 2137, 2142, 2145, 2155-2156"},
    {"obj_Building04L", "1971, 1987, 2141, 1959, 1966, 2026, 2041, 2111, 2118, 2138"},
    {"obj_Building05L", "2007, 2027-2028, 2030, 2042, 2081, 2085, 2126, 2131, 2140, 2150"},
};

TEST_F(GameLayout, EachAnnexCodeSitsOnItsBuilding) {
    // One pass over the city turns the records into a lookup by code. The record-order test checks
    // that codes are unique, so no entry is expected to be overwritten here.
    std::map<int32_t, int32_t> objectOf;
    for (const RoomInstanceFields& i : Instances(Room("rm_Game")))
        if (i.creationCode >= 0) objectOf[i.creationCode] = i.object;
    int32_t codes = 0;
    for (const BuildingCodes& b : kBuildingCodes)
        for (int32_t code : Codes(b.codes)) {
            EXPECT_EQ(objectOf[code], Obj(b.object)) << code;
            ++codes;
        }
    EXPECT_EQ(codes, 253);
    // The first coded building record carries 1946, each next one the next code.
    int32_t next = 1946;
    for (const RoomInstanceFields& i : Instances(Room("rm_Game")))
        if (i.creationCode >= 0) EXPECT_EQ(i.creationCode, next++);
}

// The enemies are numbered from the last enemy record (1) back to the first (the count): the
// numbering that a checkpoint resume relies on.
TEST_F(GameLayout, EnemiesAreNumberedByRecordOrder) {
    // These objects count as enemies for the numbering. One left out would shorten the order and
    // shift the number of each enemy record before it.
    std::set<int32_t> enemies;
    // obj_HuiSmoll, an enemy no mission room places, has no record yet.
    for (const char* o : {"obj_Enemy1", "obj_Kubo", "obj_Thomas", "obj_Shuba", "obj_HuiGuard", "obj_Keath", "obj_Virtha"})
        enemies.insert(Obj(o));
    // Keeps the record order of the room. The number of an entry follows from its place: the last
    // one has 1 and the first one has the size of the list. In rm_Mission11, with 28 obj_Enemy1
    // and one obj_Kubo, the first of the 29 has number 29.
    auto numbered = [&](const char* room) {
        std::vector<int32_t> order;
        for (const RoomInstanceFields& i : Instances(Room(room)))
            if (enemies.count(i.object)) order.push_back(i.object);
        return order;
    };
    const struct {
        const char* room;
        int32_t count;
        const char* last;  // the record that gets N 1, or nullptr
    } cases[] = {
        {"rm_Mission11", 29, nullptr}, {"rm_Mission15", 41, nullptr}, {"rm_Mission19", 54, nullptr},
        {"rm_Mission23", 108, nullptr}, {"rm_Mission27", 54, nullptr},
        // The first enemy record of rm_Mission31 has N 56.
        {"rm_Mission31", 56, nullptr},
        // rm_Mission35 numbers its 77 enemies and obj_Shuba, the last enemy record, gets N 1.
        {"rm_Mission35", 78, "obj_Shuba"}, {"rm_Mission39", 94, nullptr},
    };
    for (const auto& c : cases) {
        const std::vector<int32_t> order = numbered(c.room);
        EXPECT_EQ(int32_t(order.size()), c.count) << c.room;
        if (c.last) {
            ASSERT_FALSE(order.empty());
            EXPECT_EQ(order.back(), Obj(c.last)) << c.room;
        }
    }
    // The one enemy of rm_Mission35 without a code comes before obj_Shuba.
    int32_t uncoded = 0;
    // The whole condition gives true or false, added as 1 or 0. With obj_Shuba known to be the
    // last enemy from the loop above, finding the record in the room is enough to place it before
    // obj_Shuba.
    for (const RoomInstanceFields& i : Instances(Room("rm_Mission35"))) uncoded += i.object == Obj("obj_Enemy1") && i.creationCode < 0;
    EXPECT_EQ(uncoded, 1);
}

// The camera before the first wall segment, the controller first or second, in every room with
// walls; the segments on the 75-pixel grid, unscaled, unturned, without code, one to a place.
TEST_F(GameLayout, WallsStandOnTheGridAfterTheCamera) {
    // The two paintings count as wall segments here: they take a grid place like the others and
    // must not share one with a wall.
    std::set<int32_t> walls;
    for (const char* o : {"obj_Wall01", "obj_Wall02", "obj_Wall03", "obj_Wall04", "obj_Wall05", "obj_Wall06", "obj_Wall07",
                          "obj_Wall08", "obj_Wall09", "obj_Wall10", "obj_PaintingLT01", "obj_PaintingRD02", "obj_InvisibleWall"})
        walls.insert(Obj(o));
    std::vector<const char*> rooms(std::begin(kMissionRooms), std::end(kMissionRooms));
    rooms.push_back("rm_FightClub");
    for (const char* room : rooms) {
        SCOPED_TRACE(room);
        const auto list = Instances(Room(room));
        ASSERT_GE(list.size(), 2u);
        EXPECT_TRUE(list[0].object == Obj("obj_Game") || list[1].object == Obj("obj_Game"));
        // Turns true at the first camera record and stays true, so a wall segment passes when a
        // camera came earlier in the list.
        bool camera = false;
        // Shared by all wall objects of the room, so two different segments on one place fail too.
        // insert gives false as its second value for a place that is already there.
        std::set<std::pair<int32_t, int32_t>> places;
        for (const RoomInstanceFields& i : list) {
            camera = camera || i.object == Obj("obj_Camera");
            if (!walls.count(i.object)) continue;
            EXPECT_TRUE(camera) << "a wall segment before the camera";
            // The fight club's invisible walls have to come after the camera as well, but the
            // grid, scale, turn and code rules below don't apply to them.
            if (i.object == Obj("obj_InvisibleWall")) continue;
            // The grid starts at 37, so valid places are 37, 112, 187 and so on. For 112, 112 - 37
            // = 75 and the remainder is 0, while 120 leaves 8.
            EXPECT_EQ((i.x - 37) % 75, 0);
            EXPECT_EQ((i.y - 37) % 75, 0);
            EXPECT_EQ(i.xscale, 1);
            EXPECT_EQ(i.yscale, 1);
            EXPECT_EQ(i.rotation, 0);
            EXPECT_EQ(i.creationCode, -1);
            EXPECT_TRUE(places.insert({i.x, i.y}).second) << i.x << ", " << i.y;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Traffic and pedestrians.

// Every spawner has a steering marker on its 5,000-pixel look-ahead segment: the marker's mask
// reaches from 109 pixels left of and above its place to 101 right of and below it, scaled.
TEST_F(GameLayout, EverySpawnerHasAMarkerAhead) {
    const auto city = Instances(Room("rm_Game"));
    std::vector<RoomInstanceFields> markers;
    for (const char* o : {"obj_CFPathRight", "obj_CFPathDown", "obj_CFPathLeft", "obj_CFPathUp", "obj_CFPathRight2",
                          "obj_CFPathDown2", "obj_CFPathLeft2", "obj_CFPathUp2"})
        for (const RoomInstanceFields& m : Of(city, Obj(o))) markers.push_back(m);
    const struct {
        const char* object;
        int32_t dx, dy;
    } spawners[] = {{"obj_CarSpawnR", 5000, 0}, {"obj_CarSpawnD", 0, 5000}, {"obj_CarSpawnU", 0, -5000}, {"obj_CarSpawnL", -5000, 0}};
    for (const auto& s : spawners)
        for (const RoomInstanceFields& sp : Of(city, Obj(s.object))) {
            // The ends are sorted, so that a segment going left or up still runs from a lower to a
            // higher value. For obj_CarSpawnL at x 10000 this gives x0 = 5000 and x1 = 10000; y0
            // and y1 are equal because the segment is flat.
            const double x0 = std::min(sp.x, sp.x + s.dx), x1 = std::max(sp.x, sp.x + s.dx);
            const double y0 = std::min(sp.y, sp.y + s.dy), y1 = std::max(sp.y, sp.y + s.dy);
            const bool ahead = std::any_of(markers.begin(), markers.end(), [&](const RoomInstanceFields& m) {
                // Two boxes overlap when each starts before the other ends on both axes. A marker
                // at x 1000 with scale 1 covers 891 to 1101, and with scale 0.5 it covers 945.5 to
                // 1050.5. A segment is a box with no height or no width, and touching the edge
                // counts as a hit.
                return x1 >= m.x - 109.0 * m.xscale && x0 <= m.x + 101.0 * m.xscale && y1 >= m.y - 109.0 * m.yscale &&
                       y0 <= m.y + 101.0 * m.yscale;
            });
            EXPECT_TRUE(ahead) << s.object << " at " << sp.x << ", " << sp.y;
        }
}

// From every node the nearest node of the next kind is the next node along the pavement: the
// city's nodes walk into 39 loops of 1,332 nodes (a whole number of turns of the four kinds, 4 to
// 60 nodes each) that the nearest node of the kind before walks back; each step 298 to 1,341
// pixels. The mission rooms' loops have four nodes each.
struct Node {
    // kind runs from 0 for obj_Path1 to 3 for obj_Path4. It is the step in the cycle of four, and
    // the walk relies on it being in that range.
    int32_t kind, x, y;
};
struct Walk {
    // Both are indexed like the node list given to WalkNodes and hold positions in it, so they are
    // valid only with that same list.
    std::vector<size_t> next, prev;
    // Each loop lists its nodes in walking order from the node where the search entered it. Nodes
    // that lead into a loop without being part of it are not listed.
    std::vector<std::vector<size_t>> loops;
};
// Needs at least one node of each of the four kinds, unless the list is empty. Otherwise nearest
// has no neighbour to give and returns the size of the list, which is no valid position to walk on
// from.
Walk WalkNodes(const std::vector<Node>& nodes) {
    Walk w;
    auto nearest = [&](size_t from, int32_t kind) {
        size_t best = nodes.size();
        // Has no meaning until best points at a node. The check for an unset best comes first, so
        // the first node of the kind is taken whatever its distance. At equal distances the
        // earlier node stays.
        double bd = 0;
        for (size_t j = 0; j < nodes.size(); ++j) {
            if (nodes[j].kind != kind) continue;
            const double d = std::hypot(nodes[j].x - nodes[from].x, nodes[j].y - nodes[from].y);
            if (best == nodes.size() || d < bd) best = j, bd = d;
        }
        return best;
    };
    for (size_t i = 0; i < nodes.size(); ++i) {
        w.next.push_back(nearest(i, (nodes[i].kind + 1) % 4));
        // Adding 3 steps back one kind without going below zero: kind 0 gives 3. Subtracting 1
        // would give -1, which % leaves negative and which matches no node.
        w.prev.push_back(nearest(i, (nodes[i].kind + 3) % 4));
    }
    // 0 is a node not yet visited, 1 a node on the path being walked now, 2 a node finished in an
    // earlier walk. The difference between 1 and 2 is what tells a new loop from a path that joins
    // one already found.
    std::vector<int32_t> state(nodes.size(), 0);
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Follows next from node i until it meets a visited node. With E leading to B, and B, C,
        // D, A in a ring, starting at E visits E, B, C, D, A and comes back to B, which has state
        // 1: the loop is B, C, D, A, and E is left out.
        std::vector<size_t> path;
        size_t k = i;
        while (state[k] == 0) state[k] = 1, path.push_back(k), k = w.next[k];
        // State 2 here means that the path ran into nodes of an earlier walk, whose loop is stored
        // already, so nothing is added and no loop appears twice.
        if (state[k] == 1) {
            std::vector<size_t> loop{k};
            for (size_t c = w.next[k]; c != k; c = w.next[c]) loop.push_back(c);
            w.loops.push_back(loop);
        }
        // Must come after the check above. Marked as finished any sooner, a fresh loop would look
        // like an old one and be dropped.
        for (size_t p : path) state[p] = 2;
    }
    return w;
}

// The index in kinds becomes the node's kind, so the order of the four names sets the order of the
// walk. Nodes keep record order, which also settles equal distances in WalkNodes.
std::vector<Node> NodesOf(const std::vector<RoomInstanceFields>& list) {
    std::vector<Node> nodes;
    const int32_t kinds[4] = {Obj("obj_Path1"), Obj("obj_Path2"), Obj("obj_Path3"), Obj("obj_Path4")};
    for (const RoomInstanceFields& i : list)
        for (int32_t k = 0; k < 4; ++k)
            if (i.object == kinds[k]) nodes.push_back({k, i.x, i.y});
    return nodes;
}

TEST_F(GameLayout, PedestrianNodesLeadToTheNextNode) {
    const std::vector<Node> nodes = NodesOf(Instances(Room("rm_Game")));
    ASSERT_EQ(nodes.size(), 1623u);
    const Walk w = WalkNodes(nodes);
    size_t looped = 0;
    for (const auto& loop : w.loops) {
        // Follows from the way the walk is built, as each step raises the kind by one and a loop
        // must end on the kind it began with. The bounds below say how long a loop may be: from
        // one turn to fifteen.
        EXPECT_EQ(loop.size() % 4, 0u);
        EXPECT_GE(loop.size(), 4u);
        EXPECT_LE(loop.size(), 60u);
        looped += loop.size();
        // Going to the nearest node of the kind before walks the same loop back.
        for (size_t n : loop) EXPECT_EQ(w.prev[w.next[n]], n);
    }
    EXPECT_EQ(w.loops.size(), 39u);
    // 1,623 nodes less these 1,332 leaves 291 that lie on no loop. Following next from one of them
    // still ends in a loop, as a walk over a finite list has to repeat a node at some point.
    EXPECT_EQ(looped, 1332u);
    for (size_t i = 0; i < nodes.size(); ++i) {
        const double d = std::hypot(nodes[w.next[i]].x - nodes[i].x, nodes[w.next[i]].y - nodes[i].y);
        EXPECT_GE(d, 298) << i;
        EXPECT_LE(d, 1341) << i;
    }
    const struct {
        const char* room;
        // Also gives the node count, 4 for each loop: rm_Mission23 must have 16 nodes. With four
        // nodes in each loop found, no node of these rooms is left outside a loop.
        size_t loops;
    } rooms[] = {{"rm_Mission11", 2}, {"rm_Mission23", 4}, {"rm_Mission27", 1}, {"rm_Mission31", 4}};
    for (const auto& r : rooms) {
        const std::vector<Node> roomNodes = NodesOf(Instances(Room(r.room)));
        EXPECT_EQ(roomNodes.size(), 4 * r.loops) << r.room;
        const Walk rw = WalkNodes(roomNodes);
        EXPECT_EQ(rw.loops.size(), r.loops) << r.room;
        for (const auto& loop : rw.loops) EXPECT_EQ(loop.size(), 4u) << r.room;
    }
}

// ---------------------------------------------------------------------------------------------
// The city's roads.
struct Spot {
    int32_t x, y;
};
struct Route {
    const char* name;
    // In driving order. Each neighbouring pair is a straight leg that gets sampled, so a route
    // that returns to its start, as in mission 17, repeats the first marker at the end.
    std::vector<Spot> markers;
};
// Places the scripts use in the city: start markers, destinations, actors, gates.
const Spot kPlaces[] = {
    // The start markers of the story missions, where each free-roam stage puts its own.
    {29204, 19817}, {29353, 28310}, {27570, 29850}, {46240, 32628}, {46100, 32300}, {16034, 38158},
    {8806, 26184}, {40785, 32035}, {40785, 31135}, {40380, 3680}, {39485, 3570}, {22949, 38247},
    {21905, 38284}, {33379, 17616}, {32773, 17905}, {7415, 42586}, {6299, 42291}, {42925, 8931},
    {8057, 14456}, {26745, 44849},
    // Where the free-roam stages put the player.
    {28757, 23989}, {45850, 31638}, {15888, 38763}, {31430, 32220}, {40700, 5500}, {22314, 38345},
    {32363, 17247}, {33341, 17576}, {29540, 28386}, {42026, 9009}, {27164, 44407},
    // The opening stage: the player's two starts and the homeless man.
    {27939, 20684}, {27939, 19753}, {28521, 20277},
    // Mission 1: the truck and the three trash cans.
    {29651, 19370}, {31886, 19221}, {34121, 21456}, {28608, 24287},
    // Mission 5: the enemy car.
    {26816, 29204},
    // Mission 9: the limo and its destination.
    {45594, 32482}, {15496, 38591},
    // Mission 13: the starting grid and the gates.
    {9336, 27714}, {9336, 28012}, {9983, 27714}, {9983, 28012}, {11026, 27863}, {12367, 30694},
    {9685, 31737}, {5811, 32780}, {5811, 36505}, {5811, 42465}, {11622, 43955}, {15794, 43955},
    {19668, 43955}, {20711, 42316}, {20711, 39932}, {23393, 38889}, {26075, 38889}, {26969, 37548},
    {28310, 36803}, {33227, 36803}, {34121, 36207}, {34121, 33674}, {32333, 32929},
    // Mission 17: the player's car and the story car.
    {40230, 30992}, {40230, 30200},
    // Missions 21 and 37: the destinations, and the road-block scenes with their police car, blocks, body and cars.
    {22413, 38540}, {26800, 44236}, {31295, 12677}, {31458, 12817}, {31134, 12490}, {31100, 12815},
    {31495, 12623}, {39485, 3874}, {39932, 3874}, {10904, 18296}, {10579, 18327}, {10662, 18510},
    {11065, 18415}, {10901, 18564}, {8046, 14900},
    // Mission 25: the player's car, the rival and the destination.
    {21307, 37295}, {21307, 36700}, {33116, 19153},
    // Mission 29: the player's car, the two enemy cars and the enemies beside them.
    {32631, 18327}, {33316, 18172}, {33739, 18488}, {33078, 18996}, {33524, 17989},
    // Mission 33: the player's car and the enemy car.
    {5960, 42465}, {5811, 41571},
    // The killing sprees: where each puts the player.
    {25593, 19583}, {43144, 7431}, {19370, 36803}, {20980, 44525},
    // The time attacks: the cars, the destinations and the road block of the first.
    {17731, 18774}, {36803, 9983}, {11026, 4917}, {38651, 34993}, {44998, 43061}, {4802, 9705},
    {20115, 18625}, {19817, 18476}, {19817, 18774}, {20413, 18625}, {42168, 9536}, {11470, 29040},
    // Race 1: the starting grid and the gates.
    {24138, 27118}, {24436, 27118}, {24138, 27714}, {24436, 27714}, {24883, 28310}, {24883, 31886},
    {26224, 33227}, {27565, 36207}, {27565, 42614}, {29502, 43955}, {35611, 43955}, {43806, 43955},
    {44551, 41571}, {44551, 35909}, {43955, 34717}, {40826, 34717}, {40081, 33525}, {40081, 29502},
    {39187, 28757}, {35611, 28757}, {34419, 24287}, {34419, 22201},
    // Race 2: the starting grid and the gates.
    {17135, 4768}, {17135, 5066}, {17731, 4768}, {17731, 5066}, {18923, 4917}, {23095, 4917},
    {24883, 6109}, {24883, 9387}, {24883, 13112}, {24883, 17582}, {25926, 18923}, {32184, 18923},
    {33674, 18923}, {35015, 20115}, {35015, 22499}, {36207, 23095}, {39485, 23095}, {40081, 27714},
    // Race 3: the cars, the police car with its road block, and the gates.
    {35164, 27118}, {34866, 27118}, {35611, 23095}, {35462, 23095}, {34419, 26373}, {34419, 23840},
    {34419, 19966}, {33376, 18327}, {30843, 18327}, {25628, 18327}, {24287, 17135}, {24287, 12218},
    {24287, 8493}, {24287, 5662}, {23542, 4321}, {15943, 4321}, {15049, 5662}, {15049, 9238},
    {15049, 12218}, {13857, 12963}, {10877, 12963}, {9983, 13857}, {9536, 15347}, {5513, 15347},
    // The challenge markers.
    {25586, 19580}, {43091, 7455}, {19370, 36803}, {17445, 19535}, {10448, 7294}, {46196, 44355},
    {21911, 27962}, {22058, 7705}, {34362, 31845}, {20981, 44514}, {41492, 11011},
    // The car deliveries: where the player starts and the two destinations.
    {8037, 38345}, {29990, 34610}, {34813, 16250}, {6424, 42187},
    // The neighbour and his car.
    {16235, 8057}, {16509, 8016},
    // The riot: the player, and the police cars, cars, road blocks, riot police and protesters of the scene.
    {36356, 36952}, {19072, 22499}, {19937, 22543}, {19513, 23157}, {19467, 21677}, {20264, 21754},
    {20115, 22350}, {20117, 22635}, {18887, 22522}, {19221, 22946}, {19388, 21942}, {19669, 21985},
    {19360, 22119}, {19531, 22116}, {19730, 22116}, {19983, 22260}, {19730, 22818}, {19290, 22760},
    {19519, 22499}, {20322, 22339}, {20261, 22519}, {20316, 22733}, {20502, 22598}, {20627, 22412},
    {18713, 22711}, {18817, 22321}, {18616, 22531}, {19966, 23095}, {19668, 23393}, {19275, 23367},
    {19668, 21456}, {19855, 21875}, {19223, 21869}, {19348, 21405},
    // The target killings: the player, and each target with its cars and guards.
    {30900, 7950}, {27994, 30661}, {28346, 31200}, {28130, 30919}, {27906, 31031}, {28313, 30807},
    {27846, 30549}, {28150, 31158}, {27707, 31352}, {19084, 2202}, {18691, 2964}, {18461, 2334},
    {18280, 2550}, {18720, 2395}, {18622, 2263}, {18547, 2553}, {5851, 46041}, {6290, 46817},
    {6533, 46818}, {6934, 46887}, {7244, 46752}, {6826, 46477}, {6119, 46760}, {6285, 47047},
    // The friend visit: the player, the car, the meeting point, the friend and the drop-off.
    {11427, 17714}, {11279, 16309}, {35879, 39736}, {35894, 39893}, {11318, 16272},
    // The alley revenge: the player and the guards.
    {45574, 3730}, {39286, 7113}, {39438, 7117}, {39630, 7094}, {39364, 7514}, {39558, 7517},
    {39563, 7330}, {39794, 7344},
    // The car wrecking: the player and the car.
    {8592, 25188}, {8611, 24055},
    // The guarded car: the car, its destination and the guards.
    {13199, 46558}, {11440, 26011}, {13564, 46577}, {13848, 46438}, {13177, 46847}, {12845, 46372},
    {12069, 46786}, {13200, 47200},
    // The side-mission givers and the two other cats.
    {7748, 40528}, {23340, 36157}, {30715, 7748}, {36781, 37309}, {30305, 34622}, {11423, 17508},
    {45589, 3508}, {8470, 25188}, {30250, 34505}, {30238, 34713},
    // The fight-club marker.
    {19098, 29722},
    // The posters and the hidden rewards.
    {37250, 31737}, {42018, 14155}, {20413, 2235}, {7152, 12069}, {8791, 21009}, {28608, 27118},
    {18029, 32035}, {24138, 36505}, {41869, 47233}, {29517, 21472}, {12825, 34806}, {31137, 1974},
    // The two bodies the city places.
    {18029, 32333}, {28311, 8570},
};

// The routes the mission and race cars drive, marker by marker.
const Route kRoutes[] = {
    {"mission 5",
     {{28608, 29055}, {30694, 29055}, {30694, 30247}, {30694, 31737}, {30694, 33076}, {32333, 33078},
      {33972, 33078}, {33972, 34568}, {35462, 34866}, {37697, 34866}, {39932, 34866}, {42316, 34866},
      {44849, 34717}, {45296, 33227}, {45750, 32184}}},
    {"mission 13",
     {{10579, 27863}, {11771, 27863}, {11771, 29949}, {11771, 31737}, {8940, 31737}, {5662, 32482},
      {5513, 34568}, {5513, 36654}, {5513, 39187}, {5513, 41273}, {5513, 43359}, {7748, 43657},
      {9834, 43657}, {13708, 43806}, {16837, 43806}, {19370, 43806}, {21009, 43359}, {21009, 41124},
      {21009, 39038}, {23393, 38889}, {26522, 38889}, {27267, 38144}, {27714, 36952}, {29800, 36803},
      {32631, 36803}, {34121, 36654}, {34270, 35164}, {34270, 33078}, {31588, 32780}}},
    {"mission 17",
     {{40230, 28906}, {41678, 28677}, {43583, 28771}, {44962, 28277}, {44880, 29577}, {44715, 30996},
      {44785, 33154}, {44740, 34491}, {44737, 36548}, {44798, 38171}, {44783, 40351}, {44758, 42795},
      {43739, 43518}, {42316, 43508}, {39993, 43546}, {37818, 43562}, {35670, 43539}, {34201, 43192},
      {34167, 41991}, {34132, 40198}, {34185, 38264}, {34139, 36273}, {34158, 34865}, {36203, 34742},
      {38839, 34727}, {40060, 34490}, {40125, 32621}, {40230, 28906}}},
    {"mission 25",
     {{21307, 36505}, {21307, 34419}, {21605, 33078}, {23393, 33227}, {24883, 32184}, {24883, 30694},
      {25032, 29055}, {24883, 27416}, {24883, 25777}, {24883, 23691}, {24883, 21605}, {24883, 19817},
      {24883, 18774}, {26373, 18923}, {27863, 18923}, {29651, 18923}, {31141, 18774}, {33078, 19072}}},
    {"mission 33",
     {{5811, 41124}, {5811, 39336}, {5811, 37846}, {5811, 35760}, {5811, 33525}, {5811, 32333},
      {8195, 32333}, {10877, 32184}, {13708, 32333}, {15049, 31737}, {15049, 29800}, {15198, 27118},
      {15277, 25479}, {17731, 25479}, {19519, 25479}, {19519, 23840}, {19668, 21456}, {19668, 18923},
      {20711, 18476}, {23095, 18774}, {24585, 18625}, {26075, 18923}, {28608, 18923}, {30992, 18774},
      {33674, 18774}, {36654, 18774}, {37697, 18029}, {37846, 15794}, {37846, 13857}, {37846, 11771},
      {37846, 9834}, {39634, 9834}, {41869, 9834}, {43210, 9238}}},
    {"race 1",
     {{24287, 28757}, {24287, 30843}, {24287, 32333}, {25479, 33227}, {26969, 33227}, {27118, 35313},
      {27118, 37399}, {26969, 39932}, {26969, 41969}, {27118, 43210}, {28757, 43955}, {30396, 43955},
      {32780, 43955}, {34866, 43955}, {37399, 43955}, {39634, 43955}, {42763, 43955}, {44700, 43806},
      {44998, 42316}, {45147, 40230}, {45147, 37846}, {45147, 35462}, {44253, 34568}, {41869, 34568},
      {40230, 34568}, {40081, 32929}, {40081, 30843}, {40081, 28906}, {38442, 28757}, {36207, 28757},
      {34866, 28459}, {34866, 26075}, {34866, 23840}, {34866, 21307}}},
    {"race 2",
     {{18625, 4917}, {21009, 4917}, {23542, 4917}, {24585, 5364}, {24287, 6705}, {24287, 8940},
      {24287, 10728}, {24287, 12814}, {24287, 15049}, {24287, 16986}, {24436, 18625}, {26075, 18923},
      {28161, 18923}, {30247, 18923}, {32482, 18923}, {34121, 18923}, {34568, 19668}, {34419, 21158},
      {34419, 22797}, {36058, 23244}, {38144, 23244}, {39932, 23244}, {40081, 24287}, {39932, 26224},
      {39932, 28608}}},
    {"race 3",
     {{34866, 25628}, {34866, 23691}, {34866, 22052}, {35015, 19668}, {34121, 18476}, {31290, 18327},
      {29055, 18327}, {26373, 18327}, {24734, 18178}, {24734, 15943}, {24883, 13857}, {24883, 11324},
      {24883, 8642}, {24883, 6258}, {24585, 5066}, {22946, 4470}, {20562, 4321}, {18029, 4321},
      {15794, 4321}, {14453, 5066}, {14453, 7301}, {14453, 9685}, {14453, 11920}, {14304, 12963},
      {12516, 12963}, {10132, 12963}, {9834, 15198}, {7003, 15198}, {4768, 15198}}},
};


// The four bytes are put together as an integer and then copied bit for bit, since a cast of the
// pointer would break the aliasing rules and might read from an unaligned address. The bits
// 3F800000, for example, give 1.0.
float Read_F32(const uint8_t* p) {
    const uint32_t bits = Read_U32LE(p);
    float f;
    memcpy(&f, &bits, sizeof f);
    return f;
}

// The road tiles of the city, and the same as cells of 149 pixels.
class CityRoads {
public:
    // Reads the room's stored tiles and keeps each road in two forms: the exact rectangle, which
    // OnRoad uses, and the grid cells it touches, which Connected uses.
    explicit CityRoads(int32_t room) {
        const CRoom* r = Room_Get(room);
        m_road.assign(size_t(kCells) * size_t(kCells), 0);
        for (int32_t i = 0; i < r->storedTiles.count; ++i) {
            // The fields are read at fixed byte offsets: place at 0 and 4, size at 20 and 24,
            // depth at 28, scale at 36 and 40. All are 32-bit little-endian values, the scales
            // being floats.
            const uint8_t* t = r->storedTiles.records[i];
            if (int32_t(Read_U32LE(t + 28)) != 1000000) continue;  // the roads lie deepest
            const float sx = Read_F32(t + 36), sy = Read_F32(t + 40);
            const int32_t x = int32_t(Read_U32LE(t + 0)), y = int32_t(Read_U32LE(t + 4));
            // The size in the record is multiplied by the scale to get the size on the ground. It
            // is rounded to the nearest pixel, since plain conversion would cut 297.99 down to
            // 297.
            const int32_t w = int32_t(std::lround(int32_t(Read_U32LE(t + 20)) * sx));
            const int32_t h = int32_t(std::lround(int32_t(Read_U32LE(t + 24)) * sy));
            m_tiles.push_back({x, y, w, h});
            // The start rounds down and the end rounds up, so a cell that is touched only in part
            // counts as road. A tile at y 400 with height 100 starts in row 400 / 149 = 2 and ends
            // before (400 + 100 + 148) / 149 = 4, which sets rows 2 and 3. The kCells limit keeps
            // a tile that reaches past the right or bottom edge inside the grid.
            for (int32_t cy = y / kCell; cy < (y + h + kCell - 1) / kCell && cy < kCells; ++cy)
                for (int32_t cx = x / kCell; cx < (x + w + kCell - 1) / kCell && cx < kCells; ++cx) At(cx, cy) = 1;
        }
    }
    // Tests the exact rectangles, not the cells, which are too coarse to tell a place just beside
    // the road. The right and bottom edges are outside, so tiles laid side by side leave no gap
    // and share no pixels.
    bool OnRoad(double x, double y) const {
        return std::any_of(m_tiles.begin(), m_tiles.end(), [&](const std::array<int32_t, 4>& t) {
            return x >= t[0] && x < t[0] + t[2] && y >= t[1] && y < t[1] + t[3];
        });
    }
    // Every road cell reaches every other one.
    bool Connected() const {
        // start ends as the lowest road cell. It begins at the size of the grid, one past the last
        // cell, and keeps that value when there is no road, so Tiles() has to be checked first, as
        // the road test does.
        size_t total = 0, start = m_road.size();
        for (size_t i = 0; i < m_road.size(); ++i)
            if (m_road[i]) ++total, start = std::min(start, i);
        std::vector<uint8_t> seen(m_road.size(), 0);
        // Breadth-first search from one road cell. If they all hang together, each start would
        // reach the same number, so the first one will do.
        std::queue<size_t> open;
        open.push(start);
        // Cells are marked when they are queued, not when they are taken out, so none gets queued
        // twice and reached counts each once.
        seen[start] = 1;
        size_t reached = 0;
        while (!open.empty()) {
            const size_t i = open.front();
            open.pop();
            ++reached;
            const int32_t x = int32_t(i % kCells), y = int32_t(i / kCells);
            // Four neighbours, sides only: two road cells that touch just at a corner don't
            // connect.
            const int32_t nx[4] = {x + 1, x - 1, x, x}, ny[4] = {y, y, y + 1, y - 1};
            for (int d = 0; d < 4; ++d) {
                // Checked on x and y before the index is formed. At x 343 the right neighbour
                // would otherwise become the first cell of the next row and join roads at opposite
                // edges.
                if (nx[d] < 0 || ny[d] < 0 || nx[d] >= kCells || ny[d] >= kCells) continue;
                const size_t j = size_t(ny[d]) * kCells + size_t(nx[d]);
                if (m_road[j] && !seen[j]) seen[j] = 1, open.push(j);
            }
        }
        return reached == total;
    }
    size_t Tiles() const { return m_tiles.size(); }

private:
    static constexpr int32_t kCell = 149, kCells = 344;
    uint8_t& At(int32_t x, int32_t y) { return m_road[size_t(y) * kCells + size_t(x)]; }
    std::vector<uint8_t> m_road;
    // Left, top, width and height in pixels.
    std::vector<std::array<int32_t, 4>> m_tiles;
};

// The buildings' footprints: their sprites' sizes about the middle.
std::vector<std::array<int32_t, 4>> Footprints(const std::vector<RoomInstanceFields>& city) {
    // Sizes that differ from the usual 1490 x 1192, matched by the start of the object name. 01,
    // 02 and 07 are square, so one entry serves all facings; 06 is not, so its entries go by
    // facing.
    const struct {
        const char* prefix;
        int32_t w, h;
    } sizes[] = {{"obj_Building01", 890, 890}, {"obj_Building02", 890, 890}, {"obj_Building07", 890, 890},
                 {"obj_Building06D", 1490, 2682}, {"obj_Building06U", 1490, 2682}, {"obj_Building06R", 2682, 1490},
                 {"obj_Building06L", 2682, 1490}};
    std::vector<std::array<int32_t, 4>> out;
    for (const RoomInstanceFields& i : city) {
        const std::string name = game::Object(i.object).name;
        // rfind with position 0 tests whether the name starts with the prefix. Objects with Add in
        // their name share that prefix but are left out of the footprints.
        if (name.rfind("obj_Building", 0) != 0 || name.find("Add") != std::string::npos) continue;
        // The last letter of the name gives the facing, as in obj_Building04R. It decides which
        // side is the long one; the instance's own rotation and scale play no part.
        const char facing = name.back();
        // Facing left or right swaps the sides: 1490 x 1192 becomes 1192 x 1490.
        int32_t w = facing == 'R' || facing == 'L' ? 1192 : 1490, h = facing == 'R' || facing == 'L' ? 1490 : 1192;
        for (const auto& s : sizes)
            if (name.rfind(s.prefix, 0) == 0) w = s.w, h = s.h;
        // Goes from the middle to the top left corner. An 890 pixel building at 1000 runs from
        // 1000 - 445 = 555 up to, but not including, 1445.
        out.push_back({i.x - w / 2, i.y - h / 2, w, h});
    }
    return out;
}

TEST_F(GameLayout, ScriptPlacesAndRoutesLieOnRoadsACarCanDrive) {
    const CityRoads roads(Room("rm_Game"));
    // Has to come before Connected, which needs a road cell to start from.
    ASSERT_GT(roads.Tiles(), 0u);
    EXPECT_TRUE(roads.Connected());
    const auto footprints = Footprints(Instances(Room("rm_Game")));
    auto underBuilding = [&](double x, double y) {
        return std::any_of(footprints.begin(), footprints.end(), [&](const std::array<int32_t, 4>& f) {
            return x >= f[0] && x < f[0] + f[2] && y >= f[1] && y < f[1] + f[3];
        });
    };
    for (const Spot& p : kPlaces) {
        EXPECT_TRUE(roads.OnRoad(p.x, p.y)) << p.x << ", " << p.y;
        EXPECT_FALSE(underBuilding(p.x, p.y)) << p.x << ", " << p.y;
    }
    // The routes between their markers, every 50 pixels.
    for (const Route& r : kRoutes)
        for (size_t i = 0; i + 1 < r.markers.size(); ++i) {
            const Spot a = r.markers[i], b = r.markers[i + 1];
            // At least 1, because two markers less than 50 pixels apart would give 0 steps and a
            // division by zero below. The first leg of mission 5 is 2,086 pixels long: 2086 / 50
            // gives 41 steps of about 50.9 pixels, so samples can lie a little further apart than
            // 50.
            const int32_t steps = std::max(1, int32_t(std::hypot(b.x - a.x, b.y - a.y) / 50));
            for (int32_t k = 0; k <= steps; ++k) {
                const double x = a.x + (b.x - a.x) * double(k) / steps, y = a.y + (b.y - a.y) * double(k) / steps;
                EXPECT_TRUE(roads.OnRoad(x, y)) << r.name << " at " << x << ", " << y;
                EXPECT_FALSE(underBuilding(x, y)) << r.name << " at " << x << ", " << y;
            }
        }
    // No building stands on a road.
    for (const auto& f : footprints)
        for (int32_t y = f[1] + 10; y < f[1] + f[3]; y += 100)
            for (int32_t x = f[0] + 10; x < f[0] + f[2]; x += 100) EXPECT_FALSE(roads.OnRoad(x, y)) << x << ", " << y;
}

// ---------------------------------------------------------------------------------------------
// The same description always gives the same records.
TEST(GameLayoutBuilder, TheSameDescriptionGivesTheSameRecords) {
    for (const std::string& room : GameLayout_Rooms()) {
        RoomLayout a, b;
        std::string error;
        ASSERT_TRUE(GameLayout_Build(room, a, error)) << error;
        ASSERT_TRUE(GameLayout_Build(room, b, error)) << error;
        // Asserted, because the loop below uses the size of a as the limit for both lists.
        ASSERT_EQ(a.instances.size(), b.instances.size()) << room;
        for (size_t i = 0; i < a.instances.size(); ++i) {
            const LayoutInstance &p = a.instances[i], &q = b.instances[i];
            // Values are compared exactly: the same description has to give equal numbers, not
            // just close ones. The order of the records counts too, as they are compared by
            // position.
            EXPECT_TRUE(p.object == q.object && p.x == q.x && p.y == q.y && p.rotation == q.rotation && p.scaleX == q.scaleX &&
                        p.scaleY == q.scaleY && p.colour == q.colour && p.code == q.code)
                << room << " record " << i;
        }
        // For the ground the number of entries is compared, not their contents.
        ASSERT_EQ(a.ground.size(), b.ground.size()) << room;
    }
}

}  // namespace
