/*
 * Stores the header values of the loaded game in one process-wide struct behind plain setters and
 * getters. The three texts are owned copies: a setter frees the old one and stores a new copy, and
 * a getter turns null into "". Header_Reset frees them and restores the defaults, and also runs as
 * a registered module reset.
 */
#include "Files/Code/Code_Header.h"
#include "Platform/ModuleState.h"

#include "Files/Code/Code_Value.h"

namespace {

struct HeaderState {
    uint8_t debugByte = 1;
    int32_t dataVersion = 0;
    int32_t majorVersion = 1;
    int32_t gameId = 0;
    // The three texts are null when there is none, and otherwise owned by this struct.
    char* configName = nullptr;
    char* projectName = nullptr;
    char* displayName = nullptr;
    int32_t windowWidth = kHeaderDefaultWindowWidth;
    int32_t windowHeight = kHeaderDefaultWindowHeight;
    uint32_t infoFlags = 0;
    int32_t storefrontAppId = 0;
    uint64_t value104 = 0;
    uint64_t value112 = 0;
    uint32_t identifier[4] = {};
    float gameSpeed = 0.0f;
    int32_t formMarker = 0;
};

HeaderState g_header;
// Lies outside HeaderState, so Header_Reset leaves it as it was.
bool g_inAWindow = false;

const char* TextOrEmpty(const char* text) { return text ? text : ""; }

void ReplaceText(char*& slot, const char* text) {
    // The old text is freed before the new one is copied, so text must not be the pointer that the
    // matching getter returned. Null just clears the slot.
    Mem_Free(slot);
    slot = text ? String_Copy(text) : nullptr;
}

}  // namespace

// The loader fills the state through these; see Code_Load.cpp.
void Header_SetDebugByte(uint8_t value) { g_header.debugByte = value; }
void Header_SetDataVersion(int32_t value) { g_header.dataVersion = value; }
void Header_SetMajorVersion(int32_t value) { g_header.majorVersion = value; }
void Header_SetGameId(int32_t value) { g_header.gameId = value; }
void Header_SetConfigName(const char* name) { ReplaceText(g_header.configName, name); }
void Header_SetDisplayName(const char* name) { ReplaceText(g_header.displayName, name); }
void Header_SetWindowSize(int32_t width, int32_t height) {
    g_header.windowWidth = width;
    g_header.windowHeight = height;
}
void Header_SetStorefrontAppId(int32_t value) { g_header.storefrontAppId = value; }
void Header_SetValue104(uint64_t value) { g_header.value104 = value; }
void Header_SetValue112(uint64_t value) { g_header.value112 = value; }
// An array parameter is really a pointer, so the compiler doesn't check the length: the caller
// must supply four words.
void Header_SetIdentifier(const uint32_t words[4]) {
    for (int i = 0; i < 4; ++i) g_header.identifier[i] = words[i];
}
void Header_SetGameSpeed(float speed) { g_header.gameSpeed = speed; }

uint8_t Header_DebugByte() { return g_header.debugByte; }
int32_t Header_DataVersion() { return g_header.dataVersion; }
int32_t Header_MajorVersion() { return g_header.majorVersion; }
int32_t Header_GameId() { return g_header.gameId; }
// The pointer belongs to the header state and is valid until the next set of this text or the next
// reset.
const char* Header_ConfigName() { return TextOrEmpty(g_header.configName); }
const char* Header_ProjectName() { return TextOrEmpty(g_header.projectName); }
const char* Header_DisplayName() { return TextOrEmpty(g_header.displayName); }
int32_t Header_WindowWidth() { return g_header.windowWidth; }
int32_t Header_WindowHeight() { return g_header.windowHeight; }
uint32_t Header_InfoFlags() { return g_header.infoFlags; }
int32_t Header_StorefrontAppId() { return g_header.storefrontAppId; }
uint64_t Header_Value112() { return g_header.value112; }
float Header_GameSpeed() { return g_header.gameSpeed; }
int32_t Header_FormMarker() { return g_header.formMarker; }

void Header_SetProjectName(const char* name) { ReplaceText(g_header.projectName, name); }
void Header_SetFormMarker(int32_t marker) { g_header.formMarker = marker; }
void Header_SetInfoFlags(uint32_t flags) { g_header.infoFlags = flags; }

// Writes the same word as Header_SetInfoFlags, so the later of the two calls decides.
void Code_SetInfoFlags(uint32_t flags) { g_header.infoFlags = flags; }
uint32_t Code_GetInfoFlags() { return g_header.infoFlags; }
// Tests bit 0x8000 alone: flags of 0x9000 give true, 0x1000 gives false.
bool Code_UsesScriptObjects() { return (g_header.infoFlags & kHeaderFlagScriptObjects) != 0; }

void Header_SetInAWindow(bool inAWindow) { g_inAWindow = inAWindow; }
bool Header_InAWindow() { return g_inAWindow; }

void Header_Reset() {
    // The texts must be freed before the assignment below, which overwrites their pointers with
    // null.
    Mem_Free(g_header.configName);
    Mem_Free(g_header.projectName);
    Mem_Free(g_header.displayName);
    g_header = HeaderState{};
}

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelCode, Header_Reset);
}  // namespace
