// Extension packages (EXTN chunk) and their functions. Stand-in: the start-up calls with the
// least body until the extension module is built.
#pragma once

#include <cstdint>

struct GameChunk;

bool Extension_Load(const GameChunk& chunk);
bool Extension_Prepare();
bool Extension_Initialise();  // every package's initialisation, at game start
bool Extension_Finalise();    // at game end
void Extension_SetCallsDisabled(bool disabled);  // "-ext": defined functions return at once
bool Extension_CallsDisabled();
