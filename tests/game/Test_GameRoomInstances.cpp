// A placed instance as the game's tables give it: its creation code, scale, rotation and colour go
// through the build into the room's record, come back through the loader, and the creation code
// runs after the instance's Create.
#include <vector>

#include "Files/Code/Code_Record.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Main.h"
#include "Game/Code/Game_Scripts.h"
#include "Game/Tables/Table_Code.h"
#include "tests/game/GameTestSupport.h"

namespace {

namespace obj = game::obj;
namespace rm = game::rm;
using qvl::Value;

// The first creation code of the third mission's instances, standing in for one a later placement
// gives: it notes what the instance's Create left.
constexpr int32_t kCreationCode = 2199;

struct Seen {
    int calls = 0;
    Value zoom;
};
Seen g_seen;

QVL_FUNCTION(NoteWhatCreateLeft) {
    ++g_seen.calls;
    g_seen.zoom = qvl::Instance(qvl_self)[game::v::Zoom2];
    return result;
}

class GameRoomInstances : public gametest::GameTest {
protected:
    GameRoomInstances() {
        // The game's code table with the one entry swapped.
        CodeLinkRecord* record = const_cast<CodeLinkRecord*>(CodeLink_Get());
        table.assign(record->codeTable, record->codeTable + record->codeCount);
        table[kCreationCode].function = NoteWhatCreateLeft;
        record->codeTable = table.data();
        g_seen = Seen{};
    }
    ~GameRoomInstances() override { g_seen = Seen{}; }

    std::vector<CodeEntry> table;
};

TEST_F(GameRoomInstances, CreationCodeScaleRotationAndColourComeBackAndTheCodeRunsAfterCreate) {
    ASSERT_STREQ(game::kCodeNames[kCreationCode], "qvl_RoomCC_rm_Mission3_2199_Create");
    game::RoomInstanceRecord placed{rm::rm_Mission3, obj::obj_Camera, 500, 400};
    placed.creationCode = kCreationCode;
    placed.xScale = 2;
    placed.yScale = -0.5f;
    placed.rotation = 45;
    placed.colour = 0x80FF8040;
    GameData_AddInstance(file, placed);
    beforeStart = [] {
        ScriptValue result;
        Value_MakeReal(&result, 0);
        game::qvl_Script_game_init(Code_GlobalSelf(), Code_GlobalSelf(), &result, 0, nullptr);
    };
    file.Header().roomOrder = std::vector<int32_t>{rm::rm_Mission3};
    Start();

    // The record as the loader holds it (its code field now a place in the code array).
    const CRoom* room = Room_Get(rm::rm_Mission3);
    ASSERT_EQ(room->storedInstances.count, 1);
    const RoomInstanceFields f = RoomInstance_Read(room->storedInstances.records[0]);
    EXPECT_EQ(f.object, obj::obj_Camera);
    EXPECT_EQ(f.x, 500);
    EXPECT_EQ(f.y, 400);
    ASSERT_NE(Code_GetByIndex(f.creationCode), nullptr);
    EXPECT_EQ(Code_GetByIndex(f.creationCode)->index, kCreationCode);
    EXPECT_EQ(Code_GetByIndex(f.preCreationCode), nullptr);
    EXPECT_FLOAT_EQ(f.xscale, 2);
    EXPECT_FLOAT_EQ(f.yscale, -0.5f);
    EXPECT_FLOAT_EQ(f.rotation, 45);
    EXPECT_EQ(f.colour, 0x80FF8040u);

    // The instance made from it.
    CInstance* camera = First(obj::obj_Camera);
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->image_xscale, 2);
    EXPECT_FLOAT_EQ(camera->image_yscale, -0.5f);
    EXPECT_FLOAT_EQ(camera->image_angle, 45);
    EXPECT_EQ(camera->image_blend, 0xFF8040u);
    EXPECT_FLOAT_EQ(camera->image_alpha, 128.0f / 255.0f);

    // Its code ran once, after the Create that sets the second zoom to 1.
    EXPECT_EQ(g_seen.calls, 1);
    EXPECT_TRUE(g_seen.zoom.IsNumber() && g_seen.zoom == 1) << "Create ran first";
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace
