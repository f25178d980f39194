// The reward check that follows every won activity, alone in an empty room: it counts challenges 1
// to 10 (never 11), raises the maximum health to 160 once, the first time all ten are done, saves
// the progress in every case, and clears the hint four seconds on.
#include <gtest/gtest.h>

#include "Game/Code/Game_Scripts.h"
#include "tests/game/GameTestSupport.h"

namespace {

using gametest::GameTest;
namespace obj = game::obj;

struct Reward {
    const char* name;
    int32_t doneUpTo;  // challenges 1 to doneUpTo done
    bool elevenDone;
    double maxHealth, health;
    double expectMaxHealth, expectHealth, expectHint;
};

class GameChallengeReward : public GameTest, public ::testing::WithParamInterface<Reward> {
protected:
    void Win(const Reward& r) {
        Place(obj::obj_Achievements, 0, 0, game::rm::rm_Options);
        StartIn(game::rm::rm_Options, [r] {
            for (int32_t n = 1; n <= 11; ++n) {
                const double done = n <= r.doneUpTo || (n == 11 && r.elevenDone) ? 1 : 0;
                Variable_SetByIndex(Code_GlobalSelf(), GlobalId("Challenges"), n, qvl::Value(done).Raw());
            }
            SetGlobal("MaxHealth", r.maxHealth);
            SetGlobal("Health", r.health);
            SetGlobal("Hint", 7);
        });
    }
};

TEST_P(GameChallengeReward, CountsChallengesOneToTenAndRewardsOnce) {
    const Reward& r = GetParam();
    Win(r);
    EXPECT_EQ(Global("MaxHealth").Real(), r.expectMaxHealth);
    EXPECT_EQ(Global("Health").Real(), r.expectHealth);
    EXPECT_EQ(Global("Hint").Real(), r.expectHint);
    const std::string progress = testsupport::ReadFile(folders.save + "skarrow_data.dat");
    EXPECT_NE(progress.find("maxhealth=\"" + std::to_string(int(r.expectMaxHealth))), std::string::npos)
        << "saved in every case:\n"
        << progress;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameChallengeReward,
    ::testing::Values(Reward{"AllTen", 10, false, 100, 40, 160, 160, 300},
                      Reward{"NineAndEleven", 9, true, 100, 40, 100, 40, 7},
                      Reward{"AlreadyRewarded", 10, true, 160, 40, 160, 40, 7},
                      Reward{"OtherMaximum", 10, false, 120, 40, 160, 160, 300}),
    [](const ::testing::TestParamInfo<Reward>& info) { return std::string(info.param.name); });

// Four seconds on, the check goes and takes whatever hint shows with it.
TEST_F(GameChallengeReward, ClearsTheHintAfterFourSeconds) {
    Win(Reward{"AllTen", 10, false, 100, 40, 160, 160, 300});
    Frames(239);
    ASSERT_NE(First(obj::obj_Achievements), nullptr);
    SetGlobal("Hint", 121);
    Frames(1);
    EXPECT_EQ(First(obj::obj_Achievements), nullptr);
    EXPECT_EQ(Global("Hint").Real(), 0);
}

}  // namespace
