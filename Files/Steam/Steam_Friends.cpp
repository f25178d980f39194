// The overlay, the screenshot key, and who the player is and which language the storefront runs
// in. The game draws and saves a picture when the client asks for one, then hands the file over.
#include <cstring>
#include <string>

#include "Files/Code/Code_Function.h"
#include "Files/DS/DS_Async.h"
#include "Files/DS/DS_Containers.h"
#include "Files/Steam/Steam_Internal.h"
#include "Files/Steam/Steam_Queries.h"
#include "Files/Support/LoadSave.h"

namespace {

// Remembers whether the overlay is open, so that a script can poll it between notices. The flag is
// declared before the callback member: members are built in that order, so the flag is set before
// a notice can arrive.
class CSteamFriendsCallbacks {
public:
    void OnOverlay(GameOverlayActivated_t* r) {
        active = r->active != 0;
        Steam_Log("%s", active ? "Steam overlay now active\n" : "Steam overlay now inactive\n");
    }
    bool active = false;
    CCallback<CSteamFriendsCallbacks, GameOverlayActivated_t> overlay{this, &CSteamFriendsCallbacks::OnOverlay};
};
CSteamFriendsCallbacks* g_friends = nullptr;

class ScreenshotCallbacks {
public:
    // Only a flag is kept, so several requests that arrive before the script polls count as one.
    void OnRequested(ScreenshotRequested_t*) { requested = true; }
    bool requested = false;
    CCallback<ScreenshotCallbacks, ScreenshotRequested_t> request{this, &ScreenshotCallbacks::OnRequested};
};
ScreenshotCallbacks* g_screenshots = nullptr;

ISteamFriendsApi* Friends() {
    SteamInterfaces* i = Steam_Interfaces();
    return i ? i->friends : nullptr;
}

// The not-started value; true when the built-in has answered with it.
bool NotRunning(ScriptValue* result, double value) {
    // Once this has answered false, the caller may go on to use the interfaces; each caller picks
    // the value that a script gets when the client is not running.
    if (Steam_IsInitialised()) return false;
    Value_MakeReal(result, value);
    return true;
}

// Answers -1 when the client is not running, 0 for an index outside the table or a missing friends
// interface, and 1 when the request was passed on. Index 5, for example, opens "Achievements".
STEAM_FN(F_ActivateOverlay) {
    if (NotRunning(result, -1.0)) return;
    static const char* const kDialogs[] = {"Friends",  "Community",         "Players",
                                           "Settings", "OfficialGameGroup", "Achievements"};
    const int32_t index = Arg_Int32(args, 0);
    // Must come before the table is read: the index is the script's own number, and the table has
    // entries for 0 to 5 only.
    if (index < 0 || index > 5 || !Friends()) return Value_MakeReal(result, 0.0);
    Friends()->ActivateGameOverlay(kDialogs[index]);
    Value_MakeReal(result, 1.0);
}

STEAM_FN(F_ActivateOverlayBrowser) {
    if (NotRunning(result, 0.0)) return;
    if (Friends()) Friends()->ActivateGameOverlayToWebPage(Steam_ArgText(args, 0));
    Value_MakeReal(result, 1.0);
}

STEAM_FN(F_ActivateOverlayUser) {
    if (NotRunning(result, 0.0)) return;
    // The user id is read as a 64-bit integer because these ids exceed 2^53, beyond which a real
    // number cannot hold every integer exactly.
    if (Friends()) Friends()->ActivateGameOverlayToUser(Steam_ArgText(args, 0), uint64_t(Arg_Int64(args, 1)));
    Value_MakeReal(result, 1.0);
}

STEAM_FN(F_ActivateOverlayStore) {
    if (NotRunning(result, 0.0)) return;
    if (Friends()) Friends()->ActivateGameOverlayToStore(Arg_UInt32(args, 0), 0);
    Value_MakeReal(result, 1.0);
}

STEAM_FN(F_IsOverlayEnabled) {
    if (NotRunning(result, -1.0)) return;
    ISteamUtilsApi* utils = Steam_Interfaces()->utils;
    Value_MakeReal(result, utils && utils->IsOverlayEnabled() ? 1.0 : 0.0);
}

STEAM_FN(F_IsOverlayActivated) {
    if (NotRunning(result, -1.0)) return;
    Value_MakeReal(result, g_friends && g_friends->active ? 1.0 : 0.0);
}

STEAM_FN(F_GetPersonaName) {
    if (!Steam_IsInitialised()) return Value_MakeString(result, "");
    const char* name = Friends() ? Friends()->GetPersonaName() : "Unknown";
    Value_MakeString(result, name ? name : "");
}

// When the name is already known, it is still delivered through a posted event, and the returned
// id lets the script match the event with its request.
STEAM_FN(F_GetUserPersonaName) {
    if (NotRunning(result, 0.0)) return;
    const uint64_t user = uint64_t(Arg_Int64(args, 0));
    ISteamFriendsApi* friends = Friends();
    if (!friends || friends->RequestUserInformation(user, true)) {
        // The name must be fetched first: the id is used up, and no event follows for it.
        return Value_MakeReal(result, double(Async_TakeNextId()));
    }
    const char* name = friends->GetFriendPersonaName(user);
    const int32_t id = Async_TakeNextId();
    const DsMapPair pairs[] = {
        {"id", double(id), nullptr},
        {"event_type", 0.0, "user_persona_name"},
        {"persona_name", 0.0, name ? name : ""},
    };
    const int32_t map = DsMap_CreateFromPairs(3, pairs);
    // Added apart from the pairs because their numbers are doubles, which would round a 64-bit
    // user id.
    DsMap_AddInt64(map, "steamid", int64_t(user));
    Async_PostMapEvent(map, kAsyncStorefront);
    Value_MakeReal(result, double(id));
}

STEAM_FN(F_IsUserLoggedOn) {
    if (!NotRunning(result, -1.0)) Value_MakeReal(result, Steam_IsUserLoggedOn());
}

STEAM_FN(F_GetUserSteamId) {
    // Uses a 64-bit integer for both the id and the -1, so the script sees the same kind of value
    // either way.
    Steam_MakeInt64(result, Steam_IsInitialised() ? int64_t(Steam_GetUserSteamId()) : -1);
}

STEAM_FN(F_GetUserAccountId) {
    if (!NotRunning(result, -1.0)) Value_MakeReal(result, Steam_GetUserAccountId());
}

STEAM_FN(F_GetAppId) {
    if (!NotRunning(result, -1.0)) Value_MakeReal(result, Steam_GetAppId());
}

STEAM_FN(F_CurrentGameLanguage) {
    Value_MakeString(result, Steam_IsInitialised() ? Steam_GetCurrentGameLanguage() : "");
}

STEAM_FN(F_AvailableLanguages) {
    Value_MakeString(result, Steam_IsInitialised() ? Steam_GetAvailableGameLanguages() : "");
}

STEAM_FN(F_IsScreenshotRequested) {
    if (NotRunning(result, -1.0)) return;
    const bool requested = g_screenshots && g_screenshots->requested;
    // Reading clears the request, so one press of the key gives 1 once and 0 on the next poll.
    if (requested) g_screenshots->requested = false;
    Value_MakeReal(result, requested ? 1.0 : 0.0);
}

STEAM_FN(F_SendScreenshot) {
    if (NotRunning(result, -1.0)) return;
    const char* file = Steam_ArgText(args, 0);
    std::string path;
    // The save area is tried first, so a saved picture hides a bundled file of the same name. If
    // neither has the file, path stays empty and the call fails below.
    if (LoadSave_SaveFileExists(file))
        path = save_path_resolve(file);
    else if (LoadSave_BundleFileExists(file))
        path = bundle_path_resolve(file);
    ISteamScreenshotsApi* screenshots = Steam_Interfaces()->screenshots;
    if (path.empty() || !screenshots) {
        Steam_Log("steam_send_screenshot: failed to find file %s\n", file);
        return Value_MakeReal(result, -1.0);
    }
    const ScreenshotHandle handle =
        screenshots->AddScreenshotToLibrary(path.c_str(), nullptr, Arg_Int32(args, 1), Arg_Int32(args, 2));
    // Any 32-bit handle fits a double exactly, and as it is unsigned it cannot be mistaken for the
    // -1 of a failure.
    Value_MakeReal(result, double(uint32_t(handle)));
}

}  // namespace

