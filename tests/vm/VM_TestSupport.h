// Runs assembled bytecode in a small world of objects and instances.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Files/Base/GameData.h"
#include "Files/Code/Code_BuiltinVariable.h"
#include "Files/Code/Code_Load.h"
#include "Files/Code/Code_Main.h"
#include "Files/Script/Script_Main.h"
#include "Files/VM/VM_Exec.h"
#include "tests/object/Game_TestSupport.h"
#include "tests/object/Instance_TestSupport.h"
#include "tools/writer/DataWriter.h"
#include "tools/writer/DataWriter_Bytecode.h"
#include "tests/vm/VM_OpenLink.h"

namespace test {

// The interpreter's two loops: the dispatch list's, taken without a debugger, and the decoding
// one, taken while a debugger link is open.
enum class VMLoop { kPredecoded, kDecoding };
inline std::string VMLoopName(const ::testing::TestParamInfo<VMLoop>& info) {
    return info.param == VMLoop::kDecoding ? "Decoding" : "Predecoded";
}

// Runs take the loop for as long as the scope lasts.
class VMLoopScope {
public:
    VMLoopScope(VMLoop loop, OpenDebuggerLink* link) : open_(loop == VMLoop::kDecoding) {
        if (open_) VM_SetDebugger(link);
    }
    ~VMLoopScope() {
        if (open_) VM_SetDebugger(nullptr);
    }

private:
    bool open_;
};

}  // namespace test

// Every test of a suite runs once through each loop.
#define VM_LOOP_SUITE(suite)                                                                                 \
    INSTANTIATE_TEST_SUITE_P(Loops, suite, ::testing::Values(test::VMLoop::kPredecoded, test::VMLoop::kDecoding), \
                             test::VMLoopName)

class VMWorld : public test::InstanceWorld {
public:
    VMWorld() { Script_SetCatchErrors(true); }
    ~VMWorld() { Script_SetCatchErrors(false); }

    // Runs the program; the value it leaves on top is the result (undefined when none).
    ScriptValue Run(const std::string& text, CInstance* self = nullptr, CInstance* other = nullptr,
                    uint16_t locals = 8) {
        Writer::Bytecode code = Writer::Assemble(text);
        std::unique_ptr<VMBuffer> buffer(VMBuffer_Make(code.code.data(), int32_t(code.code.size()), locals, 0));
        ScriptValue result;
        Value_MakeUndefined(&result);
        test::VMLoopScope scope(loop, &link);
        VM_ExecuteBuffer(buffer.get(), "test_code", self, other, &result, 0, nullptr);
        return result;
    }
    double RunReal(const std::string& text, CInstance* self = nullptr) {
        ScriptValue v = Run(text, self);
        EXPECT_EQ(Value_Kind(&v), uint32_t(VALUE_REAL)) << text;
        return v.real;
    }
    std::string RunError(const std::string& text, CInstance* self = nullptr) {
        ScriptValue v = Run(text, self);
        Value_Free(&v);
        return VM_LastError();
    }

    test::VMLoop loop = test::VMLoop::kPredecoded;  // the loop that runs the programs
    test::OpenDebuggerLink link;
};

namespace test {

// A suite of programs run in a world, through the loop of the test's parameter.
class VMLoopTest : public ::testing::TestWithParam<VMLoop> {
protected:
    VMLoopTest() { world.loop = GetParam(); }
    VMWorld world;
};

// The scripts of a writer-made game that carries bytecode, loaded as start-up loads it; the
// built-in variables argument0 and argument1 read the running script's arguments.
// Runs take the loop of the test's parameter.
class VMGameTest : public ::testing::TestWithParam<VMLoop> {
protected:
    void SetUp() override {
        Script_SetCatchErrors(true);
        Code_SetCompiled(false);
        Variable_RegisterBuiltin("argument0", [](CInstance*, int32_t, ScriptValue* out) { return Argument(0, out); },
                                 nullptr);
        Variable_RegisterBuiltin("argument1", [](CInstance*, int32_t, ScriptValue* out) { return Argument(1, out); },
                                 nullptr);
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
        LoadGame(entries, sound);
        return RunMain();
    }
    ScriptValue RunMain() {
        ScriptValue result;
        Value_MakeUndefined(&result);
        VMLoopScope scope(GetParam(), &link);
        Script_Run(0, nullptr, nullptr, 0, &result, nullptr);
        return result;
    }
    // Loads and prepares the scripts (which in object mode runs each once).
    void LoadGame(const std::vector<Writer::BytecodeEntry>& entries, bool sound = true) {
        Writer::CGameDataWriter writer;
        writer.Header().version = 16;
        writer.Header().infoFlags = infoFlags;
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
        VMLoopScope scope(GetParam(), &link);
        EXPECT_TRUE(Script_Prepare());
        // Code is checked as its records are made.
        EXPECT_EQ(GameData_HasFailed(), !sound);
    }

    LoadedGame game;
    OpenDebuggerLink link;
    uint32_t infoFlags = 0;  // of the header: the script object runtime's bit switches it on
};

}  // namespace test
