// String and conversion built-ins. Texts are UTF-8 read as 16-bit characters; positions given by
// scripts count characters from 1. Results are new string values; arguments are never changed.
#include "Files/Function/Function_String.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "Files/Base/Utf8.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Text.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Function/Function_Math_Builtins.h"
#include "Platform/Thread.h"

namespace {

// Appends one character (low 16 bits of the code point) in the engine's UTF-8.
void Put(std::string& out, uint32_t codePoint) {
    char bytes[3];
    char* end = bytes;
    Utf8_Put(end, codePoint);
    out.append(bytes, size_t(end - bytes));
}

// Moves past up to count characters, stopping at the terminator.
const char* Skip(const char* p, int64_t count) {
    for (int n; count > 0 && (n = Utf8_CharLength(p)) > 0; --count) p += n;
    return p;
}

// ---------------------------------------------------------------------------------------------

// A text argument; no text reads as the empty text.
const char* TextArg(ScriptValue* args, int n) {
    const char* text = Arg_String(args, n);
    return text ? text : "";
}

void SetText(ScriptValue* result, const std::string& text) { Value_SetString(result, text.c_str()); }

// Runs a conversion on the value an array converts through: its element 0, followed down through
// nested arrays, or the number 0 when there is none. The conversion would make a missing element 0
// in the caller's array; reading instead leaves every array as it was.
template <typename Convert>
auto ConvertThroughElements(ScriptValue* value, Convert convert) {
    ScriptValue plain = *value;  // a bitwise view: no reference changes hands
    while (Value_Kind(&plain) == VALUE_ARRAY) {
        const ScriptValue* first = Array_ElementPtr(&plain, 0);
        if (!first) {
            Value_MakeReal(&plain, 0.0);
            break;
        }
        plain = *first;
    }
    return convert(&plain);
}

// Printed forms of string_format are cut to this many characters.
constexpr int kFormatBuffer = 256;
// Widths and precisions beyond this print the same first 255 characters as any larger ones (no
// double has more decimal places), so they are limited to it before printing.
constexpr int64_t kFormatLimit = 1100;

bool IsAsciiLetter(uint16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(uint16_t c) { return c >= '0' && c <= '9'; }

// Keeps the characters that pass the test, as their own bytes.
void FilterCharacters(ScriptValue* result, ScriptValue* args, bool (*keep)(uint16_t)) {
    const char* p = TextArg(args, 0);
    std::string out;
    while (int n = Utf8_CharLength(p)) {
        if (keep(Utf8_Decode(p))) out.append(p, size_t(n));
        p += n;
    }
    SetText(result, out);
}

// Lower or upper case under the user's locale. A locale object of our own keeps the
// process-wide C locale as it is, so other threads never see it change.
void ChangeCase(ScriptValue* result, ScriptValue* args, bool upper) {
    const char* p = TextArg(args, 0);
    locale_t user = newlocale(LC_ALL_MASK, "", locale_t(0));
    if (!user) user = newlocale(LC_ALL_MASK, "C", locale_t(0));
    std::string out;
    while (*p) {
        wint_t c = Utf8_Next(p);
        if (user) {
            if (upper && iswlower_l(c, user)) c = towupper_l(c, user);
            if (!upper && iswupper_l(c, user)) c = towlower_l(c, user);
        }
        Put(out, uint32_t(c));
    }
    if (user) freelocale(user);
    SetText(result, out);
}

void Replace(ScriptValue* result, ScriptValue* args, bool all) {
    const char* str = TextArg(args, 0);
    const char* substr = TextArg(args, 1);
    const char* newstr = TextArg(args, 2);
    if (*substr == 0) {
        SetText(result, str);
        return;
    }
    const int64_t substrLength = Utf8_Length(substr);
    std::string out;
    const char* rest = str;
    for (;;) {
        const char* match = Utf8_Find(rest, substr);
        if (!match) break;
        out.append(rest, size_t(match - rest));
        out.append(newstr);
        // Replacements are never searched again: the search goes on after the match.
        rest = Skip(match, substrLength);
        if (!all) break;
    }
    out.append(rest);
    SetText(result, out);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Shared helpers

const char* Utf8_FindLastOfEither(const char* text, uint32_t a, uint32_t b) {
    if (!text) return nullptr;
    const char* p = text + strlen(text);
    for (;;) {
        uint32_t c = Utf8_Decode(p);
        if (c == a || c == b) return p;
        if (p == text) return nullptr;
        --p;
        while (p > text && (static_cast<unsigned char>(*p) & 0xC0) == 0x80) --p;
    }
}

char* Value_ToTextBlock(ScriptValue* value) {
    ValueTextBlock block{};
    block.capacity = 256;
    block.start = static_cast<char*>(Code_Alloc(uint32_t(block.capacity)));
    block.start[0] = '\0';
    block.write = block.start;
    Value_ToText(&block, value);
    return block.start;
}

// ---------------------------------------------------------------------------------------------
// Conversions

void F_Real(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    if (Value_Kind(&args[0]) == VALUE_REAL) {
        Value_MakeReal(result, args[0].real);
        return;
    }
    Value_MakeReal(result, ConvertThroughElements(&args[0], Value_ToReal));
}

void F_String(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    char* text = Value_ToTextBlock(&args[0]);
    Value_SetString(result, text);
    Mem_Free(text);
}

void F_Int64(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    int64_t v = ConvertThroughElements(&args[0], Value_ToInt64);
    Value_Free(result);
    result->v64 = v;
    result->kind = VALUE_INT64;
}

void F_Ptr(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    void* p = ConvertThroughElements(&args[0], Value_ToPtr);
    Value_Free(result);
    result->ptr = p;
    result->kind = VALUE_PTR;
}

void F_StringFormat(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    if (args[0].kind == VALUE_STRING) {
        Value_SetString(result, Value_StringText(&args[0]));
        return;
    }
    double x = Arg_Real(args, 0);
    int64_t total = Arg_Int32(args, 1);
    int64_t decimals = Arg_Int32(args, 2);
    // The field is total + decimals wide (a negative width pads on the right); a negative
    // precision prints as the default one.
    int64_t width = std::clamp<int64_t>(total + decimals, -kFormatLimit, kFormatLimit);
    int64_t precision = std::min<int64_t>(decimals, kFormatLimit);
    char text[kFormatBuffer];
    snprintf(text, sizeof text, "%*.*f", int(width), int(precision), x);
    Value_SetString(result, text);
}

// ---------------------------------------------------------------------------------------------
// Characters

void F_Chr(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    int32_t code = Arg_Int32(args, 0);
    std::string out;
    if (code < 0) {
        out.push_back(char(code & 0x7F));
    } else if (code < 0x80) {
        out.push_back(char(code));
    } else if (code < 0x800) {
        Put(out, uint32_t(code));
    } else {
        // Codes beyond 16 bits still take three bytes, made of their low 16 bits.
        out.push_back(char(0xE0 | ((code >> 12) & 0x0F)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    }
    SetText(result, out.c_str());  // a 0 byte makes the empty string
}

void F_AnsiChar(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    char text[2] = {char(Arg_Int32(args, 0) & 0xFF), 0};
    Value_SetString(result, text);
}

void F_Ord(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_MakeReal(result, Utf8_Decode(TextArg(args, 0)));
}

// ---------------------------------------------------------------------------------------------
// Lengths and positions

void F_StringLength(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_MakeReal(result, double(Utf8_Length(TextArg(args, 0))));
}

void F_StringByteLength(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_MakeReal(result, double(strlen(TextArg(args, 0))));
}

void F_StringPos(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* substr = TextArg(args, 0);
    const char* str = TextArg(args, 1);
    Value_MakeReal(result, 0.0);
    if (*substr == 0 || *str == 0) return;
    const int64_t n = Utf8_Length(substr);
    int64_t position = 0;
    for (const char* p = str; *p; p += Utf8_CharLength(p), ++position) {
        if (Utf8_CompareN(p, substr, n) == 0) {
            Value_MakeReal(result, double(position + 1));
            return;
        }
    }
}

void F_StringCopy(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* str = TextArg(args, 0);
    int64_t index = Arg_Int32(args, 1);
    int64_t count = Arg_Int32(args, 2);
    if (index <= 0) index = 1;
    const char* start = Skip(str, index - 1);
    const char* end = Skip(start, count);
    SetText(result, std::string(start, size_t(end - start)));
}

void F_StringCharAt(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* str = TextArg(args, 0);
    int64_t i = std::max<int64_t>(int64_t(Arg_Int32(args, 1)) - 1, 0);
    const char* p = Skip(str, i);
    SetText(result, std::string(p, size_t(Utf8_CharLength(p))));
}

void F_StringOrdAt(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* str = TextArg(args, 0);
    int64_t i = std::max<int64_t>(int64_t(Arg_Int32(args, 1)) - 1, 0);
    const char* p = Skip(str, i);
    Value_MakeReal(result, *p ? double(Utf8_Decode(p)) : -1.0);
}

void F_StringByteAt(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* str = TextArg(args, 0);
    int64_t index = Arg_Int32(args, 1);
    int64_t length = int64_t(strlen(str));
    if (length == 0) {
        Value_MakeReal(result, 0.0);
        return;
    }
    int64_t i = std::clamp<int64_t>(index - 1, 0, length - 1);
    Value_MakeReal(result, double(static_cast<signed char>(str[i])));
}

void F_StringSetByteAt(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    std::string copy = TextArg(args, 0);
    int64_t i = int64_t(Arg_Int32(args, 1)) - 1;
    int32_t byte = Arg_Int32(args, 2);
    if (i >= 0 && i < int64_t(copy.size())) {
        copy[size_t(i)] = char(byte & 0xFF);
    } else {
        Error_ShowAction("string_set_byte_at : index beyond end of string", false);
    }
    SetText(result, copy.c_str());  // a 0 byte ends the text there
}

// ---------------------------------------------------------------------------------------------
// Editing

void F_StringDelete(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* str = TextArg(args, 0);
    int64_t i = int64_t(Arg_Int32(args, 1)) - 1;
    int64_t count = Arg_Int32(args, 2);
    int64_t n = Utf8_Length(str);
    if (i < 0 || i >= n || count <= 0) {
        SetText(result, str);
        return;
    }
    const char* from = Skip(str, i);
    const char* to = Skip(from, count);
    std::string out(str, size_t(from - str));
    out.append(to);
    SetText(result, out);
}

void F_StringInsert(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* substr = TextArg(args, 0);
    const char* str = TextArg(args, 1);
    int64_t k = std::clamp<int64_t>(int64_t(Arg_Int32(args, 2)) - 1, 0, Utf8_Length(str));
    const char* at = Skip(str, k);
    std::string out(str, size_t(at - str));
    out.append(substr);
    out.append(at);
    SetText(result, out);
}

void F_StringLower(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    ChangeCase(result, args, false);
}

void F_StringUpper(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    ChangeCase(result, args, true);
}

void F_StringRepeat(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* str = TextArg(args, 0);
    int32_t count = Arg_Int32(args, 1);
    if (count <= 0 || *str == 0) {
        Value_SetString(result, "");
        return;
    }
    // A string holds at most 2^31 - 1 bytes; more cannot be made, as with any allocation that
    // fails.
    uint64_t total = uint64_t(strlen(str)) * uint64_t(count);
    if (total >= 0x7FFFFFFFu) Memory_OutOfMemory(size_t(total + 1));
    std::string out;
    out.reserve(size_t(total));
    for (int32_t i = 0; i < count; ++i) out.append(str);
    SetText(result, out);
}

void F_StringLetters(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    FilterCharacters(result, args, IsAsciiLetter);
}

void F_StringDigits(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    FilterCharacters(result, args, IsAsciiDigit);
}

void F_StringLettersDigits(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    FilterCharacters(result, args, [](uint16_t c) { return IsAsciiLetter(c) || IsAsciiDigit(c); });
}

void F_StringReplace(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Replace(result, args, false);
}

void F_StringReplaceAll(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Replace(result, args, true);
}

void F_StringCount(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* substr = TextArg(args, 0);
    const char* str = TextArg(args, 1);
    // An empty text matches at every byte.
    if (*substr == 0) return Value_MakeReal(result, double(strlen(str)));
    int64_t count = 0;
    // Matches may overlap: the search goes on one character after the start of each match. (One
    // byte would land inside a multi-byte character and lose the matches after it.)
    for (const char* p = str; *p;) {
        const char* match = Utf8_Find(p, substr);
        if (!match || *match == 0) break;
        ++count;
        p = match + Utf8_CharLength(match);
    }
    Value_MakeReal(result, double(count));
}

void F_StringHashToNewline(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    char* block = nullptr;
    const char* text;
    if (Value_Kind(&args[0]) == VALUE_STRING) {
        text = Value_StringText(&args[0]);
        if (!text) text = "";
    } else {
        block = Value_ToTextBlock(&args[0]);
        text = block;
    }
    std::string out;
    char previous = 0;
    for (const char* p = text; *p;) {
        int n = Utf8_CharLength(p);
        if (*p == '#' && previous != '\\') {
            out.append("\r\n");
        } else {
            out.append(p, size_t(n));
        }
        previous = *p;
        p += n;
    }
    Mem_Free(block);
    SetText(result, out);
}
