/*
 * Checks the script comparisons "less than" and "equals", first on tables of primitives and then
 * on objects that cannot be converted. The answer comes back in a ScriptValue and success in the
 * returned status, so the tests look at both. A failed conversion leaves a TypeError pending, and
 * TakeThrown reads its message and ends the catch. The throwing tests call it after each failing
 * comparison, so that every message belongs to the comparison just made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Object.h"
#include "Files/Javascript/JS_Compare.h"
#include "Files/Javascript/JS_Convert.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Object.h"
#include "tests/code/Code_TestSupport.h"

using namespace test;

namespace {

// The message of the pending TypeError, "" when nothing was thrown; ends the catch.
std::string TakeThrown() {
    if (!JS_ExceptionPending()) return "";
    ScriptValue message = Undefined();
    // The text is copied into a std::string before JS_FinishCatch, while the exception is still
    // pending and its object can be reached.
    JS_Object_Get(JS_ExceptionValue()->obj, &message, "message");
    std::string text = Text(message);
    JS_FinishCatch();
    return text;
}

// Objects have no primitive form until their "valueOf" and "toString" exist, so any object
// makes the conversions fail.
ScriptValue AnObject() {
    ScriptValue v = Undefined();
    JS_NewPlainObject(&v, nullptr, nullptr, 0, nullptr);
    return v;
}

// Throws without a try block end in the fatal "no handler" report, which the fixture catches.
using ScriptCompareThrow = ScriptErrorTest;

}  // namespace

TEST(ScriptCompare, LessThan) {
    const double nan = NAN, inf = INFINITY;
    ScriptValue a = String("a"), ab = String("ab"), empty = String(""), B = String("B"), ten = String("10");
    // The first bytes, E2 and F0, already decide the order, so the euro sign sorts before the
    // clef.
    ScriptValue euro = String("\xE2\x82\xAC"), clef = String("\xF0\x9D\x84\x9E");  // U+20AC, U+1D11E
    // A NaN on either side makes the comparison undefined instead of false, and undefined itself
    // converts to NaN. Null converts to 0, so null < 1 holds. The row '10' < 9 shows that one
    // number is enough to compare as numbers: 10 < 9 is false, although as text "10" would sort
    // before "9".
    const struct {
        const char* what;
        ScriptValue x, y;
        uint32_t kind;
        double less;
    } cases[] = {
        {"a < ab", a, ab, VALUE_REAL, 1},       {"ab < a", ab, a, VALUE_REAL, 0},
        {"'' < ''", empty, empty, VALUE_REAL, 0}, {"'' < a", empty, a, VALUE_REAL, 1},
        {"B < a", B, a, VALUE_REAL, 1},         {"euro < clef", euro, clef, VALUE_REAL, 1},
        {"NaN < 1", Real(nan), Real(1), VALUE_UNDEFINED, 0}, {"1 < NaN", Real(1), Real(nan), VALUE_UNDEFINED, 0},
        {"-0 < +0", Real(-0.0), Real(0), VALUE_REAL, 0}, {"-inf < 5", Real(-inf), Real(5), VALUE_REAL, 1},
        {"5 < inf", Real(5), Real(inf), VALUE_REAL, 1},   {"inf < inf", Real(inf), Real(inf), VALUE_REAL, 0},
        {"'10' < 9", ten, Real(9), VALUE_REAL, 0},        {"true < 2", Bool(1), Int32(2), VALUE_REAL, 1},
        {"null < 1", OfKind(VALUE_NULL), Real(1), VALUE_REAL, 1},
        {"undefined < 1", Undefined(), Real(1), VALUE_UNDEFINED, 0},
    };
    for (const auto& c : cases) {
        ScriptValue result = Undefined();
        EXPECT_EQ(JS_LessThan(&result, &c.x, &c.y, true), kJSStatusOk) << c.what;
        EXPECT_EQ(Value_Kind(&result), c.kind) << c.what;
        // The less column means something only for real results; the undefined rows carry a filler
        // 0 that is not compared.
        if (c.kind == VALUE_REAL) EXPECT_EQ(result.real, c.less) << c.what;
    }
    // The table rows share these strings without references of their own, so they are released
    // once, after the last row.
    for (ScriptValue* v : {&a, &ab, &empty, &B, &ten, &euro, &clef}) Value_Free(v);
}

TEST_F(ScriptCompareThrow, LessThanOfUnconvertibleObject) {
    Header_SetInfoFlags(kHeaderFlagScriptObjects);
    ScriptValue object = AnObject();
    ScriptValue one = Real(1);
    // The flag chooses which operand is converted first. The number converts without trouble in
    // either order, so the object makes the comparison fail both times.
    for (bool leftFirst : {true, false}) {
        ScriptValue result = Undefined();
        EXPECT_EQ(JS_LessThan(&result, &one, &object, leftFirst), kJSStatusFailed);
        EXPECT_EQ(TakeThrown(), "Comparison failed to convert left argument to primitive value.");
        EXPECT_EQ(JS_LessThan(&result, &object, &one, leftFirst), kJSStatusFailed);
        EXPECT_EQ(TakeThrown(), "Comparison failed to convert left argument to primitive value.");
    }
}

TEST(ScriptCompare, Equals) {
    const double nan = NAN;
    ScriptValue one = String("1"), oneAgain = String("1"), x = String("x");
    ScriptValue obj = OfKind(VALUE_OBJECT);
    // The pointer leads to a string value and not to a real object, so the comparison must not
    // read through it; otherObj holds the same address and therefore has to be equal.
    obj.obj = reinterpret_cast<TZObjectBase*>(&one);  // compared by identity only
    ScriptValue otherObj = obj;
    // Null equals undefined but is not turned into 0, so null == 0 is false although null < 1
    // holds above. Booleans become numbers first: in true == '1' the left side turns into 1, then
    // the text turns into 1, and they match. 'x' converts to NaN, which equals nothing, itself
    // included.
    const struct {
        const char* what;
        ScriptValue a, b;
        bool equal;
    } cases[] = {
        {"undefined == null", Undefined(), OfKind(VALUE_NULL), true},
        {"null == undefined", OfKind(VALUE_NULL), Undefined(), true},
        {"null == 0", OfKind(VALUE_NULL), Real(0), false},
        {"'1' == 1", one, Real(1), true},
        {"1 == '1'", Real(1), one, true},
        {"'1' == '1'", one, oneAgain, true},
        {"'x' == NaN", x, Real(nan), false},
        {"true == 1", Bool(1), Real(1), true},
        {"true == '1'", Bool(1), one, true},
        {"1 == true", Real(1), Bool(1), true},
        {"false == null", Bool(0), OfKind(VALUE_NULL), false},
        {"NaN == NaN", Real(nan), Real(nan), false},
        {"0 == -0", Real(0), Real(-0.0), true},
        {"int32 5 == int32 5", Int32(5), Int32(5), false},
        {"int32 5 == 5", Int32(5), Real(5), false},
        {"same object", obj, otherObj, true},
        {"undefined == undefined", Undefined(), Undefined(), true},
    };
    for (const auto& c : cases) {
        // A fresh undefined value per row makes the kind check below meaningful: JS_Equals has to
        // leave that kind alone and put 1 or 0 into real. A caller that wants a proper boolean has
        // to set the kind itself.
        ScriptValue result = Undefined();
        EXPECT_EQ(JS_Equals(&result, &c.a, &c.b), kJSStatusOk) << c.what;
        EXPECT_EQ(Value_Kind(&result), uint32_t(VALUE_UNDEFINED)) << c.what;  // only the payload is written
        EXPECT_EQ(result.real, c.equal ? 1.0 : 0.0) << c.what;
    }
    // No primitive pair in the table may throw; mismatched kinds are simply unequal.
    EXPECT_FALSE(JS_ExceptionPending());
    Value_Free(&one);
    Value_Free(&oneAgain);
    Value_Free(&x);
}

TEST_F(ScriptCompareThrow, EqualsOfUnconvertibleObjectNamesTheSide) {
    Header_SetInfoFlags(kHeaderFlagScriptObjects);
    ScriptValue object = AnObject();
    // This is the text JavaScript gives a plain object by default, so if the conversion worked the
    // two would be equal and the status would not be a failure.
    ScriptValue text = String("[object Object]");
    ScriptValue result = Undefined();
    EXPECT_EQ(JS_Equals(&result, &text, &object), kJSStatusFailed);
    EXPECT_EQ(TakeThrown(), "Failed to convert right-hand-side of == to a primitive.");
    // The operands are swapped, and the message has to follow the object to the other side.
    EXPECT_EQ(JS_Equals(&result, &object, &text), kJSStatusFailed);
    EXPECT_EQ(TakeThrown(), "Failed to convert left-hand-side of == to a primitive.");
    ScriptValue truth = Bool(1);
    EXPECT_EQ(JS_Equals(&result, &truth, &object), kJSStatusFailed);  // true becomes 1, then the object
    EXPECT_EQ(TakeThrown(), "Failed to convert right-hand-side of == to a primitive.");
    Value_Free(&text);
}
