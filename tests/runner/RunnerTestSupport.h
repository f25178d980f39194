// A compiled module of the tests' own and helpers that run the whole runner with it in a child
// process: the child works in a fresh folder, sees the executable where the test says, and its
// console files are read back after it ended.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <cstring>

#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Link.h"
#include "Files/Code/Code_Main.h"
#include "Files/Code/Code_Object.h"
#include "Files/Code/Code_Pending.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Extension/Extension_Main.h"
#include "Files/Graphics/Graphics_ShaderTable.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Sound/Audio_Group.h"
#include "Files/Sound/Audio_Internal.h"
#include "Files/Support/Support_Paths.h"
#include "Files/Runner/Runner_StartUp.h"
#include "Win32/Win32_Main.h"
#include "tests/support/TestProcess.h"

namespace runnertest {

// What the test module's code writes (standard output of the child).
inline ScriptValue* GlobalInit(CInstance* self, CInstance* other, ScriptValue* result, int32_t, ScriptValue**) {
    const bool global = self && self == Code_GlobalSelf() && other == self;
    printf("global init: self is the global object: %s\n", global ? "yes" : "no");
    fflush(stdout);
    return result;
}

inline ScriptValue* SaveFolderProbe(CInstance*, CInstance*, ScriptValue* result, int32_t, ScriptValue**) {
    printf("save folder: %s\n", GetSavePrePend().c_str());
    fflush(stdout);
    return result;
}

inline ScriptValue* EndGame(CInstance*, CInstance*, ScriptValue* result, int32_t, ScriptValue**) {
    Run_SetPendingRoom(kPendingRoomEnd);
    return result;
}

// The next game a relaunch request names (set by the test), asked for once per process.
inline std::string g_relaunchGame;
inline std::string g_relaunchExit;
inline ScriptValue* RequestRelaunch(CInstance*, CInstance*, ScriptValue* result, int32_t, ScriptValue**) {
    static bool asked = false;
    if (!asked && !g_relaunchGame.empty()) {
        asked = true;
        Runner_RequestRelaunch(g_relaunchGame, "/tmp/skarrow_relaunch_save/", g_relaunchExit);
    }
    return result;
}

inline VariableSlot g_slotScore{"score_total", 0};
inline VariableSlot g_slotLevel{"level", 1};
inline VariableSlot* g_gameVariableSlots[] = {&g_slotScore, &g_slotLevel, nullptr};
inline VariableSlot** g_variableSlots = g_gameVariableSlots;
inline FunctionSlot* g_noFunctions[] = {nullptr};
inline FunctionSlot** g_functionSlots = g_noFunctions;

inline ScriptValue* PrintSlots(CInstance*, CInstance*, ScriptValue* result, int32_t, ScriptValue**) {
    printf("variable slots:");
    for (VariableSlot** slot = g_variableSlots; *slot; ++slot) printf(" %s=%d", (*slot)->name, (*slot)->id);
    printf("\nfunction slots:");
    for (FunctionSlot** slot = g_functionSlots; *slot; ++slot) {
        const char* bound = nullptr;
        Code_Function_Get((*slot)->id, &bound, nullptr, nullptr, nullptr);
        printf(" %s=%s", (*slot)->name, bound && strcmp(bound, (*slot)->name) == 0 ? "bound" : "unbound");
    }
    printf("\n");
    fflush(stdout);
    return result;
}

// What the script object runtime left on the global object, and whether its helpers exist.
inline ScriptValue* ScriptObjectProbe(CInstance*, CInstance*, ScriptValue* result, int32_t, ScriptValue**) {
    TZObjectBase* global = Code_GlobalObject();
    const bool table = global && global->variables;
    int32_t id = -1;
    printf("script objects: member table %s, Object %s, resource %s, @@typeof@@ %s\n", table ? "yes" : "no",
           table && JS_FindOwnCell(global, "Object") ? "yes" : "no",
           table && JS_FindOwnCell(global, "resource") ? "yes" : "no",
           Code_Function_Find("@@typeof@@", &id) ? "registered" : "missing");
    fflush(stdout);
    return result;
}

// How many records the game holds of the kinds a relaunch must not carry over.
inline ScriptValue* TableProbe(CInstance*, CInstance*, ScriptValue* result, int32_t, ScriptValue**) {
    printf("tables: shaders %d, sounds %d, audio groups %d, extension packages %d\n", Shader_Count(),
           Audio_AssetCount(), AudioGroup_Count(), Extension_PackageCount());
    fflush(stdout);
    return result;
}

// Code 0 prints that it ran, 1 prints the save folder, 2 ends the game, 3 asks once for a
// relaunch, 4 prints the bound slots, 5 what the script object runtime set up, 6 the table sizes.
inline const CodeEntry kCodeTable[] = {
    {"qvl_GlobalScript_init", GlobalInit},
    {"qvl_GlobalScript_save_folder", SaveFolderProbe},
    {"qvl_GlobalScript_end", EndGame},
    {"qvl_GlobalScript_relaunch", RequestRelaunch},
    {"qvl_GlobalScript_slots", PrintSlots},
    {"qvl_GlobalScript_script_objects", ScriptObjectProbe},
    {"qvl_GlobalScript_tables", TableProbe},
};

// The data the module embeds (none while empty).
inline std::vector<uint8_t> g_embedded;

inline void FillModule(CodeLinkRecord* record) {
    record->data = g_embedded.empty() ? nullptr : g_embedded.data();
    record->dataSize = uint32_t(g_embedded.size());
    record->globalSlots = 2;
    record->instanceSlots = 2;
    record->codeCount = int32_t(sizeof kCodeTable / sizeof kCodeTable[0]);
    record->variables = g_variableSlots;
    record->functions = g_functionSlots;
    record->codeTable = kCodeTable;
    record->traceHead = TraceFrame_HeadSlot();
}

struct RunResult {
    testsupport::ChildResult child;
    std::string output;  // the "-output" file: start-up steps and the second console
    std::string debug;   // the "-debugoutput" file: the main console
};

// Runs Runner_Main in a child working in `folder` with "-headless -debugoutput D -output O" and
// the given arguments; programPath is where the child believes its executable lies, module the
// compiled module it runs (the one above unless given), afterwards what the child does once
// Runner_Main returned.
inline RunResult RunRunner(const testsupport::TempDir& folder, const std::vector<std::string>& arguments,
                           const std::string& programPath = std::string(), bool headless = true,
                           FillCodeLinkRecordFunction module = FillModule,
                           const std::function<void()>& afterwards = nullptr) {
    const std::string outputFile = folder.File("output.log");
    const std::string debugFile = folder.File("debug.log");
    RunResult result;
    result.child = testsupport::RunInChild([&] {
        if (chdir(folder.Path().c_str()) != 0) _exit(90);
        Win32_SetProgramPathForTest(programPath.empty() ? folder.File("skarrow") : programPath);
        std::vector<std::string> tokens = {"skarrow"};
        if (headless) tokens.push_back("-headless");
        tokens.insert(tokens.end(), {"-debugoutput", debugFile, "-output", outputFile});
        tokens.insert(tokens.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& token : tokens) argv.push_back(token.data());
        argv.push_back(nullptr);
        int code = Runner_Main(int(tokens.size()), argv.data(), module);
        if (afterwards) afterwards();
        fflush(stdout);
        _exit(code);
    });
    result.output = testsupport::ReadFile(outputFile);
    result.debug = testsupport::ReadFile(debugFile);
    return result;
}

// The positions of the lines in the text, in order; npos for a line that is missing or out of
// order.
inline bool LinesInOrder(const std::string& text, const std::vector<std::string>& lines, std::string* missing) {
    size_t at = 0;
    for (const std::string& line : lines) {
        size_t found = text.find(line, at);
        if (found == std::string::npos) {
            *missing = line;
            return false;
        }
        at = found + line.size();
    }
    return true;
}

}  // namespace runnertest
