/*
 * Hashes a null-terminated string in four-byte blocks, then its leftover bytes, then a final mix
 * that spreads every input bit.
 */
#include "Platform/StringHash.h"

#include <cstring>

namespace {

uint32_t Rotl(uint32_t x, int r) { return (x << r) | (x >> (32 - r)); }

}  // namespace

uint32_t String_Hash(const char* text) {
    // Null hashes the same as the empty string.
    if (!text) text = "";
    const auto* data = reinterpret_cast<const uint8_t*>(text);
    const size_t len = strlen(text);
    const uint32_t c1 = 0xcc9e2d51, c2 = 0x1b873593;
    uint32_t h = 0;
    const size_t blocks = len / 4;
    for (size_t i = 0; i < blocks; ++i) {
        uint32_t k;
        // memcpy reads the block without needing alignment; the bytes are taken in the machine's
        // own order.
        memcpy(&k, data + i * 4, 4);
        k *= c1;
        k = Rotl(k, 15);
        k *= c2;
        h ^= k;
        h = Rotl(h, 13);
        h = h * 5 + 0xe6546b64;
    }
    const uint8_t* tail = data + blocks * 4;
    uint32_t k = 0;
    // For "abcde" one block is done and case 1 mixes in the 'e'.
    switch (len & 3) {
        case 3: k ^= uint32_t(tail[2]) << 16; [[fallthrough]];
        case 2: k ^= uint32_t(tail[1]) << 8; [[fallthrough]];
        case 1:
            k ^= tail[0];
            k *= c1;
            k = Rotl(k, 15);
            k *= c2;
            h ^= k;
    }
    h ^= uint32_t(len);
    h ^= h >> 16;
    h *= 0x85ebca6b;
    h ^= h >> 13;
    h *= 0xc2b2ae35;
    h ^= h >> 16;
    return h;
}
