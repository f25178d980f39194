// Motion, paths and collisions through whole frame steps of a loaded game: the room's instances
// enter the collision tree when the room is built, move, follow a path read from the data file,
// and meet a solid wall in the collision phase.
#include <gtest/gtest.h>

#include <string>

#include "Files/Base/GameData.h"
#include "Files/Option/Option_Main.h"
#include "Files/Path/Path_Main.h"
#include "Files/Room/Room_Collision.h"
#include "Files/Run/Run_Room.h"
#include "Files/Run/Run_Step.h"
#include "tests/motion/Motion_TestSupport.h"
#include "tests/object/Game_TestSupport.h"

using namespace test;

namespace {

class MotionFrames : public ::testing::Test {
protected:
    ~MotionFrames() override {
        Path_Free();
        Collision_Free();
    }

    ScriptErrorCapture errors;
    mtest::FakeSprites sprites;
    LoadedGame game;
    Writer::CGameDataWriter file;
    Trace trace;
};

}  // namespace

TEST_F(MotionFrames, ABallStopsAtAWallAndAWalkerReachesTheEndOfItsPath) {
    Writer::Object& wall = file.Objects().Add("obj_wall");
    wall.sprite = 0;
    wall.solid = 1;
    Writer::Object& ball = file.Objects().Add("obj_ball");
    ball.sprite = 0;
    ball.AddEvent(kEventCollision, 0, 1);
    Writer::Object& walker = file.Objects().Add("obj_walker");
    walker.AddEvent(kEventCreate, 0, 2);
    walker.AddEvent(kEventOther, 8, 3);  // end of path
    Writer::Room& room = file.Rooms().Add("rm");
    room.AddInstance(0, 40, 0).id = 100001;
    room.AddInstance(1, 0, 0).id = 100002;
    room.AddInstance(2, 0, 100).id = 100003;
    Writer::Path& road = file.Paths().Add("path_road");
    road.closed = 0;
    road.points = {{0, 100, 100}, {20, 100, 100}};
    sprites.Add(0, 16, 16);
    Option_SetFlags(kOptionCollisionTree);

    LoadedGame::On(1, [&](CInstance* self, CInstance* other, ScriptValue*, int32_t, ScriptValue**) {
        trace.Add("hit " + std::to_string(int(self->x)) + " " + std::to_string(IdOf(other)));
    });
    LoadedGame::On(2, [](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
        self->StartPath(Path_FindByName("path_road"), 10, 1, 0, false, 0);
    });
    LoadedGame::On(3, [&](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
        trace.Add("path end " + std::to_string(int(self->x)));
    });
    game.LoadAndPrepare(file);
    const uint32_t at = file.ChunkOffset("PATH");
    GameChunk chunk{Read_U32LE(&game.bytes[at]), &game.bytes[at + 8], Read_U32LE(&game.bytes[at + 4]), at + 8};
    ASSERT_TRUE(Path_Load(chunk));
    Run_GameStart();

    ASSERT_NE(Collision_GetTree(), nullptr) << "the room's instances entered the tree when it was built";
    CInstance* b = Instance_FindById(100002);
    CInstance* w = Instance_FindById(100003);
    ASSERT_NE(b, nullptr);
    b->SetHSpeed(4);
    for (int frame = 0; frame < 9; ++frame) Run_Step();
    // x 4, 8, ... 24 are free; at 28 the ball meets the wall (left 40) and goes back to 24 before
    // its event, and again after moving on, in every frame from then on.
    EXPECT_EQ(trace.Joined(), "path end 20 hit 24 100001 hit 24 100001 hit 24 100001");
    EXPECT_FLOAT_EQ(b->x, 24);
    EXPECT_FLOAT_EQ(b->hspeed, 4);
    EXPECT_EQ(w->path_index, -1);
    EXPECT_FLOAT_EQ(w->x, 20);
    EXPECT_FLOAT_EQ(w->y, 100);
    EXPECT_EQ(w->speed, 0);
}
