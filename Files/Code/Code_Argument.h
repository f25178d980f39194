// Readers of built-in arguments. A kind a reader does not take raises a runtime error that names
// the current built-in, the 1-based argument and the argument's kind; the reader then gives its
// default.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

bool Arg_Bool(ScriptValue* args, int n);
int32_t Arg_Int32(ScriptValue* args, int n);
uint32_t Arg_UInt32(ScriptValue* args, int n);
int64_t Arg_Int64(ScriptValue* args, int n);
double Arg_Real(ScriptValue* args, int n);
float Arg_Float(ScriptValue* args, int n);
intptr_t Arg_Ptr(ScriptValue* args, int n);
const char* Arg_String(ScriptValue* args, int n);
