/*
 * Starts, runs and stops the Steam client, which is loaded at run time with dlopen. Steam_Init
 * takes the application id from the game header, opens the library, resolves its entry points,
 * starts the client and fetches its interfaces into the shared g_state; other storefront code
 * reaches them through Steam_Api and Steam_Interfaces. Steam_RunFrame then delivers the client's
 * replies, and Steam_Shutdown undoes the start, closing the library last. A failed start is
 * remembered, so later calls to Steam_Init only log until Steam_Reset.
 */
#include "Files/Steam/Steam_Main.h"
#include "Platform/ModuleState.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Load.h"
#include "Files/Steam/Steam_Internal.h"
#include "Files/Steam/Steam_Queries.h"
#include "Files/Support/LoadSave.h"
#include "Files/Support/Support_Paths.h"

namespace {

// A start ends with either initialised or startFailed set; both stay false when the header names
// no application id.
struct ClientState {
    bool enabled = false;  // the storefront switch ("-steam", the header flag)
    bool initialised = false;
    bool startFailed = false;
    const char* failureMessage = nullptr;
    void* library = nullptr;
    SteamEntryPoints api;
    // Owned here, but the pointers inside belong to the client, and some may be null even after a
    // successful start.
    SteamInterfaces* interfaces = nullptr;
};
ClientState g_state;

void WarningHook(int32_t /*severity*/, const char* text) { Steam_Log("%s", text ? text : ""); }

// The storefront queries of the display and platform built-ins go through these.
bool QueryLoggedOn() { return Steam_UserLoggedOn(); }
uint64_t QuerySteamId() {
    SteamInterfaces* i = Steam_Interfaces();
    return i && i->user ? i->user->GetSteamId() : 0;
}
uint32_t QueryAppId() { return Steam_UtilsAppId(); }
const char* QueryCurrentLanguage() {
    SteamInterfaces* i = Steam_Interfaces();
    return i && i->apps ? i->apps->GetCurrentGameLanguage() : nullptr;
}
const char* QueryAvailableLanguages() {
    SteamInterfaces* i = Steam_Interfaces();
    return i && i->apps ? i->apps->GetAvailableGameLanguages() : nullptr;
}

// The loader reports its failures as text only; the lines keep their error number field, always 0.
constexpr int kLoaderErrorCode = 0;

template <class T>
bool Resolve(void* library, const char* name, T* out) {
    *out = reinterpret_cast<T>(dlsym(library, name));
    if (*out) return true;
    Steam_Log("ERROR: Failed to find function %s error %d\n", name, kLoaderErrorCode);
    return false;
}

// The requested order of the interfaces; the record keeps its own order.
bool AcquireInterfaces(ISteamClientApi* client, HSteamUser user, HSteamPipe pipe, SteamInterfaces* out) {
    // Typed members are reached through their address as void*.
    void** slots[] = {
        reinterpret_cast<void**>(&out->user),          reinterpret_cast<void**>(&out->friends),
        reinterpret_cast<void**>(&out->utils),         &out->matchmaking,
        &out->matchmakingServers,                      reinterpret_cast<void**>(&out->userStats),
        reinterpret_cast<void**>(&out->apps),          &out->networking,
        reinterpret_cast<void**>(&out->remoteStorage), reinterpret_cast<void**>(&out->screenshots),
        &out->http,                                    &out->unifiedMessages,
        &out->controller,                              reinterpret_cast<void**>(&out->ugc),
        &out->appList,                                 &out->music,
        &out->musicRemote,                             &out->htmlSurface,
        &out->inventory,                               &out->video,
    };
    // Entry k here fills slot k above, so an interface added to one list goes at the same position
    // in the other. The string selects the interface layout, so it has to match the type declared
    // for that slot.
    static const char* const kVersions[] = {
        "SteamUser018",
        "SteamFriends015",
        "SteamUtils007",
        "SteamMatchMaking009",
        "SteamMatchMakingServers002",
        "STEAMUSERSTATS_INTERFACE_VERSION011",
        "STEAMAPPS_INTERFACE_VERSION007",
        "SteamNetworking005",
        "STEAMREMOTESTORAGE_INTERFACE_VERSION013",
        "STEAMSCREENSHOTS_INTERFACE_VERSION002",
        "STEAMHTTP_INTERFACE_VERSION002",
        "STEAMUNIFIEDMESSAGES_INTERFACE_VERSION001",
        "SteamController003",
        "STEAMUGC_INTERFACE_VERSION007",
        "STEAMAPPLIST_INTERFACE_VERSION001",
        "STEAMMUSIC_INTERFACE_VERSION001",
        "STEAMMUSICREMOTE_INTERFACE_VERSION001",
        "STEAMHTMLSURFACE_INTERFACE_VERSION_003",
        "STEAMINVENTORY_INTERFACE_V001",
        "STEAMVIDEO_INTERFACE_V001",
    };
    static_assert(sizeof kVersions / sizeof kVersions[0] == 20);
    for (size_t k = 0; k < 20; ++k) {
        // The utils interface belongs to the pipe, not to a user, so it is asked for with user 0.
        const bool utilities = k == 2;
        void* found = client->GetInterface(utilities ? 0 : user, pipe, kVersions[k]);
        // A null stops the loop: if SteamUtils007 is refused at k = 2, user and friends are set
        // and the other 18 pointers keep their null.
        if (!found) return false;  // the later ones stay absent
        *slots[k] = found;
    }
    return true;
}

// Expects resolved entry points. Fails only when initSafe refuses; a missing interface does not
// stop the start, so code using SteamInterfaces has to check each pointer first.
bool StartClient() {
    Steam_Log("Steam - SteamAPI_InitSafe\n");
    if (!g_state.api.initSafe()) {
        Steam_Log("SteamAPI_InitSafe() failed\n");
        g_state.failureMessage = "Steam must be running to play this game (SteamAPI_InitSafe() failed)";
        return false;
    }
    g_state.interfaces = new SteamInterfaces{};
    ISteamClientApi* client = g_state.api.client();
    const HSteamUser user = g_state.api.getUser();
    const HSteamPipe pipe = g_state.api.getPipe();
    if (client) AcquireInterfaces(client, user, pipe, g_state.interfaces);
    Steam_Log("Steam - SteamClient()->SetWarningMessageHook()\n");
    if (client) client->SetWarningMessageHook(WarningHook);

    static const SteamQueryInterfaces kQueries = {QueryLoggedOn, QuerySteamId, QueryAppId, QueryCurrentLanguage,
                                                  QueryAvailableLanguages};
    Steam_SetQueryInterfaces(&kQueries);

    Steam_Log("Steam - Steam_UserStats_Init()\n");
    Steam_UserStats_Init();
    Steam_Log("Steam - Steam_RemoteStorage_Init()\n");
    Steam_RemoteStorage_Init();
    Steam_Log("Steam - Steam_Screenshots_Init()\n");
    Steam_Screenshots_Init();
    Steam_Log("Steam - Steam_Friends_Init()\n");
    Steam_Friends_Init();
    Steam_Log("Steam - Steam_UGC_Init()\n");
    Steam_UGC_Init();
    // Set last, so Steam_IsInitialised still answers false while the modules above are being
    // initialised.
    g_state.initialised = true;
    Steam_Log("g_bSteamInitialised being set to true");
    return true;
}

// Steam reads the application id from steam_appid.txt when the program was not launched through
// its client, so this runs before the client starts. An id of 480 is written as just those three
// digits. A failed open is logged and the start goes on.
void WriteAppIdFile(int32_t appId) {
    std::string folder = File_ExtractPath(Win32_GetProgramPath().c_str());
    Path_StripTrailingBackslash(folder);
    char path[4096];
    snprintf(path, sizeof path, "%s/steam_appid.txt", folder.c_str());
    Steam_Log("steamfile:%s\n", path);
    FILE* file = fopen(path, "wb");
    if (!file) {
        Steam_Log("Failed to open %s\n", path);
        return;
    }
    fprintf(file, "%d", appId);
    fclose(file);
}

void BuiltinInitialised(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_MakeReal(result, Steam_IsInitialised() ? 1.0 : 0.0);
}

SteamCallHandler* g_handlers = nullptr;

}  // namespace

