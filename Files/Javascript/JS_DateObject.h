// Date objects: a time value in "[[PrimitiveValue]]", the Date constructor and its prototype.
#pragma once

#include "Files/Code/Code_Value.h"

void JS_Date_MakeObject(ScriptValue* result, double time);
void JS_Date_Construct(ScriptValue* result, CInstance* callee, CInstance* other, int argc, ScriptValue* args);
void JS_Date_Call(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Date_ToISOString(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_InitDate();
