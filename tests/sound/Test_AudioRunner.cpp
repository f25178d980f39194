// The audio engine inside the runner: start-up opens the sound device (or runs silent without
// one, or with "-noaudio"), the frame loop ticks it and shutdown ends it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "Files/Runner/Runner_CommandLine.h"
#include "Files/Sound/Audio_Device.h"
#include "Files/Sound/Sound_Main.h"
#include "tests/support/TestProcess.h"
#include "tools/writer/DataWriter.h"

namespace {

using testsupport::TempDir;

TEST(AudioRunner, NoAudioLeavesTheDeviceClosedAndTheEngineOff) {
    Audio_Reset();
    AudioDevice_Close();
    Audio_SetOff(true);
    SoundHW_Init();
    EXPECT_FALSE(AudioDevice_IsOpen());
    EXPECT_FALSE(Audio_Enabled());
    EXPECT_EQ(Audio_PlaySimpleSound(0, 1.0, 0), -1);
    EXPECT_FALSE(Audio_IsPlaying(0));
    SoundHW_Shutdown();
    Audio_Reset();
}

// "-noaudio" on the command line chooses the null backend at start-up; without it OpenAL's serves
// when the default device opens (OpenAL Soft's null driver, which the suites choose, always does)
// and the null one when none does (a driver that does not exist: a run of the suites without a
// device).
TEST(AudioRunner, TheSwitchAndTheDeviceChooseTheBackend) {
    const char* drivers = getenv("ALSOFT_DRIVERS");
    const bool nullDriver = drivers && strcmp(drivers, "null") == 0;
    const struct {
        std::vector<std::string> line;
        bool noAudio;
    } cases[] = {{{"skarrow", "-noaudio"}, true}, {{"skarrow"}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.size());
        Audio_Reset();
        AudioDevice_Close();
        Runner_ParseCommandLine(c.line);
        SoundHW_Init();
        const bool openAL = !c.noAudio && AudioDevice_IsOpen();
        if (!c.noAudio && nullDriver) EXPECT_TRUE(openAL);
        if (c.noAudio) EXPECT_FALSE(AudioDevice_IsOpen());
        EXPECT_EQ(&Audio_Backend(), openAL ? &AudioBackend_OpenAL() : &AudioBackend_Null());
        EXPECT_EQ(Audio_HasDevice(), openAL);
        SoundHW_Shutdown();
        // The device closed, the silent backend serves, unless start-up chose the null one.
        EXPECT_EQ(&Audio_Backend(), openAL ? &AudioBackend_Silent() : &AudioBackend_Null());
    }
    Runner_ParseCommandLine({"skarrow"});
    Audio_Reset();
}

// The whole runner as a program of its own (OpenAL Soft reads its driver choice once per
// process, so a forked child would keep this process's), with a module that embeds no game (so
// "-game" names the one it runs, and it ends at once for want of rooms); the sound device named by
// drivers (OpenAL Soft's driver list; null leaves the choice to the runner), the debug console's
// lines and what reached standard error.
struct GameRun {
    int exitCode;
    std::string debug;
    std::string errors;
};
GameRun RunGame(const char* drivers, std::vector<std::string> arguments, bool newAudio = true) {
    TempDir dir;
    Writer::CGameDataWriter file;
    Writer::GameOptions& options = file.Options();
    if (!newAudio) options.flags &= ~0x4u;
    Writer::Sound& sound = file.Sounds().Add("snd_beep");
    sound.flags = 101;
    file.Audio().Add().bytes = Writer::Audio_MakeWav(std::vector<int16_t>(4410, 1000), 44100, 1);
    const std::string data = dir.File("data.win");
    EXPECT_TRUE(file.WriteFile(data));
    const std::string debugFile = dir.File("debug.log");
    std::vector<std::string> tokens = {SKARROW_BARE_BINARY, "-headless", "-debugoutput", debugFile,
                                       "-output", dir.File("output.log"), "-game", data};
    tokens.insert(tokens.end(), arguments.begin(), arguments.end());
    const testsupport::ChildResult child = testsupport::RunInChild([&] {
        if (chdir(dir.Path().c_str()) != 0) _exit(90);
        const int errors = open(dir.File("stderr.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (errors < 0 || dup2(errors, 2) < 0) _exit(91);
        if (drivers) {
            setenv("ALSOFT_DRIVERS", drivers, 1);
        } else {
            // No sound server either: its address and the folder of its socket lead nowhere.
            unsetenv("ALSOFT_DRIVERS");
            unsetenv("PULSE_SERVER");
            setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
        }
        std::vector<char*> argv;
        for (std::string& token : tokens) argv.push_back(token.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    });
    return GameRun{child.ExitCode(), testsupport::ReadFile(debugFile), testsupport::ReadFile(dir.File("stderr.log"))};
}

TEST(AudioRunner, WithoutASoundDeviceTheGameRunsSilentAndSaysSo) {
    const char* kSilent = "No sound device could be opened: the game runs without sound\n";
    struct Case {
        const char* drivers;
        std::vector<std::string> arguments;
        bool silentLine;
    };
    const Case cases[] = {
        {"no-such-driver", {}, true},
        {"null", {}, false},
        {"no-such-driver", {"-noaudio"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.drivers << " " << c.arguments.size());
        const GameRun run = RunGame(c.drivers, c.arguments);
        EXPECT_EQ(run.exitCode, 0) << run.debug;
        EXPECT_EQ(run.debug.find(kSilent) != std::string::npos, c.silentLine) << run.debug;
    }
}

// On a machine with no card and no sound server, with no driver chosen, the game runs on
// OpenAL's null output: the sound libraries say nothing on the terminal, the console says once
// that there is no sound.
TEST(AudioRunner, NoDeviceAndNoDriverChosenFallsBackToTheNullOutputQuietly) {
    struct stat info;
    if (stat("/dev/snd", &info) == 0 || stat("/dev/dsp", &info) == 0) GTEST_SKIP() << "this machine has a sound card";
    const GameRun run = RunGame(nullptr, {});
    EXPECT_EQ(run.exitCode, 0) << run.debug;
    EXPECT_EQ(run.errors.find("ALSA lib"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("(EE)"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("AL lib"), std::string::npos) << run.errors;
    const char* kSilent = "No sound device could be opened: the game runs without sound\n";
    const size_t first = run.debug.find(kSilent);
    ASSERT_NE(first, std::string::npos) << run.debug;
    EXPECT_EQ(run.debug.find(kSilent, first + 1), std::string::npos) << "said once";
}

// With the data file's new-audio option off the legacy readers take the sound chunks and the
// game prepares, runs and ends on the legacy engine.
TEST(AudioRunner, TheOptionOffRunsTheGameOnTheLegacyEngine) {
    const GameRun legacy = RunGame("null", {}, false);
    EXPECT_EQ(legacy.exitCode, 0) << legacy.debug;
    EXPECT_EQ(legacy.debug.find("Corrupt"), std::string::npos) << legacy.debug;
}

}  // namespace
