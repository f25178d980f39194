// The bytecode interpreter's start-up and trace switch. The interpreter itself lives in Files/VM;
// VM_Init installs it as the runner of bytecode records.
#pragma once

void VM_Init();
void VM_SetTraceMode(bool on);  // "-trace", "Trace" of options.ini
bool VM_TraceMode();
