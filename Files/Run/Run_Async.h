// Asynchronous results (purchases, HTTP, dialogs, saves, audio groups) and the platform layer's
// per-frame callbacks that produce them, delivered as asynchronous events. The queue itself and
// its posting operations are in Files/DS/DS_Async.h; this is the frame step's side.
#pragma once

#include <cstdint>

// The platform layer's per-frame callbacks.
void Platform_ProcessCallbacks();
// Drains the asynchronous results into asynchronous events.
void ProcessAsyncEvents();
// Runs the networking event (7, 68) for every instance that has it.
void Run_NetworkEvent();
// The maps of the asynchronous event being delivered, of the current event data and of the
// current purchase; -1 when there is none.
struct AsyncMapIds {
    int32_t load, eventData, purchase;
};
AsyncMapIds Async_MapIds();
