// The storefront tests' fixture: a game folder whose program has the fake client library beside
// it under the client's Linux name, a handle on the fake's state, the console captured, and the
// storefront events of a drain read back as key/value texts.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Header.h"
#include "Files/DS/DS_Async.h"
#include "Files/DS/DS_Containers.h"
#include "Files/Steam/Steam_Main.h"
#include "Files/Support/Support_Paths.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/steam_fake/FakeSteamControl.h"
#include "tests/support/GameFolders.h"
#include "tests/support/TestProcess.h"

namespace steamtest {

// One event's map: numbers as "%g", int64 values as "i64:N", texts as they are.
using EventMap = std::map<std::string, std::string>;
struct Event {
    int32_t subtype;
    EventMap map;
};

inline std::vector<Event>& Raised() {
    static std::vector<Event> events;
    return events;
}

inline std::string ValueText(const ScriptValue& v) {
    char number[64];
    switch (Value_Kind(&v)) {
        case VALUE_STRING: return Value_StringText(&v);
        case VALUE_INT64: return "i64:" + std::to_string(v.v64);
        default: snprintf(number, sizeof number, "%g", v.real); return number;
    }
}

inline void RecordEvent(int32_t subtype) {
    Event e{subtype, {}};
    if (const CDS_Map* map = DsMap_Get(Async_LoadMap()))
        map->ForEach([&](const CDS_Map::Element& el) { e.map[Value_StringText(&el.key)] = ValueText(el.value); });
    Raised().push_back(std::move(e));
}

// The events of one drain.
inline std::vector<Event> Drain() {
    Raised().clear();
    Async_Drain(RecordEvent);
    return Raised();
}

class SteamFixture : public fntest::LibraryTest {
protected:
    SteamFixture() {
        Win32_SetProgramPathForTest(folders.game + "/skarrow");
        m_logPath = m_logDir.File("console.log");
        Console_SetDebugOutputFile(m_logPath.c_str());
    }
    ~SteamFixture() override {
        Console_SetDebugOutputFile(nullptr);
        Steam_Reset();
        Async_ResetAll();
        if (m_library) dlclose(m_library);
        Win32_SetProgramPathForTest("");
        Header_SetStorefrontAppId(0);
    }

    // Puts a fake library beside the program and takes hold of its state, reset to the start.
    void InstallFake(const char* builtLibrary = SKARROW_FAKE_STEAM) {
        const std::string path = folders.game + "/libsteam_api.so";
        ASSERT_EQ(symlink(builtLibrary, path.c_str()), 0);
        m_library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_library, nullptr) << dlerror();
        auto control = reinterpret_cast<FakeSteam_Control_fn>(dlsym(m_library, "FakeSteam_Control"));
        ASSERT_NE(control, nullptr);
        fake = control();
        *fake = FakeSteam{};
    }

    // What the console was given since the last look.
    std::string Log() {
        const std::string text = testsupport::ReadFile(m_logPath);
        testsupport::WriteFile(m_logPath, "");
        return text;
    }

    // Starts the client with the application id and gives what the start logged.
    std::string Start(int32_t appId = 480) {
        Header_SetStorefrontAppId(appId);
        Log();
        Steam_Init();
        return Log();
    }

    // Starts with the fake and lets the statistics arrive.
    void StartReady() {
        InstallFake();
        Start();
        ASSERT_TRUE(Steam_IsInitialised());
        Frame();
    }

    // One store phase; gives what it logged.
    std::string Frame() {
        Log();
        Steam_RunFrame();
        return Log();
    }

    testsupport::GameFolders folders;
    FakeSteam* fake = nullptr;

private:
    void* m_library = nullptr;
    testsupport::TempDir m_logDir;
    std::string m_logPath;
};

}  // namespace steamtest
