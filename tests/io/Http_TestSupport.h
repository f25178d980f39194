// Helpers of the HTTP tests: the asynchronous events a request raises, caught with their maps
// (and the response-header map they name) while the event runs, and a pump that plays the
// frame's asynchronous phase until a condition holds.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/DS/DS_Async.h"
#include "Files/DS/DS_Containers.h"
#include "Files/DS/DS_Main.h"
#include "Files/IO/Http_Request.h"
#include "tests/object/Instance_TestSupport.h"
#include "tests/support/Loopback.h"
#include "tests/support/TestProcess.h"

namespace httptest {

using Keys = std::map<std::string, std::string>;

struct Event {
    int32_t subtype;
    Keys keys;
    std::set<std::string> names;     // the keys present
    Keys headers;                    // the map named by "response_headers"
    bool Final() const { return keys.count("status") && keys.at("status") != "1"; }
};

inline std::string Text(const ScriptValue& v) {
    if (Value_Kind(&v) == VALUE_STRING) return Value_StringText(&v) ? Value_StringText(&v) : "";
    char text[64];
    snprintf(text, sizeof text, "%.17g", v.real);
    return text;
}

inline Keys MapKeys(int32_t id, std::set<std::string>* names = nullptr) {
    Keys keys;
    if (const CDS_Map* map = DsMap_Get(id))
        map->ForEach([&](const CDS_Map::Element& e) {
            keys[Text(e.key)] = Text(e.value);
            if (names) names->insert(Text(e.key));
        });
    return keys;
}

inline std::vector<Event>& Events() {
    static std::vector<Event> events;
    return events;
}

inline void Capture(int32_t subtype) {
    Event e{subtype, {}, {}, {}};
    e.keys = MapKeys(Async_LoadMap(), &e.names);
    if (e.keys.count("response_headers")) e.headers = MapKeys(std::stoi(e.keys["response_headers"]));
    Events().push_back(e);
}

// Plays the asynchronous phase of frames (2 ms apart) until done() or the time runs out; raise
// runs each event (Capture, or a routine that looks at more while the event runs and then
// captures it).
inline bool Pump(const std::function<bool()>& done, int ms = 10000, AsyncRaiseFn raise = Capture) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        Http_Poll();
        Async_Drain(raise);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

inline const Event* FinalFor(int32_t id) {
    for (const Event& e : Events())
        if (e.Final() && e.keys.count("id") && e.keys.at("id") == std::to_string(id)) return &e;
    return nullptr;
}

inline bool AllFinal(const std::vector<int32_t>& ids) {
    for (int32_t id : ids)
        if (!FinalFor(id)) return false;
    return true;
}

// A port on 127.0.0.1 that nothing listens on.
inline uint16_t ClosedPort() { return testsupport::FreePort(); }

// Every test starts and ends with no transfer in flight and no event caught.
class HttpTest : public ::testing::Test {
protected:
    void SetUp() override { Events().clear(); }
    void TearDown() override {
        Http_Shutdown();
        Events().clear();
    }
};

}  // namespace httptest
