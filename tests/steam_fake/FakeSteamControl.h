// The test-side handle on the fake storefront client library: what the runner asked of it and
// the answers it gives. Tests reach it through the library's FakeSteam_Control entry point.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Files/Steam/Steam_ClientApi.h"

struct FakeLeaderboardEntry {
    uint64_t user;
    int32_t score;
    std::vector<int32_t> details;
};

struct FakeLeaderboard {
    SteamLeaderboard_t handle = 0;
    std::string name;
    std::vector<FakeLeaderboardEntry> entries;  // the count reported may be set apart
    int32_t reportedCount = -1;                 // -1: the number of entries
};

struct FakeSteam {
    // ---- answers ----
    bool initSafeResult = true;
    bool ioFailure = false;  // every call result reports an I/O failure
    bool loggedOn = true;
    uint32_t appId = 480;
    uint64_t statsGameId = 0;  // the game id of the statistics records; 0: appId
    int32_t statsReceivedResult = kSteamResultOK;
    int32_t storeResult = kSteamResultOK;
    bool storeAccepted = true;
    uint64_t steamId = 0x0110000100000457ull;
    std::string personaName = "Player One";
    std::string language = "german";
    std::string languages = "english,german";
    bool overlayEnabled = true;
    std::set<std::string> missingInterfaces;  // versions the client does not give
    std::map<uint64_t, std::string> personas;  // users whose names are known
    std::map<std::string, bool> achievements;  // known achievements and whether unlocked
    std::map<std::string, int32_t> statInts;
    std::map<std::string, float> statFloats;
    std::vector<FakeLeaderboard> leaderboards;
    std::map<std::string, std::vector<uint8_t>> cloudFiles;
    std::set<std::string> failingShares;  // shares that report result 2
    int32_t reportedFileSize = -1;        // the size every file is said to have; -1: its own
    int32_t quotaTotal = 1000000, quotaAvailable = 999000;
    ScreenshotHandle nextScreenshot = 77;
    std::vector<PublishedFileId_t> subscribed;
    struct Item {
        uint32_t state;  // bits: 2 legacy, 4 installed, 8 needs update, 16 downloading, 32 pending
        std::string folder;
        uint64_t size;
    };
    std::map<PublishedFileId_t, Item> items;

    // ---- what the runner asked ----
    int32_t initSafeCalls = 0;
    int32_t shutdownCalls = 0;
    int32_t requestStatsCalls = 0;
    int32_t storeCalls = 0;
    int32_t findCalls = 0;
    int32_t resetCalls = 0;
    bool screenshotsHooked = false;
    bool warningHookSet = false;
    std::vector<std::string> interfacesAsked;  // version strings in the order asked
    std::vector<std::string> overlays;         // "dialog", "web:url", "user:dialog:id", "store:app"
    std::vector<std::string> screenshots;      // "file w h"
    struct Upload {
        std::string board;
        int32_t method;
        int32_t score;
        std::vector<int32_t> details;
    };
    std::vector<Upload> uploads;
    std::vector<std::string> downloads;  // "board type start end"
    std::vector<std::string> shares;
    std::vector<std::string> published;  // "file|preview|title|description"

    // ---- registrations ----
    std::vector<std::pair<CCallbackBase*, int32_t>> callbacks;
    std::vector<std::pair<CCallbackBase*, SteamAPICall_t>> callResults;

    // ---- what comes next ----
    struct Pending {
        SteamAPICall_t call;  // 0: a notice for every callback of its id
        int32_t resultId;
        std::vector<uint8_t> record;
    };
    std::vector<Pending> pending;
    SteamAPICall_t nextCall = 1000;

    template <class Record>
    SteamAPICall_t Post(const Record& record, bool asCallResult) {
        Pending p{asCallResult ? nextCall++ : 0, Record::kId, {}};
        p.record.resize(sizeof record);
        std::memcpy(p.record.data(), &record, sizeof record);
        pending.push_back(std::move(p));
        return pending.back().call;
    }
    uint64_t StatsGameId() const { return statsGameId ? statsGameId : appId; }
};

using FakeSteam_Control_fn = FakeSteam* (*)();
