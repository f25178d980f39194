// The date built-ins. A date is one real: days since 30 December 1899 00:00, the time of day as
// the fraction. It is made from whole seconds since 1970 plus half a second, so converting back
// (truncating) always gives the same second. Values are split into fields and joined from them in
// local time or UTC as date_set_timezone chose; the date_inc built-ins always work in UTC, so a
// shift does not depend on the zone.
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <locale.h>

#include "Files/Code/Code_Argument.h"
#include "Platform/ModuleState.h"
#include "Files/Code/Code_Main.h"
#include "Files/Code/Code_Result.h"
#include "Files/Code/Code_Value.h"
#include "Files/Function/Function_Misc.h"
#include "Files/Function/Function_Misc_Builtins.h"
#include "Platform/Double.h"

namespace {

// Not stored with a date: after a change the same real splits into other fields, while spans and
// comparisons, which work on the reals themselves, stay as they were.
bool g_dateLocal = true;

// Day 25569 is 1 January 1970.
constexpr double kUnixEpochDay = 25569.0;
// The calendar covers 1 January 1970 00:00:00 to 31 December 3000 23:59:59 UTC.
constexpr int64_t kLastSecond = 32535244799;

const int kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Seconds outside the calendar are refused before the C library sees them, and fields is then left
// as it was. The reentrant conversions write into the caller's tm, not into a shared one.
bool BreakDownSeconds(int64_t seconds, tm* fields, bool local) {
    if (seconds < 0 || seconds > kLastSecond) return false;
    time_t t = time_t(seconds);
    return (local ? localtime_r(&t, fields) : gmtime_r(&t, fields)) != nullptr;
}

// The half second puts a date in the middle of its second, so rounding cannot push it into a
// neighbouring one. Second 0 becomes 25569 + 0.5 / 86400; taking off 25569 and multiplying gives
// about 0.5, which truncates to 0 again.
int64_t SecondsOf(double date) { return Double_ToInt64((date - kUnixEpochDay) * 86400.0); }
double DateOfSeconds(int64_t seconds) { return (double(seconds) + 0.5) / 86400.0 + kUnixEpochDay; }

// month0 counts from 0 and indexes the table unchecked, so callers must pass 0 to 11. February
// 2024 gives 28 + 1 = 29.
int DaysInMonth(int year, int month0) { return kDaysInMonth[month0] + (month0 == 1 && Date_IsLeapYear(year)); }

// The month is tested before the day because DaysInMonth would read outside the table for month 0
// or 13. The year has a lower limit only.
bool ValidDate(int32_t year, int32_t month, int32_t day) {
    return month >= 1 && month <= 12 && year >= 1970 && day >= 1 && day <= DaysInMonth(year, month - 1);
}

bool ValidTime(int32_t hour, int32_t minute, int32_t second) {
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

// Joins the fields in the chosen zone; a moment before 1970 (or one that cannot be represented)
// stops the game with the conversion error.
void JoinFields(ScriptValue* result, int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                int32_t second) {
    tm fields{};
    // Years before 1900 become 1900, which also keeps the subtraction from overflowing for the
    // lowest int32. The join then comes out negative, unless large other fields carry it past
    // 1970.
    fields.tm_year = int64_t(year) - 1900 < 0 ? 0 : year - 1900;
    // Fields out of range are not refused: month 13 becomes 12, which the join carries into
    // January of the next year.
    fields.tm_mon = int(int64_t(month) - 1);
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // Minus one lets mktime work out from the zone's rules whether summer time applies; zero would
    // declare every moment standard time and move summer dates.
    fields.tm_isdst = -1;
    const time_t seconds = g_dateLocal ? mktime(&fields) : timegm(&fields);
    // A failed join returns -1 and so shares this path with moments before 1970. The zone counts
    // too: midnight on 1 January 1970, one hour east of UTC, is -3600. The result is left
    // unwritten.
    if (seconds < 0) {
        Script_Error("invalid date conversion - dates earlier than 1 Jan 1970 will be incorrect");
        return;
    }
    Value_SetReal(result, DateOfSeconds(int64_t(seconds)));
}

// The date shifted by adding amount to one field of its UTC fields, overflow carried over by the
// join; -1 when the date has no fields or the field would leave the range of a field.
void Shift(ScriptValue* result, ScriptValue* args, int tm::*field, int64_t scale) {
    tm fields{};
    const int64_t amount = int64_t(Arg_Int32(args, 1)) * scale;
    if (!BreakDownSeconds(SecondsOf(Arg_Real(args, 0)), &fields, false)) return Value_SetReal(result, -1);
    const int64_t shifted = int64_t(fields.*field) + amount;
    if (shifted < INT32_MIN || shifted > INT32_MAX) return Value_SetReal(result, -1);
    fields.*field = int(shifted);
    fields.tm_isdst = 0;
    // The join carries an overfull field upward and does not clamp the day: 31 January 2023 plus
    // one month is 31 February, which becomes 3 March. The outcome is not checked against the
    // calendar, so a shift back may return a real below 25569.
    Value_SetReal(result, DateOfSeconds(int64_t(timegm(&fields))));
}

// One field of the date's fields, or fallback when it has none.
template <class F>
void GetField(ScriptValue* result, ScriptValue* args, double fallback, F&& field) {
    tm fields{};
    if (!Date_BreakDown(Arg_Real(args, 0), &fields)) return Value_SetReal(result, fallback);
    Value_SetReal(result, double(field(fields)));
}

// Turns tm's offsets (years from 1900, months from 0) into plain numbers. A dayOffset of 1 makes
// day counts start at 1: 1 January 10:00 gives 86400 + 36000 seconds, and dividing by 86400 leaves
// 1.
int64_t SecondsIntoYear(const tm& f, int32_t dayOffset) {
    return Date_SecondsOfYear(int64_t(f.tm_year) + 1900, f.tm_mon + 1, f.tm_mday + dayOffset, f.tm_hour, f.tm_min,
                              f.tm_sec);
}

// The scale is units per day. The result keeps its fraction and ignores the order of the
// arguments: dates 12 hours apart have a day span of 0.5 and an hour span of 12.
void Span(ScriptValue* result, ScriptValue* args, double scale) {
    Value_SetReal(result, std::fabs(Arg_Real(args, 0) - Arg_Real(args, 1)) * scale);
}

// Equality is exact, with no tolerance; 1 means that the first value is the larger.
template <class T>
double CompareOf(T a, T b) {
    return a == b ? 0.0 : (a > b ? 1.0 : -1.0);
}

double Fraction(double date) { return date - std::trunc(date); }

// The split date formatted under the user's locale, as people read dates where they live.
void Format(ScriptValue* result, ScriptValue* args, const char* format) {
    tm fields{};
    Value_Free(result);
    if (!Date_BreakDown(Arg_Real(args, 0), &fields)) return Value_MakeString(result, "invalid time");
    locale_t user = newlocale(LC_TIME_MASK, "", locale_t(nullptr));
    if (!user) user = newlocale(LC_TIME_MASK, "C", locale_t(nullptr));
    // uselocale changes the calling thread only. The previous locale must be back in place before
    // freelocale, since a locale still in use may not be freed.
    const locale_t previous = uselocale(user);
    char text[1024];
    const size_t length = strftime(text, sizeof text, format, &fields);
    // When the text does not fit, strftime returns 0 and leaves the buffer undefined; ending it at
    // length turns that into an empty string.
    text[length] = '\0';
    uselocale(previous);
    freelocale(user);
    Value_MakeString(result, text);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Helpers

bool Date_UseLocalTime() { return g_dateLocal; }
void Date_SetUseLocalTime(bool local) { g_dateLocal = local; }

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelFunction, [] {
    Date_SetUseLocalTime(true);
});
}  // namespace

// The split that follows the chosen zone; Shift goes past it to BreakDownSeconds to stay in UTC.
bool Date_BreakDown(double date, tm* fields) { return BreakDownSeconds(SecondsOf(date), fields, g_dateLocal); }

tm Date_CurrentTm() {
    const time_t now = time(nullptr);
    tm fields{};
    if (g_dateLocal)
        localtime_r(&now, &fields);
    else
        gmtime_r(&now, &fields);
    return fields;
}

// Century years must divide by 400: 2000 is a leap year, 1900 and 2100 are not.
bool Date_IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Sums the whole months before the given one, then adds day - 1 and the time: 1 March 2024 00:00
// is 31 + 29 = 60 days, or 5184000 seconds. The year only decides about the leap day, and a
// negative one gives 0.
int64_t Date_SecondsOfYear(int64_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second) {
    if (year < 0) return 0;
    int64_t days = 0;
    for (int32_t m = 1; m < month && m <= 12; ++m) days += kDaysInMonth[m - 1] + (m == 2 && Date_IsLeapYear(year));
    return ((days + day - 1) * 24 + hour) * 3600 + int64_t(minute) * 60 + second;
}

// ---------------------------------------------------------------------------------------------
// The current moment, creation and validity

void F_DateCurrentDatetime(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_SetReal(result, DateOfSeconds(int64_t(time(nullptr))));
}

void F_DateCreateDatetime(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    JoinFields(result, Arg_Int32(args, 0), Arg_Int32(args, 1), Arg_Int32(args, 2), Arg_Int32(args, 3),
               Arg_Int32(args, 4), Arg_Int32(args, 5));
}

// Midnight is that of the chosen zone, so in local time the whole part can be the day before: two
// hours east of UTC, 2 January 1970 gives about 25569.9167.
void F_DateCreateDate(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    JoinFields(result, Arg_Int32(args, 0), Arg_Int32(args, 1), Arg_Int32(args, 2), 0, 0, 0);
}

// A time alone has no day: it is the fraction of day 0, which compares and splits into hours like
// the time of any date, without the conversion error that joining it to no date would raise.
void F_DateCreateTime(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // The fields are widened before multiplying and not checked: 12:00:00 gives 43200.5 / 86400,
    // just over 0.5, and 25 hours give a little over 1.
    const int64_t seconds = int64_t(Arg_Int32(args, 0)) * 3600 + int64_t(Arg_Int32(args, 1)) * 60 + Arg_Int32(args, 2);
    Value_SetReal(result, (double(seconds) + 0.5) / 86400.0);
}

void F_DateValidDatetime(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const bool valid = ValidDate(Arg_Int32(args, 0), Arg_Int32(args, 1), Arg_Int32(args, 2)) &&
                       ValidTime(Arg_Int32(args, 3), Arg_Int32(args, 4), Arg_Int32(args, 5));
    Value_SetReal(result, valid ? 1 : 0);
}

void F_DateValidDate(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, ValidDate(Arg_Int32(args, 0), Arg_Int32(args, 1), Arg_Int32(args, 2)) ? 1 : 0);
}

