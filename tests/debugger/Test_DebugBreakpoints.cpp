// Breakpoints set by the debugger stop the interpreter: the run waits in the pause loop, where
// the debugger reads the paused state and resumes it; the instruction under the breakpoint then
// runs as if nothing had happened.
#include <gtest/gtest.h>

#include <memory>

#include "Files/Code/Code_Record.h"
#include "Files/Code/Code_RunState.h"
#include "Files/Code/Code_VMBuffer.h"
#include "Files/Debugger/Debugger_Internal.h"
#include "Files/Debugger/Debugger_Link.h"
#include "Files/Run/Run_Loop.h"
#include "Files/VM/VM_Debug.h"
#include "Files/VM/VM_Exec.h"
#include "tests/debugger/DebugClient.h"
#include "tests/object/Instance_TestSupport.h"
#include "tools/writer/DataWriter_Bytecode.h"

namespace {

using debugtest::Client;
using debugtest::Reply;
using debugtest::Request;

class DebugBreakpoints : public ::testing::Test {
protected:
    void SetUp() override {
        Run_SetRunning(true);
        const int32_t port = Debug_StartServer(0, false);
        ASSERT_GT(port, 0);
        ASSERT_TRUE(client.Connect(port));
        ASSERT_TRUE(client.Handshake());
        client.Serve();
        Writer::Bytecode program = Writer::Assemble("pushi 20\npushi 22\nadd.i.i\nconv.i.v");
        code = new CCode(7, 0);
        code->bytecode = VMBuffer_Make(program.code.data(), int32_t(program.code.size()), 0, 0);
    }
    void TearDown() override {
        delete code;
        Run_SetRunning(false);
    }

    uint64_t Address(int32_t offset) const { return uint64_t(reinterpret_cast<uintptr_t>(code->bytecode->code + offset)); }

    double Run() {
        ScriptValue result;
        Value_MakeUndefined(&result);
        VM_ExecuteBuffer(code->bytecode, "probe", nullptr, nullptr, &result, 0, nullptr);
        return result.real;
    }

    test::InstanceWorld world;
    Client client{[] { Debug_Update(); }};
    CCode* code = nullptr;
};

TEST_F(DebugBreakpoints, TheRunStopsWhereTheDebuggerAskedAndResumes) {
    // One breakpoint on the addition, and two addresses that are no instruction's start.
    client.Send(Request(9).U32(3).U64(Address(8)).U32(1).U64(Address(2)).U32(1).U64(0x10).U32(1));
    client.Serve();
    ASSERT_NE(VM_BreakpointFind(code->bytecode->code + 8), nullptr);
    EXPECT_EQ(VM_BreakpointFind(code->bytecode->code + 2), nullptr);

    // Queued for the pause loop: the paused state (self, locals, globals, log...), then resume.
    client.Send(Request(11).S32(0));
    client.Send(Request(4));
    EXPECT_DOUBLE_EQ(Run(), 42.0);
    EXPECT_FALSE(Run_IsPaused());

    Reply state = client.Read();
    ASSERT_FALSE(state.Empty());
    EXPECT_EQ(state.U32(), 1u) << "paused";
    state.U32();
    state.U64();
    EXPECT_EQ(state.U64(), Address(0)) << "the code's address";
    EXPECT_EQ(state.U32(), 8u) << "the instruction under the breakpoint";
    EXPECT_EQ(state.U32(), 0u) << "no self";
    EXPECT_EQ(state.U32(), 0u) << "no other";
    EXPECT_EQ(state.U32(), 0u) << "locals switched off";
    EXPECT_EQ(state.U32(), 0u) << "no self record";
    EXPECT_EQ(state.U32(), 0xFFFFFFFFu) << "interpreter state switched off";

    // Cleared by the debugger: the next run does not stop.
    client.Send(Request(9).U32(1).U64(Address(8)).U32(0));
    client.Serve();
    EXPECT_EQ(VM_BreakpointFind(code->bytecode->code + 8), nullptr);
    EXPECT_DOUBLE_EQ(Run(), 42.0);
}

TEST_F(DebugBreakpoints, ADisconnectWhilePausedEndsThePause) {
    client.Send(Request(9).U32(1).U64(Address(8)).U32(1));
    client.Serve();
    client.Close();
    EXPECT_DOUBLE_EQ(Run(), 42.0) << "the pause loop ends when its debugger leaves";
    EXPECT_FALSE(Debug_IsConnected());
    EXPECT_EQ(VM_BreakpointFind(code->bytecode->code + 8), nullptr);
}

}  // namespace
