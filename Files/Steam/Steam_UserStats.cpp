// Achievements and statistics: read and written only once the player's values have arrived, and
// stored back to the client at most once a frame.
#include <cstdint>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Function.h"
#include "Files/Steam/Steam_Internal.h"

namespace {

// The flags form a cycle: OnReceived sets ready, an accepted change or a reset sets dirty, a store
// step that starts swaps dirty for storePending, and OnStored clears storePending.
struct StatsState {
    bool ready = false;
    bool dirty = false;
    bool storePending = false;
};
StatsState g_stats;

// A record belongs to this game when its game id is the application id, upper half clear.
bool IsOurGame(uint64_t gameId) { return gameId == uint64_t(Steam_UtilsAppId()); }

// The callback members below are built with this, so the object must stay at one address for as
// long as they exist; Init makes it with new and Shutdown deletes it.
class UserStatCallbacks {
public:
    void OnStored(UserStatsStored_t* r) {
        // An event for another game is dropped before it can touch the flags or the log.
        if (!IsOurGame(r->gameId)) return;
        if (r->result == kSteamResultOK)
            Steam_Log("StoreStats - success\n");
        else if (r->result == kSteamResultInvalid)
            Steam_Log("StoreStats - some failed to validate\n");
        else
            Steam_Log("Error storing stats\n");
        // Cleared whatever the result was. If a failed store left it set, the store step would
        // return early until the next Init or Shutdown.
        g_stats.storePending = false;
    }
    void OnAchievementStored(UserAchievementStored_t* r) {
        if (!IsOurGame(r->gameId)) return;
        Steam_Log("achievement store SUCCESS\n");
    }
    void OnReceived(UserStatsReceived_t* r) {
        if (!IsOurGame(r->gameId)) return;
        // Only a successful answer opens the interface to scripts. A failure is logged and leaves
        // ready as it was.
        if (r->result == kSteamResultOK) {
            Steam_Log("Received stats and achievements from Steam\n");
            g_stats.ready = true;
        } else {
            Steam_Log("RequestStats - failed: %d\n", r->result);
        }
    }

    CCallback<UserStatCallbacks, UserStatsStored_t> stored{this, &UserStatCallbacks::OnStored};
    CCallback<UserStatCallbacks, UserAchievementStored_t> achievementStored{this,
                                                                            &UserStatCallbacks::OnAchievementStored};
    CCallback<UserStatCallbacks, UserStatsReceived_t> received{this, &UserStatCallbacks::OnReceived};
};
UserStatCallbacks* g_callbacks = nullptr;

// The statistics interface when the values may be used; otherwise the result is -1 (not
// running) or 0 (not ready yet) and null comes back.
ISteamUserStatsApi* StatsOrDefault(ScriptValue* result) {
    // This test must stay first, because the pointer from Steam_Interfaces is used below without a
    // null test of its own.
    if (!Steam_IsInitialised()) {
        Value_MakeReal(result, -1.0);
        return nullptr;
    }
    SteamInterfaces* i = Steam_Interfaces();
    if (!g_stats.ready || !i->userStats) {
        Value_MakeReal(result, 0.0);
        return nullptr;
    }
    // On this path the result has not been written, so the caller must set it.
    return i->userStats;
}

// A change the client accepted is stored in the next store step.
void Accepted(ScriptValue* result, bool accepted) {
    // Only ever set here: if one change is accepted and the next refused, dirty stays true and the
    // first is still stored.
    if (accepted) g_stats.dirty = true;
    Value_MakeReal(result, accepted ? 1.0 : 0.0);
}

STEAM_FN(F_StatsReady) {
    if (!Steam_IsInitialised()) return Value_MakeReal(result, -1.0);
    Value_MakeReal(result, g_stats.ready ? 1.0 : 0.0);
}

STEAM_FN(F_SetAchievement) {
    if (ISteamUserStatsApi* s = StatsOrDefault(result)) Accepted(result, s->SetAchievement(Steam_ArgText(args, 0)));
}

STEAM_FN(F_GetAchievement) {
    if (ISteamUserStatsApi* s = StatsOrDefault(result)) {
        bool achieved = false;
        // The result is 1 only when the call succeeded and the achievement is held. A 0 can
        // therefore mean locked, a failed call, or values that have not arrived.
        const bool answered = s->GetAchievement(Steam_ArgText(args, 0), &achieved);
        Value_MakeReal(result, answered && achieved ? 1.0 : 0.0);
    }
}

STEAM_FN(F_ClearAchievement) {
    if (ISteamUserStatsApi* s = StatsOrDefault(result)) Accepted(result, s->ClearAchievement(Steam_ArgText(args, 0)));
}

STEAM_FN(F_SetStatInt) {
    if (ISteamUserStatsApi* s = StatsOrDefault(result))
        Accepted(result, s->SetStatInt(Steam_ArgText(args, 0), Arg_Int32(args, 1)));
}

// The value is narrowed to float before it is sent, so 16777217 goes out as 16777216.
STEAM_FN(F_SetStatFloat) {
    if (ISteamUserStatsApi* s = StatsOrDefault(result))
        Accepted(result, s->SetStatFloat(Steam_ArgText(args, 0), float(Arg_Real(args, 1))));
}

STEAM_FN(F_SetStatAvgRate) {
    if (ISteamUserStatsApi* s = StatsOrDefault(result))
        Accepted(result, s->UpdateAvgRateStat(Steam_ArgText(args, 0), float(Arg_Real(args, 1)), Arg_Real(args, 2)));
}

STEAM_FN(F_GetStatInt) {
    if (ISteamUserStatsApi* s = StatsOrDefault(result)) {
        int32_t value = 0;
        // Every int32_t fits a double exactly, so nothing is lost. A failed call gives 0, the same
        // as a stored zero.
        Value_MakeReal(result, s->GetStatInt(Steam_ArgText(args, 0), &value) ? double(value) : 0.0);
    }
}

// Registered under two script names, since an average rate is read back as a plain float
// statistic.
STEAM_FN(F_GetStatFloat) {
    if (ISteamUserStatsApi* s = StatsOrDefault(result)) {
        float value = 0.0f;
        Value_MakeReal(result, s->GetStatFloat(Steam_ArgText(args, 0), &value) ? double(value) : 0.0);
    }
}

// The resets leave the result as it is, whatever the state.
void ResetStats(bool achievementsToo) {
    SteamInterfaces* i = Steam_Interfaces();
    // StatsOrDefault is not used here because it would write the result; the null test it leaves
    // to Steam_IsInitialised is made directly.
    if (!i || !g_stats.ready || !i->userStats) return;
    i->userStats->ResetAllStats(achievementsToo);
    // Marked dirty so that the next store step sends the reset values.
    g_stats.dirty = true;
}
STEAM_FN(F_ResetAllStats) { ResetStats(false); }
STEAM_FN(F_ResetAllStatsAchievements) { ResetStats(true); }

}  // namespace

