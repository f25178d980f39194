/*
 * Exercises how objects get their events: the search up the parent chain, the dispatch state
 * around a running handler, the per-event object lists and collision pairs, and the loading of
 * object records. A test describes its objects in a writer, loads the result as a game, then fires
 * events whose code indices are bound to lambdas that note what they see. Objects are numbered in
 * the order they are added, and parents and collision targets are given as those numbers. The
 * current event, its nesting depth, the relative flag and the pending room sit behind free
 * functions, so handlers and tests read and change the same state.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Files/Base/GameData.h"
#include "Files/Run/Run_Step.h"
#include "tests/object/Game_TestSupport.h"

using namespace test;

namespace {

// Members are destroyed after the destructor's body has run, so a room made by hand is deleted
// while the loaded game still exists.
class ObjectEvents : public ::testing::Test {
protected:
    ScriptErrorCapture errors;
    LoadedGame game;
    Writer::CGameDataWriter file;

    // A room of the test's own, current, to hold instances made by hand.
    CRoom* MakeCurrentRoom() {
        // Call this at most once in a test: m_room holds a single room, and only the one it holds
        // last is deleted. The fixture owns the room, so the test must not delete it.
        m_room = new CRoom();
        Room_SetCurrent(m_room);
        return m_room;
    }
    ~ObjectEvents() override {
        // The current room is cleared before the delete so that nothing can reach the freed room
        // through it. A test that made no room deletes a null pointer, which does nothing.
        Room_SetCurrent(nullptr);
        delete m_room;
    }

private:
    CRoom* m_room = nullptr;
};

// Three generations, 0 to 2, where only 0 and 1 have a step event. The event fired on an instance
// of object 2 must report object 1, the owner of the table that held it, because a handler needs
// the owner to continue the search above itself. Had it reported 2, the inherited call would go to
// parent 1 again and never reach 0.
TEST_F(ObjectEvents, ChildWithoutStepEventRunsItsParentsWithTheParentAsEventObject) {
    file.Objects().Add("obj_grand").AddEvent(kEventStep, 0, 1);
    Writer::Object& parent = file.Objects().Add("obj_parent");
    parent.parent = 0;
    parent.AddEvent(kEventStep, 0, 2);
    file.Objects().Add("obj_child").parent = 1;
    game.LoadAndPrepare(file);

    Trace trace;
    // The lambdas capture locals by reference, so events may fire only while the test body is
    // running.
    LoadedGame::On(1, [&](CInstance*, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
        trace.Add("grand@" + std::to_string(Event_GetCurrent().object));
    });
    LoadedGame::On(2, [&](CInstance* self, CInstance* other, ScriptValue*, int32_t, ScriptValue**) {
        const EventContext e = Event_GetCurrent();
        trace.Add("parent@" + std::to_string(e.object) + " type " + std::to_string(e.type));
        // Inherited from here, the search goes on from the grandparent.
        const EventContext c = Event_GetCurrent();
        // Starts from the event's owner, not from the instance's object: with owner 1 the parent
        // is 0, whose handler then adds "grand@0". Object 0 has no parent, so the same lines there
        // would stop at the Object_Exists check.
        if (const CObject* o = Object_Find(c.object); o && Object_Exists(o->parentIndex))
            PerformEvent_IfAllowed(self, other, o->parentIndex, c.type, c.number);
    });

    CRoom* room = MakeCurrentRoom();
    CInstance* child = room->CreateInstance(0, 0, 2);
    PerformEvent_ForInstance(child, child, kEventStep, 0);
    EXPECT_EQ(trace.Joined(), "parent@1 type 3 grand@0");
    EXPECT_EQ(Event_GetCurrent().object, 0) << "the current event is restored afterwards";

    // Starts at a value no object has, so both owners checked below must have been written by
    // Event_Find, on a hit and on a miss alike.
    int32_t owner = -1;
    EXPECT_NE(Event_Find(2, kEventStep, 0, &owner), nullptr);
    EXPECT_EQ(owner, 1);
    EXPECT_EQ(Event_Find(2, kEventStep, 1, &owner), nullptr);
    EXPECT_EQ(owner, 2) << "without a hit the owner is the object asked about";

    // The per-event lists hold every object that can receive the event.
    ObjectLists_Build();
    const ObjectEventObjects* step = ObjectLists_Get(kEventStep, 0);
    ASSERT_NE(step, nullptr);
    // Only two objects define the event, but the child inherits it and is listed too, which gives
    // 3. The first and last entries show the list running by object index.
    ASSERT_EQ(step->count, 3);
    EXPECT_EQ(step->objects[0], 0);
    EXPECT_EQ(step->objects[2], 2);
}

// Inheritance works on both sides here. Object 3 takes the event from its parent 0, and the event
// names object 1 but also covers that object's child 2. So an instance of 3 meeting an instance of
// 2 runs code 3, though neither object is named in the record.
TEST_F(ObjectEvents, CollisionEventAgainstAParentFiresForItsChild) {
    file.Objects().Add("obj_bullet").AddEvent(kEventCollision, 1, 3);  // against obj_enemy
    file.Objects().Add("obj_enemy");
    file.Objects().Add("obj_boss").parent = 1;
    file.Objects().Add("obj_bullet_big").parent = 0;
    game.LoadAndPrepare(file);

    Trace trace;
    LoadedGame::On(3, [&](CInstance* self, CInstance* other, ScriptValue*, int32_t, ScriptValue**) {
        trace.Add("hit " + std::to_string(IdOf(self)) + " by " + std::to_string(IdOf(other)) + " number " +
                  std::to_string(Event_GetCurrent().number));
    });
    CRoom* room = MakeCurrentRoom();
    CInstance* bullet = room->CreateInstance(0, 0, 3);
    CInstance* boss = room->CreateInstance(0, 0, 2);
    // The number passed is the other instance's own object, 2, not the 1 in the record. The
    // handler sees that 2 as the event number, while the owner found below is object 0.
    PerformEvent_ForInstance(bullet, boss, kEventCollision, 2);
    EXPECT_EQ(trace.Joined(), "hit " + std::to_string(bullet->id) + " by " + std::to_string(boss->id) + " number 2");

    int32_t owner = -1;
    EXPECT_NE(Event_Find(3, kEventCollision, 2, &owner), nullptr);
    EXPECT_EQ(owner, 0);
    EXPECT_NE(Object_Find(3)->FindEvent(kEventCollision, 2), nullptr);
    // The relation has a direction: the bullet has an event against the enemy, but the enemy finds
    // none against the bullet.
    EXPECT_EQ(Event_Find(1, kEventCollision, 0, &owner), nullptr);

    // One pair for the objects whose own table names the other; both carry the pair flag.
    ObjectLists_Build();
    ASSERT_EQ(ObjectLists_PairCount(), 4);  // both bullets, each with the enemy and the boss
    EXPECT_EQ(ObjectLists_Pair(0)->a, 0);
    EXPECT_EQ(ObjectLists_Pair(0)->b, 1);
    // The boss has no collision event of its own or from its parent. It carries the flag because
    // it is the target side of a pair.
    EXPECT_TRUE(Object_Find(2)->flags & kObjectFlagCollisionPair);
}

// A step phase runs many instances' events in one walk: each event still sees its own event as
// current (with the object whose table held it), the relative flag cleared and one nesting level,
// whatever the event before it did; after the walk the state before it is back.
TEST_F(ObjectEvents, EachEventOfAStepPhaseSeesItsOwnDispatchState) {
    // Only the parent has events, so all three instances must report object 0 as the owner, even
    // the two that belong to object 1.
    Writer::Object& parent = file.Objects().Add("obj_parent");
    parent.AddEvent(kEventStep, 0, 1);
    parent.AddEvent(kEventOther, kOtherUser0, 2);
    file.Objects().Add("obj_child").parent = 0;
    Writer::Room& room = file.Rooms().Add("rm");
    room.AddInstance(0, 0, 0).id = 100001;
    room.AddInstance(1, 0, 0).id = 100002;
    room.AddInstance(1, 0, 0).id = 100003;
    game.LoadAndPrepare(file);
    Trace trace;
    // Writes one entry such as "2:7/10@0 depth 2": the instance's id less 100000, type, number,
    // owner and nesting depth. The word "relative" is added only when the flag is set, so its
    // absence from the expected text is part of the check.
    auto note = [&trace](CInstance* self) {
        const EventContext e = Event_GetCurrent();
        trace.Add(std::to_string(self->id - 100000) + ":" + std::to_string(e.type) + "/" + std::to_string(e.number) +
                  "@" + std::to_string(e.object) + " depth " + std::to_string(Event_NestingDepth()) +
                  (Event_GetArgumentRelative() ? " relative" : ""));
    };
    LoadedGame::On(1, [&](CInstance* self, CInstance* other, ScriptValue*, int32_t, ScriptValue**) {
        note(self);
        // Left set on purpose. If the flag leaked, the nested event or the next instance's step
        // event would show "relative" in the trace.
        Event_SetArgumentRelative(true);
        // Only the middle instance nests an event, so the entry for 100003 shows that the depth is
        // back at 1 and the type back at 3 after it.
        if (self->id == 100002) PerformEvent_ForInstance(self, other, kEventOther, kOtherUser0);
    });
    LoadedGame::On(2, [&](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) { note(self); });
    Run_GameStart();
    // Values other than zero, so that a state restored after the walk can be told from one merely
    // reset.
    const EventContext before{kEventCreate, 4, 7};
    Event_SetCurrent(before);
    Event_SetArgumentRelative(true);

    Run_StepEvents(0);
    EXPECT_EQ(trace.Joined(), "1:3/0@0 depth 1 2:3/0@0 depth 1 2:7/10@0 depth 2 3:3/0@0 depth 1");
    const EventContext after = Event_GetCurrent();
    EXPECT_EQ(after.type, before.type);
    EXPECT_EQ(after.number, before.number);
    EXPECT_EQ(after.object, before.object);
    EXPECT_EQ(Event_NestingDepth(), 0);
    EXPECT_TRUE(Event_GetArgumentRelative()) << "the flag as it was before the phase";
    // Clears the flag that this test set, since the phase has just put it back to true.
    Event_SetArgumentRelative(false);
}

// The handler fires its own event without end, so only the depth limit can stop it. Levels 1 to 32
// run; the next one is refused with an error and a pending quit, and then all levels unwind back
// to depth 0.
TEST_F(ObjectEvents, TheThirtyThirdNestedEventEndsTheGame) {
    file.Objects().Add("obj_loop").AddEvent(kEventOther, kOtherUser0, 4);
    game.LoadAndPrepare(file);
    int32_t deepest = 0;
    LoadedGame::On(4, [&](CInstance* self, CInstance* other, ScriptValue*, int32_t, ScriptValue**) {
        // Keeps the maximum, because the depth falls again while the calls return.
        if (Event_NestingDepth() > deepest) deepest = Event_NestingDepth();
        PerformEvent_ForInstance(self, other, kEventOther, kOtherUser0);
    });
    CRoom* room = MakeCurrentRoom();
    CInstance* i = room->CreateInstance(0, 0, 0);
    PerformEvent(i, i, 0, kEventOther, kOtherUser0);
    EXPECT_EQ(deepest, 32);
    EXPECT_EQ(Event_NestingDepth(), 0);
    EXPECT_EQ(Run_GetPendingRoom(), kPendingRoomQuit);
    EXPECT_EQ(errors.Take(),
              "PerformEvent recursion depth failure - check for infinite loops, check objects for parenting");
}

// The same instance goes through one sequence of checks, so the count builds up: 0 after the held
// destroy, 1 after clean-up, 2 once the room is persistent. It then stays at 2 for drawing and for
// the call to all instances.
TEST_F(ObjectEvents, PendingRoomChangeHoldsEventsBack) {
    Writer::Object& o = file.Objects().Add("obj_any");
    o.AddEvent(kEventDestroy, 0, 5);
    o.AddEvent(kEventDraw, 0, 5);
    o.AddEvent(kEventCleanUp, 0, 5);
    game.LoadAndPrepare(file);
    int32_t runs = 0;
    LoadedGame::On(5, [&](CInstance*, CInstance*, ScriptValue*, int32_t, ScriptValue**) { ++runs; });
    CRoom* room = MakeCurrentRoom();
    CInstance* i = room->CreateInstance(0, 0, 0);

    // The loaded game has no room 1. What holds events back is that a change is pending, not
    // whether its target exists.
    Run_SetPendingRoom(1);
    PerformEvent_ForInstance(i, i, kEventDestroy, 0);
    EXPECT_EQ(runs, 0) << "neither the instance nor the room is persistent";
    PerformEvent_ForInstance(i, i, kEventCleanUp, 0);
    EXPECT_EQ(runs, 1) << "clean-up runs during a room change";
    // One persistent side is enough: the instance is still not persistent, yet its destroy event
    // now runs.
    room->persistent = 1;
    PerformEvent_ForInstance(i, i, kEventDestroy, 0);
    EXPECT_EQ(runs, 2);
    PerformEvent_ForInstance(i, i, kEventDraw, 0);
    EXPECT_EQ(runs, 2) << "drawing never runs while a room change is pending";
    PerformEvent_All(kEventDestroy, 0);
    EXPECT_EQ(runs, 2) << "nothing for all instances while a room change is pending";
    Run_SetPendingRoom(kPendingRoomNone);
}

// The writer is given the same friction, awake and kinematic values both times. With version 8 the
// object must come out with 0.2, 1 and 0 instead of the 0.75, 0 and 1 given; with version 16 the
// given values must arrive.
TEST_F(ObjectEvents, PhysicsBlocksOfBothRecordVersions) {
    struct Case {
        uint8_t version;
        float friction;
        uint8_t awake;
        uint8_t kinematic;
    };
    for (const Case& c : {Case{8, 0.2f, 1, 0}, Case{16, 0.75f, 0, 1}}) {
        SCOPED_TRACE(int(c.version));
        // A writer and a game of its own for each version, so nothing loaded in the first pass can
        // satisfy the second.
        Writer::CGameDataWriter w;
        w.Header().version = c.version;
        Writer::Object& o = w.Objects().Add("obj_crate");
        o.usesPhysics = 1;
        o.sensor = 1;
        o.shape = 2;
        o.density = 0.5f;
        o.restitution = 0.25f;
        o.group = -3;
        o.linearDamping = 0.125f;
        o.angularDamping = 0.375f;
        o.friction = 0.75f;
        o.awake = 0;
        o.kinematic = 1;
        o.shapePoints = {{1.0f, 2.0f}, {3.0f, 4.0f}, {5.0f, 6.0f}};
        o.AddEvent(kEventCreate, 0, 7);
        LoadedGame g;
        ASSERT_TRUE(g.Load(w));
        const CObject* obj = Object_Find(0);
        ASSERT_NE(obj, nullptr);
        const ObjectPhysics& p = obj->physics;
        EXPECT_EQ(p.usesPhysics, 1);
        EXPECT_EQ(p.sensor, 1);
        EXPECT_EQ(p.shape, 2);
        EXPECT_EQ(p.density, 0.5f);
        EXPECT_EQ(p.restitution, 0.25f);
        EXPECT_EQ(p.collisionGroup, -3);
        EXPECT_EQ(p.linearDamping, 0.125f);
        EXPECT_EQ(p.angularDamping, 0.375f);
        EXPECT_EQ(p.friction, c.friction);
        EXPECT_EQ(p.awake, c.awake);
        EXPECT_EQ(p.kinematic, c.kinematic);
        // Points are counted in pairs but stored as a flat run of floats: three points fill
        // indices 0 to 5, so index 5 is the second coordinate of the last point.
        ASSERT_EQ(p.shapePointCount, 3);
        EXPECT_EQ(p.shapePoints[0], 1.0f);
        EXPECT_EQ(p.shapePoints[5], 6.0f);
        // The event list follows the points.
        EXPECT_NE(Object_Find(0)->GetEvent(kEventCreate, 0), nullptr);
    }
}

// The sprite number 0x80000007 has its top bit set and bit 28 clear, so the top bit is taken off
// as a marker and index 7 remains. In 0x90000001 bit 28 is set as well, so the number is kept
// whole. The markers taken off are collected and can be asked for afterwards.
TEST_F(ObjectEvents, RecordFieldsAndTheSpriteMarker) {
    file.Header().version = 5;  // no physics block
    Writer::Object& o = file.Objects().Add("obj_wall");
    o.sprite = int32_t(0x80000007u);
    o.visible = 0;
    o.solid = 1;
    o.persistent = 1;
    o.depth = -20;
    o.mask = 4;
    o.AddEvent(kEventAlarm, 12, 8);
    // An empty entry still takes index 1. It counts towards Object_Count and keeps obj_floor at 2,
    // but it does not exist as an object and its name reads "<undefined>".
    file.Objects().AddEmpty();
    file.Objects().Add("obj_floor").sprite = int32_t(0x90000001u);  // bit 28 set: no marker
    ASSERT_TRUE(game.Load(file));
    const CObject* wall = Object_Find(0);
    EXPECT_EQ(wall->spriteIndex, 7);
    EXPECT_EQ(wall->flags, kObjectFlagSolid | kObjectFlagPersistent | kObjectFlagCollisions);
    EXPECT_EQ(wall->depth, -20);
    EXPECT_EQ(wall->maskIndex, 4);
    EXPECT_EQ(wall->parentIndex, kObjectNoParent);
    EXPECT_EQ(wall->parent, nullptr);
    EXPECT_EQ(Object_GetSpriteMarkers(), 0x80000000u);
    EXPECT_EQ(Object_Find(2)->spriteIndex, int32_t(0x90000001u));
    EXPECT_FALSE(Object_Exists(1));
    EXPECT_EQ(Object_Count(), 3);
    EXPECT_STREQ(Object_GetName(1), "<undefined>");
    EXPECT_EQ(Object_FindByName("obj_floor"), 2);
    // Names are compared with case, and a miss gives -1.
    EXPECT_EQ(Object_FindByName("OBJ_FLOOR"), -1);
    // The new object goes after the last entry, at 3. The gap at 1 is not reused, and the name is
    // built from the new index.
    EXPECT_EQ(Object_Add(), 3);
    EXPECT_STREQ(Object_GetName(3), "__newobject3");

    ObjectLists_Build();
    const ObjectEventObjects* alarm12 = ObjectLists_Get(kEventAlarm, 12);
    ASSERT_EQ(alarm12->count, 1);
    EXPECT_EQ(alarm12->objects[0], 0);
}

// Key codes run to 255, so lists that ended at 128 would lose these events. The last check shows
// that code 129 of the release event does not turn up under the keyboard event.
TEST_F(ObjectEvents, KeyEventsAboveCode128HaveTheirObjectLists) {
    Writer::Object& o = file.Objects().Add("obj_keys");
    o.AddEvent(kEventKeyboard, 200, 9);
    o.AddEvent(kEventKeyPress, 255, 9);
    o.AddEvent(kEventKeyRelease, 129, 9);
    game.LoadAndPrepare(file);
    ObjectLists_Build();
    EXPECT_EQ(ObjectLists_Get(kEventKeyboard, 200)->count, 1);
    EXPECT_EQ(ObjectLists_Get(kEventKeyPress, 255)->count, 1);
    EXPECT_EQ(ObjectLists_Get(kEventKeyRelease, 129)->count, 1);
    EXPECT_EQ(ObjectLists_Get(kEventKeyboard, 129)->count, 0);
}

// The lists hold, for every event and subtype, exactly the objects whose own or inherited table
// finds it, whichever way the parents' indices run; the pairs, every object with a collision
// event found against another (through the other's ancestors too), each pair once.
TEST_F(ObjectEvents, ObjectListsHoldEveryObjectThatFindsTheEvent) {
    // Indices run both ways on purpose: objects 0 and 4 come before their parents 3 and 5, while 2
    // and 6 come after theirs. A build that visits objects once in index order and relies on
    // finished parents would miss the first two.
    file.Objects().Add("obj_child_of_d").parent = 3;
    Writer::Object& b = file.Objects().Add("obj_b");
    b.AddEvent(kEventCollision, 4, 1);
    b.AddEvent(kEventKeyboard, 65, 1);
    file.Objects().Add("obj_child_of_b").parent = 1;
    Writer::Object& d = file.Objects().Add("obj_d");
    d.AddEvent(kEventStep, 2, 2);
    d.AddEvent(kEventKeyPress, 200, 2);
    d.AddEvent(kEventOther, 10, 2);
    file.Objects().Add("obj_child_of_f").parent = 5;
    file.Objects().Add("obj_f");
    Writer::Object& g = file.Objects().Add("obj_g");
    g.parent = 3;
    g.AddEvent(kEventCollision, 5, 3);  // against obj_f, so against its child obj_child_of_f too
    g.AddEvent(kEventAlarm, 11, 3);
    game.LoadAndPrepare(file);
    ObjectLists_Build();

    // The highest subtype walked for each event type. Collision is left out because its subtypes
    // are object indices, and it is checked through the pairs below.
    const struct {
        int32_t type, highest;
    } kinds[] = {{kEventCreate, 0},    {kEventDestroy, 0},    {kEventAlarm, 12},    {kEventStep, 16},
                 {kEventKeyboard, 255}, {kEventMouse, 128},   {kEventOther, 128},   {kEventDraw, 0},
                 {kEventKeyPress, 255}, {kEventKeyRelease, 255}, {kEventGesture, 128}, {kEventPreCreate, 0}};
    const int32_t objects = Object_Count();
    ASSERT_EQ(objects, 7);
    int32_t listed = 0;
    for (const auto& kind : kinds) {
        for (int32_t subtype = 0; subtype <= kind.highest; ++subtype) {
            // FindEvent gives the expected list, in rising object order. A subtype without events
            // must still have a list, with count 0, rather than null.
            std::vector<int32_t> expected;
            for (int32_t i = 0; i < objects; ++i)
                if (Object_Find(i)->FindEvent(kind.type, subtype)) expected.push_back(i);
            const ObjectEventObjects* list = ObjectLists_Get(kind.type, subtype);
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(std::vector<int32_t>(list->objects, list->objects + list->count), expected)
                << "type " << kind.type << " subtype " << subtype;
            listed += list->count;
        }
    }
    // Guards against both sides being empty together: objects 0, 3 and 6 share three events, which
    // makes 9, objects 1 and 2 share the key, and object 6 has the alarm, so 12.
    EXPECT_EQ(listed, 3 * 3 + 2 + 1) << "obj_d's three events in its line of three, obj_b's key in two, the alarm";
    EXPECT_EQ(std::vector<int32_t>(ObjectLists_Get(kEventStep, 2)->objects,
                                   ObjectLists_Get(kEventStep, 2)->objects + ObjectLists_Get(kEventStep, 2)->count),
              (std::vector<int32_t>{0, 3, 6}));

    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (int32_t i = 0; i < ObjectLists_PairCount(); ++i) pairs.emplace_back(ObjectLists_Pair(i)->a, ObjectLists_Pair(i)->b);
    // Object 2 inherits the event against 4 from object 1. Object 6 names 5 and so meets its child
    // 4 too.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{1, 4}, {2, 4}, {6, 4}, {6, 5}};
    EXPECT_EQ(pairs, expected);
    // Each object's partners, in the pairs' order; none outside the objects.
    const std::vector<std::vector<int32_t>> partners = {{}, {4}, {4}, {}, {1, 2, 6}, {6}, {4, 5}};
    for (int32_t i = 0; i < objects; ++i) EXPECT_EQ(ObjectLists_Partners(i), partners[size_t(i)]) << i;
    EXPECT_TRUE(ObjectLists_Partners(-1).empty());
    EXPECT_TRUE(ObjectLists_Partners(objects).empty());
    for (int32_t i : {1, 2, 4, 5, 6}) EXPECT_TRUE(Object_Find(i)->flags & kObjectFlagCollisionPair) << i;
    for (int32_t i : {0, 3}) EXPECT_FALSE(Object_Find(i)->flags & kObjectFlagCollisionPair) << i;
}

// A record carries one defect at a time. Type 15 makes sixteen event lists, collision target 5 is
// beyond the only object, and code kTestCodeCount is the first index past the table.
TEST_F(ObjectEvents, MalformedObjectRecordsFailTheLoad) {
    struct Case {
        const char* what;
        std::function<void(Writer::Object&)> spoil;
    };
    const Case cases[] = {
        {"sixteen event types", [](Writer::Object& o) { o.AddEvent(15, 0, 1); }},
        {"negative subtype", [](Writer::Object& o) { o.AddEvent(kEventOther, -1, 1); }},
        {"absurd subtype", [](Writer::Object& o) { o.AddEvent(kEventOther, 70000, 1); }},
        {"collision with no such object", [](Writer::Object& o) { o.AddEvent(kEventCollision, 5, 1); }},
        {"code outside the table", [](Writer::Object& o) { o.AddEvent(kEventCreate, 0, kTestCodeCount); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Writer::CGameDataWriter w;
        c.spoil(w.Objects().Add("obj_bad"));
        LoadedGame g;
        EXPECT_FALSE(g.Load(w));
        EXPECT_TRUE(GameData_HasFailed());
    }
}

// Damages the built bytes directly and calls Object_Load without the usual load, so the test has
// to set up the data and its version itself.
TEST_F(ObjectEvents, ObjectRecordPastTheEndOfTheFileFailsTheLoad) {
    file.Objects().Add("obj_cut");
    std::vector<uint8_t> bytes = file.Build();
    const uint32_t record = file.RecordOffset("OBJT", 0);
    // The record's event-type count claims more lists than the file holds.
    const uint32_t countAt = record + 80 + 0;
    // This is the largest positive signed 32-bit value, so a check for negative counts alone would
    // let it through.
    Write_U32LE(&bytes[countAt], 0x7FFFFFFF);
    GameData_Set(bytes.data(), uint32_t(bytes.size()));
    Header_SetDataVersion(16);
    const uint32_t chunk = file.ChunkOffset("OBJT");
    // A chunk starts with a four-byte tag and a four-byte length, so its contents begin 8 bytes
    // in. The pointer leads into the vector, which must stay alive and unresized during the load.
    GameChunk c{Read_U32LE(&bytes[chunk]), &bytes[chunk + 8], Read_U32LE(&bytes[chunk + 4]), chunk + 8};
    EXPECT_FALSE(Object_Load(c));
    EXPECT_TRUE(GameData_HasFailed());
}

// A type or subtype out of range raises an error as well as giving null, whereas a valid event
// that the object lacks gives null quietly. The last empty Take also shows that taking a message
// removes it.
TEST_F(ObjectEvents, InvalidEventArgumentsAreFatal) {
    file.Objects().Add("obj_a");
    game.LoadAndPrepare(file);
    EXPECT_EQ(Object_Find(0)->GetEvent(kEventTypeCount, 0), nullptr);
    EXPECT_EQ(errors.Take(), "Invalid event argument");
    EXPECT_EQ(Object_Find(0)->GetEvent(kEventStep, -1), nullptr);
    EXPECT_EQ(errors.Take(), "Invalid event argument");
    EXPECT_EQ(Object_Find(0)->GetEvent(kEventStep, 0), nullptr);
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace
