// Single frame steps of a loaded game: animation, motion, boundaries, asynchronous events, the
// skips of destroyed and deactivated instances, and the freeze of an inactive window.
#include <gtest/gtest.h>

#include <string>

#include "Files/Graphics/Graphics_Window.h"
#include "Files/IO/IO_Main.h"
#include "Files/Option/Option_Main.h"
#include "Files/Run/Run_Command.h"
#include "Files/Run/Run_InputEvents.h"
#include "Files/Run/Run_Step.h"
#include "Files/Runner/Runner_Globals.h"
#include "tests/object/Game_TestSupport.h"

using namespace test;

namespace {

class FrameStep : public TracedGameTest {
protected:
    void Begin() {
        game.LoadAndPrepare(file);
        Run_GameStart();
    }
};

TEST_F(FrameStep, AnInstanceWithoutASpriteGetsAnimationEndInEveryFrame) {
    file.Objects().Add("obj_a").AddEvent(kEventOther, 7, 1);
    file.Rooms().Add("rm").AddInstance(0, 0, 0).id = 100001;
    TraceCode(1, "animation end");
    Begin();
    CInstance* a = Instance_FindById(100001);
    a->image_speed = 0.25f;
    Run_Step();
    Run_Step();
    EXPECT_EQ(trace.Joined(), "animation end 100001 animation end 100001");
    EXPECT_EQ(a->image_index, 0.5f) << "no frames to wrap by: the speed alone moves it";
    EXPECT_EQ(Run_GetStepCounter(), 2);
}

// Instances without a sprite whose object has no animation-end event: the index moves by the
// speed alone, whatever its sign, frame after frame.
TEST_F(FrameStep, AnInstanceWithoutASpriteOrEndEventMovesByItsSpeedAlone) {
    file.Objects().Add("obj_plain");
    Writer::Room& room = file.Rooms().Add("rm");
    for (int32_t k = 0; k < 3; ++k) room.AddInstance(0, 0, 0).id = 100001 + k;
    Begin();
    const float speeds[] = {0.25f, -0.5f, 3.0f};
    for (int32_t k = 0; k < 3; ++k) Instance_FindById(100001 + k)->image_speed = speeds[k];
    for (int32_t frame = 0; frame < 3; ++frame) Run_Step();
    for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(Instance_FindById(100001 + k)->image_index, 3.0f * speeds[k]) << k;
}

// The update pass asks each object once whether it has the event, not each instance: objects
// with and without it, inheriting it, and interleaved in the room's order.
TEST_F(FrameStep, AnimationEndRunsForExactlyTheInstancesWhoseObjectsHaveIt) {
    file.Objects().Add("obj_none");
    file.Objects().Add("obj_own").AddEvent(kEventOther, 7, 1);
    file.Objects().Add("obj_child").parent = 1;
    Writer::Room& room = file.Rooms().Add("rm");
    const int32_t objects[] = {0, 1, 0, 2, 2, 0, 1};
    for (int32_t k = 0; k < 7; ++k) room.AddInstance(objects[k], 0, 0).id = 100001 + k;
    TraceCode(1, "end");
    Begin();
    Run_Step();
    EXPECT_EQ(trace.Joined(), "end 100002 end 100004 end 100005 end 100007");
}

// An animation-end event that changes what later instances of the same pass find: the next
// instance of the object that lost its parent gets no event, the object that gained one does.
TEST_F(FrameStep, AnimationEndSeesParentsChangedByAnEarlierOneInTheSamePass) {
    file.Objects().Add("obj_own").AddEvent(kEventOther, 7, 1);
    file.Objects().Add("obj_child").parent = 0;
    file.Objects().Add("obj_later");
    Writer::Room& room = file.Rooms().Add("rm");
    const int32_t objects[] = {2, 1, 1, 2};
    for (int32_t k = 0; k < 4; ++k) room.AddInstance(objects[k], 0, 0).id = 100001 + k;
    Begin();
    LoadedGame::On(1, [&](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
        trace.Add("end " + std::to_string(self->id));
        // The child leaves its parent, and obj_later takes it.
        Object_Find(1)->parentIndex = -1;
        Object_Find(1)->parent = nullptr;
        Object_Find(2)->parentIndex = 0;
        Object_Find(2)->parent = Object_Find(0);
    });
    Run_Step();
    EXPECT_EQ(trace.Joined(), "end 100002 end 100004");
}

// The update pass takes the next instance before each visit: an instance that an animation-end
// event creates is reached in the same pass when it lands after the creator, at the end of the
// list or behind instances of its own depth, and not when it lands before it.
struct CreatedInUpdate {
    int32_t depth;
    const char* trace;
    float image_index;  // of the new instance: moved on once when the pass reached it
};

class FrameStepCreatedInUpdate : public FrameStep, public ::testing::WithParamInterface<CreatedInUpdate> {};

TEST_P(FrameStepCreatedInUpdate, IsReachedWhenItLiesAhead) {
    file.Objects().Add("obj_a").AddEvent(kEventOther, 7, 1);
    Writer::Room& room = file.Rooms().Add("rm");
    for (int32_t k = 0; k < 3; ++k) room.AddInstance(0, 10, 0).id = 100001 + k;
    Begin();
    CInstance* made = nullptr;
    LoadedGame::On(1, [&](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
        trace.Add(self == made ? "end new" : "end " + std::to_string(self->id));
        if (!made) made = Command_CreateInstanceDepth(0, 30, 0, GetParam().depth);
    });
    Run_Step();
    EXPECT_EQ(trace.Joined(), GetParam().trace);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->image_index, GetParam().image_index);
}

