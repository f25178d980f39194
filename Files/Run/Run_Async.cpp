// The frame step's asynchronous phase: the queue's finished results become events of the
// instances of the current room, whatever room that is when they arrive.
#include "Files/DS/DS_Async.h"
#include "Files/IO/Http_Request.h"
#include "Files/Run/Run_Async.h"
#include "Files/Run/Run_Step.h"

void ProcessAsyncEvents() {
    // Requests whose workers ended finish in this same drain.
    Http_Poll();
    Async_Drain(Run_AsyncEvent);
}

AsyncMapIds Async_MapIds() { return AsyncMapIds{Async_LoadMap(), -1, -1}; }
