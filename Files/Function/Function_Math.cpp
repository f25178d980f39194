// Numeric built-ins: rounding and elementary functions in double precision, trigonometry and
// geometry in single precision with their snapping rules, aggregates, random numbers and the
// comparison epsilon.
#include "Files/Function/Function_Math.h"


#include <algorithm>
#include <cmath>
#include <vector>

#include "Files/Base/Common.h"
#include "Files/Base/Timer.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Result.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Function/Function_Math_Builtins.h"
#include "Platform/Double.h"

namespace {

// A trigonometric result smaller than this is exactly 0.
constexpr float kTrigSnap = 0.00001f;
// A lengthdir result whose fraction is smaller than this is its integer part.
constexpr float kLengthdirSnap = 0.0001f;
// math_set_epsilon(0) stores this instead.
constexpr double kEpsilonFloor = 1e-11;

// Rounds to the nearest 32-bit real and widens back, so arithmetic that goes on in double starts
// from the single-precision value. The geometry functions wrap each intermediate step in this.
inline double F32(double d) { return double(float(d)); }

// Clears the residue that an inexact pi leaves behind: the cosine of 90 degrees comes out near
// -4.4e-8 and becomes 0. The test is strict, and a NaN fails it and passes through unchanged.
float Snap(float r) { return std::fabs(r) < kTrigSnap ? 0.0f : r; }

// Degrees to radians through a 32-bit real, as the degree forms take their angles.
float DegreesToRadiansF(float degrees) { return float(double(degrees) * kMathPi / 180.0); }

// A radian result as degrees through 32-bit reals.
float RadiansToDegreesF(double radians) { return float(double(float(radians)) * 180.0 / kMathPi); }

// The inverse sine and cosine take arguments in [-1, 1]; outside it they report and give 0.
bool InUnitRange(ScriptValue* result, float x, const char* message) {
    // Written as the condition to accept, so a NaN fails both comparisons and is reported like any
    // other value out of range.
    if (x >= -1.0f && x <= 1.0f) return true;
    Error_ShowAction(message, false);
    // The result is complete on failure, so a caller writes its own value only when this returns
    // true.
    Value_SetReal(result, 0.0);
    return false;
}

// Truncation goes toward zero, so the fraction keeps the sign and only values just beyond an
// integer in magnitude snap: 3.00005 becomes 3 and -3.00005 becomes -3, but 2.99995 has the
// fraction 0.99995 and stays.
float LengthdirSnap(float r) {
    double whole = std::trunc(double(r));
    float fraction = float(double(r) - whole);
    return std::fabs(fraction) < kLengthdirSnap ? float(whole) : r;
}

// A non-negative 63-bit integer from two generator words: the first gives the low 32 bits.
uint64_t Draw63() {
    // The two draws are separate statements to fix their order. Inside one expression the compiler
    // could call them either way round, and the same seed could then give different numbers.
    uint64_t low = Random_Next();
    // Dropping the top bit keeps the combined value below 2^63, so it also fits a signed 64-bit
    // integer.
    uint64_t high = Random_Next() & 0x7FFFFFFFu;
    return (high << 32) | low;
}

// Draw63 modulo |m|, negated for a negative m. The arithmetic wraps, so no bound is out of reach.
int64_t Draw(int64_t m) {
    // Drawn before the zero test, so a call uses up two generator words whatever the bound is, and
    // the sequence that follows does not depend on it.
    uint64_t d = Draw63();
    // Negating in unsigned arithmetic also works for the lowest 64-bit integer, whose magnitude
    // 2^63 has no signed counterpart.
    uint64_t magnitude = m < 0 ? 0 - uint64_t(m) : uint64_t(m);
    // A zero bound would make the modulo below divide by zero.
    if (magnitude == 0) return 0;
    uint64_t r = d % magnitude;
    return m < 0 ? int64_t(0 - r) : int64_t(r);
}

// Moves the bound one step away from zero so that n itself can be drawn: 5 becomes Draw(6) and
// gives 0 to 5, -5 becomes Draw(-6) and gives -5 to 0, and 0 becomes Draw(1), which gives 0.
int64_t IRandom(int64_t n) {
    // The unsigned form of -1 has all bits set, and adding it subtracts one modulo 2^64. The sum
    // is done unsigned because signed overflow is undefined.
    uint64_t step = n < 0 ? uint64_t(-1) : 1u;
    return Draw(int64_t(uint64_t(n) + step));
}

// The first of the smallest (less) or largest (greater) argument values, the value itself.
void Extreme(ScriptValue* result, int argc, ScriptValue* args, bool less) {
    // Without arguments there is no args[0] to start from, so the answer is 0.
    if (argc <= 0) {
        Value_SetReal(result, 0.0);
        return;
    }
    // The result is overwritten before the remaining arguments are read, so it must not be one of
    // them. IntoResult meets this by passing a fresh value.
    Value_CopyAssign(result, &args[0]);
    double best = Arg_Real(args, 0);
    for (int i = 1; i < argc; ++i) {
        double d = Arg_Real(args, i);
        // The strict comparison keeps the earlier argument on a tie. A NaN compares false both
        // ways, so one in first place is kept to the end and a later one is passed over.
        if (less ? d < best : d > best) {
            Value_CopyAssign(result, &args[i]);
            best = d;
        }
    }
}

// Copies one randomly picked argument whole, whatever its kind; with no arguments it gives 0 and
// draws nothing.
void ChooseFrom(ScriptValue* result, int argc, ScriptValue* args) {
    if (argc <= 0) {
        Value_SetReal(result, 0.0);
        return;
    }
    uint32_t draw = Random_Int(argc);
    // Through a 32-bit real, which may round a large draw up past the last argument.
    int64_t k = int64_t(std::floor(float(draw)));
    // Matters only above 2^24, where 32-bit reals skip odd integers: with 16777220 arguments a
    // draw of 16777219 rounds to 16777220, one past the end, and is pulled back.
    if (k > argc - 1) k = argc - 1;
    Value_CopyAssign(result, &args[k]);
}

// Runs a body that takes an argument array over values given by pointer, into a fresh value that
// then replaces the result. The copies are bitwise (no reference changes hands), and the result is
// released only after the body took its references, so it may be one of the arguments.
template <typename Body>
void IntoResult(ScriptValue* result, int count, ScriptValue** args, Body body) {
    // A negative count gives an empty array. Its data pointer may then be null, which Extreme and
    // ChooseFrom never touch because they test the count first.
    std::vector<ScriptValue> copies(size_t(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) copies[size_t(i)] = *args[i];
    ScriptValue fresh;
    // The body assigns over this value, so it needs a defined state before the call.
    Value_MakeUndefined(&fresh);
    body(&fresh, copies.data());
    Value_Free(result);
    *result = fresh;
    // An array that took the fresh value as its owner now has the result as its owner.
    if (Value_Kind(result) == VALUE_ARRAY && result->arr && result->arr->owner == &fresh) result->arr->owner = result;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Plain forms

double Math_Random(double x) { return Random_Real(1.0) * x; }

// The 32-bit argument is widened before IRandom adds its step, so even the largest int keeps its
// inclusive bound: 2147483647 becomes Draw(2147483648).
int64_t Math_IRandom(int32_t n) { return IRandom(n); }

double Math_Abs(double x) { return std::fabs(x); }

// Works in double throughout and shares only the snapping threshold with F_Cos, which narrows its
// angle and its cosine to 32 bits. The two can differ in the low digits.
double Math_CosSnap(double radians) {
    double r = std::cos(radians);
    return std::fabs(r) < double(kTrigSnap) ? 0.0 : r;
}

// Stays in double, unlike DegreesToRadiansF, which the single-precision trigonometry uses.
double Math_DegToRad(double degrees) { return degrees * kMathPi / 180.0; }

// Gives the angle in degrees, from 0 to 360, growing counter-clockwise on a screen whose y axis
// points down. An offset of (1, -1) has an arctangent of -45 and gives 45; an offset of (1, 1) has
// 45 and gives 315.
float Math_PointDirection(float x1, float y1, float x2, float y2) {
    float dx = float(double(x2) - double(x1));
    float dy = float(double(y2) - double(y1));
    // Vertical offsets are answered exactly, without going through pi. Two equal points have no
    // direction and give 0.
    if (dx == 0.0f) {
        if (dy > 0.0f) return 270.0f;
        if (dy < 0.0f) return 90.0f;
        return 0.0f;
    }
    float a = float(std::atan2(double(dy), double(dx)) * 180.0 / kMathPi);
    // The arctangent grows toward positive y, the opposite of the wanted sense, so the sign is
    // flipped; positive angles are taken from 360 to keep the answer from going negative.
    if (a <= 0.0f) return -a;
    return float(360.0 - double(a));
}

// The product is formed in double, rounded to 32 bits and then snapped. Length 10 at 90 degrees
// gives about -4.4e-7, which snaps to zero.
float Math_LengthdirX(float length, float direction) {
    float c = float(std::cos(double(DegreesToRadiansF(direction))));
    return LengthdirSnap(float(double(c) * double(length)));
}

// The sine is negated because y grows downward: length 10 at 90 degrees gives -10. This matches
// Math_PointDirection, where a negative y offset means 90.
float Math_LengthdirY(float length, float direction) {
    float s = float(std::sin(double(DegreesToRadiansF(direction))));
    return LengthdirSnap(-float(double(s) * double(length)));
}

// This form and the two below take their values by pointer and reach the same helpers as F_Min,
// F_Max and F_Choose, so both routes follow the same tie, NaN and empty rules.
void Math_Min(ScriptValue* result, int count, ScriptValue** args) {
    IntoResult(result, count, args, [&](ScriptValue* r, ScriptValue* copies) { Extreme(r, count, copies, true); });
}

void Math_Max(ScriptValue* result, int count, ScriptValue** args) {
    IntoResult(result, count, args, [&](ScriptValue* r, ScriptValue* copies) { Extreme(r, count, copies, false); });
}

void Math_Choose(ScriptValue* result, int count, ScriptValue** args) {
    IntoResult(result, count, args, [&](ScriptValue* r, ScriptValue* copies) { ChooseFrom(r, count, copies); });
}

// Folds a 64-bit clock into 32 bits, with the fast-changing low half also shifted into the upper
// bits. For 0x0000000100020003 the halves add to 0x00020004; combining that with 0x0002 and
// 0x00030000 gives 0x00010006. The sum may wrap.
uint32_t Math_RandomizeSeed(int64_t clock) {
    uint64_t v = uint64_t(clock);
    uint32_t lo = uint32_t(v);
    uint32_t hi = uint32_t(v >> 32);
    return (hi + lo) ^ uint32_t((v >> 16) & 0xFFFF) ^ (lo << 16);
}

// ---------------------------------------------------------------------------------------------
// Random numbers

void F_Random(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, Math_Random(Arg_Real(args, 0)));
}

// The bounds may come in either order. One draw is scaled to the width and shifted: for 5 and 2, a
// draw of 0.5 gives 0.5 * 3 + 2 = 3.5.
void F_RandomRange(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    double a = Arg_Real(args, 0);
    double b = Arg_Real(args, 1);
    double lo = std::min(a, b);
    double hi = std::max(a, b);
    Value_SetReal(result, Random_Real(1.0) * (hi - lo) + lo);
}

void F_IRandom(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // The integer is returned as a double, so magnitudes above 2^53 are rounded to the nearest one
    // a double can hold.
    Value_SetReal(result, double(IRandom(Arg_Int64(args, 0))));
}

// Both ends can be drawn and may come in either order. For 7 and 3 the low end is 3, the span 4
// and the count 5, so Draw gives 0 to 4 and the result is 3 to 7.
void F_IRandomRange(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    int64_t a = Arg_Int64(args, 0);
    int64_t b = Arg_Int64(args, 1);
    int64_t lo = std::min(a, b);
    // Subtracted unsigned because bounds of opposite sign can lie further apart than a signed
    // 64-bit integer can express.
    uint64_t span = uint64_t(std::max(a, b)) - uint64_t(lo);
    int64_t count = int64_t(span + 1);
    Value_SetReal(result, double(int64_t(uint64_t(lo) + uint64_t(Draw(count)))));
}

void F_RandomUseOldVersion(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // Any positive number switches the old generator behaviour on; zero and negative numbers
    // switch it off.
    Random_UseOldVersion(Arg_Int32(args, 0) > 0);
    Value_SetReal(result, 0.0);
}

void F_RandomSetSeed(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Random_SetSeed(int32_t(Arg_UInt32(args, 0)));
    Value_SetReal(result, 0.0);
}

void F_RandomGetSeed(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    // Undoes the signed cast made when seeding: a seed of 4294967295 is handed over as -1 and
    // would otherwise be reported as -1.
    Value_SetReal(result, double(uint32_t(Random_GetSeed())));
}

// Returns the seed it chose, so a script can keep it and replay the same sequence through
// F_RandomSetSeed.
void F_Randomize(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    uint32_t seed = Math_RandomizeSeed(Timer_GetMicroseconds() + Timer_GetStartCounter());
    Random_SetSeed(int32_t(seed));
    Value_SetReal(result, double(seed));
}

// ---------------------------------------------------------------------------------------------
// Rounding and elementary functions

void F_Abs(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, Math_Abs(Arg_Real(args, 0)));
}

// 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. The value passes through a 32-bit integer, unlike
// F_Floor and F_Ceil, which stay in double.
void F_Round(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // The default rounding mode sends halves to the even neighbour.
    Value_SetReal(result, double(Double_ToInt32(std::nearbyint(Arg_Real(args, 0)))));
}

void F_Floor(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, std::floor(Arg_Real(args, 0)));
}

