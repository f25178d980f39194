// SEAM: the variable tables and the global-variables object belong to the instance layer
// (built-in variable table, NameMap of instance variable names, user names, GlobalVariables).
// The loader reaches them only through these functions. Until that layer is part of the build
// they keep the least the loader needs: name tables for binding, no built-in variables, and a
// plain block of value slots standing in for the global-variables object. Once the layer is
// merged, each body becomes a call to its real counterpart (named beside each function).
#pragma once

#include <cstdint>

class CInstance;
struct GameChunk;

// Code_Variable_Init: sizes the global and instance name tables.
void VariableSeam_Init(int32_t globalCount, int32_t instanceCount);
// Code_Variable_Bind: kind -6 gives the built-in index (or -1); kinds -5 (global) and -1
// (instance) record the name at index and give index + 100000.
int32_t VariableSeam_Bind(const char* name, int32_t kind, int32_t index);
// Variable_FindBuiltin: the built-in variable's index, -1 when there is none.
int32_t VariableSeam_FindBuiltin(const char* name);
// Code_Variable_FindBuiltinOrAdd: the built-in index, else the name's id (an instance or global
// name recorded by Bind, else a user name added now).
int32_t VariableSeam_FindBuiltinOrAdd(const char* name);
// Code_Variable_LoadLocals: the local-name block of a new-layout FUNC chunk; false when it runs
// past the chunk.
bool VariableSeam_LoadLocals(const GameChunk& chunk, uint32_t position);
// The built-in variable table (Runner_InitSubsystems) and its release (Variable_ClearBuiltins).
void VariableSeam_RegisterBuiltins();
void VariableSeam_ClearBuiltins();
// Variable_ResetGlobalFlags: the per-variable flag table, 10,000 bytes of 0.
void VariableSeam_ResetGlobalFlags();
// Forgets every recorded name (the name tables of a launch cycle).
void VariableSeam_ClearNames();

// The global-variables object: a TZObjectBase with that many value slots, also the self and
// other of global code. Create makes it when none exists; Free returns it to the pool and
// frees the pool (Runner_FreeGlobals).
CInstance* VariableSeam_GlobalObjectCreate(int32_t slots);
CInstance* VariableSeam_GlobalObject();
int32_t VariableSeam_GlobalObjectSlots();
void VariableSeam_GlobalObjectFree();
