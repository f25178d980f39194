/*
 * Implements the methods of String.prototype and ties them to the String constructor. A typical
 * method turns self into UTF-8 text with SelfText, its arguments into text or 32-bit positions
 * with TextOf and Position, and writes a new string or number to result. Positions seen by script
 * count UTF-16 units while std::string offsets count bytes, so the two must not be mixed.
 * JS_InitString registers the methods and must run after JS_InitObject, since it reads
 * Object.prototype.
 */
#include "Files/Javascript/JS_StringPrototype.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <locale.h>
#include <string>
#include <vector>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Object.h"
#include "Files/Code/Code_Result.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Javascript/JS_Array.h"
#include "Files/Javascript/JS_Call.h"
#include "Files/Javascript/JS_Convert.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Function.h"
#include "Files/Javascript/JS_Helpers.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Javascript/JS_String.h"
#include "Files/Javascript/JS_UTF16.h"

namespace {

TZObjectBase* AsObject(CInstance* instance) { return reinterpret_cast<TZObjectBase*>(instance); }

// The text of a value through ToString; status in *status when asked.
std::string TextOf(const ScriptValue* value, int* status = nullptr) {
    ScriptValue text;
    Value_MakeUndefined(&text);
    const int s = JS_ToString(&text, value);
    if (status) *status = s;
    std::string out = Value_StringText(&text) ? Value_StringText(&text) : "";
    Value_Free(&text);
    return out;
}

std::string SelfText(CInstance* self, int* status = nullptr) {
    ScriptValue v;
    JS_MakeObject(&v, AsObject(self));
    // A null self is converted as undefined instead of as an object value with a null pointer.
    if (!self) Value_MakeUndefined(&v);
    return TextOf(&v, status);
}

// A missing argument reads as undefined. Callers here do not free the returned copy, because args
// still holds the value.
ScriptValue Argument(int argc, ScriptValue* args, int n) {
    ScriptValue v;
    Value_MakeUndefined(&v);
    return n < argc ? args[n] : v;
}

// A position: ToInteger truncated to 32 bits, out-of-range values and infinities INT32_MIN.
int32_t Position(const ScriptValue& value) {
    const double d = JS_ToInteger(&value);
    // The range test comes before the cast because converting an out-of-range double to int32_t is
    // undefined.
    return d >= -2147483648.0 && d <= 2147483647.0 ? int32_t(d) : INT32_MIN;
}

void SetText(ScriptValue* result, const std::string& text) { Value_SetString(result, text.c_str()); }

// start and count are in UTF-16 units, so the text is converted to units, cut and converted back.
std::string Substring(const std::string& s, int32_t start, int32_t count) {
    C_UTF16String units(s.c_str());
    ScriptValue out;
    Value_MakeUndefined(&out);
    units.ToUTF8(&out, start, count);
    std::string text = Value_StringText(&out) ? Value_StringText(&out) : "";
    Value_Free(&out);
    return text;
}

// Serves both toString and valueOf. It converts nothing: an object that is not of class String is
// refused with a TypeError.
void ToStringMethod(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    TZObjectBase* object = AsObject(self);
    if (!JS_ClassIs(object, "String")) return JS_ThrowTypeError("NoMessage");
    ScriptValue* primitive = JS_FindMember(object, "[[PrimitiveValue]]");
    const char* text = primitive && Value_Kind(primitive) == VALUE_STRING ? Value_StringText(primitive) : "";
    Value_SetString(result, text ? text : "");
}

// Shared by charAt and charCodeAt. When failed is set the TypeError has already been thrown and
// the returned 0 means nothing, so callers test it before writing result.
uint16_t UnitAt(CInstance* self, int argc, ScriptValue* args, bool* failed) {
    int status = 0;
    const std::string s = SelfText(self, &status);
    *failed = status == 1;
    if (*failed) {
        JS_ThrowTypeError("NoMessage");
        return 0;
    }
    ScriptValue text;
    Value_MakeUndefined(&text);
    Value_SetString(&text, s.c_str());
    const uint16_t unit = JS_CodeUnitAt(&text, Position(Argument(argc, args, 0)));
    Value_Free(&text);
    return unit;
}

void CharAt(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    bool failed = false;
    ScriptValue unit;
    Value_MakeReal(&unit, UnitAt(self, argc, args, &failed));
    if (!failed) JS_String_FromCharCode(result, nullptr, nullptr, 1, &unit);
}

void CharCodeAt(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    bool failed = false;
    const uint16_t unit = UnitAt(self, argc, args, &failed);
    if (!failed) Value_SetReal(result, unit);
}

void Concat(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    std::string text = SelfText(self);
    for (int i = 0; i < argc; ++i) text += TextOf(&args[i]);
    SetText(result, text);
}

void IndexOf(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    C_UTF16String s(SelfText(self).c_str());
    const ScriptValue searchValue = Argument(argc, args, 0);
    C_UTF16String search(TextOf(&searchValue).c_str());
    int32_t start = argc >= 2 ? Position(args[1]) : 0;
    // The start is clamped to the text: for "abc" a start of -4 becomes 0 and 10 becomes 3.
    if (start < 0) start = 0;
    if (start > s.count) start = s.count;
    Value_SetReal(result, s.IndexOf(&search, start));
}

void LastIndexOf(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    C_UTF16String s(SelfText(self).c_str());
    const ScriptValue searchValue = Argument(argc, args, 0);
    C_UTF16String search(TextOf(&searchValue).c_str());
    const int64_t pos = argc >= 2 ? Position(args[1]) : s.count;
    // An empty search text matches at the start position, capped at the length.
    if (search.count == 0) return Value_SetReal(result, double(pos < s.count ? pos : s.count));
    // The scan starts no later than the last place where the search text still fits. For "canal"
    // and "a" that is min(5, 5 - 1) = 4, which fails on "l", and 3 matches. A search text longer
    // than s makes candidate negative, so the loop is skipped and the answer is -1.
    int64_t candidate = pos < s.count - search.count ? pos : s.count - search.count;
    for (; candidate >= 0; --candidate)
        if (memcmp(s.units + candidate, search.units, size_t(search.count) * 2) == 0)
            return Value_SetReal(result, double(candidate));
    Value_SetReal(result, -1);
}

void LocaleCompare(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    const ScriptValue thatValue = Argument(argc, args, 0);
    // Compares UTF-8 bytes, independent of any locale, so "Z" sorts before "a". The sign from
    // strcmp is reduced to -1, 0 or 1.
    const int order = strcmp(SelfText(self).c_str(), TextOf(&thatValue).c_str());
    Value_SetReal(result, order < 0 ? -1 : order > 0 ? 1 : 0);
}

// Replaces the first occurrence only and takes the pattern as plain text. The byte offset of the
// match splits s into prefix, match and suffix, and the last line joins prefix and suffix around
// the replacement. Without a match the text comes back unchanged.
void Replace(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    int status = 0, patternStatus = 0;
    const std::string s = SelfText(self, &status);
    const ScriptValue patternValue = Argument(argc, args, 0);
    const std::string pattern = TextOf(&patternValue, &patternStatus);
    if (status == 1 || patternStatus == 1) return JS_ThrowTypeError("NoMessage");
    const size_t at = s.find(pattern);
    if (at == std::string::npos) return SetText(result, s);
    ScriptValue replaceValue = Argument(argc, args, 1);
    std::string replacement;
    if (JS_IsCallable(&replaceValue)) {
        ScriptValue callArgs[3];
        Value_MakeUndefined(&callArgs[0]);
        Value_SetString(&callArgs[0], pattern.c_str());
        // The callback gets its position in UTF-16 units, so the prefix is measured instead of
        // passing the byte offset.
        Value_MakeReal(&callArgs[1], JS_UTF16Length(s.substr(0, at).c_str()));
        Value_MakeUndefined(&callArgs[2]);
        Value_SetString(&callArgs[2], s.c_str());
        ScriptValue called;
        Value_MakeUndefined(&called);
        const int callStatus = JS_Call(AsObject(self), &called, replaceValue.obj, 3, callArgs);
        Value_Free(&callArgs[0]);
        Value_Free(&callArgs[2]);
        if (callStatus == 2) {
            Value_Free(&called);
            return;
        }
        replacement = TextOf(&called);
        Value_Free(&called);
    } else {
        int replaceStatus = 0;
        const std::string text = TextOf(&replaceValue, &replaceStatus);
        if (replaceStatus == 1) return JS_ThrowTypeError("NoMessage");
        // Expands dollar pairs: $$ is one dollar, $& the match, and a dollar with a backquote or
        // an apostrophe the text before or after the match. Replacing "b" in "abc" by "[$&$$]"
        // gives "a[b$]c". An unknown pair stays as written, as does a dollar at the very end.
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '$' || i + 1 == text.size()) {
                replacement += text[i];
                continue;
            }
            const char next = text[++i];
            if (next == '$') replacement += '$';
            else if (next == '&') replacement += pattern;
            else if (next == '`') replacement += s.substr(0, at);
            else if (next == '\'') replacement += s.substr(at + pattern.size());
            else (replacement += '$') += next;
        }
    }
    SetText(result, s.substr(0, at) + replacement + s.substr(at + pattern.size()));
}

