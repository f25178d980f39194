// What the runner asks of the storefront client library, and all it relies on: the library's
// exported entry points, the client object that hands out interfaces by version string, the
// interfaces' methods the storefront built-ins call, the result records with their ids, and the
// callback objects through which results come back. The library is loaded at run time; both
// sides must be built against this header.
#pragma once

#include <cstdint>

using HSteamUser = int32_t;
using HSteamPipe = int32_t;
using SteamAPICall_t = uint64_t;  // 0: no call was started
using SteamLeaderboard_t = uint64_t;
using SteamLeaderboardEntries_t = uint64_t;
using UGCHandle_t = uint64_t;
using PublishedFileId_t = uint64_t;
using UGCUpdateHandle_t = uint64_t;
using UGCQueryHandle_t = uint64_t;
using ScreenshotHandle = uint32_t;

// The Linux name of the client library, looked for beside the program.
inline constexpr const char* kSteamLibraryName = "libsteam_api.so";

// Result codes of the records: 1 is success; 8 on a statistics store says that some values
// failed to validate.
enum : int32_t { kSteamResultOK = 1, kSteamResultFail = 2, kSteamResultInvalid = 8 };

// ---- callback objects -------------------------------------------------------------------------
// The library calls the three operations in this slot order. A call result is registered for one
// call handle; a standing callback for every record of its result id.
class CCallbackBase {
public:
    // The handle names the call this result answers; CCallResult ignores a result whose handle
    // differs from the one it was set for, while CCallback ignores both extra arguments. ioFailure
    // is passed on to the owner's routine, which has to test it before it trusts the record.
    virtual void Run(void* result, bool ioFailure, SteamAPICall_t call) = 0;
    // This form carries neither a failure flag nor a handle, so CCallResult accepts it as a
    // success of whatever call it holds.
    virtual void Run(void* result) = 0;
    // Both callback templates answer with sizeof(Record), so adding, removing or resizing a field
    // of a record also changes the size told to the library.
    virtual int32_t GetResultSize() = 0;

    // The templates set the bit only after the register function has been called, and their
    // destructors test it, so that an object that never got registered is not unregistered.
    uint8_t flags = 0;  // bit 0: registered
    // Filled from Record::kId before registration. Registering a call result passes only the
    // object and the call handle, so this field is the one place where such an object states which
    // record it expects.
    int32_t resultId = 0;

protected:
    // Protected and not virtual: nobody can delete a callback through the base pointer, and no
    // destructor entry is added to the virtual table, whose slot order the library depends on.
    ~CCallbackBase() = default;
};
inline constexpr uint8_t kCallbackRegistered = 0x01;