INSTANTIATE_TEST_SUITE_P(Depths, FrameStepCreatedInUpdate,
                         ::testing::Values(CreatedInUpdate{0, "end 100001 end 100002 end 100003 end new", 1.0f},
                                           CreatedInUpdate{5, "end 100001 end 100002 end 100003 end new", 1.0f},
                                           CreatedInUpdate{-5, "end 100001 end 100002 end 100003", 0.0f}));

// Motion reaches instances that joined the room's list since the last pass, and not those gone.
TEST_F(FrameStep, MotionMovesInstancesCreatedAndSkipsNoneAfterTheListChanged) {
    file.Objects().Add("obj_a").AddEvent(kEventStep, 0, 1);
    file.Rooms().Add("rm").AddInstance(0, 0, 0).id = 100001;
    Begin();
    Instance_FindById(100001)->SetHSpeed(1);
    Run_Step();
    int32_t made = 0;
    LoadedGame::On(1, [&](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
        if (self->id != 100001) return;
        made = Command_CreateInstanceDepth(0, 100, 0, -10)->id;
        Instance_FindById(made)->SetHSpeed(2);
    });
    Run_Step();
    ASSERT_NE(made, 0);
    EXPECT_EQ(Instance_FindById(made)->x, 102.0f) << "created in the step phase, moved in the same frame";
    EXPECT_EQ(Instance_FindById(100001)->x, 2.0f);
}

TEST_F(FrameStep, MotionKeepsThePreviousPositionAndMovesBySpeed) {
    file.Objects().Add("obj_a").AddEvent(kEventStep, 1, 1);
    file.Rooms().Add("rm").AddInstance(0, 10, 20).id = 100001;
    Begin();
    CInstance* a = Instance_FindById(100001);
    float seenX = -1;
    LoadedGame::On(1, [&](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) { seenX = self->x; });
    a->SetHSpeed(3);
    a->gravity = 1;
    a->gravity_direction = 270;
    Run_Step();
    EXPECT_EQ(seenX, 10.0f) << "begin step sees the previous frame's position";
    EXPECT_EQ(a->xprevious, 10.0f);
    EXPECT_EQ(a->x, 13.0f);
    EXPECT_EQ(a->y, 21.0f) << "gravity adds to the speed before the move";
}

