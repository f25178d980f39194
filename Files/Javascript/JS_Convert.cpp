/*
 * Converts script values between kinds: to primitives, strings, numbers and 32-bit integers, and
 * parses number text. Objects first go through F_JS_ToPrimitive, which calls their valueOf or
 * toString in an order set by the hint; the primitive that comes back is then converted like any
 * other value. Failures travel up as status codes, while JS_ToInteger and JS_NumberOf drop the
 * status and fall back to a preset number. Temporaries holding a primitive are released on the
 * failing paths as well.
 */
#include "Files/Javascript/JS_Convert.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "Files/Code/Code_Main.h"
#include "Files/Code/Code_Object.h"
#include "Files/Javascript/JS_Call.h"
#include "Files/Javascript/JS_Helpers.h"
#include "Files/Javascript/JS_Number.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Javascript/JS_Text.h"

namespace {

// The NaN this runtime makes.
double MakeNaN() {
    // The bits are copied with memcpy so that this exact pattern results, not whichever NaN the
    // library would supply.
    uint64_t bits = 0x7FFFFFFFFFFFFFFFull;
    double d;
    memcpy(&d, &bits, sizeof d);
    return d;
}

// Decodes one UTF-8 character (1 to 3 bytes by the lead byte) without reading past the terminator;
// returns its code point cut to 16 bits and moves p past it.
int NextCodePoint(const char*& p) {
    // Example: C2 A0 has extra 1, so cp goes from 2 to 0xA0, the no-break space.
    auto lead = static_cast<unsigned char>(*p);
    if (lead < 0x80) {
        ++p;
        return lead;
    }
    int extra = (lead & 0x20) ? 2 : 1;
    int cp = (extra == 2) ? (lead & 0x0F) : (lead & 0x1F);
    ++p;
    for (int i = 0; i < extra && *p != '\0'; ++i, ++p) cp = (cp << 6) | (static_cast<unsigned char>(*p) & 0x3F);
    return cp & 0xFFFF;
}

// p moves only after the decoded character proved to be white space, so the result points at the
// first byte of the character that stopped the scan.
const char* SkipWhiteSpace(const char* p) {
    while (*p != '\0') {
        const char* next = p;
        if (!JS_IsWhiteSpace(NextCodePoint(next))) break;
        p = next;
    }
    return p;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The -1 also covers the terminator, so loops over hex digits end with the text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The longest decimal number at s; returns its end (s when there is none).
const char* ScanDecimal(const char* s) {
    // Takes "5.", ".5" and "-1.5e3" whole. The end pointer lets the caller see what was left over.
    const char* p = s;
    if (*p == '+' || *p == '-') ++p;
    const char* digits = p;
    while (IsDigit(*p)) ++p;
    bool whole = p != digits;
    bool fraction = false;
    if (*p == '.') {
        const char* f = p + 1;
        while (IsDigit(*f)) ++f;
        fraction = f != p + 1;
        // The point counts as part of the number only with a digit on at least one side; a lone
        // "." is rejected below.
        if (whole || fraction) p = f;
    }
    // Returning s and not p lets the caller recognise a bare sign as no number.
    if (!whole && !fraction) return s;
    if (*p == 'e' || *p == 'E') {
        const char* e = p + 1;
        if (*e == '+' || *e == '-') ++e;
        // An exponent mark without digits is not consumed: "1e+" ends after the 1, and the
        // leftover makes the caller answer NaN.
        if (IsDigit(*e)) {
            while (IsDigit(*e)) ++e;
            p = e;
        }
    }
    return p;
}

}  // namespace

// Null, empty and blank text read as 0. Otherwise one number must fill the whole text, apart from
// white space around it.
double JS_StringToNumber(const char* text) {
    if (!text) return 0.0;
    const char* s = SkipWhiteSpace(text);
    if (*s == '\0') return 0.0;

    double number;
    const char* end;
    // Hex is recognised without a sign only: "-0x10" goes to the decimal scan, which stops at the
    // x, and the leftover gives NaN.
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        const char* p = s + 2;
        if (HexDigit(*p) < 0) return MakeNaN();
        // Example: "0xFFFFFFFF" accumulates to 4294967295 and is returned as -1.
        uint32_t value = 0;  // wraps in 32 bits, read as signed
        for (; HexDigit(*p) >= 0; ++p) value = value * 16 + uint32_t(HexDigit(*p));
        number = double(int32_t(value));
        end = p;
    } else if (s[0] == 'I') {
        if (strncmp(s, "Infinity", 8) != 0) return MakeNaN();
        number = std::numeric_limits<double>::infinity();
        end = s + 8;
    } else if (s[0] == '-' && strncmp(s, "-Infinity", 9) == 0) {
        number = -std::numeric_limits<double>::infinity();
        end = s + 9;
    } else if (s[0] == '+' && strncmp(s, "+Infinity", 9) == 0) {
        number = std::numeric_limits<double>::infinity();
        end = s + 9;
    } else if (IsDigit(s[0]) || s[0] == '.' || s[0] == '-' || s[0] == '+') {
        // The scan limits what strtod gets to see. Given the raw text, strtod would also accept
        // spellings such as "-inf" or a hex fraction, which must be NaN here.
        end = ScanDecimal(s);
        if (end == s) return MakeNaN();
        // strtod gives the nearest double, infinities beyond the range and zero below it.
        number = strtod(std::string(s, size_t(end - s)).c_str(), nullptr);
    } else {
        return MakeNaN();
    }
    // Shared by all the branches above: " 12 " is 12, while "12px" and "InfinityX" are NaN.
    if (*SkipWhiteSpace(end) != '\0') return MakeNaN();
    return number;
}