// ---- result records ---------------------------------------------------------------------------
struct UserStatsReceived_t {
    // CCallback and CCallResult take the id from the record type itself, so a record used with
    // them needs a kId that matches its layout.
    static constexpr int32_t kId = 1101;
    uint64_t gameId;
    int32_t result;
};
struct UserStatsStored_t {
    static constexpr int32_t kId = 1102;
    uint64_t gameId;
    int32_t result;
};
struct UserAchievementStored_t {
    static constexpr int32_t kId = 1103;
    uint64_t gameId;
    char achievementName[128];
};
struct LeaderboardFindResult_t {
    static constexpr int32_t kId = 1104;
    SteamLeaderboard_t leaderboard;
    // Non-zero means that leaderboard holds a usable handle. On zero the find handler ignores the
    // handle, drops the requests waiting for that name and forgets the name.
    uint8_t found;
};
struct LeaderboardScoresDownloaded_t {
    static constexpr int32_t kId = 1105;
    SteamLeaderboard_t leaderboard;
    // A handle to the downloaded rows, not the rows themselves: they are fetched one at a time
    // with GetDownloadedLeaderboardEntry, using indices from 0 to entryCount - 1.
    SteamLeaderboardEntries_t entries;
    int32_t entryCount;
};
struct LeaderboardScoreUploaded_t {
    static constexpr int32_t kId = 1106;
    // No packing is asked for, so natural alignment applies: on 64-bit Linux seven padding bytes
    // follow this one, leaderboard sits at offset 8, score at 16, scoreChanged at 20, and the
    // record takes 24 bytes.
    uint8_t success;
    SteamLeaderboard_t leaderboard;
    int32_t score;
    // Separate from success: an upload that keeps the best score can succeed and still leave this
    // at zero, because the stored score was already better.
    uint8_t scoreChanged;
};
struct GameOverlayActivated_t {
    static constexpr int32_t kId = 331;
    uint8_t active;
};
struct ScreenshotRequested_t {
    // The record has no data; its arrival is the whole message. An empty struct still has size 1
    // in C++, and that is what GetResultSize reports for it.
    static constexpr int32_t kId = 2302;
};
struct RemoteStorageFileShareResult_t {
    static constexpr int32_t kId = 1307;
    int32_t result;
    UGCHandle_t file;
};
struct RemoteStoragePublishFileResult_t {
    static constexpr int32_t kId = 1309;
    int32_t result;
    PublishedFileId_t publishedFile;
    uint8_t legalAgreementRequired;
};
struct RemoteStorageSubscribePublishedFileResult_t {
    static constexpr int32_t kId = 1313;
    int32_t result;
    PublishedFileId_t publishedFile;
};
struct RemoteStorageUnsubscribePublishedFileResult_t {
    static constexpr int32_t kId = 1315;
    int32_t result;
    PublishedFileId_t publishedFile;
};
struct RemoteStorageDownloadUGCResult_t {
    static constexpr int32_t kId = 1317;
    int32_t result;
    UGCHandle_t file;
    uint32_t appId;
    int32_t sizeInBytes;
    char fileName[260];
    uint64_t owner;
};
struct RemoteStoragePublishedFileSubscribed_t {
    static constexpr int32_t kId = 1321;
    PublishedFileId_t publishedFile;
    uint32_t appId;
};
struct RemoteStoragePublishedFileUnsubscribed_t {
    static constexpr int32_t kId = 1322;
    PublishedFileId_t publishedFile;
    uint32_t appId;
};
struct SteamUGCQueryCompleted_t {
    static constexpr int32_t kId = 3401;
    // Names the query whose rows are now ready to be read with GetQueryUGCResult; it stays
    // allocated until ReleaseQueryUGCRequest.
    UGCQueryHandle_t query;
    int32_t result;
    uint32_t numResultsReturned;
    uint32_t totalMatchingResults;
    uint8_t cachedData;
};
// One item's details, as the workshop queries and detail requests give them.
struct SteamUGCDetails_t {
    PublishedFileId_t publishedFile;
    int32_t result;
    int32_t fileType;
    uint32_t creatorAppId;
    uint32_t consumerAppId;
    // Room for 128 bytes of text and a terminating zero; tags below follows the same pattern with
    // 1024 and one.
    char title[129];
    // The texts lie inside the record, which makes it more than 9 KB long. Arrays of it, or copies
    // on a small stack, are costly.
    char description[8000];
    uint64_t owner;
    uint32_t timeCreated;
    uint32_t timeUpdated;
    uint32_t timeAddedToUserList;
    int32_t visibility;
    uint8_t banned;
    uint8_t acceptedForUse;
    uint8_t tagsTruncated;
    char tags[1025];
    UGCHandle_t file;
    UGCHandle_t previewFile;
    char fileName[260];
    int32_t fileSize;
    int32_t previewFileSize;
    char url[256];
    uint32_t votesUp;
    uint32_t votesDown;
    float score;
    uint32_t numChildren;
};
struct SteamUGCRequestUGCDetailsResult_t {
    static constexpr int32_t kId = 3402;
    // The whole details record is embedded, not pointed to, so this result is itself more than 9
    // KB long.
    SteamUGCDetails_t details;
    uint8_t cachedData;
};
struct CreateItemResult_t {
    static constexpr int32_t kId = 3403;
    int32_t result;
    PublishedFileId_t publishedFile;
    uint8_t legalAgreementRequired;
};
struct SubmitItemUpdateResult_t {
    static constexpr int32_t kId = 3404;
    int32_t result;
    uint8_t legalAgreementRequired;
};
struct ItemInstalled_t {
    static constexpr int32_t kId = 3405;
    uint32_t appId;
    PublishedFileId_t publishedFile;
};

