#include "Files/VM/VM_Exec.h"
#include "Platform/ModuleState.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "Files/Base/Timer.h"
#include "Files/Code/Code_Object.h"
#include "Files/Code/Code_Record.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Code/VM_Exec.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Script/Script_Main.h"
#include "Files/VM/VM_Debug.h"
#include "Files/VM/VM_Internal.h"
#include "Files/VM/VM_Locals.h"
#include "Platform/Host.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int32_t kStackBlock = 0x4000;
// Runs nest natively (a built-in called from bytecode runs a script, which calls the built-in
// again); past this many the native stack could run out, so the run that would go deeper is
// refused with the stack-overflow box instead.
constexpr int32_t kMostNestedRuns = 200;

struct Globals {
    VMState* current = nullptr;
    std::string lastError;
    uint64_t instructions = 0;
    uint32_t branches = 0;
    int32_t nesting = 0;  // runs in progress
};
Globals g_vm;

void DoPushImmediate(VMState* state, uint32_t word, const uint8_t*) { VM_Push(state, int32_t(int16_t(word & 0xFFFF))); }

void DoDup(VMState* state, uint32_t word, const uint8_t*) {
    const uint32_t type = (word >> 16) & 0xFF;
    if ((word >> 8) & 0xFF) {
        if (type != 5) {
            Script_Error("Argument type %d currently unhandled by DoDup swap mode", int(type));
            return;
        }
        const int32_t moved = int32_t((word >> 4) & 0xF) * 16, below = int32_t(word & 0xF) * 16;
        if (moved == 0 || below == 0) return;  // nothing trades places
        if (!VM_CanPop(state, moved + below, "dup") || !VM_WholeItems(state, 0, moved) ||
            !VM_WholeItems(state, moved, below))
            return;
        // The items trade places, their tags with them.
        for (uint8_t* top : {state->Top(), state->TopTag()}) {
            uint8_t copy[2 * 15 * 16];  // at most 15 values each side
            memcpy(copy, top, size_t(moved + below));
            memcpy(top, copy + moved, size_t(below));
            memcpy(top + below, copy, size_t(moved));
        }
        return;
    }
    const int32_t size = type <= 6 ? VM_StackSlotSize(type) : 0;
    if (size == 0) return;
    const int32_t bytes = size * int32_t((word & 0xFF) + 1);
    if (!VM_CanPop(state, bytes, "dup")) return;
    // A string or value is copied as one, so each copied item must be one.
    const uint8_t tag = type == 5 ? kStackValue : type == 6 ? kStackString : kStackPlain;
    for (int32_t at = 0; tag != kStackPlain && at < bytes; at += size)
        if (state->TopTag()[at] != tag) {
            VM_StackTypeError(state, tag);
            return;
        }
    VM_Reserve(state, bytes);
    state->depth += bytes;
    uint8_t* top = state->Top();
    memcpy(top, top + bytes, size_t(bytes));  // the originals lie just above the copies
    for (int32_t at = 0; at < bytes; at += size) {
        if (type == 5) {
            ScriptValue original, duplicate;
            memcpy(&original, top + at, sizeof original);
            Value_CopyAssign(&duplicate, &original);
            memcpy(top + at, &duplicate, sizeof duplicate);
        } else if (type == 6) {
            SharedString* text = nullptr;
            memcpy(&text, top + at, sizeof text);
            SharedString* fresh = SharedString_New(text ? text->text : nullptr);
            memcpy(top + at, &fresh, sizeof fresh);
        }
    }
    // Plain copies of any bytes are numbers: a pointer copied as one is never released twice.
    for (int32_t at = 0; at < bytes; at += size) {
        state->depth -= at;
        VM_TagTop(state, size, tag);
        state->depth += at;
    }
}

void DoPopNull(VMState* state, uint32_t word, const uint8_t*) {
    if ((word >> 24) == 0xFF) {
        VM_DoBreak(state, word);
        return;
    }
    const uint32_t type = VM_Type1(word);
    const int32_t size = VM_StackSlotSize(type);
    if (size == 0 || !VM_CanPop(state, size, "popz")) return;
    if (type == 6) {
        String_Release(VM_Pop<SharedString*>(state));
    } else if (type == 5) {
        ScriptValue v = VM_Pop<ScriptValue>(state);
        if (Value_Kind(&v) == VALUE_UNSET) JS_ThrowReferenceError("DoPopNull : Could not find variable");
        Value_Free(&v);
    } else {
        state->depth -= size;
    }
}

