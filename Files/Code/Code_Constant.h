// The table of named constants: the built-in constants registered at start-up, the platform's
// own, the constants of extension packages and the game's constants from the options chunk.
// Compiled code has the values built in; the table serves look-ups by name at run time.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

void Constant_Add(const char* name, const ScriptValue* value);
void Constant_AddReal(const char* name, double value);
// Resources first (sprites, sounds, objects, audio, backgrounds, paths, fonts, timelines,
// scripts, rooms, shaders: the index), then the constants from the newest back, exact names.
// False and the number -1 when nothing matches.
bool Constant_Find(const char* name, ScriptValue* out);
// The resource finders Constant_Find asks in order (name to index, -1 when absent); the array
// must outlive the table. Start-up installs them; without them no resource name matches.
using ConstantResourceFinder = int32_t (*)(const char* name);
void Constant_SetResourceFinders(const ConstantResourceFinder* finders, int32_t count);
// The constants alone, names compared without regard to ASCII case, from the newest back: the
// value in place in the table (valid until the table next changes), or null.
const ScriptValue* Constant_Lookup(const char* name);
// The same copied out; false and the number -1 when nothing matches.
bool Constant_FindNoCase(const char* name, ScriptValue* out);
// An identifier: an ASCII letter or "_", then letters, digits or "_"; never empty.
bool Constant_IsValidName(const char* name);
// Trims the name and adds it with the number 0 when it is an identifier; otherwise shows
// "Constant name %s  is not valid." and gives false.
bool Constant_Define(const char* name, const char* valueText);

int32_t Constant_Count();
const char* Constant_Name(int32_t index);

// Read by Code_Constant_Init: set while the data file loads (the header's IDE major version is
// 2 or more; the header flag that withholds the external-call built-ins).
void Code_Constant_SetLoadFlags(bool ideVersion2, bool withholdExternal);
// The built-in constants, then the platform's.
void Code_Constant_Init();
// The operating-system, device, browser, asset-kind and ds-type constants (Constant_AddReal).
void Platform_RegisterConstants();
// The game's constants of the options chunk, in file order; false at the first invalid name.
bool Code_Constant_Prepare();
// Releases every name and value; the table is empty afterwards (harmless twice).
void Constant_FreeAll();