void F_Ceil(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, std::ceil(Arg_Real(args, 0)));
}

void F_Sign(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    double x = Arg_Real(args, 0);
    // Negative zero equals 0.0 and gives 0. A NaN fails both tests and ends up as -1.
    Value_SetReal(result, x == 0.0 ? 0.0 : (x > 0.0 ? 1.0 : -1.0));
}

// The fraction keeps the sign of the number, because truncation goes toward zero: -2.75 gives
// -0.75.
void F_Frac(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    double x = Arg_Real(args, 0);
    Value_SetReal(result, x - std::trunc(x));
}

void F_Sqrt(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    double x = Arg_Real(args, 0);
    // Tested as the accepted case, so a NaN takes the error path along with the negative numbers.
    if (x >= 0.0) {
        Value_SetReal(result, std::sqrt(x));
        return;
    }
    Error_ShowAction("Cannot apply sqrt to negative number.", false);
    Value_SetReal(result, 0.0);
}

void F_Sqr(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    double x = Arg_Real(args, 0);
    Value_SetReal(result, x * x);
}

void F_Exp(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, std::exp(Arg_Real(args, 0)));
}

// Unlike F_Sqrt, the logarithms do not check their argument: zero gives negative infinity and a
// negative number gives NaN, with no report.
void F_Ln(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, std::log(Arg_Real(args, 0)));
}

