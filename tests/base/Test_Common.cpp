#include <gtest/gtest.h>

#include "Files/Base/Common.h"

TEST(Crc32, MatchesKnownVectors) {
    EXPECT_EQ(CRC32_Buffer("abc", 3), 0xCADBBE3Du);
    EXPECT_EQ(CRC32_Buffer("", 0), 0xFFFFFFFFu);
    EXPECT_EQ(CRC32_String(nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(CRC32_String(""), 0xFFFFFFFFu);
    EXPECT_EQ(CRC32_String("abc"), 0xCADBBE3Du);
}

TEST(StringHash, MatchesMurmur3Vectors) {
    struct Case { const char* text; uint32_t hash; };
    const Case cases[] = {
        {"", 0x00000000u},
        {"a", 0x3C2569B2u},
        {"abc", 0xB3DD93FAu},
        {"Hello, world!", 0xC0363E43u},
        {"The quick brown fox jumps over the lazy dog", 0x2E4FF723u},
    };
    for (const Case& c : cases) EXPECT_EQ(String_Hash(c.text), c.hash) << c.text;
}

TEST(Random, SeedZeroAndOneSequences) {
    Random_UseOldVersion(false);
    Random_SetSeed(0);
    EXPECT_EQ(Random_Next(), 0xCDC05DCFu);
    EXPECT_EQ(Random_Next(), 0xF6780AEFu);
    EXPECT_EQ(Random_Next(), 0x41457DF1u);
    Random_SetSeed(1);
    EXPECT_EQ(Random_Next(), 0x176C4976u);
    EXPECT_EQ(Random_Next(), 0x67312AE8u);
    EXPECT_EQ(Random_Next(), 0xE23C7AB9u);
    EXPECT_EQ(Random_GetSeed(), 1);
}

TEST(Random, IntRangesAndZero) {
    Random_SetSeed(42);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_LT(Random_Int(7), 7u);
        EXPECT_LT(Random_Int(-7), 7u);
    }
    EXPECT_EQ(Random_Int(0), 0u);
}

TEST(Crc32, UpdateChainsAndTableIsStandard) {
    // Feeding the bytes in two pieces gives the same value as in one.
    uint32_t split = crc32_update("bc", 2, crc32_update("a", 1, 0xFFFFFFFFu));
    EXPECT_EQ(split, CRC32_Buffer("abc", 3));
    // The complement is the usual CRC-32 ("123456789" -> 0xCBF43926).
    EXPECT_EQ(~CRC32_String("123456789"), 0xCBF43926u);
}

TEST(StringHash, MoreMurmur3Vectors) {
    // One block and a one-byte tail; a three-byte tail alone.
    struct Case { const char* text; uint32_t hash; };
    const Case cases[] = {
        {"hello", 0x248BFA47u},
        {"foo", 0xF6A5C420u},
    };
    for (const Case& c : cases) EXPECT_EQ(String_Hash(c.text), c.hash) << c.text;
    // Four zero bytes cannot be a C text; the hash stops at the terminator.
    EXPECT_EQ(String_Hash("\0\0\0\0"), 0u);
}

TEST(Random, SeedZeroFillsTheStateFromTheLcg) {
    Random_SetSeed(0);
    const uint32_t first[4] = {0x26, 0xA2, 0x237, 0x762};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Random_GetStateWord(k), first[k]) << k;
    // Every word is either below 0x10000 or at least 0x7FFF0000.
    for (int32_t seed : {0, 1, -1, 12345, INT32_MIN, INT32_MAX}) {
        Random_SetSeed(seed);
        for (int k = 0; k < 16; ++k) {
            uint32_t w = Random_GetStateWord(k);
            EXPECT_TRUE(w < 0x10000u || w >= 0x7FFF0000u) << seed << " " << k << " " << w;
        }
    }
}

TEST(Random, SameSeedSameSequence) {
    uint32_t a[50], b[50];
    Random_SetSeed(987654);
    for (uint32_t& v : a) v = Random_Next();
    Random_SetSeed(987654);
    for (uint32_t& v : b) v = Random_Next();
    for (int i = 0; i < 50; ++i) EXPECT_EQ(a[i], b[i]) << i;
}

TEST(Random, OldVersionSwitchesTheMask) {
    Random_UseOldVersion(false);
    EXPECT_EQ(Random_GetMask(), 0xDA442D24u);
    Random_UseOldVersion(true);
    EXPECT_EQ(Random_GetMask(), 0xDA442D20u);

    // The two masks differ only in bit 2, and (a << 5) never has that bit set, so the draws
    // themselves come out the same in both modes; the switch takes effect without reseeding.
    Random_UseOldVersion(false);
    Random_SetSeed(5);
    uint32_t current[20];
    for (uint32_t& v : current) v = Random_Next();
    Random_SetSeed(5);
    for (int i = 0; i < 20; ++i) {
        if (i == 10) Random_UseOldVersion(true);
        EXPECT_EQ(Random_Next(), current[i]) << i;
    }
    Random_UseOldVersion(false);
}

TEST(Random, RealIsAFractionScaled) {
    Random_SetSeed(0);
    // Random_Real(1) is the first draw times 2^-32.
    EXPECT_DOUBLE_EQ(Random_Real(1.0), double(0xCDC05DCFu) / 4294967296.0);
    EXPECT_DOUBLE_EQ(Random_Real(10.0), double(0xF6780AEFu) / 4294967296.0 * 10.0);
    for (int i = 0; i < 1000; ++i) {
        double r = Random_Real(3.0);
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, 3.0);
    }
}

TEST(Random, IntIsTheDrawModuloAbsN) {
    Random_SetSeed(0);
    EXPECT_EQ(Random_Int(-1000), 0xCDC05DCFu % 1000u);
    EXPECT_EQ(Random_Int(1000), 0xF6780AEFu % 1000u);
    EXPECT_LT(Random_Int(INT32_MIN), 0x80000000u);
}

TEST(GameFormat, DefaultsToOldFormat) {
    EXPECT_FALSE(Game_IsNewFormat());
    Game_SetNewFormat(true);
    EXPECT_TRUE(Game_IsNewFormat());
    Game_SetNewFormat(false);
}
