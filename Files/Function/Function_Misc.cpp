// The miscellaneous built-ins implemented here: debug output, external calls, the date helpers
// of this group and the time-zone switch, and the built-ins that answer for instances, events
// and the game speed.
#include "Files/Function/Function_Misc.h"

#include <cmath>
#include <ctime>

#include "Files/Base/Console.h"
#include "Files/Base/TimeSource.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Value.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Function/Function_Misc_Builtins.h"
#include "Files/Function/Function_String.h"
#include "Platform/Double.h"

namespace {

bool g_dateLocal = true;

// Day 25569 is 1 January 1970.
constexpr double kUnixEpochDay = 25569.0;
// The calendar covers 1 January 1970 00:00:00 to 31 December 3000 23:59:59 UTC.
constexpr int64_t kLastSecond = 32535244799;

const int kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool BreakDownSeconds(int64_t seconds, tm* fields) {
    if (seconds < 0 || seconds > kLastSecond) return false;
    time_t t = time_t(seconds);
    return (g_dateLocal ? localtime_r(&t, fields) : gmtime_r(&t, fields)) != nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Dates

bool Date_UseLocalTime() { return g_dateLocal; }
void Date_SetUseLocalTime(bool local) { g_dateLocal = local; }

bool Date_BreakDown(double date, tm* fields) {
    return BreakDownSeconds(Double_ToInt64((date - kUnixEpochDay) * 86400.0), fields);
}

bool Date_IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int64_t Date_SecondsOfYear(int64_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second) {
    if (year < 0) return 0;
    int64_t days = 0;
    for (int32_t m = 1; m < month && m <= 12; ++m) days += kDaysInMonth[m - 1] + (m == 2 && Date_IsLeapYear(year));
    return ((days + day - 1) * 24 + hour) * 3600 + int64_t(minute) * 60 + second;
}

void F_DateLeapYear(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    tm fields{};
    bool leap = Date_BreakDown(Arg_Real(args, 0), &fields) && Date_IsLeapYear(int64_t(fields.tm_year) + 1900);
    Value_MakeReal(result, leap ? 1.0 : 0.0);
}

void F_DateIsToday(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    tm date{};
    tm today{};
    bool same = Date_BreakDown(Arg_Real(args, 0), &date) && BreakDownSeconds(int64_t(time(nullptr)), &today) &&
                date.tm_year == today.tm_year && date.tm_mon == today.tm_mon && date.tm_yday == today.tm_yday;
    Value_MakeReal(result, same ? 1.0 : 0.0);
}

void F_DateGetWeek(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    tm f{};
    if (!Date_BreakDown(Arg_Real(args, 0), &f)) {
        Value_MakeReal(result, -1.0);
        return;
    }
    int64_t s = Date_SecondsOfYear(int64_t(f.tm_year) + 1900, f.tm_mon + 1, f.tm_mday + 1, f.tm_hour, f.tm_min,
                                   f.tm_sec);
    Value_MakeReal(result, double(s / 86400 / 7));
}

void F_DateSetTimezone(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Date_SetUseLocalTime(Arg_Int32(args, 0) == 0);
    Value_MakeReal(result, 0.0);
}

void F_DateGetTimezone(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_MakeReal(result, g_dateLocal ? 0.0 : 1.0);
}

// ---------------------------------------------------------------------------------------------
// Debug output and external calls

void F_ShowDebugMessage(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    if (args[0].kind == VALUE_STRING) {
        const char* text = Value_StringText(&args[0]);
        Console_Main().Output("%s\n", text ? text : "");
        return;
    }
    char* text = Value_ToTextBlock(&args[0]);
    Console_Main().Output("%s\n", text);
    Mem_Free(text);
}

void F_ExternalCall(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    int32_t id = Arg_Int32(args, 0);
    // With no external function defined, a call answers the number 0, as a refused call does.
    Value_MakeReal(result, id < 0 ? -1.0 : 0.0);
}

// ---------------------------------------------------------------------------------------------
// Instances, events and variables by name. No instance or object is known to this group yet, so
// each answers as for an unknown instance, an event without a parent, or an alarm out of range.

void F_AlarmSet(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Arg_Int32(args, 0);
    Arg_Int32(args, 1);
}

void F_AlarmGet(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Arg_Int32(args, 0);
    Value_MakeReal(result, -1.0);
}

void F_VariableGlobalExists(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Arg_String(args, 0);
    Value_Free(result);
    Value_MakeBool(result, false);
}

void F_VariableInstanceGet(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Arg_Int32(args, 0);
    Arg_String(args, 1);
}

void F_VariableInstanceSet(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Arg_Int32(args, 0);
    Arg_String(args, 1);
}

void F_VariableInstanceGetNames(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Arg_Int32(args, 0);
    Value_Free(result);
    result->arr = ValueArray_Create(result);
    result->kind = VALUE_ARRAY;
}

// ---------------------------------------------------------------------------------------------
// Game speed: the target of the game's time source, in frames per second (type 0) or in
// microseconds per frame (any other type).

void F_GameSetSpeed(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const double value = Arg_Real(args, 0);
    const int32_t type = Arg_Int32(args, 1);
    if (value < 0.0) {
        Error_Show("game_set_speed() - game time can't run backwards", false);
        return;
    }
    if (value == 0.0)
        TimeSource_Game().SetFPS(0.0);
    else if (type == 0)
        TimeSource_Game().SetFPS(value);
    else if (type == 1)
        TimeSource_Game().SetFPS(1000000.0 / value);
}

void F_GameGetSpeed(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t type = Arg_Int32(args, 0);
    const CTimeSource& source = TimeSource_Game();
    if (!(source.GetTargetFPS() > 0.0)) return Value_MakeReal(result, 0.0);
    const double fps = game_speed_fps(&source);
    Value_MakeReal(result, type == 0 ? fps : 1000000.0 / fps);
}

// ---------------------------------------------------------------------------------------------

void F_MiscPending(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {}
