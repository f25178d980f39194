// What rooms ask of the background table. The background table installs its lookup when it is
// loaded; until then no background exists.
#pragma once

#include <cstdint>

// Writes the size of a background's image; false when there is no such background.
using BackgroundSizeLookup = bool (*)(int32_t index, int32_t* width, int32_t* height);
void Background_SetSizeLookup(BackgroundSizeLookup lookup);

bool Background_Exists(int32_t index);
// False (and 0 by 0) when there is no such background.
bool Background_GetSize(int32_t index, int32_t* width, int32_t* height);
