// The Object constructor and Object.prototype with their methods, the runtime's [[Put]] and the
// descriptor object of a property.
#pragma once

#include "Files/Code/Code_Value.h"

class TZObjectBase;

void JS_InitObject();
void JS_Object_Call(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Object_Construct(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Object_Put(TZObjectBase* object, const ScriptValue* value, const char* name, bool throwOnRefusal);
void JS_FromPropertyDescriptor(ScriptValue* result, const ScriptValue* property);
