// Workshop items through the client's user-generated-content interface: creating and updating
// items, subscriptions, details, queries and content downloads. Replies reach scripts as
// storefront events whose map names what they answer under "event_type".
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Function.h"
#include "Files/DS/DS_Async.h"
#include "Files/DS/DS_Containers.h"
#include "Files/DS/DS_Main.h"
#include "Files/Steam/Steam_Internal.h"
#include "Files/Support/LoadSave.h"
#include "Files/Support/Support_FileSafety.h"

namespace {

// Item state bits.
constexpr uint32_t kItemLegacy = 2, kItemInstalled = 4, kItemNeedsUpdate = 8, kItemDownloading = 16,
                   kItemDownloadPending = 32;

// Looked up afresh on each call; null comes back both when there is no interface set and when the
// set lacks this interface, so callers have one pointer to test.
ISteamUGCApi* Ugc() {
    SteamInterfaces* i = Steam_Interfaces();
    return i ? i->ugc : nullptr;
}

// A fixed-size text field of a record, which the client may have left without its zero byte.
template <size_t N>
std::string Field(const char (&text)[N]) {
    // strnlen stops at N, so a field filled to its last byte cannot run on into the next member. A
    // char[4] holding "abcd" with no zero gives four characters; one holding "ab", a zero and a
    // stray byte gives "ab".
    return std::string(text, strnlen(text, N));
}

// Item folders become readable for the game; writing there stays refused.
void Workshop_AllowItemFolder(PublishedFileId_t item) {
    // Reached from start-up for each subscribed item, from the install callback and from
    // F_GetItemInstallInfo. It fetches state and folder itself, so a caller needs no more than the
    // item's id, and an item that is not installed is passed over quietly.
    ISteamUGCApi* ugc = Ugc();
    if (!ugc) return;
    const uint32_t state = ugc->GetItemState(item);
    uint64_t size = 0;
    uint32_t stamp = 0;
    char folder[1024] = {};
    // The installed bit is tested first, so the client is asked for a folder only when there
    // should be one.
    if (!(state & kItemInstalled) || !ugc->GetItemInstallInfo(item, &size, folder, sizeof folder, &stamp)) return;
    // Forces an end to the text, since building the string below reads up to the first zero byte.
    folder[sizeof folder - 1] = 0;
    std::string path = folder;
    // For a legacy item the client reports the path of a single file instead of a folder, so the
    // path is cut back to the folder that holds it.
    if (state & kItemLegacy) path = File_ExtractPath(path.c_str());
    // Must come before the slash test below, as back() on an empty string is undefined.
    if (path.empty()) return;
    // A folder, so that a neighbour whose name merely begins the same is not let in with it.
    if (path.back() != '/') path += '/';
    // The same item can arrive here several times in a session, for instance at start-up and again
    // when a script asks for its install info. Without this test the list would gain an entry each
    // time.
    if (PathList_ContainsPrefix(PathList::AllowedRead, path.c_str())) return;
    Steam_Log("Adding Workshop Item to whitelist: %s\n", path.c_str());
    PathList_Add(PathList::AllowedRead, path.c_str(), true);
}

void PostEvent(int32_t map) { Async_PostMapEvent(map, kAsyncStorefront); }

// Shared by the single-item reply and by each row of a query. Ids and file handles go in as 64-bit
// integers because a double holds whole numbers exactly only up to 2^53: 9007199254740993 would
// turn into 9007199254740992, and individual Steam user ids lie above that limit. Text members
// pass through Field because they may lack their zero byte.
void UGC_DetailsToMap(int32_t map, const SteamUGCDetails_t& d) {
    DsMap_AddInt64(map, "published_file_id", int64_t(d.publishedFile));
    DsMap_AddReal(map, "result", d.result);
    DsMap_AddReal(map, "file_type", d.fileType);
    DsMap_AddReal(map, "creator_app_id", d.creatorAppId);
    DsMap_AddReal(map, "consumer_app_id", d.consumerAppId);
    DsMap_AddString(map, "title", Field(d.title).c_str());
    DsMap_AddString(map, "description", Field(d.description).c_str());
    DsMap_AddInt64(map, "steam_id_owner", int64_t(d.owner));
    DsMap_AddReal(map, "time_created", d.timeCreated);
    DsMap_AddReal(map, "time_updated", d.timeUpdated);
    DsMap_AddReal(map, "time_added_to_user_list", d.timeAddedToUserList);
    DsMap_AddReal(map, "visibility", d.visibility);
    DsMap_AddReal(map, "banned", d.banned ? 1.0 : 0.0);
    DsMap_AddReal(map, "accepted_for_use", d.acceptedForUse ? 1.0 : 0.0);
    DsMap_AddReal(map, "tags_truncated", d.tagsTruncated ? 1.0 : 0.0);
    DsMap_AddString(map, "tags", Field(d.tags).c_str());
    DsMap_AddInt64(map, "handle_file", int64_t(d.file));
    DsMap_AddInt64(map, "handle_preview_file", int64_t(d.previewFile));
    DsMap_AddString(map, "filename", Field(d.fileName).c_str());
    DsMap_AddReal(map, "file_size", d.fileSize);
    DsMap_AddReal(map, "preview_file_size", d.previewFileSize);
    DsMap_AddString(map, "url", Field(d.url).c_str());
    DsMap_AddReal(map, "votes_up", d.votesUp);
    DsMap_AddReal(map, "votes_down", d.votesDown);
    DsMap_AddReal(map, "score", double(d.score));
    DsMap_AddReal(map, "num_children", d.numChildren);
    // The low 32 bits of a Steam id are the account number, which a double holds exactly. An owner
    // of 0x0110000100000005 gives 5.
    DsMap_AddReal(map, "account_id_owner", double(uint32_t(d.owner & 0xFFFFFFFFu)));
}

// One handler per call: keeps the request id the built-in returned and raises its event.
template <class Record>
class CUGCResultHandler final : public SteamCallHandler {
public:
    using Build = int32_t (*)(int32_t id, Record* r, bool ioFailure, const std::string& extra);
    // The builder is a plain function pointer and can capture nothing, so whatever it needs beyond
    // the reply has to travel in the extra string.
    CUGCResultHandler(int32_t id, Build build, std::string extra = {})
        : m_id(id), m_build(build), m_extra(std::move(extra)) {}
    void Watch(SteamAPICall_t call) { m_result.Set(call, this, &CUGCResultHandler::OnResult); }
    // Builds the map, raises the event and then destroys the handler. The object must therefore
    // come from new, and nothing may touch a member after the delete.
    void OnResult(Record* r, bool ioFailure) {
        PostEvent(m_build(m_id, r, ioFailure, m_extra));
        delete this;
    }

private:
    // The same number the built-in returned to the script, which is how the script pairs the event
    // with its request.
    int32_t m_id;
    Build m_build;
    // Empty for the calls made through Start in this code; the download puts its destination name
    // here.
    std::string m_extra;
    // Bound to this handler's address, so the handler has to stay alive and in place until the
    // reply arrives.
    CCallResult<CUGCResultHandler, Record> m_result;
};

// By the time this runs the client call has already been issued, as it is evaluated as an
// argument. The function takes a request id, leaves a self-deleting handler waiting and returns
// the id at once. Record cannot be deduced from the arguments, so each caller spells it out, and
// it must be the reply type belonging to that call.
template <class Record>
int32_t Start(SteamAPICall_t call, typename CUGCResultHandler<Record>::Build build, std::string extra = {}) {
    const int32_t id = Async_TakeNextId();
    auto* handler = new CUGCResultHandler<Record>(id, build, std::move(extra));
    handler->Watch(call);
    return id;
}

// On an I/O failure the record's own result is not to be believed, so 0 replaces it. Success is 1
// in Steam's numbering, so the details and query builders then leave the item details out.
int32_t Result(int32_t result, bool ioFailure) { return ioFailure ? 0 : result; }

// The part common to all replies that answer a request. A pair with null text carries its number,
// and one with text carries the text. The count passed along must match the array.
int32_t BaseMap(int32_t id, const char* type, int32_t result) {
    const DsMapPair pairs[] = {
        {"id", double(id), nullptr},
        {"event_type", 0.0, type},
        {"result", double(result), nullptr},
    };
    return DsMap_CreateFromPairs(3, pairs);
}

// The new item's id first becomes known here, not from the built-in's return value. Both extra
// entries are copied whatever the outcome, so "result" has to be read before them.
int32_t CreatedMap(int32_t id, CreateItemResult_t* r, bool io, const std::string&) {
    const int32_t map = BaseMap(id, "ugc_create_item", Result(r->result, io));
    DsMap_AddReal(map, "legal_agreement_required", r->legalAgreementRequired ? 1.0 : 0.0);
    DsMap_AddInt64(map, "published_file_id", int64_t(r->publishedFile));
    return map;
}
int32_t UpdatedMap(int32_t id, SubmitItemUpdateResult_t* r, bool io, const std::string&) {
    const int32_t map = BaseMap(id, "ugc_update_item", Result(r->result, io));
    DsMap_AddReal(map, "legal_agreement_required", r->legalAgreementRequired ? 1.0 : 0.0);
    return map;
}
// Answers the script's own request and so carries its id. The "ugc_item_subscribed" notice raised
// by CUGCCallbacks is a separate event without one.
int32_t SubscribedMap(int32_t id, RemoteStorageSubscribePublishedFileResult_t* r, bool io, const std::string&) {
    const int32_t map = BaseMap(id, "ugc_subscribe_item", Result(r->result, io));
    DsMap_AddInt64(map, "published_file_id", int64_t(r->publishedFile));
    return map;
}
int32_t UnsubscribedMap(int32_t id, RemoteStorageUnsubscribePublishedFileResult_t* r, bool io, const std::string&) {
    const int32_t map = BaseMap(id, "ugc_unsubscribe_item", Result(r->result, io));
    DsMap_AddInt64(map, "published_file_id", int64_t(r->publishedFile));
    return map;
}
// The outcome of this call sits inside the details record, not beside it.
int32_t DetailsMap(int32_t id, SteamUGCRequestUGCDetailsResult_t* r, bool io, const std::string&) {
    const int32_t result = Result(r->details.result, io);
    const int32_t map = BaseMap(id, "ugc_item_details", result);
    DsMap_AddReal(map, "cached_data", r->cachedData ? 1.0 : 0.0);
    // UGC_DetailsToMap writes a "result" entry too. In this branch both writes hold the same
    // value, because the result can be OK here only if it came from the record itself.
    if (result == kSteamResultOK) UGC_DetailsToMap(map, r->details);
    return map;
}
// Turns a finished query into one map with a nested list of item maps, then gives the query back
// to the client. "results_list" is present only when the query succeeded and returned at least one
// row, so a script has to check for it.
int32_t QueryMap(int32_t id, SteamUGCQueryCompleted_t* r, bool io, const std::string&) {
    const int32_t result = Result(r->result, io);
    const int32_t map = BaseMap(id, "ugc_query", result);
    DsMap_AddReal(map, "num_results", r->numResultsReturned);
    DsMap_AddReal(map, "total_matching", r->totalMatchingResults);
    DsMap_AddInt64(map, "ugc_query_handle", int64_t(r->query));
    DsMap_AddReal(map, "cached_data", r->cachedData ? 1.0 : 0.0);
    ISteamUGCApi* ugc = Ugc();
    if (result == kSteamResultOK && r->numResultsReturned > 0 && ugc) {
        const int32_t list = DsList_Create();
        auto* details = new SteamUGCDetails_t;
        for (uint32_t k = 0; k < r->numResultsReturned; ++k) {
            // One record serves the whole loop; clearing it keeps a field of the previous row from
            // showing up in the next.
            std::memset(details, 0, sizeof *details);
            // A row the client cannot deliver is skipped, so the list may be shorter than
            // "num_results". With three results and a failure at index 1, the list holds two maps.
            if (!ugc->GetQueryUGCResult(r->query, k, details)) continue;
            const int32_t item = DsMap_Create();
            UGC_DetailsToMap(item, *details);
            DsList_AddMap(list, item);
        }
        delete details;
        DsMap_AddList(map, "results_list", list);
    }
    // Has to follow the loop, which reads rows through this handle. It also runs for a failed
    // query. The release happens before the event is raised, so a script can use
    // "ugc_query_handle" to recognise its query but not to send it again.
    if (ugc) ugc->ReleaseQueryUGCRequest(r->query);
    return map;
}
// The destination reported is the name the script gave, as kept by F_Download, and not the mapped
// path on disk.
int32_t DownloadMap(int32_t id, RemoteStorageDownloadUGCResult_t* r, bool io, const std::string& destination) {
    const int32_t map = BaseMap(id, "ugc_download", Result(r->result, io));
    DsMap_AddString(map, "original_filename", Field(r->fileName).c_str());
    DsMap_AddString(map, "dest_filename", destination.c_str());
    DsMap_AddInt64(map, "ugc_handle", int64_t(r->file));
    return map;
}

// Listens for what the client announces unasked, such as a subscription made outside the game.
// Each handler drops announcements that concern another app. The object lives from Steam_UGC_Init
// to Steam_UGC_Shutdown.
class CUGCCallbacks {
public:
    void OnSubscribed(RemoteStoragePublishedFileSubscribed_t* r) {
        if (r->appId != Steam_UtilsAppId()) return;
        // The log shows just the low 32 bits of the item id; the event carries all 64.
        Steam_Log("Steam UGC - an item was subscribed (%ld)\n", long(uint32_t(r->publishedFile)));
        Notice("ugc_item_subscribed", r->publishedFile);
    }
    void OnUnsubscribed(RemoteStoragePublishedFileUnsubscribed_t* r) {
        if (r->appId != Steam_UtilsAppId()) return;
        Steam_Log("Steam UGC - an item was unsubscribed (%ld)\n", long(uint32_t(r->publishedFile)));
        Notice("ugc_item_unsubscribed", r->publishedFile);
    }
    void OnInstalled(ItemInstalled_t* r) {
        if (r->appId != Steam_UtilsAppId()) return;
        Steam_Log("SteamUGC - an item was installed (%x)\n", unsigned(uint32_t(r->publishedFile)));
        // Done before the event is raised, so that a script reacting to the event can already read
        // the item's files.
        Workshop_AllowItemFolder(r->publishedFile);
        Notice("ugc_item_installed", r->publishedFile);
    }

