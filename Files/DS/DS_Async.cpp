#include "Files/DS/DS_Async.h"
#include "Platform/ModuleState.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Files/Buffer/Buffer_Ids.h"
#include "Files/DS/DS_Containers.h"
#include "Files/DS/DS_Main.h"
#include "Platform/MemoryManager.h"

namespace {

// Guarded by DsMutex.
HTTP_REQ_CONTEXT* g_head = nullptr;
int32_t g_nextId = 0;
// Main thread only (and DsMutex is held while it is 0 or more).
int32_t g_asyncLoad = -1;
// Set when the event's map was destroyed during the event: its id may already name a new map.
bool g_loadDestroyed = false;

// The user data of a posted record.
struct PostedEvent {
    int32_t map;
    int32_t subtype;
    int32_t buffer;
};

int32_t PostedComplete(HTTP_REQ_CONTEXT*, void* user, int32_t* map) {
    auto* posted = static_cast<PostedEvent*>(user);
    *map = posted->map;
    // The drain frees it from here on; by then its id may name a map the script made.
    posted->map = -1;
    return posted->subtype;
}

void PostedRelease(HTTP_REQ_CONTEXT* request) {
    auto* posted = static_cast<PostedEvent*>(request->user);
    if (!posted) return;
    // Only a record deleted without its event still holds its map.
    if (posted->map >= 0) DsMap_Destroy(posted->map);
    if (posted->buffer >= 0) Buffer_Delete(posted->buffer);
    delete posted;
    request->user = nullptr;
}

int32_t Post(int32_t map, int32_t buffer, int32_t subtype) {
    DsLock lock;  // the drain must never see the record before it is finished
    auto* request = new HTTP_REQ_CONTEXT(nullptr, 0, PostedComplete, PostedRelease,
                                         new PostedEvent{map, subtype, buffer}, true);
    request->state = eAsync_Finished;
    return request->id;
}

void Unlink(HTTP_REQ_CONTEXT* request, HTTP_REQ_CONTEXT* previous) {
    if (previous)
        previous->next = request->next;
    else
        g_head = request->next;
    request->next = nullptr;
}

// Runs the event for the map now in async_load, then destroys that map.
void RaiseWithMap(AsyncRaiseFn raise, int32_t subtype) {
    g_loadDestroyed = false;
    if (subtype >= 60 && raise) raise(subtype);
    if (g_asyncLoad >= 0 && !g_loadDestroyed) DsMap_Destroy(g_asyncLoad);
    g_asyncLoad = -1;
}

void RaiseProgress(HTTP_REQ_CONTEXT* request, AsyncRaiseFn raise) {
    g_asyncLoad = -1;
    if (request->on_complete) {
        const DsMapPair pairs[] = {
            {"id", double(request->id), nullptr},
            {"status", 1.0, nullptr},
            {"url", 0.0, request->url ? request->url : ""},
            {"contentLength", double(request->content_length), nullptr},
            {"sizeDownloaded", double(request->length), nullptr},
        };
        g_asyncLoad = DsMap_CreateFromPairs(int32_t(sizeof pairs / sizeof pairs[0]), pairs);
        RaiseWithMap(raise, 62);
    }
    g_asyncLoad = -1;
}

void Finish(HTTP_REQ_CONTEXT* request, AsyncRaiseFn raise) {
    g_asyncLoad = -1;
    if (request->on_complete) {
        int32_t map = -1;
        const int32_t subtype = request->on_complete(request, request->user, &map);
        g_asyncLoad = map;
        RaiseWithMap(raise, subtype);
    }
    g_asyncLoad = -1;
    if (request->on_release) request->on_release(request);
    delete request;
}

}  // namespace

HTTP_REQ_CONTEXT::HTTP_REQ_CONTEXT(const char* address, int32_t bytes, AsyncCompleteFn onComplete,
                                   AsyncReleaseFn onRelease, void* userData, bool append)
    : on_complete(onComplete), on_release(onRelease), user(userData) {
    DsLock lock;
    if (bytes > 0) {
        data = static_cast<uint8_t*>(MemoryManager_Alloc(uint32_t(bytes), __FILE__, __LINE__, false));
        memset(data, 0xFF, size_t(bytes));
        capacity = bytes;
    }
    if (append && g_head) {
        HTTP_REQ_CONTEXT* last = g_head;
        while (last->next) last = last->next;
        last->next = this;
    } else {
        next = g_head;
        g_head = this;
    }
    if (address) {
        const size_t n = strlen(address) + 1;
        url = static_cast<char*>(MemoryManager_Alloc(uint32_t(n), __FILE__, __LINE__, false));
        memcpy(url, address, n);
    }
    id = g_nextId++;
    headers_map = DsMap_Create();
}

HTTP_REQ_CONTEXT::~HTTP_REQ_CONTEXT() {
    MemoryManager_Free(data);
    MemoryManager_Free(url);
    DsMap_Destroy(headers_map);
}

int32_t Async_PostMapEvent(int32_t map, int32_t subtype) { return Post(map, -1, subtype); }

int32_t Async_PostMapBufferEvent(int32_t map, int32_t buffer, int32_t subtype) { return Post(map, buffer, subtype); }

HTTP_REQ_CONTEXT* Async_FindRequest(int32_t id) {
    DsLock lock;
    for (HTTP_REQ_CONTEXT* request = g_head; request; request = request->next)
        if (request->id == id) return request;
    return nullptr;
}

void Async_DeleteRequest(HTTP_REQ_CONTEXT* request) {
    if (!request) return;
    DsLock lock;
    HTTP_REQ_CONTEXT* previous = nullptr;
    for (HTTP_REQ_CONTEXT* r = g_head; r; previous = r, r = r->next) {
        if (r != request) continue;
        Unlink(r, previous);
        break;
    }
    if (request->on_release) request->on_release(request);
    delete request;
}

int32_t Async_PeekNextId() {
    DsLock lock;
    return g_nextId;
}

int32_t Async_TakeNextId() {
    DsLock lock;
    return g_nextId++;
}

void Async_Drain(AsyncRaiseFn raise) {
    DsLock lock;
    // The walk starts again after every completion; a download reports its progress once a frame
    // all the same.
    std::vector<int32_t> reported;
    HTTP_REQ_CONTEXT* previous = nullptr;
    for (HTTP_REQ_CONTEXT* request = g_head; request;) {
        if (request->on_poll) request->on_poll(request);
        const int32_t state = request->state;
        if (state == eAsync_Downloading) {
            if (std::find(reported.begin(), reported.end(), request->id) == reported.end()) {
                reported.push_back(request->id);
                RaiseProgress(request, raise);
            }
        } else if (state == eAsync_Finished) {
            Unlink(request, previous);
            Finish(request, raise);
            // Event code may have posted or finished other records: look again from the front.
            previous = nullptr;
            request = g_head;
            continue;
        }
        previous = request;
        request = request->next;
    }
}

int32_t Async_LoadMap() { return g_asyncLoad; }

void Async_SetLoadMap(int32_t map) { g_asyncLoad = map; }

void Async_NoteMapDestroyed(int32_t map) {
    if (map >= 0 && map == g_asyncLoad) g_loadDestroyed = true;
}

void Async_ResetAll() {
    DsLock lock;
    while (HTTP_REQ_CONTEXT* request = g_head) {
        g_head = request->next;
        if (request->on_release) request->on_release(request);
        delete request;
    }
    g_nextId = 0;
    g_asyncLoad = -1;
}

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelDS, Async_ResetAll);
}  // namespace
