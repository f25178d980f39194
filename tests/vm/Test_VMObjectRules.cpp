// The interpreter's object modes: value operators, comparisons 7 to 15 and conversions through
// the script object runtime's rules.
#include <string>

#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Javascript/JS_Convert.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Javascript/JS_Runtime.h"
#include "Files/VM/VM_Locals.h"
#include "tests/vm/VM_TestSupport.h"

namespace {

// Sets the script-object flag before each test body, so the programs here run under the object
// rules, where for example the text "1" plus the number 2 gives "12".
class VMObjectRules : public test::VMLoopTest {
protected:
    void SetUp() override { Header_SetInfoFlags(kHeaderFlagScriptObjects); }
};
VM_LOOP_SUITE(VMObjectRules);

// A program fragment pushing the number n as a string value, and a plain number value.
std::string Text(int n) { return "push.i " + std::to_string(n) + "\nconv.i.s\nconv.s.v\n"; }
// std::to_string writes six decimals, so Num(2) becomes push.d 2.000000. A constant that needs
// more digits would be rounded before the program sees it.
std::string Num(double d) { return "push.d " + std::to_string(d) + "\nconv.d.v\n"; }
// The id belongs to the function table as it stands now, so the name must be registered first.
// EXPECT is used because gtest's ASSERT macros need a function that returns void.
std::string FunctionIdText(const char* name) {
    int32_t id = -1;
    EXPECT_TRUE(Code_Function_Find(name, &id)) << name;
    return std::to_string(id);
}
// Registers the helper built-ins afresh; the fragment that makes a new object into local 100001.
std::string NewObjectInLocal() {
    // The table is rebuilt on each call, so a test must not keep ids it looked up earlier.
    // Functions of its own have to be registered after this.
    Code_Function_Clear();
    JS_RegisterHelperBuiltins();
    return "call.i " + FunctionIdText("@@NewObject@@") + " 0\npop.v.v local 100001\n";
}

}  // namespace

// Immediate 0x100 on add joins as soon as one operand is a string, while 0x200 adds as numbers:
// "1" and 2 give "12" or 3. On neg, 0x100 negates and 0x200 just converts to a number. On not,
// 0x200 flips the bits (5 becomes -6) and 0x100 is the logical form, which leaves a bool item and
// so needs conv.b.v. Shift counts wrap at 32, so 1 shifted left by "33" is 2, and 0x8100 makes shr
// unsigned: -1 shifted by 28 leaves 15. The remainder keeps the sign of the left operand.
TEST_P(VMObjectRules, OperatorModes) {
    const struct {
        std::string program;
        uint32_t kind;
        std::string shown;
    } cases[] = {
        {Text(1) + Num(2) + "add.v.v imm=0x100", VALUE_STRING, "12"},
        {Num(1) + Text(2) + "add.v.v imm=0x100", VALUE_STRING, "12"},
        {Num(1) + "push.b 1\nconv.b.v\nadd.v.v imm=0x100", VALUE_REAL, "2"},
        {Text(1) + Num(2) + "add.v.v imm=0x200", VALUE_REAL, "3"},
        {Text(5) + Num(2) + "sub.v.v imm=0x100", VALUE_REAL, "3"},
        {Text(5) + Num(2) + "mul.v.v imm=0x100", VALUE_REAL, "10"},
        {Text(5) + Num(2) + "div.v.v imm=0x100", VALUE_REAL, "2.5"},
        {Num(-7) + Text(3) + "mod.v.v imm=0x100", VALUE_REAL, "-1"},
        {Text(6) + Num(3) + "and.v.v imm=0x100", VALUE_REAL, "2"},
        {Text(6) + Num(3) + "or.v.v imm=0x100", VALUE_REAL, "7"},
        {Text(6) + Num(3) + "xor.v.v imm=0x100", VALUE_REAL, "5"},
        {Num(1) + Text(33) + "shl.v.v imm=0x100", VALUE_REAL, "2"},
        {Num(-16) + Num(2) + "shr.v.v imm=0x100", VALUE_REAL, "-4"},
        {Num(-1) + Num(28) + "shr.v.v imm=0x8100", VALUE_REAL, "15"},
        {Text(3) + "neg.v imm=0x100", VALUE_REAL, "-3"},
        {Text(3) + "neg.v imm=0x200", VALUE_REAL, "3"},
        {Text(5) + "not.v imm=0x200", VALUE_REAL, "-6"},
        {Text(0) + "not.v imm=0x100\nconv.b.v", VALUE_BOOL, "false"},  // "0" is a true text
    };
    for (const auto& c : cases) {
        ScriptValue v = world.Run(c.program);
        // The kind is checked apart from the text, because the string "3" and the number 3 would
        // both show as "3".
        EXPECT_EQ(Value_Kind(&v), c.kind) << c.program;
        ScriptValue text = {};
        Value_MakeUndefined(&text);
        JS_ToString(&text, &v);
        EXPECT_EQ(test::Text(text), c.shown) << c.program;
        Value_Free(&text);
        Value_Free(&v);
        EXPECT_EQ(VM_LastError(), "") << c.program;
    }
}

