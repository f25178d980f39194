// One sound record of the game data file, as both sound engines read it.
#pragma once

#include <cstdint>

#include "Files/Base/GameData.h"

struct SoundRecord {
    const char* name = nullptr;  // null where the file has none
    const char* type = nullptr;
    const char* file = nullptr;
    uint32_t kind = 0;  // the legacy engine's kind, the flags of the new one
    uint32_t effects = 0;
    float volume = 1.0f;
    float pan = 0.0f;
    uint32_t preloadOrGroup = 0;  // the legacy engine's preload switch, the new one's group
    int32_t audoIndex = 0;
};

// Reads entry i of a sound list at the file offset. False after reporting a record that runs
// past the file, or a name or file reference (and, with checkType, a type reference) that is not
// a text.
bool Sound_ReadRecord(const GameChunk& chunk, uint32_t i, uint32_t offset, bool checkType, SoundRecord* out);