// A quotient of natural logarithms, so a power of two can miss its whole number by the last
// digits.
void F_Log2(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, std::log(Arg_Real(args, 0)) / std::log(2.0));
}

void F_Log10(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, std::log10(Arg_Real(args, 0)));
}

// There is no domain check: a negative base with a fractional exponent gives NaN.
void F_Power(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, std::pow(Arg_Real(args, 0), Arg_Real(args, 1)));
}

void F_LogN(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // The first argument is the base.
    double base = Arg_Real(args, 0);
    // For base 10 and value 1000 this is about 6.9078 / 2.3026 = 3. Base 1 has the logarithm 0 and
    // so divides by zero.
    Value_SetReal(result, std::log(Arg_Real(args, 1)) / std::log(base));
}

void F_DegToRad(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, Math_DegToRad(Arg_Real(args, 0)));
}

void F_RadToDeg(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, Arg_Real(args, 0) * 180.0 / kMathPi);
}

// ---------------------------------------------------------------------------------------------
// Trigonometry in single precision

void F_Sin(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, Snap(float(std::sin(double(Arg_Float(args, 0))))));
}

void F_Cos(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, Snap(float(std::cos(double(Arg_Float(args, 0))))));
}

void F_Tan(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, Snap(float(std::tan(double(Arg_Float(args, 0))))));
}

