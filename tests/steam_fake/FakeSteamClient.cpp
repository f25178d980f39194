// A storefront client library of our own for the tests: users, statistics, achievements,
// leaderboards, cloud files and a screenshot key held in memory, with every result delivered in
// SteamAPI_RunCallbacks as the real client does. Built a second time without one entry point.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/steam_fake/FakeSteamControl.h"

// Implements the client's interfaces over one shared FakeSteam object, which tests fill with
// answers and read back. SteamClient hands out the client object, whose GetInterface picks a
// member by version string. Calls with an immediate answer read or change the shared state, while
// the others copy a result record into the pending list and return its call number.
// SteamAPI_RunCallbacks later takes each record to whoever is registered for it, so a call result
// must be registered between the call and the next run. The entry points have C names and default
// visibility so that they can be looked up by name.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

FakeSteam g_fake;  // lives as long as the library
FakeSteam& F() { return g_fake; }

// Text that does not fit is cut to size - 1 characters, so the field still ends in a zero byte.
// The size is that of the whole field.
void CopyText(char* out, size_t size, const std::string& text) {
    std::snprintf(out, size, "%s", text.c_str());
}

class User final : public ISteamUserApi {
public:
    bool LoggedOn() override { return F().loggedOn; }
    uint64_t GetSteamId() override { return F().steamId; }
};

class Friends final : public ISteamFriendsApi {
public:
    // The pointer leads into the string of the control object, so it goes stale once a test
    // assigns another name.
    const char* GetPersonaName() override { return F().personaName.c_str(); }
    void ActivateGameOverlay(const char* dialog) override { F().overlays.push_back(dialog); }
    void ActivateGameOverlayToUser(const char* dialog, uint64_t user) override {
        F().overlays.push_back("user:" + std::string(dialog) + ":" + std::to_string(user));
    }
    void ActivateGameOverlayToWebPage(const char* url) override { F().overlays.push_back("web:" + std::string(url)); }
    void ActivateGameOverlayToStore(uint32_t appId, int32_t) override {
        F().overlays.push_back("store:" + std::to_string(appId));
    }
    // True means that the name is not known yet and has to be fetched. No notice is posted for it
    // here.
    bool RequestUserInformation(uint64_t user, bool) override { return !F().personas.count(user); }
    // An unknown user gives an empty string, never null.
    const char* GetFriendPersonaName(uint64_t user) override {
        auto it = F().personas.find(user);
        return it == F().personas.end() ? "" : it->second.c_str();
    }
};

class Utils final : public ISteamUtilsApi {
public:
    uint32_t GetAppId() override { return F().appId; }
    bool IsOverlayEnabled() override { return F().overlayEnabled; }
};

// The pointer leads into the vector, so it must not be kept across the creation of another board,
// which may move them all.
FakeLeaderboard* Board(SteamLeaderboard_t handle) {
    for (FakeLeaderboard& b : F().leaderboards)
        if (b.handle == handle) return &b;
    return nullptr;
}
FakeLeaderboard* Board(const std::string& name) {
    for (FakeLeaderboard& b : F().leaderboards)
        if (b.name == name) return &b;
    return nullptr;
}

