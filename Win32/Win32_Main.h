// The process's outer layer: the launch loop that runs one game after another in the same
// process and the crash handlers of unit-test mode. The message pump (Files/Run), the input
// blocks (Files/IO) and the launch cycle's command line (Files/Runner) lie beneath it.
#pragma once

#include "Files/Code/Code_Link.h"

// Runs the runner with a compiled module until no further game is asked for; the process's exit
// code (0; the fatal paths end the process themselves with 1 or 255).
int Runner_Main(int argc, char** argv, FillCodeLinkRecordFunction module);

void Win32_PostQuit();
// One tick as the launch loop runs it: last frame's input kept as the previous, the frame run,
// the window's messages pumped.
void Win32_Tick();
// Clear until the first launch cycle has ended (tzg_player_restarted).
bool Win32_FirstCycleDone();

// "-headless": crashes and runtime errors print their line and end the process with code 1.
void Win32_InstallCrashHandlers();
[[noreturn]] void Win32_ReportRuntimeError(int type, const char* file, int line, const char* text);
