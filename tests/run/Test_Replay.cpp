// Determinism: the same game, the same recorded input and the same seed give the same instance
// table in every frame. The game's state is hashed after each frame and the chained hash compared
// with a known value; every script in tests/replays is such a test of its own.
#include <gtest/gtest.h>
#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Files/Base/Common.h"
#include "Files/IO/IO_Main.h"
#include "Files/IO/IO_State.h"
#include "Files/Option/Option_Main.h"
#include "Files/Room/Room_Main.h"
#include "Files/Room/Room_Collision.h"
#include "Files/Run/Run_Command.h"
#include "Files/Run/Run_Room.h"
#include "Files/Run/Run_Step.h"
#include "tests/motion/Motion_TestSupport.h"
#include "tests/object/Game_TestSupport.h"
#include "tests/run/Replay_TestSupport.h"
#include "tests/support/TestProcess.h"

using namespace test;
using namespace replaytest;

namespace {

// Turns a script of key and button messages into a recording, builds a three-object game in memory
// and steps it while the recording is played back. The game logic is four handlers registered as
// codes 1 to 4, and the active instances they leave are folded into one hash. Random numbers,
// input and rooms are state of the process, so a run seeds and starts playback after the game has
// started and before its first step.
constexpr int32_t kVkLeft = 37, kVkUp = 38, kVkRight = 39;
constexpr float kGround = 140;

// A player walks and jumps with the arrow keys and drops a ball where the left button is
// pressed; a spawner's alarm drops balls at random places and speeds; a ball that meets the
// player scores and goes, one that leaves the room goes.
class ReplayGame {
public:
    // The body runs before the members are destroyed, so the collision data goes while the game
    // and its sprites still exist.
    ~ReplayGame() { Collision_Free(); }

    uint64_t Play(const ReplayScript& script) {
        const std::string recording = m_dir.File("input.rec");
        WriteRecording(script, recording);

        Writer::Object& player = file.Objects().Add("obj_player");
        player.sprite = 0;
        player.AddEvent(kEventStep, 0, 1);
        Writer::Object& spawner = file.Objects().Add("obj_spawner");
        spawner.AddEvent(kEventAlarm, 0, 2);
        Writer::Object& ball = file.Objects().Add("obj_ball");
        ball.sprite = 0;
        ball.AddEvent(kEventCollision, 0, 3);
        ball.AddEvent(kEventOther, 0, 4);  // outside the room
        Writer::Room& room = file.Rooms().Add("rm");
        room.width = 240;
        room.height = 160;
        room.AddInstance(0, 120, kGround).id = 100001;
        room.AddInstance(1, 0, 0).id = 100002;
        sprites.Add(0, 16, 16);
        Option_SetFlags(kOptionCollisionTree);

        // The codes match the last argument of the AddEvent calls above. Handlers 1 and 3 hold
        // this object's address, so it has to outlive the frames they run in.
        On(1, [this](CInstance* self, CInstance*) { PlayerStep(self); });
        On(2, [](CInstance* self, CInstance*) {
            // Each alarm draws the place, two speeds and the next delay, in that order, from one
            // generator. Swapping the two statements would change the known hashes.
            DropBall(float(Random_Int(240)));
            self->SetAlarm(0, 5 + int32_t(Random_Int(20)));
        });
        On(3, [this](CInstance* self, CInstance*) {
            ++m_score;
            Command_DestroyInstance(self);
        });
        On(4, [](CInstance* self, CInstance*) { Command_DestroyInstance(self); });

        game.LoadAndPrepare(file);
        Run_GameStart();
        // Seeding comes after the start, so random numbers drawn while the game loads or starts
        // cannot shift the ones the frames draw.
        Random_SetSeed(script.seed);
        Instance_FindById(100002)->SetAlarm(0, 1);
        // Input belongs to the process, not to the game, so it is reset before the run and again
        // after it.
        IO_Reset();
        IO_SetPlaybackFile(recording.c_str());
        IO_OpenRecordFile();

        StateHash hash;
        for (int32_t frame = 0; frame < script.frames; ++frame) {
            Run_Step();
            HashFrame(&hash);
        }
        IO_Reset();
        return hash.Value();
    }

    static void On(int32_t code, std::function<void(CInstance*, CInstance*)> body) {
        LoadedGame::On(code, [body = std::move(body)](CInstance* self, CInstance* other, ScriptValue*, int32_t,
                                                        ScriptValue**) { body(self, other); });
    }

    static void DropBall(float x) {
        CInstance* ball = Command_CreateInstance(2, x, 0);
        // A ball dropped by a click takes two draws as well, so a click shifts the random numbers
        // the spawner gets after it.
        ball->SetHSpeed(float(Random_Real(4.0) - 2.0));
        ball->SetVSpeed(float(1.0 + Random_Real(2.0)));
    }

    void PlayerStep(CInstance* self) {
        if (IO_KeyDown(kVkRight)) self->x += 3;
        if (IO_KeyDown(kVkLeft)) self->x -= 3;
        if (IO_KeyPressed(kVkUp) && self->y >= kGround) self->SetVSpeed(-8);
        if (self->y < kGround) {
            // Landing below needs a downward speed: a jump just begun still has y 140 but vspeed
            // -8, and without that test it would be stopped in the same step.
            self->gravity = 0.5f;
        } else if (self->vspeed > 0) {
            self->gravity = 0;
            self->SetVSpeed(0);
            self->y = kGround;
        }
        if (IO_MouseButtonPressed(1, 0)) DropBall(float(IO_GetDeviceMouseX(0)));
    }

