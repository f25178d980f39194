// Type conversions of the script object runtime, on every kind of value. Each writes its result
// into a caller's value and returns a status: 0 done, 1 impossible (nothing thrown), 2 an exception
// is unwinding.
#pragma once

#include "Files/Code/Code_Value.h"

constexpr int kJSStatusOk = 0;
constexpr int kJSStatusFailed = 1;
constexpr int kJSStatusException = 2;

int F_JS_ToPrimitive(ScriptValue* result, const ScriptValue* value, int hint);
int JS_ToNumber(ScriptValue* result, const ScriptValue* value);

// The number a text reads as under the string grammar (NaN when it does not read as one).
double JS_StringToNumber(const char* text);
