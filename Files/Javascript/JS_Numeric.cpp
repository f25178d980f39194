/*
 * Supplies the Math object, the Boolean and Number constructors with their prototype methods, and
 * the parseInt and parseFloat routines. The Math functions convert their arguments through
 * NumberArgument and return right after a failed conversion has thrown. The prototype methods work
 * on the value stored under "[[PrimitiveValue]]" in the receiver. The three Init routines at the
 * end build the objects and put them on the global object, so they need that object to exist by
 * then.
 */
#include "Files/Javascript/JS_Numeric.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "Files/Code/Code_Object.h"
#include "Files/Code/Code_Result.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Javascript/JS_Convert.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Function.h"
#include "Files/Javascript/JS_Helpers.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Javascript/JS_UTF16.h"

namespace {

TZObjectBase* AsObject(CInstance* instance) { return reinterpret_cast<TZObjectBase*>(instance); }

// Argument n as a number in *out; false after throwing when it cannot be converted.
bool NumberArgument(ScriptValue* result, ScriptValue* args, int n, double* out) {
    ScriptValue number;
    // Preset so that a conversion that leaves number untouched reads as NaN.
    Value_MakeReal(&number, JS_NaN());
    if (JS_ToNumber(&number, &args[n]) == 1) {
        JS_ThrowTypeError("NoMessage");
        return false;
    }
    *out = number.real;
    (void)result;
    return true;
}

// Turns a plain double function into a built-in. F is a template argument, so each Math function
// gets its own address for the table in JS_InitMath. Without an argument F is not called and the
// result is NaN; further arguments are ignored.
template <double (*F)(double)>
void Unary(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    double x = JS_NaN();
    if (argc > 0 && !NumberArgument(result, args, 0, &x)) return;
    Value_SetReal(result, argc > 0 ? F(x) : JS_NaN());
}

double Abs(double x) { return std::fabs(x); }
double Acos(double x) { return std::acos(x); }
double Asin(double x) { return std::asin(x); }
double Atan(double x) { return std::atan(x); }
double Ceil(double x) { return std::ceil(x); }
double Cos(double x) { return std::cos(x); }
double Exp(double x) { return std::exp(x); }
double Floor(double x) { return std::floor(x); }
double Log(double x) { return std::log(x); }
double Sin(double x) { return std::sin(x); }
double Sqrt(double x) { return std::sqrt(x); }
double Tan(double x) { return std::tan(x); }
double Round(double x) {
    // Through a 32-bit integer: anything outside it, NaN and the infinities give INT32_MIN.
    const double r = std::nearbyint(x);
    // Written as a negated range because NaN fails both comparisons and must take this branch too.
    // The test also has to come before the cast, which is undefined for values outside int32_t.
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) return -2147483648.0;
    return double(int32_t(r)) + 0.0;
}

// Argument 0 is y and argument 1 is x, so atan2(1, 0) is about 1.5708.
void Atan2(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    double y, x;
    if (argc < 2) return Value_SetReal(result, JS_NaN());
    if (!NumberArgument(result, args, 0, &y) || !NumberArgument(result, args, 1, &x)) return;
    Value_SetReal(result, std::atan2(y, x));
}

// Serves max and min with one loop. The start value is the one that loses to every number, so a
// call without arguments returns -Infinity for max and Infinity for min.
template <bool kMax>
void Extreme(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    double running = kMax ? -INFINITY : INFINITY;
    for (int i = 0; i < argc; ++i) {
        double v;
        if (!NumberArgument(result, args, i, &v)) return;
        // Once running is NaN no number replaces it: max(1, NaN, 5) goes 1, NaN, NaN. The loop
        // still goes on, so a later argument that cannot be converted still throws.
        if (std::isnan(running)) {
            if (std::isnan(v)) running = v;
        } else if (std::isnan(v) || (kMax ? v > running : v < running)) {
            running = v;
        }
    }
    Value_SetReal(result, running);
}

bool IsInteger(double y, int32_t* value) {
    // The range is checked before the cast, which would be undefined outside int32_t; NaN fails
    // the range as well.
    if (!(y >= -2147483648.0 && y <= 2147483647.0) || double(int32_t(y)) != y) return false;
    *value = int32_t(y);
    return true;
}

