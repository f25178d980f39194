// The game data file the build embeds, read for the tests that look at its records: the objects,
// rooms and sprites it holds, as the runner loads them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Base/GameData.h"
#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Record.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Main.h"
#include "Files/Sprite/Sprite_Main.h"
#include "tests/game/GameTestSupport.h"

namespace gametest {

class GameDataFileTest : public GameTest {
protected:
    // Reads the chunks of the embedded game that the tests look at.
    void LoadDefaultGame() {
        const std::string text = testsupport::ReadFile(SKARROW_DEFAULT_GAME);
        ASSERT_FALSE(text.empty());
        // Held by the loaded game, which lets go of it when the test ends.
        std::vector<uint8_t>& bytes = game.bytes;
        bytes.assign(text.begin(), text.end());
        GameData_Set(bytes.data(), uint32_t(bytes.size()));
        for (uint32_t at = 8; at + 8 <= bytes.size();) {
            const uint32_t size = Read_U32LE(&bytes[at + 4]);
            const GameChunk chunk{Read_U32LE(&bytes[at]), &bytes[at + 8], size, at + 8};
            const std::string tag(reinterpret_cast<const char*>(&bytes[at]), 4);
            if (tag == "GEN8") {
                // The data version (the header's second byte) decides the room records' layout.
                Header_SetDataVersion(bytes[at + 9]);
                ASSERT_TRUE(Room_LoadOrder(chunk));
            }
            if (tag == "OBJT") ASSERT_TRUE(Object_Load(chunk));
            if (tag == "ROOM") ASSERT_TRUE(Room_Load(chunk));
            if (tag == "SPRT") ASSERT_TRUE(Sprite_Load(chunk));
            at += 8 + size;
        }
        EXPECT_FALSE(GameData_HasFailed());
    }

    // A room's instance records, in order, with the code indices the file names (the loader has
    // put entries of the code array in their place).
    static std::vector<RoomInstanceFields> Instances(int32_t room) {
        std::vector<RoomInstanceFields> out;
        const CRoom* r = Room_Get(room);
        if (!r) return out;
        auto index = [](int32_t position) {
            const CCode* code = Code_GetByIndex(position);
            return code ? code->index : -1;
        };
        for (int32_t i = 0; i < r->storedInstances.count; ++i) {
            RoomInstanceFields f = RoomInstance_Read(r->storedInstances.records[i]);
            f.creationCode = index(f.creationCode);
            f.preCreationCode = index(f.preCreationCode);
            out.push_back(f);
        }
        return out;
    }
};

}  // namespace gametest
