// The real skarrow executable: it runs the game embedded in it, finds data.win beside itself,
// moves the at-sign files of its working folder, and ends with exit code 0.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/TestProcess.h"
#include "tools/writer/DataWriter.h"

namespace {

using testsupport::TempDir;

testsupport::ChildResult RunSkarrow(const std::string& binary, const std::string& folder,
                                    std::vector<std::string> arguments) {
    return testsupport::RunInChild([&] {
        if (chdir(folder.c_str()) != 0) _exit(90);
        arguments.insert(arguments.begin(), binary);
        std::vector<char*> argv;
        for (std::string& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    });
}

TEST(Executable, RunsItsEmbeddedGameBesideDataWin) {
    TempDir dir;
    const std::string app = dir.File("app");
    const std::string work = dir.File("work");
    mkdir(app.c_str(), 0777);
    mkdir(work.c_str(), 0777);
    const std::string binary = app + "/skarrow";
    testsupport::WriteFile(binary, testsupport::ReadFile(SKARROW_BINARY));
    chmod(binary.c_str(), 0755);
    Writer::CGameDataWriter beside;
    beside.Header().projectName = "beside";
    ASSERT_TRUE(beside.WriteFile(app + "/data.win"));
    testsupport::WriteFile(work + "/saves@slot1.dat", "progress");

    auto run = RunSkarrow(binary, work, {"-headless", "-debugoutput", dir.File("debug.log"), "-output",
                                         dir.File("output.log")});
    ASSERT_TRUE(run.Exited());
    EXPECT_EQ(run.ExitCode(), 0);
    EXPECT_EQ(run.out, "");
    const std::string output = testsupport::ReadFile(dir.File("output.log"));
    EXPECT_NE(output.find("RunnerLoadGame: " + app + "/data.win\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Reading File " + binary + "\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Checking if INIFile " + app + "/options.ini Exists\n"), std::string::npos);
    EXPECT_NE(output.find("Entering main loop.\n"), std::string::npos);
    EXPECT_EQ(testsupport::ReadFile(work + "/saves/slot1.dat"), "progress");
}

TEST(Executable, TheDefaultGameStartsAndEnds) {
    TempDir dir;
    auto run = RunSkarrow(SKARROW_BINARY, dir.Path(), {});
    ASSERT_TRUE(run.Exited());
    EXPECT_EQ(run.ExitCode(), 0);
    // Without "-debugoutput" the start-up steps are silent; the second console still speaks.
    EXPECT_NE(run.out.find("RunnerLoadGame: "), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Get Resolution"), std::string::npos);

    // The build also writes the default game as a plain file; it starts the same way.
    const std::string fixture = SKARROW_DEFAULT_GAME;
    EXPECT_FALSE(testsupport::ReadFile(fixture).empty());
}

}  // namespace