// Settles the special cases itself because std::pow answers some differently: it gives 1 for a
// base of 1 with a NaN or infinite exponent, where this gives NaN. The order of the tests matters.
double Power(double x, double y) {
    const double nan = JS_NaN();
    int32_t n = 0;
    const bool integer = IsInteger(y, &n);
    const bool odd = integer && (n & 1);
    if (std::isnan(y)) return nan;
    // Comes after the test of y and before the test of x, so NaN to the power 0 is 1.
    if (y == 0) return 1;
    if (std::isnan(x)) return nan;
    if (std::isfinite(y)) {
        if (std::isinf(x) && x > 0) return y > 0 ? INFINITY : 0.0;
        // The sign survives for odd exponents alone: -Infinity to the power 3 is -Infinity, to the
        // power 2 Infinity, and to the power -3 it is -0.
        if (std::isinf(x)) return y > 0 ? (odd ? -INFINITY : INFINITY) : (odd ? -0.0 : 0.0);
        if (x == 0 && !std::signbit(x)) return y > 0 ? 0.0 : INFINITY;
        if (x == 0) return y > 0 ? (odd ? -0.0 : 0.0) : (odd ? -INFINITY : INFINITY);
        // Here x and y are both finite and nonzero. A negative base needs an integer exponent, so
        // -8 to the power 0.5 falls through to NaN.
        if (!std::signbit(x) || integer) return std::pow(x, y);
        return nan;
    }
    // From here on y is infinite and only the size of x counts: 0.5 to the power -Infinity is
    // Infinity, and 2 to the power -Infinity is 0.
    const double ax = std::fabs(x);
    if (ax > 1) return y > 0 ? INFINITY : 0.0;
    if (ax == 1) return nan;
    return y > 0 ? 0.0 : INFINITY;
}

void Pow(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    double x, y;
    if (argc < 2) return Value_SetReal(result, JS_NaN());
    // The exponent is converted first, so if it fails the base is not converted at all.
    if (!NumberArgument(result, args, 1, &y) || !NumberArgument(result, args, 0, &x)) return;
    Value_SetReal(result, Power(x, y));
}

// The ordinary object every numeric set-up starts from.
TZObjectBase* NewOrdinary(const char* className) {
    ScriptValue v;
    Value_MakeUndefined(&v);
    JS_NewPlainObject(&v, nullptr, nullptr, 0, nullptr);
    v.obj->class_name = className;
    return v.obj;
}

void SetGlobal(const char* name, TZObjectBase* object) {
    if (TZObjectBase* global = Code_GlobalObject()) JS_SetObjectMember(global, name, object, 0);
}

// Slot 0 of a constructor holds the prototype object for its instances. The flags are written
// again after the copy so that the slot ends up writable and configurable but not enumerable.
void SetPrototypeSlot(TZObjectBase* constructor, TZObjectBase* prototype) {
    ScriptValue v;
    JS_MakeObject(&v, prototype, kValueWritable | kValueConfigurable);
    Value_CopyAssign(constructor->GetSlot(0), &v);
    constructor->GetSlot(0)->flags = v.flags;
}

// Null when there is no receiver or it has no stored primitive; the callers test for that before
// reading.
ScriptValue* Primitive(CInstance* self) {
    return self ? JS_FindMember(AsObject(self), "[[PrimitiveValue]]") : nullptr;
}

void BooleanToString(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    if (!JS_ClassIs(AsObject(self), "Boolean")) {
        JS_ThrowTypeError("Boolean.toString : object is not a Boolean");
        return;
    }
    const ScriptValue* p = Primitive(self);
    // A Boolean without a stored primitive still gets a text here, whereas valueOf below then
    // leaves its result untouched.
    Value_SetString(result, !p ? "unknown-bool" : p->real == 0.0 ? "false" : "true");
}