class UserStats final : public ISteamUserStatsApi {
public:
    // The reply is a notice with call number 0, not a call result. It takes the game id and result
    // as they are now, so later changes to the answers do not reach a reply already pending.
    bool RequestCurrentStats() override {
        ++F().requestStatsCalls;
        F().Post(UserStatsReceived_t{F().StatsGameId(), F().statsReceivedResult}, false);
        return true;
    }
    bool GetStatInt(const char* name, int32_t* value) override {
        auto it = F().statInts.find(name);
        // An unknown name leaves the caller's value untouched.
        if (it == F().statInts.end()) return false;
        *value = it->second;
        return true;
    }
    bool GetStatFloat(const char* name, float* value) override {
        auto it = F().statFloats.find(name);
        if (it == F().statFloats.end()) return false;
        *value = it->second;
        return true;
    }
    bool SetStatInt(const char* name, int32_t value) override {
        // The name is checked first because the index operator would add it to the map and so make
        // it known.
        if (!F().statInts.count(name)) return false;
        F().statInts[name] = value;
        return true;
    }
    bool SetStatFloat(const char* name, float value) override {
        if (!F().statFloats.count(name)) return false;
        F().statFloats[name] = value;
        return true;
    }
    bool UpdateAvgRateStat(const char* name, float count, double length) override {
        // Refusing a length of zero or less also keeps the division below from dividing by zero.
        if (!F().statFloats.count(name) || length <= 0.0) return false;
        // Each update replaces the value and keeps no history: 9 over 2.0 gives 4.5, whatever was
        // stored before.
        F().statFloats[name] = float(count / length);
        return true;
    }
    bool GetAchievement(const char* name, bool* achieved) override {
        auto it = F().achievements.find(name);
        if (it == F().achievements.end()) return false;
        *achieved = it->second;
        return true;
    }
    bool SetAchievement(const char* name) override { return Change(name, true); }
    bool ClearAchievement(const char* name) override { return Change(name, false); }
    bool StoreStats() override {
        ++F().storeCalls;
        // The attempt is counted even when it is refused, but a refusal posts no reply.
        if (!F().storeAccepted) return false;
        F().Post(UserStatsStored_t{F().StatsGameId(), F().storeResult}, false);
        return true;
    }
    bool ResetAllStats(bool achievementsToo) override {
        ++F().resetCalls;
        // The entries stay in the maps with zero values, so their names are still accepted
        // afterwards.
        for (auto& [name, v] : F().statInts) v = 0;
        for (auto& [name, v] : F().statFloats) v = 0.0f;
        if (achievementsToo)
            for (auto& [name, v] : F().achievements) v = false;
        return true;
    }
    SteamAPICall_t FindOrCreateLeaderboard(const char* name, int32_t, int32_t) override {
        ++F().findCalls;
        // A board that already exists is reused, and the sort and display arguments play no part.
        // The handle is worked out before the new board is added.
        if (!Board(name)) F().leaderboards.push_back(FakeLeaderboard{NextHandle(), name, {}, -1});
        // The board is looked up again by name, which finds the new one as well as an old one.
        return F().Post(LeaderboardFindResult_t{Board(name)->handle, 1}, true);
    }
    SteamAPICall_t FindLeaderboard(const char* name) override {
        ++F().findCalls;
        FakeLeaderboard* b = Board(name);
        // A missing board still gets a valid call number and a reply. The caller learns of it from
        // handle 0 and the found flag 0 in the record.
        return F().Post(LeaderboardFindResult_t{b ? b->handle : 0, uint8_t(b ? 1 : 0)}, true);
    }
    const char* GetLeaderboardName(SteamLeaderboard_t handle) override {
        FakeLeaderboard* b = Board(handle);
        return b ? b->name.c_str() : "";
    }
    SteamAPICall_t UploadLeaderboardScore(SteamLeaderboard_t handle, int32_t method, int32_t score,
                                          const int32_t* details, int32_t count) override {
        FakeLeaderboard* b = Board(handle);
        // The upload is only recorded and the entries of the board do not change. An unknown
        // handle is noted as "?" and still reported as a success.
        F().uploads.push_back({b ? b->name : "?", method, score, std::vector<int32_t>(details, details + count)});
        return F().Post(LeaderboardScoreUploaded_t{1, handle, score, 1}, true);
    }
    SteamAPICall_t DownloadLeaderboardEntries(SteamLeaderboard_t handle, int32_t type, int32_t start,
                                              int32_t end) override {
        FakeLeaderboard* b = Board(handle);
        F().downloads.push_back((b ? b->name : "?") + " " + std::to_string(type) + " " + std::to_string(start) + " " +
                                std::to_string(end));
        // A count set by the test wins over the real one. With three entries, -1 reports 3, while
        // 5 reports 5 and leaves indexes 3 and 4 to be refused when they are read. The range asked
        // for is recorded but does not limit the count.
        const int32_t count = !b ? 0 : b->reportedCount >= 0 ? b->reportedCount : int32_t(b->entries.size());
        // The board's handle also serves as the handle of the downloaded entries, which is how
        // GetDownloadedLeaderboardEntry finds the board again.
        return F().Post(LeaderboardScoresDownloaded_t{handle, handle, count}, true);
    }
    bool GetDownloadedLeaderboardEntry(SteamLeaderboardEntries_t entries, int32_t index, LeaderboardEntry_t* entry,
                                       int32_t* details, int32_t detailsMax) override {
        FakeLeaderboard* b = Board(entries);
        // The sign is tested before the cast, since a negative index would turn into a huge
        // size_t.
        if (!b || index < 0 || size_t(index) >= b->entries.size()) return false;
        const FakeLeaderboardEntry& e = b->entries[size_t(index)];
        *entry = LeaderboardEntry_t{e.user, index + 1, e.score, int32_t(e.details.size()), 0};
        // The entry names the full number of details, but no more than detailsMax are copied. With
        // three details and room for two, it says 3 and fills two.
        for (int32_t k = 0; k < std::min(detailsMax, int32_t(e.details.size())); ++k) details[k] = e.details[size_t(k)];
        return true;
    }

private:
    static bool Change(const char* name, bool on) {
        auto it = F().achievements.find(name);
        if (it == F().achievements.end()) return false;
        it->second = on;
        return true;
    }
    // Numbers boards by how many there are: the first gets 0x5000, the next 0x5001. Boards put in
    // by a test count too, so their own handles must not fall on a number still to be given.
    static SteamLeaderboard_t NextHandle() { return 0x5000 + F().leaderboards.size(); }
};