void F_DateValidTime(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, ValidTime(Arg_Int32(args, 0), Arg_Int32(args, 1), Arg_Int32(args, 2)) ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------
// Shifts

void F_DateIncYear(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) { Shift(r, a, &tm::tm_year, 1); }
void F_DateIncMonth(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) { Shift(r, a, &tm::tm_mon, 1); }
// Weeks have no tm field, so the day of the month takes seven for each: 2 weeks from 25 January is
// day 39, carried over to 8 February.
void F_DateIncWeek(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) { Shift(r, a, &tm::tm_mday, 7); }
void F_DateIncDay(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) { Shift(r, a, &tm::tm_mday, 1); }
void F_DateIncHour(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) { Shift(r, a, &tm::tm_hour, 1); }
void F_DateIncMinute(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) { Shift(r, a, &tm::tm_min, 1); }
void F_DateIncSecond(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) { Shift(r, a, &tm::tm_sec, 1); }

// ---------------------------------------------------------------------------------------------
// Fields

void F_DateGetYear(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) {
    GetField(r, a, -1, [](const tm& f) { return f.tm_year + 1900; });
}
void F_DateGetMonth(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) {
    GetField(r, a, -1, [](const tm& f) { return f.tm_mon + 1; });
}
void F_DateGetDay(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) {
    GetField(r, a, -1, [](const tm& f) { return f.tm_mday; });
}
void F_DateGetHour(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) {
    GetField(r, a, -1, [](const tm& f) { return f.tm_hour; });
}
void F_DateGetMinute(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) {
    GetField(r, a, -1, [](const tm& f) { return f.tm_min; });
}
void F_DateGetSecond(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) {
    GetField(r, a, -1, [](const tm& f) { return f.tm_sec; });
}
void F_DateGetWeekday(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) {
    // Sunday is 0 and Saturday 6.
    GetField(r, a, -1, [](const tm& f) { return f.tm_wday; });
}
void F_DateGetDayOfYear(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) {
    // Days count from 1, which leaves 0 to mean a date without fields.
    GetField(r, a, 0, [](const tm& f) { return SecondsIntoYear(f, 1) / 86400; });
}
void F_DateGetHourOfYear(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) {
    // Hours count from 0 and the rest is dropped: 00:59 on 1 January gives 0, the same answer as a
    // date without fields.
    GetField(r, a, 0, [](const tm& f) { return SecondsIntoYear(f, 0) / 3600; });
}
void F_DateGetMinuteOfYear(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) {
    GetField(r, a, 0, [](const tm& f) { return SecondsIntoYear(f, 0) / 60; });
}
void F_DateGetSecondOfYear(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) {
    GetField(r, a, 0, [](const tm& f) { return SecondsIntoYear(f, 0); });
}
void F_DateDaysInMonth(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) {
    GetField(r, a, 0, [](const tm& f) { return DaysInMonth(f.tm_year + 1900, f.tm_mon); });
}
void F_DateDaysInYear(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) {
    GetField(r, a, 365, [](const tm& f) { return Date_IsLeapYear(int64_t(f.tm_year) + 1900) ? 366 : 365; });
}

// ---------------------------------------------------------------------------------------------
// Spans and comparisons

void F_DateYearSpan(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) { Span(r, a, 0.0027378507871321013); }
// The month is an average length, not a calendar month: 30.4375 days come out as about 1, and 31
// days as slightly more.
void F_DateMonthSpan(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) { Span(r, a, 0.03285420944558522); }
void F_DateWeekSpan(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) {
    // Dividing keeps whole weeks exact: 14 days give exactly 2, where a rounded factor for 1/7
    // could be off in the last digit.
    Value_SetReal(r, std::fabs(Arg_Real(a, 0) - Arg_Real(a, 1)) / 7.0);
}
void F_DateDaySpan(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) { Span(r, a, 1); }
void F_DateHourSpan(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) { Span(r, a, 24); }
void F_DateMinuteSpan(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) { Span(r, a, 1440); }
void F_DateSecondSpan(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) { Span(r, a, 86400); }

void F_DateCompareDatetime(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) {
    Value_SetReal(r, CompareOf(Arg_Real(a, 0), Arg_Real(a, 1)));
}
void F_DateCompareDate(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) {
    Value_SetReal(r, CompareOf(Double_ToInt32(Arg_Real(a, 0)), Double_ToInt32(Arg_Real(a, 1))));
}
void F_DateCompareTime(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) {
    Value_SetReal(r, CompareOf(Fraction(Arg_Real(a, 0)), Fraction(Arg_Real(a, 1))));
}
void F_DateDateOf(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) {
    // The whole part counts UTC days, even while fields are split in local time.
    Value_SetReal(r, std::trunc(Arg_Real(a, 0)));
}
void F_DateTimeOf(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) { Value_SetReal(r, Fraction(Arg_Real(a, 0))); }

// ---------------------------------------------------------------------------------------------
// Texts

void F_DateDatetimeString(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) { Format(r, a, "%c"); }
void F_DateDateString(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) { Format(r, a, "%x"); }
void F_DateTimeString(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) { Format(r, a, "%X"); }

// ---------------------------------------------------------------------------------------------
// The built-in library's date helpers

void F_DateLeapYear(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    tm fields{};
    bool leap = Date_BreakDown(Arg_Real(args, 0), &fields) && Date_IsLeapYear(int64_t(fields.tm_year) + 1900);
    Value_MakeReal(result, leap ? 1.0 : 0.0);
}

void F_DateIsToday(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    tm date{};
    tm today{};
    // Both moments are split in the same zone, so "today" changes at that zone's midnight. A date
    // that cannot be split is not today.
    bool same = Date_BreakDown(Arg_Real(args, 0), &date) &&
                BreakDownSeconds(int64_t(time(nullptr)), &today, g_dateLocal) && date.tm_year == today.tm_year &&
                date.tm_mon == today.tm_mon && date.tm_yday == today.tm_yday;
    Value_MakeReal(result, same ? 1.0 : 0.0);
}

void F_DateGetWeek(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    tm f{};
    if (!Date_BreakDown(Arg_Real(args, 0), &f)) {
        Value_MakeReal(result, -1.0);
        return;
    }
    // The day of the year, from 1, is divided by 7 in whole numbers: 6 January is week 0, 7
    // January week 1 and 31 December week 52.
    Value_MakeReal(result, double(SecondsIntoYear(f, 1) / 86400 / 7));
}

void F_DateSetTimezone(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // Zero chooses local time and any other number UTC, which date_get_timezone reports as 1.
    Date_SetUseLocalTime(Arg_Int32(args, 0) == 0);
    Value_MakeReal(result, 0.0);
}

void F_DateGetTimezone(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_MakeReal(result, g_dateLocal ? 0.0 : 1.0);
}
