/*
 * Computes MD5 and SHA-1 digests of data that may arrive in pieces. Both gather bytes in a 64-byte
 * block, mix each full block into the running state, and finish by padding with 0x80, zeros and
 * the message length in bits. The call order is init or reset, any number of updates, the final
 * step, then the text form. MD5 reads and writes its words low byte first and SHA-1 high byte
 * first. MD5 puts its result in digest, while SHA-1 leaves it in state.
 */
#include "Files/Math/Math_Digest.h"

#include <cstdio>
#include <cstring>

namespace {

// r must be from 1 to 31, as a shift by 32 is undefined. The callers here use 1 to 30.
uint32_t Rotl(uint32_t x, int r) { return (x << r) | (x >> (32 - r)); }

// MD5 round constants and shifts.
const uint32_t kMd5K[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};
const int kMd5Shift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                           5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                           4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                           6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// Mixes one block into state. Bytes 01 02 03 04 form the word 0x04030201, whatever the byte order
// of the machine.
void Md5_Transform(uint32_t state[4], const uint8_t block[64]) {
    uint32_t m[16];
    for (int i = 0; i < 16; ++i)
        m[i] = uint32_t(block[i * 4]) | uint32_t(block[i * 4 + 1]) << 8 | uint32_t(block[i * 4 + 2]) << 16 |
               uint32_t(block[i * 4 + 3]) << 24;
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            // The index formulas visit each message word once per round in a different order: this
            // one starts 1, 6, 11, the next round 5, 8, 11, and the last 0, 7, 14.
            g = (5 * i + 1) & 15;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) & 15;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) & 15;
        }
        uint32_t t = d;
        d = c;
        c = b;
        b = b + Rotl(a + f + kMd5K[i] + m[g], kMd5Shift[i]);
        a = t;
    }
    // The mixed words are added to the old state rather than replacing it, which chains the blocks
    // together.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

// Bytes 01 02 03 04 form 0x01020304 here, the reverse of MD5.
void Sha1_ProcessBlock(Sha1Context* c) {
    uint32_t w[80];
    for (int t = 0; t < 16; ++t)
        w[t] = uint32_t(c->block[t * 4]) << 24 | uint32_t(c->block[t * 4 + 1]) << 16 |
               uint32_t(c->block[t * 4 + 2]) << 8 | uint32_t(c->block[t * 4 + 3]);
    // The 16 message words are stretched to 80, each new one built from four earlier ones, so the
    // order of the loop matters.
    for (int t = 16; t < 80; ++t) w[t] = Rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    uint32_t a = c->state[0], b = c->state[1], cc = c->state[2], d = c->state[3], e = c->state[4];
    for (int t = 0; t < 80; ++t) {
        uint32_t f, k;
        if (t < 20) {
            f = (b & cc) | (~b & d);
            k = 0x5A827999;
        } else if (t < 40) {
            f = b ^ cc ^ d;
            k = 0x6ED9EBA1;
        } else if (t < 60) {
            f = (b & cc) | (b & d) | (cc & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ cc ^ d;
            k = 0xCA62C1D6;
        }
        uint32_t temp = Rotl(a, 5) + f + e + w[t] + k;
        e = d;
        d = cc;
        cc = Rotl(b, 30);
        b = a;
        a = temp;
    }
    c->state[0] += a;
    c->state[1] += b;
    c->state[2] += cc;
    c->state[3] += d;
    c->state[4] += e;
    // Input and padding both rely on this reset to start filling the next block at 0.
    c->blockIndex = 0;
}

}  // namespace

void Md5_Init(Md5Context* context) {
    memset(context, 0, sizeof *context);
    context->state[0] = 0x67452301;
    context->state[1] = 0xefcdab89;
    context->state[2] = 0x98badcfe;
    context->state[3] = 0x10325476;
}

void Md5_Update(Md5Context* context, const void* bytes, uint32_t length) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    // Bytes waiting in the block, taken from the bit count before it grows: 520 bits are 65 bytes,
    // so 1 is waiting.
    uint32_t used = (context->count[0] >> 3) & 63;
    // The sum is formed in 64 bits so that a carry out of the low word reaches the high one.
    uint64_t bits = (uint64_t(context->count[1]) << 32 | context->count[0]) + uint64_t(length) * 8;
    context->count[0] = uint32_t(bits);
    context->count[1] = uint32_t(bits >> 32);
    while (length > 0) {
        uint32_t take = 64 - used < length ? 64 - used : length;
        memcpy(context->block + used, p, take);
        used += take;
        p += take;
        length -= take;
        // A full block is consumed at once, so between calls fewer than 64 bytes wait and the
        // count alone tells how many.
        if (used == 64) {
            Md5_Transform(context->state, context->block);
            used = 0;
        }
    }
}

