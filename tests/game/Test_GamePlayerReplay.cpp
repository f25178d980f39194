// A whole run of the player under recorded input: it walks, runs, punches, changes weapons and
// fires in the city room from a recorded-input file played back frame by frame, with the seed
// fixed; the state it leaves is hashed after every frame and the chain compared with the known one.
#include <cmath>

#include "tests/game/GamePlayerSupport.h"
#include "tests/game/GameReplaySupport.h"
#include "tests/support/TestProcess.h"

namespace {

using namespace gameplayer;
using namespace replaytest;

// Pointer positions are room pixels (no window). Key 51 is "3" (pistol), 53 "5" (sub-machine gun).
constexpr char kScript[] = R"(
frames 420
seed 4321
2 button down 3 1400 1000
3 button up 3 1400 1000
5 key down 68
60 key down 16
120 key up 16
150 key up 68
160 button down 1 1400 1000
162 button up 1 1400 1000
200 key down 51
201 key up 51
210 button down 1 1500 700
290 button up 1 1500 700
300 key down 53
301 key up 53
310 key down 87
310 button down 1 900 400
380 button up 1 900 400
400 key up 87
)";

class GamePlayerReplay : public GamePlayer {
protected:
    // Plays the script back; the hashes of the frames, chained.
    std::vector<uint64_t> Play(const ReplayScript& script) {
        const std::string recording = dir.File("player.rec");
        WriteRecording(script, recording);
        beforeStart = [] {
            SetGlobal("Weapon", 30, 3);
            SetGlobal("Weapon", 90, 5);
        };
        StartPlayer();
        return gametest::PlayBack(script, recording, [this] { Frames(1); }, [this](StateHash* hash) { HashFrame(hash); });
    }

    // The player's body and state, the weapons, and every instance's place.
    void HashFrame(StateHash* hash) {
        if (CInstance* p = First(obj::obj_Player)) {
            for (const char* name : {"phy_position_x", "phy_position_y", "phy_rotation", "dir", "Anim", "Running",
                                     "Punch", "PunchAnim", "FireRate", "Reload", "ReloadT"})
                hash->Add(Num(p, name));
        }
        hash->Add(Global("SelWeapon").Real());
        hash->Add(Global("Clip").Real());
        for (int n = 1; n <= 8; ++n) hash->Add(Weapon(n));
        gametest::HashPlaces(hash, [](CInstance*) {});
    }

    testsupport::TempDir dir;
};

TEST_F(GamePlayerReplay, RecordedRunGivesTheKnownStateInEveryFrame) {
    const std::vector<uint64_t> frames = Play(gametest::ParsedReplay(kScript));
    ASSERT_EQ(frames.size(), 420u);
    // The chain after every 60th frame, the last included, as recorded (the shots fly with the
    // bullets' own sensor bodies, turned by rotations read back in single precision).
    const char* const recorded[] = {"521463d8b088cdfb", "95fbdf15bd66501d", "e0a33b7b48d32958", "3d09d4413f325f02",
                                    "e439bd1134b1c820", "620ceb47991b60ed", "ee4105b21bc0b3b7"};
    for (size_t n = 0; n < 7; ++n) EXPECT_EQ(Hex(frames[n * 60 + 59]), recorded[n]) << "frame " << n * 60 + 60;
    // The input reached the player: it walked and ran right, punched, and fired both guns.
    EXPECT_GT(Num(player, "phy_position_x"), 1300);
    EXPECT_DOUBLE_EQ(Global("SelWeapon").Real(), 5);
    EXPECT_LT(Global("Clip").Real(), 30);
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace
