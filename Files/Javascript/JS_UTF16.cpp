/*
 * Converts between UTF-8 text and UTF-16 code units for script strings, and between digits and
 * numbers in a radix. Utf8Reader does the UTF-8 decoding: C_UTF16String runs it twice, once to
 * size its buffer and once to fill it, while JS_CodeUnitAt and JS_UTF16Length count along it
 * without allocating. A code point from 0x10000 up counts as two units in each of them, so their
 * positions agree. ToUTF8 goes the other way through JS_WriteUTF8.
 */
#include "Files/Javascript/JS_UTF16.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr char kDigitsLower[] = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr char kDigitsUpper[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

}  // namespace

Utf8Reader::Utf8Reader(const char* text)
    : start(text ? text : ""), cursor(text ? text : ""), length(int32_t(strlen(text ? text : ""))) {}

// The lead byte gives the number of following bytes and the top bits; each following byte adds six
// more. E2 82 AC gives 0x2, then 0x82, then 0x20AC. The cursor stays on the terminator, so further
// calls keep returning 0.
uint32_t Utf8Reader::Next() {
    const auto lead = static_cast<unsigned char>(*cursor);
    if (lead == 0) return 0;
    ++cursor;
    int extra = 0;
    uint32_t cp = lead;
    if ((lead & 0xE0) == 0xC0) extra = 1, cp = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0) extra = 2, cp = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0) extra = 3, cp = lead & 0x07;
    // A sequence cut short by the terminator stops there: nothing past it is read.
    for (; extra > 0 && *cursor; --extra, ++cursor) cp = (cp << 6) | (static_cast<unsigned char>(*cursor) & 0x3F);
    return cp;
}

C_UTF16String::C_UTF16String(const char* utf8) {
    Utf8Reader counter(utf8);
    for (uint32_t cp; (cp = counter.Next()) != 0;) count += cp < 0x10000 ? 1 : 2;
    // An empty text still gets one unit, so the request is never for zero bytes. No terminator is
    // stored: count alone bounds the buffer.
    units = static_cast<uint16_t*>(Code_AllocClear(uint32_t(count > 0 ? count : 1) * 2));
    Utf8Reader reader(utf8);
    int32_t at = 0;
    for (uint32_t cp; (cp = reader.Next()) != 0;) {
        if (cp < 0x10000) {
            units[at++] = uint16_t(cp);
        } else {
            // U+1F600 less 0x10000 is 0xF600, whose upper bits 0x3D give 0xD83D; the low ten bits
            // 0x200 give 0xDE00. The low half needs no subtraction because 0x10000 has no bits
            // there.
            units[at++] = uint16_t(0xD800 | (((cp - 0x10000) >> 10) & 0x3FF));
            units[at++] = uint16_t(0xDC00 | (cp & 0x3FF));
        }
    }
}

C_UTF16String::~C_UTF16String() { Mem_Free(units); }

