/*
 * Runs small assembled programs through the interpreter and checks how calls behave: between
 * scripts, into built-ins and extension functions, and calls that have to be refused. The game
 * cases load a list of scripts, run the first, and judge the run by its return value,
 * VM_LastError() and what callbacks left in file-level globals. A script is called as 100000 plus
 * its position in that list, so reordering the list changes the callee. Hooks for extensions, the
 * message pump and the message box outlive a run, so each case that sets one puts it back to null.
 */
#include <string>

#include "Files/Base/Timer.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Record.h"
#include "Files/Script/Script_Main.h"
#include "Files/VM/VM_Exec.h"
#include "Platform/Host.h"
#include "tests/vm/VM_TestSupport.h"

namespace {

std::string g_stack;

class VMCalls : public test::VMGameTest {
protected:
    void SetUp() override {
        test::VMGameTest::SetUp();
        Code_Function_Register(
            "vm_stack",
            [](ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
                g_stack.clear();
                // Goes from the innermost frame outwards; the built-in has a frame of its own, so
                // its name comes first.
                for (TraceFrame* f = TraceFrame_Head(); f; f = f->previous)
                    g_stack += std::string(f->name ? f->name : "?") + "(" + std::to_string(f->line) + ") ";
                Value_MakeReal(result, 5);
            },
            0, 0);
    }
};
VM_LOOP_SUITE(VMCalls);

// Subtraction makes the argument order visible: 40 and 2 give 38, swapped they would give -38.
const char kAdd[] = R"(
    pushbltn 0
    pushbltn 1
    sub.v.v        ; argument0 - argument1
    ret.v
)";

// sum(n) = n + sum(n - 1), sum(0) = 0
const char kSum[] = R"(
    pushbltn 0
    push.d 0
    set.d.v le
    bf deeper
    push.d 0
    conv.d.v
    ret.v
deeper:
    pushbltn 0
    push.d 1
    sub.d.v
    call.i 100002 1
    pushbltn 0
    add.v.v
    ret.v
)";

