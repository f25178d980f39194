// The settings files and the progress file: read from the save folder when present there, else
// from the program's folder; written only to the save folder, in the INI form with six decimals;
// damaged values fall back key by key; the progress file is replaced whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Game/Code/Game_Scripts.h"
#include "tests/game/GameTestSupport.h"

namespace {

using gametest::GameTest;
using qvl::Value;

class GameFiles : public GameTest {
protected:
    void StartUp() {
        Place(game::obj::obj_Init);
        Start();
    }
    void WriteSave(const std::string& name, const std::string& text) {
        Directory_CreateForFile((folders.save + name).c_str());
        testsupport::WriteFile(folders.save + name, text);
    }
    void WriteProgram(const std::string& name, const std::string& text) {
        testsupport::WriteFile(folders.game + "/" + name, text);
    }
    std::string ReadSave(const std::string& name) { return testsupport::ReadFile(folders.save + name); }
    // Runs a game script as the start-up controller.
    static void Run(CodeFunction script) {
        CInstance* init = First(game::obj::obj_Init);
        ScriptValue result;
        Value_MakeReal(&result, 0);
        script(init, init, &result, 0, nullptr);
        Value_Free(&result);
    }
};

TEST_F(GameFiles, AGameIniWithOnlyTheSoundKeyChangesOnlyTheSoundVolume) {
    WriteSave("game.ini", "[audio]\r\nsound=0.5\r\n");
    StartUp();
    EXPECT_DOUBLE_EQ(Global("SoundVolume").Real(), 0.5);
    EXPECT_DOUBLE_EQ(Global("Music").Real(), 1);
    EXPECT_DOUBLE_EQ(Global("KeyW").Real(), 87);
    EXPECT_DOUBLE_EQ(Global("AutoSwitch").Real(), 1);
}

TEST_F(GameFiles, SettingsAndGamepadKeysAreReadFromTheirSections) {
    WriteSave("settings.ini", "[settings]\r\nwindowed=1\r\nresolution=3\r\nlanguage=RUS\r\ncursor=3\r\n");
    // "enter" belongs in section "settings": in "gamepad" it is not found.
    WriteSave("gamepad.ini", "[gamepad]\r\nenable=1\r\nshoot=2\r\nenter=11\r\n[settings]\r\nshift=9\r\n");
    StartUp();
    EXPECT_DOUBLE_EQ(Global("FullScreen").Real(), 1);
    EXPECT_DOUBLE_EQ(Global("Resolution").Real(), 3);
    EXPECT_TRUE(Global("Language") == "RUS");
    EXPECT_DOUBLE_EQ(Global("Cursor").Real(), 3);
    EXPECT_DOUBLE_EQ(Global("GamepadEnable").Real(), 1);
    const double pads[] = {2, 8, 7, 9, 3};
    for (int n = 1; n <= 5; ++n) EXPECT_DOUBLE_EQ(Global("Gamepad", n).Real(), pads[n - 1]) << n;
}

TEST_F(GameFiles, TheSaveFolderWinsOverTheProgramFolder) {
    WriteProgram("game.ini", "[game]\r\ncontrols=2\r\nautoswitch=0\r\n");
    WriteSave("game.ini", "[game]\r\ncontrols=3\r\n");
    WriteProgram("settings.ini", "[settings]\r\ngfx_quality=0\r\n");
    StartUp();
    EXPECT_DOUBLE_EQ(Global("Controls").Real(), 3);
    EXPECT_DOUBLE_EQ(Global("AutoSwitch").Real(), 1) << "the program folder's file is not read at all";
    EXPECT_DOUBLE_EQ(Global("Gfx").Real(), 0) << "no settings.ini in the save folder: the program's";
}

// Damaged files: each key falls back on its own.
struct DamagedValue {
    const char* text;
    double expected;
};

class GameFilesDamaged : public GameFiles, public ::testing::WithParamInterface<DamagedValue> {};

TEST_P(GameFilesDamaged, KeyByKey) {
    WriteSave("game.ini", std::string("[controls]\r\nkeyw=") + GetParam().text + "\r\nkeya=66\r\n");
    StartUp();
    EXPECT_DOUBLE_EQ(Global("KeyW").Real(), GetParam().expected) << GetParam().text;
    EXPECT_DOUBLE_EQ(Global("KeyA").Real(), 66);
    EXPECT_DOUBLE_EQ(Global("KeyS").Real(), 83) << "a missing key keeps its start value";
}

INSTANTIATE_TEST_SUITE_P(Values, GameFilesDamaged,
                         ::testing::Values(DamagedValue{"abc", 0}, DamagedValue{"12abc", 12},
                                           DamagedValue{"\"7\"", 7}, DamagedValue{"1e308", 1e308}));

TEST_F(GameFiles, GarbageFilesLeaveEveryStartValue) {
    WriteSave("game.ini", std::string("\x01\x02\xff garbage [[[ ==== \n\n\x00 more", 30));
    WriteSave("skarrow_data.dat", "not an ini file at all");
    StartUp();
    EXPECT_DOUBLE_EQ(Global("KeyW").Real(), 87);
    EXPECT_DOUBLE_EQ(Global("Mission").Real(), 0);
    EXPECT_DOUBLE_EQ(Global("Save").Real(), 0);
}

TEST_F(GameFiles, ProgressKeysOverwriteTheStartValuesAndSettingsNeverTouchThem) {
    WriteSave("skarrow_data.dat", "[save]\r\nmission=\"5.000000\"\r\nweapon3=\"1.000000\"\r\n");
    WriteSave("game.ini", "[save]\r\nmission=9\r\n");
    StartUp();
    EXPECT_DOUBLE_EQ(Global("Mission").Real(), 5);
    EXPECT_DOUBLE_EQ(Global("Weapon", 3).Real(), 1);
    EXPECT_DOUBLE_EQ(Global("Save").Real(), 0) << "no save key";
    EXPECT_DOUBLE_EQ(Global("Intro").Real(), 1);
}

TEST_F(GameFiles, ProgressKeysInAnotherSectionAreIgnored) {
    WriteSave("skarrow_data.dat", "[other]\r\nsave=1\r\nmission=7\r\n");
    StartUp();
    EXPECT_DOUBLE_EQ(Global("Save").Real(), 0);
    EXPECT_DOUBLE_EQ(Global("Mission").Real(), 0);
}

TEST_F(GameFiles, SaveGameWritesAllKeysInOrderWithSixDecimals) {
    StartUp();
    Variable_GlobalSet(GlobalId("Mission"), kArrayNoIndex, Value(12.25).Raw());
    Run(game::qvl_Script_save_game);
    // The keys are written in the table's order; the INI writer puts each new key before the
    // keys already in its section.
    std::vector<std::string> keys = {"save=\"1.000000\"", "mission=\"12.250000\""};
    for (int n = 1; n <= 8; ++n) keys.push_back("weapon" + std::to_string(n) + (n == 1 ? "=\"1.000000\"" : "=\"0.000000\""));
    keys.push_back("intro=\"1.000000\"");
    for (int n = 1; n <= 8; ++n) keys.push_back("poster" + std::to_string(n) + "=\"0.000000\"");
    for (int n = 1; n <= 11; ++n) keys.push_back("challenge" + std::to_string(n) + "=\"0.000000\"");
    for (int n = 1; n <= 12; ++n) keys.push_back("sidemission" + std::to_string(n) + "=\"0.000000\"");
    for (const char* k : {"maxhealth=\"100.000000\"", "fightclubenemy=\"1.000000\"", "brassknuckles=\"0.000000\"",
                          "credits=\"0.000000\""})
        keys.push_back(k);
    ASSERT_EQ(keys.size(), 46u);
    std::string expected = "[save]\r\n";
    for (auto k = keys.rbegin(); k != keys.rend(); ++k) expected += *k + "\r\n";
    EXPECT_EQ(ReadSave("skarrow_data.dat"), expected);
    EXPECT_FALSE(testsupport::ReadFile(folders.game + "/skarrow_data.dat").size()) << "only the save folder";
}

TEST_F(GameFiles, UpdateOptionsRewritesGameIniAndKeepsOtherSections) {
    WriteSave("game.ini", "[extra]\r\nkept=\"yes\"\r\n[audio]\r\nsound=0.25\r\n");
    StartUp();
    Run(game::qvl_Script_update_options);
    EXPECT_EQ(ReadSave("game.ini"),
              // The INI services keep the sections last read first, and put new sections and keys
              // before those already there.
              "[controls]\r\nkeyshift=\"16.000000\"\r\nkeyenter=\"69.000000\"\r\nkeyq=\"81.000000\"\r\n"
              "keyinteract=\"32.000000\"\r\nkeyd=\"68.000000\"\r\nkeys=\"83.000000\"\r\nkeya=\"65.000000\"\r\n"
              "keyw=\"87.000000\"\r\n"
              "[game]\r\ncontrols=\"1.000000\"\r\ncamerarotate=\"1.000000\"\r\nshowarrows=\"1.000000\"\r\n"
              "autoswitch=\"1.000000\"\r\n"
              "[audio]\r\nmusic=\"1.000000\"\r\nsound=\"0.250000\"\r\n"
              "[extra]\r\nkept=\"yes\"\r\n");
}

// A process killed while it saves over and over never leaves a damaged progress file: every
// read finds all 46 keys and one of the missions written.
TEST_F(GameFiles, AKilledSaveNeverLosesTheProgress) {
    StartUp();
    Run(game::qvl_Script_save_game);
    fflush(stdout);
    // The child tells after each save; it is killed in the middle of the saves that follow.
    int saved[2];
    ASSERT_EQ(pipe(saved), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(saved[0]);
        for (double mission = 1;; mission += 1) {
            Variable_GlobalSet(GlobalId("Mission"), kArrayNoIndex, Value(mission).Raw());
            Run(game::qvl_Script_save_game);
            const char done = 1;
            if (write(saved[1], &done, 1) != 1) _exit(1);
        }
    }
    ASSERT_GT(child, 0);
    close(saved[1]);
    int saves = 0;
    char done;
    while (saves < 5 && read(saved[0], &done, 1) == 1) ++saves;
    EXPECT_EQ(saves, 5) << "the child stopped saving";
    kill(child, SIGKILL);
    close(saved[0]);
    int status = 0;
    waitpid(child, &status, 0);
    const std::string text = ReadSave("skarrow_data.dat");
    size_t keys = 0;
    for (size_t at = text.find("=\""); at != std::string::npos; at = text.find("=\"", at + 1)) ++keys;
    EXPECT_EQ(keys, 46u) << text;
    EXPECT_EQ(text.rfind("[save]\r\n", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 3), "\"\r\n") << "the file ends whole";
    // The next start reads it.
    Run(game::qvl_Script_load_game);
    EXPECT_DOUBLE_EQ(Global("Save").Real(), 1);
    EXPECT_GE(Global("Mission").Real(), 0);
}

}  // namespace
