// Arithmetic of compiled code on values: compound assignment, the four operators on two values or
// on a value and a plain operand, and post-increment and post-decrement. The two-operand forms write
// a new value into the result slot; the caller has freed it or passes a fresh one.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

// Every kind of operand (the forms below take the case of two numbers inline).
ScriptValue* Value_AddAssignAny(ScriptValue* left, ScriptValue* right);
ScriptValue* Value_SubAssignAny(ScriptValue* left, ScriptValue* right);
ScriptValue* Value_MulAssignAny(ScriptValue* left, ScriptValue* right);
ScriptValue* Value_DivAssignAny(ScriptValue* left, ScriptValue* right);
ScriptValue* Value_AddAny(ScriptValue* result, const ScriptValue* left, ScriptValue* right);
ScriptValue* Value_SubAny(ScriptValue* result, const ScriptValue* left, ScriptValue* right);
ScriptValue* Value_MulAny(ScriptValue* result, const ScriptValue* left, ScriptValue* right);
ScriptValue* Value_DivAny(ScriptValue* result, const ScriptValue* left, ScriptValue* right);

// Compiled code computes with numbers nearly all the time: two numbers are worked inline, the
// left one's kind and flags kept as the compound rule keeps them (no division check: a number
// divides by zero as the processor does).
#define VALUE_NUMBER_OPERATOR(Name, op)                                                               \
    inline ScriptValue* Value_##Name##Assign(ScriptValue* left, ScriptValue* right) {                \
        if (Value_Kind(left) == VALUE_REAL && Value_Kind(right) == VALUE_REAL) {                      \
            left->real = left->real op right->real;                                                   \
            return left;                                                                              \
        }                                                                                             \
        return Value_##Name##AssignAny(left, right);                                                  \
    }                                                                                                 \
    inline ScriptValue* Value_##Name(ScriptValue* result, const ScriptValue* left, ScriptValue* right) { \
        if (Value_Kind(left) == VALUE_REAL && Value_Kind(right) == VALUE_REAL && !Value_NeedsRelease(result)) { \
            const double d = left->real op right->real;                                               \
            const uint32_t flags = left->flags, kind = left->kind;                                    \
            result->real = d;                                                                         \
            result->flags = flags;                                                                    \
            result->kind = kind;                                                                      \
            return result;                                                                            \
        }                                                                                             \
        return Value_##Name##Any(result, left, right);                                                \
    }
VALUE_NUMBER_OPERATOR(Add, +)
VALUE_NUMBER_OPERATOR(Sub, -)
VALUE_NUMBER_OPERATOR(Mul, *)
VALUE_NUMBER_OPERATOR(Div, /)
#undef VALUE_NUMBER_OPERATOR

ScriptValue* Value_AddReal(ScriptValue* result, const ScriptValue* left, double x);
ScriptValue* Value_AddInt(ScriptValue* result, const ScriptValue* left, int32_t x);
ScriptValue* Value_AddFloat(ScriptValue* result, const ScriptValue* left, float x);
ScriptValue* Value_SubReal(ScriptValue* result, const ScriptValue* left, double x);
ScriptValue* Value_SubInt(ScriptValue* result, const ScriptValue* left, int32_t x);
ScriptValue* Value_MulReal(ScriptValue* result, const ScriptValue* left, double x);
ScriptValue* Value_MulInt(ScriptValue* result, const ScriptValue* left, int32_t x);
ScriptValue* Value_DivReal(ScriptValue* result, const ScriptValue* left, double x);

ScriptValue* Value_RealAdd(ScriptValue* result, double x, ScriptValue* right);
ScriptValue* Value_IntAdd(ScriptValue* result, int32_t x, ScriptValue* right);
ScriptValue* Value_FloatAdd(ScriptValue* result, float x, ScriptValue* right);
ScriptValue* Value_RealSub(ScriptValue* result, double x, ScriptValue* right);
ScriptValue* Value_IntSub(ScriptValue* result, int32_t x, ScriptValue* right);
ScriptValue* Value_FloatSub(ScriptValue* result, float x, ScriptValue* right);
ScriptValue* Value_RealMul(ScriptValue* result, double x, ScriptValue* right);
ScriptValue* Value_IntMul(ScriptValue* result, int32_t x, ScriptValue* right);
ScriptValue* Value_RealDiv(ScriptValue* result, double x, ScriptValue* right);

// result = old value of v; then v is stepped by one.
ScriptValue* Value_PostIncrement(ScriptValue* result, ScriptValue* v);
ScriptValue* Value_PostDecrement(ScriptValue* result, ScriptValue* v);

void Value_OperatorTypeError(const char* op, ScriptValue* left, ScriptValue* right);

// Integer quotient and remainder for every operand pair but a zero divisor: the most negative
// value divided by -1 wraps to itself and leaves the remainder 0 instead of trapping.
int32_t Int32_Divide(int32_t a, int32_t b);
int32_t Int32_Remainder(int32_t a, int32_t b);
int64_t Int64_Divide(int64_t a, int64_t b);
int64_t Int64_Remainder(int64_t a, int64_t b);

// Inline forms compiled code uses around the family.
bool Value_IsTrue(ScriptValue* v);
