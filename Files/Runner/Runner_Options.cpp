/*
 * Copies runner settings from the "Windows" section into the graphics and timer modules; a key
 * that is absent or empty leaves its setting as it was.
 */
#include "Files/Runner/Runner_Options.h"

#include <cstdlib>

#include "Files/Base/Timer.h"
#include "Files/Run/Run_Graphics.h"
#include "Files/Support/IniFile.h"

namespace {

// A key present with a value.
bool ReadKey(IniFile& options, const char* key, int32_t* value) {
    const char* text = options.ReadString("Windows", key, nullptr);
    if (!text || !text[0]) return false;
    *value = atoi(text);
    return true;
}

}  // namespace

void RunnerOptions_ReadWindows(IniFile& options) {
    int32_t value = 0;
    if (ReadKey(options, "CreateTexturesOnDemand", &value)) RunnerGraphics_SetCreateTexturesOnDemand(value != 0);
    if (ReadKey(options, "VertexBufferMethod", &value)) RunnerGraphics_SetVertexBufferMethod(value);
    if (ReadKey(options, "AlternateSyncMethod", &value)) RunnerGraphics_SetAlternateSync(value != 0);
    // A margin that is already fixed wins over the file. Otherwise a negative number is raised to
    // 0: -5 gives 0, while 10 stays 10.
    if (ReadKey(options, "SleepMargin", &value) && !Timer_SleepMarginFixed())
        Timer_SetSleepMargin(value < 0 ? 0 : value);
}

void RunnerOptions_Hook() {}

std::string Runner_PickGameFile() { return std::string(); }
