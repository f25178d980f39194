// The runner as a program of its own with a storefront client library beside it: a game that
// names an application id starts the client while the built-ins are registered, writes
// steam_appid.txt beside the program, and takes the client down at exit with nothing left
// registered.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/TestProcess.h"
#include "tools/writer/DataWriter.h"

namespace {

struct StorefrontRun {
    int exitCode;
    std::string debug;
    std::string report;  // what the client found still registered at its shutdown
};

// Runs a game with that application id (it ends at once for want of rooms) by a copy of the
// runner in a folder of its own, with the fake client beside it when withClient.
StorefrontRun RunWithAppId(const testsupport::TempDir& dir, int32_t appId, bool withClient) {
    const std::string app = dir.File("app");
    mkdir(app.c_str(), 0777);
    const std::string binary = app + "/skarrow";
    testsupport::WriteFile(binary, testsupport::ReadFile(SKARROW_BARE_BINARY));
    chmod(binary.c_str(), 0755);
    if (withClient) testsupport::WriteFile(app + "/libsteam_api.so", testsupport::ReadFile(SKARROW_FAKE_STEAM));
    Writer::CGameDataWriter game;
    game.Header().projectName = "storefront";
    game.Header().storefrontAppId = appId;
    EXPECT_TRUE(game.WriteFile(dir.File("data.win")));
    const std::string debug = dir.File("debug.log"), report = dir.File("report.txt");
    std::vector<std::string> tokens = {binary, "-headless", "-debugoutput", debug, "-game", dir.File("data.win")};
    const testsupport::ChildResult child = testsupport::RunInChild([&] {
        if (chdir(dir.Path().c_str()) != 0) _exit(90);
        setenv("SKARROW_FAKE_STEAM_REPORT", report.c_str(), 1);
        std::vector<char*> argv;
        for (std::string& token : tokens) argv.push_back(token.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    });
    return StorefrontRun{child.ExitCode(), testsupport::ReadFile(debug), testsupport::ReadFile(report)};
}

TEST(ExecutableStorefront, TheClientBesideTheProgramIsStartedAndTakenDown) {
    testsupport::TempDir dir;
    const StorefrontRun run = RunWithAppId(dir, 480, true);
    const std::string app = dir.File("app");
    EXPECT_NE(run.debug.find("steamfile:" + app + "/steam_appid.txt\nSteam_Init\nSteam - SteamAPI_InitSafe\n"),
              std::string::npos)
        << run.debug;
    EXPECT_NE(run.debug.find("LoadSteamLib and _steamInit both ok\n"), std::string::npos);
    EXPECT_NE(run.debug.find("Steam_Shutdown\n"), std::string::npos);
    EXPECT_EQ(testsupport::ReadFile(app + "/steam_appid.txt"), "480");
    EXPECT_EQ(run.report, "callbacks 0 call results 0\n");
}

TEST(ExecutableStorefront, WithoutTheClientTheGameRunsOn) {
    testsupport::TempDir dir;
    const StorefrontRun run = RunWithAppId(dir, 480, false);
    EXPECT_NE(run.debug.find("SteamInit failed: Error loading steam_api.dll\n"), std::string::npos) << run.debug;
    EXPECT_EQ(run.debug.find("Steam_Shutdown"), std::string::npos);
    EXPECT_EQ(run.report, "");
}

}  // namespace
