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