    // These members are bound to this object's address, so it must not be copied or moved while
    // they exist.
    CCallback<CUGCCallbacks, RemoteStoragePublishedFileSubscribed_t> subscribed{this, &CUGCCallbacks::OnSubscribed};
    CCallback<CUGCCallbacks, RemoteStoragePublishedFileUnsubscribed_t> unsubscribed{this,
                                                                                    &CUGCCallbacks::OnUnsubscribed};
    CCallback<CUGCCallbacks, ItemInstalled_t> installed{this, &CUGCCallbacks::OnInstalled};

private:
    // No script call started these events, so the map has no "id" and no "result", just the type
    // and the item.
    static void Notice(const char* type, PublishedFileId_t item) {
        const DsMapPair pairs[] = {{"event_type", 0.0, type}};
        const int32_t map = DsMap_CreateFromPairs(1, pairs);
        DsMap_AddInt64(map, "published_file_id", int64_t(item));
        PostEvent(map);
    }
};
// Null before initialisation and again after shutdown.
CUGCCallbacks* g_callbacks = nullptr;

// ---- built-ins ----------------------------------------------------------------------------------

bool NotRunning(ScriptValue* result) {
    if (Steam_IsInitialised() && Ugc()) return false;
    Value_MakeReal(result, -1.0);
    return true;
}
// As NotRunning, but for built-ins that return a 64-bit query handle. As unsigned bits, -1 is all
// ones, which is Steam's invalid query handle.
bool QueryNotRunning(ScriptValue* result) {
    if (Steam_IsInitialised() && Ugc()) return false;
    Steam_MakeInt64(result, -1);
    return true;
}
// Scripts hold handles as signed 64-bit values. The cast keeps the bits, so a handle with its top
// bit set looks negative to a script yet comes back unchanged.
uint64_t Handle(ScriptValue* args, int n) { return uint64_t(Arg_Int64(args, n)); }
// Gives 1 or 0, which a script can tell from the -1 of NotRunning.
void Answer(ScriptValue* result, bool yes) { Value_MakeReal(result, yes ? 1.0 : 0.0); }

// The return value is the request id. The item's own id comes later, in the "ugc_create_item"
// event.
STEAM_FN(F_CreateItem) {
    if (NotRunning(result)) return;
    Value_MakeReal(result, Start<CreateItemResult_t>(Ugc()->CreateItem(Arg_UInt32(args, 0), Arg_Int32(args, 1)),
                                                     CreatedMap));
}
// Opens an update of an existing item. The handle returned is the first argument of the F_SetItem
// built-ins, which collect changes, and F_SubmitItemUpdate then sends them.
STEAM_FN(F_StartItemUpdate) {
    if (!Steam_IsInitialised() || !Ugc()) return;
    Steam_MakeInt64(result, int64_t(Ugc()->StartItemUpdate(Arg_UInt32(args, 0), Handle(args, 1))));
}
STEAM_FN(F_SetItemTitle) {
    if (!NotRunning(result)) Answer(result, Ugc()->SetItemTitle(Handle(args, 0), Steam_ArgText(args, 1)));
}
STEAM_FN(F_SetItemDescription) {
    if (!NotRunning(result)) Answer(result, Ugc()->SetItemDescription(Handle(args, 0), Steam_ArgText(args, 1)));
}
STEAM_FN(F_SetItemVisibility) {
    if (!NotRunning(result)) Answer(result, Ugc()->SetItemVisibility(Handle(args, 0), Arg_Int32(args, 1)));
}
STEAM_FN(F_SetItemTags) {
    if (NotRunning(result)) return;
    // Only an array's text elements become tags; anything else gives none.
    std::vector<const char*> tags;
    if (Value_Kind(&args[1]) == VALUE_ARRAY) {
        ScriptValue element;
        // Ends at the first index the array does not have. An array of "a", 5 and "b" yields the
        // tags "a" and "b".
        for (int32_t k = 0; Array_GetElement(&element, &args[1], k); ++k)
            if (Value_Kind(&element) == VALUE_STRING) tags.push_back(Value_StringText(&element));
    }
    // With no usable tag the client is not called, so an empty array answers 0 and leaves the tags
    // of the update as they were.
    if (tags.empty()) return Answer(result, false);
    Answer(result, Ugc()->SetItemTags(Handle(args, 0), tags.data(), int32_t(tags.size())));
}
STEAM_FN(F_SetItemContent) {
    if (NotRunning(result)) return;
    const char* folder = Steam_ArgText(args, 1);
    // The save area is tried first and the game's bundle second, so a folder present in both is
    // taken from the save area. A candidate counts only if it resolves to a path and exists as a
    // directory.
    std::string mapped = save_path_resolve(folder);
    if (mapped.empty() || !Directory_Exists(mapped.c_str())) mapped = bundle_path_resolve(folder);
    if (mapped.empty() || !Directory_Exists(mapped.c_str())) {
        Steam_Log("ERROR:failed to find content directory %s\n", folder);
        return Answer(result, false);
    }
    Steam_Log("Found content directory: %s\n", mapped.c_str());
    // Only notes the folder for this update; the upload starts with F_SubmitItemUpdate.
    const bool set = Ugc()->SetItemContent(Handle(args, 0), mapped.c_str());
    Steam_Log("SetItemContent result=%d\n", set ? 1 : 0);
    Answer(result, set);
}
STEAM_FN(F_SetItemPreview) {
    if (NotRunning(result)) return;
    const char* file = Steam_ArgText(args, 1);
    std::string path;
    // Same precedence as for the content folder: a saved file hides a bundled one of the same
    // name.
    if (LoadSave_SaveFileExists(file))
        path = save_path_resolve(file);
    else if (LoadSave_BundleFileExists(file))
        path = bundle_path_resolve(file);
    // Covers a file found in neither place as well as one whose name resolves to nothing.
    if (path.empty()) {
        Steam_Log("ERROR:failed to find preview file %s\n", file);
        return Answer(result, false);
    }
    Steam_Log("found preview file: %s\n", path.c_str());
    const bool set = Ugc()->SetItemPreview(Handle(args, 0), path.c_str());
    Steam_Log("SetItemPreview result=%d\n", set ? 1 : 0);
    Answer(result, set);
}
// The second argument is the change note. The outcome arrives as "ugc_update_item"; until then the
// same update handle can be polled with F_GetItemUpdateProgress.
STEAM_FN(F_SubmitItemUpdate) {
    if (NotRunning(result)) return;
    Value_MakeReal(result, Start<SubmitItemUpdateResult_t>(
                               Ugc()->SubmitItemUpdate(Handle(args, 0), Steam_ArgText(args, 1)), UpdatedMap));
}
// Returns 1 whenever the interface is available, whatever the state of the update; the state
// itself goes into the script's map. A negative map index skips the filling.
STEAM_FN(F_GetItemUpdateProgress) {
    if (NotRunning(result)) return;
    uint64_t processed = 0, total = 0;
    const int32_t status = Ugc()->GetItemUpdateProgress(Handle(args, 0), &processed, &total);
    const int32_t map = Arg_Int32(args, 1);
    if (map >= 0) {
        // Indexed by the client's status code, so the order matters. Code 3 gives
        // "UploadingContent", while 6 or a negative code falls outside the table and gives
        // "unknown".
        static const char* const kStatus[] = {"Invalid",          "PreparingConfig",      "PreparingContent",
                                              "UploadingContent", "UploadingPreviewFile", "CommittingChanges"};
        // Scripts may poll with one map again and again; clearing it first leaves just the latest
        // figures.
        DsMap_Clear(map);
        DsMap_AddReal(map, "status_code", status);
        DsMap_AddString(map, "status_string", status >= 0 && status <= 5 ? kStatus[status] : "unknown");
        DsMap_AddReal(map, "bytes_processed", double(processed));
        DsMap_AddReal(map, "bytes_total", double(total));
    }
    Value_MakeReal(result, 1.0);
}
STEAM_FN(F_SubscribeItem) {
    if (NotRunning(result)) return;
    Value_MakeReal(result, Start<RemoteStorageSubscribePublishedFileResult_t>(Ugc()->SubscribeItem(Handle(args, 0)),
                                                                              SubscribedMap));
}
STEAM_FN(F_UnsubscribeItem) {
    if (NotRunning(result)) return;
    Value_MakeReal(result, Start<RemoteStorageUnsubscribePublishedFileResult_t>(
                               Ugc()->UnsubscribeItem(Handle(args, 0)), UnsubscribedMap));
}
STEAM_FN(F_NumSubscribedItems) {
    if (!NotRunning(result)) Value_MakeReal(result, Ugc()->GetNumSubscribedItems());
}
// The count is the client's word: one that no block can hold gives no items.
std::vector<PublishedFileId_t> SubscribedItems() {
    // Asks for the count, makes room, then fetches the ids. The caller must already know that
    // Ugc() is not null: F_GetSubscribedItems does so through NotRunning, and Steam_UGC_Init tests
    // it directly.
    std::vector<PublishedFileId_t> items;
    try {
        items.resize(Ugc()->GetNumSubscribedItems());
    } catch (const std::bad_alloc&) {
        return {};
    }
    // The count and the fetch are separate calls and may disagree. If 5 were announced and 4
    // delivered, the vector shrinks to 4 and no zero id is left at its end; a larger answer is
    // held to the size asked for.
    if (!items.empty())
        items.resize(std::min<size_t>(items.size(), Ugc()->GetSubscribedItems(items.data(), uint32_t(items.size()))));
    return items;
}
STEAM_FN(F_GetSubscribedItems) {
    if (NotRunning(result)) return;
    const int32_t list = Arg_Int32(args, 0);
    if (list < 0) return Value_MakeReal(result, 0.0);
    // Emptied before the fetch, so a script never finds old ids there when no items come back.
    DsList_Clear(list);
    const std::vector<PublishedFileId_t> items = SubscribedItems();
    for (PublishedFileId_t item : items) DsList_AddInt64(list, int64_t(item));
    Value_MakeReal(result, double(items.size()));
}
// Besides filling the map, this makes an installed item's folder readable, even if the map index
// is negative.
STEAM_FN(F_GetItemInstallInfo) {
    if (NotRunning(result)) return;
    const PublishedFileId_t item = Handle(args, 0);
    const int32_t map = Arg_Int32(args, 1);
    const uint32_t state = Ugc()->GetItemState(item);
    uint64_t size = 0;
    uint32_t stamp = 0;
    char folder[512] = {};
    const bool installed = Ugc()->GetItemInstallInfo(item, &size, folder, sizeof folder, &stamp);
    folder[sizeof folder - 1] = 0;
    // Cleared whether or not the item is installed, so an answer of 0 goes with an empty map.
    if (map >= 0) DsMap_Clear(map);
    if (installed) {
        if (map >= 0) {
            DsMap_AddReal(map, "size_on_disk", double(size));
            DsMap_AddReal(map, "legacy_item", (state & kItemLegacy) ? 1.0 : 0.0);
            // The path exactly as the client gave it. For a legacy item that is the file itself,
            // whereas Workshop_AllowItemFolder admits the folder around it.
            DsMap_AddString(map, "folder", folder);
        }
        Workshop_AllowItemFolder(item);
    }
    Answer(result, installed);
}
// The answer and the map's contents depend on whether the client has download figures for the
// item. Without them the map stays empty, even if the state bits say something.
STEAM_FN(F_GetItemUpdateInfo) {
    if (NotRunning(result)) return;
    const PublishedFileId_t item = Handle(args, 0);
    const int32_t map = Arg_Int32(args, 1);
    uint64_t downloaded = 0, total = 0;
    const bool known = Ugc()->GetItemDownloadInfo(item, &downloaded, &total);
    const uint32_t state = Ugc()->GetItemState(item);
    if (map >= 0) {
        DsMap_Clear(map);
        if (known) {
            // Tests one state bit. A state of 12 is 4 + 8, so "is_installed" and "needs_update"
            // are 1 and the other flags 0.
            auto bit = [state](uint32_t b) { return (state & b) ? 1.0 : 0.0; };
            DsMap_AddReal(map, "needs_update", bit(kItemNeedsUpdate));
            DsMap_AddReal(map, "is_downloading", bit(kItemDownloading));
            DsMap_AddReal(map, "bytes_downloaded", double(downloaded));
            DsMap_AddReal(map, "bytes_total", double(total));
            DsMap_AddReal(map, "is_legacy", bit(kItemLegacy));
            DsMap_AddReal(map, "is_download_pending", bit(kItemDownloadPending));
            DsMap_AddReal(map, "is_installed", bit(kItemInstalled));
        }
    }
    Answer(result, known);
}
// The second argument is how old, in seconds, a cached answer may be; "cached_data" in the event
// tells whether one was used.
STEAM_FN(F_RequestItemDetails) {
    if (NotRunning(result)) return;
    Value_MakeReal(result, Start<SteamUGCRequestUGCDetailsResult_t>(
                               Ugc()->RequestUGCDetails(Handle(args, 0), Arg_UInt32(args, 1)), DetailsMap));
}
// Account number of the current user, the low half of the Steam id, or 0 when there is no user
// interface.
uint32_t UserAccount() {
    SteamInterfaces* i = Steam_Interfaces();
    return i && i->user ? uint32_t(i->user->GetSteamId() & 0xFFFFFFFFu) : 0;
}
// First step of a query: create it, narrow it with the F_Query built-ins, then pass the handle to
// F_SendQuery. Script arguments are list type, matching type, sort order and page. The account is
// the current user's, the creator app is left at 0 and the consumer app is this game.
STEAM_FN(F_CreateQueryUser) {
    if (QueryNotRunning(result)) return;
    Steam_MakeInt64(result, int64_t(Ugc()->CreateQueryUserUGCRequest(UserAccount(), Arg_Int32(args, 0),
                                                                     Arg_Int32(args, 1), Arg_Int32(args, 2), 0,
                                                                     Steam_UtilsAppId(), Arg_UInt32(args, 3))));
}
// The first four arguments keep their places from the plain form, so the page is still argument 3.
// Account, creator app and consumer app follow as 4, 5 and 6, though the client takes them in
// another order.
STEAM_FN(F_CreateQueryUserEx) {
    if (QueryNotRunning(result)) return;
    Steam_MakeInt64(result, int64_t(Ugc()->CreateQueryUserUGCRequest(
                                Arg_UInt32(args, 4), Arg_Int32(args, 0), Arg_Int32(args, 1), Arg_Int32(args, 2),
                                Arg_UInt32(args, 5), Arg_UInt32(args, 6), Arg_UInt32(args, 3))));
}
// Like F_CreateQueryUser but over all users' items, so there is no account, list type or sort
// order; the page is argument 2.
STEAM_FN(F_CreateQueryAll) {
    if (QueryNotRunning(result)) return;
    Steam_MakeInt64(result, int64_t(Ugc()->CreateQueryAllUGCRequest(Arg_Int32(args, 0), Arg_Int32(args, 1), 0,
                                                                    Steam_UtilsAppId(), Arg_UInt32(args, 2))));
}
// Here too the page stays at argument 2, with creator and consumer app added after it as 3 and 4.
STEAM_FN(F_CreateQueryAllEx) {
    if (QueryNotRunning(result)) return;
    Steam_MakeInt64(result,
                    int64_t(Ugc()->CreateQueryAllUGCRequest(Arg_Int32(args, 0), Arg_Int32(args, 1), Arg_UInt32(args, 3),
                                                            Arg_UInt32(args, 4), Arg_UInt32(args, 2))));
}
// This and the query setters below change a query that has been created but not yet sent, so they
// belong before F_SendQuery. Each answers 1 or 0 as the client accepts or refuses.
STEAM_FN(F_QuerySetCloudFilenameFilter) {
    if (!NotRunning(result)) Answer(result, Ugc()->SetCloudFileNameFilter(Handle(args, 0), Steam_ArgText(args, 1)));
}
STEAM_FN(F_QuerySetMatchAnyTag) {
    if (!NotRunning(result)) Answer(result, Ugc()->SetMatchAnyTag(Handle(args, 0), Arg_Bool(args, 1)));
}
STEAM_FN(F_QuerySetSearchText) {
    if (!NotRunning(result)) Answer(result, Ugc()->SetSearchText(Handle(args, 0), Steam_ArgText(args, 1)));
}
STEAM_FN(F_QuerySetRankedByTrendDays) {
    if (!NotRunning(result)) Answer(result, Ugc()->SetRankedByTrendDays(Handle(args, 0), Arg_UInt32(args, 1)));
}
STEAM_FN(F_QueryAddRequiredTag) {
    if (!NotRunning(result)) Answer(result, Ugc()->AddRequiredTag(Handle(args, 0), Steam_ArgText(args, 1)));
}
STEAM_FN(F_QueryAddExcludedTag) {
    if (!NotRunning(result)) Answer(result, Ugc()->AddExcludedTag(Handle(args, 0), Steam_ArgText(args, 1)));
}
STEAM_FN(F_QuerySetReturnLongDescription) {
    if (!NotRunning(result)) Answer(result, Ugc()->SetReturnLongDescription(Handle(args, 0), Arg_Bool(args, 1)));
}
STEAM_FN(F_QuerySetReturnTotalOnly) {
    if (!NotRunning(result)) Answer(result, Ugc()->SetReturnTotalOnly(Handle(args, 0), Arg_Bool(args, 1)));
}
STEAM_FN(F_QuerySetAllowCachedResponse) {
    if (!NotRunning(result)) Answer(result, Ugc()->SetAllowCachedResponse(Handle(args, 0), Arg_UInt32(args, 1)));
}
// Last step of a query. QueryMap releases the handle when the reply comes, so another search, or
// another page, needs a newly created query.
STEAM_FN(F_SendQuery) {
    if (NotRunning(result)) return;
    Value_MakeReal(result, Start<SteamUGCQueryCompleted_t>(Ugc()->SendQueryUGCRequest(Handle(args, 0)), QueryMap));
}
STEAM_FN(F_Download) {
    if (NotRunning(result)) return;
    const UGCHandle_t content = Handle(args, 0);
    // Names are cut to 2047 characters, and the event later reports the cut name.
    const std::string destination = std::string(Steam_ArgText(args, 1)).substr(0, 2047);
    // The destination is mapped into the save area under the file built-ins' check, so neither
    // its name nor a link inside the save folder can lead it out.
    const std::string path = File_SafeSavePath(destination.c_str());
    // The interface set cannot be null here, since NotRunning has just found the UGC interface in
    // it; remote storage is a separate entry and needs its own test.
    ISteamRemoteStorageApi* storage = Steam_Interfaces()->remoteStorage;
    // Taken before the checks, which is why Start is not used. If the path is refused or there is
    // no storage, the script still gets an id, but no handler exists and no event will carry it.
    const int32_t id = Async_TakeNextId();
    if (path.empty() || !storage) return Value_MakeReal(result, double(id));
    auto* handler = new CUGCResultHandler<RemoteStorageDownloadUGCResult_t>(id, DownloadMap, destination);
    handler->Watch(storage->UGCDownloadToLocation(content, path.c_str(), 0));
    Value_MakeReal(result, double(id));
}

}  // namespace

