// Deactivation and activation of instances in a loaded game, over real frames: who is changed by
// region, object and instance; what a deactivated instance misses (events, alarms, with,
// collisions, queries); and when the room's lists follow (at the flush after the event phase).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_Game.h"
#include "Files/Function/Variable_Register.h"
#include "Files/Room/Room_With.h"
#include "Files/Run/Run_Room.h"
#include "Files/Run/Run_Step.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/motion/Motion_TestSupport.h"
#include "tests/object/Game_TestSupport.h"

using namespace test;
using fntest::CallAs;
using fntest::Row;
using fntest::Val;

namespace {

constexpr int32_t kSprite = 0;  // 16 x 16, origin at the top-left corner

// Fixture for rooms of sleeping and waking instances. The constructor makes the built-in
// functions, built-in variables and sprite 0 ready, and each test then adds objects and rooms to
// the file before it calls StartRoom.
class Activation : public TracedGameTest {
protected:
    Activation() {
        test::UseBuiltinTable();
        Variable_BuiltIn_Init();
        sprites.Add(kSprite, 16, 16);
    }

    // Starts the room; every instance but those at listed positions gets the 16 x 16 sprite.
    void StartRoom(const std::vector<int32_t>& withoutSprite = {}) {
        // Loading reads the finished file, so objects, events and room instances have to be added
        // before this point.
        game.LoadAndPrepare(file);
        Run_GameStart();
        // Sprites are given through the active list after the game start, while every placed
        // instance is still awake. An instance left bare has no box, so regions have to judge it
        // by its position.
        for (CInstance* i = Room_GetCurrent()->active.first; i; i = i->next) {
            bool bare = false;
            for (int32_t id : withoutSprite) bare = bare || id == i->id;
            if (!bare) i->SetSpriteIndex(kSprite);
        }
    }

    CInstance* At(int32_t id) { return Instance_FindById(id); }
    // The ids of the deactivated instances, in id order.
    std::vector<int32_t> Sleeping(const std::vector<int32_t>& ids) {
        std::vector<int32_t> out;
        // This reads the flag on the instance rather than the room's lists, so it shows a change
        // before the flush. It relies on the lookup by id still finding deactivated instances; an
        // id that is not found is left out.
        for (int32_t id : ids)
            if (At(id) && At(id)->deactivated) out.push_back(id);
        return out;
    }
    // The caller is passed both as self and as other; nullptr stands for a call without a calling
    // instance.
    Val Call(CInstance* self, const char* name, auto&&... a) {
        return CallAs(self, self, name, std::forward<decltype(a)>(a)...);
    }

    mtest::FakeSprites sprites;
};

}  // namespace

TEST_F(Activation, RegionsDeactivateByBoxInsideOrOutsideAndCanSpareTheCaller) {
    file.Objects().Add("obj_a");
    Writer::Room& room = file.Rooms().Add("rm");
    room.AddInstance(0, 10, 10).id = 100001;   // box 10..25: in the square (the caller)
    // The 16 pixels starting at 90 end at 90 + 16 - 1 = 105, so only part of the box lies in the
    // square and that is enough to count as inside.
    room.AddInstance(0, 90, 90).id = 100002;   // box 90..105: meets the square
    room.AddInstance(0, 150, 150).id = 100003; // wholly outside
    room.AddInstance(0, -10, 50).id = 100004;  // box -10..5: meets it across its left side
    StartRoom();
    const std::vector<int32_t> all = {100001, 100002, 100003, 100004};
    struct Case {
        bool inside, notme;
        std::vector<int32_t> sleeping;
    };
    const Case cases[] = {
        {true, true, {100002, 100004}},
        {true, false, {100001, 100002, 100004}},
        {false, false, {100003}},
        {false, true, {100003}},
    };
    // Each case starts with all four awake and puts them back that way, so the order of the cases
    // does not matter. The caller lies in the square, so notme changes the result only when the
    // inside is deactivated.
    for (const Case& c : cases) {
        Call(At(100001), "instance_deactivate_region", 0, 0, 100, 100, c.inside, c.notme);
        EXPECT_EQ(Sleeping(all), c.sleeping) << "inside " << c.inside << " notme " << c.notme;
        Run_FlushDeferred();
        // The active count follows only after the flush: in the first case two of four sleep,
        // which leaves 4 - 2 = 2.
        EXPECT_EQ(Room_GetCurrent()->active.count, int32_t(all.size() - c.sleeping.size()));
        // In the second case the caller is asleep itself, and its call still wakes everyone.
        Call(At(100001), "instance_activate_all");
        Run_FlushDeferred();
        EXPECT_EQ(Sleeping(all), std::vector<int32_t>{});
        EXPECT_EQ(Room_GetCurrent()->active.count, 4);
    }
}

