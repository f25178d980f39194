#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <vector>

#include "Files/Javascript/JS_Date.h"
#include "tests/code/Code_TestSupport.h"

using namespace test;

TEST(ScriptDate, CalendarArithmetic) {
    EXPECT_EQ(Date_DaysInYear(1900), 365);
    EXPECT_EQ(Date_DaysInYear(2000), 366);
    EXPECT_EQ(Date_DaysInYear(2004), 366);
    EXPECT_EQ(Date_DaysInYear(2001), 365);

    const struct {
        double time;
        double year;
        int month;
        int date;
    } times[] = {
        {0, 1970, 0, 1},
        {-1, 1969, 11, 31},
        {946684800000, 2000, 0, 1},
        {946684799999, 1999, 11, 31},
        {951782400000, 2000, 1, 29},  // the leap day
        {951868800000, 2000, 2, 1},
        {1004572800000, 2001, 10, 1},
        {8.64e15, 275760, 8, 13},
        {-8.64e15, -271821, 3, 20},
    };
    for (const auto& t : times) {
        SCOPED_TRACE(t.time);
        EXPECT_EQ(Date_YearFromTime(t.time), t.year);
        EXPECT_EQ(Date_MonthFromTime(t.time), t.month);
        EXPECT_EQ(Date_DateFromTime(t.time), t.date);
    }

    const struct {
        double year, month, date, day;
    } days[] = {
        {2000, 2, 1, 11017}, {2001, 10, 1, 11627}, {2000, -1, 1, 10926}, {1970, 0, 1, 0},
        {1999, 12, 1, 10957}, {2000.7, 0.9, 1.9, 10957},  // components are floored
    };
    for (const auto& d : days) EXPECT_EQ(Date_MakeDay(d.year, d.month, d.date), d.day) << d.year << " " << d.month;

    EXPECT_EQ(Date_MakeTime(1, 2, 3, 4.9), 3723004);
    EXPECT_EQ(Date_MakeTime(-0.5, 0, 0, 0), -3600000);  // floored, not truncated
    EXPECT_EQ(Date_MakeDate(1, 5), kMsPerDay + 5);
    EXPECT_EQ(Date_TimeClip(8.64e15), 8.64e15);
    EXPECT_EQ(Date_TimeClip(-1.5), -2);
}

TEST(ScriptDate, InvalidComponentsGiveInvalidTime) {
    const double nan = NAN, inf = INFINITY;
    EXPECT_TRUE(std::isnan(Date_MakeTime(nan, 0, 0, 0)));
    EXPECT_TRUE(std::isnan(Date_MakeTime(0, 0, 0, inf)));
    EXPECT_TRUE(std::isnan(Date_MakeDay(2000, nan, 1)));
    EXPECT_TRUE(std::isnan(Date_MakeDate(nan, 0)));
    EXPECT_TRUE(std::isnan(Date_MakeDate(0, -inf)));
    EXPECT_TRUE(std::isnan(Date_TimeClip(8.64e15 + 1)));
    EXPECT_TRUE(std::isnan(Date_TimeClip(nan)));
    // A time without a year answers at once instead of stepping for ever.
    EXPECT_TRUE(std::isnan(Date_YearFromTime(nan)));
    EXPECT_TRUE(std::isnan(Date_YearFromTime(inf)));
    EXPECT_EQ(Date_MonthFromTime(nan), -1);
}

TEST(ScriptDate, Utc) {
    const double nan = NAN;
    const struct {
        std::vector<double> args;
        double time;
    } cases[] = {
        {{}, -2208988800000},              // year 0 is 1900
        {{99, 0}, 915148800000},           // two-digit years are in the 1900s
        {{99.5, 0}, 915148800000},         // 1999.5 floors to 1999
        {{100, 0}, -59011459200000},       // from 100 on the year is as given
        {{2000, 0, 1, 0, 0, 0, 500}, 946684800500},
        {{2000, 1, 29, 12, 30}, 951827400000},
        {{2000, nan}, 946684800000},       // the number reader takes a NaN number as 0
        {{300000, 0}, nan},                // beyond the time range
    };
    for (const auto& c : cases) {
        std::vector<ScriptValue> args;
        for (double d : c.args) args.push_back(Real(d));
        ScriptValue result = Undefined();
        Date_UTC(&result, nullptr, nullptr, int(args.size()), args.data());
        ASSERT_EQ(result.kind, uint32_t(VALUE_REAL));
        if (std::isnan(c.time)) {
            EXPECT_TRUE(std::isnan(result.real)) << c.args.size();
        } else {
            EXPECT_EQ(result.real, c.time) << c.args.size();
        }
    }
    // A text that reads as no number is NaN, and so is the time.
    ScriptValue args[2] = {Real(2000), String("x")};
    ScriptValue result = Undefined();
    Date_UTC(&result, nullptr, nullptr, 2, args);
    EXPECT_TRUE(std::isnan(result.real));
    Value_Free(&args[1]);
}

TEST(ScriptDate, Parse) {
    const struct {
        const char* text;
        double time;
    } cases[] = {
        {"2000-01-01T00:00:00.500Z", 946684800500},
        {"2000-01-01T01:00:00+01:00", 946684800000},
        {"2000-01-01T00:00:00.000-02:30", 946693800000},
        {"2000-01-01T00:00:00+01", 946681200000},
        {"2000-13", 978307200000},         // month 13 is January of the next year
        {"2000", 946684800000},
        {"2000-1", 946684800000},          // a short month ends the scan
        {"2000-02-30", 951868800000},      // parts are not range-checked
        {"2000/02/03", 946684800000},      // an unexpected separator ends the scan
        {"x", 0},
        {"", 0},
        {"\xE2\x82\xAC" "2000", 0},        // a non-ASCII first character is no digit
        {"12", 0},
    };
    for (const auto& c : cases) {
        ScriptValue text = String(c.text);
        ScriptValue result = Undefined();
        Date_Parse(&result, nullptr, nullptr, 1, &text);
        EXPECT_EQ(result.kind, uint32_t(VALUE_REAL));
        EXPECT_EQ(result.real, c.time) << c.text;
        Value_Free(&text);
    }
}

TEST(ScriptDate, NowIsWholeSeconds) {
    ScriptValue result = Undefined();
    const double before = double(time(nullptr)) * 1000.0;
    Date_Now(&result, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(std::fmod(result.real, 1000.0), 0.0);
    EXPECT_GE(result.real, before);
    EXPECT_LE(result.real, before + 2000.0);
}
