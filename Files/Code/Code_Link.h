// The compiled module: the game's code compiled ahead of time into C++ functions, and the tables
// through which the runner binds it to the game data file. The module fills one CodeLinkRecord
// (its descriptor); the executable's entry hands the filling function to the runner, and tests
// hand over modules of their own.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

struct TraceFrame;

// Every compiled function has the script form: events and creation code are called with no
// arguments (argc 0, args null) and a result they may ignore; scripts get their arguments as
// pointers to values and return the result pointer.
using CodeFunction = ScriptValue* (*)(CInstance* self, CInstance* other, ScriptValue* result, int32_t argc,
                                      ScriptValue** args);

// One entry of the code table, in code-index order.
struct CodeEntry {
    const char* name;  // trace name, such as "qvl_Script_scr_Mission16"
    CodeFunction function;
};

// A variable compiled code names: game variables come first with their slot number as id, then
// every built-in variable the code uses with id -1 until it is bound.
struct VariableSlot {
    const char* name;
    int32_t id;
};

// A built-in function, script or extension function compiled code calls by id (0 until bound).
struct FunctionSlot {
    const char* name;
    int32_t id;
};

// The descriptor: nine words in this order.
struct CodeLinkRecord {
    const uint8_t* data;          // the game data file embedded in the executable, or null
    uint32_t dataSize;
    int32_t globalSlots;          // value slots of the global-variables object
    int32_t instanceSlots;        // value slots of every instance
    int32_t codeCount;            // code-table entries
    VariableSlot** variables;     // null-terminated
    FunctionSlot** functions;     // null-terminated
    const CodeEntry* codeTable;
    TraceFrame** traceHead;       // the trace chain's head
};

using FillCodeLinkRecordFunction = void (*)(CodeLinkRecord* record);

// The module the runner was started with (set by Runner_Main) and the record it filled for
// this launch cycle (null before RunnerLoadGame and after GameData_Free).
void CodeLink_SetModule(FillCodeLinkRecordFunction fill);
// Allocates and fills the record of this cycle.
CodeLinkRecord* CodeLink_Fill();
const CodeLinkRecord* CodeLink_Get();
void CodeLink_Free();

// The code table entry of a code index, null outside the table.
const CodeEntry* CodeLink_Entry(int32_t codeIndex);

// Binds every variable and function slot by name once the chunks are read. An unknown function
// name ends the load as the FUNC chunk's do ("Error on load\nUnable to find function %s\n").
void CodeLink_BindSlots();
// Before the chunks: every variable slot with id -1 gets the built-in variable's index.
void CodeLink_BindBuiltinVariableSlots();

// The self and other of global code: the global-variables object.
CInstance* Code_GlobalSelf();