SteamCallHandler::SteamCallHandler() : m_next(g_handlers) {
    if (g_handlers) g_handlers->m_prev = this;
    g_handlers = this;
}

// Unlinks from the head or the middle, so a handler may delete itself and
// SteamCallHandlers_DeleteAll will not meet it again.
SteamCallHandler::~SteamCallHandler() {
    if (m_prev) m_prev->m_next = m_next;
    if (m_next) m_next->m_prev = m_prev;
    if (g_handlers == this) g_handlers = m_next;
}

// Each delete runs the destructor above, which moves g_handlers on; that is what ends the loop.
// Handlers must therefore come from new.
void SteamCallHandlers_DeleteAll() {
    while (g_handlers) delete g_handlers;
}

void Steam_Log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    char line[2048];
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // The finished line goes through "%s" so that percent signs in it are not read as a format.
    // vsnprintf has cut it at 2047 characters.
    Console_Main().Output("%s", line);
}

const SteamEntryPoints& Steam_Api() { return g_state.api; }
SteamInterfaces* Steam_Interfaces() { return g_state.interfaces; }
bool Steam_IsInitialised() { return g_state.initialised; }
bool Steam_UserLoggedOn() {
    SteamInterfaces* i = g_state.interfaces;
    return i && i->user && i->user->LoggedOn();
}
uint32_t Steam_UtilsAppId() {
    SteamInterfaces* i = g_state.interfaces;
    return i && i->utils ? i->utils->GetAppId() : 0;
}

