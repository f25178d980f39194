// The profiler and the remote-debugger link's per-frame service. Neither is offered by this
// runner: the null implementation (Debug_ProfilerNull.cpp) keeps the "-profiledump" settings and
// measures, dumps and serves nothing.
#pragma once

void Profiler_SetDump(const char* file, int interval);  // "-profiledump"
void Profiler_Start();
void Profiler_FrameBegin();
void Profiler_FrameEnd();
void Profiler_WriteDump();
void Profiler_Free();
void Debug_Update();
