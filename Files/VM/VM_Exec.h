// The bytecode interpreter: runs the instructions of a code record on a value stack of its own,
// with calls of scripts and built-ins, with-blocks over instances, and the debugger's break and
// single-step checks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Files/Code/Code_Main.h"
#include "Files/Code/Code_VMBuffer.h"
#include "Files/Code/Code_Value.h"

class CCode;
class CInstance;
class TZObjectBase;
struct JSHandlerHooks;
struct JSScriptHooks;

// One call in progress inside a run: what the caller had, restored on return.
struct VMCallFrame {
    VMBuffer* code = nullptr;
    const char* name = nullptr;
    int32_t pc = 0;
    CInstance* self = nullptr;
    CInstance* other = nullptr;
    ScriptValue* callerArguments = nullptr;
    int32_t callerArgumentCount = 0;
    TZObjectBase* locals = nullptr;  // the caller's locals object
    bool ownsLocals = false;         // the caller's run made it and frees it
    bool profiled = false;           // the call opened a profiler section
    int32_t base = 0;                 // stack depth below which the callee may not pop
    size_t environments = 0;          // with-blocks open in the caller
    std::vector<ScriptValue> arguments;  // the callee's own arguments
    TraceFrame trace{};
};

// A try block of the script object runtime: where its catch and finally blocks start (-1 for
// none), on the call frame of the given depth.
struct VMTryRecord {
    int32_t frameDepth = 0;
    int32_t catchAt = -1;
    int32_t finallyAt = -1;
};

// A with-block: the instances still to visit (last first), and who self and other were.
struct VMEnvironment {
    CInstance* savedSelf = nullptr;
    CInstance* savedOther = nullptr;
    std::vector<CInstance*> pending;
};

struct VMState {
    VMState* inner = nullptr;
    VMState* outer = nullptr;
    uint8_t* block = nullptr;  // the value stack grows down from the block's end
    // What each stack byte holds, laid out like the block: an instruction's types say how to read
    // the items it pops, and code from a data file may say wrong, so a string or value is only
    // taken where one was pushed.
    uint8_t* tags = nullptr;
    int32_t stackSize = 0;
    int32_t depth = 0;         // bytes in use
    int32_t base = 0;          // depth of the current call's first item
    // The current call's local variables (slot = id - 100000). The run frees a locals object it
    // made itself when the call ends, unless a function made in the call keeps it as its scope;
    // one supplied by the caller stays the caller's.
    TZObjectBase* locals = nullptr;
    bool ownsLocals = false;
    CInstance* self = nullptr;
    CInstance* other = nullptr;
    VMBuffer* code = nullptr;
    const char* name = "";
    int32_t pc = 0;
    int32_t cursor = 0;  // ordinal of the next instruction in the dispatch list
    VMHandler* dispatch = nullptr;    // the current code's
    const int32_t* offsetMap = nullptr;
    int32_t frameDepth = 0;
    int32_t codeLength = 0;
    int32_t instructionOffset = 0;
    bool stopped = false;  // an error ended the run
    std::vector<std::unique_ptr<VMCallFrame>> frames;
    std::vector<VMEnvironment> environments;
    TraceFrame trace{};
    std::vector<VMTryRecord> tries;  // newest last
    int32_t handlerDepth = 0;        // where a caught exception's value goes
    int32_t resumeAt = -1;           // where the handler starts

    uint8_t* Top() { return block + stackSize - depth; }
    uint8_t* TopTag() { return tags + stackSize - depth; }
};

// The two loops over a run's code from its pc to the end; the value left on top becomes the
// result. VM_Run decodes each word and makes the debugger's checks while a link is open (and
// frees the run's own locals when asked); VM_RunPredecoded takes the handlers from the code's
// dispatch list and always frees the run's own locals.
void VM_Run(VMState* state, ScriptValue* result, bool freeOwnLocals);
void VM_RunPredecoded(VMState* state, ScriptValue* result);

// Runs the code's bytecode with self and other; the value left on top becomes the result.
// `arguments` holds argc values that the caller keeps. `locals` (may be null: the run makes its
// own) is the call's locals object, `argumentsObject` (may be null) the object runtime's
// arguments object, which slot 0 of the locals holds in object mode.
void VM_ExecuteScript(CCode* code, CInstance* self, CInstance* other, ScriptValue* result, int32_t argc,
                      ScriptValue* arguments, TZObjectBase* locals = nullptr,
                      const ScriptValue* argumentsObject = nullptr);
// Runs a bare buffer (the debugger's watch programs and tests) the same way.
void VM_ExecuteBuffer(VMBuffer* buffer, const char* name, CInstance* self, CInstance* other, ScriptValue* result,
                      int32_t argc, ScriptValue* arguments);

// Runs a debugger's watch program: with a paused run, on that run's locals.
void VM_ExecuteWatch(VMBuffer* buffer, VMState* paused, CInstance* self, CInstance* other, ScriptValue* result);

// The interpreter's runtime error. While errors are caught (the debugger evaluates, or a test
// asks), the run ends quietly after the current instruction; otherwise the error is fatal.
void VM_Error(VMState* state, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The text of the last runtime error of the interpreter ("" before any).
const std::string& VM_LastError();

// The run in progress, null outside runs.
VMState* VM_CurrentState();
// The local values of a call: the slot array of its locals object (empty without one).
int32_t VM_LocalCount(const TZObjectBase* locals);
ScriptValue* VM_LocalValues(TZObjectBase* locals);
// Marks the locals objects of every run in progress for a collection of script objects.
void VM_MarkRuns(uint8_t* markBytes, int32_t length);
// Instructions executed since the last reset (the benchmark reads it).
uint64_t VM_InstructionCount();
// Branch instructions executed since the last reset (the message pump runs every 4,096th).
uint32_t VM_BranchCount();

// Clears the breakpoints and the run that takes a thrown exception.
void VM_Init();
// Runs a bytecode record (the code records' bytecode runner): a script with the arguments set
// for it, an event with none.
void VM_RunRecord(CCode* code, CInstance* self, CInstance* other, ScriptValue* result, ScriptValue* argument);
// What the script-object runtime asks of the interpreter: scripts found and run, the running
// call's locals, and its try blocks and handler search.
JSScriptHooks VM_ScriptObjectHooks();
JSHandlerHooks VM_HandlerHooks();
// The longest string a string repeat may build before it is refused as too long; the longest
// string there is by default. A fuzz harness lowers it, so that its inputs explore the
// interpreter rather than the machine's memory.
void VM_SetLongestRepeat(int64_t bytes);
// Back to the start: no run, no error, no breakpoints, no debugger.
void VM_Reset();
