/*
 * Runs short assembled programs against instances in a test room and checks which variable each
 * push, pop or with block reaches, and what error text comes back when it reaches none. Scores are
 * set and read back directly through the variable functions, so setup and checks do not lean on
 * the instructions under test. A program's result is the value it leaves on top of the stack.
 * Tests that provoke several errors in a row call VM_Reset between them.
 */
#include "Files/Code/Code_BuiltinVariable.h"
#include "Files/Object/Instance_Class.h"
#include "tests/vm/VM_TestSupport.h"

namespace {

constexpr int32_t kScore = 100100;  // a game instance variable

class VMVariables : public test::VMLoopTest {
protected:
    static std::string Text(double d) { return std::to_string(d); }
    // The order of calls matters to the tests: the first instance made is the one that a read
    // through an object index or through all must find.
    CInstance* Make(int32_t object, double score) {
        CInstance* i = world.room->CreateInstance(0, 0, object);
        ScriptValue v;
        Value_MakeReal(&v, score);
        // 0x80000000 is INT32_MIN and stands for "no array element". The same number shows up as
        // -2147483648 in the error texts below.
        Variable_SetByIndex(i, kScore, int32_t(0x80000000u), &v);
        return i;
    }
    double Score(CInstance* i) {
        ScriptValue v;
        Value_MakeUndefined(&v);
        Variable_GetByIndex(i, kScore, int32_t(0x80000000u), &v);
        // Reads the real without looking at the kind, so this suits only scores that were stored
        // as numbers.
        return v.real;
    }
};
VM_LOOP_SUITE(VMVariables);

TEST_P(VMVariables, ReadsAndWritesByScope) {
    const int32_t obj = world.AddObject("obj_a");
    // The two scores differ so that a result alone tells which instance was reached: 1 is a, 2 is
    // b.
    CInstance* a = Make(obj, 1);
    CInstance* b = Make(obj, 2);
    // self, other, an instance id, an object index (its first instance), all (the first of the room).
    const struct {
        std::string program;
        double value;
    } reads[] = {
        {"push.v self 100100", 1},
        {"push.v other 100100", 2},
        {"push.v " + std::to_string(b->id) + " 100100", 2},
        {"push.v " + std::to_string(obj) + " 100100", 1},
        {"push.v all 100100", 1},
        {"push.i " + std::to_string(b->id) + "\npush.v stack 100100", 2},
    };
    // a is self and b is other in each run. The last program pushes the instance id first, since
    // the stack scope takes its target from there.
    for (const auto& c : reads) {
        ScriptValue v = world.Run(c.program, a, b);
        EXPECT_EQ(v.real, c.value) << c.program;
    }
    // A store to an object index reaches every instance of it.
    world.Run("push.d 7\nconv.d.v\npop.v.v " + std::to_string(obj) + " 100100", a, b);
    EXPECT_EQ(Score(a), 7);
    EXPECT_EQ(Score(b), 7);
    // pop.i.d takes the double as it is, so this store needs no conv.d.v before it. other is b, so
    // a keeps its 7.
    world.Run("push.d 9\npop.i.d other 100100", a, b);
    EXPECT_EQ(Score(b), 9);
    // Run does not report errors itself, so the error text is checked separately.
    EXPECT_EQ(VM_LastError(), "");
}

TEST_P(VMVariables, GlobalsLocalsAndArrays) {
    const int32_t obj = world.AddObject("obj_a");
    CInstance* a = Make(obj, 0);
    // RunReal also fails the test when the result is not a real, so the kind is checked along with
    // the number.
    EXPECT_DOUBLE_EQ(world.RunReal("push.d 4\nconv.d.v\npop.v.v global 100003\npushglb 100003", a), 4);
    EXPECT_DOUBLE_EQ(world.RunReal("push.d 4\nconv.d.v\npop.v.v local 100001\npushloc 100001", a), 4);
    // Scope -6 goes to self unless the variable is marked global.
    EXPECT_DOUBLE_EQ(world.RunReal("push.d 6\nconv.d.v\npop.v.v builtin 100100\npush.v self 100100", a), 6);
    // row * 32000 + column: element [1, 2] and element [0, 3] stay apart.
    EXPECT_DOUBLE_EQ(world.RunReal(R"(
        push.d 5
        conv.d.v
        push.i 32002
        pop.v.v self 100200 []
        push.d 8
        conv.d.v
        pushi 3
        pop.v.v self 100200 []
        push.i 32002
        push.v self 100200 []
        pushi 3
        push.v self 100200 []
        sub.v.v
    )",
                                   a),
                     -3);
    // pop.i.l stores a number, pop.v.l an int64.
    ScriptValue v = world.Run("push.l 3\npop.i.l self 100100\npush.v self 100100", a);
    EXPECT_EQ(Value_Kind(&v), uint32_t(VALUE_REAL));
    v = world.Run("push.l 3\npop.v.l self 100100\npush.v self 100100", a);
    EXPECT_EQ(Value_Kind(&v), uint32_t(VALUE_INT64));
    EXPECT_EQ(VM_LastError(), "");
}

