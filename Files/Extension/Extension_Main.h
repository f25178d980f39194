// Extension packages (EXTN chunk) and their functions. Native extension packages are not loaded
// by this runner: the null implementation (Extension_Null.cpp) skips the chunk and has no package
// to prepare, start or end, so each of those steps succeeds; only the "-ext" switch is kept.
#pragma once

#include <cstdint>

struct GameChunk;

bool Extension_Load(const GameChunk& chunk);
bool Extension_Prepare();
bool Extension_Initialise();  // every package's initialisation, at game start
bool Extension_Finalise();    // at game end
void Extension_SetCallsDisabled(bool disabled);  // "-ext": defined functions return at once
bool Extension_CallsDisabled();
