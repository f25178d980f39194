// Reading and writing variables by id, on the instances a target denotes, and in the
// global-variables object; the per-variable flag table and the saving of global variables.
#pragma once

#include <cstdint>

#include "Files/Code/Code_GlobalFlags.h"
#include "Files/Code/Code_Value.h"
#include "Files/Code/Code_Variable.h"

class IBuffer;

// Targets of the routines below: -3 all instances of the current room, 0 to 99999 the instances
// of that object (with its descendants), 100000 and above the instance with that id.
constexpr int32_t kTargetAll = -3;
constexpr int32_t kTargetInstanceIdBase = 100000;

// ids 0 to 9999 are built-in variables, 100000 + n game variable slot n.
bool Variable_GetByIndex(CInstance* instance, int32_t id, int32_t arrayIndex, ScriptValue* out);
bool Variable_SetByIndex(CInstance* instance, int32_t id, int32_t arrayIndex, ScriptValue* value);

bool Variable_GetBuiltinOn(int32_t target, int32_t builtinIndex, int32_t arrayIndex, ScriptValue* out);
bool Variable_GetOn(int32_t target, int32_t slot, int32_t arrayIndex, ScriptValue* out);
bool Variable_SetBuiltinOn(int32_t target, int32_t builtinIndex, int32_t arrayIndex, ScriptValue* value);
bool Variable_SetOn(int32_t target, int32_t slot, int32_t arrayIndex, ScriptValue* value);
const char* Instance_ObjectName(int32_t target);


// The global-variables object: global object and self of global code.
TZObjectBase* Variable_Globals();
TZObjectBase* Variable_CreateGlobals(int32_t slotCount);
// Returns it to the script-object pool and forgets it.
void Variable_FreeGlobals();
bool Variable_GlobalGet(int32_t id, int32_t arrayIndex, ScriptValue* out);
void Variable_GlobalSet(int32_t id, int32_t arrayIndex, const ScriptValue* value);


void Variable_SaveGlobals(IBuffer* buffer);
void Variable_LoadGlobals(IBuffer* buffer);
