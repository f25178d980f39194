// The order of the event phases inside one frame step: a game whose every event records itself
// raises all of them in one frame, and the record must come out in the frame step's order.
#include <gtest/gtest.h>

#include <string>

#include "Files/Base/GameData.h"
#include "Files/IO/IO_Main.h"
#include "Files/Option/Option_Main.h"
#include "Files/Path/Path_Main.h"
#include "Files/Room/Room_Collision.h"
#include "Files/Run/Run_Room.h"
#include "Files/Run/Run_Step.h"
#include "Files/Timeline/Timeline_Main.h"
#include "tests/motion/Motion_TestSupport.h"
#include "tests/object/Game_TestSupport.h"

using namespace test;

namespace {

class FramePhaseOrder : public TracedGameTest {
protected:
    ~FramePhaseOrder() override {
        Path_Free();
        Timeline_Release();
        Collision_Free();
    }

    // Runs the reader of one chunk of the built file.
    template <typename Reader>
    void LoadChunk(const char* tag, Reader reader) {
        const uint32_t at = file.ChunkOffset(tag);
        GameChunk chunk{Read_U32LE(&game.bytes[at]), &game.bytes[at + 8], Read_U32LE(&game.bytes[at + 4]), at + 8};
        ASSERT_TRUE(reader(chunk)) << tag;
    }

    mtest::FakeSprites sprites;
};

}  // namespace

TEST_F(FramePhaseOrder, OneFrameRaisesEveryPhaseInTheFrameStepsOrder) {
    // The actor, without a sprite: it animates, runs a timeline and an alarm, listens to a key
    // and the left mouse button, follows a short path and stands outside the room.
    Writer::Object& actor = file.Objects().Add("obj_actor");
    actor.AddEvent(kEventOther, 7, 1);   // animation end
    actor.AddEvent(kEventStep, 1, 2);    // begin step
    actor.AddEvent(kEventAlarm, 0, 4);
    actor.AddEvent(kEventKeyboard, 'A', 5);
    actor.AddEvent(kEventMouse, 50, 6);  // global left button
    actor.AddEvent(kEventStep, 0, 7);
    actor.AddEvent(kEventOther, 8, 8);   // end of path
    actor.AddEvent(kEventOther, 0, 9);   // outside the room
    actor.AddEvent(kEventStep, 2, 11);   // end step
    // Two boxes that overlap where they stand.
    Writer::Object& box = file.Objects().Add("obj_box");
    box.sprite = 0;
    box.AddEvent(kEventCollision, 2, 10);
    Writer::Object& other = file.Objects().Add("obj_other");
    other.sprite = 0;
    Writer::Timeline& timeline = file.Timelines().Add("tl_actor");
    timeline.moments.push_back(Writer::Moment{0, {3}});
    Writer::Path& path = file.Paths().Add("path_short");
    path.closed = 0;
    path.points = {{-50, 50, 100}, {-46, 50, 100}};
    Writer::Room& room = file.Rooms().Add("rm");
    room.width = 100;
    room.height = 100;
    room.AddInstance(0, -50, 50).id = 100001;
    room.AddInstance(1, 40, 40).id = 100002;
    room.AddInstance(2, 44, 44).id = 100003;
    sprites.Add(0, 16, 16);
    Option_SetFlags(kOptionCollisionTree);

    const struct {
        int32_t code;
        const char* phase;
    } kPhases[] = {{1, "animation end"}, {2, "begin step"}, {3, "timeline moment"}, {4, "alarm"},
                   {5, "keyboard"},      {6, "mouse"},      {7, "step"},            {8, "path end"},
                   {9, "boundary"},      {10, "collision"}, {11, "end step"}};
    for (const auto& p : kPhases) {
        const std::string phase = p.phase;
        LoadedGame::On(p.code, [this, phase](CInstance*, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
            trace.Add(phase);
        });
    }
    game.LoadAndPrepare(file);
    LoadChunk("PATH", Path_Load);
    Timeline_Init();
    LoadChunk("TMLN", TimeLine_Load);
    Run_GameStart();

    CInstance* a = Instance_FindById(100001);
    ASSERT_NE(a, nullptr);
    a->image_speed = 1;
    a->timeline_index = 0;
    a->timeline_running = 1;
    a->timeline_speed = 1;
    a->SetAlarm(0, 1);
    a->StartPath(Path_FindByName("path_short"), 10, 1, 0, true, 0);
    // Messages count from the first snapshot on.
    IO_Start();
    IO_OnKeyDown('A', false);
    IO_OnMouseDown(1, 0, 0);

    Run_Step();

    std::string order;
    for (const std::string& phase : trace.Entries()) order += (order.empty() ? "" : ", ") + phase;
    EXPECT_EQ(order,
              "animation end, begin step, timeline moment, alarm, keyboard, mouse, step, path end, boundary, "
              "collision, end step");
}
