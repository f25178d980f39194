// Programs started from an argument vector, documents handed to the desktop's opener, folder
// trees deleted without following links, and the desktop's file dialogs through a fake dialog
// program on PATH.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "Files/Base/Console.h"
#include "Files/IO/IO_Shell.h"
#include "tests/support/TestProcess.h"

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

// Puts a folder of fake programs first on PATH (or alone on it) while it lives.
class FakePrograms {
public:
    // With alone set, the real PATH is left out, so a dialog program or opener installed on the
    // machine cannot answer instead of the fake. The scripts then have to make do with what the
    // shell has built in; one that calls sleep needs alone to be false.
    explicit FakePrograms(bool alone) {
        const char* path = getenv("PATH");
        m_oldPath = path ? path : "";
        setenv("PATH", alone ? m_dir.Path().c_str() : (m_dir.Path() + ":" + m_oldPath).c_str(), 1);
    }
    // Runs before m_dir is destroyed, so PATH stops naming the folder before it goes.
    ~FakePrograms() { setenv("PATH", m_oldPath.c_str(), 1); }
    // A shell script that records its arguments, one a line, then runs the rest of the body.
    void Add(const std::string& name, const std::string& body) {
        const std::string path = m_dir.File(name);
        // The record is written anew at each start and holds the arguments of the latest run. An
        // empty argument leaves a blank line. Adding a name again replaces its script.
        WriteFile(path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + Record(name) + "'\n" + body);
        chmod(path.c_str(), 0755);
    }
    std::string Record(const std::string& name) const { return m_dir.File(name + ".args"); }
    std::string Folder() const { return m_dir.Path(); }

private:
    testsupport::TempDir m_dir;
    std::string m_oldPath;
};

// Dialogs are shown only when the runner is not headless.
class Shown {
public:
    // Keeps the earlier setting, because the headless flag is shared by the whole process.
    Shown() : m_was(Console_IsHeadless()) { Console_SetHeadless(false); }
    ~Shown() { Console_SetHeadless(m_was); }

private:
    bool m_was;
};