// Arguments are pushed last to first, so the 40 pushed last is argument 0. Scaling the first
// result by 100000 keeps both apart in one number, as the sum, 300 * 301 / 2 = 45150, stays below
// that factor.
TEST_P(VMCalls, ScriptsCallScriptsWithArgumentsAndResults) {
    ScriptValue r = RunGame({{"scr_main", Writer::Assemble(R"(
            push.d 2
            conv.d.v
            push.d 40
            conv.d.v
            call.i 100001 2
            pop.v.v global $total
            push.d 300
            conv.d.v
            call.i 100002 1
            push.v global $total
            push.d 100000
            mul.d.v
            add.v.v
            ret.v
        )")},
                             {"scr_add", Writer::Assemble(kAdd)},
                             {"scr_sum", Writer::Assemble(kSum)}});
    // 40 - 2 = 38, and the sum of 1 to 300 through 300 nested calls.
    EXPECT_DOUBLE_EQ(r.real, 38 * 100000.0 + 45150);
    EXPECT_EQ(VM_LastError(), "");
}

TEST_P(VMCalls, ScriptExecuteExitAndTheEndOfCode) {
    ScriptValue r = RunGame({{"scr_main", Writer::Assemble(R"(
            push.d 2
            conv.d.v
            push.d 40
            conv.d.v
            push.d 1
            conv.d.v
            call.i 499999 3   ; script_execute(1, 40, 2)
            call.i 100002 0   ; falls off its end: 0
            add.v.v
            call.i 100003 0   ; exit: 0
            add.v.v
            ret.v
        )")},
                             {"scr_add", Writer::Assemble(kAdd)},
                             {"scr_end", Writer::Assemble("push.d 7\npopz.d")},
                             {"scr_exit", Writer::Assemble("push.d 7\nconv.d.v\nexit\npush.d 9\nconv.d.v\nret.v")}});
    // 38 + 0 + 0. A result of 45 would mean that the 7 still on the stack at exit was taken as the
    // script's result.
    EXPECT_DOUBLE_EQ(r.real, 38);
    EXPECT_EQ(VM_LastError(), "");
}

TEST_P(VMCalls, BuiltinsByNameAndTheTraceChain) {
    ScriptValue r = RunGame({{"scr_main", Writer::Assemble("call.i 100001 0\nret.v")},
                             {"scr_inner", Writer::Assemble("call.i $vm_stack 0\nret.v")}});
    EXPECT_DOUBLE_EQ(r.real, 5);
    EXPECT_EQ(g_stack, "vm_stack(-1) scr_inner(-1) scr_main(-1) ");
}

TEST_P(VMCalls, ACallOfAMissingScriptIsReported) {
    RunGame({{"scr_main", Writer::Assemble("call.i 100009 0\nret.v")}});
    EXPECT_EQ(VM_LastError(), "call to non-existent script\n");
}

TEST_P(VMCalls, MalformedCodeIsRefusedAtLoad) {
    const char* programs[] = {"word 0xB6000010", "word 0x33000000", "word 0xC0000000"};
    for (const char* program : programs) {
        RunGame({{"scr_main", Writer::Assemble(program)}}, false);
        // The script record survives the refusal; only its bytecode is null.
        ASSERT_NE(Script_Get(0), nullptr);
        EXPECT_EQ(Script_Get(0)->GetCode()->bytecode, nullptr) << program;
        // Cleared in each round so that one program's failure does not carry over into the next
        // load.
        GameData_ClearFailure();
    }
}

// A record whose code was never checked (made other than by loading) is checked when it is
// first called, and refused.
TEST_P(VMCalls, ACallOfUnsoundCodeIsReported) {
    // Only loads, so that the second script's code can be swapped before anything runs.
    LoadGame({{"scr_main", Writer::Assemble("call.i 100001 0\nret.v")}, {"scr_cut", Writer::Assemble("pushi 1")}});
    CCode* cut = Script_Get(1)->GetCode();
    // The old buffer is freed here because the assignment below overwrites the pointer to it.
    delete cut->bytecode;
    const uint8_t bytes[] = {0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00};  // push.d without its last word
    cut->bytecode = VMBuffer_Make(bytes, int32_t(sizeof bytes), 0, 0);
    RunMain();
    EXPECT_EQ(VM_LastError(), "scr_cut: the instruction at offset 0 runs past the end of the code");
}

}  // namespace

namespace {

int32_t g_pumps = 0;

}  // namespace

TEST(VMExtensionCalls, AnExtensionFunctionGetsItsArgumentsAndGivesItsResult) {
    VMWorld world;
    // A stand-in for the packages' table: function id and the first argument in the result.
    Code_Function_SetExtensionHooks(nullptr, [](int32_t id, int32_t argc, ScriptValue* args, ScriptValue* result) {
        // Id 500003 with 4 pushed last gives 3 + 4 * 10 = 43; reversed arguments would give 93.
        Value_MakeReal(result, (id - kFunctionIdExtensionBase) + (argc > 1 ? args[0].real * 10 : -1));
        return true;
    });
    ScriptValue v = world.Run("push.d 9\nconv.d.v\npush.d 4\nconv.d.v\ncall.i 500003 2");
    // Unhooked ahead of the assertions, since a failing ASSERT leaves the test at once.
    Code_Function_SetExtensionHooks(nullptr, nullptr);
    EXPECT_EQ(VM_LastError(), "");
    ASSERT_EQ(Value_Kind(&v), uint32_t(VALUE_REAL));
    EXPECT_EQ(v.real, 43);
    // Without packages the call gives 0.
    v = world.Run("push.d 9\nconv.d.v\ncall.i 500007 1");
    EXPECT_EQ(VM_LastError(), "");
    ASSERT_EQ(Value_Kind(&v), uint32_t(VALUE_REAL));
    EXPECT_EQ(v.real, 0);
}

TEST(VMMessagePump, LongLoopsPumpEvery4096Branches) {
    VMWorld world;
    g_pumps = 0;
    Timer_SetMessagePump([] { ++g_pumps; });
    const uint32_t before = VM_BranchCount();
    world.Run(R"(
        push.d 0
        conv.d.v
        pop.v.v local 100000
    top:
        pushloc 100000
        push.d 1
        add.d.v
        dup.v 0
        pop.v.v local 100000
        push.d 10000
        set.d.v lt
        bt top
    )");
    Timer_SetMessagePump(nullptr);
    EXPECT_EQ(VM_LastError(), "");
    // The last bt, which falls through, counts as well: one branch for each of the 10000 passes.
    EXPECT_EQ(VM_BranchCount() - before, 10000u);
    // The counter is not reset for this run, so the pumps due are the multiples of 4096 it
    // crosses: two when starting from 0, three when starting from 3000.
    EXPECT_EQ(g_pumps, int32_t((before + 10000) / 4096 - before / 4096));
    EXPECT_GE(g_pumps, 2);
}

namespace {

std::string g_box;

}  // namespace

TEST_P(VMCalls, RunsNestedTooDeeplyStopWithTheStackOverflowBox) {
    // A built-in that runs script 0 again: every level is a run inside a run.
    Code_Function_Register(
        "vm_again",
        [](ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
            Script_Run(0, nullptr, nullptr, 0, result, nullptr);
        },
        0, 0);
    g_box.clear();
    Host_SetMessageBoxHandler([](const char* caption, const char* text) { g_box += std::string(caption) + "|" + text + ";"; });
    RunGame({{"scr_main", Writer::Assemble("call.i $vm_again 0\nret.v")}});
    Host_SetMessageBoxHandler(nullptr);
    // A single entry shows that the box appears once, however many nested runs are unwound.
    EXPECT_EQ(g_box, "Stack overflow...|scr_main;");
    EXPECT_EQ(VM_LastError(), "");
}