double JS_NaN() { return MakeNaN(); }

// The hint matters only for objects; a primitive is copied as it is. An object value with a null
// pointer ends in the error below.
int F_JS_ToPrimitive(ScriptValue* result, const ScriptValue* value, int hint) {
    if (JS_IsPrimitive(value)) {
        Value_CopyAssign(result, value);
        return kJSStatusOk;
    }
    if (Value_Kind(value) == VALUE_OBJECT && value->obj) return JS_Object_DefaultValue(value->obj, result, hint);
    Script_Error("unhandled type for F_JS_ToPrimitive");
    return kJSStatusFailed;
}

// Calls up to two methods on the object and takes the first primitive answer. With a number hint
// valueOf goes first, with a string hint toString; without a hint a Date behaves as for a string
// and other objects as for a number.
int JS_Object_DefaultValue(TZObjectBase* object, ScriptValue* result, int hint) {
    bool stringFirst = hint == VALUE_STRING;
    if (hint != VALUE_STRING && hint != VALUE_REAL && hint != VALUE_INT32 && hint != VALUE_INT64)
        stringFirst = JS_ClassIs(object, "Date");
    const char* const order[2][2] = {{"valueOf", "toString"}, {"toString", "valueOf"}};
    for (const char* name : order[stringFirst ? 1 : 0]) {
        ScriptValue f;
        JS_Object_Get(object, &f, name);
        // A member that is missing or not a function is passed over, and the other method gets its
        // chance.
        if (!JS_IsCallable(&f)) continue;
        ScriptValue temporary;
        Value_MakeUndefined(&temporary);
        // An exception ends the search at once; the second method must not run while it unwinds.
        if (JS_Call(object, &temporary, f.obj, 0, nullptr) == kJSStatusException) {
            Value_Free(&temporary);
            return kJSStatusException;
        }
        if (JS_IsPrimitive(&temporary)) {
            // Ownership moves here: the old result is released and temporary's content is taken
            // over bit for bit, so temporary must not be freed afterwards.
            Value_Free(result);
            *result = temporary;
            return kJSStatusOk;
        }
        Value_Free(&temporary);
    }
    // Neither method gave a primitive. Nothing has been thrown, which leaves the TypeError and its
    // wording to the caller.
    return kJSStatusFailed;
}

// The result is released before value is read, so the two must not be the same value.
int JS_ToString(ScriptValue* result, const ScriptValue* value) {
    Value_Free(result);
    JS_MakeUnset(result);
    // This text stands for kinds that have no case below.
    const char* text = "[[unknown]]";
    double number = 0.0;
    bool isNumber = false;
    switch (Value_Kind(value)) {
        case VALUE_STRING: Value_CopyAssign(result, value); return kJSStatusOk;
        case VALUE_REAL: number = value->real; isNumber = true; break;
        case VALUE_INT32: number = double(value->v32); isNumber = true; break;
        case VALUE_INT64: number = double(value->v64); isNumber = true; break;
        case VALUE_UNDEFINED: text = "undefined"; break;
        case VALUE_NULL: text = "null"; break;
        case VALUE_BOOL: text = value->real == 0.0 ? "false" : "true"; break;
        case VALUE_OBJECT: {
            ScriptValue primitive;
            Value_MakeUndefined(&primitive);
            // The string hint makes toString run before valueOf.
            const int status = F_JS_ToPrimitive(&primitive, value, VALUE_STRING);
            if (status != kJSStatusOk) {
                Value_Free(&primitive);
                return status;
            }
            // The operand is a primitive now, so this recursion goes one level deep.
            JS_ToString(result, &primitive);
            Value_Free(&primitive);
            return kJSStatusOk;
        }
        default: break;
    }
    // Declared outside the branch because text may still point into it when the string is set.
    char buffer[256];
    // NaN, the infinities and zero are spelled out here, before the formatter; -0 equals 0.0 and
    // so prints as "0".
    if (isNumber) {
        if (std::isnan(number)) text = "NaN";
        else if (std::isinf(number)) text = number > 0 ? "Infinity" : "-Infinity";
        else if (number == 0.0) text = "0";
        else text = JS_FormatNumber(buffer, number, sizeof buffer) ? buffer : "NaN";
    }
    Value_SetString(result, text);
    return kJSStatusOk;
}