void BooleanValueOf(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    if (!JS_ClassIs(AsObject(self), "Boolean")) {
        JS_ThrowTypeError("Boolean.valueOf : object is not a Boolean");
        return;
    }
    const ScriptValue* p = Primitive(self);
    if (!p) return;
    Value_Free(result);
    Value_MakeBool(result, p->v64 != 0);
}

// The primitive number of this Number object, or false after throwing message.
bool ThisNumber(CInstance* self, const char* message, double* out) {
    // A wrong class and a missing primitive both end as null, so they share one message.
    const ScriptValue* p = JS_ClassIs(AsObject(self), "Number") ? Primitive(self) : nullptr;
    if (!p) {
        JS_ThrowTypeError(message);
        return false;
    }
    *out = p->real;
    return true;
}

// Goes through JS_ToString so that these methods give the same text as an ordinary string
// conversion of the number.
void PlainText(ScriptValue* result, double d) {
    ScriptValue n;
    Value_MakeReal(&n, d);
    JS_ToString(result, &n);
}

void NumberToString(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    double v;
    if (!ThisNumber(self, "Cannot use Number.prototype.toString on an object which is not of type Number.", &v)) return;
    int radix = 10;
    if (argc == 1 && Value_Kind(&args[0]) != VALUE_UNDEFINED) {
        const double r = JS_ToInteger(&args[0]);
        // Keeps the cast within int. A radix that is too large or NaN becomes 0, which the range
        // check below rejects with the RangeError.
        radix = std::fabs(r) < 2147483648.0 ? int(r) : 0;
    }
    if (radix != 10 && (radix < 2 || radix > 36)) {
        JS_ThrowRangeError("Number.prototype.toString radix must be between 2 and 36 inclusive.");
        return;
    }
    // Infinity has no digits to convert, so it takes the same path as radix 10.
    if (radix == 10 || std::isinf(v)) return PlainText(result, v);
    if (std::isnan(v)) return Value_SetString(result, "NaN");
    // Radix 2 needs the most room: the largest double has 1024 binary digits before the point, and
    // the sign and terminator still fit.
    char text[1280];
    size_t at = 0;
    if (v < 0) text[at++] = '-';
    const double magnitude = std::fabs(v);
    const double whole = std::floor(magnitude);
    JS_IntegerToRadixText(text + at, whole, radix);
    at += strlen(text + at);
    // For -10.5 in radix 2 the text grows as the sign, then 1010 for the whole part 10, then the
    // point and 1 for the fraction 0.5, giving -1010.1.
    const double fraction = magnitude - whole;
    if (fraction > 0) {
        text[at++] = '.';
        // The fraction stops where it reaches zero or where the text would leave the buffer.
        JS_FractionToRadixText(text + at, fraction, radix, int(sizeof text - at - 1));
    } else {
        text[at] = '\0';
    }
    Value_SetString(result, text);
}

void NumberToLocaleString(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    double v;
    if (ThisNumber(self, "NoMessage", &v)) PlainText(result, v);
}

void NumberValueOf(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    double v;
    if (ThisNumber(self, "NoMessage", &v)) Value_SetReal(result, v);
}

// The formatting methods read "[[PrimitiveValue]]" whatever the class; without it they throw.
bool FormatValue(CInstance* self, double* out) {
    const ScriptValue* p = Primitive(self);
    if (!p) {
        JS_ThrowTypeError("NoMessage");
        return false;
    }
    *out = p->real;
    return true;
}

void ToFixed(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    double digits = 0;
    if (argc > 0) digits = JS_ToInteger(&args[0]);
    // 0 to 20 pass, and a call without an argument uses 0. This check precedes the look at the
    // receiver, so a bad digit count throws its RangeError first.
    if (digits < 0 || digits > 20) {
        JS_ThrowRangeError("Number.prototype.toFixed fraction digits should be >= 1 and <= 20");
        return;
    }
    double v;
    if (!FormatValue(self, &v)) return;
    if (std::isnan(v)) return Value_SetString(result, "NaN");
    // Large values and the infinities get their ordinary text. Below this limit there are at most
    // 21 digits before the point and 20 after it, far less than the buffer holds.
    if (std::fabs(v) >= 1e21) return PlainText(result, v);
    char text[256];
    snprintf(text, sizeof text, "%.*f", int(digits), v);
    Value_SetString(result, text);
}

