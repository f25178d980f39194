// Calls, returns and with-blocks of the interpreter.
#include <algorithm>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Record.h"
#include "Files/Code/VM_Exec.h"
#include "Files/Javascript/JS_Call.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Helpers.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Instance_Iterator.h"
#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Object.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Script/Script_Main.h"
#include "Files/VM/VM_Internal.h"
#include "Files/VM/VM_Locals.h"

namespace {

// Call ids from here on name scripts by index: id 100005 is script 5. Smaller ids are built-in
// functions.
constexpr int32_t kScriptBase = 100000;

// Takes n argument values off the stack, the top one first.
bool TakeArguments(VMState* state, int32_t n, std::vector<ScriptValue>* out) {
    // The whole size is checked before the first pop, so a short stack is left as it was. Each
    // value takes 16 bytes: 3 arguments need 48.
    if (!VM_CanPop(state, n * 16, "DoCall")) return false;
    out->resize(size_t(n));
    for (int32_t i = 0; i < n; ++i) (*out)[size_t(i)] = VM_Pop<ScriptValue>(state);
    return true;
}

// Frees the values but keeps the vector's length, so the elements must not be read as arguments
// afterwards.
void ReleaseAll(std::vector<ScriptValue>* values) {
    for (ScriptValue& v : *values) Value_Free(&v);
}

void CallBuiltin(VMState* state, int32_t index, int32_t n) {
    if (index < 0 || index >= Code_Function_Count()) {
        VM_Error(state, "DoCall :: built-in function index %d is out of range", index);
        return;
    }
    std::vector<ScriptValue> args;
    if (!TakeArguments(state, n, &args)) return;
    // The built-in takes pointers into args, so args must not grow or shrink until the call is
    // over.
    std::vector<ScriptValue*> pointers;
    for (ScriptValue& v : args) pointers.push_back(&v);
    const char* name = nullptr;
    BuiltinFunctionPtr function = nullptr;
    int32_t argc = 0;
    uint8_t flag = 0;
    // Only the name is used below, for the trace frame; the call itself goes by index.
    Code_Function_Get(index, &name, &function, &argc, &flag);
    ProfileScope profile(0, uint32_t(index));
    TraceFrame frame{};
    TraceFrame_Push(&frame, name, -1);
    ScriptValue result;
    // Preset, so a built-in that writes no result returns 0.
    Value_MakeReal(&result, 0.0);
    Builtin_CallByIndex(state->self, state->other, &result, n, index, pointers.data());
    // The trace frame is a local variable, so it has to be unlinked before this function returns.
    TraceFrame_Pop(&frame);
    ReleaseAll(&args);
    VM_PushValue(state, result);
}

// An extension function: its package's native routine, through the table the packages install.
void CallExtension(VMState* state, int32_t id, int32_t n) {
    std::vector<ScriptValue> args;
    if (!TakeArguments(state, n, &args)) return;
    // The routine gets bitwise copies (the arguments stay ours); an id that no package defines
    // gives 0.
    std::vector<ScriptValue> copies(args);
    ScriptValue result;
    Value_MakeReal(&result, 0.0);
    // The result starts as real 0, and a call without arguments passes a null array.
    Code_Function_CallExtension(id, n, copies.empty() ? nullptr : copies.data(), &result);
    ReleaseAll(&args);
    VM_PushValue(state, result);
}

// Calls a script's code with the n arguments on the stack. `locals` (null: a new one) is the
// callee's locals object, `argumentsObject` its arguments object in object mode.
void CallScript(VMState* state, CCode* code, const char* name, int32_t n, TZObjectBase* locals = nullptr,
                const ScriptValue* argumentsObject = nullptr) {
    std::vector<ScriptValue> args;
    if (!TakeArguments(state, n, &args)) return;
    // A script without code still counts as a call: its arguments are consumed and 0 is pushed, so
    // the caller finds a result as usual.
    if (!code || !code->bytecode || code->bytecode->length <= 0) {
        ReleaseAll(&args);
        VM_PushReal(state, 0.0);
        return;
    }
    std::string problem;
    // Done before any caller state is saved or changed. On failure no frame has been pushed, which
    // CallValue detects by the frame count.
    if (!VM_PrepareCode(code->bytecode, &problem)) {
        ReleaseAll(&args);
        VM_Error(state, "%s: %s", name ? name : "", problem.c_str());
        return;
    }
    if (VM_TraceMode()) Console_Main().Output("script call = %s\n", name ? name : "");
    // The frame holds what VM_PopFrame needs to put the caller back. Any state field that a call
    // changes and the caller relies on needs a place here and a restore there.
    auto frame = std::make_unique<VMCallFrame>();
    frame->code = state->code;
    frame->name = state->name;
    frame->pc = state->pc;
    frame->self = state->self;
    frame->other = state->other;
    frame->callerArgumentCount = Script_GetArguments(&frame->callerArguments);
    frame->locals = state->locals;
    frame->ownsLocals = state->ownsLocals;
    frame->base = state->base;
    // With-blocks above this count belong to the callee. VM_PopFrame drops those still open, and
    // VM_DoPopEnv refuses to close any below it.
    frame->environments = state->environments.size();
    // The frame owns the arguments for the length of the call. It lives on the heap, so the
    // pointer given to Script_SetArguments stays good when the unique_ptr moves into
    // state->frames.
    frame->arguments = std::move(args);

    // From here the state describes the callee. Nothing of it has run when CallScript returns; the
    // interpreter carries on at offset 0, and VM_DoRet or VM_DoExit pushes the result later.
    VM_EnterCode(state, code->bytecode, 0);
    state->name = code->name ? code->name : "";
    // The arguments are already off the stack, so this marks where the callee's own values begin
    // and where the depth returns to when the call ends.
    state->base = state->depth;
    // Locals passed in start as not owned; CallValue claims them once it sees that the frame
    // exists.
    state->ownsLocals = locals == nullptr;
    state->locals = locals ? locals : VM_NewLocals(code->bytecode->locals, nullptr);
    VM_SetArgumentsSlot(state->locals, argumentsObject);
    Script_SetArguments(frame->arguments.data(), n);
    TraceFrame_Push(&frame->trace, state->name, -1);
    // Remembered per call, because profiling may be switched on or off before the call returns.
    frame->profiled = Profiler_Profiling();
    if (frame->profiled) Profiler::Begin(1, uint32_t(code->index));
    state->frames.push_back(std::move(frame));
    ++state->frameDepth;
}

void CallScriptByIndex(VMState* state, int32_t index, int32_t n) {
    CScript* script = Script_Get(index);
    if (!script) {
        VM_Error(state, "call to non-existent script\n");
        return;
    }
    CallScript(state, script->GetCode(), Script_GetName(index), n);
}

// The this object of a callv: pointers and objects as they are, anything else converted.
TZObjectBase* ThisObject(VMState* state, const ScriptValue& value) {
    const uint32_t kind = Value_Kind(&value);
    if (kind == VALUE_OBJECT || kind == VALUE_PTR) return static_cast<TZObjectBase*>(value.ptr);
    ScriptValue object;
    Value_MakeUndefined(&object);
    // A nonzero return means the value could not be converted.
    if (F_JS_ToObject(&object, &value) != 0) {
        VM_Error(state, "could not convert rvalue of kind=%d to object", int(kind));
        return nullptr;
    }
    return object.obj;
}

// callv: the callee on top, the this-value below it, then the n arguments.
void CallValue(VMState* state, int32_t n) {
    if (!VM_CanPop(state, 16, "DoCall")) return;
    ScriptValue callee = VM_Pop<ScriptValue>(state);
    if (Value_Kind(&callee) != VALUE_OBJECT || !callee.obj) {
        if (Value_Kind(&callee) == VALUE_UNSET) JS_ThrowReferenceError("Invalid callv target");
        Value_Free(&callee);
        return;
    }
    TZObjectBase* function = callee.obj;
    bool isScript = false, isNative = false;
    // The flags tell whether the member exists, apart from its pointer. A function whose pointer
    // is null is still callable: a null script record gives 0, a null routine gives undefined.
    void* script = JS_MemberPointer(function, "[[Call_Script]]", &isScript);
    void* routine = JS_MemberPointer(function, "[[Call_Cpp]]", &isNative);
    if (!isScript && !isNative) {
        JS_ThrowTypeError("Invalid callv target #1");
        return;
    }
    if (!VM_CanPop(state, 16, "DoCall")) return;
    ScriptValue thisValue = VM_Pop<ScriptValue>(state);
    TZObjectBase* self = ThisObject(state, thisValue);
    Value_Free(&thisValue);
    // The stop flag decides, not a null self: ThisObject passes a null pointer value through
    // unchanged.
    if (state->stopped) return;
    if (isScript) {
        auto* record = static_cast<CScript*>(script);
        // The callee's locals sit inside the scope that the function closed over.
        ScriptValue* scopeValue = JS_FindMember(function, "[[Scope]]");
        TZObjectBase* scope = scopeValue && Value_Kind(scopeValue) == VALUE_OBJECT ? scopeValue->obj : nullptr;
        CCode* code = record ? record->code : nullptr;
        // Handled before the locals and the arguments object are built, since no frame would be
        // pushed to take them over. CallScript consumes the arguments and pushes 0.
        if (!code || !code->bytecode || code->bytecode->length <= 0) {
            CallScript(state, code, record ? record->name : nullptr, n);
            return;
        }
        if (!VM_CanPop(state, n * 16, "DoCall")) return;
        // The arguments object copies the arguments, which still sit on the stack (the first on top).
        std::vector<ScriptValue> view(static_cast<size_t>(n));
        // Bitwise views that are not freed here, because CallScript still pops and owns the real
        // values. With n = 2 the first is read at Top() and the second 16 bytes further.
        for (int32_t i = 0; i < n; ++i) memcpy(&view[size_t(i)], state->Top() + 16 * i, 16);
        ScriptValue arguments;
        Value_MakeUndefined(&arguments);
        JS_CreateArgumentsObject(&arguments, function, n, view.empty() ? nullptr : view.data(), false);
        TZObjectBase* locals = VM_NewLocals(code->bytecode->locals, scope);
        // CallScript returns nothing, so a grown frame count is the sign that the callee was
        // entered.
        const size_t depth = state->frames.size();
        CallScript(state, code, record->name, n, locals, &arguments);
        if (state->frames.size() > depth) {
            // The run made these locals: they go when the call returns, unless captured.
            state->ownsLocals = true;
            // The callee runs with the this object as self; the frame restores the caller's.
            state->self = reinterpret_cast<CInstance*>(self);
        } else {
            // The callee was not entered, so no frame will ever release these locals.
            VM_ReleaseLocals(locals, true);
        }
        return;
    }
    std::vector<ScriptValue> args;
    if (!TakeArguments(state, n, &args)) return;
    ScriptValue result;
    // A native routine that writes no result gives undefined, where a built-in called by index
    // gives 0.
    Value_MakeUndefined(&result);
    if (routine) {
        CInstance* instance = reinterpret_cast<CInstance*>(self);
        reinterpret_cast<BuiltinFunctionPtr>(routine)(&result, instance, state->other, n, args.empty() ? nullptr : args.data());
    }
    ReleaseAll(&args);
    VM_PushValue(state, result);
}

}  // namespace