// The operand pushed first is the left one: 2 then 1 with code 8 asks 2 > 1. Two strings compare
// as texts, so "2" < "10" is false because '2' sorts after '1'. With one number among them both
// compare as numbers. Codes 12 and 13 convert before testing equality, 14 and 15 do not.
TEST_P(VMObjectRules, ComparisonsAndConversions) {
    const struct {
        std::string program;
        bool truth;
    } cases[] = {
        {Text(1) + Text(2) + "set.v.v 7", true},    // "1" < "2"
        {Num(2) + Text(10) + "set.v.v 7", true},    // 2 < 10 as numbers
        {Text(2) + Text(10) + "set.v.v 7", false},  // "2" < "10" as texts
        {Num(2) + Num(1) + "set.v.v 8", true},      // >
        {Num(2) + Num(2) + "set.v.v 9", true},      // <=
        {Num(1) + Num(2) + "set.v.v 10", false},    // >=
        {Text(1) + Num(1) + "set.v.v 12", true},    // "1" == 1
        {Text(1) + Num(1) + "set.v.v 13", false},   // "1" != 1
        {Text(1) + Num(1) + "set.v.v 14", false},   // "1" === 1
        {Num(1) + Num(1) + "set.v.v 14", true},
        {Text(1) + Num(1) + "set.v.v 15", true},    // "1" !== 1
        {"push.i 1\npush.i 1\nset.i.i 14", false},  // int32 values are never strictly equal
        {Text(0) + "conv.v.b imm=0x100", true},     // ToBoolean("0")
        {"push.d 0\nconv.d.b imm=0x100", false},
    };
    for (const auto& c : cases) {
        // The comparison leaves a plain bool item, and this suffix turns it into the value that
        // Run hands back.
        ScriptValue v = world.Run(c.program + "\nconv.b.v");
        EXPECT_EQ(Value_Kind(&v), uint32_t(VALUE_BOOL)) << c.program;
        // A bool value keeps its truth in the real field, as a number does.
        EXPECT_EQ(v.real != 0, c.truth) << c.program;
        EXPECT_EQ(VM_LastError(), "") << c.program;
    }
    // No conv.d.v follows here, yet the result still reads as the number 12.
    ScriptValue n = world.Run(Text(12) + "conv.v.d imm=0x200");  // a number value
    EXPECT_EQ(n.real, 12);
}

