// Leaderboards: the client knows a leaderboard only by the handle an asynchronous find gives, so
// uploads and downloads asked for before it arrives wait in a queue and leave once it does.
// Uploads report through posted events; each download is a request record whose id the script
// gets back.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Buffer/Buffer_Ids.h"
#include "Files/Buffer/Buffer_Main.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Function.h"
#include "Files/DS/DS_Async.h"
#include "Files/DS/DS_Containers.h"
#include "Files/DS/DS_Main.h"
#include "Files/Steam/Steam_Internal.h"
#include "Files/Support/Support_Base64.h"

namespace {

// Names are cut to this many bytes before they are stored or compared, so two longer names that
// agree in their first 128 bytes mean the same leaderboard.
constexpr size_t kNameLength = 128;
// The record has a fixed size, so a download delivers at most this many entries, however wide the
// requested range is.
constexpr int32_t kMaxEntries = 100;
// Counted in 32-bit words: 64 words are the 256 bytes that an upload may attach.
constexpr int32_t kMaxDetails = 64;
constexpr int32_t kMaxUploadBytes = 256;

// The data block of a download's request record.
struct LeaderboardDownload {
    // The block lives in the raw data bytes of the request record and is reached by a cast,
    // without a constructor, so it may hold plain data only, no strings or vectors.
    SteamLeaderboard_t handle;
    char name[kNameLength];
    int32_t count;
    LeaderboardEntry_t entries[kMaxEntries];
    struct Details {
        int32_t count;
        int32_t words[kMaxDetails];
    } details[kMaxEntries];
};
// On 64-bit: 8 for the handle, 128 for the name, 4 for the count and 4 of padding, then 100
// entries of 32 bytes and 100 details of 260, which makes 144 + 3200 + 26000 = 29344.
static_assert(sizeof(LeaderboardDownload) == 29344);

// A slot exists from the moment a find is sent. While found is false the handle is not usable and
// requests wait in the queue; a failed find removes the slot.
struct LeaderboardSlot {
    SteamLeaderboard_t handle = 0;
    std::string name;
    bool found = false;
    // Set only by the creating find. A plain lookup leaves it false, so a create can still be sent
    // while that lookup is on its way.
    bool createSent = false;
};

struct LeaderboardRequest {
    std::string name;
    int32_t downloadType = 0;
    int32_t score = 0;
    int32_t rangeStart = 0;
    int32_t rangeEnd = 0;
    int32_t requestId = -1;  // the download's record, found again by id
    bool isUpload = false;
    int32_t method = 1;
    int32_t postId = 0;
    // The attached data as whole words; empty when the upload has none.
    std::vector<int32_t> details;
};

struct LeaderboardState {
    std::vector<LeaderboardSlot> slots;
    size_t room = 0;
    std::vector<LeaderboardRequest> queue;  // front first
    int32_t nextPostId = 1;
};
LeaderboardState g_boards;

// Null becomes the empty name. Names used as keys have to pass through here, or a long one would
// not match its slot.
std::string Clip(const char* name) { return std::string(name ? name : "").substr(0, kNameLength); }

// The pointer leads into the vector and goes stale as soon as a slot is added or removed, so look
// the name up again after either.
LeaderboardSlot* FindSlot(const std::string& name) {
    for (LeaderboardSlot& s : g_boards.slots)
        if (s.name == name) return &s;
    return nullptr;
}

LeaderboardSlot& AddSlot(const std::string& name) {
    g_boards.slots.push_back(LeaderboardSlot{0, name, false, false});
    if (g_boards.slots.size() >= g_boards.room) g_boards.room += 64;
    return g_boards.slots.back();
}

ISteamUserStatsApi* Stats() {
    SteamInterfaces* i = Steam_Interfaces();
    return i ? i->userStats : nullptr;
}

// Never returns null, so the result can go straight into a log line or a string.
const char* BoardName(SteamLeaderboard_t handle) {
    const char* name = Stats() ? Stats()->GetLeaderboardName(handle) : nullptr;
    return name ? name : "";
}

void FlushQueue();
void DropQueued(const std::string& name);

class CLeaderboardFindHandler final : public SteamCallHandler {
public:
    // Keeps its own copies of the name and the options, because a retry sends the same find again
    // long after the caller has returned.
    CLeaderboardFindHandler(std::string name, bool create, int32_t sort, int32_t display)
        : m_name(std::move(name)), m_create(create), m_sort(sort), m_display(display) {}
    // Needs the statistics interface; the built-ins check for it before they get here. The answer
    // comes back through OnResult.
    void Send() {
        ISteamUserStatsApi* s = Stats();
        const SteamAPICall_t call =
            m_create ? s->FindOrCreateLeaderboard(m_name.c_str(), m_sort, m_display) : s->FindLeaderboard(m_name.c_str());
        m_result.Set(call, this, &CLeaderboardFindHandler::OnResult);
    }
    void OnResult(LeaderboardFindResult_t* r, bool ioFailure) {
        // The slot is searched by name at this point because the vector may have moved its
        // elements since the find was sent.
        LeaderboardSlot* slot = FindSlot(m_name);
        // Happens when the table was cleared meanwhile, or when a plain and a creating find ran
        // for the same name and the first to fail removed the slot.
        if (!slot) {
            Steam_Log("ERROR: failed to find entry for leaderboard: %s\n", m_name.c_str());
        } else if (ioFailure) {
            Steam_Log("IO Error finding leaderboard \"%s\" - retrying\n", m_name.c_str());
            Send();
            // Leaves without deleting the handler, which now waits for the new call. CCallResult
            // cleared its old handle before calling this routine, so it can be set again here.
            return;
        } else if (r->found) {
            Steam_Log("found leaderboard: %s\n", m_name.c_str());
            slot->handle = r->leaderboard;
            // Must be set before FlushQueue, which sends only requests whose slot is marked as
            // found.
            slot->found = true;
            FlushQueue();
        } else {
            Steam_Log("Failed to find leaderboard \"%s\"\n", m_name.c_str());
            DropQueued(m_name);
            // The last slot takes its place; a later use of the name finds it again.
            const size_t at = size_t(slot - g_boards.slots.data());
            // If the slot is itself the last one, it is moved onto itself and then removed by the
            // pop, so that case needs no test.
            g_boards.slots[at] = std::move(g_boards.slots.back());
            g_boards.slots.pop_back();
        }
        // Has to be the last step: it also destroys m_result, whose Run is still on the call stack
        // but touches no member after the routine returns.
        delete this;
    }

private:
    std::string m_name;
    bool m_create;
    int32_t m_sort, m_display;
    CCallResult<CLeaderboardFindHandler, LeaderboardFindResult_t> m_result;
};

class CLeaderboardUploadHandler final : public SteamCallHandler {
public:
    explicit CLeaderboardUploadHandler(int32_t postId) : m_postId(postId) {}
    void Watch(SteamAPICall_t call) { m_result.Set(call, this, &CLeaderboardUploadHandler::OnResult); }
    void OnResult(LeaderboardScoreUploaded_t* r, bool ioFailure) {
        const std::string name = Clip(BoardName(r->leaderboard));
        if (ioFailure)
            Steam_Log("IO Error uploading score %d to \"%s\"\n", r->score, name.c_str());
        else if (!r->success)
            Steam_Log("Failed to upload score %d to \"%s\"\n", r->score, name.c_str());
        else if (r->scoreChanged)
            Steam_Log("uploaded score %d to lb %s - score was updated\n", r->score, name.c_str());
        else
            Steam_Log("uploaded score %d to lb %s - score was not updated\n", r->score, name.c_str());
        // Both flags in the event depend on this. With a stored best of 500 and an unforced upload
        // of 300 on a board where higher is better, the script gets success 1 and updated 0.
        const bool success = !ioFailure && r->success;
        const DsMapPair pairs[] = {
            {"event_type", 0.0, "leaderboard_upload"},
            {"lb_name", 0.0, name.c_str()},
            {"success", success ? 1.0 : 0.0, nullptr},
            {"updated", success && r->scoreChanged ? 1.0 : 0.0, nullptr},
            {"post_id", double(m_postId), nullptr},
            {"score", double(r->score), nullptr},
        };
        // Copies of the pairs' texts must be made during this statement, since name ends with this
        // routine. The post_id lets the script match the event with the number its upload call
        // returned.
        Async_PostMapEvent(DsMap_CreateFromPairs(6, pairs), kAsyncStorefront);
        delete this;
    }

private:
    int32_t m_postId;
    CCallResult<CLeaderboardUploadHandler, LeaderboardScoreUploaded_t> m_result;
};

class CLeaderboardDownloadHandler final : public SteamCallHandler {
public:
    explicit CLeaderboardDownloadHandler(int32_t requestId) : m_requestId(requestId) {}
    void Watch(SteamAPICall_t call) { m_result.Set(call, this, &CLeaderboardDownloadHandler::OnResult); }
    void OnResult(LeaderboardScoresDownloaded_t* r, bool ioFailure) {
        DsLock lock;
        // The handler keeps an id instead of a pointer, because the record may have been removed
        // while the client was working.
        HTTP_REQ_CONTEXT* request = Async_FindRequest(m_requestId);
        // The capacity test ensures that the record really has room for the whole block before
        // Fill writes through the cast.
        if (!request || !request->data || request->capacity < int32_t(sizeof(LeaderboardDownload))) {
            Steam_Log("ERROR: failed to identify context for leaderboard download result\n");
        } else {
            if (ioFailure) {
                // A negative status makes DownloadComplete build the failure event and leave the
                // block unread.
                request->status = -1;
                Steam_Log("Download leaderboard scores: IO Failure\n");
            } else {
                request->status = 1;
                Fill(reinterpret_cast<LeaderboardDownload*>(request->data), r);
            }
            // Set last, after the status and the block, because it declares the record complete
            // and ready for DownloadComplete.
            request->state = eAsync_Finished;
        }
        delete this;
    }

private:
    static void Fill(LeaderboardDownload* block, const LeaderboardScoresDownloaded_t* r) {
        block->handle = r->leaderboard;
        std::memset(block->name, 0, sizeof block->name);
        const std::string name = Clip(BoardName(r->leaderboard));
        // Copies at most 127 bytes into the zeroed array, so the stored name keeps a terminating
        // zero even when it was cut.
        std::memcpy(block->name, name.data(), std::min(name.size(), sizeof block->name - 1));
        // Limits the loop to the arrays of the block: a report of 250 entries is stored as 100.
        block->count = std::clamp(r->entryCount, 0, kMaxEntries);
        Steam_Log("got scores for lb:%s %d entries\n", block->name, block->count);
        for (int32_t k = 0; k < block->count; ++k) {
            LeaderboardEntry_t& entry = block->entries[k];
            // Cleared first, so that a row the client fails to deliver reads as zeros and gets a
            // details count of 0 instead of leftover bytes.
            entry = LeaderboardEntry_t{};
            Stats()->GetDownloadedLeaderboardEntry(r->entries, k, &entry, block->details[k].words, kMaxDetails);
            // The client may report more words than were asked for; the clamp keeps later reads
            // inside the 64 that the buffer holds.
            block->details[k].count = std::clamp(entry.details, 0, kMaxDetails);
        }
    }
    int32_t m_requestId;
    CCallResult<CLeaderboardDownloadHandler, LeaderboardScoresDownloaded_t> m_result;
};

void SendFind(const std::string& name, bool create, int32_t sort, int32_t display) {
    // Nobody keeps this pointer: the handler deletes itself after its final result, or is deleted
    // with those still waiting when the client shuts down.
    auto* handler = new CLeaderboardFindHandler(name, create, sort, display);
    handler->Send();
}

// The handle when the leaderboard is known; otherwise a find is sent the first time.
bool Leaderboard_Lookup(const std::string& name, SteamLeaderboard_t* handle) {
    if (LeaderboardSlot* slot = FindSlot(name)) {
        // A find is already on its way, so no second one is sent; the caller queues its request.
        if (!slot->found) return false;
        *handle = slot->handle;
        return true;
    }
    // The slot must exist before the find is sent, because OnResult looks for it by name and gives
    // up without it.
    AddSlot(name);
    // A plain find never creates a leaderboard, so the sort and display zeros are not used.
    SendFind(name, false, 0, 0);
    return false;
}

// Writes the handle only when it returns true. On false, a creating find is on its way, sent
// either now or by an earlier call.
bool Leaderboard_FindOrCreate(const std::string& name, SteamLeaderboard_t* handle, int32_t sort, int32_t display) {
    LeaderboardSlot* slot = FindSlot(name);
    if (slot && slot->found) {
        *handle = slot->handle;
        return true;
    }
    // Stops a repeated create while the first is unanswered. A slot made by a plain lookup passes
    // this test, and both finds then report to the same slot.
    if (slot && slot->createSent) return false;
    if (!slot) slot = &AddSlot(name);
    slot->createSent = true;
    SendFind(name, true, sort, display);
    return false;
}

void SendUpload(SteamLeaderboard_t handle, const LeaderboardRequest& r) {
    auto* handler = new CLeaderboardUploadHandler(r.postId);
    handler->Watch(Stats()->UploadLeaderboardScore(handle, r.method, r.score, r.details.data(),
                                                   int32_t(r.details.size())));
}

void SendDownload(SteamLeaderboard_t handle, const LeaderboardRequest& r) {
    // The handler gets the record's id, which is how the rows find their way back to the request
    // the script knows.
    auto* handler = new CLeaderboardDownloadHandler(r.requestId);
    handler->Watch(Stats()->DownloadLeaderboardEntries(handle, r.downloadType, r.rangeStart, r.rangeEnd));
}

void SendQueued(const LeaderboardRequest& r, SteamLeaderboard_t handle) {
    if (r.isUpload) {
        Steam_Log("Sending queued LB post: %s, %d \n", BoardName(handle), r.score);
        SendUpload(handle, r);
    } else {
        Steam_Log("Sending queued LB get: %s, %d, %d, %d, %d \n", r.name.c_str(), r.requestId, r.downloadType,
                  r.rangeStart, r.rangeEnd);
        SendDownload(handle, r);
    }
}

// Looks at the whole queue, not just the newly found name. Ready requests are first taken out and
// then sent, so the queue is already in order when the sending starts.
void FlushQueue() {
    std::vector<LeaderboardRequest> ready;
    for (auto it = g_boards.queue.begin(); it != g_boards.queue.end();) {
        LeaderboardSlot* slot = FindSlot(it->name);
        if (slot && slot->found) {
            ready.push_back(std::move(*it));
            it = g_boards.queue.erase(it);
        } else {
            ++it;
        }
    }
    // The lookup cannot fail here: each of these names had a found slot a moment ago, and sending
    // removes none.
    for (const LeaderboardRequest& r : ready) SendQueued(r, FindSlot(r.name)->handle);
}

// Removes what was waiting for a leaderboard that does not exist. Downloads have a request record
// the script is waiting on, so these are finished as failed; uploads just leave the queue.
void DropQueued(const std::string& name) {
    DsLock lock;
    for (auto it = g_boards.queue.begin(); it != g_boards.queue.end();) {
        if (it->name != name) {
            ++it;
            continue;
        }
        if (!it->isUpload) {
            if (HTTP_REQ_CONTEXT* request = Async_FindRequest(it->requestId)) {
                request->status = -1;
                request->state = eAsync_Finished;
            }
        }
        // erase returns the next element, so the iterator must not be advanced again on this path.
        it = g_boards.queue.erase(it);
    }
}

// New requests go to the front and FlushQueue starts there, so two uploads queued as A and then B
// are sent as B and then A.
void Enqueue(LeaderboardRequest request) { g_boards.queue.insert(g_boards.queue.begin(), std::move(request)); }

// Turns a finished request into the script's event: it hands the map back through the pointer and
// returns the event's kind. The entries travel as one JSON text.
int32_t DownloadComplete(HTTP_REQ_CONTEXT* request, void*, int32_t* map) {
    const auto* block = reinterpret_cast<const LeaderboardDownload*>(request->data);
    std::string entries;
    const bool failed = request->status < 0 || !block;
    if (!failed) {
        ISteamFriendsApi* friends = Steam_Interfaces() ? Steam_Interfaces()->friends : nullptr;
        entries = "{\n\"entries\": [\n";
        const int32_t count = std::clamp(block->count, 0, kMaxEntries);
        for (int32_t k = 0; k < count; ++k) {
            const LeaderboardEntry_t& e = block->entries[k];
            const char* persona = friends ? friends->GetFriendPersonaName(e.user) : nullptr;
            std::string name;
            for (const char* c = persona ? persona : ""; *c; ++c) {
                // Puts a backslash before quotes and backslashes, so that a player name such as
                // Al"x cannot end the JSON string early.
                if (*c == '"' || *c == '\\') name += '\\';
                name += *c;
            }
            char score[64];
            snprintf(score, sizeof score, "%d", e.score);
            char rank[64];
            snprintf(rank, sizeof rank, "%d", e.globalRank);
            entries += "{ \"name\":\"" + name + "\" , \"score\":" + score + " , \"rank\":" + rank;
            // Clamped again because the value sizes the read from words and the write into data.
            const int32_t words = std::clamp(block->details[k].count, 0, kMaxDetails);
            if (words > 0) {
                // Sized for the fullest entry: 256 bytes make 86 groups of three, hence 344
                // characters and the terminating zero. Five words, or 20 bytes, would use 28
                // characters.
                char data[4 * ((kMaxDetails * 4 + 2) / 3) + 1];
                Base64_Encode(block->details[k].words, words * 4, data);
                entries += std::string(", \"data\":\"") + data + "\" }";
            } else {
                entries += " }";
            }
            // A comma goes between entries but not after the last, which JSON would not allow.
            entries += k + 1 < count ? ",\n" : "\n";
        }
        entries += "]}";
    }
    // Kept in a local string because the pairs below only point to its text; it must live until
    // the map has been made.
    std::string name = failed ? std::string() : std::string(block->name, strnlen(block->name, kNameLength));
    const DsMapPair pairs[] = {
        {"event_type", 0.0, "leaderboard_download"},
        {"id", double(request->id), nullptr},
        {"status", failed ? -1.0 : 0.0, nullptr},
        {"lb_name", 0.0, failed ? nullptr : name.c_str()},
        {"num_entries", failed ? 0.0 : double(std::clamp(block->count, 0, kMaxEntries)), nullptr},
        {"entries", 0.0, failed ? nullptr : entries.c_str()},
    };
    *map = DsMap_CreateFromPairs(6, pairs);
    return kAsyncStorefront;
}

// Returns the post id that the later event will carry, or -1 when the user is not logged on. It
// sends at once if the leaderboard is known and queues otherwise. A negative bufferId means no
// attached data.
int32_t Steam_UploadScoreBuffer(const char* boardName, int32_t score, int32_t bufferId, bool force) {
    if (!Steam_UserLoggedOn()) {
        Steam_Log("Upload score failed: must be logged on\n");
        return -1;
    }
    LeaderboardRequest r;
    r.name = Clip(boardName);
    r.isUpload = true;
    if (bufferId >= 0) {
        IBuffer* buffer = Buffer_Get(bufferId);
        if (!buffer) {
            Steam_Log("buffer index %d does not exist - no data will be uploaded\n", bufferId);
        } else if (int32_t n = buffer->position; n > 0) {
            if (n > kMaxUploadBytes) {
                Steam_Log("steam_upload_score_buffer: requested upload of %d bytes was truncated to max of 256 bytes\n",
                          n);
                n = kMaxUploadBytes;
            }
            // The position may lie beyond the stored bytes, so the copy is limited to what the
            // buffer holds.
            n = std::min(n, buffer->size);
            uint8_t block[kMaxUploadBytes] = {};
            if (n > 0) std::memcpy(block, buffer->data, size_t(n));
            // Rounded up to whole words: 10 bytes become 3 words, and the last two bytes are zeros
            // because block starts cleared.
            r.details.resize(size_t((n + 3) / 4));
            std::memcpy(r.details.data(), block, r.details.size() * 4);
        }
    }
    r.score = score;
    r.method = force ? 2 : 1;
    r.postId = g_boards.nextPostId;
    SteamLeaderboard_t handle = 0;
    if (Leaderboard_Lookup(r.name, &handle))
        SendUpload(handle, r);
    else
        Enqueue(std::move(r));
    // Increased only here, so the returned number equals the one in the request, and an upload
    // refused above uses none.
    return g_boards.nextPostId++;
}

// Returns the id of a new request record, or -1 when not logged on. type 1 counts the range from
// the user's own rank, so -4 to 5 asks for four entries above and five below.
int32_t Steam_DownloadScores(const char* boardName, int32_t type, int32_t start, int32_t end) {
    if (!Steam_UserLoggedOn()) {
        Steam_Log("Download scores failed: must be logged on\n");
        return -1;
    }
    // Made before the lookup, so that the script gets an id whether the download leaves now or
    // waits in the queue.
    auto* request = new HTTP_REQ_CONTEXT(nullptr, int32_t(sizeof(LeaderboardDownload)), DownloadComplete, nullptr,
                                         nullptr, false);
    LeaderboardRequest r;
    r.name = Clip(boardName);
    r.downloadType = type;
    r.rangeStart = start;
    r.rangeEnd = end;
    // Read before the request is passed on, so the return value depends on neither the record nor
    // r, which may have been moved from.
    const int32_t id = request->id;
    r.requestId = id;
    SteamLeaderboard_t handle = 0;
    if (Leaderboard_Lookup(r.name, &handle))
        SendDownload(handle, r);
    else
        Enqueue(std::move(r));
    return id;
}

// ---- built-ins ----------------------------------------------------------------------------------

bool NotRunning(ScriptValue* result) {
    // Also requires the statistics interface, so the functions behind these built-ins can call
    // Stats() without testing it.
    if (Steam_IsInitialised() && Stats()) return false;
    Value_MakeReal(result, -1.0);
    return true;
}

STEAM_FN(F_CreateLeaderboard) {
    if (NotRunning(result)) return;
    if (!Steam_UserLoggedOn()) {
        Steam_Log("Create leaderboard failed: must be logged on\n");
        return Value_MakeReal(result, 0.0);
    }
    SteamLeaderboard_t handle = 0;
    // The handle is not needed: the call only makes sure that the leaderboard is known for later
    // use. The 1 below means that the request was accepted, not that the leaderboard exists yet.
    Leaderboard_FindOrCreate(Clip(Steam_ArgText(args, 0)), &handle, Arg_Int32(args, 1), Arg_Int32(args, 2));
    Value_MakeReal(result, 1.0);
}

STEAM_FN(F_UploadScore) {
    if (NotRunning(result)) return;
    // The -1 stands for no buffer, and false keeps the best score.
    Value_MakeReal(result, Steam_UploadScoreBuffer(Steam_ArgText(args, 0), Arg_Int32(args, 1), -1, false));
}
STEAM_FN(F_UploadScoreExt) {
    if (NotRunning(result)) return;
    Value_MakeReal(result, Steam_UploadScoreBuffer(Steam_ArgText(args, 0), Arg_Int32(args, 1), -1, Arg_Bool(args, 2)));
}
STEAM_FN(F_UploadScoreBuffer) {
    if (NotRunning(result)) return;
    Value_MakeReal(result,
                   Steam_UploadScoreBuffer(Steam_ArgText(args, 0), Arg_Int32(args, 1), Arg_Int32(args, 2), false));
}
STEAM_FN(F_UploadScoreBufferExt) {
    if (NotRunning(result)) return;
    Value_MakeReal(result, Steam_UploadScoreBuffer(Steam_ArgText(args, 0), Arg_Int32(args, 1), Arg_Int32(args, 2),
                                                   Arg_Bool(args, 3)));
}
STEAM_FN(F_DownloadScores) {
    if (NotRunning(result)) return;
    Value_MakeReal(result, Steam_DownloadScores(Steam_ArgText(args, 0), 0, Arg_Int32(args, 1), Arg_Int32(args, 2)));
}
STEAM_FN(F_DownloadScoresAroundUser) {
    if (NotRunning(result)) return;
    Value_MakeReal(result, Steam_DownloadScores(Steam_ArgText(args, 0), 1, Arg_Int32(args, 1), Arg_Int32(args, 2)));
}
STEAM_FN(F_DownloadFriendsScores) {
    if (NotRunning(result)) return;
    // Type 2 asks for the friends' entries; the script has no range to give, so both ends are 0.
    Value_MakeReal(result, Steam_DownloadScores(Steam_ArgText(args, 0), 2, 0, 0));
}

}  // namespace

