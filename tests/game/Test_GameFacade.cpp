// The façade's operators on variable references: a reference on either side of an operator, beside
// a value, a number or another reference, or under unary minus, reads the variable and applies the
// engine's rules (its arithmetic, its epsilon comparisons, its errors for text).
#include <cmath>
#include <functional>
#include <string>

#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Main.h"
#include "Game/Code/Game_Scripts.h"
#include "Game/QVL/QVL_Builtins.h"
#include "tests/game/GameTestSupport.h"

namespace {

namespace g = game::g;
using qvl::Value;
using qvl::VarRef;

// The variables are borrowed global slots: Health holds 3, Speed holds 0.5 and MaxHealth holds the
// text "abc", whatever their names suggest. The accessors return a reference rather than a number,
// so an expression such as A() + 1 goes through the reference's operators and not through plain
// C++ arithmetic.
class GameFacade : public gametest::GameTest {
protected:
    // The assignments come after Start(), so these values are the last ones written before a test
    // body runs.
    void SetUp() override {
        Start();
        A() = 3;
        B() = 0.5;
        Text() = "abc";
    }
    // Static, so that the captureless lambdas in the case tables can call it. A new reference to
    // the same slot is made at each call, which is why A() = 3 is seen by a later A().
    static VarRef A() { return qvl::Global()[g::Health]; }
    static VarRef B() { return qvl::Global()[g::Speed]; }
    static VarRef Text() { return qvl::Global()[g::MaxHealth]; }
};

TEST_F(GameFacade, ArithmeticTakesAReferenceOnEitherSide) {
    // The expected values follow from A = 3 and B = 0.5: ref / ref is 3 / 0.5 = 6, and the unary
    // minus in a sum is -3 * 0.5 + 3 = 1.5. Rows with the operands swapped catch an operator that
    // mixes up left and right.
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
        // Asserted before Real() is read, so a result of another kind stops the test with the
        // row's name.
        ASSERT_TRUE(v.IsNumber()) << c.what;
        EXPECT_DOUBLE_EQ(v.Real(), c.expected) << c.what;
    }
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GameFacade, ComparisonsTakeAReferenceOnEitherSideWithTheEnginesEpsilon) {
    // A() == 3.0000000000001 differs by about 1e-13 and must still count as equal. The last two
    // rows fix the answer for text against a number: false for both == and <.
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
    // Comparing text with a number must also stay silent: an error reported by one of the rows
    // above would show here.
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GameFacade, CompoundAssignmentsWriteBack) {
    // The steps build on one another: 3 * 4 = 12, 12 / 0.5 = 24, 24 - 20 = 4, 4 + 0.5 = 4.5. A
    // result that was not stored back would spoil the next check.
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
        // The kind on the left before the assignment decides the outcome, so each row brings its
        // own start: true += 1 stays a bool holding 2, while 3 += true becomes the real 4.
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
        // Replaces both the value and the kind left by the row before, which keeps the rows
        // independent of their order.
        A() = c.start;
        c.assign();
        const Value v = A();
        EXPECT_EQ(v.Kind(), c.kind) << c.what;
        // Reads the stored number directly, so the bool's 2 is seen as it is. The comparison is
        // exact, and infinity equals HUGE_VAL.
        EXPECT_EQ(v.Raw()->real, c.expected) << c.what;
    }
    EXPECT_EQ(errors.Take(), "");
}

