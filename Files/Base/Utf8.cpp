/*
 * Walks, writes and compares NUL-terminated text one character at a time. SafeLength decides how
 * many bytes a character takes and DecodeAt turns them into a value; the reading functions build
 * on these two, so they agree on where each character begins.
 */
#include "Files/Base/Utf8.h"

#include <cmath>

namespace {

int LeadLength(uint8_t lead) {
    if (lead < 0x80) return 1;
    // 0xC3 has the bit clear and gives 2, 0xE2 has it set and gives 3. A four-byte lead such as
    // 0xF0 also counts as 3.
    return (lead & 0x20) ? 3 : 2;
}

// Bytes the character at p really occupies: a sequence that meets the terminator early
// shrinks to its lead byte.
int SafeLength(const uint8_t* p) {
    if (*p == 0) return 0;
    int n = LeadLength(*p);
    for (int k = 1; k < n; ++k)
        if (p[k] == 0) return 1;
    return n;
}

uint16_t DecodeAt(const uint8_t* p, int length) {
    switch (length) {
        case 2: return uint16_t(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
        // The 16-bit cast drops the lead's marker bits: E2 82 AC gives 0x2000 + 0x80 + 0x2C =
        // 0x20AC.
        case 3: return uint16_t((uint32_t(p[0]) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
        default: return p[0];
    }
}

int LowerAscii(int c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

}  // namespace

uint16_t Utf8_Decode(const char* text) {
    auto* p = reinterpret_cast<const uint8_t*>(text);
    return DecodeAt(p, SafeLength(p));
}

uint16_t Utf8_Next(const char*& text) {
    auto* p = reinterpret_cast<const uint8_t*>(text);
    int length = SafeLength(p);
    if (length == 0) {
        // The pointer now stands beyond the terminator, so a caller must stop at the 0.
        ++text;
        return 0;
    }
    text += length;
    return DecodeAt(p, length);
}

void Utf8_Put(char*& text, uint32_t codePoint) {
    // Masked before the size is chosen, as in Utf8_EncodedLength, so both agree: 0x1F600 is
    // treated as 0xF600.
    uint32_t c = codePoint & 0xFFFF;
    auto* p = reinterpret_cast<uint8_t*>(text);
    if (c < 0x80) {
        p[0] = uint8_t(c);
        text += 1;
    } else if (c < 0x800) {
        p[0] = uint8_t(0xC0 | (c >> 6));
        p[1] = uint8_t(0x80 | (c & 0x3F));
        text += 2;
    } else {
        p[0] = uint8_t(0xE0 | ((c >> 12) & 0x0F));
        p[1] = uint8_t(0x80 | ((c >> 6) & 0x3F));
        p[2] = uint8_t(0x80 | (c & 0x3F));
        text += 3;
    }
}

int Utf8_EncodedLength(uint32_t codePoint) {
    uint32_t c = codePoint & 0xFFFF;
    return c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
}

int Utf8_CharLength(const char* text) { return SafeLength(reinterpret_cast<const uint8_t*>(text)); }

int32_t Utf8_Length(const char* text) {
    if (!text) return 0;
    int32_t count = 0;
    auto* p = reinterpret_cast<const uint8_t*>(text);
    while (int n = SafeLength(p)) {
        p += n;
        ++count;
    }
    return count;
}

int Utf8_Compare(const char* a, const char* b) {
    for (;;) {
        uint16_t ca = Utf8_Decode(a);
        uint16_t cb = Utf8_Decode(b);
        // Folding decides only whether to go on; the result uses the raw characters, so "a"
        // against "B" gives 97 - 66 = 31.
        if (ca == 0 || cb == 0 || LowerAscii(ca) != LowerAscii(cb)) return int(ca) - int(cb);
        Utf8_Next(a);
        Utf8_Next(b);
    }
}

int Utf8_CompareN(const char* a, const char* b, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        uint16_t ca = Utf8_Next(a);
        uint16_t cb = Utf8_Next(b);
        if (ca != cb) return int(ca) - int(cb);
        // Both texts ended together, and both pointers are already past their NULs, so another
        // turn would read beyond them.
        if (ca == 0) return 0;
    }
    return 0;
}

const char* Utf8_Find(const char* text, const char* pattern) {
    if (!text || !pattern) return nullptr;
    const int32_t n = Utf8_Length(pattern);
    for (const char* p = text;;) {
        // Tested before the end of text, so an empty pattern (n is 0) matches at once, even in an
        // empty text.
        if (Utf8_CompareN(p, pattern, n) == 0) return p;
        if (*p == 0) return nullptr;
        Utf8_Next(p);
    }
}

float Math_FloorF(float x) { return std::floor(x); }

float Math_FmodF(float a, float b) { return std::fmod(a, b); }
