/*
 * Runs the script value operators on pairs of values, on a value and a plain C number in either
 * order, in place, as post-increments and as a truth test, and checks the integer division helpers
 * under them. Most combinations are rows of one table: each row computes into a fresh Undefined
 * slot, and then the raised error, the kind and the printed text are compared. The result takes
 * the kind of the left value, while a plain number on the left gives a real. An operator that
 * refuses its operands still fills the slot, with the left value unchanged, and raises a script
 * error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "Files/Code/Code_Operator.h"
#include "Files/Code/Code_Text.h"
#include "tests/code/Code_TestSupport.h"

using namespace test;

namespace {

// Adds nothing to its base, which supplies the errors member that the tests read with Take.
class ValueOperators : public ScriptErrorTest {};

using Maker = std::function<ScriptValue()>;

// The caller receives the array and has to pass it to Value_Free.
ScriptValue Row123() {
    ScriptValue v = Undefined();
    MakeRow(&v, {1, 2, 3});
    return v;
}

}  // namespace

// Every case computes into a fresh result and checks its kind, its text and the error raised.
TEST_F(ValueOperators, OperatorTable) {
    struct Case {
        const char* what;
        // Does the whole operation, including the release of its own operands; only result is left
        // for the loop to free.
        std::function<void(ScriptValue* result)> run;
        uint32_t kind;
        // For a refused operation this is the left operand as it was: int32 5 / 0 leaves "5" next
        // to its error text.
        const char* text;
        // An empty text means that no error may be raised. The type numbers inside the messages
        // are the kinds of the two operands.
        const char* error;
    };
    // Turns an operator and two operand makers into a row's run. The operands are made when the
    // row runs and not when the table is built, so their allocation and release both fall inside
    // that row's LeakCheck. The inner lambda captures by copy because it outlives op, a and b.
    auto two = [](auto op, Maker a, Maker b) {
        return [=](ScriptValue* r) {
            ScriptValue l = a(), rv = b();
            op(r, &l, &rv);
            Value_Free(&l);
            Value_Free(&rv);
        };
    };
    // For an integer on the left, add and subtract truncate the other operand first: 10 - 2.7 is
    // 10 - 2 = 8, not 7. Multiply truncates the product: 3 * 2.5 = 7.5 gives 7. Divide truncates
    // the divisor, so int64 5 / 0.4 is a division by zero, whereas a real 5 / 0 gives inf. Adding
    // a plain number to an array passes it through without an error, but adding a number held in a
    // value is refused. On the right of a plain number, the string "2" counts as 2 and undefined
    // as 0.
    const Case cases[] = {
        {"number + number", two(Value_Add, [] { return Real(1.5); }, [] { return Real(2); }), VALUE_REAL, "3.50", ""},
        {"bool + 1 stays bool", two(Value_Add, [] { return Bool(1); }, [] { return Real(1); }), VALUE_BOOL, "1", ""},
        {"int32 max + 1 wraps", two(Value_Add, [] { return Int32(2147483647); }, [] { return Real(1); }), VALUE_INT32,
         "-2147483648", ""},
        {"int32 + 2.9", two(Value_Add, [] { return Int32(1); }, [] { return Real(2.9); }), VALUE_INT32, "3", ""},
        {"int64 + int32", two(Value_Add, [] { return Int64(1ll << 40); }, [] { return Int32(1); }), VALUE_INT64,
         "1099511627777", ""},
        {"string + string", two(Value_Add, [] { return String("ab"); }, [] { return String("cd"); }), VALUE_STRING,
         "abcd", ""},
        {"string without text + string", two(Value_Add, [] { return String(nullptr); }, [] { return String("x"); }),
         VALUE_STRING, "x", ""},
        {"string + 1", two(Value_Add, [] { return String("ab"); }, [] { return Real(1); }), VALUE_STRING, "ab",
         "unable to add a number to string"},
        {"string + undefined", two(Value_Add, [] { return String("ab"); }, [] { return Undefined(); }), VALUE_STRING,
         "ab", "invalid type for += lhs=ab (type=1), rhs=undefined (type=5)"},
        {"array + value 1", two(Value_Add, Row123, [] { return Real(1); }), VALUE_ARRAY, "{ { 1,2,3 },  }",
         "invalid type for += lhs={ { 1,2,3 },  } (type=2), rhs=1 (type=0)"},
        {"number - string", two(Value_Sub, [] { return Real(5); }, [] { return String("2"); }), VALUE_REAL, "3", ""},
        {"string - 1", two(Value_Sub, [] { return String("a"); }, [] { return Real(1); }), VALUE_STRING, "a",
         "invalid type for -= lhs=a (type=1), rhs=1 (type=0)"},
        {"int32 7 * 0.5", two(Value_Mul, [] { return Int32(7); }, [] { return Real(0.5); }), VALUE_INT32, "3", ""},
        {"int32 * int32 wraps", two(Value_Mul, [] { return Int32(65536); }, [] { return Int32(65536); }),
         VALUE_INT32, "0", ""},
        {"int64 * int64", two(Value_Mul, [] { return Int64(1ll << 31); }, [] { return Int64(4); }), VALUE_INT64,
         "8589934592", ""},
        {"undefined * 2", two(Value_Mul, [] { return Undefined(); }, [] { return Real(2); }), VALUE_UNDEFINED,
         "undefined", "invalid type for *= lhs=undefined (type=5), rhs=2 (type=0)"},
        {"int32 7 / 2", two(Value_Div, [] { return Int32(7); }, [] { return Real(2); }), VALUE_INT32, "3", ""},
        {"int32 7 / int32 2", two(Value_Div, [] { return Int32(7); }, [] { return Int32(2); }), VALUE_INT32, "3", ""},
        {"number 7 / int32 2", two(Value_Div, [] { return Real(7); }, [] { return Int32(2); }), VALUE_REAL, "3.50",
         ""},
        {"int32 5 / 0", two(Value_Div, [] { return Int32(5); }, [] { return Real(0); }), VALUE_INT32, "5",
         "DoDiv :: Divide by zero"},
        {"int64 5 / 0.4", two(Value_Div, [] { return Int64(5); }, [] { return Real(0.4); }), VALUE_INT64, "5",
         "DoDiv :: Divide by zero"},
        {"number 5 / 0", two(Value_Div, [] { return Real(5); }, [] { return Real(0); }), VALUE_REAL, "inf", ""},
        {"INT_MIN / -1 wraps", two(Value_Div, [] { return Int32(INT32_MIN); }, [] { return Int32(-1); }),
         VALUE_INT32, "-2147483648", ""},
        {"INT64_MIN / -1 wraps", two(Value_Div, [] { return Int64(INT64_MIN); }, [] { return Int64(-1); }),
         VALUE_INT64, "-9223372036854775808", ""},
        {"string / 2", two(Value_Div, [] { return String("s"); }, [] { return Real(2); }), VALUE_STRING, "s",
         "invalid type for /= lhs=s (type=1), rhs=2 (type=0)"},

        {"array + plain 1", [](ScriptValue* r) { ScriptValue a = Row123(); Value_AddReal(r, &a, 1); Value_Free(&a); },
         VALUE_ARRAY, "{ { 1,2,3 },  }", ""},
        {"string + plain 1", [](ScriptValue* r) { ScriptValue s = String("q"); Value_AddInt(r, &s, 1); Value_Free(&s); },
         VALUE_STRING, "q", "unable to add a number to string"},
        {"int32 + plain 2.7", [](ScriptValue* r) { ScriptValue i = Int32(1); Value_AddReal(r, &i, 2.7); },
         VALUE_INT32, "3", ""},
        {"int32 + plain float -2.7", [](ScriptValue* r) { ScriptValue i = Int32(1); Value_AddFloat(r, &i, -2.7f); },
         VALUE_INT32, "-1", ""},
        {"int64 + plain int", [](ScriptValue* r) { ScriptValue i = Int64(-1); Value_AddInt(r, &i, -1); },
         VALUE_INT64, "-2", ""},
        {"bool + plain 1", [](ScriptValue* r) { ScriptValue b = Bool(1); Value_AddReal(r, &b, 1); }, VALUE_BOOL, "1",
         ""},
        {"int32 - plain 2.7", [](ScriptValue* r) { ScriptValue i = Int32(10); Value_SubReal(r, &i, 2.7); },
         VALUE_INT32, "8", ""},
        {"int32 * plain 2.5", [](ScriptValue* r) { ScriptValue i = Int32(3); Value_MulReal(r, &i, 2.5); },
         VALUE_INT32, "7", ""},
        {"int32 * plain int 3", [](ScriptValue* r) { ScriptValue i = Int32(3); Value_MulInt(r, &i, 3); },
         VALUE_INT32, "9", ""},
        {"array - plain 1", [](ScriptValue* r) { ScriptValue a = Row123(); Value_SubInt(r, &a, 1); Value_Free(&a); },
         VALUE_ARRAY, "{ { 1,2,3 },  }", "invalid type for -= lhs={ { 1,2,3 },  } (type=2), rhs=1 (type=0)"},
        {"number / plain 4", [](ScriptValue* r) { ScriptValue n = Real(1); Value_DivReal(r, &n, 4); }, VALUE_REAL,
         "0.25", ""},

        {"plain 1 + string 2", [](ScriptValue* r) { ScriptValue s = String("2"); Value_IntAdd(r, 1, &s); Value_Free(&s); },
         VALUE_REAL, "3", ""},
        {"plain 1.5 + int32", [](ScriptValue* r) { ScriptValue i = Int32(2); Value_RealAdd(r, 1.5, &i); }, VALUE_REAL,
         "3.50", ""},
        {"plain 0.5 + int64", [](ScriptValue* r) { ScriptValue i = Int64(2); Value_FloatAdd(r, 0.5f, &i); },
         VALUE_REAL, "2.50", ""},
        {"plain 10 - bool", [](ScriptValue* r) { ScriptValue b = Bool(1); Value_RealSub(r, 10, &b); }, VALUE_REAL,
         "9", ""},
        {"plain int 10 - int32", [](ScriptValue* r) { ScriptValue i = Int32(4); Value_IntSub(r, 10, &i); },
         VALUE_REAL, "6", ""},
        {"plain float - number", [](ScriptValue* r) { ScriptValue n = Real(0.25); Value_FloatSub(r, 1.0f, &n); },
         VALUE_REAL, "0.75", ""},
        {"plain 3 * int32", [](ScriptValue* r) { ScriptValue i = Int32(4); Value_RealMul(r, 3, &i); }, VALUE_REAL,
         "12", ""},
        {"plain int 3 * undefined", [](ScriptValue* r) { ScriptValue u = Undefined(); Value_IntMul(r, 3, &u); },
         VALUE_REAL, "0", ""},
        {"plain 1 / 8", [](ScriptValue* r) { ScriptValue n = Real(8); Value_RealDiv(r, 1, &n); }, VALUE_REAL,
         "0.12", ""},
    };
    for (const Case& c : cases) {
        // The rows share the checks below, so a failure needs the row's name to be traced back to
        // it.
        SCOPED_TRACE(c.what);
        // One check for each row, so that a leak is reported under the row that caused it.
        LeakCheck leaks;
        ScriptValue result = Undefined();
        c.run(&result);
        // Reading the error also clears it, which lets a row that expects "" follow one that
        // raised an error.
        EXPECT_EQ(errors.Take(), c.error);
        EXPECT_EQ(Value_Kind(&result), c.kind);
        // Whole reals print without a fraction and others with two decimals, so 1 / 8 = 0.125
        // shows as 0.12.
        EXPECT_EQ(ToText(&result), c.text);
        Value_Free(&result);
    }
}

// The left value is both operand and result. Here "a" grows to "ab" and then to "abb", while the
// count of 1 on t shows that its text was copied and not shared.
TEST_F(ValueOperators, CompoundAssignmentChangesLeftInPlace) {
    LeakCheck leaks;
    ScriptValue s = String("a");
    ScriptValue t = String("b");
    Value_AddAssign(&s, &t);
    Value_AddAssign(&s, &t);
    EXPECT_STREQ(Value_StringText(&s), "abb");
    EXPECT_EQ(t.str->refCount, 1);

    // Written as a difference because 2147483648 does not fit an int. Taking 1 from this lowest
    // value wraps round to 2147483647.
    ScriptValue i = Int32(-2147483647 - 1);
    ScriptValue one = Real(1);
    Value_SubAssign(&i, &one);
    EXPECT_EQ(i.v32, 2147483647);
    ScriptValue n = Real(6);
    ScriptValue three = Int32(3);
    // 6 * 3 = 18 and 18 / 3 = 6: the left side stays a real although the right side is an int32.
    Value_MulAssign(&n, &three);
    Value_DivAssign(&n, &three);
    EXPECT_EQ(n.real, 6.0);

    // The result slot may be the left operand itself.
    Value_Add(&s, &s, &t);
    // "abb" + "b" comes out right only if the left text is read before the slot that holds it is
    // overwritten.
    EXPECT_STREQ(Value_StringText(&s), "abbb");
    Value_Free(&s);
    Value_Free(&t);
}

// The result receives the value from before the step and the operand changes in place. A kind that
// can't be stepped leaves both with the old value, and the error names the operand as lhs and as
// rhs.
TEST_F(ValueOperators, PostIncrementAndDecrement) {
    LeakCheck leaks;
    struct Case {
        ScriptValue v;
        bool increment;
        const char* old;
        const char* now;
        const char* error;
    };
    // These kinds refer to no string or array record, so the entries can be copied as plain
    // structs and need no Value_Free.
    const Case cases[] = {
        {Real(1.5), true, "1.50", "2.50", ""},
        {Bool(0), true, "0", "1", ""},
        {Int32(2147483647), true, "2147483647", "-2147483648", ""},
        {Int64(0), false, "0", "-1", ""},
        {Undefined(), true, "undefined", "undefined", "invalid type for ++ lhs=undefined (type=5), rhs=undefined (type=5)"},
        {Undefined(), false, "undefined", "undefined", "invalid type for -- lhs=undefined (type=5), rhs=undefined (type=5)"},
    };
    // Taken by value because the operators write through &c.v and the table is const.
    for (Case c : cases) {
        ScriptValue result = Undefined();
        if (c.increment) {
            Value_PostIncrement(&result, &c.v);
        } else {
            Value_PostDecrement(&result, &c.v);
        }
        EXPECT_EQ(ToText(&result), c.old);
        EXPECT_EQ(ToText(&c.v), c.now);
        EXPECT_EQ(errors.Take(), c.error);
    }

    // Kept out of the table because a string has to be freed. The refused step still puts the text
    // in result, so both values are released.
    ScriptValue s = String("x");
    ScriptValue result = Undefined();
    Value_PostIncrement(&result, &s);
    EXPECT_EQ(errors.Take(), "invalid type for ++ lhs=x (type=1), rhs=x (type=1)");
    EXPECT_STREQ(Value_StringText(&result), "x");
    Value_Free(&result);
    Value_Free(&s);
}

// A number is true only above 0.5: exactly 0.5 is false and 0.51 is true.
TEST_F(ValueOperators, Truth) {
    ScriptValue half = Real(0.5), more = Real(0.51), s = String("1");
    EXPECT_FALSE(Value_IsTrue(&half));
    EXPECT_TRUE(Value_IsTrue(&more));
    EXPECT_TRUE(Value_IsTrue(&s));
    Value_Free(&s);
}

// The true quotient, 2147483648, does not fit an int32, and the plain C++ expression would be
// undefined. The helpers must therefore catch this pair themselves and give the wrapped quotient
// with remainder 0.
TEST(IntegerDivision, MostNegativeByMinusOneWraps) {
    EXPECT_EQ(Int32_Divide(INT32_MIN, -1), INT32_MIN);
    EXPECT_EQ(Int32_Remainder(INT32_MIN, -1), 0);
    EXPECT_EQ(Int64_Divide(INT64_MIN, -1), INT64_MIN);
    EXPECT_EQ(Int64_Remainder(INT64_MIN, -1), 0);
    // Division truncates toward zero, so the remainder has the sign of the dividend: -7 = 2 * -3 -
    // 1, and 7 = -3 * -2 + 1.
    EXPECT_EQ(Int32_Divide(-7, 2), -3);
    EXPECT_EQ(Int32_Remainder(-7, 2), -1);
    EXPECT_EQ(Int64_Remainder(7, -3), 1);
}
