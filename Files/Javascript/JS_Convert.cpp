#include "Files/Javascript/JS_Convert.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "Files/Code/Code_Main.h"
#include "Files/Javascript/JS_Helpers.h"
#include "Files/Javascript/JS_Text.h"

namespace {

// The NaN this runtime makes.
double MakeNaN() {
    uint64_t bits = 0x7FFFFFFFFFFFFFFFull;
    double d;
    memcpy(&d, &bits, sizeof d);
    return d;
}

// Decodes one UTF-8 character (1 to 3 bytes by the lead byte) without reading past the terminator;
// returns its code point cut to 16 bits and moves p past it.
int NextCodePoint(const char*& p) {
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

const char* SkipWhiteSpace(const char* p) {
    while (*p != '\0') {
        const char* next = p;
        if (!JS_IsWhiteSpace(NextCodePoint(next))) break;
        p = next;
    }
    return p;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The longest decimal number at s; returns its end (s when there is none).
const char* ScanDecimal(const char* s) {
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
        if (whole || fraction) p = f;
    }
    if (!whole && !fraction) return s;
    if (*p == 'e' || *p == 'E') {
        const char* e = p + 1;
        if (*e == '+' || *e == '-') ++e;
        if (IsDigit(*e)) {
            while (IsDigit(*e)) ++e;
            p = e;
        }
    }
    return p;
}

}  // namespace

double JS_StringToNumber(const char* text) {
    if (!text) return 0.0;
    const char* s = SkipWhiteSpace(text);
    if (*s == '\0') return 0.0;

    double number;
    const char* end;
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        const char* p = s + 2;
        if (HexDigit(*p) < 0) return MakeNaN();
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
        end = ScanDecimal(s);
        if (end == s) return MakeNaN();
        // strtod gives the nearest double, infinities beyond the range and zero below it.
        number = strtod(std::string(s, size_t(end - s)).c_str(), nullptr);
    } else {
        return MakeNaN();
    }
    if (*SkipWhiteSpace(end) != '\0') return MakeNaN();
    return number;
}

int F_JS_ToPrimitive(ScriptValue* result, const ScriptValue* value, int hint) {
    (void)hint;
    if (JS_IsPrimitive(value)) {
        Value_CopyAssign(result, value);
        return kJSStatusOk;
    }
    switch (Value_Kind(value)) {
        case VALUE_OBJECT:
            // An object's default value needs its "valueOf" and "toString" methods, which come with
            // the object runtime; until then no object converts.
            return kJSStatusFailed;
        default:
            Script_Error("unhandled type for F_JS_ToPrimitive");
            return kJSStatusFailed;
    }
}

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
    Value_Free(result);
    Value_MakeReal(result, number);
    return kJSStatusOk;
}