class Apps final : public ISteamAppsApi {
public:
    const char* GetCurrentGameLanguage() override { return F().language.c_str(); }
    const char* GetAvailableGameLanguages() override { return F().languages.c_str(); }
};

class RemoteStorage final : public ISteamRemoteStorageApi {
public:
    bool FileWrite(const char* name, const void* data, int32_t size) override {
        // A negative size would make a byte range that ends before it begins.
        if (size < 0) return false;
        const auto* bytes = static_cast<const uint8_t*>(data);
        F().cloudFiles[name] = std::vector<uint8_t>(bytes, bytes + size);
        return true;
    }
    int32_t FileRead(const char* name, void* data, int32_t size) override {
        auto it = F().cloudFiles.find(name);
        if (it == F().cloudFiles.end()) return 0;
        // Reads no more than the file holds: a 10-byte file read with size 4 gives 4 bytes, with
        // size 64 it gives 10.
        const int32_t n = std::min(size, int32_t(it->second.size()));
        std::memcpy(data, it->second.data(), size_t(n));
        return n;
    }
    // Reports success but keeps the file, unlike FileDelete.
    bool FileForget(const char*) override { return true; }
    bool FileDelete(const char* name) override { return F().cloudFiles.erase(name) > 0; }
    SteamAPICall_t FileShare(const char* name) override {
        F().shares.push_back(name);
        // The failure is carried by the record, so the caller still gets a call number and waits
        // for the reply. The file itself need not exist.
        const bool fails = F().failingShares.count(name) > 0;
        return F().Post(RemoteStorageFileShareResult_t{fails ? kSteamResultFail : kSteamResultOK, 9}, true);
    }
    bool SetSyncPlatforms(const char*, int32_t) override { return true; }
    bool FileExists(const char* name) override { return F().cloudFiles.count(name) > 0; }
    bool FilePersisted(const char* name) override { return FileExists(name); }
    int32_t GetFileSize(const char* name) override {
        // This comes before the lookup, so even a file that does not exist has the size set by the
        // test.
        if (F().reportedFileSize >= 0) return F().reportedFileSize;
        auto it = F().cloudFiles.find(name);
        return it == F().cloudFiles.end() ? 0 : int32_t(it->second.size());
    }
    bool GetQuota(int32_t* total, int32_t* available) override {
        *total = F().quotaTotal;
        *available = F().quotaAvailable;
        return true;
    }
    bool IsCloudEnabledForAccount() override { return true; }
    // Differs from the answer for the account, so a caller that mixes up the two can be noticed.
    bool IsCloudEnabledForApp() override { return false; }
    SteamAPICall_t PublishWorkshopFile(const char* file, const char* preview, uint32_t, const char* title,
                                       const char* description, int32_t, const char* const*, int32_t,
                                       int32_t) override {
        F().published.push_back(std::string(file) + "|" + preview + "|" + title + "|" + description);
        return F().Post(RemoteStoragePublishFileResult_t{kSteamResultOK, 4242, 0}, true);
    }
    SteamAPICall_t UGCDownloadToLocation(UGCHandle_t content, const char* location, uint32_t) override {
        // Starts zeroed, so the fields not set below are 0.
        RemoteStorageDownloadUGCResult_t r{};
        r.result = kSteamResultOK;
        r.file = content;
        r.appId = F().appId;
        CopyText(r.fileName, sizeof r.fileName, location);
        return F().Post(r, true);
    }
};

