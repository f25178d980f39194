// Function objects and object creation: script functions and their [[Construct]], object
// literals, the members of Function.prototype, the Error, Function and RegExp set-ups, the
// "unimplemented function" stub and the small built-in methods the set-ups install.
#pragma once

#include "Files/Code/Code_Value.h"

class TZObjectBase;

void F_JS_ScriptRef(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_JS_NewObject(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_ScriptFunction_Construct(ScriptValue* result, CInstance* function, CInstance* other, int argc,
                                 ScriptValue* args);

void JS_FunctionPrototype_ToString(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_FunctionPrototype_Apply(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_FunctionPrototype_CallMethod(ScriptValue* result, CInstance* self, CInstance* other, int argc,
                                     ScriptValue* args);
void JS_Function_Call(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_FunctionPrototype_Call(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Unimplemented(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_ErrorPrototype_ToString(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);

// Object.prototype's toString, valueOf and isPrototypeOf; Boolean called as a function;
// Math.random.
void JS_ObjectPrototype_ToString(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_ObjectPrototype_ValueOf(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_ObjectPrototype_IsPrototypeOf(ScriptValue* result, CInstance* self, CInstance* other, int argc,
                                      ScriptValue* args);
void JS_Boolean_Call(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Math_Random(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);

// An accessor pair of two native functions.
TZObjectBase* JS_NewNativeAccessor(BuiltinFunctionPtr getter, BuiltinFunctionPtr setter);

// Set-up steps: the Function prototype and constructor, the seven Error kinds, RegExp.
void JS_InitFunction();
void JS_InitError();
void JS_InitRegExp();
