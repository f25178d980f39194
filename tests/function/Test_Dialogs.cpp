// The modal dialogs: message and question boxes through a scripted box, text input through a
// fake dialog program on PATH.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/DS/DS_Async.h"
#include "Files/DS/DS_Containers.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Function/Function_Dialogs.h"
#include "Files/Function/Function_Interaction.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/object/Instance_TestSupport.h"
#include "tests/support/TestProcess.h"

using namespace fntest;

namespace {

// The tests call the dialog built-ins by name and watch what comes out: message and question boxes
// land in this log as "caption|text", while text input starts a small shell script that records
// its arguments. The asynchronous tests also push "event" into the same log, so one list shows how
// boxes and events interleave. SetUp clears it along with the answer below.
std::vector<std::string> g_shown;
// What a question box returns, read when the box opens, so a test sets it before asking. 1
// confirms and 0 declines.
int g_answer = 0;
void ScriptedMessage(const char* caption, const char* text) {
    g_shown.push_back(std::string(caption) + "|" + text);
}
int ScriptedQuestion(const char* caption, const char* prompt) {
    g_shown.push_back(std::string(caption) + "|" + prompt);
    return g_answer;
}

// PATH, the two display switches and the installed boxes outlive a fixture object, so TearDown
// sets them again for whatever test runs next.
class Dialogs : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = getenv("PATH");
        // Copied into a string before setenv, which may invalidate the pointer getenv returned. An
        // unset PATH is kept as empty text and comes back as an empty PATH.
        m_oldPath = path ? path : "";
        // The fake programs alone on PATH: a real zenity or kdialog must not answer.
        setenv("PATH", m_dir.Path().c_str(), 1);
        // Dialogs show only with both switches this way round. The tests at the headless end flip
        // them one at a time.
        Console_SetHeadless(false);
        Error_SetShowErrors(true);
        g_shown.clear();
        g_answer = 0;
        Dialog_SetBoxes({ScriptedMessage, ScriptedQuestion});
    }
    void TearDown() override {
        setenv("PATH", m_oldPath.c_str(), 1);
        Dialog_SetBoxes({});
        Error_SetShowErrors(true);
        Console_SetHeadless(true);
    }
    // A fake zenity that records its arguments, prints the answer and exits with the status.
    void FakeZenity(const std::string& answer, int status) {
        const std::string program = m_dir.File("zenity");
        // Each argument goes on a line of its own, so one holding a line break spans two lines of
        // the record. The ">" replaces the record on each run, leaving the latest call. The script
        // needs nothing but shell built-ins, because PATH holds no other program; the answer sits
        // between single quotes and must not contain one.
        testsupport::WriteFile(program, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + Record() +
                                            "'\nprintf '%s\\n' '" + answer + "'\nexit " + std::to_string(status) +
                                            "\n");
        // Without the execute bit the script could not be started, and the input would look
        // cancelled.
        chmod(program.c_str(), 0755);
    }
    // Exists once a fake has run, so its absence shows that no dialog program was started.
    std::string Record() const { return m_dir.File("zenity.args"); }

    ScopedBuiltins builtins{{"get_string", InteractionFunctions_Register}};
    test::ScriptErrorCapture errors;
    testsupport::TempDir m_dir;
    std::string m_oldPath;
};

}  // namespace

TEST_F(Dialogs, InputDialogsReturnWhatTheProgramAnswers) {
    FakeZenity("Bob Smith", 0);
    EXPECT_EQ(Call("get_string", "Your name?", "a#b").text(), "Bob Smith");
    // The "#" in the default text reaches the program as a line break: "a#b" is recorded as
    // "--entry-text=a" followed by "b".
    EXPECT_EQ(testsupport::ReadFile(Record()),
              "--entry\n--title=" + std::string(Dialog_Caption()) + "\n--text=Your name?\n--entry-text=a\nb\n");
    // The number at the front of the answer counts and the rest is dropped, so "12abc" gives 12.
    // An answer without one, such as "many", gives a real 0, which differs from the undefined
    // value of a cancelled input.
    FakeZenity("12abc", 0);
    Val n = Call("get_integer", "How many?", 3);
    EXPECT_EQ(n.kind(), uint32_t(VALUE_REAL));
    EXPECT_EQ(n.real(), 12.0);
    FakeZenity("many", 0);
    EXPECT_EQ(Call("get_integer", "How many?", 3).real(), 0.0);
}

// Exit status 1 means cancelled, whatever was printed: neither "ignored" nor the defaults "def"
// and 5 come back.
TEST_F(Dialogs, ACancelledInputGivesEmptyTextOrNothing) {
    FakeZenity("ignored", 1);
    EXPECT_EQ(Call("get_string", "Name?", "def").text(), "");
    EXPECT_EQ(Call("get_integer", "Count?", 5).kind(), uint32_t(VALUE_UNDEFINED));
}

