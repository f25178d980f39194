// The storefront client's start, frame and shutdown, with and without its library, and the
// values every "steam_" built-in gives while no client runs.
#include "tests/function/Registration_TestSupport.h"
#include "tests/steam/SteamTestSupport.h"

namespace {

using namespace steamtest;
using fntest::Call;
using fntest::Val;

// Runs the storefront client through its start, one frame and its shutdown, and checks the console
// log, the fake library's recorded state and the values scripts get back. A test that wants a
// library calls InstallFake first, since the start looks for it beside the program and the fake
// pointer is null until then. Start sets the application id and returns only what that start
// logged; Frame does the same for one store phase. A start made without the fake leaves the client
// down, which is how the not-started values are reached.
class SteamClient : public SteamFixture {};

// Every storefront built-in in its registration order, with its argument count.
TEST_F(SteamClient, BuiltinsAreRegisteredInOrderWithTheirArgumentCounts) {
    // The order of the rows is part of the check, so a built-in added to the storefront group
    // needs its row at the matching place, with its argument count.
    const std::vector<fntest::RegisteredRow> rows = {
        {"steam_initialised", 0}, {"steam_stats_ready", 0}, {"steam_set_achievement", 1},
        {"steam_get_achievement", 1}, {"steam_clear_achievement", 1}, {"steam_set_stat_int", 2},
        {"steam_set_stat_float", 2}, {"steam_set_stat_avg_rate", 3}, {"steam_get_stat_int", 1},
        {"steam_get_stat_float", 1}, {"steam_get_stat_avg_rate", 1}, {"steam_reset_all_stats", 0},
        {"steam_reset_all_stats_achievements", 0}, {"steam_create_leaderboard", 3}, {"steam_upload_score", 2},
        {"steam_upload_score_ext", 3}, {"steam_upload_score_buffer", 3}, {"steam_upload_score_buffer_ext", 4},
        {"steam_download_scores", 3}, {"steam_download_scores_around_user", 3},
        {"steam_download_friends_scores", 1}, {"steam_is_cloud_enabled_for_app", 0},
        {"steam_is_cloud_enabled_for_account", 0}, {"steam_get_quota_total", 0}, {"steam_get_quota_free", 0},
        {"steam_file_write", 3}, {"steam_file_write_file", 2}, {"steam_file_read", 1}, {"steam_file_exists", 1},
        {"steam_file_persisted", 1}, {"steam_file_size", 1}, {"steam_file_delete", 1}, {"steam_file_share", 1},
        {"steam_publish_workshop_file", 4}, {"steam_activate_overlay", 1}, {"steam_activate_overlay_browser", 1},
        {"steam_activate_overlay_user", 2}, {"steam_activate_overlay_store", 1}, {"steam_is_overlay_enabled", 0},
        {"steam_is_overlay_activated", 0}, {"steam_get_persona_name", 0}, {"steam_get_user_persona_name", 1},
        {"steam_is_user_logged_on", 0}, {"steam_get_user_steam_id", 0}, {"steam_get_user_account_id", 0},
        {"steam_get_app_id", 0}, {"steam_current_game_language", 1}, {"steam_available_languages", 1},
        {"steam_is_screenshot_requested", 0}, {"steam_send_screenshot", 3}, {"steam_ugc_create_item", 2},
        {"steam_ugc_start_item_update", 2}, {"steam_ugc_set_item_title", 2}, {"steam_ugc_set_item_description", 2},
        {"steam_ugc_set_item_visibility", 2}, {"steam_ugc_set_item_tags", 2}, {"steam_ugc_set_item_content", 2},
        {"steam_ugc_set_item_preview", 2}, {"steam_ugc_submit_item_update", 2},
        {"steam_ugc_get_item_update_progress", 2}, {"steam_ugc_subscribe_item", 1},
        {"steam_ugc_unsubscribe_item", 1}, {"steam_ugc_num_subscribed_items", 0},
        {"steam_ugc_get_subscribed_items", 1}, {"steam_ugc_get_item_install_info", 2},
        {"steam_ugc_get_item_update_info", 2}, {"steam_ugc_request_item_details", 2},
        {"steam_ugc_create_query_user", 4}, {"steam_ugc_create_query_user_ex", 7},
        {"steam_ugc_create_query_all", 3}, {"steam_ugc_create_query_all_ex", 5},
        {"steam_ugc_query_set_cloud_filename_filter", 2}, {"steam_ugc_query_set_match_any_tag", 2},
        {"steam_ugc_query_set_search_text", 2}, {"steam_ugc_query_set_ranked_by_trend_days", 2},
        {"steam_ugc_query_add_required_tag", 2}, {"steam_ugc_query_add_excluded_tag", 2},
        {"steam_ugc_query_set_return_long_description", 2}, {"steam_ugc_query_set_return_total_only", 2},
        {"steam_ugc_query_set_allow_cached_response", 2}, {"steam_ugc_send_query", 1}, {"steam_ugc_download", 2},
    };
    // The result is the index of the first row, so adding the table's length gives the entry just
    // past the last one. rfind with position 0 can match only at the start of the name, which
    // makes it a prefix test.
    const int32_t first = fntest::ExpectRegisteredInOrder(rows);
    // The storefront's rows come straight before the push notification ones.
    EXPECT_EQ(fntest::NameAt(first + int32_t(rows.size())).rfind("push_", 0), 0u);
}

TEST_F(SteamClient, AnApplicationIdOfZeroLoadsNothingAndWritesNothing) {
    // The library is in place here, so the untouched call counter below shows that the id of 0
    // stopped the start, not a missing file.
    InstallFake();
    EXPECT_EQ(Start(0), "");
    EXPECT_FALSE(Steam_IsInitialised());
    EXPECT_EQ(fake->initSafeCalls, 0);
    EXPECT_FALSE(File_Exists((folders.game + "/steam_appid.txt").c_str()));
    // No failure was recorded: a later start with an id goes ahead.
    Start(480);
    // The same process goes from a start with id 0 to a working one, unlike after a failed load,
    // which blocks later starts.
    EXPECT_TRUE(Steam_IsInitialised());
}

TEST_F(SteamClient, WithoutTheLibraryTheStartFailsQuietlyAndTheGameRunsOn) {
    // Nothing was installed, so fake is still null in this test and must not be read.
    const std::string log = Start(480);
    const std::string appIdFile = folders.game + "/steam_appid.txt";
    // The id file's line comes first because the file is written before the load is tried; it
    // therefore exists, holding the bare digits, even though the start fails. The text names
    // steam_api.dll although the fixture's library is libsteam_api.so.
    EXPECT_EQ(log, "steamfile:" + appIdFile +
                       "\nSteam_Init\nERROR: Failed to load steam_api.dll error 0\n"
                       "Failed LoadSteamLib() call: Error loading steam_api.dll\n"
                       "SteamInit failed: Error loading steam_api.dll\n");
    EXPECT_EQ(testsupport::ReadFile(appIdFile), "480");
    EXPECT_FALSE(Steam_IsInitialised());
    EXPECT_EQ(Call("steam_initialised").real(), 0.0);
    // A failed start is never tried again in the same run.
    EXPECT_EQ(Start(480), "Steam already initialised\n");
    // A frame and a shutdown must do nothing visible after a failed start. The Start above has
    // already emptied the log, so the check covers these two calls alone.
    Steam_RunFrame();
    Steam_Shutdown();
    EXPECT_EQ(Log(), "");
}

// The value of each family while no client runs.
TEST_F(SteamClient, EveryBuiltinGivesItsNotStartedValue) {
    Start(480);
    // With a running client the built-ins would give live values and the table below would not
    // apply, so the test stops here.
    ASSERT_FALSE(Steam_IsInitialised());
    struct Case {
        const char* name;
        int argc;
        const char* expected;  // the value as ValueText gives it; "undefined" for none
    };
    // The texts keep kinds apart: "i64:-1" is a 64-bit integer while "-1" is what a plain number
    // prints as, and an empty text is an empty string, not a missing result.
    static const Case kCases[] = {
        {"steam_stats_ready", 0, "-1"},
        {"steam_set_achievement", 1, "-1"},
        {"steam_get_stat_int", 1, "-1"},
        {"steam_reset_all_stats", 0, "undefined"},
        {"steam_create_leaderboard", 3, "-1"},
        {"steam_upload_score", 2, "-1"},
        {"steam_download_scores", 3, "-1"},
        {"steam_file_write", 3, "-1"},
        {"steam_file_read", 1, ""},
        {"steam_file_share", 1, "-1"},
        {"steam_activate_overlay", 1, "-1"},
        {"steam_activate_overlay_browser", 1, "0"},
        {"steam_activate_overlay_user", 2, "0"},
        {"steam_activate_overlay_store", 1, "0"},
        {"steam_get_persona_name", 0, ""},
        {"steam_get_user_persona_name", 1, "0"},
        {"steam_get_user_steam_id", 0, "i64:-1"},
        {"steam_get_app_id", 0, "-1"},
        {"steam_current_game_language", 1, ""},
        {"steam_is_screenshot_requested", 0, "-1"},
        {"steam_send_screenshot", 3, "-1"},
        {"steam_ugc_create_item", 2, "-1"},
        {"steam_ugc_start_item_update", 2, "undefined"},
        {"steam_ugc_create_query_user_ex", 7, "i64:-1"},
        {"steam_ugc_create_query_all", 3, "i64:-1"},
        {"steam_ugc_download", 2, "-1"},
    };
    for (const Case& c : kCases) {
        // Seven values cover the longest row, steam_ugc_create_query_user_ex; shorter rows pass
        // the same array and a smaller count. A row with more arguments needs both arrays and the
        // loop bound raised.
        Val args[7] = {Val("a"), Val(1), Val(2), Val(3), Val(4), Val(5), Val(6)};
        ScriptValue* pointers[7];
        for (int k = 0; k < 7; ++k) pointers[k] = &args[k].v;
        Val result;
        // The call goes by index with an explicit count because the number of arguments changes
        // from row to row at run time.
        Builtin_CallByIndex(nullptr, nullptr, &result.v, c.argc, fntest::IndexOf(c.name), pointers);
        // Undefined is picked out first, since ValueText would send it to its default branch and
        // print it as a number.
        const std::string got = result.kind() == VALUE_UNDEFINED ? "undefined" : ValueText(result.v);
        EXPECT_EQ(got, c.expected) << c.name;
    }
    // The first argument is text in each call, even where a built-in might want a number, and that
    // must not raise a script error either.
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(SteamClient, StartWithTheLibraryGetsTheInterfacesAndStartsEachFeature) {
    InstallFake();
    const std::string log = Start(480);
    // The whole log is compared, so the order in which the features start is fixed too. The
    // message ending in "true" has no line break, which is why the next "Steam_Init" runs on in
    // the same line.
    EXPECT_EQ(log, "steamfile:" + folders.game + "/steam_appid.txt\n" +
                       "Steam_Init\n"
                       "Steam - SteamAPI_InitSafe\n"
                       "Steam - SteamClient()->SetWarningMessageHook()\n"
                       "Steam - Steam_UserStats_Init()\n"
                       "Steam - Steam_RemoteStorage_Init()\n"
                       "Steam - Steam_Screenshots_Init()\n"
                       "Steam - Steam_Friends_Init()\n"
                       "Steam - Steam_UGC_Init()\n"
                       "Logged in steam user id 1111\n"
                       "Found 0 subscribed items\n"
                       "g_bSteamInitialised being set to trueSteam_Init\n"
                       "LoadSteamLib and _steamInit both ok\n");
    EXPECT_TRUE(Steam_IsInitialised());
    EXPECT_EQ(Call("steam_initialised").real(), 1.0);
    // Vectors compare element by element, so both the version in each name and the order of the
    // requests count.
    const std::vector<std::string> order = {
        "SteamUser018", "SteamFriends015", "SteamUtils007", "SteamMatchMaking009",
        "SteamMatchMakingServers002", "STEAMUSERSTATS_INTERFACE_VERSION011", "STEAMAPPS_INTERFACE_VERSION007",
        "SteamNetworking005", "STEAMREMOTESTORAGE_INTERFACE_VERSION013", "STEAMSCREENSHOTS_INTERFACE_VERSION002",
        "STEAMHTTP_INTERFACE_VERSION002", "STEAMUNIFIEDMESSAGES_INTERFACE_VERSION001", "SteamController003",
        "STEAMUGC_INTERFACE_VERSION007", "STEAMAPPLIST_INTERFACE_VERSION001", "STEAMMUSIC_INTERFACE_VERSION001",
        "STEAMMUSICREMOTE_INTERFACE_VERSION001", "STEAMHTMLSURFACE_INTERFACE_VERSION_003",
        "STEAMINVENTORY_INTERFACE_V001", "STEAMVIDEO_INTERFACE_V001"};
    EXPECT_EQ(fake->interfacesAsked, order);
    EXPECT_TRUE(fake->warningHookSet);
    EXPECT_TRUE(fake->screenshotsHooked);
    // The start asks for the statistics once; no frame has run yet, so their answer is still to
    // come.
    EXPECT_EQ(fake->requestStatsCalls, 1);
    // A second start after a success gives the same single line as one after a failure.
    EXPECT_EQ(Start(480), "Steam already initialised\n");
}

TEST_F(SteamClient, ANegativeIdWritesNoFileAndStartsAsAPositiveOne) {
    InstallFake();
    const std::string log = Start(-480);
    // The log must open with this text, so no "steamfile:" line comes before it, and the id of
    // -480 is shown as 480.
    EXPECT_EQ(log.rfind("Steam being initialised with appId 480\nSteam_Init\n", 0), 0u) << log;
    EXPECT_TRUE(Steam_IsInitialised());
    EXPECT_FALSE(File_Exists((folders.game + "/steam_appid.txt").c_str()));
}

TEST_F(SteamClient, AClientThatRefusesToStartIsLoggedAndUnloaded) {
    InstallFake();
    // This has to stand between the two calls: InstallFake resets the fake's state, and Start
    // makes the call that reads the flag.
    fake->initSafeResult = false;
    const std::string log = Start(480);
    // Searched for, not compared whole, because the line about the id file comes before it. The
    // reason is logged twice: once by the failing step and once in the final message.
    EXPECT_NE(log.find("Steam_Init\nSteam - SteamAPI_InitSafe\nSteamAPI_InitSafe() failed\nSteam_Init\n"
                       "SteamInit failed: Steam must be running to play this game (SteamAPI_InitSafe() failed)\n"),
              std::string::npos)
        << log;
    EXPECT_FALSE(Steam_IsInitialised());
    EXPECT_TRUE(fake->callbacks.empty());
    // -1 means no client is running; a client that runs but still waits for its statistics gives
    // 0.
    EXPECT_EQ(Call("steam_stats_ready").real(), -1.0);
}

TEST_F(SteamClient, ALibraryMissingAnEntryPointFailsTheLoad) {
    // This build still offers FakeSteam_Control, which InstallFake needs, but lacks one function
    // the client looks up by name.
    InstallFake(SKARROW_FAKE_STEAM_INCOMPLETE);
    const std::string log = Start(480);
    EXPECT_NE(log.find("Steam_Init\nERROR: Failed to find function SteamAPI_UnregisterCallResult error 0\n"
                       "Failed LoadSteamLib() call: Failed to find steam api functions\n"
                       "SteamInit failed: Failed to find steam api functions\n"),
              std::string::npos)
        << log;
    EXPECT_FALSE(Steam_IsInitialised());
    // The lookup fails before the client's own start function is reached, so its counter stays at
    // 0.
    EXPECT_EQ(fake->initSafeCalls, 0);
}

TEST_F(SteamClient, ShutdownUnregistersEveryCallbackAndUnloads) {
    StartReady();
    // Checked before the shutdown so that the empty list afterwards proves something was removed.
    EXPECT_FALSE(fake->callbacks.empty());
    // Calls still waiting for their results hold registrations too.
    Call("steam_upload_score", "board", 5);
    Call("steam_file_write", "f", "x", 1);
    Call("steam_file_share", "f");
    Call("steam_ugc_create_item", 480, 0);
    // Results are handed over only in a frame, and none runs after these calls, so their
    // registrations are still pending when the shutdown comes.
    EXPECT_FALSE(fake->callResults.empty());
    // Throws away what the calls above logged, leaving only the shutdown's own line for the
    // comparison.
    Log();
    Steam_Shutdown();
    EXPECT_EQ(Log(), "Steam_Shutdown\n");
    // The fixture holds its own dlopen handle on the library, so the fake's state can still be
    // read after the client has let go of its handle.
    EXPECT_TRUE(fake->callbacks.empty());
    EXPECT_TRUE(fake->callResults.empty());
    EXPECT_EQ(fake->shutdownCalls, 1);
    EXPECT_FALSE(Steam_IsInitialised());
    EXPECT_EQ(Call("steam_initialised").real(), 0.0);
}

TEST_F(SteamClient, ResultsArriveOnlyInTheFrameAndTheirEventsInTheNextDrain) {
    // StartReady would not do here, because it already runs the frame whose effect is being
    // tested.
    InstallFake();
    Start(480);
    // The value goes from 0 to 1 across a single frame: the request was made at the start, but its
    // answer is taken in only by Steam_RunFrame.
    EXPECT_EQ(Call("steam_stats_ready").real(), 0.0);
    EXPECT_EQ(Frame(), "Received stats and achievements from Steam\n");
    EXPECT_EQ(Call("steam_stats_ready").real(), 1.0);
}

}  // namespace