class Screenshots final : public ISteamScreenshotsApi {
public:
    void HookScreenshots(bool hook) override { F().screenshotsHooked = hook; }
    ScreenshotHandle AddScreenshotToLibrary(const char* file, const char*, int32_t w, int32_t h) override {
        F().screenshots.push_back(std::string(file) + " " + std::to_string(w) + " " + std::to_string(h));
        // The handle is not advanced, so screenshots share one number until a test sets another.
        return F().nextScreenshot;
    }
};

class Ugc final : public ISteamUGCApi {
public:
    SteamAPICall_t CreateItem(uint32_t, int32_t) override {
        return F().Post(CreateItemResult_t{kSteamResultOK, 31337, 1}, true);
    }
    // The update handle differs from the item's id, for example 31338 for item 31337, so using one
    // in place of the other shows.
    UGCUpdateHandle_t StartItemUpdate(uint32_t, PublishedFileId_t item) override { return item + 1; }
    bool SetItemTitle(UGCUpdateHandle_t, const char*) override { return true; }
    bool SetItemDescription(UGCUpdateHandle_t, const char*) override { return true; }
    bool SetItemVisibility(UGCUpdateHandle_t, int32_t) override { return true; }
    // An empty tag list is refused.
    bool SetItemTags(UGCUpdateHandle_t, const char* const*, int32_t count) override { return count > 0; }
    bool SetItemContent(UGCUpdateHandle_t, const char*) override { return true; }
    bool SetItemPreview(UGCUpdateHandle_t, const char*) override { return true; }
    SteamAPICall_t SubmitItemUpdate(UGCUpdateHandle_t, const char*) override {
        return F().Post(SubmitItemUpdateResult_t{kSteamResultOK, 0}, true);
    }
    int32_t GetItemUpdateProgress(UGCUpdateHandle_t, uint64_t* processed, uint64_t* total) override {
        *processed = 5;
        *total = 10;
        return 3;
    }
    SteamAPICall_t SubscribeItem(PublishedFileId_t item) override {
        return F().Post(RemoteStorageSubscribePublishedFileResult_t{kSteamResultOK, item}, true);
    }
    SteamAPICall_t UnsubscribeItem(PublishedFileId_t item) override {
        return F().Post(RemoteStorageUnsubscribePublishedFileResult_t{kSteamResultOK, item}, true);
    }
    uint32_t GetNumSubscribedItems() override { return uint32_t(F().subscribed.size()); }
    uint32_t GetSubscribedItems(PublishedFileId_t* items, uint32_t max) override {
        // With three items subscribed and room for two, two are copied and 2 is returned. The
        // array needs room for max items at most.
        const uint32_t n = std::min(max, uint32_t(F().subscribed.size()));
        std::copy_n(F().subscribed.begin(), n, items);
        return n;
    }
    uint32_t GetItemState(PublishedFileId_t item) override {
        auto it = F().items.find(item);
        return it == F().items.end() ? 0 : it->second.state;
    }
    bool GetItemInstallInfo(PublishedFileId_t item, uint64_t* size, char* folder, uint32_t folderSize,
                            uint32_t* stamp) override {
        auto it = F().items.find(item);
        // Only the installed bit counts here: state 12, installed and needing an update, passes,
        // while state 2 is refused and leaves the outputs alone.
        if (it == F().items.end() || !(it->second.state & 4)) return false;
        *size = it->second.size;
        *stamp = 0;
        // Like a client that fills the whole field, without room for the zero byte.
        std::memset(folder, 'x', folderSize);
        // The zero byte is copied only if it fits. With folderSize 8, "/a/b" gives four
        // characters, a zero and three x's, while with folderSize 4 "/mods" gives "/mod" and no
        // zero, so the caller must end the text itself.
        std::memcpy(folder, it->second.folder.c_str(), std::min<size_t>(folderSize, it->second.folder.size() + 1));
        return true;
    }
    // Half of the size counts as downloaded, rounded down: 4 of 9.
    bool GetItemDownloadInfo(PublishedFileId_t item, uint64_t* downloaded, uint64_t* total) override {
        auto it = F().items.find(item);
        if (it == F().items.end()) return false;
        *downloaded = it->second.size / 2;
        *total = it->second.size;
        return true;
    }
    SteamAPICall_t RequestUGCDetails(PublishedFileId_t item, uint32_t) override {
        auto* r = new SteamUGCRequestUGCDetailsResult_t{};
        r->details.publishedFile = item;
        // Item 2 is the one that fails. Its title and owner are filled in all the same.
        r->details.result = item == 2 ? kSteamResultFail : kSteamResultOK;
        CopyText(r->details.title, sizeof r->details.title, "An item");
        r->details.owner = F().steamId;
        // Post copies the bytes of the record, so it can be deleted before the reply is delivered.
        const SteamAPICall_t call = F().Post(*r, true);
        delete r;
        return call;
    }
    UGCQueryHandle_t CreateQueryUserUGCRequest(uint32_t, int32_t, int32_t, int32_t, uint32_t, uint32_t,
                                               uint32_t) override {
        return 0x51;
    }
    // Not the handle of a user query, so the completed record shows which kind of query was sent.
    UGCQueryHandle_t CreateQueryAllUGCRequest(int32_t, int32_t, uint32_t, uint32_t, uint32_t) override { return 0x52; }
    bool SetCloudFileNameFilter(UGCQueryHandle_t, const char*) override { return true; }
    bool SetMatchAnyTag(UGCQueryHandle_t, bool) override { return true; }
    bool SetSearchText(UGCQueryHandle_t, const char*) override { return true; }
    bool SetRankedByTrendDays(UGCQueryHandle_t, uint32_t) override { return true; }
    bool AddRequiredTag(UGCQueryHandle_t, const char*) override { return true; }
    bool AddExcludedTag(UGCQueryHandle_t, const char*) override { return true; }
    bool SetReturnLongDescription(UGCQueryHandle_t, bool) override { return true; }
    bool SetReturnTotalOnly(UGCQueryHandle_t, bool) override { return true; }
    bool SetAllowCachedResponse(UGCQueryHandle_t, uint32_t) override { return true; }
    SteamAPICall_t SendQueryUGCRequest(UGCQueryHandle_t query) override {
        // Completes with no results, in keeping with GetQueryUGCResult, which has none to give.
        return F().Post(SteamUGCQueryCompleted_t{query, kSteamResultOK, 0, 0, 0}, true);
    }
    bool GetQueryUGCResult(UGCQueryHandle_t, uint32_t, SteamUGCDetails_t*) override { return false; }
    bool ReleaseQueryUGCRequest(UGCQueryHandle_t) override { return true; }
};

