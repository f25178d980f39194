/*
 * Reduces script values to a C++ number, pointer or truth value, orders two values and hashes one.
 * The four numeric and pointer conversions each loop around a switch on the kind: an array is
 * swapped for its element 0 and the loop runs again, so nested arrays unwrap, while the other
 * kinds return at once. Undefined gives zero silently; unset and unsupported kinds are reported
 * through Script_Error and give zero if that call returns. Comparison and hashing take const
 * values and look at an array's identity instead of unwrapping it.
 */
#include "Files/Code/Code_Convert.h"
#include "Platform/ModuleState.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Files/Base/Common.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Main.h"
#include "Platform/Double.h"

// The reset hook below restores the same literal, so the two have to change together.
double g_valueEpsilon = 1e-10;

namespace {

// The decimal number at the start of text, as the C library's atof reads it but without the
// hexadecimal and "inf"/"nan" forms: blanks, a sign, digits with an optional fraction, and an
// exponent when digits follow it.
double ParseDecimal(const char* text) {
    const char* p = text;
    while (isspace(static_cast<unsigned char>(*p))) ++p;
    const char* start = p;
    if (*p == '+' || *p == '-') ++p;
    const char* digits = p;
    while (isdigit(static_cast<unsigned char>(*p))) ++p;
    // One digit on either side of the point is enough: ".5" and "5." are numbers, while "." and
    // "-" give 0.
    bool any = p != digits;
    if (*p == '.') {
        ++p;
        const char* fraction = p;
        while (isdigit(static_cast<unsigned char>(*p))) ++p;
        any = any || p != fraction;
    }
    if (!any) return 0.0;
    if (*p == 'e' || *p == 'E') {
        // A second pointer looks ahead, so p moves past the "e" only when a digit follows. "2e3"
        // is taken whole, "2e+" stops after the 2.
        const char* e = p + 1;
        if (*e == '+' || *e == '-') ++e;
        if (isdigit(static_cast<unsigned char>(*e))) {
            p = e;
            while (isdigit(static_cast<unsigned char>(*p))) ++p;
        }
    }
    // Copying the accepted span, sign included, keeps strtod from reading further: for "0x10" it
    // sees just "0" and gives 0, not 16.
    std::string number(start, size_t(p - start));
    return strtod(number.c_str(), nullptr);
}

// strtol of a 32-bit long: out-of-range texts saturate.
int32_t ParseInt32(const char* text) {
    errno = 0;
    // strtoll itself saturates at the 64-bit limits, so even a text too long for 64 bits reaches
    // the right clamp below. "3000000000" gives 2147483647.
    long long v = strtoll(text, nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return int32_t(v);
}

// Element 0 of an array value, made when the array is empty (or the value no array at all).
ScriptValue* FirstElement(ScriptValue* value) { return Array_ElementForWrite(value, 0); }

// Compares instead of subtracting, because the difference of two 64-bit values can overflow.
int Sign(int64_t a, int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

// The tolerance is inclusive: a difference of exactly epsilon counts as equal. A NaN difference
// fails both tests and comes out as 1.
int CompareWithEpsilon(double d, double epsilon) {
    if (epsilon >= std::fabs(d)) return 0;
    return d < 0 ? -1 : 1;
}

}  // namespace

void Value_SetEpsilon(double epsilon) { g_valueEpsilon = epsilon; }

namespace {
// The constant exists so that its initializer registers the reset during static initialization.
const bool kResetRegistered = Module_RegisterReset(kLevelCode, [] {
    Value_SetEpsilon(1e-10);
});
}  // namespace

double Value_ToReal(ScriptValue* value) {
    for (;;) {
        switch (Value_Kind(value)) {
            // Truth values keep their content in the same field as numbers, so one read serves
            // both.
            case VALUE_REAL:
            case VALUE_BOOL:
                return value->real;
            case VALUE_STRING: {
                const char* text = Value_StringText(value);
                return text ? ParseDecimal(text) : 0.0;
            }
            case VALUE_ARRAY:
                value = FirstElement(value);
                // Null has to end the loop here, since the next round would ask for its kind.
                if (!value) return 0.0;
                continue;
            case VALUE_UNDEFINED:
                return 0.0;
            case VALUE_INT32:
                return double(value->v32);
            case VALUE_INT64:
                // A double holds integers exactly up to 2^53; larger 64-bit values are rounded.
                return double(value->v64);
            case VALUE_UNSET:
                Script_Error("REAL argument is unset");
                return 0.0;
            default:
                // Pointers and objects also land here: unlike the integer conversions, this one
                // has no case for a pointer.
                Script_Error("REAL argument incorrect type %d", int(Value_Kind(value)));
                return 0.0;
        }
    }
}

int32_t Value_ToInt32(ScriptValue* value) {
    for (;;) {
        switch (Value_Kind(value)) {
            case VALUE_REAL:
            case VALUE_BOOL:
                return Double_ToInt32(value->real);
            case VALUE_STRING: {
                const char* text = Value_StringText(value);
                return text ? ParseInt32(text) : 0;
            }
            case VALUE_ARRAY:
                value = FirstElement(value);
                if (!value) return 0;
                continue;
            case VALUE_PTR:
                // Just the low 32 bits of the address survive, so different pointers can give the
                // same number.
                return int32_t(uint32_t(reinterpret_cast<uintptr_t>(value->ptr)));
            case VALUE_UNDEFINED:
                return 0;
            case VALUE_INT32:
                return value->v32;
            case VALUE_INT64:
                // Wraps where text saturates: the int64 4294967297 gives 1, the text "4294967297"
                // gives 2147483647.
                return int32_t(uint32_t(uint64_t(value->v64)));
            case VALUE_UNSET:
                Script_Error("I32 argument is unset");
                return 0;
            default:
                Script_Error("I32 argument incorrect type %d", int(Value_Kind(value)));
                return 0;
        }
    }
}

int64_t Value_ToInt64(ScriptValue* value) {
    for (;;) {
        switch (Value_Kind(value)) {
            case VALUE_REAL:
            case VALUE_BOOL:
                return Double_ToInt64(value->real);
            case VALUE_STRING: {
                const char* text = Value_StringText(value);
                // Reading stops at the first character that is no decimal digit, so "1.9" gives 1
                // and "abc" gives 0.
                return text ? int64_t(strtoll(text, nullptr, 10)) : 0;
            }
            case VALUE_ARRAY:
                value = FirstElement(value);
                if (!value) return 0;
                continue;
            case VALUE_PTR:
                // Pointers are 64-bit here: the whole word, so a set top bit reads negative.
                return int64_t(reinterpret_cast<uintptr_t>(value->ptr));
            case VALUE_UNDEFINED:
                return 0;
            case VALUE_INT32:
                return value->v32;
            case VALUE_INT64:
                return value->v64;
            case VALUE_UNSET:
                Script_Error("I64 argument is unset");
                return 0;
            default:
                Script_Error("I64 argument incorrect type %d", int(Value_Kind(value)));
                return 0;
        }
    }
}

void* Value_ToPtr(ScriptValue* value) {
    for (;;) {
        switch (Value_Kind(value)) {
            case VALUE_REAL:
            case VALUE_BOOL:
                return reinterpret_cast<void*>(intptr_t(Double_ToInt64(value->real)));
            case VALUE_STRING: {
                const char* text = Value_StringText(value);
                // Text is read as hexadecimal here, with or without a "0x" prefix, not as decimal:
                // "10" gives address 16.
                return text ? reinterpret_cast<void*>(uintptr_t(strtoull(text, nullptr, 16))) : nullptr;
            }
            case VALUE_ARRAY:
                value = FirstElement(value);
                if (!value) return nullptr;
                continue;
            case VALUE_PTR:
            // This is the one conversion that accepts an object; the numeric ones report it as an
            // incorrect type.
            case VALUE_OBJECT:
                return value->ptr;
            case VALUE_UNDEFINED:
                return nullptr;
            case VALUE_INT32:
                // The signed step extends the sign: -1 becomes the address with all bits set.
                return reinterpret_cast<void*>(intptr_t(value->v32));
            case VALUE_INT64:
                return reinterpret_cast<void*>(intptr_t(value->v64));
            case VALUE_UNSET:
                Script_Error("PTR argument is unset");
                return nullptr;
            default:
                Script_Error("PTR argument incorrect type %d", int(Value_Kind(value)));
                return nullptr;
        }
    }
}

// The integer value decides, so negative numbers are false, and so are the texts "0.9" and "true",
// which both read as 0.
bool Value_ToBool(ScriptValue* value) { return Value_ToInt32(value) > 0; }

// Tries the pairs of kinds in turn; a pair with no rule of its own reaches the last line. Epsilon
// matters only where a floating-point difference is taken, and pairs with an int64 are compared as
// integers.
int Value_CompareAny(const ScriptValue* a, const ScriptValue* b, double epsilon) {
    const uint32_t ka = Value_Kind(a);
    const uint32_t kb = Value_Kind(b);
    const bool realA = ka == VALUE_REAL || ka == VALUE_BOOL;
    const bool realB = kb == VALUE_REAL || kb == VALUE_BOOL;

    if (realA && realB) return CompareWithEpsilon(a->real - b->real, epsilon);

    // An int32 against a number is compared in single precision.
    if (ka == VALUE_INT32 && kb == VALUE_REAL) {
        // Floats hold 24 significant bits, so the int32 16777217 compares equal to the number
        // 16777216.
        float d = float(a->v32) - float(b->real);
        return CompareWithEpsilon(double(d), epsilon);
    }
    if (ka == VALUE_REAL && kb == VALUE_INT32) {
        float d = float(a->real) - float(b->v32);
        return CompareWithEpsilon(double(d), epsilon);
    }
    if (ka == VALUE_INT32 && kb == VALUE_INT32) return Sign(a->v32, b->v32);
    if (ka == VALUE_INT32 && kb == VALUE_INT64) return Sign(a->v32, b->v64);
    if (ka == VALUE_INT64 && kb == VALUE_INT32) return Sign(a->v64, b->v32);
    if (ka == VALUE_INT64 && kb == VALUE_INT64) return Sign(a->v64, b->v64);
    if (ka == VALUE_BOOL && kb == VALUE_INT32) return Sign(Double_ToInt32(a->real), b->v32);
    if (ka == VALUE_INT32 && kb == VALUE_BOOL) return Sign(a->v32, Double_ToInt32(b->real));
    if (ka == VALUE_BOOL && kb == VALUE_INT64) return Sign(Double_ToInt64(a->real), b->v64);
    if (ka == VALUE_INT64 && kb == VALUE_BOOL) return Sign(a->v64, Double_ToInt64(b->real));
    // The number is brought to the integer side, which keeps all 64 bits of the other operand;
    // converting that one to double could round it.
    if (ka == VALUE_INT64 && kb == VALUE_REAL) return Sign(a->v64, Double_ToInt64(b->real));
    if (ka == VALUE_REAL && kb == VALUE_INT64) return Sign(Double_ToInt64(a->real), b->v64);

    if (ka == VALUE_PTR && kb == VALUE_PTR) {
        auto pa = reinterpret_cast<uintptr_t>(a->ptr);
        auto pb = reinterpret_cast<uintptr_t>(b->ptr);
        if (pa == pb) return 0;
        return pa < pb ? 1 : -1;
    }
    if (ka == VALUE_STRING && kb == VALUE_STRING) {
        if (!a->str || !b->str) return 1;
        const char* ta = a->str->text;
        const char* tb = b->str->text;
        if (!ta || !tb) {
            // Picks the text that exists, or null when both are missing. A missing text equals an
            // empty one and differs from any other.
            const char* other = ta ? ta : tb;
            return (!other || other[0] == '\0') ? 0 : 1;
        }
        int c = strcmp(ta, tb);  // compares as unsigned bytes
        // strcmp promises only the sign of its result, so it is reduced to -1, 0 or 1.
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // Arrays are equal only when they share storage; separate arrays with the same contents give
    // 1.
    if (ka == VALUE_ARRAY && kb == VALUE_ARRAY) return a->arr == b->arr ? 0 : 1;
    if (ka == VALUE_UNDEFINED && kb == VALUE_UNDEFINED) return 0;
    // Mixed kinds are unequal, with a number placed below the rest: the number 5 against the text
    // "5" gives -1, and the other way round 1.
    return ka != VALUE_REAL ? 1 : -1;
}

uint32_t Value_Hash(const ScriptValue* value) {
    switch (Value_Kind(value)) {
        case VALUE_REAL:
            // Numbers that convert to the same int32 share a hash, so equal hashes don't prove
            // equal values.
            return uint32_t(Double_ToInt32(value->real));
        case VALUE_STRING:
            return value->str ? CRC32_String(value->str->text) : 0;
        case VALUE_ARRAY:
            // Hashes the address of the rows, not the contents, so the hash changes if the rows
            // move.
            return value->arr ? uint32_t(reinterpret_cast<uintptr_t>(value->arr->rows)) : 0;
        case VALUE_UNDEFINED:
            return 0;
        case VALUE_UNSET:
            Script_Error("HASH argument is unset");
            // Unlike in the conversions, an unset value still yields its payload bits after the
            // report.
            return uint32_t(uint64_t(value->v64));
        default:
            return uint32_t(uint64_t(value->v64));
    }
}
