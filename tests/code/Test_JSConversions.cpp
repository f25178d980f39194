/*
 * Checks how numbers become text, how values become strings and integers, and how objects are
 * reduced to primitives. Number formatting is tested directly through Format, while the other
 * tests run on the JSRuntimeTest fixture. Objects get small native valueOf and toString functions
 * that append a letter to g_calls, so a test can see which ones ran and in what order as well as
 * the primitive that came out. The order test clears g_calls before each conversion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Number.h"
#include "tests/code/JS_TestSupport.h"

using namespace jstest;

namespace {

// The size is only what JS_FormatNumber is told, so it can be smaller than the real buffer but
// must not exceed 256. A null return means the text did not fit; otherwise the returned pointer
// has to stand on the terminating zero.
std::string Format(double d, size_t size = 256) {
    char buffer[256];
    char* end = JS_FormatNumber(buffer, d, size);
    if (!end) return "<failed>";
    EXPECT_EQ(*end, '\0');
    return buffer;
}

double FromBits(uint64_t bits) {
    double d;
    // Copying the bytes gives the exact bit pattern without breaking aliasing rules; FromBits(1)
    // is the smallest positive double.
    memcpy(&d, &bits, sizeof d);
    return d;
}

}  // namespace

TEST(ScriptNumberText, ShortestDigitsInFixedOrExponentForm) {
    // The digits are the fewest that read back as the same double, so one third stops after
    // sixteen. Small values change form between 0.000001 and 1e-7. Negative zero keeps its sign
    // here, whereas JS_ToString drops it, and a NaN with its sign bit set still prints without a
    // minus.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {9007199254740992.0, "9007199254740992"},
        {-2.5, "-2.5"},
        {1e20, "100000000000000000000"},
        {1e21, "1e+21"},
        {1e22, "1e+22"},
        {1.5e21, "1500000000000000000000"},
        {1.2345678901234568e22, "12345678901234568000000"},
        {0.000001, "0.000001"},
        {0.000012345, "0.000012345"},
        {1e-7, "1e-7"},
        {1.5e-7, "1.5e-7"},
        {FromBits(1), "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {123.456, "123.456"},
        {100, "100"},
        {-0.0, "-0"},
        {-INFINITY, "-Infinity"},
        {INFINITY, "Infinity"},
        {FromBits(0xFFF8000000000001ull), "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format(c.value), c.text) << c.value;
}

TEST(ScriptNumberText, SmallBuffersFail) {
    // Nine bytes would hold "NaN" or "1" with its terminator, yet both are refused: 10 is the
    // smallest size accepted, even for a single digit.
    EXPECT_EQ(Format(NAN, 9), "<failed>");
    EXPECT_EQ(Format(1, 9), "<failed>");
    EXPECT_EQ(Format(1, 10), "1");
    // 17 digits need n + 6 bytes.
    EXPECT_EQ(Format(0.1 + 0.2, 22), "<failed>");
    // The text takes 19 characters and a terminator, 20 bytes, but the rule asks for 17 + 6 = 23,
    // so 22 is refused and 23 is enough.
    EXPECT_EQ(Format(0.1 + 0.2, 23), "0.30000000000000004");
}

using ScriptConversion = JSRuntimeTest;

TEST_F(ScriptConversion, ToStringByKind) {
    ScriptValue text = String("abc");
    ScriptValue array = Undefined();
    MakeRow(&array, {1});
    // Kinds without a script text, here an array, a pointer and an unset value, give "[[unknown]]"
    // with status 0, so the status does not tell them apart from a real conversion.
    const struct {
        ScriptValue value;
        const char* text;
    } cases[] = {
        {Real(-0.0), "0"},         {Real(NAN), "NaN"},       {Real(-INFINITY), "-Infinity"},
        {Real(1.5), "1.5"},        {Int32(-5), "-5"},        {Int64(int64_t(1) << 40), "1099511627776"},
        {Bool(1), "true"},         {Bool(0), "false"},       {Undefined(), "undefined"},
        {OfKind(VALUE_NULL), "null"}, {text, "abc"},         {array, "[[unknown]]"},
        {Ptr(nullptr), "[[unknown]]"}, {OfKind(VALUE_UNSET), "[[unknown]]"},
    };
    for (const auto& c : cases) {
        ScriptValue out = Undefined();
        EXPECT_EQ(JS_ToString(&out, &c.value), 0);
        EXPECT_EQ(Text(out), c.text) << c.value.kind;
        // The caller owns the result, so each row releases its own; the source text and array live
        // until the loop is done.
        Value_Free(&out);
    }
    Value_Free(&text);
    Value_Free(&array);
}

TEST_F(ScriptConversion, IntegerConversions) {
    const double two32 = 4294967296.0;
    // Fractions are cut toward zero first, then the value wraps modulo 2^32. So -1.5 becomes -1,
    // which is 4294967295 unsigned, and 2^31 becomes -2^31 as a signed number. NaN gives 0 in all
    // three columns, while infinity gives 0 in the 32-bit ones and is kept by JS_ToInteger.
    const struct {
        double in;
        double int32;
        double uint32;
        double integer;
    } cases[] = {
        {2147483648.0, -2147483648.0, 2147483648.0, 2147483648.0},
        {4294967295.0, -1, 4294967295.0, 4294967295.0},
        {-1.5, -1, 4294967295.0, -1},
        {two32 + 5, 5, 5, two32 + 5},
        {NAN, 0, 0, 0},
        {-1, -1, 4294967295.0, -1},
        {1.9, 1, 1, 1},
        {-2.5, -2, 4294967294.0, -2},
        {9.3e18, 0, 0, 9.3e18},  // 2^63 and beyond give 0
        {INFINITY, 0, 0, INFINITY},
    };
    for (const auto& c : cases) {
        ScriptValue in = Real(c.in), out = Undefined();
        EXPECT_EQ(JS_ToInt32(&out, &in), 0);
        EXPECT_EQ(out.real, c.int32) << c.in;
        EXPECT_EQ(JS_ToUint32(&out, &in), 0);
        EXPECT_EQ(out.real, c.uint32) << c.in;
        EXPECT_EQ(JS_ToInteger(&in), c.integer) << c.in;
    }
    ScriptValue minusZero = Real(-0.0);
    // Zero and minus zero compare equal, so only the sign bit can show that the sign survived.
    EXPECT_TRUE(std::signbit(JS_ToInteger(&minusZero)));
}

TEST_F(ScriptConversion, IsNaNAndIsFinite) {
    // The text is converted to a number before the test: "abc" becomes NaN, and "1e3" becomes 1000
    // and counts as finite. "Infinity" is neither NaN nor finite, so the two answers are not
    // opposites.
    const struct {
        const char* text;
        bool nan;
        bool finite;
    } cases[] = {{"abc", true, false}, {"12", false, true}, {"Infinity", false, false}, {"1e3", false, true}};
    for (const auto& c : cases) {
        ScriptValue arg = String(c.text), out = Undefined();
        JS_IsNaN(&out, nullptr, nullptr, 1, &arg);
        EXPECT_EQ(out.kind, VALUE_BOOL);
        // A boolean keeps its truth in the real field as 1 or 0.
        EXPECT_EQ(out.real, c.nan ? 1.0 : 0.0) << c.text;
        JS_IsFinite(&out, nullptr, nullptr, 1, &arg);
        EXPECT_EQ(out.real, c.finite ? 1.0 : 0.0) << c.text;
        Value_Free(&arg);
    }
}

namespace {

std::string g_calls;
void ValueOfNumber(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue*) {
    g_calls += "v";
    Value_MakeReal(r, 3);
}
// Returning the object itself is no primitive, which forces the conversion on to the other method.
void ValueOfObject(ScriptValue* r, CInstance* self, CInstance*, int, ScriptValue*) {
    g_calls += "v";
    JS_MakeObject(r, reinterpret_cast<TZObjectBase*>(self));
}
void ToStringText(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue*) {
    g_calls += "s";
    Value_SetString(r, "text");
}
void ToStringObject(ScriptValue* r, CInstance* self, CInstance*, int, ScriptValue*) {
    g_calls += "s";
    JS_MakeObject(r, reinterpret_cast<TZObjectBase*>(self));
}

}  // namespace

TEST_F(ScriptConversion, DefaultValueOrderAndFailure) {
    // Hint 0 asks valueOf first and hint 1 asks toString first. Hint -1 leaves it to the class:
    // "Date" starts with toString, "Object" with valueOf. The second method runs only when the
    // first returns an object, so "vs" means valueOf failed to give a primitive. When both return
    // objects the status is 1.
    const struct {
        BuiltinFunctionPtr valueOf;
        BuiltinFunctionPtr toString;
        const char* className;
        int hint;
        int status;
        const char* calls;
        const char* text;  // the primitive as text
    } cases[] = {
        {ValueOfNumber, ToStringText, "Object", 0, 0, "v", "3"},
        {ValueOfNumber, ToStringText, "Object", 1, 0, "s", "text"},
        {ValueOfNumber, ToStringText, "Object", -1, 0, "v", "3"},
        {ValueOfNumber, ToStringText, "Date", -1, 0, "s", "text"},
        {ValueOfObject, ToStringText, "Object", 0, 0, "vs", "text"},
        {ValueOfNumber, ToStringObject, "Object", 1, 0, "sv", "3"},
        {ValueOfObject, ToStringObject, "Object", 0, 1, "vs", ""},
    };
    for (const auto& c : cases) {
        TZObjectBase* o = NewObject();
        o->class_name = c.className;
        Define(o, "valueOf", ObjectValue(NewCppFunction(c.valueOf)));
        Define(o, "toString", ObjectValue(NewCppFunction(c.toString)));
        g_calls.clear();
        ScriptValue out = OfKind(VALUE_UNSET);
        EXPECT_EQ(JS_Object_DefaultValue(o, &out, c.hint), c.status);
        EXPECT_EQ(g_calls, c.calls);
        // The else belongs to the status test, not to an if inside the macro, because the test
        // library guards its macros against that.
        if (c.status == 0) EXPECT_EQ(TextOf(out), c.text);
        else EXPECT_EQ(out.kind, VALUE_UNSET);
        Value_Free(&out);
    }
}

TEST_F(ScriptConversion, ObjectsConvertThroughTheirMethods) {
    TZObjectBase* o = NewObject();
    Define(o, "valueOf", ObjectValue(NewCppFunction(ValueOfNumber)));
    Define(o, "toString", ObjectValue(NewCppFunction(ToStringObject)));
    ScriptValue v = ObjectValue(o), out = Undefined();
    // A string conversion asks toString first, gets the object back, falls through to valueOf and
    // turns its 3 into "3". The number conversion below gets 3 from valueOf.
    EXPECT_EQ(JS_ToString(&out, &v), 0);
    EXPECT_EQ(Text(out), "3");
    EXPECT_EQ(JS_ToNumber(&out, &v), 0);
    EXPECT_EQ(out.real, 3);

    TZObjectBase* neither = NewObject();
    Define(neither, "valueOf", ObjectValue(NewCppFunction(ValueOfObject)));
    Define(neither, "toString", ObjectValue(NewCppFunction(ToStringObject)));
    ScriptValue n = ObjectValue(neither), result = Undefined();
    EXPECT_EQ(JS_ToString(&result, &n), 1);
    // The result started as undefined, so the failed conversion has actively marked it unset;
    // callers have to check the status before using it.
    EXPECT_EQ(result.kind, VALUE_UNSET);
}
