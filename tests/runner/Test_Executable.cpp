// The real skarrow executable: it runs the game embedded in it, finds data.win beside itself and
// moves the at-sign files of its working folder.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "tests/support/TestProcess.h"
#include "tools/writer/DataWriter.h"

namespace {

using testsupport::TempDir;

// The game runs until it is stopped: once its output file says it entered the main loop (or after
// a time limit that only a hung start-up reaches), the test ends it with SIGKILL. The child's
// standard output goes to a file beside the logs.
constexpr int kLimitSeconds = 90;

testsupport::ChildResult RunSkarrow(const std::string& binary, const std::string& folder,
                                    const std::string& outputLog, std::vector<std::string> arguments) {
    const std::string stdoutFile = outputLog + ".stdout";
    fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(90);
        const int out = open(stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || dup2(out, 1) < 0) _exit(91);
        arguments.insert(arguments.begin(), binary);
        std::vector<char*> argv;
        for (std::string& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    testsupport::ChildResult result;
    for (int waited = 0;; waited += 50) {
        if (waitpid(pid, &result.status, WNOHANG) == pid) break;
        const bool running = testsupport::ReadFile(outputLog).find("Entering main loop.\n") != std::string::npos;
        if (running || waited >= kLimitSeconds * 1000) {
            kill(pid, SIGKILL);
            waitpid(pid, &result.status, 0);
            break;
        }
        usleep(50 * 1000);
    }
    result.out = testsupport::ReadFile(stdoutFile);
    return result;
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

    auto run = RunSkarrow(binary, work, dir.File("output.log"),
                          {"-headless", "-debugoutput", dir.File("debug.log"), "-output", dir.File("output.log")});
    ASSERT_TRUE(run.Signalled()) << "exit code " << run.ExitCode();
    EXPECT_EQ(run.Signal(), SIGKILL);
    EXPECT_EQ(run.out, "");
    const std::string output = testsupport::ReadFile(dir.File("output.log"));
    EXPECT_NE(output.find("RunnerLoadGame: " + app + "/data.win\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Reading File " + binary + "\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Checking if INIFile " + app + "/options.ini Exists\n"), std::string::npos);
    EXPECT_NE(output.find("Entering main loop.\n"), std::string::npos);
    EXPECT_EQ(testsupport::ReadFile(work + "/saves/slot1.dat"), "progress");
}

// The default game is the game: it loads whole, binds every slot of its compiled code and runs
// until it is stopped.
TEST(Executable, TheDefaultGameLoadsAndRuns) {
    TempDir dir;
    auto run = RunSkarrow(SKARROW_BINARY, dir.Path(), dir.File("output.log"),
                          {"-headless", "-output", dir.File("output.log"), "-debugoutput", dir.File("debug.log")});
    ASSERT_TRUE(run.Signalled()) << "exit code " << run.ExitCode();
    EXPECT_EQ(run.Signal(), SIGKILL);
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
