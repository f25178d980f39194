#include <string>

#include "Files/Code/Code_BuiltinVariable.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Load.h"
#include "Files/Script/Script_Main.h"
#include "Files/Variable/Variable_Access.h"
#include "Files/VM/VM_Exec.h"
#include "tests/object/Game_TestSupport.h"
#include "tools/writer/DataWriter.h"
#include "tools/writer/DataWriter_Bytecode.h"

namespace {

std::string g_stack;

// The scripts of a writer-made game that carries bytecode, loaded as start-up loads it.
class VMCalls : public ::testing::Test {
protected:
    void SetUp() override {
        Script_SetCatchErrors(true);
        Code_SetCompiled(false);
        // The arguments of the running script, as the built-in variables read them.
        Variable_RegisterBuiltin("argument0", [](CInstance*, int32_t, ScriptValue* out) { return Argument(0, out); },
                                 nullptr);
        Variable_RegisterBuiltin("argument1", [](CInstance*, int32_t, ScriptValue* out) { return Argument(1, out); },
                                 nullptr);
        Code_Function_Register(
            "vm_stack",
            [](ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
                g_stack.clear();
                for (TraceFrame* f = TraceFrame_Head(); f; f = f->previous)
                    g_stack += std::string(f->name ? f->name : "?") + "(" + std::to_string(f->line) + ") ";
                Value_MakeReal(result, 5);
            },
            0, 0);
    }
    void TearDown() override {
        Script_SetCatchErrors(false);
        Code_SetCompiled(true);
    }
    static bool Argument(int n, ScriptValue* out) {
        ScriptValue* values = nullptr;
        const int32_t count = Script_GetArguments(&values);
        if (n >= count) return false;
        Value_CopyAssign(out, &values[n]);
        return true;
    }

    // Loads the entries as scripts 0, 1, ... (script n runs code entry n) and runs script 0.
    ScriptValue RunGame(const std::vector<Writer::BytecodeEntry>& entries, bool sound = true) {
        Writer::CGameDataWriter writer;
        writer.Header().version = 16;
        for (const Writer::BytecodeEntry& e : entries) writer.Scripts().Add(e.name);
        Writer::AddBytecode(writer, entries);
        // The first pass tells the script reader how many code entries there are; it runs again
        // on the loaded copy, whose variable references it binds.
        std::vector<uint8_t> first = writer.Build();
        Code_Load(first.data(), uint32_t(first.size()), nullptr);
        game.Load(writer);
        Code_Load(game.bytes.data(), uint32_t(game.bytes.size()), nullptr);
        for (uint32_t at = 8; at + 8 <= game.bytes.size();) {
            const uint32_t size = Read_U32LE(&game.bytes[at + 4]);
            GameChunk chunk{Read_U32LE(&game.bytes[at]), &game.bytes[at + 8], size, at + 8};
            if (chunk.tag == GameData_Tag("FUNC")) Code_FunctionsLoad(chunk);
            at += 8 + size;
        }
        EXPECT_TRUE(Script_Prepare());
        // Code is checked as its records are made.
        EXPECT_EQ(GameData_HasFailed(), !sound);
        ScriptValue result;
        Value_MakeUndefined(&result);
        Script_Run(0, nullptr, nullptr, 0, &result, nullptr);
        return result;
    }

    test::LoadedGame game;
};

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

TEST_F(VMCalls, ScriptsCallScriptsWithArgumentsAndResults) {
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

TEST_F(VMCalls, ScriptExecuteExitAndTheEndOfCode) {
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
    EXPECT_DOUBLE_EQ(r.real, 38);
    EXPECT_EQ(VM_LastError(), "");
}

TEST_F(VMCalls, BuiltinsByNameAndTheTraceChain) {
    ScriptValue r = RunGame({{"scr_main", Writer::Assemble("call.i 100001 0\nret.v")},
                             {"scr_inner", Writer::Assemble("call.i $vm_stack 0\nret.v")}});
    EXPECT_DOUBLE_EQ(r.real, 5);
    EXPECT_EQ(g_stack, "vm_stack(-1) scr_inner(-1) scr_main(-1) ");
}

TEST_F(VMCalls, ACallOfAMissingScriptIsReported) {
    RunGame({{"scr_main", Writer::Assemble("call.i 100009 0\nret.v")}});
    EXPECT_EQ(VM_LastError(), "call to non-existent script\n");
}

TEST_F(VMCalls, MalformedCodeIsRefusedAtLoad) {
    const char* programs[] = {"word 0xB6000010", "word 0x33000000", "word 0xC0000000"};
    for (const char* program : programs) {
        RunGame({{"scr_main", Writer::Assemble(program)}}, false);
        ASSERT_NE(Script_Get(0), nullptr);
        EXPECT_EQ(Script_Get(0)->GetCode()->bytecode, nullptr) << program;
        GameData_ClearFailure();
    }
}

}  // namespace