void F_ArcSin(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    float x = Arg_Float(args, 0);
    if (InUnitRange(result, x, "Error in function arcsin().")) Value_SetReal(result, Snap(float(std::asin(double(x)))));
}

void F_ArcCos(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    float x = Arg_Float(args, 0);
    if (InUnitRange(result, x, "Error in function arccos().")) Value_SetReal(result, Snap(float(std::acos(double(x)))));
}

void F_ArcTan(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, Snap(float(std::atan(double(Arg_Float(args, 0))))));
}

// The y argument comes first, as in std::atan2, which is what lets the quadrant be told from the
// signs. The answer lies between -pi and pi.
void F_ArcTan2(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    float y = Arg_Float(args, 0);
    float x = Arg_Float(args, 1);
    Value_SetReal(result, Snap(float(std::atan2(double(y), double(x)))));
}

void F_DSin(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, Snap(float(std::sin(double(DegreesToRadiansF(Arg_Float(args, 0)))))));
}

void F_DCos(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, Snap(float(std::cos(double(DegreesToRadiansF(Arg_Float(args, 0)))))));
}

// A quarter turn has no special case: 90 degrees becomes a 32-bit angle slightly past pi/2, and
// the tangent is a large negative number, about -2.3e7, not infinity.
void F_DTan(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, Snap(float(std::tan(double(DegreesToRadiansF(Arg_Float(args, 0)))))));
}

