// Locals objects of interpreted calls and the scopes beyond them (see VM_Locals.cpp).
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

class TZObjectBase;

// A new locals object with `count` unset slots whose enclosing scope is `scope` (may be null).
TZObjectBase* VM_NewLocals(int32_t count, TZObjectBase* scope);
// Frees a locals object that its run made (owned); one supplied by a caller is left alone.
void VM_ReleaseLocals(TZObjectBase* locals, bool owned);
// Object mode: slot 0 of the locals holds the call's arguments object (null when it has none).
void VM_SetArgumentsSlot(TZObjectBase* locals, const ScriptValue* argumentsObject);

// Local variable id of the locals object. Get leaves out unset for a variable never written and
// answers false only for an array index out of range; Set answers false on such an index.
bool VM_LocalGet(TZObjectBase* locals, int32_t id, int32_t index, ScriptValue* out);
bool VM_LocalSet(TZObjectBase* locals, int32_t id, int32_t index, const ScriptValue* value);
bool VM_LocalIsSet(TZObjectBase* locals, int32_t id);

// The locals object and its enclosing scope objects: the first that holds the variable.
bool VM_EnclosingGet(TZObjectBase* locals, int32_t id, int32_t index, ScriptValue* out);
// False when none holds it (or on an array index out of range).
bool VM_EnclosingSet(TZObjectBase* locals, int32_t id, int32_t index, const ScriptValue* value);
bool VM_EnclosingDelete(TZObjectBase* locals, int32_t id);

// Argument (id bits 0-7) of the call (id bits 8-15) levels up. Get leaves out unset when there is
// none; Set answers false.
bool VM_ArgumentGet(TZObjectBase* locals, int32_t id, ScriptValue* out);
bool VM_ArgumentSet(TZObjectBase* locals, int32_t id, const ScriptValue* value);

// The scope chain of free names: the global object and the objects its scope links reach.
bool VM_ScopeGet(int32_t id, int32_t index, ScriptValue* out);
void VM_ScopeSet(int32_t id, int32_t index, const ScriptValue* value);
bool VM_ScopeDelete(int32_t id, int32_t index);
