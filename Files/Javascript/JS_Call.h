// Calls of function objects: script functions through the interpreter, engine routines with the
// built-in signature, built-in variable accessors; and the arguments object a script call gets.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

class TZObjectBase;

// What the runtime needs of the interpreter and the script table, installed by the interpreter at
// start-up. Without it no script function can be made or run.
struct JSScriptHooks {
    // The script record of a script index, its code record and declared argument count; false
    // when the index names no script.
    bool (*findScript)(int32_t index, void** script, void** code, int32_t* argumentCount);
    // Runs a script record's code with self and other both the this object; locals is the call's
    // local-variable object, argumentsObject the arguments object (an object value).
    void (*runScript)(void* script, TZObjectBase* self, ScriptValue* out, TZObjectBase* locals, int argc,
                      ScriptValue* args, ScriptValue* argumentsObject);
    // The local-variable object of the running call (its capture count raised), null outside calls.
    TZObjectBase* (*captureLocals)();
    // The number of value slots of a local-variable object.
    int32_t (*localCount)();
};
void JS_SetScriptHooks(const JSScriptHooks& hooks);
const JSScriptHooks& JS_GetScriptHooks();

// status 0, or 2 when an exception is unwinding after the call.
int JS_Call(TZObjectBase* self, ScriptValue* out, TZObjectBase* function, int argc, ScriptValue* args);
// 1 when functionValue is no object (nothing is called), else JS_Call's status.
int JS_CallValue(TZObjectBase* self, ScriptValue* out, ScriptValue* functionValue, int argc, ScriptValue* args);

void JS_CreateArgumentsObject(ScriptValue* out, TZObjectBase* function, int argc, ScriptValue* args, bool strict);
void JS_Arguments_GetOwnProperty(TZObjectBase* object, ScriptValue* out, const char* name);
void JS_Arguments_PutElement(TZObjectBase* object, ScriptValue* value, const char* name);

// A new local-variable object whose outer scope is scope (may be null).
TZObjectBase* JS_NewLocals(TZObjectBase* scope);
// Runs the script behind a function object that has "[[Call_Script]]".
void JS_RunScriptFunction(TZObjectBase* function, TZObjectBase* self, ScriptValue* out, int argc,
                          ScriptValue* args, bool freshLocals);

// Nested calls of function objects stop at this depth with a RangeError instead of exhausting the
// native stack (a toString that converts its own object, a getter that reads itself).
constexpr int32_t kJSMostCallDepth = 256;
// Counts a call in; false (after throwing the RangeError) when the depth is reached. Every true
// answer is paired with JS_LeaveCall.
bool JS_EnterCall();
void JS_LeaveCall();

void JS_Call_Reset();
