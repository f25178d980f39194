// The asynchronous-event queue: work that finishes outside the frame's own flow (HTTP, dialogs,
// audio groups, buffer save and load groups, gamepads, storefront replies) reaches scripts as an
// asynchronous other event (7, subtype) with `async_load` holding the id of a ds_map.
//
// Producers use one of two forms:
//  - Post a finished result: build a ds_map (DsMap_CreateFromPairs or the locked map helpers)
//    and hand it to Async_PostMapEvent. Callable from any thread; from then on the queue owns
//    the map and destroys it after the event.
//  - Keep a request record of their own: derive from HTTP_REQ_CONTEXT (or make one with the
//    callbacks they need), find it again by id with Async_FindRequest under DsMutex, and set
//    state 7 when it is done.
// Once per frame the drain (Async_Drain, run by the frame step) turns every finished record into
// an event. Every record takes its id from one process-wide counter, so ids are unique among all
// kinds of request for the whole run.
#pragma once

#include <atomic>
#include <cstdint>

// Request states shared by every producer.
enum AsyncState : int32_t {
    eAsync_Running = 1,      // created, or running on a worker
    eAsync_Downloading = 3,  // progress events every frame (HTTP)
    eAsync_Sent = 5,
    eAsync_SentGeneric = 6,
    eAsync_Finished = 7,  // the next drain raises its event and deletes the record
    eAsync_WaitPost = 8,
    eAsync_WaitGet = 9,
    eAsync_WaitGeneric = 10,
};

// Event subtypes of the producers that pass through the queue.
enum AsyncSubtype : int32_t {
    kAsyncImageLoaded = 60,
    kAsyncHttp = 62,
    kAsyncDialog = 63,
    kAsyncCloud = 67,
    kAsyncStorefront = 69,
    kAsyncSaveLoad = 72,  // buffer save and load groups, audio groups
    kAsyncAudioRecording = 73,
    kAsyncAudioPlayback = 74,
    kAsyncSystem = 75,
};

struct HTTP_REQ_CONTEXT;
// Builds the result map, writes its id into *map and returns the event subtype (below 60: no
// event runs, but the map is destroyed all the same).
using AsyncCompleteFn = int32_t (*)(HTTP_REQ_CONTEXT* request, void* user, int32_t* map);
using AsyncReleaseFn = void (*)(HTTP_REQ_CONTEXT* request);
using AsyncPollFn = void (*)(HTTP_REQ_CONTEXT* request);

// One request record. The constructor links it into the queue under DsMutex (at the front, or at
// the back when append is set) and gives it the next request id; the drain deletes it.
struct HTTP_REQ_CONTEXT {
    HTTP_REQ_CONTEXT(const char* url, int32_t capacity, AsyncCompleteFn onComplete, AsyncReleaseFn onRelease,
                     void* user, bool append);
    virtual ~HTTP_REQ_CONTEXT();
    HTTP_REQ_CONTEXT(const HTTP_REQ_CONTEXT&) = delete;
    HTTP_REQ_CONTEXT& operator=(const HTTP_REQ_CONTEXT&) = delete;

    HTTP_REQ_CONTEXT* next = nullptr;
    // Worker threads may write it without the lock; the drain reads it under DsMutex.
    std::atomic<int32_t> state{eAsync_Running};
    AsyncCompleteFn on_complete = nullptr;
    AsyncReleaseFn on_release = nullptr;
    AsyncPollFn on_poll = nullptr;
    void* user = nullptr;
    char* url = nullptr;
    int32_t id = 0;
    int32_t status = 200;
    int32_t headers_map = -1;
    uint8_t* data = nullptr;
    int32_t capacity = 0;
    int32_t length = 0;
    int32_t content_length = -1;
};

// Queues a finished result: event (7, subtype) with async_load = map at the next drain. Safe from
// any thread; the record is complete before the drain can see it. Returns the request id (the
// record itself belongs to the queue and may be gone by the time the caller looks).
int32_t Async_PostMapEvent(int32_t map, int32_t subtype);
// The same; the buffer with that id is deleted after the event (when the id is 0 or more).
int32_t Async_PostMapBufferEvent(int32_t map, int32_t buffer, int32_t subtype);

// The record with that id, or null. Call under DsMutex and use the record only while it is held.
HTTP_REQ_CONTEXT* Async_FindRequest(int32_t id);
// Unlinks a record that will never finish and deletes it (after its on_release) without an
// event: a request whose worker could not start, or one cancelled at game end.
void Async_DeleteRequest(HTTP_REQ_CONTEXT* request);
// The id the next record will take.
int32_t Async_PeekNextId();
// Uses up that id, for a request that keeps no record.
int32_t Async_TakeNextId();

// Raises event (7, subtype) for every instance that has it; installed by the frame step.
using AsyncRaiseFn = void (*)(int32_t subtype);
// The drain: under DsMutex, every finished record raises its event (through raise) and is
// deleted; records that are downloading raise a progress event and stay. A record posted by
// event code during the drain is handled in the same drain; one posted by another thread while
// the drain runs waits for the lock and so for the next drain.
void Async_Drain(AsyncRaiseFn raise);

// The value of the built-in variable async_load: the event's map id, -1 outside the event.
int32_t Async_LoadMap();
// Networking runs its events itself, outside the queue, with async_load set to its own map for
// the event (-1 after it).
void Async_SetLoadMap(int32_t map);
// Called by the map table under DsMutex when a map is destroyed: a script that destroys the
// event's map and makes another, which takes the same id, keeps the new one.
void Async_NoteMapDestroyed(int32_t map);

// Deletes every record without raising its event, and starts the id counter again from 0
// (shut-down and tests).
void Async_ResetAll();
