// Tables of variable names: global names (index = global slot), instance names (index = instance
// slot, with a name map), the local names of each script, and a list of user names whose position
// + 100000 is their id. Filled from the compiled module's variable slots or the data file.
#pragma once

#include <cstddef>
#include <cstdint>

class TZObjectBase;

// Variable ids: 0 to 9999 built-in variables, 100000 + n the game variable of slot n.
constexpr int32_t kVariableIdBuiltinLimit = 10000;
constexpr int32_t kVariableIdGameBase = 100000;
// The highest game variable slot: patched code carries a variable id in 28 bits.
constexpr int32_t kVariableSlotMost = (1 << 28) - 1 - kVariableIdGameBase;

// Variable kinds of the binder and of name queries.
constexpr int32_t kVariableKindInstance = -1;
constexpr int32_t kVariableKindGlobal = -5;
constexpr int32_t kVariableKindBuiltin = -6;

void Code_Variable_Init(int32_t globalCount, int32_t instanceCount, int32_t localCount);
// The game-wide number of local variables (the slots of a call's locals object).
int32_t Code_Variable_LocalCount();
// Frees every name table (shutdown).
void Code_Variable_Free();
int32_t Code_Variable_GlobalCount();
int32_t Code_Variable_InstanceCount();

// Value slots of every instance: globals plus instance variables, as the compiled module gives it.
void Code_Variable_SetInstanceSlotCount(int32_t count);
int32_t Code_Variable_InstanceSlotCount();

// Set for data files whose VARI chunk has the newer layout: names are then found by kind.
void Code_Variable_SetNewLayout(bool newLayout);

int32_t Code_Variable_Bind(const char* name, int32_t kind, int32_t index);
// The local-name block: a count of scripts, then per script {local count n, name offset} and n
// name offsets. Offsets count from data; 0 means none. False when the block does not fit.
bool Code_Variable_LoadLocals(const uint8_t* block, size_t blockSize, const uint8_t* data, size_t dataSize);
const char* Code_Variable_GetName(const char* scriptName, int32_t kind, int32_t id);

// The global-variables object (global object and self of global code), which the variable area
// makes and frees; null before it is made.
// The name tables as the debugger lists them: names by global or instance slot (null past the
// names held), and the local-name table of each script with locals.
const char* Code_Variable_GlobalName(int32_t slot);
const char* Code_Variable_InstanceName(int32_t slot);
int32_t Code_Variable_GlobalNameCount();
int32_t Code_Variable_InstanceNameCount();
int32_t Code_Variable_LocalTableCount();
// False outside the tables.
bool Code_Variable_LocalTable(int32_t table, const char** scriptName, int32_t* count, char*** names);

TZObjectBase* Code_GlobalObject();
void Code_SetGlobalObject(TZObjectBase* globals);

// Set when a target denoted no instance; cleared by the reads that test for it.
bool Variable_InstanceNotFound();
void Variable_SetInstanceNotFound(bool notFound);

int32_t Code_Variable_Find(TZObjectBase* owner, const char* name);
// The name of an owner's value slot as Code_Variable_Find maps it (null when the slot has none).
const char* Code_Variable_SlotName(TZObjectBase* owner, int32_t slot);
int32_t Code_Variable_FindOrAdd(TZObjectBase* owner, const char* name);
int32_t Code_Variable_FindGlobal(const char* name);
int32_t Code_Variable_FindInstance(const char* name);
int32_t Code_Variable_FindAny(const char* name);

int32_t Code_Variable_AddUserName(const char* name);
int32_t Code_Variable_FindUserName(const char* name);
int32_t Code_Variable_FindBuiltinOrAdd(const char* name);