// Ends the current call and makes the caller current again. The stack is cut back to the callee's
// base, so a return value has to be taken off before this and pushed after it, as VM_DoRet does.
// Without a frame it does nothing.
void VM_PopFrame(VMState* state) {
    if (state->frames.empty()) return;
    // Moved out first, so the frame and the arguments it owns survive until the end of this
    // function.
    std::unique_ptr<VMCallFrame> frame = std::move(state->frames.back());
    state->frames.pop_back();
    TraceFrame_Pop(&frame->trace);
    // Both tests are needed: a call entered before profiling began has no Begin to match, and one
    // that outlives profiling has nothing left to end.
    if (frame->profiled && Profiler_Profiling()) Profiler::End();
    // Lowered before the try blocks are compared. Returning from depth 2 gives 1, so blocks
    // recorded at depth 2 go and those at 1 stay.
    --state->frameDepth;
    // The try blocks of the returning call end with it.
    while (!state->tries.empty() && state->tries.back().frameDepth > state->frameDepth) state->tries.pop_back();
    state->self = frame->self;
    state->other = frame->other;
    VM_EnterCode(state, frame->code, frame->pc);  // prepared when the caller entered it
    state->name = frame->name;
    // Drops with-blocks that a return left open. Their saved self and other are not needed, as
    // both came from the frame above.
    state->environments.resize(frame->environments);
    // Must come before the next two lines, which overwrite the callee's locals and their ownership
    // flag.
    VM_ReleaseLocals(state->locals, state->ownsLocals);
    state->locals = frame->locals;
    state->ownsLocals = frame->ownsLocals;
    ReleaseAll(&frame->arguments);
    // The callee's argument array goes away with the frame, so the script arguments are pointed
    // back at the caller's.
    Script_SetArguments(frame->callerArguments, frame->callerArgumentCount);
    // Whatever the callee left on the stack goes with it.
    state->depth = state->base;
    // Comes last because the line above still needs the callee's base.
    state->base = frame->base;
}

