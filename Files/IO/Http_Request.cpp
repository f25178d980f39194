#include "Files/IO/Http_Request.h"
#include "Platform/ModuleState.h"

#include <curl/curl.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/DS/DS_Containers.h"
#include "Files/DS/DS_Main.h"
#include "Platform/MemoryManager.h"

namespace {

enum class Kind { Get, Post, Generic };

constexpr int kMaxWorkers = 8;
constexpr int32_t kInitialCapacity = 0x20000;
// A body larger than this is not received: the block is an i32-sized memory-manager block, and
// a server's length must not make us ask for more than we could hold.
constexpr int64_t kMaxBody = 0x40000000;
constexpr const char* kUserAgent = "Qorvane HTTP";

// The body as it arrives, in pieces mapped one by one: nothing is reserved ahead on the word of a
// length header, nothing is copied while the body grows, and each piece goes back to the system
// the moment it has been copied into the finished block. So memory follows the bytes that really
// came, and a body is held once, not twice, even while it is joined.
class CReceivedPieces {
public:
    CReceivedPieces() = default;
    CReceivedPieces(const CReceivedPieces&) = delete;
    CReceivedPieces& operator=(const CReceivedPieces&) = delete;
    ~CReceivedPieces() {
        for (uint8_t* piece : m_pieces) munmap(piece, kPieceBytes);
    }

    int64_t Size() const { return m_size; }

    // False when the system gives no memory for another piece.
    bool Append(const char* bytes, size_t count) {
        while (count > 0) {
            const size_t used = size_t(m_size % int64_t(kPieceBytes));
            if (used == 0 && size_t(m_size) / kPieceBytes == m_pieces.size()) {
                void* piece = mmap(nullptr, kPieceBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
                if (piece == MAP_FAILED) return false;
                m_pieces.push_back(static_cast<uint8_t*>(piece));
            }
            const size_t n = std::min(count, kPieceBytes - used);
            memcpy(m_pieces.back() + used, bytes, n);
            bytes += n;
            count -= n;
            m_size += int64_t(n);
        }
        return true;
    }

    // Copies every byte into destination (Size() bytes long), giving up each piece once copied.
    void MoveTo(uint8_t* destination) {
        int64_t left = m_size;
        for (uint8_t* piece : m_pieces) {
            const size_t n = size_t(std::min<int64_t>(left, int64_t(kPieceBytes)));
            memcpy(destination, piece, n);
            destination += n;
            left -= int64_t(n);
            munmap(piece, kPieceBytes);
        }
        m_pieces.clear();
        m_size = 0;
    }

private:
    static constexpr size_t kPieceBytes = size_t(1) << 20;
    std::vector<uint8_t*> m_pieces;
    int64_t m_size = 0;
};

struct HttpRecord final : HTTP_REQ_CONTEXT {
    HttpRecord(const char* address, Kind k, AsyncCompleteFn onComplete, AsyncReleaseFn onRelease, void* userData)
        : HTTP_REQ_CONTEXT(address, kInitialCapacity, onComplete, onRelease, userData, false), kind(k) {}
    ~HttpRecord() override = default;

    Kind kind;
    std::string verb;
    std::string headerText;
    std::vector<uint8_t> body;  // sent
    CReceivedPieces received;
    std::string errorText;
    std::thread worker;
    std::atomic<bool> cancel{false};
    std::atomic<bool> ended{false};
    // Worker-side progress.
    bool headersDone = false;
    std::vector<std::string> headerLines;
    std::chrono::steady_clock::time_point lastByte;  // or the last progress of an upload
    curl_off_t uploaded = 0;
    int32_t stallMs = 0;
    bool stalled = false;
};

// Main thread only.
HttpRecord* g_workers[kMaxWorkers] = {};
int g_workerCount = 0;
std::deque<HttpRecord*> g_waiting;  // oldest first
bool g_logErrors = false;
bool g_sessionOpen = false;
std::atomic<int32_t> g_connectMs{30000};
std::atomic<int32_t> g_stallMs{30000};

// Relaxed atomic access to fields of the base record that the main thread reads for progress
// events while the worker writes them.
void Store(int32_t& field, int32_t value) { std::atomic_ref<int32_t>(field).store(value, std::memory_order_relaxed); }

bool OpenSession() {
    if (g_sessionOpen) return true;
    const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK) {
        Console_Main().Output("%s: %s\n", "InternetOpen", curl_easy_strerror(code));
        return false;
    }
    g_sessionOpen = true;
    return true;
}

void RecordError(HttpRecord* r, const char* operation, const char* message) {
    r->errorText = std::string(operation) + ": " + message + "\n";
    if (r->errorText.size() > 511) r->errorText.resize(511);
}

// The finished body goes into the record's data block with a zero after it, so that it reads as
// a text too; a body that does not fit gets a block of exactly its size instead.
void JoinReceived(HttpRecord* r) {
    const int64_t size = r->received.Size();
    if (size == 0) return;
    if (size + 1 > r->capacity) {
        MemoryManager_Free(r->data);
        r->data = static_cast<uint8_t*>(MemoryManager_Alloc(uint32_t(size + 1), __FILE__, __LINE__, false));
        r->capacity = int32_t(size + 1);
    }
    r->received.MoveTo(r->data);
    r->data[size] = 0;
}

// The response's status line and headers are in: the status, the header map and the announced
// length become visible, and progress events start.
void HeadersDone(HttpRecord* r, CURL* curl) {
    if (r->headersDone) return;
    r->headersDone = true;
    long code = 0;
    if (curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK) code = 0;
    r->status = int32_t(code);
    {
        DsLock lock;
        for (const std::string& line : r->headerLines) {
            const size_t colon = line.find(": ");
            if (colon == std::string::npos) continue;
            const std::string key = line.substr(0, colon);
            // Adding keeps the first of two equal keys.
            DsMap_AddStringLocked(r->headers_map, key.c_str(), line.c_str() + colon + 2);
        }
    }
    r->state = eAsync_Downloading;
    curl_off_t announced = -1;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK && announced >= 0)
        Store(r->content_length, int32_t(std::min<curl_off_t>(announced, INT32_MAX)));
}