// An instance's number variables and its x and y are read, compared and worked in place; every
// case gives what the engine's accessors give, read, worked by the value's operators and stored
// back: the same kind, flags and bits, the same answer of a comparison, the same position and box
// mark, from every kind the variable may hold.
TEST_F(GameFacade, QuickWaysGiveWhatTheEnginesAccessorsGive) {
    namespace v = game::v;
    CRoom* room = Room_GetCurrent();
    // Two instances of the same object at the same place: quick is worked through the reference
    // operators, slow through the accessors. Sharing one instance would let the first way's write
    // change the second way's input.
    CInstance* quick = room->CreateInstance(10, 20, game::obj::obj_Mission);
    CInstance* slow = room->CreateInstance(10, 20, game::obj::obj_Mission);
    ASSERT_TRUE(quick && slow);
    // The left operand is dis (a) and the right operand, where a reference is needed, is dis2 (b).
    const int32_t a = v::dis.Id(), b = v::dis2.Id();
    auto read = [](CInstance* i, int32_t id) {
        Value out;
        Variable_GetByIndex(i, id, kArrayNoIndex, out.Raw());
        return out;
    };
    auto write = [](CInstance* i, int32_t id, const Value& value) {
        // The cast is needed because the setter takes a non-const pointer, while the value arrives
        // as const.
        Variable_SetByIndex(i, id, kArrayNoIndex, const_cast<ScriptValue*>(value.Raw()));
    };
    // The long way of `left op= right`.
    auto work = [&](CInstance* i, int32_t id, const Value& right, void (*op)(Value&, const Value&)) {
        // The operator works on a copy, which is then stored and read again, so the result
        // includes whatever the setter does to the value on its way in.
        Value t = read(i, id);
        op(t, right);
        write(i, id, t);
        return read(i, id);
    };
    // The leading plus turns each lambda into a plain function pointer, the type work() takes.
    // These are Value's own operators, the yardstick for those of the reference.
    auto add = +[](Value& l, const Value& r) { l += r; };
    auto sub = +[](Value& l, const Value& r) { l -= r; };
    auto mul = +[](Value& l, const Value& r) { l *= r; };
    auto div = +[](Value& l, const Value& r) { l /= r; };
    // Each row gives the same operation twice. Assignments return the variable read back, and
    // comparisons wrap their bool in a Value, so one set of checks serves both sorts of row.
    const struct {
        const char* what;
        std::function<Value(qvl::Instance)> quickWay;
        std::function<Value(CInstance*)> longWay;
    } operations[] = {
        {"read", [](qvl::Instance i) { return Value(i[v::dis]); }, [&](CInstance* i) { return read(i, a); }},
        {"= 7", [](qvl::Instance i) { i[v::dis] = Value(7); return Value(i[v::dis]); },
         [&](CInstance* i) { write(i, a, Value(7)); return read(i, a); }},
        {"+= reference", [](qvl::Instance i) { i[v::dis] += i[v::dis2]; return Value(i[v::dis]); },
         [&](CInstance* i) { return work(i, a, read(i, b), add); }},
        {"-= 1", [](qvl::Instance i) { i[v::dis] -= 1; return Value(i[v::dis]); },
         [&](CInstance* i) { return work(i, a, Value(1), sub); }},
        {"*= 1.5", [](qvl::Instance i) { i[v::dis] *= 1.5; return Value(i[v::dis]); },
         [&](CInstance* i) { return work(i, a, Value(1.5), mul); }},
        {"/= value", [](qvl::Instance i) { i[v::dis] /= Value(4); return Value(i[v::dis]); },
         [&](CInstance* i) { return work(i, a, Value(4), div); }},
        {"+= bool", [](qvl::Instance i) { i[v::dis] += Value(true); return Value(i[v::dis]); },
         [&](CInstance* i) { return work(i, a, Value(true), add); }},
        {"< 3", [](qvl::Instance i) { return Value(i[v::dis] < 3); },
         [&](CInstance* i) { return Value(read(i, a) < Value(3)); }},
        {"== 2.5", [](qvl::Instance i) { return Value(i[v::dis] == 2.5); },
         [&](CInstance* i) { return Value(read(i, a) == Value(2.5)); }},
        {"3 >= reference", [](qvl::Instance i) { return Value(3 >= i[v::dis]); },
         [&](CInstance* i) { return Value(Value(3) >= read(i, a)); }},
        {"!= 0", [](qvl::Instance i) { return Value(i[v::dis] != 0); },
         [&](CInstance* i) { return Value(read(i, a) != Value(0)); }},
    };
    // Each start meets each operation. The second number lies about 1e-13 from 2.5, so == 2.5 has
    // to take the epsilon into account although the bits differ.
    const struct {
        const char* what;
        Value start;
    } starts[] = {
        {"number", Value(2.5)}, {"number within the epsilon", Value(2.5000000000001)}, {"bool", Value(true)},
        {"text", Value("t")}, {"nothing", Value()},
    };
    for (const auto& start : starts) {
        for (const auto& op : operations) {
            SCOPED_TRACE(std::string(start.what) + ", " + op.what);
            // Both instances are reset before each pair, since most operations change dis. With
            // the start 2.5, += reference gives 2.5 + 0.5 = 3 in both.
            for (CInstance* i : {quick, slow}) {
                write(i, a, start.start);
                write(i, b, Value(0.5));
            }
            const Value q = op.quickWay(qvl::Instance(quick));
            const Value l = op.longWay(slow);
            errors.Take();  // text worked by a number fails alike both ways
            // Stops here if the kinds differ, because the contents compared below mean something
            // only between values of the same kind.
            ASSERT_EQ(q.Raw()->kind, l.Raw()->kind);
            EXPECT_EQ(q.Raw()->flags, l.Raw()->flags);
            // Text is compared by its characters, since equal strings may lie at different
            // addresses. Other kinds are compared bit by bit, with no rounding allowed.
            if (q.IsString()) EXPECT_STREQ(q.Text(), l.Text());
            else EXPECT_EQ(q.Raw()->v64, l.Raw()->v64);
            // Checks the variable as well as the returned value, so a plain read or a comparison
            // that altered dis on one side would be noticed.
            const Value afterQuick = read(quick, a), afterLong = read(slow, a);
            EXPECT_EQ(afterQuick.Raw()->kind, afterLong.Raw()->kind);
            if (!afterQuick.IsString()) EXPECT_EQ(afterQuick.Raw()->v64, afterLong.Raw()->v64);
        }
    }

    // x and y: read from their fields, compared, and moved as their setters move them.
    const int32_t xId = qvl::b::x.id, yId = qvl::b::y.id;
    // The moves rely on dis2 still holding the 0.5 written by the loop above, so y -= reference
    // gives 20 - 0.5 = 19.5. Multiplying y by 1 leaves the position alone and tests whether the
    // box mark is treated alike even then. With x at 10, x < 10 sits on the boundary.
    const struct {
        const char* what;
        std::function<Value(qvl::Instance)> quickWay;
        std::function<Value(CInstance*)> longWay;
    } moves[] = {
        {"x += 0.1", [](qvl::Instance i) { i[qvl::b::x] += 0.1; return Value(i[qvl::b::x]); },
         [&](CInstance* i) { return work(i, xId, Value(0.1), add); }},
        {"y -= reference", [](qvl::Instance i) { i[qvl::b::y] -= i[v::dis2]; return Value(i[qvl::b::y]); },
         [&](CInstance* i) { return work(i, yId, read(i, b), sub); }},
        {"y *= 1", [](qvl::Instance i) { i[qvl::b::y] *= 1; return Value(i[qvl::b::y]); },
         [&](CInstance* i) { return work(i, yId, Value(1), mul); }},
        {"x /= value", [](qvl::Instance i) { i[qvl::b::x] /= Value(3); return Value(i[qvl::b::x]); },
         [&](CInstance* i) { return work(i, xId, Value(3), div); }},
        {"x += text", [](qvl::Instance i) { i[qvl::b::x] += Value("1"); return Value(i[qvl::b::x]); },
         [&](CInstance* i) { return work(i, xId, Value("1"), add); }},
        {"x < 10", [](qvl::Instance i) { return Value(i[qvl::b::x] < 10); },
         [&](CInstance* i) { return Value(read(i, xId) < Value(10)); }},
        {"20 == y", [](qvl::Instance i) { return Value(20 == i[qvl::b::y]); },
         [&](CInstance* i) { return Value(Value(20) == read(i, yId)); }},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.what);
        for (CInstance* i : {quick, slow}) {
            i->SetPosition(10, 20);
            // Cleared after SetPosition, so a mark found later comes from the move under test and
            // not from this reset.
            i->bbox_dirty = 0;
        }
        const Value q = move.quickWay(qvl::Instance(quick));
        const Value l = move.longWay(slow);
        // Drops the messages of both ways: x += text may report an error, and this loop compares
        // the outcomes, not the wording.
        errors.Take();
        ASSERT_EQ(q.Raw()->kind, l.Raw()->kind);
        EXPECT_EQ(q.Raw()->v64, l.Raw()->v64);
        // The fields are read directly, so the position is checked without going through either
        // way of reading it.
        EXPECT_EQ(quick->x, slow->x);
        EXPECT_EQ(quick->y, slow->y);
        EXPECT_EQ(quick->bbox_dirty, slow->bbox_dirty);
    }
}

// Text follows the engine's rules through the operators: joined by +, an error for the others.
TEST_F(GameFacade, TextGoesThroughTheEnginesRules) {
    const Value joined = Text() + "!";
    // Asserted first, so the characters are read only from a value that is text.
    ASSERT_TRUE(joined.IsString());
    EXPECT_EQ(std::string(joined.Text()), "abc!");
    EXPECT_EQ(errors.Take(), "");
    (void)(Text() * 2);
    // Taken right after the multiplication, whose result is discarded because only the error
    // matters; the subtraction then has its own check.
    EXPECT_NE(errors.Take(), "") << "text times a number is an error";
    (void)(Text() - A());
    EXPECT_NE(errors.Take(), "") << "text minus a reference is an error";
}

}  // namespace
