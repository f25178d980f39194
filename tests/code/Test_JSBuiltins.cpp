/*
 * Tests the script runtime's JavaScript built-ins: String, Array, Math, Number, Boolean, Date,
 * JSON and Object. Most tests walk a table of cases, call a method through Invoke or a function
 * through CallWith, and compare the result as text by way of Shown. Failures arrive as a pending
 * script exception that Thrown reports as text, so it has to be read after the call it belongs to
 * and before the next one that may throw. The expected values record this runtime's own behaviour,
 * which in places differs from the ECMAScript rules, so a changed result should be compared with
 * these tables before it is taken as an improvement.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Files/Javascript/JS_Array.h"
#include "Files/Javascript/JS_Json.h"
#include "Files/Javascript/JS_ObjectConstructor.h"
#include "tests/code/JS_TestSupport.h"

using namespace jstest;

namespace {

using ScriptBuiltins = JSSetUpTest;

// A number as the runtime prints it, NaN included.
std::string Shown(const ScriptValue& v) {
    // JS_ToString writes into a separate value, which must be copied to a std::string before it is
    // freed; v itself stays with the caller.
    ScriptValue text = Undefined();
    JS_ToString(&text, &v);
    std::string s = Text(text);
    Value_Free(&text);
    return s;
}

}  // namespace

TEST_F(ScriptBuiltins, StringMethodsCountUTF16Units) {
    // In units this is a at 0, the surrogates 0xD83D (55357) and 0xDE00 (56832) at 1 and 2, and b
    // at 3. Hence indexOf("b") is 3, and slice(1, 3) gives back the whole emoji, while charAt(1)
    // gives half of it as a three-byte sequence.
    const char* emoji = "a\xF0\x9F\x98\x80" "b";  // a, U+1F600 (two units), b
    // Positions outside the text are not errors: charCodeAt gives 0, charAt an empty string, and
    // indexOf clamps its start, so searching "" from 10 in "abc" gives 3. slice(3, 1) is empty
    // where substring swaps its ends and gives "bc". The search for "a" in U+0161 guards against
    // comparing low bytes, since that unit ends in 0x61, the code of a.
    const struct {
        const char* self;
        // For replace on "xaby" with "ab", the prefix is "x" and the suffix "y": the pattern for
        // the prefix gives x + x + y, the one for the suffix x + y + y. A dollar sign followed by
        // an unknown letter, or by nothing, is kept as it stands.
        const char* method;
        // The number of arguments matters as well as their values. split() returns the whole text
        // as one piece, split(undefined) searches for the word "undefined", and an undefined limit
        // counts as 0 and returns nothing.
        std::vector<ScriptValue> args;
        // Case mapping keeps one unit for one unit, so U+00DF stays as it is, though the UTF-8
        // length can change, as when U+0250 becomes U+2C6F. trim removes U+2029 and U+00A0 but
        // leaves a vertical tab.
        std::string expected;
    } cases[] = {
        {emoji, "charCodeAt", {Real(1)}, "55357"},
        {emoji, "charCodeAt", {Real(2)}, "56832"},
        {emoji, "charCodeAt", {Real(9)}, "0"},
        {emoji, "charAt", {Real(-1)}, ""},
        {emoji, "charAt", {Real(3)}, "b"},
        {emoji, "charAt", {Real(1)}, "\xED\xA0\xBD"},
        {emoji, "indexOf", {S("b")}, "3"},
        {"abc", "indexOf", {S(""), Real(10)}, "3"},
        {"abc", "indexOf", {S("a"), Real(-5)}, "0"},
        {"abca", "lastIndexOf", {S("a")}, "3"},
        {"abc", "lastIndexOf", {S("a"), Real(-1)}, "-1"},
        {"\xC5\xA1", "indexOf", {S("a")}, "-1"},
        {"B", "localeCompare", {S("a")}, "-1"},
        {"a", "localeCompare", {S("a")}, "0"},
        {"xaby", "replace", {S("ab"), S("[$&]")}, "x[ab]y"},
        {"xaby", "replace", {S("ab"), S("$`")}, "xxy"},
        {"xaby", "replace", {S("ab"), S("$'")}, "xyy"},
        {"xaby", "replace", {S("ab"), S("$$")}, "x$y"},
        {"xaby", "replace", {S("ab"), S("$z")}, "x$zy"},
        {"xaby", "replace", {S("ab"), S("q$")}, "xq$y"},
        {"xaby", "replace", {S("zz"), S("q")}, "xaby"},
        {"xy", "replace", {S(""), S("q")}, "qxy"},
        {"abcde", "slice", {Real(-2)}, "de"},
        {"abcde", "slice", {Real(3), Real(1)}, ""},
        {"abcde", "substring", {Real(3), Real(1)}, "bc"},
        {emoji, "slice", {Real(1), Real(3)}, "\xF0\x9F\x98\x80"},
        {"a\xC9\x90", "toUpperCase", {}, "A\xE2\xB1\xAF"},
        {"\xC3\x9F", "toUpperCase", {}, "\xC3\x9F"},
        {"\xC4\xB0", "toLowerCase", {}, "i"},
        {"", "toLowerCase", {}, ""},
        {"\v x \v", "trim", {}, "\v x \v"},
        {"  \t ", "trim", {}, ""},
        {" \xE2\x80\xA9x y\xC2\xA0", "trim", {}, "x y"},
        {"ab", "concat", {S("c"), Real(1)}, "abc1"},
        {"a,b,,c", "split", {S(",")}, "a,b,,c"},
        {"abc", "split", {S("")}, "a,b,c"},
        {"a,b,c", "split", {S(","), Real(2)}, "a,b"},
        {"a,b,c", "split", {S(","), Undefined()}, ""},
        {"xundefinedy", "split", {Undefined()}, "x,y"},
        {"a,b", "split", {}, "a,b"},
        {"", "split", {S("")}, ""},
    };
    for (const auto& c : cases) {
        ScriptValue self = S(c.self);
        EXPECT_EQ(Shown(Invoke(self, c.method, c.args)), c.expected) << c.self << "." << c.method;
        // Checked in each pass so that an exception is tied to its own case and does not leak into
        // the next.
        EXPECT_EQ(Thrown(), "") << c.method;
    }
    // Counts of pieces that the joined text cannot show.
    const struct {
        const char* self;
        std::vector<ScriptValue> args;
        // An empty text has one piece when split by a comma but none when split by an empty
        // separator; both would print as "". The two-byte text U+00E9 counts as two pieces with an
        // empty separator.
        double pieces;
    } splits[] = {{"a,b,,c", {S(",")}, 4}, {"", {S("")}, 0}, {"", {S(",")}, 1}, {"\xC3\xA9", {S("")}, 2},
                  {"a,b", {}, 1}};
    for (const auto& c : splits) {
        ScriptValue pieces = Invoke(S(c.self), "split", c.args);
        EXPECT_EQ(Number(pieces.obj, "length"), c.pieces) << c.self;
    }
}

TEST_F(ScriptBuiltins, StringObjectsAndFromCharCode) {
    // Six bytes but five UTF-16 units, with U+00E9 at index 1.
    ScriptValue text = New("String", {S("a\xC3\xA9" "cde")});
    EXPECT_EQ(Number(text.obj, "length"), 5);
    EXPECT_EQ(Text(Get(text.obj, "1")), "\xC3\xA9");
    // These are not the canonical spelling of an index, so they are ordinary names that the object
    // lacks, reported as unset. The index "9", well formed but past the end, is reported as
    // undefined instead.
    for (const char* notIndex : {"01", "-1", "1.0", ""}) {
        ScriptValue own;
        JS_Object_GetOwnProperty(text.obj, &own, notIndex);
        EXPECT_EQ(own.kind, VALUE_UNSET) << notIndex;
    }
    ScriptValue beyond;
    JS_Object_GetOwnProperty(text.obj, &beyond, "9");
    EXPECT_EQ(beyond.kind, VALUE_UNDEFINED);
    EXPECT_EQ(Shown(New("String")), "");
    // No argument and an explicit undefined differ: the first gives an empty text, the second the
    // word "undefined".
    EXPECT_EQ(Shown(CallWith(Undefined(), Global("String"), {})), "");
    EXPECT_EQ(Shown(CallWith(Undefined(), Global("String"), {Undefined()})), "undefined");
    Invoke(ObjectValue(JS_BuiltinPrototype(kJSProtoString)), "toString");
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");

    ScriptValue fromCharCode = Member("String", "fromCharCode");
    // Two matching surrogates join into one four-byte character, and a high one at the end is
    // written as three bytes, but one followed by an ordinary unit is dropped. U+E000 lies just
    // past the surrogates and is encoded normally. A zero unit ends the visible text, leaving "H".
    // Numbers are cut and wrapped to 16 bits: 65.7 gives 65, and -65471 + 65536 = 65.
    const struct {
        std::vector<ScriptValue> units;
        const char* text;
    } cases[] = {
        {{Real(0xD83D), Real(0xDE00)}, "\xF0\x9F\x98\x80"}, {{Real(0xD83D)}, "\xED\xA0\xBD"},
        {{Real(0xD83D), Real(65)}, "A"},                     {{Real(0xE000)}, "\xEE\x80\x80"},
        {{Real(72), Real(0), Real(73)}, "H"},                {{}, ""},
        {{Real(65.7), Real(-65471)}, "AA"},
    };
    for (const auto& c : cases) EXPECT_EQ(Shown(CallWith(Undefined(), fromCharCode, c.units)), c.text);
}

TEST_F(ScriptBuiltins, ArraysThroughPropertiesAndStore) {
    ScriptValue three = New("Array", {Real(3)});
    EXPECT_EQ(Number(three.obj, "length"), 3);
    EXPECT_EQ(Get(three.obj, "1").kind, VALUE_UNSET);  // absent
    EXPECT_EQ(Shown(three), "");  // no separator follows a hole
    // A length must be given as a number; the text "3" becomes the single element.
    EXPECT_EQ(Number(New("Array", {S("3")}).obj, "length"), 1);
    // One value for each way to fail: a fraction, a negative number, and 2^32, one more than the
    // largest length.
    for (double bad : {3.5, -1.0, 4294967296.0}) {
        New("Array", {Real(bad)});
        EXPECT_EQ(Thrown(), "RangeError: NoMessage") << bad;
    }
    // A length the element store cannot hold in memory is refused the same way.
    New("Array", {Real(4294967295.0)});
    EXPECT_EQ(Thrown(), "RangeError: NoMessage");

    ScriptValue a = New("Array");
    ScriptValue v = Real(9);
    // Writing past the end sets the length to 5 + 1 and fills the gap with undefined, unlike the
    // unset holes that New("Array", 3) leaves.
    JS_Object_Put(a.obj, &v, "5", false);
    EXPECT_EQ(Number(a.obj, "length"), 6);
    EXPECT_EQ(Get(a.obj, "4").kind, VALUE_UNDEFINED);
    // An empty name is taken as index 0.
    JS_Object_Put(a.obj, &v, "", false);
    EXPECT_EQ(Number(a.obj, "0"), 9);
    JS_Object_Put(a.obj, &v, "99999999999", false);  // no index any Array can reach
    EXPECT_EQ(Number(a.obj, "length"), 6);
    ScriptValue two = Real(2);
    // Shrinking drops elements 2 to 5 and keeps 9 and an undefined. The undefined one still gets
    // its separator, hence "9,".
    JS_Object_Put(a.obj, &two, "length", false);
    EXPECT_EQ(Shown(a), "9,");
    ScriptValue six = Real(6);
    JS_Object_Put(a.obj, &six, "length", false);
    // After growing again, the 9 that was stored at index 5 before the cut must not reappear.
    EXPECT_EQ(Get(a.obj, "5").kind, VALUE_UNDEFINED);

    ScriptValue isArray = Member("Array", "isArray");
    EXPECT_EQ(CallWith(Undefined(), isArray, {a}).real, 1);
    // The Array prototype does not itself count as an Array in this runtime.
    EXPECT_EQ(CallWith(Undefined(), isArray, {ObjectValue(JS_BuiltinPrototype(kJSProtoArray))}).real, 0);
    EXPECT_EQ(CallWith(Undefined(), isArray, {}).real, 0);

    // Array literals: a single number is an element, not a length.
    const auto list = [](std::vector<ScriptValue> items) {
        ScriptValue out = Undefined();
        F_JS_NewArray(&out, nullptr, nullptr, int(items.size()), items.data());
        return out;
    };
    ScriptValue holes = list({Real(1), Real(2), Real(3)});
    ScriptValue undef = Undefined();
    JS_DefaultDelete(holes.obj, &undef, "1", false);  // element 1 becomes undefined, not a hole
    EXPECT_EQ(Shown(holes), "1,,3");

    // Each row builds its own array, since many of the methods change it. A row checks both the
    // returned value and the array left behind: splice(1, 2) on 1 to 5 returns "2,3" and leaves
    // "1,4,5", while slice(-2) returns "4,5" and leaves the source alone.
    const struct {
        ScriptValue self;
        const char* method;
        std::vector<ScriptValue> args;
        // push and unshift return the new length, pop on an empty array gives undefined, and
        // indexOf without arguments looks for undefined. An explicit undefined separator for join
        // is turned into text, giving "1undefined2".
        std::string result;
        // sort without a function compares elements as text, so 10 comes before 9, and places
        // undefined last.
        std::string after;  // the array afterwards
    } cases[] = {
        {list({Real(1), Real(2)}), "join", {S("-")}, "1-2", "1,2"},
        {list({Real(1), Real(2)}), "join", {Undefined()}, "1undefined2", "1,2"},
        {list({Undefined(), OfKind(VALUE_NULL)}), "join", {}, ",", ","},
        {list({Real(1)}), "concat", {list({Real(2)}), Real(3)}, "1,2,3", "1"},
        {list({Real(1), Real(2)}), "pop", {}, "2", "1"},
        {list({}), "pop", {}, "undefined", ""},
        {list({Real(1)}), "push", {Real(2), Real(3)}, "3", "1,2,3"},
        {list({Real(1), Real(2), Real(3)}), "reverse", {}, "3,2,1", "3,2,1"},
        {list({Real(1), Real(2), Real(3)}), "shift", {}, "1", "2,3"},
        {list({Real(1), Real(2), Real(3), Real(4), Real(5)}), "slice", {Real(-2)}, "4,5", "1,2,3,4,5"},
        {list({Real(1), Real(2), Real(3), Real(4), Real(5)}), "splice", {Real(1), Real(2)}, "2,3", "1,4,5"},
        {list({Real(1), Real(2), Real(3)}), "splice", {Real(1), Real(1), S("a"), S("b")}, "2", "1,a,b,3"},
        {list({Real(10), Real(9), Real(1)}), "sort", {}, "1,10,9", "1,10,9"},
        {list({Undefined(), Real(2), Real(1)}), "sort", {}, "1,2,", "1,2,"},
        {list({S("c"), S("d")}), "unshift", {S("a"), S("b")}, "4", "a,b,c,d"},
        {list({Real(1), Undefined(), Real(1)}), "indexOf", {Real(1), Real(1)}, "2", "1,,1"},
        {list({Real(1), Undefined()}), "indexOf", {}, "1", "1,"},
        {list({Real(1)}), "indexOf", {Real(1), Real(-1)}, "-1", "1"},
        {list({Real(1), Real(2), Real(1)}), "lastIndexOf", {Real(1)}, "2", "1,2,1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Shown(Invoke(c.self, c.method, c.args)), c.result) << c.method;
        // Read after Invoke, so it shows what the call did to the array.
        EXPECT_EQ(Shown(c.self), c.after) << c.method;
        EXPECT_EQ(Thrown(), "") << c.method;
    }
    ScriptValue noHole = list({Real(1), Real(2)});
    // Passing undefined is not the same as passing nothing: sort() falls back to text order, but
    // sort(undefined) is refused because the argument cannot be called.
    Invoke(noHole, "sort", {Undefined()});
    EXPECT_EQ(Thrown(), "TypeError: Could not call comparison function from Array.prototype.sort");
    // For these methods the function is required, so leaving it out gives the same error under the
    // method's own name.
    for (const char* method : {"every", "some", "forEach", "map", "filter", "reduce", "reduceRight"}) {
        Invoke(noHole, method, {});
        EXPECT_EQ(Thrown(), std::string("TypeError: Could not call comparison function from Array.prototype.") + method);
    }
}

namespace {

// Adds as numbers and does not join text, which is why reduceRight over letters is expected to
// give NaN.
void Sum(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Value_MakeReal(result, JS_NumberOf(&args[0]) + JS_NumberOf(&args[1]));
    (void)argc;
}
// Reads the real field without conversion, so it suits arrays whose elements were made with Real.
void Double(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_MakeReal(result, 2 * args[0].real);
}
void IsOdd(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_MakeBool(result, std::fmod(args[0].real, 2) != 0);
}
// Returns 0.5 for any pair, not 0. Used as a comparison function it gives no consistent order, and
// the "b,a,c" expected below pins the result this runtime's sort has for it.
void Zero(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) { Value_MakeReal(result, 0.5); }

}  // namespace

TEST_F(ScriptBuiltins, ArrayCallbacks) {
    // Array literals: a single number is an element, not a length.
    const auto list = [](std::vector<ScriptValue> items) {
        ScriptValue out = Undefined();
        F_JS_NewArray(&out, nullptr, nullptr, int(items.size()), items.data());
        return out;
    };
    const auto fn = [](BuiltinFunctionPtr f) { return ObjectValue(JS_NewNativeFunction(f, 1)); };
    // Without a start value reduce begins with the first element, 1 + 2 + 3 = 6; with 10 it gives
    // 16. On an empty array every is true and some is false, as no element is there to decide
    // otherwise.
    const struct {
        ScriptValue self;
        const char* method;
        std::vector<ScriptValue> args;
        std::string result;
    } cases[] = {
        {list({Real(1), Real(2), Real(3)}), "reduce", {fn(Sum)}, "6"},
        {list({Real(1), Real(2), Real(3)}), "reduce", {fn(Sum), Real(10)}, "16"},
        {list({S("a"), S("b"), S("c")}), "reduceRight", {fn(Sum)}, "NaN"},
        {list({Real(1), Real(2), Real(3)}), "map", {fn(Double)}, "2,4,6"},
        {list({Real(1), Real(2), Real(3)}), "filter", {fn(IsOdd)}, "1,3"},
        {list({Real(1), Real(3)}), "every", {fn(IsOdd)}, "true"},
        {list({Real(2), Real(4)}), "some", {fn(IsOdd)}, "false"},
        {list({}), "every", {fn(IsOdd)}, "true"},
        {list({}), "some", {fn(IsOdd)}, "false"},
        {list({S("a"), S("b"), S("c")}), "sort", {fn(Zero)}, "b,a,c"},
    };
    for (const auto& c : cases) EXPECT_EQ(Shown(Invoke(c.self, c.method, c.args)), c.result) << c.method;
    // map keeps a hole where the source has one.
    ScriptValue holed = New("Array", {Real(3)});
    ScriptValue one = Real(1);
    // Writing at 0 and 2 stays within the length of 3, so index 1 remains a hole. This differs
    // from writing past the end, which fills the gap with undefined.
    JS_Object_Put(holed.obj, &one, "0", false);
    JS_Object_Put(holed.obj, &one, "2", false);
    ScriptValue mapped = Invoke(holed, "map", {fn(Double)});
    EXPECT_EQ(Number(mapped.obj, "length"), 3);
    EXPECT_EQ(Get(mapped.obj, "1").kind, VALUE_UNSET);
}

TEST_F(ScriptBuiltins, MathFunctions) {
    // round takes halves to the even neighbour: 0.5 gives 0, 1.5 gives 2 and -2.5 gives -2. Its
    // result is limited to 32 bits, so 2147483647.4 still works, but 2147483648 and NaN both come
    // out as -2147483648.
    const struct {
        const char* name;
        // A missing argument counts as NaN, so pow(2) and atan2(1) are NaN, while max and min
        // without arguments give the infinities they would start from.
        std::vector<ScriptValue> args;
        const char* shown;
    } cases[] = {
        {"abs", {}, "NaN"},            {"abs", {S("-2")}, "2"},         {"abs", {Real(-0.0)}, "0"},
        {"max", {}, "-Infinity"},      {"min", {}, "Infinity"},         {"max", {Real(1), Real(NAN), Real(3)}, "NaN"},
        {"round", {Real(0.5)}, "0"},   {"round", {Real(1.5)}, "2"},     {"round", {Real(-2.5)}, "-2"},
        {"round", {Real(2147483647.4)}, "2147483647"}, {"round", {Real(2147483648.0)}, "-2147483648"},
        {"round", {Real(NAN)}, "-2147483648"},
        {"pow", {Real(NAN), Real(0)}, "1"}, {"pow", {Real(-8), Real(1.0 / 3)}, "NaN"},
        {"pow", {Real(-2), Real(3)}, "-8"}, {"pow", {Real(-INFINITY), Real(3)}, "-Infinity"},
        {"pow", {Real(1), Real(INFINITY)}, "NaN"}, {"pow", {Real(-2), Real(4294967296.0)}, "NaN"},
        {"pow", {Real(2)}, "NaN"},     {"atan2", {Real(1)}, "NaN"},      {"sqrt", {Real(16)}, "4"},
        {"floor", {Real(-1.5)}, "-2"}, {"ceil", {Real(1.2)}, "2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Shown(CallWith(Undefined(), Member("Math", c.name), c.args)), c.shown) << c.name;
    }
    ScriptValue negativeZero = CallWith(Undefined(), Member("Math", "max"), {Real(-0.0), Real(0.0)});
    // -0.0 == 0.0 holds in C++, so the sign bit has to be examined to see that max returned its
    // first argument.
    EXPECT_TRUE(std::signbit(negativeZero.real));
    EXPECT_EQ(CallWith(Undefined(), Member("Math", "atan2"), {Real(1), Real(0)}).real, M_PI / 2);
    // An odd negative power of minus infinity is a zero that keeps the minus sign, so both the
    // value and its sign are checked.
    ScriptValue pz = CallWith(Undefined(), Member("Math", "pow"), {Real(-INFINITY), Real(-3)});
    EXPECT_TRUE(pz.real == 0 && std::signbit(pz.real));
    EXPECT_EQ(Number(Global("Math").obj, "PI"), 3.141592653589793);
    for (int i = 0; i < 50; ++i) {
        const double r = CallWith(Undefined(), Member("Math", "random"), {}).real;
        // Both ends are accepted: this runtime's random is allowed to return exactly 1.
        EXPECT_TRUE(r >= 0 && r <= 1);
    }
}

TEST_F(ScriptBuiltins, NumberTextAndParsing) {
    const auto number = [&](double d) { return New("Number", {Real(d)}); };
    // -2.5 in radix 2 is "-10.1": 10 for the 2 and .1 for the half. The radix applies when it is
    // the sole argument, so a second argument brings back "255". toFixed leaves 1e21 in exponent
    // form, and without an argument it keeps no decimals.
    const struct {
        double value;
        const char* method;
        std::vector<ScriptValue> args;
        // In toPrecision a minus sign uses up one of the digits: 5 with precision 3 gives "5.00",
        // but -5 gives "-5.0". Leading zeros after the point are not counted, so 0.000123 keeps
        // its two digits as "0.00012".
        const char* text;
    } cases[] = {
        {255, "toString", {Real(16)}, "ff"},       {-255, "toString", {Real(2)}, "-11111111"},
        {0.5, "toString", {Real(2)}, "0.1"},       {-2.5, "toString", {Real(2)}, "-10.1"},
        {INFINITY, "toString", {Real(16)}, "Infinity"}, {255, "toString", {Real(16), Real(1)}, "255"},
        {1.005, "toFixed", {}, "1"},               {1e21, "toFixed", {Real(2)}, "1e+21"},
        {-1e21, "toFixed", {Real(2)}, "-1e+21"},   {1.5, "toFixed", {Real(20)}, "1.50000000000000000000"},
        {123.456, "toExponential", {}, "1.23456e+02"}, {123, "toPrecision", {Real(5)}, "123.00"},
        {0.000123, "toPrecision", {Real(2)}, "0.00012"}, {5, "toPrecision", {Real(3)}, "5.00"},
        {-5, "toPrecision", {Real(3)}, "-5.0"},    {NAN, "toFixed", {}, "NaN"},
        {7, "valueOf", {}, "7"},                   {1e21, "toString", {}, "1e+21"},
    };
    for (const auto& c : cases) EXPECT_EQ(Shown(Invoke(number(c.value), c.method, c.args)), c.text) << c.method;

    // Values sit just outside the accepted ranges, such as 1 and 37 for a radix of 2 to 36. The
    // messages are compared in full, so rewording one in the runtime breaks this test.
    const struct {
        double value;
        const char* method;
        std::vector<ScriptValue> args;
        const char* thrown;
    } errors[] = {
        {1, "toString", {Real(37)}, "RangeError: Number.prototype.toString radix must be between 2 and 36 inclusive."},
        {1, "toString", {Real(1)}, "RangeError: Number.prototype.toString radix must be between 2 and 36 inclusive."},
        {1, "toFixed", {Real(21)}, "RangeError: Number.prototype.toFixed fraction digits should be >= 1 and <= 20"},
        {1, "toPrecision", {Real(0)}, "RangeError: Number.prototype.toPrecision fraction digits should be > 1 and <= 20"},
    };
    for (const auto& c : errors) {
        Invoke(number(c.value), c.method, c.args);
        EXPECT_EQ(Thrown(), c.thrown);
    }
    Invoke(New("Number", {Real(1)}), "toString", {Real(3)});  // one third in radix 3 never ends
    EXPECT_EQ(Thrown(), "");
    // The method is taken from the Boolean prototype and called on a Number object, to show that
    // it checks its receiver and not just where it was found.
    CallWith(New("Number"), Get(JS_BuiltinPrototype(kJSProtoBoolean), "valueOf"), {});
    EXPECT_EQ(Thrown(), "TypeError: Boolean.valueOf : object is not a Boolean");

    // Parsing stops at the first character that does not fit: "12px" gives 12, and "0x1A" in radix
    // 10 stops at x and gives 0. Without a radix the prefix selects hexadecimal, so "-0x1A" is
    // -26. 4294967297 does not wrap to 1, and a leading vertical tab is not skipped.
    const struct {
        std::vector<ScriptValue> args;
        const char* parsed;
    } ints[] = {
        {{S("  -0x1A")}, "-26"}, {{S("0x1A"), Real(10)}, "0"}, {{S("12"), Real(1)}, "NaN"}, {{S("z"), Real(36)}, "35"},
        {{S("\v1")}, "NaN"},     {{S("4294967297")}, "4294967297"}, {{}, "NaN"},           {{S("12px")}, "12"},
    };
    for (const auto& c : ints) EXPECT_EQ(Shown(CallWith(Undefined(), Global("parseInt"), c.args)), c.parsed);
    // parseFloat accepts d as an exponent mark, so "1d3" is 1000, and drops an unfinished
    // exponent, as in "2.5e". It skips a vertical tab, unlike parseInt. The word "Infinity" and a
    // number too large for a double both give NaN.
    const struct {
        const char* text;
        const char* parsed;
    } floats[] = {{"1d3", "1000"}, {"Infinity", "NaN"}, {"1e999", "NaN"}, {".5x", "0.5"}, {"\v 2.5e", "2.5"},
                  {"-.5", "-0.5"}, {"x", "NaN"}};
    for (const auto& c : floats) EXPECT_EQ(Shown(CallWith(Undefined(), Global("parseFloat"), {S(c.text)})), c.parsed);
}

TEST_F(ScriptBuiltins, BooleanObjects) {
    // Text is judged by being empty or not, so "false" counts as true.
    const struct {
        std::vector<ScriptValue> args;
        const char* text;
    } cases[] = {{{}, "false"}, {{S("")}, "false"}, {{S("false")}, "true"}, {{Real(NAN)}, "false"}};
    for (const auto& c : cases) {
        ScriptValue b = New("Boolean", c.args);
        EXPECT_STREQ(b.obj->class_name, "Boolean");
        EXPECT_EQ(Shown(Invoke(b, "toString")), c.text);
        // Calling Boolean without new must convert by the same rule as the constructor.
        EXPECT_EQ(Shown(CallWith(Undefined(), Global("Boolean"), c.args)), c.text);
    }
}

TEST_F(ScriptBuiltins, DatesAreUTC) {
    // A single number is milliseconds from the start of 1970, so -1 is the last millisecond of
    // 1969. Two or more are year, month and so on, with months from 0, so (2000, 1, 29) is 29
    // February. The year 99 means 1999, and a year of five digits is printed in full.
    const struct {
        std::vector<ScriptValue> args;
        const char* iso;
    } cases[] = {
        {{Real(99), Real(0)}, "1999-01-01T00:00:00.000Z"},
        {{Real(2000), Real(0), Real(1), Real(12)}, "2000-01-01T12:00:00.000Z"},
        {{Real(2000), Real(1), Real(29)}, "2000-02-29T00:00:00.000Z"},
        {{Real(0)}, "1970-01-01T00:00:00.000Z"},
        {{Real(-1)}, "1969-12-31T23:59:59.999Z"},
        {{S("2000-01-01T00:00:00Z")}, "2000-01-01T00:00:00.000Z"},
        {{Real(10000), Real(0)}, "10000-01-01T00:00:00.000Z"},
    };
    const char* savedTz = getenv("TZ");
    // Copied at once, because the setenv below may invalidate the pointer getenv returned.
    std::string saved = savedTz ? savedTz : "";
    // A zone hours away from UTC makes any use of local time visible in the expected text.
    setenv("TZ", "America/New_York", 1);
    for (const auto& c : cases) EXPECT_EQ(Shown(Invoke(New("Date", c.args), "toISOString")), c.iso);
    // An unset variable and an empty one are different, so an unset TZ is removed again, not set
    // to an empty text.
    if (savedTz) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    ScriptValue now = New("Date");
    // The current time is kept in whole seconds, so the milliseconds are 0.
    EXPECT_EQ(std::fmod(Number(now.obj, "[[PrimitiveValue]]"), 1000), 0);
    Invoke(ObjectValue(NewObject()), "toString");
    // The method does not insist on a Date: a plain object without a time value gives a
    // RangeError, but a Number object holding 0 is formatted below as the start of 1970.
    CallWith(ObjectValue(NewObject()), Get(JS_BuiltinPrototype(kJSProtoDate), "toISOString"), {});
    EXPECT_EQ(Thrown(), "RangeError: NoMessage");
    EXPECT_EQ(Shown(CallWith(New("Number", {Real(0)}), Get(JS_BuiltinPrototype(kJSProtoDate), "toISOString"), {})),
              "1970-01-01T00:00:00.000Z");
}

TEST_F(ScriptBuiltins, JsonParseAndStringify) {
    ScriptValue parse = Member("JSON", "parse");
    // true is read as the number 1 and null as undefined, so neither comes back as its JavaScript
    // type. In the message for "1 2" the position counts from 0, which puts the stray 2 at 2.
    const struct {
        const char* text;
        const char* shown;
        const char* thrown;
    } cases[] = {
        {"1", "1", ""},
        {"true", "1", ""},
        {"null", "undefined", ""},
        {"\"s\"", "s", ""},
        {"[1,[2,3]]", "1,2,3", ""},
        {"1 2", "", "SyntaxError: JSON.parse - unexpected non-whitespace character at pos 2 of input"},
        {"", "", "SyntaxError: JSON.parse - error parsing input data"},
        {"{\"a\":1", "", "SyntaxError: JSON.parse - error parsing input data"},
    };
    for (const auto& c : cases) {
        ScriptValue out = CallWith(Undefined(), parse, {S(c.text)});
        // Kept in a variable because it is needed twice, and the pending exception should be read
        // just once for each parse. The result is looked at only when nothing was thrown.
        std::string thrown = Thrown();
        EXPECT_EQ(thrown, c.thrown) << c.text;
        if (thrown.empty()) EXPECT_EQ(Shown(out), c.shown) << c.text;
    }
    ScriptValue object = CallWith(Undefined(), parse, {S("{\"b\":1,\"a\":{\"c\":[true]}}")});
    // Stops the test here on failure, since the lines below follow the object pointer.
    ASSERT_EQ(object.kind, VALUE_OBJECT);
    EXPECT_EQ(Number(object.obj, "b"), 1);
    EXPECT_EQ(JS_FindOwnCell(object.obj, "b")->flags, kAll);
    ScriptValue inner = Get(Get(object.obj, "a").obj, "c");
    EXPECT_EQ(Shown(inner), "1");
    // Elements of a parsed array lack the enumerable flag, whereas named members get kAll.
    EXPECT_EQ(JS_ElementStore(inner.obj)->GetSlot(0)->flags, kValueWritable | kValueConfigurable);

    ScriptValue stringify = Member("JSON", "stringify");
    const std::string once = Shown(CallWith(Undefined(), stringify, {object}));
    // A second run giving the same text shows that stringify leaves the object unchanged.
    EXPECT_EQ(once, Shown(CallWith(Undefined(), stringify, {object})));
    EXPECT_NE(once.find("\"b\": 1"), std::string::npos) << once;
    // A cycle fails instead of recursing without end.
    TZObjectBase* a = NewObject();
    Define(a, "self", ObjectValue(a));
    CallWith(Undefined(), stringify, {ObjectValue(a)});
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
    // Deep nesting is refused by the parser, not the stack.
    std::string deep(100000, '[');
    CallWith(Undefined(), parse, {S(deep.c_str())});
    // The brackets are also never closed, so the exact message is left open and any exception will
    // do.
    EXPECT_NE(Thrown(), "");
}

TEST_F(ScriptBuiltins, ObjectConstructorAndMethods) {
    const auto method = [&](const char* name) { return Member("Object", name); };
    const auto call = [&](const char* name, std::vector<ScriptValue> args) {
        return CallWith(Undefined(), method(name), std::move(args));
    };
    TZObjectBase* o = NewObject();
    Define(o, "shown", Real(1), kAll);
    // Writable but not enumerable: keys must skip it, while getOwnPropertyNames still counts it
    // and reaches 2.
    Define(o, "hidden", Real(2), kValueWritable);
    EXPECT_EQ(Shown(call("keys", {ObjectValue(o)})), "shown");
    EXPECT_EQ(Number(call("getOwnPropertyNames", {ObjectValue(o)}).obj, "length"), 2);

    ScriptValue bare = call("create", {OfKind(VALUE_NULL)});
    EXPECT_EQ(bare.obj->prototype, nullptr);
    TZObjectBase* proto = NewObject();
    TZObjectBase* props = NewObject();
    TZObjectBase* descriptor = NewObject();
    Define(descriptor, "value", Real(1));
    // create reads each member of props as a descriptor, so x takes the value 1 from the inner
    // object and does not hold that object itself. The property belongs to the new object, and
    // proto must stay without it.
    Define(props, "x", ObjectValue(descriptor));
    ScriptValue made = call("create", {ObjectValue(proto), ObjectValue(props)});
    EXPECT_EQ(made.obj->prototype, proto);
    EXPECT_EQ(Number(made.obj, "x"), 1);
    EXPECT_EQ(Get(proto, "x").kind, VALUE_UNSET);
    // A prototype has to be an object or null; a number is refused.
    call("create", {Real(1)});
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");

    TZObjectBase* frozen = NewObject();
    Define(frozen, "a", Real(1));
    call("freeze", {ObjectValue(frozen)});
    EXPECT_EQ(call("isFrozen", {ObjectValue(frozen)}).real, 1);
    // Freezing also closes the object to new properties.
    EXPECT_EQ(call("isExtensible", {ObjectValue(frozen)}).real, 0);
    TZObjectBase* sealed = NewObject();
    Define(sealed, "inner", Real(1), kValueConfigurable);
    call("preventExtensions", {ObjectValue(sealed)});
    EXPECT_EQ(call("isSealed", {ObjectValue(sealed)}).real, 1);

    EXPECT_EQ(call("getOwnPropertyDescriptor", {ObjectValue(o), S("missing")}).kind, VALUE_UNDEFINED);
    ScriptValue d = call("getOwnPropertyDescriptor", {ObjectValue(o), S("shown")});
    EXPECT_EQ(Number(d.obj, "value"), 1);
    // The property was defined with kAll, so each of the three flags reads as true.
    for (const char* flag : {"writable", "enumerable", "configurable"}) EXPECT_EQ(Get(d.obj, flag).real, 1) << flag;
    EXPECT_EQ(call("getPrototypeOf", {ObjectValue(JS_ObjectPrototype())}).kind, VALUE_NULL);
    EXPECT_EQ(Shown(Invoke(ObjectValue(o), "propertyIsEnumerable", {S("shown")})), "true");
    Define(o, "u", Undefined());
    EXPECT_EQ(Shown(Invoke(ObjectValue(o), "propertyIsEnumerable", {S("u")})), "false");
    // Being enumerable plays no part here, so "hidden" is found; toString is inherited and
    // therefore not the object's own.
    EXPECT_EQ(Shown(Invoke(ObjectValue(o), "hasOwnProperty", {S("hidden")})), "true");
    EXPECT_EQ(Shown(Invoke(ObjectValue(o), "hasOwnProperty", {S("toString")})), "false");
    EXPECT_EQ(Shown(Invoke(New("Array"), "toLocaleString")), "");
    // The Object version of toString is borrowed, because the array's own would list its elements.
    // It prints the class name, and the function prototype's name already has brackets, hence the
    // doubled ones.
    EXPECT_EQ(Shown(CallWith(New("Array"), Get(JS_ObjectPrototype(), "toString"), {})), "[object Array]");
    EXPECT_EQ(Shown(CallWith(ObjectValue(JS_FunctionPrototype()), Get(JS_ObjectPrototype(), "toString"), {})),
              "[object [[Function]]]");
    EXPECT_EQ(Shown(Invoke(ObjectValue(JS_ObjectPrototype()), "isPrototypeOf", {ObjectValue(o)})), "true");
    // The search starts at the prototype of the argument, so an object is not its own prototype.
    // An argument that is not an object gives a bool, not an exception.
    EXPECT_EQ(Shown(Invoke(ObjectValue(o), "isPrototypeOf", {ObjectValue(o)})), "false");
    ScriptValue notObject = Invoke(ObjectValue(o), "isPrototypeOf", {Real(5)});
    EXPECT_EQ(notObject.kind, VALUE_BOOL);

    EXPECT_STREQ(New("Object", {Real(5)}).obj->class_name, "Number");
    // An existing object is returned as it is, not copied, while a number is wrapped in a Number
    // object and null or no argument gives a new plain object.
    EXPECT_EQ(New("Object", {ObjectValue(o)}).obj, o);
    EXPECT_STREQ(CallWith(Undefined(), Global("Object"), {OfKind(VALUE_NULL)}).obj->class_name, "Object");
    EXPECT_STREQ(CallWith(Undefined(), Global("Object"), {}).obj->class_name, "Object");

    // [[Put]]: a new name gets every attribute; a read-only one throws when asked to.
    ScriptValue seven = Real(7);
    JS_Object_Put(o, &seven, "fresh", true);
    EXPECT_EQ(JS_FindOwnCell(o, "fresh")->flags, kAll);
    // Lacks the writable flag, so the write that follows must throw and leave the value at 1.
    Define(o, "fixed", Real(1), kValueEnumerable);
    JS_Object_Put(o, &seven, "fixed", true);
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
    EXPECT_EQ(Number(o, "fixed"), 1);
}
