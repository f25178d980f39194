// Whole headless runs of the runner through its frame loop: the order of the frame step's phases
// and room flow as game code sees it. Each fixture ends itself with game_end; the events print
// what they see (the frame is the step counter) and the test reads the child's output.
#include <gtest/gtest.h>

#include <string>

#include "Files/Run/Run_Room.h"
#include "tests/runner/RunnerGameSupport.h"
#include "tests/runner/RunnerTestSupport.h"

namespace {

using runnertest::CallBuiltin;
using runnertest::Frame;
using runnertest::Get;
using runnertest::On;
using runnertest::RunRunner;
using runnertest::Say;
using runnertest::Set;
using testsupport::TempDir;

// Builds small games in memory, plays each in a separate runner process and compares the text its
// events print with the expected lines. A test adds objects, events and rooms to the writer,
// giving each event a code number, and registers a handler under that number with On. Run then
// writes the game file, starts the runner with FillModule as the source of the variable and
// function tables, and returns what the child printed. Handlers must be registered before Run, and
// one of them has to call game_end for the child to finish. Objects and rooms are numbered from 0
// in the order they are added.
FunctionSlot g_roomGoto{"room_goto", 0};
FunctionSlot g_gameEnd{"game_end", 0};
FunctionSlot g_instanceCreate{"instance_create", 0};
FunctionSlot* g_functions[] = {&g_roomGoto, &g_gameEnd, &g_instanceCreate, nullptr};

// Built-in variables the code uses are bound by name; slot 2 is an instance variable "level".
VariableSlot g_level{"level", 2};
// The -1 is a starting value until the name is bound, so handlers read the id from the slot when
// they run instead of keeping a copy.
VariableSlot g_alarm{"alarm", -1};
VariableSlot g_x{"x", -1};
VariableSlot g_hspeed{"hspeed", -1};
VariableSlot g_timelineIndex{"timeline_index", -1};
VariableSlot g_timelineRunning{"timeline_running", -1};
VariableSlot* g_variables[] = {&g_level, &g_alarm, &g_x, &g_hspeed, &g_timelineIndex, &g_timelineRunning, nullptr};
// Instance variable ids here are 100000 plus the slot, so "level" is 100002. The 2 must stay equal
// to the slot given to g_level.
constexpr int32_t kLevelId = 100000 + 2;

void FillModule(CodeLinkRecord* record) { runnertest::FillTestCodeModule(record, g_variables, g_functions, 4); }

class FrameRun : public ::testing::Test {
protected:
    TempDir dir;
    Writer::CGameDataWriter file;

    void SetUp() override {
        // The handler table outlives a test. Without clearing it, a code number reused by the next
        // test could still reach the previous test's handler.
        for (auto& h : test::TestHandlers()) h = nullptr;
        file.Header().projectName = "frame_run";
        file.Options();
        for (const char* chunk : {"DAFL", "CODE", "VARI", "FUNC"}) file.AddChunk(chunk);
    }
    void TearDown() override {
        for (auto& h : test::TestHandlers()) h = nullptr;
    }

    Writer::Room& AddRoom(const char* name) {
        Writer::Room& room = file.Rooms().Add(name);
        room.speed = 1000;  // the frames' pacing is not what these runs are about
        return room;
    }

