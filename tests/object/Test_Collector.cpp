#include <gtest/gtest.h>

#include "Files/Code/Code_GC.h"
#include "Files/Room/Room_Collector.h"
#include "tests/object/Instance_TestSupport.h"

using namespace test;

namespace {

class Collector : public ::testing::Test {
protected:
    // The tests count collections from the start, whatever ran before them.
    Collector() { GC_ResetPasses(); }
    ScriptErrorCapture errors;
    LongLivedBlocks longLived;
    LeakCheck leaks;
    InstanceWorld world;
};

// A plain script object as scripts make them, referenced from holder.
TZObjectBase* NewObjectIn(ScriptValue* holder) {
    TZObjectBase* o = TZObjectBase_New(2, VALUE_UNDEFINED, true);
    Value_Free(holder);
    holder->obj = o;
    holder->kind = VALUE_OBJECT;
    return o;
}

bool Registered(const TZObjectBase* o) { return o->registry_index >= 0 && ObjectRegistry_Get(o->registry_index) == o; }

}  // namespace

TEST_F(Collector, DoesNothingWithoutScriptObjects) {
    TZObjectBase* loose = TZObjectBase_New(0, VALUE_UNDEFINED, false);
    EXPECT_FALSE(GC_Collect(nullptr));
    EXPECT_FALSE(GC_Collect(loose));
    EXPECT_TRUE(Registered(loose));
    EXPECT_EQ(TZObjectBase_PoolCount(), 0);
    EXPECT_EQ(GC_CurrentPass(), 0);
    TZObjectBase_Free(loose);
}

TEST_F(Collector, FreesTheUnreachableAndKeepsEveryRoot) {
    Code_SetInfoFlags(kInfoFlagScriptObjects);
    const int32_t obj = world.AddObject("o");
    CInstance* active = world.room->CreateInstance(0, 0, obj);
    CInstance* parked = new CInstance(0, 0, Instance_NextId(), obj, false);
    parked->deactivated = 1;
    world.room->deactivated.InsertByDepth(parked);

    TZObjectBase* fromGlobal = NewObjectIn(Variable_Globals()->GetSlot(3));
    TZObjectBase* fromActive = NewObjectIn(active->GetSlot(200));
    TZObjectBase* fromParked = NewObjectIn(parked->GetSlot(200));
    // Reached through a chain: the active instance's object holds another in a slot, which
    // holds one in its prototype, and one in an array element.
    TZObjectBase* chained = NewObjectIn(&fromActive->slots[0]);
    TZObjectBase* viaPrototype = TZObjectBase_New(0, VALUE_UNDEFINED, false);
    chained->prototype = viaPrototype;
    ScriptValue* element = Array_ElementForWrite(&chained->slots[1], 4);
    TZObjectBase* inArray = NewObjectIn(element);
    // Kept through a variable list entry.
    TZObjectBase* inList = NewObjectIn(&active->variables->Link(CVariableList::NewNode(100700))->value);
    // Unreachable: a pair that only reference each other.
    TZObjectBase* lost = TZObjectBase_New(1, VALUE_UNDEFINED, true);
    TZObjectBase* lostToo = NewObjectIn(&lost->slots[0]);
    lostToo->prototype = lost;

    EXPECT_TRUE(GC_Collect(lost));
    EXPECT_FALSE(GC_Collect(chained));
    EXPECT_TRUE(Registered(lost));  // the query form frees nothing

    EXPECT_FALSE(GC_Collect(nullptr));
    for (TZObjectBase* kept : {fromGlobal, fromActive, fromParked, chained, viaPrototype, inArray, inList})
        EXPECT_TRUE(Registered(kept));
    EXPECT_TRUE(Registered(Variable_Globals()));
    EXPECT_TRUE(Registered(active));
    EXPECT_TRUE(Registered(parked));
    EXPECT_FALSE(Registered(lost));
    EXPECT_FALSE(Registered(lostToo));
    EXPECT_EQ(TZObjectBase_PoolCount(), 2);
    EXPECT_EQ(lost->slots, nullptr);

    // Once the instance lets go of its object, the next collection takes the whole chain.
    Value_Free(active->GetSlot(200));
    GC_Collect(nullptr);
    for (TZObjectBase* gone : {fromActive, chained, viaPrototype, inArray}) EXPECT_FALSE(Registered(gone));
    EXPECT_TRUE(Registered(fromParked));
    EXPECT_TRUE(Registered(inList));
    EXPECT_EQ(GC_CurrentPass(), 4);

    world.room->deactivated.Unlink(parked);
    delete parked;
}

TEST_F(Collector, InstancesOutsideTheRoomListsAreNeverFreed) {
    Code_SetInfoFlags(kInfoFlagScriptObjects);
    const int32_t obj = world.AddObject("o");
    auto* stored = new CInstance(0, 0, Instance_NextId(), obj, false);
    TZObjectBase* held = NewObjectIn(stored->GetSlot(150));
    GC_Collect(nullptr);
    EXPECT_TRUE(Registered(stored));
    EXPECT_TRUE(Registered(held));
    delete stored;
}