// Scope -9 takes the object from the top of the stack and the member name from the variable id.
// Scope -10 also takes a key from the stack, just below the object. A store finds its value
// beneath these, which is why the programs push value, then key, then object.
TEST_P(VMObjectRules, MemberScopesReadAndWriteObjects) {
    // The fragment creates a new object in each run that starts with it, so the color stored by
    // the first program cannot be seen by the later read that expects undefined.
    const std::string make = NewObjectInLocal();
    // Member names come from the instance-variable names of their ids.
    Code_Variable_Bind("color", kVariableKindInstance, 60);
    Code_Variable_Bind("length", kVariableKindInstance, 61);
    // An id is the game base plus the slot given to Code_Variable_Bind, so 60 and 61 must match
    // the two bindings above.
    const int32_t color = kVariableIdGameBase + 60, length = kVariableIdGameBase + 61;
    // o.color = 5; then o.color
    ScriptValue v = world.Run(make + Num(5) + "pushloc 100001\npop.v.v -9 " + std::to_string(color) +
                              "\npushloc 100001\npush.v -9 " + std::to_string(color));
    EXPECT_EQ(VM_LastError(), "");
    ASSERT_EQ(Value_Kind(&v), uint32_t(VALUE_REAL));
    EXPECT_EQ(v.real, 5);
    // o["3"] = 7; then o["3"], and a member never written reads undefined.
    v = world.Run(make + Num(7) + Text(3) + "pushloc 100001\npop.v.v -10 0\n" + Text(3) +
                  "pushloc 100001\npush.v -10 0");
    EXPECT_EQ(VM_LastError(), "");
    EXPECT_EQ(v.real, 7);
    v = world.Run(make + "pushloc 100001\npush.v -9 " + std::to_string(color));
    EXPECT_EQ(Value_Kind(&v), uint32_t(VALUE_UNDEFINED));
    // A member of a string reads through its String object.
    v = world.Run(Text(123) + "push.v -9 " + std::to_string(length));
    // The string is "123", so its length is 3.
    EXPECT_EQ(v.real, 3);
}

TEST_P(VMObjectRules, AMemberOfNoObjectCannotBeResolved) {
    const std::string make = NewObjectInLocal();
    Code_Variable_Bind("color", kVariableKindInstance, 60);
    const std::string color = std::to_string(kVariableIdGameBase + 60);
    // o.color of a new object reads undefined; scope -14 pushes an unset value.
    const std::string undefinedObject = make + "pushloc 100001\npush.v -9 " + color + "\n";
    // Both cases expect this same message and differ just in the error's name. It shows the name
    // bound to the id, color, and not the key "3" that the program pushes.
    const std::string text = "Variable <unknown_object>.color(" + color + ", -2147483648) cannot be resolved.";
    const struct {
        const char* what;
        std::string object;
        const char* kind;
    } cases[] = {
        {"undefined", undefinedObject, "TypeError"},
        {"unset", "push.v -14 0\n", "ReferenceError"},
    };
    for (const auto& c : cases) {
        // Clears the exception of the case before, so the check after the run sees what this
        // program raised.
        JS_Exception_Reset();
        // The key "3" goes below and the undefined or unset value on top, in the place where scope
        // -10 looks for the object.
        world.Run(Text(3) + c.object + "push.v -10 " + color);
        // Must hold before the lines below follow obj, so a failure ends the test here.
        ASSERT_TRUE(Value_Kind(JS_ExceptionValue()) == VALUE_OBJECT) << c.what;
        // The error's own members, read without a reference of ours.
        ScriptValue message = {}, name = {};
        Value_MakeUndefined(&message);
        Value_MakeUndefined(&name);
        JS_Object_Get(JS_ExceptionValue()->obj, &message, "message");
        JS_Object_Get(JS_ExceptionValue()->obj, &name, "name");
        EXPECT_EQ(test::Text(message), text) << c.what;
        EXPECT_EQ(test::Text(name), c.kind) << c.what;
        JS_Exception_Reset();
    }
}

// The 84 counts bytes: a plain instruction takes 4, one with an int operand 8 and one with a
// double 12. The hook part ends at 36, the throw part at 64, and the push of 99 with its branch at
// 84. Changing any instruction before the catch block means changing this number too.
TEST_P(VMObjectRules, ThrowResumesAtTheCatchWithTheValueOnTop) {
    VM_Init();  // the interpreter's try blocks and handler search
    Code_Function_Clear();
    JS_RegisterHelperBuiltins();
    const auto index = [](const char* name) {
        int32_t id = -1;
        EXPECT_TRUE(Code_Function_Find(name, &id)) << name;
        return std::to_string(id);
    };
    // Byte offsets: the catch block starts at 84.
    const std::string program = "push.i -1\nconv.i.v\npush.i 84\nconv.i.v\ncall.i " + index("@@try_hook@@") +
                                " 2\npopz.v\n" + "push.d 5\nconv.d.v\ncall.i " + index("@@throw@@") +
                                " 1\npopz.v\n" + "push.d 99\nconv.d.v\nb end\n" + "call.i " +
                                index("@@finish_catch@@") + " 0\npopz.v\n" + Num(1) + "add.v.v\nend:\n";
    ScriptValue v = world.Run(program);
    EXPECT_EQ(VM_LastError(), "");
    ASSERT_EQ(Value_Kind(&v), uint32_t(VALUE_REAL));
    // The thrown 5 is still on the stack after the result of the finish call is dropped, and
    // adding 1 gives 6. A result of 99 would mean that the run went on past the throw.
    EXPECT_EQ(v.real, 6);
    // The exception state lives outside the run, so a right result alone would not show that the
    // catch has cleared it.
    EXPECT_FALSE(JS_ExceptionPending());
    EXPECT_FALSE(JS_ExceptionUnwinding());
}

