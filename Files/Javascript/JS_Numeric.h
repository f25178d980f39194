// The runtime's numeric built-ins: the Math object and its functions, the Boolean and Number
// prototypes and constructors, parseInt and parseFloat.
#pragma once

#include "Files/Code/Code_Value.h"

void JS_InitMath();
void JS_InitBoolean();
void JS_InitNumber();
void JS_ParseInt(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_ParseFloat(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Number_Call(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
