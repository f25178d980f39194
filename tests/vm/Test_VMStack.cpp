#include "Files/Code/Code_Function.h"
#include "tests/vm/VM_TestSupport.h"

namespace {

class VMStack : public test::VMLoopTest {};
VM_LOOP_SUITE(VMStack);

// Leaves the top three values as top * 100 + second * 10 + third.
const char kDigits[] = R"(
    pop.v.v local 100000
    pop.v.v local 100001
    pop.v.v local 100002
    push.v local 100000
    push.d 100
    mul.d.v
    push.v local 100001
    push.d 10
    mul.d.v
    add.v.v
    push.v local 100002
    add.v.v
)";

TEST_P(VMStack, DupAndSwapKeepGroupOrder) {
    const struct {
        const char* program;
        double digits;
    } cases[] = {
        // Pushed 3, 2, 1: the top first reads 1, 2, 3.
        {"push.d 3\nconv.d.v\npush.d 2\nconv.d.v\npush.d 1\nconv.d.v\n", 123},
        {"push.d 3\nconv.d.v\npush.d 2\nconv.d.v\npush.d 1\nconv.d.v\ndup.v 0x0112\n", 231},
        {"push.d 3\nconv.d.v\npush.d 2\nconv.d.v\npush.d 1\nconv.d.v\ndup.v 0x0121\n", 312},
        // Two values duplicated: 1, 2 becomes 1, 2, 1, 2.
        {"push.d 2\nconv.d.v\npush.d 1\nconv.d.v\ndup.v 1\n", 121},
        // The move form exchanges the top two values.
        {"push.d 3\nconv.d.v\npush.d 2\nconv.d.v\npush.d 1\nconv.d.v\npop.e.v 4 0\n", 213},
        {"push.d 3\nconv.d.v\npush.d 4\ndup.d 0\nadd.d.d\nconv.d.v\npush.d 1\nconv.d.v\n", 183},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(world.RunReal(std::string(c.program) + kDigits), c.digits) << c.program;
        EXPECT_EQ(VM_LastError(), "") << c.program;
    }
}

TEST_P(VMStack, ImmediatesAndBranches) {
    EXPECT_DOUBLE_EQ(world.RunReal("pushi 0xFFFF\nconv.i.v"), -1);
    EXPECT_DOUBLE_EQ(world.RunReal("push.e -3\nconv.i.v"), -3);
    // Counts to 10 with a backward branch and a conditional exit.
    EXPECT_DOUBLE_EQ(world.RunReal(R"(
        push.d 0
        conv.d.v
        pop.v.v local 100000
    top:
        push.v local 100000
        push.d 1
        add.d.v
        pop.v.v local 100000
        push.v local 100000
        push.d 10
        set.d.v lt
        bt top
        push.v local 100000
    )"),
                     10);
}

TEST_P(VMStack, ABranchFieldOfAllOnesGoesBackOneWord) {
    Writer::Bytecode code = Writer::Assemble("pushi 1\nword 0xB67FFFFF");
    EXPECT_EQ(VM_BranchTarget(0xB67FFFFFu, 4), 0);
    EXPECT_EQ(VM_CheckCode(code.code.data(), int32_t(code.code.size())), "");
}

TEST_P(VMStack, ArrayIndexCheck) {
    const struct {
        int32_t index;
        const char* error;
    } cases[] = {{31999, ""}, {32000, "Array index must be < 32000"}, {-1, "Array index must be positive"}};
    for (const auto& c : cases) {
        VM_Reset();
        EXPECT_EQ(world.RunError("push.i " + std::to_string(c.index) + "\nbreak 0xFFFF\npopz.i"), c.error);
    }
}

TEST_P(VMStack, EmptyStackLeavesTheResultAlone) {
    std::unique_ptr<VMBuffer> buffer(VMBuffer_Make(nullptr, 0, 0, 0));
    Writer::Bytecode code = Writer::Assemble("pushi 1\npopz.i");
    buffer.reset(VMBuffer_Make(code.code.data(), int32_t(code.code.size()), 0, 0));
    ScriptValue result;
    Value_MakeReal(&result, 77);
    VM_ExecuteBuffer(buffer.get(), "empty", nullptr, nullptr, &result, 0, nullptr);
    EXPECT_EQ(result.real, 77);
}