namespace {

// Subtraction shows the argument order: 40 and 2 give 38, swapped they would give -38. A wrong
// argument count gives -1.
void Difference(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Value_MakeReal(result, argc == 2 ? args[0].real - args[1].real : -1);
}
void MakeDifference(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    JS_MakeObject(result, JS_NewNativeFunction(Difference, 2));
}

}  // namespace

// call.v finds the callee on top of the stack, this below it and then the arguments. The argument
// pushed last becomes args[0], so 2 is pushed before 40.
TEST_P(VMObjectRules, CallvRunsNativeFunctionObjects) {
    Code_Function_Clear();
    JS_RegisterHelperBuiltins();
    // Has to come after the table is cleared and before the lookup below.
    Code_Function_Register("make_difference", MakeDifference, 0, 0);
    int32_t make = -1, self = -1;
    ASSERT_TRUE(Code_Function_Find("make_difference", &make));
    ASSERT_TRUE(Code_Function_Find("@@This@@", &self));
    // difference(40, 2) with the arguments below this and the callee.
    ScriptValue v = world.Run(Num(2) + Num(40) + "call.i " + std::to_string(self) + " 0\ncall.i " +
                              std::to_string(make) + " 0\ncall.v 2");
    EXPECT_EQ(VM_LastError(), "");
    ASSERT_EQ(Value_Kind(&v), uint32_t(VALUE_REAL));
    EXPECT_EQ(v.real, 38);
}

// The 9 in the low bits of the pushenv word counts words from that word itself: call 2, pushloc 2,
// set 1, conv 1 and pop 2 come between, which puts popenv at 9. A longer or shorter body needs
// another count. The comparison is kept in local 100002 because locals belong to the call and can
// still be read after the block.
TEST_P(VMObjectRules, AnObjectWithBlockRunsWithTheObjectAsSelf) {
    Code_Function_Clear();
    JS_RegisterHelperBuiltins();
    int32_t newObject = -1, self = -1;
    ASSERT_TRUE(Code_Function_Find("@@NewObject@@", &newObject));
    ASSERT_TRUE(Code_Function_Find("@@This@@", &self));
    // with (o) { same = (self == o) }   -- the object form of pushenv (bit 23) around the body
    const std::string program = "call.i " + std::to_string(newObject) + " 0\npop.v.v local 100001\n" +
                                "pushloc 100001\nword 0xBA800009\n" +  // to the popenv, 9 words on
                                "body:\ncall.i " + std::to_string(self) + " 0\npushloc 100001\nset.v.v 12\n" +
                                "conv.b.v\npop.v.v local 100002\npopenv body\npushloc 100002\n";
    ScriptValue v = world.Run(program);
    EXPECT_EQ(VM_LastError(), "");
    ASSERT_EQ(Value_Kind(&v), uint32_t(VALUE_BOOL));
    EXPECT_EQ(v.real, 1);
    // Anything but an object is refused.
    EXPECT_EQ(world.RunError("push.d 1\nconv.d.v\nword 0xBA800001\npopenv.leave\n"), "FOo");
}