void Leaderboard_CreateTable(int32_t room) {
    // A find still under way is not cancelled here; its result will see no slot for its name, log
    // that and end.
    g_boards.slots.clear();
    g_boards.slots.reserve(size_t(room));
    g_boards.room = size_t(room);
    g_boards.queue.clear();
}

void Leaderboard_FreeAll() {
    g_boards.slots.clear();
    g_boards.room = 0;
    g_boards.queue.clear();
}

// Only the counter restarts. Uploads already sent keep their old ids, so an event from before may
// carry a number that is given out again.
void Leaderboard_ResetPostIds() { g_boards.nextPostId = 1; }

void Steam_RegisterLeaderboardBuiltins() {
    static const BuiltinRow kRows[] = {
        {"steam_create_leaderboard", F_CreateLeaderboard, 3},
        {"steam_upload_score", F_UploadScore, 2},
        {"steam_upload_score_ext", F_UploadScoreExt, 3},
        {"steam_upload_score_buffer", F_UploadScoreBuffer, 3},
        {"steam_upload_score_buffer_ext", F_UploadScoreBufferExt, 4},
        {"steam_download_scores", F_DownloadScores, 3},
        {"steam_download_scores_around_user", F_DownloadScoresAroundUser, 3},
        {"steam_download_friends_scores", F_DownloadFriendsScores, 1},
    };
    Code_Function_RegisterRows(kRows, 0);
}