TEST_F(Activation, RegionsActivateByBoxOrByPositionWithoutASprite) {
    file.Objects().Add("obj_a");
    Writer::Room& room = file.Rooms().Add("rm");
    room.AddInstance(0, -10, 50).id = 100001;  // box -10..5 meets the square
    room.AddInstance(0, -10, 60).id = 100002;  // no sprite: its position is left of it
    room.AddInstance(0, 50, 50).id = 100003;   // no sprite, inside
    StartRoom({100002, 100003});
    const std::vector<int32_t> all = {100001, 100002, 100003};
    Call(nullptr, "instance_deactivate_all", false);
    Run_FlushDeferred();
    Call(nullptr, "instance_activate_region", 0, 0, 100, 100, true);
    // 100001 starts at x = -10 but its box reaches 5, so it wakes; 100002 has the same x and no
    // box, so it stays asleep. 100003 wakes because the point 50, 50 is inside.
    EXPECT_EQ(Sleeping(all), std::vector<int32_t>{100002});
    // There is no flush since the last activation, so this also has to put to sleep the two
    // instances whose waking is still pending.
    Call(nullptr, "instance_deactivate_all", false);
    Call(nullptr, "instance_activate_region", 0, 0, 100, 100, false);
    // With inside false the choice is reversed: only 100002, wholly outside by its position,
    // wakes.
    EXPECT_EQ(Sleeping(all), (std::vector<int32_t>{100001, 100003}));
}

TEST_F(Activation, ObjectsActivateWithTheirDescendantsAndInstancesById) {
    file.Objects().Add("obj_parent");
    // The parent is given by object index, so obj_parent has to be added first to be number 0.
    file.Objects().Add("obj_child").parent = 0;
    file.Objects().Add("obj_other");
    Writer::Room& room = file.Rooms().Add("rm");
    room.AddInstance(0, 0, 0).id = 100001;
    room.AddInstance(1, 0, 0).id = 100002;
    room.AddInstance(2, 0, 0).id = 100003;
    room.AddInstance(2, 0, 0).id = 100004;
    StartRoom();
    const std::vector<int32_t> all = {100001, 100002, 100003, 100004};

    Call(At(100001), "instance_deactivate_all", true);
    EXPECT_EQ(Sleeping(all), (std::vector<int32_t>{100002, 100003, 100004})) << "notme spares the caller";
    // Object 0 covers 100001 directly and 100002 through obj_child. Only 100001 was still awake,
    // so this call completes the set.
    Call(nullptr, "instance_deactivate_object", 0);
    EXPECT_EQ(Sleeping(all), all) << "an object takes its descendants' instances";
    Run_FlushDeferred();
    // The count for the parent includes descendants, and both kinds have left the lists by now. A
    // find without a result gives -4.
    EXPECT_EQ(Call(nullptr, "instance_number", 0).real(), 0);
    EXPECT_EQ(Call(nullptr, "instance_find", 2, 0).real(), -4);

    Call(nullptr, "instance_activate_object", 0);
    EXPECT_EQ(Sleeping(all), (std::vector<int32_t>{100003, 100004}));
    // This number is an instance id, not an object index, so 100003 of the same object stays
    // asleep.
    Call(nullptr, "instance_activate_object", 100004);
    EXPECT_EQ(Sleeping(all), std::vector<int32_t>{100003});
    Run_FlushDeferred();
    EXPECT_EQ(Call(nullptr, "instance_find", 2, 0).real(), 100004) << "the sleeping first instance is skipped";
    // The two are 100001 of the parent itself and 100002 of its child.
    EXPECT_EQ(Call(nullptr, "instance_number", 0).real(), 2);

    // An active caller is still listed for the flush, with nothing to change.
    Instance_PendingActivations().Clear();
    // The target -1 means the calling instance. The pending list was emptied just before, so the
    // count of 1 comes from this call alone.
    Call(At(100001), "instance_activate_object", -1);
    EXPECT_EQ(Instance_PendingActivations().count, 1);
    EXPECT_FALSE(At(100001)->deactivated);
    Run_FlushDeferred();

    // Names of nothing change nothing.
    for (int32_t target : {-4, 77, 123456}) {
        // The room has only objects 0 to 2 and ids 100001 to 100004, so 77 and 123456 match
        // neither, and -4 means no instance.
        Call(nullptr, "instance_activate_object", target);
        Call(nullptr, "instance_deactivate_object", target);
    }
    EXPECT_EQ(Sleeping(all), std::vector<int32_t>{100003});
}

