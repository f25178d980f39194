// The game data file the build embeds: it loads whole, and its records carry the names the
// game's tables give at their indices.
#include <gtest/gtest.h>

#include <cstring>

#include "Files/Base/GameData.h"
#include "Files/Code/Code_Header.h"
#include "Files/Room/Room_Main.h"
#include "Files/Sprite/Sprite_Main.h"
#include "tests/game/GameTestSupport.h"

namespace {

using gametest::GameTest;

class GameDataFile : public GameTest {};

TEST_F(GameDataFile, RecordsCarryTheTablesNamesAtTheirIndices) {
    const std::string text = testsupport::ReadFile(SKARROW_DEFAULT_GAME);
    ASSERT_FALSE(text.empty());
    // Held by the loaded game, which lets go of it when the test ends.
    std::vector<uint8_t>& bytes = game.bytes;
    bytes.assign(text.begin(), text.end());
    GameData_Set(bytes.data(), uint32_t(bytes.size()));
    // The record layouts follow the file's data version, the writer's own.
    Header_SetDataVersion(Writer::CGameDataWriter().Header().version);
    for (uint32_t at = 8; at + 8 <= bytes.size();) {
        const uint32_t size = Read_U32LE(&bytes[at + 4]);
        const GameChunk chunk{Read_U32LE(&bytes[at]), &bytes[at + 8], size, at + 8};
        const std::string tag(reinterpret_cast<const char*>(&bytes[at]), 4);
        if (tag == "GEN8") ASSERT_TRUE(Room_LoadOrder(chunk));
        if (tag == "OBJT") ASSERT_TRUE(Object_Load(chunk));
        if (tag == "ROOM") ASSERT_TRUE(Room_Load(chunk));
        if (tag == "SPRT") ASSERT_TRUE(Sprite_Load(chunk));
        at += 8 + size;
    }
    EXPECT_FALSE(GameData_HasFailed());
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

}  // namespace