size_t OnHeader(char* bytes, size_t size, size_t count, void* user) {
    auto* r = static_cast<HttpRecord*>(user);
    const size_t n = size * count;
    // Lines break at every CR or LF; a run of them is one break, so empty lines vanish.
    std::string text(bytes, n);
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty()) {
            // Each response of a redirect chain starts again; the last one counts.
            if (line.compare(0, 5, "HTTP/") == 0) r->headerLines.clear();
            r->headerLines.push_back(line);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return n;
}

struct WriteContext {
    HttpRecord* record;
    CURL* curl;
};

size_t OnBody(char* bytes, size_t size, size_t count, void* user) {
    auto* context = static_cast<WriteContext*>(user);
    HttpRecord* r = context->record;
    const size_t n = size * count;
    HeadersDone(r, context->curl);
    r->lastByte = std::chrono::steady_clock::now();
    // Returning less than was given ends the transfer with a write error.
    if (r->received.Size() + int64_t(n) > kMaxBody || !r->received.Append(bytes, n)) return 0;
    Store(r->length, int32_t(r->received.Size()));
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
    auto* r = static_cast<HttpRecord*>(user);
    if (r->cancel.load()) return 1;
    if (uploaded != r->uploaded) {
        r->uploaded = uploaded;
        r->lastByte = std::chrono::steady_clock::now();
    }
    if (r->stallMs > 0 && std::chrono::steady_clock::now() - r->lastByte > std::chrono::milliseconds(r->stallMs)) {
        r->stalled = true;
        return 1;
    }
    return 0;
}

// The request lines of the caller's header text ("Name: value" separated by CR LF).
curl_slist* HeaderList(const std::string& text, curl_slist* list) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        if (end > start) list = curl_slist_append(list, text.substr(start, end - start).c_str());
        start = end + 1;
    }
    return list;
}

// The address as curl reads it; an explicit port 443 means TLS whatever the scheme says.
CURLU* ParseAddress(HttpRecord* r) {
    CURLU* address = curl_url();
    if (!address) return nullptr;
    const CURLUcode code = curl_url_set(address, CURLUPART_URL, r->url ? r->url : "", 0);
    if (code != CURLUE_OK) {
        RecordError(r, "InternetCanonicalizeUrl", curl_url_strerror(code));
        curl_url_cleanup(address);
        return nullptr;
    }
    char* port = nullptr;
    if (curl_url_get(address, CURLUPART_PORT, &port, 0) == CURLUE_OK && port && strcmp(port, "443") == 0)
        curl_url_set(address, CURLUPART_SCHEME, "https", 0);
    curl_free(port);
    return address;
}

void Transfer(HttpRecord* r) {
    CURL* curl = curl_easy_init();
    if (!curl) {
        RecordError(r, "InternetConnect", "cannot start a transfer");
        return;
    }
    CURLU* address = ParseAddress(r);
    curl_slist* headers = nullptr;
    char message[CURL_ERROR_SIZE] = {};
    WriteContext context{r, curl};
    r->stallMs = g_stallMs.load();
    r->lastByte = std::chrono::steady_clock::now();
    if (address) curl_easy_setopt(curl, CURLOPT_CURLU, address);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(g_connectMs.load()));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, r);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &context);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, r);
    // Always from the server, never from a cache on the way.
    headers = curl_slist_append(headers, "Cache-Control: no-cache");
    switch (r->kind) {
        case Kind::Get:
            headers = curl_slist_append(headers, "Accept:");  // no accept types
            curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
            r->state = eAsync_Sent;
            break;
        case Kind::Post:
            headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r->body.size()));
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, r->body.data());
            r->state = eAsync_Sent;
            break;
        case Kind::Generic:
            if (r->verb == "POST")
                r->state = eAsync_SentGeneric;
            else if (r->verb == "GET")
                r->state = eAsync_Sent;
            if (r->verb == "GET" && r->body.empty()) {
                curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
                headers = curl_slist_append(headers, "Accept:");
            } else if (r->verb == "HEAD") {
                curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
            } else {
                if (!r->body.empty() || r->verb == "POST") {
                    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r->body.size()));
                    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, r->body.data());
                }
                curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, r->verb.c_str());
            }
            headers = HeaderList(r->headerText, headers);
            break;
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (address) {
        const CURLcode code = curl_easy_perform(curl);
        long responded = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &responded);
        if (responded > 0) HeadersDone(r, curl);
        if (code != CURLE_OK && !r->cancel.load()) {
            const char* text = r->stalled ? "The operation timed out" : (message[0] ? message : curl_easy_strerror(code));
            RecordError(r, r->headersDone ? "InternetReadFile" : "HttpSendRequest", text);
        }
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    curl_url_cleanup(address);
}

