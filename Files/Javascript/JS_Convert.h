// Type conversions of the script object runtime, on every kind of value. Each writes its result
// into a caller's value and returns a status: 0 done, 1 impossible (nothing thrown), 2 an exception
// is unwinding.
#pragma once

#include "Files/Code/Code_Value.h"

constexpr int kJSStatusOk = 0;
constexpr int kJSStatusFailed = 1;
constexpr int kJSStatusException = 2;

class TZObjectBase;

// Hints: 1 asks for a string; 0, 7 and 10 for a number; anything else is no hint.
int F_JS_ToPrimitive(ScriptValue* result, const ScriptValue* value, int hint);
int JS_Object_DefaultValue(TZObjectBase* object, ScriptValue* result, int hint);
int JS_ToString(ScriptValue* result, const ScriptValue* value);
int JS_ToNumber(ScriptValue* result, const ScriptValue* value);
double JS_ToInteger(const ScriptValue* value);
int JS_ToInt32(ScriptValue* result, const ScriptValue* value);
int JS_ToUint32(ScriptValue* result, const ScriptValue* value);

// The global functions isNaN and isFinite.
void JS_IsNaN(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_IsFinite(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);

// The NaN the runtime makes (bits 0x7FFFFFFFFFFFFFFF).
double JS_NaN();
// The number a value converts to (NaN when the conversion fails).
double JS_NumberOf(const ScriptValue* value);

// The number a text reads as under the string grammar (NaN when it does not read as one).
double JS_StringToNumber(const char* text);
