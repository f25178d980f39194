/*
 * Profiles nothing: the hooks return at once, and only the dump settings are stored.
 */
#include "Files/Debug/Debug_Profiler.h"

#include <string>

namespace {
std::string g_dumpFile;
int g_interval = 0;
}  // namespace

void Profiler_SetDump(const char* file, int interval) {
    // Assigning a null pointer to std::string is undefined, so null becomes empty.
    g_dumpFile = file ? file : "";
    g_interval = interval;
}
void Profiler_Start() {}
void Profiler_FrameBegin() {}
void Profiler_FrameEnd() {}
void Profiler_WriteDump() {}
void Profiler_Free() {}
void Debug_Update() {}