// Every branch counts; every 4,096th runs the window's message pump, so that a long loop keeps
// the window answering.
void CountBranch() {
    if (++g_vm.branches % 4096 == 0) Timer_RunMessagePump();
}

void DoBranch(VMState* state, uint32_t word, const uint8_t*) {
    CountBranch();
    VM_Jump(state, word);
}

void DoBranchIf(VMState* state, uint32_t word, const uint8_t*) {
    CountBranch();
    if (!VM_CanPop(state, 4, "branch")) return;
    const bool condition = VM_Pop<int32_t>(state) != 0;
    if (condition == ((word >> 24) == 0xB7)) VM_Jump(state, word);
}


constexpr VMDispatchHandlers kDispatchHandlers = {
    {VM_DoPush, VM_DoPushLocal, VM_DoPushGlobal, VM_DoPushBuiltin, DoPushImmediate, VM_DoPop, DoDup, VM_DoConv,
     VM_DoOperator, VM_DoOperator, VM_DoOperator, VM_DoOperator, VM_DoOperator, VM_DoOperator, VM_DoOperator,
     VM_DoOperator, VM_DoOperator, VM_DoNeg, VM_DoNot, VM_DoOperator, VM_DoOperator, VM_DoSet, DoBranch, DoBranchIf,
     DoBranchIf, VM_DoCall, VM_DoPushEnv, VM_DoPopEnv, VM_DoRet, VM_DoExit, DoPopNull, DoPopNull},
    VM_PopLocalFast,
    VM_ConvIntToVarFast,
    VM_CallBuiltinFast,
    VM_CallScriptFast,
};
const VMHandler* const kHandlers = kDispatchHandlers.slots;

// Ends the calls of a stopped run so that their arguments and trace frames go.
void Unwind(VMState* state) {
    while (!state->frames.empty()) VM_PopFrame(state);
    state->frameDepth = 0;
}

// After a handler: false when the run must leave its loop because an exception is being thrown
// to a handler in a run further out. An exception this run handles puts the pc at the handler.
inline bool AfterHandler(VMState* state) {
    if (!JS_ExceptionUnwinding()) return true;
    if (VM_TakeException(state)) return true;
    Unwind(state);
    return false;
}

// The end of a run's loop: the value on top becomes the result.
void TakeResult(VMState* state, ScriptValue* result) {
    if (result && !state->stopped && state->depth >= 16 && *state->TopTag() == kStackValue) {
        ScriptValue top;
        memcpy(&top, state->Top(), sizeof top);
        const uint32_t kind = Value_Kind(&top);
        if (kind <= VALUE_ITERATOR || kind == VALUE_UNSET) {
            Value_Free(result);
            *result = top;
            state->depth -= 16;
        }
    }
}

// At the end of the code: a call returns 0 (true: go on in the caller); the run itself ends.
bool ImplicitReturn(VMState* state) {
    if (state->stopped) {
        Unwind(state);
        return false;
    }
    if (state->frameDepth == 0) return false;
    VM_PopFrame(state);
    VM_PushReal(state, 0.0);
    return true;
}

}  // namespace

// The decoding loop: each word's slot names its handler, and while a debugger link is open every
// instruction passes the debugger's break and step checks first.
void VM_Run(VMState* state, ScriptValue* result, bool freeOwnLocals) {
    IVMDebugger* debugger = VM_Debugger();
    do {
        while (!state->stopped && state->pc < state->codeLength) {
            const int32_t at = state->pc;
            state->instructionOffset = at;
            uint32_t word = 0;
            memcpy(&word, state->code->code + at, 4);
            state->pc = at + 4;
            if (debugger && debugger->LinkOpen()) VM_DebugCheck(state, &word);
            g_vm.current = state;
            if (word & 0x40000000u) state->pc += VM_OperandSize(VM_Type1(word));
            kHandlers[(word >> 24) & 0x1F](state, word, state->code->code + at + 4);
            ++g_vm.instructions;
            g_vm.current = state;
            if (!AfterHandler(state)) break;
        }
    } while (ImplicitReturn(state));
    TakeResult(state, result);
    if (freeOwnLocals && state->ownsLocals) {
        VM_ReleaseLocals(state->locals, true);
        state->locals = nullptr;
    }
}

