// Conversions of values to numbers, pointers and truth values, the comparison of two values and
// the value hash.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

// The tolerance of number comparisons, 1e-10 at start (read through Value_Epsilon: compiled
// code compares numbers all the time).
extern double g_valueEpsilon;
inline double Value_Epsilon() { return g_valueEpsilon; }
void Value_SetEpsilon(double epsilon);

// An array converts through its element 0 (made when missing), so these take a writable value.
double Value_ToReal(ScriptValue* value);
int32_t Value_ToInt32(ScriptValue* value);
int64_t Value_ToInt64(ScriptValue* value);
void* Value_ToPtr(ScriptValue* value);
bool Value_ToBool(ScriptValue* value);

// -1, 0 or 1 for a below, equal to or above b; two numbers inline, as the rule for every kind
// (Value_CompareAny) compares them.
int Value_CompareAny(const ScriptValue* a, const ScriptValue* b, double epsilon);
inline int Value_Compare(const ScriptValue* a, const ScriptValue* b, double epsilon) {
    if (Value_Kind(a) == VALUE_REAL && Value_Kind(b) == VALUE_REAL) {
        const double d = a->real - b->real;
        if (epsilon >= __builtin_fabs(d)) return 0;
        return d < 0 ? -1 : 1;
    }
    return Value_CompareAny(a, b, epsilon);
}
uint32_t Value_Hash(const ScriptValue* value);
