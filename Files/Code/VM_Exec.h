// The bytecode interpreter's start-up and trace switch. This runner runs compiled code only (the
// game's data carries no bytecode): the null implementation (VM_ExecNull.cpp) starts nothing and
// keeps the trace switch.
#pragma once

void VM_Init();
void VM_SetTraceMode(bool on);  // "-trace", "Trace" of options.ini
bool VM_TraceMode();
