// What the script object runtime needs of the interpreter and the script table: script records
// by index, and the running of a script function's code.
#include <vector>

#include "Files/Code/Code_Record.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Javascript/JS_Call.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/VM/VM_Internal.h"
#include "Files/Script/Script_Main.h"

namespace {

bool FindScript(int32_t index, void** script, void** code, int32_t* argumentCount) {
    CScript* record = Script_Get(index);
    if (!record) return false;
    *script = record;
    *code = record->code;
    *argumentCount = record->code ? record->code->arguments : 0;
    return true;
}

void RunScript(void* script, TZObjectBase* self, ScriptValue* out, TZObjectBase* locals, int argc,
               ScriptValue* args, ScriptValue* argumentsObject) {
    auto* record = static_cast<CScript*>(script);
    CInstance* instance = reinterpret_cast<CInstance*>(self);
    if (record && record->code && record->code->bytecode) {
        // Bytecode runs in the locals it was given: a closure's inside the scope it captured.
        VM_ExecuteScript(record->code, instance, instance, out, argc, args, locals, argumentsObject);
        return;
    }
    int32_t index = -1;
    for (int32_t i = 0; i < Script_Count() && index < 0; ++i)
        if (Script_Get(i) == script) index = i;
    if (index < 0) return;
    // The script consumes its arguments: it gets copies holding their own references.
    std::vector<ScriptValue> copies(size_t(argc > 0 ? argc : 0));
    for (int i = 0; i < argc; ++i) {
        Value_MakeUndefined(&copies[size_t(i)]);
        Value_CopyAssign(&copies[size_t(i)], &args[i]);
    }
    Script_Run(index, instance, instance, argc, out, copies.empty() ? nullptr : copies.data());
    for (ScriptValue& copy : copies) Value_Free(&copy);
}

// A function made now closes over the running call's locals: the run no longer frees them when
// the call ends, and the collector reclaims them once no function holds them.
TZObjectBase* CaptureLocals() {
    VMState* state = VM_CurrentState();
    if (!state) return nullptr;
    state->ownsLocals = false;
    return state->locals;
}

int32_t LocalCount() { return Code_Variable_LocalCount(); }

}  // namespace

JSScriptHooks VM_ScriptObjectHooks() {
    JSScriptHooks hooks{};
    hooks.findScript = FindScript;
    hooks.runScript = RunScript;
    hooks.captureLocals = CaptureLocals;
    hooks.localCount = LocalCount;
    return hooks;
}

// ---- try blocks and the search for a handler

namespace {

VMState* g_handler = nullptr;  // the run whose try block takes the exception being thrown

void TryHook(int32_t catchAt, int32_t finallyAt) {
    VMState* state = VM_CurrentState();
    if (!state) return;
    state->tries.push_back({state->frameDepth, catchAt, finallyAt});
}

void TryUnhook() {
    VMState* state = VM_CurrentState();
    if (state && !state->tries.empty() && state->tries.back().frameDepth == state->frameDepth) state->tries.pop_back();
}

bool HasTry(const VMState* state) {
    return !state->tries.empty() && state->tries.back().frameDepth == state->frameDepth;
}

bool FindHandler() {
    for (VMState* state = VM_CurrentState(); state; state = state->outer) {
        // Calls without a try block of their own return until one has one.
        while (state->frameDepth > 0 && !state->frames.empty() && !HasTry(state)) VM_PopFrame(state);
        state->handlerDepth = state->depth;
        if (HasTry(state)) {
            const VMTryRecord& record = state->tries.back();
            const int32_t at = record.catchAt != -1 ? record.catchAt : record.finallyAt;
            if (at != -1) {
                state->resumeAt = at;
                g_handler = state;
                return true;
            }
        }
    }
    g_handler = nullptr;
    return false;
}

void ClearHandler() { g_handler = nullptr; }

}  // namespace

bool VM_TakeException(VMState* state) {
    if (state != g_handler) return false;
    if (!state->code->InstructionStartsAt(state->resumeAt)) {
        // The try block named a place that is no instruction of its code: the exception ends
        // with the run.
        JS_SetExceptionUnwinding(false);
        JS_FinishCatch();
        VM_Error(state, "the exception handler at offset %d lies outside the code's instructions", state->resumeAt);
        return true;
    }
    // Items above the handler's position are dropped as a returning call's are.
    if (state->depth > state->handlerDepth) state->depth = state->handlerDepth;
    ScriptValue value;
    Value_MakeUndefined(&value);
    Value_CopyAssign(&value, JS_ExceptionValue());
    VM_PushValue(state, value);
    JS_SetExceptionUnwinding(false);
    VM_SetPc(state, state->resumeAt);
    return true;
}

JSHandlerHooks VM_HandlerHooks() { return {TryHook, TryUnhook, FindHandler, ClearHandler}; }

void VM_ClearExceptionHandler() { g_handler = nullptr; }