TEST_P(VMStack, MalformedCodeIsRefusedOrReported) {
    const struct {
        const char* program;
        const char* problem;
    } refused[] = {
        {"b out\npushi 1\nword 0x84000000\nout:", ""},
        {"word 0xB6000010", "the branch at offset 0 goes to 64, outside the code's instructions"},
        {"word 0xB6000000\nword 0xB77FFFFE", "the branch at offset 4 goes to -4, outside the code's instructions"},
        {"push.d 1\nword 0xB67FFFFF", "the branch at offset 12 goes to 8, outside the code's instructions"},
        {"word 0x33000000", "unknown opcode 0x33 at offset 0"},
        {"word 0xC0000000", "the instruction at offset 0 runs past the end of the code"},
        // Instructions whose operand flag is off but whose work reads one.
        {"word 0x80000000", "the instruction at offset 0 lacks its operand"},
        {"word 0x80070000", "the instruction at offset 0 lacks its operand"},
        {"word 0x99020000", "the instruction at offset 0 lacks its operand"},
        {"word 0x05520000", "the instruction at offset 0 lacks its operand"},
    };
    for (const auto& c : refused) {
        Writer::Bytecode code = Writer::Assemble(c.program);
        EXPECT_EQ(VM_CheckCode(code.code.data(), int32_t(code.code.size())), c.problem) << c.program;
    }
    // A run refuses such code before its first instruction.
    EXPECT_EQ(world.RunError("word 0x33000000"), "test_code: unknown opcode 0x33 at offset 0");
    // Popping more than was pushed stops the run with an error, never reads past the stack.
    const struct {
        const char* program;
        const char* error;
    } underflow[] = {
        {"add.d.d", "Operator :: Execution Error - stack underflow (8 bytes asked, 0 held)"},
        {"pushi 1\npopz.v", "popz :: Execution Error - stack underflow (16 bytes asked, 4 held)"},
        {"bt end\nend:", "branch :: Execution Error - stack underflow (4 bytes asked, 0 held)"},
        {"dup.v 0x0112", "dup :: Execution Error - stack underflow (48 bytes asked, 0 held)"},
        {"call.i 0 3", "DoCall :: Execution Error - stack underflow (48 bytes asked, 0 held)"},
    };
    Code_Function_Register("any_function", [](ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {}, -1, 0);
    for (const auto& c : underflow) {
        VM_Reset();
        EXPECT_EQ(world.RunError(c.program), c.error) << c.program;
    }
}

TEST_P(VMStack, InstructionsOfTypesTheyDoNotTakeAreReported) {
    const struct {
        const char* program;
        const char* error;
    } cases[] = {
        {"push.d 1\nconv.d.v\nword 0x99000000", "DoCall :: Execution Engine type error"},  // call.d
        {"pushi 1\nword 0x07870000", "DoConv :: Execution Error"},                           // conv to type 8
    };
    for (const auto& c : cases) {
        VM_Reset();
        EXPECT_EQ(world.RunError(c.program), c.error) << c.program;
    }
}

// The stack holds bytes; the instruction's types say how to read them. Code that reads a string
// or value where a number was pushed, or copies a string as plain bytes and then frees both
// copies, stops with an error instead of using a number as a pointer.
TEST_P(VMStack, ItemsAreReadOnlyAsTheKindTheyWerePushedAs) {
    const char* kError = "Stack :: Execution Error - the instruction takes a %s where none was pushed";
    const auto text = [&](const char* kind) {
        char out[128];
        snprintf(out, sizeof out, kError, kind);
        return std::string(out);
    };
    const struct {
        const char* program;
        const char* kind;
    } cases[] = {
        {"push.i 3\npush.i 5\nshl.s.i", "string"},
        {"push.d 1\npush.d 2\npopz.v", "value"},
        {"push.d 1\nconv.d.s\ndup.d 0\npopz.s\npopz.s", "string"},
        {"push.i 1\nconv.i.s\npush.i 2\nconv.i.s\nadd.s.s\npush.d 4\nconv.d.s\nneg.v", "value"},
        {"push.l 7\nconv.s.v", "string"},
        {"push.d 1\npush.d 2\ndup.v 0", "value"},
        {"push.i 1\nconv.i.s\npush.i 2\nadd.i.i\npopz.s", "string"},
    };
    for (const auto& c : cases) {
        VM_Reset();
        EXPECT_EQ(world.RunError(c.program), text(c.kind)) << c.program;
    }
    // Well-typed code is untouched: a string pushed, copied as a string and joined.
    ScriptValue joined = world.Run("push.i 12\nconv.i.s\ndup.s 0\nadd.s.s\nconv.s.v");
    EXPECT_STREQ(Value_Kind(&joined) == VALUE_STRING ? joined.str->text : "", "1212");
    Value_Free(&joined);
}

TEST_P(VMStack, AScopeFromTheStackNearTheTopOfTheRangeIsOnlyAnUnknownScope) {
    // A game-variable read whose scope comes off the stack: 2147482688 plus the game's base
    // wraps as 32-bit arithmetic does, to a scope no instance has.
    const std::string error = world.RunError("push.i 2147482688\nword 0xC0050000\nword 0xC0000001");
    EXPECT_NE(error, "");
}

TEST_P(VMStack, ASwapOfNoItemsChangesNothing) {
    EXPECT_EQ(world.RunReal("push.d 1\nconv.d.v\ndup.v 0x0100"), 1);
    EXPECT_EQ(VM_LastError(), "");
}

TEST_P(VMStack, ABreakWordInTheCodeIsSteppedOverWhole) {
    // A break word with the operand flag takes the operand its type gives; the run goes on
    // after it, not inside it.
    EXPECT_EQ(world.RunReal("word 0xFF500000\nword 0xC0000000\nword 0\npush.d 2\nconv.d.v"), 2);
    EXPECT_EQ(VM_LastError(), "");
}

TEST_P(VMStack, RepeatedTextsAreBounded) {
    // An empty text repeated any number of times is empty at once; a result longer than a string
    // can be is an error, not a run that grows until memory is gone.
    ScriptValue empty = world.Run("push.d 1e300\npush.s 99999\nmul.s.d\nconv.s.v");
    EXPECT_STREQ(Value_Kind(&empty) == VALUE_STRING ? empty.str->text : "?", "");
    Value_Free(&empty);
    EXPECT_EQ(world.RunError("push.d 1e12\npush.i 7\nconv.i.s\nmul.s.d"),
              "DoMul :: Execution Error - the repeated string would be too long");
    ScriptValue three = world.Run("push.d 3\npush.i 7\nconv.i.s\nmul.s.d\nconv.s.v");
    EXPECT_STREQ(Value_Kind(&three) == VALUE_STRING ? three.str->text : "", "777");
    Value_Free(&three);
}

}  // namespace
