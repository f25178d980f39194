// The script operators' comparisons of values of any kind: the relational comparison behind <, >,
// <= and >=, and the loose equality behind == and !=. Both return the runtime's status codes.
#pragma once

#include "Files/Code/Code_Value.h"

// result: the number 1 (x < y), 0, or undefined when an operand is NaN. leftFirst: x is converted
// before y.
int JS_LessThan(ScriptValue* result, const ScriptValue* x, const ScriptValue* y, bool leftFirst);
// Writes only the payload of result: 1.0 equal, 0.0 not.
int JS_Equals(ScriptValue* result, const ScriptValue* x, const ScriptValue* y);
