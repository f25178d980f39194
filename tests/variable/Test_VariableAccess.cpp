/*
 * Checks how variables are read and written on one instance, on a target that can denote several
 * instances, and on the global object, and how names are bound to indices. The fixture registers
 * two built-in variables and builds a small instance world. The tests make objects and instances
 * in it, go through the access functions and then look directly at slots, fields, recorded writes
 * and captured errors. Values that may hold text or arrays are freed by the test itself, since the
 * fixture also watches for leaks.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Files/Buffer/Buffer_Main.h"
#include "Files/Code/Code_Serialise.h"
#include "tests/object/Instance_TestSupport.h"

using namespace test;

namespace {

// Two small built-in variables of the tests: "hp" backed by a table per instance id, and the
// read-only "speed_limit".
std::vector<std::pair<int32_t, double>> g_hpWrites;
// Counts the calls to GetLimit, so a test can prove that a refused write didn't touch the
// variable's functions.
int g_readOnlyCalls = 0;

// The value lives in the instance's x, so a test picks it when it creates the instance. The old
// content of out is freed first because it may own a string or an array. Without an instance the
// result is -1.
bool GetHp(CInstance* self, int32_t, ScriptValue* out) {
    Value_Free(out);
    Value_MakeReal(out, self ? self->x : -1);
    return true;
}
// Notes the instance id with the value, so tests can count how many instances a write reached. It
// reads real without looking at the kind, so the value passed in has to be a number.
bool SetHp(CInstance* self, int32_t, ScriptValue* value) {
    g_hpWrites.emplace_back(self ? self->id : -1, value->real);
    if (self) self->x = float(value->real);
    return true;
}
bool GetLimit(CInstance*, int32_t, ScriptValue* out) {
    ++g_readOnlyCalls;
    Value_Free(out);
    Value_MakeReal(out, 88);
    return true;
}

// Fixture with the variables hp and speed_limit, whose indices are looked up after registering
// because they depend on how many entries the table already has. The recorders are globals that
// outlive a test, so the constructor clears them.
class Variables : public ::testing::Test {
protected:
    Variables() {
        Variable_RegisterBuiltin("hp", GetHp, SetHp);
        // The null setter is what makes this variable read-only.
        Variable_RegisterBuiltin("speed_limit", GetLimit, nullptr);
        hp = Variable_FindBuiltin("hp");
        limit = Variable_FindBuiltin("speed_limit");
        g_hpWrites.clear();
        g_readOnlyCalls = 0;
    }

    // x doubles as the starting value of hp.
    CInstance* Make(int32_t object, float x = 0) { return world.room->CreateInstance(x, 0, object); }

    double ReadOn(int32_t target, int32_t slot, bool* found = nullptr) {
        // -99 is planted so that a read which finds nothing is visible as -99. -77 means the read
        // left something that is not a number.
        ScriptValue out = Real(-99);
        bool f = Variable_GetOn(target, slot, kArrayNoIndex, &out);
        if (found) *found = f;
        double d = Value_Kind(&out) == VALUE_REAL ? out.real : -77;
        Value_Free(&out);
        return d;
    }

    static double Slot(CInstance* i, int32_t slot) {
        ScriptValue* v = i->GetSlot(slot);
        return Value_Kind(v) == VALUE_REAL ? v->real : -1;
    }

    // Members are built in this order and destroyed in reverse, so the leak check begins before
    // the world exists and ends only after the world has been torn down.
    ScriptErrorCapture errors;
    LongLivedBlocks longLived;
    LeakCheck leaks;
    InstanceWorld world;
    int32_t hp = -1;
    int32_t limit = -1;
};

}  // namespace

TEST_F(Variables, BuiltinTableTakesFiveHundredAndRefusesMore) {
    std::vector<std::string> shown;
    // The hook is a lambda without captures and can only reach static data. The pointer is
    // therefore static and is set to this run's local vector on the line after it.
    static std::vector<std::string>* sink;
    sink = &shown;
    Room_SetMessageBoxHook([](const char* text) {
        sink->push_back(text);
        return 0;
    });
    // Starts at the current count, so an entry's name matches its index, which the lookup of
    // "v499" relies on. The loop stops exactly at the capacity, and no message may have been shown
    // by then.
    for (int k = Variable_BuiltinCount(); k < kBuiltinVariableCapacity; ++k)
        Variable_RegisterBuiltin(("v" + std::to_string(k)).c_str(), GetHp, nullptr);
    EXPECT_EQ(Variable_BuiltinCount(), 500);
    EXPECT_TRUE(shown.empty());
    // The entry past the capacity is dropped with a message; the count stays at 500 and the name
    // can't be found.
    Variable_RegisterBuiltin("one_too_many", GetHp, SetHp);
    EXPECT_EQ(Variable_BuiltinCount(), 500);
    EXPECT_EQ(shown, std::vector<std::string>{"INTERNAL ERROR: Adding too many variables"});
    EXPECT_EQ(Variable_FindBuiltin("one_too_many"), -1);
    EXPECT_EQ(Variable_FindBuiltin("v499"), 499);
    EXPECT_EQ(std::string(Variable_BuiltinName(499)), "v499");
    // 500 is one past the last entry and -1 lies before the first; both give the placeholder name
    // instead of reading outside the table.
    EXPECT_EQ(std::string(Variable_BuiltinName(500)), "<unknown built-in variable>");
    EXPECT_EQ(std::string(Variable_BuiltinName(-1)), "<unknown built-in variable>");
    EXPECT_EQ(Variable_GetBuiltin(limit)->settable, 0);
    EXPECT_EQ(Variable_GetBuiltin(hp)->settable, 1);
    // The hook writes into the local vector, so it has to go before that vector does.
    Room_SetMessageBoxHook(nullptr);
}

TEST_F(Variables, ByIdOnSelfAndOther) {
    const int32_t obj = world.AddObject("o");
    CInstance* self = Make(obj, 5);
    CInstance* other = Make(obj, 6);
    ScriptValue out = Undefined();
    // The instance passed in decides whose value is read: self was made with 5 and other with 6.
    ASSERT_TRUE(Variable_GetByIndex(self, hp, kArrayNoIndex, &out));
    EXPECT_EQ(out.real, 5.0);
    ASSERT_TRUE(Variable_GetByIndex(other, hp, kArrayNoIndex, &out));
    EXPECT_EQ(out.real, 6.0);

    ScriptValue v = Real(12);
    EXPECT_TRUE(Variable_SetByIndex(other, hp, kArrayNoIndex, &v));
    EXPECT_EQ(other->x, 12.0f);

    // Read-only: refused, and nothing is called.
    EXPECT_FALSE(Variable_SetByIndex(self, limit, kArrayNoIndex, &v));
    EXPECT_EQ(g_readOnlyCalls, 0);
    // Out of the table.
    EXPECT_FALSE(Variable_GetByIndex(self, 777, kArrayNoIndex, &out));
    EXPECT_FALSE(Variable_SetByIndex(self, -5, kArrayNoIndex, &v));

    // Game variables: slot id - 100000, elements included.
    EXPECT_TRUE(Variable_SetByIndex(self, 100300, kArrayNoIndex, &v));
    EXPECT_EQ(Slot(self, 300), 12.0);
    ScriptValue e = Real(3);
    EXPECT_TRUE(Variable_SetByIndex(self, 100301, 32001, &e));
    EXPECT_TRUE(Variable_GetByIndex(self, 100301, 32001, &out));
    EXPECT_EQ(out.real, 3.0);
    // Only element 32001 was written, so element 5 doesn't exist and the read fails.
    EXPECT_FALSE(Variable_GetByIndex(self, 100301, 5, &out));
    Value_Free(&out);
}

TEST_F(Variables, TargetsReadTheFirstInstanceTheyDenote) {
    const int32_t parent = world.AddObject("obj_parent");
    const int32_t child = world.AddObject("obj_child", parent);
    const int32_t lone = world.AddObject("obj_lone");
    CInstance* a = Make(child, 1);
    CInstance* b = Make(child, 2);
    // The two slots get different values, so the number read tells which instance was chosen: 10
    // is the first and 20 the second.
    Value_MakeReal(a->GetSlot(400), 10);
    Value_MakeReal(b->GetSlot(400), 20);

    struct Case {
        int32_t target;
        bool found;
        double value;
    };
    // The parent has no instances of its own and is answered by those of its child. An object
    // without instances, the other negative targets and an unknown id find nothing, so the planted
    // -99 stays.
    const Case cases[] = {
        {kTargetAll, true, 10}, {parent, true, 10}, {child, true, 10}, {b->id, true, 20},
        {lone, false, -99},     {-4, false, -99},   {-1, false, -99},  {-5, false, -99},
        {199999, false, -99},
    };
    for (const Case& c : cases) {
        bool found = false;
        EXPECT_EQ(ReadOn(c.target, 400, &found), c.value) << c.target;
        EXPECT_EQ(found, c.found) << c.target;
    }

    ScriptValue out = Undefined();
    EXPECT_TRUE(Variable_GetBuiltinOn(parent, hp, kArrayNoIndex, &out));
    EXPECT_EQ(out.real, 1.0);
    // The flag describes the latest call only: clear after a hit, set after the miss on obj_lone,
    // and clear again after the next hit.
    EXPECT_FALSE(Variable_InstanceNotFound());
    EXPECT_FALSE(Variable_GetBuiltinOn(lone, hp, kArrayNoIndex, &out));
    EXPECT_TRUE(Variable_InstanceNotFound());
    EXPECT_TRUE(Variable_GetBuiltinOn(b->id, hp, kArrayNoIndex, &out));
    EXPECT_FALSE(Variable_InstanceNotFound());
    EXPECT_EQ(out.real, 2.0);
    Value_Free(&out);

    // For the target that means everything, the name comes from the first instance, which is an
    // obj_child.
    EXPECT_EQ(std::string(Instance_ObjectName(kTargetAll)), "obj_child");
    EXPECT_EQ(std::string(Instance_ObjectName(lone)), "obj_lone");
    EXPECT_EQ(std::string(Instance_ObjectName(b->id)), "obj_child");
    EXPECT_EQ(std::string(Instance_ObjectName(-7)), "<unknown_object>");
    // Reads that found nothing stay silent; it is up to the caller to look at the result.
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(Variables, DeactivatedInstancesCountByIdButNotThroughAll) {
    const int32_t obj = world.AddObject("o");
    CInstance* a = Make(obj, 1);
    CInstance* b = Make(obj, 2);
    Value_MakeReal(a->GetSlot(400), 10);
    Value_MakeReal(b->GetSlot(400), 20);
    a->deactivated = 1;
    // An id reaches a deactivated instance, while the target for all and the object index skip it
    // and arrive at the second one.
    EXPECT_EQ(ReadOn(a->id, 400), 10.0);
    EXPECT_EQ(ReadOn(kTargetAll, 400), 20.0);
    EXPECT_EQ(ReadOn(obj, 400), 20.0);

    ScriptValue v = Real(5);
    // Writes skip the deactivated instance just as reads do, so its 10 survives.
    Variable_SetOn(kTargetAll, 400, kArrayNoIndex, &v);
    EXPECT_EQ(Slot(a, 400), 10.0);
    EXPECT_EQ(Slot(b, 400), 5.0);

    // Marked instances take part in nothing.
    b->marked = 1;
    bool found = true;
    EXPECT_EQ(ReadOn(b->id, 400, &found), -99);
    EXPECT_FALSE(found);
    EXPECT_EQ(ReadOn(kTargetAll, 400, &found), -99);
    EXPECT_FALSE(found);
}

TEST_F(Variables, WritesReachEveryInstanceOfTheTarget) {
    const int32_t parent = world.AddObject("obj_parent");
    const int32_t child = world.AddObject("obj_child", parent);
    const int32_t other = world.AddObject("obj_other");
    CInstance* a = Make(parent);
    CInstance* b = Make(child);
    CInstance* c = Make(other);
    ScriptValue v = Real(9);

    // A write goes to the parent's instance and to the child's, unlike a read, which stops at the
    // first. The unrelated object's slot is still unset.
    EXPECT_TRUE(Variable_SetOn(parent, 410, kArrayNoIndex, &v));
    EXPECT_EQ(Slot(a, 410), 9.0);
    EXPECT_EQ(Slot(b, 410), 9.0);
    EXPECT_EQ(Value_Kind(c->GetSlot(410)), uint32_t(VALUE_UNSET));

    ScriptValue w = Real(4);
    EXPECT_TRUE(Variable_SetOn(c->id, 410, kArrayNoIndex, &w));
    EXPECT_EQ(Slot(c, 410), 4.0);
    EXPECT_FALSE(Variable_SetOn(-4, 410, kArrayNoIndex, &w));
    EXPECT_FALSE(Variable_SetOn(-1, 410, kArrayNoIndex, &w));

    EXPECT_TRUE(Variable_SetBuiltinOn(parent, hp, kArrayNoIndex, &v));
    EXPECT_EQ(a->x, 9.0f);
    EXPECT_EQ(b->x, 9.0f);
    EXPECT_EQ(c->x, 0.0f);
    // One call of the setter for each of the two instances reached.
    EXPECT_EQ(g_hpWrites.size(), 2u);
    EXPECT_TRUE(Variable_SetBuiltinOn(kTargetAll, hp, kArrayNoIndex, &w));
    EXPECT_EQ(c->x, 4.0f);
    // A read-only variable is refused for a whole target too, and without an error message.
    EXPECT_FALSE(Variable_SetBuiltinOn(kTargetAll, limit, kArrayNoIndex, &w));
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(Variables, BuiltinWriteOnNoInstanceIsAnErrorAndGameWriteIsSilent) {
    const int32_t empty = world.AddObject("obj_empty");
    ScriptValue v = Real(1);
    // The object exists but has no instances, and the write to a game variable still reports
    // success.
    EXPECT_TRUE(Variable_SetOn(empty, 410, kArrayNoIndex, &v));
    EXPECT_EQ(errors.Take(), "");

    struct Case {
        int32_t target;
        const char* message;
    };
    // The text depends on the target: an object index also gives the name, which is "(null)" for
    // the missing object 77, whereas the target for all and an instance id give only the number.
    const Case cases[] = {
        {empty, "Unable to find any instance for object index '0' name 'obj_empty'"},
        {77, "Unable to find any instance for object index '77' name '(null)'"},
        {kTargetAll, "Unable to find any instance for object index '-3'"},
        {123456, "Unable to find any instance for object index '123456'"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Variable_SetBuiltinOn(c.target, hp, kArrayNoIndex, &v));
        EXPECT_EQ(errors.Take(), c.message) << c.target;
    }
    // Other negative targets are quietly nothing.
    EXPECT_FALSE(Variable_SetBuiltinOn(-4, hp, kArrayNoIndex, &v));
    EXPECT_EQ(errors.Take(), "");
    // None of the failed writes may have called the setter.
    EXPECT_TRUE(g_hpWrites.empty());
}

TEST_F(Variables, PendingListsAnswerReadsButOnlyTheChangeListTakesGameWrites) {
    const int32_t parent = world.AddObject("obj_parent");
    const int32_t child = world.AddObject("obj_child", parent);
    // Instances that wait for the flush: outside every object list.
    auto* changing = new CInstance(3, 0, Instance_NextId(), child, false);
    auto* activating = new CInstance(4, 0, Instance_NextId(), child, false);
    Instance_PendingObjectChanges().Append(changing);
    Instance_PendingActivations().Append(activating);
    Value_MakeReal(activating->GetSlot(420), 33);

    ScriptValue v = Real(8);
    // Only the instance in the change list takes the 8; the one waiting for activation keeps its
    // 33.
    Variable_SetOn(child, 420, kArrayNoIndex, &v);
    EXPECT_EQ(Slot(changing, 420), 8.0);
    EXPECT_EQ(Slot(activating, 420), 33.0);
    // The game write looks for the exact object in the change list.
    ScriptValue w = Real(2);
    Variable_SetOn(parent, 421, kArrayNoIndex, &w);
    EXPECT_EQ(Value_Kind(changing->GetSlot(421)), uint32_t(VALUE_UNSET));

    // Reads find the first of them; built-in reads accept descendants of the target.
    EXPECT_EQ(ReadOn(child, 420), 8.0);
    bool found = true;
    ReadOn(parent, 420, &found);
    EXPECT_FALSE(found);
    ScriptValue out = Undefined();
    EXPECT_TRUE(Variable_GetBuiltinOn(parent, hp, kArrayNoIndex, &out));
    EXPECT_EQ(out.real, 3.0);
    // With the change list empty the same read falls through to the activation list and gives 33,
    // which shows the order in which the two lists are searched.
    Instance_PendingObjectChanges().Clear();
    EXPECT_EQ(ReadOn(child, 420), 33.0);

    // Built-in writes reach both lists, descendants included.
    Instance_PendingObjectChanges().Append(changing);
    EXPECT_TRUE(Variable_SetBuiltinOn(parent, hp, kArrayNoIndex, &v));
    EXPECT_EQ(changing->x, 8.0f);
    EXPECT_EQ(activating->x, 8.0f);
    Value_Free(&out);
    // Deleting an instance has to take it out of the pending lists too, which the two counts below
    // confirm. Otherwise they would be left pointing at freed memory.
    delete changing;
    delete activating;
    EXPECT_EQ(Instance_PendingObjectChanges().count, 0);
    EXPECT_EQ(Instance_PendingActivations().count, 0);
}

TEST_F(Variables, GlobalsTakeFlagsSevenWhenFirstSet) {
    TZObjectBase* globals = Variable_Globals();
    ASSERT_NE(globals, nullptr);
    ASSERT_NE(globals->slots, nullptr);
    EXPECT_EQ(globals->slots[4].kind, uint32_t(VALUE_UNSET));

    ScriptValue out = Undefined();
    // Index 100004 stands for slot 4, and reading a global that was never written leaves it unset.
    Variable_GlobalGet(100004, kArrayNoIndex, &out);
    EXPECT_EQ(out.kind, uint32_t(VALUE_UNSET));

    ScriptValue s = String("first");
    Variable_GlobalSet(100004, kArrayNoIndex, &s);
    EXPECT_EQ(globals->slots[4].flags, 7u);
    // The flags are changed by hand so that the second write can show it leaves them alone: 7 is
    // given only when a slot goes from unset to set.
    globals->slots[4].flags = 3;
    ScriptValue n = Real(2);
    Variable_GlobalSet(100004, kArrayNoIndex, &n);
    EXPECT_EQ(globals->slots[4].flags, 3u);
    EXPECT_TRUE(Variable_GlobalGet(100004, kArrayNoIndex, &out));
    EXPECT_EQ(out.real, 2.0);

    // Writing a single element counts as the first write as well, so slot 5 also gets 7.
    Variable_GlobalSet(100005, 3, &s);
    EXPECT_EQ(globals->slots[5].flags, 7u);
    EXPECT_TRUE(Variable_GlobalGet(100005, 3, &out));
    EXPECT_EQ(Text(out), "first");
    Value_Free(&out);
    Value_Free(&s);
}

TEST_F(Variables, GlobalsFallBackToNamedVariablesOfTheList) {
    // The flags must be set before the globals are made, as the test needs an object that has a
    // variable list.
    Code_SetInfoFlags(kInfoFlagScriptObjects);
    // A pooled object keeps the variable list it was made with: make a fresh one.
    Variable_FreeGlobals();
    TZObjectBase_FreePool();
    Variable_CreateGlobals(InstanceWorld::kSlots);
    TZObjectBase* globals = Variable_Globals();
    ASSERT_NE(globals->variables, nullptr);
    // This ties the name to index 100006. Slot 6 itself is never written, so the read below has to
    // go by way of the name to the node in the list.
    Code_Variable_Bind("score", kVariableKindGlobal, 6);
    ScriptValue s = String("named");
    globals->variables->Link(CVariableList::NewNamedNode("score"));
    Value_CopyAssign(&globals->variables->FindByName("score")->value, &s);
    ScriptValue out = Undefined();
    EXPECT_TRUE(Variable_GlobalGet(100006, kArrayNoIndex, &out));
    EXPECT_EQ(Text(out), "named");
    // Three holders share the one string: s, the node in the list and out.
    EXPECT_EQ(s.str->refCount, 3);
    Value_Free(&out);
    Value_Free(&s);
}

TEST_F(Variables, FlagTableHoldsTenThousandBytes) {
    EXPECT_EQ(Variable_GlobalFlagCount(), kGlobalFlagCount);
    Variable_SetGlobalFlag(100003, true);
    EXPECT_TRUE(Variable_GlobalFlag(100003));
    EXPECT_FALSE(Variable_GlobalFlag(100004));
    // Valid indices run from 100000 to 109999. The first index past the end and the last one
    // before the start both read as false instead of reaching outside the table.
    EXPECT_FALSE(Variable_GlobalFlag(110000));
    EXPECT_FALSE(Variable_GlobalFlag(99999));
    Variable_ResetGlobalFlags();
    EXPECT_FALSE(Variable_GlobalFlag(100003));
}

TEST_F(Variables, GlobalsSaveAndLoadWithTheirFlags) {
    TZObjectBase* globals = Variable_Globals();
    ScriptValue s = String("saved text");
    ScriptValue r = Real(-2.5);
    ScriptValue arr = Undefined();
    MakeRow(&arr, {1, 2, 3});
    Variable_GlobalSet(100000, kArrayNoIndex, &r);
    Variable_GlobalSet(100001, kArrayNoIndex, &s);
    Variable_GlobalSet(100090, kArrayNoIndex, &arr);
    Variable_SetGlobalFlag(100002, true);
    // 109999 is the last flag, so a save that stops short of the end of the table would be
    // noticed.
    Variable_SetGlobalFlag(109999, true);

    auto* buffer = new Buffer_Standard();
    // Starts at 64 bytes and grows, as the saved data needs more than that.
    buffer->InitAllocated(64, eBuffer_Grow, 1);
    Variable_SaveGlobals(buffer);
    const int32_t written = buffer->position;

    // New globals and cleared flags make sure that what is found after loading came from the
    // buffer and was not left over.
    Variable_CreateGlobals(InstanceWorld::kSlots);
    Variable_ResetGlobalFlags();
    globals = Variable_Globals();
    // Loading must fill in the value but keep the flags the slot already has, hence a number that
    // a first write would not give.
    globals->slots[1].flags = 5;
    buffer->Seek(0, 0);
    Variable_LoadGlobals(buffer);
    // The load must consume exactly what the save produced; a difference would shift whatever
    // follows in a save file.
    EXPECT_EQ(buffer->position, written);
    EXPECT_EQ(errors.Take(), "");
    EXPECT_EQ(globals->slots[0].real, -2.5);
    EXPECT_EQ(Text(globals->slots[1]), "saved text");
    EXPECT_EQ(globals->slots[1].flags, 5u);
    ASSERT_EQ(globals->slots[90].kind, uint32_t(VALUE_ARRAY));
    // The owner must be the slot in the new globals, since the pointer from the time of saving
    // would refer to the old ones.
    EXPECT_EQ(globals->slots[90].arr->owner, &globals->slots[90]);
    EXPECT_EQ(globals->slots[90].arr->rows[0].items[2].real, 3.0);
    EXPECT_EQ(globals->slots[2].kind, uint32_t(VALUE_UNSET));
    EXPECT_TRUE(Variable_GlobalFlag(100002));
    EXPECT_TRUE(Variable_GlobalFlag(109999));
    EXPECT_FALSE(Variable_GlobalFlag(100003));
    Value_Free(&s);
    Value_Free(&arr);

    // A game with another global count reports the change and still reads its own count.
    Code_Variable_Init(90, InstanceWorld::kInstanceVariables, 0);
    buffer->Seek(0, 0);
    Variable_LoadGlobals(buffer);
    EXPECT_EQ(errors.Take(), "Save game format has changed");
    delete buffer;
}

TEST_F(Variables, NameTables) {
    // Global and instance variables are bound as 100000 plus their slot. A built-in variable
    // ignores the number passed in and gives its table index, and an unknown kind gives -1.
    EXPECT_EQ(Code_Variable_Bind("g_score", kVariableKindGlobal, 3), 100003);
    EXPECT_EQ(Code_Variable_Bind("speed_x", kVariableKindInstance, 150), 100150);
    EXPECT_EQ(Code_Variable_Bind("hp", kVariableKindBuiltin, -6), hp);
    EXPECT_EQ(Code_Variable_Bind("nope", 9, 1), -1);
    // The kind-specific searches return the bare slot, while Code_Variable_FindAny returns the
    // full index: 3 here, 100003 there.
    EXPECT_EQ(Code_Variable_FindGlobal("g_score"), 3);
    EXPECT_EQ(Code_Variable_FindInstance("speed_x"), 150);
    // The object chooses the table: the globals object searches the global names, and null
    // searches the instance names.
    EXPECT_EQ(Code_Variable_Find(Variable_Globals(), "g_score"), 3);
    EXPECT_EQ(Code_Variable_Find(nullptr, "speed_x"), 150);
    EXPECT_EQ(Code_Variable_FindAny("hp"), hp);
    EXPECT_EQ(Code_Variable_FindAny("speed_x"), 100150);
    EXPECT_EQ(Code_Variable_FindAny("g_score"), 100003);
    EXPECT_EQ(Code_Variable_FindAny("missing"), -1);

    EXPECT_EQ(std::string(Code_Variable_GetName(nullptr, kVariableKindGlobal, 100003)), "g_score");
    EXPECT_EQ(std::string(Code_Variable_GetName(nullptr, kVariableKindInstance, 100150)), "speed_x");
    EXPECT_EQ(std::string(Code_Variable_GetName(nullptr, -9, 100150)), "speed_x");
    EXPECT_EQ(std::string(Code_Variable_GetName(nullptr, kVariableKindInstance, 100151)), "<unknown variable>");
    EXPECT_EQ(std::string(Code_Variable_GetName(nullptr, 0, hp)), "hp");

    // A new name takes the first slot after the existing ones, and asking again returns that slot
    // instead of adding another. The globals object has its own count, so "g_new" starts from
    // there.
    const int32_t added = Code_Variable_FindOrAdd(nullptr, "fresh");
    EXPECT_EQ(added, InstanceWorld::kInstanceVariables);
    EXPECT_EQ(Code_Variable_FindOrAdd(nullptr, "fresh"), added);
    EXPECT_EQ(Code_Variable_FindOrAdd(Variable_Globals(), "g_new"), InstanceWorld::kGlobals);

    EXPECT_EQ(Code_Variable_FindUserName("u"), -1);
    // User names are numbered on their own from 100000, and a repeated name keeps its number. "w"
    // gets 100002 because "u" and "v" took the first two.
    EXPECT_EQ(Code_Variable_AddUserName("u"), 100000);
    EXPECT_EQ(Code_Variable_AddUserName("v"), 100001);
    EXPECT_EQ(Code_Variable_AddUserName("u"), 100000);
    EXPECT_EQ(Code_Variable_FindBuiltinOrAdd("hp"), hp);
    EXPECT_EQ(Code_Variable_FindBuiltinOrAdd("w"), 100002);
    // With the old layout, global names come from the user names: 100001 is "v", the second one
    // added.
    Code_Variable_SetNewLayout(false);
    EXPECT_EQ(std::string(Code_Variable_GetName(nullptr, kVariableKindGlobal, 100001)), "v");
    EXPECT_EQ(std::string(Code_Variable_GetName(nullptr, kVariableKindGlobal, 100009)), "<unknown variable>");
}

TEST_F(Variables, LocalNamesComeFromTheDataBlock) {
    // Data: texts at fixed offsets; the block names two scripts.
    std::vector<uint8_t> data(64, 0);
    // Copies the terminating zero as well, because the names in the block are found by offset
    // alone.
    auto put = [&](size_t at, const char* text) { memcpy(&data[at], text, strlen(text) + 1); };
    put(8, "scr_a");
    put(16, "i");
    put(20, "total");
    put(28, "scr_b");
    // The first word is the number of scripts. A script then has its number of locals, the offset
    // of its name and the offsets of the local names: 2, 8, 16, 20 is "scr_a" with "i" and
    // "total", and 1, 28, 63 is "scr_b" with one local.
    const uint32_t words[] = {2, 2, 8, 16, 20, 1, 28, 63 /* unterminated: no name */};
    std::vector<uint8_t> block(sizeof words);
    memcpy(block.data(), words, sizeof words);
    // The last byte is filled, so a text starting there has no end inside the data and counts as
    // having no name.
    data[63] = 'x';
    ASSERT_TRUE(Code_Variable_LoadLocals(block.data(), block.size(), data.data(), data.size()));
    // Index 100001 is the script's second local. Both kinds used here, -7 and -12, are answered
    // from the local names.
    EXPECT_EQ(std::string(Code_Variable_GetName("scr_a", -7, 100001)), "total");
    EXPECT_EQ(std::string(Code_Variable_GetName("scr_a", -12, 100000)), "i");
    EXPECT_EQ(std::string(Code_Variable_GetName("scr_b", -7, 100000)), "<unknown variable>");
    EXPECT_EQ(std::string(Code_Variable_GetName("scr_c", -7, 100000)), "<unknown variable>");
    // A block that claims more than it holds is refused.
    const uint32_t bad[] = {1, 1000, 8};
    EXPECT_FALSE(Code_Variable_LoadLocals(reinterpret_cast<const uint8_t*>(bad), sizeof bad, data.data(), data.size()));
}
