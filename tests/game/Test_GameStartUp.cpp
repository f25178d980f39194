// Game start-up: the start values of the globals, the settings and progress files read over
// them, and the files written back.
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/GameTestSupport.h"

namespace {

using gametest::GameTest;
using qvl::Value;

class GameStartUp : public GameTest {
protected:
    // Runs the start-up controller's Create event (and with it game_init).
    void StartUp() {
        Place(game::obj::obj_Init);
        Start();
    }
    std::string SaveFile(const char* name) { return folders.save + name; }
    std::string ProgramFile(const char* name) { return folders.game + "/" + name; }
};

struct StartValue {
    const char* global;
    int32_t element;
    Value value;
};

TEST_F(GameStartUp, EveryGlobalGetsItsStartValueWithoutFiles) {
    StartUp();
    const StartValue table[] = {
        {"ScaleFix", kArrayNoIndex, 0}, {"LockMouse", kArrayNoIndex, 0}, {"Cursor", kArrayNoIndex, 2},
        {"CursorX", kArrayNoIndex, 0}, {"CursorY", kArrayNoIndex, 0}, {"Debug", kArrayNoIndex, 0},
        {"steam_api", kArrayNoIndex, 0}, {"GamepadEnable", kArrayNoIndex, 0}, {"PostFX", kArrayNoIndex, 1},
        {"Credits", kArrayNoIndex, 0}, {"Hint", kArrayNoIndex, 0}, {"HintCheck", kArrayNoIndex, 0},
        {"PrevHint", kArrayNoIndex, -1}, {"Mission", kArrayNoIndex, 0}, {"OnMission", kArrayNoIndex, 0},
        {"Challenge", kArrayNoIndex, 0}, {"OnChallenge", kArrayNoIndex, 0}, {"SideMission", kArrayNoIndex, 0},
        {"Weapons", kArrayNoIndex, 1}, {"GameCheckpoint", kArrayNoIndex, 0}, {"Traffic", kArrayNoIndex, 0},
        {"BrassKnuckles", kArrayNoIndex, 0}, {"PlayerDead", kArrayNoIndex, 0}, {"MaxHealth", kArrayNoIndex, 100},
        {"Health", kArrayNoIndex, 100}, {"Clip", kArrayNoIndex, 0}, {"SelWeapon", kArrayNoIndex, 1},
        {"Weapon", 1, 1}, {"Weapon", 2, 0}, {"Weapon", 8, 0}, {"WeaponFR", 1, 30}, {"WeaponFR", 2, 45},
        {"WeaponFR", 3, 15}, {"WeaponFR", 4, 40}, {"WeaponFR", 5, 5}, {"WeaponFR", 6, 9}, {"WeaponFR", 7, 75},
        {"WeaponFR", 8, 100}, {"WeaponClip", 3, 7}, {"WeaponClip", 4, 2}, {"WeaponClip", 5, 30},
        {"WeaponClip", 6, 30}, {"WeaponClip", 7, 5}, {"WeaponClip", 8, 3}, {"WeaponRT", 3, 50},
        {"WeaponRT", 4, 80}, {"WeaponRT", 5, 60}, {"WeaponRT", 6, 100}, {"WeaponRT", 7, 140},
        {"WeaponRT", 8, 160}, {"FightClubEnemy", kArrayNoIndex, 1}, {"Poster", 1, 0}, {"Poster", 8, 0},
        {"Challenges", 1, 0}, {"Challenges", 11, 0}, {"SideMissions", 0, 1}, {"SideMissions", 1, 0},
        {"SideMissions", 12, 0}, {"InCar", kArrayNoIndex, 0}, {"Car", kArrayNoIndex, 0},
        {"Speed", kArrayNoIndex, 0}, {"Paused", kArrayNoIndex, 0}, {"Time", kArrayNoIndex, 0},
        {"NPCCount", kArrayNoIndex, 0}, {"CarCount", kArrayNoIndex, 0}, {"MaxCarCount", kArrayNoIndex, 12},
        {"Countdown", kArrayNoIndex, 0}, {"Intro", kArrayNoIndex, 1}, {"Language", kArrayNoIndex, "ENG"},
        {"Resolution", kArrayNoIndex, 0}, {"FullScreen", kArrayNoIndex, 0}, {"AutoSwitch", kArrayNoIndex, 1},
        {"ShowArrows", kArrayNoIndex, 1}, {"OptimizeWalls", kArrayNoIndex, 0}, {"Gfx", kArrayNoIndex, 1},
        {"Controls", kArrayNoIndex, 1}, {"Music", kArrayNoIndex, 1}, {"SoundVolume", kArrayNoIndex, 1},
        {"CameraRotate", kArrayNoIndex, 1}, {"ShadowQuality", kArrayNoIndex, 3},
        {"WeatherEffects", kArrayNoIndex, 1}, {"FrameSkip", kArrayNoIndex, 0}, {"PlayerExists", kArrayNoIndex, 0},
        {"CarExists", kArrayNoIndex, 0}, {"KeyInteract", kArrayNoIndex, 32}, {"KeyEnter", kArrayNoIndex, 69},
        {"KeyW", kArrayNoIndex, 87}, {"KeyA", kArrayNoIndex, 65}, {"KeyD", kArrayNoIndex, 68},
        {"KeyS", kArrayNoIndex, 83}, {"KeyQ", kArrayNoIndex, 81}, {"KeyShift", kArrayNoIndex, 16},
        {"Save", kArrayNoIndex, 0}, {"Gamepad", 1, 6}, {"Gamepad", 2, 8}, {"Gamepad", 3, 7},
        {"Gamepad", 4, 5}, {"Gamepad", 5, 3},
    };
    for (const StartValue& row : table) {
        const Value v = Global(row.global, row.element);
        EXPECT_TRUE(v == row.value) << row.global << "[" << row.element << "] is " << v.Real();
    }
    EXPECT_EQ(Global("Clip").Kind(), uint32_t(VALUE_REAL)) << "a plain number, not an array";
    EXPECT_EQ(Global("RW").Kind(), uint32_t(VALUE_UNSET)) << "set only by the window set-up";
    EXPECT_EQ(errors.Take(), "");
}

// The ids the game code reaches its globals by: the names at the given ids.
TEST_F(GameStartUp, GlobalsSitAtTheirIds) {
    const std::pair<const char*, int32_t> ids[] = {
        {"KeyW", 0},    {"KeyShift", 7}, {"Mission", 8},       {"Music", 11},   {"Health", 15},
        {"Weapon", 22}, {"steam_api", 24}, {"Resolution", 32}, {"FullScreen", 35}, {"Debug", 36},
        {"Language", 62}, {"SoundVolume", 69}, {"Save", 76},   {"Gamepad", 77}, {"ParticleA", 80},
        {"Grid", 83},   {"SaveWeapon", 86}, {"EnemyMax", 90},
    };
    for (const auto& [name, id] : ids) EXPECT_EQ(GlobalId(name), kVariableIdGameBase + id) << name;
}

}  // namespace