// No fake is written here, so the search along PATH finds nothing and the results match those of a
// cancel.
TEST_F(Dialogs, WithoutADialogProgramTheInputIsCancelled) {
    EXPECT_EQ(Call("get_string", "Name?", "def").text(), "");
    EXPECT_EQ(Call("get_integer", "Count?", 5).kind(), uint32_t(VALUE_UNDEFINED));
}

TEST_F(Dialogs, PromptsAndAnswersAreArgumentsNotCommands) {
    FakeZenity("ok", 0);
    // Command substitution, a semicolon, backquotes and both kinds of quote: any shell on the way
    // would change this text, so the record must match it byte for byte.
    const std::string hostile = "$(touch " + m_dir.File("PWNED") + "); `id` \"q\" 'x'";
    EXPECT_EQ(Call("get_string", hostile, hostile).text(), "ok");
    EXPECT_EQ(testsupport::ReadFile(Record()), "--entry\n--title=" + std::string(Dialog_Caption()) + "\n--text=" +
                                                   hostile + "\n--entry-text=" + hostile + "\n");
    EXPECT_NE(access(m_dir.File("PWNED").c_str(), F_OK), 0);
}

TEST_F(Dialogs, MessagesAndQuestionsGoToTheBoxes) {
    test::ConsoleCapture console;
    // A plain "#" breaks the line, "\#" shows a literal "#", and a number is turned into its text.
    Call("show_message", "a#b");
    Call("show_message", "a\\#b");
    Call("show_message", 42);
    g_answer = 1;
    EXPECT_EQ(Call("show_question", "Quit?").real(), 1.0);
    g_answer = 0;
    EXPECT_EQ(Call("show_question", "Quit?").real(), 0.0);
    const std::string caption = Dialog_Caption();
    EXPECT_EQ(g_shown, (std::vector<std::string>{caption + "|a\nb", caption + "|a#b", caption + "|42",
                                                  caption + "|Quit?", caption + "|Quit?"}));
    // Questions print this line and messages do not: five dialogs leave two lines, IDOK for the
    // answer 1 and IDCANCEL for 0.
    EXPECT_EQ(console.Text(), "Finished dialog - IDOK\nFinished dialog - IDCANCEL\n");
}

TEST_F(Dialogs, HeadlessAndNoErrorsShowNothing) {
    FakeZenity("typed", 0);
    // The fake and this answer would both give a positive result, so the zero and the empty text
    // below can only come from the dialogs being suppressed.
    g_answer = 1;
    for (int mode = 0; mode < 2; ++mode) {
        // The first pass keeps SetUp's error display on and turns headless on; the second reverses
        // both, so each switch is tested alone.
        if (mode == 0) Console_SetHeadless(true);
        else {
            Console_SetHeadless(false);
            Error_SetShowErrors(false);
        }
        Call("show_message", "hello");
        EXPECT_EQ(Call("show_question", "Quit?").real(), 0.0);
        EXPECT_EQ(Call("get_string", "Name?", "def").text(), "");
        EXPECT_TRUE(g_shown.empty());
        EXPECT_NE(access(Record().c_str(), F_OK), 0) << "no dialog program ran";
    }
}

namespace {

// "<subtype> #<id> key=value,..." of the event and its map, keys other than "id" sorted.
std::string EventText(int32_t subtype) {
    // Reads the map of the event being handled, so it belongs inside the drain's callback. A map
    // with id 5 and status 1 under subtype 63 becomes "63 #5 status=1".
    const CDS_Map* map = DsMap_Get(Async_LoadMap());
    if (!map) return "<none>";
    std::vector<std::string> pairs;
    std::string id;
    map->ForEach([&](const CDS_Map::Element& e) {
        ScriptValue* value = const_cast<ScriptValue*>(&e.value);
        const std::string key = Value_StringText(&e.key);
        const std::string text = Value_Kind(value) == VALUE_STRING ? Value_StringText(value) : test::ToText(value);
        if (key == "id")
            id = text;
        else
            pairs.push_back(key + "=" + text);
    });
    // Sorted so that the expected text does not depend on the map's own order.
    std::sort(pairs.begin(), pairs.end());
    std::string text = std::to_string(subtype) + " #" + id + " ";
    for (size_t k = 0; k < pairs.size(); ++k) text += (k ? "," : "") + pairs[k];
    return text;
}

// What the drain raised, in order, with "event" among the boxes shown.
std::vector<std::string> g_events;
// The map is turned into text here, during the event, and the marker in g_shown fixes the moment
// relative to the boxes.
void RecordEvent(int32_t subtype) {
    g_events.push_back(EventText(subtype));
    g_shown.push_back("event");
}

// Starts from an empty list, so the result holds this drain's events alone and a second call shows
// whether anything was left over.
std::vector<std::string> Drain() {
    g_events.clear();
    Async_Drain(RecordEvent);
    return g_events;
}

// The event text expected for a request: subtype 63, its id and the rest of the map.
std::string Event(const Val& id, const std::string& map) {
    return "63 #" + std::to_string(int(id.real())) + " " + map;
}

}  // namespace