// The low 16 bits of the word are the argument count and the operand is the function id. Type 5
// takes its callee from the stack instead. For type 2 the id's range picks the kind of call, and
// the script_execute id is picked out before the rest are taken as script indices.
void VM_DoCall(VMState* state, uint32_t word, const uint8_t* operand) {
    int32_t n = int32_t(word & 0xFFFF);
    const uint32_t type = VM_Type1(word);
    if (type == 5) {
        CallValue(state, n);
        return;
    }
    if (type != 2) {
        VM_Error(state, "DoCall :: Execution Engine type error");
        return;
    }
    int32_t id = 0;
    memcpy(&id, operand, 4);
    if (id < kScriptBase) {
        CallBuiltin(state, id, n);
        return;
    }
    if (id > kFunctionIdExtensionBase) {
        CallExtension(state, id, n);
        return;
    }
    int32_t index = id - kScriptBase;
    if (id == kFunctionIdScriptExecute) {
        if (n < 1 || !VM_CanPop(state, 16, "DoCall") || !VM_TopIs(state, kStackValue)) {
            if (n < 1) VM_Error(state, "DoCall :: script_execute needs a script index");
            return;
        }
        // The first argument is on top and holds the script index. It is read and freed through
        // this copy, then its slot is dropped by lowering the depth. With n = 3 the script is
        // called with the remaining 2 arguments.
        ScriptValue first;
        memcpy(&first, state->Top(), sizeof first);
        index = Arg_Int32(&first, 0);
        Value_Free(&first);
        state->depth -= 16;
        --n;
    }
    CallScriptByIndex(state, index, n);
}

