// Shared by the storefront's feature files: the loaded entry points, the interfaces obtained at
// start, the callback helpers and each feature's start and shutdown.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Value.h"
#include "Files/Steam/Steam_ClientApi.h"

struct SteamEntryPoints {
    SteamAPI_Init_fn init = nullptr;
    SteamAPI_InitSafe_fn initSafe = nullptr;
    SteamClient_fn client = nullptr;
    SteamAPI_RunCallbacks_fn runCallbacks = nullptr;
    SteamAPI_Shutdown_fn shutdown = nullptr;
    SteamAPI_GetHSteamUser_fn getUser = nullptr;
    SteamAPI_GetHSteamPipe_fn getPipe = nullptr;
    SteamAPI_RegisterCallback_fn registerCallback = nullptr;
    SteamAPI_UnregisterCallback_fn unregisterCallback = nullptr;
    SteamAPI_RegisterCallResult_fn registerCallResult = nullptr;
    SteamAPI_UnregisterCallResult_fn unregisterCallResult = nullptr;
};
const SteamEntryPoints& Steam_Api();

// The 20 interfaces in their record order; only those with a type are used.
struct SteamInterfaces {
    ISteamUserApi* user = nullptr;
    ISteamFriendsApi* friends = nullptr;
    ISteamUtilsApi* utils = nullptr;
    void* matchmaking = nullptr;
    ISteamUserStatsApi* userStats = nullptr;
    ISteamAppsApi* apps = nullptr;
    void* matchmakingServers = nullptr;
    void* networking = nullptr;
    ISteamRemoteStorageApi* remoteStorage = nullptr;
    ISteamScreenshotsApi* screenshots = nullptr;
    void* http = nullptr;
    void* unifiedMessages = nullptr;
    void* controller = nullptr;
    ISteamUGCApi* ugc = nullptr;
    void* appList = nullptr;
    void* music = nullptr;
    void* musicRemote = nullptr;
    void* htmlSurface = nullptr;
    void* inventory = nullptr;
    void* video = nullptr;
};
// Null while the client is neither starting nor running.
SteamInterfaces* Steam_Interfaces();

bool Steam_IsInitialised();
// Whether the user interface reports the user logged on (false without it).
bool Steam_UserLoggedOn();
// The application id from the utilities interface (0 without it).
uint32_t Steam_UtilsAppId();

// A call result: acts once, for the handle it was set for.
template <class Owner, class Record>
class CCallResult final : public CCallbackBase {
public:
    using Routine = void (Owner::*)(Record* result, bool ioFailure);
    CCallResult() { resultId = Record::kId; }
    ~CCallResult() { Cancel(); }
    CCallResult(const CCallResult&) = delete;
    CCallResult& operator=(const CCallResult&) = delete;

    void Set(SteamAPICall_t call, Owner* owner, Routine routine) {
        Cancel();
        m_call = call;
        m_owner = owner;
        m_routine = routine;
        if (call && Steam_Api().registerCallResult) {
            Steam_Api().registerCallResult(this, call);
            flags |= kCallbackRegistered;
        }
    }
    void Cancel() {
        if (m_call && (flags & kCallbackRegistered) && Steam_Api().unregisterCallResult)
            Steam_Api().unregisterCallResult(this, m_call);
        flags &= uint8_t(~kCallbackRegistered);
        m_call = 0;
    }
    bool IsActive() const { return m_call != 0; }

    void Run(void* result, bool ioFailure, SteamAPICall_t call) override {
        if (call != m_call) return;
        m_call = 0;  // the routine may delete the owner, and with it this object
        flags &= uint8_t(~kCallbackRegistered);
        (m_owner->*m_routine)(static_cast<Record*>(result), ioFailure);
    }
    void Run(void* result) override {
        m_call = 0;
        flags &= uint8_t(~kCallbackRegistered);
        (m_owner->*m_routine)(static_cast<Record*>(result), false);
    }
    int32_t GetResultSize() override { return int32_t(sizeof(Record)); }

private:
    SteamAPICall_t m_call = 0;
    Owner* m_owner = nullptr;
    Routine m_routine = nullptr;
};

// A standing notice, registered for as long as it lives.
template <class Owner, class Record>
class CCallback final : public CCallbackBase {
public:
    using Routine = void (Owner::*)(Record* result);
    CCallback(Owner* owner, Routine routine) : m_owner(owner), m_routine(routine) {
        resultId = Record::kId;
        if (Steam_Api().registerCallback) {
            Steam_Api().registerCallback(this, Record::kId);
            flags |= kCallbackRegistered;
        }
    }
    ~CCallback() {
        if ((flags & kCallbackRegistered) && Steam_Api().unregisterCallback) Steam_Api().unregisterCallback(this);
    }
    CCallback(const CCallback&) = delete;
    CCallback& operator=(const CCallback&) = delete;

    void Run(void* result, bool, SteamAPICall_t) override { (m_owner->*m_routine)(static_cast<Record*>(result)); }
    void Run(void* result) override { (m_owner->*m_routine)(static_cast<Record*>(result)); }
    int32_t GetResultSize() override { return int32_t(sizeof(Record)); }

private:
    Owner* m_owner;
    Routine m_routine;
};

// A per-call handler: deletes itself after its result. Those still waiting when the client shuts
// down are deleted then, so that no registration outlives the client.
class SteamCallHandler {
public:
    SteamCallHandler();
    virtual ~SteamCallHandler();
    SteamCallHandler(const SteamCallHandler&) = delete;
    SteamCallHandler& operator=(const SteamCallHandler&) = delete;

private:
    SteamCallHandler* m_prev = nullptr;
    SteamCallHandler* m_next = nullptr;
    friend void SteamCallHandlers_DeleteAll();
};
void SteamCallHandlers_DeleteAll();

#define STEAM_FN(name) void name(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args)

// A text argument; the empty text when the argument is not one, so the client never sees null.
inline const char* Steam_ArgText(ScriptValue* args, int n) {
    const char* text = Arg_String(args, n);
    return text ? text : "";
}

inline void Steam_MakeInt64(ScriptValue* v, int64_t value) {
    v->v64 = value;
    v->flags = 0;
    v->kind = VALUE_INT64;
}

// The console every storefront line goes to.
void Steam_Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Feature starts and shutdowns, in the order the client start and shutdown run them.
void Steam_UserStats_Init();
void Steam_UserStats_Shutdown();
void Steam_UserStats_StoreStep();
void Steam_RemoteStorage_Init();
void Steam_RemoteStorage_Shutdown();
void Steam_Screenshots_Init();
void Steam_Screenshots_Shutdown();
void Steam_Friends_Init();
void Steam_Friends_Shutdown();
void Steam_UGC_Init();
void Steam_UGC_Shutdown();

// The leaderboard table and queue, which the statistics handler starts and ends.
void Leaderboard_CreateTable(int32_t room);
void Leaderboard_FreeAll();
// The post ids start again from 1 (a new run).
void Leaderboard_ResetPostIds();

// Each family's built-in rows, in their registration order.
void Steam_RegisterUserStatsBuiltins();
void Steam_RegisterLeaderboardBuiltins();
void Steam_RegisterRemoteStorageBuiltins();
void Steam_RegisterFriendsBuiltins();
void Steam_RegisterUGCBuiltins();
