// The platform families' constants, registered after the built-in ones.
#include "Files/Base/Common.h"
#include "Files/Code/Code_Constant.h"

namespace {

// Numbers the names by position, starting at first, so the order of each list below fixes the
// values scripts see. A name inserted in the middle would shift all those after it.
void Sequence(const char* const* names, int32_t count, int32_t first) {
    for (int32_t i = 0; i < count; ++i) Constant_AddReal(names[i], double(first + i));
}

// N is deduced from the array itself, so a list can grow at its end without a separate count to
// keep in step.
template <int N>
void Sequence(const char* const (&names)[N], int32_t first) {
    Sequence(names, N, first);
}

}  // namespace

void Platform_RegisterConstants() {
    Constant_AddReal("os_unknown", -1);
    Constant_AddReal("os_win32", 0);
    // Two names share the value 0, so a comparison with either gives the same answer.
    Constant_AddReal("os_windows", 0);
    Constant_AddReal("os_macosx", 1);
    // The value 2 has a name only in the old format. The list below starts at 3 in both cases, so
    // leaving this name out moves no other constant.
    if (!Game_IsNewFormat()) Constant_AddReal("os_psp", 2);
    static const char* const kOs[] = {"os_ios",    "os_android", "os_symbian",    "os_linux", "os_winphone",
                                      "os_tizen",  "os_win8native", "os_wiiu",    "os_3ds",   "os_psvita",
                                      "os_bb10",   "os_ps4",     "os_xboxone",    "os_ps3",   "os_xbox360",
                                      "os_uwp",    "os_amazon"};
    // Runs from os_ios at 3 to os_amazon at 19; os_linux, fourth in the list, is 6.
    Sequence(kOs, 3);
    static const char* const kLlvm[] = {"os_llvm_win32",   "os_llvm_macosx",  "os_llvm_psp",
                                        "os_llvm_ios",     "os_llvm_android", "os_llvm_symbian",
                                        "os_llvm_linux",   "os_llvm_winphone"};
    // A range of its own, from 65536 to 65543, well clear of the os_ values above.
    Sequence(kLlvm, 65536);
    Constant_AddReal("device_ios_unknown", -1);
    static const char* const kIos[] = {"device_ios_iphone", "device_ios_iphone_retina", "device_ios_ipad",
                                       "device_ios_ipad_retina", "device_ios_iphone5"};
    // Gives 0 to 4, with the unknown device set apart at -1.
    Sequence(kIos, 0);
    Constant_AddReal("device_emulator", 256);
    // Equal to device_ios_ipad, which is also 2, so the number alone does not tell the two names
    // apart.
    Constant_AddReal("device_tablet", 2);
    Constant_AddReal("browser_not_a_browser", -1);
    static const char* const kBrowser[] = {"browser_unknown", "browser_ie",     "browser_firefox",
                                           "browser_chrome",  "browser_safari", "browser_safari_mobile",
                                           "browser_opera",   "browser_android_default",
                                           "browser_windows_store", "browser_tizen", "browser_ie_mobile"};
    // browser_unknown is 0 and browser_ie_mobile is 10; running outside a browser is the separate
    // value -1 above.
    Sequence(kBrowser, 0);
    static const char* const kChallenge[] = {"of_challenge_win", "of_challenge_lose", "of_challenge_tie"};
    Sequence(kChallenge, 0);
    static const char* const kLeaderboard[] = {"leaderboard_type_number", "leaderboard_type_time_mins_secs"};
    Sequence(kLeaderboard, 0);
    static const char* const kAchievementEvent[] = {
        "achievement_our_info",         "achievement_friends_info",
        "achievement_leaderboard_info", "achievement_achievement_info",
        "achievement_pic_loaded",       "achievement_challenge_completed",
        "achievement_challenge_completed_by_remote", "achievement_challenge_received",
        "achievement_challenge_list_received",       "achievement_challenge_launched"};
    // Ten names, from 1002 to 1011; achievement_pic_loaded, the fifth, is 1006.
    Sequence(kAchievementEvent, 1002);
    static const char* const kFilter[] = {"achievement_filter_all_players", "achievement_filter_friends_only",
                                          "achievement_filter_favorites_only", "achievement_filter_friends_alt"};
    Sequence(kFilter, 0);
    static const char* const kType[] = {"achievement_type_achievement_challenge",
                                        "achievement_type_achievement_score"};
    Sequence(kType, 0);
    Constant_AddReal("asset_unknown", -1);
    static const char* const kAsset[] = {"asset_object", "asset_sprite",   "asset_sound",  "asset_room",
                                         "asset_background", "asset_path", "asset_script", "asset_font",
                                         "asset_timeline"};
    // asset_object is 0 and asset_timeline is 8, so 0 is a real asset type and only -1 means
    // unknown.
    Sequence(kAsset, 0);
    static const char* const kDs[] = {"ds_type_map",   "ds_type_list", "ds_type_stack",
                                      "ds_type_queue", "ds_type_grid", "ds_type_priority"};
    // Starts at 1 rather than 0: ds_type_map is 1 and ds_type_priority is 6.
    Sequence(kDs, 1);
    // The login family of the social-network stubs comes last.
    static const char* const kLogin[] = {"fb_login_default",           "fb_login_fallback_to_webview",
                                         "fb_login_no_fallback_to_webview", "fb_login_forcing_webview",
                                         "fb_login_use_system_account", "fb_login_forcing_safari"};
    // Gives 0 to 5 in list order.
    Sequence(kLogin, 0);
}
