/*
 * Drives small complete games through the runner's commands and builtins and checks what becomes
 * of instances, objects, scripts and the pending room. A test first adds its objects and scripts
 * to file, then calls Start, which loads the file and begins the game in its single room, and
 * creates instances after that. Results are read from the trace written by event code, from
 * captured errors and from the instance and object lists. Two delays shape the checks: a destroyed
 * instance stays marked until DeleteMarkedInstances, and a changed one reaches its new object's
 * list at Run_ApplyObjectChanges.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Code/Code_Function.h"
#include "Files/Room/Room_With.h"
#include "Files/Function/Function_Game.h"
#include "Files/Function/Function_Misc.h"
#include "Files/Object/Instance_Iterator.h"
#include "Files/Run/Run_Command.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/object/Game_TestSupport.h"
#include "tests/support/TestIsolation.h"

using namespace test;
using fntest::Val;

namespace {

using fntest::CallAs;

// The base class supplies file, game, trace and errors. Whatever a test adds to file must be there
// before Start, because Start is where the file is loaded.
class InstanceLifecycle : public TracedGameTest {
protected:
    InstanceLifecycle() {
        test::UseBuiltinTable();
    }

    // Object 0 "obj_a", whose destroy and clean-up events trace "destroy" and "cleanup".
    void AddDestroyingObject() {
        Writer::Object& o = file.Objects().Add("obj_a");
        // The last argument is the code index, and it ties the event to a trace word: code 1 is
        // run by the destroy event and writes "destroy", code 2 by the clean-up event and writes
        // "cleanup".
        o.AddEvent(kEventDestroy, 0, 1);
        o.AddEvent(kEventCleanUp, 0, 2);
        TraceCode(1, "destroy");
        TraceCode(2, "cleanup");
    }

    // Loads the file with one empty room and starts the game in it.
    void Start() {
        file.Rooms().Add("rm");
        game.LoadAndPrepare(file);
        Run_GameStart();
        // ASSERT_NE returns from the function it stands in, so it needs a void function and ends
        // Start, not the calling test.
        ASSERT_NE(Room_GetCurrent(), nullptr);
    }
};

// Runs a with block over target and returns the ids in visiting order. It works on copies of self
// and other, so that the two checks at the end can compare what With_End restored with what the
// caller passed.
std::vector<int32_t> Visit(int32_t target, CInstance* self, CInstance* other) {
    std::vector<int32_t> seen;
    WithIterator it;
    CInstance* s = self;
    CInstance* o = other;
    if (With_Begin(&it, &s, &o, target) > 0) {
        // With_Begin has already put the first instance into s, so the body runs before the first
        // With_Next; a plain while loop would lose that instance.
        do {
            seen.push_back(IdOf(s));
        } while (With_Next(&it, &s));
    }
    // Also called when With_Begin found nothing, since self and other must be back at their old
    // values in that case too.
    With_End(&it, &s, &o);
    EXPECT_EQ(s, self);
    EXPECT_EQ(o, other);
    return seen;
}

TEST_F(InstanceLifecycle, DestroyingTwiceRunsDestroyAndCleanUpOnce) {
    AddDestroyingObject();
    Start();
    CInstance* i = Command_CreateInstance(0, 1, 2);
    ASSERT_NE(i, nullptr);
    // Destroying marks the instance but does not free it, so i may be destroyed again and read
    // until the sweep below. Only the first call runs events: one "destroy" and one "cleanup" come
    // out of three calls.
    Command_DestroyInstance(i);
    Command_DestroyInstance(i);
    CallAs(i, i, "instance_destroy");
    EXPECT_EQ(trace.Joined(), "destroy " + std::to_string(i->id) + " cleanup " + std::to_string(i->id));
    EXPECT_TRUE(i->marked);
    EXPECT_EQ(Instance_DestroyedCount(), 1);
    EXPECT_EQ(CallAs(nullptr, nullptr, "instance_exists", 0).real(), 0) << "a marked instance is skipped";
    // The sweep is what takes the instance out of the id map and out of its object's list; both
    // counts fall to 0 here.
    Room_GetCurrent()->DeleteMarkedInstances();
    EXPECT_EQ(Instance_IdMapCount(), 0);
    EXPECT_EQ(Object_Find(0)->instances.count, 0);
}

TEST_F(InstanceLifecycle, DestroyWithoutEventsRunsOnlyTheCleanUp) {
    AddDestroyingObject();
    Start();
    CInstance* a = Command_CreateInstance(0, 0, 0);
    CInstance* b = Command_CreateInstance(0, 0, 0);
    // The first 0 names the object, so both of its instances go; the second 0 turns the destroy
    // event off. Clean-up still runs for each, the older instance first.
    CallAs(nullptr, nullptr, "instance_destroy", 0, 0);
    EXPECT_EQ(trace.Joined(), "cleanup " + std::to_string(a->id) + " cleanup " + std::to_string(b->id));
    EXPECT_TRUE(a->marked && b->marked);
}

// The room frees what was marked in any of the ways an instance gets marked, and nothing else;
// with nothing marked since the last sweep there is nothing to walk.
TEST_F(InstanceLifecycle, EveryWayOfMarkingIsFreedByTheNextSweep) {
    AddDestroyingObject();
    Start();
    CRoom* room = Room_GetCurrent();
    // One way of marking an instance, with the text that names it when a check fails. The lambdas
    // capture nothing, which lets them convert to plain function pointers.
    struct Route {
        const char* what;
        void (*mark)(CInstance*);
    };
    const Route routes[] = {
        {"destroyed", [](CInstance* i) { Command_DestroyInstance(i); }},
        {"destroyed without events", [](CInstance* i) { CallAs(i, i, "instance_destroy", -1, 0); }},
        {"copied from a marked state", [](CInstance* i) {
             // CopyFrom also takes over the id, so the source gets the id and object of i. With
             // another id, the lookup of goneId after the sweep would no longer be about this
             // instance.
             CInstance marked(i->x, i->y, i->id, i->object_index, false);
             marked.marked = 1;
             i->CopyFrom(&marked, false);
         }},
    };
    for (const Route& r : routes) {
        CInstance* kept = Command_CreateInstance(0, 0, 0);
        CInstance* gone = Command_CreateInstance(0, 0, 0);
        // The ids are kept aside because the sweep frees gone, after which its fields may not be
        // read.
        const int32_t keptId = kept->id, goneId = gone->id;
        // Sweeping before the mark brings the count to 0, so a count above 0 afterwards can come
        // only from this route.
        room->DeleteMarkedInstances();
        EXPECT_EQ(Instance_MarkedCount(), 0) << r.what;
        r.mark(gone);
        EXPECT_GT(Instance_MarkedCount(), 0) << r.what;
        room->DeleteMarkedInstances();
        EXPECT_EQ(Instance_FindById(goneId), nullptr) << r.what;
        EXPECT_EQ(Instance_FindById(keptId), kept) << r.what;
        int32_t listed = 0;
        // Adds 1 for each active instance that carries the id of the freed one; the id is compared
        // and gone itself is not touched.
        for (CInstance* i = room->active.first; i; i = i->next) listed += i->id == goneId;
        EXPECT_EQ(listed, 0) << r.what;
        // Removes the survivor too, so the next route starts without instances from this one.
        Command_DestroyInstance(kept);
        room->DeleteMarkedInstances();
    }
}

TEST_F(InstanceLifecycle, InstanceChangeWaitsForTheFlushWhileInstanceNumberAlreadyCounts) {
    Writer::Object& from = file.Objects().Add("obj_from");
    from.AddEvent(kEventDestroy, 0, 1);
    Writer::Object& to = file.Objects().Add("obj_to");
    to.depth = -5;
    to.AddEvent(kEventCreate, 0, 2);
    TraceCode(1, "destroy");
    TraceCode(2, "create");
    Start();
    CInstance* i = Command_CreateInstance(0, 0, 0);
    trace.Clear();

    // The arguments are the new object and whether to run events. The old object's destroy code
    // runs first, then the new object's create code, both under the same instance id.
    CallAs(i, i, "instance_change", 1, 1);
    EXPECT_EQ(trace.Joined(), "destroy " + std::to_string(i->id) + " create " + std::to_string(i->id));
    EXPECT_EQ(i->object_index, 1) << "the instance answers to its new object at once";
    EXPECT_EQ(i->depth, -5.0f);
    EXPECT_TRUE(Object_Find(0)->instances.Contains(i)) << "the lists change at the flush";
    EXPECT_FALSE(Object_Find(1)->instances.Contains(i));
    // Object 1's list is still empty here, so the 1 comes from counting the pending change as
    // well.
    EXPECT_EQ(CallAs(i, i, "instance_number", 1).real(), 1);
    EXPECT_EQ(Visit(1, nullptr, nullptr), std::vector<int32_t>{i->id}) << "with finds it through the pending list";

    CallAs(i, i, "instance_change", 1, 1);
    EXPECT_EQ(Instance_PendingObjectChanges().count, 1) << "changing into the same object does nothing";

    // The flush moves the instance from list 0 to list 1 and clears pending_old_object. The count
    // for object 1 stays 1, so the instance is not counted both as pending and as listed.
    Run_ApplyObjectChanges();
    EXPECT_FALSE(Object_Find(0)->instances.Contains(i));
    EXPECT_TRUE(Object_Find(1)->instances.Contains(i));
    EXPECT_EQ(CallAs(i, i, "instance_number", 1).real(), 1);
    EXPECT_EQ(CallAs(i, i, "instance_number", 0).real(), 0);
    EXPECT_EQ(i->pending_old_object, nullptr);
}

TEST_F(InstanceLifecycle, TwoChangesBeforeTheFlushMoveTheInstanceOnce) {
    file.Objects().Add("obj_a");
    file.Objects().Add("obj_b");
    file.Objects().Add("obj_c");
    Start();
    CInstance* i = Command_CreateInstance(0, 0, 0);
    // The lists still hold the instance under object 0 when the second change comes. The flush
    // must therefore take it from 0 straight to 2; an entry left under object 1 would show as a
    // count of 1 there.
    Command_ChangeInstance(i, 1, false);
    Command_ChangeInstance(i, 2, false);
    Run_ApplyObjectChanges();
    EXPECT_EQ(Object_Find(0)->instances.count, 0);
    EXPECT_EQ(Object_Find(1)->instances.count, 0);
    EXPECT_EQ(Object_Find(2)->instances.count, 1);
}

TEST_F(InstanceLifecycle, WithOverAllInstancesVisitsTheNewestFirst) {
    file.Objects().Add("obj_a");
    file.Objects().Add("obj_b").parent = 0;
    Start();
    CInstance* a = Command_CreateInstance(0, 0, 0);
    CInstance* b = Command_CreateInstance(1, 0, 0);
    CInstance* c = Command_CreateInstance(0, 0, 0);
    // Visit gets a as self and b as other, which fixes the special targets: -3 is every instance,
    // -1 is self and gives a, -2 is other and gives b, -4 is nobody. Numbers from 0 up are object
    // indexes, here 0 to 1, and instance ids are accepted as well.
    EXPECT_EQ(Visit(-3, a, b), (std::vector<int32_t>{c->id, b->id, a->id}));
    EXPECT_EQ(Visit(0, a, b), (std::vector<int32_t>{c->id, b->id, a->id})) << "an object with its descendants";
    EXPECT_EQ(Visit(1, a, b), std::vector<int32_t>{b->id});
    EXPECT_EQ(Visit(b->id, a, c), std::vector<int32_t>{b->id});
    EXPECT_EQ(Visit(-1, a, b), std::vector<int32_t>{a->id});
    EXPECT_EQ(Visit(-2, a, b), std::vector<int32_t>{b->id});
    EXPECT_EQ(Visit(-4, a, b), std::vector<int32_t>{});
    EXPECT_EQ(Visit(7, a, b), std::vector<int32_t>{}) << "no such object";

    // Inside the block self is the instance and other the old self; the list is fixed at the start.
    WithIterator it;
    CInstance* self = a;
    CInstance* other = nullptr;
    // With other null, target -2 still counts as one visit: self becomes null inside the block and
    // other becomes the old self.
    ASSERT_EQ(With_Begin(&it, &self, &other, -2), 1);
    EXPECT_EQ(self, nullptr);
    EXPECT_EQ(other, a);
    With_End(&it, &self, &other);

    self = a;
    std::vector<int32_t> seen;
    // Three instances are collected before the first pass. Each pass then destroys a and creates a
    // new instance, yet the visits stay c, b, a: a is still reached although it was marked during
    // the first pass, and the new ones are not.
    ASSERT_EQ(With_Begin(&it, &self, &other, -3), 3);
    do {
        seen.push_back(self->id);
        Command_DestroyInstance(a);
        Command_CreateInstance(0, 0, 0);
    } while (With_Next(&it, &self));
    With_End(&it, &self, &other);
    EXPECT_EQ(seen, (std::vector<int32_t>{c->id, b->id, a->id}));

    EXPECT_EQ(Visit(a->id, nullptr, nullptr), std::vector<int32_t>{}) << "a destroyed instance is not visited";
}

TEST_F(InstanceLifecycle, IteratorVisitsDescendantsPendingAndDeactivatedInstances) {
    file.Objects().Add("obj_parent");
    file.Objects().Add("obj_child").parent = 0;
    file.Objects().Add("obj_other");
    Start();
    CInstance* p = Command_CreateInstance(0, 0, 0);
    CInstance* c = Command_CreateInstance(1, 0, 0);
    CInstance* o = Command_CreateInstance(2, 0, 0);
    // No flush follows, so o is still in object 2's list and can be found under object 0 only
    // through the pending changes.
    Command_ChangeInstance(o, 0, false);
    c->SetDeactivated(true);
    // Applies the deactivation requested on the line above, so that the checks below see c as a
    // deactivated instance.
    Room_GetCurrent()->ApplyActivation();
    auto ids = [&](int32_t target, bool withDeactivated) {
        std::vector<int32_t> seen;
        CInstanceIterator it;
        it.Init(target, p, o, withDeactivated);
        // The comma expression steps first and then reads the new current instance; a null one
        // ends the loop.
        for (CInstance* i = it.Current(); i; it.Next(), i = it.Current()) seen.push_back(i->id);
        return seen;
    };
    // Object 0's own p comes before the pending o. With deactivated instances included, c follows
    // last, found as an instance of the child object.
    EXPECT_EQ(ids(0, false), (std::vector<int32_t>{p->id, o->id}));
    EXPECT_EQ(ids(0, true), (std::vector<int32_t>{p->id, o->id, c->id}));
    EXPECT_EQ(ids(-1, false), std::vector<int32_t>{p->id});
    EXPECT_EQ(ids(-2, false), std::vector<int32_t>{o->id});
    // The iterator goes from oldest to newest here, the reverse of the order in which with visits
    // its instances.
    EXPECT_EQ(ids(-3, false), (std::vector<int32_t>{p->id, o->id}));
    // An instance id finds c even without asking for deactivated instances; only the searches by
    // object and over all leave it out.
    EXPECT_EQ(ids(c->id, false), std::vector<int32_t>{c->id});
    EXPECT_EQ(ids(-4, false), std::vector<int32_t>{});
    // instance_find counts from 0 through the same sequence, p then o. Index 2 is past the end
    // because c is deactivated, and the answer is -4.
    EXPECT_EQ(CallAs(nullptr, nullptr, "instance_find", 0, 1).real(), o->id);
    EXPECT_EQ(CallAs(nullptr, nullptr, "instance_find", 0, 2).real(), -4);
}

TEST_F(InstanceLifecycle, ScriptCallConsumesItsArguments) {
    file.Scripts().Add("scr_first");
    file.Scripts().Add("scr_echo");  // code index 1
    file.Scripts().Add("scr_first");
    int32_t seenCount = -1;
    std::string seenText;
    // Stands in for the body of code index 1, which belongs to scr_echo. It returns its first
    // argument by copying it into result, and records what Script_GetArguments reports during the
    // call.
    LoadedGame::On(1, [&](CInstance*, CInstance*, ScriptValue* result, int32_t argc, ScriptValue** args) {
        ScriptValue* current = nullptr;
        seenCount = Script_GetArguments(&current);
        EXPECT_EQ(argc, 2);
        seenText = Text(*args[0]);
        Value_CopyAssign(result, args[0]);
    });
    Start();
    EXPECT_EQ(Script_Find("scr_first"), 2) << "the highest index of the name";
    EXPECT_EQ(Script_Find("SCR_FIRST"), -1);
    EXPECT_STREQ(Script_GetName(-1), "<undefined>");
    EXPECT_STREQ(Script_GetName(3), "<undefined>");

    ScriptValue text = String("hello");
    ScriptValue args[2] = {Undefined(), Real(4)};
    Value_CopyAssign(&args[0], &text);
    // One reference is held by text and one by args[0]. The script's copy into result makes three,
    // and Script_Run releasing the argument brings it back to two.
    ASSERT_EQ(text.str->refCount, 2);
    ScriptValue result = Undefined();
    // Script_Run takes over the argument values: both entries of args are undefined afterwards, so
    // the caller has nothing left to free in them.
    EXPECT_TRUE(Script_Run(1, nullptr, nullptr, 2, &result, args));
    EXPECT_EQ(seenCount, 2);
    EXPECT_EQ(seenText, "hello");
    EXPECT_EQ(Value_Kind(&args[0]), uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Value_Kind(&args[1]), uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(text.str->refCount, 2) << "the argument's reference went, the result holds one";
    Value_Free(&result);
    EXPECT_EQ(text.str->refCount, 1);
    EXPECT_EQ(Script_GetArguments(nullptr), 0) << "the caller's arguments are back";
    // Only indexes 0 to 2 exist; a missing script makes Script_Run return false.
    EXPECT_FALSE(Script_Run(5, nullptr, nullptr, 0, &result, nullptr));

    // script_execute copies its arguments, so the caller's stay.
    Val viaBuiltin = CallAs(nullptr, nullptr, "script_execute", 1, "again", 2);
    EXPECT_EQ(viaBuiltin.text(), "again");
    EXPECT_EQ(CallAs(nullptr, nullptr, "script_get_text", 1).text(), "");
    EXPECT_EQ(CallAs(nullptr, nullptr, "script_exists", 3).real(), 0);
    CallAs(nullptr, nullptr, "script_execute", 9);
    EXPECT_EQ(errors.Take(), "Trying to execute non-existing script.");
    Value_Free(&text);
}

TEST_F(InstanceLifecycle, ScriptExecutePassesAtMostFifteenArguments) {
    file.Scripts().Add("scr_count");
    int32_t seen = -1;
    LoadedGame::On(0, [&](CInstance*, CInstance*, ScriptValue*, int32_t argc, ScriptValue**) { seen = argc; });
    Start();
    // The 0 picks the script and twenty values follow it. The script sees an argc of 15, so the
    // last five are dropped.
    CallAs(nullptr, nullptr, "script_execute", 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
           20);
    EXPECT_EQ(seen, 15);
}

TEST_F(InstanceLifecycle, GoingToAMissingRoomIsFatal) {
    Start();
    // Room 0 is the only room. Asking for room 5 reports an error and leaves the quit request as
    // the pending room.
    CallAs(nullptr, nullptr, "room_goto", 5);
    EXPECT_EQ(Run_GetPendingRoom(), kPendingRoomQuit);
    EXPECT_EQ(errors.Take(), "Unexisting room number: 5");
    // Room 0 is both the first and the last room, so the moves in both directions fail.
    CallAs(nullptr, nullptr, "room_goto_next");
    EXPECT_EQ(errors.Take(), "Moving to next room after the last room.");
    CallAs(nullptr, nullptr, "room_goto_previous");
    EXPECT_EQ(errors.Take(), "Moving to previous room before the first room.");
    // A restart simply requests the current room, index 0, again. It replaces the earlier quit
    // request and reports nothing.
    CallAs(nullptr, nullptr, "room_restart");
    EXPECT_EQ(Run_GetPendingRoom(), 0);
    EXPECT_EQ(errors.Take(), "");
    EXPECT_EQ(CallAs(nullptr, nullptr, "room_next", 0).real(), -1);
    EXPECT_EQ(CallAs(nullptr, nullptr, "room_previous", 999).real(), -1);
    CallAs(nullptr, nullptr, "game_end");
    EXPECT_EQ(Run_GetPendingRoom(), kPendingRoomEnd);
    CallAs(nullptr, nullptr, "game_restart");
    EXPECT_EQ(Run_GetPendingRoom(), kPendingRoomRestart);
    EXPECT_EQ(CallAs(nullptr, nullptr, "transition_exists", 0).real(), -1);
    // Withdraws the restart request left by game_restart, so the test ends with no room pending.
    Run_SetPendingRoom(kPendingRoomNone);
}

TEST_F(InstanceLifecycle, CreatingAnInstanceOfAMissingObjectIsReportedAndTheGameGoesOn) {
    file.Objects().Add("obj_a").depth = 3;
    Start();
    // Unlike a missing room, a missing object leaves no pending room: the call returns -1, the
    // error is reported and the game continues.
    EXPECT_EQ(CallAs(nullptr, nullptr, "instance_create", 1, 2, 7).real(), -1);
    EXPECT_EQ(errors.Take(), "Creating instance for non-existing object: 7");
    EXPECT_EQ(Run_GetPendingRoom(), kPendingRoomNone);
    // The arguments are x, y, depth and object. The given depth -30 must win over the object's own
    // depth of 3.
    const Val made = CallAs(nullptr, nullptr, "instance_create_depth", 1, 2, -30, 0);
    CInstance* i = Instance_FindById(int32_t(made.real()));
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->depth, -30.0f);
    EXPECT_TRUE(i->created);
    // The answer is -4 here, not the -1 that instance_create gives for a missing object.
    EXPECT_EQ(CallAs(nullptr, nullptr, "instance_create_layer", 0, 0, 3, 0).real(), -4);
    CallAs(i, i, "instance_change", 9, 1);
    EXPECT_EQ(errors.Take(), "Asking to change into non-existing object: 9");
    CallAs(i, i, "instance_sprite", 4);
    EXPECT_EQ(errors.Take(), "Setting instance to non-existing sprite: 4");
    // The copy is an instance of its own with its own id, but takes over the depth -30 instead of
    // falling back to the object's 3.
    const Val copy = CallAs(i, i, "instance_copy", 0);
    CInstance* c = Instance_FindById(int32_t(copy.real()));
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, i);
    EXPECT_EQ(c->depth, -30.0f);
}

TEST_F(InstanceLifecycle, EventBuiltinsRunEventsOfTheCallersObject) {
    Writer::Object& base = file.Objects().Add("obj_base");
    base.AddEvent(kEventOther, kOtherUser0 + 3, 3);
    base.AddEvent(kEventStep, 2, 4);
    Writer::Object& top = file.Objects().Add("obj_top");
    top.parent = 0;
    top.AddEvent(kEventStep, 2, 5);
    // Code 5 overrides the step event in obj_top and does nothing but call event_inherited, so a
    // traced "base end step" proves that the parent's code 4 was reached.
    LoadedGame::On(5, [](CInstance* self, CInstance* other, ScriptValue*, int32_t, ScriptValue**) {
        CallAs(self, other, "event_inherited");
    });
    TraceCode(3, "user3");
    TraceCode(4, "base end step");
    Start();
    CInstance* i = Command_CreateInstance(1, 0, 0);
    trace.Clear();
    // User event 3 is event type kEventOther with number kOtherUser0 + 3. Only obj_base defines
    // it, so it is found through the parent.
    CallAs(i, i, "event_user", 3);
    CallAs(i, i, "event_perform", kEventStep, 2);
    // Names object 0 outright instead of starting from the caller's object. The code still runs as
    // i, which is why the trace shows the same id three times.
    CallAs(i, i, "event_perform_object", 0, kEventOther, kOtherUser0 + 3);
    const std::string id = std::to_string(i->id);
    EXPECT_EQ(trace.Joined(), "user3 " + id + " base end step " + id + " user3 " + id);
}

TEST_F(InstanceLifecycle, ObjectDeletionLeavesNoPointerToItsRecord) {
    file.Objects().Add("obj_grand");
    file.Objects().Add("obj_parent").parent = 0;
    file.Objects().Add("obj_child").parent = 1;
    Start();
    CInstance* p = Command_CreateInstance(1, 0, 0);
    CInstance* c = Command_CreateInstance(2, 0, 0);
    // The descendants include grandchildren: obj_parent and obj_child make 2.
    EXPECT_EQ(Object_Find(0)->descendants.count, 2);
    // Deleting the middle object cuts the chain on both sides. The child loses its parent, and
    // obj_grand loses both descendants, since it reached obj_child only through the deleted one.
    // Index 2 keeps its meaning because the count is not reduced.
    EXPECT_TRUE(Object_Delete(1));
    EXPECT_FALSE(Object_Exists(1));
    EXPECT_EQ(p->object, nullptr);
    EXPECT_EQ(Object_Find(2)->parent, nullptr);
    EXPECT_EQ(Object_Find(0)->descendants.count, 0);
    EXPECT_EQ(Object_Count(), 3) << "the count stays";
    // p has no object any more, so destroying and sweeping it also checks that both steps cope
    // with a null object pointer.
    Command_DestroyInstance(c);
    Command_DestroyInstance(p);
    Room_GetCurrent()->DeleteMarkedInstances();
    EXPECT_EQ(Object_Find(2)->instances.count, 0);
}

}  // namespace
