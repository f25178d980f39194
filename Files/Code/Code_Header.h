// What the game header (GEN8) says about the game, as the two header passes of the loader left
// it. Each value starts at its default at process start and after Header_Reset.
#pragma once

#include <cstdint>

// Information flags (header word at +68).
constexpr uint32_t kHeaderFlagFullScreen = 0x1;
constexpr uint32_t kHeaderFlagStorefront = 0x1000;     // also withholds the external-call built-ins
constexpr uint32_t kHeaderFlagRoamingSave = 0x2000;    // save folder under the roaming folder
constexpr uint32_t kHeaderFlagScriptObjects = 0x8000;  // the script object runtime is set up
// The same bit under the name the script-object layer reads it by.
constexpr uint32_t kInfoFlagScriptObjects = kHeaderFlagScriptObjects;

constexpr int32_t kHeaderDefaultWindowWidth = 640;
constexpr int32_t kHeaderDefaultWindowHeight = 480;

uint8_t Header_DebugByte();      // 0 starts the profiler
int32_t Header_DataVersion();    // gates the record layouts of every chunk
int32_t Header_MajorVersion();   // above 1: the new room, layer and timing formats
int32_t Header_GameId();
const char* Header_ConfigName();   // "" when none
const char* Header_ProjectName();  // "" when none; names the save folder
const char* Header_DisplayName();  // "" when none; the window caption
int32_t Header_WindowWidth();
int32_t Header_WindowHeight();
uint32_t Header_InfoFlags();
int32_t Header_StorefrontAppId();
uint64_t Header_Value112();
float Header_GameSpeed();             // new format only; 0 when the file gives none
int32_t Header_FormMarker();          // 700 for the older header forms GEN7 and GENL, else 0

// Written by the header passes of the loader (texts are copied), and by a relaunch.
void Header_SetDebugByte(uint8_t value);
void Header_SetDataVersion(int32_t value);
void Header_SetMajorVersion(int32_t value);
void Header_SetGameId(int32_t value);
void Header_SetConfigName(const char* name);
void Header_SetProjectName(const char* name);
void Header_SetDisplayName(const char* name);
void Header_SetWindowSize(int32_t width, int32_t height);
void Header_SetInfoFlags(uint32_t flags);
void Header_SetStorefrontAppId(int32_t value);
void Header_SetValue104(uint64_t value);
void Header_SetValue112(uint64_t value);
void Header_SetIdentifier(const uint32_t words[4]);
void Header_SetGameSpeed(float speed);
void Header_SetFormMarker(int32_t marker);
// The information flags as the engine modules read them (same word as Header_InfoFlags).
void Code_SetInfoFlags(uint32_t flags);
uint32_t Code_GetInfoFlags();
bool Code_UsesScriptObjects();  // variable lists, the collector, script objects

// "-inawindow": the full-screen bit of the information flags is cleared as they are read.
void Header_SetInAWindow(bool inAWindow);
bool Header_InAWindow();

// Defaults again; frees the copied texts.
void Header_Reset();
