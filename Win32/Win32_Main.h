// The process's outer layer: the launch loop that runs one game after another in the same
// process, the message pump, the crash handlers of unit-test mode and the input blocks the main
// loop snapshots before every tick.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Files/Code/Code_Link.h"

// Runs the runner with a compiled module until no further game is asked for; the process's exit
// code (0; the fatal paths end the process themselves with 1 or 255).
int Runner_Main(int argc, char** argv, FillCodeLinkRecordFunction module);

// Handles every pending window message; a posted quit (Win32_PostQuit, or the window's close)
// stops the run state and ends the pump at once.
void Message_Pump();
void Win32_PostQuit();
void Win32_InitCommon();
void Win32_ShutdownGdiplus();

// The command line of the next launch cycle (program first), and the relaunch request for it.
const std::vector<std::string>& Win32_GetCommandLine();
void Win32_SetCommandLine(const std::vector<std::string>& tokens);
void Win32_SetRelaunch();
// Clear until the first launch cycle has ended (tzg_player_restarted).
bool Win32_FirstCycleDone();

// The input block the window procedure fills (the input layer's pending pointer records) and
// the copy the main loop makes of it before every tick (the records the frame reads).
constexpr int32_t kInputBlockSize = 2560;
uint8_t* Win32_InputBlock();
uint8_t* Win32_PreviousInputBlock();

// "-headless": crashes and runtime errors print their line and end the process with code 1.
void Win32_InstallCrashHandlers();
[[noreturn]] void Win32_ReportRuntimeError(int type, const char* file, int line, const char* text);
