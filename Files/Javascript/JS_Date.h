// Time values of the script Date object: milliseconds since 1970-01-01T00:00:00 UTC as a double,
// always UTC, with the calendar arithmetic the Date methods share and the constructor's now, UTC
// and parse functions.
#pragma once

#include "Files/Code/Code_Value.h"

constexpr double kMsPerDay = 86400000.0;

// Sets the number every operation that cannot give a time returns (NaN unless the Date set-up
// changes it).
void Date_SetInvalidTime(double value);

double Date_DaysInYear(double year);
double Date_DayFromYear(double year);
double Date_TimeFromYear(double year);
double Date_YearFromTime(double time);
int Date_MonthFromTime(double time);
int Date_DateFromTime(double time);
double Date_MakeTime(double hour, double minute, double second, double ms);
double Date_MakeDay(double year, double month, double date);
double Date_MakeDate(double day, double time);
double Date_TimeClip(double time);

void Date_Now(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void Date_UTC(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void Date_Parse(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);

void Date_Reset();
