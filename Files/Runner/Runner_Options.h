// The runner's options from the "Windows" section of options.ini, and the two start-up helpers
// that live with them.
#pragma once

#include <string>

class IniFile;

// Each key present with a value changes its setting; "VertexBufferMethod", "AlternateSyncMethod"
// and "SleepMargin" are skipped when the command line has already set them.
void RunnerOptions_ReadWindows(IniFile& options);
void RunnerOptions_Hook();
// The game file the user picks when start-up has none; empty when there is no choice (this
// platform has no open-file dialog, so the user is never asked).
std::string Runner_PickGameFile();
