// The game's options from the OPTN chunk: switches and numbers kept for the engine, the sleep
// margin and drawing colour, and the game's named constants.
#pragma once

#include <cstdint>

struct GameChunk;

// Option flag bits, as the new layout packs them.
constexpr uint32_t kOptionFullScreen = 0x1;
constexpr uint32_t kOptionNewAudio = 0x4;
constexpr uint32_t kOptionShowCursor = 0x10;
constexpr uint32_t kOptionSwitchDisplayMode = 0x80;
constexpr uint32_t kOptionAltEnterFullScreen = 0x200;
constexpr uint32_t kOptionFreezeWhenInactive = 0x8000;
constexpr uint32_t kOptionAllErrorsFatal = 0x200000;
constexpr uint32_t kOptionUnsetVariableMarker = 0x400000;  // never-set reads give the marker
constexpr double kUnsetVariableMarker = 12345678.9;
constexpr uint32_t kOptionCollisionTree = 0x4000000;
constexpr uint32_t kOptionBoxRounding = 0x8000000;

// Where the colours of the options go as they are read: the drawing colour ("@@DrawColour") and
// the window colour. The graphics above install them at start-up; without them the colours are
// only kept (Option_DrawColour, Option_WindowColour).
struct OptionColourHooks {
    void (*drawColour)(uint32_t colour);
    void (*windowColour)(uint32_t colour);
};
void Option_SetColourHooks(const OptionColourHooks& hooks);

// Every option to its start value (the new-audio switch, bits 23 to 27, the sleep margin and
// the drawing colour keep theirs).
void Option_Init();
// Reads either layout and the constants; false only for a new layout whose version is not 2.
bool Option_Load(const GameChunk& chunk);

uint32_t Option_Flags();
extern uint32_t g_optionFlags;  // read and written through the routines here
inline bool Option_Is(uint32_t flag) { return (g_optionFlags & flag) != 0; }
// The flag word as a whole (Option_GetFlags is Option_Flags).
void Option_SetFlags(uint32_t flags);
uint32_t Option_GetFlags();
int32_t Option_KeptNumberA();
int32_t Option_KeptSwitchD();
uint32_t Option_WindowColour();
int32_t Option_DisplayColourDepth();
int32_t Option_DisplaySize();
int32_t Option_DisplayRefresh();
// "@@DrawColour": the colour game start restores (0xFFFFFFFF until a file sets it).
uint32_t Option_DrawColour();
// "VersionMajor", "VersionMinor" among the constants (0 until set).
int32_t Option_GameVersionMajor();
int32_t Option_GameVersionMinor();

// The kept constants in chunk order; texts may be null.
int32_t Option_ConstantCount();
const char* Option_ConstantName(int32_t index);
const char* Option_ConstantValue(int32_t index);
void Option_FreeConstants();
