// Conversions of values to numbers, pointers and truth values, the comparison of two values and
// the value hash.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

// The tolerance of number comparisons, 1e-10 at start.
double Value_Epsilon();
void Value_SetEpsilon(double epsilon);

// An array converts through its element 0 (made when missing), so these take a writable value.
double Value_ToReal(ScriptValue* value);
int32_t Value_ToInt32(ScriptValue* value);
int64_t Value_ToInt64(ScriptValue* value);
void* Value_ToPtr(ScriptValue* value);
bool Value_ToBool(ScriptValue* value);

// -1, 0 or 1 for a below, equal to or above b.
int Value_Compare(const ScriptValue* a, const ScriptValue* b, double epsilon);
uint32_t Value_Hash(const ScriptValue* value);
