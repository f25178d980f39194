#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Files/Buffer/Buffer_Ids.h"
#include "Files/DS/DS_Async.h"
#include "Files/IO/Http_Request.h"
#include "Platform/MemoryManager.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/io/HttpTestServer.h"
#include "tests/io/Http_TestSupport.h"
#include "tests/support/GameFolders.h"

using fntest::Call;
using namespace httptest;

namespace {

class HttpRequests : public HttpTest {
protected:
    HttpRequests() {
        test::UseBuiltinTable();
        server.On("/text", [](const Request&, const Connection& c) {
            c.Answer(200, "hello", "X-Test: one\r\nX-Test: two\r\nContent-Disposition: attachment; filename=\"../../evil.txt\"\r\n");
        });
        server.On("/echo", [](const Request& r, const Connection& c) { c.Answer(200, r.method + ":" + r.body); });
        server.On("/redirect", [](const Request&, const Connection& c) { c.Answer(302, "", "Location: /text\r\n"); });
    }
    int32_t Get(const std::string& path) { return int32_t(Call("http_get", server.Url(path)).real()); }

    Server server;
};

// Compiled code binds built-ins by index: the six rows follow the INI rows in this order, each
// with its own routine.
TEST_F(HttpRequests, TheHttpAndJsonRowsAreRegisteredInOrder) {
    const int32_t first = fntest::IndexOf("ini_section_delete") + 1;
    fntest::ExpectRowsFrom(first, {{"http_post_string", 2}, {"http_get", 1}, {"http_get_file", 2},
                                   {"http_request", 4}, {"json_encode", 1}, {"json_decode", 1}});
    const char* after = nullptr;
    Code_Function_Get(first + 6, &after, nullptr, nullptr, nullptr);
    EXPECT_STREQ(after, "zip_unzip");
}

TEST_F(HttpRequests, GetPostAndRequestReachTheServerAndAnswerWithTheirEvents) {
    const int32_t headers = int32_t(Call("ds_map_create").real());
    Call("ds_map_add", headers, "X-Key", "value one");
    Call("ds_map_add", headers, "Content-Type", "text/plain");
    const int32_t get = Get("/text");
    const int32_t post = int32_t(Call("http_post_string", server.Url("/echo"), "a=1&b=2").real());
    const int32_t put = int32_t(Call("http_request", server.Url("/echo"), "PUT", headers, "payload").real());
    const int32_t redirected = Get("/redirect");
    const int32_t removed = int32_t(Call("http_request", server.Url("/echo"), "DELETE", -1, "").real());
    EXPECT_EQ(post, get + 1);
    EXPECT_EQ(put, get + 2);
    ASSERT_TRUE(Pump([&] { return AllFinal({get, post, put, redirected, removed}); }));

    const Event& g = *FinalFor(get);
    EXPECT_EQ(g.subtype, 62);
    EXPECT_EQ(g.names, (std::set<std::string>{"id", "url", "result", "http_status", "response_headers", "status"}))
;
    EXPECT_EQ(g.keys.at("url"), server.Url("/text"));
    EXPECT_EQ(g.keys.at("result"), "hello");
    EXPECT_EQ(g.keys.at("http_status"), "200");
    EXPECT_EQ(g.keys.at("status"), "0");
    EXPECT_EQ(g.headers.at("X-Test"), "one") << "a repeated header keeps its first value";
    EXPECT_EQ(g.headers.at("Content-Length"), "5");
    for (const auto& [key, value] : g.headers) EXPECT_EQ(key.find("HTTP/"), std::string::npos) << "status line";
    EXPECT_EQ(FinalFor(post)->keys.at("result"), "POST:a=1&b=2");
    EXPECT_EQ(FinalFor(put)->keys.at("result"), "PUT:payload");
    EXPECT_EQ(FinalFor(redirected)->keys.at("result"), "hello");
    EXPECT_EQ(FinalFor(removed)->keys.at("result"), "DELETE:") << "an empty text sends no body";
    EXPECT_EQ(FinalFor(redirected)->keys.at("url"), server.Url("/redirect"));

    std::map<std::string, Request> seen;
    for (const Request& r : server.Seen()) seen[r.method + " " + r.path] = r;
    ASSERT_EQ(seen.count("GET /text"), 1u);
    EXPECT_EQ(seen["GET /text"].headers["user-agent"], "Qorvane HTTP");
    EXPECT_EQ(seen["GET /text"].headers.count("accept"), 0u) << "a GET sends no accept types";
    EXPECT_EQ(seen["POST /echo"].headers["content-type"], "application/x-www-form-urlencoded");
    EXPECT_EQ(seen["POST /echo"].body, "a=1&b=2");
    EXPECT_EQ(seen["PUT /echo"].headers["x-key"], "value one");
    EXPECT_EQ(seen["PUT /echo"].headers["content-type"], "text/plain");
    EXPECT_EQ(seen["PUT /echo"].headers["accept"], "*/*");
    EXPECT_EQ(seen["PUT /echo"].body, "payload");
}

TEST_F(HttpRequests, AUserNameAndPasswordInTheAddressReachTheServer) {
    const std::string url = "http://player:s3cret@127.0.0.1:" + std::to_string(server.port) + "/text";
    const int32_t id = int32_t(Call("http_get", url).real());
    ASSERT_TRUE(Pump([&] { return FinalFor(id) != nullptr; }));
    ASSERT_EQ(server.Seen().size(), 1u);
    EXPECT_EQ(server.Seen()[0].headers["authorization"], "Basic cGxheWVyOnMzY3JldA==");
    EXPECT_EQ(FinalFor(id)->keys.at("url"), url) << "the address as the script gave it";
}

TEST_F(HttpRequests, OnlyAddressesBeginningHttpOrHttpsMakeARequest) {
    const std::string port = std::to_string(server.port);
    const std::vector<std::string> urls = {"ftp://127.0.0.1:" + port + "/text", "HTTP://127.0.0.1:" + port + "/text",
                                           "file:///etc/passwd", "", "127.0.0.1:" + port + "/text"};
    for (const std::string& url : urls) {
        EXPECT_EQ(Call("http_get", url).real(), -1) << url;
        EXPECT_EQ(Call("http_post_string", url, "x").real(), -1) << url;
        EXPECT_EQ(Call("http_request", url, "GET", -1, "x").real(), -1) << url;
        EXPECT_EQ(Call("http_get_file", url, "x.txt").real(), -1) << url;
    }
    const int32_t next = Async_PeekNextId();
    Pump([] { return false; }, 100);
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(server.Seen().empty());
    EXPECT_EQ(Async_PeekNextId(), next);
}

TEST_F(HttpRequests, ALargeBodyRaisesProgressEventsUntilItEnds) {
    constexpr int kPieces = 8, kPiece = 50000;
    server.On("/big", [](const Request&, const Connection& c) {
        c.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kPieces * kPiece) + "\r\n\r\n");
        for (int i = 0; i < kPieces && c.Send(std::string(kPiece, char('a' + i))); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
    });
    server.On("/unsized", [](const Request&, const Connection& c) {
        c.Send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
        for (int i = 0; i < 4 && c.Send(std::string(1000, 'u')); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
    });
    const int32_t big = Get("/big");
    const int32_t unsized = Get("/unsized");
    ASSERT_TRUE(Pump([&] { return AllFinal({big, unsized}); }));

    std::vector<double> sizes;
    for (const Event& e : Events()) {
        if (e.Final()) continue;
        EXPECT_EQ(e.subtype, 62);
        EXPECT_EQ(e.names, (std::set<std::string>{"id", "status", "url", "contentLength", "sizeDownloaded"}));
        if (e.keys.at("id") == std::to_string(big)) {
            EXPECT_EQ(e.keys.at("contentLength"), std::to_string(kPieces * kPiece));
            sizes.push_back(std::stod(e.keys.at("sizeDownloaded")));
        } else {
            EXPECT_EQ(e.keys.at("contentLength"), "-1") << "no Content-Length";
        }
    }
    ASSERT_GE(sizes.size(), 2u);
    EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end()));
    EXPECT_LT(sizes.front(), kPieces * kPiece);
    const std::string& body = FinalFor(big)->keys.at("result");
    ASSERT_EQ(body.size(), size_t(kPieces * kPiece));
    EXPECT_EQ(body.substr(0, 3), "aaa");
    EXPECT_EQ(body.substr(body.size() - 3), "hhh");
    EXPECT_EQ(FinalFor(unsized)->keys.at("result"), std::string(4000, 'u'));
}

