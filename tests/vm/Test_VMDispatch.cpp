// The dispatch list of a code and the loop that runs it: which handler each instruction gets,
// the cursor that follows the pc, and the choice between the two loops.
#include <string>
#include <vector>

#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Header.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Runtime.h"
#include "Files/VM/VM_Internal.h"
#include "tests/vm/VM_TestSupport.h"

namespace {

// Handlers that only tell which one ran: slot handlers 0 to 31, the specialised ones 100 to 103.
int g_marker = -1;
template <int N>
void Marker(VMState*, uint32_t, const uint8_t*) {
    g_marker = N;
}
template <int... N>
VMDispatchHandlers Markers(std::integer_sequence<int, N...>) {
    return {{Marker<N>...}, Marker<100>, Marker<101>, Marker<102>, Marker<103>};
}
const VMDispatchHandlers kMarkers = Markers(std::make_integer_sequence<int, 32>());
constexpr int kPopLocal = 100, kConvIntToValue = 101, kCallBuiltin = 102, kCallScript = 103;

std::vector<int> ListOf(const VMBuffer& buffer, int32_t count) {
    std::vector<int> markers;
    for (int32_t i = 0; i < count; ++i) {
        buffer.dispatch[i](nullptr, 0, nullptr);
        markers.push_back(g_marker);
    }
    return markers;
}

TEST(VMDispatchList, EachInstructionGetsItsShapesHandler) {
    const struct {
        const char* program;
        int handler;
    } cases[] = {
        {"pop.v.v local 100001", kPopLocal},
        {"pop.v.v self 100001", 5},
        {"pop.d.v local 100001", 5},
        {"word 0x0555FFF9", 5},  // into a local, but without its operand
        {"conv.i.v", kConvIntToValue},
        {"conv.i.v imm=0x200", 7},  // an object-mode conversion
        {"conv.d.v", 7},
        {"call.i 99999 0", kCallBuiltin},
        {"call.i 100000 0", kCallScript},
        {"call.i 500000 0", kCallScript},
        {"call.i 499999 1", 25},  // script_execute
        {"call.i 500001 0", 25},  // an extension function
        {"call.v 0", 25},
        {"pushi 3", 4},
        {"bt next\nnext:", 23},
        {"break 0", 31},
    };
    for (const auto& c : cases) {
        Writer::Bytecode code = Writer::Assemble(c.program);
        std::unique_ptr<VMBuffer> buffer(VMBuffer_Make(code.code.data(), int32_t(code.code.size()), 4, 0));
        buffer->BuildDispatch(kMarkers);
        EXPECT_EQ(ListOf(*buffer, 1), std::vector<int>{c.handler}) << c.program;
        EXPECT_EQ(buffer->dispatch[1], nullptr) << c.program;  // the spare entry
    }
}

TEST(VMDispatchList, TheOffsetMapNamesTheInstructionOfEachStart) {
    // push.d takes three words, conv.d.v one, pushi one, add one.
    Writer::Bytecode code = Writer::Assemble("push.d 1\nconv.d.v\npushi 2\nconv.i.v\nadd.v.v");
    std::unique_ptr<VMBuffer> buffer(VMBuffer_Make(code.code.data(), int32_t(code.code.size()), 4, 0));
    buffer->BuildDispatch(kMarkers);
    EXPECT_EQ(ListOf(*buffer, 5), (std::vector<int>{0, 7, 4, kConvIntToValue, 12}));
    const int32_t starts[][2] = {{0, 0}, {3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 5}};
    for (const auto& s : starts) EXPECT_EQ(buffer->offsetMap[s[0]], s[1]) << "word " << s[0];
    for (int32_t offset : {0, 12, 16, 20, 24, 28}) EXPECT_TRUE(buffer->InstructionStartsAt(offset)) << offset;
    for (int32_t offset : {-4, 2, 4, 8, 32}) EXPECT_FALSE(buffer->InstructionStartsAt(offset)) << offset;
    // Made once: a second build keeps the list.
    VMHandler* list = buffer->dispatch;
    buffer->BuildDispatch(kMarkers);
    EXPECT_EQ(buffer->dispatch, list);
}

// Records, at each call, whether the dispatch cursor names the instruction at the pc.
int g_checks = 0;
int g_mismatches = 0;
void Where(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    VMState* state = VM_CurrentState();
    ++g_checks;
    if (!state || state->cursor != state->offsetMap[state->pc / 4]) ++g_mismatches;
    Value_MakeReal(result, 1);
}

class VMCursor : public test::VMGameTest {
protected:
    void SetUp() override {
        test::VMGameTest::SetUp();
        Code_Function_Register("vm_where", Where, 0, 0);
        g_checks = g_mismatches = 0;
    }
};
INSTANTIATE_TEST_SUITE_P(Loop, VMCursor, ::testing::Values(test::VMLoop::kPredecoded), test::VMLoopName);

TEST_P(VMCursor, FollowsBranchesCallsAndReturns) {
    ScriptValue r = RunGame({{"scr_main", Writer::Assemble(R"(
            b over            ; over an instruction with an operand
            push.d 5
            popz.d
        over:
            call.i $vm_where 0
            popz.v
            push.d 0
            conv.d.v
            pop.v.v local 100001
        top:                  ; three times round
            call.i $vm_where 0
            popz.v
            push.v local 100001
            push.d 1
            add.d.v
            dup.v 0
            pop.v.v local 100001
            push.d 3
            set.d.v lt
            bt top
            call.i 100001 0   ; falls off its end
            call.i $vm_where 0
            add.v.v
            call.i 100002 0   ; returns with ret
            call.i $vm_where 0
            add.v.v
            call.i 100003 0   ; leaves with exit
            call.i $vm_where 0
            add.v.v
            add.v.v
            add.v.v
            ret.v
        )")},
                             {"scr_end", Writer::Assemble("push.d 7\npopz.d\ncall.i $vm_where 0\npopz.v")},
                             {"scr_ret", Writer::Assemble("call.i $vm_where 0\npopz.v\npush.d 20\nconv.d.v\nret.v")},
                             {"scr_exit", Writer::Assemble("push.d 9\nconv.d.v\nexit\npush.d 9\nconv.d.v\nret.v")}});
    EXPECT_EQ(VM_LastError(), "");
    // 0 + 1 from the end of code, 20 + 1 from ret, 0 + 1 from exit.
    EXPECT_DOUBLE_EQ(r.real, 23);
    EXPECT_EQ(g_checks, 9);
    EXPECT_EQ(g_mismatches, 0);
}

// Programs run in a world through the loop of the parameter.
class VMLoops : public test::VMLoopTest {};
VM_LOOP_SUITE(VMLoops);

TEST_P(VMLoops, AnOpenDebuggerLinkRunsEveryInstructionThroughTheChecks) {
    const std::string program = "pushi 1\npushi 2\nadd.i.i\nconv.i.v";
    EXPECT_DOUBLE_EQ(world.RunReal(program), 3);
    // The decoding loop checks each of the four instructions; the dispatch list's loop none.
    EXPECT_EQ(world.link.checked, GetParam() == test::VMLoop::kDecoding ? 4 : 0);
}

TEST_P(VMLoops, ACaughtExceptionResumesWithTheCursorAtTheHandler) {
    Header_SetInfoFlags(kHeaderFlagScriptObjects);
    VM_Init();  // the interpreter's try blocks and handler search
    Code_Function_Clear();
    JS_RegisterHelperBuiltins();
    Code_Function_Register("vm_where", Where, 0, 0);
    g_checks = g_mismatches = 0;
    const auto id = [](const char* name) {
        int32_t index = -1;
        EXPECT_TRUE(Code_Function_Find(name, &index)) << name;
        return std::to_string(index);
    };
    // try { throw 5 } catch (e) { where(); e + 1 }: the catch block starts at byte 84.
    const auto program = [&](int32_t catchAt) {
        return "push.i -1\nconv.i.v\npush.i " + std::to_string(catchAt) + "\nconv.i.v\ncall.i " + id("@@try_hook@@") +
               " 2\npopz.v\npush.d 5\nconv.d.v\ncall.i " + id("@@throw@@") +
               " 1\npopz.v\npush.d 99\nconv.d.v\nb end\ncall.i " + id("@@finish_catch@@") +
               " 0\npopz.v\ncall.i " + id("vm_where") + " 0\nadd.v.v\nend:\n";
    };
    ScriptValue v = world.Run(program(84));
    EXPECT_EQ(VM_LastError(), "");
    ASSERT_EQ(Value_Kind(&v), uint32_t(VALUE_REAL));
    EXPECT_EQ(v.real, 6);
    EXPECT_EQ(g_checks, 1);
    if (GetParam() == test::VMLoop::kPredecoded) EXPECT_EQ(g_mismatches, 0);
    // A handler offset that is no instruction of the code is reported, never run.
    for (int32_t catchAt : {-8, 86, 88, 4000}) {
        VM_Reset();
        VM_Init();
        EXPECT_EQ(world.RunError(program(catchAt)),
                  "the exception handler at offset " + std::to_string(catchAt) +
                      " lies outside the code's instructions")
            << catchAt;
        EXPECT_FALSE(JS_ExceptionUnwinding());
        EXPECT_FALSE(JS_ExceptionPending());
    }
}

}  // namespace
