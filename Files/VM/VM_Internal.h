// What the interpreter's handler files share: the stack helpers and the handler shape.
#pragma once

#include <cstdint>
#include <cstring>

#include "Files/VM/VM_Exec.h"

// Every handler: the instruction word, its operand (just past the word) and the run.
using VMHandler = void (*)(VMState* state, uint32_t word, const uint8_t* operand);

// The handler of slot (bits 24-28).
VMHandler VM_Handler(uint32_t slot);

// True when `bytes` may be popped from the current call's part of the stack; else a runtime
// error is reported and false returned.
bool VM_CanPop(VMState* state, int32_t bytes, const char* where);
void VM_Reserve(VMState* state, int32_t bytes);

inline void VM_PushBytes(VMState* state, const void* bytes, int32_t size) {
    VM_Reserve(state, size);
    state->depth += size;
    memcpy(state->Top(), bytes, size_t(size));
}
inline void VM_PopBytes(VMState* state, void* bytes, int32_t size) {
    memcpy(bytes, state->Top(), size_t(size));
    state->depth -= size;
}
template <typename T>
inline void VM_Push(VMState* state, T value) {
    VM_PushBytes(state, &value, int32_t(sizeof value));
}
template <typename T>
inline T VM_Pop(VMState* state) {
    T value;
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
// Returns from the current call: the caller's state back, the callee's arguments released.
void VM_PopFrame(VMState* state);
// A taken branch.
void VM_Jump(VMState* state, uint32_t word);