// The memory manager's bytes in use as each event ran, in the order of Events().
std::vector<int32_t>& BytesInUse() {
    static std::vector<int32_t> bytes;
    return bytes;
}
void CaptureWithBytesInUse(int32_t subtype) {
    BytesInUse().push_back(MemoryManager_GetStats().bytesInUse);
    Capture(subtype);
}

// A body is held only as it arrives (nothing is set aside on the word of a length header) and
// only once (the finished body becomes the event's result text without a copy).
TEST_F(HttpRequests, ABodyIsHeldOnlyOnceAndOnlyAsItArrives) {
    constexpr int32_t kClaimed = 50000000, kLarge = 24 << 20;
    server.On("/claims", [](const Request&, const Connection& c) {
        c.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kClaimed) + "\r\n\r\nabc");
        c.server->Hold();
    });
    server.On("/large", [](const Request&, const Connection& c) { c.Answer(200, std::string(kLarge, 'q')); });
    BytesInUse().clear();
    const int32_t before = MemoryManager_GetStats().bytesInUse;
    auto eventBytes = [&](int32_t id, bool final) -> int32_t {
        for (size_t i = 0; i < Events().size(); ++i) {
            const Event& e = Events()[i];
            if (e.keys.count("id") && e.keys.at("id") == std::to_string(id) && e.Final() == final &&
                (final || e.keys.at("sizeDownloaded") == "3"))
                return BytesInUse()[i] - before;
        }
        return -1;
    };

    const int32_t claims = Get("/claims");
    ASSERT_TRUE(Pump([&] { return eventBytes(claims, false) >= 0; }, 10000, CaptureWithBytesInUse));
    EXPECT_LT(eventBytes(claims, false), 1 << 20) << "three bytes came of the " << kClaimed << " announced";
    server.Release();
    ASSERT_TRUE(Pump([&] { return FinalFor(claims) != nullptr; }, 10000, CaptureWithBytesInUse));

    const int32_t large = Get("/large");
    ASSERT_TRUE(Pump([&] { return FinalFor(large) != nullptr; }, 10000, CaptureWithBytesInUse));
    EXPECT_EQ(FinalFor(large)->keys.at("result"), std::string(kLarge, 'q'));
    const int32_t held = eventBytes(large, true);
    EXPECT_GT(held, kLarge) << "the result text";
    EXPECT_LT(held, kLarge + kLarge / 4) << "and no second copy beside it";
}