class UnusedApi final : public ISteamUnusedApi {
public:
    void Unused() override {}
};

class Client final : public ISteamClientApi {
public:
    void* GetInterface(HSteamUser, HSteamPipe, const char* version) override {
        // Noted before the check for missing versions, so refused ones are in the list too.
        F().interfacesAsked.push_back(version);
        if (F().missingInterfaces.count(version)) return nullptr;
        const std::string v = version;
        if (v == "SteamUser018") return &user;
        if (v == "SteamFriends015") return &friends;
        if (v == "SteamUtils007") return &utils;
        if (v == "STEAMUSERSTATS_INTERFACE_VERSION011") return &stats;
        if (v == "STEAMAPPS_INTERFACE_VERSION007") return &apps;
        if (v == "STEAMREMOTESTORAGE_INTERFACE_VERSION013") return &storage;
        if (v == "STEAMSCREENSHOTS_INTERFACE_VERSION002") return &screenshots;
        if (v == "STEAMUGC_INTERFACE_VERSION007") return &ugc;
        // A version not listed above gets this object and not null. Only versions in
        // missingInterfaces make the lookup fail.
        return &unused;
    }
    void SetWarningMessageHook(void (*hook)(int32_t, const char*)) override { F().warningHookSet = hook != nullptr; }