TEST_F(FrameStep, IntersectBoundaryFiresInEveryFrameWhileOutside) {
    Writer::Object& o = file.Objects().Add("obj_a");
    o.AddEvent(kEventOther, 1, 1);
    o.AddEvent(kEventOther, 0, 2);
    Writer::Room& room = file.Rooms().Add("rm");
    room.width = 50;
    room.AddInstance(0, 60, 10).id = 100001;
    TraceCode(1, "boundary");
    TraceCode(2, "outside");
    Begin();
    Run_Step();
    Run_Step();
    EXPECT_EQ(trace.Joined(), "outside 100001 boundary 100001 boundary 100001");
}

// The outside-room walk over many instances of an object, where the first event destroys one
// further on and creates another: every instance there before the event gets its one event in
// order, the destroyed one and the new one none, and in the next frame none fires again.
TEST_F(FrameStep, OutsideRoomWalkSkipsWhatAnEarlierEventDestroyedOrCreated) {
    file.Objects().Add("obj_a").AddEvent(kEventOther, 0, 1);
    Writer::Room& room = file.Rooms().Add("rm");
    room.width = 50;
    std::string expected;
    for (int32_t k = 0; k < 20; ++k) {
        room.AddInstance(0, k % 2 ? -10 : 60, 10).id = 100001 + k;
        if (k != 6) expected += (expected.empty() ? "" : " ") + std::string("outside ") + std::to_string(100001 + k);
    }
    Begin();
    LoadedGame::On(1, [&](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
        trace.Add("outside " + std::to_string(self->id));
        if (self->id != 100001) return;
        Command_DestroyInstance(Instance_FindById(100007));
        Command_CreateInstance(0, -20, 10);
    });
    Run_Step();
    EXPECT_EQ(trace.Joined(), expected);
    trace.Clear();
    Run_Step();
    EXPECT_EQ(trace.Joined(), "outside 200001") << "only the new one, outside since the last frame";
}

TEST_F(FrameStep, DestroyedAndDeactivatedInstancesGetNoEventsAndTheDestroyedAreFreedAtDraw) {
    file.Objects().Add("obj_a").AddEvent(kEventStep, 0, 1);
    Writer::Room& room = file.Rooms().Add("rm");
    room.AddInstance(0, 0, 0).id = 100001;
    room.AddInstance(0, 0, 0).id = 100002;
    room.AddInstance(0, 0, 0).id = 100003;
    TraceCode(1, "step");
    Begin();
    Command_DestroyInstance(Instance_FindById(100001));
    CInstance* c = Instance_FindById(100003);
    c->SetDeactivated(true);
    Instance_PendingActivations().Append(c);
    Run_Step();
    EXPECT_EQ(trace.Joined(), "step 100002");
    EXPECT_EQ(Instance_FindById(100001), nullptr) << "freed when drawing began";
    EXPECT_EQ(Room_GetCurrent()->active.count, 1);
    EXPECT_EQ(Room_GetCurrent()->deactivated.count, 1) << "moved by the first flush";
}

// The step phase finds each instance's event through its object as it is when the instance's turn
// comes: an inherited event runs for the child, and an instance changed into another object by an
// earlier instance's step runs the event of its new object.
TEST_F(FrameStep, EachInstanceRunsTheStepEventOfItsObjectAtItsTurn) {
    file.Objects().Add("obj_parent").AddEvent(kEventStep, 0, 1);
    file.Objects().Add("obj_child").parent = 0;
    file.Objects().Add("obj_other").AddEvent(kEventStep, 0, 2);
    Writer::Room& room = file.Rooms().Add("rm");
    room.AddInstance(0, 0, 0).id = 100001;
    room.AddInstance(0, 0, 0).id = 100002;
    room.AddInstance(1, 0, 0).id = 100003;
    room.AddInstance(2, 0, 0).id = 100004;
    TraceCode(2, "other");
    Begin();
    LoadedGame::On(1, [this](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
        trace.Add("parent " + std::to_string(IdOf(self)) + " of " + std::to_string(self->object_index));
        if (IdOf(self) == 100001) Command_ChangeInstance(Instance_FindById(100002), 2, false);
    });
    Run_Step();
    EXPECT_EQ(trace.Joined(), "parent 100001 of 0 other 100002 parent 100003 of 1 other 100004");
}

