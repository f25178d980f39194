// The input layer's start-up, frame and shutdown calls and its command-line switches.
// Stand-in with the least body until the input module is built.
#pragma once

#include <cstdint>

class IniFile;

void IO_InitFileSystem();  // the platform file-system step of the engine's initialisation
void IO_Init();
void IO_Shutdown();        // closes input recording or playback
void IO_EndFrameDraw();
void IO_Clear();           // every key and button state
void IO_ReadVirtualButtons(IniFile& options);
void IO_AnnounceGamepads();  // "gamepad discovered" events for the connected pads
void IO_SetRecordFile(const char* path);    // "-record"; null turns it off
void IO_SetPlaybackFile(const char* path);  // "-playback"; null turns it off
void IO_SetDirectInput(bool on);            // off with "-nodirectinput"

// The frame step's input phases.
void IO_Start();
void Run_KeyboardEvents();
void Run_JoystickEvents();
void Run_MouseEvents();

// Input state read and written by the built-in variables (device d is 0..9).
int32_t IO_GetMouseButton(int32_t d);
void IO_SetMouseButton(int32_t b, int32_t d);
int32_t IO_GetLastMouseButton(int32_t d);
void IO_SetLastMouseButton(int32_t b, int32_t d);
int32_t IO_GetCurrentKey();
void IO_SetCurrentKey(int32_t k);
int32_t IO_GetLastKey();
void IO_SetLastKey(int32_t k);
int32_t IO_GetLastChar();
void IO_SetLastChar(int32_t c);
const char* IO_GetKeyboardStringUtf8();
void IO_SetKeyboardString(const char* text);