void ToExponential(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    // Five digits follow the point when the argument is missing or undefined.
    double digits = 5;
    if (argc > 0 && Value_Kind(&args[0]) != VALUE_UNDEFINED) digits = JS_ToInteger(&args[0]);
    if (digits < 0 || digits > 20) {
        JS_ThrowRangeError("Number.prototype.toExponential fraction digits should be >= 1 and <= 20");
        return;
    }
    double v;
    if (!FormatValue(self, &v)) return;
    if (std::isnan(v)) return Value_SetString(result, "NaN");
    char text[256];
    snprintf(text, sizeof text, "%.*e", int(digits), v);
    Value_SetString(result, text);
}

void ToPrecision(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    double v;
    // Without a precision the result is the ordinary text of the number.
    if (argc == 0 || Value_Kind(&args[0]) == VALUE_UNDEFINED) {
        if (!FormatValue(self, &v)) return;
        if (std::isnan(v)) return Value_SetString(result, "NaN");
        return PlainText(result, v);
    }
    const double p = JS_ToInteger(&args[0]);
    if (p < 1 || p > 20) {
        JS_ThrowRangeError("Number.prototype.toPrecision fraction digits should be > 1 and <= 20");
        return;
    }
    if (!FormatValue(self, &v)) return;
    if (std::isnan(v)) return Value_SetString(result, "NaN");
    char text[256];
    snprintf(text, sizeof text, "%.*g", int(p), v);
    const int length = int(strlen(text));
    // The g format drops trailing zeros, so a short whole number is printed again with decimals: 5
    // at precision 3 first gives "5" of length 1, then 3 - 1 = 2 decimals make it "5.00".
    if (p > length && !strchr(text, '.')) snprintf(text, sizeof text, "%.*f", int(p) - length, v);
    Value_SetString(result, text);
}

}  // namespace

// Number called as a plain function converts its argument straight into the result and makes no
// object; without an argument it gives 0.
void JS_Number_Call(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (argc == 0) return Value_SetReal(result, 0);
    if (JS_ToNumber(result, &args[0]) == 1) JS_ThrowTypeError("Could not convert to a number");
}

namespace {

// The text of argument 0 of parseInt and parseFloat; false when the call is over (NaN without an
// argument, or a failed conversion).
bool ParseArgument(ScriptValue* result, int argc, ScriptValue* args, const char* message, std::string* out) {
    if (argc == 0) {
        Value_SetReal(result, JS_NaN());
        return false;
    }
    ScriptValue text;
    Value_MakeUndefined(&text);
    const int status = JS_ToString(&text, &args[0]);
    if (status == 2) return false;
    if (status == 1) {
        JS_ThrowTypeError(message);
        return false;
    }
    *out = Value_StringText(&text) ? Value_StringText(&text) : "";
    // The text has been copied into *out by now, so the value that owned it can be released.
    Value_Free(&text);
    return true;
}

}  // namespace

