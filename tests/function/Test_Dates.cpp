// The date built-ins with the time zone fixed by the test, so every result is exact: creation and
// validity, shifts across month ends and leap years, fields, spans, comparisons, texts, and the
// switch between local time and UTC.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <utility>
#include <string>

#include "Files/Function/Function_Misc.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/support/TestIsolation.h"

using namespace fntest;

namespace {

// Sets TZ for the scope; the C library reads it again on both changes.
class TimeZoneScope {
public:
    // The member sets the variable before the body runs, so tzset() already sees the new zone.
    explicit TimeZoneScope(const char* zone) : m_env(std::in_place, "TZ", zone) { tzset(); }
    ~TimeZoneScope() {
        // The old value has to be back before tzset() reads it. Left to the member's own
        // destructor, that would happen only after this body; the optional allows the earlier
        // reset.
        m_env.reset();
        tzset();
    }
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    std::optional<test::ScopedEnv> m_env;
};

// Created dates lie half a second into their second, so the rounding of a day fraction cannot push
// them back into the second before.
constexpr double kHalfSecond = 0.5 / 86400;
// Dates count days from 30 December 1899, which puts 1 January 1970 at 25569. The 10957 days from
// there to 2000 give 36526.
constexpr double k1970 = 25569;
constexpr double k2000 = 36526;  // 1 January 2000, 00:00 UTC

class Dates : public LibraryTest {
protected:
    // Local time or UTC is a setting that outlives a test, so it is put to local both before and
    // after each one.
    Dates() { Date_SetUseLocalTime(true); }
    ~Dates() override { Date_SetUseLocalTime(true); }

    // Five hours behind UTC all year, so local results are exact without zone files.
    TimeZoneScope zone{"EST5"};
    test::ScopedEnv texts{"LC_ALL", "C"};

    // The argument 1 selects UTC and 0 local time; the choice holds for later calls until it is
    // changed.
    void Utc() { Call("date_set_timezone", 1); }
    void Local() { Call("date_set_timezone", 0); }

