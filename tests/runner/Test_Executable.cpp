// The real skarrow executable: it runs the game embedded in it, finds data.win beside itself and
// moves the at-sign files of its working folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "tests/support/TestProcess.h"
#include "tools/writer/DataWriter.h"

namespace {

using testsupport::TempDir;

// The game runs until it is stopped: an alarm that outlives the exec ends it after some seconds.
constexpr unsigned kRunSeconds = 5;

testsupport::ChildResult RunSkarrow(const std::string& binary, const std::string& folder,
                                    std::vector<std::string> arguments) {
    return testsupport::RunInChild([&] {
        if (chdir(folder.c_str()) != 0) _exit(90);
        alarm(kRunSeconds);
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
    ASSERT_TRUE(run.Signalled()) << "exit code " << run.ExitCode();
    EXPECT_EQ(run.Signal(), SIGALRM);
    EXPECT_EQ(run.out, "");
    const std::string output = testsupport::ReadFile(dir.File("output.log"));
    EXPECT_NE(output.find("RunnerLoadGame: " + app + "/data.win\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Reading File " + binary + "\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Checking if INIFile " + app + "/options.ini Exists\n"), std::string::npos);
    EXPECT_NE(output.find("Entering main loop.\n"), std::string::npos);
    EXPECT_EQ(testsupport::ReadFile(work + "/saves/slot1.dat"), "progress");
}

// The default game is the game: it loads whole, binds every slot of its compiled code and runs
// until it is stopped (here after a few seconds, by an alarm that outlives the exec).
TEST(Executable, TheDefaultGameLoadsAndRuns) {
    TempDir dir;
    auto run = RunSkarrow(SKARROW_BINARY, dir.Path(),
                          {"-headless", "-output", dir.File("output.log"), "-debugoutput", dir.File("debug.log")});
    ASSERT_TRUE(run.Signalled()) << "exit code " << run.ExitCode();
    EXPECT_EQ(run.Signal(), SIGALRM);
    const std::string output = testsupport::ReadFile(dir.File("output.log"));
    const std::string debug = testsupport::ReadFile(dir.File("debug.log"));
    EXPECT_NE(output.find("Entering main loop.\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("Corrupt game data"), std::string::npos) << output;
    EXPECT_EQ((output + debug).find("Unable to find"), std::string::npos) << output << debug;
    EXPECT_EQ(debug.find("ERROR"), std::string::npos) << debug;

    // The build also writes the game as a plain file.
    const std::string fixture = SKARROW_DEFAULT_GAME;
    EXPECT_FALSE(testsupport::ReadFile(fixture).empty());
}

}  // namespace
