#include "Files/Code/Code_Header.h"

namespace {
uint32_t g_infoFlags = 0;

struct HeaderState {
    uint8_t debugByte = 1;
    int32_t dataVersion = 0;
    int32_t majorVersion = 1;
    float gameSpeed = 0.0f;
};
HeaderState g_header;
}  // namespace

void Code_SetInfoFlags(uint32_t flags) { g_infoFlags = flags; }
uint32_t Code_GetInfoFlags() { return g_infoFlags; }
bool Code_UsesScriptObjects() { return (g_infoFlags & kInfoFlagScriptObjects) != 0; }

uint8_t Header_DebugByte() { return g_header.debugByte; }
int32_t Header_DataVersion() { return g_header.dataVersion; }
int32_t Header_MajorVersion() { return g_header.majorVersion; }
float Header_GameSpeed() { return g_header.gameSpeed; }
void Header_SetDebugByte(uint8_t value) { g_header.debugByte = value; }
void Header_SetDataVersion(int32_t value) { g_header.dataVersion = value; }
void Header_SetMajorVersion(int32_t value) { g_header.majorVersion = value; }
void Header_SetGameSpeed(float speed) { g_header.gameSpeed = speed; }