    // The fields are taken in the zone selected at the time of the call, so the same arguments
    // give different values after Utc() and Local().
    double Make(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
        return Call("date_create_datetime", y, mo, d, h, mi, s).real();
    }
    // "y-m-d h:m:s" of a value in the current zone.
    std::string Fields(double date) {
        char text[64];
        // Each field comes from its own built-in and is printed without padding, so expected texts
        // read "2024-3-2".
        snprintf(text, sizeof text, "%d-%d-%d %d:%d:%d", int(Call("date_get_year", date).real()),
                 int(Call("date_get_month", date).real()), int(Call("date_get_day", date).real()),
                 int(Call("date_get_hour", date).real()), int(Call("date_get_minute", date).real()),
                 int(Call("date_get_second", date).real()));
        return text;
    }
};

TEST_F(Dates, CreationIsExactAndEveryValueGivesBackItsSecond) {
    Utc();
    EXPECT_EQ(Make(2000, 1, 1), k2000 + kHalfSecond);
    EXPECT_EQ(Call("date_create_date", 2000, 1, 1).real(), k2000 + kHalfSecond);
    EXPECT_EQ(Make(1970, 1, 1), k1970 + kHalfSecond);
    EXPECT_EQ(Fields(Make(2024, 2, 29, 23, 59, 58)), "2024-2-29 23:59:58");
    Local();
    // Local midnight is 5 * 3600 = 18000 seconds later in UTC, plus the usual half second.
    EXPECT_EQ(Make(2000, 1, 1), k2000 + (5 * 3600 + 0.5) / 86400) << "local midnight is 05:00 UTC";
    EXPECT_EQ(Fields(Make(2031, 7, 9, 4, 5, 6)), "2031-7-9 4:5:6");
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(Dates, MomentsBefore1970CannotBeCreated) {
    Utc();
    // One day before the start is already refused, with a message.
    Call("date_create_date", 1969, 12, 31);
    EXPECT_EQ(errors.Take(), "invalid date conversion - dates earlier than 1 Jan 1970 will be incorrect");
    // In this notation a negative offset lies east, so local time is two hours ahead of UTC. The
    // fixture's zone returns when the scope ends.
    TimeZoneScope east("XXX-2");
    Local();
    Call("date_create_datetime", 1970, 1, 1, 1, 0, 0);  // 23:00 UTC on 31 December 1969
    EXPECT_EQ(errors.Take(), "invalid date conversion - dates earlier than 1 Jan 1970 will be incorrect");
}

TEST_F(Dates, ATimeAloneIsTheFractionOfDayZero) {
    const double noon = Call("date_create_time", 12, 0, 0).real();
    // The zone is still local, five hours behind, and yet noon is exactly half a day: a bare time
    // is not shifted.
    EXPECT_EQ(noon, 0.5 + kHalfSecond);
    // Day zero is long before 1970, but a time alone does not raise the error for early dates.
    EXPECT_EQ(errors.Take(), "");
    Utc();
    // Only the time of day counts, so the 2020 date does not make its side the later one; 1 means
    // the first argument is later.
    EXPECT_EQ(Call("date_compare_time", noon, Make(2020, 5, 5, 11, 59, 59)).real(), 1);
    EXPECT_EQ(Call("date_compare_time", noon, Make(2020, 5, 5, 12, 0, 1)).real(), -1);
    EXPECT_EQ(Call("date_compare_time", noon, Call("date_create_time", 12, 0, 0)).real(), 0);
}

TEST_F(Dates, Validity) {
    struct Case {
        int y, mo, d;
        double valid;
    } const dates[] = {
        {1969, 12, 31, 0}, {1970, 1, 1, 1}, {2000, 2, 29, 1}, {2100, 2, 29, 0}, {2023, 2, 29, 0},
        {2024, 2, 29, 1},  {2023, 4, 31, 0}, {2023, 12, 31, 1}, {2023, 13, 1, 0}, {2023, 0, 1, 0}, {2023, 1, 0, 0},
    };
    // 2000 is a leap year because 400 divides it, and 2100 is not, being divisible by 100 only. 31
    // December 1969 is a real day but lies before the earliest date accepted.
    for (const Case& c : dates) {
        EXPECT_EQ(Call("date_valid_date", c.y, c.mo, c.d).real(), c.valid) << c.y << "-" << c.mo << "-" << c.d;
        EXPECT_EQ(Call("date_valid_datetime", c.y, c.mo, c.d, 12, 0, 0).real(), c.valid);
    }
    struct Time {
        int h, mi, s;
        double valid;
    } const times[] = {{0, 0, 0, 1}, {23, 59, 59, 1}, {24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {-1, 0, 0, 0}};
    for (const Time& t : times) {
        EXPECT_EQ(Call("date_valid_time", t.h, t.mi, t.s).real(), t.valid) << t.h << ":" << t.mi << ":" << t.s;
        // The date is valid in each of these calls, so the time alone decides the result.
        EXPECT_EQ(Call("date_valid_datetime", 2000, 1, 1, t.h, t.mi, t.s).real(), t.valid);
    }
}

TEST_F(Dates, ShiftsCarryOverMonthEndsAndLeapYearsTheSameInEitherZone) {
    // A day the target month lacks runs on into the next. One month after 31 January would be 31
    // February: in 2021 that is three days past the 28th, so 3 March, and in 2024 two days past
    // the 29th, so 2 March. Fourteen months back from March 2024 is January 2023.
    struct Case {
        const char* builtin;
        int y, mo, d, h, mi, s;
        int amount;
        const char* shifted;
    } const cases[] = {
        {"date_inc_month", 2021, 1, 31, 10, 0, 0, 1, "2021-3-3 10:0:0"},
        {"date_inc_month", 2024, 1, 31, 10, 0, 0, 1, "2024-3-2 10:0:0"},
        {"date_inc_month", 2024, 3, 15, 0, 0, 0, -14, "2023-1-15 0:0:0"},
        {"date_inc_year", 2024, 2, 29, 0, 0, 0, 1, "2025-3-1 0:0:0"},
        {"date_inc_year", 2024, 2, 29, 0, 0, 0, 4, "2028-2-29 0:0:0"},
        {"date_inc_week", 2023, 12, 28, 6, 0, 0, 1, "2024-1-4 6:0:0"},
        {"date_inc_day", 2023, 2, 28, 0, 0, 0, 1, "2023-3-1 0:0:0"},
        {"date_inc_day", 2024, 2, 28, 0, 0, 0, 1, "2024-2-29 0:0:0"},
        {"date_inc_hour", 2023, 12, 31, 23, 0, 0, 2, "2024-1-1 1:0:0"},
        {"date_inc_minute", 2023, 6, 30, 23, 59, 0, 1, "2023-7-1 0:0:0"},
        {"date_inc_second", 2000, 1, 1, 0, 0, 0, -1, "1999-12-31 23:59:59"},
    };
    for (const Case& c : cases) {
        Utc();
        // The date is made once, in UTC, and the same number is shifted again under local time, so
        // any difference would come from the shift itself.
        const double date = Make(c.y, c.mo, c.d, c.h, c.mi, c.s);
        const double shifted = Call(c.builtin, date, c.amount).real();
        EXPECT_EQ(Fields(shifted), c.shifted) << c.builtin << " " << c.y << "-" << c.mo << "-" << c.d;
        Local();
        EXPECT_EQ(Call(c.builtin, date, c.amount).real(), shifted) << "the zone does not change a shift";
    }
    // Nine days before 1970 the shifted value still has no fields, and the result is -1.
    EXPECT_EQ(Call("date_inc_day", k1970 - 10, 1).real(), -1) << "no fields before 1970";
}

TEST_F(Dates, FieldsOfTheYearAndWeek) {
    Utc();
    const double newYear = Make(2024, 1, 1, 5, 0, 0);
    // Days of the year count from 1, but hours, minutes and seconds from 0: 05:00 on the first day
    // is hour 5, minute 5 * 60 = 300 and second 300 * 60 = 18000.
    EXPECT_EQ(Call("date_get_day_of_year", newYear).real(), 1);
    EXPECT_EQ(Call("date_get_hour_of_year", newYear).real(), 5);
    EXPECT_EQ(Call("date_get_minute_of_year", newYear).real(), 300);
    EXPECT_EQ(Call("date_get_second_of_year", newYear).real(), 18000);
    EXPECT_EQ(Call("date_get_day_of_year", Make(2024, 12, 31)).real(), 366);
    // 31 days of January, 28 of February and 1 make 60.
    EXPECT_EQ(Call("date_get_day_of_year", Make(2023, 3, 1)).real(), 60);
    // Weekdays run from 0 for Sunday to 6 for Saturday.
    EXPECT_EQ(Call("date_get_weekday", Make(2000, 1, 1)).real(), 6) << "a Saturday";
    EXPECT_EQ(Call("date_get_weekday", Make(1970, 1, 1)).real(), 4) << "a Thursday";
    EXPECT_EQ(Call("date_get_weekday", Make(2024, 3, 3)).real(), 0) << "a Sunday";
    EXPECT_EQ(Call("date_days_in_month", Make(2024, 2, 10)).real(), 29);
    EXPECT_EQ(Call("date_days_in_month", Make(2023, 2, 10)).real(), 28);
    EXPECT_EQ(Call("date_days_in_month", Make(2100, 2, 10)).real(), 28);
    EXPECT_EQ(Call("date_days_in_month", Make(2023, 4, 10)).real(), 30);
    EXPECT_EQ(Call("date_days_in_year", Make(2024, 6, 1)).real(), 366);
    EXPECT_EQ(Call("date_days_in_year", Make(2023, 6, 1)).real(), 365);

    // A value with no fields gives each built-in's own answer.
    const double before = k1970 - 1;
    for (const char* name : {"date_get_year", "date_get_month", "date_get_day", "date_get_hour", "date_get_minute",
                             "date_get_second", "date_get_weekday"})
        EXPECT_EQ(Call(name, before).real(), -1) << name;
    // The counts within the year and the days in the month answer 0 here, not the -1 of the plain
    // fields, and the length of the year falls back to 365.
    for (const char* name :
         {"date_get_day_of_year", "date_get_hour_of_year", "date_get_minute_of_year", "date_get_second_of_year",
          "date_days_in_month"})
        EXPECT_EQ(Call(name, before).real(), 0) << name;
    EXPECT_EQ(Call("date_days_in_year", before).real(), 365);
}

TEST_F(Dates, LocalAndUtcSplitTheSameMomentByTheZoneOffset) {
    Utc();
    const double noonUtc = Make(2000, 1, 1, 12, 0, 0);
    EXPECT_EQ(Call("date_get_hour", noonUtc).real(), 12);
    Local();
    // The same moment read five hours behind UTC: 12 - 5 = 7.
    EXPECT_EQ(Call("date_get_hour", noonUtc).real(), 7);
    EXPECT_EQ(Call("date_get_timezone").real(), 0);

    // A zone with summer time: one hour ahead in winter, two in summer.
    TimeZoneScope central("CET-1CEST,M3.5.0,M10.5.0/3");
    Utc();
    const double summer = Make(2021, 7, 1, 12, 0, 0);
    const double winter = Make(2021, 1, 1, 12, 0, 0);
    Local();
    EXPECT_EQ(Call("date_get_hour", summer).real(), 14);
    EXPECT_EQ(Call("date_get_hour", winter).real(), 13);
    // 14:00 local in July has to lead back to noon UTC, so the two hours are taken off again on
    // the way in.
    EXPECT_EQ(Make(2021, 7, 1, 14, 0, 0), summer) << "joining in local time follows summer time too";
}

TEST_F(Dates, SpansAreAbsoluteAndScaled) {
    // A year counts as 365.25 days and a month as a twelfth of that, 30.4375 days, whatever the
    // calendar says. Swapped arguments give the same span.
    struct Case {
        const char* builtin;
        double a, b, span;
    } const cases[] = {
        {"date_year_span", k2000, k2000 + 365.25, 1},
        {"date_year_span", k2000 + 365.25, k2000, 1},
        {"date_month_span", k2000, k2000 + 365.25, 12},
        {"date_week_span", k2000, k2000 + 14, 2},
        {"date_day_span", k2000 + 3.5, k2000, 3.5},
        {"date_hour_span", k2000, k2000 + 0.5, 12},
        {"date_minute_span", k2000, k2000 + 1, 1440},
        {"date_second_span", k2000, k2000 + 0.25, 21600},
    };
    // The scaling may round in the last bits, so these compare with a small tolerance instead of
    // exactly.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Call(c.builtin, c.a, c.b).real(), c.span) << c.builtin;
}

TEST_F(Dates, ComparisonsOfMomentsDaysAndTimes) {
    // The date form compares whole days and the time form only the fraction: day 5 at 0.25 is
    // earlier than day 0 at 0.75.
    struct Case {
        const char* builtin;
        double a, b, result;
    } const cases[] = {
        {"date_compare_datetime", k2000 + 0.25, k2000 + 0.25, 0},
        {"date_compare_datetime", k2000 + 0.5, k2000 + 0.25, 1},
        {"date_compare_datetime", k2000, k2000 + 0.25, -1},
        {"date_compare_date", k2000 + 0.1, k2000 + 0.9, 0},
        {"date_compare_date", k2000 + 1.1, k2000 + 0.9, 1},
        {"date_compare_date", k2000 - 0.1, k2000 + 0.9, -1},
        {"date_compare_time", k2000 + 0.25, k2000 + 7.25, 0},
        {"date_compare_time", k2000 + 0.75, k2000 + 7.25, 1},
        {"date_compare_time", k2000 + 5.25, k2000 + 0.75, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(Call(c.builtin, c.a, c.b).real(), c.result) << c.builtin << " " << c.a;
    // The split works on the number itself. Local time is selected here, but the day starts at the
    // whole number and not at local midnight, which would be 05:00 UTC.
    EXPECT_EQ(Call("date_date_of", k2000 + 0.75).real(), k2000);
    EXPECT_EQ(Call("date_time_of", k2000 + 0.75).real(), 0.75);
}

TEST_F(Dates, TextsFollowTheLocaleAndZone) {
    Utc();
    const double date = Make(2000, 1, 1, 12, 34, 56);
    EXPECT_EQ(Call("date_datetime_string", date).text(), "Sat Jan  1 12:34:56 2000");
    EXPECT_EQ(Call("date_date_string", date).text(), "01/01/00");
    EXPECT_EQ(Call("date_time_string", date).text(), "12:34:56");
    Local();
    // The text follows the selected zone as the fields do: 12:34:56 less five hours.
    EXPECT_EQ(Call("date_time_string", date).text(), "07:34:56");
    EXPECT_EQ(Call("date_time_string", k1970 - 1).text(), "invalid time");
}

TEST_F(Dates, TheCurrentMomentInEveryForm) {
    // The clock is read on both sides of the call, with the same half second added, so a second
    // that passes in between cannot fail the test.
    const double before = (double(time(nullptr)) + 0.5) / 86400 + k1970;
    const double now = Call("date_current_datetime").real();
    const double after = (double(time(nullptr)) + 0.5) / 86400 + k1970;
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
    // A value cut to the start of the day would be smaller than now, and so would a bare time of
    // day in the next check.
    EXPECT_GE(Call("date_current_date").real(), now) << "not truncated to the day";
    EXPECT_GE(Call("date_current_time").real(), now);
    EXPECT_EQ(Call("date_is_today", now).real(), 1);
}

}  // namespace
