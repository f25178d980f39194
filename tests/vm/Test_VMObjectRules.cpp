// The interpreter's object modes: value operators, comparisons 7 to 15 and conversions through
// the script object runtime's rules.
#include <string>

#include "Files/Code/Code_Header.h"
#include "Files/Javascript/JS_Convert.h"
#include "tests/vm/VM_TestSupport.h"

namespace {

class VMObjectRules : public ::testing::Test {
protected:
    void SetUp() override { Header_SetInfoFlags(kHeaderFlagScriptObjects); }
    VMWorld world;
};

// A program fragment pushing the number n as a string value, and a plain number value.
std::string Text(int n) { return "push.i " + std::to_string(n) + "\nconv.i.s\nconv.s.v\n"; }
std::string Num(double d) { return "push.d " + std::to_string(d) + "\nconv.d.v\n"; }

}  // namespace

TEST_F(VMObjectRules, OperatorModes) {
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

TEST_F(VMObjectRules, ComparisonsAndConversions) {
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
        ScriptValue v = world.Run(c.program + "\nconv.b.v");
        EXPECT_EQ(Value_Kind(&v), uint32_t(VALUE_BOOL)) << c.program;
        EXPECT_EQ(v.real != 0, c.truth) << c.program;
        EXPECT_EQ(VM_LastError(), "") << c.program;
    }
    ScriptValue n = world.Run(Text(12) + "conv.v.d imm=0x200");  // a number value
    EXPECT_EQ(n.real, 12);
}
