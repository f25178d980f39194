// The message box of the engine, beneath every area that shows one.
#pragma once

// Shows a modal message box with the text and returns its result; the text is also logged on the
// main console. The window layer installs the box; without one (tests, headless runs) nothing is
// shown and the result is 0.
int ShowMessage(const char* text);
using MessageBoxHook = int (*)(const char* text);
// (The name is the room code's, which showed the first boxes.)
void Room_SetMessageBoxHook(MessageBoxHook hook);