// Does the work of slice and substring. slice counts negative positions from the end, while
// substring treats them as 0 and swaps reversed bounds. For "hello", slice(-2) covers 3 to 5,
// "lo"; substring(4, 1) becomes 1 to 4, "ell"; slice(4, 1) has a negative width and yields
// nothing.
void Range(ScriptValue* result, CInstance* self, int argc, ScriptValue* args, bool substring) {
    const std::string s = SelfText(self);
    const int32_t len = JS_UTF16Length(s.c_str());
    int64_t start = Position(Argument(argc, args, 0));
    int64_t end = argc < 2 || Value_Kind(&args[1]) == VALUE_UNDEFINED ? len : Position(args[1]);
    // Works in 64 bits, so adding len to a position as low as INT32_MIN cannot overflow.
    auto clamp = [len, substring](int64_t p) {
        if (p < 0) return substring ? int64_t(0) : (len + p > 0 ? len + p : int64_t(0));
        return p < len ? p : int64_t(len);
    };
    start = clamp(start);
    end = clamp(end);
    if (substring && start > end) std::swap(start, end);
    const int64_t count = end - start > 0 ? end - start : 0;
    SetText(result, Substring(s, int32_t(start), int32_t(count)));
}

void Slice(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    Range(result, self, argc, args, false);
}

