/*
 * Provides the CRC-32 routines, two independent random number generators and the flag for the data
 * file's format. The Random functions share one generator state, and the CRandom functions have a
 * separate word of their own, so drawing from one does not disturb the other. None of this state
 * is guarded by a lock.
 */
#include "Files/Base/Common.h"
#include "Platform/ModuleState.h"

#include <cstring>

namespace {

uint32_t g_crcTable[256];
bool g_crcBuilt = false;
bool g_newFormat = false;
uint32_t g_crandState = 1;

struct RandomState {
    uint32_t state[16];
    uint32_t index = 0;
    uint32_t mask = 0xDA442D24;
    int32_t seed = 0;
};

// Each word is cut down before it feeds the next step: seed 0 gives 38, then 162. The mixing mask
// is not touched, so a choice made by Random_UseOldVersion outlasts reseeding.
void Seed(RandomState& r, int32_t seed) {
    r.seed = seed;
    uint32_t v = uint32_t(seed);
    for (uint32_t& word : r.state) {
        v = v * 214013u + 2531011u;
        v = uint32_t(int32_t(v) >> 16) & 0x7FFFFFFFu;
        word = v;
    }
    r.index = 0;
}

RandomState& Rng() {
    static RandomState rng = [] {
        RandomState r;
        Seed(r, 0);
        return r;
    }();
    return rng;
}

}  // namespace

void CRC32_BuildTable() {
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        g_crcTable[i] = c;
    }
    g_crcBuilt = true;
}

// Passing an earlier result as value continues that checksum over further bytes. A length of zero
// or less returns value unchanged.
uint32_t crc32_update(const void* bytes, int32_t length, uint32_t value) {
    if (!g_crcBuilt) CRC32_BuildTable();
    const auto* p = static_cast<const uint8_t*>(bytes);
    for (int32_t i = 0; i < length; ++i) value = (value >> 8) ^ g_crcTable[(value ^ p[i]) & 0xFF];
    return value;
}

uint32_t CRC32_Buffer(const void* bytes, int32_t length) { return crc32_update(bytes, length, 0xFFFFFFFFu); }

uint32_t CRC32_String(const char* text) {
    if (!text) return 0xFFFFFFFFu;
    return crc32_update(text, int32_t(strlen(text)), 0xFFFFFFFFu);
}

void Random_SetSeed(int32_t seed) { Seed(Rng(), seed); }

int32_t Random_GetSeed() { return Rng().seed; }

void Random_UseOldVersion(bool old) { Rng().mask = old ? 0xDA442D20u : 0xDA442D24u; }

uint32_t Random_Next() {
    RandomState& r = Rng();
    uint32_t* S = r.state;
    uint32_t i = r.index;
    uint32_t a = S[i];
    uint32_t c = S[(i + 13) & 15];
    uint32_t b = a ^ c ^ (a << 16) ^ (c << 15);
    c = S[(i + 9) & 15];
    c ^= c >> 11;
    a = b ^ c;
    S[i] = a;
    uint32_t d = a ^ ((a << 5) & r.mask);
    // Adding 15 modulo 16 steps the index back by one, so a draw at index 0 rewrites words 0 and
    // 15 and leaves the index at 15.
    i = (i + 15) & 15;
    a = S[i];
    S[i] = a ^ b ^ d ^ (a << 2) ^ (b << 18) ^ (c << 28);
    r.index = i;
    return S[i];
}

double Random_Real(double x) {
    // The factor is 2 to the power -32, so f lies in [0, 1).
    double f = double(Random_Next()) * (1.0 / 4294967296.0);
    return x == 1.0 ? f : f * x;
}

uint32_t Random_Int(int32_t n) {
    if (n == 0) return 0;
    // Negating in unsigned arithmetic also works for INT32_MIN, giving 2147483648. Zero returned
    // above without a draw, so it does not advance the generator.
    uint32_t m = n < 0 ? 0u - uint32_t(n) : uint32_t(n);
    return Random_Next() % m;
}

uint32_t Random_GetStateWord(int k) { return Rng().state[k & 15]; }

uint32_t Random_GetMask() { return Rng().mask; }

void Game_SetNewFormat(bool newFormat) { g_newFormat = newFormat; }

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelBase, [] {
    Game_SetNewFormat(false);
});
}  // namespace

bool Game_IsNewFormat() { return g_newFormat; }

void CRandom_Seed(uint32_t seed) { g_crandState = seed; }

int32_t CRandom_Next() {
    g_crandState = g_crandState * 214013u + 2531011u;
    return int32_t((g_crandState >> 16) & 0x7FFF);
}