// One downloaded leaderboard entry.
struct LeaderboardEntry_t {
    uint64_t user;
    int32_t globalRank;
    int32_t score;
    // The number of 32-bit words attached to the entry, not bytes. The leaderboard code clamps it
    // to the size of its own buffer before using it.
    int32_t details;
    UGCHandle_t ugc;
};

// ---- interfaces -------------------------------------------------------------------------------
// Texts returned by the client belong to it; they stay valid until the next call.
class ISteamUserApi {
public:
    // Calls to these interfaces go by position in the virtual table. Inserting, removing or
    // reordering a method in any interface here shifts those after it, and a caller built against
    // another order reaches the wrong function without an error.
    virtual bool LoggedOn() = 0;
    virtual uint64_t GetSteamId() = 0;
};

class ISteamFriendsApi {
public:
    virtual const char* GetPersonaName() = 0;
    virtual void ActivateGameOverlay(const char* dialog) = 0;
    virtual void ActivateGameOverlayToUser(const char* dialog, uint64_t user) = 0;
    virtual void ActivateGameOverlayToWebPage(const char* url) = 0;
    // The storefront built-in passes 0 as the flag.
    virtual void ActivateGameOverlayToStore(uint32_t appId, int32_t flag) = 0;
    // True when the client must fetch the information first.
    virtual bool RequestUserInformation(uint64_t user, bool nameOnly) = 0;
    // Ask RequestUserInformation first when the name must be current: once that returns false, the
    // name can be read here at once.
    virtual const char* GetFriendPersonaName(uint64_t user) = 0;
};

class ISteamUtilsApi {
public:
    virtual uint32_t GetAppId() = 0;
    virtual bool IsOverlayEnabled() = 0;
};

class ISteamUserStatsApi {
public:
    // The answer arrives as a UserStatsReceived_t record; the returned bool only tells whether the
    // request was made.
    virtual bool RequestCurrentStats() = 0;
    virtual bool GetStatInt(const char* name, int32_t* value) = 0;
    virtual bool GetStatFloat(const char* name, float* value) = 0;
    // The setters change the values held by the client; StoreStats is what sends them on, and
    // UserStatsStored_t reports how that went.
    virtual bool SetStatInt(const char* name, int32_t value) = 0;
    virtual bool SetStatFloat(const char* name, float value) = 0;
    virtual bool UpdateAvgRateStat(const char* name, float countThisSession, double sessionLength) = 0;
    virtual bool GetAchievement(const char* name, bool* achieved) = 0;
    virtual bool SetAchievement(const char* name) = 0;
    virtual bool ClearAchievement(const char* name) = 0;
    virtual bool StoreStats() = 0;
    virtual bool ResetAllStats(bool achievementsToo) = 0;
    // Both find calls answer with a LeaderboardFindResult_t. This one creates a missing
    // leaderboard with the given sort method and display type, while FindLeaderboard reports it as
    // not found.
    virtual SteamAPICall_t FindOrCreateLeaderboard(const char* name, int32_t sortMethod, int32_t displayType) = 0;
    virtual SteamAPICall_t FindLeaderboard(const char* name) = 0;
    virtual const char* GetLeaderboardName(SteamLeaderboard_t leaderboard) = 0;
    // method: 1 keeps the best score, 2 forces the new one.
    virtual SteamAPICall_t UploadLeaderboardScore(SteamLeaderboard_t leaderboard, int32_t method, int32_t score,
                                                  const int32_t* details, int32_t detailCount) = 0;
    // type: 0 global, 1 around the user, 2 friends.
    virtual SteamAPICall_t DownloadLeaderboardEntries(SteamLeaderboard_t leaderboard, int32_t type, int32_t start,
                                                      int32_t end) = 0;
    // detailsMax counts 32-bit words, so a buffer of int32_t[64] goes with 64, not 256.
    virtual bool GetDownloadedLeaderboardEntry(SteamLeaderboardEntries_t entries, int32_t index,
                                               LeaderboardEntry_t* entry, int32_t* details, int32_t detailsMax) = 0;
};

