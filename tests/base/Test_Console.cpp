/*
 * Checks where each console sends its text (stdout, the output file or the debug output file) and
 * how the text is cut or reshaped on the way. A test sets the global console switches, opens a
 * StdoutCapture, prints through one or more consoles, then compares the captured text and the log
 * files with what it expects. Since the switches are shared by the whole process, the fixture puts
 * them back after each test, and it also owns the temporary folder for the logs.
 */
#include <gtest/gtest.h>

#include <string>

#include "Files/Base/Common.h"
#include "Files/Base/Console.h"
#include "tests/support/TestProcess.h"

namespace {

class ConsoleTest : public ::testing::Test {
protected:
    // The switches outlive the fixture object, so each goes back to off or null here; a headless
    // or new-format setting left on would change what the next test prints. TearDown runs before
    // the member dir is destroyed, so the file names are let go while the folder still exists.
    void TearDown() override {
        Console_SetHeadless(false);
        Console_SetOutputFile(nullptr);
        Console_SetDebugOutputFile(nullptr);
        Game_SetNewFormat(false);
    }

    testsupport::TempDir dir;
};

}  // namespace

TEST_F(ConsoleTest, OldFormatWritesPrintfOutputToStdout) {
    testsupport::StdoutCapture out;
    Console_Main().Output("x=%d\n", 5);
    EXPECT_EQ(out.Text(), "x=5\n");
}

TEST_F(ConsoleTest, NullFormatWritesNothing) {
    const std::string log = dir.File("out.txt");
    Console_SetOutputFile(log.c_str());
    testsupport::StdoutCapture out;
    // The cast gives the null the type of a format string, and going through TConsole& makes the
    // call use that class's declaration of Output.
    static_cast<TConsole&>(Console_Second()).Output(static_cast<const char*>(nullptr));
    EXPECT_EQ(out.Text(), "");
    EXPECT_EQ(testsupport::ReadFile(log), "");
}

TEST_F(ConsoleTest, HeadlessWritesNothingToStdoutButStillLogs) {
    const std::string output = dir.File("output.txt");
    const std::string debugOutput = dir.File("debug.txt");
    Console_SetHeadless(true);
    Console_SetOutputFile(output.c_str());
    Console_SetDebugOutputFile(debugOutput.c_str());
    testsupport::StdoutCapture out;
    Console_Main().Output("main %d\n", 1);
    Console_Second().Output("second %d\n", 2);
    Console_StartUp().Output("PrepareGame()\n");
    Game_SetNewFormat(true);
    Console_Main().Output("new format %s\n", "too");
    EXPECT_EQ(out.Text(), "");
    // Headless cuts off stdout alone. The main console still feeds the debug output file, in the
    // old and the new format, while the second and the start-up console feed the output file.
    EXPECT_EQ(testsupport::ReadFile(debugOutput), "main 1\nnew format too\n");
    EXPECT_EQ(testsupport::ReadFile(output), "second 2\nPrepareGame()\n");
}

TEST_F(ConsoleTest, OutputFileTakesTheSecondConsoleOnly) {
    const std::string output = dir.File("output.txt");
    Console_SetOutputFile(output.c_str());
    testsupport::StdoutCapture out;
    Console_Second().Output("ERROR!!! :: %s\n", "first");
    Console_Main().Output("main line\n");
    Console_Second().Output("Grid %d, index out of bounds\n", 3);
    EXPECT_EQ(testsupport::ReadFile(output), "ERROR!!! :: first\nGrid 3, index out of bounds\n");
    // Stdout shows all three texts in call order, while the file above lacks the main console's
    // line.
    EXPECT_EQ(out.Text(), "ERROR!!! :: first\nmain line\nGrid 3, index out of bounds\n");
}

TEST_F(ConsoleTest, OutputFileIsAppendedNotReplaced) {
    const std::string output = dir.File("output.txt");
    testsupport::WriteFile(output, "earlier run\n");
    Console_SetOutputFile(output.c_str());
    testsupport::StdoutCapture out;
    Console_Second().Output("this run\n");
    EXPECT_EQ(testsupport::ReadFile(output), "earlier run\nthis run\n");
}

