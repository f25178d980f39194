// The miscellaneous built-ins that answer for instances: the caller's alarms and variables read,
// written and listed by name, on real instances of a loaded game, and global variables by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Function/Function_Game.h"
#include "Files/Function/Function_Misc.h"
#include "Files/Object/Object_VariableList.h"
#include "Files/Run/Run_Room.h"
#include "Files/Run/Run_Step.h"
#include "Files/Function/Variable_Register.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/object/Game_TestSupport.h"

using namespace test;
using fntest::Call;
using fntest::CallAs;
using fntest::Val;

namespace {

constexpr int32_t kId = 100001;

class MiscInstances : public TracedGameTest {
protected:
    MiscInstances() {
        if (Code_Function_Count() == 0) {
            Game_RegisterFunctions();
            Misc_RegisterFunctions();
        }
        Variable_BuiltIn_Init();
    }

    // One instance (kId) of obj_a, whose alarm 0 traces "alarm".
    CInstance* Start() {
        file.Objects().Add("obj_a").AddEvent(kEventAlarm, 0, 1);
        file.Rooms().Add("rm").AddInstance(0, 10, 20).id = kId;
        TraceCode(1, "alarm");
        game.LoadAndPrepare(file);
        Run_GameStart();
        return Instance_FindById(kId);
    }