// Undefined becomes NaN but null becomes 0, and a string follows JS_StringToNumber, so empty text
// is 0 too.
int JS_ToNumber(ScriptValue* result, const ScriptValue* value) {
    double number;
    switch (Value_Kind(value)) {
        case VALUE_REAL:
        case VALUE_BOOL:
            number = value->real;
            break;
        case VALUE_INT32:
            number = double(value->v32);
            break;
        case VALUE_INT64:
            number = double(value->v64);
            break;
        case VALUE_UNDEFINED:
            number = MakeNaN();
            break;
        case VALUE_NULL:
            number = 0.0;
            break;
        case VALUE_STRING:
            number = JS_StringToNumber(Value_StringText(value));
            break;
        case VALUE_OBJECT: {
            ScriptValue primitive{};
            primitive.kind = VALUE_UNDEFINED;
            // The number hint tries valueOf first. An object whose valueOf returns "12" reaches
            // the string case in the second round and gives 12.
            int status = F_JS_ToPrimitive(&primitive, value, VALUE_REAL);
            if (status != kJSStatusOk) {
                Value_Free(&primitive);
                return status;
            }
            status = JS_ToNumber(result, &primitive);
            Value_Free(&primitive);
            return status;
        }
        default:
            // Engine-only kinds leave the result as the caller set it.
            return kJSStatusOk;
    }
    // The number has been read completely by now, so releasing the old result cannot disturb the
    // conversion.
    Value_Free(result);
    Value_MakeReal(result, number);
    return kJSStatusOk;
}

// Drops the fraction toward zero: -2.7 goes through floor(2.7) and gives -2. Infinities pass
// through and NaN becomes 0. The status is dropped, so a caller that cares about an exception has
// to check for it separately.
double JS_ToInteger(const ScriptValue* value) {
    ScriptValue n = {};
    // The preset 0 is the answer when the conversion fails or leaves the value untouched.
    Value_MakeReal(&n, 0.0);
    JS_ToNumber(&n, value);
    const double d = Value_Kind(&n) == VALUE_REAL ? n.real : 0.0;
    if (std::isnan(d)) return 0.0;
    if (d == 0.0 || std::isinf(d)) return d;
    return d < 0 ? -std::floor(-d) : std::floor(d);
}

namespace {

// Steps shared by ToInt32 and ToUint32: the low 32 bits of the number truncated toward zero, or
// status non-zero when the number conversion failed.
int LowWord(const ScriptValue* value, uint32_t* word) {
    ScriptValue n = {};
    Value_MakeReal(&n, 0.0);
    const int status = JS_ToNumber(&n, value);
    // On this path word is not written, so callers must test the status before using it.
    if (status != kJSStatusOk) return status;
    const double d = n.real;
    *word = 0;
    if (std::isnan(d) || std::isinf(d) || d == 0.0) return kJSStatusOk;
    // Going through a signed 64-bit integer wraps modulo 2^32: 4294967301 gives 5 and -1 gives
    // 0xFFFFFFFF. The range check below is needed because converting a larger double to int64_t is
    // undefined.
    const double t = std::trunc(d);
    // Magnitudes of 2^63 and more give 0, as the 64-bit truncation they go through does.
    if (std::fabs(t) >= 9223372036854775808.0) return kJSStatusOk;
    *word = uint32_t(uint64_t(int64_t(t)));
    return kJSStatusOk;
}

}  // namespace

// The result is replaced only after success. The low word is read as signed, so 3000000000 becomes
// -1294967296.
int JS_ToInt32(ScriptValue* result, const ScriptValue* value) {
    uint32_t word = 0;
    const int status = LowWord(value, &word);
    if (status != kJSStatusOk) return status;
    Value_Free(result);
    Value_MakeReal(result, double(int32_t(word)));
    return kJSStatusOk;
}

// The same low word read as unsigned, so -1 becomes 4294967295.
int JS_ToUint32(ScriptValue* result, const ScriptValue* value) {
    uint32_t word = 0;
    const int status = LowWord(value, &word);
    if (status != kJSStatusOk) return status;
    Value_Free(result);
    Value_MakeReal(result, double(word));
    return kJSStatusOk;
}

double JS_NumberOf(const ScriptValue* value) {
    ScriptValue n = {};
    // The preset NaN remains for kinds JS_ToNumber does not convert.
    Value_MakeReal(&n, MakeNaN());
    if (JS_ToNumber(&n, value) != kJSStatusOk || Value_Kind(&n) != VALUE_REAL) return MakeNaN();
    return n.real;
}

// A missing argument counts as undefined, which converts to NaN, so a call without arguments
// answers true.
void JS_IsNaN(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    ScriptValue undefined;
    Value_MakeUndefined(&undefined);
    Value_Free(result);
    Value_MakeBool(result, std::isnan(JS_NumberOf(argc > 0 ? &args[0] : &undefined)));
}

// Without an argument the number is NaN, so the answer is false.
void JS_IsFinite(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    ScriptValue undefined;
    Value_MakeUndefined(&undefined);
    Value_Free(result);
    Value_MakeBool(result, std::isfinite(JS_NumberOf(argc > 0 ? &args[0] : &undefined)));
}