TEST_F(ConsoleTest, StartUpConsoleIsSilentUntilDebugOutput) {
    const std::string output = dir.File("output.txt");
    const std::string debugOutput = dir.File("debug.txt");
    Console_SetOutputFile(output.c_str());
    {
        // The inner scope ends this capture before the next one starts, so the second check sees
        // only what was printed after the debug output file was set.
        testsupport::StdoutCapture out;
        Console_StartUp().Output("Get Resolution\n");
        EXPECT_EQ(out.Text(), "");
    }
    EXPECT_EQ(testsupport::ReadFile(output), "");

    Console_SetDebugOutputFile(debugOutput.c_str());
    testsupport::StdoutCapture out;
    // The same call that was silent above now reaches stdout and the output file. Naming a debug
    // output file is what turns this console on, although its text does not go into that file.
    Console_StartUp().Output("Get Resolution\n");
    Console_Main().Output("Total memory used = %d(0x%08x) bytes\n", 16, 16u);
    EXPECT_EQ(out.Text(), "Get Resolution\nTotal memory used = 16(0x00000010) bytes\n");
    // The start-up console writes like the second console: to the "-output" file.
    EXPECT_EQ(testsupport::ReadFile(output), "Get Resolution\n");
    EXPECT_EQ(testsupport::ReadFile(debugOutput), "Total memory used = 16(0x00000010) bytes\n");
}

TEST_F(ConsoleTest, LongTextsReachStdoutWholeAndFilesCut) {
    const std::string output = dir.File("output.txt");
    Console_SetOutputFile(output.c_str());
    const std::string text(5000, 'q');
    testsupport::StdoutCapture out;
    Console_Second().Output("%s", text.c_str());
    EXPECT_EQ(out.Text(), text);
    // The file gets the first 4,095 of the 5,000 characters, while stdout in the old format gets
    // them all.
    EXPECT_EQ(testsupport::ReadFile(output), text.substr(0, 4095));
}

TEST_F(ConsoleTest, PercentSignsInArgumentsReachTheFileLiterally) {
    const std::string debugOutput = dir.File("debug.txt");
    Console_SetDebugOutputFile(debugOutput.c_str());
    testsupport::StdoutCapture out;
    // The argument is full of format directives on purpose. The text may be formatted only once:
    // if the finished text were passed on as a format again, %d, %s and %n would look for
    // arguments that do not exist.
    Console_Main().Output("%s", "100%d and %s%n");
    EXPECT_EQ(testsupport::ReadFile(debugOutput), "100%d and %s%n");
    EXPECT_EQ(out.Text(), "100%d and %s%n");
}

TEST_F(ConsoleTest, NewFormatFoldsLineBreaksOnStdout) {
    struct Case { std::string text; std::string shown; };
    // A pair \r\n or \n\r inside the text becomes one line break, a last character that belongs to
    // no pair is dropped, and a line break is added at the end. So "abc" loses its c and shows as
    // "ab\n", "one line\n" looks unchanged because its own break is dropped and replaced, and the
    // empty text still gives a break.
    const Case cases[] = {
        {"a\r\nb\n", "a\nb\n"},
        {"abc", "ab\n"},
        {"one line\n", "one line\n"},
        {"a\n\rb\r\n", "a\nb\n\n"},  // a closing pair is kept as a line break of its own
        {"x\r", "x\n"},
        {"", "\n"},
        {"tail\r\n", "tail\n\n"},
    };
    const std::string output = dir.File("output.txt");
    Console_SetOutputFile(output.c_str());
    Game_SetNewFormat(true);
    for (const Case& c : cases) {
        // A new capture for each case keeps the texts of earlier cases out of the comparison.
        testsupport::StdoutCapture out;
        Console_Second().Output("%s", c.text.c_str());
        EXPECT_EQ(out.Text(), c.shown) << c.text;
    }
    // The files receive the texts as formatted.
    std::string all;
    // The file is appended to, so it holds the cases one after another, with their \r and last
    // characters intact.
    for (const Case& c : cases) all += c.text;
    EXPECT_EQ(testsupport::ReadFile(output), all);
}

TEST_F(ConsoleTest, NewFormatShowsTheCutText) {
    Game_SetNewFormat(true);
    testsupport::StdoutCapture out;
    // The "\n" of the format is character 5,001 and lies beyond the cut, so the break seen here is
    // the one the new format adds.
    Console_Main().Output("%s\n", std::string(5000, 'z').c_str());
    // 4,095 characters survive the cut; the last is dropped as unpaired, then a line break.
    EXPECT_EQ(out.Text(), std::string(4094, 'z') + "\n");
}

TEST_F(ConsoleTest, DummyConsoleSwallowsEverything) {
    DummyConsole dummy;
    testsupport::StdoutCapture out;
    dummy.Output("anything %d\n", 1);
    EXPECT_EQ(out.Text(), "");
    EXPECT_TRUE(dummy.Query(0, 0));
}