void Steam_SetEnabled(bool enabled) { g_state.enabled = enabled; }

// The path holds a slash, so dlopen looks only beside the program. A false return can leave the
// library open with some entry points set; Steam_Init then calls Steam_FreeLibrary.
bool Steam_LoadLibrary() {
    std::string folder = File_ExtractPath(Win32_GetProgramPath().c_str());
    Path_StripTrailingBackslash(folder);
    const std::string path = folder + "/" + kSteamLibraryName;
    g_state.library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!g_state.library) {
        Steam_Log("ERROR: Failed to load steam_api.dll error %d\n", kLoaderErrorCode);
        g_state.failureMessage = "Error loading steam_api.dll";
        return false;
    }
    SteamEntryPoints& a = g_state.api;
    void* lib = g_state.library;
    // Every missing entry point is reported, not only the first.
    bool ok = Resolve(lib, "SteamAPI_Init", &a.init);
    // Resolve stands left of && so that it runs even when ok is already false.
    ok = Resolve(lib, "SteamAPI_InitSafe", &a.initSafe) && ok;
    ok = Resolve(lib, "SteamClient", &a.client) && ok;
    ok = Resolve(lib, "SteamAPI_RunCallbacks", &a.runCallbacks) && ok;
    ok = Resolve(lib, "SteamAPI_Shutdown", &a.shutdown) && ok;
    ok = Resolve(lib, "SteamAPI_GetHSteamUser", &a.getUser) && ok;
    ok = Resolve(lib, "SteamAPI_GetHSteamPipe", &a.getPipe) && ok;
    ok = Resolve(lib, "SteamAPI_RegisterCallback", &a.registerCallback) && ok;
    ok = Resolve(lib, "SteamAPI_UnregisterCallback", &a.unregisterCallback) && ok;
    ok = Resolve(lib, "SteamAPI_RegisterCallResult", &a.registerCallResult) && ok;
    ok = Resolve(lib, "SteamAPI_UnregisterCallResult", &a.unregisterCallResult) && ok;
    if (!ok) g_state.failureMessage = "Failed to find steam api functions";
    return ok;
}

