// Achievements and statistics through the fake client: usable only once the player's values have
// arrived, stored back at most once a frame.
#include "tests/steam/SteamTestSupport.h"

namespace {

using namespace steamtest;
using fntest::Call;

// Calls the script functions by name against the in-memory client and reads the fake's maps and
// counters to see what reached it. The player's values are requested during Start and delivered by
// the first Frame, so tests that need them begin with a Frame. A change marks the values for
// storing, a later part of the frame sends the request, and its reply comes with the callbacks of
// the frame after.
class SteamStats : public SteamFixture {
protected:
    // InstallFake comes first because the next lines write through fake. The names are entered
    // before the tests run because the fake refuses a name it does not know.
    void SetUp() override {
        InstallFake();
        fake->achievements = {{"ACH_WIN", false}, {"ACH_OLD", true}};
        fake->statInts = {{"kills", 3}};
        fake->statFloats = {{"distance", 0.5f}, {"rate", 0.0f}};
        Start();
    }
};

TEST_F(SteamStats, BeforeTheValuesArriveEveryCallGivesZeroAndNothingIsStored) {
    EXPECT_EQ(Call("steam_stats_ready").real(), 0.0);
    EXPECT_EQ(Call("steam_set_achievement", "ACH_WIN").real(), 0.0);
    EXPECT_EQ(Call("steam_get_stat_int", "kills").real(), 0.0);
    EXPECT_FALSE(fake->achievements["ACH_WIN"]);
    EXPECT_EQ(Frame(), "Received stats and achievements from Steam\n");
    EXPECT_EQ(Frame(), "");  // nothing was marked to store
    EXPECT_EQ(fake->storeCalls, 0);
}

TEST_F(SteamStats, AchievementsAndStatisticsReachTheClient) {
    Frame();
    EXPECT_EQ(Call("steam_stats_ready").real(), 1.0);
    EXPECT_EQ(Call("steam_get_achievement", "ACH_WIN").real(), 0.0);
    EXPECT_EQ(Call("steam_set_achievement", "ACH_WIN").real(), 1.0);
    EXPECT_TRUE(fake->achievements["ACH_WIN"]);
    EXPECT_EQ(Call("steam_get_achievement", "ACH_WIN").real(), 1.0);
    EXPECT_EQ(Call("steam_clear_achievement", "ACH_OLD").real(), 1.0);
    EXPECT_FALSE(fake->achievements["ACH_OLD"]);
    // The fraction is cut off, not rounded: 41.9 is stored as 41.
    EXPECT_EQ(Call("steam_set_stat_int", "kills", 41.9).real(), 1.0);
    EXPECT_EQ(Call("steam_get_stat_int", "kills").real(), 41.0);
    // 2.75 has an exact float form, so it survives the trip through float and back unchanged.
    EXPECT_EQ(Call("steam_set_stat_float", "distance", 2.75).real(), 1.0);
    EXPECT_EQ(Call("steam_get_stat_float", "distance").real(), 2.75);
    // The fake stores count over length, here 6 / 3.0 = 2.0.
    EXPECT_EQ(Call("steam_set_stat_avg_rate", "rate", 6, 3.0).real(), 1.0);
    EXPECT_EQ(Call("steam_get_stat_avg_rate", "rate").real(), 2.0);
    // What the client refuses gives 0 and changes nothing.
    EXPECT_EQ(Call("steam_set_achievement", "NO_SUCH").real(), 0.0);
    EXPECT_EQ(Call("steam_get_achievement", "NO_SUCH").real(), 0.0);
    EXPECT_EQ(Call("steam_get_stat_int", "nothing").real(), 0.0);
    // Every change of the frame leaves in one store request.
    EXPECT_EQ(Frame(), "StoreStats called\n");
    EXPECT_EQ(fake->storeCalls, 1);
    // The reply to the store comes one frame later, and as nothing has changed since, no second
    // request follows it.
    EXPECT_EQ(Frame(), "StoreStats - success\n");
    EXPECT_EQ(fake->storeCalls, 1);
}

TEST_F(SteamStats, ChangesMadeWhileAStoreIsPendingLeaveAfterItsReply) {
    Frame();
    Call("steam_set_achievement", "ACH_WIN");
    EXPECT_EQ(Frame(), "StoreStats called\n");
    Call("steam_set_stat_int", "kills", 7);
    // The reply arrives in this frame's callbacks, so the store step may send again at once.
    EXPECT_EQ(Frame(), "StoreStats - success\nStoreStats called\n");
    EXPECT_EQ(fake->storeCalls, 2);
}

TEST_F(SteamStats, ARefusedStoreIsTriedAgainNextFrame) {
    Frame();
    fake->storeAccepted = false;
    Call("steam_set_achievement", "ACH_WIN");
    EXPECT_EQ(Frame(), "StoreStats called\n");
    fake->storeAccepted = true;
    // A refused store posts no reply, so this frame logs just the new attempt. The change has
    // stayed marked without another call.
    EXPECT_EQ(Frame(), "StoreStats called\n");
    EXPECT_EQ(fake->storeCalls, 2);
}

TEST_F(SteamStats, StoreRepliesAreOnlyLogged) {
    struct Case {
        int32_t result;
        const char* line;
    };
    static const Case kCases[] = {
        {1, "StoreStats - success\n"},
        {8, "StoreStats - some failed to validate\n"},
        {2, "Error storing stats\n"},
    };
    Frame();
    // Each round needs two frames, one to send and one to receive the reply. The result is copied
    // into the reply when the store is made, so it must be set before the first of them. From the
    // second round on kills is already 5, so setting an equal value still marks it for storing.
    for (const Case& c : kCases) {
        fake->storeResult = c.result;
        Call("steam_set_stat_int", "kills", 5);
        Frame();
        EXPECT_EQ(Frame(), c.line) << c.result;
    }
    EXPECT_EQ(fake->statInts["kills"], 5);
}

TEST_F(SteamStats, RepliesForAnotherGameOrThatFailLeaveTheValuesUnready) {
    // Drops the good reply left waiting by Start, which would otherwise make the values ready.
    fake->pending.clear();
    fake->Post(UserStatsReceived_t{481, kSteamResultOK}, false);
    // The low 32 bits of this id are 480, the right app, so it is told apart only when all 64 bits
    // are compared.
    fake->Post(UserStatsReceived_t{(uint64_t(1) << 32) | 480, kSteamResultOK}, false);
    fake->Post(UserStatsReceived_t{480, 2}, false);
    EXPECT_EQ(Frame(), "RequestStats - failed: 2\n");
    EXPECT_EQ(Call("steam_stats_ready").real(), 0.0);
    EXPECT_EQ(fake->requestStatsCalls, 1);  // no new request is made
}

TEST_F(SteamStats, TheResetsMarkForStoringAndLeaveTheirResultAlone) {
    Frame();
    fntest::Val result = Call("steam_reset_all_stats");
    EXPECT_EQ(result.kind(), VALUE_UNDEFINED);
    EXPECT_EQ(fake->statInts["kills"], 0);
    EXPECT_EQ(Call("steam_reset_all_stats_achievements").kind(), VALUE_UNDEFINED);
    // ACH_OLD starts out unlocked, and only the second reset touches achievements.
    EXPECT_FALSE(fake->achievements["ACH_OLD"]);
    EXPECT_EQ(fake->resetCalls, 2);
    EXPECT_EQ(Frame(), "StoreStats called\n");
}

}  // namespace