namespace {

class GameSplash : public GameStartUp {};

// Drawn on a device: the post-draw presents every frame itself, through the glitch shader from the
// third image on.
TEST_F(GameSplash, RunsItsStagesAndFadesToTheMenu) {
    UseDevice(320, 180);
    file.Rooms()[game::rm::rm_Init].colour = 255;
    StartUp();
    CInstance* init = First(game::obj::obj_Init);
    ASSERT_NE(init, nullptr);
    Frames(1);
    EXPECT_DOUBLE_EQ(Var(init, "fade").Real(), 0.025) << errors.Take();
    Frames(19);
    EXPECT_TRUE(Var(init, "Ready") == 0) << "skipping is off for the first 20 steps";
    // Alarm 1, set by alarm 0 in step 2, counts down in that same alarm pass.
    Frames(1);
    EXPECT_TRUE(Var(init, "Ready") == 1);
    int frames = 21;
    std::vector<int> stageEnds;
    int fadeMade = 0;
    std::vector<uint32_t> corners;
    while (Run_CurrentRoom() == game::rm::rm_Init && frames < 2000) {
        const double stage = Var(init, "Splash").Real();
        Frames(1);
        ++frames;
        // The room's red around the image, plain in the first stages; from the third, 4 % of the
        // glitch's noise, black while its seed (wind) is 0.
        if (frames == 100 || frames == 450) corners.push_back(Pixel(4, 4));
        if (Run_CurrentRoom() == game::rm::rm_Init && Var(init, "Splash").Real() != stage) stageEnds.push_back(frames);
        if (!fadeMade && First(game::obj::obj_RoomFade)) fadeMade = frames;
    }
    // The first image: 80 steps in, 100 out; the others 100 each way, each next stage's block
    // running in the step the previous one ends.
    EXPECT_EQ(stageEnds, (std::vector<int>{181, 381, 581}));
    // Stage 3's block runs in that same step and makes the fade, whose 21st frame asks for the
    // menu room; the switch follows at the end of that step.
    EXPECT_EQ(fadeMade, 581);
    EXPECT_EQ(Run_CurrentRoom(), game::rm::rm_Menu);
    EXPECT_EQ(frames, 601);
    ASSERT_EQ(corners.size(), 2u);
    EXPECT_EQ(corners[0] & 0xFFFFFF, 0xFF0000u) << std::hex << corners[0];
    EXPECT_NEAR(int((corners[1] >> 16) & 0xFF), 245, 2) << std::hex << corners[1];
    EXPECT_EQ(corners[1] & 0xFFFF, 0u) << std::hex << corners[1];
    ASSERT_NE(First(game::obj::obj_RoomFade), nullptr) << "persistent: it brightens the menu";
    EXPECT_NE(First(game::obj::obj_Steam), nullptr) << "the storefront glue outlives rm_Init";
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace

namespace {

// The skip keys: nothing before Ready, the fade to the menu at once after.
struct SkipKey {
    int32_t vk;
    const char* name;
};

class GameSplashSkip : public GameStartUp, public ::testing::WithParamInterface<SkipKey> {};

TEST_P(GameSplashSkip, StartsTheFadeOnlyOnceReady) {
    StartUp();
    Frames(5);
    KeyDown(GetParam().vk);
    Frames(1);
    EXPECT_EQ(First(game::obj::obj_RoomFade), nullptr) << GetParam().name << " before Ready";
    KeyUp(GetParam().vk);
    Frames(20);
    KeyDown(GetParam().vk);
    Frames(1);
    KeyUp(GetParam().vk);
    EXPECT_NE(First(game::obj::obj_RoomFade), nullptr) << GetParam().name;
    Frames(20);
    EXPECT_EQ(Run_CurrentRoom(), game::rm::rm_Menu);
}

INSTANTIATE_TEST_SUITE_P(Keys, GameSplashSkip,
                         ::testing::Values(SkipKey{32, "Space"}, SkipKey{27, "Escape"}, SkipKey{13, "Enter"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