// Polls for up to about two seconds, 200 times 10 ms. The size must be above zero because the
// shell creates a redirected file before anything is written to it.
bool WaitFor(const std::string& path) {
    for (int i = 0; i < 200; ++i) {
        struct stat info;
        if (stat(path.c_str(), &info) == 0 && info.st_size > 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(Processes, ArgumentsReachTheProgramUnchanged) {
    FakePrograms fake(false);
    // Exit code 3 still makes Process_Run return true, so the result tells whether the program
    // started and not how it ended.
    fake.Add("prog", "exit 3\n");
    // A shell in between would split, unquote or expand these. The empty last argument is the
    // second newline at the end of the record.
    const std::vector<std::string> args{"two words", "it's \"quoted\"", "$HOME;rm -rf /", ""};
    EXPECT_TRUE(Process_Run("prog", args, nullptr, true));
    EXPECT_EQ(ReadFile(fake.Record("prog")), "two words\nit's \"quoted\"\n$HOME;rm -rf /\n\n");
    EXPECT_FALSE(Process_Run("no_such_program_anywhere", {}, nullptr, true));
    EXPECT_FALSE(Process_Run(nullptr, {}, nullptr, false));
}

TEST(Processes, WaitingWaitsAndNotWaitingReturnsAtOnce) {
    FakePrograms fake(false);
    fake.Add("slow", "sleep 0.3\necho done > '" + fake.Folder() + "/done'\n");
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Process_Run("slow", {}, nullptr, false));
    // The limit lies under the script's 300 ms of sleep, so a call that waited would miss it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    EXPECT_TRUE(WaitFor(fake.Folder() + "/done"));
    // Without this the file of the first run would satisfy the last check.
    unlink((fake.Folder() + "/done").c_str());
    start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Process_Run("slow", {}, fake.Folder().c_str(), true));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_EQ(ReadFile(fake.Folder() + "/done"), "done\n");
}

TEST(Documents, OpenedThroughTheDesktopOpener) {
    FakePrograms fake(true);
    EXPECT_FALSE(Shell_Execute("https://example.org/a b", nullptr, nullptr));  // no opener
    fake.Add("xdg-open", "exit 0\n");
    EXPECT_TRUE(Shell_Execute("https://example.org/a b", "ignored", nullptr));
    // The opener may still be starting when the call returns, so its record is waited for.
    EXPECT_TRUE(WaitFor(fake.Record("xdg-open")));
    // One line, so the space did not split the address and the second parameter did not reach the
    // opener.
    EXPECT_EQ(ReadFile(fake.Record("xdg-open")), "https://example.org/a b\n");
    // A document starting with a dash would be taken by the opener as an option, so it is refused.
    EXPECT_FALSE(Shell_Execute("--manual", nullptr, nullptr));
    EXPECT_FALSE(Shell_Execute("", nullptr, nullptr));
}

TEST(TreeDeletion, DeletesEverythingInsideAndNothingALinkPointsAt) {
    testsupport::TempDir dir;
    const std::string tree = dir.File("tree");
    ASSERT_EQ(mkdir(tree.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((tree + "/locked").c_str(), 0755), 0);
    WriteFile(tree + "/locked/ro.txt", "r");
    chmod((tree + "/locked/ro.txt").c_str(), 0444);
    // Removing an entry needs write permission on its folder, so for an ordinary user the deletion
    // has to lift this first.
    chmod((tree + "/locked").c_str(), 0555);
    WriteFile(dir.File("kept.txt"), "k");
    // Points to the folder above the tree, so following it would delete kept.txt as well.
    ASSERT_EQ(symlink(dir.Path().c_str(), (tree + "/up").c_str()), 0);
    ASSERT_EQ(symlink(tree.c_str(), dir.File("alias").c_str()), 0);

    EXPECT_FALSE(File_DeleteTree(dir.File("alias").c_str()));  // a link is not a folder to empty
    EXPECT_TRUE(File_DeleteTree(tree.c_str()));
    struct stat info;
    // lstat looks at the entry itself and does not follow a link left under this name.
    EXPECT_NE(lstat(tree.c_str(), &info), 0);
    EXPECT_EQ(ReadFile(dir.File("kept.txt")), "k");
    EXPECT_FALSE(File_DeleteTree(tree.c_str()));
    EXPECT_FALSE(File_DeleteTreeUtf8(nullptr));
}

TEST(FileDialogs, TheDesktopDialogAnswers) {
    Shown shown;
    FakePrograms fake(true);
    EXPECT_EQ(Dialog_GetOpenFileName("Saves|*.sav", nullptr, nullptr, nullptr), "");  // no dialog program
    fake.Add("zenity", "echo /home/player/slot 1.sav\n");
    // The filter is made of pairs of label and patterns; the semicolons between patterns become
    // spaces for zenity. Folder and file name are joined into one path, and the newline that ends
    // the answer is dropped.
    EXPECT_EQ(Dialog_GetOpenFileName("Saves|*.sav;*.bak|All|*.*", "slot.sav", "/home/player", "Load"),
              "/home/player/slot 1.sav");
    EXPECT_EQ(ReadFile(fake.Record("zenity")),
              "--file-selection\n--title=Load\n--filename=/home/player/slot.sav\n"
              "--file-filter=Saves | *.sav *.bak\n--file-filter=All | *.*\n");
    // Null title and folder leave out their arguments. The answer already has an extension, so
    // .png is not added to it.
    EXPECT_EQ(Dialog_GetSaveFileName("Pictures|*.png", "shot", nullptr, nullptr), "/home/player/slot 1.sav");
    EXPECT_EQ(ReadFile(fake.Record("zenity")),
              "--file-selection\n--save\n--confirm-overwrite\n--filename=shot\n--file-filter=Pictures | *.png\n");

    fake.Add("zenity", "echo /home/player/picture\n");
    // An answer without an extension gets the one of the first pattern.
    EXPECT_EQ(Dialog_GetSaveFileName("Pictures|*.png", nullptr, nullptr, nullptr), "/home/player/picture.png");
    fake.Add("zenity", "exit 1\n");  // cancelled
    EXPECT_EQ(Dialog_GetOpenFileName(nullptr, nullptr, nullptr, nullptr), "");
}

TEST(FileDialogs, KdialogWhenThereIsNoZenity) {
    Shown shown;
    FakePrograms fake(true);
    fake.Add("kdialog", "echo /tmp/chosen.txt\n");
    EXPECT_EQ(Dialog_GetOpenFileName("Text|*.txt", nullptr, "/tmp", "Pick"), "/tmp/chosen.txt");
    // Here the patterns come before the label, and the folder is passed with a slash at its end.
    EXPECT_EQ(ReadFile(fake.Record("kdialog")), "--getopenfilename\n/tmp/\n*.txt|Text\n--title\nPick\n");
}

TEST(FileDialogs, NeverShownHeadless) {
    FakePrograms fake(true);
    fake.Add("zenity", "echo /x\n");
    const bool was = Console_IsHeadless();
    Console_SetHeadless(true);
    EXPECT_EQ(Dialog_GetOpenFileName("A|*.a", nullptr, nullptr, nullptr), "");
    Console_SetHeadless(was);
    struct stat info;
    // No record means the program was not started at all, which the empty answer alone would not
    // show.
    EXPECT_NE(stat(fake.Record("zenity").c_str(), &info), 0);
}

TEST(FileDialogs, DefaultExtensionOfTheFirstPattern) {
    struct Case {
        const char* filter;
        const char* extension;
    };
    // Only the first pattern counts, so Text gives txt despite the *.* after it. A bare * has no
    // extension, and text without a bar has no pattern to take one from.
    for (const Case& c : {Case{"Pictures|*.png", "png"}, Case{"Text|*.txt|All|*.*", "txt"}, Case{"All|*", ""},
                          Case{"no bar.txt", ""}, Case{"", ""}})
        EXPECT_EQ(Dialog_DefaultExtension(c.filter), c.extension) << c.filter;
}

}  // namespace