// The loop over the dispatch list: the handlers were chosen when the code was first prepared,
// and the cursor names the next one. Whatever moves the pc moves the cursor with it.
void VM_RunPredecoded(VMState* state, ScriptValue* result) {
    VM_SetPc(state, state->pc);
    do {
        while (!state->stopped && state->pc < state->codeLength) {
            const int32_t at = state->pc;
            state->instructionOffset = at;
            const uint8_t* code = state->code->code;
            uint32_t word = 0;
            memcpy(&word, code + at, 4);
            state->pc = at + VM_InstructionLength(word);
            VMHandler handler = state->dispatch[state->cursor++];
            // A break word written over an instruction after the list was made still breaks.
            if ((word >> 24) == 0xFF) handler = kHandlers[31];
            g_vm.current = state;
            handler(state, word, code + at + 4);
            ++g_vm.instructions;
            g_vm.current = state;
            if (!AfterHandler(state)) break;
        }
    } while (ImplicitReturn(state));  // the return put the cursor at the caller's pc
    TakeResult(state, result);
    if (state->ownsLocals) {
        VM_ReleaseLocals(state->locals, true);
        state->locals = nullptr;
    }
}

VMHandler VM_Handler(uint32_t slot) { return kHandlers[slot & 0x1F]; }

bool VM_Underflow(VMState* state, int32_t bytes, const char* where) {
    VM_Error(state, "%s :: Execution Error - stack underflow (%d bytes asked, %d held)", where, bytes,
             state->depth - state->base);
    return false;
}

// The stack grows by whole blocks; items keep their distance from the block's end, which is how
// every position into the stack is held, so nothing needs moving.
void VM_GrowStack(VMState* state, int32_t bytes) {
    while (state->stackSize - state->depth - bytes < kVMStackMargin) {
        const int32_t size = state->stackSize + kStackBlock;
        uint8_t* block = static_cast<uint8_t*>(MemoryManager_Alloc(uint32_t(size), "VM_Exec", 551, true));
        memcpy(block + kStackBlock, state->block, size_t(state->stackSize));
        MemoryManager_Free(state->block);
        state->block = block;
        uint8_t* tags = static_cast<uint8_t*>(MemoryManager_Alloc(uint32_t(size), "VM_Exec", 552, true));
        memcpy(tags + kStackBlock, state->tags, size_t(state->stackSize));
        MemoryManager_Free(state->tags);
        state->tags = tags;
        state->stackSize = size;
    }
}

void VM_StackTypeError(VMState* state, uint8_t wanted) {
    VM_Error(state, "Stack :: Execution Error - the instruction takes a %s where none was pushed",
             wanted == kStackString ? "string" : "value");
}

void VM_Jump(VMState* state, uint32_t word) { VM_SetPc(state, VM_BranchTarget(word, state->instructionOffset)); }

void VM_Error(VMState* state, const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    g_vm.lastError = text;
    if (Script_CatchErrors()) {
        Script_Error("%s", text);
        if (state) {
            state->stopped = true;
            state->pc = state->codeLength;
        }
        return;
    }
    Error_ShowAction(text, true);
    if (state) {
        state->stopped = true;
        state->pc = state->codeLength;
    }
    if (!Script_IsChildGame()) exit(-1);
}

const std::string& VM_LastError() { return g_vm.lastError; }
VMState* VM_CurrentState() { return g_vm.current; }
uint64_t VM_InstructionCount() { return g_vm.instructions; }
uint32_t VM_BranchCount() { return g_vm.branches; }

bool VM_BuildCode(VMBuffer* code, std::string* problem) {
    // The list is made from the code as it is without the debugger's break words, which come
    // and go while the list stays.
    const bool patched = VM_BreakpointsInstalled();
    if (patched) VM_BreakpointsRemove();
    *problem = VM_CheckCode(code->code, code->length);
    if (problem->empty()) code->BuildDispatch(kDispatchHandlers);
    if (patched) VM_BreakpointsInstall();
    return problem->empty();
}


