/*
 * Checks that instances expose built-in variables as accessor cells when the script-object flag is
 * set, and stay plain when it is not. The fixture registers a getter and setter over one shared
 * number, and the tests then reach that number through an instance's own property.
 */
#include <gtest/gtest.h>

#include "Files/Code/Code_BuiltinVariable.h"
#include "Files/Code/Code_Header.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Object/Instance_Class.h"
#include "tests/object/Instance_TestSupport.h"

using namespace test;

namespace {

double g_hp = 0;
bool GetHp(CInstance*, int32_t, ScriptValue* out) {
    Value_MakeReal(out, g_hp);
    return true;
}
bool SetHp(CInstance*, int32_t, ScriptValue* value) {
    g_hp = value->real;
    return true;
}

class InstanceAccessors : public ::testing::Test {
protected:
    void SetUp() override {
        Variable_InitBuiltins(16);
        Variable_RegisterBuiltin("hp_test", GetHp, SetHp);
        Variable_RegisterBuiltin("room", GetHp, nullptr);  // lives on the global object instead
    }
    InstanceWorld world;
};

}  // namespace

TEST_F(InstanceAccessors, SwitchOnGivesInstanceVariablesAccessors) {
    // Set before the instance is made, because the constructor chooses its kind and adds the
    // accessors.
    Header_SetInfoFlags(kHeaderFlagScriptObjects);
    auto* i = new CInstance(0, 0, 100001, world.AddObject("o"), false);
    EXPECT_EQ(i->object_kind, kObjectKindInstance);
    ScriptValue* cell = JS_FindOwnCell(i, "hp_test");
    ASSERT_NE(cell, nullptr);
    // The cell holds a getter and setter pair, not the number itself.
    EXPECT_EQ(cell->flags, kValueEnumerable);
    EXPECT_EQ(cell->obj->object_kind, kObjectKindAccessorPair);
    EXPECT_EQ(JS_FindOwnCell(i, "room"), nullptr);

    // Reading runs the variable's getter, writing its setter.
    g_hp = 8;
    ScriptValue out = OfKind(VALUE_UNSET);
    JS_DefaultGetOwnProperty(i, &out, "hp_test");
    EXPECT_EQ(out.real, 8);
    ScriptValue v;
    Value_MakeReal(&v, 3);
    // The setter is found through the cell, so g_hp changes while the cell keeps its pair.
    JS_CallSetter(i, &v, cell);
    EXPECT_EQ(g_hp, 3);
    delete i;
}

TEST_F(InstanceAccessors, SwitchOffLeavesInstancesPlain) {
    Header_SetInfoFlags(0);
    auto* i = new CInstance(0, 0, 100001, world.AddObject("o"), false);
    EXPECT_EQ(i->variables, nullptr);
    EXPECT_EQ(i->object_kind, kObjectKindPlain);
    delete i;
}