void Steam_FreeLibrary() {
    if (g_state.library) dlclose(g_state.library);
    g_state.library = nullptr;
    // The function pointers lead into the library just closed, so they are cleared with it.
    g_state.api = SteamEntryPoints{};
}

void Steam_Init() {
    // A failed start counts as done: a second call does not try again.
    if (g_state.initialised || g_state.startFailed) {
        Steam_Log("Steam already initialised\n");
        return;
    }
    const int32_t appId = Header_StorefrontAppId();
    if (appId == 0) return;
    // A negative id starts the client without writing steam_appid.txt: -480 is logged as 480.
    // INT32_MIN has no positive counterpart, so it is logged unchanged instead of overflowing.
    if (appId < 0) {
        Steam_Log("Steam being initialised with appId %d\n", appId == INT32_MIN ? appId : -appId);
    } else {
        WriteAppIdFile(appId);
    }
    Steam_Log("Steam_Init\n");
    bool started = false;
    if (!Steam_LoadLibrary()) {
        Steam_Log("Failed LoadSteamLib() call: %s\n", g_state.failureMessage);
    } else {
        started = StartClient();
        Steam_Log("Steam_Init\n");
        if (started) {
            Steam_Log("LoadSteamLib and _steamInit both ok\n");
            return;
        }
    }
    g_state.startFailed = true;
    if (g_state.failureMessage)
        Steam_Log("SteamInit failed: %s\n", g_state.failureMessage);
    else
        Steam_Log("SteamInit failed with no msg\n");
    delete g_state.interfaces;
    g_state.interfaces = nullptr;
    Steam_FreeLibrary();
}

// Replies to asynchronous calls arrive inside runCallbacks, so work such as a file share completes
// only while this keeps being called.
void Steam_RunFrame() {
    if (!g_state.initialised) return;
    g_state.api.runCallbacks();
    Steam_UserStats_StoreStep();
}

void Steam_Update() { Steam_RunFrame(); }

// Modules and waiting call handlers go first, while the client and its entry points are still
// there; then the client stops, and the library is closed after the last use of its code. Does
// nothing unless the client had started.
void Steam_Shutdown() {
    if (!g_state.initialised) return;
    Steam_Log("Steam_Shutdown\n");
    Steam_UserStats_Shutdown();
    Steam_RemoteStorage_Shutdown();
    Steam_Screenshots_Shutdown();
    Steam_Friends_Shutdown();
    Steam_UGC_Shutdown();
    SteamCallHandlers_DeleteAll();
    g_state.api.shutdown();
    g_state.initialised = false;
    Steam_SetQueryInterfaces(nullptr);
    delete g_state.interfaces;
    g_state.interfaces = nullptr;
    Steam_FreeLibrary();
}

void Steam_RegisterFunctions() {
    Steam_Init();
    Code_Function_Register("steam_initialised", BuiltinInitialised, 0, 0);
    Steam_RegisterUserStatsBuiltins();
    Steam_RegisterLeaderboardBuiltins();
    Steam_RegisterRemoteStorageBuiltins();
    Steam_RegisterFriendsBuiltins();
    Steam_RegisterUGCBuiltins();
}

// Steam_Shutdown returns early when the client never started, so the steps after it repeat the
// cleanup. g_state is overwritten last, since that loses the library handle and the interfaces
// pointer.
void Steam_Reset() {
    Steam_Shutdown();
    delete g_state.interfaces;
    Steam_FreeLibrary();
    Steam_SetQueryInterfaces(nullptr);
    Leaderboard_ResetPostIds();
    g_state = ClientState{};
}

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelSteam, Steam_Reset);
}  // namespace
