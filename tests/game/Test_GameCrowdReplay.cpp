// A recorded run in the city's streets: the player walks, fires the pistol, gets into a car and
// drives it into a crowd of walkers, among the pavement nodes and spawn markers the city's layout
// places round the start; the state after every frame is hashed and the chain compared with the
// known one. The room holds only the layout's records near the start that the walkers use (the
// whole city, tens of thousands of records, would make the run many times slower).
#include <cmath>
#include <set>

#include "tests/game/GameReplaySupport.h"
#include "tests/game/GameWalkerSupport.h"
#include "tests/support/TestProcess.h"
#include "tools/game_data/GameLayout.h"

namespace {

using namespace gamewalker;
using namespace replaytest;

// Pointer positions are room pixels (without a window they are the same as window pixels). Key 68
// is "D", 51 "3" (the pistol), 69 "E" (get in), 87 "W" (accelerate), 65 "A" (steer left), 83 "S"
// (brake).
constexpr char kScript[] = R"(
frames 360
seed 6901
5 key down 68
40 key up 68
45 key down 51
46 key up 51
50 button down 1 27000 18500
70 button up 1 27000 18500
80 key down 69
81 key up 69
150 key down 87
185 key down 65
197 key up 65
250 key up 87
252 key down 83
290 key up 83
)";

constexpr int32_t kStartX = 27300, kStartY = 18700;

class GameCrowdReplay : public GameWalker {
protected:
    std::vector<uint64_t> Play(const ReplayScript& script) {
        const std::string recording = dir.File("crowd.rec");
        WriteRecording(script, recording);
        LayOutStreets();
        Place(obj::obj_Game, 0, 0, rm::rm_Game);
        Place(obj::obj_Camera, kStartX, kStartY, rm::rm_Game);
        Place(obj::obj_Player, kStartX, kStartY, rm::rm_Game);
        Place(obj::obj_Car1, 27700, 18850, rm::rm_Game);
        GameData_AddPaths(file);
        beforeStart = [this] {
            LoadPaths();
            GameInit();
            SetGlobal("PostFX", 0);
            SetGlobal("Weapon", 30, 3);
        };
        file.Header().roomOrder = std::vector<int32_t>{rm::rm_Game};
        Start();
        // The crowd: eight walkers on the road ahead of the car, who make for their nearest nodes
        // on the pavement.
        for (int k = 0; k < 8; ++k) Walker(28500 + 100 * k, 18900 + 60 * (k % 4));
        return gametest::PlayBackPointing(script, recording, [this] { Frames(1); },
                                          [this](StateHash* hash) { HashFrame(hash); });
    }

    // The records of the city's layout within 2,500 px of the start that the walkers use: the
    // pavement nodes and the spawn markers.
    void LayOutStreets() {
        RoomLayout layout;
        std::string error;
        ASSERT_TRUE(GameLayout_Build("rm_Game", layout, error)) << error;
        RoomLayout near = layout;
        near.instances.clear();
        near.ground.clear();
        for (const LayoutInstance& i : layout.instances) {
            if (std::abs(i.x - kStartX) > 2500 || std::abs(i.y - kStartY) > 2500) continue;
            const bool kept = (i.object >= obj::obj_Path1 && i.object <= obj::obj_Path4) ||
                              i.object == obj::obj_NPCSpawn || i.object == obj::obj_NPCSpawn2;
            if (kept) near.instances.push_back(i);
        }
        GameLayout_AddTo(file, near);
    }

    // The player, the car, the walkers' states and every instance's place.
    void HashFrame(StateHash* hash) {
        const auto add = [hash](CInstance* i, std::initializer_list<const char*> names) {
            // Variables a Create has not set yet are marked as unset.
            for (const char* name : names) {
                const Value v = Var(i, name);
                hash->Add(v.IsNumber() ? v.Real() : -1e300);
            }
        };
        if (CInstance* p = First(obj::obj_Player))
            add(p, {"phy_position_x", "phy_position_y", "phy_rotation", "FireRate", "GetIn"});
        if (CInstance* car = First(obj::obj_Car1)) add(car, {"phy_rotation", "phy_speed", "Driving"});
        for (const char* name : {"Health", "Clip", "InCar", "NPCCount"}) hash->Add(Global(name).Real());
        gametest::HashPlaces(hash, [&](CInstance* i) {
            seen.insert(i->object_index);
            if (i->object_index == obj::obj_NPC) {
                walkers.insert(i->id);
                add(i, {"Walk", "Health"});
            }
        });
    }

    std::set<int32_t> seen, walkers;
    testsupport::TempDir dir;
};

TEST_F(GameCrowdReplay, WalkShootAndDriveIntoTheCrowdGiveTheKnownStateInEveryFrame) {
    const std::vector<uint64_t> frames = Play(gametest::ParsedReplay(kScript));
    ASSERT_EQ(frames.size(), 360u);
    // The chain after every 60th frame, the last included, as recorded.
    const char* const recorded[] = {"8dae65e17054e957", "dcb8f43d27c89a0a", "62c6f3b863b537f1",
                                    "96f857bf478ac47a", "dcb277aa9641237b", "b10c3c84e35a2fb3"};
    for (size_t n = 0; n < 6; ++n) EXPECT_EQ(Hex(frames[n * 60 + 59]), recorded[n]) << "frame " << n * 60 + 60;
    // The input reached the game: the pistol fired, the player got in and drove east along the
    // pavement, and walkers were run down and died there; the markers brought more walkers.
    EXPECT_TRUE(seen.count(obj::obj_PistolBullet));
    EXPECT_EQ(First(obj::obj_Player), nullptr);
    EXPECT_DOUBLE_EQ(Global("InCar").Real(), 1);
    CInstance* car = First(obj::obj_Car1);
    ASSERT_NE(car, nullptr);
    EXPECT_GT(car->x, 29000);
    EXPECT_GE(Count(obj::obj_NPCDead), 1u);
    EXPECT_GT(walkers.size(), 8u);
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace
