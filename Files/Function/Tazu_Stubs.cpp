// Services of other platforms that this one lacks: advertising, clickable banners, shop ratings,
// a social network, phone start tiles, console users and networks, matchmaking and video. Each
// built-in keeps the checks its platform form makes and gives a fixed answer, so that scripts
// written for several platforms run unchanged.
#include "Files/Base/Console.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Function/Tazu_Functions.h"

namespace {

// Shared by the plain tile built-ins, the wide content and the image cycle, so that they print the
// same line. It carries its own line break, and so must every complaint text that is printed in
// its place.
const char kNotSupported[] = "Windows Phone functionality not supported on this platform\n";

// False (after the error) for an advertising slot outside 0..4.
bool SlotOk(ScriptValue* args, int n) {
    // The position is a parameter because the slot is not in the same place in every call:
    // F_AdsDisable and F_AdsGetDisplaySize have it first, F_AdsMove has it third.
    const int32_t slot = Arg_Int32(args, n);
    // Five slots are accepted. Slot 4 passes, while 5 and -1 both take the error path.
    if (slot < 0 || slot > 4) {
        Error_ShowAction("Illegal advertising slot number", false);
        // Only F_AdsGetDisplaySize uses this answer, to decide whether it writes a result. The
        // other two callers want just the error report.
        return false;
    }
    return true;
}

// The phone tiles' common test: one string argument gives the not-supported line, anything
// else the tile's own complaint.
void TileLine(ScriptValue* result, int argc, ScriptValue* args, const char* complaint) {
    // The count is tested first, so args[0] is read only when there is exactly one argument. A
    // call with the text "Score" prints the not-supported line, and one with the number 5 prints
    // the complaint. Both texts go through "%s", so a percent sign in them would be printed as it
    // stands and not taken as a format.
    if (argc == 1 && Value_Kind(&args[0]) == VALUE_STRING)
        Console_Main().Output("%s", kNotSupported);
    else
        Console_Main().Output("%s", complaint);
    // Both branches end here, so a script gets 0 whether its argument was right or wrong. The
    // difference shows only on the console, and no runtime error is raised, unlike in
    // F_TileCycleImages.
    Value_MakeReal(result, 0.0);
}

}  // namespace

// Touches neither the arguments nor the result, which is why one body can serve rows of 0 to 8
// arguments. The script sees whatever the result slot held before the call, so use F_StubZero
// where a number must come back.
TAZU_FN(F_StubNothing) {}
// For calls whose scripts expect a number. The availability queries answer 0, the same value
// Tazu_Input.cpp uses for false, so a script that asks before it shows an advert takes its "not
// available" path.
TAZU_FN(F_StubZero) { Value_MakeReal(result, 0.0); }
// The user id and the access token are text, so the answer must be of the string kind; a real here
// would change the type that the calling script has to handle.
TAZU_FN(F_StubEmptyText) { Value_MakeString(result, ""); }
// Used for facebook_status alone. The state is a word, not a number, and it stays the same after
// facebook_login, because that call is a stub as well and no state is kept between them.
TAZU_FN(F_StubIdle) { Value_MakeString(result, "IDLE"); }
// Answers -1 where F_StubZero answers 0, so the two are not interchangeable for a script that
// compares the result with a number. Since the arguments are never read, the same body fits rows
// of 0 to 4 arguments and those registered with -1.
TAZU_FN(F_ConsoleStub) { Value_MakeReal(result, -1.0); }

// The answer of the check is dropped on purpose: there is no advert to disable, so the only effect
// is the error for a bad slot. The result is not written in either case.
TAZU_FN(F_AdsDisable) { SlotOk(args, 0); }
// Index 2 is the last of the three arguments in the ads_move row. The first two are not looked at,
// so only the slot can cause an error.
TAZU_FN(F_AdsMove) { SlotOk(args, 2); }
// Serves both the width and the height row, as the size is zero in both directions.
TAZU_FN(F_AdsGetDisplaySize) {
    // A bad slot leaves the result unwritten, so a script can receive 0 only for slots 0 to 4.
    if (SlotOk(args, 0)) Value_MakeReal(result, 0.0);
}

