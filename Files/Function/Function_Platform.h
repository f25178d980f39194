// The process and window services behind the miscellaneous group's platform built-ins, and the
// other platforms' built-ins registered so that games calling them still run.
#pragma once

#include <cstdint>
#include <string>

// The nice value set_program_priority gives the calling thread for a level (-3 to 3).
int32_t Platform_PriorityNice(int32_t level);

// The desktop's clipboard through SDL; an in-process one without a display.
bool Clipboard_HasText();
std::string Clipboard_GetText();
void Clipboard_SetText(const char* text);  // "" empties it
void Clipboard_Reset();                    // tests: the in-process clipboard emptied

// The Windows 8 store-app built-ins (one shared body) and the local push notifications.
void Win8_RegisterFunctions();
void Push_RegisterFunctions();
