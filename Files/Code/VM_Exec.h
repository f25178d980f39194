// The bytecode interpreter's start-up and trace switch. Stand-in until the interpreter is built
// (this game's data carries no bytecode).
#pragma once

void VM_Init();
void VM_SetTraceMode(bool on);  // "-trace", "Trace" of options.ini
bool VM_TraceMode();
