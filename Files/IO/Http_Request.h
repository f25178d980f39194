// HTTP requests on worker threads. A request is a record of the asynchronous queue
// (Files/DS/DS_Async.h): the start call returns its id at once, a worker thread does the transfer
// with libcurl, and the per-frame poll marks the record finished when its worker has ended, so
// that the drain of that same frame runs its completion (which builds the event map) on the main
// thread. At most eight workers run at once; further requests wait, oldest first.
#pragma once

#include <cstdint>

#include "Files/DS/DS_Async.h"

// Starts a GET. The result is the request id, or -1 when no request was made (the HTTP library
// could not be started).
int32_t Http_Get(const char* url, AsyncCompleteFn onComplete, AsyncReleaseFn onRelease, void* user);
// A form POST of the body text (Content-Type application/x-www-form-urlencoded).
int32_t Http_Post(const char* url, const char* body, AsyncCompleteFn onComplete, AsyncReleaseFn onRelease,
                  void* user);
// Any verb with the caller's header lines ("Name: value\r\n" each) and a body; a body length
// below 0 means the body is a text and its own length counts.
int32_t Http_Request(const char* url, const char* verb, const char* headerText, const void* body, int32_t bodyLength,
                     AsyncCompleteFn onComplete, AsyncReleaseFn onRelease, void* user);

// Once a frame before the drain: ended workers' records become finished, and waiting requests
// take the freed workers.
void Http_Poll();

// Error texts of finished requests reach the console only once a request built-in has run.
void Http_SetErrorLogging(bool on);

// How long a connection may take to open and how long a transfer may go without receiving a
// byte before it fails; 0 keeps the present value.
void Http_SetTimeouts(int32_t connectMs, int32_t stallMs);

int32_t Http_RunningCount();
int32_t Http_WaitingCount();

// Cancels every running transfer, waits for its worker and deletes every record of this layer
// without an event (game end, and tests between cases).
void Http_Shutdown();
