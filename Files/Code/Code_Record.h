// Code records: every piece of game code (an event, a script, a timeline moment, a room's or an
// instance's creation code) is a CCode. Compiled code points at its code-table entry; bytecode
// records (from a CODE chunk) carry a VM buffer that the interpreter runs.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Link.h"
#include "Files/Code/Code_Main.h"
#include "Files/Debug/Debug_Profiler.h"

struct VMBuffer;

// What a record does when executed.
constexpr int32_t kCodeKindNone = 0;
constexpr int32_t kCodeKindCode = 1;
constexpr int32_t kCodeKindFlagged = 2;  // made with flag 1
constexpr int32_t kCodeKindConstant = 3;

class CCode {
public:
    CCode(int32_t index, int32_t flag);
    virtual ~CCode();
    CCode(const CCode&) = delete;
    CCode& operator=(const CCode&) = delete;

    CCode* next = nullptr;    // the global code list
    int32_t kind = kCodeKindNone;
    int32_t word = 1;
    const char* sourceText = "";
    uint8_t state[44] = {};
    ScriptValue constant;     // returned by kind 3
    VMBuffer* bytecode = nullptr;
    VMBuffer* lineTable = nullptr;
    const char* text = "";
    const char* name = nullptr;
    int32_t index = -1;
    const CodeEntry* entry = nullptr;
    bool keepInList = false;  // set: the destructor leaves the list alone
    uint32_t newLayoutWord = 0;
    uint16_t locals = 0;
    uint16_t arguments = 0;
};

// The runner's code flags.
void Code_SetExecutionSelector(int32_t selector);  // "-oldexec" gives 0: no code runs
int32_t Code_GetExecutionSelector();
extern int32_t g_codeExecutionSelector;  // set and read through the two above
inline bool Code_Runs() { return g_codeExecutionSelector != 0; }
void Code_SetCompiled(bool compiled);               // code records bind to the code table
bool Code_IsCompiled();
void Code_SetBytecodePresent(bool present);         // a non-empty CODE chunk was read
bool Code_BytecodePresent();
void Code_SetNewVariableLayout(bool on);            // data version above 14
bool Code_NewVariableLayout();

// The global code list of records made with an index of 0 or more.
CCode* Code_ListHead();
int32_t Code_ListCount();

// The global code array of records made through Code_Add, in creation order.
int32_t Code_Add(int32_t index, int32_t flag);  // its position; 0 when the array cannot grow
CCode* Code_GetByIndex(int32_t position);
int32_t Code_ArrayCount();
// Deletes every record of the array (shutdown).
void Code_ClearArray();
// The module as at process start: the array's records deleted, the list and its count emptied
// (records still alive are forgotten, not deleted) and the flags at their defaults.
void Code_ResetRecords();

// Runs a record: kinds 1 and 2 call the compiled function (or the bytecode), kind 3 copies its
// constant into result. Nothing runs while the execution selector is 0. Always true.
bool Code_Execute(CInstance* self, CInstance* other, CCode* code, ScriptValue* result, ScriptValue* argument);
// Code_Execute, with the common case inline: compiled code run for a result, outside a profiled
// frame.
inline bool Code_Run(CInstance* self, CInstance* other, CCode* code, ScriptValue* result, ScriptValue* argument) {
    if (!code || !result || !code->entry || !code->entry->function || Profiler_Profiling() ||
        (code->kind != kCodeKindCode && code->kind != kCodeKindFlagged) || !Code_Runs())
        return Code_Execute(self, other, code, result, argument);
    Script_ClearErrorPending();
    code->entry->function(self, other, result, 0, nullptr);
    return true;
}
bool Code_ExecuteValue(CInstance* self, CInstance* other, CCode* code, ScriptValue* result, ScriptValue* argument);
