// Every laid-out play room can be entered and run: from a started game, the room goto built-in
// takes the game into the room with the globals its activity expects, and the room then runs 300
// frames without a script error.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Files/Run/Run_Room.h"
#include "Game/Tables/Table_RoomCodes.h"
#include "tests/game/GameTestSupport.h"
#include "tools/game_data/GameLayout.h"

namespace {

struct EnterCase {
    const char* room;
    // The activity the room belongs to: a story mission, or a side mission on a challenge.
    int32_t mission, sideMission;
};

// The object or one of its ancestors is obj_Enemy1.
bool InEnemyFamily(int32_t object) {
    for (int32_t o = object; o >= 0; o = game::kObjects[o].parent)
        if (o == game::obj::obj_Enemy1) return true;
    return false;
}

class GameRoomEnter : public gametest::GameTest, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(GameRoomEnter, RunsThreeHundredFramesWithoutAScriptError) {
    const EnterCase& c = GetParam();
    int32_t room = -1;
    for (int32_t i = 0; i < game::kRoomCount; ++i)
        if (std::string(c.room) == game::kRooms[i].name) room = game::kRooms[i].index;
    ASSERT_GE(room, 0);
    // The room as the game's data file holds it: the table's instances, then its layout.
    for (int32_t i = 0; i < game::kRoomInstanceCount; ++i)
        if (game::kRoomInstances[i].room == room)
            Place(game::kRoomInstances[i].object, game::kRoomInstances[i].x, game::kRoomInstances[i].y, room);
    RoomLayout layout;
    std::string error;
    ASSERT_TRUE(GameLayout_Build(c.room, layout, error)) << error;
    GameLayout_AddTo(file, layout);
    // The rats of the fight club run along the game's paths.
    GameData_AddPaths(file);
    beforeStart = [this, &c] {
        LoadPaths();
        GameInit();
        // Without a window the game draws nothing: no picture effects.
        SetGlobal("PostFX", 0);
        SetGlobal("Mission", c.mission);
        SetGlobal("SideMission", c.sideMission);
        SetGlobal("OnChallenge", c.sideMission > 0 ? 1 : 0);
    };
    Start();
    Frames(1);
    EXPECT_EQ(errors.Take(), "");
    fntest::Call("room_goto", room);
    Frames(1);
    // A mission room's own code has run: it has numbered the room's enemies, obj_Enemy1 and the
    // objects of its family.
    const bool numbers = std::any_of(game::roomcode::kSites.begin(), game::roomcode::kSites.end(), [&](const auto& site) {
        return site.room == room && (site.family == game::roomcode::Family::MissionRoom ||
                                     site.family == game::roomcode::Family::MissionRoomWithBoris);
    });
    if (numbers) {
        const auto enemies = std::count_if(layout.instances.begin(), layout.instances.end(),
                                           [](const LayoutInstance& i) { return InEnemyFamily(i.object); });
        EXPECT_EQ(Global("EnemyMax").Real(), double(enemies));
    }
    for (int32_t n = 1; n < 300; n += 50) {
        Frames(50);
        EXPECT_EQ(errors.Take(), "") << "by frame " << n + 50;
    }
    EXPECT_EQ(Run_CurrentRoom(), room);
    EXPECT_NE(First(game::obj::obj_Game), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    PlayRooms, GameRoomEnter,
    ::testing::Values(EnterCase{"rm_Game", 0, 0}, EnterCase{"rm_Mission3", 3, 0}, EnterCase{"rm_Mission7", 7, 0},
                      EnterCase{"rm_Mission11", 11, 0}, EnterCase{"rm_Mission15", 15, 0}, EnterCase{"rm_Mission19", 19, 0},
                      EnterCase{"rm_Mission23", 23, 0}, EnterCase{"rm_Mission27", 27, 0}, EnterCase{"rm_Mission31", 31, 0},
                      EnterCase{"rm_Mission35", 35, 0}, EnterCase{"rm_Mission39", 39, 0}, EnterCase{"rm_FightClub", 0, 5}),
    [](const ::testing::TestParamInfo<EnterCase>& info) { return std::string(info.param.room); });

}  // namespace