TEST_F(HttpRequests, AClosedPortAndASilentServerFailWithStatusMinusOne) {
    server.On("/silent", [](const Request&, const Connection& c) { c.server->Hold(); });
    Http_SetTimeouts(0, 300);
    test::ConsoleCapture console;
    const int32_t refused = int32_t(Call("http_get", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x").real());
    const int32_t silent = Get("/silent");
    ASSERT_TRUE(Pump([&] { return AllFinal({refused, silent}); }));
    for (int32_t id : {refused, silent}) {
        const Event& e = *FinalFor(id);
        EXPECT_EQ(e.keys.at("status"), "-1");
        EXPECT_EQ(e.keys.at("result"), "");
        EXPECT_EQ(e.keys.at("http_status"), "200") << "no status line was read";
    }
    const std::string lines = console.Text();
    EXPECT_NE(lines.find("HttpError:HttpSendRequest: "), std::string::npos) << lines;
    EXPECT_NE(lines.find("timed out"), std::string::npos) << lines;
}

TEST_F(HttpRequests, ALengthHeaderBeyondWhatComesEndsWithTheBytesReceived) {
    server.On("/liar", [](const Request&, const Connection& c) {
        c.Send("HTTP/1.1 200 OK\r\nContent-Length: 4294967296\r\n\r\nabc");
    });
    test::ConsoleCapture console;
    const int32_t id = Get("/liar");
    ASSERT_TRUE(Pump([&] { return FinalFor(id) != nullptr; }));
    EXPECT_EQ(FinalFor(id)->keys.at("result"), "abc");
    EXPECT_EQ(FinalFor(id)->keys.at("status"), "0") << "bytes arrived";
    EXPECT_NE(console.Text().find("HttpError:InternetReadFile: "), std::string::npos) << console.Text();
    for (const Event& e : Events())
        if (!e.Final()) EXPECT_EQ(e.keys.at("contentLength"), "2147483647") << "held in 32 bits";
}

TEST_F(HttpRequests, EightRunAtOnceAndTheNinthWaitsForOneToEnd) {
    server.On("/hold", [](const Request& r, const Connection& c) {
        c.server->Hold();
        c.Answer(200, r.path);
    });
    std::vector<int32_t> ids;
    for (int i = 0; i < 9; ++i) ids.push_back(Get("/hold?" + std::to_string(i)));
    EXPECT_EQ(Http_RunningCount(), 8);
    EXPECT_EQ(Http_WaitingCount(), 1);
    {
        DsLock lock;
        ASSERT_NE(Async_FindRequest(ids[8]), nullptr);
        EXPECT_EQ(Async_FindRequest(ids[8])->state, eAsync_WaitGet);
    }
    ASSERT_TRUE(Pump([&] { return server.Holding() == 8; }));
    EXPECT_EQ(server.Seen().size(), 8u) << "the ninth has not been sent";
    EXPECT_TRUE(Events().empty());
    server.Release();
    ASSERT_TRUE(Pump([&] { return AllFinal(ids); }));
    EXPECT_EQ(server.Seen().size(), 9u);
    EXPECT_EQ(FinalFor(ids[8])->keys.at("result"), "/hold?8");
    EXPECT_EQ(Http_RunningCount(), 0);
}

TEST_F(HttpRequests, RequestsOutstandingAtGameEndAreCancelledWithoutAnEvent) {
    server.On("/hold", [](const Request&, const Connection& c) {
        c.server->Hold();
        c.Answer(200, "late");
    });
    const int64_t blocks = MemoryManager_LiveBlocks();
    std::vector<int32_t> ids;
    for (int i = 0; i < 10; ++i) ids.push_back(Get("/hold"));
    ASSERT_TRUE(Pump([&] { return server.Holding() == 8; }));
    const auto start = std::chrono::steady_clock::now();
    Http_Shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(Http_RunningCount(), 0);
    EXPECT_EQ(Http_WaitingCount(), 0);
    EXPECT_EQ(MemoryManager_LiveBlocks(), blocks) << "every record's blocks are freed";
    {
        DsLock lock;
        for (int32_t id : ids) EXPECT_EQ(Async_FindRequest(id), nullptr) << id;
    }
    server.Release();
    Pump([] { return false; }, 200);
    EXPECT_TRUE(Events().empty());
}

TEST_F(HttpRequests, ABufferBodyIsSentAndAnEmptyBufferReceivesTheAnswer) {
    const int32_t headers = int32_t(Call("ds_map_create").real());
    Call("ds_map_add", headers, "Content-Length", "4");
    const int32_t body = int32_t(Call("buffer_create", 16, 1, 1).real());
    Call("buffer_write", body, 11, "payload");  // a text: its bytes and a zero
    const int32_t received = int32_t(Call("buffer_create", 2, 1, 1).real());
    const int32_t sent = int32_t(Call("http_request", server.Url("/echo"), "POST", headers, body).real());
    const int32_t into = int32_t(Call("http_request", server.Url("/text"), "GET", -1, received).real());
    ASSERT_TRUE(Pump([&] { return AllFinal({sent, into}); }));

    EXPECT_EQ(FinalFor(sent)->keys.at("result"), "POST:payl") << "as long as the Content-Length header says";
    const Event& e = *FinalFor(into);
    EXPECT_EQ(e.names, (std::set<std::string>{"id", "url", "result", "http_status", "response_headers",
                                                 "contentLength", "sizeDownloaded", "status"}));
    EXPECT_EQ(e.keys.at("result"), "5") << "the buffer's position after the bytes";
    EXPECT_EQ(e.keys.at("contentLength"), "5");
    EXPECT_EQ(e.keys.at("sizeDownloaded"), "5");
    EXPECT_EQ(e.keys.at("status"), "0");
    IBuffer* buffer = Buffer_Get(received);
    ASSERT_NE(buffer, nullptr);
    ASSERT_GE(buffer->size, 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer->data), 5), "hello");

    // A buffer deleted while its request runs is not written.
    const int32_t gone = int32_t(Call("buffer_create", 2, 1, 1).real());
    const int32_t orphan = int32_t(Call("http_request", server.Url("/text"), "GET", -1, gone).real());
    Call("buffer_delete", gone);
    ASSERT_TRUE(Pump([&] { return FinalFor(orphan) != nullptr; }));
    EXPECT_EQ(FinalFor(orphan)->keys.at("result"), "0");
}

