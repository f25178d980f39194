// Script strings are UTF-8 texts while every position and length a script sees counts UTF-16 code
// units: the UTF-16 copy a String object keeps, the UTF-8 reader, and the digit routines of the
// number scanners and printers.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

// Reads code points from UTF-8 text without checking continuation bytes, never past the
// terminator.
struct Utf8Reader {
    const char* start;
    const char* cursor;
    int32_t length;

    explicit Utf8Reader(const char* text);
    // The next code point, 0 at the terminator.
    uint32_t Next();
};

class C_UTF16String : public COwnedObject {
public:
    explicit C_UTF16String(const char* utf8);
    ~C_UTF16String() override;
    C_UTF16String(const C_UTF16String&) = delete;
    C_UTF16String& operator=(const C_UTF16String&) = delete;

    // out becomes a new string of the UTF-8 text of count units from start.
    void ToUTF8(ScriptValue* out, int32_t start, int32_t count) const;
    // The first position at or after from where needle occurs, -1 when none.
    int32_t IndexOf(const C_UTF16String* needle, int32_t from) const;

    uint16_t* units = nullptr;
    int32_t count = 0;
};

// The code unit at index of a string value's text; 0 outside it.
uint16_t JS_CodeUnitAt(const ScriptValue* stringValue, int32_t index);
// The number of UTF-16 code units of UTF-8 text.
int32_t JS_UTF16Length(const char* utf8);
// Appends the UTF-8 bytes of a code point (1 to 4 bytes) at out; returns the bytes written.
int32_t JS_WriteUTF8(char* out, uint32_t codePoint);

// 0 .. radix-1, or -1 when c is no digit of the radix (letters of either case).
int JS_DigitValue(char c, int radix);
bool JS_IsRadixDigit(char c, int radix);
// Digits of an integral x >= 0 in the radix; dst holds at least 1,100 bytes.
void JS_IntegerToRadixText(char* dst, double x, int radix);
// Fraction digits of 0 <= x < 1, at most maxDigits of them.
void JS_FractionToRadixText(char* dst, double x, int radix, int maxDigits);

// {end = position + separator length} when separator occurs in s at byte position, else false.
bool JS_SplitMatch(const char* s, int32_t position, const char* separator, int32_t* end);