// Makes one complete built-in for each tile call. They need separate bodies because a built-in is
// not told the name it was called by, and each complaint names its own script function. The macro
// is undefined again after the last use, which keeps its short name out of the rest of the code.
#define TILE(fn, text) \
    TAZU_FN(fn) { TileLine(result, argc, args, text); }
// Each text repeats the script name found in the registration table below. The two are not linked
// by the compiler, so a renamed row needs its text changed by hand.
TILE(F_TileTitle, "incorrect arguments to winphone_tile_title( title )\n")
TILE(F_TileBackTitle, "incorrect arguments to winphone_tile_back_title( title )\n")
TILE(F_TileBackContent, "incorrect arguments to winphone_tile_back_content( content )\n")
TILE(F_TileBackContentWide, "incorrect arguments to winphone_tile_back_content_wide( content )\n")
TILE(F_TileFrontImage, "incorrect arguments to winphone_tile_front_image( filename )\n")
TILE(F_TileFrontImageSmall, "incorrect arguments to winphone_tile_front_image_small( filename )\n")
TILE(F_TileFrontImageWide, "incorrect arguments to winphone_tile_front_image_wide( filename )\n")
TILE(F_TileBackImage, "incorrect arguments to winphone_tile_back_image( filename )\n")
TILE(F_TileBackImageWide, "incorrect arguments to winphone_tile_back_image_wide( filename )\n")
TILE(F_TileIconImage, "incorrect arguments to winphone_tile_icon_image( filename )\n")
TILE(F_TileSmallIconImage, "incorrect arguments to winphone_tile_small_icon_image( filename )\n")
TILE(F_TileSmallBackgroundImage, "incorrect arguments to winphone_tile_small_background_image( filename )\n")
#undef TILE

// These leave their result undefined.
TAZU_FN(F_TileNotSupported) { Console_Main().Output("%s", kNotSupported); }
// Differs from F_TileNotSupported in writing a 0 result. Its row declares two arguments, but
// neither the count nor their kinds are tested, so there is no complaint text for it.
TAZU_FN(F_TileWideContent) {
    Console_Main().Output("%s", kNotSupported);
    Value_MakeReal(result, 0.0);
}
TAZU_FN(F_TileCycleImages) {
    // Written before the checks so that the early return and the error path both leave 0 behind.
    Value_MakeReal(result, 0.0);
    // The row is registered with -1, so the count is judged here. The lower bound comes first and
    // guards the read of args[0] when a script passes nothing. Only the first argument's kind is
    // tested: a string followed by two numbers still counts as a proper call, while ten strings do
    // not.
    if (argc >= 1 && argc <= 9 && Value_Kind(&args[0]) == VALUE_STRING) {
        Console_Main().Output("%s", kNotSupported);
        return;
    }
    // Reached for no arguments, for more than nine, and for a first argument that is not a string.
    Console_Main().Output(
        "incorrect arguments to winphone_tile_cycle_images( filename1, filename2, ... up to filename9 )\n");
    // This is the one tile built-in that raises a runtime error in addition to its console line;
    // the others only print.
    Error_ShowAction("Illegal argument count", false);
}