class HttpFiles : public HttpRequests {
protected:
    testsupport::GameFolders folders;
};

TEST_F(HttpFiles, GetFileWritesTheAnswerInsideTheSaveFolderOnly) {
    const int32_t id = int32_t(Call("http_get_file", server.Url("/text"), "downloads/a.txt").real());
    ASSERT_TRUE(Pump([&] { return FinalFor(id) != nullptr; }));
    const Event& e = *FinalFor(id);
    EXPECT_EQ(e.names, (std::set<std::string>{"id", "url", "result", "http_status", "response_headers", "status"}));
    EXPECT_EQ(e.keys.at("status"), "0");
    EXPECT_EQ(e.keys.at("result"), folders.save + "downloads/a.txt");
    EXPECT_EQ(testsupport::ReadFile(folders.save + "downloads/a.txt"), "hello");
    struct stat info;
    EXPECT_NE(stat(folders.dir.File("evil.txt").c_str(), &info), 0) << "the server's file name is not used";
    EXPECT_NE(stat(folders.dir.File("save/evil.txt").c_str(), &info), 0);

    const size_t seen = server.Seen().size();
    for (const char* name : {"../evil.txt", "..\\evil.txt", "a/../../evil.txt", "/tmp/skarrow_http_evil.txt", ""})
        EXPECT_EQ(Call("http_get_file", server.Url("/text"), name).real(), -1) << name;
    EXPECT_EQ(server.Seen().size(), seen) << "a refused name makes no request";
    EXPECT_NE(stat("/tmp/skarrow_http_evil.txt", &info), 0);
    EXPECT_NE(stat(folders.dir.File("save/evil.txt").c_str(), &info), 0);

    // Nothing received: no file, status -1.
    const int32_t failed = int32_t(
        Call("http_get_file", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x", "missing.txt").real());
    ASSERT_TRUE(Pump([&] { return FinalFor(failed) != nullptr; }));
    EXPECT_EQ(FinalFor(failed)->keys.at("status"), "-1");
    EXPECT_NE(stat((folders.save + "missing.txt").c_str(), &info), 0);
}

}  // namespace
