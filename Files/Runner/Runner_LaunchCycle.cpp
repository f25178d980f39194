/*
 * Keeps the launch state in one record that outlives a cycle; reading the relaunch request does
 * not clear it.
 */
#include "Files/Runner/Runner_LaunchCycle.h"

namespace {

struct LaunchCycle {
    std::vector<std::string> commandLine;
    bool relaunch = false;
};
LaunchCycle g_cycle;

}  // namespace

// Returns a reference, so a later set changes what the caller sees.
const std::vector<std::string>& Win32_GetCommandLine() { return g_cycle.commandLine; }
void Win32_SetCommandLine(const std::vector<std::string>& tokens) { g_cycle.commandLine = tokens; }
void Win32_SetRelaunch() { g_cycle.relaunch = true; }
bool Win32_RelaunchRequested() { return g_cycle.relaunch; }
void Win32_ClearRelaunch() { g_cycle.relaunch = false; }
void Win32_ShutdownGdiplus() {}
