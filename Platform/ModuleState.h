// What each module with state registers beside that state, so that no list kept elsewhere has to
// name it:
// - its reset, which returns the state to what a fresh process has. "Reset all" runs every one;
//   the tests run it before each test, so that a test that leaves state behind fails the next.
// - each hook or lookup through which it reaches a higher area, with the question whether it is
//   set. Start-up installs them all in one place (Runner_InstallHooks), and a test asks that none
//   is left empty after it.
#pragma once

#include <cstdint>

// The levels of the areas, lowest first, as scripts/layers.txt lists them (a test holds the two
// together).
enum AreaLevel : int32_t {
    kLevelPlatform = 1,
    kLevelBase = 2,
    kLevelMath = 3,
    kLevelLanguage = 3,
    kLevelCode = 4,
    kLevelJavascript = 4,
    kLevelDebug = 4,
    kLevelOption = 4,
    kLevelSupport = 4,
    kLevelBuffer = 4,
    kLevelDS = 4,
    kLevelIAP = 4,
    kLevelVariable = 5,
    kLevelObject = 5,
    kLevelScript = 5,
    kLevelRoom = 5,
    kLevelTimeline = 5,
    kLevelPath = 5,
    kLevelVM = 5,
    kLevelGraphics_API = 6,
    kLevelGraphics = 7,
    kLevelSprite = 7,
    kLevelBackground = 7,
    kLevelFont = 7,
    kLevelMotion = 8,
    kLevelIO = 8,
    kLevelSound = 8,
    kLevelPhysics = 8,
    kLevelParticle = 8,
    kLevelNetworking = 8,
    kLevelSteam = 8,
    kLevelExtension = 8,
    kLevelDebugger = 9,
    kLevelRun = 9,
    kLevelFunction = 10,
    kLevelRunner = 11,
    kLevelWin32 = 12,
    kLevelGame = 12,
};

// When a reset runs among those of its own level: a module whose objects the other modules of
// its area hold (texture pages, buffers) resets after them.
enum class ResetTurn { WithArea, AfterArea };

// Registers a reset; returns true, so that a file can register at its start:
//   const bool kResetRegistered = Module_RegisterReset(kLevelFont, Font_FreeAll);
// The resets run from the highest level down, so that what a higher area holds of a lower one's
// objects is let go before the lower one clears them; within a level and a turn, in the order
// they were registered.
bool Module_RegisterReset(int32_t level, void (*reset)(), ResetTurn turn = ResetTurn::WithArea);
void Module_ResetAll();

// Registers a hook or lookup by the name of its setter, with the question whether it is set.
bool Module_RegisterHook(const char* setter, bool (*isSet)());
// The setters of the hooks that are not set (for the check that start-up wires every one).
int32_t Module_HookCount();
const char* Module_HookSetter(int32_t index);
bool Module_HookIsSet(int32_t index);
