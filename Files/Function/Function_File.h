// The file built-ins: binary and text file handles, the legacy text file, INI files, the file
// system, file names, programs, the command line and the environment. Every name a script gives
// goes through the file guard (Files/Support/Support_FileSafety.h): reads come from the save area, then
// the bundle; anything that creates, changes or deletes stays in the save area.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Empties the handle tables and registers the group's built-ins.
void FileFunctions_Register();
// The engine's final clean-up: closes every binary file still open (written back when writable).
void FileFunctions_CloseAll();
// Closes every handle, the legacy file, the INI and the folder search: back to the start state.
void FileFunctions_Reset();

// The command line lives above this group; the runner hands in its readers before registering.
struct FileCommandLine {
    int32_t (*count)();
    const char* (*word)(int32_t index);  // null outside the list
    std::vector<std::string> (*tokenize)(const char* text);
};
void FileFunctions_SetCommandLine(const FileCommandLine& commandLine);

// The forms compiled game code calls directly: the same operations as ini_open, ini_read_real
// and ini_write_real, with plain arguments.
void Ini_Open(const char* name);
double Ini_ReadReal(const char* section, const char* key, double defaultValue);
void Ini_WriteReal(const char* section, const char* key, double value);
