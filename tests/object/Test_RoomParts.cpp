/*
 * Covers the parts around rooms: timeline moments, activation, clean-up on leaving, copied rooms,
 * global code and scripts that cannot be prepared. The tests load a small game, in most cases
 * start it, and then compare either the text traced by the bound code or the counts and lists of
 * the current room. Handlers have to be bound before the code that uses them runs, which for
 * global code means before the game is prepared.
 */
#include <gtest/gtest.h>

#include <string>

#include "Files/Code/Code_Record.h"
#include "Files/Run/Run_Command.h"
#include "tests/object/Game_TestSupport.h"

using namespace test;

namespace {

// The trace includes the event context, so the expected texts check the current event's type,
// number and object along with the order of calls.
class RoomParts : public TracedGameTest {
protected:
    // Code index code traces "<what> <self id> <event type>/<event number>@<event object>".
    void TraceCode(int32_t code, const std::string& what) {
        // The label is captured by value because the handler runs long after TraceCode has
        // returned and its argument is gone.
        LoadedGame::On(code, [this, what](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
            const EventContext e = Event_GetCurrent();
            trace.Add(what + " " + std::to_string(IdOf(self)) + " " + std::to_string(e.type) + "/" +
                      std::to_string(e.number) + "@" + std::to_string(e.object));
        });
    }
};

// Timeline 3 has two moments: moment 0 at time 10 is an event running code 1, moment 1 at time 20
// names script 0.
CEvent* g_momentEvent = nullptr;
bool TimelineExists(int32_t timeline) { return timeline == 3; }
// The handler word's low bit tells its two forms apart: clear for an event's address, set for a
// script index shifted left by one. Script 0 becomes 1, which keeps it distinct from 0, the word
// for no handler.
uintptr_t MomentHandler(int32_t, int32_t moment) {
    if (moment == 0) return reinterpret_cast<uintptr_t>(g_momentEvent);
    if (moment == 1) return (uintptr_t(0) << 1) | 1;
    return 0;
}
int32_t MomentTime(int32_t, int32_t moment) { return 10 * (moment + 1); }

// Five moments are run and only two may leave a trace. Their context is the timeline's own: the
// moment's time, 10 or 20, is the event number, and the timeline index 3 stands where the object
// index normally does.
TEST_F(RoomParts, TimelineMomentsRunEventsAndScriptsAsTimelineEvents) {
    file.Scripts().Add("scr_moment").code = 2;
    file.Objects().Add("obj_a");
    file.Rooms().Add("rm");
    TraceCode(1, "event");
    TraceCode(2, "script");
    game.LoadAndPrepare(file);
    Run_GameStart();
    g_momentEvent = new CEvent();
    g_momentEvent->code = new CCode(1, 0);
    g_momentEvent->text = "";
    Timeline_SetMomentSource(TimelineMomentSource{TimelineExists, MomentHandler, MomentTime});
    CInstance* i = Command_CreateInstance(0, 0, 0);
    const std::string id = std::to_string(i->id);

    Timeline_RunMoment(i, i, 3, 0);
    Timeline_RunMoment(i, i, 3, 1);
    Timeline_RunMoment(i, i, 3, 2);  // no handler word
    Timeline_RunMoment(i, i, 4, 0);  // no such timeline
    // Room 0 is a real target, so it counts as pending; only kPendingRoomNone lifts the hold.
    Run_SetPendingRoom(0);
    Timeline_RunMoment(i, i, 3, 0);  // a room change is pending
    Run_SetPendingRoom(kPendingRoomNone);
    EXPECT_EQ(trace.Joined(), "event " + id + " 100000/10@3 script " + id + " 100000/20@3");
    EXPECT_NE(Event_GetCurrent().type, kEventTypeTimeline) << "the current event is restored";

    // The source is removed before the event is deleted, so no later lookup can hand out the freed
    // address.
    Timeline_SetMomentSource(TimelineMomentSource{});
    delete g_momentEvent;
    g_momentEvent = nullptr;
}

// An instance has to leave two places at once, the room's active list and its object's list, and
// return to both. Counting by object therefore gives 1 while one of the two instances is
// deactivated.
TEST_F(RoomParts, ActivationChangesMoveInstancesBetweenTheListsAndTheObjectLists) {
    file.Objects().Add("obj_a");
    file.Rooms().Add("rm");
    game.LoadAndPrepare(file);
    Run_GameStart();
    CRoom* room = Room_GetCurrent();
    CInstance* a = Command_CreateInstance(0, 0, 0);
    CInstance* b = Command_CreateInstance(0, 0, 0);
    a->SetDeactivated(true);
    room->ApplyActivation();
    EXPECT_EQ(room->active.count, 1);
    EXPECT_EQ(room->deactivated.first, a);
    EXPECT_FALSE(Object_Find(0)->instances.Contains(a));
    EXPECT_EQ(Command_InstanceNumber(0), 1);
    a->SetDeactivated(false);
    room->ApplyActivation();
    EXPECT_EQ(room->active.count, 2);
    EXPECT_EQ(room->deactivated.count, 0);
    EXPECT_TRUE(Object_Find(0)->instances.Contains(a));
    // The argument takes several forms: an object index above, -3 here for both instances, and an
    // instance id, which counts 1, below.
    EXPECT_EQ(Command_InstanceNumber(-3), 2);
    EXPECT_EQ(Command_InstanceNumber(b->id), 1);
}

TEST_F(RoomParts, NewFormatRoomsCleanUpTheirInstancesWhenDestroyed) {
    Writer::Object& o = file.Objects().Add("obj_a");
    o.AddEvent(kEventCleanUp, 0, 1);
    Writer::Object& keeper = file.Objects().Add("obj_keeper");
    keeper.persistent = 1;
    keeper.AddEvent(kEventCleanUp, 0, 1);
    file.Rooms().Add("rm_a");
    file.Rooms().Add("rm_b");
    TraceCode(1, "cleanup");
    game.LoadAndPrepare(file);
    Run_GameStart();
    // Set by hand after loading and starting, so the room change runs under the new number. It is
    // put back at the end because it is not part of the fixture.
    Header_SetMajorVersion(2);
    // Keeps the id, not the pointer, since the instance does not outlive the room change.
    const int32_t a = Command_CreateInstance(0, 0, 0)->id;
    Command_CreateInstance(1, 0, 0);
    SwitchRoom(1);
    EXPECT_EQ(trace.Joined(), "cleanup " + std::to_string(a) + " 12/0@0") << "not for the persistent one";
    Header_SetMajorVersion(1);
}

// Assigning copies the contents but not the name, and a source that does not exist is refused.
// Instances stay mere records until the room is entered, so the id map is still empty after the
// copy.
TEST_F(RoomParts, AssignedRoomTakesTheSourcesRecordsAndBuildsThemWhenEntered) {
    file.Objects().Add("obj_a");
    Writer::Room& source = file.Rooms().Add("rm_source");
    source.width = 321;
    source.AddInstance(0, 4, 5).id = 100007;
    file.Rooms().Add("rm_target");
    game.LoadAndPrepare(file);
    EXPECT_TRUE(Room_Assign(1, 0));
    EXPECT_FALSE(Room_Assign(1, 9));
    EXPECT_EQ(Room_Get(1)->width, 321);
    EXPECT_STREQ(Room_GetName(1), "rm_target");
    EXPECT_EQ(Instance_IdMapCount(), 0) << "no instance is made in a stored room";
    const int32_t copy = Room_Duplicate(0);
    Room_Get(copy)->AddInstanceRecord(1, 1, 0);
    EXPECT_EQ(Room_Get(copy)->storedInstances.count, 2);
    EXPECT_EQ(Room_Get(0)->storedInstances.count, 1) << "the duplicate has records of its own";
    // Makes the target the first room, so the game starts there and builds the record that came
    // from the source.
    const int32_t order[] = {1};
    Room_SetOrder(order, 1);
    Run_GameStart();
    ASSERT_NE(Instance_FindById(100007), nullptr);
    EXPECT_EQ(Instance_FindById(100007)->x, 4.0f);
}

// The run happens inside LoadAndPrepare, so no room or instance is needed, and both self and other
// are the global object.
TEST_F(RoomParts, GlobalCodeRunsOnceWithTheGlobalObject) {
    file.GlobalCode() = {3, 4};
    int32_t runs = 0;
    LoadedGame::On(3, [&](CInstance* self, CInstance* other, ScriptValue*, int32_t, ScriptValue**) {
        EXPECT_EQ(self, Code_GlobalSelf());
        EXPECT_EQ(other, self);
        ++runs;
    });
    LoadedGame::On(4, [&](CInstance*, CInstance*, ScriptValue*, int32_t, ScriptValue**) { ++runs; });
    game.LoadAndPrepare(file);
    EXPECT_EQ(Script_GlobalCodeCount(), 2);
    EXPECT_EQ(runs, 2);
}

TEST_F(RoomParts, ScriptsDoNotCompileWithoutCodeRecords) {
    file.Scripts().Add("scr_a");
    ASSERT_TRUE(game.Load(file));
    CodeLink_Free();  // neither compiled code nor bytecode
    EXPECT_FALSE(Script_Prepare());
    // The first 32 characters end after "scr", so the check covers the fixed text and the start of
    // the script's name but not the rest of the message.
    EXPECT_EQ(errors.Take().substr(0, 32), "COMPILATION ERROR in Script: scr");
    // The failure is reported by the return value and the error text; it does not ask for a quit
    // by itself.
    EXPECT_EQ(Run_GetPendingRoom(), kPendingRoomNone);
}

}  // namespace
