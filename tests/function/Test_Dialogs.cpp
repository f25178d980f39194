// The modal dialogs: message and question boxes through a scripted box, text input through a
// fake dialog program on PATH.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Function/Function_Dialogs.h"
#include "Files/Function/Function_Interaction.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/object/Instance_TestSupport.h"
#include "tests/support/TestProcess.h"

using namespace fntest;

namespace {

std::vector<std::string> g_shown;
int g_answer = 0;
void ScriptedMessage(const char* caption, const char* text) {
    g_shown.push_back(std::string(caption) + "|" + text);
}
int ScriptedQuestion(const char* caption, const char* prompt) {
    g_shown.push_back(std::string(caption) + "|" + prompt);
    return g_answer;
}

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = getenv("PATH");
        m_oldPath = path ? path : "";
        // The fake programs alone on PATH: a real zenity or kdialog must not answer.
        setenv("PATH", m_dir.Path().c_str(), 1);
        Console_SetHeadless(false);
        Error_SetShowErrors(true);
        g_shown.clear();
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
        testsupport::WriteFile(program, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + Record() +
                                            "'\nprintf '%s\\n' '" + answer + "'\nexit " + std::to_string(status) +
                                            "\n");
        chmod(program.c_str(), 0755);
    }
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
    EXPECT_EQ(testsupport::ReadFile(Record()),
              "--entry\n--title=" + std::string(Dialog_Caption()) + "\n--text=Your name?\n--entry-text=a\nb\n");
    FakeZenity("12abc", 0);
    Val n = Call("get_integer", "How many?", 3);
    EXPECT_EQ(n.kind(), uint32_t(VALUE_REAL));
    EXPECT_EQ(n.real(), 12.0);
    FakeZenity("many", 0);
    EXPECT_EQ(Call("get_integer", "How many?", 3).real(), 0.0);
}

TEST_F(Dialogs, ACancelledInputGivesEmptyTextOrNothing) {
    FakeZenity("ignored", 1);
    EXPECT_EQ(Call("get_string", "Name?", "def").text(), "");
    EXPECT_EQ(Call("get_integer", "Count?", 5).kind(), uint32_t(VALUE_UNDEFINED));
}

TEST_F(Dialogs, WithoutADialogProgramTheInputIsCancelled) {
    EXPECT_EQ(Call("get_string", "Name?", "def").text(), "");
    EXPECT_EQ(Call("get_integer", "Count?", 5).kind(), uint32_t(VALUE_UNDEFINED));
}

TEST_F(Dialogs, PromptsAndAnswersAreArgumentsNotCommands) {
    FakeZenity("ok", 0);
    const std::string hostile = "$(touch " + m_dir.File("PWNED") + "); `id` \"q\" 'x'";
    EXPECT_EQ(Call("get_string", hostile, hostile).text(), "ok");
    EXPECT_EQ(testsupport::ReadFile(Record()), "--entry\n--title=" + std::string(Dialog_Caption()) + "\n--text=" +
                                                   hostile + "\n--entry-text=" + hostile + "\n");
    EXPECT_NE(access(m_dir.File("PWNED").c_str(), F_OK), 0);
}

TEST_F(Dialogs, MessagesAndQuestionsGoToTheBoxes) {
    test::ConsoleCapture console;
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
    EXPECT_EQ(console.Text(), "Finished dialog - IDOK\nFinished dialog - IDCANCEL\n");
}

TEST_F(Dialogs, HeadlessAndNoErrorsShowNothing) {
    FakeZenity("typed", 0);
    g_answer = 1;
    for (int mode = 0; mode < 2; ++mode) {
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
