/*
 * Calls the math built-ins by name and compares their numbers, result kinds and error reports,
 * mostly from tables of arguments and expected answers. Where a plain C++ form such as Math_Min or
 * Math_PointDirection exists, it is checked against the same expectations. Many comparisons are
 * exact, so the expected values repeat the precision and the order of operations of the built-in.
 * Reports gather in errors until they are taken, which is why a test that provokes several takes
 * each one right after its call.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "Files/Code/Code_Convert.h"
#include "tests/function/Function_TestSupport.h"

using namespace fntest;

namespace {

class MathBuiltins : public LibraryTest {};

struct NumberCase {
    const char* name;
    double a;
    double expected;
};

// Rounds to single precision and widens again, so that a double computed here can be compared
// exactly with a built-in that works in 32-bit reals. F(0.1), for example, is about 0.1000000015.
double F(double d) { return double(float(d)); }

}  // namespace

TEST_F(MathBuiltins, RoundingAndElementaryFunctions) {
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. A result beyond the 32-bit
    // integers, such as 3e9, becomes INT_MIN whatever its sign. frac keeps the sign of its
    // argument, so -2.75 gives -0.75.
    const NumberCase cases[] = {
        {"round", 2.5, 2},       {"round", 3.5, 4},     {"round", -2.5, -2},   {"round", 0.4999, 0},
        {"round", 3e9, INT_MIN}, {"round", -3e9, INT_MIN}, {"floor", -1.5, -2}, {"floor", 2.7, 2},
        {"ceil", -1.5, -1},      {"ceil", 1.2, 2},      {"abs", -3.25, 3.25},  {"frac", -2.75, -0.75},
        {"frac", 5.5, 0.5},      {"sign", 0.0, 0},      {"sign", -0.0, 0},     {"sign", -4, -1},
        {"sign", 5, 1},          {"sqr", -3, 9},        {"exp", 0, 1},         {"ln", 1, 0},
        {"log2", 8, 3},          {"log10", 1000, 3},    {"sqrt", 16, 4},       {"radtodeg", kMathPi, 180},
    };
    for (const NumberCase& c : cases) {
        Val r = Call(c.name, c.a);
        EXPECT_EQ(r.kind(), uint32_t(VALUE_REAL)) << c.name;
        EXPECT_DOUBLE_EQ(r.real(), c.expected) << c.name << "(" << c.a << ")";
    }
    // Compared exactly, so the expected value multiplies before it divides; the other order could
    // differ in the last bit.
    EXPECT_EQ(Call("degtorad", 180).real(), 180 * kMathPi / 180);
    EXPECT_EQ(Call("degtorad", 90).real(), Math_DegToRad(90));
    EXPECT_DOUBLE_EQ(Call("power", 2, 10).real(), 1024);
    EXPECT_DOUBLE_EQ(Call("logn", 2, 8).real(), 3);  // the first argument is the base
    EXPECT_DOUBLE_EQ(Call("logn", 10, 100).real(), 2);
    // A text that reads as no number gives NaN, and a NaN's sign is -1.
    EXPECT_EQ(Call("sign", "x").real(), -1);
    // Outside the domain: the IEEE value, no report.
    EXPECT_TRUE(std::isinf(Call("ln", 0).real()));
    // The logarithm of base 1 is 0, so no finite answer exists; either special value will do.
    EXPECT_TRUE(std::isnan(Call("logn", 1, 5).real()) || std::isinf(Call("logn", 1, 5).real()));
    EXPECT_EQ(errors.Take(), "");
}

// In contrast to ln, which returns the IEEE value silently, sqrt reports and then answers with a
// plain 0.
TEST_F(MathBuiltins, SqrtOfANegativeNumberReportsAndGivesZero) {
    Val r = Call("sqrt", -1);
    EXPECT_EQ(errors.Take(), "Cannot apply sqrt to negative number.");
    EXPECT_EQ(r.kind(), uint32_t(VALUE_REAL));
    EXPECT_EQ(r.real(), 0.0);
    // Not fatal: the game goes on.
    EXPECT_EQ(Run_GetPendingRoom(), kPendingRoomNone);
}

TEST_F(MathBuiltins, TrigonometryIsSinglePrecisionAndSnapped) {
    const NumberCase cases[] = {
        {"sin", 3.141592653589793, 0},  // -8.7e-8 snapped
        {"cos", 0, 1},
        {"tan", 0, 0},
        {"dcos", 90, 0},
        {"dsin", 30, 0.5},
        {"dsin", 90, 1},
        {"dcos", 180, -1},
        {"darcsin", 1, 90},
        {"darccos", -1, 180},
        {"darctan", 1, 45},
        {"arcsin", 1, F(std::asin(1.0))},
        {"arccos", 0, F(std::acos(0.0))},
        {"arctan", 1, F(std::atan(1.0))},
        {"cos", 1, F(std::cos(1.0))},
    };
    for (const NumberCase& c : cases) {
        // Exact on purpose: snapping has to yield 0, 0.5 or 1 itself and not a neighbour some 1e-8
        // away.
        EXPECT_EQ(Call(c.name, c.a).real(), c.expected) << c.name << "(" << c.a << ")";
    }
    // The argument is read as a 32-bit real first.
    EXPECT_EQ(Call("sin", 0.1).real(), F(std::sin(double(0.1f))));
    // Shows that the narrowing is visible: 0.1 as a 32-bit real is slightly larger than the
    // double, and so is its sine.
    EXPECT_NE(Call("sin", 0.1).real(), std::sin(0.1));
    // y comes first.
    EXPECT_EQ(Call("arctan2", 1, 0).real(), F(std::atan2(1.0, 0.0)));
    // These angles run through negative values, so straight down the y axis is -90;
    // point_direction gives angles such as 270 instead.
    EXPECT_EQ(Call("darctan2", 0, -1).real(), 180);
    EXPECT_EQ(Call("darctan2", -1, 0).real(), -90);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(MathBuiltins, InverseFunctionsOutsideTheirDomainReport) {
    struct DomainCase {
        const char* name;
        double x;
        const char* message;
    };
    // 1.0000001 is still above 1 as a 32-bit real, about 1.00000012, and so lies outside the
    // domain. The degree forms report under the name of the radian form.
    const DomainCase cases[] = {
        {"arcsin", 1.0000001, "Error in function arcsin()."},
        {"darcsin", -2, "Error in function arcsin()."},
        {"arccos", 2, "Error in function arccos()."},
        {"darccos", -1.5, "Error in function arccos()."},
    };
    for (const DomainCase& c : cases) {
        Val r = Call(c.name, c.x);
        EXPECT_EQ(errors.Take(), c.message) << c.name;
        EXPECT_EQ(r.real(), 0.0);
    }
}

TEST_F(MathBuiltins, PointDirectionCountsCounterClockwiseWithYDown) {
    struct DirectionCase {
        double x1, y1, x2, y2, expected;
    };
    // A larger y lies lower on the screen, so the target (0, 10) is straight down at 270 and (1,
    // 1) is down and right at 315. Two equal points have no direction and give 0.
    const DirectionCase cases[] = {
        {0, 0, 0, 10, 270}, {0, 0, 0, -10, 90}, {5, 5, 5, 5, 0},  {0, 0, 10, 0, 0},
        {0, 0, -10, 0, 180}, {0, 0, 1, 1, 315}, {0, 0, 1, -1, 45}, {0, 0, -1, 1, 225},
    };
    for (const DirectionCase& c : cases) {
        double r = Call("point_direction", c.x1, c.y1, c.x2, c.y2).real();
        EXPECT_EQ(r, c.expected) << c.x2 << "," << c.y2;
        // The plain form takes and returns 32-bit reals, so the built-in's answer is narrowed
        // before the two are compared.
        EXPECT_EQ(Math_PointDirection(float(c.x1), float(c.y1), float(c.x2), float(c.y2)), float(r));
    }
}

TEST_F(MathBuiltins, DistancesAndLengthdirSnapping) {
    EXPECT_EQ(Call("point_distance", 0, 0, 3, 4).real(), 5);
    EXPECT_EQ(Call("point_distance", 1, 1, 1, 1).real(), 0);
    EXPECT_EQ(Call("point_distance_3d", 0, 0, 0, 1, 2, 2).real(), 3);
    EXPECT_EQ(Call("point_distance", 0, 0, 1, 1).real(), F(std::sqrt(2.0)));

    struct LengthdirCase {
        const char* name;
        double length, direction, expected;
    };
    // The snap drops a tiny remainder beyond the whole number, seen from zero: 3.00004 becomes 3
    // and -3.00004 becomes -3. It does not round up, so 2.99996 keeps its fraction. Because y
    // grows downward, lengthdir_y at 90 degrees is -10.
    const LengthdirCase cases[] = {
        {"lengthdir_x", 10, 90, 0},      // the tiny cosine product snaps to 0
        {"lengthdir_y", 10, 90, -10},
        {"lengthdir_x", 10, 0, 10},
        {"lengthdir_y", 10, 270, 10},
        {"lengthdir_x", 10, 180, -10},
        {"lengthdir_x", 3.00004, 0, 3},  // just beyond an integer: snapped
        {"lengthdir_x", 2.99996, 0, double(2.99996f)},  // just below: kept
        {"lengthdir_x", -3.00004, 0, -3},
    };
    for (const LengthdirCase& c : cases) {
        double r = Call(c.name, c.length, c.direction).real();
        EXPECT_EQ(r, c.expected) << c.name << "(" << c.length << ", " << c.direction << ")";
        // Both names share the ten letters of "lengthdir_", so index 10 holds the x or y that
        // picks the plain form.
        float inline_r = c.name[10] == 'x' ? Math_LengthdirX(float(c.length), float(c.direction))
                                           : Math_LengthdirY(float(c.length), float(c.direction));
        EXPECT_EQ(double(inline_r), r);
    }
    // Not an integer nearby: the single-precision product stays.
    float c60 = float(std::cos(double(float(60 * kMathPi / 180))));
    // The angle, the cosine and the product are each narrowed in turn, because one rounding at the
    // end could give a different last bit.
    EXPECT_EQ(Call("lengthdir_x", 10, 60).real(), F(double(c60) * 10));
}

TEST_F(MathBuiltins, DotProductsAndAngleDifference) {
    EXPECT_EQ(Call("dot_product", 1, 2, 3, 4).real(), 11);
    EXPECT_EQ(Call("dot_product_3d", 1, 2, 3, 4, 5, 6).real(), 32);
    EXPECT_EQ(Call("dot_product_normalised", 1, 0, 0, 1).real(), 0);
    // The product 10 is divided by both lengths, 2 and 5, which gives 1.
    EXPECT_EQ(Call("dot_product_normalized", 2, 0, 5, 0).real(), 1);
    EXPECT_EQ(Call("dot_product_3d_normalised", 1, 0, 0, -3, 0, 0).real(), -1);
    EXPECT_DOUBLE_EQ(Call("dot_product_3d_normalized", 1, 1, 0, 1, 0, 0).real(), 1 / F(std::sqrt(2.0)));
    // A zero-length vector divides by zero.
    EXPECT_TRUE(std::isnan(Call("dot_product_normalised", 0, 0, 1, 0).real()));

    // Each row holds the two angles and the expected first minus second, brought into the range
    // from -180 up to but not including 180. For 10 and 350 the difference -340 gains a full turn
    // and becomes 20; a half turn is -180 in either order.
    const double angles[][3] = {{10, 350, 20}, {350, 10, -20}, {0, 180, -180}, {180, 0, -180},
                                {720, 0, 0},   {90, -90, -180}, {45, 0, 45},   {-45, 45, -90}};
    for (const auto& a : angles) EXPECT_EQ(Call("angle_difference", a[0], a[1]).real(), a[2]) << a[0] << " " << a[1];
}

TEST_F(MathBuiltins, AggregatesKeepTheArgumentValue) {
    // Declared before any Val, so that it is destroyed after them, once they have let go of their
    // texts.
    test::LeakCheck leaks;
    EXPECT_EQ(Call("min").real(), 0);
    EXPECT_EQ(Call("max").kind(), uint32_t(VALUE_REAL));
    EXPECT_EQ(Call("mean").real(), 0);
    EXPECT_EQ(Call("median").real(), 0);
    EXPECT_EQ(Call("choose").real(), 0);

    // The first of equal minima wins: the int32 argument, not the int64 one.
    Val m = Call("min", 3, Val::Own(test::Int32(1)), Val::Own(test::Int64(1)));
    EXPECT_EQ(m.kind(), uint32_t(VALUE_INT32));
    EXPECT_EQ(m.v.v32, 1);
    Val m64 = Call("min", Val::Own(test::Int64(5)), 7);
    EXPECT_EQ(m64.kind(), uint32_t(VALUE_INT64));
    EXPECT_EQ(m64.v.v64, 5);
    // The text is compared by the number it reads as, yet it is returned as the text it was.
    Val mx = Call("max", 1, "5", 2);
    EXPECT_EQ(mx.kind(), uint32_t(VALUE_STRING));
    EXPECT_EQ(mx.text(), "5");
    EXPECT_EQ(Call("min3", 4, -2, 9).real(), -2);
    EXPECT_EQ(Call("max3", 4, -2, 9).real(), 9);
    EXPECT_EQ(Call("max", -1, -1).real(), -1);

    EXPECT_EQ(Call("mean", 1, 2, 3, 4).real(), 2.5);
    // With an even count the upper of the two middle values is taken, not their mean.
    EXPECT_EQ(Call("median", 1, 2, 3, 4).real(), 3);
    EXPECT_EQ(Call("median", 5).real(), 5);
    EXPECT_EQ(Call("median", 9, 1, 5).real(), 5);
    EXPECT_EQ(Call("median", "x", 1, 2).real(), 2);  // a NaN sorts last

    // With the bounds reversed the upper one has the last word: 5 is raised to 10 and then lowered
    // to 0.
    EXPECT_EQ(Call("clamp", 5, 10, 0).real(), 0);
    EXPECT_EQ(Call("clamp", 5, 0, 10).real(), 5);
    EXPECT_EQ(Call("clamp", -1, 0, 10).real(), 0);
    EXPECT_EQ(Call("clamp", 11, 0, 10).real(), 10);
    EXPECT_EQ(Call("lerp", 10, 20, 0.25).real(), 12.5);
    // The amount is not held to the range 0 to 1, so 2 runs on past the end value to 30.
    EXPECT_EQ(Call("lerp", 10, 20, 2).real(), 30);
}

TEST_F(MathBuiltins, PlainFormsMatchTheBuiltins) {
    test::LeakCheck leaks;
    EXPECT_EQ(Math_Abs(-2.5), 2.5);
    EXPECT_EQ(Math_CosSnap(0), 1.0);
    EXPECT_EQ(Math_CosSnap(M_PI / 2), 0.0);  // 6e-17 snapped
    EXPECT_EQ(Math_CosSnap(1.0), std::cos(1.0));  // double precision
    EXPECT_EQ(Math_DegToRad(180), Call("degtorad", 180).real());

    Val a = Val::Own(test::Int64(3));
    Val b(1);
    Val c(-4);
    ScriptValue* args[] = {&a.v, &b.v, &c.v};
    // Starts with a text and is used again without being cleared, so each call has to release the
    // previous result itself.
    Val result("held");  // the plain forms release what the result held
    Math_Min(&result.v, 3, args);
    EXPECT_EQ(result.real(), -4);
    Math_Max(&result.v, 3, args);
    EXPECT_EQ(result.kind(), uint32_t(VALUE_INT64));
    EXPECT_EQ(result.v.v64, 3);
    Math_Min(&result.v, 0, args);
    EXPECT_EQ(result.real(), 0);
    // A first argument that reads as NaN stays the answer: nothing compares below it.
    Val text("b");
    ScriptValue* nanFirst[] = {&text.v, &c.v};
    Math_Min(&result.v, 2, nanFirst);
    EXPECT_EQ(result.text(), "b");
    // The result has its own hold on the text, and the argument keeps its value.
    EXPECT_EQ(text.text(), "b");
    // The result may be an argument's own slot, holding the last reference to its text.
    Val nine("9");
    ScriptValue* aliased[] = {&nine.v, &b.v};
    // The winner is also the slot being overwritten, so its text has to be held before the old
    // content is released.
    Math_Max(&nine.v, 2, aliased);
    EXPECT_EQ(nine.text(), "9");
    // With a count of 1 there is nothing to draw, so the answer is certain.
    Math_Choose(&nine.v, 1, aliased);
    EXPECT_EQ(nine.text(), "9");
}

// The steps build on each other, as the setting carries over from call to call. 1 and -0.5 are
// ignored and leave 1e-10 in place, 0 is replaced by 1e-11, and 0.25 is stored as given.
TEST_F(MathBuiltins, EpsilonRules) {
    EXPECT_EQ(Call("math_get_epsilon").real(), 1e-10);
    Val set = Call("math_set_epsilon", 1);
    EXPECT_EQ(set.kind(), uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Call("math_get_epsilon").real(), 1e-10);
    Call("math_set_epsilon", -0.5);
    EXPECT_EQ(Call("math_get_epsilon").real(), 1e-10);
    Call("math_set_epsilon", 0);
    EXPECT_EQ(Call("math_get_epsilon").real(), 1e-11);
    Call("math_set_epsilon", 0.25);
    EXPECT_EQ(Value_Epsilon(), 0.25);
    Call("math_set_epsilon", "nan");  // a text that reads as NaN is ignored
    EXPECT_EQ(Value_Epsilon(), 0.25);
}

TEST_F(MathBuiltins, WrongArgumentKindsReportThroughTheReaders) {
    ScriptValue holder = test::Undefined();
    test::MakeRow(&holder, {1});
    // Passed by reference, because the same array serves two calls and is released once, at the
    // end.
    Val r = Call("abs", Val::Ref(holder));
    EXPECT_EQ(errors.Take(), "abs argument 1 incorrect type (array) expecting a Number (TZGR)");
    // sin refuses even a text that reads as a number, whereas sign accepted "x" earlier without a
    // report.
    Call("sin", "1");
    EXPECT_EQ(errors.Take(), "sin argument 1 incorrect type (string) expecting a Number (TZGF)");
    // The report names the position of the offending argument counted from 1, here the third of
    // four.
    Call("point_distance", 0, 0, Val::Ref(holder), 0);
    EXPECT_EQ(errors.Take(), "point_distance argument 3 incorrect type (array) expecting a Number (TZGF)");
    Value_Free(&holder);
}