// Takes whitespace, a sign, an optional hex prefix and then digits up to the first character that
// is not one. For " -0x1F" the sign is -1, the prefix picks radix 16, and the digits give 1 * 16 +
// 15 = 31, so the result is -31.
void JS_ParseInt(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    std::string s;
    if (!ParseArgument(result, argc, args, "parseInt expects a string as the first argument", &s)) return;
    size_t at = s.find_first_not_of("\t\n\f\r ");
    // Text without anything but whitespace is treated as ending here; the digit test further down
    // then returns NaN.
    if (at == std::string::npos) at = s.size();
    double sign = 1;
    if (at < s.size() && s[at] == '-') {
        sign = -1;
        ++at;
    } else if (at < s.size() && s[at] == '+') {
        ++at;
    }
    ScriptValue radixValue;
    // 0 stands for no radix given, in which case the prefix decides between 16 and 10.
    Value_MakeReal(&radixValue, 0);
    if (argc > 1) JS_ToInt32(&radixValue, &args[1]);
    int radix = int(radixValue.real);
    // compare accepts a position equal to the size, and at does not go beyond it here, so empty
    // remaining text just does not match.
    const bool hexPrefix = s.compare(at, 2, "0x") == 0 || s.compare(at, 2, "0X") == 0;
    if (radix != 0 && (radix < 2 || radix > 36)) return Value_SetReal(result, JS_NaN());
    // The prefix is skipped for radix 16 or an unset radix. With radix 10, "0x1F" yields 0 and
    // stops at the x.
    if (radix == 16 && hexPrefix) at += 2;
    if (radix == 0) {
        radix = hexPrefix ? 16 : 10;
        if (hexPrefix) at += 2;
    }
    // At least one digit is required, so "0x" alone and "px" give NaN, while "12px" gives 12.
    if (at >= s.size() || !JS_IsRadixDigit(s[at], radix)) return Value_SetReal(result, JS_NaN());
    double value = 0;
    // Accumulates in a double, so long digit strings do not overflow an integer but lose exactness
    // beyond 2^53.
    for (; at < s.size() && JS_IsRadixDigit(s[at], radix); ++at) value = value * radix + JS_DigitValue(s[at], radix);
    Value_SetReal(result, sign * value);
}

// Copies the accepted part into number and gives strtod just that, since strtod on the raw text
// would also take forms such as "inf", "nan" and hexadecimal.
void JS_ParseFloat(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    std::string s;
    if (!ParseArgument(result, argc, args, "parseFloat expects a string as the first argument", &s)) return;
    size_t at = s.find_first_not_of("\t\n\v\f\r ");
    if (at == std::string::npos) return Value_SetReal(result, JS_NaN());
    // The longest decimal number: sign, digits with a fraction, an exponent of e, E, d or D.
    std::string number;
    size_t p = at;
    if (s[p] == '+' || s[p] == '-') number += s[p++];
    // Counts digits on both sides of the point, so ".5" and "5." are numbers but "." and "-." are
    // not.
    size_t digits = 0;
    while (p < s.size() && isdigit(static_cast<unsigned char>(s[p]))) number += s[p++], ++digits;
    if (p < s.size() && s[p] == '.') {
        number += s[p++];
        while (p < s.size() && isdigit(static_cast<unsigned char>(s[p]))) number += s[p++], ++digits;
    }
    if (digits == 0) return Value_SetReal(result, JS_NaN());
    if (p < s.size() && strchr("eEdD", s[p])) {
        size_t e = p + 1;
        // The marker is rewritten as e because strtod does not know d: "1d3" becomes "1e3", which
        // is 1000.
        std::string exponent = "e";
        if (e < s.size() && (s[e] == '+' || s[e] == '-')) exponent += s[e++];
        // The exponent is added once a digit has been seen, so "2e+" is read as 2 with the rest
        // ignored.
        if (e < s.size() && isdigit(static_cast<unsigned char>(s[e]))) {
            while (e < s.size() && isdigit(static_cast<unsigned char>(s[e]))) exponent += s[e++];
            number += exponent;
        }
    }
    const double d = strtod(number.c_str(), nullptr);
    Value_SetReal(result, std::isinf(d) ? JS_NaN() : d);
}

void JS_InitMath() {
    TZObjectBase* math = NewOrdinary("Math");
    const struct {
        const char* name;
        double value;
    } constants[] = {
        {"E", 2.718281828459045},     {"LN10", 2.302585092994046},   {"LN2", 0.6931471805599453},
        {"LOG2E", 1.4426950408889634}, {"LOG10E", 0.4342944819032518}, {"PI", 3.141592653589793},
        {"SQRT1_2", 0.7071067811865476}, {"SQRT2", 1.4142135623730951},
    };
    for (const auto& c : constants) JS_SetNumberMember(math, c.name, c.value, 0);
    // A new one-argument function needs a double wrapper above and a row here; functions with
    // other argument counts are built-ins of their own.
    const struct {
        const char* name;
        BuiltinFunctionPtr routine;
    } functions[] = {
        {"abs", Unary<Abs>},     {"acos", Unary<Acos>},   {"asin", Unary<Asin>},   {"atan", Unary<Atan>},
        {"atan2", Atan2},        {"ceil", Unary<Ceil>},   {"cos", Unary<Cos>},     {"exp", Unary<Exp>},
        {"floor", Unary<Floor>}, {"log", Unary<Log>},     {"max", Extreme<true>},  {"min", Extreme<false>},
        {"pow", Pow},            {"random", JS_Math_Random}, {"round", Unary<Round>}, {"sin", Unary<Sin>},
        {"sqrt", Unary<Sqrt>},   {"tan", Unary<Tan>},
    };
    for (const auto& f : functions) JS_AddMethod(math, f.name, f.routine, 0, 0);
    // Published last, when the constants and functions are in place.
    SetGlobal("Math", math);
}