    // The player has no event for leaving the room, so it can still be found at the end. With the
    // built-in script it stops at 120 + 180 - 330 = -30, left of the room.
    float PlayerX() const { return Instance_FindById(100001)->x; }

private:
    // Positions, speeds, alarms and the score: what a frame leaves behind.
    void HashFrame(StateHash* hash) const {
        hash->Add(m_score);
        // The list is hashed in its own order, so a changed order of instances changes the hash
        // even when each instance is equal.
        for (CInstance* i = Room_GetCurrent()->active.first; i; i = i->next) {
            hash->Add(i->id);
            hash->Add(i->object_index);
            for (float f : {i->x, i->y, i->hspeed, i->vspeed, i->speed, i->direction, i->gravity, i->image_index})
                hash->Add(f);
            hash->Add(i->alarm);
        }
    }

    ScriptErrorCapture errors;
    LoadedGame game;
    Writer::CGameDataWriter file;
    mtest::FakeSprites sprites;
    testsupport::TempDir m_dir;
    int32_t m_score = 0;
};

ReplayScript Parsed(const std::string& text) {
    ReplayScript script;
    std::string error;
    EXPECT_TRUE(ParseReplay(text, &script, &error)) << error;
    return script;
}

// Three hundred frames of walking both ways, two jumps and three clicks.
constexpr char kScript[] = R"(
frames 300
seed 1234
10 key down 39
70 key up 39
80 key down 38
82 key up 38
90 key down 37
200 key up 37
120 button down 1 30 20
122 button up 1 30 20
150 button down 1 200 20
151 button up 1 200 20
210 key down 38
211 key up 38
250 button down 1 120 10
252 button up 1 120 10
)";

}  // namespace

TEST(Determinism, ThreeHundredFramesOfRecordedInputAndAFixedSeedGiveTheKnownState) {
    ReplayGame game;
    EXPECT_EQ(Hex(game.Play(Parsed(kScript))), "1db3376dcc4f9b05");
    // The input did reach the game: 60 frames right and 110 left at 3 pixels a frame.
    EXPECT_EQ(game.PlayerX(), 120 + 3 * 60 - 3 * 110);
}

// The hash sees the seed and the input: either changed gives another one.
TEST(Determinism, AnotherSeedOrAnotherKeyGivesAnotherHash) {
    const ReplayScript base = Parsed(kScript);
    ReplayScript seed = base;
    seed.seed = 1235;
    ReplayScript key = base;
    // The first message is the press of the right arrow at frame 10. Its release stays at 70, so
    // the player walks 59 frames and not 60.
    key.messages[0].frame = 11;
    std::vector<std::string> hashes;
    for (const ReplayScript* script : std::vector<const ReplayScript*>{&base, &base, &seed, &key}) {
        ReplayGame game;
        hashes.push_back(Hex(game.Play(*script)));
    }
    EXPECT_EQ(hashes[0], hashes[1]) << "the same run twice";
    EXPECT_NE(hashes[2], hashes[0]) << "another seed";
    EXPECT_NE(hashes[3], hashes[0]) << "a key held one frame less";
}

// An error quotes the line with its number, counted from 1; a missing frame count belongs to no
// line. Frame 0 is refused, and a button line needs both x and y.
TEST(ReplayScripts, LinesThatAreNotUnderstoodAreNamed) {
    const struct {
        const char* text;
        const char* error;
    } kCases[] = {
        {"seed 1\n", "no frames"},
        {"frames 5\n3 key sideways 39\n", "line 2: 3 key sideways 39"},
        {"frames 5\n0 key down 39\n", "line 2: 0 key down 39"},
        {"frames 5\nhash 12\n", "line 2: hash 12"},
        {"frames 5\n2 button down 1 4\n", "line 2: 2 button down 1 4"},
    };
    for (const auto& c : kCases) {
        ReplayScript script;
        std::string error;
        EXPECT_FALSE(ParseReplay(c.text, &script, &error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

// ---- every script in tests/replays ----------------------------------------------------------

namespace {

std::vector<std::string> ReplayFiles() {
    const std::string folder = std::string(SKARROW_SOURCE_DIR) + "/tests/replays/";
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            // The suffix has 7 characters. Asking for more keeps the subtraction from wrapping and
            // leaves at least one character for the test name.
            if (name.size() > 7 && name.compare(name.size() - 7, 7, ".replay") == 0) names.push_back(folder + name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class Replays : public ::testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(Replays, PlayBackToTheHashTheScriptNames) {
    const ReplayScript script = Parsed(testsupport::ReadFile(GetParam()));
    ReplayGame game;
    const uint64_t hash = game.Play(script);
    // Checked after the run, so that a new script without a hash fails with the value to write
    // into it.
    ASSERT_TRUE(script.hash.has_value()) << "the script names no hash; this run gives hash " << Hex(hash);
    EXPECT_EQ(Hex(hash), Hex(*script.hash));
}

INSTANTIATE_TEST_SUITE_P(Folder, Replays, ::testing::ValuesIn(ReplayFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param.substr(info.param.rfind('/') + 1);
                             name.resize(name.size() - 7);
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // so jump-left.replay becomes jump_left. Two files that end up with
                             // the same name are refused as duplicates.
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });
// Without script files, or without the folder, the list is empty, and GoogleTest would otherwise
// fail a suite that has no parameters.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Replays);