void SubstringMethod(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    Range(result, self, argc, args, true);
}

// Case mappings one code point to one, from the C library's Unicode tables.
locale_t CaseLocale() {
    // Created once and reused. newlocale can fail and give null, in which case MapCase leaves the
    // characters unchanged.
    static locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

void MapCase(ScriptValue* result, CInstance* self, bool upper) {
    const std::string s = SelfText(self);
    // Four bytes for each input byte are enough, as a code point takes at least one byte to read
    // and at most four to write. Values from 0x1FFFFF up are dropped below, which keeps that
    // bound.
    std::vector<char> out(s.size() * 4 + 1, '\0');
    char* at = out.data();
    Utf8Reader reader(s.c_str());
    for (uint32_t cp; (cp = reader.Next()) != 0;) {
        uint32_t mapped = cp;
        if (CaseLocale() && cp < 0x110000)
            mapped = uint32_t(upper ? towupper_l(wint_t(cp), CaseLocale()) : towlower_l(wint_t(cp), CaseLocale()));
        if (mapped >= 0x1FFFFF) continue;
        at += JS_WriteUTF8(at, mapped);
    }
    *at = '\0';
    Value_SetString(result, out.data());
}

void ToLowerCase(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) { MapCase(result, self, false); }
void ToUpperCase(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) { MapCase(result, self, true); }

bool IsTrimSpace(uint32_t cp) {
    return cp == 9 || cp == 10 || cp == 12 || cp == 13 || cp == 32 || cp == 160 || cp == 0x2028 || cp == 0x2029;
}

void Trim(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    const std::string s = SelfText(self);
    std::vector<char> out(s.size() * 4 + 1, '\0');
    char* at = out.data();
    char* keep = at;
    bool started = false;
    Utf8Reader reader(s.c_str());
    for (uint32_t cp; (cp = reader.Next()) != 0;) {
        if (!started && IsTrimSpace(cp)) continue;
        started = true;
        at += JS_WriteUTF8(at, cp);
        // keep marks the end of the last character that is not a space. " a b " is written as "a b
        // " and then cut after "b" by the terminator. If the text is all spaces, keep never leaves
        // the start and the result is empty.
        if (!IsTrimSpace(cp)) keep = at;
    }
    *keep = '\0';
    Value_SetString(result, out.data());
}

// The current length, printed as a decimal name, is the index just past the last element, so the
// piece lands at the end.
void Append(ScriptValue* array, const std::string& piece) {
    ScriptValue text;
    Value_MakeUndefined(&text);
    Value_SetString(&text, piece.c_str());
    char name[16];
    snprintf(name, sizeof name, "%d", JS_ArrayLength(array->obj));
    JS_Array_PutByName(array->obj, &text, name);
    Value_Free(&text);
}

}  // namespace

