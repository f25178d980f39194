// A recorded run in which the player punches, swings the bat and fires every gun and the grenade
// launcher at characters, a car, a window and a prop in the city room; the state after every frame
// (the player, the weapons, the targets and every instance's place) is hashed and the chain
// compared with the known one.
#include <set>

#include "tests/game/GameHitSupport.h"
#include "tests/game/GameReplaySupport.h"
#include "tests/support/TestProcess.h"

namespace {

using namespace gamehit;
using namespace replaytest;

// Pointer positions are room pixels (without a window they are the same as window pixels). The
// recording keeps the buttons, not the pointer: the pointer moves to each button message's point
// just before its frame. Keys 49 to 56 are "1" to "8", the weapon slots.
constexpr char kScript[] = R"(
frames 600
seed 6802
# fists, then the bat, at the enemy just below the player
10 button down 1 800 680
12 button up 1 800 680
40 key down 50
41 key up 50
50 button down 1 800 680
52 button up 1 800 680
# pistol at the pedestrian, shotgun at the prop, sub-machine gun at the officer, rifle at the
# second enemy, sniper rifle at the window: held down, each after its selection
80 key down 51
81 key up 51
90 button down 1 1400 660
130 button up 1 1400 660
140 key down 52
141 key up 52
150 button down 1 1450 550
180 button up 1 1450 550
210 key down 53
211 key up 53
220 button down 1 1500 730
260 button up 1 1500 730
270 key down 54
271 key up 54
280 button down 1 1500 380
320 button up 1 1500 380
330 key down 55
331 key up 55
340 button down 1 1600 600
420 button up 1 1600 600
# the grenade launcher, at the car
430 key down 56
431 key up 56
440 button down 1 1700 300
590 button up 1 1700 300
)";

class GameHitReplay : public GameHit {
protected:
    std::vector<uint64_t> Play(const ReplayScript& script) {
        const std::string recording = dir.File("hits.rec");
        WriteRecording(script, recording);
        beforeStart = [] {
            SetGlobal("Weapon", 1, 2);
            for (int n = 3; n <= 8; ++n) SetGlobal("Weapon", 40, n);
        };
        StartRoom(true, 800, 600, 1300, 600);
        for (CInstance* t : {Character(obj::obj_Enemy1, 800, 680, 400), Character(obj::obj_NPC, 1400, 660, 400),
                             Character(obj::obj_Cop, 1500, 730, 400), Character(obj::obj_Enemy1, 1500, 380, 400),
                             Make(obj::obj_Car1, 1700, 300), Window(1600, 600), Prop(1450, 550)})
            ids.push_back(Id(t));
        return gametest::PlayBackPointing(script, recording, [this] { Frames(1); },
                                          [this](StateHash* hash) { HashFrame(hash); });
    }

    // The player's body and weapons, what the targets took, and every instance's place.
    void HashFrame(StateHash* hash) {
        if (CInstance* p = First(obj::obj_Player)) {
            for (const char* name : {"phy_position_x", "phy_position_y", "phy_rotation", "dir", "Punch", "PunchAnim",
                                     "FireRate", "Reload"})
                hash->Add(Num(p, name));
        }
        for (const char* name : {"Health", "SelWeapon", "Clip"}) hash->Add(Global(name).Real());
        for (int n = 1; n <= 8; ++n) hash->Add(Global("Weapon", n).Real());
        for (double id : ids) {
            CInstance* t = Instance_FindById(int32_t(id));
            if (!t || t->marked) continue;
            // A target has only the variables its kind sets; the others are marked as unset.
            for (const char* name : {"Health", "Walk", "After", "Damage", "Broken", "image_single"}) {
                const Value v = Var(t, name);
                hash->Add(v.Kind() == VALUE_UNSET ? -1e300 : v.Real());
            }
        }
        gametest::HashPlaces(hash, [this](CInstance* i) { seen.insert(i->object_index); });
    }

    std::vector<double> ids;
    std::set<int32_t> seen;
    testsupport::TempDir dir;
};

TEST_F(GameHitReplay, EveryWeaponGivesTheKnownStateInEveryFrame) {
    const std::vector<uint64_t> frames = Play(gametest::ParsedReplay(kScript));
    ASSERT_EQ(frames.size(), 600u);
    // The chain after every 60th frame, the last included, as recorded (the targets with their
    // tables' own sprites, depths and bodies, the pedestrian and the officer walking by their own
    // events).
    const char* const recorded[] = {"19b8c07f0011fbe6", "8d2e2dc6f9283578", "bd0a05730474ad55", "e4195058067aec38",
                                    "89f4c9585b9d8be8", "0f6de22eaaa81e68", "4dfe7326469b98df", "958dc9f1973cc19e",
                                    "7d3837d87f7fd3a5", "ed1e4083f799c635"};
    for (size_t n = 0; n < 10; ++n) EXPECT_EQ(Hex(frames[n * 60 + 59]), recorded[n]) << "frame " << n * 60 + 60;
    // What the targets took: the first enemy the fists and the bat, the pedestrian the pistol, the
    // officer the sub-machine gun, the second enemy the rifle; the car the grenade's blast, the
    // window the sniper's bullet.
    for (size_t n : {0, 1, 2, 3}) EXPECT_LT(Num(Instance_FindById(int32_t(ids[n])), "Health"), 400) << n;
    EXPECT_GT(Num(Instance_FindById(int32_t(ids[4])), "Damage"), 0);
    EXPECT_EQ(Num(Instance_FindById(int32_t(ids[5])), "Broken"), 1);
    // Every weapon was used.
    for (int32_t object : {obj::obj_PunchHit, obj::obj_BatHit, obj::obj_PistolBullet, obj::obj_ShotgunBullet,
                           obj::obj_UziBullet, obj::obj_RifleBullet, obj::obj_SniperBullet, obj::obj_Grenade,
                           obj::obj_Explode, obj::obj_GunShot})
        EXPECT_TRUE(seen.count(object)) << object;
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace
