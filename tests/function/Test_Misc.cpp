/*
 * Drives the miscellaneous built-ins by name through Call and checks their answers: debug output,
 * calendar and time zone, game speed, instance access without an instance, external calls, the
 * call stack and the debug flags. Much of what they change is process-wide, so the fixture resets
 * the time zone switch, while tests that redirect the console or change the output flags put those
 * back themselves. Console text is checked by sending it to a file, detaching the file and reading
 * it whole.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Main.h"
#include "Files/Debug/Debug_Mode.h"
#include "tests/function/Function_TestSupport.h"

using namespace fntest;

namespace {

class MiscBuiltins : public LibraryTest {
protected:
    // Local time is the starting state: TimezoneSwitch expects 0 before it sets anything, and the
    // tests that switch to UTC leave the way back to the destructor.
    MiscBuiltins() { Date_SetUseLocalTime(true); }
    ~MiscBuiltins() override { Date_SetUseLocalTime(true); }
    // As a member of the derived class it is built after the LibraryTest part and destroyed before
    // it, so its span covers the test body but not the base's own setup.
    test::LeakCheck leaks;
};

// Day numbers of midnight (UTC) on some first days of January.
constexpr double k1970 = 25569;
constexpr double k2000 = 36526;
constexpr double k2021 = 44197;
constexpr double k2024 = 45292;
constexpr double k2100 = 73051;

// time() counts whole seconds. The added half puts the value in the middle of that second, so
// rounding in the division by 86400 cannot move it into the second before.
double Now() { return (double(time(nullptr)) + 0.5) / 86400.0 + k1970; }

// Binary mode keeps the newline bytes as written. A file that cannot be opened reads as an empty
// string, so a missing log shows up as a failed comparison.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST_F(MiscBuiltins, ShowDebugMessageWritesOneLineToTheDebugConsole) {
    // The process id keeps test processes that run at the same time out of each other's file.
    std::string path = testing::TempDir() + "debug_" + std::to_string(getpid()) + ".txt";
    std::remove(path.c_str());
    Console_SetDebugOutputFile(path.c_str());
    // The text is printed as it is: the %d comes out unchanged, so it is not used as a format.
    EXPECT_EQ(Call("show_debug_message", "hello %d").kind(), uint32_t(VALUE_UNDEFINED));
    Call("show_debug_message", 0.5);
    Call("show_debug_message", Val());
    Call("show_debug_message", Val::Own(test::OfKind(VALUE_OBJECT)));
    Console_SetDebugOutputFile(nullptr);
    EXPECT_EQ(ReadFile(path), "hello %d\n0.50\nundefined\nnull\n");
    std::remove(path.c_str());
}

// The expected weeks follow (days since 1 January + 1) / 7, rounded down: offset 5 gives 6 / 7 =
// 0, offset 6 gives 7 / 7 = 1 and offset 364 gives 365 / 7 = 52.
TEST_F(MiscBuiltins, DateWeeksCountSevenDaysFromTheSeventhOfJanuary) {
    Call("date_set_timezone", 1);  // UTC, so the day numbers are midnights
    struct WeekCase {
        double date;
        double week;
    };
    const WeekCase cases[] = {
        {k2021, 0},
        {k2021 + 0.999, 0},
        {k2021 + 5.9999, 0},
        {k2021 + 6, 1},  // 7 January 00:00
        {k2021 + 13, 2},
        {k2021 + 364, 52},
        {k1970, 0},
        {k1970 - 1, -1},  // before 1970 the calendar has no fields
        {k1970 + 500000, -1},  // after 3000 neither
    };
    for (const WeekCase& c : cases) EXPECT_EQ(Call("date_get_week", c.date).real(), c.week) << c.date;
}

TEST_F(MiscBuiltins, LeapYearsAndToday) {
    Call("date_set_timezone", 1);
    struct LeapCase {
        double date;
        double leap;
    };
    // 2000 is divisible by 400 and therefore a leap year; 2100 is divisible by 100 but not by 400
    // and is none.
    const LeapCase cases[] = {
        {k2000 + 150, 1}, {k2024, 1}, {k2021, 0}, {k2100 + 10, 0},
        {k1970, 0},        // 1 January 1970 is 1970, not a day count read as seconds
        {k1970 - 400, 0},  // no fields before 1970
    };
    for (const LeapCase& c : cases) EXPECT_EQ(Call("date_leap_year", c.date).real(), c.leap) << c.date;

    for (int zone = 0; zone < 2; ++zone) {
        Call("date_set_timezone", zone);
        EXPECT_EQ(Call("date_is_today", Now()).real(), 1) << zone;
        // Two days back is another calendar day under either setting, even if midnight passes
        // between the two clock reads.
        EXPECT_EQ(Call("date_is_today", Now() - 2).real(), 0) << zone;
        EXPECT_EQ(Call("date_is_today", k1970 - 10).real(), 0) << zone;
    }
}

TEST_F(MiscBuiltins, TimezoneSwitch) {
    EXPECT_TRUE(Date_UseLocalTime());
    EXPECT_EQ(Call("date_get_timezone").real(), 0);
    EXPECT_EQ(Call("date_set_timezone", 1).real(), 0);
    EXPECT_EQ(Call("date_get_timezone").real(), 1);
    EXPECT_FALSE(Date_UseLocalTime());
    // 7 names no zone, so the setting stays at 1.
    Call("date_set_timezone", 7);
    EXPECT_EQ(Call("date_get_timezone").real(), 1);
    Call("date_set_timezone", 0);
    EXPECT_EQ(Call("date_get_timezone").real(), 0);
}

TEST_F(MiscBuiltins, CalendarHelpers) {
    EXPECT_TRUE(Date_IsLeapYear(2000));
    EXPECT_TRUE(Date_IsLeapYear(2024));
    EXPECT_FALSE(Date_IsLeapYear(1900));
    EXPECT_FALSE(Date_IsLeapYear(2023));
    EXPECT_EQ(Date_SecondsOfYear(2021, 1, 1, 0, 0, 0), 0);
    // January and February 2021 have 31 + 28 = 59 days before 1 March; in 2024 the leap day makes
    // it 60.
    EXPECT_EQ(Date_SecondsOfYear(2021, 3, 1, 1, 2, 3), (59 * 24 + 1) * 3600 + 2 * 60 + 3);
    EXPECT_EQ(Date_SecondsOfYear(2024, 3, 1, 0, 0, 0), 60 * 86400);
    EXPECT_EQ(Date_SecondsOfYear(-1, 3, 1, 0, 0, 0), 0);
    // Without UTC the hour below would depend on the zone of the machine.
    Date_SetUseLocalTime(false);
    tm fields{};
    ASSERT_TRUE(Date_BreakDown(k2000 + 0.5, &fields));
    // tm_year counts from 1900, so 100 is the year 2000, and the half day gives hour 12.
    EXPECT_EQ(fields.tm_year, 100);
    EXPECT_EQ(fields.tm_hour, 12);
    EXPECT_FALSE(Date_BreakDown(k1970 - 0.5, &fields));
}

TEST_F(MiscBuiltins, GameSpeedRefusesToRunBackwards) {
    Call("game_set_speed", -1, 0);
    EXPECT_EQ(errors.Take(), "game_set_speed() - game time can't run backwards");
    EXPECT_EQ(Run_GetPendingRoom(), kPendingRoomNone);
    Call("game_set_speed", 30, 0);
    // The Take above emptied the capture, so an empty text here means that the valid speed raised
    // no error.
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(MiscBuiltins, GameSpeedSetsTheTimeSourceInEitherUnit) {
    // Type 0 gives frames per second, type 1 microseconds per frame: 16666 of them make about
    // 60.002 frames per second, and 0 reads as 0 in both units. The order of the rows matters,
    // since the last two expect the 60 set by the row before them.
    struct Case {
        double value;
        int32_t type;
        double fps, microseconds;
    } const cases[] = {
        {30, 0, 30, 1000000.0 / 30}, {16666, 1, 1000000.0 / 16666, 16666}, {0, 1, 0, 0},
        {60, 0, 60, 1000000.0 / 60}, {45, 7, 60, 1000000.0 / 60},  // an unknown type changes nothing
        {-5, 0, 60, 1000000.0 / 60},                                // refused: the speed stays
    };
    for (const Case& c : cases) {
        Call("game_set_speed", c.value, c.type);
        errors.Take();
        EXPECT_NEAR(Call("game_get_speed", 0).real(), c.fps, 1e-6) << c.value << " " << c.type;
        EXPECT_NEAR(Call("game_get_speed", 1).real(), c.microseconds, 1e-6) << c.value << " " << c.type;
    }
}

TEST_F(MiscBuiltins, InstanceBuiltinsWithoutAnInstanceAnswerNothing) {
    // Without a caller or an instance of that id: alarms read -1, variables by name undefined.
    EXPECT_EQ(Call("alarm_get", 0).real(), -1);
    EXPECT_EQ(Call("alarm_set", 0, 5).kind(), uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Call("variable_instance_get", 100001, "x").kind(), uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Call("variable_instance_set", 100001, "x", 3).kind(), uint32_t(VALUE_UNDEFINED));
    // Here the answer is an empty array and not undefined, so a script can take its length without
    // a check.
    Val names = Call("variable_instance_get_names", 100001);
    EXPECT_EQ(names.kind(), uint32_t(VALUE_ARRAY));
    EXPECT_EQ(Call("array_length_1d", Val::Ref(names.v)).real(), 0);
    EXPECT_EQ(Call("event_inherited").kind(), uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(MiscBuiltins, ExternalCallWithoutDefinedFunctions) {
    // A negative id answers -1, while id 0, for which nothing was defined, answers 0.
    EXPECT_EQ(Call("external_call", -1).real(), -1);
    EXPECT_EQ(Call("external_call", 0, 1, "two").real(), 0);
    // More values than any external function takes are refused like any wrong count.
    EXPECT_EQ(Call("external_call", 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19).real(), 0);
}

TEST_F(MiscBuiltins, CallStackBuiltinIsTheExecutionCoresOwn) {
    CTraceScope scope("gml_Script_test");
    // The scope holds a line number counted from 0, and the text shows it counted from 1: 4
    // becomes 5.
    scope.SetLine(4);
    Val stack = Call("debug_get_callstack");
    ASSERT_EQ(stack.kind(), uint32_t(VALUE_ARRAY));
    EXPECT_EQ(Call("array_get", Val::Ref(stack.v), 0).text(), "gml_Script_test:5");
    EXPECT_EQ(Call("array_get", Val::Ref(stack.v), 1).real(), 0);
}

TEST_F(MiscBuiltins, DebugEventLogsItsTextAndDumpsTheMemoryTotal) {
    std::string path = testing::TempDir() + "debug_event_" + std::to_string(getpid()) + ".txt";
    std::remove(path.c_str());
    Console_SetDebugOutputFile(path.c_str());
    // The match is on the start of the text and its case: "Dump" is too short and "dumpmemory"
    // differs in case, so neither prints the total.
    for (const char* text : {"DumpMemory", "DumpMe now", "Dump", "level start", "dumpmemory"})
        EXPECT_EQ(Call("debug_event", text).kind(), uint32_t(VALUE_UNDEFINED)) << text;
    Console_SetDebugOutputFile(nullptr);
    const std::string out = ReadFile(path);
    // Only the two texts that begin with "DumpMe" print the total.
    size_t lines = 0;
    for (size_t at = out.find("Total memory used = "); at != std::string::npos;
         at = out.find("Total memory used = ", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u) << out;
    EXPECT_NE(out.find(" bytes\n"), std::string::npos) << out;
    std::remove(path.c_str());
}

TEST_F(MiscBuiltins, DebugOverlaySetsAndClearsItsBitAlone) {
    const uint32_t saved = Debug_GetOutputFlags();
    // The audio bit is set beforehand to show that switching the debug bit leaves it alone.
    Debug_SetOutputFlags(kDebugOutputAudio);
    struct Case {
        double flag;
        uint32_t flags;
    } const cases[] = {
        {1, kDebugOutputAudio | kDebugOutputDebug},   {0.4, kDebugOutputAudio}, {0.6, kDebugOutputAudio | kDebugOutputDebug},
        {-3, kDebugOutputAudio},                      {2, kDebugOutputAudio | kDebugOutputDebug}, {0, kDebugOutputAudio},
    };
    // Each row flips the bit the row before it left, so a call that did nothing would fail. The
    // switch point lies between 0.4 and 0.6, and -3 counts as off.
    for (const Case& c : cases) {
        Call("show_debug_overlay", c.flag);
        EXPECT_EQ(Debug_GetOutputFlags(), c.flags) << c.flag;
    }
    Debug_SetOutputFlags(saved);
}