// The range check applies to the argument, before any conversion. Snapping comes after the
// conversion, so here the threshold is measured in degrees and not in radians.
void F_DArcSin(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    float x = Arg_Float(args, 0);
    if (InUnitRange(result, x, "Error in function arcsin()."))
        Value_SetReal(result, Snap(RadiansToDegreesF(std::asin(double(x)))));
}

void F_DArcCos(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    float x = Arg_Float(args, 0);
    if (InUnitRange(result, x, "Error in function arccos()."))
        Value_SetReal(result, Snap(RadiansToDegreesF(std::acos(double(x)))));
}

void F_DArcTan(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, Snap(RadiansToDegreesF(std::atan(double(Arg_Float(args, 0))))));
}

// Gives -180 to 180 with the mathematical sign, whereas Math_PointDirection flips the sign and
// maps the angle to 0 to 360.
void F_DArcTan2(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    float y = Arg_Float(args, 0);
    float x = Arg_Float(args, 1);
    Value_SetReal(result, Snap(RadiansToDegreesF(std::atan2(double(y), double(x)))));
}

// ---------------------------------------------------------------------------------------------
// Aggregates

void F_Min(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Extreme(result, argc, args, true);
}

void F_Max(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Extreme(result, argc, args, false);
}

// Sums in double and divides by the count, so a single NaN among the arguments makes the whole
// mean NaN.
void F_Mean(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (argc <= 0) {
        Value_SetReal(result, 0.0);
        return;
    }
    double sum = 0.0;
    for (int i = 0; i < argc; ++i) sum += Arg_Real(args, i);
    Value_SetReal(result, sum / argc);
}

void F_Median(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (argc <= 0) {
        Value_SetReal(result, 0.0);
        return;
    }
    std::vector<double> values(static_cast<size_t>(argc));
    for (int i = 0; i < argc; ++i) values[size_t(i)] = Arg_Real(args, i);
    // A NaN (from a text that reads as none) sorts last, so the order stays strict.
    std::sort(values.begin(), values.end(), [](double a, double b) {
        // A NaN never comes before anything, not even another NaN. A plain less-than would break
        // the ordering std::sort relies on, which is undefined behaviour.
        if (std::isnan(a)) return false;
        if (std::isnan(b)) return true;
        return a < b;
    });
    // An even count takes the upper of the two middle values and does not average them: 1, 2, 3, 4
    // has index 2 and gives 3.
    Value_SetReal(result, values[size_t(argc / 2)]);
}

void F_Choose(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    ChooseFrom(result, argc, args);
}

// The lower bound is applied first and the upper one last, so the upper bound wins when they are
// crossed: 5 with bounds 10 and 3 is raised to 10 and then cut to 3.
void F_Clamp(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    double x = Arg_Real(args, 0);
    double lo = Arg_Real(args, 1);
    double hi = Arg_Real(args, 2);
    double m = lo > x ? lo : x;
    Value_SetReal(result, hi < m ? hi : m);
}

void F_Lerp(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    double a = Arg_Real(args, 0);
    double b = Arg_Real(args, 1);
    double t = Arg_Real(args, 2);
    Value_SetReal(result, a + t * (b - a));
}

// ---------------------------------------------------------------------------------------------
// Geometry

void F_PointDistance(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    float x1 = Arg_Float(args, 0), y1 = Arg_Float(args, 1);
    float x2 = Arg_Float(args, 2), y2 = Arg_Float(args, 3);
    double dx = F32(double(x2) - double(x1));
    double dy = F32(double(y2) - double(y1));
    Value_SetReal(result, F32(std::sqrt(F32(dx * dx + dy * dy))));
}

