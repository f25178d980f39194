/*
 * Checks how script values turn into numbers, integers, pointers, truth values, text and hashes,
 * how two values compare, and how the text buffer grows. The larger tables hold makers instead of
 * values: each maker runs inside the loop and its value is freed before the next row, so strings
 * and arrays fall within that row's leak check. Conversions that cannot work still return a result
 * and leave a message, which the tests collect with errors.Take. Taking a message also clears it,
 * so a Take covers just what ran since the one before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "Files/Base/Common.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Text.h"
#include "tests/code/Code_TestSupport.h"

using namespace test;

namespace {

class ValueConversion : public ScriptErrorTest {};

// A value of the kind named, made fresh for every case and freed after it.
using Maker = std::function<ScriptValue()>;

}  // namespace

TEST_F(ValueConversion, NumericConversionTable) {
    // The top bit makes this negative as a signed 64-bit number, and the low half, 0x80000010, is
    // what the 32-bit conversion keeps.
    void* const p = reinterpret_cast<void*>(uintptr_t(0xFFFFFFFF80000010ull));
    struct Case {
        const char* what;
        Maker make;
        double real;
        int32_t i32;
        int64_t i64;
        uintptr_t ptr;
        const char* error;  // of ToReal; the integer conversions raise their own texts or none
    };
    // Fractions are cut toward zero, so -2.9 becomes -2. An int64 of 2^32 + 5 keeps its low 32
    // bits as int32, which gives 5. Strings follow two rules: the number and integer conversions
    // read a decimal prefix, while the pointer conversion reads hexadecimal digits, so "12abc" is
    // 12 but 0x12abc, and "ff" is 0 but 255. The string " -7.5e1" is -75 as a number but -7 for
    // the others, which stop at the dot.
    const Case cases[] = {
        {"number 2.9", [] { return Real(2.9); }, 2.9, 2, 2, 2, ""},
        {"number -2.9", [] { return Real(-2.9); }, -2.9, -2, -2, uintptr_t(-2), ""},
        {"bool", [] { return Bool(1); }, 1, 1, 1, 1, ""},
        {"string 12abc", [] { return String("12abc"); }, 12, 12, 12, 0x12abc, ""},
        {"string 0x10", [] { return String("0x10"); }, 0, 0, 0, 0x10, ""},
        {"string ff", [] { return String("ff"); }, 0, 0, 0, 255, ""},
        {"string  -7.5e1", [] { return String(" -7.5e1"); }, -75, -7, -7, uintptr_t(-7), ""},
        {"string without text", [] { return String(nullptr); }, 0, 0, 0, 0, ""},
        {"undefined", [] { return Undefined(); }, 0, 0, 0, 0, ""},
        {"int32 -5", [] { return Int32(-5); }, -5, -5, -5, uintptr_t(-5), ""},
        {"int64 2^32+5", [] { return Int64(4294967301ll); }, 4294967301.0, 5, 4294967301ll, 4294967301ull, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the value is made, so its scope spans both the making and Value_Free.
        LeakCheck leaks;
        ScriptValue v = c.make();
        EXPECT_EQ(Value_ToReal(&v), c.real);
        EXPECT_EQ(Value_ToInt32(&v), c.i32);
        EXPECT_EQ(Value_ToInt64(&v), c.i64);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(Value_ToPtr(&v)), c.ptr);
        EXPECT_EQ(errors.Take(), c.error);
        Value_Free(&v);
    }

    // Pointers and objects: what converts and what raises.
    ScriptValue ptr = Ptr(p);
    EXPECT_EQ(Value_ToReal(&ptr), 0.0);
    EXPECT_EQ(errors.Take(), "REAL argument incorrect type 3");
    EXPECT_EQ(Value_ToInt32(&ptr), int32_t(0x80000010u));  // the low 32 bits
    EXPECT_LT(Value_ToInt64(&ptr), 0);  // the top bit set reads negative
    EXPECT_EQ(Value_ToPtr(&ptr), p);
    EXPECT_EQ(errors.Take(), "");

    ScriptValue object = OfKind(VALUE_OBJECT);
    // An object gives up its address only through Value_ToPtr; the integer conversions, which
    // accept a plain pointer, return 0 and raise an error with the kind number.
    object.ptr = p;
    EXPECT_EQ(Value_ToInt32(&object), 0);
    EXPECT_EQ(errors.Take(), "I32 argument incorrect type 6");
    EXPECT_EQ(Value_ToInt64(&object), 0);
    EXPECT_EQ(errors.Take(), "I64 argument incorrect type 6");
    EXPECT_EQ(Value_ToPtr(&object), p);

    ScriptValue vec = OfKind(VALUE_VEC4);
    EXPECT_EQ(Value_ToPtr(&vec), nullptr);
    EXPECT_EQ(errors.Take(), "PTR argument incorrect type 8");

    ScriptValue unset = OfKind(VALUE_UNSET);
    const std::pair<std::function<void()>, const char*> unsetCases[] = {
        {[&] { Value_ToReal(&unset); }, "REAL argument is unset"},
        {[&] { Value_ToInt32(&unset); }, "I32 argument is unset"},
        {[&] { Value_ToInt64(&unset); }, "I64 argument is unset"},
        {[&] { Value_ToPtr(&unset); }, "PTR argument is unset"},
        {[&] { Value_Hash(&unset); }, "HASH argument is unset"},
        {[&] { ToText(&unset); }, "STRING argument is unset"},
    };
    for (const auto& [run, text] : unsetCases) {
        run();
        EXPECT_EQ(errors.Take(), text);
    }
}

TEST_F(ValueConversion, ArrayConvertsThroughElementZero) {
    LeakCheck leaks;
    ScriptValue empty = Undefined();
    empty.arr = ValueArray_Create(&empty);
    empty.kind = VALUE_ARRAY;
    // Reading goes through element zero: afterwards the array has one row with one element, and
    // the result is 0.
    EXPECT_EQ(Value_ToReal(&empty), 0.0);
    EXPECT_EQ(empty.arr->rowCount, 1);
    EXPECT_EQ(empty.arr->rows[0].length, 1);
    Value_Free(&empty);

    ScriptValue v = Undefined();
    MakeRow(&v, {7.5, 1});
    EXPECT_EQ(Value_ToReal(&v), 7.5);
    EXPECT_EQ(Value_ToInt32(&v), 7);
    Value_Free(&v);
}

TEST_F(ValueConversion, TruthValue) {
    // Being non-zero is not enough: 0.5, 0.99 and -1 are false, and 1.0 is the lowest true number
    // here.
    const std::pair<ScriptValue, bool> cases[] = {
        {Real(0.99), false}, {Real(1.0), true}, {Real(0.5), false}, {Int32(1), true},
        {Int32(-1), false},  {Bool(1), true},   {Undefined(), false},
    };
    for (auto [v, expected] : cases) EXPECT_EQ(Value_ToBool(&v), expected);
}

TEST_F(ValueConversion, TextForms) {
    struct Case {
        const char* what;
        Maker make;
        const char* text;
    };
    // A whole number that fits 64 bits prints without decimals; other finite numbers get two, so
    // 1/3 is 0.33. 1e20 is whole but too large and therefore ends in .00. A bool prints as 0 or 1,
    // so 2 becomes 1. In arrays each row is followed by a comma and a space, and the closing brace
    // brings its own space, hence the double space before it.
    const Case cases[] = {
        {"integral number", [] { return Real(3.0); }, "3"},
        {"fraction", [] { return Real(2.5); }, "2.50"},
        {"rounded fraction", [] { return Real(1.0 / 3.0); }, "0.33"},
        {"negative zero", [] { return Real(-0.0); }, "0"},
        {"NaN", [] { return Real(std::nan("")); }, "NaN"},
        {"large integral", [] { return Real(1e15); }, "1000000000000000"},
        {"beyond 64 bits", [] { return Real(1e20); }, "100000000000000000000.00"},
        {"string", [] { return String("abc"); }, "abc"},
        {"string without text", [] { return String(nullptr); }, ""},
        {"undefined", [] { return Undefined(); }, "undefined"},
        {"null object", [] { return OfKind(VALUE_OBJECT); }, "null"},
        {"int32", [] { return Int32(-12); }, "-12"},
        {"int64", [] { return Int64(-5); }, "-5"},
        {"true", [] { return Bool(1); }, "1"},
        {"bool 2", [] { return Bool(2); }, "1"},
        {"false", [] { return Bool(0); }, "0"},
        {"vec3", [] { return OfKind(VALUE_VEC3); }, ""},
        {"one row", [] {
             ScriptValue v = Undefined();
             MakeRow(&v, {1, 2, 3});
             return v;
         }, "{ { 1,2,3 },  }"},
        {"two rows", [] {
             ScriptValue v = Undefined();
             ScriptValue n = Real(1);
             Array_SetElement(&v, &n, 0);
             n = Real(2);
             // Rows and columns share one index with a step of 32000 per row: 32000 is row 1,
             // column 0, and 32001 is row 1, column 1. That is why 2 and 3 print together in the
             // second row.
             Array_SetElement(&v, &n, 32000);
             n = Real(3);
             Array_SetElement(&v, &n, 32001);
             return v;
         }, "{ { 1 }, { 2,3 },  }"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LeakCheck leaks;
        ScriptValue v = c.make();
        EXPECT_EQ(ToText(&v), c.text);
        Value_Free(&v);
    }
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(ValueConversion, ArraysInsideArrays) {
    LeakCheck leaks;
    ScriptValue inner = Undefined();
    MakeRow(&inner, {1});
    ScriptValue outer = Undefined();
    Array_SetElement(&outer, &inner, 0);
    Array_SetElement(&outer, &inner, 1);
    // The same array twice as neighbours prints in full both times.
    EXPECT_EQ(ToText(&outer), "{ { { { 1 },  },{ { 1 },  } },  }");

    // An array that holds itself, also as a later element, prints without recursing.
    ScriptValue self = Undefined();
    ScriptValue n = Real(1);
    Array_SetElement(&self, &n, 0);
    // Elements 1 and 2 each hold the very array they are stored in. Such an inner occurrence
    // prints as a pair of braces with nothing between them.
    Array_SetElement(&self, &self, 1);
    Array_SetElement(&self, &self, 2);
    EXPECT_EQ(ToText(&self), "{ { 1,{  },{  } },  }");
    // The cycle is never freed by reference counts; break it by hand.
    Value_Free(&self.arr->rows[0].items[1]);
    ScriptValue* slot2 = &self.arr->rows[0].items[2];
    EXPECT_EQ(slot2->kind, uint32_t(VALUE_ARRAY));
    Value_Free(slot2);
    Value_Free(&self);
    Value_Free(&outer);
    Value_Free(&inner);
}

TEST_F(ValueConversion, CompareTable) {
    const double eps = Value_Epsilon();
    EXPECT_EQ(eps, 1e-10);
    int x = 0, y = 0;
    struct Case {
        const char* what;
        Maker a;
        Maker b;
        // A 1 does not always mean greater: pairs without an order, such as NaN against 1 or two
        // null objects, give it too.
        int result;
    };
    // Two numbers are equal within eps: 1 and 1.0000001 differ by 1e-7, more than 1e-10. An int32
    // against a number gives results that match single precision, where 5.0000001 rounds to 5 and
    // 16777217 to 16777216. Against an int64 the number loses its fraction, so 5.9 equals 5 and is
    // below 6. Pointers sort in reverse: the lower address gives 1. A string without text equals
    // an empty one but gives 1 against real text, and a value with no string record gives 1 even
    // against empty text.
    const Case cases[] = {
        {"0.1+0.2 vs 0.3", [] { return Real(0.1 + 0.2); }, [] { return Real(0.3); }, 0},
        {"1 vs 1.0000001", [] { return Real(1); }, [] { return Real(1.0000001); }, -1},
        {"2 vs 1", [] { return Real(2); }, [] { return Real(1); }, 1},
        {"NaN vs 1", [] { return Real(std::nan("")); }, [] { return Real(1); }, 1},
        {"bool vs number", [] { return Bool(1); }, [] { return Real(1); }, 0},
        {"int32 5 vs 5.0000001", [] { return Int32(5); }, [] { return Real(5.0000001); }, 0},
        {"int32 5 vs 5.1", [] { return Int32(5); }, [] { return Real(5.1); }, -1},
        {"5.0000001 vs int32 5", [] { return Real(5.0000001); }, [] { return Int32(5); }, 0},
        {"int32 16777217 vs number 16777216", [] { return Int32(16777217); }, [] { return Real(16777216); }, 0},
        {"int32 vs int32", [] { return Int32(3); }, [] { return Int32(4); }, -1},
        {"int32 vs int64", [] { return Int32(3); }, [] { return Int64(1ll << 40); }, -1},
        {"int64 vs int32", [] { return Int64(1ll << 40); }, [] { return Int32(3); }, 1},
        {"int64 vs int64", [] { return Int64(7); }, [] { return Int64(7); }, 0},
        {"bool vs int32", [] { return Bool(1.9); }, [] { return Int32(1); }, 0},
        {"int32 vs bool", [] { return Int32(0); }, [] { return Bool(1); }, -1},
        {"bool vs int64", [] { return Bool(1); }, [] { return Int64(2); }, -1},
        {"int64 vs bool", [] { return Int64(2); }, [] { return Bool(1); }, 1},
        {"int64 5 vs 5.9", [] { return Int64(5); }, [] { return Real(5.9); }, 0},
        {"5.9 vs int64 6", [] { return Real(5.9); }, [] { return Int64(6); }, -1},
        {"ptr lower vs higher", [&] { return Ptr(&x < &y ? &x : &y); }, [&] { return Ptr(&x < &y ? &y : &x); }, 1},
        {"ptr higher vs lower", [&] { return Ptr(&x < &y ? &y : &x); }, [&] { return Ptr(&x < &y ? &x : &y); }, -1},
        {"ptr same", [&] { return Ptr(&x); }, [&] { return Ptr(&x); }, 0},
        {"string equal", [] { return String("abc"); }, [] { return String("abc"); }, 0},
        {"string below", [] { return String("abc"); }, [] { return String("abd"); }, -1},
        {"string unsigned bytes", [] { return String("\xC3"); }, [] { return String("a"); }, 1},
        {"missing text vs empty", [] { return String(nullptr); }, [] { return String(""); }, 0},
        {"missing text vs missing", [] { return String(nullptr); }, [] { return String(nullptr); }, 0},
        {"missing text vs text", [] { return String(nullptr); }, [] { return String("a"); }, 1},
        {"no string record", [] { return OfKind(VALUE_STRING); }, [] { return String(""); }, 1},
        {"undefined pair", [] { return Undefined(); }, [] { return Undefined(); }, 0},
        {"number vs string", [] { return Real(3); }, [] { return String("3"); }, -1},
        {"string vs number", [] { return String("3"); }, [] { return Real(3); }, 1},
        {"object vs object", [] { return OfKind(VALUE_OBJECT); }, [] { return OfKind(VALUE_OBJECT); }, 1},
        {"bool vs string", [] { return Bool(0); }, [] { return String("x"); }, 1},
        {"number vs undefined", [] { return Real(0); }, [] { return Undefined(); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LeakCheck leaks;
        ScriptValue a = c.a();
        ScriptValue b = c.b();
        EXPECT_EQ(Value_Compare(&a, &b, eps), c.result);
        Value_Free(&a);
        Value_Free(&b);
    }

    LeakCheck leaks;
    ScriptValue arr = Undefined();
    MakeRow(&arr, {1});
    ScriptValue same = Undefined();
    // The copy shares the array of arr, while other has its own with equal contents. The results 0
    // and 1 show arrays being compared by identity, not element by element.
    Value_CopyAssign(&same, &arr);
    ScriptValue other = Undefined();
    MakeRow(&other, {1});
    EXPECT_EQ(Value_Compare(&arr, &same, eps), 0);
    EXPECT_EQ(Value_Compare(&arr, &other, eps), 1);
    Value_Free(&arr);
    Value_Free(&same);
    Value_Free(&other);

    // With a tolerance of 0.5 the gap of 0.4 between 1 and 1.4 counts as equal.
    Value_SetEpsilon(0.5);
    ScriptValue one = Real(1), close = Real(1.4);
    EXPECT_EQ(Value_Compare(&one, &close, Value_Epsilon()), 0);
}

TEST_F(ValueConversion, Hash) {
    LeakCheck leaks;
    // The hash of a number is its whole part, so 42.7 gives 42.
    ScriptValue n = Real(42.7);
    EXPECT_EQ(Value_Hash(&n), 42u);
    ScriptValue s = String("abc");
    EXPECT_EQ(Value_Hash(&s), CRC32_String("abc"));
    ScriptValue noRecord = OfKind(VALUE_STRING);
    EXPECT_EQ(Value_Hash(&noRecord), 0u);
    // Only the low 32 bits survive, so the upper half 0x12345678 has no effect and the hash is 9.
    ScriptValue i = Int64(0x1234567800000009ll);
    EXPECT_EQ(Value_Hash(&i), 9u);
    ScriptValue u = Undefined();
    EXPECT_EQ(Value_Hash(&u), 0u);
    Value_Free(&s);
}

TEST(TextBuffer, GrowsToThreeHalves) {
    LeakCheck leaks;
    TextBuffer b{};
    TextBuffer_AppendString(&b, "abcd");  // reserves 5: capacity 5 * 3 / 2
    EXPECT_EQ(b.capacity, 7);
    EXPECT_EQ(b.length, 4);
    TextBuffer_AppendString(&b, "efgh");  // needs 5 more: (4 + 5) * 3 / 2
    EXPECT_EQ(b.capacity, 13);
    TextBuffer_AppendInt(&b, -42);
    // A null string adds nothing. The eleven characters and their terminator need 12 bytes, which
    // the capacity of 13 still holds.
    TextBuffer_AppendString(&b, nullptr);
    EXPECT_STREQ(b.text, "abcdefgh-42");
    EXPECT_EQ(b.length, 11);
    TextBuffer_Free(&b);
    EXPECT_EQ(b.text, nullptr);
    EXPECT_EQ(b.capacity, 0);
}