    // Runs the game; the child's standard output.
    std::string Run() {
        // The checks below are EXPECT because ASSERT needs a function that returns void. After a
        // failed exit the output is still returned, so the caller's comparison also shows how far
        // the game got.
        const std::string path = dir.File("frame.win");
        EXPECT_TRUE(file.WriteFile(path));
        auto run = RunRunner(dir, {"-game", path}, std::string(), true, FillModule);
        EXPECT_TRUE(run.child.Exited()) << "signal " << run.child.Signal();
        EXPECT_EQ(run.child.ExitCode(), 0) << run.output << run.debug;
        return run.child.out;
    }
};

TEST_F(FrameRun, AnAlarmSetToOneInCreateFiresInTheNextFrame) {
    Writer::Object& a = file.Objects().Add("obj_a");
    a.AddEvent(kEventCreate, 0, 1);
    a.AddEvent(kEventAlarm, 0, 2);
    a.AddEvent(kEventAlarm, 1, 3);
    a.AddEvent(kEventStep, 1, 4);
    AddRoom("rm").AddInstance(0, 0, 0);
    On(1, [](CInstance* self) {
        Say("create %d", Frame());
        // The value comes before the array index: this sets alarm 0 to 1, and the next line sets
        // alarm 1 to 0.
        Set(self, g_alarm.id, 1, 0);
        Set(self, g_alarm.id, 0, 1);  // an alarm set to 0 never fires
    });
    On(2, [](CInstance*) { Say("alarm0 %d", Frame()); });
    On(3, [](CInstance*) { Say("alarm1 %d", Frame()); });
    On(4, [](CInstance* self) {
        // Step subtype 1 is begin step. Ending in frame 3 leaves frames 0 to 2 complete, which
        // gives alarm 1 time to show itself if it were going to fire.
        if (Frame() == 3) CallBuiltin(g_gameEnd, self);
    });
    EXPECT_EQ(Run(), "create 0\nalarm0 0\n");
}

TEST_F(FrameRun, AnInstanceCreatedInAStepEventGetsEndStepButNotStepThatFrame) {
    Writer::Object& a = file.Objects().Add("obj_maker");
    a.AddEvent(kEventStep, 0, 1);
    Writer::Object& b = file.Objects().Add("obj_made");
    b.AddEvent(kEventCreate, 0, 2);
    b.AddEvent(kEventStep, 0, 3);
    b.AddEvent(kEventStep, 2, 4);
    b.AddEvent(kEventAlarm, 0, 5);
    AddRoom("rm").AddInstance(0, 0, 0);
    On(1, [](CInstance* self) {
        // The arguments are x, y and object index, so this makes an obj_made at 5, 5 in the middle
        // of frame 1's step phase.
        if (Frame() == 1) CallBuiltin(g_instanceCreate, self, {5, 5, 1});
        if (Frame() == 3) CallBuiltin(g_gameEnd, self);
    });
    On(2, [](CInstance* self) {
        Say("create %d", Frame());
        // Create runs inside frame 1's step phase, when that frame's alarms are already done, so
        // the count of 1 runs out in frame 2, ahead of that frame's step.
        Set(self, g_alarm.id, 1, 0);
    });
    On(3, [](CInstance*) { Say("step %d", Frame()); });
    On(4, [](CInstance*) { Say("end step %d", Frame()); });
    On(5, [](CInstance*) { Say("alarm %d", Frame()); });
    // In frame 3 the maker's game_end holds back the later step events and ends the frame there.
    EXPECT_EQ(Run(), "create 1\nend step 1\nalarm 2\nstep 2\nend step 2\n");
}

TEST_F(FrameRun, RoomGotoInBeginStepSkipsTheLaterPhasesOfThatFrame) {
    Writer::Object& a = file.Objects().Add("obj_a");
    a.AddEvent(kEventCreate, 0, 1);
    a.AddEvent(kEventStep, 1, 2);
    a.AddEvent(kEventAlarm, 0, 3);
    a.AddEvent(kEventStep, 0, 4);
    a.AddEvent(kEventStep, 2, 5);
    a.AddEvent(kEventOther, 0, 6);  // outside room: it stands outside the room
    a.AddEvent(kEventOther, kOtherRoomEnd, 7);
    Writer::Object& c = file.Objects().Add("obj_c");
    c.AddEvent(kEventOther, kOtherRoomStart, 8);
    AddRoom("rm_first").AddInstance(0, -50, -50);
    AddRoom("rm_second").AddInstance(1, 0, 0);
    // Left alone, this alarm would fire in frame 0. Its absence from the output shows that the
    // room change skips the alarm phase as well as the steps.
    On(1, [](CInstance* self) { Set(self, g_alarm.id, 1, 0); });
    On(2, [](CInstance* self) {
        Say("begin step %d", Frame());
        // The call only asks for room 1. The handler returns first, and the room end event still
        // runs in the old room with the counter at 0.
        CallBuiltin(g_roomGoto, self, {1});
    });
    On(3, [](CInstance*) { Say("alarm"); });
    On(4, [](CInstance*) { Say("step"); });
    On(5, [](CInstance*) { Say("end step"); });
    On(6, [](CInstance*) { Say("outside"); });
    On(7, [](CInstance*) { Say("room end %d", Frame()); });
    On(8, [](CInstance* self) {
        Say("room start %d", Run_CurrentRoom());
        CallBuiltin(g_gameEnd, self);
    });
    EXPECT_EQ(Run(), "begin step 0\nroom end 0\nroom start 1\n");
}

TEST_F(FrameRun, ATimelineRunsItsMomentsAsItsPositionPassesThem) {
    Writer::Timeline& t = file.Timelines().Add("tl_script");
    // A moment pairs a timeline position with the codes to run there: position 0 runs code 3 and
    // position 2 runs code 4.
    t.moments.push_back(Writer::Moment{0, {3}});
    t.moments.push_back(Writer::Moment{2, {4}});
    file.Objects().Add("obj_a").AddEvent(kEventCreate, 0, 1);
    AddRoom("rm").AddInstance(0, 0, 0);
    On(1, [](CInstance* self) {
        Set(self, g_timelineIndex.id, 0);
        Set(self, g_timelineRunning.id, 1);
    });
    auto moment = [](CInstance* self) {
        // Both moments share this handler, so the event context tells them apart: number is the
        // moment's position and object is the timeline's index.
        const EventContext e = Event_GetCurrent();
        Say("moment %d of timeline %d (type %d) in frame %d", e.number, e.object, e.type, Frame());
        if (e.number == 2) CallBuiltin(g_gameEnd, self);
    };
    On(3, moment);
    On(4, moment);
    // The position advances by one each frame and the starting position counts too, so moment 0
    // runs in frame 0 and moment 2 in frame 2.
    EXPECT_EQ(Run(), "moment 0 of timeline 0 (type 100000) in frame 0\nmoment 2 of timeline 0 (type 100000) in frame 2\n");
}

TEST_F(FrameRun, OutsideRoomFiresOncePerExit) {
    Writer::Object& a = file.Objects().Add("obj_runner");
    a.AddEvent(kEventCreate, 0, 1);
    a.AddEvent(kEventStep, 0, 2);
    a.AddEvent(kEventOther, 0, 3);
    a.AddEvent(kEventStep, 1, 4);
    Writer::Room& room = AddRoom("rm");
    room.width = 100;
    room.AddInstance(0, 80, 10);
    // From 80 the instance reaches 90, 100 and 110 in frames 0, 1 and 2. At 100 it is level with
    // the room's width and does not yet count as outside.
    On(1, [](CInstance* self) { Set(self, g_hspeed.id, 10); });
    // Out at 110 in frame 2; brought back in frame 5; out again at 110 in frame 9.
    On(2, [](CInstance* self) {
        // The step comes before the motion, so x is 70 by the end of frame 5 and passes 80, 90 and
        // 100 before it is out again.
        if (Frame() == 5) Set(self, g_x.id, 60);
    });
    On(3, [](CInstance* self) { Say("outside %d at %g", Frame(), Get(self, g_x.id)); });
    On(4, [](CInstance* self) {
        // Waiting until frame 12 lets the instance spend frames 10 and 11 outside, where a
        // repeated event would add a line to the output.
        if (Frame() == 12) CallBuiltin(g_gameEnd, self);
    });
    EXPECT_EQ(Run(), "outside 2 at 110\noutside 9 at 110\n");
}

TEST_F(FrameRun, APersistentInstanceKeepsItsIdAndVariablesWithoutASecondCreate) {
    Writer::Object& p = file.Objects().Add("obj_player");
    p.persistent = 1;
    p.AddEvent(kEventCreate, 0, 1);
    p.AddEvent(kEventOther, kOtherRoomStart, 2);
    AddRoom("rm_first").AddInstance(0, 0, 0).id = 100007;
    // This room has no instances of its own, so a room start event here can only come from the
    // player carried over.
    AddRoom("rm_second");
    On(1, [](CInstance* self) {
        Say("create %d", self->id);
        Set(self, kLevelId, 41);
    });
    On(2, [](CInstance* self) {
        Say("room start %d: id %d level %g", Run_CurrentRoom(), self->id, Get(self, kLevelId));
        if (Run_CurrentRoom() == 0) {
            // Create sets 41, so reading 42 in the second room proves that the variable was kept
            // and not set up afresh.
            Set(self, kLevelId, 42);
            CallBuiltin(g_roomGoto, self, {1});
        } else {
            CallBuiltin(g_gameEnd, self);
        }
    });
    EXPECT_EQ(Run(), "create 100007\nroom start 0: id 100007 level 41\nroom start 1: id 100007 level 42\n");
}

TEST_F(FrameRun, ReEnteringAPersistentRoomKeepsItsInstancesAndRunsOnlyRoomStart) {
    Writer::Object& q = file.Objects().Add("obj_resident");
    q.AddEvent(kEventCreate, 0, 1);
    q.AddEvent(kEventOther, kOtherRoomStart, 2);
    q.AddEvent(kEventStep, 0, 3);
    Writer::Object& p = file.Objects().Add("obj_traveller");
    p.persistent = 1;
    p.AddEvent(kEventCreate, 0, 4);
    p.AddEvent(kEventOther, kOtherRoomStart, 5);
    Writer::Room& home = AddRoom("rm_home");
    // This flag belongs to the room and preserves the resident left behind, while the flag on
    // obj_traveller carries that instance from room to room.
    home.persistent = 1;
    home.AddInstance(0, 10, 0).id = 100001;
    home.AddInstance(1, 0, 0).id = 100002;
    AddRoom("rm_away");
    // Being static, the counter can be shared by handlers that capture nothing.
    static int visits = 0;
    On(1, [](CInstance* self) {
        Say("resident create");
        Set(self, kLevelId, 1);
    });
    On(2, [](CInstance* self) {
        ++visits;
        Say("resident room start: level %g x %g", Get(self, kLevelId), Get(self, g_x.id));
    });
    On(3, [](CInstance* self) {
        // Room start has already counted the visit when the first step runs. Visit 1 changes the
        // state and leaves; visit 2 ends the game.
        if (visits == 1) {
            // Both values differ from the starting ones, 1 from create and 10 from the room, so a
            // resident built again would be noticed on return.
            Set(self, kLevelId, 7);
            Set(self, g_x.id, 33);
            CallBuiltin(g_roomGoto, self, {1});
        } else {
            CallBuiltin(g_gameEnd, self);
        }
    });
    On(4, [](CInstance*) { Say("traveller create"); });
    On(5, [](CInstance* self) {
        Say("traveller room start %d", Run_CurrentRoom());
        if (Run_CurrentRoom() == 1) CallBuiltin(g_roomGoto, self, {0});
    });
    EXPECT_EQ(Run(),
              "resident create\ntraveller create\n"
              "resident room start: level 1 x 10\ntraveller room start 0\n"
              "traveller room start 1\n"
              "resident room start: level 7 x 33\ntraveller room start 0\n");
}

}  // namespace
