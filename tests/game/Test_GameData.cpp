// The game data file the build embeds: it loads whole, and its records carry the names the
// game's tables give at their indices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "Files/Base/GameData.h"
#include "Files/Code/Code_Header.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Main.h"
#include "Files/Sprite/Sprite_Main.h"
#include "tests/game/GameDataFileSupport.h"

namespace {

using GameDataFile = gametest::GameDataFileTest;

TEST_F(GameDataFile, RecordsCarryTheTablesNamesAtTheirIndices) {
    LoadEmbeddedGame();
    for (int32_t i = 0; i < game::kObjectCount; ++i) {
        const CObject* object = Object_Find(i);
        ASSERT_NE(object, nullptr) << i;
        EXPECT_STREQ(object->name, game::Object(i).name) << i;
    }
    for (int32_t i = 0; i < game::kRoomCount; ++i) EXPECT_STREQ(Room_GetName(i), game::kRooms[i].name) << i;
    for (int32_t i = 0; i < game::kSpriteCount; ++i)
        EXPECT_STREQ(Sprite_GetName(game::kSprites[i].index), game::kSprites[i].name) << i;
    // A few indices the game code names as numbers.
    EXPECT_STREQ(Object_Find(456)->name, "obj_Mouse");
    EXPECT_STREQ(Object_Find(474)->name, "obj_RoomFade");
    EXPECT_STREQ(Room_GetName(20), "rm_FightClub");
    // Objects keep their parents, physics blocks and events.
    const CObject* player = Object_Find(454);
    EXPECT_EQ(player->parentIndex, 449);
    EXPECT_TRUE(player->physics.usesPhysics);
    EXPECT_EQ(player->physics.shapePointCount, 2);
    EXPECT_FLOAT_EQ(player->physics.density, 0.0008f);
}

// The rooms: 60 steps a second everywhere; the play rooms are physics worlds without gravity at
// 40 pixels to the metre whose view 0 shows 1920 x 1080 of the room and follows the camera object
// with borders of a whole view; each holds one in-game controller.
struct RoomCase {
    int32_t room;
    int32_t width, height;
    bool play;
    std::vector<int32_t> objects;  // placed, in order
};

TEST_F(GameDataFile, RoomsHaveTheirSizesViewsPhysicsAndInstances) {
    LoadEmbeddedGame();
    using namespace game::rm;
    const int32_t g = game::obj::obj_Game;
    const int32_t cam = game::obj::obj_Camera;
    const RoomCase rooms[] = {
        {rm_Init, 1920, 1080, false, {game::obj::obj_Init, game::obj::obj_Mouse}},
        {rm_Menu,
         1920,
         1080,
         false,
         {game::obj::obj_Menu, game::obj::obj_BtnContinue, game::obj::obj_BtnNewGame, game::obj::obj_BtnOptions,
          game::obj::obj_BtnQuit, game::obj::obj_BtnStats}},
        {rm_Loading, 1920, 1080, false, {game::obj::obj_Loading}},
        {rm_Game, 51200, 51200, true, {cam, g}},
        {rm_Mission3, 5000, 5000, true, {cam, g}},
        {rm_Mission7, 10000, 10000, true, {cam, g}},
        {rm_Mission11, 10000, 10000, true, {cam, g}},
        {rm_Mission15, 10000, 10000, true, {cam, g}},
        {rm_Mission19, 10000, 10000, true, {cam, g}},
        {rm_Mission23, 10000, 10000, true, {cam, g}},
        {rm_Mission27, 10000, 10000, true, {cam, g}},
        {rm_Mission31, 10000, 10000, true, {cam, g}},
        {rm_Mission35, 10000, 10000, true, {cam, g}},
        {rm_Mission39, 10000, 10000, true, {cam, g}},
        {rm_FightClub, 10000, 10000, true, {cam, g}},
        {rm_Credits, 1920, 1080, false, {game::obj::obj_Credits}},
        {rm_New1, 1920, 1080, true, {cam, g}},
    };
    for (const RoomCase& c : rooms) {
        SCOPED_TRACE(game::kRooms[c.room].name);
        const CRoom* room = Room_Get(c.room);
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->width, c.width);
        EXPECT_EQ(room->height, c.height);
        EXPECT_EQ(room->speed, 60);
        EXPECT_EQ(room->physicsEnabled, c.play ? 1 : 0);
        // The menu rooms, the loading room and the credits show the whole room through view 0.
        EXPECT_EQ(room->viewsEnabled, c.play || game::kRooms[c.room].fixedView ? 1 : 0);
        if (c.play) {
            EXPECT_EQ(room->gravityX, 0);
            EXPECT_EQ(room->gravityY, 0);
            EXPECT_FLOAT_EQ(room->metresPerPixel, 0.025f);
            const RoomView* view = room->views[0];
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->visible, 1);
            EXPECT_EQ(view->wview, 1920);
            EXPECT_EQ(view->hview, 1080);
            EXPECT_EQ(view->wport, 1920);
            EXPECT_EQ(view->hport, 1080);
            EXPECT_EQ(view->hborder, 1920);
            EXPECT_EQ(view->vborder, 1080);
            EXPECT_EQ(view->hspeed, -1);
            EXPECT_EQ(view->vspeed, -1);
            EXPECT_EQ(view->object, game::obj::obj_Camera);
            for (int v = 1; v < 8; ++v)
                if (room->views[v]) EXPECT_EQ(room->views[v]->visible, 0) << "view " << v;
        }
        std::vector<int32_t> placed;
        for (int32_t i = 0; i < room->storedInstances.count; ++i)
            placed.push_back(int32_t(Read_U32LE(room->storedInstances.records[i] + 8)));
        // The play rooms' layouts follow the table's own instances (Test_GameLayout looks at them).
        if (c.play) placed.resize(std::min(placed.size(), c.objects.size()));
        EXPECT_EQ(placed, c.objects);
    }
}

}  // namespace

namespace {

// Every game variable has a slot of its own, globals and instance variables together: two areas
// that chose the same slot would share one variable. A name is used once among the globals and
// once among the instance variables (global Hint and obj_Game's Hint are two variables).
TEST(GameVariableTable, SlotsAndNamesAreUnique) {
    std::set<int32_t> slots;
    std::set<std::string> globals, instance;
    auto add = [&](const game::VariableRecord& r, std::set<std::string>& names) {
        EXPECT_TRUE(slots.insert(r.slot).second) << "slot " << r.slot << " again for " << r.name;
        EXPECT_TRUE(names.insert(r.name).second) << r.name << " twice";
        EXPECT_LT(r.slot, game::kVariableSlots) << r.name;
    };
    for (const game::VariableRecord& r : game::kGlobals) add(r, globals);
    for (int32_t i = 0; i < game::kInstanceVariableCount; ++i) add(game::kInstanceVariables[i], instance);
}

}  // namespace