int32_t JS_WriteUTF8(char* out, uint32_t cp) {
    if (cp < 0x80) {
        out[0] = char(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = char(0xC0 | (cp >> 6));
        out[1] = char(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = char(0xE0 | (cp >> 12));
        out[1] = char(0x80 | ((cp >> 6) & 0x3F));
        out[2] = char(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | ((cp >> 18) & 0x07));
    out[1] = char(0x80 | ((cp >> 12) & 0x3F));
    out[2] = char(0x80 | ((cp >> 6) & 0x3F));
    out[3] = char(0x80 | (cp & 0x3F));
    return 4;
}

void C_UTF16String::ToUTF8(ScriptValue* out, int32_t start, int32_t n) const {
    if (start < 0) start = 0;
    if (n < 0) n = 0;
    if (start > count) start = count;
    // Comparing with count - start avoids the sum start + n, which could overflow for a huge n.
    if (n > count - start) n = count - start;
    // A single unit takes at most three bytes and a pair four, so six per unit is ample;
    // JS_WriteUTF8 checks no bounds.
    std::vector<char> text(size_t(n) * 6 + 1, '\0');
    char* at = text.data();
    const int32_t end = start + n;
    for (int32_t i = start; i < end; ++i) {
        uint32_t cp = units[i];
        // Halves are joined only when both lie inside the range. A high surrogate in the last
        // place is written by itself, as three bytes.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < end) {
            const uint32_t low = units[i + 1];
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = ((cp - 0xD800) << 10) + (low - 0xDC00) + 0x10000;
                ++i;
            } else {
                cp = low;  // the high surrogate is dropped
                ++i;
            }
        }
        if (cp == 0) break;  // the text ends at its first zero unit
        at += JS_WriteUTF8(at, cp);
    }
    *at = '\0';
    Value_SetString(out, text.data());
}

int32_t C_UTF16String::IndexOf(const C_UTF16String* needle, int32_t from) const {
    if (from < 0) from = 0;
    // An empty needle is found at from, or at the end of the text when from lies beyond it.
    if (needle->count == 0) return from < count ? from : count;
    if (from >= count) return -1;
    for (int32_t p = from; p + needle->count <= count; ++p)
        if (memcmp(units + p, needle->units, size_t(needle->count) * 2) == 0) return p;
    return -1;
}

// Decodes from the start of the text on each call, so the cost grows with index.
uint16_t JS_CodeUnitAt(const ScriptValue* stringValue, int32_t index) {
    if (index < 0) return 0;
    Utf8Reader reader(Value_StringText(stringValue));
    int32_t at = 0;
    for (uint32_t cp; (cp = reader.Next()) != 0;) {
        if (cp < 0x10000) {
            if (at == index) return uint16_t(cp);
            ++at;
        } else {
            if (at == index) return uint16_t(0xD800 | (((cp - 0x10000) >> 10) & 0x3FF));
            if (at + 1 == index) return uint16_t(0xDC00 | (cp & 0x3FF));
            at += 2;
        }
    }
    return 0;
}

int32_t JS_UTF16Length(const char* utf8) {
    Utf8Reader reader(utf8);
    int32_t n = 0;
    for (uint32_t cp; (cp = reader.Next()) != 0;) n += cp < 0x10000 ? 1 : 2;
    return n;
}

int JS_DigitValue(char c, int radix) {
    for (int i = 0; i < radix && i < 36; ++i)
        if (c == kDigitsLower[i] || c == kDigitsUpper[i]) return i;
    return -1;
}

bool JS_IsRadixDigit(char c, int radix) { return JS_DigitValue(c, radix) >= 0; }

// Digits come out lowest first and are reversed at the end: 26 in radix 16 gives a, then 1, and
// prints as 1a. The do loop runs once even for 0, which prints as 0.
void JS_IntegerToRadixText(char* dst, double x, int radix) {
    char digits[1280];
    int n = 0;
    do {
        digits[n++] = kDigitsLower[int(std::fmod(x, radix))];
        x = std::floor(x / radix);
    } while (x > 0 && n < int(sizeof digits) - 1);
    for (int i = 0; i < n; ++i) dst[i] = digits[n - 1 - i];
    dst[n] = '\0';
}

// Each multiplication moves one digit above the point: 0.625 in radix 2 becomes 1.25, 0.5 and 1.0,
// giving 101. No leading point is written, 0 gives an empty text, and dst needs maxDigits + 1
// bytes.
void JS_FractionToRadixText(char* dst, double x, int radix, int maxDigits) {
    int n = 0;
    // Fractions that never reach zero in this radix stop at maxDigits.
    while (x > 0 && n < maxDigits) {
        x *= radix;
        const double digit = std::floor(x);
        dst[n++] = kDigitsLower[int(digit)];
        x -= digit;
    }
    dst[n] = '\0';
}

// An empty separator matches at each position up to the end of s and leaves end equal to position,
// so a caller has to advance by itself.
bool JS_SplitMatch(const char* s, int32_t position, const char* separator, int32_t* end) {
    const size_t length = strlen(separator);
    // Checked before the comparison so that memcmp stays inside s.
    if (position < 0 || strlen(s) < size_t(position) + length) return false;
    if (memcmp(s + position, separator, length) != 0) return false;
    *end = position + int32_t(length);
    return true;
}
