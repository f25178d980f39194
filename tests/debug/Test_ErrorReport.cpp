/*
 * Checks how an error becomes a report and what the report does to the game: the text with event,
 * object and call stack, the dialog and its answer, and the request to quit. The same error takes
 * different paths depending on whether errors are caught, captured as in a child game, shown
 * through a dialog hook or handled headless. Settings, last error, pending room, current event and
 * name lookups are shared by the whole process, so a test puts back what would disturb a later
 * report. The names of events and the nesting of event contexts are checked as well.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Main.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Debug/Debug_EventNames.h"
#include "Files/Code/Code_CurrentEvent.h"
#include "Files/Debug/Debug_ObjectName.h"
#include "Files/Code/Code_Pending.h"
#include "Files/Debug/Debug_TimelineName.h"
#include "tests/code/Code_TestSupport.h"

using namespace test;

namespace {

// The two rules, 92 characters wide, that frame a report; the comparisons are exact, so the width
// counts.
const std::string kHashes(92, '#');
const std::string kDashes(92, '-');

// Only index 4 has a name. The null for other indexes is what makes the report print <undefined>.
const char* TestObjectName(int32_t index) { return index == 4 ? "obj_player" : nullptr; }
const char* TestTimelineName(int32_t index) { return index == 2 ? "tl_intro" : nullptr; }

// Opened as binary so that line endings are compared as written. A file that can't be opened gives
// an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string TempPath(const char* tag) {
    char path[256];
    // The process id keeps runs that overlap apart, and removing the file makes sure that the log
    // holds only this run's text.
    snprintf(path, sizeof path, "/tmp/skarrow_%s_%d.log", tag, int(getpid()));
    remove(path);
    return path;
}

// The dialog the window layer would show: records what it was asked and answers as told.
struct FakeDialog {
    static inline int calls = 0;
    static inline bool allowIgnore = false;
    // 0 stands for Ignore and 1 for Abort, which turns the error fatal.
    static inline int answer = 0;
    static int Show(const char*, bool allow) {
        ++calls;
        allowIgnore = allow;
        return answer;
    }
    // The hooks of the fake, with nothing recorded yet (a test may run more than once).
    static ErrorReportHooks Install() {
        calls = 0;
        allowIgnore = false;
        answer = 0;
        return {Show, nullptr, nullptr};
    }
};

// Once a fatal error has been shown, later reports are ignored, so this has to run between a fatal
// report and the next one that should count.
void ResetReports() {
    Error_ClearFatalShown();
    Error_ClearOccurred();
    Run_SetPendingRoom(kPendingRoomNone);
    Run_ClearQuitRequest();
}

}  // namespace

// A script error in the step event of a named object, run headless outside a child game: the
// process ends with exit code 1 and the debug log holds the whole report (a script error is always
// fatal) with the call stack.
TEST(ScriptErrorDeathTest, StepEventReportEndsProcessWithCodeOne) {
    const std::string log = TempPath("script_error");
    // The block runs in a child process, since a headless script error ends the process. Nothing
    // set inside it reaches the other tests; the parent learns the result from the exit code and
    // the log file.
    EXPECT_EXIT(
        {
            Console_SetHeadless(true);
            Console_SetDebugOutputFile(log.c_str());
            Error_SetUnitTestMode(true);
            Object_SetNameLookup(TestObjectName);
            Event_SetCurrent(EventContext{3, 0, 4});
            CTraceScope outer("qvl_Object_obj_player_Step_0");
            outer.SetLine(4);
            CTraceScope inner("qvl_Script_scr_hurt");
            inner.SetLine(2);
            TraceFrame builtin{};
            TraceFrame_Push(&builtin, "instance_create", -1);
            Script_Error("unable to hurt %s", "nothing");
        },
        ::testing::ExitedWithCode(1), "");
    // The call stack lists the newest frame first. A line of -1, as given for the built-in, prints
    // no line at all. Action index 0 is shown as number 1, and the double space after "of" comes
    // from the event name, which itself begins with a space.
    const std::string expected = "ERROR!!! :: " + kHashes + "\n" +
                                 "FATAL ERROR in\naction number 1\nof  Step Event0\nfor object obj_player:\n\n\n"
                                 "unable to hurt nothing\n" +
                                 kHashes + "\n" + kDashes + "\n" +
                                 "called from - instance_create\n"
                                 "called from - qvl_Script_scr_hurt (line 2)\n"
                                 "called from - qvl_Object_obj_player_Step_0 (line 4)\n"
                                 "\n";
    EXPECT_EQ(ReadFile(log), expected);
    remove(log.c_str());
}

// In this mode the message is dropped and only a pending flag is set: no last error, no room
// change. Both switches are put back at the end because they outlive the test.
TEST(ScriptError, CatchErrorsOnlyMarksPending) {
    Console_SetHeadless(true);
    Error_SetUnitTestMode(true);
    Script_SetCatchErrors(true);
    Script_Error("ignored %d", 1);
    EXPECT_TRUE(Script_ErrorPending());
    EXPECT_FALSE(Error_Occurred());
    EXPECT_EQ(Error_GetLast(), nullptr);
    EXPECT_EQ(Run_GetPendingRoom(), kPendingRoomNone);
    Script_ClearErrorPending();
    Script_SetCatchErrors(false);
}

TEST(ScriptError, ChildGameEndsTheGameInstead) {
    // While this capture exists, a script error asks for the end of the game through the pending
    // room and the quit request, and the process keeps running.
    ScriptErrorCapture errors;
    Script_Error("in a child game");
    EXPECT_EQ(Run_GetPendingRoom(), kPendingRoomEnd);
    EXPECT_TRUE(Run_QuitRequested());
    EXPECT_TRUE(Error_FatalShown());
    EXPECT_EQ(errors.Take(), "in a child game");
}

TEST(ScriptError, LongMessageIsCut) {
    ScriptErrorCapture errors;
    std::string longText(2000, 'm');
    Script_Error("%s", longText.c_str());
    // 2000 characters go in and the first 1023 come out, with no mark where the text was cut.
    EXPECT_EQ(errors.Take(), std::string(1023, 'm'));
}

TEST(ScriptError, SecondFatalErrorIsIgnored) {
    ScriptErrorCapture errors;
    Script_Error("first");
    const std::string first = Error_GetLast();
    // The room and the occurred flag are cleared but the shown flag is left set, so if either of
    // the next two errors got through, it would show in the last error or in the occurred flag.
    Error_ClearOccurred();
    Run_SetPendingRoom(kPendingRoomNone);
    Script_Error("second");
    Error_Show("third", true);
    EXPECT_EQ(Error_GetLast(), first);
    EXPECT_FALSE(Error_Occurred());
    // Clearing the shown flag is what lets errors be reported again.
    Error_ClearFatalShown();
    Script_Error("after relaunch");
    EXPECT_EQ(errors.Take(), "after relaunch");
}

TEST(ScriptError, DebugGetCallstackListsFramesAndLines) {
    Code_Function_Clear();  // the test's one row in an empty table, cleared again at the end
    LeakCheck leaks;
    Code_Function_Register("debug_get_callstack", F_DebugGetCallstack, 0, 0);
    int32_t index = -1;
    ASSERT_TRUE(Code_Function_Find("debug_get_callstack", &index));
    ScriptValue result = Undefined();
    {
        CTraceScope outer("outer");
        outer.SetLine(4);
        CTraceScope middle("middle");
        middle.SetLine(10);
        CTraceScope inner("inner");
        inner.SetLine(2);
        TraceFrame builtin{};
        TraceFrame_Push(&builtin, "native", -1);
        Builtin_CallByIndex(nullptr, nullptr, &result, 0, index, nullptr);
        // This frame was pushed by hand, so it must be popped before the scopes below it unwind.
        // The check for an empty chain afterwards would catch a frame left behind.
        TraceFrame_Pop(&builtin);
    }
    EXPECT_EQ(TraceFrame_Head(), nullptr);
    ASSERT_EQ(result.kind, uint32_t(VALUE_ARRAY));
    ASSERT_EQ(result.arr->rowCount, 1);
    const ArrayRow& row = result.arr->rows[0];
    ASSERT_EQ(row.length, 5);
    // Newest first, and each line is one higher than the number given to SetLine: 4 becomes
    // outer:5. The frame with line -1 gives its bare name, and a real 0 closes the list, which
    // makes five items for four frames.
    const char* expected[] = {"native", "inner:3", "middle:11", "outer:5"};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Text(row.items[k]), expected[k]);
    EXPECT_EQ(row.items[4].kind, uint32_t(VALUE_REAL));
    EXPECT_EQ(row.items[4].real, 0.0);
    Value_Free(&result);
    Code_Function_Clear();
}

TEST(ErrorReport, TimelineAndShaderForms) {
    Console_SetHeadless(true);
    Error_SetUnitTestMode(true);
    Timeline_SetNameLookup(TestTimelineName);
    Event_SetAction(0);

    // In a timeline event the second number is the time step and the third the index of the
    // timeline, here step 30 of timeline 2.
    Event_SetCurrent(EventContext{kEventTypeTimeline, 30, 2});
    Error_ShowAction("bad moment", false);
    EXPECT_EQ(std::string(Error_GetLast()), kHashes + "\nERROR in\naction number 1\nat time step30\nof time line "
                                             "tl_intro:\n\n\nbad moment\n" + kHashes + "\n" + kDashes + "\n");
    EXPECT_EQ(Run_GetPendingRoom(), kPendingRoomNone);  // not fatal: the game goes on

    // Timeline 9 has no name in the lookup, so the report falls back to <undefined>.
    Event_SetCurrent(EventContext{kEventTypeTimeline, 1, 9});
    Error_ShowAction("x", true);
    EXPECT_NE(std::string(Error_GetLast()).find("FATAL ERROR in\naction number 1\nat time step1\nof time line "
                                                "<undefined>:"),
              std::string::npos);
    EXPECT_EQ(Run_GetPendingRoom(), kPendingRoomQuit);
    EXPECT_TRUE(Run_QuitRequested());
    // The fatal report above would otherwise block the ones that follow.
    ResetReports();

    // A recorded shader failure replaces the event heading of the next report, and the heading
    // reads FATAL although the call passes false. It is used up by that report: the one after it
    // has the ordinary heading again.
    Error_SetShaderFailure("sh_glow", true);
    Event_SetCurrent(EventContext{-1, 0, 0});
    Error_ShowAction("syntax error", false);
    EXPECT_EQ(std::string(Error_GetLast()), kHashes + "\nFATAL ERROR in Fragment Shader compilation\n\nShaderName: "
                                             "sh_glow\n\n\nsyntax error\n\n" + kHashes + "\n" + kDashes + "\n");

    Object_SetNameLookup(TestObjectName);
    // For type 4 the subtype is itself an object index, so obj_player appears both in the event
    // name and in the object line.
    Event_SetCurrent(EventContext{4, 4, 4});
    // Actions are counted from 0 and shown from 1, so 2 prints as number 3.
    Event_SetAction(2);
    Error_ShowAction("hit", false);
    EXPECT_NE(std::string(Error_GetLast()).find("ERROR in\naction number 3\nof  Step Eventobj_player\nfor object "
                                                "obj_player:\n\n\nhit\n"),
              std::string::npos);
    Event_SetAction(0);
}

TEST(ErrorReport, DialogChoicesAndSwitches) {
    Console_SetHeadless(true);
    // With unit test mode on, no dialog is shown, so it must be off for the fake to be called.
    Error_SetUnitTestMode(false);
    Error_SetHooks(FakeDialog::Install());

    // Ignore: the game goes on, the error is recorded.
    FakeDialog::answer = 0;
    Error_Show("minor", false);
    EXPECT_EQ(FakeDialog::calls, 1);
    EXPECT_TRUE(FakeDialog::allowIgnore);
    EXPECT_TRUE(Error_Occurred());
    EXPECT_STREQ(Error_GetLast(), "minor");
    EXPECT_EQ(Run_GetPendingRoom(), kPendingRoomNone);
    EXPECT_FALSE(Error_FatalShown());

    // Abort makes it fatal.
    FakeDialog::answer = 1;
    Error_Show("abort me", false);
    EXPECT_EQ(Run_GetPendingRoom(), kPendingRoomQuit);
    EXPECT_TRUE(Error_FatalShown());
    // Abort made the error fatal, which has to be cleared before the next report can reach the
    // dialog.
    ResetReports();

    // A fatal error offers no Ignore.
    Error_Show("fatal", true);
    EXPECT_EQ(FakeDialog::calls, 3);
    EXPECT_FALSE(FakeDialog::allowIgnore);
    ResetReports();

    // "-noerrors": nothing shown, and nothing turns fatal by a choice.
    Error_SetShowErrors(false);
    Error_Show("quiet", false);
    // The count stays at 3, one for each dialog so far, and proves that this error did not reach
    // the fake.
    EXPECT_EQ(FakeDialog::calls, 3);
    EXPECT_FALSE(Error_FatalShown());
    Error_SetShowErrors(true);

    // "-headless": no dialog either.
    Error_SetUnitTestMode(true);
    Error_Show("headless", true);
    EXPECT_EQ(FakeDialog::calls, 3);
    // Without a dialog the fatal flag still takes effect; only the question is skipped.
    EXPECT_TRUE(Error_FatalShown());
    ResetReports();

    // Options that make every error fatal.
    Error_SetAllErrorsFatal(true);
    Error_Show("any", false);
    EXPECT_TRUE(Error_FatalShown());
    // Both settings are global, so they are put back for the tests that follow.
    Error_SetAllErrorsFatal(false);
    Error_SetHooks({});
}

TEST(ErrorReport, DialogTextLayout) {
    Error_SetHooks({});
    const std::string underscores(43, '_');
    struct Case {
        const char* message;
        std::string text;
    };
    // CR LF, a lone LF and a lone CR each become one CR LF, and a tab becomes seven spaces
    // whatever its column. The text always starts with CR LF, the underscores and another CR LF,
    // even for an empty message.
    const Case cases[] = {
        {"a\r\nb\tc", "\r\n" + underscores + "\r\na\r\nb       c"},
        {"one\ntwo\n", "\r\n" + underscores + "\r\none\r\ntwo\r\n"},
        {"x\ry", "\r\n" + underscores + "\r\nx\r\ny"},
        {"", "\r\n" + underscores + "\r\n"},
    };
    for (const Case& c : cases) {
        // Without a hook the call returns false and leaves the finished text and the Ignore choice
        // in the form, where they can be read.
        EXPECT_FALSE(Error_Dialog(c.message, true));
        EXPECT_EQ(Error_FormText(), c.text);
        EXPECT_TRUE(Error_FormAllowsIgnore());
    }
    // Tabs widen the text well past twice its length: the text is sized from its content.
    std::string tabs(3000, '\t');
    Error_Dialog(tabs.c_str(), false);
    // CR LF, 43 underscores, CR LF and 3000 tabs of seven spaces: 2 + 43 + 2 + 21000 = 21047
    // characters.
    EXPECT_EQ(Error_FormText().size(), 2u + 43u + 2u + 3000u * 7u);
    EXPECT_FALSE(Error_FormAllowsIgnore());
}

TEST(EventNames, NameTable) {
    Object_SetNameLookup(TestObjectName);
    struct Case {
        int32_t type;
        int32_t subtype;
        const char* name;
    };
    // Some names carry a number worked out from the subtype: 25 is User Defined 15 and 47 is
    // Outside View 7. Types 3 and 4 share the step prefix, but 4 looks up an object name. Types
    // without an entry, including negative ones, give <Unknown Event>.
    const Case cases[] = {
        {0, 0, "Create Event"},
        {1, 0, "Destroy Event"},
        {2, 11, "Alarm Event for alarm 11"},
        {3, 0, " Step Event0"},
        {3, 2, " Step Event2"},
        {4, 4, " Step Eventobj_player"},
        {4, 5, " Step Event<undefined>"},
        {5, 65, "Keyboard Event for A-key Key"},
        {5, 48, "Keyboard Event for 0-key Key"},
        {5, 1, "Keyboard Event for <any key> Key"},
        {5, 100, "Keyboard Event for Keypad-4 Key"},
        {5, 106, "Keyboard Event for Keypad * Key"},
        {5, 200, "Keyboard Event for <unknown> Key"},
        {9, 112, "Key Press Event for F1 Key"},
        {10, 123, "Key Release Event for F12 Key"},
        {10, 38, "Key Release Event for <Up> Key"},
        {6, 0, "Mouse Event for Left Button"},
        {6, 12, "Mouse Event for <unknown>"},
        {6, 43, "Mouse Event for Joystick 2 Button 8"},
        {6, 61, "Mouse Event for Mouse Wheel Down"},
        {7, 0, "Other Event: Outside Room"},
        {7, 25, "Other Event: User Defined 15"},
        {7, 47, "Other Event: Outside View 7"},
        {7, 59, "Other Event: <unknown>"},
        {7, 75, "Async Event: System Event"},
        {7, 64, "Async Event: <unknown>"},
        {8, 64, "Draw Event"},
        {11, 0, "<Unknown Event>"},
        {12, 0, "<Unknown Event>"},
        {13, 0, "<Unknown Event>"},
        {14, 0, "PreCreate Event"},
        {15, 0, "<Unknown Event>"},
        {-3, 0, "<Unknown Event>"},
    };
    for (const Case& c : cases) EXPECT_STREQ(Event_GetName(c.type, c.subtype), c.name) << c.type << "," << c.subtype;
    EXPECT_STREQ(Event_KeyName(0), "<no key>");
    EXPECT_STREQ(Event_KeyName(90), "Z-key");
}

// An event can start inside another one, as the alarm does here inside the step. Each scope puts
// back the context it replaced when it ends, so the outer event is again the one an error report
// would name.
TEST(EventContext, ScopeRestoresPreviousEvent) {
    Event_SetCurrent(EventContext{-1, 0, 0});
    {
        CEventScope step(EventContext{3, 0, 7});
        EXPECT_EQ(Event_GetCurrent().object, 7);
        {
            CEventScope alarm(EventContext{2, 1, 8});
            EXPECT_EQ(Event_GetCurrent().type, 2);
        }
        EXPECT_EQ(Event_GetCurrent().type, 3);
    }
    EXPECT_EQ(Event_GetCurrent().type, -1);
}