    User user;
    Friends friends;
    Utils utils;
    UserStats stats;
    Apps apps;
    RemoteStorage storage;
    Screenshots screenshots;
    Ugc ugc;
    UnusedApi unused;
};
Client g_client;

}  // namespace

// The object belongs to the library: the caller must not free it or use it after the library is
// unloaded.
FAKE_EXPORT FakeSteam* FakeSteam_Control() { return &g_fake; }

FAKE_EXPORT bool SteamAPI_InitSafe() {
    ++F().initSafeCalls;
    return F().initSafeResult;
}
// Goes through the other entry point, so it is counted in initSafeCalls and gives the same result.
FAKE_EXPORT bool SteamAPI_Init() { return SteamAPI_InitSafe(); }
FAKE_EXPORT ISteamClientApi* SteamClient() { return &g_client; }
// A program of its own reports what was still registered at shutdown to the file named by
// SKARROW_FAKE_STEAM_REPORT.
FAKE_EXPORT void SteamAPI_Shutdown() {
    ++F().shutdownCalls;
    if (const char* report = std::getenv("SKARROW_FAKE_STEAM_REPORT")) {
        if (FILE* f = std::fopen(report, "w")) {
            // Two zeros mean that everything registered was taken back before shutdown. The lists
            // are only counted here, not cleared.
            std::fprintf(f, "callbacks %zu call results %zu\n", F().callbacks.size(), F().callResults.size());
            std::fclose(f);
        }
    }
}
FAKE_EXPORT HSteamUser SteamAPI_GetHSteamUser() { return 1; }
FAKE_EXPORT HSteamPipe SteamAPI_GetHSteamPipe() { return 2; }
// One object may be registered under several ids, each as an entry of its own.
FAKE_EXPORT void SteamAPI_RegisterCallback(CCallbackBase* callback, int32_t id) {
    F().callbacks.emplace_back(callback, id);
}
FAKE_EXPORT void SteamAPI_UnregisterCallback(CCallbackBase* callback) {
    auto& list = F().callbacks;
    // Removes the object under all of its ids at once.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& c) { return c.first == callback; }),
               list.end());
}
FAKE_EXPORT void SteamAPI_RegisterCallResult(CCallbackBase* callback, SteamAPICall_t call) {
    F().callResults.emplace_back(callback, call);
}
#ifndef FAKE_STEAM_WITHOUT_UNREGISTER_CALL_RESULT
FAKE_EXPORT void SteamAPI_UnregisterCallResult(CCallbackBase* callback, SteamAPICall_t call) {
    auto& list = F().callResults;
    // Both the object and the call number must match, so an object that waits for several calls
    // keeps the others.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const auto& c) { return c.first == callback && c.second == call; }),
               list.end());
}
#endif

// Delivers what is pending now; results posted by the handlers wait for the next call.
FAKE_EXPORT void SteamAPI_RunCallbacks() {
    std::vector<FakeSteam::Pending> now;
    // Swapping also keeps the loop below valid, since a handler that posts grows the other vector
    // and not the one being walked.
    now.swap(F().pending);
    for (FakeSteam::Pending& p : now) {
        if (p.call == 0) {
            // Walks a copy because a handler may register or unregister callbacks, which would
            // upset a loop over the list itself. Such changes take effect with the next record.
            const auto listeners = F().callbacks;
            for (const auto& [callback, id] : listeners)
                if (id == p.resultId) callback->Run(p.record.data());
            continue;
        }
        auto& list = F().callResults;
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.second == p.call; });
        // A result nobody is registered for is dropped, not kept for a later run.
        if (it == list.end()) continue;
        CCallbackBase* target = it->first;
        // The entry goes before the handler runs, because a call result is delivered once and the
        // handler may register the same object for a new call. The target is saved first, as
        // erasing ends the iterator.
        list.erase(it);
        // The I/O failure flag is read at delivery, so a test can still set it after the call was
        // made, unlike the results held in the record.
        target->Run(p.record.data(), F().ioFailure, p.call);
    }
}