// Builds the prototype first, since the constructor has to point at it. The two are then linked
// both ways: slot 0 of the constructor leads to the prototype, and the prototype's "constructor"
// member leads back.
void JS_InitBoolean() {
    TZObjectBase* prototype = NewOrdinary("Boolean");
    ScriptValue primitive;
    Value_MakeBool(&primitive, false);
    // The prototype itself wraps false, so toString and valueOf called directly on it find a
    // primitive.
    JS_StoreProperty(prototype, "[[PrimitiveValue]]", &primitive, 0);
    JS_AddMethod(prototype, "toString", BooleanToString, 0, 0);
    JS_AddMethod(prototype, "valueOf", BooleanValueOf, 0, 0);
    JS_SetBuiltinPrototype(kJSProtoBoolean, prototype);
    TZObjectBase* constructor = JS_NewNativeFunction(JS_Boolean_Call, 0);
    // The construct routine is kept as a pointer member beside JS_Boolean_Call, which handles the
    // plain call. Its bracketed name keeps it out of for-in loops.
    JS_SetPointerMember(constructor, "[[Construct]]", reinterpret_cast<void*>(&JS_Boolean_Construct));
    SetPrototypeSlot(constructor, prototype);
    JS_SetObjectMember(prototype, "constructor", constructor, 0);
    SetGlobal("Boolean", constructor);
}

// Follows the same order as JS_InitBoolean: prototype, registration, constructor, then the links
// between them.
void JS_InitNumber() {
    TZObjectBase* prototype = NewOrdinary("Number");
    JS_SetNumberMember(prototype, "[[PrimitiveValue]]", 0, 0);
    JS_AddMethod(prototype, "toString", NumberToString, 0);
    JS_AddMethod(prototype, "toLocaleString", NumberToLocaleString, 0);
    JS_AddMethod(prototype, "valueOf", NumberValueOf, 0);
    JS_AddMethod(prototype, "toFixed", ToFixed, 1);
    JS_AddMethod(prototype, "toExponential", ToExponential, 1);
    JS_AddMethod(prototype, "toPrecision", ToPrecision, 1);
    JS_SetBuiltinPrototype(kJSProtoNumber, prototype);
    TZObjectBase* constructor = JS_NewNativeFunction(JS_Number_Call, 0);
    // JS_ObjectPrototype is read here, so the object prototype has to be set up before this runs.
    constructor->prototype = JS_ObjectPrototype();
    JS_SetPointerMember(constructor, "[[Construct]]", reinterpret_cast<void*>(&JS_Number_Construct));
    SetPrototypeSlot(constructor, prototype);
    JS_SetNumberMember(constructor, "MAX_VALUE", std::numeric_limits<double>::max(), 0);
    // The smallest positive double, about 5e-324; numeric_limits' min() would give the smallest
    // normal one, about 2.2e-308.
    JS_SetNumberMember(constructor, "MIN_VALUE", std::numeric_limits<double>::denorm_min(), 0);
    JS_SetNumberMember(constructor, "NaN", JS_NaN(), 0);
    JS_SetNumberMember(constructor, "NEGATIVE_INFINITY", -INFINITY, 0);
    JS_SetNumberMember(constructor, "POSITIVE_INFINITY", INFINITY, 0);
    JS_SetObjectMember(prototype, "constructor", constructor, 0);
    SetGlobal("Number", constructor);
}
