// Script exceptions of the object runtime: the value being thrown with its pending and unwinding
// flags, the Error objects of the standard kinds, and the routines native code throws with.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

class TZObjectBase;

enum JSErrorKind { kJSError, kJSEvalError, kJSRangeError, kJSReferenceError, kJSSyntaxError, kJSTypeError, kJSURIError, kJSErrorKindCount };

const char* JS_ErrorKindName(JSErrorKind kind);
// The prototype object of a kind, set when the built-in objects are made (null before).
TZObjectBase* JS_ErrorPrototype(JSErrorKind kind);
void JS_SetErrorPrototype(JSErrorKind kind, TZObjectBase* prototype);

// Builds an Error object into result; argument 0, when given, is its message.
void JS_NewErrorObject(const char* kindName, TZObjectBase* prototype, ScriptValue* result, CInstance* self,
                       CInstance* other, int argc, ScriptValue* args);

// Throws a new Error object of the kind with the message. The caller returns its own status.
void JS_ThrowTypeError(const char* message);
void JS_ThrowSyntaxError(const char* message);
void JS_ThrowRangeError(const char* message);
void JS_ThrowReferenceError(const char* message);
// Makes value the exception being thrown and marks it pending.
void JS_Throw(const ScriptValue* value);

const ScriptValue* JS_ExceptionValue();
bool JS_ExceptionPending();
bool JS_ExceptionUnwinding();
void JS_SetExceptionUnwinding(bool unwinding);
// Ends the handling of the current exception.
void JS_FinishCatch();

// What the handler search needs of the interpreter, installed by it at start-up.
struct JSHandlerHooks {
    // Pushes a try record on the current call frame; nothing without a frame.
    void (*tryHook)(int32_t catchPosition, int32_t finallyPosition);
    // Unlinks the innermost try record of the current frame.
    void (*tryUnhook)();
    // Unwinds the interpreter's frames to the nearest try record: true when a handler was found
    // (its context will resume there), false when no context has one.
    bool (*findHandler)();
    // Forgets the handler context (end of a catch block).
    void (*clearHandler)();
};
void JS_SetHandlerHooks(const JSHandlerHooks& hooks);

// The handler search: sets the unwinding flag when a handler exists, else reports the fatal
// "Unable to find a handler for exception %s".
void JS_FindExceptionHandler();

// Helper built-ins of try, catch and finally.
void F_JS_TryHook(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_JS_TryUnhook(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_JS_Throw(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_JS_FinishCatch(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_JS_FinishFinally(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);

// The constructor routine of each error kind (call and [[Construct]] alike).
BuiltinFunctionPtr JS_ErrorConstructor(JSErrorKind kind);

void JS_Exception_Reset();
