// The façade's operators on variable references: a reference on either side of an operator, beside
// a value, a number or another reference, or under unary minus, reads the variable and applies the
// engine's rules (its arithmetic, its epsilon comparisons, its errors for text).
#include <cmath>
#include <functional>
#include <string>

#include "Game/Code/Game_Scripts.h"
#include "tests/game/GameTestSupport.h"

namespace {

namespace g = game::g;
using qvl::Value;
using qvl::VarRef;

class GameFacade : public gametest::GameTest {
protected:
    void SetUp() override {
        Start();
        A() = 3;
        B() = 0.5;
        Text() = "abc";
    }
    static VarRef A() { return qvl::Global()[g::Health]; }
    static VarRef B() { return qvl::Global()[g::Speed]; }
    static VarRef Text() { return qvl::Global()[g::MaxHealth]; }
};

TEST_F(GameFacade, ArithmeticTakesAReferenceOnEitherSide) {
    const struct {
        const char* what;
        std::function<Value()> compute;
        double expected;
    } cases[] = {
        {"ref + int", [] { return A() + 1; }, 4},
        {"int + ref", [] { return 1 + A(); }, 4},
        {"double - ref", [] { return 0.25 - B(); }, -0.25},
        {"ref - ref", [] { return A() - B(); }, 2.5},
        {"ref * double", [] { return A() * 1.5; }, 4.5},
        {"int * ref", [] { return 2 * A(); }, 6},
        {"ref / ref", [] { return A() / B(); }, 6},
        {"int / ref", [] { return 6 / A(); }, 2},
        {"value + ref", [] { return Value(10) + A(); }, 13},
        {"ref - value", [] { return A() - Value(10); }, -7},
        {"unary minus", [] { return -A(); }, -3},
        {"unary minus in a sum", [] { return -A() * B() + A(); }, 1.5},
    };
    for (const auto& c : cases) {
        const Value v = c.compute();
        ASSERT_TRUE(v.IsNumber()) << c.what;
        EXPECT_DOUBLE_EQ(v.Real(), c.expected) << c.what;
    }
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GameFacade, ComparisonsTakeAReferenceOnEitherSideWithTheEnginesEpsilon) {
    const struct {
        const char* what;
        std::function<bool()> compare;
        bool expected;
    } cases[] = {
        {"ref == int", [] { return A() == 3; }, true},
        {"int == ref", [] { return 3 == A(); }, true},
        {"within the epsilon", [] { return A() == 3.0000000000001; }, true},
        {"ref != ref", [] { return A() != B(); }, true},
        {"ref == ref", [] { return A() == A(); }, true},
        {"ref < double", [] { return B() < 0.75; }, true},
        {"int < ref", [] { return 2 < A(); }, true},
        {"ref > ref", [] { return B() > A(); }, false},
        {"ref <= int", [] { return A() <= 3; }, true},
        {"double >= ref", [] { return 0.4 >= B(); }, false},
        {"text == text", [] { return Text() == "abc"; }, true},
        {"text against a number", [] { return Text() == 3; }, false},
        {"text orders against nothing", [] { return Text() < 5; }, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.compare(), c.expected) << c.what;
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GameFacade, CompoundAssignmentsWriteBack) {
    A() *= 4;
    EXPECT_TRUE(A() == 12);
    A() /= B();
    EXPECT_TRUE(A() == 24);
    A() -= 20;
    A() += B();
    EXPECT_TRUE(A() == 4.5);
    Text() += "d";
    EXPECT_TRUE(Text() == "abcd");
    EXPECT_EQ(errors.Take(), "");

    // Each leaves the kind the engine's rule leaves: a bool stays a bool, a number divides by zero
    // as the processor does.
    const struct {
        const char* what;
        Value start;
        std::function<void()> assign;
        uint32_t kind;
        double expected;
    } cases[] = {
        {"bool += number", Value(true), [] { A() += 1; }, VALUE_BOOL, 2},
        {"number += bool", Value(3), [] { A() += Value(true); }, VALUE_REAL, 4},
        {"number -= reference", Value(3), [] { A() -= B(); }, VALUE_REAL, 2.5},
        {"number /= 0", Value(3), [] { A() /= 0; }, VALUE_REAL, HUGE_VAL},
        {"number *= number", Value(3), [] { A() *= -2; }, VALUE_REAL, -6},
    };
    for (const auto& c : cases) {
        A() = c.start;
        c.assign();
        const Value v = A();
        EXPECT_EQ(v.Kind(), c.kind) << c.what;
        EXPECT_EQ(v.Raw()->real, c.expected) << c.what;
    }
    EXPECT_EQ(errors.Take(), "");
}

// Text follows the engine's rules through the operators: joined by +, an error for the others.
TEST_F(GameFacade, TextGoesThroughTheEnginesRules) {
    const Value joined = Text() + "!";
    ASSERT_TRUE(joined.IsString());
    EXPECT_EQ(std::string(joined.Text()), "abc!");
    EXPECT_EQ(errors.Take(), "");
    (void)(Text() * 2);
    EXPECT_NE(errors.Take(), "") << "text times a number is an error";
    (void)(Text() - A());
    EXPECT_NE(errors.Take(), "") << "text minus a reference is an error";
}

}  // namespace