// A walk of listed instances whose visit starts another walk, here for an object with a higher
// index than any walked before: the outer walk goes on over its own instances in order.
TEST_F(FrameStep, AWalkStartedInsideAnotherLeavesTheOuterWalkWhole) {
    file.Objects().Add("obj_a").AddEvent(kEventStep, 0, 1);
    for (int32_t k = 1; k < 600; ++k) file.Objects().Add("obj_" + std::to_string(k));
    file.Objects()[599].AddEvent(kEventOther, 62, 2);
    Writer::Room& room = file.Rooms().Add("rm");
    for (int32_t k = 0; k < 5; ++k) room.AddInstance(0, 0, 0).id = 100001 + k;
    room.AddInstance(599, 0, 0).id = 100006;
    TraceCode(2, "http");
    Begin();
    LoadedGame::On(1, [this](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
        trace.Add("step " + std::to_string(IdOf(self)));
        if (IdOf(self) == 100001) Run_AsyncEvent(62);
    });
    Run_Step();
    EXPECT_EQ(trace.Joined(), "step 100001 http 100006 step 100002 step 100003 step 100004 step 100005");
}

TEST_F(FrameStep, AsynchronousEventsRunOnlyForTheirSubtypesAndEvenWhileARoomChangeIsPending) {
    Writer::Object& o = file.Objects().Add("obj_a");
    o.AddEvent(kEventOther, 62, 1);
    o.AddEvent(kEventOther, 66, 2);
    file.Rooms().Add("rm").AddInstance(0, 0, 0).id = 100001;
    TraceCode(1, "http");
    TraceCode(2, "purchase");
    Begin();
    Run_SetPendingRoom(0);
    Run_AsyncEvent(62);
    Run_AsyncEvent(66);  // not one the asynchronous phase delivers
    Run_SetPendingRoom(kPendingRoomNone);
    EXPECT_EQ(trace.Joined(), "http 100001");
}

TEST_F(FrameStep, AFrozenInactiveWindowRunsNoEvents) {
    file.Objects().Add("obj_a").AddEvent(kEventStep, 0, 1);
    file.Rooms().Add("rm").AddInstance(0, 0, 0).id = 100001;
    TraceCode(1, "step");
    Begin();
    Option_SetFlags(Option_GetFlags() | kOptionFreezeWhenInactive);
    Window_Proc(HostMessage{HostMessageKind::KillFocus, 0, 0, 0, 0});
    Run_Step();
    EXPECT_EQ(trace.Joined(), "");
    Window_Proc(HostMessage{HostMessageKind::SetFocus, 0, 0, 0, 0});
    Run_Step();
    EXPECT_EQ(trace.Joined(), "step 100001");
}

}  // namespace

// Games loaded in turn, with and without key events: each one's held key raises exactly its own
// keyboard events, whatever the game before it had.
TEST(FrameStepGames, EachLoadedGameRaisesKeyEventsByItsOwnObjects) {
    const struct {
        int32_t type;
        const char* trace;
    } games[] = {{kEventStep, ""}, {kEventKeyboard, "held"}, {kEventStep, ""}, {kEventKeyPress, "pressed"}};
    for (const auto& g : games) {
        SCOPED_TRACE(g.type);
        test::Trace trace;
        {
            test::LoadedGame game;
            Writer::CGameDataWriter file;
            file.Objects().Add("obj_keys").AddEvent(g.type, 'A', 1);
            file.Rooms().Add("rm").AddInstance(0, 0, 0);
            game.LoadAndPrepare(file);
            Run_GameStart();
            test::LoadedGame::On(1, [&](CInstance*, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
                trace.Add(g.type == kEventKeyboard ? "held" : "pressed");
            });
            IO_OnKeyDown('A', false);
            IO_SnapshotKeyboardMouse();
            Run_KeyboardEvents();
            IO_ResetKeys();
        }
        EXPECT_EQ(trace.Joined(), g.trace);
    }
}