void F_PointDistance3D(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    float x1 = Arg_Float(args, 0), y1 = Arg_Float(args, 1), z1 = Arg_Float(args, 2);
    float x2 = Arg_Float(args, 3), y2 = Arg_Float(args, 4), z2 = Arg_Float(args, 5);
    double dx = F32(double(x2) - double(x1));
    double dy = F32(double(y2) - double(y1));
    double dz = F32(double(z2) - double(z1));
    Value_SetReal(result, F32(std::sqrt(F32(dx * dx + dy * dy + dz * dz))));
}

void F_PointDirection(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    float x1 = Arg_Float(args, 0), y1 = Arg_Float(args, 1);
    float x2 = Arg_Float(args, 2), y2 = Arg_Float(args, 3);
    Value_SetReal(result, Math_PointDirection(x1, y1, x2, y2));
}

void F_LengthdirX(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    float length = Arg_Float(args, 0);
    Value_SetReal(result, Math_LengthdirX(length, Arg_Float(args, 1)));
}

void F_LengthdirY(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    float length = Arg_Float(args, 0);
    Value_SetReal(result, Math_LengthdirY(length, Arg_Float(args, 1)));
}

// Reads and computes in double, while the normalised forms read their components as 32-bit reals.
void F_DotProduct(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    double x1 = Arg_Real(args, 0), y1 = Arg_Real(args, 1);
    double x2 = Arg_Real(args, 2), y2 = Arg_Real(args, 3);
    Value_SetReal(result, x1 * x2 + y1 * y2);
}

void F_DotProduct3D(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    double x1 = Arg_Real(args, 0), y1 = Arg_Real(args, 1), z1 = Arg_Real(args, 2);
    double x2 = Arg_Real(args, 3), y2 = Arg_Real(args, 4), z2 = Arg_Real(args, 5);
    Value_SetReal(result, x1 * x2 + y1 * y2 + z1 * z2);
}

// Divides the dot product by both lengths, giving the cosine of the angle between the vectors: (3,
// 4) and (4, 3) give 24 / (5 * 5) = 0.96. Only the lengths are rounded to 32 bits; the products
// and the division stay in double.
void F_DotProductNormalised(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    double x1 = Arg_Float(args, 0), y1 = Arg_Float(args, 1);
    double x2 = Arg_Float(args, 2), y2 = Arg_Float(args, 3);
    double length1 = F32(std::sqrt(F32(x1 * x1 + y1 * y1)));
    double length2 = F32(std::sqrt(F32(x2 * x2 + y2 * y2)));
    // A zero-length vector divides by zero on purpose: scripts see the infinity or NaN.
    Value_SetReal(result, (x1 * x2 + y1 * y2) / (length1 * length2));
}

// Follows the two-dimensional form, including its division by zero for a vector of no length.
void F_DotProduct3DNormalised(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    double x1 = Arg_Float(args, 0), y1 = Arg_Float(args, 1), z1 = Arg_Float(args, 2);
    double x2 = Arg_Float(args, 3), y2 = Arg_Float(args, 4), z2 = Arg_Float(args, 5);
    double length1 = F32(std::sqrt(F32(x1 * x1 + y1 * y1 + z1 * z1)));
    double length2 = F32(std::sqrt(F32(x2 * x2 + y2 * y2 + z2 * z2)));
    Value_SetReal(result, (x1 * x2 + y1 * y2 + z1 * z2) / (length1 * length2));
}

// The signed turn from b to a, from -180 up to but not including 180. For 10 and 350 the
// difference is -340; adding 540 gives 200, and taking off 180 leaves 20. Exactly opposite angles
// give -180.
void F_AngleDifference(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    float a = Arg_Float(args, 0);
    float b = Arg_Float(args, 1);
    // fmod keeps the sign of its first operand, so this lies strictly between -360 and 360. Adding
    // 540 makes it positive, and the second fmod can then no longer give a negative remainder.
    float d = float(std::fmod(F32(double(a) - double(b)), 360.0));
    d = float(std::fmod(F32(double(d) + 540.0), 360.0));
    Value_SetReal(result, double(d) - 180.0);
}

// ---------------------------------------------------------------------------------------------
// Epsilon

void F_MathSetEpsilon(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    double e = Arg_Real(args, 0);
    // Negating the accepted range also turns away a NaN. A refused value leaves the current
    // epsilon as it was, with no report.
    if (!(e >= 0.0 && e < 1.0)) return;
    Value_SetEpsilon(e == 0.0 ? kEpsilonFloor : e);
}

void F_MathGetEpsilon(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_SetReal(result, Value_Epsilon());
}
