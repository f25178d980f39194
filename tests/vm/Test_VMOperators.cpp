/*
 * Runs short assembled programs through the interpreter and checks the value that comes back or
 * the error text it reports. The tables cover arithmetic, bit operations, conversions and
 * comparisons over mixed operand kinds, with separate tests for joining and repeating strings. A
 * program ends by turning its typed stack item into a value, so a wrong result type shows up as
 * well as a wrong number. String operands are made by converting numbers on the stack.
 */
#include <cmath>
#include <cstring>

#include "tests/vm/VM_TestSupport.h"

namespace {

// Sets no header flags, unlike VMObjectRules, and the tables expect the plain rules: a number plus
// a string value is an error here, not a joined text.
class VMOperators : public test::VMLoopTest {};
VM_LOOP_SUITE(VMOperators);

// The kind decides which of the last two fields is compared: integer for VALUE_INT64, real for the
// others. The unused one is left at 0.
struct ValueCase {
    const char* program;
    uint32_t kind;
    double real;  // number and bool values
    int64_t integer;  // int32 and int64 values
};

// Each program leaves one value; its kind tells which item the instruction pushed before the
// final conversion.
TEST_P(VMOperators, ArithmeticOverOperandKinds) {
    // The type suffixes name the top item first, so div.i.d divides the double below by the int on
    // top. Int32 sums wrap: 2147483647 + 1 gives -2147483648. Whole division drops the fraction
    // towards zero (-7 / 2 is -3), rem gives the whole quotient and mod the remainder with the
    // sign of the left operand. Shifting 1 left by 70 gives 0, where the object rules wrap the
    // count. Immediate 0x8000 makes shr unsigned, so -8 comes out as a large positive number.
    const ValueCase cases[] = {
        {"push.d 1.5\npush.d 2.25\nadd.d.d\nconv.d.v", VALUE_REAL, 3.75, 0},
        {"push.i 7\npush.i 5\nsub.i.i\nconv.i.v", VALUE_REAL, 2, 0},
        {"push.i 2147483647\npush.i 1\nadd.i.i\nconv.i.v", VALUE_REAL, -2147483648.0, 0},
        {"push.l 5\npush.i 3\nmul.i.l\nconv.l.v", VALUE_INT64, 0, 15},
        {"push.d 7\npush.i 2\ndiv.i.d\nconv.d.v", VALUE_REAL, 3.5, 0},
        {"push.i 7\npush.i 2\ndiv.i.i\nconv.i.v", VALUE_REAL, 3, 0},
        {"push.l -7\npush.l 2\ndiv.l.l\nconv.l.v", VALUE_INT64, 0, -3},
        {"push.d 7.9\npush.d 2.5\nrem.d.d\nconv.d.v", VALUE_REAL, 3, 0},
        {"push.i 7\npush.l 2\nrem.l.i\nconv.l.v", VALUE_INT64, 0, 3},
        {"push.d -7\npush.d 3\nmod.d.d\nconv.d.v", VALUE_REAL, -1, 0},
        {"push.i -7\npush.i 3\nmod.i.i\nconv.i.v", VALUE_REAL, -1, 0},
        {"push.i 12\npush.i 10\nand.i.i\nconv.i.v", VALUE_REAL, 8, 0},
        {"push.d 12\npush.i 3\nor.i.d\nconv.d.v", VALUE_REAL, 15, 0},
        {"push.l 6\npush.l 3\nxor.l.l\nconv.l.v", VALUE_INT64, 0, 5},
        {"push.b 2\npush.b 1\nand.b.b\nconv.b.v", VALUE_BOOL, 1, 0},
        {"push.b 0\npush.b 1\nxor.b.b\nconv.b.v", VALUE_BOOL, 1, 0},
        {"push.i 1\npush.i 4\nshl.i.i\nconv.i.v", VALUE_REAL, 16, 0},
        {"push.i -16\npush.i 2\nshr.i.i\nconv.i.v", VALUE_REAL, -4, 0},
        {"push.l -8\npush.i 1\nshr.i.l imm=0x8000\nconv.l.v", VALUE_INT64, 0, 0x7FFFFFFFFFFFFFFCll},
        {"push.d 1\npush.d 70\nshl.d.d\nconv.d.v", VALUE_REAL, 0, 0},
        {"push.d 2.5\nneg.d\nconv.d.v", VALUE_REAL, -2.5, 0},
        {"push.l 9\nconv.l.v\nneg.v", VALUE_INT64, 0, -9},
        {"push.i 0\nnot.i\nconv.i.v", VALUE_REAL, -1, 0},
        {"push.b 0\nnot.b\nconv.b.v", VALUE_BOOL, 1, 0},
        // Values take the kind of what they hold.
        {"push.i 2\nconv.i.v\npush.i 3\nconv.i.v\nadd.v.v", VALUE_REAL, 5, 0},
        {"push.l 2\nconv.l.v\npush.i 3\nadd.i.v", VALUE_INT64, 0, 5},
        {"push.d 2\npush.d 3\nconv.d.v\nmul.v.d", VALUE_REAL, 6, 0},
    };
    for (const ValueCase& c : cases) {
        ScriptValue v = world.Run(c.program);
        // Stops at a wrong kind, because the next lines pick the field to read by the expected
        // kind.
        ASSERT_EQ(Value_Kind(&v), c.kind) << c.program;
        if (c.kind == VALUE_INT64) EXPECT_EQ(v.v64, c.integer) << c.program;
        else EXPECT_DOUBLE_EQ(v.real, c.real) << c.program;
        EXPECT_EQ(VM_LastError(), "") << c.program;
    }
}

TEST_P(VMOperators, StringsAddAndRepeat) {
    // String-table entries are not part of a bare buffer, so the strings come from conversions.
    ScriptValue v = world.Run("push.i 12\nconv.i.s\npush.i 34\nconv.i.s\nadd.s.s\nconv.s.v");
    ASSERT_EQ(Value_Kind(&v), uint32_t(VALUE_STRING));
    EXPECT_STREQ(Value_StringText(&v), "1234");
    Value_Free(&v);
    // The number is the left operand and the string the right one, and the text is repeated that
    // many times.
    v = world.Run("push.d 3\nconv.d.v\npush.i 7\nconv.i.s\nconv.s.v\nmul.v.v");
    ASSERT_EQ(Value_Kind(&v), uint32_t(VALUE_STRING));
    EXPECT_STREQ(Value_StringText(&v), "777");
    Value_Free(&v);
    // A count of 0.5 holds no whole repeat, so the text is empty and no error is raised.
    v = world.Run("push.d 0.5\nconv.d.v\npush.i 7\nconv.i.s\nconv.s.v\nmul.v.v");
    EXPECT_STREQ(Value_StringText(&v), "");
    Value_Free(&v);
}

// The zero test depends on the operator: rem refuses a divisor of 0.5, which has no whole part,
// and mod refuses 1e-11 as too close to zero. In the DoNeg rows the text has a 1 between the
// colons when the string is inside a value, and nothing there when it is a plain string item.
TEST_P(VMOperators, ErrorsNameTheOperatorAndOperand) {
    const struct {
        const char* program;
        const char* error;
    } cases[] = {
        {"push.d 1\nconv.d.v\npush.i 1\nconv.i.s\nconv.s.v\nadd.v.v", "DoAdd :: Execution Error"},
        {"push.i 1\npush.i 0\ndiv.i.i", "DoDiv :: Divide by zero"},
        {"push.d 1\npush.d 0.5\nrem.d.d", "DoRem :: Divide by zero"},
        {"push.d 1\npush.d 1e-11\nmod.d.d", "DoMod :: Divide by zero"},
        {"push.i 1\npush.i 0\nmod.i.i", "DoMod :: Divide by zero"},
        {"push.i 1\nconv.i.s\nconv.s.v\nneg.v", "DoNeg :1: Execution Engine - Cannot operate on string type"},
        {"push.i 1\nconv.i.s\nneg.s", "DoNeg :: Execution Engine - Cannot operate on string type"},
        {"push.d 1\npush.i 1\nconv.i.s\nsub.s.d", "DoSub :: Execution Engine - Cannot operate on string type"},
        {"push.i 4\nconv.i.s\nconv.s.v\npush.d 2\ndiv.d.v", "DoDiv :: Execution Engine - Cannot operate on string type"},
        {"push.b 0\nconv.b.v\nneg.d\npop.e.v 0 0\npush.d 1\nconv.d.v\npush.i 0\nconv.i.v\nand.v.v", ""},
    };
    for (const auto& c : cases) {
        // Clears the error of the row before, so that a row expecting an empty text is not judged
        // by it.
        VM_Reset();
        EXPECT_EQ(world.RunError(c.program), c.error) << c.program;
    }
}

TEST_P(VMOperators, DivisionByZeroOfDoublesGivesInfinity) {
    // Dividing doubles by zero is no error, while div.i.i with a zero divisor reports one.
    EXPECT_TRUE(std::isinf(world.RunReal("push.d 1\npush.d 0\ndiv.d.d\nconv.d.v")));
    EXPECT_EQ(VM_LastError(), "");
}

TEST_P(VMOperators, Conversions) {
    // A double loses its fraction on the way to int32, so -2.7 becomes -2. It counts as true above
    // 0.5, with 0.5 itself still false. An int64 keeps its low 32 bits: 4294967297 is 2^32 + 1 and
    // becomes 1.
    const ValueCase cases[] = {
        {"push.d -2.7\nconv.d.i\nconv.i.v", VALUE_REAL, -2, 0},
        {"push.d 0.5\nconv.d.b\nconv.b.v", VALUE_BOOL, 0, 0},
        {"push.d 0.51\nconv.d.b\nconv.b.v", VALUE_BOOL, 1, 0},
        {"push.f 2.5\nconv.f.d\nconv.d.v", VALUE_REAL, 2.5, 0},
        {"push.i 5\nconv.i.l\nconv.l.v", VALUE_INT64, 0, 5},
        {"push.l 4294967297\nconv.l.i\nconv.i.v", VALUE_REAL, 1, 0},
        {"push.i 42\nconv.i.s\nconv.s.d\nconv.d.v", VALUE_REAL, 42, 0},
        {"push.b 1\nconv.b.s\nconv.s.b\nconv.b.v", VALUE_BOOL, 1, 0},
        {"push.b 0\nconv.b.s\nconv.s.b\nconv.b.v", VALUE_BOOL, 0, 0},
        {"push.i 3\nconv.i.v\nconv.v.i\nconv.i.v", VALUE_REAL, 3, 0},
        // An int32 value becomes a number; an undefined value reads as the bool 0.
        {"push.i 9\nconv.i.v\nconv.v.v", VALUE_REAL, 9, 0},
    };
    for (const ValueCase& c : cases) {
        ScriptValue v = world.Run(c.program);
        ASSERT_EQ(Value_Kind(&v), c.kind) << c.program;
        if (c.kind == VALUE_INT64) EXPECT_EQ(v.v64, c.integer) << c.program;
        else EXPECT_DOUBLE_EQ(v.real, c.real) << c.program;
    }
    // Checked apart from the table, since ValueCase has no field for a text.
    ScriptValue text = world.Run("push.d 0.25\nconv.d.s\nconv.s.v");
    EXPECT_STREQ(Value_StringText(&text), "0.25");
    Value_Free(&text);
    // Scope -14 reads an unset value without complaint; converting it is the error.
    EXPECT_EQ(world.RunError("push.v -14 100000\nconv.v.d"), "DoConv :1: Could not find variable");
}

TEST_P(VMOperators, Comparisons) {
    // Doubles compare with a small tolerance, so 1 and 1.00000000005 are equal and neither is
    // greater. A string never equals a number here, whereas the object rules take "1" and 1 as
    // equal. Two strings compare as texts, so "10" comes before "9".
    const struct {
        const char* program;
        int32_t truth;
    } cases[] = {
        {"push.d 1\npush.d 1.00000000005\nset.d.d eq", 1},
        {"push.d 1\npush.d 1.00000000005\nset.d.d gt", 0},
        {"push.d 2\npush.d 1\nset.d.d gt", 1},
        {"push.i 2\npush.i 3\nset.i.i lt", 1},
        {"push.l 5\npush.i 5\nset.i.l ge", 1},
        {"push.i 1\nconv.i.s\npush.d 1\nset.d.s ne", 1},
        {"push.i 1\nconv.i.s\npush.d 1\nset.d.s eq", 0},
        {"push.i 1\nconv.i.s\npush.i 2\nconv.i.s\nset.s.s lt", 1},
        {"push.i 10\nconv.i.s\npush.i 9\nconv.i.s\nset.s.s lt", 1},
        {"push.d 3\nconv.d.v\npush.d 3\nset.d.v le", 1},
    };
    for (const auto& c : cases) {
        ScriptValue v = world.Run(std::string(c.program) + "\nconv.b.v");
        ASSERT_EQ(Value_Kind(&v), uint32_t(VALUE_BOOL)) << c.program;
        // The bool's truth is held as a double, hence the cast of the expected 0 or 1.
        EXPECT_EQ(v.real, double(c.truth)) << c.program;
    }
}

}  // namespace
