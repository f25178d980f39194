// The launch cycles of one process: the command line of the next cycle (program first) and the
// request for another cycle, which the process's launch loop reads when a cycle has ended.
#pragma once

#include <string>
#include <vector>

const std::vector<std::string>& Win32_GetCommandLine();
void Win32_SetCommandLine(const std::vector<std::string>& tokens);
void Win32_SetRelaunch();
bool Win32_RelaunchRequested();
void Win32_ClearRelaunch();
// The host's graphics library has nothing to shut down on this platform.
void Win32_ShutdownGdiplus();
