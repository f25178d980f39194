/*
 * Calendar arithmetic on millisecond times, and the now, UTC and parse functions built on it.
 * Going one way, a year, month and date become a day number, which is combined with a time of day
 * and clipped to the valid range; going the other way, a time is split by finding its year and
 * then the day within it. Operations that get a non-finite number answer with the shared
 * g_invalidTime, which can be replaced and is put back by the module reset.
 */
#include "Files/Javascript/JS_Date.h"
#include "Platform/ModuleState.h"

#include <cmath>
#include <ctime>
#include <limits>

#include "Files/Base/Utf8.h"
#include "Files/Code/Code_Argument.h"

namespace {

// Shared by the functions below; Date_SetInvalidTime replaces it and Date_Reset restores it.
double g_invalidTime = std::numeric_limits<double>::quiet_NaN();

bool NonFinite(double d) { return !std::isfinite(d); }

// Days before each month of a common year.
constexpr int kMonthStarts[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

}  // namespace

void Date_SetInvalidTime(double value) { g_invalidTime = value; }

// Leap years by the Gregorian rule: 2024 and 2000 have 366 days, 1900 has 365.
double Date_DaysInYear(double year) {
    if (std::fmod(year, 4.0) != 0.0) return 365;
    if (std::fmod(year, 100.0) == 0.0 && std::fmod(year, 400.0) != 0.0) return 365;
    return 366;
}

// Day number of 1 January, counted from 1970. The floors add the leap days passed so far, and
// their base years make a leap day count from the following year: 1972 gives 730, 1973 gives 1095
// + 1 = 1096.
double Date_DayFromYear(double y) {
    return 365.0 * (y - 1970) + std::floor((y - 1969) / 4) - std::floor((y - 1901) / 100) +
           std::floor((y - 1601) / 400);
}

double Date_TimeFromYear(double year) { return kMsPerDay * Date_DayFromYear(std::floor(year)); }

// Returns the year whose first millisecond is at or before time and whose successor starts after
// it. For -1 the estimate is already 1969 and neither loop moves it.
double Date_YearFromTime(double time) {
    // A time without a year would step for ever.
    if (NonFinite(time)) return g_invalidTime;
    // Step from an estimate rather than from 1970: the answer is the same, the steps few.
    double year = 1970 + std::floor(time / (kMsPerDay * 365.2425));
    while (Date_TimeFromYear(year + 1) <= time) ++year;
    while (Date_TimeFromYear(year) > time) --year;
    return year;
}

namespace {

// The day within its year and whether that year is a leap year.
double DayInYear(double time, int* leap) {
    const double year = Date_YearFromTime(time);
    *leap = Date_DaysInYear(year) != 365 ? 1 : 0;
    // Counts from 0, so 1 January is day 0. The floor puts times before 1970 on the right day.
    return std::floor(time / kMsPerDay) - Date_DayFromYear(year);
}

}  // namespace

int Date_MonthFromTime(double time) {
    int leap = 0;
    const double d = DayInYear(time, &leap);
    if (d >= 0 && d < 31) return 0;
    for (int m = 1; m < 12; ++m) {
        const double end = m == 11 ? 365 + leap : kMonthStarts[m + 1] + leap;
        if (d >= kMonthStarts[m] + leap && d < end) return m;
    }
    // Reached for a NaN time too, because its comparisons are all false.
    return -1;
}

int Date_DateFromTime(double time) {
    int leap = 0;
    const double d = DayInYear(time, &leap);
    // One less than the days before each month from March to November, so the result counts from
    // 1: 1 March of a common year is day 59, and 59 - 58 = 1.
    constexpr int kOffsets[] = {58, 89, 119, 150, 180, 211, 242, 272, 303};
    const int month = Date_MonthFromTime(time);
    if (month == 0) return int(d + 1);
    if (month == 1) return int(d - 30);
    if (month >= 2 && month <= 10) return int(d - kOffsets[month - 2] - leap);
    return int(d - 333 - leap);
}

// Parts are rounded down but not limited to their usual ranges, so hour 25 gives 90000000 ms and
// carries into the next day once a day is added.
double Date_MakeTime(double hour, double minute, double second, double ms) {
    if (NonFinite(hour) || NonFinite(minute) || NonFinite(second) || NonFinite(ms)) return g_invalidTime;
    return std::floor(hour) * 3600000.0 + std::floor(minute) * 60000.0 + std::floor(second) * 1000.0 +
           std::floor(ms);
}

double Date_MakeDay(double year, double month, double date) {
    if (NonFinite(year) || NonFinite(month) || NonFinite(date)) return g_invalidTime;
    const double mth = std::floor(month);
    // Months outside 0 to 11 carry into the year: month 14 of 2023 becomes month 2 of 2024, and
    // month -1 becomes December of the year before.
    const double ym = std::floor(year) + std::floor(mth / 12);
    double mn = std::fmod(mth, 12.0);
    // fmod keeps the sign of the month, so a negative remainder is lifted into 0 to 11 before it
    // indexes the table.
    if (mn < 0) mn += 12;
    const int monthIndex = int(mn);
    double before = kMonthStarts[monthIndex];
    // The leap day lies before a month only from March on.
    if (monthIndex >= 2 && Date_DaysInYear(ym) == 366) before += 1;
    // The date counts from 1, hence the -1. It is not limited to the month, so date 0 is the last
    // day of the month before.
    return Date_DayFromYear(ym) + before + std::floor(date) - 1;
}

double Date_MakeDate(double day, double time) {
    if (NonFinite(day) || NonFinite(time)) return g_invalidTime;
    return day * kMsPerDay + time;
}

// The limit is 100 million days on either side of 1970. Fractions round down, so -0.5 becomes -1.
double Date_TimeClip(double time) {
    if (NonFinite(time) || std::fabs(time) > 8.64e15) return g_invalidTime;
    return std::floor(time);
}

void Date_Now(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_Free(result);
    // The clock is read in whole seconds, so the result is a multiple of 1000.
    Value_MakeReal(result, double(time(nullptr)) * 1000.0);
}

void Date_UTC(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    // Values for arguments left out; the date starts at 1 because days of the month count from 1.
    const double defaults[7] = {0, 0, 1, 0, 0, 0, 0};
    double part[7];
    for (int i = 0; i < 7; ++i) part[i] = i < argc ? Arg_Real(args, i) : defaults[i];
    // Two-digit years mean the 1900s: 99 becomes 1999, while 100 stays as it is.
    if (!std::isnan(part[0]) && part[0] >= 0 && part[0] < 100) part[0] += 1900;
    const double day = Date_MakeDay(part[0], part[1], part[2]);
    const double time = Date_MakeTime(part[3], part[4], part[5], part[6]);
    const double t = NonFinite(day) || NonFinite(time) ? g_invalidTime : day * kMsPerDay + time;
    Value_Free(result);
    Value_MakeReal(result, Date_TimeClip(t));
}

namespace {

// Reads count decimal digits into *number; false (and *number untouched) when one is not a digit.
bool ReadDigits(const char*& text, int count, double* number) {
    double n = 0;
    for (int i = 0; i < count; ++i) {
        // At the terminator nothing is decoded, so text stays within the string; 0 then fails the
        // digit test.
        const uint16_t c = *text ? Utf8_Next(text) : 0;
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    *number = n;
    return true;
}

// The character is consumed even when it does not match, which is harmless because the scan ends
// there.
bool ReadSeparator(const char*& text, uint16_t expected) {
    return *text && Utf8_Next(text) == expected;
}

}  // namespace

void Date_Parse(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* text = Arg_String(args, 0);
    if (!text) text = "";
    // Parts that are not read keep these values, so "2020" means midnight UTC on 1 January 2020.
    double year = 1970, month = 1, day = 1, hours = 0, minutes = 0, seconds = 0, ms = 0;
    double sign = 0, offsetHours = 0, offsetMinutes = 0;
    // Each part is read only when the ones before it were; the first that fails ends the scan.
    [&] {
        if (!ReadDigits(text, 4, &year)) return;
        if (!ReadSeparator(text, '-') || !ReadDigits(text, 2, &month)) return;
        if (!ReadSeparator(text, '-') || !ReadDigits(text, 2, &day)) return;
        if (!ReadSeparator(text, 'T') || !ReadDigits(text, 2, &hours)) return;
        if (!ReadSeparator(text, ':') || !ReadDigits(text, 2, &minutes)) return;
        if (!ReadSeparator(text, ':') || !ReadDigits(text, 2, &seconds)) return;
        uint16_t c = *text ? Utf8_Next(text) : 0;
        // The milliseconds may be left out before an offset: "01:00:00+01:00".
        if (c == '.') {
            if (!ReadDigits(text, 3, &ms)) return;
            c = *text ? Utf8_Next(text) : 0;
        }
        // Without an offset, or with another character such as Z, sign stays 0 and the time counts
        // as UTC.
        if (c != '+' && c != '-') return;
        sign = c == '+' ? 1 : -1;
        if (!ReadDigits(text, 2, &offsetHours)) return;
        if (!ReadSeparator(text, ':')) return;
        // The outcome is not needed: if the minutes cannot be read, the hours apply alone.
        ReadDigits(text, 2, &offsetMinutes);
    }();
    // The text counts months from 1, Date_MakeDay from 0. Dates past the end of a month carry
    // over: 2021-02-30 becomes 2 March.
    const double local = Date_MakeDate(Date_MakeDay(year, month - 1, day), Date_MakeTime(hours, minutes, seconds, ms));
    Value_Free(result);
    // A positive offset is ahead of UTC and is taken off: "1970-01-01T01:00:00+01:00" gives
    // 3600000 - 3600000 = 0.
    Value_MakeReal(result, local - sign * Date_MakeTime(offsetHours, offsetMinutes, 0, 0));
}

void Date_Reset() { g_invalidTime = std::numeric_limits<double>::quiet_NaN(); }

namespace {
// The constant exists for its initializer, which registers the reset during static initialization.
const bool kResetRegistered = Module_RegisterReset(kLevelJavascript, Date_Reset);
}  // namespace