void JS_String_Split(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    int status = 0;
    const std::string S = SelfText(self, &status);
    if (status == 1) return JS_ThrowTypeError("NoMessage");
    NewArrayObject(result, 0);
    double lim = 4294967295.0;
    if (argc >= 2) {
        ScriptValue l;
        Value_MakeReal(&l, 0);
        JS_ToUint32(&l, &args[1]);
        lim = l.real;
    }
    // Array lengths are int32_t, so a limit of 2147483648 or more cannot be reached and is not
    // compared. This also keeps the cast of lim below in range.
    const bool bounded = lim < 2147483648.0;
    const int32_t s = int32_t(S.size());
    std::string R;
    if (argc >= 1) {
        R = TextOf(&args[0], &status);
        if (status == 1) return JS_ThrowTypeError("NoMessage");
    }
    // The separator is converted before the limit is looked at, so a failing conversion throws
    // even with a limit of 0.
    if (lim == 0) return;
    if (argc == 0) return Append(result, S);
    int32_t end = 0;
    if (s == 0) {
        // An empty text gives one empty piece, unless the separator matches it, which leaves the
        // array empty.
        if (!JS_SplitMatch(S.c_str(), 0, R.c_str(), &end)) Append(result, S);
        return;
    }
    int32_t p = 0, q = 0;
    while (q != s) {
        // p is where the current piece begins and q where a match is tried. For "a,b" split at
        // ",", q = 1 matches with end 2, "a" is appended and p moves to 2. A match that ends at p
        // consumed nothing, as with an empty separator; stepping q on keeps the loop from
        // appending empty pieces forever.
        if (!JS_SplitMatch(S.c_str(), q, R.c_str(), &end) || end == p) {
            ++q;
            continue;
        }
        Append(result, S.substr(size_t(p), size_t(q - p)));
        if (bounded && JS_ArrayLength(result->obj) >= int32_t(lim)) return;
        p = end;
        q = p;
    }
    // The loop returns as soon as the limit is reached, so there is still room for the tail here.
    Append(result, S.substr(size_t(p)));
}

void JS_InitString() {
    ScriptValue v;
    Value_MakeUndefined(&v);
    JS_NewPlainObject(&v, nullptr, nullptr, 0, nullptr);
    TZObjectBase* prototype = v.obj;
    prototype->class_name = "[[String]]";
    prototype->prototype = JS_ObjectPrototype();
    // JS_String_Construct fetches the prototype from this entry, so it has to be stored before a
    // String object is made.
    JS_SetBuiltinPrototype(kJSProtoString, prototype);
    const struct {
        const char* name;
        int32_t length;
        BuiltinFunctionPtr routine;
    } methods[] = {
        {"toString", 0, ToStringMethod},  {"valueOf", 0, ToStringMethod},  {"charAt", 1, CharAt},
        {"charCodeAt", 1, CharCodeAt},    {"concat", 1, Concat},           {"indexOf", 1, IndexOf},
        {"lastIndexOf", 1, LastIndexOf},  {"localeCompare", 1, LocaleCompare}, {"match", 1, JS_Unimplemented},
        {"replace", 1, Replace},          {"search", 1, JS_Unimplemented}, {"slice", 2, Slice},
        {"split", 2, JS_String_Split},    {"substring", 2, SubstringMethod}, {"toLowerCase", 0, ToLowerCase},
        {"toLocaleLowerCase", 0, JS_Unimplemented}, {"toUpperCase", 0, ToUpperCase},
        {"toLocaleUpperCase", 0, JS_Unimplemented}, {"trim", 0, Trim},
    };
    for (const auto& m : methods) JS_AddMethod(prototype, m.name, m.routine, m.length);
    JS_SetNumberMember(prototype, "length", 0);
    JS_SetStringMember(prototype, "[[PrimitiveValue]]", "", 0);
    TZObjectBase* constructor = JS_NewNativeFunction(JS_String_Call, 1);
    JS_AddMethod(constructor, "fromCharCode", JS_String_FromCharCode, 1, 0);
    // String(x) runs JS_String_Call, while new String(x) reaches JS_String_Construct because
    // F_JS_New looks up this member.
    JS_SetPointerMember(constructor, "[[Construct]]", reinterpret_cast<void*>(&JS_String_Construct));
    JS_SetObjectMember(prototype, "constructor", constructor, 0);
    JS_MakeObject(&v, prototype);
    // Completes the link in both directions: the prototype names its constructor, and slot 0 of
    // the constructor holds the prototype.
    Value_CopyAssign(constructor->GetSlot(0), &v);
    if (TZObjectBase* global = Code_GlobalObject()) JS_SetObjectMember(global, "String", constructor, 0);
}
