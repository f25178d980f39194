// The host's places: the executable, the game data file and its folder, the working directory,
// the per-user save folder, and the one-time at-sign file moves of the working folder.
// Paths use "/" and folders end in "/".
#pragma once

#include <string>

// The data file of this launch cycle: data.win beside the executable, "-game", and finally the
// source RunnerLoadGame loaded. Empty when there is none.
const std::string& Runner_GetDataFilePath();
void Runner_SetDataFilePath(const std::string& path);

// The executable's full path (/proc/self/exe), cached.
const std::string& Win32_GetProgramPath();
// Tests run the host as if the executable lay elsewhere (empty restores the real path).
void Win32_SetProgramPathForTest(const std::string& path);

// The data file's folder with a trailing "/" ("/" alone when the path has no folder),
// worked out on first use and kept until Runner_FreeGlobals.
const std::string& Win32_GetGameDirectory();

// The built-in working_directory: the data file's folder with its trailing separator, set
// once when the data file is loaded; empty while unset.
const std::string& Runner_GetWorkingDirectory();
void Runner_SetWorkingDirectory(const std::string& folder);

// The per-user save folder "<base>/<project name>/" where base is $XDG_DATA_HOME (default
// ~/.local/share), or $XDG_CONFIG_HOME (default ~/.config) when the header asks for the roaming
// folder. Worked out once and logged ("SavePrePend = %s"); empty while the project name is.
const std::string& GetSavePrePend();
void SavePrePend_Set(const std::string& folder);  // a relaunch names the next game's folder

// Forgets the texts of this cycle (data file, working and game directory).
void Win32_FreePaths();
// Back to the start: every path forgotten, the save folder worked out again on its next use.
void Win32_ResetPaths();

// Moves every plain file of the current folder whose name holds "@" to the path that reads
// each "@" as a folder separator, creating the folders. Moves stay inside the folder: names
// with an empty, "." or ".." part are left alone, folders reached through links are not used,
// and an existing file is never replaced.
void Win32_MoveAtSignFiles();
// One name of the current folder; true when it was moved.
bool Win32_MoveAtSignFile(const char* name);