// Skips the type and id-range tests of VM_DoCall, so the operand must be a built-in's id.
// CallBuiltin still rejects an index outside the function table.
void VM_CallBuiltinFast(VMState* state, uint32_t word, const uint8_t* operand) {
    int32_t id = 0;
    memcpy(&id, operand, 4);
    CallBuiltin(state, id, int32_t(word & 0xFFFF));
}

// The operand must be a plain script id: extension ids and script_execute get no special treatment
// here and would be looked up as script indices.
void VM_CallScriptFast(VMState* state, uint32_t word, const uint8_t* operand) {
    int32_t id = 0;
    memcpy(&id, operand, 4);
    CallScriptByIndex(state, id - kScriptBase, int32_t(word & 0xFFFF));
}

// Returns a value from the current call. In the outermost code there is no frame to leave, so
// moving the pc to the end of the code finishes the run and the value stays on the stack.
void VM_DoRet(VMState* state, uint32_t word, const uint8_t*) {
    if (state->frameDepth == 0) {
        VM_SetPc(state, state->codeLength);
        return;
    }
    const uint32_t type = (word >> 16) & 0xFF;
    // Type 15 has no value on the stack; pushing undefined lets it share the path below.
    if (type == 15) {
        ScriptValue undefined;
        Value_MakeUndefined(&undefined);
        VM_PushValue(state, undefined);
    }
    const int32_t size = type == 15 ? 16 : (type <= 6 ? VM_StackSlotSize(type) : 0);
    const uint8_t tag = size == 16 ? kStackValue : type == 6 ? kStackString : kStackPlain;
    if (!VM_CanPop(state, size, "DoRet") || !VM_TopIs(state, tag)) return;
    // The bytes wait here while VM_PopFrame discards the callee's stack, then go onto the caller's
    // with the same size and tag. They are moved, not copied as a value, so nothing is freed.
    uint8_t value[16] = {};
    VM_PopBytes(state, value, size);
    VM_PopFrame(state);
    VM_PushBytes(state, value, size, tag);
}

