// The guard every file built-in passes a script's name through. Scripts come from a data file,
// so their names are outside input: a write or a delete stays inside the save folder (or a path
// the player picked in a save dialog), a read stays inside the save and bundle folders, and
// neither follows a link that leads out of its folder.
#pragma once

#include <string>

// False for names that never reach the file system: empty, with control characters, or with
// a ".." part ("\" counts as "/").
bool FileName_IsSafe(const char* name);

// True when the absolute path, with every link of its existing part followed, still lies in
// the folder (or is the folder).
bool Path_StaysInside(const std::string& path, const std::string& folder);

// The save-area path of a name for creating, changing or deleting; empty when refused.
std::string File_SafeSavePath(const char* name);
// The path a name is read from: the save area when the file is there, else the bundle; empty
// when it is in neither or refused (a link leading out of either folder too).
std::string File_SafeReadPath(const char* name);
// The same for folders.
std::string Directory_SafeReadPath(const char* name);