TEST_F(Activation, SpecialRegionsKeepAndAlwaysListsByObjectAncestorOrId) {
    file.Objects().Add("obj_parent");
    file.Objects().Add("obj_child").parent = 0;
    file.Objects().Add("obj_other");
    Writer::Room& room = file.Rooms().Add("rm");
    room.AddInstance(1, 10, 10).id = 100001;    // inside, kept through its parent
    room.AddInstance(2, 20, 20).id = 100002;    // inside
    room.AddInstance(2, 30, 30).id = 100003;    // inside, kept by id
    room.AddInstance(2, 500, 500).id = 100004;  // outside, but always
    StartRoom();
    const std::vector<int32_t> all = {100001, 100002, 100003, 100004};
    // One list may mix object indices and instance ids: 0 spares 100001, whose object has object 0
    // as its parent, and 100003 is spared by its own id.
    Row keep({0, 100003});
    Row always({100004});
    Call(nullptr, "instance_deactivate_region_special", 0, 0, 100, 100, true, false, keep.Arg(), always.Arg());
    // 100002 is inside and in no list, so it sleeps. 100004 is far outside at 500, 500 and sleeps
    // only because the second list names it.
    EXPECT_EQ(Sleeping(all), (std::vector<int32_t>{100002, 100004}));
    Call(nullptr, "instance_activate_all");
    // Lists that are not arrays count as empty.
    Call(nullptr, "instance_deactivate_region_special", 0, 0, 100, 100, true, false, 0, "x");
    // With both lists empty the region alone decides: the three inside sleep, and 100004 stays
    // awake.
    EXPECT_EQ(Sleeping(all), (std::vector<int32_t>{100001, 100002, 100003}));
}

TEST_F(Activation, SleepingInstancesMissEventsAlarmsWithAndCollisionsUntilWoken) {
    Writer::Object& a = file.Objects().Add("obj_a");
    // The last argument is the code number that TraceCode ties to a word below. For the collision
    // event the middle argument is the index of the other object, here obj_b.
    a.AddEvent(kEventStep, 0, 1);
    a.AddEvent(kEventAlarm, 0, 2);
    a.AddEvent(kEventCollision, 1, 3);
    file.Objects().Add("obj_b");
    Writer::Room& room = file.Rooms().Add("rm");
    room.AddInstance(0, 0, 0).id = 100001;
    room.AddInstance(1, 4, 4).id = 100002;  // overlapping boxes
    TraceCode(1, "step");
    TraceCode(2, "alarm");
    TraceCode(3, "hit");
    StartRoom();
    CInstance* sleeper = At(100001);
    sleeper->SetAlarm(0, 2);

    Call(nullptr, "instance_deactivate_object", 100001);
    EXPECT_EQ(Call(nullptr, "instance_exists", 100001).real(), 0) << "queries see the change at once";
    EXPECT_EQ(Room_GetCurrent()->active.count, 2) << "the room's lists wait for the flush";
    // Four steps are more than the alarm's 2, so an alarm that kept counting would have fired and
    // shown up in the trace.
    for (int k = 0; k < 4; ++k) Run_Step();
    EXPECT_EQ(trace.Joined(), "") << "no step, alarm or collision event while asleep";
    EXPECT_EQ(sleeper->GetAlarm(0), 2) << "the alarm is frozen";
    EXPECT_EQ(Room_GetCurrent()->active.count, 1);
    // The caller asks at its own position, where the sleeper's box overlaps it, so only the sleep
    // can explain the missing result. The point 1, 1 below likewise lies in the sleeper's box.
    EXPECT_EQ(Call(At(100002), "instance_place", 4, 4, 0).real(), -4);
    EXPECT_EQ(Call(nullptr, "collision_point", 1, 1, 0, false, false).real(), -4);

    CInstance* self = At(100002);
    CInstance* other = nullptr;
    WithIterator with;
    // Each With_Begin is paired with a With_End, even when it found nothing to visit. The object
    // and the instance id are tried in turn, since either can name the sleeper.
    EXPECT_EQ(With_Begin(&with, &self, &other, 0), 0) << "with finds no instance of a sleeping object";
    With_End(&with, &self, &other);
    EXPECT_EQ(With_Begin(&with, &self, &other, 100001), 0);
    With_End(&with, &self, &other);

    // No explicit flush follows, yet the next step already runs the woken instance's events.
    Call(nullptr, "instance_activate_object", 0);
    Run_Step();
    // The alarm still stood at 2, so this step only brings it to 1. It fires in the next step,
    // ahead of that step's step event.
    EXPECT_EQ(trace.Joined(), "step 100001 hit 100001");
    Run_Step();
    EXPECT_EQ(trace.Joined(), "step 100001 hit 100001 alarm 100001 step 100001 hit 100001")
        << "the alarm goes on from where it stopped";
}