// Pairs with Steam_UGC_Shutdown: a second call without it would overwrite the pointer to the first
// listener. The listener is created before the interface test, so it exists even when the function
// stops early.
void Steam_UGC_Init() {
    g_callbacks = new CUGCCallbacks;
    if (Steam_UserLoggedOn())
        Steam_Log("Logged in steam user id %ld\n", long(UserAccount()));
    if (!Ugc()) {
        Steam_Log("SteamUGC is NULL, stopping init\n");
        return;
    }
    // Items installed in an earlier session bring no install callback now, so their folders are
    // admitted here. Subscribed items not yet installed are passed over and get in through
    // OnInstalled.
    const std::vector<PublishedFileId_t> items = SubscribedItems();
    Steam_Log("Found %d subscribed items\n", int32_t(items.size()));
    for (PublishedFileId_t item : items) Workshop_AllowItemFolder(item);
}

// Clearing the pointer makes a repeated call harmless, as deleting null does nothing.
void Steam_UGC_Shutdown() {
    delete g_callbacks;
    g_callbacks = nullptr;
}

// Each row gives the script name, the function and its argument count. The count has to cover the
// highest index the function reads: F_CreateQueryUserEx reads up to argument 6 and so is listed
// with 7.
void Steam_RegisterUGCBuiltins() {
    static const BuiltinRow kRows[] = {
        {"steam_ugc_create_item", F_CreateItem, 2},
        {"steam_ugc_start_item_update", F_StartItemUpdate, 2},
        {"steam_ugc_set_item_title", F_SetItemTitle, 2},
        {"steam_ugc_set_item_description", F_SetItemDescription, 2},
        {"steam_ugc_set_item_visibility", F_SetItemVisibility, 2},
        {"steam_ugc_set_item_tags", F_SetItemTags, 2},
        {"steam_ugc_set_item_content", F_SetItemContent, 2},
        {"steam_ugc_set_item_preview", F_SetItemPreview, 2},
        {"steam_ugc_submit_item_update", F_SubmitItemUpdate, 2},
        {"steam_ugc_get_item_update_progress", F_GetItemUpdateProgress, 2},
        {"steam_ugc_subscribe_item", F_SubscribeItem, 1},
        {"steam_ugc_unsubscribe_item", F_UnsubscribeItem, 1},
        {"steam_ugc_num_subscribed_items", F_NumSubscribedItems, 0},
        {"steam_ugc_get_subscribed_items", F_GetSubscribedItems, 1},
        {"steam_ugc_get_item_install_info", F_GetItemInstallInfo, 2},
        {"steam_ugc_get_item_update_info", F_GetItemUpdateInfo, 2},
        {"steam_ugc_request_item_details", F_RequestItemDetails, 2},
        {"steam_ugc_create_query_user", F_CreateQueryUser, 4},
        {"steam_ugc_create_query_user_ex", F_CreateQueryUserEx, 7},
        {"steam_ugc_create_query_all", F_CreateQueryAll, 3},
        {"steam_ugc_create_query_all_ex", F_CreateQueryAllEx, 5},
        {"steam_ugc_query_set_cloud_filename_filter", F_QuerySetCloudFilenameFilter, 2},
        {"steam_ugc_query_set_match_any_tag", F_QuerySetMatchAnyTag, 2},
        {"steam_ugc_query_set_search_text", F_QuerySetSearchText, 2},
        {"steam_ugc_query_set_ranked_by_trend_days", F_QuerySetRankedByTrendDays, 2},
        {"steam_ugc_query_add_required_tag", F_QueryAddRequiredTag, 2},
        {"steam_ugc_query_add_excluded_tag", F_QueryAddExcludedTag, 2},
        {"steam_ugc_query_set_return_long_description", F_QuerySetReturnLongDescription, 2},
        {"steam_ugc_query_set_return_total_only", F_QuerySetReturnTotalOnly, 2},
        {"steam_ugc_query_set_allow_cached_response", F_QuerySetAllowCachedResponse, 2},
        {"steam_ugc_send_query", F_SendQuery, 1},
        {"steam_ugc_download", F_Download, 2},
    };
    Code_Function_RegisterRows(kRows, 0);
}
