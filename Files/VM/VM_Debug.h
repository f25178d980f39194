// The breakpoint table and the debugger's side of the interpreter. The remote-debugger link
// supplies an IVMDebugger; without one no checks are made and breaks only execute the replaced
// instruction.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct VMState;
struct VMBuffer;

constexpr uint32_t kVMBreakpointWord = 0xFFFF0000u;
constexpr uint32_t kVMStepBreakWord = 0xFF0F0000u;
constexpr int32_t kVMBreakpointCount = 256;

struct VMBreakpoint {
    uint32_t savedWord = 0;
    uint8_t* address = nullptr;  // null: a free entry
    int32_t conditionLength = 0;
    const uint8_t* condition = nullptr;
};

// Step modes: -1 none, 0 into, 1 over, 2 out.
struct VMStepState {
    int32_t mode = -1;
    int32_t line = -1;
    const void* code = nullptr;  // the code in which the step began
    int32_t depth = 0;
};

class IVMDebugger {
public:
    virtual ~IVMDebugger() = default;
    virtual bool LinkOpen() = 0;
    // Serves the link (called now and then from long runs).
    virtual void Update() = 0;
    // Waits until the debugger resumes or steps.
    virtual void PauseLoop(VMState* state) = 0;
    // Evaluates a breakpoint condition; false when it failed, else its value in *value.
    virtual bool EvaluateCondition(const uint8_t* code, int32_t length, double* value) = 0;
    virtual VMStepState& Step() = 0;
    // The line of an instruction of a code, -1 when unknown.
    virtual int32_t LineOf(const VMBuffer* code, int32_t offset) = 0;
    virtual bool NewFormat() = 0;
};

void VM_SetDebugger(IVMDebugger* debugger);
// The string table of the debugger's program being run (push.ds reads it); null for none.
void VM_SetDebugStrings(const std::vector<std::string>* strings);
const std::vector<std::string>* VM_DebugStrings();
IVMDebugger* VM_Debugger();

void VM_BreakpointSet(uint8_t* address, int32_t conditionLength, const uint8_t* condition);
void VM_BreakpointClear(uint8_t* address);
void VM_BreakpointClearAll();
VMBreakpoint* VM_BreakpointFind(const uint8_t* address);
void VM_BreakpointsInstall();
void VM_BreakpointsRemove();
// True between an install of the break words and the next removal.
bool VM_BreakpointsInstalled();

// The per-instruction checks of a run while a debugger link is open: may replace *word by the
// step break word.
void VM_DebugCheck(VMState* state, uint32_t* word);
// A break instruction: stops when the debugger wants it, then executes the replaced instruction.
// Returns the new stack depth.
void VM_DoBreak(VMState* state, uint32_t word);
