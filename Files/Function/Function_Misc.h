// The miscellaneous built-ins: events, external calls, debug output, alarms, variables by name,
// dates and the game speed, registered as one group.
#pragma once

#include <cstdint>
#include <ctime>

// Registers the group's built-ins; their order fixes their indices.
void Misc_RegisterFunctions();

// The time zone of every date built-in: local time (true, the start value) or UTC.
bool Date_UseLocalTime();
void Date_SetUseLocalTime(bool local);

// Splits a date value (days since 30 December 1899) into calendar fields in the chosen time
// zone; false when the moment lies outside 1970 to 3000, the range the calendar covers.
bool Date_BreakDown(double date, tm* fields);
// The current moment's fields in the chosen time zone (the current_* built-in variables).
tm Date_CurrentTm();
bool Date_IsLeapYear(int64_t year);
// Seconds from 1 January 00:00 of the year to the given moment (day d counts from 1); 0 for a
// negative year.
int64_t Date_SecondsOfYear(int64_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second);
