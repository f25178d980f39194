/*
 * Keeps a fixed table of breakpoints and does the debugger's work inside the interpreter. Each
 * entry saves the instruction word at its address; installing overwrites that word with a break
 * word and removing writes it back. VM_DebugCheck ends a step by changing only the fetched word,
 * not the code. VM_DoBreak takes the break words out, lets the debugger pause, executes the
 * instruction found there and installs the words again. The table, the debugger and the installed
 * flag are shared through g_debug.
 */
#include "Files/VM/VM_Debug.h"

#include <cstring>

#include "Files/Base/TimeSource.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/VM/VM_Internal.h"

namespace {

struct DebugState {
    VMBreakpoint table[kVMBreakpointCount];
    IVMDebugger* debugger = nullptr;
    const std::vector<std::string>* strings = nullptr;
    int32_t instructionCounter = 0;
    bool installed = false;  // the break words are in the code
};
DebugState g_debug;

uint32_t ReadWord(const uint8_t* at) {
    uint32_t word = 0;
    memcpy(&word, at, 4);
    return word;
}
void WriteWord(uint8_t* at, uint32_t word) { memcpy(at, &word, 4); }

}  // namespace

void VM_SetDebugger(IVMDebugger* debugger) { g_debug.debugger = debugger; }
IVMDebugger* VM_Debugger() { return g_debug.debugger; }
void VM_SetDebugStrings(const std::vector<std::string>* strings) { g_debug.strings = strings; }
const std::vector<std::string>* VM_DebugStrings() { return g_debug.strings; }

// Only records the breakpoint; its break word is written by the next VM_BreakpointsInstall. An
// address already present is ignored, since its word may by now be the break word rather than the
// instruction. A full table also changes nothing. The condition is kept as a pointer, so it must
// outlive the entry.
void VM_BreakpointSet(uint8_t* address, int32_t conditionLength, const uint8_t* condition) {
    if (!address || VM_BreakpointFind(address)) return;
    for (VMBreakpoint& entry : g_debug.table) {
        if (entry.address) continue;
        entry.address = address;
        entry.conditionLength = conditionLength;
        entry.condition = condition;
        entry.savedWord = ReadWord(address);
        return;
    }
}

namespace {

// A breakpoint cleared while the break words are in the code gives its instruction back first:
// with the entry gone nothing else would.
void ClearEntry(VMBreakpoint& entry) {
    if (g_debug.installed && entry.address) WriteWord(entry.address, entry.savedWord);
    entry = VMBreakpoint{};
}

}  // namespace

void VM_BreakpointClear(uint8_t* address) {
    VMBreakpoint* entry = VM_BreakpointFind(address);
    if (entry) ClearEntry(*entry);
}

void VM_BreakpointClearAll() {
    for (VMBreakpoint& entry : g_debug.table) ClearEntry(entry);
    g_debug.instructionCounter = 0;
}

VMBreakpoint* VM_BreakpointFind(const uint8_t* address) {
    if (!address) return nullptr;
    for (VMBreakpoint& entry : g_debug.table)
        if (entry.address == address) return &entry;
    return nullptr;
}

void VM_BreakpointsInstall() {
    g_debug.installed = true;
    for (VMBreakpoint& entry : g_debug.table)
        if (entry.address) WriteWord(entry.address, kVMBreakpointWord);
}

void VM_BreakpointsRemove() {
    g_debug.installed = false;
    for (int32_t i = kVMBreakpointCount - 1; i >= 0; --i)
        if (g_debug.table[i].address) WriteWord(g_debug.table[i].address, g_debug.table[i].savedWord);
}

bool VM_BreakpointsInstalled() { return g_debug.installed; }

// Needs a debugger to be set, as it is used without a test.
void VM_DebugCheck(VMState* state, uint32_t* word) {
    IVMDebugger* debugger = g_debug.debugger;
    // Update runs on every 20001st check, which keeps the link served during long runs.
    if (++g_debug.instructionCounter > 20000) {
        g_debug.instructionCounter = 0;
        debugger->Update();
    }
    VMStepState& step = debugger->Step();
    if (step.mode < 0) return;
    const int32_t line = debugger->LineOf(state->code, state->instructionOffset);
    if (line < 0) return;  // code without a line table is not stepped through
    // Still on the line where the step began.
    if (step.code == state->code && line == step.line) return;
    bool stop = false;
    // Into stops at any depth. For a step begun at depth 2, over passes by depth 3 and stops at 2
    // or less; out also requires different code.
    if (step.mode == 0) stop = true;
    else if (step.mode == 2) stop = state->frameDepth <= step.depth && step.code != state->code;
    else stop = state->frameDepth <= step.depth;
    if (!stop) return;
    *word = kVMStepBreakWord;
    // A step ends with its first stop.
    step.mode = -1;
}

void VM_DoBreak(VMState* state, uint32_t word) {
    const uint32_t code = word & 0xFFFF;
    // This form is an array index check: the index is only looked at and stays on the stack. 31999
    // passes, 32000 is an error.
    if (code == 0xFFFF) {
        if (!VM_CanPop(state, 4, "break")) return;
        int32_t index = 0;
        memcpy(&index, state->Top(), 4);
        if (index < 0) VM_Error(state, "Array index must be positive");
        else if (index >= 32000) VM_Error(state, "Array index must be < %d", 32000);
        return;
    }
    if (code != 0) return;
    IVMDebugger* debugger = g_debug.debugger;
    // Back to the break itself, so the lookup and the debugger see its address.
    state->pc = state->instructionOffset;
    uint8_t* address = state->code->code + state->pc;
    bool stop = true;
    VMBreakpoint* entry = VM_BreakpointFind(address);
    if (debugger && debugger->NewFormat() && entry && entry->condition) {
        double value = 0;
        // A condition that cannot be evaluated stops the run; otherwise only a value above 0.5
        // does.
        stop = !debugger->EvaluateCondition(entry->condition, entry->conditionLength, &value) || value > 0.5;
    }
    if (stop) Profiler::Suspend(true);
    VM_BreakpointsRemove();
    if (stop && debugger && debugger->LinkOpen()) debugger->PauseLoop(state);
    // Read after the removal, so this is the original instruction. For a step break the code held
    // it all along.
    const uint32_t replaced = ReadWord(state->code->code + state->pc);
    const int32_t at = state->pc;
    // Set before the handler runs, because a call saves the pc as its return point and a jump
    // changes it.
    VM_SetPc(state, at + VM_InstructionLength(replaced));
    // A break word written into the code itself, with no breakpoint behind it, has nothing to
    // run: the run goes on after the whole instruction, as the code's check walked it.
    if ((replaced >> 24) != 0xFF || (replaced & 0xFFFF) != 0)
        VM_Handler((replaced >> 24) & 0x1F)(state, replaced, state->code->code + at + 4);
    VM_BreakpointsInstall();
}
