/*
 * Turns a double into text in two stages: std::to_chars supplies the shortest digits, and these
 * are split into a digit string and a decimal exponent that decide between fixed and exponent
 * notation. Zero, NaN and the infinities are answered before that. Pieces are appended through Put
 * and PutZeros, which keep one byte free for the terminator.
 */
#include "Files/Javascript/JS_Number.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>

namespace {

// Appends text at *at unless it would reach the buffer's last byte.
bool Put(char*& at, char* end, const char* text, size_t length) {
    if (length >= size_t(end - at)) return false;
    memcpy(at, text, length);
    at += length;
    return true;
}

bool PutZeros(char*& at, char* end, int count) {
    if (count < 0 || size_t(count) >= size_t(end - at)) return false;
    memset(at, '0', size_t(count));
    at += count;
    return true;
}

}  // namespace

char* JS_FormatNumber(char* buffer, double value, size_t bufferSize) {
    // Ten bytes hold "-Infinity" and its terminator, so the special values below are copied
    // without a further check.
    if (!buffer || bufferSize < 10) return nullptr;
    char* at = buffer;
    char* end = buffer + bufferSize;
    uint64_t bits;
    memcpy(&bits, &value, sizeof bits);
    // Taken from the bits because -0 < 0 is false, and -0 has its own text.
    const bool negative = (bits >> 63) != 0;
    if (std::isnan(value)) {
        memcpy(buffer, "NaN", 4);
        return buffer + 3;
    }
    if (std::isinf(value)) {
        const char* text = negative ? "-Infinity" : "Infinity";
        strcpy(buffer, text);
        return buffer + strlen(text);
    }
    if (value == 0.0) {
        const char* text = negative ? "-0" : "0";
        strcpy(buffer, text);
        return buffer + strlen(text);
    }

    // The shortest round-trip digits come from the library's scientific form d.ddde±x.
    char scientific[40];
    const std::to_chars_result r =
        std::to_chars(scientific, scientific + sizeof scientific - 1, std::fabs(value), std::chars_format::scientific);
    *r.ptr = '\0';
    char digits[24];
    int n = 0;
    const char* p = scientific;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') digits[n++] = *p;
    while (n > 1 && digits[n - 1] == '0') --n;  // no trailing zeros
    // For 1234.5 the form is 1.2345e+03: digits 12345, n = 5, k = 4, so the point goes after four
    // digits.
    const int k = atoi(p + 1) + 1;              // value = 0.d1d2...dn x 10^k

    if (bufferSize < size_t(n) + 6) return nullptr;
    if (negative && !Put(at, end, "-", 1)) return nullptr;
    // At the small end, 1e-6 has k = -5 and prints as 0.000001, while 1e-7 has k = -6 and prints
    // as 1e-7.
    if (k <= -6 || k > n + 20) {
        if (!Put(at, end, digits, 1)) return nullptr;
        if (n > 1 && (!Put(at, end, ".", 1) || !Put(at, end, digits + 1, size_t(n - 1)))) return nullptr;
        char exponent[16];
        // The exponent is one less than k because the text has one digit before the point.
        const int e = k - 1;
        const int length = snprintf(exponent, sizeof exponent, "e%c%d", e < 0 ? '-' : '+', std::abs(e));
        if (!Put(at, end, exponent, size_t(length))) return nullptr;
    } else if (k <= 0) {
        if (!Put(at, end, "0.", 2) || !PutZeros(at, end, -k) || !Put(at, end, digits, size_t(n))) return nullptr;
    } else if (k < n) {
        if (!Put(at, end, digits, size_t(k)) || !Put(at, end, ".", 1) || !Put(at, end, digits + k, size_t(n - k)))
            return nullptr;
    } else {
        if (!Put(at, end, digits, size_t(n)) || !PutZeros(at, end, k - n)) return nullptr;
    }
    *at = '\0';
    return at;
}
