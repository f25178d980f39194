// Services that reach outside the runner: opening a document or address with the desktop's
// program for it, starting a program, deleting a folder tree, and the desktop's open and save
// file dialogs. Programs always start from an argument vector, never through a shell.
#pragma once

#include <string>
#include <vector>

// Opens the file or address with the desktop's program for it (xdg-open); false when that
// cannot be started. Targets that begin with "-" would read as switches and are refused.
bool Shell_Execute(const char* target, const char* parameters, const char* directory);

// Starts program (looked up on PATH when it holds no "/") with the arguments in the directory
// (null: the current one). With wait, polls it every 50 ms, running the window's message pump,
// until it ends. False when it cannot be started.
bool Process_Run(const char* program, const std::vector<std::string>& arguments, const char* directory, bool wait);

// Runs the program (argv[0], looked up on PATH) to its end and collects its standard output
// without the final line ends; false (and no output) when it cannot start or does not exit with
// status 0, which is how the desktop's dialog programs say "cancelled".
bool Process_RunCaptured(const std::vector<std::string>& argv, std::string* out);
// True when the program can be found on PATH.
bool Process_OnPath(const char* program);

// Deletes the folder and everything in it. Links inside are removed, never followed; a path
// that is itself a link is refused. False when something could not be deleted.
bool File_DeleteTree(const char* path);
bool File_DeleteTreeUtf8(const char* path);

// The path the player chose, or empty when the dialog was cancelled or none can be shown
// (headless, or neither zenity nor kdialog installed). filter is "description|pattern|..."
// (patterns separated by ";"); any text may be null.
std::string Dialog_GetOpenFileName(const char* filter, const char* fileName, const char* directory,
                                   const char* title);
std::string Dialog_GetSaveFileName(const char* filter, const char* fileName, const char* directory,
                                   const char* title);
// The default extension a save dialog proposes: the text after the first "." of the first
// pattern, up to the next "|" (empty when there is none).
std::string Dialog_DefaultExtension(const char* filter);