namespace {

struct RunSetup {
    TZObjectBase* locals = nullptr;               // supplied by the caller, or null
    const ScriptValue* argumentsObject = nullptr;  // object mode: goes into slot 0 of the locals
    // False for a watch, which borrows a paused call's locals as they are and runs through the
    // decoding loop.
    bool ownCall = true;
};

void ExecuteBuffer(VMBuffer* buffer, const char* name, CInstance* self, CInstance* other, ScriptValue* result,
                   int32_t argc, ScriptValue* arguments, const RunSetup& setup) {
    if (!buffer) return;
    if (VM_TraceMode()) Console_Main().Output("script = %s\n", name ? name : "");
    if (g_vm.nesting >= kMostNestedRuns) {
        Host_ShowMessageBox("Stack overflow...", name ? name : "");
        return;
    }
    ++g_vm.nesting;
    VMState state;
    state.self = self;
    state.other = other;
    state.stackSize = kStackBlock;
    state.block = static_cast<uint8_t*>(MemoryManager_Alloc(kStackBlock, "VM_Exec", 0, true));
    state.tags = static_cast<uint8_t*>(MemoryManager_Alloc(kStackBlock, "VM_Exec", 1, true));
    state.code = buffer;  // the code a report of its check names
    state.codeLength = buffer->length;
    state.name = name ? name : "";
    if (setup.locals) {
        state.locals = setup.locals;
    } else {
        state.locals = VM_NewLocals(std::max(buffer->locals, Code_Variable_LocalCount()), nullptr);
        state.ownsLocals = true;
    }
    if (setup.ownCall) VM_SetArgumentsSlot(state.locals, setup.argumentsObject);

    ScriptValue* savedArguments = nullptr;
    const int32_t savedCount = Script_GetArguments(&savedArguments);
    Script_SetArguments(arguments, arguments ? argc : 0);
    state.outer = g_vm.current;
    if (state.outer) state.outer->inner = &state;
    g_vm.current = &state;
    TraceFrame_Push(&state.trace, state.name, -1);

    std::string problem;
    if (!VM_PrepareCode(buffer, &problem)) {
        VM_Error(&state, "%s: %s", state.name, problem.c_str());
    } else {
        VM_EnterCode(&state, buffer, 0);
        IVMDebugger* debugger = VM_Debugger();
        if (!setup.ownCall || (debugger && debugger->LinkOpen())) VM_Run(&state, result, false);
        else VM_RunPredecoded(&state, result);
    }

    TraceFrame_Pop(&state.trace);
    g_vm.current = state.outer;
    if (state.outer) state.outer->inner = nullptr;
    Script_SetArguments(savedArguments, savedCount);
    VM_ReleaseLocals(state.locals, state.ownsLocals);
    MemoryManager_Free(state.block);
    MemoryManager_Free(state.tags);
    --g_vm.nesting;
}

}  // namespace

void VM_ExecuteBuffer(VMBuffer* buffer, const char* name, CInstance* self, CInstance* other, ScriptValue* result,
                      int32_t argc, ScriptValue* arguments) {
    ExecuteBuffer(buffer, name, self, other, result, argc, arguments, RunSetup{});
}

void VM_ExecuteWatch(VMBuffer* buffer, VMState* paused, CInstance* self, CInstance* other, ScriptValue* result) {
    // A watch reads and writes the locals of the run it is paused in.
    RunSetup setup;
    if (paused) setup.locals = paused->locals;
    setup.ownCall = false;
    ExecuteBuffer(buffer, "watch", self, other, result, 0, nullptr, setup);
}

void VM_ExecuteScript(CCode* code, CInstance* self, CInstance* other, ScriptValue* result, int32_t argc,
                      ScriptValue* arguments, TZObjectBase* locals, const ScriptValue* argumentsObject) {
    if (!code) return;
    ExecuteBuffer(code->bytecode, code->name, self, other, result, argc, arguments, RunSetup{locals, argumentsObject});
}

void VM_RunRecord(CCode* code, CInstance* self, CInstance* other, ScriptValue* result, ScriptValue* argument) {
    ScriptValue* arguments = nullptr;
    const int32_t count = Script_GetArguments(&arguments);
    // Scripts run through Script_Run with their arguments set; events run with none.
    if (argument && argument == arguments) {
        VM_ExecuteScript(code, self, other, result, count, arguments);
    } else {
        VM_ExecuteScript(code, self, other, result, 0, nullptr);
    }
}

void VM_ClearExceptionHandler();

void VM_Init() {
    VM_ClearExceptionHandler();
    VM_BreakpointClearAll();
    g_vm.instructions = 0;
}

void VM_Reset() {
    g_vm = Globals{};
    VM_BreakpointClearAll();
    VM_SetDebugger(nullptr);
    VM_SetDebugStrings(nullptr);
}

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelVM, VM_Reset);
}  // namespace
