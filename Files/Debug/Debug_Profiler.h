// The profiler and the remote-debugger link's per-frame service. Stand-in: the calls of start-up,
// the tick and shutdown with the least body until the profiler and the debugger are built.
#pragma once

void Profiler_SetDump(const char* file, int interval);  // "-profiledump"
void Profiler_Start();
void Profiler_FrameBegin();
void Profiler_FrameEnd();
void Profiler_WriteDump();
void Profiler_Free();
void Debug_Update();