void Steam_Screenshots_Init() {
    g_screenshots = new ScreenshotCallbacks;
    // The hook comes after the callback object exists, so that a request has a listener from the
    // moment the client starts sending them.
    if (ISteamScreenshotsApi* s = Steam_Interfaces() ? Steam_Interfaces()->screenshots : nullptr) s->HookScreenshots(true);
}

void Steam_Friends_Init() { g_friends = new CSteamFriendsCallbacks; }

void Steam_Screenshots_Shutdown() {
    // Deleting the object unregisters its callback through the loaded entry points, so this has to
    // run while the library is still loaded. The null set afterwards makes a later poll answer 0.
    delete g_screenshots;
    g_screenshots = nullptr;
}

void Steam_Friends_Shutdown() {
    delete g_friends;
    g_friends = nullptr;
}

void Steam_RegisterFriendsBuiltins() {
    static const BuiltinRow kRows[] = {
        {"steam_activate_overlay", F_ActivateOverlay, 1},
        {"steam_activate_overlay_browser", F_ActivateOverlayBrowser, 1},
        {"steam_activate_overlay_user", F_ActivateOverlayUser, 2},
        {"steam_activate_overlay_store", F_ActivateOverlayStore, 1},
        {"steam_is_overlay_enabled", F_IsOverlayEnabled, 0},
        {"steam_is_overlay_activated", F_IsOverlayActivated, 0},
        {"steam_get_persona_name", F_GetPersonaName, 0},
        {"steam_get_user_persona_name", F_GetUserPersonaName, 1},
        {"steam_is_user_logged_on", F_IsUserLoggedOn, 0},
        {"steam_get_user_steam_id", F_GetUserSteamId, 0},
        {"steam_get_user_account_id", F_GetUserAccountId, 0},
        {"steam_get_app_id", F_GetAppId, 0},
        {"steam_current_game_language", F_CurrentGameLanguage, 1},
        {"steam_available_languages", F_AvailableLanguages, 1},
        {"steam_is_screenshot_requested", F_IsScreenshotRequested, 0},
        {"steam_send_screenshot", F_SendScreenshot, 3},
    };
    Code_Function_RegisterRows(kRows, 0);
}
