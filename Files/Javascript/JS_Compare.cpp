/*
 * Decides < and == for script values of any kind. The relational path turns both operands into
 * primitives, then compares them as text when both are strings and as numbers otherwise. The
 * equality path compares operands of one kind directly; for mixed kinds it converts one side and
 * calls itself again, until the kinds match or no rule applies. Conversions can run script code,
 * so their order matters and an exception status is passed straight up.
 */
#include "Files/Javascript/JS_Compare.h"

#include <cmath>
#include <cstring>

#include "Files/Code/Code_Main.h"
#include "Files/Javascript/JS_Convert.h"
#include "Files/Javascript/JS_Exception.h"

namespace {

// The next code point of UTF-8 text (0 at its end); a malformed byte reads as itself.
uint32_t NextCodePoint(const unsigned char*& p) {
    // The lead byte tells how many continuation bytes follow: E2 82 AC has extra 2, starts with cp
    // 2, and grows to 0x82 and then 0x20AC.
    const uint32_t c = *p;
    if (!c) return 0;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    uint32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
    ++p;
    // The terminator is no continuation byte, so a sequence cut short at the end of the text stops
    // here instead of running past it.
    for (; extra > 0 && (*p & 0xC0) == 0x80; --extra, ++p) cp = (cp << 6) | (*p & 0x3F);
    return cp;
}

bool StartsWith(const char* text, const char* prefix) { return strncmp(text, prefix, strlen(prefix)) == 0; }

// Prefixes are settled first: equal texts and "abc" < "ab" give false, "ab" < "abc" gives true.
// The loop then works on texts that differ before either one ends.
bool StringLess(const char* x, const char* y) {
    if (StartsWith(x, y)) return false;
    if (StartsWith(y, x)) return true;
    const unsigned char* a = reinterpret_cast<const unsigned char*>(x);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(y);
    while (*a && *b) {
        const uint32_t ca = NextCodePoint(a);
        const uint32_t cb = NextCodePoint(b);
        if (ca != cb) return ca < cb;
    }
    Script_Error("I don't think we should get here...");
    return true;
}

// A string value without text compares as the empty string.
const char* TextOf(const ScriptValue* v) {
    const char* text = Value_StringText(v);
    return text ? text : "";
}

// Its operands have been through F_JS_ToPrimitive, so the status of the number conversion is not
// looked at.
double NumberOf(const ScriptValue* v) {
    ScriptValue n;
    Value_MakeUndefined(&n);
    JS_ToNumber(&n, v);
    const double d = n.real;
    Value_Free(&n);
    return d;
}

}  // namespace

// The old content of result is overwritten without being released, so the caller must pass a value
// that owns nothing.
int JS_LessThan(ScriptValue* result, const ScriptValue* x, const ScriptValue* y, bool leftFirst) {
    result->kind = VALUE_REAL;
    ScriptValue px, py;
    Value_MakeUndefined(&px);
    Value_MakeUndefined(&py);
    // px belongs to x and py to y whatever the order; only the sequence of conversions changes.
    // This lets a > b be computed as b < a with leftFirst false, so that a's valueOf still runs
    // first.
    const ScriptValue* order[2][2] = {{x, y}, {y, x}};
    ScriptValue* targets[2][2] = {{&px, &py}, {&py, &px}};
    const int o = leftFirst ? 0 : 1;
    int status = kJSStatusOk;
    // A failed first conversion keeps the second operand's script methods from running.
    for (int i = 0; i < 2 && status == kJSStatusOk; ++i) status = F_JS_ToPrimitive(targets[o][i], order[o][i], 0);
    if (status != kJSStatusOk) {
        Value_Free(&px);
        Value_Free(&py);
        // An exception is already unwinding, so no TypeError may be thrown over it.
        if (status == kJSStatusException) return status;
        JS_ThrowTypeError("Comparison failed to convert left argument to primitive value.");
        return kJSStatusFailed;
    }
    bool less;
    // Two strings compare as text, so "10" < "9" is true; with one number, as in 10 < "9", both
    // become numbers and the answer is false.
    if (Value_Kind(&px) == VALUE_STRING && Value_Kind(&py) == VALUE_STRING) {
        less = StringLess(TextOf(&px), TextOf(&py));
    } else {
        const double nx = NumberOf(&px), ny = NumberOf(&py);
        // Undefined keeps "unordered" apart from false. A caller that forms x >= y by negating x <
        // y needs the difference, because both must be false for NaN.
        if (std::isnan(nx) || std::isnan(ny)) {
            Value_Free(&px);
            Value_Free(&py);
            result->kind = VALUE_UNDEFINED;
            return kJSStatusOk;
        }
        if (nx == ny || (nx == 0 && ny == 0) || nx == INFINITY) less = false;
        else if (ny == INFINITY) less = true;
        else if (ny == -INFINITY) less = false;
        else if (nx == -INFINITY) less = true;
        else less = nx < ny;
    }
    // The operands are released only now because the string comparison reads their text.
    Value_Free(&px);
    Value_Free(&py);
    result->real = less ? 1.0 : 0.0;
    return kJSStatusOk;
}

