#include <cstring>

#include "Files/VM/VM_Debug.h"
#include "tests/vm/VM_TestSupport.h"

namespace {

// Stands in for the remote-debugger link: counts pauses and reports lines by offset (one
// instruction word a line).
class FakeDebugger : public IVMDebugger {
public:
    bool LinkOpen() override { return open; }
    void Update() override { ++updates; }
    void PauseLoop(VMState* state) override {
        pauses.push_back(state->instructionOffset);
        if (stepNext) {
            step.mode = 0;
            step.code = state->code;
            step.line = LineOf(state->code, state->instructionOffset);
            step.depth = state->frameDepth;
            stepNext = false;
        }
    }
    bool EvaluateCondition(const uint8_t*, int32_t, double* value) override {
        *value = conditionValue;
        return conditionOk;
    }
    VMStepState& Step() override { return step; }
    int32_t LineOf(const VMBuffer*, int32_t offset) override { return offset / 4; }
    bool NewFormat() override { return true; }

    bool open = true;
    bool stepNext = false;
    int updates = 0;
    double conditionValue = 1;
    bool conditionOk = true;
    std::vector<int32_t> pauses;
    VMStepState step;
};

class VMBreak : public ::testing::Test {
protected:
    void SetUp() override { VM_SetDebugger(&debugger); }
    void TearDown() override { VM_SetDebugger(nullptr); }

    // Runs the code with a breakpoint on the instruction at `at`.
    double RunWithBreakpoint(const char* program, int32_t at, const uint8_t* condition = nullptr) {
        Writer::Bytecode code = Writer::Assemble(program);
        std::unique_ptr<VMBuffer> buffer(VMBuffer_Make(code.code.data(), int32_t(code.code.size()), 4, 0));
        VM_BreakpointSet(buffer->code + at, condition ? 4 : 0, condition);
        VM_BreakpointsInstall();
        ScriptValue result;
        Value_MakeUndefined(&result);
        VM_ExecuteBuffer(buffer.get(), "watched", nullptr, nullptr, &result, 0, nullptr);
        VM_BreakpointsRemove();
        uint32_t word = 0;
        memcpy(&word, buffer->code + at, 4);
        EXPECT_EQ(word >> 24, uint32_t(0x84)) << "the instruction is back in place";
        VM_BreakpointClearAll();
        return result.real;
    }

