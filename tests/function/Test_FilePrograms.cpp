// Programs, documents and file dialogs as scripts reach them: argument texts split into words
// (never read by a shell), failures reported, and a dialog's answer arriving in the script and
// opening that one file to the file built-ins.
#include <sys/stat.h>

#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_Interaction.h"
#include "Files/Runner/Runner_CommandLine.h"
#include "tests/function/File_TestSupport.h"

namespace {

using filetest::Call;
using filetest::FileTest;

// Runs the program and dialog built-ins against fake shell scripts in place of real programs. PATH
// is narrowed to one folder, a test puts a script there under the name the built-in will look for,
// and the script logs its arguments for the test to read back. The dialog fixture further down
// builds on this one: its fake zenity prints the path the player would have picked. PATH, the
// command-line hooks, headless mode and the lists of allowed paths outlive a test, so the
// teardowns reset them.
class FilePrograms : public FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        const char* path = getenv("PATH");
        // Copied into a string because setenv below may invalidate the pointer from getenv.
        m_oldPath = path ? path : "";
        m_bin = m_folders->dir.File("bin");
        ASSERT_TRUE(Directory_CreatePath(m_bin.c_str()));
        setenv("PATH", m_bin.c_str(), 1);  // the fake programs alone
        FileFunctions_SetCommandLine({nullptr, nullptr, CommandLine_Tokenize});
    }
    void TearDown() override {
        FileFunctions_SetCommandLine({nullptr, nullptr, nullptr});
        setenv("PATH", m_oldPath.c_str(), 1);
        FileTest::TearDown();
    }
    // A program that writes its arguments, one a line, into the file "name.args".
    void Fake(const std::string& name, const std::string& body) {
        const std::string path = m_bin + "/" + name;
        // The quoted "$@" keeps an argument with spaces on one line, and the redirection replaces
        // the log of an earlier run. The body comes last so that its exit sets the status of the
        // program. Bodies must stay with what the shell itself provides, since PATH leads nowhere
        // else.
        Write(path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + Args(name) + "'\n" + body);
        chmod(path.c_str(), 0755);
    }
    std::string Args(const std::string& name) const { return m_bin + "/" + name + ".args"; }

    std::string m_bin;

private:
    std::string m_oldPath;
};

TEST_F(FilePrograms, ExecuteProgramPassesWordsWithSpacesAndQuotes) {
    Fake("tool", "exit 2\n");
    EXPECT_EQ(Call("execute_program", "tool", "plain \"two words\" it's $(touch pwned) ;ls", 1).real(), 0.0);
    // Double quotes group words, while an apostrophe is an ordinary character. The command
    // substitution is plain text and splits at its space into two arguments. The answer above is 0
    // although the tool exits with 2, so the exit status is not passed on.
    EXPECT_EQ(Read(Args("tool")), "plain\ntwo words\nit's\n$(touch\npwned)\n;ls\n");
    EXPECT_FALSE(Exists(game + "/pwned"));

    EXPECT_EQ(Call("execute_program", "missing_tool", "", 1).real(), -1.0);
    EXPECT_TRUE(Console().ends_with("Cannot execute missing_tool\n"));
}

TEST_F(FilePrograms, ExecuteShellHandsTheTargetToTheOpener) {
    // This must run before xdg-open is faked: with no opener on PATH the call fails with -1.
    EXPECT_EQ(Call("execute_shell", "https://example.org", "").real(), -1.0);
    EXPECT_TRUE(Console().ends_with("Cannot execute https://example.org\n"));
    Fake("xdg-open", "exit 0\n");
    EXPECT_EQ(Call("execute_shell", "manual.pdf", "").real(), 0.0);
}

class FileDialogBuiltins : public FilePrograms {
protected:
    FileDialogBuiltins() { InteractionFunctions_Register(); }
    void SetUp() override {
        FilePrograms::SetUp();
        Console_SetHeadless(false);
    }
    void TearDown() override {
        Console_SetHeadless(true);
        // Picked paths stay in these lists, so without clearing them a later test could open files
        // it never picked.
        PathList_Clear(PathList::AllowedRead);
        PathList_Clear(PathList::AllowedWrite);
        FilePrograms::TearDown();
    }
};

TEST_F(FileDialogBuiltins, TheChosenFileOpensToTheScript) {
    const std::string picked = outside + "/picked.txt";
    Write(picked, "from the player");
    EXPECT_EQ(Call("file_text_open_read", picked).real(), -1.0);  // not before it was picked
    Fake("zenity", "echo '" + picked + "'\n");
    EXPECT_EQ(Call("get_open_filename", "Text|*.txt", "").text(), picked);
    const double h = Call("file_text_open_read", picked).real();
    ASSERT_GT(h, 0.0);
    EXPECT_EQ(Call("file_text_read_string", h).text(), "from the player");
    EXPECT_EQ(Call("file_text_open_write", picked).real(), -1.0);  // picked for reading only

    const std::string target = outside + "/export.txt";
    Fake("zenity", "echo '" + target + "'\n");
    EXPECT_EQ(Call("get_save_filename_ext", "Text|*.txt", "export", outside, "Export").text(), target);
    // The folder and the suggested name are joined into one path, and the filter "Text|*.txt"
    // reaches zenity as "Text | *.txt".
    EXPECT_EQ(Read(Args("zenity")), "--file-selection\n--save\n--confirm-overwrite\n--title=Export\n--filename=" +
                                        outside + "/export\n--file-filter=Text | *.txt\n");
    const double w = Call("file_text_open_write", target).real();
    Call("file_text_write_string", w, "saved");
    Call("file_text_close", w);
    EXPECT_EQ(Read(target), "saved");

    // A failing exit status stands for a cancelled dialog, which the script sees as an empty name.
    Fake("zenity", "exit 1\n");
    EXPECT_EQ(Call("get_open_filename_ext", "", "", "", "").text(), "");
}

}  // namespace
