// What the interpreter's handler files share: the stack helpers and the handler shape.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "Files/VM/VM_Exec.h"

// The handler of slot (bits 24-28).
VMHandler VM_Handler(uint32_t slot);

// Reports a pop of more than the current call's part of the stack holds; false.
bool VM_Underflow(VMState* state, int32_t bytes, const char* where);
// True when `bytes` may be popped from the current call's part of the stack; else a runtime
// error is reported and false returned.
inline bool VM_CanPop(VMState* state, int32_t bytes, const char* where) {
    return state->depth - bytes >= state->base || VM_Underflow(state, bytes, where);
}
// The stack grows whenever fewer than this many bytes would be left free.
constexpr int32_t kVMStackMargin = 1024;
void VM_GrowStack(VMState* state, int32_t bytes);
// Room for `bytes` more on the stack.
inline void VM_Reserve(VMState* state, int32_t bytes) {
    if (state->stackSize - state->depth - bytes < kVMStackMargin) VM_GrowStack(state, bytes);
}

// Stack byte tags: plain bytes (numbers, which any read may take), the first byte of a string
// item or of a value item, and the rest of such an item.
enum : uint8_t { kStackPlain = 0, kStackString = 1, kStackValue = 2, kStackRest = 3 };

template <typename T>
constexpr uint8_t VM_TagOf() {
    if constexpr (std::is_same_v<T, SharedString*>) return kStackString;
    if constexpr (std::is_same_v<T, ScriptValue>) return kStackValue;
    return kStackPlain;
}

// Marks the `size` bytes on top as one item of the tag's kind.
inline void VM_TagTop(VMState* state, int32_t size, uint8_t tag) {
    uint8_t* t = state->TopTag();
    if (tag == kStackPlain) {
        memset(t, kStackPlain, size_t(size));
        return;
    }
    t[0] = tag;
    memset(t + 1, kStackRest, size_t(size - 1));
}

// Reports code whose instruction reads a string or value where none was pushed.
void VM_StackTypeError(VMState* state, uint8_t wanted);

// True when the item on top was pushed as the tag's kind (plain reads always may); else the
// run stops with an error.
inline bool VM_TopIs(VMState* state, uint8_t tag) {
    if (tag == kStackPlain || *state->TopTag() == tag) return true;
    VM_StackTypeError(state, tag);
    return false;
}

// True when the `bytes` bytes from `offset` below the top hold whole items (none cut at either
// end), so that moving them about keeps every string and value whole; else the run stops.
inline bool VM_WholeItems(VMState* state, int32_t offset, int32_t bytes) {
    const uint8_t* first = state->TopTag() + offset;
    const uint8_t* after = first + bytes;
    if (*first != kStackRest && (after == state->tags + state->stackSize || *after != kStackRest)) return true;
    VM_StackTypeError(state, kStackValue);
    return false;
}

inline void VM_PushBytes(VMState* state, const void* bytes, int32_t size, uint8_t tag = kStackPlain) {
    VM_Reserve(state, size);
    state->depth += size;
    memcpy(state->Top(), bytes, size_t(size));
    VM_TagTop(state, size, tag);
}
inline void VM_PopBytes(VMState* state, void* bytes, int32_t size) {
    memcpy(bytes, state->Top(), size_t(size));
    state->depth -= size;
}
template <typename T>
inline void VM_Push(VMState* state, T value) {
    VM_PushBytes(state, &value, int32_t(sizeof value), VM_TagOf<T>());
}
// A string or value read where the code's types are wrong comes back empty (the run has
// stopped); its bytes are dropped.
template <typename T>
inline T VM_Pop(VMState* state) {
    T value;
    if (!VM_TopIs(state, VM_TagOf<T>())) {
        state->depth -= int32_t(sizeof value);
        memset(&value, 0, sizeof value);
        return value;
    }
    VM_PopBytes(state, &value, int32_t(sizeof value));
    return value;
}
inline void VM_PushValue(VMState* state, const ScriptValue& value) { VM_Push(state, value); }
inline void VM_PushReal(VMState* state, double d) {
    ScriptValue v;
    Value_MakeReal(&v, d);
    VM_PushValue(state, v);
}

inline uint32_t VM_Type1(uint32_t word) { return (word >> 16) & 0xF; }
inline uint32_t VM_Type2(uint32_t word) { return (word >> 20) & 0xF; }

// Handlers in other files.
void VM_DoConv(VMState* state, uint32_t word, const uint8_t* operand);
void VM_DoSet(VMState* state, uint32_t word, const uint8_t* operand);
void VM_DoOperator(VMState* state, uint32_t word, const uint8_t* operand);
void VM_DoNeg(VMState* state, uint32_t word, const uint8_t* operand);
void VM_DoNot(VMState* state, uint32_t word, const uint8_t* operand);
void VM_DoPush(VMState* state, uint32_t word, const uint8_t* operand);
void VM_DoPushLocal(VMState* state, uint32_t word, const uint8_t* operand);
void VM_DoPushGlobal(VMState* state, uint32_t word, const uint8_t* operand);
void VM_DoPushBuiltin(VMState* state, uint32_t word, const uint8_t* operand);
void VM_DoPop(VMState* state, uint32_t word, const uint8_t* operand);
void VM_DoCall(VMState* state, uint32_t word, const uint8_t* operand);
void VM_DoRet(VMState* state, uint32_t word, const uint8_t* operand);
void VM_DoExit(VMState* state, uint32_t word, const uint8_t* operand);
void VM_DoPushEnv(VMState* state, uint32_t word, const uint8_t* operand);
void VM_DoPopEnv(VMState* state, uint32_t word, const uint8_t* operand);
// The dispatch-list handlers of the commonest shapes: a store into a local, an integer made a
// value, a call of a built-in and a call of a script.
void VM_PopLocalFast(VMState* state, uint32_t word, const uint8_t* operand);
void VM_ConvIntToVarFast(VMState* state, uint32_t word, const uint8_t* operand);
void VM_CallBuiltinFast(VMState* state, uint32_t word, const uint8_t* operand);
void VM_CallScriptFast(VMState* state, uint32_t word, const uint8_t* operand);
// Checks the code and makes its dispatch list; false (with the reason) for code that cannot run.
bool VM_BuildCode(VMBuffer* code, std::string* problem);
// The same, once per code: nothing when the list exists.
inline bool VM_PrepareCode(VMBuffer* code, std::string* problem) {
    return code->dispatch || VM_BuildCode(code, problem);
}
// Puts the pc at an offset of the current code, and the dispatch cursor with it.
inline void VM_SetPc(VMState* state, int32_t pc) {
    state->pc = pc;
    state->cursor = state->offsetMap[pc / 4];
}
// Makes the prepared code the one the run executes, with the pc and the dispatch cursor at `pc`.
inline void VM_EnterCode(VMState* state, VMBuffer* code, int32_t pc) {
    state->code = code;
    state->codeLength = code->length;
    state->dispatch = code->dispatch;
    state->offsetMap = code->offsetMap;
    VM_SetPc(state, pc);
}
// Returns from the current call: the caller's state back, the callee's arguments released.
void VM_PopFrame(VMState* state);
// An exception whose handler is this run: the stack is cut back to the handler's position, the
// exception value goes on top and the run resumes at the handler. False for any other run
// (VM_ScriptObjects.cpp).
bool VM_TakeException(VMState* state);
// A taken branch.
void VM_Jump(VMState* state, uint32_t word);