    // The strings of an array value, in index order.
    static std::vector<std::string> Strings(const Val& array) {
        std::vector<std::string> out;
        for (int32_t i = 0;; ++i) {
            const ScriptValue* item = Array_ElementPtr(&array.v, i);
            if (!item) break;
            out.push_back(test::Text(*item));
        }
        return out;
    }
};

TEST_F(MiscInstances, AnAlarmSetByTheCallerCountsDownAndFires) {
    CInstance* self = Start();
    ASSERT_NE(self, nullptr);
    CallAs(self, self, "alarm_set", 0, 2);
    EXPECT_EQ(CallAs(self, self, "alarm_get", 0).real(), 2);
    CallAs(self, self, "alarm_set", 12, 5);  // outside 0 to 11: nothing changes
    EXPECT_EQ(CallAs(self, self, "alarm_get", 12).real(), -1);
    EXPECT_EQ(CallAs(self, self, "alarm_get", 11).real(), -1);
    Run_Step();
    EXPECT_EQ(CallAs(self, self, "alarm_get", 0).real(), 1);
    EXPECT_EQ(trace.Joined(), "");
    Run_Step();
    EXPECT_EQ(trace.Joined(), "alarm 100001");
    EXPECT_EQ(CallAs(self, self, "alarm_get", 0).real(), 0);
    Run_Step();
    EXPECT_EQ(trace.Joined(), "alarm 100001") << "an alarm fires once";
    EXPECT_EQ(CallAs(self, self, "alarm_get", 0).real(), -1);
}

TEST_F(MiscInstances, VariablesByNameReachBuiltInsSlotsAndNewNames) {
    CInstance* self = Start();
    ASSERT_NE(self, nullptr);
    // A new name gets a slot: it reads back by name and by that slot.
    CallAs(self, self, "variable_instance_set", kId, "hp", 5);
    const int32_t slot = Code_Variable_FindInstance("hp");
    ASSERT_GE(slot, 0);
    ScriptValue bySlot;
    Value_MakeUndefined(&bySlot);
    ASSERT_TRUE(Variable_GetByIndex(self, slot + kVariableIdGameBase, kArrayNoIndex, &bySlot));
    EXPECT_EQ(bySlot.real, 5);
    Value_Free(&bySlot);
    // Built-in variables go through their getters and setters; a read-only one keeps its value.
    CallAs(self, self, "variable_instance_set", kId, "x", 40);
    CallAs(self, self, "variable_instance_set", kId, "id", 7);

    struct Case {
        int32_t id;
        const char* name;
        uint32_t kind;
        double value;
    };
    const Case cases[] = {
        {kId, "hp", VALUE_REAL, 5},          // set by name above
        {kId, "x", VALUE_REAL, 40},          // a built-in, written through its setter
        {kId, "y", VALUE_REAL, 20},          // a built-in never written
        {kId, "id", VALUE_REAL, kId},        // read-only: the write was refused
        {kId, "nothing", VALUE_UNDEFINED, 0},  // no such variable
        {100999, "x", VALUE_UNDEFINED, 0},   // no such instance
        {-1, "x", VALUE_UNDEFINED, 0},       // a negative id finds none
    };
    for (const Case& c : cases) {
        Val v = CallAs(self, self, "variable_instance_get", c.id, c.name);
        EXPECT_EQ(v.kind(), c.kind) << c.id << " " << c.name;
        if (c.kind == VALUE_REAL) {
            EXPECT_EQ(v.real(), c.value) << c.name;
        }
    }
    EXPECT_EQ(self->x, 40.0f);
    // Setting on an unknown instance changes nothing and answers undefined.
    EXPECT_EQ(CallAs(self, self, "variable_instance_set", 100999, "x", 3).kind(), uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(errors.Take(), "");
    CallAs(self, self, "variable_instance_get", kId, 5);
    EXPECT_EQ(errors.Take(), "variable_instance_get argument 2 incorrect type (number) expecting a String (TZGS)");
}

TEST_F(MiscInstances, NamesListTheVariableListFirstThenSlotsInOrder) {
    CInstance* self = Start();
    ASSERT_NE(self, nullptr);
    CallAs(self, self, "variable_instance_set", kId, "beta", 2);
    CallAs(self, self, "variable_instance_set", kId, "alpha", 1);
    // A variable made by name in the instance's variable list (script-object games keep them so).
    self->variables = new CVariableList();
    VariableNode* node = self->variables->Link(CVariableList::NewNamedNode("gamma"));
    Value_MakeReal(&node->value, 3);
    // A slot that was only looked up holds no value and is not listed.
    self->MemberCell(Code_Variable_FindOrAdd(self, "unset"));

    EXPECT_EQ(Strings(CallAs(self, self, "variable_instance_get_names", kId)),
              (std::vector<std::string>{"gamma", "beta", "alpha"}));
    Val unknown = CallAs(self, self, "variable_instance_get_names", 100999);
    EXPECT_EQ(unknown.kind(), uint32_t(VALUE_ARRAY));
    EXPECT_TRUE(Strings(unknown).empty());
}

TEST_F(MiscInstances, AGlobalExistsOnceItHoldsAValue) {
    Start();
    TZObjectBase* globals = Variable_Globals();
    Code_Variable_FindOrAdd(globals, "g_declared");
    const int32_t zero = Code_Variable_FindOrAdd(globals, "g_zero");
    ScriptValue v;
    Value_MakeReal(&v, 0);
    Variable_GlobalSet(zero + kVariableIdGameBase, kArrayNoIndex, &v);

    struct Case {
        const char* name;
        bool exists;
    };
    const Case cases[] = {
        {"g_zero", true},       // set to 0
        {"g_declared", false},  // has a slot but was never assigned
        {"g_unknown", false},   // no such name
        {"score", true},        // a game-level built-in always has a value
    };
    for (const Case& c : cases) {
        Val exists = Call("variable_global_exists", c.name);
        EXPECT_EQ(exists.kind(), uint32_t(VALUE_BOOL)) << c.name;
        EXPECT_EQ(exists.real(), c.exists ? 1 : 0) << c.name;
    }
}

TEST_F(MiscInstances, GlobalsByNameAgreeWithSlotsAndTheVariableList) {
    Start();
    TZObjectBase* globals = Variable_Globals();
    // A new name becomes a global with a slot.
    EXPECT_EQ(Call("variable_global_set", "g_new", 12).kind(), uint32_t(VALUE_UNDEFINED));
    const int32_t slot = Code_Variable_Find(globals, "g_new");
    ASSERT_GE(slot, 0);
    ScriptValue bySlot;
    Value_MakeUndefined(&bySlot);
    Variable_GlobalGet(slot + kVariableIdGameBase, kArrayNoIndex, &bySlot);
    EXPECT_EQ(bySlot.real, 12);
    Value_Free(&bySlot);
    // A global kept in the global object's own variable list, by name only.
    globals->variables = globals->variables ? globals->variables : new CVariableList();
    Value_MakeReal(&globals->variables->Link(CVariableList::NewNamedNode("g_listed"))->value, 8);
    Call("variable_global_set", "score", 250);  // a game-level built-in, through its setter
    Call("variable_global_set", "x", 99);       // an instance's built-in: no global to write
    EXPECT_EQ(errors.Take(), "");

    struct Case {
        const char* name;
        uint32_t kind;
        double value;
    } const cases[] = {
        {"g_new", VALUE_REAL, 12}, {"g_listed", VALUE_REAL, 8}, {"score", VALUE_REAL, 250},
        {"x", VALUE_UNDEFINED, 0}, {"g_never", VALUE_UNDEFINED, 0},
    };
    for (const Case& c : cases) {
        Val v = Call("variable_global_get", c.name);
        EXPECT_EQ(v.kind(), c.kind) << c.name;
        if (c.kind == VALUE_REAL) EXPECT_EQ(v.real(), c.value) << c.name;
        EXPECT_EQ(Call("variable_global_exists", c.name).real(), c.kind == VALUE_REAL ? 1 : 0) << c.name;
    }
    EXPECT_EQ(Code_Variable_Find(globals, "x"), -1) << "no global slot was made for x";
    EXPECT_EQ(Instance_FindById(kId)->x, 10.0f);
}

TEST_F(MiscInstances, AnInstanceVariableExistsWhereItCanBeRead) {
    CInstance* self = Start();
    ASSERT_NE(self, nullptr);
    CallAs(self, self, "variable_instance_set", kId, "hp", 0);
    self->MemberCell(Code_Variable_FindOrAdd(self, "declared"));  // a slot that holds nothing
    self->variables = new CVariableList();
    Value_MakeReal(&self->variables->Link(CVariableList::NewNamedNode("listed"))->value, 1);

    struct Case {
        int32_t target;
        const char* name;
        bool exists;
    } const cases[] = {
        {kId, "hp", true},       {kId, "x", true},         {kId, "listed", true},
        {kId, "declared", false}, {kId, "nothing", false}, {100999, "x", false},
        {0, "hp", true},          // by object
        {-3, "hp", true},         // all
        {-1, "hp", true},         // self
        {-2, "hp", false},        // other: there is none
    };
    for (const Case& c : cases) {
        Val exists = CallAs(self, nullptr, "variable_instance_exists", c.target, c.name);
        EXPECT_EQ(exists.kind(), uint32_t(VALUE_BOOL)) << c.target << " " << c.name;
        EXPECT_EQ(exists.real(), c.exists ? 1 : 0) << c.target << " " << c.name;
        if (c.target == kId)
            EXPECT_EQ(CallAs(self, self, "variable_instance_get", kId, c.name).kind() != uint32_t(VALUE_UNDEFINED),
                      c.exists)
                << "get and exists agree on " << c.name;
    }
    for (const std::string& name : Strings(CallAs(self, self, "variable_instance_get_names", kId)))
        EXPECT_EQ(CallAs(self, self, "variable_instance_exists", kId, name).real(), 1) << name;

    self->marked = true;  // being destroyed: no longer asked
    EXPECT_EQ(CallAs(self, self, "variable_instance_exists", kId, "hp").real(), 0);
    self->marked = false;
}

}  // namespace