TEST_P(VMObjectRules, TheScopeChainReadsWritesAndDeletesGlobals) {
    Code_Function_Clear();
    JS_RegisterHelperBuiltins();
    Code_Function_Register("vm_fortytwo", [](ScriptValue* r, CInstance*, CInstance*, int, ScriptValue*) { Value_MakeReal(r, 42); }, 0, 0);
    // Binds the function's own name to variable 100300, which is how a read of that id comes upon
    // the built-in.
    Code_Variable_Bind("vm_fortytwo", kVariableKindInstance, 300);
    const std::string self = FunctionIdText("@@This@@");
    // Rows use separate variable ids, and both rows on 100007 delete it again, so no row relies on
    // what another leaves behind. 100008 must stay unwritten, since its row deletes a variable
    // that does not exist and still expects true.
    const struct {
        std::string program;
        uint32_t kind;
        double value;
    } cases[] = {
        {Num(3) + "pop.v.v -11 100005\npush.v global 100005", VALUE_REAL, 3},   // nobody holds it: the head takes it
        {Num(4) + "pop.v.v global 100006\npush.v -11 100006", VALUE_REAL, 4},   // found in the global object
        {Num(5) + "pop.v.v -11 100007\npop.v.8 -11 100007", VALUE_BOOL, 1},     // a new variable is deletable
        {Num(5) + "pop.v.v -11 100007\npop.v.8 -11 100007\npopz.v\npush.v -11 100007", VALUE_UNSET, 0},
        {"pop.v.8 -11 100008", VALUE_BOOL, 1},                                   // nobody holds it
        // A free name that is a built-in function reads as a function object that calls it.
        {"call.i " + self + " 0\npush.v -11 100300\ncall.v 0", VALUE_REAL, 42},
    };
    for (const auto& c : cases) {
        ScriptValue v = world.Run(c.program);
        EXPECT_EQ(VM_LastError(), "") << c.program;
        EXPECT_EQ(Value_Kind(&v), c.kind) << c.program;
        // An unset value has no number to compare.
        if (c.kind != VALUE_UNSET) EXPECT_EQ(v.real, c.value) << c.program;
        Value_Free(&v);
    }
    // A variable without the deletable attribute stays.
    ScriptValue* cell = Code_GlobalObject()->GetSlot(9);
    Value_MakeReal(cell, 1);
    // Without the configurable attribute the delete returns false and the value stays. The same
    // cell with the flags of a new variable is then deleted, so the flags alone make the
    // difference.
    cell->flags = kValueEnumerable | kValueWritable;
    EXPECT_FALSE(VM_ScopeDelete(100009, int32_t(0x80000000u)));
    EXPECT_EQ(Value_Kind(cell), uint32_t(VALUE_REAL));
    cell->flags = kValueNewVariableFlags;
    EXPECT_TRUE(VM_ScopeDelete(100009, int32_t(0x80000000u)));
    EXPECT_EQ(Value_Kind(cell), uint32_t(VALUE_UNSET));
}

TEST_P(VMObjectRules, AWatchLeavesThePausedCallsLocalsAsTheyAre) {
    // The paused call's slot 0 (its arguments) and a local the watch reads.
    VMState paused;
    paused.locals = VM_NewLocals(4, nullptr);
    // Slot n is local 100000 + n, so the 7 is in local 100000 and the 5 in local 100001, the one
    // the watch pushes.
    Value_MakeReal(VM_LocalValues(paused.locals), 7);
    Value_MakeReal(VM_LocalValues(paused.locals) + 1, 5);
    Writer::Bytecode code = Writer::Assemble("pushloc 100001");
    std::unique_ptr<VMBuffer> buffer(VMBuffer_Make(code.code.data(), int32_t(code.code.size()), 4, 0));
    ScriptValue result;
    Value_MakeUndefined(&result);
    VM_ExecuteWatch(buffer.get(), &paused, nullptr, nullptr, &result);
    EXPECT_EQ(VM_LastError(), "");
    EXPECT_EQ(result.real, 5);
    // In object mode a call keeps its arguments in slot 0. A watch that set up this slot like a
    // call of its own would replace the 7 that the paused call still needs.
    EXPECT_EQ(Value_Kind(VM_LocalValues(paused.locals)), uint32_t(VALUE_REAL));
    EXPECT_EQ(VM_LocalValues(paused.locals)->real, 7);
    // The test made these locals itself and releases them last, because the checks above still
    // read through them.
    VM_ReleaseLocals(paused.locals, true);
}
