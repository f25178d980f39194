/*
 * Checks the random built-ins against the generator beneath them. A test seeds by script call and
 * collects the results, then seeds again with the same value and works out each result from the
 * raw words of Random_Next. Both passes share one generator, so the first must be finished before
 * the second begins, and the second must draw the same number of words in the same order: one draw
 * too many or too few shifts all that follow.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Files/Base/Common.h"
#include "tests/function/Function_TestSupport.h"

using namespace fntest;

namespace {

class RandomBuiltins : public LibraryTest {};

// Scales a 32-bit word to 0 up to but not including 1. It is a power of two, so the scaling is
// exact in a double.
constexpr double kTwoToMinus32 = 1.0 / 4294967296.0;

// The 63-bit integer the integer forms draw: first word low, second word's low 31 bits high.
uint64_t Expected63() {
    // Two statements fix which word is drawn first; inside one expression the order of the calls
    // would be unspecified.
    uint64_t low = Random_Next();
    uint64_t high = Random_Next() & 0x7FFFFFFFu;
    return (high << 32) | low;
}

// 0xFFFFFFFF goes in as 4294967295.0 by script and as -1 through int32_t, and both must give the
// same 32 bits.
const uint32_t kSeeds[] = {0, 1, 2101988, 0xFFFFFFFFu, 123456789};

}  // namespace

TEST_F(RandomBuiltins, RandomAndRandomRangeScaleTheNextWord) {
    for (uint32_t seed : kSeeds) {
        Call("random_set_seed", double(seed));
        std::vector<double> got;
        for (int i = 0; i < 8; ++i) got.push_back(Call("random", 10).real());
        // The bounds are given in reverse: the smaller one, 2, becomes the base and the span is 3.
        for (int i = 0; i < 8; ++i) got.push_back(Call("random_range", 5, 2).real());
        for (int i = 0; i < 4; ++i) got.push_back(Math_Random(3));

        Random_SetSeed(int32_t(seed));
        // k runs on through all the loops, so they must keep the order in which the results were
        // collected.
        size_t k = 0;
        for (int i = 0; i < 8; ++i, ++k) EXPECT_EQ(got[k], double(Random_Next()) * kTwoToMinus32 * 10) << seed;
        for (int i = 0; i < 8; ++i, ++k) EXPECT_EQ(got[k], double(Random_Next()) * kTwoToMinus32 * 3 + 2) << seed;
        for (int i = 0; i < 4; ++i, ++k) EXPECT_EQ(got[k], double(Random_Next()) * kTwoToMinus32 * 3) << seed;
    }
}

TEST_F(RandomBuiltins, IntegerFormsTakeTwoWordsEach) {
    for (uint32_t seed : kSeeds) {
        Call("random_set_seed", double(seed));
        std::vector<double> got;
        for (int i = 0; i < 6; ++i) got.push_back(Call("irandom", 9).real());
        for (int i = 0; i < 6; ++i) got.push_back(Call("irandom", -3).real());
        for (int i = 0; i < 3; ++i) got.push_back(Call("irandom", 0).real());
        for (int i = 0; i < 6; ++i) got.push_back(Call("irandom_range", 5, 2).real());
        for (int i = 0; i < 6; ++i) got.push_back(Call("irandom_range", -10, 10).real());
        for (int i = 0; i < 3; ++i) got.push_back(double(Math_IRandom(100)));

        Random_SetSeed(int32_t(seed));
        size_t k = 0;
        // The upper bound is included, so irandom(9) has 10 possible values.
        for (int i = 0; i < 6; ++i, ++k) EXPECT_EQ(got[k], double(Expected63() % 10));
        for (int i = 0; i < 6; ++i, ++k) {
            // A negative bound draws from -3 to 0: 4 values, with the sign turned.
            EXPECT_EQ(got[k], -double(Expected63() % 4));
            EXPECT_TRUE(got[k] >= -3 && got[k] <= 0);
        }
        for (int i = 0; i < 3; ++i, ++k) {
            // The result is fixed, but two words are still used up and must be drawn here to stay
            // in step.
            Expected63();
            EXPECT_EQ(got[k], 0);  // irandom(0) is always 0
        }
        // Reversed bounds again: 5 - 2 + 1 = 4 values from 2 upwards. The next line has 10 + 10 +
        // 1 = 21 values from -10.
        for (int i = 0; i < 6; ++i, ++k) EXPECT_EQ(got[k], 2 + double(Expected63() % 4));
        for (int i = 0; i < 6; ++i, ++k) EXPECT_EQ(got[k], -10 + double(Expected63() % 21));
        for (int i = 0; i < 3; ++i, ++k) EXPECT_EQ(got[k], double(Expected63() % 101));
    }
}

TEST_F(RandomBuiltins, ChooseTakesTheNextWordModuloTheCount) {
    test::LeakCheck leaks;
    for (uint32_t seed : kSeeds) {
        Call("random_set_seed", double(seed));
        std::vector<std::string> got;
        for (int i = 0; i < 12; ++i) got.push_back(Call("choose", "a", "b", "c").text());
        Random_SetSeed(int32_t(seed));
        // Unlike the integer forms, choose takes one word per call.
        for (int i = 0; i < 12; ++i) EXPECT_EQ(got[size_t(i)], std::string(1, char('a' + Random_Next() % 3)));
    }
    // choose() with no argument draws nothing.
    Call("random_set_seed", 7);
    Call("choose");
    double next = Call("random", 1).real();
    Random_SetSeed(7);
    EXPECT_EQ(next, double(Random_Next()) * kTwoToMinus32);
    // The plain form picks the same way.
    Val x("x"), y("y");
    ScriptValue* args[] = {&x.v, &y.v};
    Random_SetSeed(99);
    // Looks at the word first, then seeds again so that Math_Choose draws that same word.
    uint32_t word = Random_Next();
    Random_SetSeed(99);
    Val picked;
    Math_Choose(&picked.v, 2, args);
    EXPECT_EQ(picked.text(), word % 2 ? "y" : "x");
}

TEST_F(RandomBuiltins, SeedsAndRandomize) {
    EXPECT_EQ(Call("random_set_seed", -1).real(), 0);
    // The seed reads back unsigned, so -1 becomes 4294967295.
    EXPECT_EQ(Call("random_get_seed").real(), 4294967295.0);
    Call("random_set_seed", 2101988);
    EXPECT_EQ(Call("random_get_seed").real(), 2101988);

    Val seed = Call("randomize");
    EXPECT_EQ(Call("random_get_seed").real(), seed.real());
    double drawn = Call("random", 1).real();
    // The step through uint32_t is needed because converting a double above the int32_t range
    // directly is undefined.
    Random_SetSeed(int32_t(uint32_t(seed.real())));
    EXPECT_EQ(drawn, double(Random_Next()) * kTwoToMinus32);
    EXPECT_GE(Call("randomise").real(), 0);

    // The seed mixes the clock's words: (hi + lo) ^ ((v >> 16) & 0xFFFF) ^ (lo << 16).
    EXPECT_EQ(Math_RandomizeSeed(0x0000000100020003LL), 0x00010006u);
    // In the case above hi is 1 and lo is 0x00020003: the sum 0x00020004 ^ 2 gives 0x00020006, and
    // ^ 0x00030000 (lo << 16 cut to 32 bits) gives 0x00010006. Here all terms are 0.
    EXPECT_EQ(Math_RandomizeSeed(0), 0u);
}

TEST_F(RandomBuiltins, OldVersionSelectsTheOldMixingConstant) {
    Call("random_set_seed", 5);
    EXPECT_EQ(Call("random_use_old_version", 1).real(), 0);
    std::vector<double> old;
    for (int i = 0; i < 8; ++i) old.push_back(Call("random", 1).real());
    EXPECT_EQ(Call("random_use_old_version", 0).real(), 0);
    double current = Call("random", 1).real();

    // Repeats the order of the first pass: seed, old constant, eight words, current constant,
    // ninth word.
    Random_SetSeed(5);
    Random_UseOldVersion(true);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(old[size_t(i)], double(Random_Next()) * kTwoToMinus32);
    // Also leaves the current constant selected for the tests that run later.
    Random_UseOldVersion(false);
    EXPECT_EQ(current, double(Random_Next()) * kTwoToMinus32);
}

TEST_F(RandomBuiltins, ExtremeBoundsWrapWithoutOverflow) {
    // Run under the sanitizers: no signed overflow, no division by zero.
    Val big = Call("irandom", Val::Own(test::Int64(INT64_MAX)));
    EXPECT_EQ(big.kind(), uint32_t(VALUE_REAL));
    Val all = Call("irandom_range", Val::Own(test::Int64(INT64_MIN)), Val::Own(test::Int64(INT64_MAX)));
    EXPECT_EQ(all.real(), double(INT64_MIN));  // the count wraps to 0, which draws 0
    Val minimum = Call("irandom", Val::Own(test::Int64(INT64_MIN)));
    // Only the kind is checked, since the drawn value depends on the generator's state.
    EXPECT_EQ(minimum.kind(), uint32_t(VALUE_REAL));
    // A count of 0 answers 0 and does not reach a division by it.
    EXPECT_EQ(Random_Int(0), 0u);
}