void WorkerMain(HttpRecord* r) {
    Transfer(r);
    JoinReceived(r);
    r->ended = true;
}

// False when eight workers run. A thread that cannot be made deletes the request: no event
// ever comes for its id.
bool StartThread(HttpRecord* r) {
    if (g_workerCount >= kMaxWorkers) return false;
    r->state = eAsync_Running;
    try {
        r->worker = std::thread(WorkerMain, r);
    } catch (const std::system_error& e) {
        Console_Main().Output("%s: %s\n", "Create Http Thread", e.what());
        Async_DeleteRequest(r);
        return true;
    }
    g_workers[g_workerCount++] = r;
    return true;
}

void StartPending() {
    if (g_waiting.empty()) return;
    HttpRecord* r = g_waiting.front();
    g_waiting.pop_front();
    StartThread(r);
}

int32_t Start(HttpRecord* r, int32_t waitingState) {
    const int32_t id = r->id;
    if (!StartThread(r)) {
        r->state = waitingState;
        g_waiting.push_back(r);
    }
    return id;
}

}  // namespace

int32_t Http_Get(const char* url, AsyncCompleteFn onComplete, AsyncReleaseFn onRelease, void* user) {
    if (!OpenSession()) return -1;
    return Start(new HttpRecord(url, Kind::Get, onComplete, onRelease, user), eAsync_WaitGet);
}

int32_t Http_Post(const char* url, const char* body, AsyncCompleteFn onComplete, AsyncReleaseFn onRelease,
                  void* user) {
    if (!OpenSession()) return -1;
    auto* r = new HttpRecord(url, Kind::Post, onComplete, onRelease, user);
    if (body) r->body.assign(body, body + strlen(body));
    return Start(r, eAsync_WaitPost);
}

int32_t Http_Request(const char* url, const char* verb, const char* headerText, const void* body, int32_t bodyLength,
                     AsyncCompleteFn onComplete, AsyncReleaseFn onRelease, void* user) {
    if (!OpenSession()) return -1;
    auto* r = new HttpRecord(url, Kind::Generic, onComplete, onRelease, user);
    r->verb = verb ? verb : "GET";
    if (headerText) r->headerText = headerText;
    if (body) {
        const auto* bytes = static_cast<const uint8_t*>(body);
        const size_t n = bodyLength < 0 ? strlen(static_cast<const char*>(body)) : size_t(bodyLength);
        r->body.assign(bytes, bytes + n);
    }
    return Start(r, eAsync_WaitGeneric);
}

void Http_Poll() {
    for (int i = 0; i < g_workerCount; ++i) {
        HttpRecord* r = g_workers[i];
        if (!r->ended.load()) continue;
        if (!r->errorText.empty() && g_logErrors) Console_Main().Output("HttpError:%s\n", r->errorText.c_str());
        r->worker.join();
        r->state = eAsync_Finished;
        // The slot moved into i is looked at on the next frame.
        g_workers[i] = g_workers[--g_workerCount];
        g_workers[g_workerCount] = nullptr;
        if (g_workerCount == kMaxWorkers - 1) StartPending();
    }
}

void Http_SetErrorLogging(bool on) { g_logErrors = on; }

void Http_SetTimeouts(int32_t connectMs, int32_t stallMs) {
    if (connectMs > 0) g_connectMs = connectMs;
    if (stallMs > 0) g_stallMs = stallMs;
}

int32_t Http_RunningCount() { return g_workerCount; }
int32_t Http_WaitingCount() { return int32_t(g_waiting.size()); }

void Http_Shutdown() {
    for (int i = 0; i < g_workerCount; ++i) g_workers[i]->cancel = true;
    for (int i = 0; i < g_workerCount; ++i) {
        HttpRecord* r = g_workers[i];
        if (r->worker.joinable()) r->worker.join();
        Async_DeleteRequest(r);
        g_workers[i] = nullptr;
    }
    g_workerCount = 0;
    for (HttpRecord* r : g_waiting) Async_DeleteRequest(r);
    g_waiting.clear();
    g_logErrors = false;
    g_connectMs = 30000;
    g_stallMs = 30000;
}

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelIO, Http_Shutdown);
}  // namespace
