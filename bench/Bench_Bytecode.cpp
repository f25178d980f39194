// The bytecode interpreter: a loop of additions and a loop of script calls, reported as
// instructions per second ("instructions" counter, a rate). Each runs through the loop over the
// dispatch list, as a game without a debugger runs (decoding:0), and, for comparison, through the
// decoding loop that an open debugger link selects (decoding:1).
#include <benchmark/benchmark.h>

#include <memory>

#include "Files/Base/GameData.h"
#include "Files/Code/Code_Load.h"
#include "Files/Code/Code_Record.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Script/Script_Main.h"
#include "Files/Variable/Variable_Access.h"
#include "Files/VM/VM_Exec.h"
#include "tests/vm/VM_OpenLink.h"
#include "tools/writer/DataWriter.h"
#include "tools/writer/DataWriter_Bytecode.h"

namespace {

// Counts `limit` iterations, each adding 1 to a local sum and 1 to the counter.
std::string AdditionLoop(const char* limit, const char* body) {
    return std::string(R"(
        push.d 0
        conv.d.v
        pop.v.v local 100000
        push.d 0
        conv.d.v
        pop.v.v local 100001
    top:
    )") + body + R"(
        pushloc 100001
        push.d 1
        add.d.v
        dup.v 0
        pop.v.v local 100001
        push.d )" + limit + R"(
        set.d.v lt
        bt top
        pushloc 100000
    )";
}


// Sets the link for the benchmark's loop argument, and takes it away at the end.
class LoopChoice {
public:
    explicit LoopChoice(const benchmark::State& state) { VM_SetDebugger(state.range(0) ? &link_ : nullptr); }
    ~LoopChoice() { VM_SetDebugger(nullptr); }

private:
    test::OpenDebuggerLink link_;
};

void Report(benchmark::State& state, uint64_t before) {
    state.counters["instructions"] =
        benchmark::Counter(double(VM_InstructionCount() - before), benchmark::Counter::kIsRate);
}

void BM_BytecodeAdditions(benchmark::State& state) {
    Code_Variable_Init(8, 8, 0);
    Writer::Bytecode code = Writer::Assemble(AdditionLoop("10000000", R"(
        pushloc 100000
        push.d 1
        add.d.v
        pop.v.v local 100000
    )"));
    std::unique_ptr<VMBuffer> buffer(VMBuffer_Make(code.code.data(), int32_t(code.code.size()), 4, 0));
    LoopChoice loop(state);
    const uint64_t before = VM_InstructionCount();
    for (auto _ : state) {
        ScriptValue result;
        Value_MakeUndefined(&result);
        VM_ExecuteBuffer(buffer.get(), "additions", nullptr, nullptr, &result, 0, nullptr);
        benchmark::DoNotOptimize(result.real);
    }
    Report(state, before);
}
BENCHMARK(BM_BytecodeAdditions)->ArgName("decoding")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BytecodeScriptCalls(benchmark::State& state) {
    Code_Variable_Init(8, 8, 0);
    if (!Variable_Globals()) Variable_CreateGlobals(16);
    VM_Init();
    Code_SetCompiled(false);
    Writer::CGameDataWriter writer;
    writer.Header().version = 16;
    writer.Scripts().Add("scr_loop");
    writer.Scripts().Add("scr_one");
    Writer::AddBytecode(writer, {{"scr_loop", Writer::Assemble(AdditionLoop("1000000", R"(
                                     pushloc 100000
                                     call.i 100001 0
                                     add.v.v
                                     pop.v.v local 100000
                                 )")),
                                  4},
                                 {"scr_one", Writer::Assemble("push.d 1\nconv.d.v\nret.v")}});
    static std::vector<uint8_t> bytes;
    bytes = writer.Build();
    Code_Load(bytes.data(), uint32_t(bytes.size()), nullptr);
    for (uint32_t at = 8; at + 8 <= bytes.size();) {
        const uint32_t size = Read_U32LE(&bytes[at + 4]);
        GameChunk chunk{Read_U32LE(&bytes[at]), &bytes[at + 8], size, at + 8};
        if (chunk.tag == GameData_Tag("SCPT")) Script_Load(chunk);
        at += 8 + size;
    }
    Script_Prepare();
    LoopChoice loop(state);
    const uint64_t before = VM_InstructionCount();
    for (auto _ : state) {
        ScriptValue result;
        Value_MakeUndefined(&result);
        Script_Run(0, nullptr, nullptr, 0, &result, nullptr);
        benchmark::DoNotOptimize(result.real);
    }
    Report(state, before);
    Script_FreeAll();
    Code_SetCompiled(true);
}
BENCHMARK(BM_BytecodeScriptCalls)->ArgName("decoding")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