class ISteamAppsApi {
public:
    virtual const char* GetCurrentGameLanguage() = 0;
    virtual const char* GetAvailableGameLanguages() = 0;
};

class ISteamRemoteStorageApi {
public:
    virtual bool FileWrite(const char* name, const void* data, int32_t size) = 0;
    // size is the room in data, and the return value is the number of bytes read, which may be
    // smaller.
    virtual int32_t FileRead(const char* name, void* data, int32_t size) = 0;
    virtual bool FileForget(const char* name) = 0;
    virtual bool FileDelete(const char* name) = 0;
    virtual SteamAPICall_t FileShare(const char* name) = 0;
    virtual bool SetSyncPlatforms(const char* name, int32_t platforms) = 0;
    virtual bool FileExists(const char* name) = 0;
    virtual bool FilePersisted(const char* name) = 0;
    virtual int32_t GetFileSize(const char* name) = 0;
    virtual bool GetQuota(int32_t* total, int32_t* available) = 0;
    virtual bool IsCloudEnabledForAccount() = 0;
    virtual bool IsCloudEnabledForApp() = 0;
    // tags points to tagCount separate texts. The outcome comes later as a
    // RemoteStoragePublishFileResult_t.
    virtual SteamAPICall_t PublishWorkshopFile(const char* file, const char* preview, uint32_t consumerAppId,
                                               const char* title, const char* description, int32_t visibility,
                                               const char* const* tags, int32_t tagCount, int32_t fileType) = 0;
    virtual SteamAPICall_t UGCDownloadToLocation(UGCHandle_t content, const char* location, uint32_t priority) = 0;
};

class ISteamScreenshotsApi {
public:
    // With true, the program takes over the screenshot key: the client sends ScreenshotRequested_t
    // instead of taking the picture itself.
    virtual void HookScreenshots(bool hook) = 0;
    virtual ScreenshotHandle AddScreenshotToLibrary(const char* file, const char* thumbnail, int32_t width,
                                                    int32_t height) = 0;
};

