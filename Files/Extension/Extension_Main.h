// Extension packages (EXTN chunk): packages of files, each a native library with an
// initialisation and a finalisation function and the functions scripts call like built-ins
// (function id = extension id + 500000). Preparation defines every function in the DLL table
// (Extension_Dll.h); the game's start and end run each file's initialisation and finalisation.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

struct GameChunk;

bool Extension_Load(const GameChunk& chunk);
bool Extension_Prepare();
bool Extension_Initialise();  // every package's initialisation, at game start
bool Extension_Finalise();    // at game end
void Extension_SetCallsDisabled(bool disabled);  // "-ext": defined functions return at once
bool Extension_CallsDisabled();

// The id of the first function of that name in package order, -1 when none.
int32_t Extension_FindFunction(const char* name);
// False for an id outside the table or without a native function; otherwise the call's result.
bool Extension_CallFunction(int32_t id, int32_t argc, ScriptValue* args, ScriptValue* result);
bool Extension_CallById(int32_t functionId, int32_t argc, ScriptValue* args, ScriptValue* result);

int32_t Extension_PackageCount();
// Forgets the packages the EXTN chunk gave and the functions preparation defined from them; the
// libraries and the calls switch stay.
void Extension_FreeAll();
// Back to the start: no packages, no defined functions, every library unloaded, calls enabled.
void Extension_Reset();
