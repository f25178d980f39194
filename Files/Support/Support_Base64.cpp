/*
 * Converts bytes to Base64 text and back, writing straight into the caller's buffer with nothing
 * allocated. Encoding looks up 6-bit values in an alphabet string and decoding reverses that order
 * by character ranges, so a change to one needs the same change in the other.
 */
#include "Files/Support/Support_Base64.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int DigitValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

void Base64_Encode(const void* bytes, int32_t length, char* output) {
    const auto* in = static_cast<const uint8_t*>(bytes);
    char* out = output;
    int32_t i = 0;
    for (; i + 3 <= length; i += 3) {
        uint32_t v = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8) | in[i + 2];
        *out++ = kAlphabet[(v >> 18) & 63];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = kAlphabet[(v >> 6) & 63];
        *out++ = kAlphabet[v & 63];
    }
    // One or two bytes left over still make four characters: the single byte "M" (77) gives digits
    // 19 and 16, so "TQ==".
    const int32_t rest = length - i;
    if (rest > 0) {
        uint32_t v = uint32_t(in[i]) << 16;
        if (rest == 2) v |= uint32_t(in[i + 1]) << 8;
        *out++ = kAlphabet[(v >> 18) & 63];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        *out++ = '=';
    }
    *out = 0;
}

int32_t Base64_Decode(const char* text, int32_t capacity, void* output, bool terminate) {
    auto* out = static_cast<uint8_t*>(output);
    // One byte is held back even when terminate is false, so a capacity of 4 yields at most 3
    // bytes; what does not fit is dropped.
    const int32_t limit = capacity > 0 ? capacity - 1 : 0;
    int32_t written = 0;
    auto put = [&](uint8_t b) {
        if (written < limit) out[written++] = b;
    };
    uint32_t group = 0;
    int digits = 0;
    for (const char* p = text; p && *p; ++p) {
        const int v = DigitValue(*p);
        if (v < 0) break;
        group = (group << 6) | uint32_t(v);
        if (++digits == 4) {
            put(uint8_t(group >> 16));
            put(uint8_t(group >> 8));
            put(uint8_t(group));
            group = 0;
            digits = 0;
        }
    }
    // "TQ" leaves 12 bits, 19 * 64 + 16 = 1232, and shifting out the 4 spare bits gives 77 again.
    // A single leftover digit yields nothing.
    if (digits == 2) {
        put(uint8_t(group >> 4));
    } else if (digits == 3) {
        put(uint8_t(group >> 10));
        put(uint8_t(group >> 2));
    }
    if (terminate && written < capacity) out[written] = 0;
    return written;
}