void Md5_Final(Md5Context* context) {
    // The length is saved before padding, because Md5_Update would add the padding to the count.
    uint8_t length[8];
    for (int i = 0; i < 4; ++i) {
        length[i] = uint8_t(context->count[0] >> (8 * i));
        length[4 + i] = uint8_t(context->count[1] >> (8 * i));
    }
    const uint32_t used = (context->count[0] >> 3) & 63;
    // Leaves exactly 8 bytes for the length: 3 used bytes take 53 of padding, and 60 take 60,
    // which spills into another block. The result runs from 1 to 64, the size of kPad.
    const uint32_t padding = used < 56 ? 56 - used : 120 - used;
    static const uint8_t kPad[64] = {0x80};
    Md5_Update(context, kPad, padding);
    Md5_Update(context, length, 8);
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k) context->digest[i * 4 + k] = uint8_t(context->state[i] >> (8 * k));
}

void Sha1_Reset(Sha1Context* context) {
    memset(context, 0, sizeof *context);
    context->state[0] = 0x67452301;
    context->state[1] = 0xEFCDAB89;
    context->state[2] = 0x98BADCFE;
    context->state[3] = 0x10325476;
    context->state[4] = 0xC3D2E1F0;
}

void Sha1_Input(Sha1Context* context, const void* bytes, uint32_t length) {
    if (length == 0) return;
    // Padding has already closed the message, so more input after the result spoils the context
    // until Sha1_Reset.
    if (context->computed || context->corrupted) {
        context->corrupted = 1;
        return;
    }
    const auto* p = static_cast<const uint8_t*>(bytes);
    while (length-- && !context->corrupted) {
        context->block[context->blockIndex++] = *p++;
        context->lengthLow += 8;
        // The count grows in steps of 8 and so lands exactly on 0 when it wraps; that moment
        // carries into the high word. A wrap of the high word means the message is too long to
        // describe.
        if (context->lengthLow == 0) {
            ++context->lengthHigh;
            if (context->lengthHigh == 0) context->corrupted = 1;
        }
        if (context->blockIndex == 64) Sha1_ProcessBlock(context);
    }
}

void Sha1_PadMessage(Sha1Context* context) {
    // The 0x80 byte and the 8 length bytes need 9 places. With 55 bytes waiting they just fit;
    // with 56 the block is finished with zeros and the length goes into another one.
    if (context->blockIndex > 55) {
        context->block[context->blockIndex++] = 0x80;
        while (context->blockIndex < 64) context->block[context->blockIndex++] = 0;
        Sha1_ProcessBlock(context);
        while (context->blockIndex < 56) context->block[context->blockIndex++] = 0;
    } else {
        context->block[context->blockIndex++] = 0x80;
        while (context->blockIndex < 56) context->block[context->blockIndex++] = 0;
    }
    // The length is stored high word first and high byte first, in the last 8 bytes.
    for (int i = 0; i < 4; ++i) {
        context->block[56 + i] = uint8_t(context->lengthHigh >> (24 - 8 * i));
        context->block[60 + i] = uint8_t(context->lengthLow >> (24 - 8 * i));
    }
    Sha1_ProcessBlock(context);
}

// The computed flag keeps a repeated call from padding again, which would change the digest.
bool Sha1_Result(Sha1Context* context) {
    if (context->corrupted) return false;
    if (!context->computed) {
        Sha1_PadMessage(context);
        // Clears the leftover message bytes; the digest in state is untouched.
        memset(context->block, 0, sizeof context->block);
        context->lengthLow = 0;
        context->lengthHigh = 0;
        context->computed = 1;
    }
    return true;
}

// Needs Md5_Final first. Each step writes two characters and a NUL that the next step overwrites,
// so the last NUL lands at text[32].
void Md5_ToText(const Md5Context* context, char text[33]) {
    for (int i = 0; i < 16; ++i) snprintf(text + i * 2, 3, "%02x", context->digest[i]);
}

// Needs a successful Sha1_Result first. Printing whole words already gives the high byte first, so
// no byte order step is needed.
void Sha1_ToText(const Sha1Context* context, char text[41]) {
    for (int i = 0; i < 5; ++i) snprintf(text + i * 8, 9, "%08x", context->state[i]);
}
