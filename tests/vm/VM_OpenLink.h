// A stand-in for an open debugger link that never stops a run: while it is set, runs take the
// interpreter's decoding loop. Counts the instructions whose step state it was asked for (each
// one the decoding loop checks). Used by the tests, the benchmark and the fuzz target.
#pragma once

#include <cstdint>

#include "Files/VM/VM_Debug.h"

namespace test {

class OpenDebuggerLink : public IVMDebugger {
public:
    bool LinkOpen() override { return true; }
    void Update() override {}
    void PauseLoop(VMState*) override {}
    bool EvaluateCondition(const uint8_t*, int32_t, double*) override { return false; }
    VMStepState& Step() override {
        ++checked;
        return step;
    }
    int32_t LineOf(const VMBuffer*, int32_t) override { return -1; }
    bool NewFormat() override { return true; }

    int64_t checked = 0;
    VMStepState step;
};

}  // namespace test