// Ties the script names to the few shared bodies above. To give a service a real answer, point its
// row at a new body; changing a shared body changes every row that uses it. F_ConsoleStub, for
// instance, stands behind the console, matchmaking and video rows alike.
void Tazu_RegisterStubFunctions() {
    // The columns are script name, body, argument count and console flag. A count of -1 goes with
    // bodies that either test argc themselves, as F_TileCycleImages does, or ignore their
    // arguments, as F_ConsoleStub does. The flag is 0 down to the image cycle row and 1 from the
    // first F_ConsoleStub row to the end. A new row must keep its count in step with the highest
    // index its body reads: ads_move needs 3 because its body reads args[2].
    static const TazuRow kRows[] = {
        {"Tazu_EnableAds", F_StubNothing, 5, 0},
        {"Tazu_DisableAds", F_StubNothing, 0, 0},
        {"ads_enable", F_StubNothing, 3, 0},
        {"ads_disable", F_AdsDisable, 1, 0},
        {"ads_move", F_AdsMove, 3, 0},
        {"ads_get_display_width", F_AdsGetDisplaySize, 1, 0},
        {"ads_get_display_height", F_AdsGetDisplaySize, 1, 0},
        {"ads_setup", F_StubNothing, 2, 0},
        {"ads_set_reward_callback", F_StubNothing, 1, 0},
        {"ads_event", F_StubNothing, 1, 0},
        {"ads_event_preload", F_StubNothing, 1, 0},
        {"ads_interstitial_available", F_StubZero, 0, 0},
        {"ads_interstitial_display", F_StubZero, 0, 0},
        {"ads_engagement_available", F_StubZero, 1, 0},
        {"ads_engagement_active", F_StubZero, 1, 0},
        {"ads_engagement_launch", F_StubNothing, 1, 0},
        {"clickable_add", F_StubNothing, 6, 0},
        {"clickable_add_ext", F_StubNothing, 8, 0},
        {"clickable_change", F_StubNothing, 4, 0},
        {"clickable_change_ext", F_StubNothing, 5, 0},
        {"clickable_delete", F_StubNothing, 1, 0},
        {"clickable_exists", F_StubNothing, 1, 0},
        {"clickable_set_style", F_StubNothing, 2, 0},
        {"shop_leave_rating", F_StubNothing, 4, 0},
        {"Tazu_GetSessionKey", F_StubZero, 0, 0},
        {"facebook_init", F_StubZero, 0, 0},
        {"facebook_logout", F_StubZero, 0, 0},
        {"facebook_login", F_StubZero, 2, 0},
        {"facebook_status", F_StubIdle, 0, 0},
        {"facebook_graph_request", F_StubZero, 4, 0},
        {"facebook_dialog", F_StubZero, 3, 0},
        {"facebook_launch_offerwall", F_StubZero, 1, 0},
        {"facebook_post_message", F_StubZero, 7, 0},
        {"facebook_send_invite", F_StubZero, 5, 0},
        {"facebook_user_id", F_StubEmptyText, 0, 0},
        {"facebook_accesstoken", F_StubEmptyText, 0, 0},
        {"facebook_check_permission", F_StubZero, 1, 0},
        {"facebook_request_read_permissions", F_StubZero, 1, 0},
        {"facebook_request_publish_permissions", F_StubZero, 1, 0},
        {"winphone_tile_title", F_TileTitle, 1, 0},
        {"winphone_tile_back_title", F_TileBackTitle, 1, 0},
        {"winphone_tile_back_content", F_TileBackContent, 1, 0},
        {"winphone_tile_back_content_wide", F_TileBackContentWide, 1, 0},
        {"winphone_tile_front_image", F_TileFrontImage, 1, 0},
        {"winphone_tile_front_image_small", F_TileFrontImageSmall, 1, 0},
        {"winphone_tile_front_image_wide", F_TileFrontImageWide, 1, 0},
        {"winphone_tile_back_image", F_TileBackImage, 1, 0},
        {"winphone_tile_back_image_wide", F_TileBackImageWide, 1, 0},
        {"winphone_tile_icon_image", F_TileIconImage, 1, 0},
        {"winphone_tile_small_icon_image", F_TileSmallIconImage, 1, 0},
        {"winphone_tile_small_background_image", F_TileSmallBackgroundImage, 1, 0},
        {"winphone_tile_count", F_TileNotSupported, 1, 0},
        {"winphone_tile_background_color", F_TileNotSupported, 1, 0},
        {"winphone_tile_background_colour", F_TileNotSupported, 1, 0},
        {"winphone_tile_wide_content", F_TileWideContent, 2, 0},
        {"winphone_tile_cycle_images", F_TileCycleImages, -1, 0},
        // The console services: one shared body, all registered apart for console builds.
    {"ps4_share_screenshot_enable", F_ConsoleStub, 1, 1},
    {"ps4_share_video_enable", F_ConsoleStub, 1, 1},
    {"xboxone_get_user_count", F_ConsoleStub, 0, 1},
    {"xboxone_get_user", F_ConsoleStub, 1, 1},
    {"xboxone_get_activating_user", F_ConsoleStub, 1, 1},
    {"xboxone_user_is_active", F_ConsoleStub, 1, 1},
    {"xboxone_user_is_guest", F_ConsoleStub, 1, 1},
    {"xboxone_user_is_signed_in", F_ConsoleStub, 1, 1},
    {"xboxone_user_is_remote", F_ConsoleStub, 1, 1},
    {"xboxone_gamedisplayname_for_user", F_ConsoleStub, 1, 1},
    {"xboxone_appdisplayname_for_user", F_ConsoleStub, 1, 1},
    {"xboxone_user_id_for_user", F_ConsoleStub, 1, 1},
    {"xboxone_agegroup_for_user", F_ConsoleStub, 1, 1},
    {"xboxone_gamerscore_for_user", F_ConsoleStub, 1, 1},
    {"xboxone_reputation_for_user", F_ConsoleStub, 1, 1},
    {"xboxone_user_for_pad", F_ConsoleStub, 1, 1},
    {"xboxone_pad_count_for_user", F_ConsoleStub, 1, 1},
    {"xboxone_pad_for_user", F_ConsoleStub, 2, 1},
    {"xboxone_sponsor_for_user", F_ConsoleStub, 2, 1},
    {"xboxone_show_account_picker", F_ConsoleStub, 2, 1},
    {"xboxone_sprite_add_from_gamerpicture", F_ConsoleStub, 4, 1},
    {"xboxone_show_profile_card_for_user", F_ConsoleStub, 2, 1},
    {"xboxone_generate_player_session_id", F_ConsoleStub, 0, 1},
    {"xboxone_set_savedata_user", F_ConsoleStub, 1, 1},
    {"xboxone_get_savedata_user", F_ConsoleStub, 0, 1},
    {"xboxone_get_file_error", F_ConsoleStub, 0, 1},
    {"xboxone_was_terminated", F_ConsoleStub, 0, 1},
    {"xboxone_is_suspending", F_ConsoleStub, 0, 1},
    {"xboxone_is_constrained", F_ConsoleStub, 0, 1},
    {"xboxone_suspend", F_ConsoleStub, 0, 1},
    {"xboxone_show_help", F_ConsoleStub, 1, 1},
    {"xboxone_check_privilege", F_ConsoleStub, 3, 1},
    {"xboxone_fire_event", F_ConsoleStub, -1, 1},
    {"xboxone_get_stats_for_user", F_ConsoleStub, -1, 1},
    {"xboxone_stats_setup", F_ConsoleStub, 2, 1},
    {"xboxone_set_rich_presence", F_ConsoleStub, 3, 1},
    {"xboxone_matchmaking_create", F_ConsoleStub, 4, 1},
    {"xboxone_matchmaking_find", F_ConsoleStub, 3, 1},
    {"xboxone_matchmaking_start", F_ConsoleStub, 1, 1},
    {"xboxone_matchmaking_stop", F_ConsoleStub, 1, 1},
    {"xboxone_matchmaking_session_get_users", F_ConsoleStub, 1, 1},
    {"xboxone_matchmaking_session_leave", F_ConsoleStub, 1, 1},
    {"xboxone_matchmaking_send_invites", F_ConsoleStub, 3, 1},
    {"xboxone_matchmaking_set_joinable_session", F_ConsoleStub, 2, 1},
    {"xboxone_matchmaking_join_invite", F_ConsoleStub, 4, 1},
    {"xboxone_chat_add_user_to_channel", F_ConsoleStub, 2, 1},
    {"xboxone_chat_remove_user_from_channel", F_ConsoleStub, 2, 1},
    {"xboxone_chat_set_muted", F_ConsoleStub, 1, 1},
    {"xboxone_set_service_configuration_id", F_ConsoleStub, 1, 1},
    {"xboxone_read_player_leaderboard", F_ConsoleStub, 4, 1},
    {"xboxlive_get_user_count", F_ConsoleStub, 0, 1},
    {"xboxlive_get_user", F_ConsoleStub, 1, 1},
    {"xboxlive_get_activating_user", F_ConsoleStub, 1, 1},
    {"xboxlive_user_is_active", F_ConsoleStub, 1, 1},
    {"xboxlive_user_is_guest", F_ConsoleStub, 1, 1},
    {"xboxlive_user_is_signed_in", F_ConsoleStub, 1, 1},
    {"xboxlive_user_is_signing_in", F_ConsoleStub, 1, 1},
    {"xboxlive_user_is_remote", F_ConsoleStub, 1, 1},
    {"xboxlive_gamedisplayname_for_user", F_ConsoleStub, 1, 1},
    {"xboxlive_appdisplayname_for_user", F_ConsoleStub, 1, 1},
    {"xboxlive_gamertag_for_user", F_ConsoleStub, -1, 1},
    {"xboxlive_user_id_for_user", F_ConsoleStub, 1, 1},
    {"xboxlive_agegroup_for_user", F_ConsoleStub, 1, 1},
    {"xboxlive_gamerscore_for_user", F_ConsoleStub, 1, 1},
    {"xboxlive_reputation_for_user", F_ConsoleStub, 1, 1},
    {"xboxlive_user_for_pad", F_ConsoleStub, 1, 1},
    {"xboxlive_pad_count_for_user", F_ConsoleStub, 1, 1},
    {"xboxlive_pad_for_user", F_ConsoleStub, 2, 1},
    {"xboxlive_sponsor_for_user", F_ConsoleStub, 2, 1},
    {"xboxlive_show_account_picker", F_ConsoleStub, 2, 1},
    {"xboxlive_sprite_add_from_gamerpicture", F_ConsoleStub, 4, 1},
    {"xboxlive_show_profile_card_for_user", F_ConsoleStub, 2, 1},
    {"xboxlive_generate_player_session_id", F_ConsoleStub, 0, 1},
    {"xboxlive_read_player_leaderboard", F_ConsoleStub, 4, 1},
    {"xboxlive_set_savedata_user", F_ConsoleStub, 1, 1},
    {"xboxlive_get_savedata_user", F_ConsoleStub, 0, 1},
    {"xboxlive_get_file_error", F_ConsoleStub, 0, 1},
    {"xboxlive_fire_event", F_ConsoleStub, -1, 1},
    {"xboxlive_get_stats_for_user", F_ConsoleStub, -1, 1},
    {"xboxlive_stats_setup", F_ConsoleStub, 2, 1},
    {"xboxlive_set_rich_presence", F_ConsoleStub, 3, 1},
    {"xboxlive_matchmaking_create", F_ConsoleStub, 4, 1},
    {"xboxlive_matchmaking_find", F_ConsoleStub, 3, 1},
    {"xboxlive_matchmaking_start", F_ConsoleStub, 1, 1},
    {"xboxlive_matchmaking_stop", F_ConsoleStub, 1, 1},
    {"xboxlive_matchmaking_session_get_users", F_ConsoleStub, 1, 1},
    {"xboxlive_matchmaking_session_leave", F_ConsoleStub, 1, 1},
    {"xboxlive_matchmaking_send_invites", F_ConsoleStub, 3, 1},
    {"xboxlive_matchmaking_set_joinable_session", F_ConsoleStub, 2, 1},
    {"xboxlive_matchmaking_join_invite", F_ConsoleStub, 4, 1},
    {"xboxlive_chat_add_user_to_channel", F_ConsoleStub, 2, 1},
    {"xboxlive_chat_remove_user_from_channel", F_ConsoleStub, 2, 1},
    {"xboxlive_chat_set_muted", F_ConsoleStub, 2, 1},
    {"xboxlive_set_service_configuration_id", F_ConsoleStub, 1, 1},
    {"uwp_was_terminated", F_ConsoleStub, 0, 1},
    {"uwp_is_suspending", F_ConsoleStub, 0, 1},
    {"uwp_is_constrained", F_ConsoleStub, 0, 1},
    {"uwp_suspend", F_ConsoleStub, 0, 1},
    {"uwp_show_help", F_ConsoleStub, 1, 1},
    {"uwp_check_privilege", F_ConsoleStub, 3, 1},
    {"psn_get_leaderboard_score_range", F_ConsoleStub, 4, 1},
    {"psn_default_user_name", F_ConsoleStub, 0, 1},
    {"psn_name_for_pad", F_ConsoleStub, 1, 1},
    {"psn_unlock_trophy", F_ConsoleStub, 2, 1},
    {"psn_init_np_libs", F_ConsoleStub, 3, 1},
    {"psn_exit_np_libs", F_ConsoleStub, 0, 1},
    {"psn_get_leaderboard_score", F_ConsoleStub, 2, 1},
    {"psn_post_leaderboard_score", F_ConsoleStub, 3, 1},
    {"psn_post_leaderboard_score_comment", F_ConsoleStub, 4, 1},
    {"psn_check_np_availability", F_ConsoleStub, 2, 1},
    {"psn_tick_error_dialog", F_ConsoleStub, 0, 1},
    {"psn_get_friends_scores", F_ConsoleStub, 4, 1},
    {"psn_name_for_user", F_ConsoleStub, 1, 1},
    {"psn_default_user", F_ConsoleStub, 0, 1},
    {"psn_user_for_pad", F_ConsoleStub, 1, 1},
    {"psn_np_commerce_dialog_open", F_ConsoleStub, 3, 1},
    {"psn_np_commerce_dialog_tick", F_ConsoleStub, 0, 1},
    {"psn_set_content_restriction", F_ConsoleStub, 1, 1},
    {"psn_load_modules", F_ConsoleStub, 0, 1},
    {"psn_get_avatar_url", F_ConsoleStub, 1, 1},
    {"psn_get_tus_data", F_ConsoleStub, 2, 1},
    {"psn_set_tus_data", F_ConsoleStub, 4, 1},
    {"psn_get_tus_variable", F_ConsoleStub, 2, 1},
    {"psn_set_tus_variable", F_ConsoleStub, 3, 1},
    {"psn_delete_tus_data", F_ConsoleStub, 2, 1},
    {"psn_content_restriction_add", F_ConsoleStub, 2, 1},
    {"psn_net_check", F_ConsoleStub, 1, 1},
    {"psn_setup_trophies", F_ConsoleStub, 0, 1},
    {"psn_tick", F_ConsoleStub, 0, 1},
    {"psn_init_trophy", F_ConsoleStub, 1, 1},
    {"psn_np_status", F_ConsoleStub, 1, 1},
    {"psn_show_error_dialog", F_ConsoleStub, 1, 1},
    {"psn_check_free_space", F_ConsoleStub, 2, 1},
    {"matchmaking_reset_create_params", F_ConsoleStub, 0, 1},
    {"matchmaking_add_create_param", F_ConsoleStub, 2, 1},
    {"matchmaking_session_create", F_ConsoleStub, 2, 1},
    {"matchmaking_session_get_users", F_ConsoleStub, 1, 1},
    {"matchmaking_session_get_owner", F_ConsoleStub, 1, 1},
    {"matchmaking_session_set_closed", F_ConsoleStub, 1, 1},
    {"matchmaking_session_set_open", F_ConsoleStub, 1, 1},
    {"matchmaking_reset_find_params", F_ConsoleStub, 0, 1},
    {"matchmaking_add_find_param", F_ConsoleStub, 3, 1},
    {"matchmaking_session_find", F_ConsoleStub, 0, 1},
    {"matchmaking_session_join", F_ConsoleStub, 1, 1},
    {"matchmaking_session_leave", F_ConsoleStub, 1, 1},
    {"matchmaking_session_update", F_ConsoleStub, 1, 1},
    {"matchmaking_start", F_ConsoleStub, 2, 1},
    {"matchmaking_stop", F_ConsoleStub, 0, 1},
    {"matchmaking_send_invites", F_ConsoleStub, 3, 1},
    {"matchmaking_tick_invites", F_ConsoleStub, 0, 1},
    {"matchmaking_join_invite", F_ConsoleStub, 1, 1},
    {"video_open", F_ConsoleStub, 1, 1},
    {"video_close", F_ConsoleStub, 0, 1},
    {"video_draw", F_ConsoleStub, 0, 1},
    {"video_set_volume", F_ConsoleStub, 1, 1},
    };
    // The template takes the number of rows from the array's type, so rows can be added or removed
    // without a count to maintain. They are registered from top to bottom, which makes their place
    // in the table part of the module's fixed order.
    Tazu_RegisterRows(kRows);
}
