// The general built-ins: maths, random numbers, geometry, strings and conversions, type tests and
// arrays, registered as one group, and the plain forms compiled code calls without the table.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

// Registers the group's built-ins; their order fixes their indices.
void Math_RegisterFunctions();

// Degree and radian conversions use pi rounded to a 32-bit real.
constexpr double kMathPi = double(3.1415927f);

// Plain forms for compiled code; each gives what its built-in gives.
double Math_Random(double x);                          // random
int64_t Math_IRandom(int32_t n);                       // irandom
double Math_Abs(double x);                             // abs
double Math_CosSnap(double radians);                   // double-precision cosine, tiny results 0
double Math_DegToRad(double degrees);                  // degtorad
float Math_PointDirection(float x1, float y1, float x2, float y2);  // point_direction
float Math_LengthdirX(float length, float direction);  // lengthdir_x
float Math_LengthdirY(float length, float direction);  // lengthdir_y
// min, max and choose over count argument values given by pointer; the values stay the caller's,
// and what the result held is released first.
void Math_Min(ScriptValue* result, int count, ScriptValue** args);
void Math_Max(ScriptValue* result, int count, ScriptValue** args);
void Math_Choose(ScriptValue* result, int count, ScriptValue** args);

// The seed randomize() makes from a raw microsecond clock reading.
uint32_t Math_RandomizeSeed(int64_t clock);
