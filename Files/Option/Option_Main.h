// The game's option flags, as the options chunk sets them; read by the engine modules whose
// behaviour they change.
#pragma once

#include <cstdint>

// A read of a never-set variable gives the marker number 12345678.9 instead of 0.
constexpr uint32_t kOptionUnsetVariableMarker = 0x400000;
constexpr double kUnsetVariableMarker = 12345678.9;

void Option_SetFlags(uint32_t flags);
uint32_t Option_GetFlags();
