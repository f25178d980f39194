// Helpers of the networking tests: networking events caught with their map and the bytes of
// their buffer while the event runs, frames of network steps, free loopback ports and plain
// POSIX peers that the tests drive byte by byte. All traffic stays on 127.0.0.1.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Files/Buffer/Buffer_Ids.h"
#include "Files/DS/DS_Async.h"
#include "Files/DS/DS_Containers.h"
#include "Files/Networking/Network_Main.h"
#include "Files/Run/Run_Async.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/object/Instance_TestSupport.h"
#include "tests/support/Loopback.h"

namespace nettest {

using fntest::Call;

struct Event {
    std::map<std::string, std::string> keys;
    std::string bytes;  // the data event's buffer
    int32_t map = -1;
    int32_t buffer = -1;
    int Type() const { return keys.count("type") ? std::stoi(keys.at("type")) : 0; }
    int Num(const char* key) const { return keys.count(key) ? std::stoi(keys.at(key)) : -999; }
};

inline std::string Text(const ScriptValue& v) {
    if (Value_Kind(&v) == VALUE_STRING) return Value_StringText(&v) ? Value_StringText(&v) : "";
    char text[64];
    snprintf(text, sizeof text, "%.17g", v.real);
    return text;
}

inline std::vector<Event>& Events() {
    static std::vector<Event> events;
    return events;
}

inline void Capture() {
    Event e;
    e.map = Async_LoadMap();
    if (const CDS_Map* map = DsMap_Get(e.map))
        map->ForEach([&](const CDS_Map::Element& el) { e.keys[Text(el.key)] = Text(el.value); });
    if (e.keys.count("buffer")) {
        e.buffer = std::stoi(e.keys["buffer"]);
        if (IBuffer* b = Buffer_Get(e.buffer)) e.bytes.assign(reinterpret_cast<const char*>(b->data), size_t(b->size));
    }
    Events().push_back(e);
}

inline std::vector<Event> OfType(int type) {
    std::vector<Event> out;
    for (const Event& e : Events())
        if (e.Type() == type) out.push_back(e);
    return out;
}

// Network steps, a millisecond apart, until done() or the time runs out.
inline bool Frames(const std::function<bool()>& done, int ms = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        Network_ResendTick();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

using testsupport::FreePort;
using testsupport::Loopback;
using testsupport::PortOf;

// A plain TCP peer connected to 127.0.0.1:port.
class Peer {
public:
    explicit Peer(uint16_t port) : fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        const sockaddr_in a = Loopback(port);
        connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    }
    ~Peer() {
        if (fd >= 0) ::close(fd);
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;
    bool Send(const std::string& bytes) const {
        return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }
    // What arrives within ms; empty when the peer closed.
    std::string Read(int ms = 500) const {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0) return std::string();
        char chunk[4096];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        return n > 0 ? std::string(chunk, size_t(n)) : std::string();
    }
    // True when the other side closed the connection.
    bool Closed(int ms = 500) const {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0) return false;
        char c;
        return ::recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
    }
    void Close() {
        ::close(fd);
        fd = -1;
    }
    int fd;
    bool connected = false;
};

inline std::string Word(uint32_t v) {
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    return std::string(b, 4);
}
inline std::string Frame(const std::string& payload) {
    return Word(0xDEADC0DEu) + Word(12) + Word(uint32_t(payload.size())) + payload;
}
inline std::string Header(uint32_t length) { return Word(0xDEADC0DEu) + Word(12) + Word(length); }

// A buffer holding the bytes, for the send built-ins.
inline int32_t BufferOf(const std::string& bytes) {
    const int32_t id = int32_t(Call("buffer_create", int32_t(bytes.size()), 0, 1).real());
    if (IBuffer* b = Buffer_Get(id)) memcpy(b->data, bytes.data(), bytes.size());
    return id;
}

// The built-in table present, events caught, and every socket gone again at the end.
class NetworkTest : public ::testing::Test {
protected:
    NetworkTest() {
        test::UseBuiltinTable();
        Network_SetEventRunner(Capture);
        Events().clear();
    }
    ~NetworkTest() override {
        Network_Reset();
        Network_SetEventRunner(Run_NetworkEvent);
        Events().clear();
    }
    static double Num(const fntest::Val& v) { return v.real(); }
    test::ScriptErrorCapture errors;
};

}  // namespace nettest