// The order matters: the callback object exists and the flags are cleared before the request goes
// out, so its answer finds a listener and the ready flag it sets is not wiped. Without an
// interface no request is made and ready stays false.
void Steam_UserStats_Init() {
    g_callbacks = new UserStatCallbacks;
    Leaderboard_CreateTable(64);
    g_stats = StatsState{};
    if (ISteamUserStatsApi* s = Steam_Interfaces() ? Steam_Interfaces()->userStats : nullptr) s->RequestCurrentStats();
}

void Steam_UserStats_Shutdown() {
    delete g_callbacks;
    g_callbacks = nullptr;
    Leaderboard_FreeAll();
    // Back to not ready, so the store step does nothing until a new Init has been answered.
    g_stats = StatsState{};
}

void Steam_UserStats_StoreStep() {
    // One store is in flight at a time. A change accepted while storePending is set keeps dirty
    // true, and goes out in the first step after OnStored clears the flag.
    if (!g_stats.ready || !g_stats.dirty || g_stats.storePending) return;
    SteamInterfaces* i = Steam_Interfaces();
    if (!i || !i->userStats) return;
    Steam_Log("StoreStats called\n");
    // If the call returns false, dirty stays set and the next step tries again.
    if (i->userStats->StoreStats()) {
        g_stats.dirty = false;
        g_stats.storePending = true;
    }
}

void Steam_RegisterUserStatsBuiltins() {
    // The last number in each row equals the count of arguments its handler reads:
    // F_SetStatAvgRate reads args 0, 1 and 2, so its row says 3. Change both together.
    static const BuiltinRow kRows[] = {
        {"steam_stats_ready", F_StatsReady, 0},
        {"steam_set_achievement", F_SetAchievement, 1},
        {"steam_get_achievement", F_GetAchievement, 1},
        {"steam_clear_achievement", F_ClearAchievement, 1},
        {"steam_set_stat_int", F_SetStatInt, 2},
        {"steam_set_stat_float", F_SetStatFloat, 2},
        {"steam_set_stat_avg_rate", F_SetStatAvgRate, 3},
        {"steam_get_stat_int", F_GetStatInt, 1},
        {"steam_get_stat_float", F_GetStatFloat, 1},
        {"steam_get_stat_avg_rate", F_GetStatFloat, 1},
        {"steam_reset_all_stats", F_ResetAllStats, 0},
        {"steam_reset_all_stats_achievements", F_ResetAllStatsAchievements, 0},
    };
    Code_Function_RegisterRows(kRows, 0);
}