TEST_P(VMVariables, BuiltinVariablesByIndex) {
    // The getter's result shows how it was called: 42 for no instance and no array index, 43 if an
    // index was passed, -1 if an instance was passed.
    Variable_RegisterBuiltin(
        "answer",
        [](CInstance* instance, int32_t index, ScriptValue* out) {
            Value_MakeReal(out, instance ? -1 : 42 + (index == int32_t(0x80000000u) ? 0 : 1));
            return true;
        },
        nullptr);
    // Relies on the variable just registered holding the last slot.
    const int32_t index = Variable_BuiltinCount() - 1;
    EXPECT_DOUBLE_EQ(world.RunReal("pushbltn " + std::to_string(index)), 42);
    // index + 1 equals the count, so it is the first number out of range. The message gives the
    // count as its max, which is why the same number appears twice.
    EXPECT_EQ(world.RunError("pushbltn " + std::to_string(index + 1)),
              "DoPushBuiltin :: variable index is out of range " + std::to_string(index + 1) + " max is " +
                  std::to_string(index + 1));
}

TEST_P(VMVariables, ErrorsOfReadsAndStores) {
    const int32_t obj = world.AddObject("obj_player");
    // Only the score is set on this instance, so reading variable 100300 from it has to fail.
    CInstance* a = Make(obj, 0);
    const struct {
        const char* program;
        const char* error;
    } cases[] = {
        {"push.v self 100300", "Variable obj_player.<unknown variable>(100300, -2147483648) not set before reading it."},
        {"pushloc 100002", "local variable <unknown variable>(100002, -2147483648) not set before reading it."},
        {"pushglb 100009", "global variable name '<unknown variable>' index (100009) not set before reading it."},
        {"push.v noone 100100", "Unable to find any instance for object index '-4' name '<undefined>'"},
        {"push.d 1\nconv.d.v\npop.v.v all 100100", "Pop :: Execution Error - Variable references invalid object (-3).<unknown variable>"},
        {"push.d 1\nconv.d.v\npop.v.v noone 100100", "Pop :: Execution Error - Variable references invalid object (-4).<unknown variable>"},
        {"push.d 1\nconv.d.v\npop.f.v self 100100", "Pop :: Execution Error - Instruction malformed"},
        {"push.f 1\npop.v.f self 100100", "Pop :: Execution Engine"},
    };
    for (const auto& c : cases) {
        // Clears the previous program's error, so that the text compared belongs to this program.
        VM_Reset();
        EXPECT_EQ(world.RunError(c.program, a), c.error) << c.program;
    }
    // With no instance in the room, reading through "all" names it.
    world.room->RemoveInstance(a);
    // The room is empty now and the run below gets no self, so "all" has nothing to fall back on.
    VM_Reset();
    EXPECT_EQ(world.RunError("push.v all 100100"), "Unable to find any instance for object index '-3' name '<undefined>'");
}

TEST_P(VMVariables, WithBlocksVisitInTheSpecifiedOrder) {
    const int32_t obj = world.AddObject("obj_a");
    // Gets no instances, for the case where the block has nothing to visit.
    const int32_t empty = world.AddObject("obj_none");
    CInstance* a = Make(obj, 1);
    CInstance* b = Make(obj, 2);
    // The body appends self's score as a digit to a global number.
    auto visit = [&](const std::string& target, CInstance* self, CInstance* other) {
        // With scores 1 and 2 the global goes 0, then 0 * 10 + 1 = 1, then 1 * 10 + 2 = 12. After
        // the block it is multiplied by 100 and self's score is added: 1201. The leading digits
        // are the order of visits and the last two show which instance is self again. Scores must
        // stay single digits for this to be readable.
        return world.RunReal(R"(
            push.d 0
            conv.d.v
            pop.v.v global 100000
            push.i )" + target + R"(
            pushenv end
        body:
            push.v global 100000
            push.d 10
            mul.d.v
            push.v self 100100
            add.v.v
            pop.v.v global 100000
        end:
            popenv body
            push.v global 100000
            push.d 100
            mul.d.v
            push.v self 100100
            add.v.v
        )",
                             self);
        (void)other;
    };
    // Two instances in order, then self (1) again after the block.
    EXPECT_DOUBLE_EQ(visit(std::to_string(obj), a, nullptr), 1201);
    // -3 is all. The room holds just these two instances, so the order is the same as through the
    // object index.
    EXPECT_DOUBLE_EQ(visit("-3", a, nullptr), 1201);
    // The third instance changes the order: visits 3, 2, 1 give 321, and self's 1 after the block
    // makes 32101.
    CInstance* c = Make(obj, 3);
    // Three or more: the last first, then back to the start.
    EXPECT_DOUBLE_EQ(visit(std::to_string(obj), a, nullptr), 32101);
    // None: the body does not run; self is back.
    EXPECT_DOUBLE_EQ(visit(std::to_string(empty), b, nullptr), 2);
    // An instance id visits that one instance: 3 * 100 + 1.
    EXPECT_DOUBLE_EQ(visit(std::to_string(c->id), a, nullptr), 301);
    // -1 is self, here b, so the body runs once on it: 2 * 100 + 2.
    EXPECT_DOUBLE_EQ(visit("-1", b, nullptr), 202);
    EXPECT_EQ(VM_LastError(), "");
    // Leaving the block at once restores self.
    EXPECT_DOUBLE_EQ(world.RunReal(R"(
        push.i -3
        pushenv end
    body:
        popenv.leave
        b after
    end:
        popenv body
    after:
        push.v self 100100
    )",
                                   b),
                     2);
    EXPECT_EQ(world.RunError("push.i -5\npushenv e\ne:\npopenv e"), "Cannot use global in with statement");
    // Without this the second check could be met by an error left from the first.
    VM_Reset();
    EXPECT_EQ(world.RunError("push.i -7\npushenv e\ne:\npopenv e"), "Cannot use local in with statement");
}

}  // namespace
