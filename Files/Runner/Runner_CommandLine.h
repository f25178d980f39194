// The command line: its reader (tokens as the runner splits a command-line text), the parameter
// list of parameter_count and parameter_string, and the switches, which are handed to the
// modules that use them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kCommandLineTokenMax = 4095;  // characters of one token
constexpr int32_t kParameterListMax = 100;      // tokens kept in the parameter list

// Splits a command-line text: blanks and control characters separate tokens outside double
// quotes, a double quote toggles quoting and is not kept. Tokens are cut to 4,095 characters.
std::vector<std::string> CommandLine_Tokenize(const char* text);
// The text of a token list as a relaunch prints it (every token after the first in quotes
// where it needs them).
std::string CommandLine_Join(const std::vector<std::string>& tokens);

// Reads the switches of a token list whose first token is the program (an empty list only
// resets). Called at the start of every launch cycle.
void Runner_ParseCommandLine(const std::vector<std::string>& tokens);

int32_t Runner_ParameterCount();
const char* Runner_Parameter(int32_t index);  // null outside the list

// Values the switches keep for their readers.
bool Runner_IsUnitTestMode();                // "-headless"
bool Runner_HasExitGame();                   // "-exit" was given
const std::string& Runner_GetExitGame();
void Runner_ClearExitGame();
const std::string& Runner_GetDirSwitch();    // "-dir"
const std::string& Runner_GetLaunchArgs();   // the player link's arguments

// Back to the start: no parameters read.
void CommandLine_Reset();
