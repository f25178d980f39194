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
