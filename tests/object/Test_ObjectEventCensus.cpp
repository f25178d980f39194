/*
 * Checks the questions whether any loaded object owns a given event, or any event of a given type.
 * Each test describes objects in file, loads them through game and then asks. Ownership is counted
 * at the object that defines the event, and the answers have to stay right when objects are
 * deleted or replaced.
 */
#include <gtest/gtest.h>

#include "Files/Object/Object_EventCensus.h"
#include "tests/object/Game_TestSupport.h"

using namespace test;

namespace {

class ObjectEventCensus : public ::testing::Test {
protected:
    ScriptErrorCapture errors;
    LoadedGame game;
    Writer::CGameDataWriter file;
};

TEST_F(ObjectEventCensus, NoObjectsOwnNothing) {
    game.LoadAndPrepare(file);
    EXPECT_FALSE(Object_AnyOwnsEvent(kEventDraw, 0));
    EXPECT_FALSE(Object_AnyOwnsEventType(kEventCollision));
}

// An event inherited from a parent is owned by the parent: asking the owners is enough.
TEST_F(ObjectEventCensus, FindsTheOwnerOfAnEventAmongTheObjects) {
    file.Objects().Add("obj_plain");
    Writer::Object& parent = file.Objects().Add("obj_parent");
    // Owned by object 1 alone. The number must match exactly: 64 is found, while 0 and 65 are not.
    parent.AddEvent(kEventDraw, 64, 1);
    parent.AddEvent(kEventCollision, 0, 2);
    file.Objects().Add("obj_child").parent = 1;
    game.LoadAndPrepare(file);

    EXPECT_TRUE(Object_AnyOwnsEvent(kEventDraw, 64));
    EXPECT_FALSE(Object_AnyOwnsEvent(kEventDraw, 0));
    EXPECT_FALSE(Object_AnyOwnsEvent(kEventDraw, 65));
    EXPECT_FALSE(Object_AnyOwnsEvent(kEventStep, 0));
    EXPECT_TRUE(Object_AnyOwnsEventType(kEventCollision));
    EXPECT_FALSE(Object_AnyOwnsEventType(kEventAlarm));
    EXPECT_TRUE(Object_Find(2)->HasEvent(kEventDraw, 64)) << "the child finds its parent's event";
}

// The drawing asks the same questions every frame and the answers are kept: they must follow the
// objects when one goes and when another game's objects come.
TEST_F(ObjectEventCensus, AnswersFollowTheObjectsAsTheyChange) {
    file.Objects().Add("obj_gui").AddEvent(kEventDraw, 64, 1);
    file.Objects().Add("obj_plain");
    game.LoadAndPrepare(file);
    // The second round repeats both questions, so a kept yes and a kept no are each checked once.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(Object_AnyOwnsEvent(kEventDraw, 64)) << "asked again: " << round;
        EXPECT_FALSE(Object_AnyOwnsEvent(kEventDraw, 77)) << "asked again: " << round;
    }
    ASSERT_TRUE(Object_Delete(0));
    EXPECT_FALSE(Object_AnyOwnsEvent(kEventDraw, 64)) << "its owner went";

    Writer::CGameDataWriter other;
    other.Objects().Add("obj_post").AddEvent(kEventDraw, 77, 1);
    // Loaded while the first game still exists. The earlier no for 77 must turn into yes, and 64
    // must stay no.
    LoadedGame next;
    next.LoadAndPrepare(other);
    EXPECT_TRUE(Object_AnyOwnsEvent(kEventDraw, 77)) << "another game's objects";
    EXPECT_FALSE(Object_AnyOwnsEvent(kEventDraw, 64));
}

TEST_F(ObjectEventCensus, OutOfRangeQuestionsFindNothing) {
    file.Objects().Add("obj").AddEvent(kEventDraw, 0, 1);
    game.LoadAndPrepare(file);
    // Draw event 0 exists, so number -1 lies just beside a real entry. kEventTypeCount is tried as
    // the first value past the valid types.
    EXPECT_FALSE(Object_AnyOwnsEvent(kEventDraw, -1));
    EXPECT_FALSE(Object_AnyOwnsEvent(-1, 0));
    EXPECT_FALSE(Object_AnyOwnsEvent(kEventTypeCount, 0));
    EXPECT_FALSE(Object_AnyOwnsEventType(kEventTypeCount));
}

}  // namespace