TEST_F(Dialogs, AsynchronousFormsAnswerThroughTheirEventsMap) {
    struct Case {
        const char* form;
        const char* first;
        const char* second;  // null: the form takes one argument
        int boxAnswer;
        const char* program;  // the fake program's answer, null when it cancels
        const char* map;      // the map's keys but "id", sorted
    };
    // For "12abc" the result keeps the whole text while value holds 12. A login answer is split at
    // the line break into name and password; with an empty name the status is 0, yet the password
    // is still passed on.
    const Case cases[] = {
        {"show_message_async", "a#b", nullptr, 0, nullptr, "status=1"},
        {"show_question_async", "Quit?", nullptr, 1, nullptr, "result=1,status=1,value=1"},
        {"show_question_async", "Quit?", nullptr, 0, nullptr, "result=,status=0,value=0"},
        {"get_string_async", "Name?", "def", 0, "Bob", "result=Bob,status=1,value=0"},
        {"get_integer_async", "Count?", "3", 0, "12abc", "result=12abc,status=1,value=12"},
        {"get_integer_async", "Count?", "3", 0, nullptr, "result=,status=0,value=0"},
        {"get_login_async", "me", "pw", 0, "alice\nsecret", "password=secret,status=6,username=alice"},
        {"get_login_async", "me", "pw", 0, "\nsecret", "password=secret,status=0,username="},
        {"get_login_async", "me", "pw", 0, nullptr, "password=,status=0,username="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.map);
        g_answer = c.boxAnswer;
        // A null answer becomes empty output with exit status 1, which is a cancel.
        FakeZenity(c.program ? c.program : "", c.program ? 0 : 1);
        const Val id = c.second ? Call(c.form, c.first, c.second) : Call(c.form, c.first);
        ASSERT_EQ(id.kind(), uint32_t(VALUE_REAL));
        EXPECT_EQ(Drain(), std::vector<std::string>{Event(id, c.map)});
        EXPECT_TRUE(Drain().empty()) << "one event for one dialog";
    }
    // The log is not cleared between cases, so entry 0 is still the box of the first one.
    EXPECT_EQ(g_shown[0], std::string(Dialog_Caption()) + "|a\nb") << "the message is text with # as a line break";
}

TEST_F(Dialogs, AsynchronousDialogsOpenOneAtATimeInTheOrderAsked) {
    const Val first = Call("show_message_async", "first");
    const Val second = Call("show_message_async", "second");
    const Val third = Call("show_question_async", "third");
    const std::string caption = Dialog_Caption();
    // The first request opens its box during the call itself; the other two wait for the drain.
    EXPECT_EQ(g_shown, std::vector<std::string>{caption + "|first"}) << "one dialog at a time";
    EXPECT_EQ(Drain(), (std::vector<std::string>{Event(first, "status=1"), Event(second, "status=1"),
                                                  Event(third, "result=,status=0,value=0")}));
    EXPECT_EQ(g_shown, (std::vector<std::string>{caption + "|first", "event", caption + "|second", "event",
                                                  caption + "|third", "event"}))
        << "each opens after the previous one's event ran";
    EXPECT_LT(first.real(), second.real());
}

TEST_F(Dialogs, AsynchronousFormsAnswerWithoutShowingWhenHeadlessOrWithoutErrors) {
    FakeZenity("typed", 0);
    g_answer = 1;
    for (int mode = 0; mode < 2; ++mode) {
        Console_SetHeadless(mode == 0);
        Error_SetShowErrors(mode == 0);
        const Val message = Call("show_message_async", "hello");
        const Val question = Call("show_question_async", "Quit?");
        const Val input = Call("get_string_async", "Name?", "def");
        const Val login = Call("get_login_async", "me", "pw");
        // A suppressed message still reports status 1, as a shown one does, while the question,
        // input and login answer as if cancelled.
        EXPECT_EQ(Drain(), (std::vector<std::string>{Event(message, "status=1"),
                                                      Event(question, "result=,status=0,value=0"),
                                                      Event(input, "result=,status=0,value=0"),
                                                      Event(login, "password=,status=0,username=")}));
        EXPECT_EQ(g_shown, (std::vector<std::string>{"event", "event", "event", "event"}));
        EXPECT_NE(access(Record().c_str(), F_OK), 0) << "no dialog program ran";
        // The second pass compares the whole log again, so it has to start empty.
        g_shown.clear();
    }
}
