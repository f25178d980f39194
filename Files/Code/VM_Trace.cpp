/*
 * Holds the interpreter's trace switch, which is off until set.
 */
#include "Files/Code/VM_Exec.h"

namespace {
bool g_trace = false;
}

void VM_SetTraceMode(bool on) { g_trace = on; }
bool VM_TraceMode() { return g_trace; }