    VMWorld world;
    FakeDebugger debugger;
};

// pushi 1 at 0, pushi 2 at 4, add at 8, conv at 12.
const char kProgram[] = "pushi 1\npushi 2\nadd.i.i\nconv.i.v";

TEST_F(VMBreak, ABreakpointStopsAndTheInstructionStillRuns) {
    EXPECT_DOUBLE_EQ(RunWithBreakpoint(kProgram, 4), 3);
    EXPECT_EQ(debugger.pauses, std::vector<int32_t>{4});
}

TEST_F(VMBreak, StepContinuesByOneInstruction) {
    debugger.stepNext = true;
    EXPECT_DOUBLE_EQ(RunWithBreakpoint(kProgram, 0), 3);
    // The breakpoint, then one stop for the step into the next line.
    EXPECT_EQ(debugger.pauses, (std::vector<int32_t>{0, 4}));
    EXPECT_EQ(debugger.step.mode, -1);
}

TEST_F(VMBreak, ConditionsDecideWhetherToStop) {
    const uint8_t condition[4] = {};
    const struct {
        double value;
        bool ok;
        size_t pauses;
    } cases[] = {{0.5, true, 0}, {0.51, true, 1}, {0, false, 1}};
    for (const auto& c : cases) {
        debugger.pauses.clear();
        debugger.conditionValue = c.value;
        debugger.conditionOk = c.ok;
        EXPECT_DOUBLE_EQ(RunWithBreakpoint(kProgram, 4, condition), 3);
        EXPECT_EQ(debugger.pauses.size(), c.pauses) << c.value;
    }
}

TEST_F(VMBreak, WithoutALinkBreaksOnlyRunTheInstruction) {
    debugger.open = false;
    EXPECT_DOUBLE_EQ(RunWithBreakpoint(kProgram, 4), 3);
    EXPECT_TRUE(debugger.pauses.empty());
    // A break word that is in the code itself, with no breakpoint behind it, is stepped over.
    EXPECT_DOUBLE_EQ(world.RunReal("pushi 1\nbreak 0\nconv.i.v"), 1);
}

// A code's dispatch list is made once, at its first run, whatever break words are in the code
// then; later runs without the debugger take the instructions, not the breaks.
TEST_F(VMBreak, TheDispatchListHoldsTheInstructionsUnderBreakWords) {
    // push.d at 0 and 16 (three words each), conv.d.v at 12 and 28, add at 32.
    Writer::Bytecode code = Writer::Assemble("push.d 2\nconv.d.v\npush.d 3\nconv.d.v\nadd.v.v");
    std::unique_ptr<VMBuffer> buffer(VMBuffer_Make(code.code.data(), int32_t(code.code.size()), 4, 0));
    const auto run = [&] {
        ScriptValue result;
        Value_MakeUndefined(&result);
        VM_ExecuteBuffer(buffer.get(), "watched", nullptr, nullptr, &result, 0, nullptr);
        EXPECT_EQ(VM_LastError(), "");
        return result.real;
    };
    // First run with the link open and a break word over the second push.
    VM_BreakpointSet(buffer->code + 16, 0, nullptr);
    VM_BreakpointsInstall();
    EXPECT_DOUBLE_EQ(run(), 5);
    EXPECT_EQ(debugger.pauses, std::vector<int32_t>{16});
    // Without the link, with and without the break word in the code.
    debugger.open = false;
    EXPECT_DOUBLE_EQ(run(), 5);
    VM_BreakpointsRemove();
    VM_BreakpointClearAll();
    EXPECT_DOUBLE_EQ(run(), 5);
    EXPECT_EQ(debugger.pauses, std::vector<int32_t>{16});
}

// Clearing breakpoints while their break words are in the code (the link closing in the middle
// of a run) gives the code its instructions back.
TEST_F(VMBreak, ClearingWhileInstalledRestoresTheCode) {
    Writer::Bytecode code = Writer::Assemble("push.d 2\nconv.d.v\npush.d 3\nconv.d.v\nadd.v.v");
    std::unique_ptr<VMBuffer> buffer(VMBuffer_Make(code.code.data(), int32_t(code.code.size()), 4, 0));
    const std::vector<uint8_t> original(buffer->code, buffer->code + buffer->length);
    for (const bool all : {false, true}) {
        VM_BreakpointSet(buffer->code + 0, 0, nullptr);
        VM_BreakpointSet(buffer->code + 16, 0, nullptr);
        VM_BreakpointsInstall();
        EXPECT_NE(std::vector<uint8_t>(buffer->code, buffer->code + buffer->length), original);
        if (all) {
            VM_BreakpointClearAll();
        } else {
            VM_BreakpointClear(buffer->code + 0);
            VM_BreakpointClear(buffer->code + 16);
        }
        EXPECT_EQ(std::vector<uint8_t>(buffer->code, buffer->code + buffer->length), original) << "all: " << all;
        VM_BreakpointsRemove();
    }
}

TEST_F(VMBreak, TheTableKeepsTheFirstEntryAndHoldsTwoHundredFiftySix) {
    std::vector<uint8_t> code(4 * 300, 0x84);
    const uint8_t a[1] = {1}, b[1] = {2};
    VM_BreakpointSet(&code[0], 1, a);
    VM_BreakpointSet(&code[0], 1, b);
    EXPECT_EQ(VM_BreakpointFind(&code[0])->condition, a);
    for (int i = 1; i < 300; ++i) VM_BreakpointSet(&code[size_t(i) * 4], 0, nullptr);
    EXPECT_NE(VM_BreakpointFind(&code[255 * 4]), nullptr);
    EXPECT_EQ(VM_BreakpointFind(&code[256 * 4]), nullptr);
    VM_BreakpointClear(&code[0]);
    EXPECT_EQ(VM_BreakpointFind(&code[0]), nullptr);
    VM_BreakpointClearAll();
    EXPECT_EQ(VM_BreakpointFind(&code[4]), nullptr);
}

}  // namespace
