#include "Files/IO/IO_Main.h"

#include <string>

namespace {
std::string g_recordFile;
std::string g_playbackFile;
bool g_directInput = true;
}  // namespace

void IO_InitFileSystem() {}
void IO_Init() {}
void IO_Shutdown() {}
void IO_EndFrameDraw() {}
void IO_Clear() {}
void IO_ReadVirtualButtons(IniFile&) {}
void IO_AnnounceGamepads() {}
void IO_SetRecordFile(const char* path) { g_recordFile = path ? path : ""; }
void IO_SetPlaybackFile(const char* path) { g_playbackFile = path ? path : ""; }
void IO_SetDirectInput(bool on) { g_directInput = on; }

void IO_Start() {}
void Run_KeyboardEvents() {}
void Run_JoystickEvents() {}
void Run_MouseEvents() {}

int32_t IO_GetMouseButton(int32_t) { return 0; }
void IO_SetMouseButton(int32_t, int32_t) {}
int32_t IO_GetLastMouseButton(int32_t) { return 0; }
void IO_SetLastMouseButton(int32_t, int32_t) {}
int32_t IO_GetCurrentKey() { return 0; }
void IO_SetCurrentKey(int32_t) {}
int32_t IO_GetLastKey() { return 0; }
void IO_SetLastKey(int32_t) {}
int32_t IO_GetLastChar() { return 0; }
void IO_SetLastChar(int32_t) {}
const char* IO_GetKeyboardStringUtf8() { return ""; }
void IO_SetKeyboardString(const char*) {}