void VM_DoExit(VMState* state, uint32_t, const uint8_t*) {
    if (state->frameDepth == 0) {
        VM_SetPc(state, state->codeLength);
        return;
    }
    // Leaving without a value still has to give the caller one, so 0 is pushed once the callee's
    // stack is gone.
    VM_PopFrame(state);
    VM_PushReal(state, 0.0);
}

// Opens a with-block. Except after an error, exactly one environment is pushed, even when no
// instance matches, because the closing VM_DoPopEnv takes one off.
void VM_DoPushEnv(VMState* state, uint32_t word, const uint8_t*) {
    if (word & 0x800000u) {
        // An object environment: the body runs with the object as self and the old self as other.
        if (!VM_CanPop(state, 16, "pushenv")) return;
        ScriptValue v = VM_Pop<ScriptValue>(state);
        if (Value_Kind(&v) != VALUE_OBJECT || !v.obj) {
            Value_Free(&v);
            VM_Error(state, "FOo");
            return;
        }
        // pending stays empty, so the body runs once and VM_DoPopEnv then restores self and other.
        VMEnvironment env;
        env.savedSelf = state->self;
        env.savedOther = state->other;
        state->other = state->self;
        state->self = reinterpret_cast<CInstance*>(v.obj);
        state->environments.push_back(std::move(env));
        return;
    }
    if (!VM_CanPop(state, 4, "pushenv")) return;
    const int32_t target = VM_Pop<int32_t>(state);
    VMEnvironment env;
    env.savedSelf = state->self;
    env.savedOther = state->other;
    std::vector<CInstance*> found;
    switch (target) {
        case -1:
        case -6:
            // The body runs once on the current self, which is also its other.
            state->other = state->self;
            state->environments.push_back(std::move(env));
            return;
        case -2:
            // The body runs once with the two roles exchanged; the saved pair undoes it at the
            // end.
            std::swap(state->self, state->other);
            state->environments.push_back(std::move(env));
            return;
        case -5:
            VM_Error(state, "Cannot use global in with statement");
            return;
        case -7:
            VM_Error(state, "Cannot use local in with statement");
            return;
        default:
            if (target == -3 || target >= 0) {
                CInstanceIterator it;
                it.Init(target, state->self, state->other, false);
                // The matches are gathered before the body starts, so instances it creates are not
                // visited. Inactive ones are skipped and one met twice is kept once.
                for (; it.Current(); it.Next()) {
                    CInstance* instance = it.Current();
                    if (instance->IsActive() && std::find(found.begin(), found.end(), instance) == found.end())
                        found.push_back(instance);
                }
            }
            break;
    }
    state->other = state->self;
    // Visiting order: one; two in order; three or more the last first, then back to the start.
    if (found.size() >= 3) std::reverse(found.begin(), found.end());
    // No match: the jump skips the body, and the environment pushed here is what the closing
    // instruction pops to restore other.
    if (found.empty()) {
        state->environments.push_back(std::move(env));
        VM_Jump(state, word);
        return;
    }
    state->self = found.front();
    // pending is stored backwards because VM_DoPopEnv takes from its end. Matches A, B, C were
    // reversed to C, B, A: self is C, pending is A, B, and the visits run C, B, A. Two matches A,
    // B give self A and pending B.
    env.pending.assign(found.rbegin(), found.rend() - 1);
    state->environments.push_back(std::move(env));
}

void VM_DoPopEnv(VMState* state, uint32_t word, const uint8_t*) {
    // The limit is the count saved at the call, so a script cannot close a with-block of its
    // caller.
    if (state->environments.size() <= (state->frames.empty() ? 0 : state->frames.back()->environments)) {
        VM_Error(state, "DoPopEnv :: Execution Error - no with-block is open");
        return;
    }
    VMEnvironment& env = state->environments.back();
    // A marker of 0xF0 leaves the block early, dropping the instances still pending. Otherwise the
    // next one becomes self and the body runs again, with other as VM_DoPushEnv set it.
    if (((word >> 16) & 0xFF) != 0xF0 && !env.pending.empty()) {
        state->self = env.pending.back();
        env.pending.pop_back();
        VM_Jump(state, word);
        return;
    }
    state->self = env.savedSelf;
    state->other = env.savedOther;
    state->environments.pop_back();
}
