// The table of defined native-library functions: the definitions that extension packages and the
// external_define built-ins make, the calls into them with numbers and texts, and the release of
// a library. On this platform the libraries are ELF shared objects loaded with dlopen; a package
// that names "x.dll" is served by "libx.so" or "x.so" (see Dll_ResolveLibrary).
#pragma once

#include <cstdint>
#include <string>

#include "Files/Code/Code_Value.h"

constexpr int32_t kDllMaxArguments = 16;
constexpr int32_t kDllMaxTextArguments = 4;  // calls with a text argument have at most this many

// kinds: per argument 0 a number, 1 a text. Returns the DLL index, -1 on failure (reported on
// the console). callType is kept for the caller's sake: x86-64 Linux has one calling convention.
int32_t DLL_Define(const char* library, const char* function, int32_t callType, int32_t argc,
                   const int32_t* kinds, bool resultIsText);
// Result: real 0 unless the function was called and gave a number or a text.
void DLL_Call(int32_t index, int32_t argc, ScriptValue* args, ScriptValue* result);
// Releases a library by the name it was defined with (or its resolved path); its records stay
// but are no longer called.
void DLL_Free(const char* library);

// The library file a name stands for: the first existing candidate, in the bundle folder then
// the program's folder, of "lib<stem>.so", "<stem>.so" (names ending in ".dll") and the name as
// given. Empty when the name is refused: parent-folder parts, control characters, or an absolute
// path outside both folders.
std::string Dll_ResolveLibrary(const char* name);

int32_t Dll_Count();
// Unloads every library and empties the table.
void Dll_Reset();
