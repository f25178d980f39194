// A loaded game for the object, room and script tests: a data file made by the writer, read by the
// chunk readers, and a compiled module whose code table entries call the test's own handlers.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Files/Base/GameData.h"
#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Link.h"
#include "Files/Code/Code_Record.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Code/Code_CurrentEvent.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Lists.h"
#include "Files/Code/Code_VariableList.h"
#include "Files/Option/Option_Main.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Main.h"
#include "Files/Code/Code_Pending.h"
#include "Files/Run/Run_Room.h"
#include "Files/Script/Script_Main.h"
#include "Files/Variable/Variable_Access.h"
#include "Files/Code/Code_BuiltinVariable.h"
#include "tests/code/Code_TestSupport.h"
#include "tools/writer/DataWriter.h"

namespace test {

// What a code-table entry does when it runs.
using CodeHandler = std::function<void(CInstance* self, CInstance* other, ScriptValue* result, int32_t argc,
                                       ScriptValue** args)>;

constexpr int32_t kTestCodeCount = 64;

inline std::array<CodeHandler, kTestCodeCount>& TestHandlers() {
    static std::array<CodeHandler, kTestCodeCount> handlers;
    return handlers;
}

template <int I>
ScriptValue* TestTrampoline(CInstance* self, CInstance* other, ScriptValue* result, int32_t argc, ScriptValue** args) {
    if (const CodeHandler& h = TestHandlers()[I]) h(self, other, result, argc, args);
    return result;
}

template <size_t... I>
std::array<CodeEntry, kTestCodeCount> MakeTestTable(std::index_sequence<I...>) {
    static const std::array<std::string, kTestCodeCount> names = [] {
        std::array<std::string, kTestCodeCount> n;
        for (int i = 0; i < kTestCodeCount; ++i) n[size_t(i)] = "qvl_Test_code" + std::to_string(i);
        return n;
    }();
    return {CodeEntry{names[I].c_str(), &TestTrampoline<int(I)>}...};
}

inline const CodeEntry* TestCodeTable() {
    static const std::array<CodeEntry, kTestCodeCount> table =
        MakeTestTable(std::make_index_sequence<kTestCodeCount>());
    return table.data();
}

inline void FillTestModule(CodeLinkRecord* record) {
    record->codeTable = TestCodeTable();
    record->codeCount = kTestCodeCount;
    record->globalSlots = 91;
    record->instanceSlots = 689;
}

// The game of one test. Load hands the writer's file to the chunk readers; the destructor ends the
// game and frees every table.
class LoadedGame {
public:
    LoadedGame() {
        Code_Variable_Init(91, 598, 0);
        Code_Variable_SetInstanceSlotCount(689);
        Code_Variable_SetNewLayout(true);
        Variable_CreateGlobals(689);
        Variable_ResetGlobalFlags();
        Object_InitTable();
        Room_Init();
        for (auto& h : TestHandlers()) h = nullptr;
        CodeLink_SetModule(FillTestModule);
        CodeLink_Fill();
    }

    ~LoadedGame() {
        // The handlers may point at the test's own locals, gone by now.
        for (auto& h : TestHandlers()) h = nullptr;
        Run_GameEnd();
        Run_FreeCarried();
        Room_Free();
        Instance_DeleteAll();
        ObjectLists_Free();
        Object_FreeAll();
        Script_FreeAll();
        Code_ClearArray();
        CodeLink_Free();
        GameData_Set(nullptr, 0);
        GameData_ClearFailure();
        Variable_FreeGlobals();
        TZObjectBase_FreePool();
        Instance_PendingObjectChanges().Free();
        Instance_PendingActivations().Free();
        Instance_PendingDepthChanges().Free();
        Code_Variable_Free();
        Variable_ClearBuiltins();
        CVariableList_FreeNodePool();
        Header_SetDataVersion(0);
        Header_SetMajorVersion(1);
        Code_SetInfoFlags(0);
        Option_SetFlags(0);
        Run_SetPendingRoom(kPendingRoomNone);
        for (auto& h : TestHandlers()) h = nullptr;
    }

    // Builds the file and runs the readers of GEN8 (data version, room order), SCPT, GLOB, OBJT
    // and ROOM in file order; false when a reader refused its chunk.
    bool Load(Writer::CGameDataWriter& writer) {
        writer.Header();  // the header chunk carries the room order
        bytes = writer.Build();
        GameData_Set(bytes.data(), uint32_t(bytes.size()));
        Header_SetDataVersion(writer.Header().version);
        Header_SetMajorVersion(writer.Header().major);
        bool ok = true;
        for (uint32_t at = 8; at + 8 <= bytes.size() && ok;) {
            const uint32_t size = Read_U32LE(&bytes[at + 4]);
            GameChunk chunk{Read_U32LE(&bytes[at]), &bytes[at + 8], size, at + 8};
            const std::string tag(reinterpret_cast<const char*>(&bytes[at]), 4);
            if (tag == "GEN8") ok = Room_LoadOrder(chunk);
            if (tag == "SCPT") ok = Script_Load(chunk);
            if (tag == "GLOB") ok = Script_LoadGlobalCode(chunk);
            if (tag == "OBJT") ok = Object_Load(chunk);
            if (tag == "ROOM") ok = Room_Load(chunk);
            at += 8 + size;
        }
        Room_SetLastInstanceId(writer.Header().lastInstanceId.value_or(200000));
        return ok && !GameData_HasFailed();
    }

    // Loads and prepares scripts and objects, as start-up does before the game starts.
    void LoadAndPrepare(Writer::CGameDataWriter& writer) {
        ASSERT_TRUE(Load(writer));
        ASSERT_TRUE(Script_Prepare());
        ASSERT_TRUE(Object_Prepare());
        ASSERT_TRUE(Room_Prepare());
    }

    // Code index `code` runs handler.
    static void On(int32_t code, CodeHandler handler) { TestHandlers()[size_t(code)] = std::move(handler); }

    std::vector<uint8_t> bytes;
};

// Records the events and codes that ran, one text each.
class Trace {
public:
    void Add(std::string entry) { m_entries.push_back(std::move(entry)); }
    const std::vector<std::string>& Entries() const { return m_entries; }
    std::string Joined() const {
        std::string s;
        for (const std::string& e : m_entries) s += (s.empty() ? "" : " ") + e;
        return s;
    }
    void Clear() { m_entries.clear(); }

private:
    std::vector<std::string> m_entries;
};

inline int32_t IdOf(const CInstance* instance) { return instance ? instance->id : -1; }

// A test with a game of its own written into file, script errors captured, and a trace of the
// codes that ran.
class TracedGameTest : public ::testing::Test {
protected:
    ScriptErrorCapture errors;
    LoadedGame game;
    Writer::CGameDataWriter file;
    Trace trace;

    // Code index code traces "<what> <self id>".
    void TraceCode(int32_t code, const std::string& what) {
        LoadedGame::On(code, [this, what](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
            trace.Add(what + " " + std::to_string(IdOf(self)));
        });
    }
};

}  // namespace test