namespace {

bool IsNumberOrString(uint32_t kind) { return kind == VALUE_REAL || kind == VALUE_STRING; }

// Converts one side (number or primitive) and compares again; failed is the TypeError's message.
int ConvertAndCompare(ScriptValue* result, const ScriptValue* x, const ScriptValue* y, bool convertX,
                      bool toNumber, const char* failed) {
    // Only the chosen side is replaced, and JS_Equals then starts over with the new kinds. For
    // true == "1" the left side becomes 1, the next round turns "1" into 1, and the third compares
    // two numbers.
    ScriptValue converted;
    Value_MakeUndefined(&converted);
    const ScriptValue* side = convertX ? x : y;
    const int status = toNumber ? JS_ToNumber(&converted, side) : F_JS_ToPrimitive(&converted, side, 0);
    int outcome = status;
    // A conversion that failed quietly gets its TypeError here; one that ended in an exception is
    // passed on unchanged.
    if (status == kJSStatusFailed) {
        JS_ThrowTypeError(failed);
    } else if (status == kJSStatusOk) {
        outcome = convertX ? JS_Equals(result, &converted, y) : JS_Equals(result, x, &converted);
    }
    Value_Free(&converted);
    return outcome;
}

}  // namespace

// The kind of result is left alone, so the caller has to set it before reading the answer as a
// value.
int JS_Equals(ScriptValue* result, const ScriptValue* x, const ScriptValue* y) {
    const uint32_t kx = Value_Kind(x), ky = Value_Kind(y);
    if (kx == ky) {
        bool equal;
        switch (kx) {
            case VALUE_UNDEFINED:
            case VALUE_NULL: equal = true; break;
            // The floating-point comparison gives the script rules directly: NaN is unequal to
            // itself, and 0 equals -0.
            case VALUE_REAL: equal = x->real == y->real; break;
            case VALUE_STRING: equal = strcmp(TextOf(x), TextOf(y)) == 0; break;
            // Objects are equal by identity; two objects with the same members are not.
            case VALUE_OBJECT: equal = x->obj == y->obj; break;
            case VALUE_BOOL: equal = x->real == y->real; break;
            default: equal = false; break;
        }
        result->real = equal ? 1.0 : 0.0;
        return kJSStatusOk;
    }
    static const char* const kRightNumber = "Failed to convert right-hand-side of == to a number.";
    static const char* const kLeftNumber = "Failed to convert left-hand-side of == to a number.";
    static const char* const kRightPrimitive = "Failed to convert right-hand-side of == to a primitive.";
    static const char* const kLeftPrimitive = "Failed to convert left-hand-side of == to a primitive.";
    // Null and undefined equal each other but no number: null == 0 matches none of the rules below
    // and ends as 0.
    if ((kx == VALUE_UNDEFINED && ky == VALUE_NULL) || (kx == VALUE_NULL && ky == VALUE_UNDEFINED)) {
        result->real = 1.0;
        return kJSStatusOk;
    }
    if (kx == VALUE_REAL && ky == VALUE_STRING) return ConvertAndCompare(result, x, y, false, true, kRightNumber);
    if (kx == VALUE_STRING && ky == VALUE_REAL) return ConvertAndCompare(result, x, y, true, true, kLeftNumber);
    // Booleans are handled before objects, so in true == object the boolean becomes 1 first and
    // the object is converted in a later round.
    if (kx == VALUE_BOOL) return ConvertAndCompare(result, x, y, true, true, kLeftNumber);
    if (ky == VALUE_BOOL) return ConvertAndCompare(result, x, y, false, true, kRightNumber);
    if (IsNumberOrString(kx) && ky == VALUE_OBJECT)
        return ConvertAndCompare(result, x, y, false, false, kRightPrimitive);
    if (IsNumberOrString(ky) && kx == VALUE_OBJECT)
        return ConvertAndCompare(result, x, y, true, false, kLeftPrimitive);
    result->real = 0.0;
    return kJSStatusOk;
}