TEST_F(Activation, InstanceIdGetWalksTheRoomsActiveList) {
    file.Objects().Add("obj_a");
    Writer::Room& room = file.Rooms().Add("rm");
    room.AddInstance(0, 0, 0).id = 100001;
    room.AddInstance(0, 0, 0).id = 100002;
    StartRoom();
    EXPECT_EQ(Call(nullptr, "instance_id_get", 0).real(), 100001);
    EXPECT_EQ(Call(nullptr, "instance_id_get", 1).real(), 100002);
    EXPECT_EQ(Call(nullptr, "instance_id_get", 2).real(), -4);
    // An index on either side of the list gives -4 rather than wrapping or failing.
    EXPECT_EQ(Call(nullptr, "instance_id_get", -1).real(), -4);
}

TEST_F(Activation, BeforeTheFlushEachInstanceIsFoundOnceHoweverOftenItChanged) {
    file.Objects().Add("obj_a");
    Writer::Room& room = file.Rooms().Add("rm");
    room.AddInstance(0, 0, 0).id = 100001;
    room.AddInstance(0, 0, 0).id = 100002;
    room.AddInstance(0, 0, 0).id = 100003;
    StartRoom();
    CInstance* self = At(100001);
    // The caller is deactivated and activated again: listed twice, and in its object's lists.
    Call(self, "instance_deactivate_all", true);
    EXPECT_EQ(Call(self, "instance_find", 0, 0).real(), 100001);
    // The caller is the only one awake, so a second match here would be the same instance counted
    // twice.
    EXPECT_EQ(Call(self, "instance_find", 0, 1).real(), -4);
    // The flush moves the other two to the deactivated list, so the next part starts from there
    // and not from a pending change.
    Run_FlushDeferred();
    // Woken twice in one event, from the deactivated list.
    Call(self, "instance_activate_all");
    Call(self, "instance_activate_object", 0);
    const double found[] = {Call(self, "instance_find", 0, 0).real(), Call(self, "instance_find", 0, 1).real(),
                            Call(self, "instance_find", 0, 2).real(), Call(self, "instance_find", 0, 3).real()};
    EXPECT_EQ(found[0], 100001);
    // The test leaves the order of the two woken instances open and checks their sum, 200005. The
    // -4 in the fourth place shows that nobody was listed twice.
    EXPECT_EQ(found[1] + found[2], 100002 + 100003);
    EXPECT_EQ(found[3], -4);
    Run_FlushDeferred();
    EXPECT_EQ(Call(self, "instance_find", 0, 3).real(), -4);
    EXPECT_EQ(Room_GetCurrent()->active.count, 3);
}
