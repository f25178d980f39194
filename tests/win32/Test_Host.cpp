// The host layer: at-sign file moves, the save folder's rules, the splash's letterbox, the crash
// handlers of unit-test mode.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "Files/Code/Code_Header.h"
#include "Files/Support/Support_Paths.h"
#include "Files/Support/LoadSave.h"
#include "Files/Runner/Runner_Splash.h"
#include "Win32/Win32_Main.h"
#include "tests/support/TestProcess.h"
#include "tests/support/TestIsolation.h"

namespace {

using testsupport::TempDir;

// lstat looks at a link itself and not at its target, so a dangling link also counts as existing.
bool Exists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

TEST(AtSignFiles, MovesStayInsideTheWorkingFolder) {
    TempDir dir;
    // The working folder belongs to the whole process, so the change of folder is kept to a child.
    auto child = testsupport::RunInChild([&] {
        // A code of its own tells a failed chdir apart from other failures.
        if (chdir(dir.Path().c_str()) != 0) _exit(90);
        for (const char* name : {"A@B@F", "plain.txt", "@etc@passwd_x", "..@escape", "a@..@b", "a@@b", "trail@",
                                 ".hidden@x", "readonly@x", "taken@x", "link@x"})
            testsupport::WriteFile(name, name);
        // The next steps set up the refusals that depend on the disk: a read-only source, a target
        // that already exists, and a folder that is really a link leading out of the working
        // folder.
        chmod("readonly@x", 0444);
        mkdir("taken", 0777);
        testsupport::WriteFile("taken/x", "already here");
        symlink("/tmp", "link");
        Win32_MoveAtSignFiles();
    });
    ASSERT_EQ(child.ExitCode(), 0);
    // Each file holds its own original name, so the contents prove which file arrived here. Each
    // at sign became a folder level.
    EXPECT_EQ(testsupport::ReadFile(dir.File("A/B/F")), "A@B@F");
    EXPECT_FALSE(Exists(dir.File("A@B@F")));
    EXPECT_TRUE(Exists(dir.File("plain.txt")));
    // Refused: an empty, "." or ".." part, a hidden or read-only file, an existing target, a folder
    // that is a link.
    for (const char* kept : {"@etc@passwd_x", "..@escape", "a@..@b", "a@@b", "trail@", ".hidden@x", "readonly@x",
                             "taken@x", "link@x"})
        EXPECT_TRUE(Exists(dir.File(kept))) << kept;
    EXPECT_EQ(testsupport::ReadFile(dir.File("taken/x")), "already here");
    // Some other /tmp/x may exist on the machine, so only one with this file's contents counts as
    // a failure.
    EXPECT_FALSE(Exists("/tmp/x") && testsupport::ReadFile("/tmp/x") == "link@x");
    EXPECT_FALSE(Exists(dir.File("escape")));
}

TEST(SaveFolder, EmptyWithoutAProjectName) {
    Header_SetProjectName("");
    EXPECT_EQ(GetSavePrePend(), "");
}

TEST(SaveFolder, DefaultsToTheHomeFolder) {
    test::ScopedEnv data("XDG_DATA_HOME", nullptr);
    test::ScopedEnv home("HOME", "/home/tester");
    // The slash turns into an underscore, so the project name stays a single folder.
    Header_SetProjectName("my/game");
    EXPECT_EQ(GetSavePrePend(), "/home/tester/.local/share/my_game/");
}

TEST(SaveFolder, RoamingUsesTheConfigFolder) {
    // A relative path is not accepted here, so the result falls back to .config under HOME.
    test::ScopedEnv config("XDG_CONFIG_HOME", "relative/ignored");
    test::ScopedEnv home("HOME", "/home/tester");
    // A project named ".." would climb out of the config folder; it becomes "_".
    Header_SetProjectName("..");
    Header_SetInfoFlags(0x2000);
    EXPECT_EQ(GetSavePrePend(), "/home/tester/.config/_/");
}

TEST(GameDirectory, IsTheDataFilesFolder) {
    Runner_SetDataFilePath("/games/city/data.win");
    EXPECT_EQ(Win32_GetGameDirectory(), "/games/city/");
    Win32_FreePaths();
    Runner_SetDataFilePath("data.win");
    // A path without a folder part gives "/", not an empty string.
    EXPECT_EQ(Win32_GetGameDirectory(), "/");
}

TEST(Splash, IsLetterboxedOnTheBackBuffer) {
    // The width limits the scale: 1280 / 1024 = 1.25, so the height is 512 * 1.25 = 640. The
    // remaining 384 is split into 192 above and below, and 192 + 640 = 832.
    SplashRect wide = Splash_ComputeRect(1280, 1024, 1024, 512);
    EXPECT_FLOAT_EQ(wide.left, 0);
    EXPECT_FLOAT_EQ(wide.right, 1280);
    EXPECT_FLOAT_EQ(wide.top, 192);
    EXPECT_FLOAT_EQ(wide.bottom, 832);
    // Here the height limits the scale to 1, which leaves 800 - 400 = 400, or 200 on each side.
    SplashRect tall = Splash_ComputeRect(800, 400, 400, 400);
    EXPECT_FLOAT_EQ(tall.left, 200);
    EXPECT_FLOAT_EQ(tall.right, 600);
    EXPECT_FLOAT_EQ(tall.top, 0);
    // With a back buffer of no height the rectangle still spans the full width.
    SplashRect none = Splash_ComputeRect(800, 0, 400, 400);
    EXPECT_FLOAT_EQ(none.right, 800);
}

TEST(CrashHandlers, ACrashEndsWithCodeOne) {
    // The handler ends the process, so the crash has to happen in a child. An exit code of 1 shows
    // that it ran and that the signal did not kill the child directly.
    auto child = testsupport::RunInChild([] {
        Win32_InstallCrashHandlers();
        raise(SIGSEGV);
    });
    EXPECT_EQ(child.ExitCode(), 1);
    EXPECT_EQ(child.out, "Exception detected during the unit tests!\n");
    auto error = testsupport::RunInChild([] { Win32_ReportRuntimeError(2, "file.cpp", 12, "bad thing"); });
    EXPECT_EQ(error.ExitCode(), 1);
    EXPECT_EQ(error.out, "Error type 2 at file.cpp line 12 in bad thing");
}

}  // namespace