class ISteamUGCApi {
public:
    virtual SteamAPICall_t CreateItem(uint32_t consumerAppId, int32_t fileType) = 0;
    // Opens an update to which the SetItem calls below add their changes; nothing is sent until
    // SubmitItemUpdate is called with the same handle.
    virtual UGCUpdateHandle_t StartItemUpdate(uint32_t consumerAppId, PublishedFileId_t item) = 0;
    virtual bool SetItemTitle(UGCUpdateHandle_t update, const char* title) = 0;
    virtual bool SetItemDescription(UGCUpdateHandle_t update, const char* description) = 0;
    virtual bool SetItemVisibility(UGCUpdateHandle_t update, int32_t visibility) = 0;
    virtual bool SetItemTags(UGCUpdateHandle_t update, const char* const* tags, int32_t tagCount) = 0;
    virtual bool SetItemContent(UGCUpdateHandle_t update, const char* folder) = 0;
    virtual bool SetItemPreview(UGCUpdateHandle_t update, const char* file) = 0;
    virtual SteamAPICall_t SubmitItemUpdate(UGCUpdateHandle_t update, const char* changeNote) = 0;
    virtual int32_t GetItemUpdateProgress(UGCUpdateHandle_t update, uint64_t* processed, uint64_t* total) = 0;
    virtual SteamAPICall_t SubscribeItem(PublishedFileId_t item) = 0;
    virtual SteamAPICall_t UnsubscribeItem(PublishedFileId_t item) = 0;
    virtual uint32_t GetNumSubscribedItems() = 0;
    // maxEntries is the room in items, and the return value is the number written.
    // GetNumSubscribedItems gives the size to allocate first.
    virtual uint32_t GetSubscribedItems(PublishedFileId_t* items, uint32_t maxEntries) = 0;
    virtual uint32_t GetItemState(PublishedFileId_t item) = 0;
    // folderSize is the room in folder in bytes, including the terminating zero.
    virtual bool GetItemInstallInfo(PublishedFileId_t item, uint64_t* sizeOnDisk, char* folder, uint32_t folderSize,
                                    uint32_t* timeStamp) = 0;
    virtual bool GetItemDownloadInfo(PublishedFileId_t item, uint64_t* downloaded, uint64_t* total) = 0;
    virtual SteamAPICall_t RequestUGCDetails(PublishedFileId_t item, uint32_t maxAgeSeconds) = 0;
    // account is the 32-bit account number, not the 64-bit user id taken by the friends interface.
    virtual UGCQueryHandle_t CreateQueryUserUGCRequest(uint32_t account, int32_t listType, int32_t matchingType,
                                                       int32_t sortOrder, uint32_t creatorAppId,
                                                       uint32_t consumerAppId, uint32_t page) = 0;
    virtual UGCQueryHandle_t CreateQueryAllUGCRequest(int32_t queryType, int32_t matchingType, uint32_t creatorAppId,
                                                      uint32_t consumerAppId, uint32_t page) = 0;
    virtual bool SetCloudFileNameFilter(UGCQueryHandle_t query, const char* match) = 0;
    virtual bool SetMatchAnyTag(UGCQueryHandle_t query, bool any) = 0;
    virtual bool SetSearchText(UGCQueryHandle_t query, const char* text) = 0;
    virtual bool SetRankedByTrendDays(UGCQueryHandle_t query, uint32_t days) = 0;
    virtual bool AddRequiredTag(UGCQueryHandle_t query, const char* tag) = 0;
    virtual bool AddExcludedTag(UGCQueryHandle_t query, const char* tag) = 0;
    virtual bool SetReturnLongDescription(UGCQueryHandle_t query, bool on) = 0;
    virtual bool SetReturnTotalOnly(UGCQueryHandle_t query, bool on) = 0;
    virtual bool SetAllowCachedResponse(UGCQueryHandle_t query, uint32_t maxAgeSeconds) = 0;
    // Filters and options must be set on the handle before this call. The answer is a
    // SteamUGCQueryCompleted_t.
    virtual SteamAPICall_t SendQueryUGCRequest(UGCQueryHandle_t query) = 0;
    virtual bool GetQueryUGCResult(UGCQueryHandle_t query, uint32_t index, SteamUGCDetails_t* details) = 0;
    // Each created query needs one release, also when sending it failed; its results can no longer
    // be read afterwards.
    virtual bool ReleaseQueryUGCRequest(UGCQueryHandle_t query) = 0;
};

// Any interface the runner obtains but never calls.
class ISteamUnusedApi {
public:
    // Gives the class a virtual table, so that a pointer to it has the form of an interface
    // pointer; it is not meant to be called.
    virtual void Unused() = 0;
};

// The client object: interfaces by version string. The utilities are asked for with the pipe
// alone (user 0).
class ISteamClientApi {
public:
    // The result is untyped, so the caller must cast it to the class that belongs to the version
    // string. A mismatched pair compiles and then calls the wrong slots.
    virtual void* GetInterface(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    // The hook is a plain function pointer without a context argument, so it can reach only global
    // state.
    virtual void SetWarningMessageHook(void (*hook)(int32_t severity, const char* text)) = 0;
};

// ---- entry points -----------------------------------------------------------------------------
extern "C" {
using SteamAPI_Init_fn = bool (*)();
using SteamAPI_InitSafe_fn = bool (*)();
using SteamClient_fn = ISteamClientApi* (*)();
using SteamAPI_RunCallbacks_fn = void (*)();
using SteamAPI_Shutdown_fn = void (*)();
using SteamAPI_GetHSteamUser_fn = HSteamUser (*)();
using SteamAPI_GetHSteamPipe_fn = HSteamPipe (*)();
using SteamAPI_RegisterCallback_fn = void (*)(CCallbackBase* callback, int32_t resultId);
using SteamAPI_UnregisterCallback_fn = void (*)(CCallbackBase* callback);
using SteamAPI_RegisterCallResult_fn = void (*)(CCallbackBase* callback, SteamAPICall_t call);
using SteamAPI_UnregisterCallResult_fn = void (*)(CCallbackBase* callback, SteamAPICall_t call);
}
